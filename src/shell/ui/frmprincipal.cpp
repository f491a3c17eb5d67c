#include "shell/ui/frmprincipal.h"

#include "store/configuracao.h"
#include "settings/controladorconfiguracao.h"
#include "settings/controladorlogin.h"
#include "shell/ui/customversao.h"
#include "store/datamodule.h"
#include "exam/examemrpa.h"
#include "shell/ui/frmlocalbasedados.h"
#include "shell/ui/frmsobre.h"
#include "shell/ui/imagemproduto.h"
#include "platform/mensagens.h"
#include "store/solvira.h"
#include "store/usuario.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

TpFrmPrincipal* pFrmPrincipal = nullptr;

namespace {
const QString kLegendaPadrao = QStringLiteral("Pressoria - Sistema de Gestão da Hipertensão");
}

TpFrmPrincipal::TpFrmPrincipal(QWidget* owner)
    : QMainWindow(owner), m_modelo(*this),
      m_repasse({[this] { return EstadoTela(); },
                 [this] {
                     TUsuario* u = pSolvira ? pSolvira->PegaUsuarioAtual() : nullptr;
                     if (!u)
                         return qint32(0);
                     repasse::TDados d;
                     d.idUsuario = u->PegaID();
                     d.central = TelemedicinaCentral;
                     d.remota = TelemedicinaRemota;
                     d.vwkarai = pSolvira->PegaConfiguracao()->PegaVwkarai();
                     return repasse::CodificaResposta(d);
                 },
                 [this] { MostraMaximizada(); },
                 [] {
                     for (QWidget* w : QApplication::topLevelWidgets())
                         if (w->isVisible() && w->inherits("TpFrmLogin"))
                             if (auto* d = qobject_cast<QDialog*>(w))
                                 d->reject();
                 },
                 [this] { close(); }})
{
    if (!pFrmPrincipal)
        pFrmPrincipal = this;
    setObjectName(QStringLiteral("TpFrmPrincipal"));
    setWindowTitle(kLegendaPadrao);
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
    pImagemLogoTipo->resize(480, 240);

    ConstroiCanalLateral(central);
    layout->addWidget(suiSideChannel);
    auto* area = new QWidget(central);
    area->setObjectName(QStringLiteral("pAreaTrabalho"));
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(4, 4, 4, 4);
    ConstroiPainelPaciente(area);
    ConstroiPainelCadastro(area);
    ConstroiPainelMedidas(area);
    ConstroiPainelLaudo(area);
    for (QWidget* p : {suiPanelPaciente, suiPanelCadastro, suiPanelMedidas, suiPanelLaudo})
        la->addWidget(p);
    la->addStretch();
    layout->addWidget(area, 1);
    pImagemLogoTipo->lower();
    central->installEventFilter(this);

    pStatusBar = statusBar();
    pStatusBar->setObjectName(QStringLiteral("pStatusBar"));
    for (int i = 0; i < 4; ++i) {
        m_paineis[i] = new QLabel(pStatusBar);
        m_paineis[i]->setObjectName(QStringLiteral("pPainelStatus%1").arg(i));
        pStatusBar->addPermanentWidget(m_paineis[i], i == 2 ? 1 : 0);
    }
    labelmenuversao = new TCustomVersao(this);
    labelmenuversao->setObjectName(QStringLiteral("labelmenuversao"));
    labelmenuversao->hide();
    pnlinformacao = new QLabel(QStringLiteral("Aguarde..."), central);
    pnlinformacao->setObjectName(QStringLiteral("pnlinformacao"));
    pnlinformacao->setFrameShape(QFrame::Box);
    pnlinformacao->setAlignment(Qt::AlignCenter);
    pnlinformacao->resize(260, 60);
    pnlinformacao->hide();

    // Every control as the machine knows it at creation.
    for (auto it = m_modelo.Controles().cbegin(); it != m_modelo.Controles().cend(); ++it)
        AplicaControle(it.key());
    for (const QString& nome : std::as_const(m_acionaveis))
        AplicaControle(nome);
    m_modelo.TomaAlterados();

    // The companion is started and asked to update its database; when it
    // is not installed nothing happens.
    IniciaProgramaAuxiliar();
    SolicitaAtualizacaoBD();

    qApp->installEventFilter(this);
    pJanelaPrincipalConfiguracao = this;

    // Creation proper: the application context with its controllers.
    m_contexto = std::make_unique<TSolvira>();
    if (pDataModule)
        pDataModule->AjustaJanelaGrades(this);
    if (QFileInfo::exists(QStringLiteral("Pressoria.bmp"))) {
        const QPixmap logo(QStringLiteral("Pressoria.bmp"));
        if (!logo.isNull()) {
            pImagemLogoTipo->setPixmap(logo);
            pImagemLogoTipo->resize(logo.size());
        }
    }

    LigaAcao(ctl::MenuItemSair, [this] { close(); });
    LigaAcao(ctl::pMenuItemLocalizaoBD, [this] { AbreLocalBaseDados(); });
    LigaAcao(ctl::MenuItemSobre, [this] { MenuItemSobreClick(); });
    LigaAcao(ctl::MenuItemNovoLogin, [this] { MenuItemNovoLoginClick(); });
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
    qApp->removeEventFilter(this);
    if (pDataModule)
        pDataModule->AjustaJanelaGrades(nullptr);
    // The context frees the controllers and the settings object.
    m_contexto.reset();
    if (pJanelaPrincipalConfiguracao == this)
        pJanelaPrincipalConfiguracao = nullptr;
    if (pFrmPrincipal == this)
        pFrmPrincipal = nullptr;
}

