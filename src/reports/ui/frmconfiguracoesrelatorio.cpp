/*
 * Shows the report options, starts the report's production and connects the report controller to
 * its windows. The dialog is a view of m_opcoes: MostraTela copies the model to the widgets, and
 * LeTela copies the user's choices back. While the dialog lives, pOpcoesRelatorio points to that
 * model, so LeTela has to run before the controller acts on the choices and MostraTela after the
 * model has changed. The preview and print buttons go through Produz, which closes the dialog on
 * success. RegistraJanelasRelatorio gives the controllers the objects and callbacks that open the
 * dialogs, the preview and the designer.
 */
#include "reports/ui/frmconfiguracoesrelatorio.h"

#include "platform/guarda.h"
#include "platform/mensagens.h"
#include "platform/report/designer.h"
#include "platform/report/exportacao.h"
#include "platform/report/visualizador.h"
#include "platform/ui/donojanela.h"
#include "reports/acessodesigner.h"
#include "reports/controladorrelatorio.h"
#include "store/configuracao.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/janelasfluxo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace {
// Geometry of the form as designed (the kinds without charts change some).
constexpr int kLargura = 640;
// This height and the two exam-data sizes below are defaults: Posiciona uses them when the model's
// own value is zero or less. The remaining heights are fixed.
constexpr int kAlturaItens = 268;
constexpr int kLarguraDados = 608;
constexpr int kAlturaDados = 150;
constexpr int kAlturaGraficos = 150;
constexpr int kAlturaOpcoes = 52;
constexpr int kAlturaBotoes = 34;

// Places the box at fixed coordinates inside its parent, with no layout. The object name repeats
// the member's name, so the widget can be found by it.
QCheckBox* Caixa(QWidget* pai, const char* nome, const QString& legenda, int x, int y, int largura = 150)
{
    auto* c = new QCheckBox(legenda, pai);
    c->setObjectName(QLatin1String(nome));
    c->setGeometry(x, y, largura, 22);
    return c;
}

// The line runs from 22 to 142, inside the 150 high exam-data group.
QFrame* Linha(QWidget* pai, const char* nome, int x)
{
    auto* f = new QFrame(pai);
    f->setObjectName(QLatin1String(nome));
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(x, 22, 2, 120);
    return f;
}

// No geometry is given because the row's layout places the buttons. With auto-default off, Enter
// does not press one by accident.
QPushButton* Botao(QWidget* pai, const char* nome, const QString& legenda)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

// Only the tick is read back; visibility and enabling are decided by the model. A hidden or
// disabled box still reports its tick.
void LeCaixa(const QCheckBox* c, TEstadoCaixa& e)
{
    e.marcada = c->isChecked();
}

// The tick is set even when the box is hidden or disabled, so a later LeTela returns the same
// value and does not lose it.
void MostraCaixa(QCheckBox* c, const TEstadoCaixa& e)
{
    c->setChecked(e.marcada);
    c->setVisible(e.visivel);
    c->setEnabled(e.habilitada);
}

void MostraBotao(QPushButton* b, const TEstadoBotao& e)
{
    b->setVisible(e.visivel);
    b->setEnabled(e.habilitado);
}

// Hiding or disabling the group box takes its radio buttons along, so they need no state of their
// own.
void MostraEscolha(QGroupBox* g, QButtonGroup* grupo, const TEstadoEscolha& e)
{
    // An index with no button, such as a negative one or one past the last item, leaves the
    // present choice as it is.
    if (QAbstractButton* b = grupo->button(e.indice))
        b->setChecked(true);
    g->setVisible(e.visivel);
    g->setEnabled(e.habilitada);
}
} // namespace

