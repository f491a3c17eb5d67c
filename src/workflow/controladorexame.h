#pragma once
// The exam controller: works on the one open exam. It takes the exam object
// the patients-and-exams controller built, points the application context
// at it, fills the exam pages, copies them back into the exam at every field
// exit, has the exam recompute itself, saves it, and asks whether to save
// it before a close or a report. The same class holds the exam screen and
// measurement editing, the statistics page and period editing, the charts,
// the recorder flows and the integration and DICOM sends; each concern has
// its own source file:
//   controladorexame.cpp              life cycle
//   controladorexametela.cpp          exam screen, grids, measurements, ITB/AFR
//   controladorexameestatisticas.cpp  statistics page, periods, summary pop-up
//   controladorexamegraficos.cpp      charts, pop-up, exclusion by click, copies
//   controladorexamegravador.cpp      recorder programming and reading
//   controladorexameenvio.cpp         integration messages and DICOM send
//
// One instance for the run, made by the application context after the
// patients-and-exams controller and reached through pControladorExame. It
// reaches the windows through janelasfluxo.h only.
#include "platform/chart/grafico.h"
#include "platform/datahora.h"
#include "recorders/abpm04memoria.h"
#include "store/controlador.h"
#include "workflow/estatisticaspagina.h"
#include "workflow/formulariomedida.h"
#include "workflow/grademedidas.h"
#include "workflow/graficosexame.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class TExame;
class TExameAFR;
class TExameITB;
class TExameMRPA;
class TJanelaFluxo;
class TMedida;
class TRelatoriosFluxo;
struct TCamposExame;

class TControladorExame : public TControlador {
public:
    TControladorExame();
    ~TControladorExame() override;
    TControladorExame(const TControladorExame&) = delete;
    TControladorExame& operator=(const TControladorExame&) = delete;

    // ------------------------------------------------ fields
    // The IARA analysis may be shown for this exam.
    bool IARAPermitido = false;
    // Recorder of the last recorder flow: -1 none, 0 RIVO-04/05, 1 58317,
    // 2 home recorder, 3 ZozaDO-05, 4 KD5093.
    int TipoGravador = -1;
    // The open exam (owned by the patients-and-exams controller); null when none.
    TExame* Exame = nullptr;
    // The reading selected in the measurements grid (not owned).
    TMedida* MedidaAtual = nullptr;
    // The charts of the open exam, with the plotted readings and the IARA sums.
    TGraficosExame Graficos;

    // ------------------------------------------------ life cycle
    // Why a new exam of 'tipo' cannot be started with these settings (no
    // default protocol for its family), as the user is told; empty when it
    // can.
    QString ImpedimentoNovoExame(int tipo) const;
    // False (after telling the user) when the settings name no default
    // protocol for the exam's family: the exam is not taken.
    bool IniciaNovoExame(TExame* exame);
    void AbreExame(TExame* exame);
    void AjustaPermissaoIARA();
    // A new start date picked on the calendar.
    void AlteraDataInicio(TDateTime data);
    // The exam pages into the exam (every field exit); recomputes and
    // refreshes. A value that cannot be read stops it with its message.
    void AtualizaExame();
    // Saves the exam with its children; errors reach the caller and the
    // exam stays modified.
    void GravaExame();
    void AjustaResponsavelPadrao();
    // The save prompt of a close; false when cancelled (nothing changes).
    bool ConfirmaFechamentoExame();
    bool ExameEstaSalvo() const;
    void ImprimeDiario(int tipoDiario, const QByteArray& diario);
    void AbreRelatorios();
    void RecalculaExame();
    int PegaStatusExame() const;
    bool HorarioDentroDoExame(TDateTime dataHora) const;
    bool TemMedidasValidas() const;
    int PegaTotalMedidasValidas() const;
    bool TemMedidas() const;

