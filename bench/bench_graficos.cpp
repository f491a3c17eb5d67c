// The charts of a 576-reading ambulatory exam beside the floor of the same
// readings drawn as one QPainter polyline per series, at the same sizes, for
// every chart and thumbnail (Polilinhas). Compare the times of one run.
//
// AbreGraficos is what the user waits for when the charts page opens on an
// exam: every chart filled and the page painted at the size it has in a
// 1024 × 768 window (the chart group in front and the thumbnails; the other
// groups are out of sight). Two exams take turns, so every chart on screen
// is drawn anew each time. ReabreGraficos shows the page again with nothing
// changed (a field left, a tab shown again). GraficosDoExame forces every
// chart and thumbnail to be drawn, in sight or not.
#include "exameamostra.h"
#include "platform/chart/desenhografico.h"
#include "store/configuracao.h"
#include "workflow/graficosexame.h"
#include "moldurabench.h"
#include "workflow/ui/paginagraficos.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

struct TAlvo {
    TGrafico* grafico;
    QSize tamanho;
};

std::vector<TAlvo> Alvos(TGraficosExame& g)
{
    const QSize grande(900, 320), medio(600, 450), pequeno(400, 300), miniatura(248, 114), estreita(84, 114);
    return {
        {&g.GraficoTendenciaPA(), grande},      {&g.GraficoTendenciaFC(), {900, 240}},
        {&g.ChartCorrelacao, medio},            {&g.ChartHistoPAS, pequeno},
        {&g.ChartHistoPAD, pequeno},            {&g.ChartHistoFC, pequeno},
        {&g.ChartCargaPAS, pequeno},            {&g.ChartCargaPAD, pequeno},
        {&g.ChartCargaFC, pequeno},             {&g.pChartMediaHoraria, {360, 330}},
        {&g.pChartMediaHoraria2, {360, 330}},   {&g.pChartMediaHoraria3, {360, 330}},
        {&g.pChartMediaHoraria4, {360, 330}},   {&g.pChartEvolucao, medio},
        {&g.pChartIARA, {600, 300}},            {&g.Chart1, {400, 260}},
        {&g.Chart2, {400, 260}},                {&g.pThumbPressaoArterial, {373, 114}},
        {&g.pThumbFrequencia, {373, 114}},      {&g.pThumbCorrelacao, miniatura},
        {&g.pThumbDistribuicaoPercentual, {81, 114}}, {&g.pThumbDistribuicaoPercentualPAD, {81, 114}},
        {&g.pThumbDistribuicaoPercentualFC, {81, 114}}, {&g.pThumbHistogramas, estreita},
        {&g.pThumbHistogramasPAD, estreita},   {&g.pThumbHistogramasFC, estreita},
        {&g.pThumbMediaHoraria, {122, 114}},   {&g.pThumbMediaHoraria2, {122, 114}},
        {&g.pThumbIARA, miniatura},
    };
}

struct TCenario {
    TConfiguracao cfg;
    amostra::TExameAmostra exame = amostra::ExameMAPA(576, 450);
    // Another exam of the same size, for a page that must draw anew.
    amostra::TExameAmostra outro = amostra::ExameMAPA(576, 440);
    TGraficosExame graficos;
    TCenario()
    {
        cfg.AjustaMostrarGraficosThumb(true);
        graficos.AjustaConfiguracao(&cfg);
        graficos.AjustaCarregaExameAnterior([](const TExameMRPA&) { return nullptr; });
        graficos.AjustaExame(exame.exame.get());
    }
};

// The charts page at the size it takes in a 1024 × 768 main window.
struct TPagina {
    TCenario c;
    TMolduraBench moldura;
    TPaginaGraficos pagina{moldura, c.graficos};
    TPagina()
    {
        pagina.resize(810, 560);
        pagina.show();
        c.graficos.MostraGraficos(0);
        pagina.AtualizaGraficos(c.graficos);
        Pinta();
    }
    void Pinta()
    {
        QImage img(pagina.size(), QImage::Format_ARGB32_Premultiplied);
        pagina.render(&img);
    }
};

