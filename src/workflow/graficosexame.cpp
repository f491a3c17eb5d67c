/*
 * Builds the charts of one exam as data, together with the quadrant labels and the pop-up texts
 * that go with them. The constructor gives each chart its series once; the filling methods then
 * clear and refill them by index. AjustaExame sets the exam, and MostraGraficos selects a period
 * on it, runs the builders and copies the results to the thumbnails. The builders read that
 * selected period from the exam, so it must be set before they run. Two lists of plotted readings,
 * for the trend and the correlation, let a click find its reading again.
 */
#include "workflow/graficosexame.h"

#include "exam/examemrpa.h"
#include "platform/cor.h"
#include "platform/formato.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/medida.h"
#include "store/paciente.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QColor kPreto = cor::ParaQColor(0);
const QColor kBranco = cor::ParaQColor(16777215);

QString Numero(double v, const char* mascara) { return formato::FormataNumero(v, QString::fromLatin1(mascara)); }

// The quadrant of a reading against the upper limits: 0 both within, 1 PAD
// above, 2 PAS above, 3 both above ("above" is strictly greater).
int Quadrante(const TMedida& m, int limitePAS, int limitePAD)
{
    // Equality counts as within: against limits 140 and 90, a reading of 140/95 gives 1 and one of
    // 141/90 gives 2.
    const bool pas = m.PegaPAS() > limitePAS;
    const bool pad = m.PegaPAD() > limitePAD;
    return pas ? (pad ? 3 : 2) : (pad ? 1 : 0);
}

void DesenhaTendencia(TGrafico& g, bool pressao)
{
    g.legendaVisivel = pressao;
    g.eixoEsquerdo.titulo = pressao ? QStringLiteral("mmHg") : QStringLiteral("ppm");
}

TGrafico NovoGrafico(const QString& titulo = QString())
{
    TGrafico g;
    g.titulo = titulo;
    return g;
}

} // namespace

TTextosPopupMedida TextosPopupMedida(const TMedida& m)
{
    // The captions differ from the getters: PegaMAP is printed as PAM and PegaFC as FP.
    TTextosPopupMedida t;
    const TDateTime dh = m.PegaDataHora();
    t.DataHora = datahora::FormataData(dh) + QStringLiteral("  ") + datahora::FormataHora(dh);
    t.PAS = QStringLiteral("PAS: %1 mmHg").arg(m.PegaPAS());
    t.PAD = QStringLiteral("PAD: %1 mmHg").arg(m.PegaPAD());
    t.MAP = QStringLiteral("PAM: %1 mmHg").arg(m.PegaMAP());
    t.PP = QStringLiteral("PP:  %1 mmHg").arg(m.PegaPP());
    t.FC = QStringLiteral("FP:  %1 ppm").arg(m.PegaFC());
    t.Nota = m.PegaObs();
    return t;
}

// Takes as previous exam the one with the highest ID below the current one, for the same patient
// and kind: with 3, 7 and 9 stored and 9 open, it loads 7. The ID decides, not the exam date. It
// returns null when there is no such exam, and the caller owns the result.
std::unique_ptr<TExameMRPA> CarregaExameAnteriorDoBanco(const TExameMRPA& exame)
{
    // Tested before the query is built, because the query takes its connection from pDataModule.
    if (!pDataModule)
        throw std::runtime_error("Não há conexão com a base de dados para ler o exame anterior.");
    // FIRST 1 keeps the first row after the descending sort, so without the ORDER BY any earlier
    // exam could come back instead of the nearest one.
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("SELECT FIRST 1 ID FROM EXAMES WHERE IDPACIENTE = :IDPACIENTE AND ID < :IDEXAME "
                                   "AND TIPOEXAME = :TIPOEXAME ORDER BY ID DESC"));
    q.Param(QStringLiteral("IDPACIENTE")).AjustaInteiro(exame.PegaIdPaciente());
    q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(exame.PegaID());
    q.Param(QStringLiteral("TIPOEXAME")).AjustaInteiro(exame.PegaTipoExame());
    q.Abre();
    if (q.Eof())
        return nullptr;
    auto anterior = std::make_unique<TExameMRPA>();
    anterior->Recupera(int(q.Campo(QStringLiteral("ID")).ComoInteiro()));
    return anterior;
}

// Sizes series 0 to 60 % of the radius series 1 has at the moment, cut to whole pixels: an outer
// radius of 54 gives 32. The result depends on the current size of the chart, so it has to be
// worked out again after each resize. A chart with fewer than two series is left as it is.
void AjustaRaioAnelInterno(TGrafico& grafico)
{
    if (grafico.QuantidadeSeries() < 2)
        return;
    const QSize r = RaioAtualPizza(grafico, 1);
    grafico.Serie(0).raioHorizontal = int(0.6 * r.width());
    grafico.Serie(0).raioVertical = int(0.6 * r.height());
}

// ---------------------------------------------------------------- design

