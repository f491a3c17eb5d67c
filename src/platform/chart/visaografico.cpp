#include "platform/chart/visaografico.h"

#include "platform/chart/desenhografico.h"

#include <QMouseEvent>
#include <QPainter>

TVisaoGrafico::TVisaoGrafico(TGrafico& grafico, QWidget* pai) : QWidget(pai), m_grafico(grafico)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TVisaoGrafico::~TVisaoGrafico() = default;

// A page refills all its charts for each period a report goes through; only
// those on screen (or asked where things are) are laid out again.
TDesenhoGrafico& TVisaoGrafico::Desenho()
{
    if (!m_sujo && m_desenho)
        return *m_desenho;
    m_sujo = false;
    const auto monta = [this] {
        bool montou = false;
        if (!m_desenho) {
            m_desenho = std::make_unique<TDesenhoGrafico>(m_grafico);
            montou = true;
        } else {
            montou = m_desenho->Atualiza(m_grafico.tamanho);
        }
        if (montou) {
            ++m_montagens;
            m_imagemValida = false;
        }
    };
    monta();
    // A handler may change the model for a new size (pie radii).
    if (m_grafico.eventos.aoRedimensionar && m_tamanhoAjustado != m_grafico.tamanho) {
        m_tamanhoAjustado = m_grafico.tamanho;
        m_grafico.eventos.aoRedimensionar(*m_desenho);
        monta();
    }
    return *m_desenho;
}

TGeometriaGrafico& TVisaoGrafico::Geometria() { return Desenho(); }

void TVisaoGrafico::Atualiza()
{
    if (m_grafico.tamanhoFixo && m_grafico.tamanho != size())
        resize(m_grafico.tamanho);
    else if (!m_grafico.tamanhoFixo)
        m_grafico.tamanho = size();
    // A model filled anew comes without what the resize handler did to it
    // for this size (the pies' inner ring): it runs again.
    m_tamanhoAjustado = QSize();
    m_sujo = true;
    setVisible(m_grafico.visivel);
    update();
}

void TVisaoGrafico::paintEvent(QPaintEvent*)
{
    TDesenhoGrafico& desenho = Desenho();
    const qreal escala = devicePixelRatioF();
    const QSize tamanho = desenho.Tamanho();
    if (!m_imagemValida || m_imagem.isNull() || m_imagem.size() != tamanho * escala) {
        // The picture's buffer serves again while the size holds.
        if (m_imagem.size() != tamanho * escala) {
            m_imagem = QPixmap(tamanho * escala);
            m_imagem.setDevicePixelRatio(escala);
        }
        m_imagemValida = true;
        m_imagem.fill(palette().window().color());
        QPainter p(&m_imagem);
        desenho.Desenha(p, QRectF(QPointF(0, 0), QSizeF(tamanho)));
    }
    QPainter p(this);
    if (tamanho != size())
        p.fillRect(rect(), palette().window());
    p.drawPixmap(0, 0, m_imagem);
}

void TVisaoGrafico::resizeEvent(QResizeEvent*)
{
    if (!m_grafico.tamanhoFixo)
        m_grafico.tamanho = size();
    m_sujo = true;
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
