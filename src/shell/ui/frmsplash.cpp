/*
 * Builds a frameless window without a layout: the picture fills it and the version label lies over
 * the picture's lower right part. Positions are computed from the window's size, so that size is
 * fixed first.
 */
#include "shell/ui/frmsplash.h"

#include "shell/ui/customversao.h"
#include "shell/ui/imagemproduto.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TpFrmSplash::TpFrmSplash(QWidget* owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TpFrmSplash"));
    setFixedSize(600, 300);
    auto* imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("pImagem"));
    imagem->setGeometry(rect());
    imagem->setScaledContents(true);
    imagem->setPixmap(ImagemProduto(size()));
    LabelVersao = new TCustomVersao(this);
    LabelVersao->setObjectName(QStringLiteral("LabelVersao"));
    LabelVersao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With 600 by 300 this gives x 390 and y 248, leaving 10 pixels free at the right.
    LabelVersao->setGeometry(width() - 210, height() - 52, 200, 20);
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}
