/*
 * Computes everything a bitmap button paints from plain values, without a widget: DesenhoDoEstado
 * turns the state flags into an ordered list of pictures, two functions size and place the focus
 * rectangle, and MudaPixels carries both colour conversions. Nothing is kept between calls.
 */
#include "shell/botaobitmap.h"

TDesenhoBotao DesenhoDoEstado(const TEstadoBotaoBitmap& e)
{
    using I = TImagemBotao;
    // Disabled wins over the other flags, so a stale hover or focus flag cannot change the
    // picture.
    if (!e.habilitado)
        return {{I::Desabilitado, I::Normal}, false};
    if (!e.focado) {
        if (!e.mouseSobre)
            return {{I::Normal}, false};
        // A pressed mouse counts only while it is over the button; dragged off, an unfocused
        // button goes back to Normal.
        return e.mouseApertado ? TDesenhoBotao{{I::Pressionado, I::Sobre, I::Normal}, false}
                               : TDesenhoBotao{{I::Sobre, I::Normal}, false};
    }
    // Enter is tested before the mouse, so it shows Pressionado even with the pointer elsewhere.
    if (e.enterApertado)
        return e.mouseSobre ? TDesenhoBotao{{I::Pressionado, I::Sobre, I::Normal}, true}
                            : TDesenhoBotao{{I::Pressionado, I::Normal}, true};
    if (!e.mouseSobre)
        return {{I::Foco, I::Normal}, true};
    return e.mouseApertado ? TDesenhoBotao{{I::Pressionado, I::SobreFoco, I::Sobre, I::Normal}, true}
                           : TDesenhoBotao{{I::SobreFoco, I::Sobre, I::Normal}, true};
}

int AjustaTamanhoAutoFocus(int n, int largura, int altura)
{
    if (n <= 0)
        return 0;
    // With n = 3 both sides must exceed 7; a button 7 pixels high gets 1.
    return 2 * n + 1 < largura && 2 * n + 1 < altura ? n : 1;
}

QRect RetanguloAutoFocus(int n, int largura, int altura, const TEstadoBotaoBitmap& e, bool tabStop)
{
    if (n <= 0 || e.mouseApertado || e.enterApertado || !tabStop)
        return QRect();
    // Both corners belong to the rectangle: n = 3 on 80 by 25 runs from (2, 2) to (78, 23), 77
    // pixels wide.
    return QRect(QPoint(n - 1, n - 1), QPoint(largura - n + 1, altura - n + 1));
}

QRgb CorChave(const QImage& imagem)
{
    return imagem.isNull() ? 0 : imagem.pixel(0, imagem.height() - 1);
}

namespace {
// Each pixel of a 32-bit copy through 'muda'.
template <class F>
QImage MudaPixels(const QImage& origem, F muda)
{
    if (origem.isNull())
        return QImage();
    QImage r = origem.convertToFormat(QImage::Format_ARGB32);
    // The key is taken after the conversion, so it compares exactly with the converted pixels,
    // alpha included, and before the loop rewrites that corner.
    const QRgb chave = CorChave(r);
    for (int y = 0; y < r.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(r.scanLine(y));
        for (int x = 0; x < r.width(); ++x)
            linha[x] = muda(linha[x], chave);
    }
    return r;
}
} // namespace

QImage ConverteParaCinza(const QImage& origem)
{
    // Pure red (255, 0, 0) gives 765 / 10 = 76, and white stays 255.
    return MudaPixels(origem, [](QRgb p, QRgb chave) {
        if (p == chave)
            return p;
        // The weights 0.3, 0.6, 0.1 in whole numbers: no rounding drift.
        const int g = (3 * qRed(p) + 6 * qGreen(p) + qBlue(p)) / 10;
        return qRgba(g, g, g, qAlpha(p));
    });
}

QImage GeraTransparencia(const QImage& origem)
{
    return MudaPixels(origem, [](QRgb p, QRgb chave) { return p == chave ? qRgba(0, 0, 0, 0) : p; });
}
