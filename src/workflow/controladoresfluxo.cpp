/*
 * Registers one factory per controller role; each call makes a new controller and passes its
 * ownership on in a unique_ptr, so nothing is built here.
 */
#include "workflow/controladoresfluxo.h"

#include "store/controlador.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/janelasfluxo.h"

TJanelaFluxo* pJanelaFluxo = nullptr;

void RegistraControladoresFluxo()
{
    RegistraControlador(TPapelControlador::PacientesExames,
                        [] { return std::make_unique<TControladorPacientesExames>(); });
    RegistraControlador(TPapelControlador::Exame, [] { return std::make_unique<TControladorExame>(); });
}
