// The charts of a 576-reading ambulatory exam, each path in alternation
// with its floor: the same readings drawn as one QPainter polyline per
// series, for exactly the charts the path draws and at their sizes.
//
// AbreGraficos is what the user waits for when the charts page opens on an
// exam: every chart filled and the page painted at the size it has in a
// 1024 × 768 window. What is drawn is what is in sight: the chart group in
// front and the thumbnails (the other groups are out of sight); its floor
// draws the polylines of those charts, read from the page, at the sizes
// they have there. Two exams take turns, so every chart on screen is drawn
// anew each time; the goal is at most 10 times the floor. ReabreGraficos
// shows the page again with nothing changed (a field left, a tab shown
// again), beside the same floor. GraficosDoExame fills and draws every chart
// and thumbnail, in sight or not, beside the polylines of all of them.
#include "exameamostra.h"
#include "platform/chart/desenhografico.h"
#include "store/configuracao.h"
#include "workflow/graficosexame.h"
#include "intercalado.h"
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

// One chart drawn as plain polylines at 'tamanho': the floor of its drawing.
void DesenhaPolilinhas(const TGrafico& g, QSize tamanho)
{
    QImage img(tamanho, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const TFaixaEixo fx = FaixaDoEixo(g, false);
    const TFaixaEixo fy = FaixaDoEixo(g, true);
    const double w = tamanho.width(), h = tamanho.height();
    for (int k = 0; k < g.QuantidadeSeries(); ++k) {
        const TSerieGrafico& s = g.Serie(k);
        QPolygonF linha;
        linha.reserve(s.Quantidade());
        for (const TPontoGrafico& pt : s.Pontos())
            linha << QPointF((pt.x - fx.minimo) / (fx.maximo - fx.minimo) * w,
                             h - (pt.y - fy.minimo) / (fy.maximo - fy.minimo) * h);
        p.setPen(QPen(s.cor, 1));
        p.drawPolyline(linha);
    }
}

void Polilinhas(const std::vector<TAlvo>& alvos)
{
    for (const TAlvo& a : alvos)
        DesenhaPolilinhas(*a.grafico, a.tamanho);
}

// The charts page at the size it takes in a 1024 × 768 main window.
struct TPagina {
    TCenario c;
    TMolduraBench moldura;
    TPaginaGraficos pagina{moldura, c.graficos};
    bool outro = false;
    TPagina()
    {
        pagina.resize(810, 560);
        pagina.show();
        c.graficos.MostraGraficos(0);
        pagina.AtualizaGraficos(c.graficos);
        Pinta();
    }
    // The window's own buffer, kept from one paint to the next as a
    // window keeps it.
    QImage tela;
    void Pinta()
    {
        if (tela.size() != pagina.size())
            tela = QImage(pagina.size(), QImage::Format_ARGB32_Premultiplied);
        pagina.render(&tela);
    }
    // The charts the page shows, at the sizes it shows them.
    std::vector<TAlvo> EmVista()
    {
        std::vector<TAlvo> r;
        for (const TAlvo& a : Alvos(c.graficos))
            if (QWidget* v = pagina.ViewDe(*a.grafico); v && v->isVisible())
                r.push_back({a.grafico, v->size()});
        return r;
    }
    // The other exam, every chart filled and the page painted.
    void Abre()
    {
        outro = !outro;
        c.graficos.AjustaExame(outro ? c.outro.exame.get() : c.exame.exame.get());
        c.graficos.MostraGraficos(0);
        pagina.AtualizaGraficos(c.graficos);
        Pinta();
    }
};

void AbreGraficos(benchmark::State& state)
{
    TPagina p;
    const std::vector<TAlvo> emVista = p.EmVista();
    Intercala(state, {.trabalho = [&] { p.Abre(); }}, {.trabalho = [&] { Polilinhas(emVista); }});
    state.counters["graficos"] = double(emVista.size());
}

void ReabreGraficos(benchmark::State& state)
{
    TPagina p;
    const std::vector<TAlvo> emVista = p.EmVista();
    Intercala(state,
              {.trabalho =
                   [&] {
                       p.c.graficos.MostraGraficos(0);
                       p.pagina.AtualizaGraficos(p.c.graficos);
                       p.Pinta();
                   }},
              {.trabalho = [&] { Polilinhas(emVista); }});
}

void GraficosDoExame(benchmark::State& state)
{
    TCenario c;
    c.graficos.MostraGraficos(0);
    const std::vector<TAlvo> todos = Alvos(c.graficos);
    int pontos = 0;
    Intercala(state,
              {.trabalho =
                   [&] {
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
                   }},
              {.trabalho = [&] { Polilinhas(todos); }});
    state.counters["graficos"] = double(todos.size());
    state.counters["pontos"] = pontos;
}

// One chart drawn (its index in Alvos), to see which charts cost most.
void UmGrafico(benchmark::State& state)
{
    TCenario c;
    c.graficos.MostraGraficos(0);
    const TAlvo a = Alvos(c.graficos)[size_t(state.range(0))];
    Intercala(state,
              {.trabalho =
                   [&] {
                       QImage img(a.tamanho, QImage::Format_ARGB32_Premultiplied);
                       QPainter p(&img);
                       DesenhaGrafico(*a.grafico, p, QRectF(QPointF(0, 0), QSizeF(a.tamanho)));
                   }},
              {.trabalho = [&] { DesenhaPolilinhas(*a.grafico, a.tamanho); }});
}

// One chart laid out (its index in Alvos), without drawing it.
void SoMonta(benchmark::State& state)
{
    TCenario c;
    c.graficos.MostraGraficos(0);
    const TAlvo a = Alvos(c.graficos)[size_t(state.range(0))];
    TGrafico copia = *a.grafico;
    copia.tamanho = a.tamanho;
    Intercala(state,
              {.trabalho =
                   [&] {
                       TDesenhoGrafico d(copia);
                       benchmark::DoNotOptimize(d.AreaPlotagem());
                   }},
              {.trabalho = [&] { DesenhaPolilinhas(*a.grafico, a.tamanho); }});
}

// The filling alone, to tell it from the drawing, beside the points of
// every chart copied into plain arrays.
void SoPreenche(benchmark::State& state)
{
    TCenario c;
    c.graficos.MostraGraficos(0);
    const std::vector<TAlvo> todos = Alvos(c.graficos);
    Intercala(state, {.trabalho = [&] { c.graficos.MostraGraficos(0); }},
              {.trabalho =
                   [&] {
                       for (const TAlvo& a : todos)
                           for (int k = 0; k < a.grafico->QuantidadeSeries(); ++k) {
                               std::vector<QPointF> v;
                               v.reserve(size_t(a.grafico->Serie(k).Quantidade()));
                               for (const TPontoGrafico& pt : a.grafico->Serie(k).Pontos())
                                   v.emplace_back(pt.x, pt.y);
                               benchmark::DoNotOptimize(v.data());
                           }
                   }});
}

} // namespace

BENCHMARK(AbreGraficos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
// A few repetitions for callgrind, whose instruction counts no load moves
// (README, "Benchmarks").
BENCHMARK(AbreGraficos)->Name("AbreGraficosCallgrind")->UseManualTime()->Iterations(6);
BENCHMARK(ReabreGraficos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(GraficosDoExame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(UmGrafico)->DenseRange(0, 28)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SoPreenche)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SoMonta)->DenseRange(0, 28)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
