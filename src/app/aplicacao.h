#pragma once
// The program's application object. Every action a user starts runs inside
// its own guard; what still escapes an event's handler ends here: shown in a
// box captioned "Pressoria", and the program goes on.
#include <QApplication>

class TAplicacao : public QApplication {
public:
    TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* destino, QEvent* evento) override;

private:
    // An error while its box is up (the box's own events) is not shown
    // again: one box at a time.
    bool m_mostrando = false;
};
