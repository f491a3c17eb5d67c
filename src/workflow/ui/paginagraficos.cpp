/*
 * Shows the exam's chart models as widgets and turns mouse and key input into calls on the exam
 * controller and the main window. The charts page makes one view for each model it shows and finds
 * it again by the model's address. A first build, or a rebuild when other models are handed in,
 * creates the widgets and puts handlers into the models; those handlers must be cleared before the
 * page or its models are given up. Chart groups live in a central stack while thumbnails are on
 * and in named tab sheets while they are off. Resizing and showing lead to one layout routine that
 * places the thumbnails first and the groups after. The evolution page at the end does the same
 * for a single chart with captions laid over it.
 */
#include "workflow/ui/paginagraficos.h"

#include "exam/examemrpa.h"
#include "platform/chart/visaografico.h"
#include "platform/guarda.h"
#include "settings/controladorlogin.h"
#include "store/configuracao.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/graficosexame.h"
#include "workflow/layoutanalise.h"
#include "workflow/ui/barraexame.h"
#include "workflow/ui/moldurafluxo.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Own sheet of each chart group when thumbnails are off (group 6 IARA is
// an analysis page).
const char* const kFolhas[6] = {"suiTabSheetTendencias", "suiTabSheetCorrelacao", "suiTabSheetHistogramas",
                                "suiTabSheetCargas",     "pTabShetMediaHoraria_Graficos", "pTabSheetIARA"};

// Asks the controller's charts, or the empty reserve set, so the answer is available to code that
// has no page at hand.
bool MostrarMiniaturas() { return GraficosDaJanela().PegaMostrarMiniaturas(); }

// The label gets its natural size at once because many of these are in no layout and are placed by
// hand later. Tamanhos measures them again once their texts have changed.
QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->adjustSize();
    return l;
}

// Takes over the content, which may come without a parent; from then on the box deletes it. The
// 2-pixel margin is also the base value LeiauteTendencias adds to when the legend needs more room.
QGroupBox* Caixa(QWidget* pai, const char* nome, const QString& titulo, QWidget* conteudo)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(2, 2, 2, 2);
    conteudo->setParent(g);
    l->addWidget(conteudo);
    return g;
}

// Used to tell whether the list has changed, and to carry the names over a rebuild that deletes
// the combo.
QStringList ItensCombo(const QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// Sizes come back in the order of the labels, so index i of the result belongs to label i.
// Measuring again is needed because texts such as the quadrant values change after the labels are
// made.
std::array<QSize, 4> Tamanhos(const std::array<QLabel*, 4>& rotulos)
{
    std::array<QSize, 4> r;
    for (size_t i = 0; i < 4; ++i) {
        rotulos[i]->adjustSize();
        r[i] = rotulos[i]->size();
    }
    return r;
}
} // namespace

// The reserve is a single object kept until the program ends, so references to it stay valid. Its
// address differs from that of a controller's charts, and AtualizaGraficos relies on such a
// difference to notice that it must rebuild.
TGraficosExame& GraficosDaJanela()
{
    // Without an exam controller (a window alone) the page shows charts
    // of its own that stay empty.
    static TGraficosExame reserva;
    return pControladorExame ? pControladorExame->Graficos : reserva;
}

// Takes a fresh snapshot for the key table, so the decision itself needs no globals. A missing
// object gives a neutral value: screen state 0, exam type -1, no permission and zero valid
// readings.
TEstadoTeclas EstadoTeclasAtual(const QWidget* janela)
{
    TEstadoTeclas e;
    e.estadoTela = pJanelaFluxo ? pJanelaFluxo->EstadoTela() : 0;
    const QWidget* painel = janela ? janela->findChild<QWidget*>(QStringLiteral("suiPanelMedidas")) : nullptr;
    // isVisible is false when an ancestor is hidden too, so a panel on a screen that is not shown
    // does not count.
    e.painelExameVisivel = painel && painel->isVisible();
    e.mostrarMiniaturas = MostrarMiniaturas();
    e.podeVerMedidas = pControladorDeLogin && pControladorDeLogin->PegaPermissaoVisualizarMedidas();
    e.tipoExame = pSolvira ? pSolvira->PegaTipoExameAtual() : -1;
    e.iaraHabilitado = pControladorExame && pControladorExame->IARAPermitido;
    e.totalMedidasValidas = pControladorExame ? pControladorExame->PegaTotalMedidasValidas() : 0;
    return e;
}

// ------------------------------------------------------------------ charts page

