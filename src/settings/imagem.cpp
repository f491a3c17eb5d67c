/*
 * Encodes a picture as BMP in memory, writing through a QBuffer over the bytes.
 */
#include "settings/imagem.h"

#include <QBuffer>

QByteArray ImagemComoBmp(const QImage& imagem)
{
    if (imagem.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagem.save(&b, "BMP");
    return bytes;
}
