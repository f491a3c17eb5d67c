/*
 * Splits the report-text page by width alone; the editor takes the rounding remainder, so 101
 * gives 22, 51, 28.
 */
#include "reports/ui/barralaudo.h"

#include "workflow/layoutanalise.h"

std::array<int, 3> PosicoesBarraLaudo(int largura, int larguraOkF8) { return LeiauteBarraLaudo(largura, larguraOkF8); }

std::array<int, 3> LargurasColunasLaudo(int largura)
{
    const int arvore = largura * 22 / 100;
    const int variaveis = largura * 28 / 100;
    return {arvore, largura - arvore - variaveis, variaveis};
}