// The previous options pointer is saved here, before the body replaces it, so the destructor can
// put it back. The body creates all widgets before its closing MostraTela, which uses them without
// null checks.
TpFrmConfiguracoesRelatorio::TpFrmConfiguracoesRelatorio(QWidget* pai) : QDialog(pai), m_anterior(pOpcoesRelatorio)
{
    setObjectName(QStringLiteral("pFrmConfiguracoesRelatorio"));
    setWindowTitle(QStringLiteral("Configuração do Relatório"));

    pGroupBoxItensDoRelatorio = new QGroupBox(QStringLiteral("Opções para o Relatório"), this);
    pGroupBoxItensDoRelatorio->setObjectName(QStringLiteral("pGroupBoxItensDoRelatorio"));
    pGroupBoxDadosDoExame = new QGroupBox(QStringLiteral("Dados do Exame"), pGroupBoxItensDoRelatorio);
    pGroupBoxDadosDoExame->setObjectName(QStringLiteral("pGroupBoxDadosDoExame"));
    QWidget* d = pGroupBoxDadosDoExame;
    // Three columns start at x 15, 305 and 495, divided by lines at 292 and 480. Rows are 24
    // apart, so boxes 22 high leave 2 between them. Posiciona may later move the first three
    // boxes.
    pCheckBoxImprimeDadosExame = Caixa(d, "pCheckBoxImprimeDadosExame", QStringLiteral("Dados do Exame"), 15, 24);
    pCheckBoxImprimeLaudo = Caixa(d, "pCheckBoxImprimeLaudo", QStringLiteral("Laudo"), 15, 48);
    pCheckBoxImprimeMedidas = Caixa(d, "pCheckBoxImprimeMedidas", QStringLiteral("Medidas"), 15, 72);
    // Narrowed to 130 so that it ends at 145, before the companion box at 150 on the same row.
    pCheckBoxImprimeEstatisticasTotal =
        Caixa(d, "pCheckBoxImprimeEstatisticasTotal", QStringLiteral("Estatísticas Total"), 15, 96, 130);
    pCheckBoxEstatisticasImprimeTotalEPeriodos =
        Caixa(d, "pCheckBoxEstatisticasImprimeTotalEPeriodos", QStringLiteral("Total e Períodos"), 150, 96, 130);
    Shape1 = Linha(d, "Shape1", 292);
    pCheckBoxImprimeEstatisticasResumida = Caixa(d, "pCheckBoxImprimeEstatisticasResumida",
                                                 QStringLiteral("Resumo das Estatísticas"), 305, 24, 170);
    pCheckBoxResumo = Caixa(d, "pCheckBoxResumo", QStringLiteral("Resumo Exame"), 305, 48);
    pCheckBoxDescenso = Caixa(d, "pCheckBoxDescenso", QStringLiteral("Descenso/Ascensão"), 305, 72, 170);
    pCheckBoxMediaHoraria = Caixa(d, "pCheckBoxMediaHoraria", QStringLiteral("Média Horária"), 305, 96);
    Shape2 = Linha(d, "Shape2", 480);
    pCheckBoxIARA = Caixa(d, "pCheckBoxIARA", QStringLiteral("IARA"), 495, 24, 100);
    pCheckBoxEvolucao = Caixa(d, "pCheckBoxEvolucao", QStringLiteral("Evolução"), 495, 48, 100);
    pRadioGroupTodasMedidas =
        GrupoEscolha(pGroupBoxItensDoRelatorio, "pRadioGroupTodasMedidas", QStringLiteral("Quais Medidas Imprimir ?"),
                     {QStringLiteral("Somente Medidas Válidas"), QStringLiteral("Imprimir todas as medidas do exame")},
                     m_todasMedidas);
    // With the default sizes the exam-data group ends at 20 + 150 = 170, so this one starts 10
    // below it and ends at 258, inside the 268 high outer group.
    pRadioGroupTodasMedidas->setGeometry(8, 180, 300, 78);

    pGroupBoxGraficos = new QGroupBox(QStringLiteral("Gráficos do Exame"), this);
    pGroupBoxGraficos->setObjectName(QStringLiteral("pGroupBoxGraficos"));
    QWidget* g = pGroupBoxGraficos;
    // Each row pairs a total with its "Total e Períodos" box. Rows are 30 apart; the last starts
    // at 114 and ends at 136, inside the 150 high group.
    pCheckBoxImprimeTendenciasTotal =
        Caixa(g, "pCheckBoxImprimeTendenciasTotal", QStringLiteral("Tendências Total"), 15, 24, 170);
    pCheckBoxImprimeTendenciasTotalEPeriodos =
        Caixa(g, "pCheckBoxImprimeTendenciasTotalEPeriodos", QStringLiteral("Total e Períodos"), 180, 24, 120);
    pCheckBoxImprimeCorrelacaoTotal =
        Caixa(g, "pCheckBoxImprimeCorrelacaoTotal", QStringLiteral("Correlação Total"), 15, 54, 170);
    pCheckBoxImprimeCorrelacaoTotalEPeriodos =
        Caixa(g, "pCheckBoxImprimeCorrelacaoTotalEPeriodos", QStringLiteral("Total e Períodos"), 180, 54, 120);
    pCheckBoxImprimeHistogramasTotal =
        Caixa(g, "pCheckBoxImprimeHistogramasTotal", QStringLiteral("Histogramas Total"), 15, 84, 170);
    pCheckBoxImprimeHistogramasTotalEPeriodos =
        Caixa(g, "pCheckBoxImprimeHistogramasTotalEPeriodos", QStringLiteral("Total e Períodos"), 180, 84, 120);
    pCheckBoxImprimeCargasPressoricasTotal = Caixa(g, "pCheckBoxImprimeCargasPressoricasTotal",
                                                   QStringLiteral("Distrib. Percentual Total"), 15, 114, 170);
    pCheckBoxImprimeCargasPressoricasTotalEPeriodos = Caixa(g, "pCheckBoxImprimeCargasPressoricasTotalEPeriodos",
                                                            QStringLiteral("Total e Períodos"), 180, 114, 120);
    pRadioGroupGraficosHachurados =
        GrupoEscolha(g, "pRadioGroupGraficosHachurados", QStringLiteral("Imprimir Gráficos ?"),
                     {QStringLiteral("Sólidos"), QStringLiteral("Hachurados")}, m_hachurados);
    // The two choices stand side by side: this one ends at 304 + 120 = 424, the next starts at 430
    // and ends at 616, inside the 624 wide group.
    pRadioGroupGraficosHachurados->setGeometry(304, 18, 120, 78);
    pRadioImprimirAbaixoLimites =
        GrupoEscolha(g, "pRadioImprimirAbaixoLimites", QStringLiteral("Imprimir Abaixo dos Limites ?"),
                     {QStringLiteral("Não"), QStringLiteral("Sim")}, m_abaixoLimites);
    pRadioImprimirAbaixoLimites->setGeometry(430, 18, 186, 78);

    pGroupBoxOpcoes = new QGroupBox(QStringLiteral("Opções"), this);
    pGroupBoxOpcoes->setObjectName(QStringLiteral("pGroupBoxOpcoes"));
    pCheckBoxImprimeAssinatura = Caixa(pGroupBoxOpcoes, "pCheckBoxImprimeAssinatura",
                                       QStringLiteral("Imprimir Assinatura Digitalizada"), 15, 22, 300);

    // The buttons share one widget so that Posiciona can place the row as a whole. A layout gives
    // hidden buttons no room, so the visible ones fill the width for each kind of report.
    m_botoes = new QWidget(this);
    auto* lb = new QHBoxLayout(m_botoes);
    lb->setContentsMargins(0, 0, 0, 0);
    pBtn_Visualizar = Botao(m_botoes, "pBtn_Visualizar", QStringLiteral("Visualizar"));
    pBotaoUmaPagina = Botao(m_botoes, "pBotaoUmaPagina", QStringLiteral("Visualizar Resumo"));
    pBotaoRelatorioPadrao = Botao(m_botoes, "pBotaoRelatorioPadrao", QStringLiteral("Relatório Padrão"));
    pBtn_Imprimir = Botao(m_botoes, "pBtn_Imprimir", QStringLiteral("Imprimir"));
    pBtn_Cancelar = Botao(m_botoes, "pBtn_Cancelar", QStringLiteral("Cancelar"));
    pBotaoEnviaTelemedicina = Botao(m_botoes, "pBotaoEnviaTelemedicina", QStringLiteral("Enviar"));
    pButtonEnviaDicom = Botao(m_botoes, "pButtonEnviaDicom", QStringLiteral("Enviar DICOM"));
    // The order in this list is the order from left to right.
    for (QPushButton* b : {pBtn_Visualizar, pBotaoUmaPagina, pBotaoRelatorioPadrao, pBtn_Imprimir, pBtn_Cancelar,
                           pBotaoEnviaTelemedicina, pButtonEnviaDicom})
        lb->addWidget(b);

    Pnl_Aguarde = new QLabel(QStringLiteral("Aguarde Carregando 0%"), this);
    Pnl_Aguarde->setObjectName(QStringLiteral("Pnl_Aguarde"));
    Pnl_Aguarde->setAlignment(Qt::AlignCenter);
    Pnl_Aguarde->setFrameShape(QFrame::Panel);
    Pnl_Aguarde->setFrameShadow(QFrame::Raised);
    // The panel lies over other controls; without its own background they would show through the
    // text.
    Pnl_Aguarde->setAutoFillBackground(true);
    QFont f = Pnl_Aguarde->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    Pnl_Aguarde->setFont(f);
    Pnl_Aguarde->hide();

    // These handlers are connected bare because Produz already catches build errors through
    // Executa, and cancelling only closes the dialog.
    connect(pBtn_Visualizar, &QPushButton::clicked, this, &TpFrmConfiguracoesRelatorio::pBtn_VisualizarClick);
    connect(pBotaoUmaPagina, &QPushButton::clicked, this, &TpFrmConfiguracoesRelatorio::pBotaoUmaPaginaClick);
    connect(pBtn_Imprimir, &QPushButton::clicked, this, &TpFrmConfiguracoesRelatorio::pBtn_ImprimirClick);
    connect(pBtn_Cancelar, &QPushButton::clicked, this, &TpFrmConfiguracoesRelatorio::pBtn_CancelarClick);
    // The sends write files and reach their peers.
    connect(pBotaoRelatorioPadrao, &QPushButton::clicked, this, SobGuarda([this] { pBotaoRelatorioPadraoClick(); }));
    connect(pBotaoEnviaTelemedicina, &QPushButton::clicked, this,
            SobGuarda([this] { pBotaoEnviaTelemedicinaClick(); }));
    connect(pButtonEnviaDicom, &QPushButton::clicked, this, SobGuarda([this] { pButtonEnviaDicomClick(); }));
    // F12 whatever control has the focus.
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setContext(Qt::WindowShortcut);
    connect(f12, &QShortcut::activated, this, [this] { FormKeyDown(Qt::Key_F12); });

    // From here on, code that reads the global pointer sees this dialog's options. The dialog also
    // gives itself to the model as the waiting panel, before the controller first receives that
    // model.
    pOpcoesRelatorio = &m_opcoes;
    m_opcoes.Pnl_Aguarde = this;
    if (pControladorRelatorio)
        pControladorRelatorio->IniciaOpcoesRelatorio(m_opcoes);
    // Without a controller this shows the model's own initial values.
    MostraTela();
}

