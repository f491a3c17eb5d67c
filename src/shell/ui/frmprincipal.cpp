/*
 * Builds the main window and keeps its controls in step with the screen-state model, nearly always
 * by control name. Menu items and buttons go to Executa, which looks up the function bound with
 * LigaAcao; a control without one stays disabled. In the other direction the model notes changed
 * names, and Aplica carries them to actions, tabs and widgets through AplicaControle. Widgets and
 * plugged-in pages are built first, then the context and the sequence object that uses it, then
 * the actions are bound; the destructor frees the sequence object before the context.
 */
#include "shell/ui/frmprincipal.h"

#include "platform/geometriajanela.h"
#include "platform/ui/gerenciadorjanelas.h"
#include "platform/guarda.h"
#include "platform/mensagens.h"
#include "settings/controladorconfiguracao.h"
#include "shell/ui/customversao.h"
#include "shell/ui/frmlocalbasedados.h"
#include "shell/ui/frmsobre.h"
#include "shell/ui/gradesprincipal.h"
#include "shell/ui/imagemproduto.h"
#include "shell/ui/popupresumoprincipal.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/estatisticaspagina.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

// Holds the first window created, until that window's destructor clears it.
TpFrmPrincipal* pFrmPrincipal = nullptr;

// The functions given to m_repasse run later, when a request arrives. The second uses m_sequencia,
// which is still null here and is created near the end of the constructor, so no request may be
// handled before that.
TpFrmPrincipal::TpFrmPrincipal(QWidget* owner)
    : QMainWindow(owner), m_modelo(*this),
      m_repasse({[this] { return EstadoTela(); },
                 [this] { return m_sequencia->RespostaRepasse(TelemedicinaCentral, TelemedicinaRemota); },
                 [this] { MostraMaximizada(); },
                 [] {
                     // The login window is recognised by its class name, so its header is not
                     // needed here. reject() ends its exec() as a cancel would.
                     for (QWidget* w : QApplication::topLevelWidgets())
                         if (w->isVisible() && w->inherits("TpFrmLogin"))
                             if (auto* d = qobject_cast<QDialog*>(w))
                                 d->reject();
                 },
                 [this] { close(); }})
{
    // Must exist before ConstroiMenus, which gives it a menu item and connects a menu to it. Its
    // functions ask for the exam and for the bound action at the moment of use.
    m_integrador = std::make_unique<TIntegradorPrincipal>(
        *this, [this] { return PegaExame(); },
        [this] { return AcaoLigada(QLatin1String(TIntegradorPrincipal::NomeItemEnviarLaudo)); });
    // The exam the user just asked for comes to the front with the keyboard.
    connect(&m_integrador->Eventos(), &TEventosIntegrador::ExameEscolhidoAberto, this, [this] {
        raise();
        activateWindow();
    });
    // Only the first window takes the globals; a further one leaves them pointing to it.
    if (!pFrmPrincipal)
        pFrmPrincipal = this;
    if (!pJanelaFluxo)
        pJanelaFluxo = this;
    setObjectName(QStringLiteral("TpFrmPrincipal"));
    setWindowTitle(QStringLiteral("Pressoria - Sistema de Gestão da Hipertensão"));
    setMinimumSize(820, 620);

    ConstroiMenus();
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pClientePrincipal"));
    setCentralWidget(central);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pImagemLogoTipo = new QLabel(central);
    pImagemLogoTipo->setObjectName(QStringLiteral("pImagemLogoTipo"));
    pImagemLogoTipo->setPixmap(ImagemProduto(QSize(480, 240)));
    // The logo is in no layout, so nothing else gives it a size; PosicionaLogo places it.
    pImagemLogoTipo->resize(480, 240);

    ConstroiCanalLateral(central);
    layout->addWidget(suiSideChannel);
    auto* area = new QWidget(central);
    area->setObjectName(QStringLiteral("pAreaTrabalho"));
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(4, 4, 4, 4);
    suiPanelPaciente = ConstroiPainel(area, ctl::suiPanelPaciente, QStringLiteral("Novo Paciente"));
    suiPanelCadastro = ConstroiPainel(area, ctl::suiPanelCadastro, QStringLiteral("Cadastro de Pacientes e Exames"));
    suiPanelMedidas = ConstroiPainel(area, ctl::suiPanelMedidas, QStringLiteral("Exame"));
    suiPanelLaudo = ConstroiPainel(area, ctl::suiPanelLaudo, QStringLiteral("Preenchimento do Laudo"));
    ConstroiPaginasExame();
    layout->addWidget(area, 1);
    // Puts the logo behind its siblings, so a work panel that is showing covers it.
    pImagemLogoTipo->lower();
    // Reports the central area's own resizing to eventFilter, which centres the logo again.
    central->installEventFilter(this);

    pStatusBar = statusBar();
    pStatusBar->setObjectName(QStringLiteral("pStatusBar"));
    for (int i = 0; i < 4; ++i) {
        m_paineis[i] = new QLabel(pStatusBar);
        m_paineis[i]->setObjectName(QStringLiteral("pPainelStatus%1").arg(i));
        // The third panel has the stretch and takes the spare width; the other three are as wide
        // as their texts.
        pStatusBar->addPermanentWidget(m_paineis[i], i == 2 ? 1 : 0);
    }
    // Never shown by this code: it only holds the version text that TextoVersao() returns.
    labelmenuversao = new TCustomVersao(this);
    labelmenuversao->setObjectName(QStringLiteral("labelmenuversao"));
    labelmenuversao->hide();
    // Also outside the layout, so it can float over the panels. MostraPainelInformacao centres and
    // shows it.
    pnlinformacao = new QLabel(QStringLiteral("Aguarde..."), central);
    pnlinformacao->setObjectName(QStringLiteral("pnlinformacao"));
    pnlinformacao->setFrameShape(QFrame::Box);
    pnlinformacao->setAlignment(Qt::AlignCenter);
    pnlinformacao->resize(260, 60);
    pnlinformacao->hide();
    TimerPopupResumo = new QTimer(this);
    TimerPopupResumo->setObjectName(QStringLiteral("TimerPopupResumo"));
    // Half a second between ticks, counted only while AjustaTimerPopupResumo has the timer
    // running.
    TimerPopupResumo->setInterval(500);
    connect(TimerPopupResumo, &QTimer::timeout, this, [this] { TimerPopupResumoTimer(*this); });

    // All containers have been added by now. The factories receive this window while the context
    // and the sequence object do not exist yet, so a page must not use them during its creation.
    m_encaixes.Encaixa(*this);

    // Every control as the machine knows it at creation.
    for (auto it = m_modelo.Controles().cbegin(); it != m_modelo.Controles().cend(); ++it)
        AplicaControle(it.key());
    // Covers controls with a click action that the model may not know. Nothing is bound yet, so
    // they start out disabled.
    for (const QString& nome : std::as_const(m_acionaveis))
        AplicaControle(nome);
    // The result is dropped on purpose: every control has just been applied, and the names need
    // not be applied again.
    m_modelo.TomaAlterados();

    // The companion is started and asked to update its database; when it
    // is not installed nothing happens.
    IniciaProgramaAuxiliar();
    SolicitaAtualizacaoBD();

    // On the application rather than on one widget, so that wheel events are seen whichever widget
    // they are sent to.
    qApp->installEventFilter(this);
    pJanelaPrincipalConfiguracao = this;

    // Creation proper: the application context with its controllers.
    m_contexto = std::make_unique<TSolvira>();
    // Takes the context by reference, hence created after it and destroyed before it.
    m_sequencia = std::make_unique<TSequenciaPrincipal>(*this, *m_contexto, Servicos);
    if (pDataModule)
        pDataModule->AjustaJanelaGrades(this);
    // A relative name, looked for in the current directory. If it is absent or cannot be read as
    // an image, the built-in picture stays.
    if (QFileInfo::exists(QStringLiteral("Pressoria.bmp"))) {
        const QPixmap logo(QStringLiteral("Pressoria.bmp"));
        if (!logo.isNull()) {
            pImagemLogoTipo->setPixmap(logo);
            // A label outside a layout does not follow its pixmap's size, so a larger logo would
            // be cut off.
            pImagemLogoTipo->resize(logo.size());
        }
    }

    // From here on controls come alive: each binding also enables its control if the model allows
    // it.
    LigaAcao(ctl::MenuItemSair, [this] { close(); });
    LigaAcao(ctl::pMenuItemLocalizaoBD, [this] { AbreLocalBaseDados(); });
    LigaAcao(ctl::MenuItemSobre, [this] { MenuItemSobreClick(); });
    LigaAcao(ctl::MenuItemNovoLogin, [this] { MenuItemNovoLoginClick(); });
    // Without the settings controller these items stay unbound and therefore disabled. The
    // functions read the global pointer when clicked, not now.
    if (pControladorConfiguracao) {
        LigaAcao(ctl::MenuItemConfigAparencia, [] { pControladorConfiguracao->MudarPele(); });
        LigaAcao(ctl::pMenuAmbiente, [] { pControladorConfiguracao->ConfiguraAmbiente(); });
        LigaAcao(ctl::pMenuItemTiposdePerodos, [] { pControladorConfiguracao->AbreTiposPeriodos(); });
        LigaAcao(ctl::pMenuItemPeriodos, [] { pControladorConfiguracao->AbrePeriodos(); });
        LigaAcao(ctl::pMenuItemProtocolos, [] { pControladorConfiguracao->AbreProtocolos(); });
        LigaAcao(ctl::pMenuItemConfigUsuarios, [] { pControladorConfiguracao->AbreUsuarios(); });
    }
}

