#pragma once
// What a formatting bar shows of a rich text at the cursor: the character
// attributes of the selection (or of the insertion point), and the list and
// alignment of its paragraph. The bar of the diaries, the report text and
// the phrase editor all read the text through here.
#include <Qt>

class QTextCursor;

namespace rtf {

enum class TAlinhamento { Esquerda, Centro, Direita };

struct TEstadoFormatacao {
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool marcadores = false;
    TAlinhamento alinhamento = TAlinhamento::Esquerda;
    bool operator==(const TEstadoFormatacao&) const = default;
};

TEstadoFormatacao EstadoFormatacao(const QTextCursor& cursor);

// Bullets on: the cursor's paragraphs become one bulleted list, as a list
// made in the rich-edit control (disc, one indent step). Off: they leave
// their list.
void AjustaMarcadores(QTextCursor& cursor, bool ligado);

Qt::Alignment ParaQt(TAlinhamento alinhamento);

} // namespace rtf
