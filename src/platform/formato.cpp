#include "platform/formato.h"

#include <algorithm>
#include <cmath>

namespace {

// Decimal digits of |v| rounded half away from zero to 'casas' places,
// as integer part and fractional part texts. Works on the 15 significant
// digits a double carries, so 2.675 is taken as written.
void Digitos(double v, int casas, QString& inteira, QString& fracao)
{
    const QString e = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde+XX
    const int pe = e.indexOf(u'e');
    QString mant = e.left(pe);
    mant.remove(u'.');
    const int exp = e.mid(pe + 1).toInt();
    // digits 'mant' with the decimal point after position exp+1
    QString ip, fp;
    const int pos = exp + 1;
    if (pos <= 0) {
        ip = QStringLiteral("0");
        fp = QString(-pos, u'0') + mant;
    } else if (pos >= mant.size()) {
        ip = mant + QString(pos - mant.size(), u'0');
    } else {
        ip = mant.left(pos);
        fp = mant.mid(pos);
    }
    while (fp.size() < casas + 1)
        fp.append(u'0');
    const bool sobe = fp.at(casas) >= u'5';
    fp.truncate(casas);
    QString todos = ip + fp;
    if (sobe) {
        int i = int(todos.size()) - 1;
        while (i >= 0) {
            if (todos[i] == u'9') {
                todos[i] = u'0';
                --i;
            } else {
                todos[i] = QChar(char16_t(todos[i].unicode() + 1));
                break;
            }
        }
        if (i < 0)
            todos.prepend(u'1');
    }
    inteira = todos.left(todos.size() - casas);
    fracao = todos.right(casas);
    while (inteira.size() > 1 && inteira[0] == u'0')
        inteira.remove(0, 1);
    if (inteira.isEmpty())
        inteira = QStringLiteral("0");
}

} // namespace

namespace formato {

double Arredonda(double v, int casas)
{
    QString ip, fp;
    Digitos(v, casas, ip, fp);
    const double r = (ip + u'.' + (fp.isEmpty() ? QStringLiteral("0") : fp)).toDouble();
    return v < 0 ? -r : r;
}

QString FormataNumero(double v, const QString& mascara)
{
    const int ponto = mascara.indexOf(u'.');
    const QString mi = ponto < 0 ? mascara : mascara.left(ponto);
    const QString mf = ponto < 0 ? QString() : mascara.mid(ponto + 1);
    const int minInt = int(mi.count(u'0'));
    const bool milhares = mi.contains(u',');
    const int minFrac = int(mf.count(u'0'));
    const int maxFrac = minFrac + int(mf.count(u'#'));

    QString ip, fp;
    Digitos(v, maxFrac, ip, fp);
    while (fp.size() > minFrac && fp.endsWith(u'0'))
        fp.chop(1);
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(u'0');
    if (milhares && ip.size() > 3) {
        for (int i = int(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, u'.');
    }
    QString r = ip;
    if (!fp.isEmpty())
        r += u',' + fp;
    // Zero when no digit 1 to 9 was written (no pattern compiled per call:
    // grids format thousands of numbers).
    const bool zero = std::none_of(r.cbegin(), r.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (v < 0 && !zero)
        r.prepend(u'-');
    return r;
}

bool LeNumero(const QString& texto, double& v)
{
    QString t = texto.trimmed();
    if (t.isEmpty()) {
        v = 0.0;
        return true;
    }
    t.replace(u',', u'.');
    bool ok = false;
    const double r = t.toDouble(&ok);
    if (!ok || !std::isfinite(r))
        return false;
    v = r;
    return true;
}

} // namespace formato