TGraficosExame::TGraficosExame()
{
    // The series each chart is designed with; filling only clears and
    // refills them.
    for (TGrafico* g : {&ChartTendenciaPA_MAPA, &ChartTendenciaPA_MRPA}) {
        DesenhaTendencia(*g, true);
        const bool casa = g == &ChartTendenciaPA_MRPA;
        // The order of the NovaSerie calls fixes each series' index, and the filling methods rely
        // on it. Home charts hold PAD, PP and PAM at 0 to 2, ambulatory charts PAS, PAD and PAM;
        // both keep the limits at 3 and 4, but in opposite order.
        if (casa) {
            TSerieGrafico& pad = g->NovaSerie(TTipoSerie::Area, QStringLiteral("PAD"), cor::ParaQColor(0xC08000));
            pad.transparente = true;
            pad.empilhada = true;
            // Stacked on the PAD area, so a reading with PAD 80 and PP 40 reaches 120 on the axis.
            g->NovaSerie(TTipoSerie::Area, QStringLiteral("PP"), cor::ParaQColor(0xC08000)).empilhada = true;
            g->NovaSerie(TTipoSerie::Linha, QStringLiteral("PAM"), cor::ParaQColor(0xC04000)).espessura = 2;
            g->NovaSerie(TTipoSerie::Linha, QStringLiteral("Limite PAD"), Qt::darkBlue).naLegenda = false;
            g->NovaSerie(TTipoSerie::Linha, QStringLiteral("Limite PAS"), Qt::darkRed).naLegenda = false;
        } else {
            g->NovaSerie(TTipoSerie::Linha, QStringLiteral("PAS"), Qt::red).espessura = 2;
            g->NovaSerie(TTipoSerie::Linha, QStringLiteral("PAD"), Qt::blue).espessura = 2;
            g->NovaSerie(TTipoSerie::Linha, QStringLiteral("PAM"), QColor(0, 128, 0));
            g->NovaSerie(TTipoSerie::Escada, QStringLiteral("Limite PAS"), QColor(255, 128, 128));
            g->NovaSerie(TTipoSerie::Escada, QStringLiteral("Limite PAD"), QColor(128, 128, 255));
        }
    }
    for (TGrafico* g : {&ChartTendenciaFC_MAPA, &ChartTendenciaFC_MRPA}) {
        DesenhaTendencia(*g, false);
        g->NovaSerie(TTipoSerie::Linha, QStringLiteral("FP"), QColor(128, 0, 128)).espessura = 2;
    }

    ChartCorrelacao = NovoGrafico();
    ChartCorrelacao.legendaVisivel = false;
    ChartCorrelacao.eixoInferior.titulo = QStringLiteral("PAD (mmHg)");
    ChartCorrelacao.eixoEsquerdo.titulo = QStringLiteral("PAS (mmHg)");
    ChartCorrelacao.NovaSerie(TTipoSerie::Linha, QStringLiteral("Limite PAD"), Qt::blue);
    ChartCorrelacao.NovaSerie(TTipoSerie::Linha, QStringLiteral("Limite PAS"), Qt::red);
    ChartCorrelacao.NovaSerie(TTipoSerie::Pontos, QStringLiteral("Medidas"), QColor(0, 128, 0));

    pChartEvolucao = NovoGrafico(QStringLiteral("Evolução"));
    pChartEvolucao.eixoInferior.titulo = QStringLiteral("PAD (mmHg)");
    pChartEvolucao.eixoEsquerdo.titulo = QStringLiteral("PAS (mmHg)");
    // The first three series stand in the same order as in ChartCorrelacao, because
    // AdicionaMedidaCorrelacao fills both charts by index. Series 3 is extra and takes the
    // readings of the previous exam.
    pChartEvolucao.NovaSerie(TTipoSerie::Linha, QStringLiteral("Limite PAD"), Qt::blue).naLegenda = false;
    pChartEvolucao.NovaSerie(TTipoSerie::Linha, QStringLiteral("Limite PAS"), Qt::red).naLegenda = false;
    pChartEvolucao.NovaSerie(TTipoSerie::Pontos, QString(), QColor(0, 128, 0));          // HorizLineSeriesExameAtual
    pChartEvolucao.NovaSerie(TTipoSerie::Pontos, QStringLiteral("Não há exame anterior"), // HorizLinesSerieExameAnterior
                             QColor(255, 128, 0));

    const struct {
        TGrafico* grafico;
        const char* titulo;
    } histogramas[] = {{&ChartHistoPAS, "PAS (mmHg)"}, {&ChartHistoPAD, "PAD (mmHg)"}, {&ChartHistoFC, "FP (ppm)"}};
    for (const auto& h : histogramas) {
        h.grafico->legendaVisivel = false;
        h.grafico->eixoInferior.titulo = QString::fromUtf8(h.titulo);
        h.grafico->eixoEsquerdo.titulo = QStringLiteral("%");
        h.grafico->NovaSerie(TTipoSerie::Barras, QString(), QColor(0, 0, 160));
    }
    const struct {
        TGrafico* grafico;
        const char* titulo;
    } cargas[] = {{&ChartCargaPAS, "PAS"}, {&ChartCargaPAD, "PAD"}, {&ChartCargaFC, "FP"}};
    for (const auto& c : cargas) {
        c.grafico->titulo = QString::fromUtf8(c.titulo);
        c.grafico->NovaSerie(TTipoSerie::Pizza, QString::fromUtf8(c.titulo));
    }
    for (int i = 0; i < 4; ++i) {
        TGrafico& g = GraficoMediaHoraria(i);
        g.legendaVisivel = false;
        // Just a starting state: MontaGraficosMediaHoraria hides all four charts and then shows
        // one for each day that has means.
        g.visivel = i < 2;
        g.NovaSerie(TTipoSerie::Pizza, QStringLiteral("PAD")).marcasVisiveis = false; // Serie_PAD, inner ring
        g.NovaSerie(TTipoSerie::Pizza, QStringLiteral("PAS"));                        // Serie_PAS, outer ring
        for (int k = 0; k < 2; ++k) {
            g.Serie(k).multiPizza = false;
            // Both rings need the same rotation, or the two slices of one hour would no longer lie
            // at the same angle.
            g.Serie(k).rotacao = 90;
        }
    }
    // The hourly pies keep their inner ring at 60 % when resized.
    pChartMediaHoraria.eventos.aoRedimensionar = [](TGeometriaGrafico& g) { AjustaRaioAnelInterno(g.Grafico()); };
    // MontaGraficosMediaHoraria hands the handlers of this first chart to the charts of the other
    // days. The resize handler therefore takes the chart from its argument and captures nothing.
    pChartMediaHoraria.eventos.aoRedimensionarRestrito = pChartMediaHoraria.eventos.aoRedimensionar;
    pChartMediaHoraria.eventos.aoDuploClique = [](TGeometriaGrafico&) {};

    pChartIARA.legendaVisivel = false;
    // The axes are the reverse of ChartCorrelacao: PAS runs along the bottom, which matches the
    // regression line that gives PAD for a PAS.
    pChartIARA.eixoInferior.titulo = QStringLiteral("PAS (mmHg)");
    pChartIARA.eixoEsquerdo.titulo = QStringLiteral("PAD (mmHg)");
    pChartIARA.NovaSerie(TTipoSerie::Pontos, QStringLiteral("SerieIARA"), QColor(0, 0, 160));
    pChartIARA.NovaSerie(TTipoSerie::Linha, QStringLiteral("SerieRetaIARA"), kPreto).espessura = 2;

    Chart1.titulo = QStringLiteral("Possível limiar de normalidade do IARA");
    Chart1.legendaVisivel = false;
    Chart1.eixoInferior.AjustaFaixa(20, 80);
    Chart1.eixoInferior.titulo = QStringLiteral("Idade");
    Chart1.NovaSerie(TTipoSerie::Pontos, QStringLiteral("Normalida_PontoIARA"), kPreto).ponteiro = 9;
    Chart2.titulo = QStringLiteral("Associação IARA e LOA");
    Chart2.legendaVisivel = false;
    // The line drawn later runs from 0 to 5, the full width of this fixed range.
    Chart2.eixoInferior.AjustaFaixa(0, 5);
    Chart2.NovaSerie(TTipoSerie::Linha, QStringLiteral("RetaLoaIARA"), kPreto).espessura = 2;

    for (TGrafico* t : {&pThumbPressaoArterial, &pThumbFrequencia, &pThumbCorrelacao, &pThumbDistribuicaoPercentual,
                        &pThumbDistribuicaoPercentualPAD, &pThumbDistribuicaoPercentualFC, &pThumbHistogramas,
                        &pThumbHistogramasPAD, &pThumbHistogramasFC, &pThumbMediaHoraria, &pThumbMediaHoraria2,
                        &pThumbIARA})
        t->tamanho = QSize(160, 110);
}

