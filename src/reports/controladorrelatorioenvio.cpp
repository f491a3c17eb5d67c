// The report as files for elsewhere: the telemedicine central's PDF and
// the DICOM objects sent to the store.
#include "reports/controladorrelatorio.h"

#include "exam/dicomexame.h"
#include "exam/examemrpa.h"
#include "exchange/atributosexame.h"
#include "exchange/dicom/vltdcm.h"
#include "platform/datahora.h"
#include "platform/pastas.h"
#include "platform/report/exportacao.h"
#include "reports/enviodicomrelatorio.h"
#include "store/configuracao.h"
#include "store/paciente.h"
#include "store/solvira.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Empty until set at start; PastaTelemedicina then falls back to a folder under the public
// directory.
std::function<QString()> g_pastaTelemedicina;
// Without a converter ConvertePdf answers 0 pages, which EnviaDicom takes as a failed send.
std::function<int(int, const QString&)> g_convertePdf;

// Exam kind whose report is not built here: EnviaDicom fetches a ready PDF or converted pages for
// it.
constexpr int kMapaTR = 20;

// Runs its action when the scope ends, however it ends.
template <class F>
struct TAoFim {
    // Held by value and run by the destructor, so a copy of the guard would run the action again.
    // The action must not throw: leaving a destructor by exception ends the program.
    F f;
    ~TAoFim() { f(); }
};
// Lets a guard be declared straight from a lambda, whose type cannot be written out.
template <class F>
TAoFim(F) -> TAoFim<F>;

// Null when there is no application object, no open exam, or an exam of another class.
TExameMRPA* ExameMRPA()
{
    return pSolvira ? dynamic_cast<TExameMRPA*>(pSolvira->PegaExameAtual()) : nullptr;
}

// Once this returns, pSolvira, the exam and its patient are all known to exist, so callers use
// them without further checks.
TExameMRPA& ExigeExame()
{
    TExameMRPA* e = ExameMRPA();
    if (!e || !e->PegaPaciente())
        throw std::runtime_error("Não há exame aberto para enviar.");
    return *e;
}

// Creates missing parents too and hands the path back, so that it can wrap a path inside an
// expression.
QString CriaPasta(const QString& pasta)
{
    if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pasta).toStdString());
    return pasta;
}

// The remote name: "VLTHE#" + patient + "#REMOTO#" + start (its date and
// time texts without "/", blanks and ":"; no time at midnight) + "#" +
// requesting physician + "#N".
QString NomeRemoto(const TExameMRPA& e)
{
    const TDateTime inicio = e.PegaDataExame();
    QString texto = datahora::FormataData(inicio);
    if (datahora::Hora(inicio) != 0)
        texto += u' ' + datahora::ParaQTime(inicio).toString(QStringLiteral("HH:mm:ss"));
    // The blank joining date and time goes as well: a start at 14:30:00 ends the text with
    // "143000".
    texto.remove(u'/').remove(u' ').remove(u':');
    return QStringLiteral("VLTHE#") + e.PegaPaciente()->PegaNome() + QStringLiteral("#REMOTO#") + texto + u'#'
           + e.PegaMedicoSolicitante() + QStringLiteral("#N");
}

// A file that is missing or cannot be deleted is passed over, and the rest are still tried.
void Apaga(const QStringList& arquivos)
{
    for (const QString& a : arquivos)
        QFile::remove(a);
}

} // namespace

// ------------------------------------------------------------------ folders

namespace envio_relatorio {

void AjustaPastaTelemedicina(std::function<QString()> pasta) { g_pastaTelemedicina = std::move(pasta); }

// A folder given by the set function is returned as it is; only the default one is created here.
QString PastaTelemedicina()
{
    if (g_pastaTelemedicina)
        return g_pastaTelemedicina();
    return CriaPasta(pastas::DiretorioPublico() + QStringLiteral("/Velantis/Telemedicina"));
}

void AjustaConvertePdf(std::function<int(int, const QString&)> converte) { g_convertePdf = std::move(converte); }

int ConvertePdf(int idExame, const QString& nomeBase) { return g_convertePdf ? g_convertePdf(idExame, nomeBase) : 0; }

// Ends with "/" because EnviaDicom appends file names to it directly.
QString PastaTrabalhoDicom() { return pastas::DiretorioPublico() + QStringLiteral("/Velantis/Pressoria/Dicom/Temp/"); }

QString PastaLaudosRemotos()
{
    return pastas::DiretorioPublico() + QStringLiteral("/Velantis/QuilloraRemoto/Laudos/Mapa/");
}

} // namespace envio_relatorio

// ------------------------------------------------------------------ names

void TControladorRelatorio::LimpaNomeArquivo(QString& texto)
{
    static const QString proibidos = QStringLiteral("\\/?%*:|\"<>.");
    // Runs from the end so that removing a blank shifts only characters already handled. "A. B/C"
    // becomes "A_B_C". Dots are replaced too, so an extension must be added after this call; "#"
    // is kept, which leaves the marks of NomeRemoto intact.
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        if (texto.at(i) == u' ')
            texto.remove(i, 1);
        else if (proibidos.contains(texto.at(i)))
            texto[i] = u'_';
    }
}

