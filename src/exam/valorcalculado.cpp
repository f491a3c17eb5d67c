/*
 * Turns a computed exam value into display text, replacing the two marker values by a placeholder
 * without the suffix.
 */
#include "exam/valorcalculado.h"

#include "exam/examemrpa.h"
#include "platform/formato.h"

bool NaoCalculado(double valor) { return valor == double(TExameMRPA::kNaoCalculavel) || valor == -999.0; }

QString FormataCalculado(double valor, const QString& mascara, const QString& sufixo)
{
    return NaoCalculado(valor) ? kSemValorPagina : formato::FormataNumero(valor, mascara) + sufixo;
}
