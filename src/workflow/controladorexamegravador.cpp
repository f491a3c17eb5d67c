// Programming a recorder for the open exam and reading one into its exam,
// with the call-backs of the recorder dialogs.
#include "workflow/controladorexame.h"

#include "exam/examemrpa.h"
#include "platform/mensagens.h"
#include "recorders/destinogravador.h"
#include "recorders/dialogosgravador.h"
#include "settings/controladorconfiguracao.h"
#include "settings/selecaotipoexame.h"
#include "store/configuracao.h"
#include "store/solvira.h"
#include "store/tipoexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/janelasfluxo.h"
#include "workflow/programacaogravador.h"

#include <functional>

namespace {
const QString kAtencao = QStringLiteral("Atenção");

// Gives null until the global pSolvira is set, so the methods below that use the configuration
// test the result before they go on.
TConfiguracao* Configuracao() { return pSolvira ? pSolvira->PegaConfiguracao() : nullptr; }

// With no flow window the session counts as not remote.
bool Remota() { return pJanelaFluxo && pJanelaFluxo->PegaTelemedicinaRemota(); }

// True just for Sim. Any other result of the message box counts as a refusal, so the callers can
// stop on false.
bool Pergunta(const QString& texto, TIconeMensagem icone = TIconeMensagem::Pergunta)
{
    return MostraMensagem(texto, kAtencao, icone, BotaoSim | BotaoNao) == BotaoSim;
}

// The call-backs a recorder dialog makes, on the exam controller and the
// patients-and-exams controller. Remembers whether the download opened an
// exam, so a failed read can close it.
class TDestinoControlador : public TDestinoGravador {
public:
    explicit TDestinoControlador(TControladorExame& controlador) : m_c(controlador) {}

    // Opening succeeds only if three things hold: the patients-and-exams controller exists, it
    // accepts the two ids, and the exam controller then really has an exam. Without the last test
    // the readings that follow could arrive with nowhere to go.
    bool AbreExameDoPaciente(int idPaciente, int idExame) override
    {
        const bool ok = pControladorPacientesExames &&
                        pControladorPacientesExames->AbreExameDoPaciente(idPaciente, idExame) && m_c.Exame;
        // Once true it stays true: a later opening that fails must not hide that an earlier one
        // left an exam open, because ImportaMedidas decides by this flag whether there is an exam
        // to close.
        abriu = abriu || ok;
        return ok;
    }
    bool TemMedidas() override { return m_c.TemMedidas(); }
    void ApagaMedidasDoGravador() override { m_c.ApagaMedidasDoGravador(); }
    void AdicionaMedidaGravador(TDateTime dataHora, int pas, int pad, int fc, int pam, int pp, bool mam,
                                bool consultorio, bool arritmia, const QString& obs, const QString& tipo,
                                const QByteArray& formaDeOnda) override
    {
        m_c.AdicionaMedidaGravador(dataHora, pas, pad, fc, pam, pp, mam, consultorio, arritmia, obs, tipo,
                                   formaDeOnda);
    }
    void AjustaGravador(const QString& gravador) override { m_c.AjustaGravador(gravador); }
    void AjustaFirmware(const QString& firmware) override { m_c.AjustaFirmware(firmware); }
    void RecalculaExame() override { m_c.RecalculaExame(); }
    void TerminouLeituraGravador() override { m_c.TerminouLeituraGravador(); }
    int ProgramaHorariosABPM(std::span<TMedidaAgendada> lista) override { return m_c.ProgramaHorariosABPM(lista); }

    // Read by ImportaMedidas after the dialog returns; the programming path passes the same class
    // but does not look at it.
    bool abriu = false;

private:
    // A plain reference, not owned. The destination objects are locals of ProgramaGravador and
    // ImportaMedidas, so a dialog may use them just until ExecutaDialogoGravador returns.
    TControladorExame& m_c;
};
} // namespace

// ------------------------------------------------------------ programming

