/*
 * Converts between Unicode text and single bytes, and changes letter case. One table serves both
 * directions: decoding indexes it by byte, while Byte searches it for the code point. Encoding and
 * the page-wide case functions rely on Byte to tell which characters the page holds; the A to Z
 * functions need no table.
 */
#include "platform/cp1252.h"

namespace {
// 0x80..0x9F; the five unassigned bytes map to the C1 control of the same
// value, as Windows' own conversion does, so every byte round-trips.
const char16_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}

namespace cp1252 {

QString DecodificaByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return QString(QChar(kAlto[b - 0x80]));
    return QString(QChar(char16_t(b)));
}

QString Decodifica(const QByteArray& bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        r.append(b >= 0x80 && b <= 0x9F ? QChar(kAlto[b - 0x80]) : QChar(char16_t(b)));
    }
    return r;
}

int Byte(QChar c)
{
    const char16_t u = c.unicode();
    // Here byte and code point are equal. The rest is found by its place in the table: U+20AC at
    // index 0 gives 0x80, and U+0080, which the table lacks, gives -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == u)
            return 0x80 + i;
    return -1;
}

bool Representavel(QChar c) { return Byte(c) >= 0; }

QByteArray Codifica(const QString& texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate())
            ++i; // one character outside the page, one "?"
        const int b = Byte(c);
        r.append(b >= 0 ? char(b) : '?');
    }
    return r;
}

} // namespace cp1252

QString MaiusculasAZ(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return r;
}

QString MinusculasAZ(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    return r;
}

QString MaiusculasPagina(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        const QChar u = c.toUpper();
        // Both forms must be in the page, or the letter stays as it is: ÿ becomes Ÿ (0x9F), but
        // the capital of µ is the Greek U+039C, outside the page, so µ is kept.
        if (cp1252::Representavel(c) && cp1252::Representavel(u))
            c = u;
    }
    return r;
}

QString MinusculasPagina(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        const QChar l = c.toLower();
        if (cp1252::Representavel(c) && cp1252::Representavel(l))
            c = l;
    }
    return r;
}
