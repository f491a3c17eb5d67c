#pragma once
// The report text in the program: its controller registered with the
// application context, its page in the main window's report-text panel, the
// phrase editor, and, once the window has made the context, the page bound
// to the controller and the window (screen states, telemedicine sends, the
// report button, "Laudo" and "&Emitir Laudo").
class TpFrmPrincipal;

// Before the main window is made.
void RegistraPaginaLaudo();
// After it was made (its context and controllers exist).
void LigaPaginaLaudo(TpFrmPrincipal& janela);
