#pragma once
// Where the recorder-model chooser puts its buttons: the visible ones, in
// the fixed order RIVO-04/05, ZozaDO-05, 58317, KD5093, spread evenly over
// the background and centred on the step marks.
#include <array>

// Left edges of the four buttons; hidden ones (and all of them when none is
// visible) keep the value they had in 'atuais'.
std::array<int, 4> PosicoesBotoesGravador(int larguraFundo, int larguraBotao, const std::array<bool, 4>& visiveis,
                                          const std::array<int, 4>& atuais);