TpFrmPrincipal::~TpFrmPrincipal()
{
    // First of all, since eventFilter uses widgets and members that are about to go.
    qApp->removeEventFilter(this);
    if (pDataModule)
        pDataModule->AjustaJanelaGrades(nullptr);
    // The context frees the controllers and the settings object.
    m_sequencia.reset();
    // After m_sequencia, which refers to the context. Both are freed here, while the window and
    // its widgets still exist, and not after this body has ended.
    m_contexto.reset();
    // Compared with this before clearing, because the pointer may belong to another window.
    if (pJanelaPrincipalConfiguracao == this)
        pJanelaPrincipalConfiguracao = nullptr;
    if (pJanelaFluxo == this)
        pJanelaFluxo = nullptr;
    if (pFrmPrincipal == this)
        pFrmPrincipal = nullptr;
}

// ------------------------------------------------------------------ building

QAction* TpFrmPrincipal::Item(QMenu* menu, const char* nome, const QString& legenda, bool acionavel)
{
    QAction* a = menu->addAction(legenda);
    a->setObjectName(QLatin1String(nome));
    m_acoes.insert(QLatin1String(nome), a);
    // An item created with false is left out of m_acionaveis, so AplicaControle does not disable
    // it for lacking a bound function.
    if (acionavel) {
        m_acionaveis.insert(QLatin1String(nome));
        const QString n = QLatin1String(nome);
        // Only the name is captured. The function is looked up at the click, so LigaAcao may come
        // later or replace an earlier one.
        connect(a, &QAction::triggered, this, [this, n] { Executa(n); });
    }
    return a;
}