TpFrmConfiguracoesRelatorio::~TpFrmConfiguracoesRelatorio()
{
    // Restored only while the pointer is still this dialog's. With a second dialog opened over a
    // first, closing the second gives the pointer back to the first one's options, and closing the
    // first gives back what was there before.
    if (pOpcoesRelatorio == &m_opcoes)
        pOpcoesRelatorio = m_anterior;
}

// Fills 'grupo' with a button group owned by the new box. No radio button is ticked here; the
// first choice comes from MostraTela.
QGroupBox* TpFrmConfiguracoesRelatorio::GrupoEscolha(QWidget* pai, const char* nome, const QString& titulo,
                                                     const QStringList& itens, QButtonGroup*& grupo)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    auto* l = new QVBoxLayout(g);
    grupo = new QButtonGroup(g);
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], g);
        // The button's id is its position in 'itens', the same number the model keeps as the
        // chosen index, so reordering the items changes what a stored index means.
        grupo->addButton(r, i);
        l->addWidget(r);
    }
    return g;
}

// Each check box with the state of the options model it shows.
std::vector<std::pair<QCheckBox*, TEstadoCaixa*>> TpFrmConfiguracoesRelatorio::Caixas()
{
    // LeTela and MostraTela both walk this table, so a new check box needs a row here or it is
    // neither shown nor read. The pointers lead into m_opcoes and are good only as long as the
    // dialog.
    TOpcoesRelatorio& o = m_opcoes;
    return {
        {pCheckBoxImprimeDadosExame, &o.pCheckBoxImprimeDadosExame},
        {pCheckBoxImprimeLaudo, &o.pCheckBoxImprimeLaudo},
        {pCheckBoxImprimeMedidas, &o.pCheckBoxImprimeMedidas},
        {pCheckBoxImprimeEstatisticasTotal, &o.pCheckBoxImprimeEstatisticasTotal},
        {pCheckBoxEstatisticasImprimeTotalEPeriodos, &o.pCheckBoxEstatisticasImprimeTotalEPeriodos},
        {pCheckBoxImprimeEstatisticasResumida, &o.pCheckBoxImprimeEstatisticasResumida},
        {pCheckBoxResumo, &o.pCheckBoxResumo},
        {pCheckBoxDescenso, &o.pCheckBoxDescenso},
        {pCheckBoxMediaHoraria, &o.pCheckBoxMediaHoraria},
        {pCheckBoxIARA, &o.pCheckBoxIARA},
        {pCheckBoxEvolucao, &o.pCheckBoxEvolucao},
        {pCheckBoxImprimeTendenciasTotal, &o.pCheckBoxImprimeTendenciasTotal},
        {pCheckBoxImprimeTendenciasTotalEPeriodos, &o.pCheckBoxImprimeTendenciasTotalEPeriodos},
        {pCheckBoxImprimeCorrelacaoTotal, &o.pCheckBoxImprimeCorrelacaoTotal},
        {pCheckBoxImprimeCorrelacaoTotalEPeriodos, &o.pCheckBoxImprimeCorrelacaoTotalEPeriodos},
        {pCheckBoxImprimeHistogramasTotal, &o.pCheckBoxImprimeHistogramasTotal},
        {pCheckBoxImprimeHistogramasTotalEPeriodos, &o.pCheckBoxImprimeHistogramasTotalEPeriodos},
        {pCheckBoxImprimeCargasPressoricasTotal, &o.pCheckBoxImprimeCargasPressoricasTotal},
        {pCheckBoxImprimeCargasPressoricasTotalEPeriodos, &o.pCheckBoxImprimeCargasPressoricasTotalEPeriodos},
        {pCheckBoxImprimeAssinatura, &o.pCheckBoxImprimeAssinatura}};
}