// Picks the chart by exam kind and falls back to the MAPA one when no exam is set, so there is a
// chart to return in either case. The trend builders and the thumbnails go through this method and
// its pulse twin, which keeps them on the same chart.
TGrafico& TGraficosExame::GraficoTendenciaPA()
{
    return m_exame && m_exame->PegaTipoExame() == ExameMRPA ? ChartTendenciaPA_MRPA : ChartTendenciaPA_MAPA;
}

TGrafico& TGraficosExame::GraficoTendenciaFC()
{
    return m_exame && m_exame->PegaTipoExame() == ExameMRPA ? ChartTendenciaFC_MRPA : ChartTendenciaFC_MAPA;
}

// Day 0 is the first chart and day 3 the last. Any other index throws instead of returning some
// default chart, so callers must limit the day count to four.
TGrafico& TGraficosExame::GraficoMediaHoraria(int i)
{
    TGrafico* g[] = {&pChartMediaHoraria, &pChartMediaHoraria2, &pChartMediaHoraria3, &pChartMediaHoraria4};
    if (i < 0 || i > 3)
        throw std::out_of_range("Gráfico de média horária inexistente.");
    return *g[i];
}

TGraficosExame::~TGraficosExame() = default;

// Replaces the way the previous exam is loaded and forgets the cached one, so the next evolution
// chart asks the new function. An empty function brings back the database lookup.
void TGraficosExame::AjustaCarregaExameAnterior(TCarregaExameAnterior f)
{
    m_carregaAnterior = std::move(f);
    m_anterior = TAnterior();
}

void TGraficosExame::AjustaExame(TExameMRPA* exame)
{
    // Setting the same exam again keeps the cached previous exam and spares another load.
    if (exame != m_exame)
        m_anterior = TAnterior();
    m_exame = exame;
    // The lists hold bare pointers to readings of the exam, so they are emptied on every call,
    // even for the same exam. The points already in the charts stay until MostraGraficos runs.
    ListaMedidasTendencia.clear();
    ListaMedidasCorrelacao.clear();
}

// A configuration set on this object wins over the current one. Callers accept null: thumbnails
// then count as switched off, and the load and hourly pies stay empty.
const TConfiguracao* TGraficosExame::Configuracao() const
{
    return m_configuracao ? m_configuracao : ConfiguracaoAtual();
}

bool TGraficosExame::PegaMostrarMiniaturas() const
{
    const TConfiguracao* cfg = Configuracao();
    return cfg && cfg->PegaMostrarGraficosThumb();
}

bool TGraficosExame::TemMedidasValidas() const { return m_exame && m_exame->PegaTotalMedidasValidas() > 0; }

// ---------------------------------------------------------------- dispatcher

void TGraficosExame::LimpaGraficos()
{
    // Both kinds of trend chart are cleared by name, because GraficoTendenciaPA would return only
    // the one for the current exam and leave the other filled.
    ChartTendenciaPA_MAPA.LimpaSeries({0, 1, 2, 3, 4});
    ChartTendenciaPA_MRPA.LimpaSeries({0, 1, 2, 3, 4});
    ChartTendenciaFC_MAPA.LimpaSeries({0});
    ChartTendenciaFC_MRPA.LimpaSeries({0});
    ChartCorrelacao.LimpaSeries({0, 1, 2});
    for (TGrafico* g : {&ChartHistoPAS, &ChartHistoPAD, &ChartHistoFC, &ChartCargaPAS, &ChartCargaPAD, &ChartCargaFC})
        g->LimpaSeries({0});
    Chart2.LimpaSeries({0});
    Chart1.LimpaSeries({0});
    pChartIARA.titulo.clear();
    pChartIARA.LimpaSeries({0, 1});
    for (int i = 0; i < 4; ++i) {
        GraficoMediaHoraria(i).LimpaSeries({0, 1});
        GraficoMediaHoraria(i).titulo.clear();
    }
    pChartEvolucao.LimpaSeries({0, 1, 2, 3});
    // The titles and labels set from here on are the ones MontaGraficoEvolucao gives an exam
    // without counted readings. They are repeated because that method does not run when
    // MostraGraficos stops early.
    pChartEvolucao.Serie(2).titulo = m_exame ? datahora::FormataData(m_exame->PegaDataExame()) : QString();
    pChartEvolucao.Serie(3).titulo = QStringLiteral("Não há exame anterior");
    RotulosQuadrante.fill(QStringLiteral(" -- /"));
    RotulosQuadranteAnterior.fill(QStringLiteral(" -- "));
    ListaMedidasTendencia.clear();
    ListaMedidasCorrelacao.clear();
}

// Redraws everything for one period and returns the index it really used, or -1 when there was
// nothing to draw, so the caller can bring its period selection in line.
int TGraficosExame::MostraGraficos(int indicePeriodo)
{
    const TConfiguracao* cfg = Configuracao();
    const bool miniaturas = cfg && cfg->PegaMostrarGraficosThumb();
    // An exam with fewer than two periods counts as empty, like one without readings. The
    // thumbnails are still copied after the clearing, or they would go on showing the earlier
    // charts.
    if (!m_exame || m_exame->PegaMedidas().PegaQuantidade() == 0 || m_exame->PegaPeriodos().PegaQuantidade() < 2) {
        LimpaGraficos();
        CopiaMiniaturas(miniaturas);
        return -1;
    }
    // An index out of range falls back to period 0: with three periods, 2 is kept, while 3 and -1
    // both become 0.
    if (indicePeriodo < 0 || indicePeriodo >= m_exame->PegaPeriodos().PegaQuantidade())
        indicePeriodo = 0;
    TMediaMedidas* periodo = m_exame->PegaPeriodo(indicePeriodo);
    // Has to come before the builders. They take no period as argument but ask the exam for the
    // selected one, and the histograms read band values that belong to it.
    m_exame->AjustaPeriodoSelecionado(periodo);
    TextoEstatisticasPeriodo = QStringLiteral("Estatísticas do Período: ") + periodo->PegaNome();
    MontaGraficosTendencia();
    MontaGraficoCorrelacaoIARA();
    MontaHistogramaPAS();
    MontaHistogramaPAD();
    MontaHistogramaFC();
    MontaGraficosCarga();
    MontaGraficoEvolucao();
    if (EhTipoAmbulatorial(m_exame->PegaTipoExame()))
        MontaGraficosMediaHoraria();
    // Copied last, since the thumbnails are made from the finished charts.
    CopiaMiniaturas(miniaturas);
    return indicePeriodo;
}

