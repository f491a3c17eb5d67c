#pragma once
// What the reader and the writer must agree on, so that a saved text reads
// back the same.
#include <QByteArray>
#include <QTextListFormat>
#include <QtGlobal>

class QTextCursor;

namespace rtf::interno {

// Document units are pixels at 96 dpi; rich text measures in twips
// (1/1440 inch), so one unit is 15 twips.
inline double DeTwips(int twips) { return twips / 15.0; }
inline int ParaTwips(double unidades) { return qRound(unidades * 15.0); }

// Largest indent the control accepts (22 inches), either way.
constexpr int kRecuoMaximo = 31680;
// Room left for the bullet before a list paragraph's text.
constexpr int kRecuoMarcador = 360;
// Tab stops per paragraph, as the control keeps them.
constexpr int kMaxTabulacoes = 32;
// Font size limits in half-points (1 to 1638 points).
constexpr int kMenorMeioPonto = 2;
constexpr int kMaiorMeioPonto = 3276;

inline bool EhMarcador(QTextListFormat::Style s)
{
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle
        || s == QTextListFormat::ListSquare;
}

// Reads the rich text that starts at 'inicio' ("{\rtf") into the cursor's
// document, from the cursor's block on. The cursor must be at the end.
void Le(const QByteArray& dados, qsizetype inicio, QTextCursor& cursor);

} // namespace rtf::interno