void TpFrmConfiguracoesRelatorio::LeTela()
{
    TOpcoesRelatorio& o = m_opcoes;
    for (const auto& [caixa, estado] : Caixas())
        LeCaixa(caixa, *estado);
    // checkedId() is -1 when nothing is ticked; max turns that into 0, the first item.
    o.pRadioGroupTodasMedidas.indice = std::max(0, m_todasMedidas->checkedId());
    o.pRadioGroupGraficosHachurados.indice = std::max(0, m_hachurados->checkedId());
    o.pRadioImprimirAbaixoLimites.indice = std::max(0, m_abaixoLimites->checkedId());
}

// Overwrites the widgets with the model, including ticks the user has made since the last LeTela.
// A handler that wants to keep them must call LeTela first.
void TpFrmConfiguracoesRelatorio::MostraTela()
{
    const TOpcoesRelatorio& o = m_opcoes;
    for (const auto& [caixa, estado] : Caixas())
        MostraCaixa(caixa, *estado);
    MostraEscolha(pRadioGroupTodasMedidas, m_todasMedidas, o.pRadioGroupTodasMedidas);
    MostraEscolha(pRadioGroupGraficosHachurados, m_hachurados, o.pRadioGroupGraficosHachurados);
    MostraEscolha(pRadioImprimirAbaixoLimites, m_abaixoLimites, o.pRadioImprimirAbaixoLimites);
    Shape1->setVisible(o.Shape1Visivel);
    Shape2->setVisible(o.Shape2Visivel);
    pGroupBoxGraficos->setVisible(o.pGroupBoxGraficosVisivel);
    pGroupBoxDadosDoExame->setTitle(o.LegendaGrupoDadosExame);
    pCheckBoxImprimeMedidas->setText(o.LegendaMedidas);
    MostraBotao(pBtn_Visualizar, o.pBtn_Visualizar);
    MostraBotao(pBotaoUmaPagina, o.pBotaoUmaPagina);
    MostraBotao(pBotaoRelatorioPadrao, o.pBotaoRelatorioPadrao);
    MostraBotao(pBtn_Imprimir, o.pBtn_Imprimir);
    MostraBotao(pBtn_Cancelar, o.pBtn_Cancelar);
    MostraBotao(pBotaoEnviaTelemedicina, o.pBotaoEnviaTelemedicina);
    MostraBotao(pButtonEnviaDicom, o.pButtonEnviaDicom);
    // Comes last because the positions depend on the same model, such as whether the charts group
    // is shown.
    Posiciona();
}

