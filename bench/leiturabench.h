#pragma once
// What the recorder-read benchmarks share: running a dialog's rules until
// they end, and the floor of a read.
#include "pseudoterminal.h"

#include <QEventLoop>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

// Runs an event loop from 'inicia' until 'fim' holds when 'objeto' sends
// 'sinal' (a minute at the most).
template <typename T, typename Sinal>
void RodaAte(T* objeto, Sinal sinal, const std::function<bool()>& fim, const std::function<void()>& inicia)
{
    QEventLoop laco;
    QObject::connect(objeto, sinal, &laco, [&] {
        if (fim())
            laco.quit();
    });
    QTimer::singleShot(60000, &laco, &QEventLoop::quit);
    inicia();
    laco.exec();
}

// The floor of a read: 'bytes' (what the recorder answers) carried over a
// pseudo-terminal at the line's pace, each chunk written when its last byte
// would have arrived ('segundosPorByte': bits / baud), and read by a plain
// reader; then the read's fixed waits spent in an event loop's timer, as the
// program spends them. Run in alternation with the read, it feels the
// machine's load as the read does.
inline void LinhaPiso(qint64 bytes, double segundosPorByte, int esperasMs)
{
    TPseudoTerminal pty;
    const int leitor = ::open(pty.Porta().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (leitor < 0)
        throw std::runtime_error("o terminal do piso não abriu");
    std::thread gravador([&] {
        constexpr qint64 kPedaco = 32;
        const QByteArray dados(kPedaco, 'x');
        const double inicio = TPseudoTerminal::Agora();
        for (qint64 enviados = 0; enviados < bytes;) {
            const qint64 n = std::min(kPedaco, bytes - enviados);
            if (!pty.EsperaAte(inicio + double(enviados + n) * segundosPorByte) || !pty.Escreve(dados.constData(), n))
                return;
            enviados += n;
        }
    });
    qint64 lidos = 0;
    char buffer[4096];
    while (lidos < bytes) {
        pollfd p{leitor, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0)
            break;
        const ssize_t n = ::read(leitor, buffer, sizeof buffer);
        if (n <= 0)
            break;
        lidos += n;
    }
    pty.Para();
    gravador.join();
    ::close(leitor);
    if (lidos < bytes)
        throw std::runtime_error("o piso não recebeu todos os bytes");
    QEventLoop laco;
    QTimer::singleShot(esperasMs, Qt::PreciseTimer, &laco, &QEventLoop::quit);
    laco.exec();
}
