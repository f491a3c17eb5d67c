/*
 * Holds the program's single library opener in a function-local static; until one is set, Abre
 * does nothing and answers false.
 */
#include "workflow/ui/bibliotecafluxo.h"

namespace bibliotecafluxo {
namespace {
TAbreBiblioteca& Abertura()
{
    static TAbreBiblioteca abre;
    return abre;
}
} // namespace

void AjustaAbertura(TAbreBiblioteca abre) { Abertura() = std::move(abre); }
bool Disponivel() { return bool(Abertura()); }

bool Abre(int tipo, QWidget* pai)
{
    if (!Abertura())
        return false;
    Abertura()(tipo, pai);
    return true;
}

} // namespace bibliotecafluxo
