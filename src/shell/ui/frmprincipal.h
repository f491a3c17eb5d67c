#pragma once
// The program's main window, a frame: menus, the side channel of buttons,
// the status bar, the screen-state binding and, by their names, the work
// panels and the sheets of the exam pages. Each work panel (but the exam
// pages' own) and each sheet is an empty plug-in point that a page widget
// registered at start fills (RegistraFabricaPagina). Which of them show and
// which items are enabled is the screen-state model's answer; a menu item or
// button whose feature is not built yet stays disabled whatever the model
// says. The start, close and new-login sequences are TSequenciaPrincipal's;
// the parts of the program above the shell answer through the interfaces
// handed over in Servicos.
#include "settings/janelaprincipalconfiguracao.h"
#include "shell/canalauxiliar.h"
#include "shell/estadotela.h"
#include "shell/instanciaunica.h"
#include "shell/sequenciaprincipal.h"
#include "shell/servicosprincipal.h"
#include "shell/ui/encaixes.h"
#include "shell/ui/integradorprincipal.h"
#include "shell/ui/telemedicinaprincipal.h"
#include "store/janelagrades.h"
#include "workflow/janelasfluxo.h"
#include "workflow/ui/moldurafluxo.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTimer;
class TCustomVersao;
class TSolvira;