// Stacks the groups downwards, with y as the next free top. With default sizes and charts, the
// charts start at 8 + 268 + 6 = 282, the options at 438 and the buttons at 498, and y ends at 540.
// Without charts the options move up to 282 and y ends at 384.
void TpFrmConfiguracoesRelatorio::Posiciona()
{
    const TOpcoesRelatorio& o = m_opcoes;
    const int alturaItens = o.AlturaGrupoItens > 0 ? o.AlturaGrupoItens : kAlturaItens;
    pGroupBoxItensDoRelatorio->setGeometry(8, 8, kLargura - 16, alturaItens);
    pGroupBoxDadosDoExame->setGeometry(8, 20, o.LarguraGrupoDadosExame > 0 ? o.LarguraGrupoDadosExame : kLarguraDados,
                                       o.AlturaGrupoDadosExame > 0 ? o.AlturaGrupoDadosExame : kAlturaDados);
    const auto posiciona = [](QCheckBox* c, const TPosicaoCaixa& p) {
        // A negative x means the model has no position for this box: it stays where it is, and its
        // y is ignored.
        if (p.x >= 0)
            c->move(p.x, p.y);
    };
    posiciona(pCheckBoxImprimeDadosExame, o.PosicaoDadosExame);
    posiciona(pCheckBoxImprimeLaudo, o.PosicaoLaudo);
    posiciona(pCheckBoxImprimeMedidas, o.PosicaoMedidas);
    int y = 8 + alturaItens + 6;
    if (o.pGroupBoxGraficosVisivel) {
        pGroupBoxGraficos->setGeometry(8, y, kLargura - 16, kAlturaGraficos);
        y += kAlturaGraficos + 6;
    }
    pGroupBoxOpcoes->setGeometry(8, y, kLargura - 16, kAlturaOpcoes);
    y += kAlturaOpcoes + 8;
    m_botoes->setGeometry(8, y, kLargura - 16, kAlturaBotoes);
    y += kAlturaBotoes + 8;
    // The model's height can enlarge the dialog but not cut off the buttons: with y at 540, a
    // value of 500 still gives 540 and 600 gives 600.
    const int altura = o.AlturaDialogo > 0 ? std::max(o.AlturaDialogo, y) : y;
    setFixedSize(kLargura, altura);
    // Centres the 340 by 60 panel: at 640 by 540 its corner is at 150, 240.
    Pnl_Aguarde->setGeometry(kLargura / 2 - 170, altura / 2 - 30, 340, 60);
}

