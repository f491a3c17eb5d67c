#pragma once
// A program a test starts lives no longer than the test. The test's own
// clean-up stops it in the ordinary way; this is for when that clean-up
// never runs (a crash, a kill at the time limit, an interrupted run): the
// kernel kills the child the moment the test's thread that started it is
// gone. Start long-lived children (the program under test, X servers,
// network peers) from the test's main thread.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <functional>
#include <sys/prctl.h>
#include <unistd.h>

inline void PrendeAoTeste(QProcess& processo)
{
    const pid_t pai = ::getpid();
    processo.setChildProcessModifier([pai] {
        // Runs in the child between fork and exec: only async-signal-safe calls.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != pai) // the test ended before the line above
            ::_exit(127);
    });
}

// What the child wrote on its standard output until 'pronto' holds of it,
// the child ended or 'prazoMs' passed.
inline QByteArray LeSaidaAte(QProcess& processo, const std::function<bool(const QByteArray&)>& pronto, int prazoMs)
{
    QByteArray saida;
    QElapsedTimer t;
    t.start();
    while (!pronto(saida) && t.elapsed() < prazoMs && processo.state() == QProcess::Running) {
        processo.waitForReadyRead(100);
        saida += processo.readAllStandardOutput();
    }
    return saida;
}
