#pragma once
// The assembled program in a child process of a test, driven by lines: the
// child says "PRONTO" once it takes commands, answers each command line
// with lines of its own and ends the answer with "FIM". The child's side
// and the test's side of that exchange.
#include "processofilho.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace filho {

// Child: one line to the test.
inline void Escreve(const QString& linha)
{
    std::printf("%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

// Child: the commands on standard input, each split at blanks and handed
// to 'trata', then "FIM"; the end of the input quits the event loop.
class TComandos {
public:
    explicit TComandos(std::function<void(const QStringList&)> trata)
        : m_entrada(STDIN_FILENO, QSocketNotifier::Read), m_trata(std::move(trata))
    {
        QObject::connect(&m_entrada, &QSocketNotifier::activated, [this] { Le(); });
    }

private:
    void Le()
    {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        m_pendente.append(buf, n);
        for (qsizetype fim; (fim = m_pendente.indexOf('\n')) >= 0;) {
            const QStringList comando = QString::fromUtf8(m_pendente.left(fim).trimmed()).split(u' ');
            m_pendente.remove(0, fim + 1);
            m_trata(comando);
            Escreve(QStringLiteral("FIM"));
        }
    }

    QSocketNotifier m_entrada;
    std::function<void(const QStringList&)> m_trata;
    QByteArray m_pendente;
};

// Test: whether the child said "PRONTO" within 'prazoMs' (false when it
// ended first).
inline bool EsperaPronto(QProcess& p, int prazoMs)
{
    return LeSaidaAte(p, [](const QByteArray& s) { return s.contains("PRONTO\n"); }, prazoMs).contains("PRONTO\n");
}

// Test: the child's answer to 'comando', its lines without the "FIM"
// (what arrived, when the child does not end it within 'prazoMs').
inline QStringList Comanda(QProcess& p, const QByteArray& comando, int prazoMs)
{
    p.write(comando + '\n');
    const QByteArray saida = LeSaidaAte(p, [](const QByteArray& s) { return s.endsWith("FIM\n"); }, prazoMs);
    QStringList linhas = QString::fromUtf8(saida).split(u'\n', Qt::SkipEmptyParts);
    linhas.removeAll(QStringLiteral("FIM"));
    return linhas;
}

} // namespace filho
