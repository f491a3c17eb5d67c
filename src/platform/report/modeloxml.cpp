/*
 * Turns a template file into the report's tree of pages, bands and objects, and writes that tree
 * back as XML. On loading, a forward-only reader creates each component with its defaults, applies
 * the attributes as named properties and hands the component to its parent; checks that need the
 * whole tree (unique names, declared variables, child bands) run once everything is read. Saving
 * walks the same tree and leaves out properties still at their default, so both directions rely on
 * the same default objects. Failures reach the caller as ERelatorio, with a message in Portuguese
 * that names the file.
 */
#include "platform/report/modeloxml.h"

#include "platform/report/erro.h"
#include "platform/report/expressao.h"
#include "platform/report/relatorio.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Written by Salva and compared as text by LeDocumento: after a change here, files saved with the
// former value are refused.
const QString kVersao = QStringLiteral("1");

// Sub-reports inside sub-reports: a few levels in any real template. The
// reading, the painting and the freeing walk them recursively.
constexpr int kProfundidadeMaxima = 32;

// Why a file could not be opened or written, in words for the user (the
// file's own error text is English).
QString DescreveErroArquivo(const QFileDevice& f)
{
    // Reads the error the file object holds at this moment, so call it right after the failed
    // operation. Kinds without a phrase of their own, such as OpenError, get the general one.
    switch (f.error()) {
    case QFileDevice::PermissionsError: return QStringLiteral("sem permissão de acesso");
    case QFileDevice::ResourceError: return QStringLiteral("falta espaço ou memória");
    case QFileDevice::WriteError: return QStringLiteral("erro de gravação");
    case QFileDevice::ReadError: return QStringLiteral("erro de leitura");
    default: return QStringLiteral("o arquivo não pôde ser usado");
    }
}

// What the XML reader says of a broken file, in the user's language (its
// own texts are English): the known messages word for word, any other by
// its kind.
QString DescreveErroXml(const QXmlStreamReader& leitor)
{
    struct TTraducao {
        const char* padrao;
        const char* texto;
    };
    // Tried from top to bottom, and the first pattern that matches wins. Each %n in a text stands
    // for the nth captured group, so a text needs as many markers as its pattern has groups. The
    // patterns follow the English wording of Qt's messages; a message worded differently falls
    // through to the switch on the error kind.
    static const TTraducao kTraducoes[] = {
        {"^Premature end of document", "o arquivo termina antes do fim do documento"},
        {"^Opening and ending tag mismatch", "a marca de fim não corresponde à marca de início"},
        {"^Extra content at end of document", "há conteúdo depois do fim do documento"},
        {"^Invalid XML character", "há um caractere que o XML não permite"},
        {"^Invalid character reference", "há uma referência de caractere inválida"},
        {"^Encountered incorrectly encoded content", "há texto com a codificação de caracteres errada"},
        {"^Attribute '(.*)' redefined", "o atributo \"%1\" aparece duas vezes no mesmo elemento"},
        {"^Entity '(.*)' not declared", "a entidade \"%1\" não foi declarada"},
        {"^Recursive entity detected", "há uma entidade que se repete dentro de si mesma"},
        {"^Start tag expected", "era esperada a marca de início de um elemento"},
        {"^Unexpected '(.*)'", "símbolo inesperado \"%1\""},
        {"^Expected '?(.*?)'?, but got '(.*)'", "era esperado \"%1\" e veio \"%2\""},
        {"^Invalid document", "o conteúdo não é um documento XML"},
        {"^XML declaration not at start of document", "a declaração XML não está no início do arquivo"},
        {"^Sequence '\\]\\]>' not allowed in content", "a sequência \"]]>\" não é permitida no texto"},
        {"^(.*) is an invalid encoding name", "\"%1\" não é um nome de codificação válido"},
        {"^Encoding (.*) is unsupported", "a codificação \"%1\" não é suportada"},
    };
    const QString mensagem = leitor.errorString();
    for (const TTraducao& t : kTraducoes) {
        const QRegularExpression padrao(QString::fromLatin1(t.padrao));
        const QRegularExpressionMatch m = padrao.match(mensagem);
        if (!m.hasMatch())
            continue;
        QString texto = QString::fromUtf8(t.texto);
        // A pattern without groups has a last captured index of 0, so the loop is skipped and the
        // text is returned as it stands.
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
            const QString trecho = m.captured(i);
            // A control character is quoted back as nothing (or as itself).
            const bool controle =
                std::any_of(trecho.cbegin(), trecho.cend(), [](QChar c) { return c.unicode() < 0x20; });
            if (trecho.isEmpty() || controle)
                return QStringLiteral("há um caractere que o XML não permite");
            // arg() replaces the lowest-numbered marker left, so the captures fill %1 and then %2
            // in turn: "Expected 'a', but got 'b'" gives: era esperado "a" e veio "b".
            texto = texto.arg(trecho);
        }
        return texto;
    }
    switch (leitor.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("o arquivo termina antes do fim do documento");
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("há um elemento fora do lugar");
    default:
        return QStringLiteral("o XML não está escrito corretamente nesse ponto");
    }
}

