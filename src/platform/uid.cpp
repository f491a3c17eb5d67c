#include "platform/uid.h"

#include <QStringList>
#include <QUuid>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <array>
#include <cstdint>

namespace {

// A component as DICOM wants it: no leading zero unless it is "0".
QString SemZerosAEsquerda(QString digitos)
{
    while (digitos.size() > 1 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    return digitos;
}

QString SoDigitos(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

// DCMTK's unique part (".host.pid.time.counter"). It is asked for under a
// one-digit stand-in root because DCMTK cuts off the end of the UID, the
// counter first, when the root is long; here the caller decides what gives
// way instead.
QString SufixoUnico()
{
    char texto[100] = {};
    dcmGenerateUniqueIdentifier(texto, "9");
    return QString::fromLatin1(texto).mid(1);
}

} // namespace

namespace uid {

bool UIDValido(const QString& uid)
{
    if (uid.isEmpty() || uid.size() > kTamanhoMaximo)
        return false;
    for (const QString& componente : uid.split(u'.')) {
        if (componente.isEmpty() || componente != SoDigitos(componente))
            return false;
        if (componente.size() > 1 && componente.startsWith(u'0'))
            return false;
    }
    return true;
}

QString Decimal128(const QByteArray& bytes)
{
    QByteArray b = bytes.right(16);
    b.prepend(16 - b.size(), '\0');
    std::array<uint32_t, 4> palavras{};
    for (int i = 0; i < 16; ++i)
        palavras[i / 4] = (palavras[i / 4] << 8) | uint8_t(b.at(i));
    QString r;
    bool resta = true;
    while (resta) {
        // divide by 10^9; the remainder gives the next nine digits
        uint64_t resto = 0;
        resta = false;
        for (uint32_t& p : palavras) {
            const uint64_t atual = (resto << 32) | p;
            p = uint32_t(atual / 1000000000u);
            resto = atual % 1000000000u;
            resta = resta || p != 0;
        }
        QString bloco = QString::number(resto);
        if (resta)
            bloco = bloco.rightJustified(9, u'0');
        r.prepend(bloco);
    }
    return r;
}

QString GeraUIDDeUUID()
{
    return QStringLiteral("2.25.") + Decimal128(QUuid::createUuid().toRfc4122());
}

QString GeraUID(const QString& raiz, const QString& complemento)
{
    QString r = raiz.trimmed();
    while (r.endsWith(u'.'))
        r.chop(1);
    if (!UIDValido(r))
        return GeraUIDDeUUID();
    QString c = SemZerosAEsquerda(SoDigitos(complemento));
    QString sufixo = SufixoUnico();
    // Too long: first the host part goes (the process, time and counter
    // parts still tell UIDs apart), then the complement is shortened.
    if (r.size() + c.size() + 1 + sufixo.size() > kTamanhoMaximo)
        sufixo = sufixo.mid(sufixo.indexOf(u'.', 1));
    if (r.size() + sufixo.size() > kTamanhoMaximo)
        return GeraUIDDeUUID();
    const int espaco = kTamanhoMaximo - int(r.size() + sufixo.size()) - 1;
    c = SemZerosAEsquerda(c.right(qMax(espaco, 0)));
    if (!c.isEmpty())
        r += u'.' + c;
    return r + sufixo;
}

} // namespace uid