TPaginaGraficos::TPaginaGraficos(TMolduraFluxo& moldura, TGraficosExame& graficos, QWidget* pai)
    : QWidget(pai), m_moldura(moldura), m_g(&graficos)
{
    setObjectName(QStringLiteral("TPaginaGraficos"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    pTimerMostraPopupGrafico = new QTimer(this);
    pTimerMostraPopupGrafico->setObjectName(QStringLiteral("pTimerMostraPopupGrafico"));
    // The pointer has to rest for half a second. Paira restarts the wait: with moves at 0 and 200
    // ms near a point, the pop-up comes at 700 ms.
    pTimerMostraPopupGrafico->setInterval(500);
    pTimerMostraPopupGrafico->setSingleShot(true);
    connect(pTimerMostraPopupGrafico, &QTimer::timeout, this, &TPaginaGraficos::MostraPopup);
    // "Exame" (button and menu item) opens the analysis.
    for (const char* nome : {"pBotaoAnalisarExame", "pMenuItemVisualizarMedidas"})
        moldura.LigaAcao(nome, [] {
            // Tested when the action fires, not when it is connected, since the window may not
            // exist at either moment.
            if (pJanelaFluxo)
                pJanelaFluxo->AjustaEstadoTela(estados::Analise);
        });
    Constroi();
    // A filter on the application sees the events of widgets outside the page, which is how a key
    // typed in another control of the window reaches TrataTecla. It goes in last, when the groups
    // and legend that the filter touches exist.
    qApp->installEventFilter(this);
}

// Runs once from the constructor and again from AtualizaGraficos when the models change. It
// expects the previous groups and content to be deleted already, and registers its controls under
// the same names each time.
void TPaginaGraficos::Constroi()
{
    TMolduraFluxo& moldura = m_moldura;
    TGraficosExame& graficos = G();
    // On a rebuild these pointers name views deleted with their parents; keeping them would let
    // ViewDe read freed memory.
    m_visoes.clear();
    m_conteudo = new QWidget(this);
    layout()->addWidget(m_conteudo);
    auto* l = new QVBoxLayout(m_conteudo);
    l->setContentsMargins(0, 0, 0, 0);
    auto* topo = new QHBoxLayout;
    pLabelEstatisticasPeriodoGraficos = Rotulo(m_conteudo, "pLabelEstatisticasPeriodoGraficos", QString());
    moldura.RegistraControle("pLabelEstatisticasPeriodoGraficos", pLabelEstatisticasPeriodoGraficos);
    pComboBoxPeriodos = new QComboBox(m_conteudo);
    moldura.RegistraControle("pComboBoxPeriodos", pComboBoxPeriodos);
    pComboBoxPeriodos->setMinimumWidth(200);
    topo->addWidget(pLabelEstatisticasPeriodoGraficos, 1);
    topo->addWidget(pComboBoxPeriodos);
    l->addLayout(topo);
    // activated comes only from a choice by the user. AjustaPeriodosGraficos can therefore set the
    // index from code without asking the controller to redraw, which could otherwise lead back
    // here.
    connect(pComboBoxPeriodos, &QComboBox::activated, this, [] {
        ExecutaComando([] {
            if (pControladorExame)
                pControladorExame->MostraGraficos();
        });
    });

    // Thumbnails around the central panel.
    pPanelGraficosThumb = new QWidget(m_conteudo);
    pPanelGraficosThumb->setObjectName(QStringLiteral("pPanelGraficosThumb"));
    auto* lt = new QVBoxLayout(pPanelGraficosThumb);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->setSpacing(0);
    pPanelMiniaturaSuperior = new QWidget(pPanelGraficosThumb);
    pPanelMiniaturaSuperior->setObjectName(QStringLiteral("pPanelMiniaturaSuperior"));
    pPanelGraficosCentro = new QStackedWidget(pPanelGraficosThumb);
    pPanelGraficosCentro->setObjectName(QStringLiteral("pPanelGraficosCentro"));
    pPanelMiniaturaInferior = new QWidget(pPanelGraficosThumb);
    pPanelMiniaturaInferior->setObjectName(QStringLiteral("pPanelMiniaturaInferior"));
    lt->addWidget(pPanelMiniaturaSuperior);
    lt->addWidget(pPanelGraficosCentro, 1);
    lt->addWidget(pPanelMiniaturaInferior);
    l->addWidget(pPanelGraficosThumb, 1);

    struct TMiniatura {
        TGrafico* grafico;
        const char* dica;
        int grupo;
        bool superior;
    };
    // Ties a thumbnail to the group it opens and to the strip it sits in. The group number is not
    // the key number in the tooltip: the pressure loads say F3 and open group 4, the histograms
    // say F4 and open group 3.
    const TMiniatura miniaturas[] = {
        {&graficos.pThumbPressaoArterial, "Gráfico de Tendência da Pressão Arterial - F1", 1, true},
        {&graficos.pThumbFrequencia, "Gráfico de Tendência da Frequência de Pulso - F1", 1, true},
        {&graficos.pThumbCorrelacao, "Gráfico de Correlação - F2", 2, true},
        {&graficos.pThumbDistribuicaoPercentual, "Gráfico de Carga Pressórica da PAS - F3", 4, false},
        {&graficos.pThumbDistribuicaoPercentualPAD, "Gráfico de Carga Pressórica da PAD - F3", 4, false},
        {&graficos.pThumbDistribuicaoPercentualFC, "Gráfico de Carga Pressórica da Frequência de Pulso - F3", 4,
         false},
        {&graficos.pThumbHistogramas, "Gráfico de Histograma da PAS - F4", 3, false},
        {&graficos.pThumbHistogramasPAD, "Gráfico de Histograma da PAD - F4", 3, false},
        {&graficos.pThumbHistogramasFC, "Gráfico de Histograma da Frequência de Pulso - F4", 3, false},
        {&graficos.pThumbMediaHoraria, "Gráfico de Média Horária - F5", 5, false},
        {&graficos.pThumbMediaHoraria2, "Gráfico de Média Horária - F5", 5, false},
        {&graficos.pThumbIARA, "Gráfico de IARA - F6", 6, false},
    };
    for (const TMiniatura& m : miniaturas) {
        TVisaoGrafico* v = Visao(*m.grafico, m.superior ? pPanelMiniaturaSuperior : pPanelMiniaturaInferior);
        v->setToolTip(QString::fromUtf8(m.dica));
        v->setCursor(Qt::PointingHandCursor);
        // Copied because the table is local to this method and gone by the time of a click; the
        // handler keeps the number by value.
        const int n = m.grupo;
        m.grafico->aoClicar = [this, n](TGeometriaGrafico&, const TEventoMouse& ev) {
            if (ev.botao != Qt::LeftButton)
                return;
            // After the click: the page may be laid out again.
            QTimer::singleShot(0, this, [this, n] {
                // The IARA group needs its data from the controller first, including whether it
                // has two charts, or it would be shown with the former arrangement.
                if (n == 6)
                    pTabSheetIARAShow();
                MostraGrafico(n);
            });
        };
    }

    // Groups are numbered from 1 and stored from 0, so group 4 is m_grupos[3]. The stack's own
    // indexes cannot stand in for these numbers, as groups leave the stack when thumbnails are
    // off.
    for (int n = 1; n <= 6; ++n) {
        m_grupos[size_t(n - 1)] = ConstroiGrupo(n);
        pPanelGraficosCentro->addWidget(m_grupos[size_t(n - 1)]);
    }

    LigaEventos();
    if (m_leiaute) {
        // New legend labels start without colours or text, so the last layout is applied again. It
        // is copied first because AjustaLeiauteTela assigns its argument to m_leiaute, and the
        // stored value would otherwise be assigned to itself.
        const TLeiauteTela leiaute = *m_leiaute;
        AjustaLeiauteTela(leiaute);
    }
}

// The filter goes first, so no event enters a page that is being taken apart, and then the models
// drop the handlers that captured it.
TPaginaGraficos::~TPaginaGraficos()
{
    qApp->removeEventFilter(this);
    Desliga();
}

// Called from the destructor and before a rebuild. A handler added to a model in Constroi or
// LigaEventos has to be cleared here as well, or the model would call into a deleted page.
void TPaginaGraficos::Desliga()
{
    // The models outlive the page: their handlers must not reach it.
    for (TGrafico* g : {&G().pThumbPressaoArterial, &G().pThumbFrequencia, &G().pThumbCorrelacao,
                        &G().pThumbDistribuicaoPercentual, &G().pThumbDistribuicaoPercentualPAD,
                        &G().pThumbDistribuicaoPercentualFC, &G().pThumbHistogramas,
                        &G().pThumbHistogramasPAD, &G().pThumbHistogramasFC,
                        &G().pThumbMediaHoraria, &G().pThumbMediaHoraria2, &G().pThumbIARA})
        g->aoClicar = nullptr;
    // The three thumbnails are in this list because they receive the mouse handlers by copy from
    // their source charts. Clearing the sources alone would leave those copies behind.
    for (TGrafico* g : {&G().ChartTendenciaPA_MAPA, &G().ChartTendenciaPA_MRPA,
                        &G().ChartTendenciaFC_MAPA, &G().ChartTendenciaFC_MRPA,
                        &G().ChartCorrelacao, &G().pThumbPressaoArterial,
                        &G().pThumbFrequencia, &G().pThumbCorrelacao}) {
        g->eventos.aoMoverMouse = nullptr;
        g->eventos.aoClicarSerie = nullptr;
    }
}

// The parent owns the view; m_visoes only keeps it for lookup and for repainting in
// AtualizaGraficos. With a null parent the caller must hand the view on, as the histogram and load
// groups do through Caixa.
TVisaoGrafico* TPaginaGraficos::Visao(TGrafico& g, QWidget* pai)
{
    auto* v = new TVisaoGrafico(g, pai);
    m_visoes.push_back(v);
    return v;
}

// Compares addresses, not contents, so it finds a view only for the very model given to Visao. The
// layout code uses the result without testing it: a chart placed there must have received its view
// during the build.
QWidget* TPaginaGraficos::ViewDe(const TGrafico& grafico) const
{
    for (TVisaoGrafico* v : m_visoes)
        if (&v->Grafico() == &grafico)
            return v;
    return nullptr;
}

// Numbers outside 1 to 6 give null, which MostraGrafico uses to skip a group that does not exist.
QWidget* TPaginaGraficos::Grupo(int n) const { return n >= 1 && n <= 6 ? m_grupos[size_t(n - 1)] : nullptr; }

// Groups 2, 3 and 5 use Qt layouts. Groups 1, 4 and 6 have none on their panel, and LeiauteGrupos
// must set the geometry of their children, which would otherwise stay where they were created.
QWidget* TPaginaGraficos::ConstroiGrupo(int n)
{
    const TGrupoGrafico nomes = GrupoGrafico(n);
    auto* p = new QWidget(m_conteudo);
    p->setObjectName(nomes.painel);
    TGraficosExame& g = G();
    switch (n) {
    case 1: {
        // The two boxes are placed by LeiauteTendencias, half the panel each.
        auto caixa = [&](const char* nome, const QString& titulo, TGrafico& mapa, TGrafico& mrpa) {
            // Both exam families share one box. AtualizaGraficos leaves one of the two charts
            // visible, and the layout gives the hidden one no room.
            auto* c = new QWidget;
            auto* lc = new QVBoxLayout(c);
            lc->setContentsMargins(0, 0, 0, 0);
            lc->addWidget(Visao(mapa, c));
            lc->addWidget(Visao(mrpa, c));
            return Caixa(p, nome, titulo, c);
        };
        // Pressure comes first and pulse second; the legend is attached to index 0, and
        // LeiauteTendencias reads the legend's box by that index.
        m_caixasTendencia = {caixa("suiGroupBoxGraficoTendenciaPressao", QStringLiteral("Pressão Arterial"),
                                   g.ChartTendenciaPA_MAPA, g.ChartTendenciaPA_MRPA),
                             caixa("suiGroupBoxGraficoTendenciaFC", QStringLiteral("Frequência de Pulso"),
                                   g.ChartTendenciaFC_MAPA, g.ChartTendenciaFC_MRPA)};
        // The legend of the pressure chart, on its box's title line.
        m_legendaTendencia = new QWidget(m_caixasTendencia[0]);
        // The legend is a child of the box but not in its layout, so it can lie on the title line;
        // LeiauteTendencias sets its place.
        m_legendaTendencia->setObjectName(QStringLiteral("pPanelLegendaTendencia"));
        auto* legenda = new QHBoxLayout(m_legendaTendencia);
        legenda->setContentsMargins(0, 0, 0, 0);
        // Makes an empty colour swatch. AjustaLeiauteTela paints it later through a style sheet,
        // and the fixed size keeps it visible although it has no text.
        auto amostra = [&](const char* nome) {
            auto* a = new QLabel(m_legendaTendencia);
            m_moldura.RegistraControle(nome, a);
            a->setFixedSize(28, 12);
            legenda->addWidget(a);
            return a;
        };
        pShapeLegendaPAM = amostra("pShapeLegendaPAM");
        legenda->addWidget(new QLabel(QStringLiteral("PAM"), m_legendaTendencia));
        legenda->addSpacing(16);
        pShapeLegendaLimitePAS = amostra("pShapeLegendaLimitePAS");
        pLabelLegendalimite = new QLabel(m_legendaTendencia);
        m_moldura.RegistraControle("pLabelLegendalimite", pLabelLegendalimite);
        legenda->addWidget(pLabelLegendalimite);
        break;
    }
    case 2: {
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Visao(g.ChartCorrelacao, p));
        // The captions lie over the chart and stay out of the layout. Their order must match the
        // rectangles of LeiauteRotulosCorrelacao, which are applied by index.
        RotulosCorrelacao = {Rotulo(p, "pLabelCorrelNormal", QStringLiteral("PAS e PAD Normais")),
                             Rotulo(p, "pLabelCorrelPASAlta", QStringLiteral("PAS alta e PAD normal")),
                             Rotulo(p, "pLabelCorrelPASPADAltas", QStringLiteral("PAS e PAD altas")),
                             Rotulo(p, "pLabelCorrelPADAlta", QStringLiteral("PAS normal e PAD alta"))};
        break;
    }
    case 3: {
        auto* l = new QHBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        m_histos = {Caixa(p, "suiGroupBoxHistoPAS", QStringLiteral("PAS"), Visao(g.ChartHistoPAS, nullptr)),
                    Caixa(p, "suiGroupBoxHistoPAD", QStringLiteral("PAD"), Visao(g.ChartHistoPAD, nullptr)),
                    Caixa(p, "suiGroupBoxHistoFC", QStringLiteral("Frequência de Pulso"),
                          Visao(g.ChartHistoFC, nullptr))};
        l->addWidget(m_histos[0]);
        // Only the middle box stretches. The outer two get a fixed width in LeiauteGrupos, and
        // this one takes what is left.
        l->addWidget(m_histos[1], 1);
        l->addWidget(m_histos[2]);
        break;
    }
    case 4:
        m_cargas = {Caixa(p, "suiGroupBoxCargaPAS", QStringLiteral("PAS"), Visao(g.ChartCargaPAS, nullptr)),
                    Caixa(p, "suiGroupBoxCargaPAD", QStringLiteral("PAD"), Visao(g.ChartCargaPAD, nullptr)),
                    Caixa(p, "suiGroupBoxCargaFC", QStringLiteral("Frequência de Pulso"),
                          Visao(g.ChartCargaFC, nullptr))};
        break;
    case 5: {
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        m_rolagemHoraria = new QScrollArea(p);
        m_painelHoraria = new QWidget;
        m_painelHoraria->setObjectName(QStringLiteral("pPanelGraficosMediaHorariaBloco"));
        for (int i = 0; i < 4; ++i)
            m_horarias[size_t(i)] = Visao(g.GraficoMediaHoraria(i), m_painelHoraria);
        m_rolagemHoraria->setWidget(m_painelHoraria);
        // The block's size is worked out in LeiauteGrupos. If the scroll area resized it to the
        // viewport, pies that do not fit could not be reached by scrolling.
        m_rolagemHoraria->setWidgetResizable(false);
        l->addWidget(m_rolagemHoraria);
        break;
    }
    case 6: {
        // The three views are not kept in fields; LeiauteGrupos finds them through ViewDe.
        Visao(g.pChartIARA, p);
        Visao(g.Chart1, p);
        Visao(g.Chart2, p);
        m_lateralIARA = new QGroupBox(QStringLiteral("Informações ao usuário"), p);
        m_lateralIARA->setObjectName(QStringLiteral("suiSideChannel1"));
        // LeiauteGrupos reads this width back, both to leave room for the box and to put it at the
        // right edge.
        m_lateralIARA->setFixedWidth(180);
        break;
    }
    default:
        break;
    }
    return p;
}

// Puts the hover and click handlers into the models, not into the views. The number lists name the
// series that are searched for a point: three for pressure, the first for pulse, and only index 2
// for correlation.
void TPaginaGraficos::LigaEventos()
{
    TGraficosExame& g = G();
    auto pressao = [this](TGeometriaGrafico& geo, const TEventoMouse& ev) {
        if (IgnoraMovimentoComShift(ev.modificadores, ev.botoes))
            return;
        Paira(geo, ProcuraPontoSobMouse(geo, ev.posicao, {0, 1, 2}), false);
    };
    auto pulso = [this](TGeometriaGrafico& geo, const TEventoMouse& ev) {
        Paira(geo, ProcuraPontoSobMouse(geo, ev.posicao, {0}), false);
    };
    // Correlation gets hovering only; no click handler is set, so a click on it excludes no
    // reading. The flag true lets the pop-up's user tell that the point came from this chart.
    auto correlacao = [this](TGeometriaGrafico& geo, const TEventoMouse& ev) {
        Paira(geo, ProcuraPontoSobMouse(geo, ev.posicao, {2}), true);
    };
    auto cliquePressao = [this](TGeometriaGrafico& geo, const TEventoMouse& ev) {
        Clica(MedidaDoCliqueNoGrafico(geo, ev, {0, 1, 2}));
    };
    auto cliquePulso = [this](TGeometriaGrafico& geo, const TEventoMouse& ev) {
        Clica(MedidaDoCliqueNoGrafico(geo, ev, {0}));
    };
    // The thumbnails take these with every copy of their source.
    for (TGrafico* c : {&g.ChartTendenciaPA_MAPA, &g.ChartTendenciaPA_MRPA}) {
        c->eventos.aoMoverMouse = pressao;
        c->eventos.aoClicarSerie = cliquePressao;
    }
    for (TGrafico* c : {&g.ChartTendenciaFC_MAPA, &g.ChartTendenciaFC_MRPA}) {
        c->eventos.aoMoverMouse = pulso;
        c->eventos.aoClicarSerie = cliquePulso;
    }
    g.ChartCorrelacao.eventos.aoMoverMouse = correlacao;
}

// Runs on mouse movement over a chart. It first drops the pop-up shown or awaited, then records
// the view, reading and point for MostraPopup. A negative reading index means no point was found,
// and then no wait begins.
void TPaginaGraficos::Paira(TGeometriaGrafico& geometria, const TPontoSobMouse& ponto, bool correlacao)
{
    PopupDaCorrelacao = correlacao;
    EscondePopup();
    m_visaoPopup = ViewDe(geometria.Grafico());
    IndiceMedidaGrafico = ponto.indiceMedida;
    if (ponto.indiceMedida >= 0)
        m_pontoPopup = geometria.PosicaoPonto(ponto.serie, ponto.indiceValor);
    // A point that was found but is not near enough is recorded all the same, without starting the
    // timer.
    if (ponto.indiceMedida >= 0 && ponto.perto)
        pTimerMostraPopupGrafico->start();
}

// Stops the wait as well as hiding the pop-up; otherwise a timer already running would bring it
// back after the pointer had moved on.
void TPaginaGraficos::EscondePopup()
{
    pTimerMostraPopupGrafico->stop();
    if (pPopupGraficoFluxo)
        pPopupGraficoFluxo->Esconde();
}

// Excludes the clicked reading from the statistics. A negative index, meaning that the click hit
// no reading, only closes the pop-up.
void TPaginaGraficos::Clica(int indiceMedida)
{
    // The click may come through the pop-up, which hands it on.
    EscondePopup();
    PopupDaCorrelacao = false;
    if (indiceMedida < 0)
        return;
    IndiceMedidaGrafico = indiceMedida;
    // After the click returns: the exclusion refills the charts (and the
    // handlers of the thumbnail that was clicked).
    QTimer::singleShot(0, this, [indiceMedida] {
        // The page is the timer's context, so the call is dropped if the page is deleted before it
        // runs. The index is captured by value because a later hover may change
        // IndiceMedidaGrafico.
        ExecutaComando([indiceMedida] {
            if (pControladorExame)
                pControladorExame->ExcluiMedidaDasEstatisticas(indiceMedida);
        });
    });
}

// Ends the wait begun by Paira. Half a second has passed since the point was recorded, so what it
// depends on is tested again here.
void TPaginaGraficos::MostraPopup()
{
    pTimerMostraPopupGrafico->stop();
    // The chart hovered is no longer on screen (another page, exam or state).
    if (!pPopupGraficoFluxo || !pControladorExame || !m_visaoPopup || !m_visaoPopup->isVisible())
        return;
    // Called by the timer, and an exception must not pass out of a slot into Qt's event loop.
    try {
        const QPoint ponteiro = QCursor::pos();
        // The pop-up is filled before its width is asked for, so the position is worked out with
        // its contents in place. The point was kept in view coordinates and becomes global only
        // now, which stays right if the window has moved meanwhile.
        pControladorExame->MostraPopupMedida(IndiceMedidaGrafico);
        pPopupGraficoFluxo->MostraEm(PosicaoPopupGrafico(ponteiro, pPopupGraficoFluxo->Largura(), window()->width()),
                                     m_visaoPopup, m_visaoPopup->mapToGlobal(m_pontoPopup).toPoint());
    } catch (...) {
        // A pop-up that cannot be filled is simply not shown.
    }
}

// Gives -1 while the combo has no choice, for example before any period names have been set.
int TPaginaGraficos::PegaIndicePeriodoGraficos() const { return pComboBoxPeriodos->currentIndex(); }

// Refills the combo only when the names differ, so an unchanged list keeps its items and choice.
// Signals are blocked during the refill, when the index passes through values nobody chose.
void TPaginaGraficos::AjustaPeriodosGraficos(const QStringList& nomes, int indice)
{
    if (ItensCombo(pComboBoxPeriodos) != nomes) {
        const QSignalBlocker b(pComboBoxPeriodos);
        pComboBoxPeriodos->clear();
        pComboBoxPeriodos->addItems(nomes);
    }
    // An index outside the list leaves the choice alone: with three names, 0 to 2 are taken while
    // -1 and 3 are ignored. After a refill the combo then stays on its first item.
    if (indice >= 0 && indice < nomes.size())
        pComboBoxPeriodos->setCurrentIndex(indice);
}

// Brings the page in line with the models: repaints the views, shows the trend charts of the
// exam's family and moves the groups to the stack or the sheets. Visibility and placing come
// before the final layout, which measures the result.
void TPaginaGraficos::AtualizaGraficos(const TGraficosExame& graficos)
{
    if (&graficos != m_g) {
        // The controller was made after the window: show its charts.
        const int periodo = pComboBoxPeriodos->currentIndex();
        // Both values are read before the deletion below, because the combo goes with m_conteudo.
        const QStringList nomes = ItensCombo(pComboBoxPeriodos);
        // The handlers are removed while m_g still names the old models; after the assignment they
        // could no longer be reached from here.
        Desliga();
        for (QWidget* grupo : m_grupos)
            delete grupo; // those in their own sheets too
        // Comes after the groups. A deleted child takes itself out of its parent, so those that
        // were inside m_conteudo are not deleted twice.
        delete m_conteudo;
        // The interface hands the charts over as const, but the page writes its handlers into them
        // and needs them changeable.
        m_g = const_cast<TGraficosExame*>(&graficos);
        Constroi();
        AjustaPeriodosGraficos(nomes, periodo);
    }
    pLabelEstatisticasPeriodoGraficos->setText(graficos.TextoEstatisticasPeriodo);
    const TExameMRPA* exame = graficos.PegaExame();
    // Type 1 selects the MRPA charts. Having no exam counts as the other family, so an empty page
    // shows the MAPA pair.
    const bool domiciliar = exame && exame->PegaTipoExame() == 1;
    for (TVisaoGrafico* v : m_visoes)
        v->Atualiza();
    // The trend pair of the exam's family.
    ViewDe(G().ChartTendenciaPA_MAPA)->setVisible(!domiciliar);
    ViewDe(G().ChartTendenciaFC_MAPA)->setVisible(!domiciliar);
    ViewDe(G().ChartTendenciaPA_MRPA)->setVisible(domiciliar);
    ViewDe(G().ChartTendenciaFC_MRPA)->setVisible(domiciliar);
    const bool miniaturas = G().PegaMostrarMiniaturas();
    // Without thumbnails the sheets of the groups take the whole page.
    pPanelGraficosThumb->setVisible(miniaturas);
    // Without thumbnails little more than the row with the period chooser remains; Maximum lets
    // the page keep to that height and leaves the rest to the tab sheets.
    setSizePolicy(QSizePolicy::Preferred, miniaturas ? QSizePolicy::Expanding : QSizePolicy::Maximum);
    // The tab control is looked up by name in the page's window and is absent when the page stands
    // alone.
    if (QTabWidget* abas = Abas("pPageControlGraficos"))
        abas->setVisible(!miniaturas);
    for (int n = 1; n <= 6; ++n)
        ColocaGrupo(n, miniaturas);
    suiPageControlAnaliseResize();
}

QTabWidget* TPaginaGraficos::Abas(const char* nome) const
{
    const QWidget* w = window();
    return w ? w->findChild<QTabWidget*>(QLatin1String(nome)) : nullptr;
}

// Puts group n where the current mode wants it and returns that place. The result is null when
// thumbnails are off and the window has no sheet of the expected name; the group then stays where
// it was.
QWidget* TPaginaGraficos::ColocaGrupo(int n, bool miniaturas)
{
    QWidget* grupo = Grupo(n);
    if (miniaturas) {
        // A group already in the stack is not added again, so refreshing the page does not disturb
        // the stack's order.
        if (grupo->parentWidget() != pPanelGraficosCentro)
            pPanelGraficosCentro->addWidget(grupo);
        return pPanelGraficosCentro;
    }
    // Sheet names are stored from 0: group 3 looks for "suiTabSheetHistogramas" and group 4 for
    // "suiTabSheetCargas".
    QWidget* folha = window() ? window()->findChild<QWidget*>(QLatin1String(kFolhas[n - 1])) : nullptr;
    if (folha && grupo->parentWidget() != folha) {
        pPanelGraficosCentro->removeWidget(grupo);
        // The sheet must already have a layout; none is created here.
        folha->layout()->addWidget(grupo);
        // The stack hides the pages it is not showing, and a group taken from it stays hidden
        // until it is shown explicitly.
        grupo->show();
    }
    return folha;
}

// Brings group n to the front, moving it first if the thumbnail setting has changed since it was
// last placed. A number outside 1 to 6 changes no group, but the pending layouts and the resize
// still run.
void TPaginaGraficos::MostraGrafico(int n)
{
    if (Grupo(n)) {
        const bool miniaturas = G().PegaMostrarMiniaturas();
        // Without thumbnails this is a tab page. Its parent is the inner stack of the QTabWidget
        // and its grandparent the QTabWidget itself, hence the two steps up below.
        QWidget* lugar = ColocaGrupo(n, miniaturas);
        if (miniaturas)
            pPanelGraficosCentro->setCurrentWidget(Grupo(n));
        else if (lugar)
            // The chart sheets' own page control; the analysis pages are the
            // user's to change (the measurements grid asks for the IARA
            // group while its page is shown).
            if (auto* abas = qobject_cast<QTabWidget*>(lugar->parentWidget()->parentWidget());
                abas && abas->objectName() != QLatin1String("suiPageControlAnalise"))
                abas->setCurrentWidget(lugar);
        Grupo(n)->raise();
    }
    // The layouts this asked for are done now; the screen is painted once,
    // when the work that called this is over (an exam taken calls this six
    // times and would otherwise paint the page each time).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The widgets have their new sizes only after the posted layout requests, and the hand-placed
    // children are measured from those sizes.
    suiPageControlAnaliseResize();
}

// A layout without intervalo is ignored as a whole: neither the colours nor the stored copy
// change. An accepted one is kept for Constroi to apply to new labels.
void TPaginaGraficos::AjustaLeiauteTela(const TLeiauteTela& leiaute)
{
    if (!leiaute.intervalo)
        return;
    m_leiaute = leiaute;
    auto pinta = [](QLabel* a, const QColor& cor, bool pontilhado) {
        // Builds, for white and a solid line, "background-color: #ffffff; border: 1px solid
        // black;". The text is compared with the label's present sheet, so equal values cost no
        // restyling.
        const QString folha = QStringLiteral("background-color: %1; border: 1px %2 black;")
                                  .arg(cor.name(), pontilhado ? QStringLiteral("dotted") : QStringLiteral("solid"));
        // A style sheet set again restyles the widget all the same.
        if (a->styleSheet() != folha)
            a->setStyleSheet(folha);
    };
    pinta(pShapeLegendaPAM, leiaute.corLegendaPAM, false);
    pinta(pShapeLegendaLimitePAS, leiaute.corLegendaLimite, leiaute.limitePontilhado);
    pLabelLegendalimite->setText(leiaute.legendaLimite);
}

void TPaginaGraficos::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    suiPageControlAnaliseResize();
}

