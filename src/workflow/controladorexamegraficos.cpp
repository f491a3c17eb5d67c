// The charts of the open exam (the chart models of TGraficosExame), the
// reading pop-up, the exclusion by click and the chart copies.
#include "workflow/controladorexame.h"

#include "exam/examemrpa.h"

void TControladorExame::MostraGraficos() {}
void TControladorExame::MontaGraficosTendencia() { Graficos.MontaGraficosTendencia(); }
void TControladorExame::MontaGraficoCorrelacaoIARA() { Graficos.MontaGraficoCorrelacaoIARA(); }
void TControladorExame::AdicionaMedidaTendencia(TMedida* medida, bool primeira)
{
    Graficos.AdicionaMedidaTendencia(medida, primeira);
}
void TControladorExame::AdicionaMedidaCorrelacao(TGrafico& grafico, TMedida* medida, bool primeira)
{
    Graficos.AdicionaMedidaCorrelacao(grafico, medida, primeira);
}
void TControladorExame::AdicionaMedidaIARA(TMedida* medida) { Graficos.AdicionaMedidaIARA(medida); }
void TControladorExame::MontaHistogramaPAS() { Graficos.MontaHistogramaPAS(); }
void TControladorExame::MontaHistogramaPAD() { Graficos.MontaHistogramaPAD(); }
void TControladorExame::MontaHistogramaFC() { Graficos.MontaHistogramaFC(); }
void TControladorExame::MontaGraficosCarga() { Graficos.MontaGraficosCarga(); }
void TControladorExame::MontaGraficosMediaHoraria() { Graficos.MontaGraficosMediaHoraria(); }
void TControladorExame::MontaGraficoMediaHorariaDia(TGrafico& grafico, int dia)
{
    Graficos.MontaGraficoMediaHorariaDia(grafico, dia);
}
void TControladorExame::MontaGraficoEvolucao() { Graficos.MontaGraficoEvolucao(); }
void TControladorExame::CarregaExameAnterior() { Graficos.CarregaExameAnterior(); }
void TControladorExame::AdicionaLinhaExameAnterior(TMedida* medida) { Graficos.AdicionaLinhaExameAnterior(medida); }
void TControladorExame::MostraPopupMedida(int /*indice*/) {}
void TControladorExame::ExcluiMedidaDasEstatisticas(int /*indice*/) {}
void TControladorExame::LimpaGrafico(TGrafico& grafico) { ::LimpaGrafico(grafico); }
void TControladorExame::CopiaGrafico(const TGrafico& origem, TGrafico& destino, int altura, int largura,
                                     const TOpcoesCopiaGrafico& opcoes)
{
    ::CopiaGrafico(origem, destino, altura, largura, opcoes);
}