    // ------------------------------------------------ exam screen
    void MostraExame();
    void CarregaListas();
    void CarregaListaResponsaveis();
    void CarregaListaIndicacoes();
    void CarregaListaMedicamentos();
    void CarregaListaMedicosSolicitantes();
    void CarregaListaConvenios();
    void CarregaListaObsPaciente();
    // The measurement-note phrases (group 4), for the combo the caller fills.
    QStringList CarregaListaObsMedida();
    static float CalculaIMC(float peso, float altura);
    void PreencheGradeMedidas();
    void PreencheGradePeriodos();
    void SelecionaMedida(int indice);
    bool MostraMedidaNoFormulario(int indice);
    void AdicionaMedidaManual(TDateTime dataHora, int pas, int pad, int fc, int map, int pp, bool mam, bool consultorio,
                              bool arritmia, bool estatisticas, const QString& obs);
    void AlteraMedidaSelecionada(TDateTime dataHora, int pas, int pad, int fc, int map, int pp, bool mam,
                                 bool consultorio, bool arritmia, bool estatisticas, const QString& obs);
    void RemoveMedidaSelecionada();
    void RemoveMedidas(const QList<TMedida*>& medidas);
    void ApagaMedidasDoGravador();
    void AlteraProtocolo(const QString& nome);
    void AjustaTelaPorTipoExame();
    // LeiauteTela onto the pages laid out by kind.
    void AplicaLeiauteTela();
    void DesenhaCelulaMedida(int coluna, int linha, const QRect& retangulo);
    void DesenhaCelulaMediaHoraria(int coluna, int linha, const QRect& retangulo);
    void ImprimeDiarioDoExame();
    int PegaTipoExame() const;
    void ExcluiMedidasComErro();
    void ExcluiMedidasSelecionadas();
    void InsereObsMedidasSelecionadas();
    bool MetodoITBTornozelo() const;
    void CalculaResultadoITB();
    void AjustaLadoITB();
    void CalculaResultadoAFR();
    void MostraResultadoAFR();
    void AjustaMenuOnda();
    bool MedidaTemOnda(int linha);
    void MostraOndaMedida(int linha);
    void AjustaInicioFimPelasMedidas();
    // The exam screen as its pages show it (set by the operations above).
    TLeiauteTela LeiauteTela;
    TConteudoGrade GradeMedidas;
    TBotoesMedidas BotoesMedidas;
    TGradesPeriodos GradesPeriodos;
    // How cell (coluna, linha) of the measurements grid is marked.
    TDecisaoCelula DecideCelulaMedida(int coluna, int linha) const;
    // The measurement of 'indice' into the dialog's fields; false (nothing
    // filled) without such a measurement.
    bool MostraMedidaNoFormulario(int indice, TFormularioMedida& formulario);
    // The wave-form dialog of a reading, modal. Unset, the KD5093 wave
    // dialog the recorders install at start is used.
    std::function<void(TMedida&)> ExibeOnda;
    // A wave dialog can be shown (set above or installed).
    bool OndaDisponivel() const;

    // ------------------------------------------------ statistics and periods
    void MostraEstatisticas(int indicePeriodo);
    // A span in hours as whole hours and minutes (0 to 59) of its rounded
    // minutes; 'casas' is not used.
    static void SeparaHorasCentesimos(double horas, int casas, int& inteiras, int& minutos);
    void MostraPeriodo(int indice);
    void AtualizaPeriodo(bool ajustaVizinhos);
    void AdicionaPeriodo(const QString& nome);
    void ExcluiPeriodo();
    void MostraResumoExame();
    int PegaLimitePorHorario(double horario, bool pas) const;
    // What the statistics page, the period editor and the summary pop-up
    // show (set by the operations above).
    TConteudoEstatisticas Estatisticas;
    TEditorPeriodo EditorPeriodo;
    TConteudoResumo Resumo;