// The correlation captions are placed only while their chart is visible, so a layout done while
// hidden has to be repeated on showing.
void TPaginaGraficos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    suiPageControlAnaliseResize();
}

// Fixes the height of both strips, places the thumbnails in them, then lays out the groups. It is
// called after a resize, a show, a refresh or a change of group, and computes the geometry anew
// each time.
void TPaginaGraficos::suiPageControlAnaliseResize()
{
    const int altura = AlturaFaixaMiniaturas(pPanelGraficosThumb->height());
    pPanelMiniaturaSuperior->setFixedHeight(altura);
    pPanelMiniaturaInferior->setFixedHeight(altura);
    const auto superiores = LeiauteMiniaturasSuperiores(pPanelMiniaturaSuperior->width(), altura);
    // The order here must match the rectangles of LeiauteMiniaturasSuperiores; they are paired by
    // index only.
    const TGrafico* sup[] = {&G().pThumbPressaoArterial, &G().pThumbFrequencia,
                             &G().pThumbCorrelacao};
    for (size_t i = 0; i < 3; ++i)
        ViewDe(*sup[i])->setGeometry(superiores[i]);
    // The exam's type changes how the lower strip is divided; -1 stands for no exam.
    const TExameMRPA* exame = G().PegaExame();
    const auto inferiores =
        LeiauteMiniaturasInferiores(pPanelMiniaturaInferior->width(), altura, exame ? exame->PegaTipoExame() : -1);
    const TGrafico* inf[] = {&G().pThumbDistribuicaoPercentual, &G().pThumbDistribuicaoPercentualPAD,
                             &G().pThumbDistribuicaoPercentualFC, &G().pThumbHistogramas,
                             &G().pThumbHistogramasPAD, &G().pThumbHistogramasFC,
                             &G().pThumbMediaHoraria, &G().pThumbMediaHoraria2,
                             &G().pThumbIARA};
    for (size_t i = 0; i < 9; ++i)
        ViewDe(*inf[i])->setGeometry(inferiores[i]);
    LeiauteGrupos();
}