class TpFrmPrincipal : public QMainWindow,
                       public TAmbienteEstadoTela,
                       public TJanelaGrades,
                       public TJanelaPrincipalConfiguracao,
                       public TJanelaTelemedicina,
                       public TJanelaInicio,
                       public TJanelaFluxo,
                       public TJanelaIntegrador,
                       public TTelaIntegrador,
                       public TMolduraFluxo {
    Q_OBJECT
public:
    explicit TpFrmPrincipal(QWidget* owner = nullptr);
    ~TpFrmPrincipal() override;

    // ------------------------------------------------ pages
    // Makes the page of one plug-in point; the window takes it.
    using TFabricaPagina = TEncaixes::TFabricaPagina;
    // Registers (or replaces; an empty factory clears) the page of the
    // plug-in point 'nome' for every window made afterwards. Raises
    // std::invalid_argument for a name that is no plug-in point.
    static void RegistraFabricaPagina(const QString& nome, TFabricaPagina fabrica)
    {
        TEncaixes::Registra(nome, std::move(fabrica));
    }
    // The plug-in points: the work panels suiPanelPaciente, suiPanelCadastro
    // and suiPanelLaudo, and every sheet of the exam pages (a sheet that
    // holds an inner page control takes its page above it).
    static QStringList PontosDeEncaixe() { return TEncaixes::Nomes(); }
    // The page put into a plug-in point; null when none was registered.
    QWidget* Pagina(const QString& nome) const { return m_encaixes.Pagina(nome); }
    // For the pages: a control known by its name, so that the screen states
    // reach it; a button that runs the action wired to its name.
    void RegistraControle(const char* nome, QWidget* w) override;
    QPushButton* CriaBotao(QWidget* pai, const char* nome, const QString& legenda, bool acionavel = true) override;

    // ------------------------------------------------ members of the Parts
    int EstadoTela() const override { return m_modelo.EstadoTela(); }
    int PaginaAnaliseSalva() const { return m_modelo.PaginaAnaliseSalva(); }
    int IndiceMedidaGrafico = 0;
    bool PopupDaCorrelacao = false;
    bool TelemedicinaRemota = false;
    bool TelemedicinaCentral = false;
    QString ArquivoExameLinhaComando;
    // What the outgoing integration connection carries when it comes up:
    // 1 report, 2 status, -1 nothing.
    int& TipoEnvioIntegrador() { return m_integrador->Eventos().TipoEnvioIntegrador; }

    void AjustaEstadoTela(int estado) override;
    void RefazEscolhaAnalise() override { m_modelo.RefazEscolhaAnalise(); }
    const TModeloEstadoTela& ModeloEstadoTela() const { return m_modelo; }

    // The start sequence of the first show. The program runs it from the
    // event loop once the window is on screen, so that what it asks to end
    // the program is honoured.
    void FormShow() { m_sequencia->FormShow(); }
    bool IniciaSessao() { return m_sequencia->IniciaSessao(); }
    void AbreLocalBaseDados() override { m_sequencia->AbreLocalBaseDados(); }
    void MenuItemNovoLoginClick() { m_sequencia->NovoLogin(); }
    void MenuItemSobreClick();
    TSequenciaPrincipal& Sequencia() { return *m_sequencia; }
    // The splash, closed when the start sequence ends.
    QPointer<QWidget> Splash;

    // The running side of the single-instance hand-over.
    void TrataCopyData(quint32 tipo, const QByteArray& dados, const TInstanciaUnica::TResponde& responde);

    // The parts of the program above the shell, as handed over.
    TServicosPrincipal Servicos;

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
    void AjustaExameTelemedicina(TExameTelemedicina* exame) { m_telemedicina.AjustaExame(exame); }
    void PerguntaEnviarExame() { m_telemedicina.PerguntaEnviarExame(); }
    void PerguntaEnviarLaudo() { m_telemedicina.PerguntaEnviarLaudo(); }
    void VerificaEnviosTelemedicina() override { m_telemedicina.VerificaEnviosTelemedicina(); }

    // ------------------------------------------------ TJanelaTelemedicina
    bool SalvarHabilitado() const override;
    void ClicaSalvar() override;
    QString EscolheArquivoExportacao(const QString& proposto) override;
    QString EscolheArquivoImportacao() override;

    // ------------------------------------------------ wiring
    // Connects a menu item or button to its handler; until then it stays
    // disabled. Later parts of the program wire the items they build.
    void LigaAcao(const char* nome, std::function<void()> acao) override;
    // Runs the handler wired to a control, as its click does.
    void Aciona(const char* nome) { Executa(QLatin1String(nome)); }
    bool AcaoLigada(const QString& nome) const { return m_acoesLigadas.contains(nome); }
    // Controls that start an action (menu items and buttons).
    QStringList ControlesAcionaveis() const;
    QWidget* Widget(const QString& nome) const override { return m_widgets.value(nome); }
    QAction* Acao(const QString& nome) const { return m_acoes.value(nome); }

    // ------------------------------------------------ TJanelaInicio
    void AjustaPainelStatus(int painel, const QString& texto) override;
    QString PainelStatus(int painel) const;
    QString TextoVersao() const override;
    QString PegaArquivoExameLinhaComando() const override { return ArquivoExameLinhaComando; }
    void CursorEspera(bool espera) override;
    void FechaSplash() override;
    // Opened maximised (also where no window manager does it).
    void MostraMaximizada() override;
    void Esconde() override;
    void Mostra() override;
    bool Fecha() override;
    void DesligaGrades() override;
    void ExecutaLocalBaseDados() override;

    // ------------------------------------------------ TAmbienteEstadoTela
    TPermissoes PegaDireitos() const override;
    TExameNaTela PegaExame() const override;
    int PegaTelemedicina() const override;
    bool PegaTelemedicinaRemota() const override { return TelemedicinaRemota; }
    bool PegaMostrarListaVariaveisExame() const override;
    void AjustaDicomDisponivel(bool disponivel) override;
    void Aplica() override;
    // What the parts above the shell answer (nothing without them).
    int ExecutaWorklist() override { return Servicos.worklist ? Servicos.worklist->ExecutaWorklist() : 0; }
    bool NomeWorklistForaDaBase() const override { return Servicos.worklist && Servicos.worklist->NomeForaDaBase(); }
    void RecarregaPacientes() override { if (Servicos.pacientes) Servicos.pacientes->RecarregaPacientes(); }
    void LimpaBuscasCadastro() override;
    void MostraGravadorExame() override { if (Servicos.worklist) Servicos.worklist->MostraGravadorExame(); }
    void MostraGraficos() override { if (Servicos.exame) Servicos.exame->MostraGraficos(); }
    void CarregaVariaveis() override { if (Servicos.laudo) Servicos.laudo->CarregaVariaveis(); }
    void Repinta() override;

    // ------------------------------------------------ integration
    // The component pIntegrador and its seven handlers; the exam workflow
    // gives it its receptor of orders.
    TEventosIntegrador& EventosIntegrador() { return m_integrador->Eventos(); }
    TIntegrador& pIntegrador() { return m_integrador->Eventos().Integrador(); }
    // TTelaIntegrador: the listening side on the settings' local port.
    void AbreIntegrador() override { m_integrador->AbreIntegrador(); }

    // ------------------------------------------------ TJanelaFluxo
    void AjustaLegendaJanela(const QString& legenda) override { setWindowTitle(legenda); }
    void AjustaLegendaPainelExame(const QString& legenda) override;
    bool PegaTelemedicinaCentral() const override { return TelemedicinaCentral; }
    void AjustaTimerPopupResumo(bool ligado) override;
    void MostraAba(const QString& nome, bool visivel) override;
    void MostraControle(const QString& nome, bool visivel) override;
    void MostraGrafico(int painel) override;
    void ProcessaEventos() override;
    void FechaLaudo(int estado) override { if (Servicos.laudo) Servicos.laudo->FechaLaudo(estado); }
    TTelaFluxo* Tela(const QString& nome) const override;
    using TJanelaFluxo::Tela;
    // The summary pop-up timer (500 ms, off until an exam turns it on).
    QTimer* TimerPopupResumo = nullptr;

    // ------------------------------------------------ TJanelaGrades
    void AjustaBotoesPacientesExames(const TBotoesPacientesExames& botoes) override;
    void AtualizaBotoesWorklist() override
    {
        if (Servicos.worklist)
            Servicos.worklist->AtualizaBotoesWorklist();
    }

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

    QTabWidget* suiPageControlAnalise = nullptr;
    QTabWidget* pPageControlGraficos = nullptr;
    QTabWidget* suiPageControlResumo = nullptr;

signals:
    // The screen state folds the report-text page's variable list in.
    void RecolheListaVariaveis();

protected:
    // Shows a dialog of the window modally; true when it was accepted.
    // Tests run the dialog themselves instead.
    virtual bool ExibeDialogo(QDialog& dialogo);

    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstroiMenus();
    void ConstroiCanalLateral(QWidget* pai);
    QWidget* ConstroiPainel(QWidget* pai, const char* nome, const QString& legenda);
    void ConstroiPaginasExame();
    QAction* Item(QMenu* menu, const char* nome, const QString& legenda, bool acionavel = true);
    void AplicaControle(const QString& nome);
    void Executa(const QString& nome);
    void PosicionaLogo();

    TModeloEstadoTela m_modelo;
    TCanalAuxiliar m_canal;
    std::unique_ptr<TSolvira> m_contexto;
    std::unique_ptr<TSequenciaPrincipal> m_sequencia;
    TTelemedicinaPrincipal m_telemedicina{m_canal, *this, Servicos,
                                          [this](const char* nome, std::function<void()> acao) {
                                              LigaAcao(nome, std::move(acao));
                                          }};
    std::unique_ptr<TIntegradorPrincipal> m_integrador;
    TRepasse m_repasse;
    QHash<QString, QAction*> m_acoes;
    QHash<QString, QWidget*> m_widgets;
    QHash<QString, QPair<QTabWidget*, QWidget*>> m_abas;
    TEncaixes m_encaixes;
    QSet<QString> m_acionaveis;
    QHash<QString, std::function<void()>> m_acoesLigadas;
    QLabel* m_paineis[4] = {};
    bool m_fechamentoPermitido = false;
    bool m_escondida = false;
    bool m_saiAoFechar = true;
};

extern TpFrmPrincipal* pFrmPrincipal;
