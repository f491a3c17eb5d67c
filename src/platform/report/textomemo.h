#pragma once
// Memo texts: literal parts and [expression] parts, and how a value
// becomes text on the page.
#include <QList>
#include <QString>
#include <QVariant>

struct TTrechoMemo {
    QString texto;
    bool expressao = false;
};

namespace textomemo {
// Splits "Idade: [IdadePaciente] anos" into its parts. Brackets inside
// quotes do not close an expression; a "[" without its "]" is text.
QList<TTrechoMemo> Trechos(const QString& texto);
// Null: empty; true/false: "Sim"/"Não"; dates "dd/MM/yyyy" (with " hh:mm"
// when the time is not midnight); numbers with the decimal comma.
// 'formato' overrides: a date-time format, or a number mask ("0.00").
QString TextoDoValor(const QVariant& v, const QString& formato = {});
}
