#pragma once
// How every exam storage operation runs, for the three exam tables: in the
// connection's open transaction when there is one (its owner commits or
// rolls back), else in one of its own. Identifiers are reserved from the
// counter before it, every table's at once, so a save waits for two
// commits. A failure rolls back, puts the objects' identifiers and states
// back as they were, and raises the operation's prefix followed by the
// failure's message.
#include "store/persistencia.h"

#include <QString>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

class EErroExame : public std::runtime_error {
public:
    explicit EErroExame(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

struct TOperacaoDeExame {
    QString prefixo;
    // Objects the operation may write (the exam and its children).
    std::vector<TObjetoPersistente*> objetos;
    // Identifiers to reserve: key word and count.
    TPedidosDeIdentificadores reservas;

    void Executa(const std::function<void()>& trabalho) const;
};

class TExame;

// The load of a stored exam under the operation's transaction. A failure
// marks the exam as loaded in part, a success clears the mark.
void ExecutaCarga(TExame& exame, const QString& prefixo, const std::function<void()>& trabalho);
// Raises EErroExame (the prefix and the reason) for an exam whose load
// failed part way, before anything is written.
void ConfereExameGravavel(const TExame& exame, const QString& prefixo);

// Live items of a collection that are new (each will take an identifier).
int ContaNovos(const TColecaoDeObjetosPersistentes& colecao);
// The collection's items, removed tail included, appended to 'objetos'.
void JuntaItens(const TColecaoDeObjetosPersistentes& colecao, std::vector<TObjetoPersistente*>& objetos);
