#pragma once
// Installs the recorder windows: the RIVO-04/05 and ZozaDO-05 dialog as the
// dialog of recorder kinds 0 and 3, the home recorder dialog as that of kind
// 2, the KD5093 dialog as that of kind 4, the KD5093 wave dialog and the
// recorder-model chooser. Called once at start.
void RegistraJanelasGravador();
