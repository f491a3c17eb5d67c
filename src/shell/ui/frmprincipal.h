#pragma once
// The program's main window: menus, the side channel of buttons, the four
// work panels (patient, register, exam pages, report text) of which at most
// one shows, and the status bar. Which of them are shown and enabled is the
// screen-state model's answer; a menu item or button whose feature is not
// built yet stays disabled whatever the model says.
#include "shell/canalauxiliar.h"
#include "shell/estadotela.h"
#include "shell/instanciaunica.h"
#include "store/janelagrades.h"
#include "settings/janelaprincipalconfiguracao.h"
#include "shell/telemedicina.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class TCustomVersao;
class TSolvira;

class TpFrmPrincipal : public QMainWindow,
                       public TAmbienteEstadoTela,
                       public TJanelaGrades,
                       public TJanelaPrincipalConfiguracao,
                       public TJanelaTelemedicina {
    Q_OBJECT
public:
    explicit TpFrmPrincipal(QWidget* owner = nullptr);
    ~TpFrmPrincipal() override;

    // ------------------------------------------------ members of the Parts
    int EstadoTela() const override { return m_modelo.EstadoTela(); }
    int PaginaAnaliseSalva() const { return m_modelo.PaginaAnaliseSalva(); }
    int IndiceMedidaGrafico = 0;
    bool PopupDaCorrelacao = false;
    bool TelemedicinaRemota = false;
    bool TelemedicinaCentral = false;
    QString ArquivoExameLinhaComando;
    int TipoEnvioIntegrador = 0;

    void AjustaEstadoTela(int estado) override;
    const TModeloEstadoTela& ModeloEstadoTela() const { return m_modelo; }

    // Start sequence of the first show; later shows (after a new login) do
    // nothing. The program runs it from the event loop once the window is
    // on screen, so that what it asks to end the program is honoured.
    void FormShow();
    bool IniciaSessao();
    void AbreLocalBaseDados() override;
    void MenuItemNovoLoginClick();
    void MenuItemSobreClick();
    // Opened maximised (also where no window manager does it).
    void MostraMaximizada();

    // The running side of the single-instance hand-over.
    void TrataCopyData(quint32 tipo, const QByteArray& dados, const TInstanciaUnica::TResponde& responde);

    // ------------------------------------------------ companion channel
    TCanalAuxiliar& CanalAuxiliar() { return m_canal; }
    void SolicitaAtualizacaoBD() { m_canal.SolicitaAtualizacaoBD(); }
    int RecebeExame(const QString& arquivo) { return m_canal.RecebeExame(arquivo); }
    int ConvertePdf(int idExame, const QString& nomeBase) { return m_canal.ConvertePdf(idExame, nomeBase); }
    static QString PegaDiretorioPublico() { return ::PegaDiretorioPublico(); }
    static QString PegaDiretorioTelemedicina() { return ::PegaDiretorioTelemedicina(); }
    // The exam workflow's side of the telemedicine sends; once given, the
    // report button, "Importar Exame", "Exportar Exame" and the command-line
    // exam are wired.
    void AjustaExameTelemedicina(TExameTelemedicina* exame);
    void PerguntaEnviarExame();
    void PerguntaEnviarLaudo();
    void VerificaEnviosTelemedicina();

    // ------------------------------------------------ TJanelaTelemedicina
    bool SalvarHabilitado() const override;
    void ClicaSalvar() override;
    QString EscolheArquivoExportacao(const QString& proposto) override;
    QString EscolheArquivoImportacao() override;

    // ------------------------------------------------ wiring
    // Connects a menu item or button to its handler; until then it stays
    // disabled. Later parts of the program wire the items they build.
    void LigaAcao(const char* nome, std::function<void()> acao);
    bool AcaoLigada(const QString& nome) const { return m_acoesLigadas.contains(nome); }
    // Controls that start an action (menu items and buttons).
    QStringList ControlesAcionaveis() const;
    QWidget* Widget(const QString& nome) const { return m_widgets.value(nome); }
    QAction* Acao(const QString& nome) const { return m_acoes.value(nome); }

    // Parts of the program not built here answer through these (the exam
    // workflow, the report text, the worklist, the patients list).
    struct TGanchos {
        std::function<TExameNaTela()> exame;
        std::function<int()> executaWorklist;
        std::function<void()> recarregaPacientes;
        std::function<void()> mostraGravadorExame;
        std::function<void()> mostraGraficos;
        std::function<void()> carregaVariaveis;
        // Closing: leave the report-text editor (state 40) towards 15.
        std::function<void()> fechaLaudo;
        // Closing: close the open exam; false keeps the window open.
        std::function<bool()> fechaExame;
        // After a login with an exam file on the command line.
        std::function<void()> abreExameLinhaComando;
        // Opens the integration listener (when enabled in the settings).
        std::function<void()> abreIntegrador;
    };
    TGanchos Ganchos;

    // The start's wait for the instance that handed over (bounded); true
    // when this instance may connect. Set by the program's start.
    std::function<bool()> AguardaInstanciaAnterior;
    bool Repassado = false;
    // The splash, closed when the start sequence ends.
    QPointer<QWidget> Splash;

    void AjustaPainelStatus(int painel, const QString& texto);
    QString PainelStatus(int painel) const;

    // ------------------------------------------------ TAmbienteEstadoTela
    TDireitosTela PegaDireitos() const override;
    TExameNaTela PegaExame() const override;
    int PegaTelemedicina() const override;
    bool PegaTelemedicinaRemota() const override { return TelemedicinaRemota; }
    bool PegaMostrarListaVariaveisExame() const override;
    void AjustaDicomDisponivel(bool disponivel) override;
    void Aplica() override;
    int ExecutaWorklist() override;
    void RecarregaPacientes() override;
    void LimpaBuscasCadastro() override;
    void MostraGravadorExame() override;
    void MostraGraficos() override;
    void CarregaVariaveis() override;
    void Repinta() override;

    // ------------------------------------------------ TJanelaGrades
    void AjustaBotoesPacientesExames(const TBotoesPacientesExames& botoes) override;
    void AtualizaBotoesWorklist() override;

    // ------------------------------------------------ TJanelaPrincipalConfiguracao
    void MostraPainelInformacao(bool visivel) override;
    void FixaPainelLateralAberto() override;
    void AjustaTelemedicina(bool central, bool pontoRemoto) override;

    // ------------------------------------------------ controls
    QMenu* pMenuPacientes = nullptr;
    QMenu* pMenuItemExames = nullptr;
    QMenu* pMenuItemRelatorio = nullptr;
    QMenu* pMenuItemConfiguracao = nullptr;
    QMenu* MenuItemBasedeDados = nullptr;
    QMenu* pMenuItemConfigProtocolos = nullptr;
    QMenu* pMenuAjuda = nullptr;

    QFrame* suiSideChannel = nullptr;
    QPushButton* pBotaoPacientes = nullptr;
    QPushButton* pBotaoNovoPaciente = nullptr;
    QPushButton* pBotaoWorklist = nullptr;
    QPushButton* pBotaoEnviarDicom = nullptr;
    QPushButton* pBotaoInicializarMonitor = nullptr;
    QPushButton* pBotaoImportarMedidas = nullptr;
    QPushButton* pBotaoAnalisarExame = nullptr;
    QPushButton* pBotaoLaudo = nullptr;
    QPushButton* pBotaoImprimeDiario = nullptr;
    QPushButton* pBotaoImprimir = nullptr;
    QPushButton* pBotaoSalvarExame = nullptr;
    QPushButton* pBotaoFecharExame = nullptr;
    QGroupBox* pGroupMediaTotal = nullptr;
    QGroupBox* pGroupDescenso = nullptr;
    QGroupBox* pGroupAscensao = nullptr;
    QGroupBox* pGroupQualidade = nullptr;
    QStackedWidget* pNotebookMostraExame = nullptr;

    QStatusBar* pStatusBar = nullptr;
    QLabel* pImagemLogoTipo = nullptr;
    QLabel* pnlinformacao = nullptr;
    TCustomVersao* labelmenuversao = nullptr;

    QWidget* suiPanelPaciente = nullptr;
    QWidget* suiPanelCadastro = nullptr;
    QWidget* suiPanelMedidas = nullptr;
    QWidget* suiPanelLaudo = nullptr;

    QLineEdit* pEditLocalizarNomePaciente = nullptr;
    QLineEdit* pMaskEditLocalizarPacienteDataNasc = nullptr;
    QLineEdit* pEditLocalizarPacienteProntuario = nullptr;
    QTableView* pDBGridPacientes = nullptr;
    QTableView* pGridExames = nullptr;
    QPushButton* pBotaoAdicionarPaciente = nullptr;
    QPushButton* pBotaoEditarPaciente = nullptr;
    QPushButton* pBotaoExcluirPaciente = nullptr;
    QPushButton* pBotaoNovoExame = nullptr;
    QPushButton* pBotaoEditarExame = nullptr;
    QPushButton* pBotaoExcluirExame = nullptr;

    QLineEdit* pEditNomeDoPaciente = nullptr;
    QLineEdit* pMaskEditDataNasc = nullptr;
    QComboBox* pComboBoxSexo = nullptr;
    QLineEdit* pEditNroProntuario = nullptr;
    QLineEdit* pEditRG = nullptr;
    QLineEdit* pEditCPF = nullptr;

    QTabWidget* suiPageControlAnalise = nullptr;
    QTabWidget* pPageControlGraficos = nullptr;
    QTabWidget* suiPageControlResumo = nullptr;

    QTextEdit* pRichEditLaudo = nullptr;
    QFrame* pPanelListaVariaveis = nullptr;
    QToolButton* pBotaoSetaVariaveis = nullptr;
    QLabel* pLabelListaVariaveis = nullptr;
    QListWidget* pListaVariaveis = nullptr;
    QTreeWidget* pArvoreFrases = nullptr;

    void pPanelListaVariaveisPush();
    void pPanelListaVariaveisPop();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstroiMenus();
    void ConstroiCanalLateral(QWidget* pai);
    void ConstroiPainelPaciente(QWidget* pai);
    void ConstroiPainelCadastro(QWidget* pai);
    void ConstroiPainelMedidas(QWidget* pai);
    void ConstroiPainelLaudo(QWidget* pai);
    QAction* Item(QMenu* menu, const char* nome, const QString& legenda, bool acionavel = true);
    QPushButton* Botao(QWidget* pai, const char* nome, const QString& legenda, bool acionavel = true);
    QWidget* Aba(QTabWidget* abas, const char* nome, const QString& legenda);
    void Registra(const char* nome, QWidget* w);
    void AplicaControle(const QString& nome);
    void Executa(const QString& nome);
    void PosicionaLogo();
    bool FormCloseQuery();
    void FechaSplash();

    TModeloEstadoTela m_modelo;
    TCanalAuxiliar m_canal;
    std::unique_ptr<TSolvira> m_contexto;
    std::unique_ptr<TTelemedicina> m_telemedicina;
    TRepasse m_repasse;
    QHash<QString, QAction*> m_acoes;
    QHash<QString, QWidget*> m_widgets;
    QHash<QString, QPair<QTabWidget*, QWidget*>> m_abas;
    QSet<QString> m_acionaveis;
    QHash<QString, std::function<void()>> m_acoesLigadas;
    QLabel* m_paineis[4] = {};
    bool m_mostrado = false;
    bool m_fechamentoPermitido = false;
};

extern TpFrmPrincipal* pFrmPrincipal;
