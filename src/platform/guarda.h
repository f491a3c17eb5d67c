#pragma once
// The guard every user's action runs in: an error it raises (a database
// call, a file, a parser) is shown in a box and goes no further, so the
// program keeps running. What the action had begun is undone by its own
// transaction.
#include "platform/mensagens.h"

#include <QString>
#include <concepts>
#include <exception>
#include <functional>
#include <utility>

void ExecutaComando(const std::function<void()>& comando, const QString& titulo = QStringLiteral("Atenção"),
                    TIconeMensagem icone = TIconeMensagem::Exclamacao);

// A slot that runs 'f' (with as many of the signal's arguments as it
// takes) inside the guard.
template <class F>
auto SobGuarda(F f)
{
    return [f = std::move(f)]<class... A>(A&&... argumentos)
        requires std::invocable<const F&, A&...>
    { ExecutaComando([&] { f(argumentos...); }); };
}

// What an exception carries as a message ("Erro desconhecido." when it is
// not ours).
QString TextoExcecao(std::exception_ptr excecao);
