// Draws every chart of a sample ambulatory exam and of a sample home exam
// to PNG files, thumbnails included, for a person to look at:
// capturas_graficos <pasta de saída>.
#include "exameamostra.h"
#include "platform/chart/desenhografico.h"
#include "store/configuracao.h"
#include "workflow/graficosexame.h"

#include <QApplication>
#include <QPainter>
#include <QDir>
#include <cstdio>

namespace {

// A failed write is only reported on stderr: the remaining pictures are still made and the exit
// code stays 0.
void Salva(const TGrafico& g, QSize tamanho, const QString& arquivo)
{
    if (!ImagemDoGrafico(g, tamanho).save(arquivo))
        std::fprintf(stderr, "falha ao gravar %s\n", qPrintable(arquivo));
}

// Draws the charts as they stand, so MostraGraficos must have run for the wanted view. The prefix
// keeps the files of successive calls apart, as in mapa-total-iara.png and mapa-vigilia-iara.png.
void Captura(TGraficosExame& g, const QString& pasta, const QString& prefixo)
{
    const struct {
        TGrafico* grafico;
        const char* nome;
        QSize tamanho;
    } grandes[] = {
        {&g.GraficoTendenciaPA(), "tendencia-pa", {900, 320}}, {&g.GraficoTendenciaFC(), "tendencia-fc", {900, 240}},
        {&g.ChartCorrelacao, "correlacao", {600, 450}},         {&g.ChartHistoPAS, "histo-pas", {400, 300}},
        {&g.ChartHistoPAD, "histo-pad", {400, 300}},             {&g.ChartHistoFC, "histo-fc", {400, 300}},
        {&g.ChartCargaPAS, "carga-pas", {400, 300}},             {&g.pChartMediaHoraria, "horaria-1", {360, 330}},
        {&g.pChartMediaHoraria2, "horaria-2", {360, 330}},       {&g.pChartEvolucao, "evolucao", {600, 450}},
        {&g.pChartIARA, "iara", {600, 300}},                     {&g.Chart1, "iara-idade", {400, 260}},
        {&g.Chart2, "iara-loa", {400, 260}},
    };
    // The three values are replaced in one pass, so a percent sign in the folder's name is not
    // taken for a placeholder.
    for (const auto& c : grandes)
        Salva(*c.grafico, c.tamanho, QStringLiteral("%1/%2-%3.png").arg(pasta, prefixo, QString::fromLatin1(c.nome)));
    // The thumbnail strips as the window lays them (1000 pixels wide).
    QImage faixas(1000, 240, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the grey also shows in the gaps between thumbnails.
    faixas.fill(QColor(230, 230, 230));
    QPainter p(&faixas);
    const TGrafico* superiores[] = {&g.pThumbPressaoArterial, &g.pThumbFrequencia, &g.pThumbCorrelacao};
    // With a start at 3 and gaps of 1, the thumbnails begin at 3, 377 and 751, and the last ends
    // at 999, inside the 1000 pixels.
    const int larguras[] = {373, 373, 248};
    int x = 3;
    for (int i = 0; i < 3; ++i) {
        DesenhaGrafico(*superiores[i], p, QRectF(x, 3, larguras[i], 114));
        x += larguras[i] + 1;
    }
    const TGrafico* inferiores[] = {&g.pThumbDistribuicaoPercentual, &g.pThumbDistribuicaoPercentualPAD,
                                    &g.pThumbDistribuicaoPercentualFC, &g.pThumbHistogramas,
                                    &g.pThumbHistogramasPAD, &g.pThumbHistogramasFC,
                                    &g.pThumbMediaHoraria, &g.pThumbMediaHoraria2,
                                    &g.pThumbIARA};
    // The widths add up to 987; with eight gaps and the start at 3 the row ends at 998. Widths,
    // charts and the loop's count of 9 must change together.
    const int li[] = {81, 81, 81, 84, 84, 84, 122, 122, 248};
    x = 3;
    for (int i = 0; i < 9; ++i) {
        DesenhaGrafico(*inferiores[i], p, QRectF(x, 123, li[i], 114));
        x += li[i] + 1;
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    faixas.save(QStringLiteral("%1/%2-miniaturas.png").arg(pasta, prefixo));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(pasta);
    // Declared before g and h, which receive its address, so it outlives both.
    TConfiguracao cfg;
    cfg.AjustaMostrarGraficosThumb(true);

    auto mapa = amostra::ExameMAPA(576, 450);
    TGraficosExame g;
    g.AjustaConfiguracao(&cfg);
    // Set before the exam is handed over, so it is in place whenever the previous exam is asked
    // for. The explicit move is needed because a member of a local variable is not moved on return
    // by itself.
    g.AjustaCarregaExameAnterior([&](const TExameMRPA&) {
        auto copia = amostra::ExameMAPA(96, 900);
        return std::move(copia.exame);
    });
    // Only a raw pointer is passed: mapa keeps the exam and has to live as long as g uses it.
    g.AjustaExame(mapa.exame.get());
    g.MostraGraficos(0);
    Captura(g, pasta, QStringLiteral("mapa-total"));
    g.MostraGraficos(1);
    Captura(g, pasta, QStringLiteral("mapa-vigilia"));
    // The hatching is set straight on the series after the last MostraGraficos and Captura, so it
    // appears only in the two extra files.
    g.ChartCargaPAS.Serie(0).hachurado = true;
    g.ChartHistoPAS.Serie(0).hachurado = true;
    Salva(g.ChartCargaPAS, {400, 300}, pasta + QStringLiteral("/mapa-carga-pas-hachurada.png"));
    Salva(g.ChartHistoPAS, {400, 300}, pasta + QStringLiteral("/mapa-histo-pas-hachurado.png"));

    auto mrpa = amostra::ExameMRPA(5, 6);
    TGraficosExame h;
    h.AjustaConfiguracao(&cfg);
    // The home exam is drawn with no previous exam to compare with.
    h.AjustaCarregaExameAnterior([](const TExameMRPA&) { return nullptr; });
    h.AjustaExame(mrpa.exame.get());
    h.MostraGraficos(0);
    Captura(h, pasta, QStringLiteral("mrpa"));
    std::printf("%s\n", qPrintable(pasta));
    return 0;
}
