#pragma once
// The drawing of a chart model at a size (over Qt Charts), and what it
// answers about where things are drawn: the plot area, where a point lies,
// the point nearest the mouse. The view and the pictures of the report
// draw through it, so both show the same thing.
#include "platform/chart/grafico.h"

#include <QImage>
#include <QPicture>
#include <memory>
#include <vector>

class QPainter;

// A text of a drawing as laid out (axis labels and titles, legend, slice
// labels, the title): what it reads, where it lies and whether it shows.
struct TTextoDesenho {
    QString texto;
    QRectF retangulo;
    bool visivel = true;
};

class TDesenhoGrafico : public TGeometriaGrafico {
public:
    // Lays 'grafico' (not owned; read, never changed) out at its size.
    explicit TDesenhoGrafico(TGrafico& grafico);
    ~TDesenhoGrafico() override;
    TDesenhoGrafico(const TDesenhoGrafico&) = delete;
    TDesenhoGrafico& operator=(const TDesenhoGrafico&) = delete;

    // Lays the model out again, at 'tamanho' or at the model's size; false
    // (nothing redone) when the model draws as it did at that size.
    bool Atualiza(QSize tamanho);
    bool Atualiza();
    QSize Tamanho() const;
    // Draws the layout into 'alvo', scaled to fit it.
    void Desenha(QPainter& pintor, const QRectF& alvo) const;

    TGrafico& Grafico() override;
    int IndiceSobCursor(int serie, QPointF posicao) const override;
    QPointF PosicaoPonto(int serie, int indice) const override;
    QRectF AreaPlotagem() const override;
    std::vector<TTextoDesenho> Textos() const;

private:
    struct TDados;
    std::unique_ptr<TDados> d;
};

// Draws 'grafico' laid out at the size of 'alvo' into any painter, its
// texts in 'familiaFonte' when one is given.
void DesenhaGrafico(const TGrafico& grafico, QPainter& pintor, const QRectF& alvo, const QString& familiaFonte = {});
// The chart as a picture of the given size (report pictures), its texts
// in 'familiaFonte' when one is given.
QPicture FiguraDoGrafico(const TGrafico& grafico, QSize tamanho, const QString& familiaFonte = {});
QImage ImagemDoGrafico(const TGrafico& grafico, QSize tamanho);
