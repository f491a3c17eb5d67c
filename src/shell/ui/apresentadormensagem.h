#pragma once
// The message boxes of the program: MostraMensagem shown as a QMessageBox.
#include "platform/mensagens.h"

// 'padrao' is the button Enter presses; 0 leaves it to QMessageBox.
int MostraCaixaMensagem(const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes,
                        int padrao = 0);
// Installs MostraCaixaMensagem as the program's message presenter.
void InstalaApresentadorMensagem();
