/*
 * Keeps one factory per controller place and one session-start callback; the register functions
 * replace them and the getters return references to the stored objects.
 */
#include "store/controlador.h"

#include <array>

namespace {
std::array<TFabricaControlador, QuantidadeControladores>& Fabricas()
{
    // Built on first use, so registering during another file's static initialisation works.
    static std::array<TFabricaControlador, QuantidadeControladores> fabricas;
    return fabricas;
}

std::function<bool()>& Inicio()
{
    static std::function<bool()> inicio;
    return inicio;
}
} // namespace

void RegistraControlador(TPapelControlador papel, TFabricaControlador fabrica)
{
    Fabricas()[size_t(papel)] = std::move(fabrica);
}

const TFabricaControlador& PegaFabricaControlador(TPapelControlador papel) { return Fabricas()[size_t(papel)]; }

void RegistraInicioDeSessao(std::function<bool()> inicio) { Inicio() = std::move(inicio); }

const std::function<bool()>& PegaInicioDeSessao() { return Inicio(); }
