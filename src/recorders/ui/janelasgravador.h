#pragma once
// Installs the recorder windows: the RIVO-04/05 and ZozaDO-05 dialog as the
// dialog of recorder kinds 0 and 3, the home recorder dialog as that of kind
// 2, and the recorder-model chooser. Called once at start.
void RegistraJanelasGravador();
