#pragma once
// The product picture (splash, about box, the main window's logo).
#include <QPixmap>
#include <QSize>

QPixmap ImagemProduto(const QSize& tamanho);