void TGraficosExame::CopiaMiniaturas(bool mostrarMiniaturas)
{
    struct TLinha {
        TGrafico* origem;
        TGrafico* miniatura;
        bool pizzaDupla, passoInferior, semLegenda, tituloPequeno, semEixoInferior;
    };
    // Each row names a chart, its thumbnail and the options that differ between charts. The two
    // trend rows resolve their source on each call, so they follow the kind of the exam set at
    // that moment.
    const TLinha linhas[] = {
        {&GraficoTendenciaPA(), &pThumbPressaoArterial, false, false, true, false, true},
        {&GraficoTendenciaFC(), &pThumbFrequencia, false, false, false, false, true},
        {&ChartCorrelacao, &pThumbCorrelacao, false, true, true, true, true},
        {&ChartCargaPAS, &pThumbDistribuicaoPercentual, false, true, true, true, false},
        {&ChartCargaPAD, &pThumbDistribuicaoPercentualPAD, false, true, true, true, false},
        {&ChartCargaFC, &pThumbDistribuicaoPercentualFC, false, true, true, true, false},
        {&ChartHistoPAS, &pThumbHistogramas, false, true, true, true, false},
        {&ChartHistoPAD, &pThumbHistogramasPAD, false, true, true, true, false},
        {&ChartHistoFC, &pThumbHistogramasFC, false, true, true, true, false},
        {&pChartMediaHoraria, &pThumbMediaHoraria, true, true, true, true, false},
        {&pChartMediaHoraria2, &pThumbMediaHoraria2, true, true, true, true, false},
        {&pChartIARA, &pThumbIARA, false, true, true, true, false},
    };
    // A position in the table above: rows 0 to 8 come before the hourly charts. A row inserted
    // ahead of them must raise this number too.
    constexpr int kHorariasEIARA = 9; // the hourly and IARA rows
    const bool ambulatorial = m_exame && EhTipoAmbulatorial(m_exame->PegaTipoExame());
    for (int i = 0; i < int(std::size(linhas)); ++i) {
        // With thumbnails switched off, an ambulatory exam still gets rows 9 to 11 copied, and
        // other exams get none.
        if (!mostrarMiniaturas && !(ambulatorial && i >= kHorariasEIARA))
            continue;
        const TLinha& l = linhas[i];
        TOpcoesCopiaGrafico o;
        o.pizzaDupla = l.pizzaDupla;
        // These five options are the same for every row; the row's own flags decide the rest.
        o.margensFinas = o.passoEixoEsquerdo = o.rotulosLivres = o.rotulosPequenos = o.seriesSimples = true;
        o.passoEixoInferior = l.passoInferior;
        o.semLegenda = l.semLegenda;
        o.tituloPequeno = l.tituloPequeno;
        o.semEixoInferior = l.semEixoInferior;
        CopiaGrafico(*l.origem, *l.miniatura, 0, 0, o);
    }
}

// ---------------------------------------------------------------- trend

void TGraficosExame::MontaGraficosTendencia()
{
    // Plots the readings of the selected period in the order the exam holds them and notes each
    // one in ListaMedidasTendencia. Ambulatory limits are added along with the readings, because
    // they may change from one period to the next; home limits follow after the loop, when the
    // number of readings is known.
    TGrafico& pa = GraficoTendenciaPA();
    TGrafico& fc = GraficoTendenciaFC();
    pa.LimpaSeries({0, 1, 2, 3, 4});
    fc.LimpaSeries({0});
    ListaMedidasTendencia.clear();
    if (!TemMedidasValidas())
        return;
    const TMediaMedidas* sel = m_exame->PegaPeriodoSelecionado();
    const bool ambulatorial = EhTipoAmbulatorial(m_exame->PegaTipoExame());
    const bool total = sel->PegaTipoPeriodo() == -1;
    // Ambulatory: 3 the PAS limit, 4 the PAD limit; home: the other way.
    TSerieGrafico& serie3 = pa.Serie(3);
    TSerieGrafico& serie4 = pa.Serie(4);
    QString ultimoNome;
    bool algumNome = false;
    for (int i = 0; i < m_exame->PegaMedidas().PegaQuantidade(); ++i) {
        TMedida* m = m_exame->PegaMedida(i);
        const TDateTime t = m->PegaDataHora();
        // Kept apart from the period test because the two failures differ: a reading that does not
        // count may leave a gap in the lines, while one that counts but belongs to another period
        // is simply passed over.
        const bool conta = m_exame->EstaDentroDoExame(t) && m->PegaEstatisticas();
        if (conta && m_exame->EstaNoPeriodo(*sel, *m)) {
            // The call must come before push_back: the empty list is what marks the first reading,
            // and that one clears the series and sets the axes.
            AdicionaMedidaTendencia(m, ListaMedidasTendencia.empty());
            ListaMedidasTendencia.push_back(m);
            if (!ambulatorial)
                continue;
            // With a single period selected the limits are constant, so each reading just carries
            // them along at its own time.
            if (!total) {
                serie3.AdicionaXY(t, sel->PegaMaiorLimitePAS());
                serie4.AdicionaXY(t, sel->PegaMaiorLimitePAD());
                continue;
            }
            // Each period's limits as steps changing at the period's start.
            for (int p = 1; p < m_exame->PegaPeriodos().PegaQuantidade(); ++p) {
                const TMediaMedidas* per = m_exame->PegaPeriodo(p);
                if (!m_exame->EstaNoPeriodo(*per, *m))
                    continue;
                // A change of period is recognised by name, not by index. While the name stays the
                // same, each reading extends the current step.
                if (algumNome && per->PegaNome() == ultimoNome) {
                    serie3.AdicionaXY(t, per->PegaMaiorLimitePAS());
                    serie4.AdicionaXY(t, per->PegaMaiorLimitePAD());
                    continue;
                }
                TDateTime b = t;
                if (algumNome) {
                    // The step is placed at the start of the new period rather than at its first
                    // reading. With a start at 07:00 and a first reading at 07:20, 420 / 1440 =
                    // 0.2917 of a day is added to the date, and the limit changes at 07:00. The
                    // very first period skips this and begins at its first reading.
                    b = datahora::Data(t) + MinutoDoTexto(per->PegaHoraInicial()) / 1440.0;
                    // Happens when a period runs over midnight: it starts at 22:00 and its first
                    // reading is at 00:30, so 22:00 on the reading's date lies ahead of the
                    // reading. The time of the reading is used instead.
                    if (b > t) {
                        b = t;
                        serie3.AdicionaXY(t, per->PegaMaiorLimitePAS());
                        serie4.AdicionaXY(t, per->PegaMaiorLimitePAD());
                    }
                }
                ultimoNome = per->PegaNome();
                algumNome = true;
                serie3.AdicionaXY(b, per->PegaMaiorLimitePAS());
                serie4.AdicionaXY(b, per->PegaMaiorLimitePAD());
            }
        } else if (!conta && ambulatorial && sel->PegaTipoPeriodo() == 0) {
            // A null point breaks the three pressure lines at this time, and the pulse line below
            // likewise, instead of joining the neighbours across a reading that was left out. This
            // is done only when the selected period is of type 0.
            for (int k : {0, 1, 2})
                pa.Serie(k).AdicionaNuloXY(t);
            fc.Serie(0).AdicionaNuloXY(t);
        }
    }
    // Home exams: the two limits as horizontal lines across the chart.
    const int n = int(ListaMedidasTendencia.size());
    // Home readings sit at positions 0 to n - 1, so five readings give a line from 0 to 4. A
    // single reading would span no width, hence the minimum of two.
    if (!ambulatorial && n >= 2) {
        pa.eixoInferior.AjustaMaximo(n - 1);
        const double minimo = pa.eixoInferior.minimoAutomatico ? 0.0 : pa.eixoInferior.minimo;
        for (double x : {minimo, double(n - 1)}) {
            // Home charts keep the PAD limit in series 3 and the PAS limit in series 4, the
            // reverse of the ambulatory calls above.
            serie3.AdicionaXY(x, sel->PegaMaiorLimitePAD());
            serie4.AdicionaXY(x, sel->PegaMaiorLimitePAS());
        }
    }
}

