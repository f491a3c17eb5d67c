#pragma once
// The owner of a dialog or box about to open: the window it is opened
// from. That is the modal dialog in front when one is open, else the main
// window, whether or not the program is the active one: an owned dialog
// stays above its owner, and when it closes the window manager gives the
// keyboard back to the owner instead of to another program.
class QWidget;

// The composition names the main window once it exists.
void AjustaJanelaPrincipalDona(QWidget* janela);
// Null only before the main window exists (and no other window is active).
QWidget* JanelaDona();
