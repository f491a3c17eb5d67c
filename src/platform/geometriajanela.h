#pragma once
// Where a window or a pop-up goes on the screen, as rectangles only (no
// window): what the main window, the report preview and the summary pop-up
// share.
#include <QMargins>
#include <optional>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace geometria {

// The frame a window manager puts around a window not shown yet (its own
// frame is known only once it is mapped): a title bar and thin borders,
// on the generous side.
inline constexpr QMargins kMolduraProvavel(8, 36, 8, 8);

// The window's inner rectangle as near 'desejado' as the screen's 'area'
// holds it together with its frame 'moldura': made smaller when it does not
// fit, then moved inside.
QRect CabeNaArea(const QRect& desejado, const QMargins& moldura, const QRect& area);

// Where a pop-up of 'tamanho' goes near the pointer 'mouse' within 'area'
// without covering 'evitar' (the field being typed in): beside the pointer
// when that covers nothing, else beside 'evitar' on the side with room
// (right, left, below, above).
QPoint PosicaoAoLado(QPoint mouse, QSize tamanho, const QRect& area, const QRect& evitar);
// The same, but none when no place within 'area' leaves 'evitar' uncovered.
std::optional<QPoint> PosicaoSemCobrir(QPoint mouse, QSize tamanho, const QRect& area, const QRect& evitar);

} // namespace geometria