// Adds one reading to the trend charts of the current exam kind. A run must begin with primeira
// true, which sets the axes and, for home exams, the colour state that later calls carry on from.
void TGraficosExame::AdicionaMedidaTendencia(TMedida* medida, bool primeira)
{
    TGrafico& pa = GraficoTendenciaPA();
    TGrafico& fc = GraficoTendenciaFC();
    const TMediaMedidas* sel = m_exame->PegaPeriodoSelecionado();
    const bool casa = m_exame->PegaTipoExame() == ExameMRPA;
    if (primeira) {
        // Also drops any null points that were added ahead of the first plotted reading.
        pa.LimpaSeries({0, 1, 2, 3, 4});
        fc.LimpaSeries({0});
        // The range takes in the limits of the period and the extremes of the whole exam, plus 10
        // on either side. With a lowest PAD limit of 50 and a lowest PAD of 62 it starts at 40;
        // with a highest PAS limit of 140 and a highest PAS of 171 it ends at 181.
        pa.eixoEsquerdo.AjustaFaixa(std::min(sel->PegaMenorLimitePAD(), m_exame->PegaMenorPADDoExame()) - 10,
                                    std::max(sel->PegaMaiorLimitePAS(), m_exame->PegaMaiorPASDoExame()) + 10);
        fc.eixoEsquerdo.AjustaFaixa(std::min(sel->PegaMenorLimiteFC(), m_exame->PegaMenorFCDoExame()) - 10,
                                    std::max(sel->PegaMaiorLimiteFC(), m_exame->PegaMaiorFCDoExame()) + 10);
        if (casa) {
            // Day 0 lies before any real date, so the first reading counts as a new day and gets a
            // date label.
            m_ultimoDia = 0;
            m_corPressao = 0xC08000;
            m_corPulso = 0xC04000;
            m_mascara = 0;
        } else {
            for (TGrafico* g : {&pa, &fc}) {
                TEixoGrafico& x = g->eixoInferior;
                x.Automatico();
                x.passoExato = true;
                x.rotulosNoEixo = true;
                x.incremento = kPasso30Minutos;
                x.dataHora = true;
            }
        }
    }
    const TDateTime t = medida->PegaDataHora();
    if (!casa) {
        pa.Serie(0).AdicionaXY(t, medida->PegaPAS());
        pa.Serie(1).AdicionaXY(t, medida->PegaPAD());
        pa.Serie(2).AdicionaXY(t, medida->PegaMAP());
        fc.Serie(0).AdicionaXY(t, medida->PegaFC());
        return;
    }
    // Home exams: readings by position; the pressure colour alternates from
    // day to day, changing from the second reading of each new day.
    m_corPressao ^= m_mascara;
    const QColor pressao = cor::ParaQColor(m_corPressao);
    const QColor pulso = cor::ParaQColor(m_corPulso);
    QString rotulo;
    // The mask set here acts on the next call, since the XOR above has already run. The first
    // reading is drawn in 0xC08000 and the second in 0xC0CF00; the mask is then 0, so that colour
    // lasts through the first reading of the next day, and the second one turns it back. Whole day
    // numbers are compared, so readings must come in order of date.
    if (std::floor(t) > std::floor(m_ultimoDia)) {
        m_ultimoDia = t;
        rotulo = datahora::FormataData(t);
        m_mascara = 0x4F00;
    } else {
        m_mascara = 0;
    }
    pa.Serie(0).Adiciona(medida->PegaPAD(), rotulo, pressao);
    fc.Serie(0).Adiciona(medida->PegaFC(), rotulo, pulso);
    pa.Serie(1).Adiciona(medida->PegaPP(), QString(), pressao);
    pa.Serie(2).Adiciona(medida->PegaMAP(), QString(), pulso);
}

// ---------------------------------------------------------------- correlation and IARA

void TGraficosExame::LimpaIARA()
{
    // Removes the regression results but leaves the points of pChartIARA in place; the caller
    // clears series 0 itself when those have to go too.
    Chart2.LimpaSeries({0});
    pChartIARA.LimpaSeries({1});
    Chart1.LimpaSeries({0});
    pChartIARA.titulo.clear();
}