// Places what Qt layouts do not: trend boxes, correlation captions, load boxes, hourly pies and
// the IARA page. It reads the present panel sizes, so the panels must have been sized before.
void TPaginaGraficos::LeiauteGrupos()
{
    LeiauteTendencias();
    // Correlation captions on the plot area.
    if (QWidget* v = ViewDe(G().ChartCorrelacao); v && v->isVisible()) {
        // The plot area is given within the view, while the captions are children of the panel
        // around it, so it is moved by the view's position: an area at x = 40 in a view at x = 10
        // becomes x = 50.
        const QRectF area = static_cast<TVisaoGrafico*>(v)->Geometria().AreaPlotagem().translated(v->pos());
        const auto r = LeiauteRotulosCorrelacao(area, Tamanhos(RotulosCorrelacao));
        for (size_t i = 0; i < 4; ++i) {
            RotulosCorrelacao[i]->setGeometry(r[i]);
            RotulosCorrelacao[i]->raise();
        }
    }
    const auto cargas = LeiauteCargas(m_grupos[3]->size());
    for (size_t i = 0; i < 3; ++i)
        m_cargas[i]->setGeometry(cargas[i]);
    // The outer histograms share this width. A very narrow panel may give zero or less, so the
    // width is held at 1 or above.
    const int lateral = LarguraHistogramaLateral(m_grupos[2]->width());
    m_histos[0]->setFixedWidth(std::max(lateral, 1));
    m_histos[2]->setFixedWidth(std::max(lateral, 1));
    // Hourly pies: the 2 × 2 block, scrolled when it does not fit.
    const QSize area = m_rolagemHoraria->viewport()->size();
    std::array<int, 4> larguras{};
    // A pie takes at most half the width less 10, and otherwise the height less 50 but at least
    // 120. A viewport of 800 by 400 gives min(390, 350) = 350; one of 300 by 100 gives min(140,
    // 120) = 120.
    for (size_t i = 0; i < 4; ++i)
        larguras[i] = std::min(area.width() / 2 - 10, std::max(area.height() - 50, 120));
    const auto horarias = LeiauteMediaHoraria(area, 0, larguras);
    QRect bloco;
    for (size_t i = 0; i < 4; ++i) {
        QRect r = horarias[i];
        r.setWidth(std::min(r.width(), r.height()));
        // A scroll area cannot reach negative positions, so a pie pushed out to the left is
        // brought back to 0.
        r.moveLeft(std::max(r.left(), 0));
        m_horarias[i]->setGeometry(r);
        // Asks whether the pie itself is hidden within the block, not whether it is on screen. The
        // block thus gets its right size while its sheet is closed, and a hidden pie adds no empty
        // space to scroll.
        if (m_horarias[i]->isVisibleTo(m_painelHoraria))
            bloco |= r;
    }
    // QRect::right is the last pixel inside, so a block from 0 with width 700 has right 699 and
    // needs the added 1. With no visible pie the empty rectangle gives 0, and the viewport's size
    // is used.
    m_painelHoraria->resize(std::max(bloco.right() + 1, area.width()), std::max(bloco.bottom() + 1, area.height()));
    // IARA page.
    const TLeiauteIARA iara = LeiautePaginaIARA(m_grupos[5]->size(), m_lateralIARA->width(), m_doisGraficosIARA);
    ViewDe(G().pChartIARA)->setGeometry(iara.iara);
    ViewDe(G().Chart1)->setGeometry(iara.grafico1);
    ViewDe(G().Chart2)->setGeometry(iara.grafico2);
    ViewDe(G().Chart2)->setVisible(iara.grafico2Visivel);
    // Stands at the right edge over the full height: in a panel 800 wide, the 180-wide box begins
    // at x = 620.
    m_lateralIARA->setGeometry(m_grupos[5]->width() - m_lateralIARA->width(), 0, m_lateralIARA->width(),
                               m_grupos[5]->height());
}

