#pragma once
// Installs the windows of the settings controllers (login window, skin
// chooser, the protocol, period, period-type and users windows, the
// exam-kind chooser) and the skin's application to the whole program:
// Fusion style plus the skin's style sheet. Called once at start. The
// resident settings dialog is made by the program (TpFrmAmbiente).
#include <QString>

void RegistraJanelasConfiguracao();
void AplicaPeleNaAplicacao(const QString& folha);
