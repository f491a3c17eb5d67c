#include "platform/report/modeloxml.h"

#include "platform/report/erro.h"
#include "platform/report/expressao.h"
#include "platform/report/relatorio.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>

namespace {

const QString kVersao = QStringLiteral("1");

std::unique_ptr<TObjetoRelatorio> CriaObjeto(const QString& elemento)
{
    if (elemento == QLatin1String("memo"))
        return std::make_unique<TMemo>();
    if (elemento == QLatin1String("textorico"))
        return std::make_unique<TTextoRico>();
    if (elemento == QLatin1String("figura"))
        return std::make_unique<TFigura>();
    if (elemento == QLatin1String("forma"))
        return std::make_unique<TForma>();
    if (elemento == QLatin1String("linha"))
        return std::make_unique<TLinha>();
    if (elemento == QLatin1String("subrelatorio"))
        return std::make_unique<TSubRelatorio>();
    return nullptr;
}

class TLeitor {
public:
    explicit TLeitor(const QString& arquivo) : m_arquivo(arquivo) {}

    [[noreturn]] void Erro(const QDomNode& no, const QString& motivo) const
    {
        throw ERelatorio(QStringLiteral("O modelo de relatório \"%1\" está mal formado (linha %2): %3")
                             .arg(m_arquivo)
                             .arg(no.lineNumber())
                             .arg(motivo));
    }

    void LePropriedades(const QDomElement& e, TComponenteRelatorio& c, const QString& conteudo = {}) const
    {
        const QDomNamedNodeMap attrs = e.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            Ajusta(e, c, a.name(), a.value());
        }
        if (!conteudo.isEmpty())
            Ajusta(e, c, conteudo, e.text());
        if (c.Nome().isEmpty())
            Erro(e, QStringLiteral("o elemento \"%1\" não tem nome.").arg(e.tagName()));
    }

    void LeBandas(const QDomElement& pai, const std::function<TBanda*(std::unique_ptr<TBanda>)>& acrescenta) const
    {
        for (QDomElement b = pai.firstChildElement(); !b.isNull(); b = b.nextSiblingElement()) {
            if (b.tagName() != QLatin1String("banda"))
                Erro(b, QStringLiteral("era esperada uma banda e veio \"%1\".").arg(b.tagName()));
            auto banda = std::make_unique<TBanda>();
            LePropriedades(b, *banda);
            TBanda* nova = acrescenta(std::move(banda));
            for (QDomElement o = b.firstChildElement(); !o.isNull(); o = o.nextSiblingElement()) {
                auto obj = CriaObjeto(o.tagName());
                if (!obj)
                    Erro(o, QStringLiteral("objeto \"%1\" desconhecido.").arg(o.tagName()));
                QString conteudo;
                for (const TPropriedade& p : obj->Propriedades())
                    if (p.conteudo)
                        conteudo = p.nome;
                if (auto* sub = dynamic_cast<TSubRelatorio*>(obj.get())) {
                    LePropriedades(o, *sub);
                    LeBandas(o, [sub](std::unique_ptr<TBanda> x) { return sub->AcrescentaBanda(std::move(x)); });
                } else {
                    if (!o.firstChildElement().isNull())
                        Erro(o, QStringLiteral("\"%1\" não pode conter outros elementos.").arg(o.tagName()));
                    LePropriedades(o, *obj, conteudo);
                }
                nova->AcrescentaObjeto(std::move(obj));
            }
        }
    }

private:
    void Ajusta(const QDomElement& e, TComponenteRelatorio& c, const QString& nome, const QString& valor) const
    {
        try {
            if (!c.AjustaPropriedade(nome, valor))
                Erro(e, QStringLiteral("propriedade \"%1\" desconhecida em \"%2\".").arg(nome, e.tagName()));
        } catch (const ERelatorio& x) {
            if (x.Mensagem().startsWith(QStringLiteral("O modelo de relatório")))
                throw;
            Erro(e, x.Mensagem());
        }
    }

    QString m_arquivo;
};