// Runs as part of the full layout and also alone from eventFilter, because the trend panel can
// change size without the page itself being resized.
void TPaginaGraficos::LeiauteTendencias()
{
    QWidget* painel = m_grupos[0];
    const auto caixas = LeiauteGruposTendencia(painel->size());
    for (size_t i = 0; i < 2; ++i)
        m_caixasTendencia[i]->setGeometry(caixas[i]);
    QGroupBox* pressao = m_caixasTendencia[0];
    m_legendaTendencia->adjustSize();
    const QRect legenda =
        LeiauteLegendaTendencia(pressao->width(), pressao->contentsRect().top(), m_legendaTendencia->size());
    m_legendaTendencia->setGeometry(legenda);
    // A legend taller than the title's line keeps the chart below it.
    const int abaixo = std::max(0, legenda.bottom() + 1 - pressao->contentsRect().top());
    // If the legend ends at pixel 23 and the box's contents begin at 20, it reaches 4 pixels into
    // them and the top margin becomes 6; ending at 17 it leaves the usual 2. The margin is set
    // only when it differs, since setting it makes the layout run again.
    if (QLayout* l = pressao->layout(); l && l->contentsMargins().top() != 2 + abaixo)
        l->setContentsMargins(2, 2 + abaixo, 2, 2);
}

