#pragma once
// The six normal limits as the settings windows' fields hold them (texts),
// and back to the one limits value of the store.
#include "store/limites.h"

#include <QString>

struct TLimitesTexto {
    // In TLimites' order: upper PAS, lower PAS, upper PAD, lower PAD,
    // upper FC, lower FC.
    QString maiorPAS, menorPAS, maiorPAD, menorPAD, maiorFC, menorFC;
    bool operator==(const TLimitesTexto&) const = default;

    static TLimitesTexto De(const TLimites& limites);
    // The six as whole numbers; false when one is empty or is not a whole
    // number ('campoRuim' then gets its place, 0 to 5).
    bool Para(TLimites& limites, int* campoRuim = nullptr) const;
    QString& Campo(int i);
    const QString& Campo(int i) const;
};
