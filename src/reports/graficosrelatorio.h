#pragma once
// What a report build reaches of the open exam's chart pages: the periods
// of the chart-period list, switching the charts to one of them, and the
// charts by their window names. The window library that holds the chart
// pages implements it; the program hands it to the report controller at
// start.
#include <QString>

class TGrafico;

class TGraficosRelatorio {
public:
    virtual ~TGraficosRelatorio() = default;
    // Items of the chart-period list: index 0 is the total period, then
    // the periods in the order of the exam's period statistics.
    virtual int QuantidadePeriodos() const = 0;
    virtual QString NomePeriodo(int indice) const = 0;
    // Chooses period 'indice' in the list and redraws every chart of the
    // open exam for it, letting pending events through.
    virtual void SelecionaPeriodo(int indice) = 0;
    // A chart by its window name ("ChartCorrelacao", "pChartIARA"...);
    // null when there is no such chart.
    virtual TGrafico* Grafico(const QString& nome) = 0;
};