QPushButton* TpFrmPrincipal::CriaBotao(QWidget* pai, const char* nome, const QString& legenda, bool acionavel)
{
    auto* b = new QPushButton(legenda, pai);
    // Must precede any AplicaControle for this name, which finds the button through this
    // registration.
    RegistraControle(nome, b);
    if (acionavel) {
        m_acionaveis.insert(QLatin1String(nome));
        const QString n = QLatin1String(nome);
        connect(b, &QPushButton::clicked, this, [this, n] { Executa(n); });
    }
    return b;
}

// The object name serves searches from outside, the table serves this class; both use the same
// name.
void TpFrmPrincipal::RegistraControle(const char* nome, QWidget* w)
{
    w->setObjectName(QLatin1String(nome));
    m_widgets.insert(QLatin1String(nome), w);
}

void TpFrmPrincipal::ConstroiMenus()
{
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu"));
    // A menu is enabled and shown by its name, as an item is.
    auto menu = [this](auto* pai, const char* nome, const QString& legenda) {
        QMenu* m = pai->addMenu(legenda);
        m->setObjectName(QLatin1String(nome));
        m_acoes.insert(QLatin1String(nome), m->menuAction());
        return m;
    };

    pMenuPacientes = menu(barra, "pMenuPacientes", QStringLiteral("Pacientes"));
    Item(pMenuPacientes, ctl::pMenuItemNovo, QStringLiteral("&Novo"));
    Item(pMenuPacientes, ctl::pMenuItemCadastro, QStringLiteral("&Abrir"));
    pMenuPacientes->addSeparator();
    Item(pMenuPacientes, ctl::MenuItemNovoLogin, QStringLiteral("Novo &Login"));
    pMenuPacientes->addSeparator();
    Item(pMenuPacientes, ctl::MenuItemSair, QStringLiteral("&Sair"));

    pMenuItemExames = menu(barra, ctl::pMenuItemExames, QStringLiteral("Exames"));
    Item(pMenuItemExames, ctl::pMenuItemVisualizarMedidas, QStringLiteral("E&xame"));
    Item(pMenuItemExames, ctl::pMenuItemLaudo, QStringLiteral("&Emitir Laudo"));
    pMenuItemExames->addSeparator();
    Item(pMenuItemExames, ctl::pMenuItemInicializarMonitor, QStringLiteral("Inicializar &Monitor"));
    Item(pMenuItemExames, ctl::pMenuItemImportarDados, QStringLiteral("&Importar Medidas"));
    pMenuItemExames->addSeparator();
    Item(pMenuItemExames, ctl::pMenuItemImportarExame, QStringLiteral("Importar Exame"));
    Item(pMenuItemExames, ctl::pMenuItemExportarExame, QStringLiteral("Exportar Exame"));
    pMenuItemExames->addSeparator();
    Item(pMenuItemExames, ctl::pMenuItemSalvarExame, QStringLiteral("&Salvar"));
    Item(pMenuItemExames, ctl::pMenuItemFecharExame, QStringLiteral("&Fechar"));

    pMenuItemRelatorio = menu(barra, ctl::pMenuItemRelatorio, QStringLiteral("Relatórios"));
    Item(pMenuItemRelatorio, ctl::pMenuItemDiarioMapa, QStringLiteral("Diário de MAPA"));
    Item(pMenuItemRelatorio, ctl::pMenuItemDiarioMrpa, QStringLiteral("Diário de MRPA"));
    pMenuItemRelatorio->addSeparator();
    Item(pMenuItemRelatorio, ctl::pMenuItemVisualizarImpressao, QStringLiteral("Relatórios"));
    Item(pMenuItemRelatorio, ctl::Gerencial1, QStringLiteral("Gerencial"));
    // The integrator sets this item's state itself, so AplicaControle passes the name on to it
    // instead of using the model.
    m_integrador->AjustaItem(Item(pMenuItemRelatorio, TIntegradorPrincipal::NomeItemEnviarLaudo,
                                  QStringLiteral("Enviar Laudo ao Integrador")));
    // The open exam's integration id changes without a change of state (an
    // order sets it once its exam is open): asked again at every opening.
    connect(pMenuItemRelatorio, &QMenu::aboutToShow, m_integrador.get(), &TIntegradorPrincipal::AplicaItem);

    pMenuItemConfiguracao = menu(barra, ctl::pMenuItemConfiguracao, QStringLiteral("Configuração"));
    Item(pMenuItemConfiguracao, ctl::pMenuAmbiente, QStringLiteral("Ambiente"));
    Item(pMenuItemConfiguracao, ctl::MenuItemConfigAparencia, QStringLiteral("&Aparência"));
    MenuItemBasedeDados = menu(pMenuItemConfiguracao, ctl::MenuItemBasedeDados, QStringLiteral("&Base de Dados"));
    Item(MenuItemBasedeDados, ctl::pMenuItemLocalizaoBD, QStringLiteral("Localização"));
    pMenuItemConfigProtocolos =
        menu(pMenuItemConfiguracao, ctl::pMenuItemConfigProtocolos, QStringLiteral("&Protocolos"));
    Item(pMenuItemConfigProtocolos, ctl::pMenuItemTiposdePerodos, QStringLiteral("Biblioteca de Tipos de Períodos"));
    Item(pMenuItemConfigProtocolos, ctl::pMenuItemPeriodos, QStringLiteral("Biblioteca de Períodos"));
    Item(pMenuItemConfigProtocolos, ctl::pMenuItemProtocolos, QStringLiteral("Biblioteca de Protocolos"));
    Item(pMenuItemConfiguracao, ctl::pMenuItemConfigUsuarios, QStringLiteral("&Usuários"));
    // The language item has no action of its own.
    Item(pMenuItemConfiguracao, ctl::pMenuItemIdioma, QStringLiteral("&Idioma"), false);

    pMenuAjuda = menu(barra, "pMenuAjuda", QStringLiteral("Ajuda"));
    Item(pMenuAjuda, ctl::MenuItemSobre, QStringLiteral("&Sobre"));
}

