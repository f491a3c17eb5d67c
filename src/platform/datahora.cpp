/*
 * Keeps a date-time as one double: whole days since 30/12/1899, plus the time of day as a
 * fraction. Days are found by rounding down, so the fraction runs forward from midnight even in
 * negative values: -0.25 is 18:00 on 29/12/1899. Formatting and reading go through the QDate and
 * QTime conversions, and the current time comes from a replaceable clock.
 */
#include "platform/datahora.h"

#include <cmath>

namespace {
const QDate kBase(1899, 12, 30);
constexpr double kMsPorDia = 86400000.0;
}

namespace datahora {

TDateTime CodificaData(int ano, int mes, int dia)
{
    return double(kBase.daysTo(QDate(ano, mes, dia)));
}

TDateTime CodificaHora(int hora, int minuto, int segundo, int ms)
{
    return ((hora * 60.0 + minuto) * 60.0 + segundo + ms / 1000.0) / 86400.0;
}

TDateTime DeQDate(const QDate& d) { return double(kBase.daysTo(d)); }

TDateTime DeQDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0.0;
    return DeQDate(dt.date()) + dt.time().msecsSinceStartOfDay() / kMsPorDia;
}

// The 1e-9 of a day (about 0.09 ms) lifts a value that arithmetic left just under midnight onto
// the next day. ParaQTime and Data use the same tolerance, so date and time agree.
QDate ParaQDate(TDateTime v) { return kBase.addDays(qint64(std::floor(v + 1e-9))); }

QTime ParaQTime(TDateTime v)
{
    // Rounded to the millisecond so 10:00 stored as 0.41666... reads back 10:00:00.000.
    qint64 ms = qint64(std::llround((v - std::floor(v + 1e-9)) * kMsPorDia));
    if (ms < 0)
        ms = 0;
    // 0.999999998 still counts as day 0 but rounds to 86400000 ms, which is past QTime's last
    // value; it is held at 23:59:59.999.
    if (ms >= qint64(kMsPorDia))
        ms = qint64(kMsPorDia) - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime ParaQDateTime(TDateTime v) { return QDateTime(ParaQDate(v), ParaQTime(v)); }

TDateTime Data(TDateTime v) { return std::floor(v + 1e-9); }
// Just under midnight Data is already the next day and the difference slightly negative; that
// counts as midnight.
TDateTime Hora(TDateTime v) { return v - Data(v) < 0 ? 0.0 : v - Data(v); }
namespace {
TRelogio& Relogio()
{
    static TRelogio relogio;
    return relogio;
}
} // namespace

TDateTime Agora()
{
    const TRelogio& r = Relogio();
    // With no clock set the system's local time is used, so passing an empty one to AjustaRelogio
    // restores it.
    return r ? r() : DeQDateTime(QDateTime::currentDateTime());
}

void AjustaRelogio(TRelogio relogio) { Relogio() = std::move(relogio); }

double Arredonda9(TDateTime v) { return std::round(v * 1e9) / 1e9; }

namespace {
// 'n' in 'digitos' digits with leading zeros, at 'p'.
QChar* PoeDigitos(QChar* p, int n, int digitos)
{
    // Filled from the last digit back: 7 in 2 digits gives 07.
    for (int i = digitos - 1; i >= 0; --i, n /= 10)
        p[i] = QChar(u'0' + n % 10);
    return p + digitos;
}
} // namespace

// Written digit by digit: a grid formats two of these for every reading, and
// a format text is read again at every call of QDate::toString.
QString FormataData(TDateTime v)
{
    const QDate d = ParaQDate(v);
    // The ten-character buffer below has room for a four-digit year only.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    QString r(10, Qt::Uninitialized);
    QChar* p = r.data();
    p = PoeDigitos(p, d.day(), 2);
    *p++ = u'/';
    p = PoeDigitos(p, d.month(), 2);
    *p++ = u'/';
    PoeDigitos(p, d.year(), 4);
    return r;
}

QString FormataHora(TDateTime v)
{
    const QTime t = ParaQTime(v);
    if (!t.isValid())
        return t.toString(QStringLiteral("hh:mm"));
    QString r(5, Qt::Uninitialized);
    QChar* p = PoeDigitos(r.data(), t.hour(), 2);
    *p++ = u':';
    PoeDigitos(p, t.minute(), 2);
    return r;
}
QString FormataDataHora(TDateTime v) { return FormataData(v) + u' ' + FormataHora(v); }

// A date alone reads as midnight; on failure v keeps its value.
bool LeDataHora(const QString& texto, TDateTime& v)
{
    const QString t = texto.trimmed();
    const QString parteData = t.section(u' ', 0, 0);
    const QString parteHora = t.section(u' ', 1).trimmed();
    const QDate d = QDate::fromString(parteData, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return false;
    QTime h(0, 0);
    if (!parteHora.isEmpty()) {
        h = QTime::fromString(parteHora, QStringLiteral("hh:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(parteHora, QStringLiteral("hh:mm"));
        if (!h.isValid())
            return false;
    }
    v = DeQDateTime(QDateTime(d, h));
    return true;
}

} // namespace datahora
