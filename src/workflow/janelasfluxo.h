#pragma once
// What the exam workflow's controllers reach of the windows: the main
// window as a frame (screen state, captions, tabs, the telemedicine flags)
// and each page by the plug-in point it sits in. The frame implements
// TJanelaFluxo; each page widget implements its page's interface. The
// controllers never see a widget, so tests drive them with pages of their own.
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;
class TGraficosExame;
struct TTextosPopupMedida;

// The screen states the workflow asks for (the main window's machine
// knows what each shows).
namespace estados {
enum : int {
    Inicial = 0,
    Cadastro = 5,
    ExameEscolhido = 15,
    NovoExame = 25,
    ExameAberto = 27,
    Analise = 30,
    Laudo = 40,
    ExameModificado = 50,
    ExameSalvo = 60,
    PedidoIntegrador = 80,
    SelecaoTipoExame = 90,
};
} // namespace estados

// Base of every page a controller reaches through the frame.
class TTelaFluxo {
public:
    virtual ~TTelaFluxo() = default;
};

// The main window as the workflow sees it.
class TJanelaFluxo {
public:
    virtual ~TJanelaFluxo() = default;

    virtual int EstadoTela() const = 0;
    virtual void AjustaEstadoTela(int estado) = 0;
    // What the opened exam shows by its readings (the analysis tabs,
    // "Dados do Exame" or the statistics groups, the page shown) chosen again
    // on the exam as it is now; nothing else of the screen state changes.
    virtual void RefazEscolhaAnalise() {}
    // The window's caption ("Pressoria - " + the patient's name).
    virtual void AjustaLegendaJanela(const QString& legenda) = 0;
    // The caption of the exam panel suiPanelMedidas (whether it is stored).
    virtual void AjustaLegendaPainelExame(const QString& legenda) = 0;
    // Operation mode of this station: telemedicine central or remote point.
    virtual bool PegaTelemedicinaCentral() const = 0;
    virtual bool PegaTelemedicinaRemota() const = 0;
    // The summary pop-up timer TimerPopupResumo.
    virtual void AjustaTimerPopupResumo(bool ligado) = 0;
    // A sheet of the exam pages (by its name) shown or hidden.
    virtual void MostraAba(const QString& nome, bool visivel) = 0;
    // A control of the frame (a side-channel group, a picture) shown or
    // hidden by its name; an unknown name does nothing.
    virtual void MostraControle(const QString& nome, bool visivel)
    {
        (void)nome;
        (void)visivel;
    }
    // Puts chart panel 1 to 6 in place.
    virtual void MostraGrafico(int painel) = 0;
    // Lets pending window events through.
    virtual void ProcessaEventos() = 0;
    // Leaves the report-text editor towards 'estado', taking its text.
    virtual void FechaLaudo(int estado) = 0;
    // The telemedicine send prompts after a save or close.
    virtual void VerificaEnviosTelemedicina() = 0;

    // The page put into the plug-in point 'nome' (a work panel or an exam
    // sheet), when it answers for the workflow; null otherwise.
    virtual TTelaFluxo* Tela(const QString& nome) const = 0;
    template <class T>
    T* Tela(const char* nome) const
    {
        return dynamic_cast<T*>(Tela(QString::fromLatin1(nome)));
    }
};

// The main window while it exists (null without one: nothing is shown).
extern TJanelaFluxo* pJanelaFluxo;

// ------------------------------------------------------------------ pages

// The patient page (suiPanelPaciente): the register's fields as typed.
struct TDadosPaciente {
    QString nome;
    QString sexo; // the combo's text: "Masculino", "Feminino" or empty
    QString dataNascimento; // "dd/mm/yyyy" as typed
    QString prontuario, rg, cpf, endereco, cidade, uf, cep, foneTrab, foneResi;
};