void TpFrmPrincipal::ConstroiCanalLateral(QWidget* pai)
{
    suiSideChannel = new QFrame(pai);
    suiSideChannel->setObjectName(QStringLiteral("suiSideChannel"));
    suiSideChannel->setFrameShape(QFrame::StyledPanel);
    // A fixed width, which PosicionaLogo subtracts in effect when it centres the logo in the
    // remaining area.
    suiSideChannel->setFixedWidth(190);
    suiSideChannel->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(suiSideChannel);
    l->setContentsMargins(6, 6, 6, 6);
    pBotaoPacientes = CriaBotao(suiSideChannel, ctl::pBotaoPacientes, QStringLiteral("Pacientes"));
    pBotaoNovoPaciente = CriaBotao(suiSideChannel, ctl::pBotaoNovoPaciente, QStringLiteral("Novo Paciente"));
    pBotaoWorklist = CriaBotao(suiSideChannel, ctl::pBotaoWorklist, QStringLiteral("Worklist"));
    pBotaoWorklist->setToolTip(QStringLiteral("Mostrar a lista de exames marcados para esta estação"));
    pBotaoEnviarDicom = CriaBotao(suiSideChannel, ctl::pBotaoEnviarDicom, QStringLiteral("Enviar DICOM"));
    pBotaoEnviarDicom->setToolTip(QStringLiteral("Enviar o relatório do exame ao PACS"));
    pBotaoInicializarMonitor =
        CriaBotao(suiSideChannel, ctl::pBotaoInicializarMonitor, QStringLiteral("Inicializar Gravador"));
    pBotaoImportarMedidas = CriaBotao(suiSideChannel, ctl::pBotaoImportarMedidas, QStringLiteral("Importar Medidas"));
    pBotaoAnalisarExame = CriaBotao(suiSideChannel, ctl::pBotaoAnalisarExame, QStringLiteral("Exame"));
    pBotaoLaudo = CriaBotao(suiSideChannel, ctl::pBotaoLaudo, QStringLiteral("Laudo"));
    pBotaoLaudo->setToolTip(QStringLiteral("Ir para o laudo do Exame - F9"));
    pBotaoImprimeDiario = CriaBotao(suiSideChannel, ctl::pBotaoImprimeDiario, QStringLiteral("Diário"));
    pBotaoImprimeDiario->setToolTip(QStringLiteral("Imprimir o formulário de diário"));
    pBotaoImprimir = CriaBotao(suiSideChannel, ctl::pBotaoImprimir, QStringLiteral("Relatórios"));
    // The hint the screen states change, from the first show on.
    pBotaoImprimir->setToolTip(m_modelo.DicaImprimir());
    pBotaoSalvarExame = CriaBotao(suiSideChannel, ctl::pBotaoSalvarExame, QStringLiteral("Salvar Exame"));
    pBotaoFecharExame = CriaBotao(suiSideChannel, ctl::pBotaoFecharExame, QStringLiteral("Fechar Exame"));
    for (QPushButton* b : {pBotaoPacientes, pBotaoNovoPaciente, pBotaoWorklist, pBotaoEnviarDicom,
                           pBotaoInicializarMonitor, pBotaoImportarMedidas, pBotaoAnalisarExame, pBotaoLaudo,
                           pBotaoImprimeDiario, pBotaoImprimir, pBotaoSalvarExame, pBotaoFecharExame})
        l->addWidget(b);

    auto grupo = [this](const char* nome, const QString& legenda) {
        auto* g = new QGroupBox(legenda, suiSideChannel);
        // Registered like the buttons, so the screen states can show and hide each group by name.
        RegistraControle(nome, g);
        g->setMinimumHeight(90);
        return g;
    };
    pGroupMediaTotal = grupo(ctl::pGroupMediaTotal, QStringLiteral("Médias do Período Total"));
    pGroupDescenso = grupo(ctl::pGroupDescenso, QStringLiteral("Descenso de Sono"));
    pGroupAscensao = grupo(ctl::pGroupAscensao, QStringLiteral("Ascensão Matinal"));
    pGroupQualidade = grupo(ctl::pGroupQualidade, QStringLiteral("Dados do Exame"));
    // "Médias do Período Total" and "Dados do Exame" share one place; the
    // latter lies on top when both show (an exam without readings).
    auto* lugar = new QGridLayout;
    lugar->setContentsMargins(0, 0, 0, 0);
    lugar->addWidget(pGroupMediaTotal, 0, 0);
    lugar->addWidget(pGroupQualidade, 0, 0);
    pGroupQualidade->setAutoFillBackground(true);
    pGroupQualidade->raise();
    l->addLayout(lugar);
    l->addWidget(pGroupDescenso);
    l->addWidget(pGroupAscensao);
    l->addStretch();

    pNotebookMostraExame = new QStackedWidget(suiSideChannel);
    RegistraControle(ctl::pNotebookMostraExame, pNotebookMostraExame);
    // The order is the page number the model gives in PaginaNotebookExame(): 0 is MAPA, 1 MRPA, 2
    // ITB and 3 AFR. Reordering the list would show the wrong exam type.
    for (const char* tipo : {"MAPA", "MRPA", "ITB", "AFR"}) {
        auto* pagina = new QLabel(QLatin1String(tipo), pNotebookMostraExame);
        pagina->setAlignment(Qt::AlignCenter);
        QFont f = pagina->font();
        f.setBold(true);
        // Twice the inherited size, so 9 points become 18.
        f.setPointSizeF(f.pointSizeF() * 2);
        pagina->setFont(f);
        pNotebookMostraExame->addWidget(pagina);
    }
    pNotebookMostraExame->setFixedHeight(60);
    l->addWidget(pNotebookMostraExame);
}