// ------------------------------------------------------------------ telemedicine

void TControladorRelatorio::GeraPdfTelemedicina()
{
    TExameMRPA& exame = ExigeExame();
    const QString pasta = CriaPasta(envio_relatorio::PastaTelemedicina() + QStringLiteral("/Laudos"));
    QString nome = exame.PegaNomeParaExportacao();
    if (nome.isEmpty())
        nome = NomeRemoto(exame);
    LimpaNomeArquivo(nome);
    const QString destino = pastas::CaminhoNaPasta(pasta, nome + QStringLiteral(".PDF"));

    LigaProgresso(true);
    AbreConjuntos();
    // The flag outlives each operation, so it is reset here to get the full report.
    UmaPagina = false;
    {
        // Runs after the export or on any exception, and before the exam is marked as sent.
        TAoFim fim{[this] {
            LigaProgresso(false);
            FechaConjuntos();
        }};
        MontaRelatorio(Opcoes().Pnl_Aguarde);
        // Written whole under another name first: the companion program
        // never picks up a half-written report.
        const QString temporario = destino + QStringLiteral(".tmp");
        QFile::remove(temporario);
        try {
            exportacao::Pdf(pFastReport.Prepara(), temporario);
            // QFile::rename does not replace an existing file, so the earlier report has to go
            // first. This happens only once the new one is completely written.
            QFile::remove(destino);
            if (!QFile::rename(temporario, destino))
                throw std::runtime_error(
                    QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(destino).toStdString());
        } catch (...) {
            QFile::remove(temporario);
            throw;
        }
    }
    // Reached only when the PDF stands under its final name; a failed build or export throws past
    // this, leaving the exam unmarked.
    exame.AjustaLaudoEnviado(true);
    exame.Grava();
    exame.AjustaEstado(TObjetoPersistente::Gravado);
}

// ------------------------------------------------------------------ DICOM

