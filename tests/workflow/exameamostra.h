#pragma once
// Sample ambulatory and home exams for the chart tests, the chart pictures
// and the chart benchmark: readings by rule (no randomness), periods set by
// hand, recomputed and ready to draw. No database is needed.
#include "exam/examemrpa.h"
#include "store/paciente.h"

#include <functional>
#include <memory>

namespace amostra {

// 'dia' of December 2026 at hh:mm.
TDateTime Em(int dia, int hora, int minuto);

struct TExameAmostra {
    std::unique_ptr<TPaciente> paciente;
    std::unique_ptr<TExameMRPA> exame;
    TExameMRPA& operator*() { return *exame; }
    TExameMRPA* operator->() { return exame.get(); }
};

// An exam of 'tipo' from 'inicio' to 'fim' with the total period only
// (limits PAS 130, PAD 80, FC 100/50) and a patient born 01/05/1960.
TExameAmostra Exame(int tipo, TDateTime inicio, TDateTime fim);
// Awake 07:00-22:59 (PAS 135/90, PAD 85/50) and sleep 23:00-06:59
// (PAS 120/80, PAD 70/40); heart rate 100/50 in both.
void PeriodosVigiliaSono(TExameMRPA& exame);
// A reading with MAP and PP worked out; its statistics flag as the
// validity rule and the exam window say unless 'estatisticas' is given.
TMedida* Leitura(TExameMRPA& exame, TDateTime t, int pas, int pad, int fc = 70, int estatisticas = -1);
void Recalcula(TExameMRPA& exame);

// An ambulatory exam of 'n' readings every 'segundos' from 10/12 10:00,
// with awake and sleep periods, values following the time of day, a few
// failed readings; recomputed.
TExameAmostra ExameMAPA(int n = 96, int segundos = 900);
// A home exam of 'dias' days with 'porDia' readings each (08:00 onwards,
// 30 minutes apart); recomputed.
TExameAmostra ExameMRPA(int dias = 5, int porDia = 6);

}
