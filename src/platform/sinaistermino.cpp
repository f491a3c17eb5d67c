#include "platform/sinaistermino.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_par[2] = {-1, -1};
constexpr int kSinais[] = {SIGTERM, SIGINT, SIGHUP};

void Trata(int sinal)
{
    const int erro = errno;
    const unsigned char b = static_cast<unsigned char>(sinal);
    // Nothing to do when the pipe is full: a signal is already on its way.
    [[maybe_unused]] const ssize_t n = ::write(g_par[0], &b, 1);
    errno = erro;
}
} // namespace

TSinaisTermino::TSinaisTermino(QObject* pai) : QObject(pai)
{
    if (g_par[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_par) != 0)
            return;
        ::fcntl(g_par[0], F_SETFL, O_NONBLOCK);
    }
    m_notificador = new QSocketNotifier(g_par[1], QSocketNotifier::Read, this);
    connect(m_notificador, &QSocketNotifier::activated, this, &TSinaisTermino::Le);
    struct sigaction acao = {};
    acao.sa_handler = Trata;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int s : kSinais)
        ::sigaction(s, &acao, nullptr);
}

TSinaisTermino::~TSinaisTermino()
{
    struct sigaction acao = {};
    acao.sa_handler = SIG_DFL;
    sigemptyset(&acao.sa_mask);
    for (int s : kSinais)
        ::sigaction(s, &acao, nullptr);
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

void TSinaisTermino::Le()
{
    unsigned char b = 0;
    if (::read(g_par[1], &b, 1) == 1)
        emit Recebido(int(b));
}
