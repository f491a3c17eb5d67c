/*
 * Packs a colour's red, green and blue into one number and unpacks it; alpha is dropped, so a
 * translucent colour returns opaque.
 */
#include "platform/cor.h"

namespace cor {

QColor ParaQColor(qint64 valor)
{
    if (valor < 0 || valor > 0xFFFFFF)
        return QColor();
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

qint64 DeQColor(const QColor& c)
{
    if (!c.isValid())
        return -1;
    const QColor rgb = c.toRgb();
    return qint64(rgb.red()) | (qint64(rgb.green()) << 8) | (qint64(rgb.blue()) << 16);
}

}
