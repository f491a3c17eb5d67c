#include "platform/geometriajanela.h"

#include <algorithm>

namespace geometria {

namespace {
// 'r' moved (not resized) as little as needed to lie inside 'area', its
// top-left corner winning when it is larger.
QRect Dentro(QRect r, const QRect& area)
{
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
    return r;
}

// From the pointer; from the field, less: the room beside it is short.
constexpr int kAfastamento = 24, kAfastamentoCampo = 8;

QRect JuntoAoMouse(QPoint mouse, QSize tamanho, const QRect& area)
{
    return Dentro(QRect(mouse + QPoint(kAfastamento, -tamanho.height() / 2), tamanho), area);
}
} // namespace

QRect CabeNaArea(const QRect& desejado, const QMargins& moldura, const QRect& area)
{
    const QRect util = area.marginsRemoved(moldura);
    QRect r(desejado.topLeft(), desejado.size().boundedTo(util.size()).expandedTo(QSize(1, 1)));
    return Dentro(r, util);
}

QPoint PosicaoAoLado(QPoint mouse, QSize tamanho, const QRect& area, const QRect& evitar)
{
    // No side has room (a field as large as the screen): by the pointer.
    return PosicaoSemCobrir(mouse, tamanho, area, evitar).value_or(JuntoAoMouse(mouse, tamanho, area).topLeft());
}

std::optional<QPoint> PosicaoSemCobrir(QPoint mouse, QSize tamanho, const QRect& area, const QRect& evitar)
{
    const QRect junto = JuntoAoMouse(mouse, tamanho, area);
    if (evitar.isEmpty() || !junto.intersects(evitar))
        return junto.topLeft();
    // The sides in order, each taken when the pop-up fits there whole.
    const QRect lados[] = {
        QRect(QPoint(evitar.right() + 1 + kAfastamentoCampo, junto.top()), tamanho),
        QRect(QPoint(evitar.left() - kAfastamentoCampo - tamanho.width(), junto.top()), tamanho),
        QRect(QPoint(junto.left(), evitar.bottom() + 1 + kAfastamentoCampo), tamanho),
        QRect(QPoint(junto.left(), evitar.top() - kAfastamentoCampo - tamanho.height()), tamanho),
    };
    for (int i = 0; i < 4; ++i) {
        // Slid along the side it is on, never across 'evitar'.
        QRect r = lados[i];
        if (i < 2) {
            if (r.left() < area.left() || r.right() > area.right())
                continue;
            r = Dentro(r, QRect(r.left(), area.top(), r.width(), area.height()));
        } else {
            if (r.top() < area.top() || r.bottom() > area.bottom())
                continue;
            r = Dentro(r, QRect(area.left(), r.top(), area.width(), r.height()));
        }
        if (!r.intersects(evitar))
            return r.topLeft();
    }
    return std::nullopt;
}

} // namespace geometria
