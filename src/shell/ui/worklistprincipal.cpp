/*
 * Joins the worklist dialog to the main window and to the patient and exam controller. The
 * constructor registers the object in Servicos.worklist and wires the two buttons; the destructor
 * withdraws the registration. ExecutaWorklist runs the dialog and hands it this object, through
 * which the dialog asks for searches, new exams and registrations. Those requests go on to
 * pControladorPacientesExames; while it is null, searches answer 0, a send answers false and the
 * controller's part of the others is skipped.
 */
#include "shell/ui/worklistprincipal.h"

#include "exam/examemrpa.h"
#include "exchange/ui/frmexamesworklist.h"
#include "platform/cp1252.h"
#include "platform/mensagens.h"
#include "settings/cursorespera.h"
#include "shell/estadotela.h"
#include "shell/ui/frmprincipal.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/janelasfluxo.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <algorithm>

// The first character picks the model and the rest is the serial number: "0123456" gives "Gravador
// ABPM-4 (SN: 123456)". Kind 0 shows at most 6 characters after the digit, kind 4 at most 19 and
// the firmware as well. An empty identity or another first character gives an empty text, which
// blanks the label.
QString TextoGravadorExame(const QString& gravador, const QString& firmware)
{
    if (gravador.startsWith(u'0'))
        return QStringLiteral("Gravador ABPM-4 (SN: ") + gravador.mid(1, 6) + u')';
    if (gravador.startsWith(u'4'))
        return QStringLiteral("Gravador KD-5093 (SN: ") + gravador.mid(1, 19) + QStringLiteral(", FW: ") + firmware
               + u')';
    return QString();
}

namespace {
// Null has two meanings here: no exam is open, or the open one is not a TExameMRPA. The callers
// treat both alike.
TExameMRPA* ExameMRPAAberto()
{
    return pSolvira ? dynamic_cast<TExameMRPA*>(pSolvira->PegaExameAtual()) : nullptr;
}
} // namespace

TWorklistPrincipal::TWorklistPrincipal(TpFrmPrincipal& janela) : m_janela(janela)
{
    // The recorder label sits at the foot of the exam data page.
    if (QWidget* pagina = janela.Pagina(QLatin1String(paginas::DadosExame))) {
        // The page owns the label as its Qt parent. m_lblGravador is a QPointer, so it turns null
        // if the page is destroyed first, and it stays null when the window has no such page;
        // MostraGravadorExame checks for both.
        m_lblGravador = new QLabel(pagina);
        m_lblGravador->setObjectName(QStringLiteral("lblGravador"));
        if (auto* caixa = qobject_cast<QBoxLayout*>(pagina->layout()))
            caixa->addWidget(m_lblGravador);
    }
    // The window keeps a plain pointer here, and the two actions below capture this, so this
    // object has to stay alive as long as the buttons can be clicked.
    janela.Servicos.worklist = this;
    janela.LigaAcao(ctl::pBotaoWorklist, [this] { pBotaoWorklistClick(); });
    janela.LigaAcao(ctl::pBotaoEnviarDicom, [this] { pBotaoEnviarDicomClick(); });
}

QLabel* TWorklistPrincipal::lblGravador() const { return m_lblGravador; }

TWorklistPrincipal::~TWorklistPrincipal()
{
    // Clears the registration only if it is still this object's, so that a worklist registered
    // later is not dropped.
    if (m_janela.Servicos.worklist == this)
        m_janela.Servicos.worklist = nullptr;
}

// ------------------------------------------------------------------ buttons

void TWorklistPrincipal::pBotaoWorklistClick()
{
    TCursorEspera espera;
    m_janela.AjustaEstadoTela(EstadoWorklist);
}

void TWorklistPrincipal::pBotaoEnviarDicomClick()
{
    const TExameMRPA* exame = ExameMRPAAberto();
    const TConfiguracao* cfg = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
    // Stops the click only when the configuration asks for association and the exam carries the
    // marker text in place of a study UID. toUpper makes the marker match in any letter case. With
    // no open TExameMRPA or no configuration the test is passed over and the click goes on to
    // AbreRelatorios.
    if (exame && cfg && cfg->PegaAssociarWorklist()
        && exame->PegaDcmStudyInstanceUID().toUpper() == QLatin1String("EXAME SEM WORKLIST")) {
        MostraMensagem(QStringLiteral("O exame não está associado a um item da worklist.\nPor favor faça a "
                                      "associação antes de tentar enviar."),
                       QStringLiteral("Atenção!"), TIconeMensagem::Nenhum);
        return;
    }
    if (pControladorExame)
        pControladorExame->AbreRelatorios();
}

void TWorklistPrincipal::LimpaCamposPaciente()
{
    if (auto* tela = m_janela.TJanelaFluxo::Tela<TTelaPaciente>(paginas::Paciente))
        tela->LimpaCampos();
}

// ------------------------------------------------------------------ TTelaWorklist

int TWorklistPrincipal::ExecutaWorklist()
{
    // The dialog needs both the configuration and the database objects. The 0 returned without
    // them equals QDialog::Rejected, so the caller sees the same result as a cancelled dialog.
    if (!pSolvira || !pDataModule)
        return 0;
    TpFrmExamesWorklist dialogo(*pSolvira->PegaConfiguracao(), pDataModule->pSQLConnection,
                                pDataModule->pSQLClientDataSetAndamento, *this, &m_janela);
    dialogo.setStyleSheet(m_janela.styleSheet());
    return dialogo.exec();
}