// Has the controller prepare the page and keeps its answer on whether the second chart is shown.
// Without a controller the former answer stays in force.
void TPaginaGraficos::pTabSheetIARAShow()
{
    if (pControladorExame)
        m_doisGraficosIARA = pControladorExame->MostraPaginaIARA();
    suiPageControlAnaliseResize();
}

void TPaginaGraficos::pBotaoVoltarClick() { VoltaPaginaAnalise(Abas("suiPageControlAnalise")); }

void TPaginaGraficos::pBotaoProximoClick() { AvancaPaginaAnalise(Abas("suiPageControlAnalise")); }

// AcaoDaTecla decides from the key and a snapshot of the screen; only the carrying out happens
// here. A key with no meaning in the present state does nothing.
void TPaginaGraficos::TrataTecla(int tecla, Qt::KeyboardModifiers modificadores)
{
    const TAcaoTecla acao = AcaoDaTecla(tecla, modificadores, EstadoTeclasAtual(window()));
    switch (acao.tipo) {
    case TAcaoTecla::Nenhuma:
        break;
    case TAcaoTecla::Voltar:
        pBotaoVoltarClick();
        break;
    case TAcaoTecla::Proximo:
        pBotaoProximoClick();
        break;
    case TAcaoTecla::MostraGrafico:
        MostraGrafico(acao.grafico);
        break;
    case TAcaoTecla::MostraIARA:
        // Data first and group second, the same order as a click on the IARA thumbnail.
        ExecutaComando([this] {
            pTabSheetIARAShow();
            MostraGrafico(6);
        });
        break;
    case TAcaoTecla::OkLaudo:
        // Calls click by name, so the button's class need not be known here and the key has the
        // same effect as the mouse. With no such button registered, the key is ignored.
        if (QWidget* b = m_moldura.Widget(QStringLiteral("pBotaoOkLaudo")))
            QMetaObject::invokeMethod(b, "click");
        break;
    case TAcaoTecla::FechaLaudo:
        if (pJanelaFluxo)
            ExecutaComando([] { pJanelaFluxo->FechaLaudo(estados::Analise); });
        break;
    case TAcaoTecla::AbreLaudo:
        if (pJanelaFluxo)
            ExecutaComando([] { pJanelaFluxo->AjustaEstadoTela(estados::Laudo); });
        break;
    }
}

