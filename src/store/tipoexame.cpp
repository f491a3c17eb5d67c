/*
 * Turns exam kind numbers into display names and tells which kinds are ambulatory.
 */
#include "store/tipoexame.h"

QString NomeTipoExame(int tipo)
{
    switch (tipo) {
    case ExameMAPA: return QStringLiteral("MAPA");
    case ExameMRPA: return QStringLiteral("MRPA");
    case ExameITB: return QStringLiteral("ITB");
    case ExameAFR: return QStringLiteral("AFR");
    case ExameMAPATR: return QStringLiteral("MAPA TR");
    case ExameMAPATC: return QStringLiteral("MAPA TC");
    // ExameNenhum (-1) and numbers outside the enumeration, such as 4, give a null string.
    default: return QString();
    }
}

bool EhTipoAmbulatorial(int tipo) { return tipo == ExameMAPA || tipo == ExameMAPATR || tipo == ExameMAPATC; }
