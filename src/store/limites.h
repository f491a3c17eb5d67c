#pragma once
// The six normal limits of a period: upper and lower systolic (PAS) and
// diastolic (PAD) pressure and heart rate (FC). One value wherever the six
// travel together: the settings' defaults, a period type, a period's
// statistics.
#include <algorithm>

struct TLimites {
    int maiorPAS = 0;
    int menorPAS = 0;
    int maiorPAD = 0;
    int menorPAD = 0;
    int maiorFC = 0;
    int menorFC = 0;

    bool operator==(const TLimites&) const = default;

    // These limits widened to cover the other's too: each upper limit the
    // higher, each lower limit the lower. Never narrower than either.
    TLimites Abrangendo(const TLimites& outros) const
    {
        return {std::max(maiorPAS, outros.maiorPAS), std::min(menorPAS, outros.menorPAS),
                std::max(maiorPAD, outros.maiorPAD), std::min(menorPAD, outros.menorPAD),
                std::max(maiorFC, outros.maiorFC),   std::min(menorFC, outros.menorFC)};
    }
};