// 'pai' must already have a box layout. The panel is registered twice under one name: as a control
// the states show and hide, and as a container for a page.
QWidget* TpFrmPrincipal::ConstroiPainel(QWidget* pai, const char* nome, const QString& legenda)
{
    auto* g = new QGroupBox(legenda, pai);
    g->setAutoFillBackground(true);
    RegistraControle(nome, g);
    // Installs itself on the panel; Encaixa and ConstroiAbasExame put their widgets into it.
    new QVBoxLayout(g);
    // The panel shown fills the work area (only one shows at a time).
    static_cast<QBoxLayout*>(pai->layout())->addWidget(g, 1);
    m_encaixes.Adiciona(QLatin1String(nome), g);
    return g;
}

void TpFrmPrincipal::ConstroiPaginasExame()
{
    // Needs suiPanelMedidas with its layout, so it runs after the panels are built.
    const TEncaixes::TAbasExame abas = m_encaixes.ConstroiAbasExame(suiPanelMedidas);
    suiPageControlAnalise = abas.analise;
    pPageControlGraficos = abas.graficos;
    suiPageControlResumo = abas.resumo;
    m_widgets.insert(QLatin1String(ctl::suiPageControlAnalise), suiPageControlAnalise);
    // Kept apart from m_widgets because a sheet is shown or hidden through its page control, not
    // by its own visibility.
    m_abas = abas.folhas;
    // Tells the model which page the user went to; otherwise the next Aplica would turn back to
    // the page the model remembers.
    connect(suiPageControlAnalise, &QTabWidget::currentChanged, this,
            [this](int pagina) { m_modelo.AjustaPaginaAtivaAnalise(pagina); });
}

// ------------------------------------------------------------------ actions

void TpFrmPrincipal::LigaAcao(const char* nome, std::function<void()> acao)
{
    const QString n = QLatin1String(nome);
    // A second binding for the same name replaces the first.
    m_acoesLigadas.insert(n, std::move(acao));
    // Lifts the disabled state at once instead of waiting for the next change of screen.
    AplicaControle(n);
}

QStringList TpFrmPrincipal::ControlesAcionaveis() const
{
    QStringList r(m_acionaveis.cbegin(), m_acionaveis.cend());
    // A set has no fixed order; sorting makes the list the same at each call.
    r.sort();
    return r;
}

void TpFrmPrincipal::Executa(const QString& nome)
{
    const auto it = m_acoesLigadas.constFind(nome);
    if (it == m_acoesLigadas.cend())
        return; // disabled anyway
    // Run through ExecutaComando rather than called directly; the title and icon passed are those
    // of an error message.
    ExecutaComando(*it, QStringLiteral("Erro"), TIconeMensagem::Erro);
}

