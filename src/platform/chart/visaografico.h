#pragma once
// A chart model on screen. It paints the model's drawing at the widget's
// size and hands the mouse to the model's handlers together with the
// drawing's geometry (nearest point, point positions, plot area). The
// window calls Atualiza() after the model was refilled.
//
// The drawing is made only when it is needed (the view is painted, or its
// geometry is asked for), so a view out of sight costs nothing; it is made
// again only when the model draws differently or the size changed, and the
// picture is kept, so repainting an unchanged chart is a copy.
#include "platform/chart/grafico.h"

#include <QPixmap>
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
    // The drawing laid out for the model as it is now.
    TGeometriaGrafico& Geometria();
    // The model was refilled: it is drawn again at the next paint (when
    // it draws differently); shows or hides the view as the model says and
    // takes its fixed size.
    void Atualiza();
    // How many times the drawing was laid out (for tests of the above).
    int Montagens() const { return m_montagens; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TEventoMouse Evento(const QMouseEvent* e) const;
    // Lays the drawing out when the model or the size changed since.
    TDesenhoGrafico& Desenho();

    TGrafico& m_grafico;
    std::unique_ptr<TDesenhoGrafico> m_desenho;
    bool m_sujo = true;
    // The size the resize handler last saw.
    QSize m_tamanhoAjustado;
    QPixmap m_imagem;
    // The picture shows the drawing as it is now.
    bool m_imagemValida = false;
    int m_montagens = 0;
};
