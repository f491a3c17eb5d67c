#pragma once
// Exam kinds (TIPOEXAME), known to the store as well as the exams: the
// context keeps the open exam's kind and the data module picks its table.
#include <QString>

// -1 means no exam open.
enum TTipoExame : int {
    ExameNenhum = -1,
    ExameMAPA = 0,
    ExameMRPA = 1,
    ExameITB = 2,
    ExameAFR = 3,
    ExameMAPATR = 20,
    ExameMAPATC = 21,
};
QString NomeTipoExame(int tipo);
// The ambulatory kinds: MAPA, MAPA TR and MAPA TC.
bool EhTipoAmbulatorial(int tipo);
