// Programming a recorder for the open exam and reading one into its exam,
// with the call-backs of the recorder dialogs.
#include "workflow/controladorexame.h"

#include "exam/examemrpa.h"

void TControladorExame::InicializaGravador() {}
bool TControladorExame::InicializaGravadorMRPA() { return false; }
bool TControladorExame::InicializaGravadorABPM(int /*tipoGravador*/) { return false; }
bool TControladorExame::InicializaGravador58317() { return false; }
bool TControladorExame::InicializaGravadorKD5093() { return false; }
int TControladorExame::ProgramaHorariosABPM(std::span<TMedidaAgendada> listaMedidas)
{
    return MontaAgendaMedidasABPM(listaMedidas);
}
int TControladorExame::MontaAgendaMedidasABPM(std::span<TMedidaAgendada> /*listaMedidas*/) { return 0; }
int TControladorExame::PegaIntervaloNoHorario(TDateTime /*dataHora*/) const { return 0; }
void TControladorExame::ImportaMedidas() {}

void TControladorExame::AdicionaMedidaGravador(TDateTime dataHora, int pas, int pad, int fc, int map, int pp,
                                               bool mam, bool consultorio, bool arritmia, const QString& obs,
                                               const QString& tipo, const QByteArray& formaDeOnda)
{
    if (TExameMRPA* mrpa = PegaExameMRPA())
        mrpa->AdicionaMedida(dataHora, pas, pad, fc, map, pp, mam, consultorio, arritmia, true, obs, tipo,
                             formaDeOnda);
}

void TControladorExame::AjustaGravador(const QString& gravador)
{
    if (TExameMRPA* mrpa = PegaExameMRPA())
        mrpa->AjustaGravador(gravador);
}

void TControladorExame::AjustaFirmware(const QString& firmware)
{
    if (TExameMRPA* mrpa = PegaExameMRPA())
        mrpa->AjustaFirmware(firmware);
}

void TControladorExame::TerminouLeituraGravador() {}
