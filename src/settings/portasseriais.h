#pragma once
// The serial ports present on the machine, as the settings dialog lists them
// for each recorder: device names ("/dev/ttyUSB0"). The recorders' port
// list is handed over at start; without it the lists are empty.
#include <QStringList>
#include <functional>

using TListaPortasSeriais = std::function<QStringList()>;
void AjustaListaPortasSeriais(TListaPortasSeriais lista);
QStringList ListaPortasSeriais();
