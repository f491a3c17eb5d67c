/*
 * Registers how the three settings controllers are made, and a session start that loads the
 * settings before the login, because IniciaSessao reads the automatic-login flag, the telemedicine
 * mode and the users from them.
 */
#include "settings/controladoresconfiguracao.h"

#include "settings/controladorconfiguracao.h"
#include "settings/controladorlogin.h"
#include "settings/controladorusuarios.h"

void RegistraControladoresConfiguracao()
{
    RegistraControlador(TPapelControlador::Configuracao, [] { return std::make_unique<TControladorConfiguracao>(); });
    RegistraControlador(TPapelControlador::Login, [] { return std::make_unique<TControladorDeLogin>(); });
    RegistraControlador(TPapelControlador::Usuarios, [] { return std::make_unique<TControladorUsuarios>(); });
    RegistraInicioDeSessao([] {
        pControladorConfiguracao->CarregaConfiguracao();
        return pControladorDeLogin->IniciaSessao();
    });
}