// One pass over the readings serves two charts. Every exam gets its correlation points; an
// ambulatory exam also gets the IARA points and the sums for a least-squares line PAD = a + b *
// PAS, from which IARA is 1 - b.
void TGraficosExame::MontaGraficoCorrelacaoIARA()
{
    const bool ambulatorial = m_exame && EhTipoAmbulatorial(m_exame->PegaTipoExame());
    ChartCorrelacao.LimpaSeries({0, 1, 2});
    if (ambulatorial)
        pChartIARA.LimpaSeries({0, 1});
    ListaMedidasCorrelacao.clear();
    IARANumeroPontos = IARASomaPAS = IARASomaPAD = IARASomaPASxPAD = IARASomaPAS2 = IARASomaPAD2 = 0;
    IARAInclinacao = 0;
    if (!TemMedidasValidas()) {
        // No title or line of an earlier build stays behind.
        LimpaIARA();
        return;
    }
    const TMediaMedidas* sel = m_exame->PegaPeriodoSelecionado();
    // The same threshold as the test after the loop: the sums are needed only from four readings
    // on.
    const bool soma = sel->PegaNroDeMedidas() > 3;
    for (int i = 0; i < m_exame->PegaMedidas().PegaQuantidade(); ++i) {
        TMedida* m = m_exame->PegaMedida(i);
        const TDateTime t = m->PegaDataHora();
        // Stricter than the trend: readings for which EstaNoDescarte holds are left out here as
        // well.
        if (!m_exame->EstaDentroDoExame(t) || !m->PegaEstatisticas() || m_exame->EstaNoDescarte(t) ||
            !m_exame->EstaNoPeriodo(*sel, *m))
            continue;
        AdicionaMedidaCorrelacao(ChartCorrelacao, m, ListaMedidasCorrelacao.empty());
        ListaMedidasCorrelacao.push_back(m);
        if (!ambulatorial)
            continue;
        AdicionaMedidaIARA(m);
        if (soma) {
            // Widened first, so that the products and squares are computed in 64 bits.
            const qint64 pas = m->PegaPAS(), pad = m->PegaPAD();
            IARANumeroPontos += 1;
            IARASomaPAS += pas;
            IARASomaPAD += pad;
            IARASomaPASxPAD += pas * pad;
            IARASomaPAS2 += pas * pas;
            IARASomaPAD2 += pad * pad;
        }
    }
    if (!ambulatorial || sel->PegaNroDeMedidas() < 4) {
        // The exam keeps the values of its last computation.
        LimpaIARA();
        pChartIARA.LimpaSeries({0});
        return;
    }
    const qint64 n = IARANumeroPontos;
    // Take 110/70, 120/76, 130/82 and 140/88. The sums are 500 and 316, the squares of PAS 63000
    // and the products 39800, so the denominator is 4 * 63000 - 500 * 500 = 2000 and the numerator
    // 159200 - 158000 = 1200. That gives b = 0.6, IARA 0.4, a = (316 - 300) / 4 = 4 and r² = 1.
    // Neither denominator can be negative; each is 0 only when all its values are equal.
    const qint64 denominadorX = n * IARASomaPAS2 - IARASomaPAS * IARASomaPAS;
    const qint64 denominadorY = n * IARASomaPAD2 - IARASomaPAD * IARASomaPAD;
    const qint64 numerador = n * IARASomaPASxPAD - IARASomaPAS * IARASomaPAD;
    // n is tested as well because the period's own count opened the way here, while n counts the
    // readings that passed the tests in the loop. Both values are divisors further down.
    if (n == 0 || denominadorX == 0) {
        // Every PAS equal: no regression.
        LimpaIARA();
        // Unlike the branch for too few readings, this one overwrites the values held by the exam,
        // and the points of pChartIARA stay visible without a line.
        m_exame->AjustaIARA(0, 0);
        return;
    }
    const float b = float(double(numerador) / double(denominadorX));
    IARAInclinacao = b;
    const float a = float((double(IARASomaPAD) - double(IARASomaPAS) * double(b)) / double(n));
    const float y70 = float(70.0 * b + a);
    const float y250 = float(250.0 * b + a);
    // Every PAD equal leaves r² at 0.
    const float raizes = float(std::sqrt(double(denominadorX)) * std::sqrt(double(denominadorY)));
    const float r2 = raizes > 0 ? float(std::pow(double(numerador) / double(raizes), 2)) : 0.0f;
    const float iara = 1.0f - b;
    m_exame->AjustaIARA(iara, r2);
    pChartIARA.titulo =
        QStringLiteral("IARA = ") + Numero(iara, "0.###") + QStringLiteral("  r² = ") + Numero(r2, "0.00");
    Chart1.LimpaSeries({0});
    // The point is placed by age, so without a patient it is left out, while the other IARA charts
    // are still drawn.
    if (m_exame->PegaPaciente())
        Chart1.Serie(0).AdicionaXY(m_exame->PegaIdadePaciente(), iara, QString(), kPreto);
    Chart2.LimpaSeries({0});
    Chart2.Serie(0).AdicionaXY(0, iara, QString(), kPreto);
    Chart2.Serie(0).AdicionaXY(5, iara, QString(), kPreto);
    pChartIARA.LimpaSeries({1});
    // Two points are enough for a straight line. With b = 0.6 and a = 4 it runs from PAD 46 at PAS
    // 70 to PAD 154 at PAS 250.
    pChartIARA.Serie(1).AdicionaXY(70, y70, QString(), kPreto);
    pChartIARA.Serie(1).AdicionaXY(250, y250, QString(), kPreto);
}

// Serves both the correlation and the evolution chart, which share the order of the first three
// series. The first reading of a run also sets the axes and draws the limit lines, so the series
// must have been cleared before it.
void TGraficosExame::AdicionaMedidaCorrelacao(TGrafico& grafico, TMedida* medida, bool primeira)
{
    if (primeira) {
        const TMediaMedidas* p = m_exame->PegaPeriodoSelecionado();
        const int l = p->PegaMaiorLimitePAD();
        // Centres the axis on the limit: it reaches equally far to both sides, as far as the more
        // distant extreme of the period plus 10. With a limit of 85 and PAD from 60 to 102 the
        // distances are 25 and 17, so the axis runs from 50 to 120. The PAS axis is set the same
        // way.
        const int d = std::max(std::abs(p->PegaMaiorPAD() - l), std::abs(p->PegaMenorPAD() - l));
        grafico.eixoInferior.AjustaFaixa(l - d - 10, l + d + 10);
        const int mPAS = p->PegaMaiorLimitePAS();
        const int e = std::max(std::abs(p->PegaMaiorPAS() - mPAS), std::abs(p->PegaMenorPAS() - mPAS));
        grafico.eixoEsquerdo.AjustaFaixa(mPAS - e - 10, mPAS + e + 10);
        grafico.Serie(0).AdicionaXY(l, 0);
        // Reads the maximum of the other axis, so both ranges have to be set before the limit
        // lines are drawn.
        grafico.Serie(0).AdicionaXY(l, grafico.eixoEsquerdo.maximo);
        grafico.Serie(1).AdicionaXY(0, mPAS);
        grafico.Serie(1).AdicionaXY(grafico.eixoInferior.maximo, mPAS);
    }
    grafico.Serie(2).AdicionaXY(medida->PegaPAD(), medida->PegaPAS());
}

void TGraficosExame::AdicionaMedidaIARA(TMedida* medida)
{
    pChartIARA.Serie(0).AdicionaXY(medida->PegaPAS(), medida->PegaPAD());
}

// ---------------------------------------------------------------- distributions

void TGraficosExame::MontaHistograma(TGrafico& grafico, double minimo, double maximo, int faixas, double centro0,
                                     double largura, const TMediaMedidas::TFaixas* valores)
{
    TSerieGrafico& s = grafico.Serie(0);
    s.Limpa();
    // The axes are fixed before the early return, so an exam without readings shows an empty chart
    // on its usual scale. The scale never follows the data, which keeps the charts of different
    // periods comparable.
    grafico.eixoEsquerdo.AjustaFaixa(0, 100);
    grafico.eixoInferior.AjustaFaixa(minimo, maximo);
    if (!TemMedidasValidas() || !valores)
        return;
    // A band without readings is a gap, not a bar of height 0.
    for (int k = 0; k < faixas; ++k) {
        // With the PAS values, band 0 is centred on 50 and covers 40 to 60, and band 9 is centred
        // on 230. The number of bands asked for must not exceed what valores holds.
        const double centro = centro0 + k * largura;
        const float v = (*valores)[size_t(k)];
        if (v > 0)
            s.AdicionaXY(centro, v);
        else
            s.AdicionaNuloXY(centro);
    }
}

