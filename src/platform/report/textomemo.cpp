/*
 * Cuts memo text into literal and expression parts, and turns single values into the text printed
 * for them. Trechos only separates the parts and evaluates nothing; TextoDoValor picks a
 * conversion by the type stored in the QVariant, with an optional format.
 */
#include "platform/report/textomemo.h"

#include "platform/cp1252.h"
#include "platform/formato.h"

#include <QDateTime>

namespace textomemo {

QList<TTrechoMemo> Trechos(const QString& texto)
{
    QList<TTrechoMemo> l;
    QString literal;
    qsizetype i = 0;
    while (i < texto.size()) {
        if (texto[i] != u'[') {
            literal += texto[i++];
            continue;
        }
        // Find the closing bracket outside quotes.
        qsizetype f = i + 1;
        // Null while outside quotes, else the quote character that must close them; the other kind
        // of quote inside is ordinary text. In [F("]")] the first bracket is skipped and the
        // expression is F("]").
        QChar aspas;
        while (f < texto.size()) {
            const QChar c = texto[f];
            if (!aspas.isNull()) {
                if (c == aspas)
                    aspas = QChar();
            } else if (c == u'\'' || c == u'"') {
                aspas = c;
            } else if (c == u']') {
                break;
            }
            ++f;
        }
        // No closing bracket, or a quote left open: the rest of the text joins the pending
        // literal, so "a [b" gives the single part "a [b".
        if (f >= texto.size()) {
            literal += texto.mid(i);
            break;
        }
        if (!literal.isEmpty())
            l.append({literal, false});
        literal.clear();
        // The brackets are dropped and outer blanks trimmed, so "[ X ]" gives "X" and "[]" gives
        // an empty expression part.
        l.append({texto.mid(i + 1, f - i - 1).trimmed(), true});
        i = f + 1;
    }
    if (!literal.isEmpty())
        l.append({literal, false});
    return l;
}

QString TextoDoValor(const QVariant& v, const QString& formato)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case QMetaType::QDate:
        return v.toDate().toString(formato.isEmpty() ? QStringLiteral("dd/MM/yyyy") : formato);
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        if (!formato.isEmpty())
            return d.toString(formato);
        // 5 March at 00:00 prints the date alone; at 14:30 it prints the date followed by "14:30".
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(formato.isEmpty() ? QStringLiteral("hh:mm") : formato);
    case QMetaType::Double: case QMetaType::Float:
        // The parameter does not hide the namespace of the same name, because a name before "::"
        // is looked up only among namespaces and types.
        return formato::FormataNumero(v.toDouble(), formato.isEmpty() ? QStringLiteral("0.##########") : formato);
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        // Without a mask, integers skip the number formatter and keep their plain digits.
        return formato.isEmpty() ? v.toString() : formato::FormataNumero(v.toDouble(), formato);
    case QMetaType::QByteArray:
        return cp1252::Decodifica(v.toByteArray());
    default:
        return v.toString();
    }
}

} // namespace textomemo