class TTelaPaciente : public TTelaFluxo {
public:
    virtual TDadosPaciente PegaDadosPaciente() const = 0;
    // Writes the fields; a sex or state that is no item leaves no choice.
    virtual void MostraDadosPaciente(const TDadosPaciente& dados) = 0;
    // Empties every field (no sex and no state chosen).
    virtual void LimpaCampos() = 0;
    // Focus back on the birth date (after a refused one).
    virtual void FocaDataNascimento() = 0;
};

// The exam data page (pTabSheetExame, "Anamnese"): what the exam
// controller copies into the exam and back. Texts are the controls' texts;
// an index of -1 means no choice.
struct TCamposExame {
    // The patient (shown only).
    QString nomePaciente, prontuarioPaciente, rgPaciente, cpfPaciente, nascimentoPaciente, idadePaciente,
        sexoPaciente;
    QString obsPaciente, obsExame, indicacao, medicamentos;
    QString responsavel;       // pComboBoxResponsavel
    QString medicoSolicitante; // pComboBoxMedicoSolicitante
    QString convenio;          // pComboBoxConvenio
    QString peso, altura, imc; // pEditPeso, pEditAltura, pEditIMC
    QString dataInicial, dataFinal; // pEditDataInicial, pEditDataFinal
    QString protocolo;              // pComboBoxProtocolo
    int hipertensoPrimario = -1;    // pPacienteHipertensoPrimario
    // Recorder settings of the ambulatory kinds.
    QString tempoMonitorizacao;      // pComboBoxTempoMonitorizacao ("24 Horas" …)
    QString horaInicioMonitorizacao; // pEditHoraInicioMonitorizacao ("hh:mm")
    int tipoManguito = -1;           // pComboBoxTipoManguito
    int pressaoMaxima = -1;          // ComboBoxPressaoMaxima
    int mostraMedidas = -1;          // pRadioGroupMostraMedidas (0 "Não", 1 "Sim")
    bool gravadorHabilitado = true;  // the five recorder controls
};

class TTelaDadosExame : public TTelaFluxo {
public:
    virtual TCamposExame PegaCamposExame() const = 0;
    virtual void MostraCamposExame(const TCamposExame& campos) = 0;
    virtual void MostraDataInicial(const QString& data) = 0;
    virtual void MostraDataFinal(const QString& data) = 0;
    // pLabelDataInicioExame
    virtual void MostraDataInicioExame(const QString& data) = 0;
    virtual void MostraIMC(const QString& imc) = 0;
    virtual void MostraObsExame(const QString& texto) = 0;
    // The responsible combo selects this name (no choice when absent).
    virtual void SelecionaResponsavel(const QString& nome) = 0;
    virtual void AjustaListaResponsaveis(const QStringList& nomes, bool habilitado) = 0;
    virtual void AjustaListaProtocolos(const QStringList& nomes) = 0;
    virtual void SelecionaProtocolo(const QString& nome) = 0;
    // The pick lists of the phrase groups 0 to 5 (their texts are kept).
    virtual void AjustaListaFrases(int grupo, const QStringList& titulos) = 0;
    // The primary-hypertension question.
    virtual void MostraPerguntaHipertenso(bool visivel) = 0;
    virtual void MostraPeso(const QString& peso) = 0;
    virtual void MostraAltura(const QString& altura) = 0;
    // The focus back on a field (by its control name) after a refused value.
    virtual void FocaCampo(const QString& nome) = 0;
    // The page for an exam kind: the caption "Data Inicial :" and the
    // protocol and end date for exams over a time span ('intervalo'), the
    // recorder settings for the ambulatory kinds, the protocol combo
    // enabled or not.
    virtual void AjustaLeiaute(bool intervalo, bool ambulatorial, bool protocoloHabilitado) = 0;
};

// The ankle-brachial index input page (pTabSheetMedidasITB).
struct TCamposITB {
    // Right and left arm, tibial, pedal and ankle pressures as typed.
    QString pasBraDir, pasBraEsq, pasTibDir, pasTibEsq, pasPedDir, pasPedEsq, pasTorDir, pasTorEsq;
};

class TTelaMedidasITB : public TTelaFluxo {
public:
    virtual TCamposITB PegaCamposITB() const = 0;
    virtual void MostraCamposITB(const TCamposITB& campos) = 0;
};

