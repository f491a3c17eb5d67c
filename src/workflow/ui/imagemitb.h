#pragma once
// The picture of the ankle-brachial index exam shown on its data page and
// beside its report text: where the pressures are taken (both arms, both
// ankles) and how the index is formed. Drawn, so it needs no file.
#include <QPixmap>
#include <QSize>

class QLabel;
class QWidget;

QPixmap ImagemITB(const QSize& tamanho);
// A label holding the picture, named 'nome', hidden until an ITB exam shows it.
QLabel* CriaImagemITB(QWidget* pai, const char* nome);
