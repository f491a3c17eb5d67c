// The statistics page of the open exam, the editing of its periods and the
// summary pop-up.
#include "workflow/controladorexame.h"

#include "exam/examemrpa.h"

#include <cmath>

void TControladorExame::MostraEstatisticas(int /*indicePeriodo*/) {}

void TControladorExame::SeparaHorasCentesimos(double horas, int /*casas*/, int& inteiras, int& centesimos)
{
    inteiras = int(std::trunc(horas));
    centesimos = int(std::trunc((horas - inteiras) * 101));
}

void TControladorExame::MostraPeriodo(int /*indice*/) {}
void TControladorExame::AtualizaPeriodo(bool /*ajustaVizinhos*/) {}
void TControladorExame::AdicionaPeriodo(const QString& /*nome*/) {}
void TControladorExame::ExcluiPeriodo() {}
void TControladorExame::MostraResumoExame() {}

int TControladorExame::PegaLimitePorHorario(double horario, bool pas) const
{
    const TExameMRPA* mrpa = PegaExameMRPA();
    return mrpa ? mrpa->PegaLimitePorHorario(horario, pas) : 0;
}
