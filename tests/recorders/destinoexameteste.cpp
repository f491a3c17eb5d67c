/*
 * Carries out the recorder's call-backs on one exam held in memory, noting each call in 'chamadas'
 * before acting on it. The exam comes from AbreExameDoPaciente in a download or from AjustaExame
 * in a test, and one of them must have run before readings are added or removed or the exam is
 * recalculated. Changes stay in the object, as nothing here stores it.
 */
#include "destinoexameteste.h"

#include "exam/examemrpa.h"
#include "platform/mensagens.h"

// The separate day, hour and minute repeat what DataHora holds, so all are filled from the same
// arguments to keep them in agreement.
TMedidaAgendada Agendada(int ano, int mes, int dia, int hora, int minuto)
{
    TMedidaAgendada m;
    m.DataHora = datahora::CodificaData(ano, mes, dia) + datahora::CodificaHora(hora, minuto);
    m.Dia = dia;
    m.Hora = hora;
    m.Minuto = minuto;
    return m;
}

// Defined here because the header only declares TExameMRPA, and the unique_ptr needs the complete
// type to delete it.
TDestinoExameTeste::TDestinoExameTeste() = default;
TDestinoExameTeste::~TDestinoExameTeste() = default;

void TDestinoExameTeste::AjustaExame(std::unique_ptr<TExameMRPA> exame) { m_exame = std::move(exame); }

bool TDestinoExameTeste::AbreExameDoPaciente(int idPaciente, int idExame)
{
    chamadas << QStringLiteral("AbreExameDoPaciente %1 %2").arg(idPaciente).arg(idExame);
    auto exame = std::make_unique<TExameMRPA>();
    exame->Recupera(idExame);
    // An id of 0 after Recupera means that no exam was found. An exam of another patient is
    // refused with the same message, and in both cases the exam already open stays.
    if (exame->PegaID() == 0 || exame->PegaIdPaciente() != idPaciente) {
        MostraMensagem(QStringLiteral("Exame não encontrado na base de dados!"), QStringLiteral("Atenção"),
                       TIconeMensagem::Informacao);
        return false;
    }
    m_exame = std::move(exame);
    return true;
}

bool TDestinoExameTeste::TemMedidas()
{
    chamadas << QStringLiteral("TemMedidas");
    return m_exame && m_exame->PegaMedidas().PegaQuantidade() > 0;
}

void TDestinoExameTeste::ApagaMedidasDoGravador()
{
    chamadas << QStringLiteral("ApagaMedidasDoGravador");
    m_exame->RemoveMedidasExcetoConsultorio();
    m_exame->Recalcula();
}

void TDestinoExameTeste::AdicionaMedidaGravador(TDateTime dataHora, int pas, int pad, int fc, int pam, int pp,
                                                bool mam, bool consultorio, bool arritmia, const QString& obs,
                                                const QString& tipo, const QByteArray& formaDeOnda)
{
    chamadas << QStringLiteral("AdicionaMedidaGravador");
    // A reading with invalid values or outside the exam's period is still added, but flagged to
    // stay out of the statistics.
    const bool estatisticas = !TExameMRPA::EhMedidaInvalida(pas, pad, pp, obs) && m_exame->EstaDentroDoExame(dataHora);
    m_exame->AdicionaMedida(dataHora, pas, pad, fc, pam, pp, mam, consultorio, arritmia, estatisticas, obs, tipo,
                            formaDeOnda);
}

void TDestinoExameTeste::AjustaGravador(const QString& gravador)
{
    chamadas << QStringLiteral("AjustaGravador ") + gravador;
    // The call is noted even with no exam open; then there is just nothing to change.
    if (m_exame)
        m_exame->AjustaGravador(gravador);
}

void TDestinoExameTeste::AjustaFirmware(const QString& firmware)
{
    chamadas << QStringLiteral("AjustaFirmware");
    if (m_exame)
        m_exame->AjustaFirmware(firmware);
}

void TDestinoExameTeste::RecalculaExame()
{
    chamadas << QStringLiteral("RecalculaExame");
    m_exame->Recalcula();
}

void TDestinoExameTeste::TerminouLeituraGravador()
{
    chamadas << QStringLiteral("TerminouLeituraGravador");
    m_exame->Recalcula();
}

int TDestinoExameTeste::ProgramaHorariosABPM(std::span<TMedidaAgendada> listaMedidas)
{
    chamadas << QStringLiteral("ProgramaHorariosABPM");
    // Copies only what fits but answers the full count: five entries into a span of three copy
    // three and answer 5. A quantidadeAgenda of 0 or more replaces the answer and leaves the
    // copying as it is.
    const size_t n = std::min(agenda.size(), listaMedidas.size());
    std::copy_n(agenda.begin(), n, listaMedidas.begin());
    return quantidadeAgenda >= 0 ? quantidadeAgenda : int(agenda.size());
}