void TpFrmConfiguracoesRelatorio::AjustaLegenda(const QString& legenda)
{
    Pnl_Aguarde->setText(legenda);
}

QString TpFrmConfiguracoesRelatorio::Legenda() const
{
    return Pnl_Aguarde->text();
}

void TpFrmConfiguracoesRelatorio::Mostra(bool visivel)
{
    Pnl_Aguarde->setVisible(visivel);
    // Raised each time it is shown, because a sibling widget may lie above it.
    if (visivel)
        Pnl_Aguarde->raise();
}

void TpFrmConfiguracoesRelatorio::Repinta()
{
    // repaint() draws at once, where update() would wait for the event loop, which does not run
    // during a build on this thread.
    Pnl_Aguarde->repaint();
}

void TpFrmConfiguracoesRelatorio::AjustaFiltrosExportacao()
{
    // Worked out again for each preview, so the patterns belong to the report about to be shown.
    if (pControladorRelatorio)
        pControladorRelatorio->PadroesExportacao = TControladorRelatorio::MontaPadroesExportacao();
}

namespace {
// A build error: the program's error box; the dialog stays as it is.
template <class F>
bool Executa(F f)
{
    // Only exceptions derived from std::exception become a message box and a false result;
    // anything else passes through to the caller.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        MostraExcecao(e);
        return false;
    }
}
} // namespace

