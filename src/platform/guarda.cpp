/*
 * Runs an action and turns whatever it throws into a message box; TextoExcecao rethrows the stored
 * exception so that the catch clauses can sort it by type.
 */
#include "platform/guarda.h"

#include <exception>

QString TextoExcecao(std::exception_ptr excecao)
{
    try {
        std::rethrow_exception(excecao);
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

void ExecutaComando(const std::function<void()>& comando, const QString& titulo, TIconeMensagem icone)
{
    try {
        comando();
    } catch (...) {
        MostraMensagem(TextoExcecao(std::current_exception()), titulo, icone);
    }
}