// Watches the whole application and swallows nothing on its own account, so events go on to their
// targets. It keeps the trend boxes fitted, closes a pop-up whose chart disappears and turns key
// presses into actions.
bool TPaginaGraficos::eventFilter(QObject* objeto, QEvent* evento)
{
    // The trend panel is resized by the central panel or, with thumbnails
    // off, by its own sheet.
    if (evento->type() == QEvent::Resize && objeto == m_grupos[0])
        LeiauteTendencias();
    // The chart of the reading pop-up leaves the screen: so does the pop-up.
    if (evento->type() == QEvent::Hide && m_visaoPopup && objeto->isWidgetType()) {
        // Hiding a container takes the chart off the screen as well, so ancestors of the hovered
        // view count, not only the view.
        auto* w = static_cast<QWidget*>(objeto);
        if (w == m_visaoPopup || w->isAncestorOf(m_visaoPopup))
            EscondePopup();
    }
    // The window previews every key; the key still reaches its control.
    // A press travels up the parents of its control and passes here once
    // for each: the first pass counts. Presses are events made anew each
    // time, often at the same address (a modifier's press, then the key's),
    // so a press counts again for another key or after a release.
    if (evento->type() == QEvent::KeyRelease)
        m_ultimaTecla = nullptr;
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == window() && window() != this) {
        // Reached only for controls in the page's own window, so keys typed in a separate dialog
        // start nothing here. A page that is itself a window handles no keys.
        const auto* k = static_cast<QKeyEvent*>(evento);
        // The stored pointer is only compared, never followed, since the event it names may be
        // gone already.
        if (evento != m_ultimaTecla || k->key() != m_codigoUltimaTecla) {
            m_ultimaTecla = evento;
            m_codigoUltimaTecla = k->key();
            TrataTecla(k->key(), k->modifiers());
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ------------------------------------------------------------------ evolution

TPaginaEvolucao::TPaginaEvolucao(TMolduraFluxo& moldura, TGraficosExame& graficos, QWidget* pai) : QWidget(pai)
{
    // The captions and values created below are children of the page but not in its layout;
    // Posiciona lays them over the chart.
    setObjectName(QStringLiteral("pPanelEvolucao"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(NovaVisao(graficos.pChartEvolucao));
    Legendas = {Rotulo(this, "pLabelEvolucaoNormal", QStringLiteral("PAS e PAD normais")),
                Rotulo(this, "pLabelEvolucaoPASAlta", QStringLiteral("PAS alta e PAD normal")),
                Rotulo(this, "pLabelEvolucaoPASPADAltas", QStringLiteral("PAS e PAD altas")),
                Rotulo(this, "pLabelEvolucaoPADAlta", QStringLiteral("PAS normal e PAD alta"))};
    const char* const valores[] = {"pLabelEvolucaoQuadrante1", "pLabelEvolucaoQuadrante2", "pLabelEvolucaoQuadrante3",
                                   "pLabelEvolucaoQuadrante4"};
    const char* const anteriores[] = {"pLabelEvolucaoQuadrante1Anterior", "pLabelEvolucaoQuadrante2Anterior",
                                      "pLabelEvolucaoQuadrante3Anterior", "pLabelEvolucaoQuadrante4Anterior"};
    // Index i belongs to quadrant i + 1 in the names. The dashes remain until AtualizaGraficos
    // brings the first texts.
    for (size_t i = 0; i < 4; ++i) {
        Valores[i] = Rotulo(this, valores[i], QStringLiteral(" -- /"));
        Anteriores[i] = Rotulo(this, anteriores[i], QStringLiteral(" -- "));
        moldura.RegistraControle(valores[i], Valores[i]);
        moldura.RegistraControle(anteriores[i], Anteriores[i]);
    }
}

// Renews the texts before placing the labels, because Posiciona measures them. If the page is
// hidden, placing waits for showEvent.
void TPaginaEvolucao::AtualizaGraficos(const TGraficosExame& graficos)
{
    if (&m_visao->Grafico() != &graficos.pChartEvolucao) {
        // The controller was made after the window: show its chart.
        delete m_visao;
        // The deleted view has left the layout by itself, and the new one takes its place with the
        // resize filter installed. The cast is needed because the view takes a chart it may
        // change.
        layout()->addWidget(NovaVisao(const_cast<TGrafico&>(graficos.pChartEvolucao)));
    }
    for (size_t i = 0; i < 4; ++i) {
        Valores[i]->setText(graficos.RotulosQuadrante[i]);
        Anteriores[i]->setText(graficos.RotulosQuadranteAnterior[i]);
    }
    m_visao->Atualiza();
    // The captions follow the drawing's plot area: laid out when seen.
    if (isVisible())
        Posiciona();
}

void TPaginaEvolucao::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Posiciona();
}

// A hidden page is not placed on resize; showEvent does it with the final size.
void TPaginaEvolucao::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (isVisible())
        Posiciona();
}

// The only place where m_visao is set, so a replaced view also gets the filter. The page owns the
// view as its parent.
TVisaoGrafico* TPaginaEvolucao::NovaVisao(TGrafico& grafico)
{
    m_visao = new TVisaoGrafico(grafico, this);
    // The captions follow the plot area, which changes with the chart's own
    // size: shown for the first time, the chart takes its size after the page.
    m_visao->installEventFilter(this);
    return m_visao;
}

// A filter sees the resize before the chart handles it, and placing at once would use the old plot
// area. The zero timer waits for the event loop, and is dropped if the page is deleted first.
bool TPaginaEvolucao::eventFilter(QObject* objeto, QEvent* evento)
{
    // After the chart has laid itself out for its new size.
    if (objeto == m_visao && evento->type() == QEvent::Resize && isVisible())
        QTimer::singleShot(0, this, &TPaginaEvolucao::Posiciona);
    return QWidget::eventFilter(objeto, evento);
}

// Needs a view that has its final size, because the positions are derived from its plot area. The
// three label sets share one index per quadrant.
void TPaginaEvolucao::Posiciona()
{
    const QRectF area = m_visao->Geometria().AreaPlotagem().translated(m_visao->pos());
    const auto r = LeiauteRotulosEvolucao(area, Tamanhos(Legendas), Tamanhos(Valores), Tamanhos(Anteriores));
    for (size_t i = 0; i < 4; ++i) {
        Legendas[i]->setGeometry(r.legendas[i]);
        Valores[i]->setGeometry(r.valores[i]);
        Anteriores[i]->setGeometry(r.anteriores[i]);
        // A chart made again in AtualizaGraficos is a newer sibling and would cover the labels
        // unless they were raised.
        for (QLabel* l : {Legendas[i], Valores[i], Anteriores[i]})
            l->raise();
    }
}