// ------------------------------------------------------------------ screen states

void TpFrmPrincipal::AjustaEstadoTela(int estado)
{
    // A pop-up of one screen never stays over the next.
    if (pPopupGraficoFluxo)
        pPopupGraficoFluxo->Esconde();
    if (pPopupResumoFluxo)
        pPopupResumoFluxo->Esconde();
    // The model changes only after both pop-ups are hidden; each pointer may be null.
    m_modelo.AjustaEstadoTela(estado);
}

void TpFrmPrincipal::AplicaControle(const QString& nome)
{
    // This item's state depends on the open exam and not on the screen alone, so the model's entry
    // is not used.
    if (nome == QLatin1String(TIntegradorPrincipal::NomeItemEnviarLaudo)) {
        m_integrador->AplicaItem();
        return;
    }
    // value() gives a default entry for an unknown name, which looks like a real one; 'conhecido'
    // tells the two apart.
    const auto c = m_modelo.Controles().value(nome);
    // A control the machine does not know (built here for a later part)
    // keeps what it has, except the not-built mask.
    const bool conhecido = m_modelo.Controles().contains(nome);
    // Two conditions must hold: the model allows the control, and a control that can be clicked
    // has a bound function. A button the model enables but nobody bound stays disabled; a group
    // box needs only the model.
    const bool habilitado =
        (conhecido ? c.habilitado : true) && (!m_acionaveis.contains(nome) || m_acoesLigadas.contains(nome));
    // Menus and items are tried first, then sheets, then widgets; the first table that has the
    // name settles it.
    if (QAction* a = m_acoes.value(nome)) {
        a->setEnabled(habilitado);
        if (conhecido)
            a->setVisible(c.visivel);
        return;
    }
    const auto aba = m_abas.constFind(nome);
    if (aba != m_abas.cend()) {
        // A tab is addressed by position, so the position is asked for each time instead of being
        // stored.
        if (conhecido)
            aba->first->setTabVisible(aba->first->indexOf(aba->second), c.visivel);
        return;
    }
    if (QWidget* w = m_widgets.value(nome)) {
        w->setEnabled(habilitado);
        if (conhecido)
            w->setVisible(c.visivel);
    }
}

// Carries to the controls what the model changed since the last call. Visibility, captions and
// pages are set before the focus, since a hidden or disabled widget cannot take the keyboard.
void TpFrmPrincipal::Aplica()
{
    for (const QString& nome : m_modelo.TomaAlterados())
        AplicaControle(nome);
    const QString legenda = m_modelo.TomaLegendaJanela();
    // An empty caption means the title has not changed.
    if (!legenda.isEmpty())
        setWindowTitle(legenda);
    pBotaoImprimir->setText(m_modelo.LegendaImprimir());
    pBotaoImprimir->setToolTip(m_modelo.DicaImprimir());
    // Used without a check: ConstroiMenus always creates this item. The button and the menu item
    // keep the same caption.
    m_acoes.value(QLatin1String(ctl::pMenuItemVisualizarImpressao))->setText(m_modelo.LegendaImprimir());
    pNotebookMostraExame->setCurrentIndex(m_modelo.PaginaNotebookExame());
    // Set only when different. A real change emits currentChanged, which returns the same number
    // to the model.
    if (suiPageControlAnalise->currentIndex() != m_modelo.PaginaAtivaAnalise())
        suiPageControlAnalise->setCurrentIndex(m_modelo.PaginaAtivaAnalise());
    if (m_modelo.TomaRecolheVariaveis())
        emit RecolheListaVariaveis();
    const QString foco = m_modelo.TomaFoco();
    // A name that is not a registered widget, the empty one included, leaves the focus where it
    // is.
    if (QWidget* w = m_widgets.value(foco))
        w->setFocus();
    // Repeated at each call, because the integrator's item may change although no name in the list
    // concerned it.
    m_integrador->AplicaItem();
}

// Without a context the default permissions apply, as while the window is still being built.
TPermissoes TpFrmPrincipal::PegaDireitos() const { return pSolvira ? pSolvira->PegaPermissoes() : TPermissoes{}; }

TExameNaTela TpFrmPrincipal::PegaExame() const
{
    // The exam service comes first when there is one; otherwise the exam is read from the context.
    return Servicos.exame ? Servicos.exame->PegaExame() : ExameDoContexto();
}

int TpFrmPrincipal::PegaTelemedicina() const
{
    return pSolvira ? pSolvira->PegaConfiguracao()->PegaTelemedicina() : 0;
}

bool TpFrmPrincipal::PegaMostrarListaVariaveisExame() const
{
    return pSolvira && pSolvira->PegaConfiguracao()->PegaMostrarListaVariaveisExame();
}

void TpFrmPrincipal::AjustaDicomDisponivel(bool disponivel)
{
    if (pSolvira)
        pSolvira->PegaConfiguracao()->DicomDisponivel = disponivel;
}

void TpFrmPrincipal::LimpaBuscasCadastro()
{
    ::LimpaBuscasCadastro([this](const QString& n) { return Widget(n); });
}

// repaint() draws immediately, where update() would wait for the event loop.
void TpFrmPrincipal::Repinta() { repaint(); }

