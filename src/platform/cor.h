#pragma once
// Colour numbers as the settings, the registry and the stored chart designs
// keep them: red in the lowest byte, then green, then blue (0x0000FF is red,
// 0xFF0000 blue). Every conversion to and from QColor goes through here.
#include <QColor>
#include <QtGlobal>

namespace cor {
// A number outside 0..0xFFFFFF (the class library's "none", "default" and
// system colours) gives an invalid QColor, read as "the default colour".
QColor ParaQColor(qint64 valor);
// The number of a colour; an invalid colour gives -1.
qint64 DeQColor(const QColor& c);
}
