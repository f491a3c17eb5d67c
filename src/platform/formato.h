#pragma once
// Numbers as the program shows them: decimal comma, halves rounded away
// from zero, picture masks such as "0.0", "##.##", "0.00", "#,##0".
#include <QString>

namespace formato {
// Rounds v to 'casas' decimals, halves away from zero (on the value's
// shortest decimal form, so 2.675 rounds to 2.68).
double Arredonda(double v, int casas);
// Picture mask: '0' mandatory digit, '#' optional digit, '.' decimal point,
// ',' thousands grouping. Output uses ',' as decimal and '.' for thousands.
QString FormataNumero(double v, const QString& mascara);
// Text with a decimal comma (a point is accepted too) to a number;
// empty text is 0; false on anything else.
bool LeNumero(const QString& texto, double& v);
}
