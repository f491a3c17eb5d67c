/*
 * Keeps a fixed-height bar whose stored placement rule runs once when it is set and again on each
 * resize.
 */
#include "workflow/ui/barrabotoes.h"

#include <QPushButton>
#include <algorithm>

TBarraBotoes::TBarraBotoes(const QString& nome, QWidget* pai) : QWidget(pai) { setObjectName(nome); }

void TBarraBotoes::Acrescenta(QPushButton* botao)
{
    botao->resize(botao->sizeHint());
    botao->move(botao->x(), 6);
    // The minimum height carries the tallest button so far, since setFixedHeight also sets it: a
    // 25-pixel button gives 37.
    setFixedHeight(std::max(minimumHeight(), botao->height() + 12));
}

void TBarraBotoes::AjustaLeiaute(TLeiaute leiaute)
{
    m_leiaute = std::move(leiaute);
    if (m_leiaute)
        m_leiaute(width());
}

void TBarraBotoes::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    if (m_leiaute)
        m_leiaute(width());
}
