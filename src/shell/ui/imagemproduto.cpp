#include "shell/ui/imagemproduto.h"

#include <QPainter>
#include <QSvgRenderer>

// The picture lives in this static library's resources: make sure they are
// linked and registered.
static void IniciaRecursosShell() { Q_INIT_RESOURCE(shell); }

QPixmap ImagemProduto(const QSize& tamanho)
{
    static const bool iniciado = (IniciaRecursosShell(), true);
    Q_UNUSED(iniciado);
    QPixmap p(tamanho);
    p.fill(Qt::white);
    QSvgRenderer svg(QStringLiteral(":/shell/pressoria.svg"));
    QPainter pintor(&p);
    svg.render(&pintor, QRectF(QPointF(0, 0), QSizeF(tamanho)));
    return p;
}