// The ankle-brachial index results page (pTabSheetResultadosITB).
struct TResultadoITB {
    QString itbDireito, itbEsquerdo; // pEditITBDireito, pEditITBEsquerdo
    bool direito = false, esquerdo = false; // the two side choices
};

class TTelaResultadosITB : public TTelaFluxo {
public:
    virtual TResultadoITB PegaResultadoITB() const = 0;
    virtual void MostraResultadoITB(const TResultadoITB& resultado) = 0;
};

// The renal-function page (pTabSheetAFR).
struct TCamposAFR {
    int raca = -1; // pComboBoxRaca
    QString creatinina, albumina;
};
struct TResultadoAFR {
    QString cockroft, mdrd, sanaka; // the three result labels
    int estagio = 0;                // 1 to 5 marks that row of the stage table
};

class TTelaAFR : public TTelaFluxo {
public:
    virtual TCamposAFR PegaCamposAFR() const = 0;
    virtual void MostraCamposAFR(const TCamposAFR& campos) = 0;
    virtual void MostraResultadoAFR(const TResultadoAFR& resultado) = 0;
};

// The charts page (pTabSheetGraficos, with its thumbnails and the chart
// groups it places) and the evolution sheet: views of the chart models.
class TTelaGraficos : public TTelaFluxo {
public:
    // The chart-period combo pComboBoxPeriodos: its item (-1 none) and its
    // items (the choice kept while it still exists).
    virtual int PegaIndicePeriodoGraficos() const = 0;
    virtual void AjustaPeriodosGraficos(const QStringList& nomes, int indice) = 0;
    // The models were refilled: every view, caption and label again.
    virtual void AtualizaGraficos(const TGraficosExame& graficos) = 0;
    // The point under the mouse belongs to the correlation chart.
    virtual bool PegaPopupDaCorrelacao() const = 0;
    // Chart group 1 to 6 to the front.
    virtual void MostraGrafico(int n) = 0;
};

// The reading pop-up of the charts, a resident window of the shell. It
// lies over the chart whose reading it shows and hands that chart the mouse
// it takes: pointer moves, and a right or middle press within the chart's
// click tolerance of the reading (on that reading); any other press only
// hides it.
class TPopupGraficoFluxo {
public:
    virtual ~TPopupGraficoFluxo() = default;
    virtual void Preenche(const TTextosPopupMedida& textos) = 0;
    // At 'global', over the chart view 'grafico' where the reading is drawn
    // at 'leitura' (screen coordinates).
    virtual void MostraEm(QPoint global, QWidget* grafico, QPoint leitura) = 0;
    virtual void Esconde() = 0;
    virtual int Largura() const = 0;
};
// Set at start by the program (null: no pop-up is shown).
extern TPopupGraficoFluxo* pPopupGraficoFluxo;

// Plug-in points of the pages above.
namespace paginas {
inline constexpr char Paciente[] = "suiPanelPaciente";
inline constexpr char Cadastro[] = "suiPanelCadastro";
inline constexpr char DadosExame[] = "pTabSheetExame";
inline constexpr char MedidasITB[] = "pTabSheetMedidasITB";
inline constexpr char ResultadosITB[] = "pTabSheetResultadosITB";
inline constexpr char AFR[] = "pTabSheetAFR";
inline constexpr char Graficos[] = "pTabSheetGraficos";
inline constexpr char Evolucao[] = "pTabSheetEvolucao";
inline constexpr char BarraExame[] = "suiPanelBaseMedidas";
} // namespace paginas

// What the exam controller asks of the report production (a higher
// library, which hands its implementation over at start).
class TRelatoriosFluxo {
public:
    virtual ~TRelatoriosFluxo() = default;
    // The patient's diary form: 0 home exam, 1 ambulatory; its text may be empty.
    virtual void ImprimeDiario(int tipo, const QByteArray& diario) = 0;
    // The report options of the open exam, modal.
    virtual void AbreOpcoesRelatorio() = 0;
};
