/*
 * Turns an interface style number into style sheet text, hands sheets to a replaceable applier,
 * and keeps the state of the style chooser. FolhaDeEstilo only returns the text; applying it is a
 * separate call to AplicaFolhaDeEstilo. In TEscolhaPele a click updates the selected item, the
 * style and the file, then reports through AoMudar.
 */
#include "settings/pele.h"

#include "platform/pastas.h"

#include <QFile>
#include <stdexcept>

namespace {
TAplicadorPele& Aplicador()
{
    // One shared instance, built on first use, which AjustaAplicadorPele replaces.
    static TAplicadorPele aplicador;
    return aplicador;
}

// Resource of each built-in style that has a sheet.
QString RecursoDoEstilo(int estilo)
{
    // Style 2, WinXP, has no sheet and gets an empty name, as does a number outside the list.
    switch (estilo) {
    case 1: return QStringLiteral(":/peles/macos.qss");
    case 3: return QStringLiteral(":/peles/deepblue.qss");
    case 4: return QStringLiteral(":/peles/protein.qss");
    case 5: return QStringLiteral(":/peles/blueglass.qss");
    default: return QString();
    }
}

QString LeTexto(const QString& caminho, bool& ok)
{
    QFile f(caminho);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

QStringList NomesEstilosInterface()
{
    return {QStringLiteral("Externo"),  QStringLiteral("MacOS"),   QStringLiteral("WinXP"),
            QStringLiteral("DeepBlue"), QStringLiteral("Protein"), QStringLiteral("BlueGlass")};
}

QString FolhaDeEstilo(int estilo, const QString& arquivo)
{
    bool ok = true;
    if (estilo == EstiloArquivoExterno) {
        if (arquivo.isEmpty())
            return QString();
        const QString texto = LeTexto(pastas::CaminhoLocal(arquivo, pastas::DadosCompartilhados()), ok);
        if (!ok)
            throw std::runtime_error(
                QStringLiteral("Não foi possível ler o arquivo de estilo \"%1\".").arg(arquivo).toStdString());
        return texto;
    }
    // An empty text here means no sheet; unlike an external file, a resource that cannot be read
    // does not throw.
    const QString recurso = RecursoDoEstilo(estilo);
    return recurso.isEmpty() ? QString() : LeTexto(recurso, ok);
}

void AjustaAplicadorPele(TAplicadorPele aplicador) { Aplicador() = std::move(aplicador); }

void AplicaFolhaDeEstilo(const QString& folha)
{
    // Without an applier the sheet is dropped.
    if (Aplicador())
        Aplicador()(folha);
}

// ------------------------------------------------------------- chooser

void TEscolhaPele::Inicia(int estilo, const QString& arquivo)
{
    // Six names make 0 to 5 selectable: a style of 7 leaves m_item at -1, while m_estilo keeps 7.
    m_item = estilo >= 0 && estilo < NomesEstilosInterface().size() ? estilo : -1;
    m_textoArquivo = arquivo;
    m_arquivo = arquivo;
    m_estilo = estilo;
    m_estiloAnterior = estilo;
    // With "Externo" already chosen the file can be changed at once.
    m_alterarHabilitado = m_item == EstiloArquivoExterno;
    Avisa();
}

void TEscolhaPele::ClicaItem(int item)
{
    if (item < 0 || item >= NomesEstilosInterface().size())
        return;
    // Saved before m_estilo changes, so a cancelled file choice can return to it.
    m_estiloAnterior = m_estilo;
    m_item = item;
    if (item != EstiloArquivoExterno) {
        m_alterarHabilitado = false;
        m_estilo = item;
        Avisa();
        return;
    }
    m_alterarHabilitado = true;
    if (m_textoArquivo.isEmpty()) {
        // ClicaAlterarArquivo settles the state and notifies by itself, hence the return right
        // after it.
        ClicaAlterarArquivo();
        return;
    }
    m_arquivo = m_textoArquivo;
    m_estilo = EstiloArquivoExterno;
    Avisa();
}

void TEscolhaPele::ClicaAlterarArquivo()
{
    const QString escolhido = EscolheArquivo ? EscolheArquivo() : QString();
    if (!escolhido.isEmpty()) {
        m_textoArquivo = escolhido;
        m_arquivo = escolhido;
        m_estilo = EstiloArquivoExterno;
    } else {
        // Cancelled: back to the style in force before this choice.
        m_estilo = m_estiloAnterior;
        // With DeepBlue (3) in force and no file, clicking Externo and cancelling gives style 3,
        // item 3 and m_alterarHabilitado false again.
        m_item = m_estilo >= 0 && m_estilo < NomesEstilosInterface().size() ? m_estilo : -1;
        m_alterarHabilitado = m_item == EstiloArquivoExterno;
    }
    Avisa();
}

void TEscolhaPele::Avisa()
{
    if (AoMudar)
        AoMudar();
}
