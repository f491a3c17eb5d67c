/*
 * Turns free text into values DICOM accepts: numbers, dates and times are checked and come back
 * empty when unfit, while codes are only trimmed and upper-cased. ConjuntoCaracteresPara picks one
 * character set for all the texts it is given, and CodificaTexto then encodes each text in that
 * set.
 */
#include "exchange/dicom/textodicom.h"

#include "platform/cp1252.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace dicom {

QString CodigoDicom(const QString& texto) { return MaiusculasAZ(texto.trimmed()); }

QString ConjuntoCaracteresPara(const QStringList& textos)
{
    for (const QString& t : textos)
        for (const QChar c : t)
            // C1 controls (0x80-0x9F) are no characters of ISO 8859-1's
            // graphic set: such text goes as UTF-8.
            if (c.unicode() > 0xFF || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
                return QStringLiteral("ISO_IR 192");
    return QStringLiteral("ISO_IR 100");
}

QByteArray CodificaTexto(const QString& texto, const QString& conjunto)
{
    return conjunto == QLatin1String("ISO_IR 192") ? texto.toUtf8() : texto.toLatin1();
}

QString NumeroDecimalDicom(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!numero.match(t).hasMatch())
        return QString();
    const double v = t.toDouble();
    if (!std::isfinite(v))
        return QString();
    // at most 16 characters: fewer significant digits until it fits
    for (int digitos = 15; t.size() > 16 && digitos > 0; --digitos)
        t = QString::number(v, 'g', digitos);
    // "0.12345678901234567" has 19 characters: 15 digits still give 17, and 14 give
    // "0.12345678901235", which fits at 16. Text short enough from the start keeps its own form,
    // as "1.50" does.
    return t;
}

QString DataDicom(const QString& texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression oito(QStringLiteral("^\\d{8}$"));
    // Eight digits alone do not make a date: "20230229" passes the pattern and fails the calendar.
    if (!oito.match(t).hasMatch() || !QDate::fromString(t, QStringLiteral("yyyyMMdd")).isValid())
        return QString();
    return t;
}

QString HoraDicom(const QString& texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression hora(
        QStringLiteral("^([01]\\d|2[0-3])([0-5]\\d([0-5]\\d(\\.\\d{1,6})?)?)?$"));
    return hora.match(t).hasMatch() ? t : QString();
}

} // namespace dicom
