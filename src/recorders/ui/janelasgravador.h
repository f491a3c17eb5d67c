#pragma once
// Installs the recorder windows: the RIVO-04/05 and ZozaDO-05 dialog as the
// dialog of recorder kinds 0 and 3, the 58317 dialog as kind 1's, the home
// recorder dialog as kind 2's, the KD5093 dialog as kind 4's, the KD5093
// wave dialog, the recorder-model chooser and the patient-and-exam chooser
// of a download. Called once at start.
void RegistraJanelasGravador();