// ------------------------------------------------------------------ building

QAction* TpFrmPrincipal::Item(QMenu* menu, const char* nome, const QString& legenda, bool acionavel)
{
    QAction* a = menu->addAction(legenda);
    a->setObjectName(QLatin1String(nome));
    m_acoes.insert(QLatin1String(nome), a);
    if (acionavel) {
        m_acionaveis.insert(QLatin1String(nome));
        const QString n = QLatin1String(nome);
        connect(a, &QAction::triggered, this, [this, n] { Executa(n); });
    }
    return a;
}

QPushButton* TpFrmPrincipal::Botao(QWidget* pai, const char* nome, const QString& legenda, bool acionavel)
{
    auto* b = new QPushButton(legenda, pai);
    Registra(nome, b);
    if (acionavel) {
        m_acionaveis.insert(QLatin1String(nome));
        const QString n = QLatin1String(nome);
        connect(b, &QPushButton::clicked, this, [this, n] { Executa(n); });
    }
    return b;
}

QWidget* TpFrmPrincipal::Aba(QTabWidget* abas, const char* nome, const QString& legenda)
{
    auto* w = new QWidget(abas);
    w->setObjectName(QLatin1String(nome));
    abas->addTab(w, legenda);
    m_abas.insert(QLatin1String(nome), {abas, w});
    return w;
}

void TpFrmPrincipal::Registra(const char* nome, QWidget* w)
{
    w->setObjectName(QLatin1String(nome));
    m_widgets.insert(QLatin1String(nome), w);
}

void TpFrmPrincipal::ConstroiMenus()
{
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu"));

    pMenuPacientes = barra->addMenu(QStringLiteral("Pacientes"));
    pMenuPacientes->setObjectName(QStringLiteral("pMenuPacientes"));
    Item(pMenuPacientes, ctl::pMenuItemNovo, QStringLiteral("&Novo"));
    Item(pMenuPacientes, ctl::pMenuItemCadastro, QStringLiteral("&Abrir"));
    pMenuPacientes->addSeparator();
    Item(pMenuPacientes, ctl::MenuItemNovoLogin, QStringLiteral("Novo &Login"));
    pMenuPacientes->addSeparator();
    Item(pMenuPacientes, ctl::MenuItemSair, QStringLiteral("&Sair"));

    pMenuItemExames = barra->addMenu(QStringLiteral("Exames"));
    pMenuItemExames->setObjectName(QLatin1String(ctl::pMenuItemExames));
    m_acoes.insert(QLatin1String(ctl::pMenuItemExames), pMenuItemExames->menuAction());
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

    pMenuItemRelatorio = barra->addMenu(QStringLiteral("Relatórios"));
    pMenuItemRelatorio->setObjectName(QLatin1String(ctl::pMenuItemRelatorio));
    m_acoes.insert(QLatin1String(ctl::pMenuItemRelatorio), pMenuItemRelatorio->menuAction());
    Item(pMenuItemRelatorio, ctl::pMenuItemDiarioMapa, QStringLiteral("Diário de MAPA"));
    Item(pMenuItemRelatorio, ctl::pMenuItemDiarioMrpa, QStringLiteral("Diário de MRPA"));
    pMenuItemRelatorio->addSeparator();
    Item(pMenuItemRelatorio, ctl::pMenuItemVisualizarImpressao, QStringLiteral("Relatórios"));
    Item(pMenuItemRelatorio, ctl::Gerencial1, QStringLiteral("Gerencial"));

    pMenuItemConfiguracao = barra->addMenu(QStringLiteral("Configuração"));
    pMenuItemConfiguracao->setObjectName(QLatin1String(ctl::pMenuItemConfiguracao));
    m_acoes.insert(QLatin1String(ctl::pMenuItemConfiguracao), pMenuItemConfiguracao->menuAction());
    Item(pMenuItemConfiguracao, ctl::pMenuAmbiente, QStringLiteral("Ambiente"));
    Item(pMenuItemConfiguracao, ctl::MenuItemConfigAparencia, QStringLiteral("&Aparência"));
    MenuItemBasedeDados = pMenuItemConfiguracao->addMenu(QStringLiteral("&Base de Dados"));
    MenuItemBasedeDados->setObjectName(QLatin1String(ctl::MenuItemBasedeDados));
    m_acoes.insert(QLatin1String(ctl::MenuItemBasedeDados), MenuItemBasedeDados->menuAction());
    Item(MenuItemBasedeDados, ctl::pMenuItemLocalizaoBD, QStringLiteral("Localização"));
    pMenuItemConfigProtocolos = pMenuItemConfiguracao->addMenu(QStringLiteral("&Protocolos"));
    pMenuItemConfigProtocolos->setObjectName(QLatin1String(ctl::pMenuItemConfigProtocolos));
    m_acoes.insert(QLatin1String(ctl::pMenuItemConfigProtocolos), pMenuItemConfigProtocolos->menuAction());
    Item(pMenuItemConfigProtocolos, ctl::pMenuItemTiposdePerodos, QStringLiteral("Biblioteca de Tipos de Períodos"));
    Item(pMenuItemConfigProtocolos, ctl::pMenuItemPeriodos, QStringLiteral("Biblioteca de Períodos"));
    Item(pMenuItemConfigProtocolos, ctl::pMenuItemProtocolos, QStringLiteral("Biblioteca de Protocolos"));
    Item(pMenuItemConfiguracao, ctl::pMenuItemConfigUsuarios, QStringLiteral("&Usuários"));
    // The language item has no action of its own.
    Item(pMenuItemConfiguracao, ctl::pMenuItemIdioma, QStringLiteral("&Idioma"), false);

    pMenuAjuda = barra->addMenu(QStringLiteral("Ajuda"));
    pMenuAjuda->setObjectName(QStringLiteral("pMenuAjuda"));
    Item(pMenuAjuda, ctl::MenuItemSobre, QStringLiteral("&Sobre"));
}

