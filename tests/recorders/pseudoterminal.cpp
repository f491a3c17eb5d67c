/*
 * Joins a fake recorder's thread to the program under test through a pseudo-terminal whose master
 * end does not block. Le, Escreve and EsperaAte do their waiting in poll, on the stop pipe
 * together with the line or on the pipe alone. Para, called from another thread, sets a flag and
 * makes that pipe readable, which ends the wait in progress and those that follow.
 */
#include "pseudoterminal.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <unistd.h>

TPseudoTerminal::TPseudoTerminal()
{
    if (openpty(&m_mestre, &m_escravo, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty falhou");
    // Raw until the program sets the line, so nothing is echoed back.
    termios t{};
    tcgetattr(m_escravo, &t);
    cfmakeraw(&t);
    tcsetattr(m_escravo, TCSANOW, &t);
    m_porta = QString::fromLocal8Bit(ttyname(m_escravo));
    // Writes wait in poll, so a full line never blocks a stop.
    fcntl(m_mestre, F_SETFL, fcntl(m_mestre, F_GETFL) | O_NONBLOCK);
    if (pipe(m_pipe) != 0)
        throw std::runtime_error("pipe falhou");
}

TPseudoTerminal::~TPseudoTerminal()
{
    for (int fd : {m_mestre, m_escravo, m_pipe[0], m_pipe[1]})
        if (fd >= 0)
            close(fd);
}

void TPseudoTerminal::Para()
{
    // The flag goes up before the byte is written, so a thread woken by the pipe finds it set. The
    // byte is not read back, which keeps the pipe readable.
    m_parar = true;
    const char c = 'x';
    (void)!write(m_pipe[1], &c, 1);
}

double TPseudoTerminal::Agora()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool TPseudoTerminal::EsperaAte(double segundos)
{
    for (;;) {
        if (m_parar)
            return false;
        const double resta = segundos - Agora();
        if (resta <= 0)
            return true;
        pollfd p{m_pipe[0], POLLIN, 0};
        // poll takes whole milliseconds: with 12.5 ms left it waits 12, and usleep covers the last
        // half.
        const int ms = int(resta * 1000);
        if (ms > 0) {
            if (poll(&p, 1, ms) > 0)
                return false;
        } else {
            usleep(useconds_t(resta * 1e6));
        }
    }
}

int TPseudoTerminal::Le(QByteArray& destino, int prazoMs)
{
    for (;;) {
        if (m_parar)
            return LeuParado;
        pollfd fds[2] = {{m_mestre, POLLIN, 0}, {m_pipe[0], POLLIN, 0}};
        const int r = poll(fds, 2, prazoMs);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return LeuParado;
        }
        // The stop comes before the data, so bytes that arrived with it stay unread.
        if (fds[1].revents)
            return LeuParado;
        if (r == 0)
            return LeuNada;
        if (fds[0].revents & POLLIN) {
            char b[4096];
            const ssize_t n = read(m_mestre, b, sizeof b);
            if (n > 0) {
                destino.append(b, qsizetype(n));
                return int(n);
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
        }
        // The program closed its end for now.
        EsperaAte(Agora() + 0.01);
        return LeuDesligado;
    }
}

bool TPseudoTerminal::Escreve(const char* dados, qsizetype n)
{
    qsizetype escritos = 0;
    while (escritos < n) {
        if (m_parar)
            return false;
        // A write may take part of the bytes; the loop goes on from the first one not yet taken.
        const ssize_t k = write(m_mestre, dados + escritos, size_t(n - escritos));
        if (k > 0) {
            escritos += k;
            continue;
        }
        if (k < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd fds[2] = {{m_mestre, POLLOUT, 0}, {m_pipe[0], POLLIN, 0}};
        if (poll(fds, 2, 50) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

bool TPseudoTerminal::Termios(termios& t) const { return tcgetattr(m_mestre, &t) == 0; }
