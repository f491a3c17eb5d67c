#pragma once
// Installs the windows of the settings controllers (login window, skin
// chooser, exam-kind chooser) and the skin's application to the whole
// program: Fusion style plus the skin's style sheet. Called once at start.
#include <QString>

void RegistraJanelasConfiguracao();
void AplicaPeleNaAplicacao(const QString& folha);
