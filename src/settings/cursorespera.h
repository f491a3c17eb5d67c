#pragma once
// The hourglass cursor while an object of this class lives; the default
// cursor comes back however the scope ends. Nothing happens in a program
// without a window system (tests, tools).
class TCursorEspera {
public:
    TCursorEspera();
    ~TCursorEspera();
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;

private:
    bool m_ativo = false;
};