// ------------------------------------------------------------------ the workflow's side

void TpFrmPrincipal::AjustaLegendaPainelExame(const QString& legenda)
{
    // The member is a plain QWidget pointer, but ConstroiPainel creates a group box, whose title
    // is the caption.
    if (auto* g = qobject_cast<QGroupBox*>(suiPanelMedidas))
        g->setTitle(legenda);
}

void TpFrmPrincipal::AjustaTimerPopupResumo(bool ligado)
{
    // start() on a running timer begins its interval again.
    if (ligado)
        TimerPopupResumo->start();
    else
        TimerPopupResumo->stop();
}

void TpFrmPrincipal::MostraAba(const QString& nome, bool visivel)
{
    // Acts on the tab directly and leaves the model as it is, so a later AplicaControle for a name
    // the model knows puts the model's choice back. An unknown name is ignored.
    const auto aba = m_abas.constFind(nome);
    if (aba != m_abas.cend())
        aba->first->setTabVisible(aba->first->indexOf(aba->second), visivel);
}

void TpFrmPrincipal::MostraControle(const QString& nome, bool visivel)
{
    // Bypasses the model in the same way as MostraAba.
    if (QWidget* w = m_widgets.value(nome))
        w->setVisible(visivel);
}

void TpFrmPrincipal::MostraGrafico(int painel)
{
    // Null when no chart page is plugged in or it is of another type; the request is then dropped.
    if (auto* graficos = Tela<TTelaGraficos>(paginas::Graficos))
        graficos->MostraGrafico(painel);
}

// Other handlers may run inside this call, so the caller must expect the state to have changed
// when it returns.
void TpFrmPrincipal::ProcessaEventos() { QCoreApplication::processEvents(); }

// A cast between base classes of the page object: null if there is no page, or if the page does
// not implement TTelaFluxo.
TTelaFluxo* TpFrmPrincipal::Tela(const QString& nome) const { return dynamic_cast<TTelaFluxo*>(Pagina(nome)); }

// ------------------------------------------------------------------ telemedicine

bool TpFrmPrincipal::SalvarHabilitado() const { return pBotaoSalvarExame->isEnabled(); }

// Takes the same path as a click but does not look at the enabled state; SalvarHabilitado()
// answers that.
void TpFrmPrincipal::ClicaSalvar() { Executa(QLatin1String(ctl::pBotaoSalvarExame)); }

QString TpFrmPrincipal::EscolheArquivoExportacao(const QString& proposto)
{
    // Export and import share one function and differ in the flag and the proposed name. The
    // dialog is run by ExibeDialogo, passed in as a function.
    return EscolheArquivoExame(this, "pSaveDialogExportaExame", true, proposto,
                               [this](QDialog& d) { return ExibeDialogo(d); });
}

QString TpFrmPrincipal::EscolheArquivoImportacao()
{
    return EscolheArquivoExame(this, "pOpenDialogImportaExame", false, QString(),
                               [this](QDialog& d) { return ExibeDialogo(d); });
}

// ------------------------------------------------------------------ grids and settings windows

void TpFrmPrincipal::AjustaBotoesPacientesExames(const TBotoesPacientesExames& botoes)
{
    // The buttons are on a plugged-in page, so they are found by name, and the second function
    // tells which ones have something bound.
    AjustaBotoesCadastro(botoes, [this](const QString& n) { return Widget(n); },
                         [this](const QString& n) { return AcaoLigada(n); });
}

void TpFrmPrincipal::MostraPainelInformacao(bool visivel)
{
    if (visivel) {
        // Centred at each showing, since the window may have changed size: in an area of 820 by
        // 560 the 260 by 60 label goes to 280, 250.
        pnlinformacao->move((centralWidget()->width() - pnlinformacao->width()) / 2,
                            (centralWidget()->height() - pnlinformacao->height()) / 2);
        pnlinformacao->raise();
        pnlinformacao->show();
        // Draws the text now; work that follows without returning to the event loop would
        // otherwise leave it unpainted.
        pnlinformacao->repaint();
    } else {
        pnlinformacao->hide();
    }
}

void TpFrmPrincipal::FixaPainelLateralAberto()
{
    // The side channel here is always open.
    suiSideChannel->show();
}

void TpFrmPrincipal::AjustaTelemedicina(bool central, bool pontoRemoto)
{
    // Kept for the relay: the function given to m_repasse reads both values when a request
    // arrives.
    TelemedicinaCentral = central;
    TelemedicinaRemota = pontoRemoto;
}

// ------------------------------------------------------------------ status bar and life cycle

void TpFrmPrincipal::AjustaPainelStatus(int painel, const QString& texto)
{
    // Panels are numbered 0 to 3; any other number is ignored here and reads as empty text in
    // PainelStatus.
    if (painel >= 0 && painel < 4)
        m_paineis[painel]->setText(texto);
}

QString TpFrmPrincipal::PainelStatus(int painel) const
{
    return painel >= 0 && painel < 4 ? m_paineis[painel]->text() : QString();
}

QString TpFrmPrincipal::TextoVersao() const { return labelmenuversao->text(); }