void TpFrmPrincipal::ConstroiCanalLateral(QWidget* pai)
{
    suiSideChannel = new QFrame(pai);
    suiSideChannel->setObjectName(QStringLiteral("suiSideChannel"));
    suiSideChannel->setFrameShape(QFrame::StyledPanel);
    suiSideChannel->setFixedWidth(190);
    suiSideChannel->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(suiSideChannel);
    l->setContentsMargins(6, 6, 6, 6);
    pBotaoPacientes = Botao(suiSideChannel, ctl::pBotaoPacientes, QStringLiteral("Pacientes"));
    pBotaoNovoPaciente = Botao(suiSideChannel, ctl::pBotaoNovoPaciente, QStringLiteral("Novo Paciente"));
    pBotaoWorklist = Botao(suiSideChannel, ctl::pBotaoWorklist, QStringLiteral("Worklist"));
    pBotaoEnviarDicom = Botao(suiSideChannel, ctl::pBotaoEnviarDicom, QStringLiteral("Enviar DICOM"));
    pBotaoInicializarMonitor =
        Botao(suiSideChannel, ctl::pBotaoInicializarMonitor, QStringLiteral("Inicializar Gravador"));
    pBotaoImportarMedidas = Botao(suiSideChannel, ctl::pBotaoImportarMedidas, QStringLiteral("Importar Medidas"));
    pBotaoAnalisarExame = Botao(suiSideChannel, ctl::pBotaoAnalisarExame, QStringLiteral("Exame"));
    pBotaoLaudo = Botao(suiSideChannel, ctl::pBotaoLaudo, QStringLiteral("Laudo"));
    pBotaoLaudo->setToolTip(QStringLiteral("Ir para o laudo do Exame - F9"));
    pBotaoImprimeDiario = Botao(suiSideChannel, ctl::pBotaoImprimeDiario, QStringLiteral("Diário"));
    pBotaoImprimir = Botao(suiSideChannel, ctl::pBotaoImprimir, QStringLiteral("Relatórios"));
    pBotaoSalvarExame = Botao(suiSideChannel, ctl::pBotaoSalvarExame, QStringLiteral("Salvar Exame"));
    pBotaoFecharExame = Botao(suiSideChannel, ctl::pBotaoFecharExame, QStringLiteral("Fechar Exame"));
    for (QPushButton* b : {pBotaoPacientes, pBotaoNovoPaciente, pBotaoWorklist, pBotaoEnviarDicom,
                           pBotaoInicializarMonitor, pBotaoImportarMedidas, pBotaoAnalisarExame, pBotaoLaudo,
                           pBotaoImprimeDiario, pBotaoImprimir, pBotaoSalvarExame, pBotaoFecharExame})
        l->addWidget(b);

    auto grupo = [this](const char* nome, const QString& legenda) {
        auto* g = new QGroupBox(legenda, suiSideChannel);
        Registra(nome, g);
        g->setMinimumHeight(90);
        return g;
    };
    pGroupMediaTotal = grupo(ctl::pGroupMediaTotal, QStringLiteral("Médias do Período Total"));
    pGroupDescenso = grupo(ctl::pGroupDescenso, QStringLiteral("Descenso de Sono"));
    pGroupAscensao = grupo(ctl::pGroupAscensao, QStringLiteral("Ascensão Matinal"));
    pGroupQualidade = grupo(ctl::pGroupQualidade, QStringLiteral("Dados do Exame"));
    for (QGroupBox* g : {pGroupMediaTotal, pGroupDescenso, pGroupAscensao, pGroupQualidade})
        l->addWidget(g);
    l->addStretch();

    pNotebookMostraExame = new QStackedWidget(suiSideChannel);
    Registra(ctl::pNotebookMostraExame, pNotebookMostraExame);
    for (const char* tipo : {"MAPA", "MRPA", "ITB", "AFR"}) {
        auto* pagina = new QLabel(QLatin1String(tipo), pNotebookMostraExame);
        pagina->setAlignment(Qt::AlignCenter);
        QFont f = pagina->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 2);
        pagina->setFont(f);
        pNotebookMostraExame->addWidget(pagina);
    }
    pNotebookMostraExame->setFixedHeight(60);
    l->addWidget(pNotebookMostraExame);
}

namespace {
QWidget* PainelDeTrabalho(QWidget* pai, const QString& legenda)
{
    auto* g = new QGroupBox(legenda, pai);
    g->setAutoFillBackground(true);
    return g;
}
} // namespace

