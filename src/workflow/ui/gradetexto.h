#pragma once
// Grids that show texts made by a controller with their title row inside
// the grid (row 0, bold), as the statistics grids and the pop-up's have it,
// and the digit filter of the numeric edits.
#include "workflow/grademedidas.h"

#include <QObject>

class QTableWidget;
class QWidget;

// A read-only grid without headers of its own, named 'nome'.
QTableWidget* CriaGradeTexto(QWidget* pai, const char* nome);
// Row 0 ← the titles, then one row per line; each column as wide as its
// widest text, and at least the width given for it.
void PreencheGradeTexto(QTableWidget* grade, const TConteudoGrade& conteudo);

// The size that shows every row and column of 'grade' with its headers
// and frame, without scroll bars.
QSize TamanhoConteudoGrade(const QTableWidget* grade);
// The grid fixed at that size, its scroll bars off: for the small grids
// whose rows are known (dipping, loads of a pop-up).
void AjustaGradeAoConteudo(QTableWidget* grade);

// The title row (pGridTituloEstatisticas: a blank and "PAS", "PAD", "PAM",
// "FP", "PP") over the period grid of a summary (pGridEstatisticasResumo:
// "Períodos", maximum, mean and minimum of four values, the mean PP): the
// blank over "Períodos", each name centred over its three columns, PP over
// its mean. Nothing for grids of other shapes.
void AlinhaTituloEstatisticas(QTableWidget* titulo, const QTableWidget* estatisticas);
// The same, kept as the period grid's columns change width and as it
// scrolls sideways.
void AcompanhaTituloEstatisticas(QTableWidget* titulo, QTableWidget* estatisticas);

// Lets through only digits and backspace typed into the edits it watches;
// keys that type no printable character (arrows, tab, Ctrl+C) pass.
class TFiltroDigitos : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static bool Aceita(const QString& texto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