// Maps an element name to a new object with default settings, or null for an unknown name. Reading
// uses the null to report the element, while EscreveBandas dereferences the result directly, so a
// new object type needs its case here, under the same name its Elemento() returns.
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

// Reads a variable's initial value, written in the file as a constant expression. Empty or blank
// text gives an invalid QVariant, meaning declared without a value. The messages raised here carry
// no file or line; LeVariaveis adds them.
QVariant LeValorVariavel(const QString& texto)
{
    class TSemContexto : public IContextoExpressao {
        QVariant Variavel(const QString&) const override { return {}; }
        QVariant Campo(const QString&, const QString&) const override { return {}; }
        QVariant Funcao(const QString&, const QVariantList&) const override { return {}; }
    };
    // Avalia needs a context, but an expression that passed the Constante() test has no variables
    // to look up, so this one answers everything with an invalid value.
    if (texto.trimmed().isEmpty())
        return {};
    const TExpressao e = TExpressao::Compila(texto);
    if (!e.Constante())
        throw ERelatorio(QStringLiteral("o valor \"%1\" não é uma constante.").arg(texto));
    return e.Avalia(TSemContexto());
}

// Reads the template as a stream of elements: one pass over the file, no
// tree of it kept in memory, so the time grows with the file's size.
class TLeitor {
public:
    TLeitor(QXmlStreamReader& xml, const QString& arquivo) : m_xml(xml), m_arquivo(arquivo) {}

    [[noreturn]] void Erro(qint64 linha, const QString& motivo) const
    {
        throw ERelatorio(QStringLiteral("O modelo de relatório \"%1\" está mal formado (linha %2): %3")
                             .arg(m_arquivo)
                             .arg(linha)
                             .arg(motivo));
    }
    // Uses the reader's current line. Once the reader may have moved past the element at fault,
    // pass the line saved at its start tag to the other overload instead.
    [[noreturn]] void Erro(const QString& motivo) const { Erro(m_xml.lineNumber(), motivo); }

    // A broken file is reported in the reader's terms, translated.
    [[noreturn]] void ErroXml() const
    {
        throw ERelatorio(QStringLiteral("O modelo de relatório \"%1\" está mal formado (linha %2, coluna %3): %4.")
                             .arg(m_arquivo)
                             .arg(m_xml.lineNumber())
                             .arg(m_xml.columnNumber())
                             .arg(DescreveErroXml(m_xml)));
    }

    // The next child element of the current one; false at its end. Text
    // between elements is ignored.
    bool ProximoFilho()
    {
        // Every caller depends on one rule: after true, the child must be read through its own end
        // tag before the next call. Otherwise the child's end tag is taken for the parent's, and
        // the loop over the parent's children stops too early.
        for (;;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Invalid:
                ErroXml();
            case QXmlStreamReader::EndDocument:
                // The reader reports an unclosed element as an error first.
                ErroXml();
            default:
                break;
            }
        }
    }

    // The whole document: the root and, after it, nothing but its end.
    void LeDocumento(TRelatorio& relatorio)
    {
        if (!m_xml.readNextStartElement())
            ErroXml();
        const qint64 linhaRaiz = m_xml.lineNumber();
        if (m_xml.name() != QLatin1String("relatorio"))
            Erro(linhaRaiz, QStringLiteral("não é um modelo de relatório."));
        const QString versao = m_xml.attributes().value(QStringLiteral("versao")).toString();
        // An exact text comparison: a missing attribute reads as empty and is refused, and so is
        // "1.0".
        if (versao != kVersao)
            Erro(linhaRaiz, QStringLiteral("versão \"%1\" não suportada.").arg(versao));
        while (ProximoFilho()) {
            if (m_xml.name() == QLatin1String("variaveis")) {
                LeVariaveis(relatorio);
            } else if (m_xml.name() == QLatin1String("pagina")) {
                auto pagina = std::make_unique<TPagina>();
                LePropriedades(*pagina);
                // The page is handed over before its bands are read, so they are added through the
                // returned pointer; the local pagina is null after the move. LeBandas then reads
                // up to the page's end tag, as ProximoFilho expects.
                TPagina* p = relatorio.AcrescentaPagina(std::move(pagina));
                LeBandas([p](std::unique_ptr<TBanda> b) { return p->AcrescentaBanda(std::move(b)); }, 0);
            } else {
                Erro(QStringLiteral("elemento \"%1\" desconhecido.").arg(m_xml.name()));
            }
        }
        // The loop above stops at the root's end tag. Reading on to the end is what brings out
        // errors after it, such as a second root element; comments there are accepted.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            ErroXml();
    }