void AbreGraficos(benchmark::State& state)
{
    TPagina p;
    bool outro = false;
    for (auto _ : state) {
        outro = !outro;
        p.c.graficos.AjustaExame(outro ? p.c.outro.exame.get() : p.c.exame.exame.get());
        p.c.graficos.MostraGraficos(0);
        p.pagina.AtualizaGraficos(p.c.graficos);
        p.Pinta();
    }
}

void ReabreGraficos(benchmark::State& state)
{
    TPagina p;
    for (auto _ : state) {
        p.c.graficos.MostraGraficos(0);
        p.pagina.AtualizaGraficos(p.c.graficos);
        p.Pinta();
    }
}

void GraficosDoExame(benchmark::State& state)
{
    TCenario c;
    int pontos = 0;
    for (auto _ : state) {
        c.graficos.MostraGraficos(0);
        pontos = 0;
        for (const TAlvo& a : Alvos(c.graficos)) {
            QImage img(a.tamanho, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::white);
            QPainter p(&img);
            DesenhaGrafico(*a.grafico, p, QRectF(QPointF(0, 0), QSizeF(a.tamanho)));
            for (int k = 0; k < a.grafico->QuantidadeSeries(); ++k)
                pontos += a.grafico->Serie(k).Quantidade();
        }
    }
    state.counters["graficos"] = double(Alvos(c.graficos).size());
    state.counters["pontos"] = pontos;
}

// One chart drawn (its index in Alvos), to see which charts cost most.
void UmGrafico(benchmark::State& state)
{
    TCenario c;
    c.graficos.MostraGraficos(0);
    const TAlvo a = Alvos(c.graficos)[size_t(state.range(0))];
    for (auto _ : state) {
        QImage img(a.tamanho, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        DesenhaGrafico(*a.grafico, p, QRectF(QPointF(0, 0), QSizeF(a.tamanho)));
    }
}

// One chart laid out (its index in Alvos), without drawing it.
void SoMonta(benchmark::State& state)
{
    TCenario c;
    c.graficos.MostraGraficos(0);
    const TAlvo a = Alvos(c.graficos)[size_t(state.range(0))];
    TGrafico copia = *a.grafico;
    copia.tamanho = a.tamanho;
    for (auto _ : state) {
        TDesenhoGrafico d(copia);
        benchmark::DoNotOptimize(d.AreaPlotagem());
    }
}

// The filling alone, to tell it from the drawing.
void SoPreenche(benchmark::State& state)
{
    TCenario c;
    for (auto _ : state)
        c.graficos.MostraGraficos(0);
}

void Polilinhas(benchmark::State& state)
{
    TCenario c;
    c.graficos.MostraGraficos(0);
    for (auto _ : state) {
        for (const TAlvo& a : Alvos(c.graficos)) {
            QImage img(a.tamanho, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            const TFaixaEixo fx = FaixaDoEixo(*a.grafico, false);
            const TFaixaEixo fy = FaixaDoEixo(*a.grafico, true);
            const double w = a.tamanho.width(), h = a.tamanho.height();
            for (int k = 0; k < a.grafico->QuantidadeSeries(); ++k) {
                const TSerieGrafico& s = a.grafico->Serie(k);
                QPolygonF linha;
                linha.reserve(s.Quantidade());
                for (const TPontoGrafico& pt : s.Pontos())
                    linha << QPointF((pt.x - fx.minimo) / (fx.maximo - fx.minimo) * w,
                                     h - (pt.y - fy.minimo) / (fy.maximo - fy.minimo) * h);
                p.setPen(QPen(s.cor, 1));
                p.drawPolyline(linha);
            }
        }
    }
}

} // namespace

BENCHMARK(AbreGraficos)->Unit(benchmark::kMillisecond);
BENCHMARK(ReabreGraficos)->Unit(benchmark::kMillisecond);
BENCHMARK(GraficosDoExame)->Unit(benchmark::kMillisecond);
BENCHMARK(UmGrafico)->DenseRange(0, 28)->Unit(benchmark::kMillisecond);
BENCHMARK(SoPreenche)->Unit(benchmark::kMillisecond);
BENCHMARK(SoMonta)->DenseRange(0, 28)->Unit(benchmark::kMillisecond);
BENCHMARK(Polilinhas)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
