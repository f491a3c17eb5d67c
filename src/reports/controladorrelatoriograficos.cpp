// Chart pictures of the report: the open exam's charts drawn into the
// template's pictures, period by period.
#include "reports/controladorrelatorio.h"

#include "platform/chart/grafico.h"
#include "reports/graficosrelatorio.h"

void TControladorRelatorio::CopiaGrafico(const TGrafico&, const QString&, bool) {}

void TControladorRelatorio::InsereGraficosTendencia(bool, bool) {}

void TControladorRelatorio::InsereGraficoCorrelacao(bool, bool) {}

void TControladorRelatorio::InsereGraficosHistograma(bool, bool) {}

void TControladorRelatorio::InsereGraficosDistribuicao(bool, bool) {}

void TControladorRelatorio::InsereGraficoEvolucao() {}

void TControladorRelatorio::InsereGraficoIARA() {}

void TControladorRelatorio::InsereGraficosMediaHoraria() {}

void TControladorRelatorio::AjustaGraficosHachurados(bool) {}