void TWorklistPrincipal::MostraGravadorExame()
{
    if (!m_lblGravador)
        return;
    const TExameMRPA* exame = ExameMRPAAberto();
    // With no exam the text is emptied, so the recorder of the previous exam does not stay on the
    // page.
    m_lblGravador->setText(exame ? TextoGravadorExame(exame->PegaGravador(), exame->PegaFirmware()) : QString());
}

void TWorklistPrincipal::AtualizaBotoesWorklist()
{
    if (pFrmExamesWorklist)
        pFrmExamesWorklist->AtualizaBotoesAndamento();
}

// ------------------------------------------------------------------ TPacientesExamesWorklist

int TWorklistPrincipal::PegaIdExamePorStudyUID(const QString& uid)
{
    return pControladorPacientesExames ? pControladorPacientesExames->PegaIdExamePorStudyUID(uid) : 0;
}

int TWorklistPrincipal::PegaIdPacientePorNomeNascimento(const QString& nome, TDateTime nascimento)
{
    return pControladorPacientesExames ? pControladorPacientesExames->PegaIdPacientePorNomeNascimento(nome, nascimento)
                                       : 0;
}

void TWorklistPrincipal::NovoExameDaWorklist(int idPaciente, const QString& idPacienteDicom,
                                             const QString& accessionNumber, const QString& nomePacienteDicom,
                                             const QString& studyInstanceUID, const QString& descricaoProcedimento,
                                             const QString& modality, const QString& medicoSolicitante,
                                             const QString& altura, const QString& peso, int exameDicom)
{
    if (!pControladorPacientesExames)
        return;
    // Nine neighbouring parameters are strings, so two swapped arguments would still compile; the
    // named fields settle which is which. altura goes to patientSize and peso to patientWeight,
    // while idPaciente, the register's own id, travels outside the structure.
    TDadosWorklist d;
    d.dcmPatientId = idPacienteDicom;
    d.accessionNumber = accessionNumber;
    d.dcmPatientName = nomePacienteDicom;
    d.studyInstanceUID = studyInstanceUID;
    d.reqProcDesc = descricaoProcedimento;
    d.modality = modality;
    d.medicoSolicitante = medicoSolicitante;
    d.patientSize = altura;
    d.patientWeight = peso;
    d.exameDicom = exameDicom;
    pControladorPacientesExames->NovoExameDaWorklist(idPaciente, d);
}

void TWorklistPrincipal::MostraPaciente(const TPacienteWorklist& p)
{
    auto* tela = m_janela.TJanelaFluxo::Tela<TTelaPaciente>(paginas::Paciente);
    if (!tela)
        return;
    TDadosPaciente d;
    d.nome = p.nome;
    d.prontuario = p.prontuario;
    d.dataNascimento = datahora::FormataData(p.nascimento);
    // A value other than 0 or 1 shows as empty instead of being taken for one of the two.
    d.sexo = p.sexo == 0 ? QStringLiteral("Masculino") : (p.sexo == 1 ? QStringLiteral("Feminino") : QString());
    tela->MostraDadosPaciente(d);
}

void TWorklistPrincipal::PreparaPacienteDaWorklist(const TPacienteWorklist& paciente,
                                                   std::unique_ptr<TExameMRPA> exame)
{
    // True when at least one character of the name has no place in code page 1252: "José" gives
    // false, "Łukasz" gives true because of the Ł. An empty name gives false. NomeForaDaBase
    // reports this value until the next item is prepared.
    m_nomeForaDaBase = !std::all_of(paciente.nome.cbegin(), paciente.nome.cend(),
                                    [](QChar c) { return cp1252::Representavel(c); });
    MostraPaciente(paciente);
    // The prepared exam passes to the controller, which owns it from here. Without a controller it
    // is destroyed when this method returns.
    if (pControladorPacientesExames)
        pControladorPacientesExames->AjustaExamePreparado(std::move(exame));
}

void TWorklistPrincipal::CadastraPacienteDaWorklist(const TPacienteWorklist& paciente)
{
    // "Ok e Novo Exame" is off while the association registers its patient
    // and back as it was once the registration ends, saved or not.
    QPointer<QWidget> okENovoExame = m_janela.Widget(QStringLiteral("pBotaoOKeNovoExame"));
    // Read before the button is switched off; read afterwards, it would be false and the button
    // would stay off for good.
    const bool habilitado = okENovoExame && okENovoExame->isEnabled();
    // Restoring in a destructor covers each way out of the method, an exception included. It
    // refers to okENovoExame, which is declared earlier and so outlives it, and the QPointer test
    // covers a button destroyed during the registration.
    struct TRestaura {
        QPointer<QWidget>& botao;
        bool habilitado;
        ~TRestaura()
        {
            if (botao)
                botao->setEnabled(habilitado);
        }
    } restaura{okENovoExame, habilitado};
    if (okENovoExame)
        okENovoExame->setEnabled(false);
    // MostraPaciente supplies just name, record number, birth date and sex, so the page is emptied
    // first to keep an earlier patient's other data out of the new record.
    LimpaCamposPaciente();
    MostraPaciente(paciente);
    if (pControladorPacientesExames)
        pControladorPacientesExames->GravaNovoPaciente(false);
}

void TWorklistPrincipal::AbreExameEmAndamento()
{
    if (pControladorPacientesExames)
        pControladorPacientesExames->AbreExameEmAndamento();
}

bool TWorklistPrincipal::EnviaExameDicom(int idExame)
{
    // False means either that there is no controller or that the controller's own send answered
    // false.
    return pControladorPacientesExames && pControladorPacientesExames->EnviaExameDicom(idExame);
}