void TpFrmPrincipal::ConstroiPainelPaciente(QWidget* pai)
{
    suiPanelPaciente = PainelDeTrabalho(pai, QStringLiteral("Novo Paciente"));
    Registra(ctl::suiPanelPaciente, suiPanelPaciente);
    auto* f = new QFormLayout(suiPanelPaciente);
    auto edita = [this](const char* nome) {
        auto* e = new QLineEdit(suiPanelPaciente);
        Registra(nome, e);
        return e;
    };
    pEditNomeDoPaciente = edita(ctl::pEditNomeDoPaciente);
    pMaskEditDataNasc = edita(ctl::pMaskEditDataNasc);
    pMaskEditDataNasc->setInputMask(QStringLiteral("99/99/9999;_"));
    pComboBoxSexo = new QComboBox(suiPanelPaciente);
    Registra(ctl::pComboBoxSexo, pComboBoxSexo);
    pComboBoxSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    pEditNroProntuario = edita(ctl::pEditNroProntuario);
    pEditRG = edita(ctl::pEditRG);
    pEditCPF = edita(ctl::pEditCPF);
    f->addRow(QStringLiteral("Nome"), pEditNomeDoPaciente);
    f->addRow(QStringLiteral("Data de Nasc."), pMaskEditDataNasc);
    f->addRow(QStringLiteral("Sexo"), pComboBoxSexo);
    f->addRow(QStringLiteral("Nº do Prontuário"), pEditNroProntuario);
    f->addRow(QStringLiteral("RG"), pEditRG);
    f->addRow(QStringLiteral("CPF"), pEditCPF);
}

void TpFrmPrincipal::ConstroiPainelCadastro(QWidget* pai)
{
    suiPanelCadastro = PainelDeTrabalho(pai, QStringLiteral("Cadastro de Pacientes e Exames"));
    Registra(ctl::suiPanelCadastro, suiPanelCadastro);
    auto* l = new QGridLayout(suiPanelCadastro);
    pEditLocalizarNomePaciente = new QLineEdit(suiPanelCadastro);
    Registra(ctl::pEditLocalizarNomePaciente, pEditLocalizarNomePaciente);
    pMaskEditLocalizarPacienteDataNasc = new QLineEdit(suiPanelCadastro);
    Registra(ctl::pMaskEditLocalizarPacienteDataNasc, pMaskEditLocalizarPacienteDataNasc);
    pMaskEditLocalizarPacienteDataNasc->setInputMask(QStringLiteral("99/99/9999;_"));
    pEditLocalizarPacienteProntuario = new QLineEdit(suiPanelCadastro);
    Registra(ctl::pEditLocalizarPacienteProntuario, pEditLocalizarPacienteProntuario);
    l->addWidget(pEditLocalizarNomePaciente, 0, 0);
    l->addWidget(pMaskEditLocalizarPacienteDataNasc, 0, 1);
    l->addWidget(pEditLocalizarPacienteProntuario, 0, 2);

    auto grade = [this](const char* nome) {
        auto* g = new QTableView(suiPanelCadastro);
        g->setObjectName(QLatin1String(nome));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        // The mouse wheel moves the current row of these grids.
        g->setProperty("gradeDados", true);
        return g;
    };
    pDBGridPacientes = grade("pDBGridPacientes");
    pGridExames = grade("pGridExames");
    l->addWidget(pDBGridPacientes, 1, 0, 1, 3);
    auto* botoesPaciente = new QHBoxLayout;
    pBotaoAdicionarPaciente = Botao(suiPanelCadastro, ctl::pBotaoAdicionarPaciente, QStringLiteral("Novo Paciente"));
    pBotaoEditarPaciente = Botao(suiPanelCadastro, "pBotaoEditarPaciente", QStringLiteral("Editar Paciente"));
    pBotaoExcluirPaciente = Botao(suiPanelCadastro, ctl::pBotaoExcluirPaciente, QStringLiteral("Excluir Paciente"));
    for (QPushButton* b : {pBotaoAdicionarPaciente, pBotaoEditarPaciente, pBotaoExcluirPaciente})
        botoesPaciente->addWidget(b);
    l->addLayout(botoesPaciente, 2, 0, 1, 3);
    l->addWidget(pGridExames, 3, 0, 1, 3);
    auto* botoesExame = new QHBoxLayout;
    pBotaoNovoExame = Botao(suiPanelCadastro, ctl::pBotaoNovoExame, QStringLiteral("Novo Exame"));
    pBotaoEditarExame = Botao(suiPanelCadastro, "pBotaoEditarExame", QStringLiteral("Editar Exame"));
    pBotaoExcluirExame = Botao(suiPanelCadastro, ctl::pBotaoExcluirExame, QStringLiteral("Excluir Exame"));
    for (QPushButton* b : {pBotaoNovoExame, pBotaoEditarExame, pBotaoExcluirExame})
        botoesExame->addWidget(b);
    l->addLayout(botoesExame, 4, 0, 1, 3);
}

