#pragma once
// The faces a report is drawn with. The program carries the families the
// templates and report texts name (metric twins of the Windows ones, under
// the SIL Open Font License), so a report lays out and prints the same on
// every station whatever else it has installed. Screens keep the desktop's
// fonts; only the report engine asks for these.
#include <QFont>

namespace fontesrelatorio {

// Loads the carried faces into the application's font database (once;
// needs a QGuiApplication). Programs call it at start; the report engine
// calls it again before it lays out a text, for tools that did not.
void Carrega();

// 'f' with its family replaced by the carried one when the program carries
// it ("Arial" is drawn with Liberation Sans); any other family is left to
// the station as before.
QFont Resolve(QFont f);

// The carried family that draws 'familia', or empty when none does.
QString FamiliaLevada(const QString& familia);

} // namespace fontesrelatorio
