/*
 * Draws a button from prepared pictures and turns mouse, focus and key events into its signals.
 * The event handlers change flags in m_estado and ask for a repaint; paintEvent then lets
 * DesenhoDoEstado name the candidate pictures for that state. Setters just store their value and
 * raise m_picturesMudaram, so the pictures are rebuilt once, at the next paint. A mouse release
 * over the button and the release of Enter both end in Clicar.
 */
#include "shell/ui/botaobitmapvelantis.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

TBotaoBitmapVELANTIS::TBotaoBitmapVELANTIS(QWidget* pai) : QWidget(pai)
{
    resize(50, 20);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, mouseMoveEvent would run only while a mouse button is held.
    setMouseTracking(true);
}

void TBotaoBitmapVELANTIS::AjustaFonte(TImagemBotao i, const QPixmap& p)
{
    m_fontes[size_t(i)] = p;
    m_picturesMudaram = true;
    update();
}

void TBotaoBitmapVELANTIS::SetAutomaticDisabled(bool v)
{
    m_disabledAutomatico = v;
    m_picturesMudaram = true;
    update();
}

void TBotaoBitmapVELANTIS::SetTransparencia(bool v)
{
    m_transparencia = v;
    m_picturesMudaram = true;
    update();
}

void TBotaoBitmapVELANTIS::SetTamanhoAutoFocus(int n)
{
    // The size is fitted to the width and height at the time of this call, so give the widget its
    // dimensions first.
    m_tamanhoAutoFocus = AjustaTamanhoAutoFocus(n, width(), height());
    m_picturesMudaram = true;
    update();
}

QPixmap TBotaoBitmapVELANTIS::AtribuirImagem(const QPixmap& fonte) const
{
    if (m_transparencia && !fonte.isNull())
        return QPixmap::fromImage(GeraTransparencia(fonte.toImage()));
    return fonte;
}

// Works from m_fontes and never from an earlier result, so switching transparency or the automatic
// grey off brings the given pictures back. The flag spares each repaint the image conversions.
void TBotaoBitmapVELANTIS::AtualizaPicture()
{
    if (!m_picturesMudaram)
        return;
    for (size_t i = 0; i < m_fontes.size(); ++i)
        m_preparadas[i] = AtribuirImagem(m_fontes[i]);
    // A grey picture made from the normal one replaces a given disabled one.
    if (m_disabledAutomatico && !m_preparadas[size_t(TImagemBotao::Normal)].isNull())
        m_preparadas[size_t(TImagemBotao::Desabilitado)] =
            AtribuirImagem(QPixmap::fromImage(ConverteParaCinza(m_fontes[size_t(TImagemBotao::Normal)].toImage())));
    m_picturesMudaram = false;
}

// Follows the same first-non-null search as paintEvent, but does not prepare pictures: after a
// setter, AtualizaPicture must run before the answer reflects the change. When no candidate has a
// picture, the last one is named although nothing is drawn.
TImagemBotao TBotaoBitmapVELANTIS::ImagemExibida() const
{
    const TDesenhoBotao d = DesenhoDoEstado(m_estado);
    for (TImagemBotao i : d.imagens)
        if (!m_preparadas[size_t(i)].isNull())
            return i;
    return d.imagens.isEmpty() ? TImagemBotao::Normal : d.imagens.last();
}

void TBotaoBitmapVELANTIS::Clicar()
{
    if (isVisible())
        emit OnClick();
}

void TBotaoBitmapVELANTIS::paintEvent(QPaintEvent*)
{
    AtualizaPicture();
    QPainter g(this);
    const TDesenhoBotao d = DesenhoDoEstado(m_estado);
    // Candidates are in order of preference, so a state without a picture of its own falls back to
    // the next. The picture is drawn unscaled from the top left corner.
    for (TImagemBotao i : d.imagens)
        if (!m_preparadas[size_t(i)].isNull()) {
            g.drawPixmap(0, 0, m_preparadas[size_t(i)]);
            break;
        }
    if (!d.foco)
        return;
    // A null rectangle means no focus frame for this size and state; whether Tab can reach the
    // button also counts.
    const QRect r = RetanguloAutoFocus(m_tamanhoAutoFocus, width(), height(), m_estado,
                                       focusPolicy() & Qt::TabFocus);
    if (r.isNull())
        return;
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = r;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &g, this);
}

