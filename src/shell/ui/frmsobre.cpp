/*
 * Builds the whole dialog in its constructor: the product picture, the version label and an OK
 * button, stacked in a vertical layout. Each widget is a child of the dialog, so Qt deletes it
 * with the dialog.
 */
#include "shell/ui/frmsobre.h"

#include "shell/ui/customversao.h"
#include "shell/ui/imagemproduto.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TpFrmSobre::TpFrmSobre(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TpFrmSobre"));
    setWindowTitle(QStringLiteral("Sobre o Pressoria"));
    auto* layout = new QVBoxLayout(this);
    auto* imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("pImagem"));
    imagem->setPixmap(ImagemProduto(QSize(480, 240)));
    layout->addWidget(imagem);
    LabelVersao = new TCustomVersao(this);
    LabelVersao->setObjectName(QStringLiteral("LabelVersao"));
    LabelVersao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(LabelVersao);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    // The hint is computed from the widgets in the layout, so it is read only after the last one
    // is added; the centring below needs this final size.
    setFixedSize(sizeHint());
    if (owner)
        move(owner->geometry().center() - rect().center());
}
