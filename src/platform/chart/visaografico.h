#pragma once
// A chart model on screen. It paints the model's drawing at the widget's
// size and hands the mouse to the model's handlers together with the
// drawing's geometry (nearest point, point positions, plot area). The
// window calls Atualiza() after the model was refilled.
#include "platform/chart/grafico.h"

#include <QWidget>
#include <memory>

class TDesenhoGrafico;

class TVisaoGrafico : public QWidget {
    Q_OBJECT
public:
    // 'grafico' is not owned and must outlive the view.
    explicit TVisaoGrafico(TGrafico& grafico, QWidget* pai = nullptr);
    ~TVisaoGrafico() override;

    TGrafico& Grafico() { return m_grafico; }
    TGeometriaGrafico& Geometria();
    // Lays the model out again (when it is next painted or its geometry is
    // asked for) and repaints; shows or hides the view as the model says and
    // takes its fixed size.
    void Atualiza();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TEventoMouse Evento(const QMouseEvent* e) const;
    // The drawing, laid out first when the model changed since.
    TDesenhoGrafico& Desenho();

    TGrafico& m_grafico;
    std::unique_ptr<TDesenhoGrafico> m_desenho;
    bool m_pendente = false;
};
