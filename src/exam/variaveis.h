#pragma once
// Exam variables of the report text: the names each exam kind lists, in
// display order, and the value of each as text. A variable appears in a
// text as its marker (MontaMarcadorVariavel).
#include "platform/datahora.h"

#include <QString>
#include <QStringList>

class TExameAFR;
class TExameITB;
class TExameMRPA;

// "<@" + the name without its blanks (character 32) + "@>", with only the
// letters A to Z lowered: "Índice de Massa Corporal" gives
// "<@Índicedemassacorporal@>".
QString MontaMarcadorVariavel(const QString& nome);

namespace variaveis {
// 50 names for the home kind, 129 for the ambulatory kinds.
QStringList ListaMRPA(int tipoExame);
// 13 names for the one-site ankle method (not 0), 15 for method 0.
QStringList ListaITB(int metodoMedida);
QStringList ListaAFR();

// Value of the variable whose marker is 'marcador' (compared exactly), or
// an empty text when it names none of the exam's variables. Never raises.
QString ValorMRPA(const TExameMRPA& exame, const QString& marcador);
QString ValorITB(const TExameITB& exame, const QString& marcador);
QString ValorAFR(const TExameAFR& exame, const QString& marcador);

// The value formats of the period names: a whole number; "às hh:mm de
// dd/mm/yyyy"; "0.00" followed by "%".
QString FormataInteiro(int valor);
QString FormataMomento(TDateTime momento);
QString FormataPercentual(float valor);
}
