/*
 * Runs a command and shows the text of any std::exception it throws, so the caller carries on.
 */
#include "workflow/ui/moldurafluxo.h"

#include "platform/mensagens.h"

#include <exception>

void ExecutaComando(const std::function<void()>& comando)
{
    try {
        comando();
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Atenção"), TIconeMensagem::Exclamacao);
    }
}