void TControladorExame::InicializaGravador()
{
    // Runs the programming dialogue in order: refuse an exam already read, choose the recorder,
    // confirm the summary, warn about a recorder already programmed, then hand over to the method
    // of the model. Up to that hand-over nothing is saved, so each early return leaves the stored
    // exam alone.
    TExameMRPA* mrpa = PegaExameMRPA();
    TConfiguracao* cfg = Configuracao();
    if (!mrpa || !cfg)
        return;
    // The status tells how far the exam has come: ProgramaGravador sets 1 once a recorder is
    // programmed and ImportaMedidas sets 2 once it is read. At 2 the programming is refused.
    if (mrpa->PegaStatusExame() == 2) {
        MostraMensagem(QStringLiteral("Já foi realizada a leitura do gravador para este exame."), kAtencao,
                       TIconeMensagem::Informacao);
        return;
    }
    const int tipoGravador = EscolheGravador(mrpa->PegaTipoExame(), *cfg);
    if (tipoGravador == GravadorNenhum)
        return;
    // Kept in the controller before the summary is confirmed, so the choice remains there even
    // when the user then declines.
    TipoGravador = tipoGravador;
    const bool confirmado = ConfirmaResumoExame(MontaResumoExame(*mrpa, tipoGravador, [this](int minutos) { return DescricaoIntervalo(minutos); }));
    // Pending window events are handled whatever the answer was, before the next question or
    // dialog comes up.
    if (pJanelaFluxo)
        pJanelaFluxo->ProcessaEventos();
    if (!confirmado)
        return;

    // Status 1 means that an earlier run of ProgramaGravador succeeded for this exam. Only then is
    // there something to warn about, and only if the setting for the kind of recorder asks for the
    // warning.
    const bool programado = mrpa->PegaStatusExame() == 1;
    // This recorder has its own warning setting and its own text, and returns at the end of the
    // block, so the question meant for the other models is not asked a second time.
    if (tipoGravador == GravadorMRPA) {
        if (programado && cfg->PegaAvisoMonitorIniciadoMRPA()) {
            const QString texto =
                cfg->PegaApagarDadosMonitorMRPA()
                    ? QStringLiteral("O gravador já foi inicializado.\nDeseja inicializar novamente?")
                    : QStringLiteral("O gravador já foi inicializado.\nIsto fará com que os dados contidos nele sejam "
                                     "perdidos!\nDeseja inicializar novamente?");
            if (!Pergunta(texto, TIconeMensagem::Exclamacao))
                return;
        }
        InicializaGravadorMRPA();
        return;
    }
    // The tests run from left to right: the question appears just when the exam was programmed and
    // the setting is on. A refusal returns before the first save.
    if (programado && cfg->PegaAvisoMonitorIniciadoMAPA() &&
        !Pergunta(QStringLiteral("O gravador já foi inicializado.\nIsto fará com que os dados contidos nele sejam "
                                 "perdidos!\nDeseja inicializar novamente?"),
                  TIconeMensagem::Exclamacao))
        return;
    // Two models share one method and differ by the code passed to it. A code not listed here does
    // nothing, so a new model needs its own case as well as an entry in the choice of recorder.
    switch (tipoGravador) {
    case GravadorRIVO04:
    case GravadorZozaDO05: InicializaGravadorABPM(tipoGravador); break;
    case Gravador58317: InicializaGravador58317(); break;
    case GravadorKD5093: InicializaGravadorKD5093(); break;
    default: break;
    }
}

