#pragma once
// A periodic timer with millisecond resolution for the recorder links (reply
// time-outs, presence watches, read ticks). Built on a precise QTimer of the
// owner's thread, so OnTimer always runs on that (the main) thread and a tick
// of a stopped timer is never delivered.
#include <QObject>
#include <functional>

class QTimer;

class TVltTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Habilitado READ PegaHabilitado WRITE AjustarFbHabilitado)
    Q_PROPERTY(int Intervalo READ PegaIntervalo WRITE AjustarFiIntervalo)
public:
    using TTratador = std::function<void(TVltTimer* sender)>;

    // Stopped, interval 1000 ms, no handler.
    explicit TVltTimer(QObject* dono = nullptr);
    // The same with the interval given; the handler is taken when it is set.
    TVltTimer(QObject* dono, int intervalo, TTratador tratador);
    ~TVltTimer() override;

    bool PegaHabilitado() const { return m_habilitado; }
    int PegaIntervalo() const { return m_intervalo; }

    // True starts the timer (a running one keeps its phase); false stops it.
    void AjustarFbHabilitado(bool valor);
    // A running timer restarts with the new period; a stopped one keeps it.
    void AjustarFiIntervalo(int valor);

    // Starts the timer; refused (false) when it runs or the interval is not
    // positive. Does not change Habilitado by itself.
    bool Habilitar();
    // Stops the timer; refused (false) when it is not running. Does not
    // change Habilitado by itself.
    bool Desabilitar();

signals:
    // Once per period, on the owner's thread.
    void OnTimer(TVltTimer* sender);

private:
    void Tique();

    QTimer* m_timer;
    TTratador m_tratador;
    int m_intervalo = 1000;
    bool m_habilitado = false;
};