void TBotaoBitmapVELANTIS::mousePressEvent(QMouseEvent* evento)
{
    m_estado.mouseApertado = true;
    // setFocus can run focusInEvent at once, so OnEnter may come before OnMouseDown. The flag is
    // also set by hand because no focus event arrives while the window is inactive.
    if (!m_estado.focado) {
        setFocus(Qt::MouseFocusReason);
        m_estado.focado = true;
    }
    update();
    QWidget::mousePressEvent(evento);
    emit OnMouseDown(evento->button(), evento->modifiers(), evento->position().toPoint());
}

void TBotaoBitmapVELANTIS::mouseMoveEvent(QMouseEvent* evento)
{
    // While the button holds the mouse, leaving it is seen here.
    const bool sobre = rect().contains(evento->position().toPoint());
    if (sobre != m_estado.mouseSobre) {
        m_estado.mouseSobre = sobre;
        update();
    }
    QWidget::mouseMoveEvent(evento);
}

// The state is settled before OnMouseUp, and the click comes last. Releasing outside cancels it:
// at the initial 50 by 20 size, (49, 19) clicks and (50, 10) does not.
void TBotaoBitmapVELANTIS::mouseReleaseEvent(QMouseEvent* evento)
{
    m_estado.mouseApertado = false;
    m_estado.mouseSobre = rect().contains(evento->position().toPoint());
    update();
    QWidget::mouseReleaseEvent(evento);
    emit OnMouseUp(evento->button(), evento->modifiers(), evento->position().toPoint());
    if (m_estado.mouseSobre)
        Clicar();
}

void TBotaoBitmapVELANTIS::enterEvent(QEnterEvent* evento)
{
    if (isVisible()) {
        m_estado.mouseSobre = true;
        update();
        emit OnMouseEnter();
    }
    QWidget::enterEvent(evento);
}

void TBotaoBitmapVELANTIS::leaveEvent(QEvent* evento)
{
    if (isVisible()) {
        m_estado.mouseSobre = false;
        update();
        emit OnMouseLeave();
    }
    QWidget::leaveEvent(evento);
}

// The flag follows focus only while the button is visible, but OnEnter is emitted either way;
// focusOutEvent mirrors this with OnExit.
void TBotaoBitmapVELANTIS::focusInEvent(QFocusEvent* evento)
{
    if (isVisible()) {
        m_estado.focado = true;
        update();
    }
    QWidget::focusInEvent(evento);
    emit OnEnter();
}

void TBotaoBitmapVELANTIS::focusOutEvent(QFocusEvent* evento)
{
    if (isVisible()) {
        m_estado.focado = false;
        update();
    }
    QWidget::focusOutEvent(evento);
    emit OnExit();
}

void TBotaoBitmapVELANTIS::keyPressEvent(QKeyEvent* evento)
{
    QWidget::keyPressEvent(evento);
    emit OnKeyDown(evento->key(), evento->modifiers());
    // A key that types nothing, such as an arrow, has empty text and gives OnKeyDown alone.
    for (QChar c : evento->text())
        emit OnKeyPress(c);
    // Pressing Enter, on the main keys or the keypad, only changes the look; the click waits for
    // keyReleaseEvent.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        m_estado.enterApertado = true;
        update();
    }
}

void TBotaoBitmapVELANTIS::keyReleaseEvent(QKeyEvent* evento)
{
    QWidget::keyReleaseEvent(evento);
    emit OnKeyUp(evento->key(), evento->modifiers());
    // A held key sends repeated release events. Skipping those keeps the pressed look and gives
    // one click per hold, while OnKeyUp above is still emitted for each repeat.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && !evento->isAutoRepeat()) {
        m_estado.enterApertado = false;
        update();
        Clicar();
    }
}

void TBotaoBitmapVELANTIS::changeEvent(QEvent* evento)
{
    // Qt also sends this when a parent is enabled or disabled, so isEnabled() is read afresh
    // instead of tracking calls on this widget.
    if (evento->type() == QEvent::EnabledChange) {
        m_estado.habilitado = isEnabled();
        if (isVisible())
            update();
    }
    QWidget::changeEvent(evento);
}
