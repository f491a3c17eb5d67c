#pragma once
// The serial ports present on the machine, as the settings dialog lists them
// for each recorder: device names ("/dev/ttyUSB0"). The recorders' own port
// list replaces the default once it is handed over.
#include <QStringList>
#include <functional>

using TListaPortasSeriais = std::function<QStringList()>;
void AjustaListaPortasSeriais(TListaPortasSeriais lista);
// The handed-over list, else the system's serial ports.
QStringList ListaPortasSeriais();