void TGraficosExame::MontaHistogramaPAS()
{
    // The eleventh band (240 mmHg and more) lies beyond the axis.
    MontaHistograma(ChartHistoPAS, 40, 240, 10, 50, 20, m_exame ? &m_exame->PegaPASPorFaixasDoPeriodo() : nullptr);
}

void TGraficosExame::MontaHistogramaPAD()
{
    // Ten bands of 20 with centres from 10 to 190 fill the axis exactly.
    MontaHistograma(ChartHistoPAD, 0, 200, 10, 10, 20, m_exame ? &m_exame->PegaPADPorFaixasDoPeriodo() : nullptr);
}

void TGraficosExame::MontaHistogramaFC()
{
    // Eleven bands of 10 with centres from 35 to 135, again filling the axis from edge to edge.
    MontaHistograma(ChartHistoFC, 30, 140, 11, 35, 10, m_exame ? &m_exame->PegaFCPorFaixasDoPeriodo() : nullptr);
}

void TGraficosExame::MontaGraficosCarga()
{
    // Cleared before any test, so a missing exam, a missing configuration or a period without
    // readings leaves empty pies rather than old ones.
    for (TGrafico* g : {&ChartCargaPAS, &ChartCargaPAD, &ChartCargaFC})
        g->LimpaSeries({0});
    const TConfiguracao* cfg = Configuracao();
    if (!m_exame || !cfg)
        return;
    // Home and ambulatory exams have separate colour settings.
    const bool casa = m_exame->PegaTipoExame() == ExameMRPA;
    const QColor normal = cor::ParaQColor(casa ? cfg->PegaCorNormalMRPA() : cfg->PegaCorNormalMAPA());
    const QColor acima = cor::ParaQColor(casa ? cfg->PegaCorAcimaNormalMRPA() : cfg->PegaCorAcimaNormalMAPA());
    const QColor abaixo = cor::ParaQColor(casa ? cfg->PegaCorAbaixoNormalMRPA() : cfg->PegaCorAbaixoNormalMAPA());
    const TMediaMedidas* p = m_exame->PegaPeriodoSelecionado();
    if (m_exame->PegaMedidas().PegaQuantidade() == 0 || !p || p->PegaNroDeMedidas() < 1)
        return;
    const struct {
        TGrafico* grafico;
        float alta, normal, baixa;
    } pizzas[] = {
        {&ChartCargaPAD, p->PegaCargaPADAlta(), p->PegaCargaPAD(), p->PegaCargaPADBaixa()},
        {&ChartCargaPAS, p->PegaCargaPASAlta(), p->PegaCargaPAS(), p->PegaCargaPASBaixa()},
        {&ChartCargaFC, p->PegaCargaFCAlta(), p->PegaCargaFC(), p->PegaCargaFCBaixa()},
    };
    for (const auto& z : pizzas) {
        TSerieGrafico& s = z.grafico->Serie(0);
        // A share of 0 gets no slice, and so no label either. The shares come as percentages and
        // are stored as fractions: 62.5 becomes 0.625.
        if (z.alta > 0)
            s.Adiciona(z.alta / 100.0, QStringLiteral("Acima do Normal"), acima);
        if (z.normal > 0)
            s.Adiciona(z.normal / 100.0, QStringLiteral("Normal"), normal);
        if (z.baixa > 0)
            s.Adiciona(z.baixa / 100.0, QStringLiteral("Abaixo do Normal"), abaixo);
    }
}

// ---------------------------------------------------------------- hourly means

void TGraficosExame::MontaGraficosMediaHoraria()
{
    // All four charts are emptied and hidden first, so an exam with fewer days than the one before
    // leaves no old day on show.
    for (int i = 0; i < 4; ++i) {
        TGrafico& g = GraficoMediaHoraria(i);
        g.LimpaSeries({0, 1});
        g.titulo.clear();
        g.visivel = false;
    }
    if (!m_exame)
        return;
    // There are four charts, so a fifth day and later ones are not drawn.
    const int dias = std::min(4, m_exame->PegaMediasHorarias().PegaQuantidade());
    for (int d = 0; d < dias; ++d) {
        TGrafico& g = GraficoMediaHoraria(d);
        g.biselInterno = g.biselExterno = false;
        // The first chart is the model for the others; for day 0 these three lines give it back
        // its own handlers.
        g.eventos.aoDuploClique = pChartMediaHoraria.eventos.aoDuploClique;
        g.eventos.aoRedimensionar = pChartMediaHoraria.eventos.aoRedimensionar;
        g.eventos.aoRedimensionarRestrito = pChartMediaHoraria.eventos.aoRedimensionarRestrito;
        AjustaRaioAnelInterno(g);
        g.Serie(0).multiPizza = g.Serie(1).multiPizza = false;
    }
    for (int d = 0; d < dias; ++d) {
        TGrafico& g = GraficoMediaHoraria(d);
        g.titulo = datahora::FormataData(m_exame->PegaMediaHoraria(d)->PegaDia());
        g.visivel = true;
        MontaGraficoMediaHorariaDia(g, d);
    }
}

// Draws one day as two rings of 24 slices, PAD inside and PAS outside. The series are emptied
// before the day is checked, so a day out of range leaves a blank chart.
void TGraficosExame::MontaGraficoMediaHorariaDia(TGrafico& grafico, int dia)
{
    grafico.LimpaSeries({0, 1});
    grafico.Serie(0).rotacao = grafico.Serie(1).rotacao = 90;
    AjustaRaioAnelInterno(grafico);
    const TConfiguracao* cfg = Configuracao();
    if (!m_exame || !cfg || dia < 0 || dia >= m_exame->PegaMediasHorarias().PegaQuantidade())
        return;
    // The MAPA colours are used without asking for the kind, because MostraGraficos builds these
    // charts only for ambulatory exams.
    const QColor normal = cor::ParaQColor(cfg->PegaCorNormalMAPA());
    const QColor acima = cor::ParaQColor(cfg->PegaCorAcimaNormalMAPA());
    const QColor abaixo = cor::ParaQColor(cfg->PegaCorAbaixoNormalMAPA());
    auto daClasse = [&](int classe) {
        // Any class other than Acima or Abaixo takes the normal colour.
        return classe == TMediaHoraria::Acima ? acima : classe == TMediaHoraria::Abaixo ? abaixo : normal;
    };
    const TMediaHoraria* mh = m_exame->PegaMediaHoraria(dia);
    // Hours are added from 23 down to 0, so the slice index is 23 - h: 7h is slice 16.
    for (int h = 23; h >= 0; --h) {
        const QString rotulo = QString::number(h) + QStringLiteral("h");
        if (mh->PegaNroMedidas(h) <= 0) {
            // Every slice has the same value, 10, which makes it 15 degrees wide. An hour without
            // readings still gets one, in white, because leaving it out would shift and widen all
            // the others.
            grafico.Serie(0).Adiciona(10, rotulo, kBranco);
            grafico.Serie(1).Adiciona(10, rotulo, kBranco);
        } else {
            grafico.Serie(0).Adiciona(10, rotulo, daClasse(mh->PegaClassificacaoPAD(h)));
            grafico.Serie(1).Adiciona(10, rotulo, daClasse(mh->PegaClassificacaoPAS(h)));
        }
    }
}

