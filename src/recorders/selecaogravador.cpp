/*
 * Works out the left edges that spread the visible buttons evenly over a background.
 */
#include "recorders/selecaogravador.h"

#include <cstddef>

std::array<int, 4> PosicoesBotoesGravador(int larguraFundo, int larguraBotao, const std::array<bool, 4>& visiveis,
                                          const std::array<int, 4>& atuais)
{
    std::array<int, 4> posicoes = atuais;
    int n = 0;
    for (bool v : visiveis)
        n += v ? 1 : 0;
    if (n == 0)
        return posicoes;
    // Three visible buttons of 80 on 400 give a step of 100 and left edges 60, 160 and 260.
    const int passo = larguraFundo / (n + 1);
    int k = 0;
    for (std::size_t i = 0; i < visiveis.size(); ++i)
        if (visiveis[i])
            posicoes[i] = ++k * passo - larguraBotao / 2;
    return posicoes;
}