void TpFrmPrincipal::ConstroiPainelMedidas(QWidget* pai)
{
    suiPanelMedidas = PainelDeTrabalho(pai, QStringLiteral("Exame"));
    Registra(ctl::suiPanelMedidas, suiPanelMedidas);
    auto* l = new QVBoxLayout(suiPanelMedidas);
    suiPageControlAnalise = new QTabWidget(suiPanelMedidas);
    Registra(ctl::suiPageControlAnalise, suiPageControlAnalise);
    l->addWidget(suiPageControlAnalise);
    // Page 0 is "Anamnese" and page 1 "Gráficos"; the machine relies on it.
    Aba(suiPageControlAnalise, ctl::pTabSheetExame, QStringLiteral("Anamnese"));
    QWidget* graficos = Aba(suiPageControlAnalise, ctl::pTabSheetGraficos, QStringLiteral("Gráficos"));
    QWidget* estatisticas = Aba(suiPageControlAnalise, ctl::pTabSheetEstatisticas, QStringLiteral("Estatísticas"));
    Aba(suiPageControlAnalise, "pTabSheetIARA", QStringLiteral("IARA"));
    Aba(suiPageControlAnalise, ctl::pTabSheetEvolucao, QStringLiteral("Evolução"));
    Aba(suiPageControlAnalise, ctl::pTabSheetMedidas, QStringLiteral("Medidas"));
    Aba(suiPageControlAnalise, ctl::pTabSheetPeriodos, QStringLiteral("Períodos e Configurações"));
    Aba(suiPageControlAnalise, "pTabSheetMedidasITB", QStringLiteral("Medidas"));
    Aba(suiPageControlAnalise, "pTabSheetResultadosITB", QStringLiteral("Resultados"));
    Aba(suiPageControlAnalise, "pTabSheetAFR", QStringLiteral("Avaliação da Função Renal"));

    auto* lg = new QVBoxLayout(graficos);
    pPageControlGraficos = new QTabWidget(graficos);
    pPageControlGraficos->setObjectName(QStringLiteral("pPageControlGraficos"));
    lg->addWidget(pPageControlGraficos);
    Aba(pPageControlGraficos, "suiTabSheetTendencias", QStringLiteral("Tendências"));
    Aba(pPageControlGraficos, "suiTabSheetCorrelacao", QStringLiteral("Correlação"));
    Aba(pPageControlGraficos, ctl::pTabShetMediaHoraria_Graficos, QStringLiteral("Média Horária"));
    Aba(pPageControlGraficos, "suiTabSheetCargas", QStringLiteral("Distribuição Percentual"));
    Aba(pPageControlGraficos, "suiTabSheetHistogramas", QStringLiteral("Histogramas"));

    auto* le = new QVBoxLayout(estatisticas);
    suiPageControlResumo = new QTabWidget(estatisticas);
    suiPageControlResumo->setObjectName(QStringLiteral("suiPageControlResumo"));
    le->addWidget(suiPageControlResumo);
    Aba(suiPageControlResumo, "suiTabSheetResumo", QStringLiteral("Resumo"));
    Aba(suiPageControlResumo, "suiTabSheetResumoExame", QStringLiteral("Exame"));
    Aba(suiPageControlResumo, "suiTabSheetResumoPeriodo", QStringLiteral("Período"));
    Aba(suiPageControlResumo, "suiTabSheetTodosPeriodos", QStringLiteral("Todos os Períodos"));
    Aba(suiPageControlResumo, ctl::pTabShetMediaHoraria_Estatisticas, QStringLiteral("Média Horária"));

    connect(suiPageControlAnalise, &QTabWidget::currentChanged, this,
            [this](int pagina) { m_modelo.AjustaPaginaAtivaAnalise(pagina); });
}

void TpFrmPrincipal::ConstroiPainelLaudo(QWidget* pai)
{
    suiPanelLaudo = PainelDeTrabalho(pai, QStringLiteral("Preenchimento do Laudo"));
    Registra(ctl::suiPanelLaudo, suiPanelLaudo);
    auto* l = new QHBoxLayout(suiPanelLaudo);
    pArvoreFrases = new QTreeWidget(suiPanelLaudo);
    Registra(ctl::pArvoreFrases, pArvoreFrases);
    pArvoreFrases->setHeaderHidden(true);
    pArvoreFrases->setMaximumWidth(260);
    l->addWidget(pArvoreFrases);
    pRichEditLaudo = new QTextEdit(suiPanelLaudo);
    Registra(ctl::pRichEditLaudo, pRichEditLaudo);
    l->addWidget(pRichEditLaudo, 1);

    pPanelListaVariaveis = new QFrame(suiPanelLaudo);
    Registra(ctl::pPanelListaVariaveis, pPanelListaVariaveis);
    pPanelListaVariaveis->setFrameShape(QFrame::StyledPanel);
    auto* lv = new QVBoxLayout(pPanelListaVariaveis);
    auto* topo = new QHBoxLayout;
    pBotaoSetaVariaveis = new QToolButton(pPanelListaVariaveis);
    pBotaoSetaVariaveis->setObjectName(QStringLiteral("pBotaoSetaVariaveis"));
    pLabelListaVariaveis = new QLabel(pPanelListaVariaveis);
    pLabelListaVariaveis->setObjectName(QStringLiteral("pLabelListaVariaveis"));
    pLabelListaVariaveis->setWordWrap(true);
    topo->addWidget(pBotaoSetaVariaveis);
    topo->addWidget(pLabelListaVariaveis, 1);
    lv->addLayout(topo);
    pListaVariaveis = new QListWidget(pPanelListaVariaveis);
    pListaVariaveis->setObjectName(QStringLiteral("pListaVariaveis"));
    lv->addWidget(pListaVariaveis, 1);
    l->addWidget(pPanelListaVariaveis);
    connect(pBotaoSetaVariaveis, &QToolButton::clicked, this, [this] {
        if (pListaVariaveis->isVisible())
            pPanelListaVariaveisPush();
        else
            pPanelListaVariaveisPop();
    });
    pPanelListaVariaveisPop();
}

void TpFrmPrincipal::pPanelListaVariaveisPush()
{
    pListaVariaveis->hide();
    pBotaoSetaVariaveis->setArrowType(Qt::LeftArrow);
    pLabelListaVariaveis->setText(QStringLiteral("Clique na seta para mostrar a lista de variáveis."));
    pPanelListaVariaveis->setMaximumWidth(180);
}

void TpFrmPrincipal::pPanelListaVariaveisPop()
{
    pListaVariaveis->show();
    pBotaoSetaVariaveis->setArrowType(Qt::RightArrow);
    pLabelListaVariaveis->setText(
        QStringLiteral("Lista de variáveis - Use o duplo clique para inserir o item selecionado."));
    pPanelListaVariaveis->setMaximumWidth(260);
}

// ------------------------------------------------------------------ actions

