#pragma once
// Pictures as the settings store them: BMP file bytes.
#include <QByteArray>
#include <QImage>

// The picture's BMP file bytes; empty for a null picture.
QByteArray ImagemComoBmp(const QImage& imagem);