    // ------------------------------------------------ charts
    void MostraGraficos();
    void MontaGraficosTendencia();
    void MontaGraficoCorrelacaoIARA();
    void AdicionaMedidaTendencia(TMedida* medida, bool primeira);
    void AdicionaMedidaCorrelacao(TGrafico& grafico, TMedida* medida, bool primeira);
    void AdicionaMedidaIARA(TMedida* medida);
    void MontaHistogramaPAS();
    void MontaHistogramaPAD();
    void MontaHistogramaFC();
    void MontaGraficosCarga();
    void MontaGraficosMediaHoraria();
    void MontaGraficoMediaHorariaDia(TGrafico& grafico, int dia);
    void MontaGraficoEvolucao();
    void CarregaExameAnterior();
    void AdicionaLinhaExameAnterior(TMedida* medida);
    void MostraPopupMedida(int indice);
    void ExcluiMedidaDasEstatisticas(int indice);
    // The IARA page's primary-hypertension question (asked while the exam
    // data page has no choice; the answer goes there and the exam is
    // updated): whether the page shows two charts.
    bool MostraPaginaIARA();
    void LimpaGrafico(TGrafico& grafico);
    void CopiaGrafico(const TGrafico& origem, TGrafico& destino, int altura, int largura,
                      const TOpcoesCopiaGrafico& opcoes);

    // ------------------------------------------------ recorders
    void InicializaGravador();
    bool InicializaGravadorMRPA();
    bool InicializaGravadorABPM(int tipoGravador);
    bool InicializaGravador58317();
    bool InicializaGravadorKD5093();
    int ProgramaHorariosABPM(std::span<TMedidaAgendada> listaMedidas);
    int MontaAgendaMedidasABPM(std::span<TMedidaAgendada> listaMedidas);
    int PegaIntervaloNoHorario(TDateTime dataHora) const;
    void ImportaMedidas();
    void AdicionaMedidaGravador(TDateTime dataHora, int pas, int pad, int fc, int map, int pp, bool mam,
                                bool consultorio, bool arritmia, const QString& obs, const QString& tipo,
                                const QByteArray& formaDeOnda);
    void AjustaGravador(const QString& gravador);
    void AjustaFirmware(const QString& firmware);
    void TerminouLeituraGravador();

    // ------------------------------------------------ sends
    void EnviaLaudoIntegrador();
    void EnviaStatusIntegrador(int codigoStatus);
    void EnviaExameDicom(TExameMRPA* exame);

    // ------------------------------------------------ seams
    // The report production (diary, report options); none: nothing printed.
    void AjustaRelatorios(TRelatoriosFluxo* relatorios) { m_relatorios = relatorios; }

private:
    // Life cycle helpers (controladorexame.cpp).
    TExameMRPA* PegaExameMRPA() const;
    TExameITB* PegaExameITB() const;
    TExameAFR* PegaExameAFR() const;
    void EstadoTela(int estado) const;
    bool PodeVisualizarMedidas() const;
    // The ambulatory start: the date of (DATAEXAME + 15 min) at the time
    // 'hora', minus 15 minutes; the end one protocol later.
    void AjustaInicioAmbulatorial(TDateTime data, const QString& hora);
    // The exam's own values as the data page shows them.
    TCamposExame CamposDoExame() const;
    void MostraCamposExame();

    TRelatoriosFluxo* m_relatorios = nullptr;
    // While an opening sets the screen state: the charts it shows were just
    // filled for the exam, with nothing changed since.
    bool m_graficosRecemMostrados = false;

public:
    // The read-only table INTERVALOS, read once for the exam taken (the
    // period grids and editor ask it for every period).
    QString DescricaoIntervalo(int minutos);
    QStringList ListaIntervalos();

private:
    struct TIntervalos {
        bool lidos = false;
        QStringList descricoes;
        QHash<int, QString> porMinutos;
    } m_intervalos;
    const TIntervalos& Intervalos();
};

extern TControladorExame* pControladorExame;
