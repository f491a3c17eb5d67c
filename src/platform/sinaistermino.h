#pragma once
// The end signals of the process (SIGTERM, SIGINT, SIGHUP) turned into a Qt
// signal on the main thread. They are blocked in every thread and taken by
// one thread of their own (sigwait): a handler running in a database
// engine's thread would cut its waits short, and the engine then never
// lets its database go. Bloqueia must run first thing in main(), before any
// thread starts, so that every thread inherits the block.
#include <QObject>

class QSocketNotifier;

class TSinaisTermino : public QObject {
    Q_OBJECT
public:
    // Blocks the end signals in the calling thread (and so in every thread
    // started from it afterwards) and starts the thread that waits for them.
    static void Bloqueia();

    // Delivers what Bloqueia's thread takes; after QCoreApplication.
    explicit TSinaisTermino(QObject* pai = nullptr);

    // Delivers a signal already taken without waiting for the event loop:
    // for a long run on the main thread, called between its pieces of work.
    void Confere();

    // "SIGTERM", "SIGINT", "SIGHUP".
    static QString Nome(int sinal);

signals:
    void Recebido(int sinal);

private:
    void Le();

    QSocketNotifier* m_notificador = nullptr;
};