void TpFrmPrincipal::LigaAcao(const char* nome, std::function<void()> acao)
{
    const QString n = QLatin1String(nome);
    m_acoesLigadas.insert(n, std::move(acao));
    AplicaControle(n);
}

QStringList TpFrmPrincipal::ControlesAcionaveis() const
{
    QStringList r(m_acionaveis.cbegin(), m_acionaveis.cend());
    r.sort();
    return r;
}

void TpFrmPrincipal::Executa(const QString& nome)
{
    const auto it = m_acoesLigadas.constFind(nome);
    if (it == m_acoesLigadas.cend())
        return; // disabled anyway
    try {
        (*it)();
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Erro"), TIconeMensagem::Erro);
    }
}

// ------------------------------------------------------------------ screen states

void TpFrmPrincipal::AjustaEstadoTela(int estado) { m_modelo.AjustaEstadoTela(estado); }

void TpFrmPrincipal::AplicaControle(const QString& nome)
{
    const auto c = m_modelo.Controles().value(nome);
    // A control the machine does not know (built here for a later part)
    // keeps what it has, except the not-built mask.
    const bool conhecido = m_modelo.Controles().contains(nome);
    const bool habilitado =
        (conhecido ? c.habilitado : true) && (!m_acionaveis.contains(nome) || m_acoesLigadas.contains(nome));
    if (QAction* a = m_acoes.value(nome)) {
        a->setEnabled(habilitado);
        if (conhecido)
            a->setVisible(c.visivel);
        return;
    }
    const auto aba = m_abas.constFind(nome);
    if (aba != m_abas.cend()) {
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

void TpFrmPrincipal::Aplica()
{
    for (const QString& nome : m_modelo.TomaAlterados())
        AplicaControle(nome);
    const QString legenda = m_modelo.TomaLegendaJanela();
    if (!legenda.isEmpty())
        setWindowTitle(legenda);
    pBotaoImprimir->setText(m_modelo.LegendaImprimir());
    pBotaoImprimir->setToolTip(m_modelo.DicaImprimir());
    m_acoes.value(QLatin1String(ctl::pMenuItemVisualizarImpressao))->setText(m_modelo.LegendaImprimir());
    pNotebookMostraExame->setCurrentIndex(m_modelo.PaginaNotebookExame());
    if (suiPageControlAnalise->currentIndex() != m_modelo.PaginaAtivaAnalise())
        suiPageControlAnalise->setCurrentIndex(m_modelo.PaginaAtivaAnalise());
    if (m_modelo.TomaRecolheVariaveis())
        pPanelListaVariaveisPush();
    const QString foco = m_modelo.TomaFoco();
    if (QWidget* w = m_widgets.value(foco))
        w->setFocus();
}

TDireitosTela TpFrmPrincipal::PegaDireitos() const
{
    TDireitosTela d;
    const TPermissoes* p = pSolvira ? pSolvira->PegaPermissoes() : nullptr;
    if (!p)
        return d;
    d.CadastrarPacientes = p->PegaPermissaoCadastrarPacientes();
    d.ExcluirPacientes = p->PegaPermissaoExcluirPacientes();
    d.IniciarExames = p->PegaPermissaoIniciarExames();
    d.ExcluirExames = p->PegaPermissaoExcluirExames();
    d.AlterarUsuarios = p->PegaPermissaoAlterarUsuarios();
    d.GerenciarBaseDados = p->PegaPermissaoGerenciarBaseDados();
    d.VisualizarMedidas = p->PegaPermissaoVisualizarMedidas();
    d.EmitirLaudo = p->PegaPermissaoEmitirLaudo();
    d.Imprimir = p->PegaPermissaoImprimir();
    return d;
}

TExameNaTela TpFrmPrincipal::PegaExame() const
{
    if (Ganchos.exame)
        return Ganchos.exame();
    TExameNaTela e;
    if (!pSolvira || !pSolvira->PegaExameAtual() || pSolvira->PegaTipoExameAtual() == -1)
        return e;
    TExame* exame = pSolvira->PegaExameAtual();
    e.aberto = true;
    e.tipo = pSolvira->PegaTipoExameAtual();
    e.salvo = exame->PegaEstado() == TObjetoPersistente::Gravado;
    if (auto* mrpa = dynamic_cast<TExameMRPA*>(exame)) {
        e.status = mrpa->PegaStatusExame();
        e.dcmAccessionNumber = mrpa->PegaDcmAccessionNumber();
        e.dcmStatusExame = mrpa->PegaDcmStatusExame();
        e.laudoEnviado = mrpa->PegaLaudoEnviado();
    }
    return e;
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

int TpFrmPrincipal::ExecutaWorklist() { return Ganchos.executaWorklist ? Ganchos.executaWorklist() : 0; }

void TpFrmPrincipal::RecarregaPacientes()
{
    if (Ganchos.recarregaPacientes)
        Ganchos.recarregaPacientes();
}

void TpFrmPrincipal::LimpaBuscasCadastro()
{
    pEditLocalizarNomePaciente->clear();
    pMaskEditLocalizarPacienteDataNasc->setText(QString());
    pEditLocalizarPacienteProntuario->clear();
}

void TpFrmPrincipal::MostraGravadorExame()
{
    if (Ganchos.mostraGravadorExame)
        Ganchos.mostraGravadorExame();
}

void TpFrmPrincipal::MostraGraficos()
{
    if (Ganchos.mostraGraficos)
        Ganchos.mostraGraficos();
}

void TpFrmPrincipal::CarregaVariaveis()
{
    if (Ganchos.carregaVariaveis)
        Ganchos.carregaVariaveis();
}

void TpFrmPrincipal::Repinta() { repaint(); }

// ------------------------------------------------------------------ telemedicine

void TpFrmPrincipal::AjustaExameTelemedicina(TExameTelemedicina* exame)
{
    m_telemedicina = exame ? std::make_unique<TTelemedicina>(m_canal, *this, *exame) : nullptr;
    if (!m_telemedicina)
        return;
    LigaAcao(ctl::pMenuItemExportarExame, [this] { m_telemedicina->ExportaExame(); });
    LigaAcao(ctl::pMenuItemImportarExame, [this] { m_telemedicina->ImportaExame(); });
    LigaAcao(ctl::pBotaoImprimir, [this] { m_telemedicina->BotaoImprimir(); });
    LigaAcao(ctl::pMenuItemVisualizarImpressao, [this] { m_telemedicina->BotaoImprimir(); });
    Ganchos.abreExameLinhaComando = [this] { m_telemedicina->AbreExameLinhaComando(ArquivoExameLinhaComando); };
}

void TpFrmPrincipal::PerguntaEnviarExame()
{
    if (m_telemedicina)
        m_telemedicina->PerguntaEnviarExame();
}

void TpFrmPrincipal::PerguntaEnviarLaudo()
{
    if (m_telemedicina)
        m_telemedicina->PerguntaEnviarLaudo();
}

void TpFrmPrincipal::VerificaEnviosTelemedicina()
{
    if (m_telemedicina)
        m_telemedicina->VerificaEnviosTelemedicina();
}

bool TpFrmPrincipal::SalvarHabilitado() const { return pBotaoSalvarExame->isEnabled(); }

void TpFrmPrincipal::ClicaSalvar() { Executa(QLatin1String(ctl::pBotaoSalvarExame)); }

namespace {
const QString kFiltroExames = QStringLiteral("Exames do Pressoria (*.PMXML *.pmxml)");
}

QString TpFrmPrincipal::EscolheArquivoExportacao(const QString& proposto)
{
    QFileDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("pSaveDialogExportaExame"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilter(kFiltroExames);
    dialogo.setDefaultSuffix(QStringLiteral("PMXML"));
    dialogo.selectFile(proposto);
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
}

QString TpFrmPrincipal::EscolheArquivoImportacao()
{
    QFileDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("pOpenDialogImportaExame"));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter(kFiltroExames);
    dialogo.setDefaultSuffix(QStringLiteral("PMXML"));
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
}

// ------------------------------------------------------------------ grids and settings windows

void TpFrmPrincipal::AjustaBotoesPacientesExames(const TBotoesPacientesExames& botoes)
{
    pBotaoEditarPaciente->setEnabled(botoes.editarPaciente && AcaoLigada(QStringLiteral("pBotaoEditarPaciente")));
    pBotaoExcluirPaciente->setEnabled(botoes.excluirPaciente && AcaoLigada(QLatin1String(ctl::pBotaoExcluirPaciente)));
    pBotaoNovoExame->setEnabled(botoes.novoExame && AcaoLigada(QLatin1String(ctl::pBotaoNovoExame)));
    pBotaoEditarExame->setEnabled(botoes.editarExame && AcaoLigada(QStringLiteral("pBotaoEditarExame")));
    pBotaoExcluirExame->setEnabled(botoes.excluirExame && AcaoLigada(QLatin1String(ctl::pBotaoExcluirExame)));
}

void TpFrmPrincipal::AtualizaBotoesWorklist()
{
    // The worklist window is not open in this program yet.
}

void TpFrmPrincipal::MostraPainelInformacao(bool visivel)
{
    if (visivel) {
        pnlinformacao->move((centralWidget()->width() - pnlinformacao->width()) / 2,
                            (centralWidget()->height() - pnlinformacao->height()) / 2);
        pnlinformacao->raise();
        pnlinformacao->show();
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
    TelemedicinaCentral = central;
    TelemedicinaRemota = pontoRemoto;
}

// ------------------------------------------------------------------ status bar

void TpFrmPrincipal::AjustaPainelStatus(int painel, const QString& texto)
{
    if (painel >= 0 && painel < 4)
        m_paineis[painel]->setText(texto);
}

QString TpFrmPrincipal::PainelStatus(int painel) const
{
    return painel >= 0 && painel < 4 ? m_paineis[painel]->text() : QString();
}

// ------------------------------------------------------------------ life cycle

void TpFrmPrincipal::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    PosicionaLogo();
}

void TpFrmPrincipal::FechaSplash()
{
    if (Splash) {
        Splash->close();
        Splash->deleteLater();
    }
}

void TpFrmPrincipal::FormShow()
{
    AjustaPainelStatus(3, QStringLiteral("Versão: ") + labelmenuversao->text() + QStringLiteral("      "));
    if (m_mostrado || m_contexto->PegaNovoLogin())
        return;
    m_mostrado = true;
    m_contexto->AjustaInicio(false);
    TelemedicinaCentral = false;
    TelemedicinaRemota = false;
    if (pControladorDeLogin)
        pControladorDeLogin->IdUsuarioRepassado = repasse::IdUsuario(pControladorDeLogin->IdUsuarioRepassado);

    // After a hand-over the old instance must let go of the database first.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (Repassado && AguardaInstanciaAnterior)
        AguardaInstanciaAnterior();
    const bool conectado = m_contexto->ConectaBaseDeDados();
    QApplication::restoreOverrideCursor();
    if (!conectado) {
        FechaSplash();
        if (TerminoSolicitado() || Repassado) {
            // No connection file (a default one was written), or the file
            // is still busy with the instance that handed over: end.
            close();
            return;
        }
        AjustaEstadoTela(EstadoSemBase);
        return;
    }
    if (!IniciaSessao()) {
        FechaSplash();
        close();
        return;
    }
    if (pControladorConfiguracao) {
        // The question and the windows it opens are not to sit under the splash.
        FechaSplash();
        pControladorConfiguracao->VerificaPrimeiraExecucao();
    }
    AjustaPainelStatus(0, QStringLiteral(" Usuário Logado : ") + m_contexto->PegaNomeUsuarioLogado());
    TConfiguracao* cfg = m_contexto->PegaConfiguracao();
    cfg->AjustaVwkarai(true);
    AjustaPainelStatus(1, QStringLiteral(" Integrador : Desativado."));
    AjustaPainelStatus(2, QStringLiteral(" Status Integrador : Parado"));
    if (cfg->PegaIntegradorAtivado() && Ganchos.abreIntegrador) {
        AjustaPainelStatus(1, QStringLiteral(" Integrador : Ativado."));
        Ganchos.abreIntegrador();
    }
    if (pControladorConfiguracao)
        pControladorConfiguracao->PreencheAmbientePadroes();
    TelemedicinaCentral = cfg->PegaTelemedicina() == 1;
    TelemedicinaRemota = cfg->PegaTelemedicina() == 2;
    FechaSplash();
    if (!ArquivoExameLinhaComando.isEmpty() && Ganchos.abreExameLinhaComando) {
        MostraMaximizada();
        QCoreApplication::processEvents();
        Ganchos.abreExameLinhaComando();
    }
}

bool TpFrmPrincipal::IniciaSessao()
{
    if (!m_contexto->Inicializa())
        return false;
    AjustaEstadoTela(EstadoInicial);
    return true;
}

void TpFrmPrincipal::AbreLocalBaseDados()
{
    m_contexto->DesconectaBaseDeDados();
    {
        TpFrmLocalBaseDados dialogo(m_contexto->PegaCaminhoArquivoConfiguracao(), this);
        dialogo.SolicitaAtualizacaoBD = [this] { SolicitaAtualizacaoBD(); };
        dialogo.exec();
    }
    // After a new location was written the program is ending: no point in
    // opening the database (and showing its errors) on the way out.
    if (!TerminoSolicitado())
        m_contexto->ConectaBaseDeDados();
}

void TpFrmPrincipal::MenuItemNovoLoginClick()
{
    if (!pControladorDeLogin)
        return;
    m_contexto->AjustaNovoLogin(true);
    // The window is hidden while the login runs: that must not end the program.
    const bool saiAoFechar = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    hide();
    const bool ok = pControladorDeLogin->ExecutaLogin();
    QApplication::setQuitOnLastWindowClosed(saiAoFechar);
    if (ok) {
        AjustaPainelStatus(0, QStringLiteral(" Usuário Logado : ") + m_contexto->PegaNomeUsuarioLogado());
        AjustaEstadoTela(EstadoInicial);
        show();
    } else if (close()) {
        QCoreApplication::quit();
    }
    m_contexto->AjustaNovoLogin(false);
}

void TpFrmPrincipal::MostraMaximizada()
{
    if (const QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    showMaximized();
}

void TpFrmPrincipal::MenuItemSobreClick()
{
    TpFrmSobre sobre(this);
    sobre.exec();
}

void TpFrmPrincipal::TrataCopyData(quint32 tipo, const QByteArray&, const TInstanciaUnica::TResponde& responde)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    m_repasse.TrataPedido(tipo, responde);
}

bool TpFrmPrincipal::FormCloseQuery()
{
    const int estado = EstadoTela();
    if (estado == EstadoLaudo) {
        if (Ganchos.fechaLaudo)
            Ganchos.fechaLaudo();
    } else if (estado == EstadoNovoExameWorklist || estado == EstadoExameAberto || estado == EstadoAnalise) {
        AjustaEstadoTela(EstadoExameEscolhido);
    }
    QCoreApplication::processEvents();
    if (Ganchos.fechaExame && !Ganchos.fechaExame())
        return false;
    pGridExames->setModel(nullptr);
    pDBGridPacientes->setModel(nullptr);
    m_contexto->DesconectaBaseDeDados();
    return true;
}

void TpFrmPrincipal::closeEvent(QCloseEvent* evento)
{
    if (m_fechamentoPermitido || FormCloseQuery()) {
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
    if (TerminoSolicitado() || !centralWidget())
        return;
    const QWidget* c = centralWidget();
    pImagemLogoTipo->move((c->width() + suiSideChannel->width()) / 2 - pImagemLogoTipo->width() / 2,
                          c->height() / 2 - 5 - pImagemLogoTipo->height() / 2);
}

bool TpFrmPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == centralWidget() && evento->type() == QEvent::Resize)
        PosicionaLogo();
    if (evento->type() == QEvent::Wheel) {
        // The wheel moves the current row of a data grid that has the focus.
        auto* grade = qobject_cast<QTableView*>(QApplication::focusWidget());
        if (grade && grade->window() == this && grade->property("gradeDados").toBool() && grade->model()) {
            const int passos = -static_cast<QWheelEvent*>(evento)->angleDelta().y() / 120;
            const QModelIndex atual = grade->currentIndex();
            const int linhas = grade->model()->rowCount();
            if (linhas > 0) {
                const int linha = std::clamp(atual.isValid() ? atual.row() + passos : 0, 0, linhas - 1);
                grade->setCurrentIndex(grade->model()->index(linha, std::max(0, atual.column())));
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}
