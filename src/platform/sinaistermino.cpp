/*
 * A detached thread takes each end signal with sigwait and writes its number as one byte into a
 * socket pair. The other end belongs to TSinaisTermino: its notifier runs Le from the event loop,
 * and Confere reads the same socket in between, so each byte is delivered once, by whichever comes
 * first. An object made before Bloqueia has opened the pair gets no notifier.
 */
#include "platform/sinaistermino.h"

#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
int g_par[2] = {-1, -1};

sigset_t Sinais()
{
    sigset_t s;
    sigemptyset(&s);
    for (int n : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&s, n);
    return s;
}
} // namespace

void TSinaisTermino::Bloqueia()
{
    if (g_par[0] >= 0)
        return;
    const sigset_t sinais = Sinais();
    if (pthread_sigmask(SIG_BLOCK, &sinais, nullptr) != 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_par) != 0)
        return;
    std::thread([sinais] {
        for (;;) {
            int sinal = 0;
            if (sigwait(&sinais, &sinal) != 0)
                continue;
            const unsigned char b = static_cast<unsigned char>(sinal);
            [[maybe_unused]] const ssize_t n = ::write(g_par[0], &b, 1);
        }
    }).detach();
}

TSinaisTermino::TSinaisTermino(QObject* pai) : QObject(pai)
{
    if (g_par[1] < 0)
        return;
    m_notificador = new QSocketNotifier(g_par[1], QSocketNotifier::Read, this);
    connect(m_notificador, &QSocketNotifier::activated, this, &TSinaisTermino::Le);
}

QString TSinaisTermino::Nome(int sinal)
{
    switch (sinal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QString::number(sinal);
    }
}

void TSinaisTermino::Confere()
{
    unsigned char b = 0;
    // The socket itself is blocking; without MSG_DONTWAIT a call with no signal waiting would hold
    // up the caller.
    if (g_par[1] >= 0 && ::recv(g_par[1], &b, 1, MSG_DONTWAIT) == 1)
        emit Recebido(int(b));
}

void TSinaisTermino::Le()
{
    unsigned char b = 0;
    if (::read(g_par[1], &b, 1) == 1)
        emit Recebido(int(b));
}