private:
    void LeVariaveis(TRelatorio& relatorio)
    {
        while (ProximoFilho()) {
            const qint64 linha = m_xml.lineNumber();
            const QXmlStreamAttributes a = m_xml.attributes();
            const QString nome = a.value(QStringLiteral("nome")).toString().trimmed();
            if (m_xml.name() != QLatin1String("variavel") || nome.isEmpty())
                Erro(linha, QStringLiteral("variável sem nome."));
            // A name the program reserves for its internal variables is refused with the same
            // message as a repeated one, whatever its letter case.
            if (relatorio.ExisteVariavel(nome) || TRelatorio::VariaveisInternas().contains(nome, Qt::CaseInsensitive))
                Erro(linha, QStringLiteral("a variável \"%1\" aparece mais de uma vez.").arg(nome));
            try {
                relatorio.DeclaraVariavel(nome, LeValorVariavel(a.value(QStringLiteral("valor")).toString()));
            } catch (const ERelatorio& x) {
                Erro(linha, x.Mensagem());
            }
            // Moves past the variable's own end tag; without this, the next ProximoFilho would
            // meet that tag and end the list after the first variable.
            PulaElemento();
        }
    }

    // The properties of the current element from its attributes, and the
    // one kept as the element's text (when the component has one; the
    // element is then read to its end).
    void LePropriedades(TComponenteRelatorio& c, const QString& conteudo = {})
    {
        // Line and element name are saved now because reading the content below moves the reader
        // on, and errors should still point to the start tag.
        const qint64 linha = m_xml.lineNumber();
        const QString elemento = m_xml.name().toString();
        for (const QXmlStreamAttribute& a : m_xml.attributes())
            Ajusta(linha, elemento, c, a.name().toString(), a.value().toString());
        // The text may arrive in several pieces (around a comment, for instance), so they are
        // joined until the end tag. Spaces and line breaks are kept as they are, and a content
        // that is empty in the file is still applied, as an empty text.
        if (!conteudo.isEmpty()) {
            QString texto;
            while (true) {
                const QXmlStreamReader::TokenType t = m_xml.readNext();
                if (t == QXmlStreamReader::Characters || t == QXmlStreamReader::EntityReference)
                    texto += m_xml.text();
                else if (t == QXmlStreamReader::EndElement)
                    break;
                else if (t == QXmlStreamReader::StartElement)
                    Erro(QStringLiteral("\"%1\" não pode conter outros elementos.").arg(elemento));
                else if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
                    ErroXml();
            }
            Ajusta(linha, elemento, c, conteudo, texto);
        }
        // Tested only after all attributes are applied, since the name may stand anywhere among
        // them.
        if (c.Nome().isEmpty())
            Erro(linha, QStringLiteral("o elemento \"%1\" não tem nome.").arg(elemento));
    }

    // Reads the bands of a page or a sub-report up to the parent's end tag. The callback hides
    // which of the two it is: it takes ownership of the band and returns a plain pointer for
    // adding the objects.
    void LeBandas(const std::function<TBanda*(std::unique_ptr<TBanda>)>& acrescenta, int profundidade)
    {
        // The bands of a page are at depth 0 and each sub-report adds 1. Thirty-two sub-reports
        // one inside another are therefore accepted (32 > 32 is false), and the thirty-third
        // raises the error.
        if (profundidade > kProfundidadeMaxima)
            Erro(QStringLiteral("há sub-relatórios dentro de sub-relatórios em mais de %1 níveis.")
                     .arg(kProfundidadeMaxima));
        while (ProximoFilho()) {
            if (m_xml.name() != QLatin1String("banda"))
                Erro(QStringLiteral("era esperada uma banda e veio \"%1\".").arg(m_xml.name()));
            auto banda = std::make_unique<TBanda>();
            LePropriedades(*banda);
            TBanda* nova = acrescenta(std::move(banda));
            while (ProximoFilho()) {
                const QString elemento = m_xml.name().toString();
                auto obj = CriaObjeto(elemento);
                if (!obj)
                    Erro(QStringLiteral("objeto \"%1\" desconhecido.").arg(elemento));
                if (auto* sub = dynamic_cast<TSubRelatorio*>(obj.get())) {
                    LePropriedades(*sub);
                    LeBandas([sub](std::unique_ptr<TBanda> x) { return sub->AcrescentaBanda(std::move(x)); },
                             profundidade + 1);
                } else {
                    QString conteudo;
                    // Asks the object itself which property is its content, so this reader needs
                    // no knowledge of the object types. The name stays empty when there is none,
                    // and only attributes are read then.
                    for (const TPropriedade& p : obj->Propriedades())
                        if (p.conteudo)
                            conteudo = p.nome;
                    LePropriedades(*obj, conteudo);
                    // Without a content property the end tag is still unread: ProximoFilho
                    // consumes it, and returns true only if a child element stands there. With
                    // one, LePropriedades has already passed the end tag, and a further call would
                    // read into the band; the order of the two conditions prevents that.
                    if (conteudo.isEmpty() && ProximoFilho())
                        Erro(QStringLiteral("\"%1\" não pode conter outros elementos.").arg(elemento));
                }
                nova->AcrescentaObjeto(std::move(obj));
            }
        }
    }

    // Skips the rest of the current element.
    void PulaElemento()
    {
        while (ProximoFilho())
            PulaElemento();
    }

    // Applies one property and gives its errors a file and a line. An unknown attribute is an
    // error, not something to skip, so a misspelt setting doesn't go unnoticed.
    void Ajusta(qint64 linha, const QString& elemento, TComponenteRelatorio& c, const QString& nome,
                const QString& valor) const
    {
        try {
            if (!c.AjustaPropriedade(nome, valor))
                Erro(linha, QStringLiteral("propriedade \"%1\" desconhecida em \"%2\".").arg(nome, elemento));
        } catch (const ERelatorio& x) {
            // The Erro call inside the try lands here as well. Its message already names file and
            // line, and is recognised by its opening words; keep them equal to those in Erro, or
            // it would be wrapped a second time.
            if (x.Mensagem().startsWith(QStringLiteral("O modelo de relatório")))
                throw;
            Erro(linha, x.Mensagem());
        }
    }

    QXmlStreamReader& m_xml;
    QString m_arquivo;
};

