#pragma once
// Rich text as the rich-edit control reads and saves it ({\rtf1\ansi
// \ansicpg1252...}), read into and written from a QTextDocument. Report
// texts, phrases, ".frase" files and patient diaries are stored this way; a
// stored value that is not rich text is read as plain text.
//
// Reading is best effort: malformed input gives whatever text could be
// recovered, never a crash.
#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace rtf {

// True when the content, up to its end or its first zero byte, holds the
// five characters "{\rtf" anywhere.
bool EhRtf(const QByteArray& conteudo);

// Replaces the document's content with the rich text. Bytes before "{\rtf"
// are kept as plain text; bytes after the closing brace are ignored.
// Throws std::runtime_error ("Texto RTF inválido.") when there is no "{\rtf".
void LeRtf(const QByteArray& rtf, QTextDocument& doc);

// The document as the rich-edit control saves it.
QByteArray GravaRtf(const QTextDocument& doc);

// Replaces the document's content with a stored value: rich text when it is
// (EhRtf), else plain text in code page 1252 up to the first zero byte.
// Leaves the document unmodified and without undo steps.
void CarregaTexto(const QByteArray& conteudo, QTextDocument& doc);
void CarregaTexto(const QString& conteudo, QTextDocument& doc);

// Inserts rich text in place of the cursor's selection, keeping its
// formatting, as one undo step. Returns the content's size, or -1 (nothing
// changed) when the content is not rich text.
int InsereRtf(QTextCursor& cursor, const QByteArray& conteudo);

// Replaces every occurrence of the marker by the value. Only the letters A to
// Z match regardless of case; the value takes the format of the marker's
// first character. The search goes on after each inserted value, so a value
// that holds the marker ends. Returns the number of replacements.
int SubstituiMarcador(QTextDocument& doc, const QString& marcador, const QString& valor);

// Plain text, one character per document position: paragraphs and line
// breaks become '\n'.
QString TextoPuro(const QTextDocument& doc);
// Plain text of a stored value (rich or plain).
QString TextoPuro(const QByteArray& conteudo);

} // namespace rtf
