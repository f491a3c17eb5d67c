/*
 * Answers questions about the charts on screen through functions given at construction, so the
 * combo box and the charts are looked up afresh at each call. Choosing a period sets the combo
 * box, runs the change function and lets pending events run, and only after that should a chart be
 * taken. Charts are found by name in a table and stay owned by the object they live in.
 */
#include "workflow/ui/graficosrelatoriopagina.h"

#include "workflow/controladorexame.h"
#include "workflow/graficosexame.h"
#include "workflow/ui/paginagraficos.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>

TGrafico* GraficoPorNome(TGraficosExame& g, const QString& nome)
{
    // Built on each call, because the first two entries depend on what their functions return at
    // that moment.
    const std::pair<const char*, TGrafico*> graficos[] = {
        {"ChartTendenciaPA", &g.GraficoTendenciaPA()},
        {"ChartTendenciaFC", &g.GraficoTendenciaFC()},
        {"ChartTendenciaPA_MAPA", &g.ChartTendenciaPA_MAPA},
        {"ChartTendenciaFC_MAPA", &g.ChartTendenciaFC_MAPA},
        {"ChartTendenciaPA_MRPA", &g.ChartTendenciaPA_MRPA},
        {"ChartTendenciaFC_MRPA", &g.ChartTendenciaFC_MRPA},
        {"ChartCorrelacao", &g.ChartCorrelacao},
        {"ChartHistoPAS", &g.ChartHistoPAS},
        {"ChartHistoPAD", &g.ChartHistoPAD},
        {"ChartHistoFC", &g.ChartHistoFC},
        {"ChartCargaPAS", &g.ChartCargaPAS},
        {"ChartCargaPAD", &g.ChartCargaPAD},
        {"ChartCargaFC", &g.ChartCargaFC},
        {"pChartMediaHoraria", &g.pChartMediaHoraria},
        {"pChartMediaHoraria2", &g.pChartMediaHoraria2},
        {"pChartMediaHoraria3", &g.pChartMediaHoraria3},
        {"pChartMediaHoraria4", &g.pChartMediaHoraria4},
        {"pChartEvolucao", &g.pChartEvolucao},
        {"pChartIARA", &g.pChartIARA},
    };
    for (const auto& [n, grafico] : graficos)
        if (nome.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return grafico;
    return nullptr;
}

TGraficosRelatorioPagina::TGraficosRelatorioPagina(std::function<QComboBox*()> combo,
                                                   std::function<TGraficosExame&()> graficos,
                                                   std::function<void()> aoMudar)
    : m_combo(std::move(combo)), m_graficos(std::move(graficos)), m_aoMudar(std::move(aoMudar))
{
}

int TGraficosRelatorioPagina::QuantidadePeriodos() const
{
    const QComboBox* c = m_combo();
    return c ? c->count() : 0;
}

QString TGraficosRelatorioPagina::NomePeriodo(int indice) const
{
    const QComboBox* c = m_combo();
    return c ? c->itemText(indice) : QString();
}

void TGraficosRelatorioPagina::SelecionaPeriodo(int indice)
{
    QComboBox* c = m_combo();
    if (!c || indice < 0 || indice >= c->count())
        return;
    c->setCurrentIndex(indice);
    // setCurrentIndex does not send activated, the signal of a user's choice, so the change is run
    // by hand, even when the index was already the current one.
    if (m_aoMudar)
        m_aoMudar();
    // Other slots can run in here, so the combo box pointer fetched above should not be used after
    // this call.
    QCoreApplication::processEvents();
}

TGrafico* TGraficosRelatorioPagina::Grafico(const QString& nome) { return GraficoPorNome(m_graficos(), nome); }

std::unique_ptr<TGraficosRelatorio> GraficosRelatorioDaPagina(TPaginaGraficos& pagina)
{
    // Turns null when the page is destroyed; the count is then 0 and the names are empty.
    QPointer<TPaginaGraficos> p(&pagina);
    return std::make_unique<TGraficosRelatorioPagina>(
        [p]() -> QComboBox* { return p ? p->pComboBoxPeriodos : nullptr; }, [] () -> TGraficosExame& { return GraficosDaJanela(); },
        [] {
            if (pControladorExame)
                pControladorExame->MostraGraficos();
        });
}
