#pragma once
// The pseudo-terminal a fake serial recorder sits on: the program opens the
// slave end (Porta()) as its serial port, the fake's own thread reads and
// writes the master end. Every wait of that thread also watches a stop
// pipe, so Para() ends it at once, whatever it was waiting for.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <termios.h>

class TPseudoTerminal {
public:
    // Raises std::runtime_error when no pseudo-terminal can be made.
    TPseudoTerminal();
    ~TPseudoTerminal();
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    QString Porta() const { return m_porta; }
    // From now on every wait answers at once as stopped.
    void Para();
    bool Parado() const { return m_parar; }

    // Seconds of a steady clock.
    static double Agora();
    // Sleeps until Agora() reaches 'segundos'; false when stopped first.
    bool EsperaAte(double segundos);

    enum { LeuNada = 0, LeuParado = -1, LeuDesligado = -2 };
    // Waits up to 'prazoMs' (-1: no limit) for bytes from the program and
    // appends them: their count, LeuNada at the deadline, LeuParado when
    // stopped, LeuDesligado (after a short pause) when the line hung up.
    int Le(QByteArray& destino, int prazoMs);
    // Writes every byte, waiting for room; false when stopped or failed.
    bool Escreve(const char* dados, qsizetype n);
    // The line settings the program set, as the master sees them.
    bool Termios(termios& t) const;

private:
    int m_mestre = -1;
    int m_escravo = -1;
    int m_pipe[2] = {-1, -1};
    QString m_porta;
    std::atomic<bool> m_parar{false};
};
