#include "settings/portasseriais.h"

#include <QSerialPortInfo>

namespace {
TListaPortasSeriais& Lista()
{
    static TListaPortasSeriais lista;
    return lista;
}
} // namespace

void AjustaListaPortasSeriais(TListaPortasSeriais lista) { Lista() = std::move(lista); }

QStringList ListaPortasSeriais()
{
    if (Lista())
        return Lista()();
    QStringList portas;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        portas << p.systemLocation();
    portas.sort();
    return portas;
}