// ---------------------------------------------------------------- evolution

void TGraficosExame::MontaGraficoEvolucao()
{
    // Sets the readings of this exam against those of the previous one and counts both by
    // quadrant. Unlike the correlation chart it takes every reading that counts for the
    // statistics, whatever its period, yet the limits are those of the selected period.
    pChartEvolucao.LimpaSeries({0, 1, 2, 3});
    pChartEvolucao.Serie(2).titulo = m_exame ? datahora::FormataData(m_exame->PegaDataExame()) : QString();
    pChartEvolucao.Serie(3).titulo = QStringLiteral("Não há exame anterior");
    int q[4] = {};
    int n = 0;
    if (TemMedidasValidas()) {
        const TMediaMedidas* sel = m_exame->PegaPeriodoSelecionado();
        for (int i = 0; i < m_exame->PegaMedidas().PegaQuantidade(); ++i) {
            TMedida* m = m_exame->PegaMedida(i);
            if (!m->PegaEstatisticas())
                continue;
            // n is still 0 for the first reading that counts, which makes that call set up the
            // axes and the limit lines.
            AdicionaMedidaCorrelacao(pChartEvolucao, m, n == 0);
            ++q[Quadrante(*m, sel->PegaMaiorLimitePAS(), sel->PegaMaiorLimitePAD())];
            ++n;
        }
    }
    if (n > 0) {
        // With 3 of 12 readings in a quadrant the label shows 25 % and the count 3. The slash
        // closes the part of the current exam; the labels of the previous exam are kept in an
        // array of their own, without a slash.
        for (int k = 0; k < 4; ++k)
            RotulosQuadrante[size_t(k)] =
                Numero(q[k] * 100.0 / n, "0.0") + QStringLiteral(" % (%1) /").arg(q[k]);
        // Comes after the current readings, because they have set the axes and limit lines to
        // which the previous exam only adds points.
        CarregaExameAnterior();
    } else {
        RotulosQuadrante.fill(QStringLiteral(" -- /"));
        RotulosQuadranteAnterior.fill(QStringLiteral(" -- "));
    }
    // Called once labels, titles and points are final, also when no reading counted. The callback
    // may be unset.
    if (aoPedirLeiaute)
        aoPedirLeiaute();
}

void TGraficosExame::CarregaExameAnterior()
{
    if (!m_exame)
        return;
    TAnterior& a = m_anterior;
    // The previous exam is kept under the ID, patient and kind of the current one, so changing the
    // period does not load it again. The lido flag makes a null result count as an answer too. If
    // the loader throws, the key stays as it was and the next call tries again.
    if (!a.lido || a.id != m_exame->PegaID() || a.idPaciente != m_exame->PegaIdPaciente() ||
        a.tipo != m_exame->PegaTipoExame()) {
        a.exame = m_carregaAnterior ? m_carregaAnterior(*m_exame) : CarregaExameAnteriorDoBanco(*m_exame);
        a.lido = true;
        a.id = m_exame->PegaID();
        a.idPaciente = m_exame->PegaIdPaciente();
        a.tipo = m_exame->PegaTipoExame();
    }
    const TExameMRPA* anterior = a.exame.get();
    // No previous exam, or one without readings: nothing to compare with
    // (earlier labels never stay behind).
    RotulosQuadranteAnterior.fill(QStringLiteral(" -- "));
    if (!anterior || anterior->PegaMedidas().PegaQuantidade() == 0)
        return;
    // The previous readings are judged by the limits of the current exam's selected period, so
    // that both sets of percentages share one yardstick.
    const TMediaMedidas* sel = m_exame->PegaPeriodoSelecionado();
    int q[4] = {};
    int n = 0;
    for (int i = 0; i < anterior->PegaMedidas().PegaQuantidade(); ++i) {
        TMedida* m = anterior->PegaMedida(i);
        if (!m->PegaEstatisticas())
            continue;
        AdicionaLinhaExameAnterior(m);
        ++q[Quadrante(*m, sel->PegaMaiorLimitePAS(), sel->PegaMaiorLimitePAD())];
        ++n;
    }
    // There is a previous exam, but none of its readings counts: the labels become 0 instead of
    // dashes, no division takes place, and the series keeps the title saying there is no previous
    // exam.
    if (n == 0) {
        RotulosQuadranteAnterior.fill(QStringLiteral("0"));
        return;
    }
    for (int k = 0; k < 4; ++k)
        RotulosQuadranteAnterior[size_t(k)] = Numero(q[k] * 100.0 / n, "0.0") + QStringLiteral(" % (%1)").arg(q[k]);
    // Only a previous exam with counted readings gets this far and puts its date in the legend.
    pChartEvolucao.Serie(3).titulo = datahora::FormataData(anterior->PegaDataExame());
}

void TGraficosExame::AdicionaLinhaExameAnterior(TMedida* medida)
{
    pChartEvolucao.Serie(3).AdicionaXY(medida->PegaPAD(), medida->PegaPAS());
}

// ---------------------------------------------------------------- pop-up and click

TMedida* TGraficosExame::MedidaDoIndice(int indice, bool daCorrelacao) const
{
    // The index is a position in the list of plotted readings, not in the exam's own list. The
    // caller must say which chart was clicked, since the same index can mean different readings in
    // the two.
    const std::vector<TMedida*>& lista = daCorrelacao ? ListaMedidasCorrelacao : ListaMedidasTendencia;
    if (indice < 0 || indice >= int(lista.size()))
        return nullptr;
    return lista[size_t(indice)];
}

std::optional<TTextosPopupMedida> TGraficosExame::MostraPopupMedida(int indice, bool daCorrelacao) const
{
    // An index that matches no reading gives an empty result, not blank texts, so the caller can
    // tell that there is nothing to show.
    const TMedida* m = MedidaDoIndice(indice, daCorrelacao);
    if (!m)
        return std::nullopt;
    return TextosPopupMedida(*m);
}

bool TGraficosExame::ExcluiMedidaDasEstatisticas(int indice, bool daCorrelacao)
{
    TMedida* m = MedidaDoIndice(indice, daCorrelacao);
    if (!m || !m_exame)
        return false;
    // Every value is handed back unchanged except the false before the note, which takes the
    // reading out of the statistics; the reading itself is not removed from the exam.
    m_exame->AlteraMedida(m, m->PegaDataHora(), m->PegaPAS(), m->PegaPAD(), m->PegaFC(), m->PegaMAP(), m->PegaPP(),
                          m->PegaMAM(), m->PegaConsultorio(), m->PegaArritmia(), false, m->PegaObs());
    // The charts are not rebuilt by this method, and the lists keep the reading until the builders
    // run again, so the caller has to follow up with MostraGraficos.
    return true;
}