bool TControladorRelatorio::EnviaDicom(TPainelProgresso* progresso)
{
    // Cleared first, so that a reason left by an earlier send is not taken for this one's.
    m_motivoFalhaDicom.clear();
    TExameMRPA& exame = ExigeExame();
    const TConfiguracao* cfg = pSolvira->PegaConfiguracao();
    const dicom::TAtributosDicom atributos = AtributosDicomDoExame(exame, *exame.PegaPaciente());
    dicom::TServidorDicom servidor;
    servidor.host = cfg->PegaServidorEnvio();
    servidor.porta = cfg->PegaPortaEnvio();
    servidor.aeLocal = cfg->PegaLocalAEEnvio();
    servidor.aeChamado = cfg->PegaTargetAEEnvio();
    // Nonzero sends the report as one PDF, zero as one JPG per page.
    const bool pdf = cfg->PegaEncapsulamentoDicom() != 0;
    const QString pasta = CriaPasta(envio_relatorio::PastaTrabalhoDicom());
    // No patient or peer text picks the folder.
    QString base = pSolvira->MontaNomeArquivoExportacao() + exame.PegaDcmStudyInstanceUID()
                   + datahora::ParaQDate(exame.PegaDataExame()).toString(QStringLiteral("yyyyMMdd"))
                   + datahora::ParaQTime(exame.PegaDataExame()).toString(QStringLiteral("HHmmss"));
    // The dots of the study UID become underscores: "1.2.3" turns into "1_2_3".
    LimpaNomeArquivo(base);
    // Every file of the send is this name and a suffix, the longest a page's.
    pastas::CaminhoNaPasta(pasta, base + QStringLiteral(".150.jpg"));

    QStringList arquivos;
    QStringList dcm;
    const bool apaga = cfg->PegaApagarArquivosDicom();
    // Options of our own while no dialog lends its own.
    std::unique_ptr<TOpcoesRelatorio> proprias;
    // Declared after the lists and the options it uses, so it runs before they are destroyed, on
    // every way out. The global pointer is cleared only if it still points at the options made
    // here, which are about to be freed.
    TAoFim fim{[&] {
        if (apaga) {
            Apaga(arquivos);
            Apaga(dcm);
        }
        if (progresso)
            progresso->Mostra(false);
        QCoreApplication::processEvents();
        if (proprias && pOpcoesRelatorio == proprias.get())
            pOpcoesRelatorio = nullptr;
    }};

    bool sucesso = true;
    if (exame.PegaTipoExame() == kMapaTR) {
        if (pdf) {
            QString nome = NomeRemoto(exame);
            LimpaNomeArquivo(nome);
            arquivos << pasta + base + QStringLiteral(".pdf");
            // QFile::copy refuses to overwrite, so a leftover of the same name would otherwise be
            // sent in place of the current report.
            QFile::remove(arquivos.first());
            // A missing file fails in the conversion.
            QFile::copy(envio_relatorio::PastaLaudosRemotos() + nome + QStringLiteral(".pdf"), arquivos.first());
        } else {
            const int paginas = envio_relatorio::ConvertePdf(exame.PegaID(), base);
            // The converter returns only a count; the names are rebuilt by the sheet numbering, so
            // 3 pages list sheets 1 to 3.
            for (int n = 1; n <= paginas; ++n)
                arquivos << exportacao::NomeFolha(pasta + base + QStringLiteral(".jpg"), n);
            // No pages fails the send with an empty reason.
            sucesso = paginas > 0;
        }
    } else {
        if (!pOpcoesRelatorio) {
            proprias = std::make_unique<TOpcoesRelatorio>();
            // Set before AjustaOpcoesRelatorio, which takes no argument and so has to find the
            // options through this pointer.
            pOpcoesRelatorio = proprias.get();
            AjustaOpcoesRelatorio();
        }
        // Progress captions let pending events through, so a click could start another operation
        // on the same report component in mid-build.
        pOpcoesRelatorio->pBtn_Visualizar.habilitado = false;
        pOpcoesRelatorio->pBtn_Imprimir.habilitado = false;
        pOpcoesRelatorio->pButtonEnviaDicom.habilitado = false;
        if (progresso) {
            progresso->Mostra(true);
            progresso->AjustaLegenda(QStringLiteral("Aguarde. Carregando... 0%"));
            progresso->Repinta();
        }
        LigaProgresso(true);
        AbreConjuntos();
        UmaPagina = false;
        {
            // The inner scope closes the datasets before the network send starts.
            TAoFim conjuntos{[this] {
                LigaProgresso(false);
                FechaConjuntos();
            }};
            MontaRelatorio(progresso);
            const TDocumentoPronto documento = pFastReport.Prepara();
            // A failed export fails the send (what it wrote is still deleted).
            if (pdf) {
                // Listed before the export, so that a partly written PDF is also deleted at the
                // end.
                arquivos << pasta + base + QStringLiteral(".pdf");
                try {
                    exportacao::Pdf(documento, arquivos.first());
                } catch (const std::exception& e) {
                    m_motivoFalhaDicom = QString::fromStdString(e.what());
                    sucesso = false;
                }
            } else {
                const QString primeira = pasta + base + QStringLiteral(".jpg");
                try {
                    arquivos = exportacao::Imagens(documento, primeira, "JPG", 288);
                } catch (const std::exception& e) {
                    m_motivoFalhaDicom = QString::fromStdString(e.what());
                    // The exception left the list unassigned, so the pages already written are
                    // found by probing sheet numbers up to the first gap: with sheets 1 and 2 on
                    // disk, two names are added.
                    for (int n = 1; QFileInfo::exists(exportacao::NomeFolha(primeira, n)); ++n)
                        arquivos << exportacao::NomeFolha(primeira, n);
                    sucesso = false;
                }
                // An export that gives no page counts as a failure, though without a reason.
                sucesso = sucesso && !arquivos.isEmpty();
            }
        }
        Legenda(progresso, QStringLiteral("Aguarde. Carregando... 20%"));
    }

    if (sucesso) {
        try {
            // The list of DICOM files is passed by reference, so names added before a failure are
            // still there for the cleanup. Exceptions other than EDicom go on to the caller, after
            // that same cleanup.
            dicom::EnviaArquivosRelatorio(arquivos, pdf, atributos, RaizUIDConfigurada(), servidor, dcm);
        } catch (const dicom::EDicom& e) {
            m_motivoFalhaDicom = e.Motivo();
            sucesso = false;
        }
    }
    return sucesso;
}

// ------------------------------------------------------------------ the workflow's side

TEnvioDicomRelatorio::TEnvioDicomRelatorio() = default;
TEnvioDicomRelatorio::~TEnvioDicomRelatorio() { LiberaOpcoesRelatorio(); }

void TEnvioDicomRelatorio::PreparaOpcoesRelatorio()
{
    // Releasing first keeps a second call from saving this object's own options as the previous
    // ones, which would leave a dangling pointer.
    LiberaOpcoesRelatorio();
    m_anteriores = pOpcoesRelatorio;
    m_opcoes = std::make_unique<TOpcoesRelatorio>();
    pOpcoesRelatorio = m_opcoes.get();
    if (pControladorRelatorio)
        pControladorRelatorio->AjustaOpcoesRelatorio();
}

bool TEnvioDicomRelatorio::EnviaDicom()
{
    // With options prepared, the controller finds them in the global pointer and makes none of its
    // own. False without a controller.
    return pControladorRelatorio && pControladorRelatorio->EnviaDicom(m_opcoes ? m_opcoes->Pnl_Aguarde : nullptr);
}

void TEnvioDicomRelatorio::LiberaOpcoesRelatorio()
{
    if (!m_opcoes)
        return;
    // Restores the earlier options only if nobody has replaced the pointer since, and before the
    // model is freed. Repeated calls do nothing, so the destructor may follow an explicit release.
    if (pOpcoesRelatorio == m_opcoes.get())
        pOpcoesRelatorio = m_anteriores;
    m_opcoes.reset();
    m_anteriores = nullptr;
}
