/*
 * Converts the six limits between numbers and field texts, with Campo giving the loop in Para
 * access by index.
 */
#include "settings/limitestexto.h"

TLimitesTexto TLimitesTexto::De(const TLimites& l)
{
    return {QString::number(l.maiorPAS), QString::number(l.menorPAS), QString::number(l.maiorPAD),
            QString::number(l.menorPAD), QString::number(l.maiorFC),  QString::number(l.menorFC)};
}

bool TLimitesTexto::Para(TLimites& limites, int* campoRuim) const
{
    // Parsed aside first, so limites stays untouched when a field fails.
    int valores[6] = {};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        valores[i] = Campo(i).trimmed().toInt(&ok);
        if (!ok) {
            if (campoRuim)
                *campoRuim = i;
            return false;
        }
    }
    limites = {valores[0], valores[1], valores[2], valores[3], valores[4], valores[5]};
    return true;
}

QString& TLimitesTexto::Campo(int i)
{
    // Same order as the texts built in De; i must be 0 to 5, as it is not checked.
    QString* const campos[] = {&maiorPAS, &menorPAS, &maiorPAD, &menorPAD, &maiorFC, &menorFC};
    return *campos[i];
}

const QString& TLimitesTexto::Campo(int i) const { return const_cast<TLimitesTexto*>(this)->Campo(i); }