namespace {
// The frame every model shares: the first save (so the ids exist), the
// dialog, and on success status 1, the second save and the diary question.
bool ProgramaGravador(TControladorExame& c, TExameMRPA& exame, TOperacaoGravador op, bool diario,
                      const QString& perguntaDiario, TIconeMensagem iconeDiario,
                      const std::function<void()>& antesDoDialogo = {})
{
    // The operation comes in by value with the fields of the model already filled; the mode, the
    // ids and the destination are added here. If the dialog fails, the exam keeps this first save
    // and its former status.
    c.GravaExame();
    if (pJanelaFluxo)
        pJanelaFluxo->AjustaEstadoTela(estados::ExameSalvo);
    TDestinoControlador destino(c);
    op.modo = TOperacaoGravador::Programar;
    // The ids are read after the save above; taken earlier, a new exam might not have them yet.
    op.idPaciente = exame.PegaIdPaciente();
    op.idExame = exame.PegaID();
    op.destino = &destino;
    // Runs after the save and right before the dialog, the place for a notice the user must act on
    // first. It is empty unless the caller passes one.
    if (antesDoDialogo)
        antesDoDialogo();
    const bool ok = ExecutaDialogoGravador(op);
    if (!ok)
        return false;
    // The status changes only after the dialog reports success, and before the second save, which
    // is what stores it. Swapping the two lines would leave the stored exam without the new
    // status.
    exame.AjustaStatusExame(1);
    c.GravaExame();
    if (pJanelaFluxo)
        pJanelaFluxo->AjustaEstadoTela(estados::ExameSalvo);
    // The diary is an extra: answering no still returns true, since the recorder is already
    // programmed.
    if (diario && Pergunta(perguntaDiario, iconeDiario))
        c.ImprimeDiarioDoExame();
    return true;
}
} // namespace

bool TControladorExame::InicializaGravadorMRPA()
{
    // The simplest of the model methods: the operation carries the recorder code and nothing about
    // periods or pressure. A missing exam or configuration returns false before anything is saved.
    TExameMRPA* mrpa = PegaExameMRPA();
    TConfiguracao* cfg = Configuracao();
    if (!mrpa || !cfg)
        return false;
    TOperacaoGravador op;
    op.tipoGravador = GravadorMRPA;
    return ProgramaGravador(*this, *mrpa, op, cfg->PegaImprimirDiarioMRPA(),
                            QStringLiteral("Deseja imprimir o formulário de diário do paciente agora?"),
                            TIconeMensagem::Pergunta);
}

bool TControladorExame::InicializaGravadorABPM(int tipoGravador)
{
    // The operation carries no reading times here. A dialog can ask for them through
    // ProgramaHorariosABPM of the destination, which fills the list from the open exam.
    TExameMRPA* mrpa = PegaExameMRPA();
    TConfiguracao* cfg = Configuracao();
    // A schedule the recorder cannot hold is refused before anything is saved.
    if (!mrpa || !cfg || !ConfereAgendaABPM(*mrpa))
        return false;
    TOperacaoGravador op;
    op.tipoGravador = tipoGravador;
    op.mostraMedidas = mrpa->PegaMostraMedidas();
    op.pressaoMaxima = mrpa->PegaPressaoMaxima();
    op.tipoManguito = mrpa->PegaTipoManguito();
    op.dataHora = datahora::Agora();
    return ProgramaGravador(*this, *mrpa, op, cfg->PegaImprimirDiarioMAPA(),
                            QStringLiteral("Deseja imprimir o formulário de diário do paciente agora ?"),
                            TIconeMensagem::Pergunta);
}

bool TControladorExame::InicializaGravador58317()
{
    TExameMRPA* mrpa = PegaExameMRPA();
    TConfiguracao* cfg = Configuracao();
    if (!mrpa || !cfg)
        return false;
    TOperacaoGravador op;
    op.tipoGravador = Gravador58317;
    op.mostraMedidas = mrpa->PegaMostraMedidas();
    // This model gets its periods inside the operation, worked out from the exam before the dialog
    // starts, instead of asking for a list of times.
    op.periodos = PeriodosGravador58317(*mrpa);
    return ProgramaGravador(*this, *mrpa, op, cfg->PegaImprimirDiarioMAPA(),
                            QStringLiteral("Deseja imprimir o formulário de diário do paciente agora ?"),
                            TIconeMensagem::Pergunta);
}

