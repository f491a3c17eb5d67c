#pragma once
// Installs the recorder windows: the RIVO-04/05 and ZozaDO-05 dialog as the
// dialog of recorder kinds 0 and 3, the 58317 dialog as kind 1's, the home
// recorder dialog as kind 2's, the KD5093 dialog as kind 4's, the KD5093
// wave dialog, the recorder-model chooser and the patient-and-exam chooser
// of a download. Called once at start.
void RegistraJanelasGravador();

class QWidget;
// The window the recorder windows above are tied to and centred on: the
// main window, handed over by the program once it exists (a window the
// registrations cannot name from here). None, or once it is gone: they
// stand alone.
void AjustaJanelaPrincipalGravador(QWidget* janela);
