#include "platform/chart/visaografico.h"

#include "platform/chart/desenhografico.h"

#include <QMouseEvent>
#include <QPainter>

TVisaoGrafico::TVisaoGrafico(TGrafico& grafico, QWidget* pai)
    : QWidget(pai), m_grafico(grafico), m_desenho(std::make_unique<TDesenhoGrafico>(grafico))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TVisaoGrafico::~TVisaoGrafico() = default;

TGeometriaGrafico& TVisaoGrafico::Geometria() { return Desenho(); }

// A page refills all its charts for each period a report goes through; only
// those on screen (or asked where things are) are laid out again.
TDesenhoGrafico& TVisaoGrafico::Desenho()
{
    if (m_pendente) {
        m_pendente = false;
        m_desenho->Atualiza(m_grafico.tamanho);
    }
    return *m_desenho;
}

void TVisaoGrafico::Atualiza()
{
    if (m_grafico.tamanhoFixo && m_grafico.tamanho != size())
        resize(m_grafico.tamanho);
    else if (!m_grafico.tamanhoFixo)
        m_grafico.tamanho = size();
    m_pendente = true;
    setVisible(m_grafico.visivel);
    update();
}

void TVisaoGrafico::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    TDesenhoGrafico& desenho = Desenho();
    desenho.Desenha(p, QRectF(QPointF(0, 0), QSizeF(desenho.Tamanho())));
}

void TVisaoGrafico::resizeEvent(QResizeEvent*)
{
    if (!m_grafico.tamanhoFixo)
        m_grafico.tamanho = size();
    m_pendente = false;
    m_desenho->Atualiza(m_grafico.tamanho);
    // A handler may change the model for the new size (pie radii).
    if (m_grafico.eventos.aoRedimensionar) {
        m_grafico.eventos.aoRedimensionar(*m_desenho);
        m_desenho->Atualiza(m_grafico.tamanho);
    }
    update();
}

TEventoMouse TVisaoGrafico::Evento(const QMouseEvent* e) const
{
    TEventoMouse ev;
    ev.posicao = e->position();
    ev.botao = e->button();
    ev.botoes = e->buttons();
    ev.modificadores = e->modifiers();
    return ev;
}

void TVisaoGrafico::mouseMoveEvent(QMouseEvent* e)
{
    if (m_grafico.eventos.aoMoverMouse)
        m_grafico.eventos.aoMoverMouse(Desenho(), Evento(e));
    QWidget::mouseMoveEvent(e);
}

void TVisaoGrafico::mousePressEvent(QMouseEvent* e)
{
    // A press on the plot area is a click on the chart's series; the
    // handler finds the point itself.
    if (m_grafico.eventos.aoClicarSerie && Desenho().AreaPlotagem().contains(e->position()))
        m_grafico.eventos.aoClicarSerie(Desenho(), Evento(e));
    QWidget::mousePressEvent(e);
}

void TVisaoGrafico::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_grafico.aoClicar && rect().contains(e->position().toPoint()))
        m_grafico.aoClicar(Desenho(), Evento(e));
    QWidget::mouseReleaseEvent(e);
}

void TVisaoGrafico::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (m_grafico.eventos.aoDuploClique)
        m_grafico.eventos.aoDuploClique(Desenho());
    QWidget::mouseDoubleClickEvent(e);
}
