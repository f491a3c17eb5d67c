/*
 * Wraps a QTimer whose timeout runs Tique, which calls the stored handler first and then emits
 * OnTimer. Habilitar and Desabilitar act on the QTimer alone, while the two Ajustar methods also
 * record a successful start or stop in m_habilitado.
 */
#include "platform/vlttimer.h"

#include <QTimer>

TVltTimer::TVltTimer(QObject* dono) : QObject(dono), m_timer(new QTimer(this))
{
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &TVltTimer::Tique);
}

TVltTimer::TVltTimer(QObject* dono, int intervalo, TTratador tratador) : TVltTimer(dono)
{
    m_intervalo = intervalo;
    if (tratador)
        m_tratador = std::move(tratador);
}

TVltTimer::~TVltTimer() { Desabilitar(); }

void TVltTimer::AjustarFbHabilitado(bool valor)
{
    if (valor) {
        if (Habilitar())
            m_habilitado = true;
    } else if (Desabilitar()) {
        m_habilitado = false;
    }
}

void TVltTimer::AjustarFiIntervalo(int valor)
{
    if (!m_timer->isActive()) {
        m_intervalo = valor;
        return;
    }
    if (!Desabilitar())
        return;
    // Cleared before the restart because Habilitar refuses an interval of 0 or less: the timer
    // then stays stopped and the flag false.
    m_habilitado = false;
    m_intervalo = valor;
    if (Habilitar())
        m_habilitado = true;
}

bool TVltTimer::Habilitar()
{
    if (m_timer->isActive() || m_intervalo <= 0)
        return false;
    m_timer->start(m_intervalo);
    return true;
}

bool TVltTimer::Desabilitar()
{
    if (!m_timer->isActive())
        return false;
    m_timer->stop();
    return true;
}

void TVltTimer::Tique()
{
    // A handler may stop or free-run the timer; it sees itself as the sender.
    if (m_tratador)
        m_tratador(this);
    emit OnTimer(this);
}
