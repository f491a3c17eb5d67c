/*
 * Carries documents and orders between the exam workflow and the integration component. Outgoing
 * calls first write the envelope into the component's shared TIntegrador and then send, so each
 * send overwrites the fields of the one before. Incoming orders are passed to the patients and
 * exams controller, whose failures reach the caller as exceptions.
 */
#include "workflow/integradorfluxo.h"

#include "workflow/controladorpacientesexames.h"
#include "workflow/janelasfluxo.h"

#include <stdexcept>

namespace {
TSaidaIntegrador* g_saida = nullptr;
}

void RegistraSaidaIntegrador(TSaidaIntegrador* saida) { g_saida = saida; }
TSaidaIntegrador* SaidaIntegrador() { return g_saida; }

TIntegradorFluxo::TIntegradorFluxo(TEventosIntegrador& eventos) : m_eventos(eventos)
{
    m_eventos.AjustaReceptor(this);
    RegistraSaidaIntegrador(this);
}

TIntegradorFluxo::~TIntegradorFluxo()
{
    // Another output may have been registered since; clearing only its own pointer keeps the newer
    // one in use.
    if (g_saida == this)
        g_saida = nullptr;
}

// Must run before the send call, which carries only the report or status itself. The marker
// tipoEnvio is 1 for a report and 2 for a status.
void TIntegradorFluxo::Prepara(const TEnvioIntegrador& envio, int tipoEnvio)
{
    TIntegrador& i = m_eventos.Integrador();
    i.AlteraIPServer(envio.ipServidor);
    i.AlteraPortaServer(envio.portaServidor);
    i.Nome = envio.nome;
    i.PacientId = envio.pacientId;
    i.AccessionNumber = envio.accessionNumber;
    i.TipoExame = envio.tipoExame;
    m_eventos.TipoEnvioIntegrador = tipoEnvio;
}

void TIntegradorFluxo::EnviaLaudo(const TEnvioIntegrador& envio, const QByteArray& laudo)
{
    Prepara(envio, 1);
    m_eventos.Integrador().EnviaLaudo(laudo);
}

void TIntegradorFluxo::EnviaStatus(const TEnvioIntegrador& envio, int status)
{
    Prepara(envio, 2);
    m_eventos.Integrador().EnviaStatus(status);
}

namespace {
TControladorPacientesExames& Controlador()
{
    // Looked up at each order, so this object can be built before the controller exists.
    if (!pControladorPacientesExames)
        throw std::runtime_error("O controlador de pacientes e exames não está disponível.");
    return *pControladorPacientesExames;
}
} // namespace

bool TIntegradorFluxo::ConferePedidoDoIntegrador(const QString& nome, const QString& sexo, TDateTime nascimento,
                                                 int prontuario, int tipoExame)
{
    return Controlador().ConferePedidoDoIntegrador(nome, sexo, nascimento, prontuario, tipoExame);
}

bool TIntegradorFluxo::CriaPacienteExameDoIntegrador(const QString& nome, const QString& sexo, TDateTime nascimento,
                                                     int prontuario, int idIntegrador, int tipoExame,
                                                     const std::function<bool()>& aceito)
{
    // Fetched outside the try: a missing controller raises without changing the screen state.
    TControladorPacientesExames& controlador = Controlador();
    try {
        return controlador.CriaPacienteExameDoIntegrador(nome, sexo, nascimento, prontuario, idIntegrador,
                                                         tipoExame, aceito);
    } catch (...) {
        // A refused order leaves no exam: the window goes back home instead
        // of staying in the order's state, where every later order is refused.
        if (pJanelaFluxo && pJanelaFluxo->EstadoTela() == estados::PedidoIntegrador)
            pJanelaFluxo->AjustaEstadoTela(estados::Inicial);
        // Rethrown so the caller still learns of the failure; a plain false result skips this
        // handler and leaves the screen state alone.
        throw;
    }
}
