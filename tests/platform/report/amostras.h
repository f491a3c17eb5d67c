#pragma once
// Sample rows, pictures and texts for the seven templates, as the program
// will give them: the tests render with them and the screenshot tool
// shows them.
class TRelatorio;

namespace amostras {
// Binds every dataset the templates read, registers "pegalimitepas",
// "pegalimitepad" and "formatacalculado", sets the variables and texts the program fills (those
// the loaded template has) and draws sample charts into its pictures.
void Preenche(TRelatorio& r);
}
