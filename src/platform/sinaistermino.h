#pragma once
// The end signals of the process (SIGTERM, SIGINT, SIGHUP) turned into a Qt
// signal on the main thread. The handler only writes the signal's number to
// a pipe; the rest runs from the event loop, also inside a modal dialog's.
// Made before the first database call: the embedded engine then leaves the
// handlers in place.
#include <QObject>

class QSocketNotifier;

class TSinaisTermino : public QObject {
    Q_OBJECT
public:
    explicit TSinaisTermino(QObject* pai = nullptr);
    ~TSinaisTermino() override;

    // "SIGTERM", "SIGINT", "SIGHUP".
    static QString Nome(int sinal);

signals:
    void Recebido(int sinal);

private:
    void Le();

    QSocketNotifier* m_notificador = nullptr;
};
