#pragma once
// A real window manager (openbox) on a test's X server, as a clinic's
// desktop has one: it frames, places, stacks and focuses the windows, and
// the test reads what it did through the standard hints it publishes
// (EWMH). Started with its own configuration folders, stopped by its own
// PID.
#include "servidorx.h"

#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <optional>

class TGerenciadorJanelas {
public:
    explicit TGerenciadorJanelas(const TServidorX& x);
    ~TGerenciadorJanelas();
    TGerenciadorJanelas(const TGerenciadorJanelas&) = delete;
    TGerenciadorJanelas& operator=(const TGerenciadorJanelas&) = delete;

    // False when it did not start managing (Erro() says why).
    bool Ativo() const { return m_display != nullptr; }
    QString Erro() const { return m_erro; }

    // A managed window: the program's own (client) window.
    struct TCliente {
        unsigned long id = 0;
        QString titulo;
        QRect interior; // the client's area on the screen
        QRect moldura;  // with the frame the manager put round it
        unsigned long dono = 0; // WM_TRANSIENT_FOR
        bool maximizada = false;
    };
    // The managed windows, from the bottom of the stack to its top.
    QList<TCliente> Clientes() const;
    std::optional<TCliente> Cliente(unsigned long id) const;
    // The first managed window that 'criterio' accepts, waited for.
    std::optional<TCliente> EsperaCliente(const std::function<bool(const TCliente&)>& criterio,
                                          int prazoMs = 20000) const;
    // The window the manager made active, and the managed window that holds
    // the keyboard focus (0: none).
    unsigned long Ativa() const;
    unsigned long ComFoco() const;
    // What a pager or a title-bar button asks of the manager: the window
    // made active; maximised no more.
    void Ativa(unsigned long id) const;
    void Restaura(unsigned long id) const;

private:
    QProcess m_openbox;
    QTemporaryDir m_pasta;
    struct _XDisplay* m_display = nullptr;
    QString m_erro;
};
