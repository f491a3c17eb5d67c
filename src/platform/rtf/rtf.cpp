/*
 * Loads stored rich or plain text into a QTextDocument, inserts rich text at a cursor, and
 * replaces markers. Loads decide between the two kinds by looking for the rich text opening before
 * the first zero byte, then fill the document through Carrega. InsereRtf loads into a scratch
 * document first and copies it paragraph by paragraph. SubstituiMarcador relies on TextoPuro
 * giving one character per document position, since it uses string indexes as cursor positions.
 */
#include "platform/rtf/rtf.h"
#include "platform/rtf/rtfinterno.h"

#include "platform/cp1252.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <stdexcept>

namespace {

const QByteArray kInicioRtf = QByteArrayLiteral("{\\rtf");

// The content up to its first zero byte.
QByteArray AteZero(const QByteArray& conteudo)
{
    const qsizetype zero = conteudo.indexOf('\0');
    // The cut form shares the bytes of 'conteudo' without copying them, so the result must not
    // outlive that array.
    return zero < 0 ? conteudo : QByteArray::fromRawData(conteudo.constData(), zero);
}

void InsereTextoPlano(QString texto, QTextCursor& cursor)
{
    // Pairs go first: with the single '\r' replaced before them, "a\r\nb" would become two line
    // breaks instead of one.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    cursor.insertText(texto);
}

// A load replaces the content, is no undo step and leaves the document
// unmodified, as opening a stored text in the editor does.
template<typename F>
void Carrega(QTextDocument& doc, F preenche)
{
    const bool desfazer = doc.isUndoRedoEnabled();
    // Turning undo off also drops the steps already recorded; it comes back only after the edit
    // block is closed, so the load itself is not recorded.
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    preenche(cursor);
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(desfazer);
    doc.setModified(false);
}

void LeEm(const QByteArray& rtf, qsizetype inicio, QTextCursor& cursor)
{
    // A prefix of blanks alone is dropped. Any other gets its own paragraph, so "abc{\rtf1" puts
    // "abc" in one block and the rich text starts in the next.
    const QString antes = cp1252::Decodifica(rtf.left(inicio));
    if (!antes.trimmed().isEmpty()) {
        InsereTextoPlano(antes, cursor);
        cursor.insertBlock();
    }
    rtf::interno::Le(rtf, inicio, cursor);
}

} // namespace

namespace rtf {

bool EhRtf(const QByteArray& conteudo) { return AteZero(conteudo).contains(kInicioRtf); }

void LeRtf(const QByteArray& rtf, QTextDocument& doc)
{
    // The cut view starts at the same byte as 'rtf', so the index holds for both. The throw comes
    // before Carrega, so a refused input leaves the document as it was.
    const qsizetype inicio = AteZero(rtf).indexOf(kInicioRtf);
    if (inicio < 0)
        throw std::runtime_error("Texto RTF inválido.");
    Carrega(doc, [&](QTextCursor& cursor) { LeEm(rtf, inicio, cursor); });
}

void CarregaTexto(const QByteArray& conteudo, QTextDocument& doc)
{
    if (EhRtf(conteudo))
        LeRtf(conteudo, doc);
    else
        Carrega(doc, [&](QTextCursor& cursor) { InsereTextoPlano(cp1252::Decodifica(AteZero(conteudo)), cursor); });
}

void CarregaTexto(const QString& conteudo, QTextDocument& doc)
{
    // With no zero character indexOf gives -1, and left(-1) returns the whole string.
    const QString texto = conteudo.left(conteudo.indexOf(QChar(0)));
    // The reader takes bytes, so only rich text is encoded; plain text goes in directly, without
    // passing through the code page.
    if (texto.contains(QLatin1String(kInicioRtf)))
        LeRtf(cp1252::Codifica(texto), doc);
    else
        Carrega(doc, [&](QTextCursor& cursor) { InsereTextoPlano(texto, cursor); });
}

int InsereRtf(QTextCursor& cursor, const QByteArray& conteudo)
{
    if (cursor.isNull() || !EhRtf(conteudo))
        return -1;
    QTextDocument fonte;
    LeRtf(conteudo, fonte);

    cursor.beginEditBlock();
    // Comes before the test for an empty paragraph: when the selection covered all its text, only
    // the separator is left, length() is 1 and the paragraph counts as empty.
    cursor.removeSelectedText();
    // Into an empty paragraph the first inserted paragraph brings its own
    // format (alignment, indents, bullet); elsewhere its text joins the
    // paragraph at the cursor, whose format stays. The paragraphs after it
    // bring theirs, and the last one takes the rest of the cursor's.
    const bool paragrafoVazio = cursor.block().length() <= 1;
    // Maps each source list to the one created here, so three bulleted paragraphs of one list make
    // one new list with three items, not three lists.
    QHash<const QTextList*, QTextList*> listas;
    for (QTextBlock b = fonte.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat formato = b.blockFormat();
        // The index points to a list object of the source document and means nothing in this one;
        // membership is rebuilt through 'listas'.
        formato.setObjectIndex(-1);
        const bool primeiro = b == fonte.begin();
        if (!primeiro)
            cursor.insertBlock(formato, b.charFormat());
        else if (paragrafoVazio) {
            cursor.setBlockFormat(formato);
            cursor.setBlockCharFormat(b.charFormat());
        }
        if (const QTextList* lista = b.textList(); lista && (!primeiro || paragrafoVazio)) {
            if (QTextList* nova = listas.value(lista))
                nova->add(cursor.block());
            else
                listas.insert(lista, cursor.createList(lista->format()));
        }
        for (auto it = b.begin(); !it.atEnd(); ++it)
            cursor.insertText(it.fragment().text(), it.fragment().charFormat());
    }
    cursor.endEditBlock();
    return int(conteudo.size());
}

int SubstituiMarcador(QTextDocument& doc, const QString& marcador, const QString& valor)
{
    const QString alvo = MinusculasAZ(marcador);
    // An empty marker would be found at every position, so the search might never end.
    if (alvo.isEmpty())
        return 0;
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    int n = 0;
    qsizetype de = 0;
    for (;;) {
        // The text is read again each round because the last replacement may have moved what
        // follows.
        const qsizetype p = MinusculasAZ(TextoPuro(doc)).indexOf(alvo, de);
        if (p < 0)
            break;
        // The value takes the format of the marker's first character.
        cursor.setPosition(int(p) + 1);
        // charFormat describes the character before the cursor, hence the position p + 1.
        const QTextCharFormat formato = cursor.charFormat();
        cursor.setPosition(int(p));
        cursor.setPosition(int(p + alvo.size()), QTextCursor::KeepAnchor);
        cursor.insertText(valor, formato);
        // With marker "#x" and value "a#x", "1#x2" matches at 1 and becomes "1a#x2"; the search
        // goes on from 1 + 3 = 4, past the inserted marker.
        de = p + valor.size();
        ++n;
    }
    cursor.endEditBlock();
    return n;
}

QString TextoPuro(const QTextDocument& doc)
{
    // Unlike toPlainText, toRawText keeps non-breaking spaces; the separators are then swapped one
    // for one, so positions stay the same.
    QString texto = doc.toRawText();
    for (QChar& c : texto)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return texto;
}

QString TextoPuro(const QByteArray& conteudo)
{
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    CarregaTexto(conteudo, doc);
    return TextoPuro(doc);
}

} // namespace rtf