QVariant LeValorVariavel(const QString& texto)
{
    class TSemContexto : public IContextoExpressao {
        QVariant Variavel(const QString&) const override { return {}; }
        QVariant Campo(const QString&, const QString&) const override { return {}; }
        QVariant Funcao(const QString&, const QVariantList&) const override { return {}; }
    };
    if (texto.trimmed().isEmpty())
        return {};
    const TExpressao e = TExpressao::Compila(texto);
    if (!e.Constante())
        throw ERelatorio(QStringLiteral("o valor \"%1\" não é uma constante.").arg(texto));
    return e.Avalia(TSemContexto());
}

// Attributes in the properties' order, so that a saved template reads
// the same way every time and compares well with its previous version.
void EscrevePropriedades(QXmlStreamWriter& x, const TComponenteRelatorio& c, const TComponenteRelatorio& padrao)
{
    const QList<TPropriedade> props = c.Propriedades(), base = padrao.Propriedades();
    QString conteudo;
    for (int i = 0; i < props.size(); ++i) {
        const TPropriedade& p = props[i];
        if (p.conteudo)
            conteudo = p.valor;
        else if (p.nome == QLatin1String("nome") || p.valor != base[i].valor)
            x.writeAttribute(p.nome, p.valor);
    }
    if (!conteudo.isEmpty())
        x.writeCharacters(conteudo);
}

void EscreveBandas(QXmlStreamWriter& x, const std::vector<std::unique_ptr<TBanda>>& bandas)
{
    const TBanda bandaPadrao;
    for (const auto& b : bandas) {
        x.writeStartElement(b->Elemento());
        EscrevePropriedades(x, *b, bandaPadrao);
        for (const auto& o : b->Objetos()) {
            x.writeStartElement(o->Elemento());
            EscrevePropriedades(x, *o, *CriaObjeto(o->Elemento()));
            if (auto* sub = dynamic_cast<const TSubRelatorio*>(o.get()))
                EscreveBandas(x, sub->Bandas());
            x.writeEndElement();
        }
        x.writeEndElement();
    }
}

void ColetaComponentes(const TComponenteRelatorio& c, QList<const TComponenteRelatorio*>& l)
{
    for (const TComponenteRelatorio* f : c.Filhos()) {
        l.append(f);
        ColetaComponentes(*f, l);
    }
}

} // namespace

namespace modeloxml {

void Carrega(TRelatorio& relatorio, const QString& caminho)
{
    QFile f(caminho);
    if (!QFileInfo(caminho).isFile())
        throw ERelatorio(QStringLiteral("O modelo de relatório \"%1\" não foi encontrado.").arg(caminho));
    if (!f.open(QIODevice::ReadOnly))
        throw ERelatorio(QStringLiteral("Não foi possível abrir o modelo de relatório \"%1\": %2.")
                             .arg(caminho, f.errorString()));
    QDomDocument doc;
    QString erro;
    int linha = 0, coluna = 0;
    if (!doc.setContent(&f, &erro, &linha, &coluna))
        throw ERelatorio(QStringLiteral("O modelo de relatório \"%1\" está mal formado (linha %2, coluna %3): %4.")
                             .arg(caminho)
                             .arg(linha)
                             .arg(coluna)
                             .arg(erro));
    const TLeitor leitor(caminho);
    const QDomElement raiz = doc.documentElement();
    if (raiz.tagName() != QLatin1String("relatorio"))
        leitor.Erro(raiz, QStringLiteral("não é um modelo de relatório."));
    if (raiz.attribute(QStringLiteral("versao")) != kVersao)
        leitor.Erro(raiz, QStringLiteral("versão \"%1\" não suportada.").arg(raiz.attribute(QStringLiteral("versao"))));

    for (QDomElement e = raiz.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("variaveis")) {
            for (QDomElement v = e.firstChildElement(); !v.isNull(); v = v.nextSiblingElement()) {
                const QString nome = v.attribute(QStringLiteral("nome")).trimmed();
                if (v.tagName() != QLatin1String("variavel") || nome.isEmpty())
                    leitor.Erro(v, QStringLiteral("variável sem nome."));
                if (relatorio.ExisteVariavel(nome) || TRelatorio::VariaveisInternas().contains(nome, Qt::CaseInsensitive))
                    leitor.Erro(v, QStringLiteral("a variável \"%1\" aparece mais de uma vez.").arg(nome));
                try {
                    relatorio.DeclaraVariavel(nome, LeValorVariavel(v.attribute(QStringLiteral("valor"))));
                } catch (const ERelatorio& x) {
                    leitor.Erro(v, x.Mensagem());
                }
            }
        } else if (e.tagName() == QLatin1String("pagina")) {
            auto pagina = std::make_unique<TPagina>();
            leitor.LePropriedades(e, *pagina);
            TPagina* p = relatorio.AcrescentaPagina(std::move(pagina));
            leitor.LeBandas(e, [p](std::unique_ptr<TBanda> b) { return p->AcrescentaBanda(std::move(b)); });
        } else {
            leitor.Erro(e, QStringLiteral("elemento \"%1\" desconhecido.").arg(e.tagName()));
        }
    }
    try {
        Valida(relatorio);
    } catch (const ERelatorio& x) {
        throw ERelatorio(QStringLiteral("O modelo de relatório \"%1\" está mal formado: %2").arg(caminho, x.Mensagem()));
    }
}