void TpFrmPrincipal::CursorEspera(bool espera)
{
    // Qt stacks override cursors, so each call with true needs one with false; an unmatched one
    // leaves the wait cursor on.
    if (espera)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

void TpFrmPrincipal::FechaSplash()
{
    if (Splash) {
        Splash->close();
        // close() takes it off the screen; the object itself is freed once control is back in the
        // event loop.
        Splash->deleteLater();
    }
}

void TpFrmPrincipal::MostraMaximizada()
{
    if (const QScreen* tela = screen()) {
        // Without a window manager nothing maximises the window: it takes
        // the free area itself. Under one, the geometry asked before the
        // window is maximised is what the manager restores it to: the
        // window with its frame inside that area, title bar in sight.
        const QRect area = tela->availableGeometry();
        // Set before showMaximized(), because a window manager takes the last normal geometry as
        // the one to restore.
        setGeometry(HaGerenciadorJanelas() ? geometria::CabeNaArea(area, geometria::kMolduraProvavel, area) : area);
    }
    showMaximized();
}

void TpFrmPrincipal::Esconde()
{
    // While hidden, closing the login window must not end the program.
    if (!m_escondida) {
        // Saved only at the first hiding. A second call would read the false set below and lose
        // the program's real setting.
        m_saiAoFechar = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(false);
        m_escondida = true;
    }
    hide();
}

void TpFrmPrincipal::Mostra()
{
    // Reads and clears the flag in one step, so the setting is restored once, and only after an
    // Esconde.
    if (std::exchange(m_escondida, false))
        QApplication::setQuitOnLastWindowClosed(m_saiAoFechar);
    show();
}

bool TpFrmPrincipal::Fecha()
{
    // Restored before closing, because close() may be refused and the program then goes on with
    // its normal setting.
    if (std::exchange(m_escondida, false))
        QApplication::setQuitOnLastWindowClosed(m_saiAoFechar);
    // False when closeEvent ignored the request; the program must then not quit.
    if (!close())
        return false;
    // A hidden window's close ends nothing by itself.
    QCoreApplication::quit();
    return true;
}

void TpFrmPrincipal::DesligaGrades() { DesligaGradesDados(this); }

void TpFrmPrincipal::ExecutaLocalBaseDados()
{
    // Lives on the stack, so it is gone before its parent window can delete it. The path comes
    // from the context, which must exist.
    TpFrmLocalBaseDados dialogo(m_contexto->PegaCaminhoArquivoConfiguracao(), this);
    // Replaces the form's default so that the request goes out through this window.
    dialogo.SolicitaAtualizacaoBD = [this] { SolicitaAtualizacaoBD(); };
    ExibeDialogo(dialogo);
}

void TpFrmPrincipal::MenuItemSobreClick()
{
    TpFrmSobre sobre(this);
    ExibeDialogo(sobre);
}

// The dialogs of this class all run through here; anything other than an accept counts as false.
bool TpFrmPrincipal::ExibeDialogo(QDialog& dialogo) { return dialogo.exec() == QDialog::Accepted; }

void TpFrmPrincipal::TrataCopyData(quint32 tipo, const QByteArray&, const TInstanciaUnica::TResponde& responde)
{
    // The window is brought back and to the front before the request is handled, so whatever the
    // request opens appears over a visible window. The data sent along is not used.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    m_repasse.TrataPedido(tipo, responde);
}

void TpFrmPrincipal::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    // At the first show the layout has its real sizes, which it lacked in the constructor.
    PosicionaLogo();
}

void TpFrmPrincipal::closeEvent(QCloseEvent* evento)
{
    // Once the sequence object has agreed, the answer is remembered and a further close event does
    // not ask again. A refusal is not kept, so the next attempt asks anew.
    if (m_fechamentoPermitido || m_sequencia->FormCloseQuery()) {
        m_fechamentoPermitido = true;
        evento->accept();
    } else {
        evento->ignore();
    }
}

void TpFrmPrincipal::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    PosicionaLogo();
}

void TpFrmPrincipal::PosicionaLogo()
{
    // Show and resize events come here at any time, including before the central widget is set and
    // while the program is ending.
    if (TerminoSolicitado() || !centralWidget())
        return;
    const QWidget* c = centralWidget();
    // Centres the logo in the area right of the side channel. With a central width of 1190, a
    // channel of 190 and a logo of 480 the middle is 690 and the left edge 450. Vertically it sits
    // 5 pixels above the middle.
    pImagemLogoTipo->move((c->width() + suiSideChannel->width()) / 2 - pImagemLogoTipo->width() / 2,
                          c->height() / 2 - 5 - pImagemLogoTipo->height() / 2);
}

bool TpFrmPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    // The event is only observed here and still reaches the widget.
    if (objeto == centralWidget() && evento->type() == QEvent::Resize)
        PosicionaLogo();
    // The type is checked before the cast, which is valid only for wheel events. Returning true
    // swallows the event, so the widget under the pointer does not scroll as well.
    if (evento->type() == QEvent::Wheel && RodaGradeDados(this, static_cast<QWheelEvent*>(evento)))
        return true;
    return QMainWindow::eventFilter(objeto, evento);
}