// The three ways of producing the report: buttons off, the waiting panel,
// the build; the dialog closes only when it went through.
void TpFrmConfiguracoesRelatorio::Produz(bool repinta, bool filtros, const std::function<void()>& acao)
{
    // 'repinta' draws the waiting panel at once, and 'filtros' renews the export patterns, which
    // the two previews ask for and printing does not. Without a controller nothing is touched.
    if (!pControladorRelatorio)
        return;
    // Only the widgets are disabled, not their states in m_opcoes, so a MostraTela call would set
    // both again from the model.
    pBtn_Visualizar->setEnabled(false);
    pBtn_Imprimir->setEnabled(false);
    AjustaLegenda(QStringLiteral("Aguarde. Carregando... 0%"));
    Mostra(true);
    if (repinta)
        Repinta();
    if (filtros)
        AjustaFiltrosExportacao();
    // The build takes its choices from m_opcoes, so the ticks must be in the model before 'acao'
    // runs.
    LeTela();
    if (!Executa(acao))
        return;
    Mostra(false);
    // Lets the pending events through, so the hidden panel is gone from the screen before the
    // dialog closes.
    QApplication::processEvents();
    accept();
}

void TpFrmConfiguracoesRelatorio::pBtn_VisualizarClick()
{
    Produz(true, true, [] { pControladorRelatorio->Visualiza(false); });
}

void TpFrmConfiguracoesRelatorio::pBotaoUmaPaginaClick()
{
    // Takes the same path as pBtn_VisualizarClick with the flag turned on, and leaves the panel to
    // be painted in the normal way.
    Produz(false, true, [] { pControladorRelatorio->Visualiza(true); });
}

void TpFrmConfiguracoesRelatorio::pBtn_ImprimirClick()
{
    Produz(false, false, [] { pControladorRelatorio->Imprime(); });
}

void TpFrmConfiguracoesRelatorio::pBtn_CancelarClick()
{
    reject();
}

void TpFrmConfiguracoesRelatorio::pBotaoRelatorioPadraoClick()
{
    if (!pControladorRelatorio)
        return;
    // Reading first means that whatever CarregaOpcoesPadrao leaves alone keeps the user's present
    // choice when MostraTela redraws the widgets.
    LeTela();
    pControladorRelatorio->CarregaOpcoesPadrao();
    MostraTela();
}

void TpFrmConfiguracoesRelatorio::pBotaoEnviaTelemedicinaClick()
{
    if (!pControladorRelatorio)
        return;
    pBotaoEnviaTelemedicina->setEnabled(false);
    // Switched off in the model as well as on the button, so a later MostraTela does not enable it
    // again.
    m_opcoes.pBotaoEnviaTelemedicina.habilitado = false;
    LeTela();
    // Closing is left to the controller, which receives accept() as a callback. The callback holds
    // this dialog's pointer, so it may run only while the dialog exists.
    pControladorRelatorio->EnviaLaudoTelemedicina([this] { accept(); });
}

void TpFrmConfiguracoesRelatorio::pButtonEnviaDicomClick()
{
    if (!pControladorRelatorio)
        return;
    // The current ticks go into the model before the send starts; here too the dialog closes
    // through the callback.
    LeTela();
    pControladorRelatorio->EnviaExameDicom([this] { accept(); });
}

void TpFrmConfiguracoesRelatorio::FormKeyDown(int tecla)
{
    if (tecla != Qt::Key_F12 || !pControladorRelatorio)
        return;
    LeTela();
    // The result is ignored on purpose of staying open: after F12 the dialog remains whether the
    // template editing succeeded or raised an error.
    Executa([] { pControladorRelatorio->EditaModelo(); });
}