void Valida(const TRelatorio& relatorio)
{
    QList<const TComponenteRelatorio*> todos;
    for (const auto& p : relatorio.Paginas()) {
        todos.append(p.get());
        ColetaComponentes(*p, todos);
    }
    QSet<QString> nomes;
    for (const TComponenteRelatorio* c : todos) {
        const QString chave = c->Nome().toLower();
        if (nomes.contains(chave))
            throw ERelatorio(QStringLiteral("o nome \"%1\" aparece mais de uma vez.").arg(c->Nome()));
        nomes.insert(chave);
    }
    for (const TComponenteRelatorio* c : todos) {
        for (const QString& texto : c->Expressoes()) {
            const TExpressao e = TExpressao::Compila(texto);
            for (const QString& v : e.Variaveis())
                if (!relatorio.ExisteVariavel(v) && !TRelatorio::VariaveisInternas().contains(v, Qt::CaseInsensitive))
                    throw ERelatorio(QStringLiteral("\"%1\" usa a variável \"%2\", que não está declarada.")
                                         .arg(c->Nome(), v));
        }
        const auto* b = dynamic_cast<const TBanda*>(c);
        if (!b || b->BandaFilha().isEmpty())
            continue;
        // A child band lives beside its parent and the chain must end.
        QSet<const TBanda*> vistos{b};
        for (const TBanda* atual = b; !atual->BandaFilha().isEmpty();) {
            const auto* filha = dynamic_cast<const TBanda*>(atual->Pai()->Procura(atual->BandaFilha()));
            if (!filha || filha->Pai() != b->Pai() || filha->TipoBanda() != TBanda::TTipoBanda::Filho)
                throw ERelatorio(QStringLiteral("a banda \"%1\" indica a banda filha \"%2\", que não existe ao seu lado.")
                                     .arg(atual->Nome(), atual->BandaFilha()));
            if (vistos.contains(filha))
                throw ERelatorio(QStringLiteral("as bandas filhas de \"%1\" formam um ciclo.").arg(b->Nome()));
            vistos.insert(filha);
            atual = filha;
        }
    }
}

void Salva(const TRelatorio& relatorio, const QString& caminho)
{
    QByteArray dados;
    QXmlStreamWriter x(&dados);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(2);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("relatorio"));
    x.writeAttribute(QStringLiteral("versao"), kVersao);
    x.writeStartElement(QStringLiteral("variaveis"));
    for (const QString& nome : relatorio.Variaveis()) {
        x.writeStartElement(QStringLiteral("variavel"));
        x.writeAttribute(QStringLiteral("nome"), nome);
        const QVariant valor = relatorio.Variavel(nome);
        if (valor.isValid())
            x.writeAttribute(QStringLiteral("valor"), expressao::Literal(valor));
        x.writeEndElement();
    }
    x.writeEndElement();
    const TPagina paginaPadrao;
    for (const auto& p : relatorio.Paginas()) {
        x.writeStartElement(p->Elemento());
        EscrevePropriedades(x, *p, paginaPadrao);
        EscreveBandas(x, p->Bandas());
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw ERelatorio(QStringLiteral("Não foi possível gravar o modelo de relatório \"%1\": %2.")
                             .arg(caminho, f.errorString()));
}

} // namespace modeloxml
