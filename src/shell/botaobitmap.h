#pragma once
// The rules of the bitmap button (TBotaoBitmapVELANTIS) apart from its
// widget: which picture each state draws, the focus rectangle, and the
// grey and transparent pictures made from a given one.
#include <QImage>
#include <QList>
#include <QRect>

enum class TImagemBotao { Normal, Sobre, Pressionado, Foco, SobreFoco, Desabilitado };

struct TEstadoBotaoBitmap {
    bool habilitado = true;
    bool focado = false;
    bool mouseSobre = false;
    bool mouseApertado = false;
    bool enterApertado = false;
};

struct TDesenhoBotao {
    // Tried in order: the first that is not empty is drawn.
    QList<TImagemBotao> imagens;
    // The focus rectangle is asked for (DesenhaAutoFocus).
    bool foco = false;
};

TDesenhoBotao DesenhoDoEstado(const TEstadoBotaoBitmap& estado);

// SetTamanhoAutoFocus: 0 for n ≤ 0; n when 2n + 1 is below both the width
// and the height; otherwise 1.
int AjustaTamanhoAutoFocus(int n, int largura, int altura);

// The dotted focus rectangle for TamanhoAutoFocus n, or an empty rectangle
// when it is not drawn (n 0, mouse or Enter down, no tab stop).
QRect RetanguloAutoFocus(int n, int largura, int altura, const TEstadoBotaoBitmap& estado, bool tabStop);

// The picture's key colour: its bottom-left pixel.
QRgb CorChave(const QImage& imagem);
// Every pixel not of the key colour becomes grey (3R + 6G + B) div 10;
// key-coloured pixels stay.
QImage ConverteParaCinza(const QImage& origem);
// The key colour made transparent (the parent shows through it).
QImage GeraTransparencia(const QImage& origem);
