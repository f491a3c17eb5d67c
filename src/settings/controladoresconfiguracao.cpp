#include "settings/controladoresconfiguracao.h"

#include "settings/controladorconfiguracao.h"
#include "settings/controladorlogin.h"

void RegistraControladoresConfiguracao()
{
    RegistraControlador(TPapelControlador::Configuracao, [] { return std::make_unique<TControladorConfiguracao>(); });
    RegistraControlador(TPapelControlador::Login, [] { return std::make_unique<TControladorDeLogin>(); });
    RegistraInicioDeSessao([] {
        pControladorConfiguracao->CarregaConfiguracao();
        return pControladorDeLogin->IniciaSessao();
    });
}
