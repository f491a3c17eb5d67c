/*
 * Keeps a report template in memory as pages and variables, together with the datasets and
 * functions bound to it, and passes itself to TMontador to be laid out. CarregaArquivo fills the
 * object through modeloxml and empties it again on failure. Lookups of pages, bands and objects go
 * through ProcuraObjeto, on which NomeUnico and CopiaBanda also rely. Variables sit in a list
 * searched without regard to letter case, while datasets and functions sit in maps whose keys are
 * lowered on every access.
 */
#include "platform/report/relatorio.h"

#include "platform/report/erro.h"
#include "platform/report/montador.h"
#include "platform/report/modeloxml.h"

#include <QDir>

TRelatorio::TRelatorio() = default;
TRelatorio::~TRelatorio() = default;

const QStringList& TRelatorio::VariaveisInternas()
{
    static const QStringList nomes{QStringLiteral("Pagina"), QStringLiteral("TotalPaginas")};
    return nomes;
}

void TRelatorio::Limpa()
{
    // Destroys the pages, so pointers to them obtained earlier dangle from here on.
    m_paginas.clear();
    m_variaveis.clear();
    m_arquivo.clear();
}

void TRelatorio::Carrega(const QString& pasta, const QString& nomeArquivo)
{
    CarregaArquivo(QDir(pasta).filePath(nomeArquivo));
}

void TRelatorio::CarregaArquivo(const QString& caminho)
{
    Limpa();
    try {
        // Loading fills this object in place, so a failure halfway would leave a partial template;
        // the handler clears it and rethrows the same exception.
        modeloxml::Carrega(*this, caminho);
    } catch (...) {
        Limpa();
        throw;
    }
    // Recorded only after success, so a failed load leaves Arquivo() empty.
    m_arquivo = caminho;
}

void TRelatorio::Salva(const QString& caminho) const
{
    modeloxml::Salva(*this, caminho);
}

TPagina* TRelatorio::AcrescentaPagina(std::unique_ptr<TPagina> p)
{
    m_paginas.push_back(std::move(p));
    // The page stays owned by m_paginas; the pointer survives later additions because the vector
    // moves only the unique_ptrs.
    return m_paginas.back().get();
}

QStringList TRelatorio::Variaveis() const
{
    QStringList l;
    for (const auto& v : m_variaveis)
        l.append(v.first);
    return l;
}

bool TRelatorio::ExisteVariavel(const QString& nome) const
{
    for (const auto& v : m_variaveis)
        if (v.first.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant TRelatorio::Variavel(const QString& nome) const
{
    for (const auto& v : m_variaveis)
        if (v.first.compare(nome, Qt::CaseInsensitive) == 0)
            return v.second;
    return {};
}

void TRelatorio::AjustaVariavel(const QString& nome, const QVariant& valor)
{
    for (auto& v : m_variaveis)
        if (v.first.compare(nome, Qt::CaseInsensitive) == 0) {
            v.second = valor;
            return;
        }
    throw ERelatorio(QStringLiteral("A variável \"%1\" não existe no modelo de relatório \"%2\".")
                         .arg(nome, QDir::toNativeSeparators(m_arquivo)));
}

void TRelatorio::DeclaraVariavel(const QString& nome, const QVariant& valor)
{
    // Declaring an existing name replaces its value but keeps its place in the list and its first
    // spelling.
    if (ExisteVariavel(nome))
        AjustaVariavel(nome, valor);
    else
        m_variaveis.append({nome, valor});
}

TComponenteRelatorio* TRelatorio::ProcuraObjeto(const QString& nome) const
{
    // The first match wins, page by page, and a page's own name is tested before its contents.
    for (const auto& p : m_paginas) {
        if (p->Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return p.get();
        if (TComponenteRelatorio* c = p->Procura(nome))
            return c;
    }
    return nullptr;
}

QString TRelatorio::NomeUnico(const QString& base) const
{
    if (!ProcuraObjeto(base))
        return base;
    // With "Memo" and "Memo1" taken, the result is "Memo2".
    for (int i = 1;; ++i)
        if (!ProcuraObjeto(base + QString::number(i)))
            return base + QString::number(i);
}

namespace {
void RenomeiaCopias(TRelatorio& r, TComponenteRelatorio& c, const QString& prefixo)
{
    for (TComponenteRelatorio* f : c.Filhos()) {
        // With prefix "B2", a child "Texto" becomes "B2_Texto", or "B2_Texto1" if that is taken.
        const QString original = f->Nome();
        RenomeiaCopias(r, *f, prefixo);
        f->AjustaNome(r.NomeUnico(prefixo + u'_' + original));
    }
}
} // namespace

TBanda* TRelatorio::CopiaBanda(const QString& origem, const QString& novoNome, double novoTopo)
{
    const auto* fonte = Procura<TBanda>(origem);
    if (!fonte)
        throw ERelatorio(QStringLiteral("A banda \"%1\" não existe no modelo de relatório.").arg(origem));
    if (novoNome.trimmed().isEmpty() || ProcuraObjeto(novoNome))
        throw ERelatorio(QStringLiteral("O nome \"%1\" já está em uso no relatório.").arg(novoNome));
    auto copia = std::unique_ptr<TBanda>(static_cast<TBanda*>(fonte->Clona().release()));
    copia->AjustaNome(novoNome);
    copia->AjustaTopo(novoTopo);
    // A copy of a band that leads a chain of child bands prints alone.
    copia->AjustaBandaFilha({});
    TBanda* nova = nullptr;
    if (auto* pagina = dynamic_cast<TPagina*>(fonte->Pai()))
        nova = pagina->AcrescentaBanda(std::move(copia));
    else
        nova = static_cast<TSubRelatorio*>(fonte->Pai())->AcrescentaBanda(std::move(copia));
    // Renaming waits until the copy is attached, so that NomeUnico's search also sees the copied
    // objects already renamed and gives no two of them the same name.
    RenomeiaCopias(*this, *nova, novoNome);
    return nova;
}

void TRelatorio::LigaConjunto(const QString& nome, std::shared_ptr<const TConjuntoDados> dados)
{
    m_conjuntos[nome.toLower()] = std::move(dados);
}

void TRelatorio::DesligaConjunto(const QString& nome)
{
    m_conjuntos.erase(nome.toLower());
}

const TConjuntoDados* TRelatorio::Conjunto(const QString& nome) const
{
    const auto it = m_conjuntos.find(nome.toLower());
    // Null when nothing is bound; otherwise a borrowed pointer, which the caller must not delete.
    return it == m_conjuntos.end() ? nullptr : it->second.get();
}

void TRelatorio::RegistraFuncao(const QString& nome, TFuncaoRelatorio funcao)
{
    m_funcoes[nome.toLower()] = std::move(funcao);
}

const TFuncaoRelatorio* TRelatorio::Funcao(const QString& nome) const
{
    const auto it = m_funcoes.find(nome.toLower());
    return it == m_funcoes.end() ? nullptr : &it->second;
}

TDocumentoPronto TRelatorio::Prepara() const
{
    return TMontador(*this).Monta();
}
