#pragma once
// The report's way to the exam's charts on screen: the charts page's
// period combo is switched as the user would switch it (the exam controller
// then redraws every chart for that period), and the charts are the exam
// controller's, by their window names.
#include "reports/graficosrelatorio.h"

#include <functional>
#include <memory>

class QComboBox;
class TGraficosExame;
class TPaginaGraficos;

// A chart of 'graficos' by its window name (letter case ignored); the
// trend names "ChartTendenciaPA"/"ChartTendenciaFC" give the pair of the
// open exam's family. Null for any other name.
TGrafico* GraficoPorNome(TGraficosExame& graficos, const QString& nome);

class TGraficosRelatorioPagina : public TGraficosRelatorio {
public:
    // 'combo' answers the period combo of the moment (the page may build it
    // again), 'graficos' the charts, 'aoMudar' runs the combo's change.
    TGraficosRelatorioPagina(std::function<QComboBox*()> combo, std::function<TGraficosExame&()> graficos,
                             std::function<void()> aoMudar);

    int QuantidadePeriodos() const override;
    QString NomePeriodo(int indice) const override;
    void SelecionaPeriodo(int indice) override;
    TGrafico* Grafico(const QString& nome) override;

private:
    std::function<QComboBox*()> m_combo;
    std::function<TGraficosExame&()> m_graficos;
    std::function<void()> m_aoMudar;
};

// Over the main window's charts page and the exam controller.
std::unique_ptr<TGraficosRelatorio> GraficosRelatorioDaPagina(TPaginaGraficos& pagina);
