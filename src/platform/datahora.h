#pragma once
// TDateTime: days since 30/12/1899 as a double; the fraction is the time of
// day. The domain computes with it; QDateTime appears only at the edges.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>

using TDateTime = double;

namespace datahora {
TDateTime CodificaData(int ano, int mes, int dia);
TDateTime CodificaHora(int hora, int minuto, int segundo = 0, int ms = 0);
TDateTime DeQDateTime(const QDateTime& dt);
TDateTime DeQDate(const QDate& d);
QDateTime ParaQDateTime(TDateTime v);
QDate ParaQDate(TDateTime v);
QTime ParaQTime(TDateTime v);
// Whole days (date part) and the time of day.
TDateTime Data(TDateTime v);
TDateTime Hora(TDateTime v);
// The current date-time, as the clock in use gives it. Every "now" of the
// program is read here, so tests can fix it.
TDateTime Agora();
using TRelogio = std::function<TDateTime()>;
// Replaces the clock; an empty one restores the system clock.
void AjustaRelogio(TRelogio relogio);
// Values compared after rounding to 9 decimal places of a day.
double Arredonda9(TDateTime v);
// "dd/mm/yyyy", "hh:mm", "dd/mm/yyyy hh:mm"
QString FormataData(TDateTime v);
QString FormataHora(TDateTime v);
QString FormataDataHora(TDateTime v);
// "dd/mm/yyyy" (and optional " hh:mm[:ss]"); false when not a valid date.
bool LeDataHora(const QString& texto, TDateTime& v);
}
