#pragma once
// The message boxes of the program: MostraMensagem shown as a QMessageBox.
#include "platform/mensagens.h"

int MostraCaixaMensagem(const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes);
// Installs MostraCaixaMensagem as the program's message presenter.
void InstalaApresentadorMensagem();
