#include "reports/ui/barralaudo.h"

#include "workflow/layoutanalise.h"

std::array<int, 3> PosicoesBarraLaudo(int largura, int larguraOkF8) { return LeiauteBarraLaudo(largura, larguraOkF8); }
