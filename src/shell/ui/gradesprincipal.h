#pragma once
// The main window's data grids (table views marked with the property
// "gradeDados"): detached from their data before the database closes, and
// moved by the mouse wheel while one of them has the focus; and the register
// page's controls around them.
#include "store/janelagrades.h"

#include <QString>
#include <functional>

class QWheelEvent;
class QWidget;

void DesligaGradesDados(QWidget* janela);
// A wheel turn while a data grid of 'janela' with data has the focus moves
// its current row by whole notches (one notch up: one row up); true when it
// was such a grid, and the turn is then taken.
bool RodaGradeDados(const QWidget* janela, const QWheelEvent* evento);

// The register page's controls, found by name ('controle'; null: not built).
using TControlePorNome = std::function<QWidget*(const QString& nome)>;
// The patient and exam buttons as 'botoes' says, each only while its action
// is wired ('ligado').
void AjustaBotoesCadastro(const TBotoesPacientesExames& botoes, const TControlePorNome& controle,
                          const std::function<bool(const QString& nome)>& ligado);
// The three search fields emptied.
void LimpaBuscasCadastro(const TControlePorNome& controle);