// ------------------------------------------------------------------ program

namespace {
// The report production as the exam controller asks for it.
class TRelatoriosJanelas : public TRelatoriosFluxo {
public:
    void ImprimeDiario(int tipo, const QByteArray& diario) override
    {
        // Only kind 1 becomes true; any other number is treated as the other diary.
        if (pControladorRelatorio)
            pControladorRelatorio->ImprimeDiario(tipo == 1, diario);
    }
    void AbreOpcoesRelatorio() override
    {
        if (!pControladorRelatorio)
            return;
        // The dialog has to come first: its constructor points pOpcoesRelatorio at its own model
        // before the controller adjusts the options.
        TpFrmConfiguracoesRelatorio dialogo(JanelaDona());
        pControladorRelatorio->AjustaOpcoesRelatorio();
        // With no program object or no configuration the box keeps the state the controller gave
        // it. When PegaTelemedicina() is 1 it is locked, but its tick stays as it was.
        const TConfiguracao* c = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
        if (c && c->PegaTelemedicina() == 1)
            dialogo.Opcoes().pCheckBoxImprimeDadosExame.habilitada = false;
        // The constructor drew the model before these adjustments, so it is drawn again before the
        // dialog opens.
        dialogo.MostraTela();
        dialogo.exec();
    }
};

TAcessoDesignerInstalacao& AcessoDesigner()
{
    // Created on first use and kept until the program ends, so the address given to the controller
    // stays good.
    static TAcessoDesignerInstalacao acesso;
    return acesso;
}
} // namespace

// Call this after the controllers have been created: one that is still null is skipped, and
// nothing here tries again later. The static object outlives the call because the exam controller
// is given its address.
void RegistraJanelasRelatorio()
{
    static TRelatoriosJanelas relatorios;
    if (pControladorExame)
        pControladorExame->AjustaRelatorios(&relatorios);
    if (!pControladorRelatorio)
        return;
    TJanelasRelatorio janelas;
    janelas.Visualiza = [](const TRelatorio& relatorio, const TPadroesExportacao& padroes) {
        // The options dialog closes once the preview is up: the preview
        // belongs to the dialog's owner. From a resident dialog ("Ambiente")
        // it stays that dialog's, so it can be used while that one is open.
        QWidget* dono = JanelaDona();
        if (qobject_cast<TpFrmConfiguracoesRelatorio*>(dono))
            dono = dono->parentWidget();
        // The preview window is created first and then receives the export folder, name and dialog
        // choice, since they are set on the window itself.
        TJanelaVisualizacao* janela = MostraRelatorio(relatorio, dono);
        janela->AjustaPadroesExportacao(padroes.pasta, padroes.nome, padroes.mostraDialogo);
    };
    janelas.Imprime = [](const TRelatorio& relatorio) {
        // The document is prepared before the printer is chosen, so an error in preparing it comes
        // up before the print dialog opens. Cancelling that dialog simply returns without raising
        // anything.
        const TDocumentoPronto documento = relatorio.Prepara();
        QPrinter impressora(QPrinter::HighResolution);
        QPrintDialog dialogo(&impressora, JanelaDona());
        if (dialogo.exec() == QDialog::Accepted)
            exportacao::Imprime(documento, impressora);
    };
    janelas.PedeAcessoDesigner = [](const QString& usuario) -> std::optional<std::pair<QString, QString>> {
        TDialogoAcessoDesigner login(usuario, JanelaDona());
        // An empty result means the login was cancelled, which the caller can tell apart from a
        // pair of entered values.
        if (login.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair{login.Usuario(), login.Senha()};
    };
    janelas.AbreDesigner = [](TRelatorio& relatorio, const QString& caminho) {
        // exec() returns only when the designer closes, so the report reference is in use just for
        // the length of this call.
        TJanelaDesigner designer(relatorio, caminho, JanelaDona());
        designer.exec();
    };
    // The callbacks are moved into the controller, so 'janelas' must be complete by this line and
    // is not used afterwards.
    pControladorRelatorio->AjustaJanelas(std::move(janelas));
    pControladorRelatorio->AjustaAcessoDesigner(&AcessoDesigner());
}
