#pragma once
// A grid over the patients list, whose rows are the list's rows held (the
// register's grid and the recorders' patient chooser). Its scroll bar stands
// for the whole register: its range is the number of patients and moving it
// shows the rows around the patient at that place. Home and End (with Ctrl
// too) reach the first and the last patient of the order and Page Up/Down
// move a page, each reading at most a page; reaching the first row held reads
// the page before it. Rows the list lets go of above the grid's top leave
// the rows in sight where they were.
#include <functional>

class QTableView;
class TModeloPacientes;

// Runs what the grid asks of the list, showing its failure (empty: the
// guard of every user's action).
using TExecutaGrade = std::function<void(const std::function<void()>&)>;

// 'grade' already shows 'modelo' (or a model with its rows, one for one).
void LigaGradePacientes(QTableView* grade, TModeloPacientes* modelo, TExecutaGrade executa = {});
