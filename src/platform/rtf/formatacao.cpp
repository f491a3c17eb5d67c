/*
 * Reads the formatting at a text cursor into a plain struct and applies bullets or alignment the
 * other way. EstadoFormatacao only queries the cursor, and AjustaMarcadores calls it to see
 * whether bullets are already there. No state is kept between calls.
 */
#include "platform/rtf/formatacao.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

namespace rtf {

TEstadoFormatacao EstadoFormatacao(const QTextCursor& cursor)
{
    TEstadoFormatacao e;
    const QTextCharFormat f = cursor.charFormat();
    e.negrito = f.fontWeight() >= QFont::Bold;
    e.italico = f.fontItalic();
    e.sublinhado = f.fontUnderline();
    const QTextList* lista = cursor.currentList();
    e.marcadores = lista && lista->format().style() == QTextListFormat::ListDisc;
    // Justified text matches neither test below, so it is reported with the default, Esquerda.
    const Qt::Alignment a = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        e.alinhamento = TAlinhamento::Centro;
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        e.alinhamento = TAlinhamento::Direita;
    return e;
}

void AjustaMarcadores(QTextCursor& cursor, bool ligado)
{
    // The edit block makes the whole change a single undo step.
    cursor.beginEditBlock();
    if (ligado) {
        if (!EstadoFormatacao(cursor).marcadores) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            lf.setIndent(1);
            cursor.createList(lf);
        }
    } else {
        // Every paragraph of the selection leaves its list.
        QTextCursor c(cursor.document());
        c.setPosition(cursor.selectionStart());
        const int fim = cursor.selectionEnd();
        // A selection that ends exactly at the start of a paragraph still includes that paragraph.
        for (QTextBlock b = c.block(); b.isValid() && b.position() <= fim; b = b.next()) {
            if (QTextList* l = b.textList()) {
                l->remove(b);
                QTextCursor cb(b);
                QTextBlockFormat bf = cb.blockFormat();
                // Leaving a list moves the list's indent onto the block, so the indent is reset or
                // the text would stay shifted.
                bf.setIndent(0);
                bf.setObjectIndex(-1);
                cb.setBlockFormat(bf);
            }
        }
    }
    cursor.endEditBlock();
}

Qt::Alignment ParaQt(TAlinhamento alinhamento)
{
    switch (alinhamento) {
    case TAlinhamento::Centro: return Qt::AlignHCenter;
    case TAlinhamento::Direita: return Qt::AlignRight | Qt::AlignAbsolute;
    case TAlinhamento::Esquerda: break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

} // namespace rtf
