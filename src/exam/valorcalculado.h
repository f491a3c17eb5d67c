#pragma once
// How a computed value the exam may lack (dipping, morning surge) reads on
// the screen, in the printed report and in the report text's variables.
#include <QString>

// A value that is not available.
inline const QString kSemValorPagina = QStringLiteral(" -- ");

// A value the exam could not compute (-9999, or -999) reads
// kSemValorPagina, any other is formatted with 'mascara' ("0.00") and
// followed by 'sufixo'.
bool NaoCalculado(double valor);
QString FormataCalculado(double valor, const QString& mascara, const QString& sufixo = {});
