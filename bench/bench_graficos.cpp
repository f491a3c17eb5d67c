// The charts of a 576-reading ambulatory exam, each path in alternation
// with its floor: the same readings drawn as one QPainter polyline per
// series, for exactly the charts the path draws and at their sizes.
//
// AbreGraficos is what the user waits for when the charts page shows an
// exam: the program as main() assembles it, its window at 1366 × 768 with
// the charts page in front and laid out as the window shows it, every chart
// filled and the page painted. What is drawn is what is in sight: the chart
// group in front and the thumbnails; its floor draws the polylines of those
// charts, read from the window, at the sizes they have there. Two stored
// exams take turns, so every chart on screen is drawn anew each time; the
// goal is at most 10 times the floor. ReabreGraficos shows the page again
// with nothing changed (a field left, a tab shown again), beside the same
// floor. GraficosDoExame fills and draws every chart and thumbnail, in
// sight or not, beside the polylines of all of them.
#include "exameamostra.h"
#include "platform/chart/desenhografico.h"
#include "store/configuracao.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/graficosexame.h"
#include "bancobench.h"
#include "examegravadobench.h"
#include "intercalado.h"
#include "workflow/ui/paginagraficos.h"

#include <QApplication>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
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

// The program's window at 1366 × 768 with a stored exam open and its
// charts page in front, laid out as the window shows it.
struct TJanela {
    TProgramaTeste programa;
    int ids[2] = {0, 0};
    // The second exam, loaded: the charts take it in turns with the open one.
    TExameMRPA outro;
    bool mostraOutro = false;

    TJanela()
    {
        programa.mensagens.RespostaPadrao(BotaoNao);
        pSolvira->PegaConfiguracao()->AjustaMostrarGraficosThumb(true);
        ids[0] = GravaExameBench(programa, QStringLiteral("Paciente de teste"));
        ids[1] = GravaExameBench(programa, QStringLiteral("Outra paciente"), -10);
        outro.Recupera(ids[1]);
        programa.janela->resize(1366, 768);
        programa.janela->show();
        if (!pControladorPacientesExames->AbreExamePorId(ids[0]))
            throw TFalhaBench("o exame não abriu");
        QWidget* folha = programa.janela->findChild<QWidget*>(QStringLiteral("pTabSheetGraficos"));
        auto* abas = folha ? qobject_cast<QTabWidget*>(folha->parentWidget()->parentWidget()) : nullptr;
        if (!abas)
            throw TFalhaBench("a página de gráficos não está na janela");
        abas->setCurrentWidget(folha);
        Assenta();
        if (Pagina()->visibleRegion().isEmpty())
            throw TFalhaBench("a página de gráficos não está à vista");
    }
    TPaginaGraficos* Pagina() const { return programa.Pagina<TPaginaGraficos>("pTabSheetGraficos"); }
    TGraficosExame& Graficos() const { return pControladorExame->Graficos; }

    // The layouts asked for done, as after the screen's next paint.
    static void Assenta()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The charts the window shows, at the sizes it shows them: a view is in
    // sight when some of it is not covered or clipped.
    std::vector<TAlvo> EmVista() const
    {
        std::vector<TAlvo> r;
        for (const TAlvo& a : Alvos(Graficos()))
            if (QWidget* v = Pagina()->ViewDe(*a.grafico); v && v->isVisible() && !v->visibleRegion().isEmpty())
                r.push_back({a.grafico, v->size()});
        return r;
    }

    // The page as the layout test sees it: each chart in sight whole and
    // none over another (a page timed before its layout ran has the trends
    // over the thumbnails).
    void ConfereLeiaute() const
    {
        std::vector<QRect> r;
        for (const TAlvo& a : EmVista()) {
            QWidget* v = Pagina()->ViewDe(*a.grafico);
            if (v->visibleRegion() != QRegion(v->rect()))
                throw TFalhaBench("um gráfico está cortado na janela");
            r.push_back(QRect(v->mapTo(programa.janela, QPoint(0, 0)), v->size()));
        }
        for (size_t i = 0; i < r.size(); ++i)
            for (size_t k = i + 1; k < r.size(); ++k)
                if (r[i].intersects(r[k]))
                    throw TFalhaBench("dois gráficos se sobrepõem na janela");
    }

    // The page painted into the window's buffer, as the screen's next paint
    // does.
    void Pinta() { Pagina()->repaint(); }

    // The other exam: every chart filled for it and the page painted.
    void Abre()
    {
        mostraOutro = !mostraOutro;
        TGraficosExame& g = Graficos();
        g.AjustaExame(mostraOutro ? &outro : dynamic_cast<TExameMRPA*>(pControladorExame->Exame));
        g.MostraGraficos(0);
        Pagina()->AtualizaGraficos(g);
        Pinta();
    }
};

void AbreGraficos(benchmark::State& state)
{
    TJanela j;
    try {
        j.ConfereLeiaute();
    } catch (const TFalhaBench& e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::vector<TAlvo> emVista = j.EmVista();
    Intercala(state, {.trabalho = [&] { j.Abre(); }}, {.trabalho = [&] { Polilinhas(emVista); }});
    state.counters["graficos"] = double(emVista.size());
}

void ReabreGraficos(benchmark::State& state)
{
    TJanela j;
    const std::vector<TAlvo> emVista = j.EmVista();
    Intercala(state,
              {.trabalho =
                   [&] {
                       j.Graficos().MostraGraficos(0);
                       j.Pagina()->AtualizaGraficos(j.Graficos());
                       j.Pinta();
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
    // The window's database is a copy of one made here.
    QTemporaryDir dir;
    CriaBancoModeloBench(dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