bool TControladorExame::InicializaGravadorKD5093()
{
    TExameMRPA* mrpa = PegaExameMRPA();
    TConfiguracao* cfg = Configuracao();
    // Without its two periods the recorder cannot be programmed: refused
    // before anything is saved.
    if (!mrpa || !cfg || !ConfereProgramacaoKD5093(*mrpa))
        return false;
    // The current time is taken once and the date and both periods come from this one result, so
    // they cannot disagree if the clock moves on.
    const TDadosProgramacaoKD5093 dados = MontaDadosExameKD5093(*mrpa, datahora::Agora());
    TOperacaoGravador op;
    op.tipoGravador = GravadorKD5093;
    op.dataHora = dados.programacao;
    op.pressaoMaxima = mrpa->PegaPressaoMaxima();
    auto periodo = [](TDateTime inicio, int intervalo) {
        TPeriodoGravador p;
        // The start is a fraction of a day, so times 1440 gives minutes; the added half rounds to
        // the nearest one, as a bare cast would drop a minute when the fraction falls just short.
        // 07:30 is 0.3125: 0.3125 * 1440 + 0.5 = 450.5, cut to 450, which gives hour 7 and start
        // minute 450.
        const int minutos = int(inicio * 1440 + 0.5);
        p.horaInicial = minutos / 60;
        p.inicioMinutos = minutos;
        p.intervalo = intervalo;
        return p;
    };
    // The order counts: the first period of the exam goes in as element 0 and the second as
    // element 1.
    op.periodos = {periodo(dados.inicioPrimeiroPeriodo, dados.intervaloPrimeiroPeriodo),
                   periodo(dados.inicioSegundoPeriodo, dados.intervaloSegundoPeriodo)};
    return ProgramaGravador(*this, *mrpa, op, cfg->PegaImprimirDiarioMAPA(),
                            QStringLiteral("Deseja imprimir o formulário do diário do paciente agora ?"),
                            TIconeMensagem::Informacao, [] {
                                // Passed as the step before the dialog, so the user sees it after
                                // the exam is saved and before the dialog opens.
                                MostraMensagem(
                                    QStringLiteral("Retire e coloque as pilhas para efetuar a inicialização do gravador!"),
                                    kAtencao, TIconeMensagem::Exclamacao);
                            });
}

int TControladorExame::ProgramaHorariosABPM(std::span<TMedidaAgendada> listaMedidas)
{
    return MontaAgendaMedidasABPM(listaMedidas);
}

int TControladorExame::MontaAgendaMedidasABPM(std::span<TMedidaAgendada> listaMedidas)
{
    const TExameMRPA* mrpa = PegaExameMRPA();
    // The leading :: is needed: inside the class the bare name finds the member with one
    // parameter, which hides the free function with two. Without an open exam the count is 0.
    return mrpa ? ::MontaAgendaMedidasABPM(*mrpa, listaMedidas) : 0;
}

int TControladorExame::PegaIntervaloNoHorario(TDateTime dataHora) const
{
    const TExameMRPA* mrpa = PegaExameMRPA();
    // Gives 0 when no such exam is open; otherwise the free function looks the moment up in the
    // periods of the schedule.
    return mrpa ? ::PegaIntervaloNoHorario(PeriodosDaAgenda(*mrpa), dataHora) : 0;
}

// ---------------------------------------------------------------- reading

