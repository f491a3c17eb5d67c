/*
 * Paints a human figure with its cuffs, labels and formula into a pixmap, and can wrap that
 * picture in a hidden label of fixed size. The coordinates are written for one grid, and the
 * painter's scale alone adapts them to another size.
 */
#include "workflow/ui/imagemitb.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
// Equal to the drawing grid, so the label's picture has scale 1. Other proportions stretch it: 440
// × 250 doubles only the widths.
constexpr QSize kTamanhoPadrao(220, 250);
}

QPixmap ImagemITB(const QSize& tamanho)
{
    QPixmap img(tamanho);
    // A new pixmap has undefined content, so it is filled before anything is drawn.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 220 × 250 grid, scaled to the size asked.
    p.scale(tamanho.width() / 220.0, tamanho.height() / 250.0);
    p.setPen(QPen(QColor(90, 90, 90), 3, Qt::SolidLine, Qt::RoundCap));
    // The body: head, trunk, arms, legs.
    p.drawEllipse(QPointF(110, 28), 14, 14);
    p.drawLine(QPointF(110, 42), QPointF(110, 120));
    p.drawLine(QPointF(110, 58), QPointF(70, 110));
    p.drawLine(QPointF(110, 58), QPointF(150, 110));
    p.drawLine(QPointF(110, 120), QPointF(85, 190));
    p.drawLine(QPointF(110, 120), QPointF(135, 190));
    // The cuffs: both arms (brachial) and both ankles.
    p.setPen(QPen(QColor(160, 0, 0), 1));
    p.setBrush(QColor(220, 60, 60));
    // The centres lie on the limbs: the left arm's line passes x = 83.8 at y = 92, hence (84, 92).
    for (const QPointF& c : {QPointF(84, 92), QPointF(136, 92), QPointF(87, 182), QPointF(133, 182)}) {
        p.save();
        p.translate(c);
        p.drawRoundedRect(QRectF(-9, -5, 18, 10), 3, 3);
        p.restore();
    }
    QFont f = p.font();
    // Counted in grid units, so the text grows with the picture.
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(2, 84, 62, 16), Qt::AlignRight, QStringLiteral("Braquial"));
    p.drawText(QRectF(156, 84, 62, 16), Qt::AlignLeft, QStringLiteral("Braquial"));
    p.drawText(QRectF(2, 174, 76, 16), Qt::AlignRight, QStringLiteral("Tornozelo"));
    p.drawText(QRectF(142, 174, 76, 16), Qt::AlignLeft, QStringLiteral("Tornozelo"));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 204, 220, 44), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("ITB = PAS do tornozelo ÷ maior PAS braquial"));
    return img;
}

QLabel* CriaImagemITB(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setPixmap(ImagemITB(kTamanhoPadrao));
    l->setFixedSize(kTamanhoPadrao);
    l->setFrameShape(QLabel::Box);
    l->hide();
    return l;
}
