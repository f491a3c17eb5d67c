// The integration messages (report and status) and the DICOM send of an exam.
#include "workflow/controladorexame.h"

#include "exam/dicomexame.h"
#include "exam/exame.h"
#include "exam/examemrpa.h"
#include "settings/cursorespera.h"
#include "store/configuracao.h"
#include "store/paciente.h"
#include "store/solvira.h"
#include "workflow/enviodicomfluxo.h"
#include "workflow/integradorfluxo.h"

#include <optional>
#include <stdexcept>

TEnvioDicomFluxo* pEnvioDicomFluxo = nullptr;

namespace {

// The values of an outgoing document, or none when nothing is to be sent:
// integration off, no component, or an exam without integration id. A
// record number that is not a whole number raises before anything goes out.
std::optional<TEnvioIntegrador> PreparaEnvio(const TExame* exame)
{
    const TConfiguracao* cfg = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
    if (!exame || !cfg || !cfg->PegaIntegradorAtivado() || !SaidaIntegrador() || exame->PegaIdIntegrador() < 1)
        return std::nullopt;
    const TPaciente* paciente = exame->PegaPaciente();
    const QString prontuario = paciente ? paciente->PegaProntuario().trimmed() : QString();
    bool ok = false;
    const int pacientId = prontuario.toInt(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um número inteiro válido.").arg(prontuario).toStdString());
    TEnvioIntegrador envio;
    envio.ipServidor = cfg->PegaIPServidorRemoto();
    envio.portaServidor = cfg->PegaPortaServidorRemoto();
    envio.nome = paciente->PegaNome();
    envio.pacientId = pacientId;
    envio.accessionNumber = exame->PegaIdIntegrador();
    envio.tipoExame = exame->PegaTipoExame();
    return envio;
}

} // namespace

void TControladorExame::EnviaLaudoIntegrador()
{
    if (const auto envio = PreparaEnvio(Exame))
        SaidaIntegrador()->EnviaLaudo(*envio, Exame->PegaLaudo());
}

void TControladorExame::EnviaStatusIntegrador(int codigoStatus)
{
    if (const auto envio = PreparaEnvio(Exame))
        SaidaIntegrador()->EnviaStatus(*envio, codigoStatus);
}

void TControladorExame::EnviaExameDicom(TExameMRPA* exame)
{
    const TConfiguracao* cfg = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
    if (!exame || !cfg || !cfg->DicomDisponivel || !pEnvioDicomFluxo)
        return;
    TEnvioDicomFluxo& envio = *pEnvioDicomFluxo;
    {
        TCursorEspera espera;
        AbreExame(exame);
        try {
            envio.PreparaOpcoesRelatorio();
            GravaExame();
            bool envia = true;
            if (exame->PegaDcmStudyInstanceUID().toUpper() == QLatin1String("EXAME SEM WORKLIST")) {
                envia = !cfg->PegaAssociarWorklist();
                if (envia) {
                    GeraStudyInstanceUID(*exame);
                    GravaExame();
                }
            }
            if (envia && envio.EnviaDicom()) {
                exame->AjustaDcmStatusExame(2);
                GravaExame();
            }
        } catch (...) {
            // The caller frees the exam: nothing may keep pointing at it.
            envio.LiberaOpcoesRelatorio();
            Exame = nullptr;
            MedidaAtual = nullptr;
            Graficos.AjustaExame(nullptr);
            if (pSolvira)
                pSolvira->AjustaExameAtual(nullptr);
            throw;
        }
    }
    ConfirmaFechamentoExame();
    envio.LiberaOpcoesRelatorio();
}