void TControladorExame::ImportaMedidas()
{
    // Unlike programming, this needs no open exam: the user chooses the kind and the recorder, and
    // the dialog opens the right exam through AbreExameDoPaciente of the destination. The readings
    // arrive through the same object while the dialog runs.
    TConfiguracao* cfg = Configuracao();
    if (!cfg)
        return;
    const int tipoExame = EscolheTipoExame(ModoLerGravador);
    // Just these two kinds go on to a recorder; any other result ends here with nothing changed.
    if (tipoExame != ExameMAPA && tipoExame != ExameMRPA)
        return;
    const int tipoGravador = EscolheGravador(tipoExame, *cfg);
    if (tipoGravador == GravadorNenhum)
        return;
    TipoGravador = tipoGravador;
    TDestinoControlador destino(*this);
    TOperacaoGravador op;
    op.modo = TOperacaoGravador::Ler;
    op.tipoGravador = tipoGravador;
    op.destino = &destino;
    const bool ok = ExecutaDialogoGravador(op);
    // Fetched after the dialog, not before, because the exam in the controller can be a different
    // one once the download has opened its own.
    TExameMRPA* mrpa = PegaExameMRPA();
    // Only a download that opened its exam counts as done.
    if (!ok || !destino.abriu || !mrpa) {
        // The current kind goes back to -1, the value PegaTipoExame also gives with no exam.
        if (pSolvira)
            pSolvira->AjustaTipoExameAtual(-1);
        // A download that failed after it opened an exam leaves nothing of
        // it: the exam is closed unsaved, the stored one stays as it was.
        if (destino.abriu && pControladorPacientesExames) {
            pControladorPacientesExames->LiberaExame();
            if (pJanelaFluxo)
                pJanelaFluxo->AjustaEstadoTela(estados::Inicial);
        }
        return;
    }
    mrpa->AjustaStatusExame(2);
    if (tipoExame == ExameMAPA) {
        // The remote variant is decided here, after the download: an exam chosen as ExameMAPA
        // becomes ExameMAPATR in a remote session. The exam and the application get the same value
        // because DecideCelulaMedida reads the kind from the application.
        const int tipo = Remota() ? ExameMAPATR : ExameMAPA;
        mrpa->AjustaTipoExame(tipo);
        if (pSolvira)
            pSolvira->AjustaTipoExameAtual(tipo);
    }
    AtualizaExame();
}

void TControladorExame::AdicionaMedidaGravador(TDateTime dataHora, int pas, int pad, int fc, int map, int pp,
                                               bool mam, bool consultorio, bool arritmia, const QString& obs,
                                               const QString& tipo, const QByteArray& formaDeOnda)
{
    TExameMRPA* mrpa = PegaExameMRPA();
    if (!mrpa)
        return;
    // A reading that is invalid or outside the exam's hours is still added, just without the
    // statistics flag, so it shows in the grid but is marked as not counting. The exam is not
    // refreshed here; TerminouLeituraGravador does it once for the whole download.
    const bool estatisticas = !TExameMRPA::EhMedidaInvalida(pas, pad, pp, obs) && HorarioDentroDoExame(dataHora);
    mrpa->AdicionaMedida(dataHora, pas, pad, fc, map, pp, mam, consultorio, arritmia, estatisticas, obs, tipo,
                         formaDeOnda);
}

void TControladorExame::AjustaGravador(const QString& gravador)
{
    // This text has an effect on the screen: AjustaMenuOnda looks at its first character to show
    // or hide the wave form command.
    if (TExameMRPA* mrpa = PegaExameMRPA())
        mrpa->AjustaGravador(gravador);
}

void TControladorExame::AjustaFirmware(const QString& firmware)
{
    if (TExameMRPA* mrpa = PegaExameMRPA())
        mrpa->AjustaFirmware(firmware);
}

void TControladorExame::TerminouLeituraGravador()
{
    // The refresh comes first, since the choice of tabs below depends on the readings it has just
    // taken into account.
    AtualizaExame();
    // The download opened its exam before any reading came: the tabs and
    // side groups that opening chose by the readings are chosen again on
    // those read, as the exam shows when it is opened next.
    if (pJanelaFluxo)
        pJanelaFluxo->RefazEscolhaAnalise();
    // The readings are in the open exam but this method does not save them, so the screen is put
    // in the modified state.
    EstadoTela(estados::ExameModificado);
    // With the right to see readings and outside a remote session, the charts open if at least one
    // reading is valid, else the readings page. In the other cases an empty name is passed, so
    // neither of the two is asked for.
    if (PodeVisualizarMedidas() && !Remota())
        MostraAbaAnalise(TemMedidasValidas() ? QStringLiteral("pTabSheetGraficos") : QStringLiteral("pTabSheetMedidas"));
    else
        MostraAbaAnalise(QString());
    EnviaStatusIntegrador(2);
}
