/*
 * Holds the one registered port source for the process and asks it anew on each call.
 */
#include "settings/portasseriais.h"

namespace {
TListaPortasSeriais& Lista()
{
    static TListaPortasSeriais lista;
    return lista;
}
} // namespace

void AjustaListaPortasSeriais(TListaPortasSeriais lista) { Lista() = std::move(lista); }

QStringList ListaPortasSeriais() { return Lista() ? Lista()() : QStringList(); }
