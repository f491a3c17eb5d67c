// Pictures of the full report's sheets with the chart pictures of a sample
// three-day ambulatory exam (not a test): the charts drawn by the chart
// layer, switched period by period through the charts' combo, the sheets
// written as PNG files into the folder given. The rows are the report
// tests' samples.
#include "amostras.h"
#include "exameamostra.h"
#include "platform/report/exportacao.h"
#include "platform/report/modelosrelatorio.h"
#include "platform/traducoes.h"
#include "reports/controladorrelatorio.h"
#include "store/solvira.h"
#include "workflow/graficosexame.h"
#include "workflow/ui/graficosrelatoriopagina.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    traducoes::InstalaPortugues(app);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(pasta);

    TSolvira solvira;
    auto exame = amostra::ExameMAPA(200, 900);
    TGraficosExame graficos;
    graficos.AjustaConfiguracao(solvira.PegaConfiguracao());
    graficos.AjustaCarregaExameAnterior([](const TExameMRPA&) { return nullptr; });
    graficos.AjustaExame(exame.exame.get());
    solvira.AjustaExameAtual(exame.exame.get());
    QComboBox combo;
    for (int i = 0; i < exame->PegaPeriodos().PegaQuantidade(); ++i)
        combo.addItem(exame->PegaPeriodo(i)->PegaNome());
    graficos.MostraGraficos(0);
    TGraficosRelatorioPagina paginas([&combo] { return &combo; }, [&graficos]() -> TGraficosExame& { return graficos; },
                                     [&] { graficos.MostraGraficos(combo.currentIndex()); });

    TControladorRelatorio ctl;
    ctl.AjustaGraficos(&paginas);
    TRelatorio& r = ctl.pFastReport;
    r.Carrega(modelos::PastaPadrao(), modelos::kPrincipal);
    amostras::Preenche(r);
    ctl.AjustaGraficosHachurados(true);
    ctl.InsereGraficosTendencia(true, true);
    ctl.InsereGraficoCorrelacao(true, false);
    ctl.InsereGraficosMediaHoraria();
    ctl.InsereGraficosMediaHoraria();
    ctl.InsereGraficoIARA();
    ctl.InsereGraficoEvolucao();
    ctl.InsereGraficosHistograma(true, false);
    ctl.InsereGraficosDistribuicao(true, false);
    ctl.AjustaGraficosHachurados(false);
    // PNG files for the viewers that read no JPEG.
    for (const QString& jpg : exportacao::Imagens(r.Prepara(), pasta + QStringLiteral("/relatorio-graficos.jpg"), "JPG", 96))
        if (QImage(jpg).save(jpg.chopped(3) + QStringLiteral("png")))
            QFile::remove(jpg);
    solvira.AjustaExameAtual(nullptr);
    return 0;
}