// Attributes in the properties' order, so that a saved template reads
// the same way every time and compares well with its previous version.
void EscrevePropriedades(QXmlStreamWriter& x, const TComponenteRelatorio& c, const TComponenteRelatorio& padrao)
{
    // The two lists are compared by position, so padrao must be of the same type as c, and
    // Propriedades() must give the same properties in the same order for both. As default values
    // are left out of the file, changing a default in the model also changes what templates
    // already saved mean.
    const QList<TPropriedade> props = c.Propriedades(), base = padrao.Propriedades();
    QString conteudo;
    for (int i = 0; i < props.size(); ++i) {
        const TPropriedade& p = props[i];
        if (p.conteudo)
            conteudo = p.valor;
        else if (p.nome == QLatin1String("nome") || p.valor != base[i].valor)
            x.writeAttribute(p.nome, p.valor);
    }
    // Written last because text closes the start tag, after which no attribute can be added.
    if (!conteudo.isEmpty())
        x.writeCharacters(conteudo);
}

void EscreveBandas(QXmlStreamWriter& x, const std::vector<std::unique_ptr<TBanda>>& bandas)
{
    // One default band serves for all of them; objects differ in type, so each is compared with a
    // new default of its own.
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

// Appends all descendants, each parent before its children, but not c itself; Valida adds the page
// on its own.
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
                             .arg(caminho, DescreveErroArquivo(f)));
    QXmlStreamReader xml(&f);
    // Kept outside the try below: these errors already name the file, while those of Valida don't.
    TLeitor(xml, caminho).LeDocumento(relatorio);
    try {
        // Runs after the whole file is read, because an expression or a child band may refer to
        // something that comes later in it.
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
    // Names must be unique over the whole report, pages and sub-report contents included, and
    // regardless of letter case, as Procura ignores it: "Memo1" on one page and "memo1" on another
    // clash.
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
        // Follows the chain from each band that names a child. Procura searches at any depth and
        // may find another kind of component or a band inside a sub-report; the cast and the
        // parent test refuse those. If child band A names B and B names A, the walk from A visits
        // B, meets A again and raises the cycle error. Otherwise each step adds a new band to the
        // set, so the walk ends.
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
    // The document is built in memory first, so the file is opened only once the whole text is
    // ready.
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
        // A variable without a value gets no attribute, which LeValorVariavel reads back as an
        // invalid value. Others are written as expression literals, since reading compiles them.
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
    // QSaveFile writes to a temporary file and replaces the target only in commit(). The
    // conditions run in order, so a failed open or a short write never reaches it, and the
    // template already on disk stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw ERelatorio(QStringLiteral("Não foi possível gravar o modelo de relatório \"%1\": %2.")
                             .arg(caminho, DescreveErroArquivo(f)));
}

} // namespace modeloxml
