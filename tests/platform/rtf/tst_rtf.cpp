/*
 * Runs Qt Test cases over the rtf functions that load, save, search and insert rich text. The
 * input is either a fixture file or a few words that Envolve wraps in a header, and it is loaded
 * into a QTextDocument made inside the test. What comes out is judged by plain text, by the format
 * at a found word, by exact saved bytes, or by comparing the Assinatura of two documents. A slot
 * ending in _data runs first and fills the rows for the slot of the same name, which then runs
 * once per row. The tests share only the constant fixture list and the helpers, so their order
 * does not matter.
 */
#include "assinatura.h"
#include "platform/rtf/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTest>

#include <stdexcept>

namespace {

// What the control writes around a few words of text.
QByteArray Envolve(const QByteArray& corpo)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
           "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 "
        + corpo + "\\par\r\n}\r\n";
}

// Goes through CarregaTexto, which takes plain text as well as RTF, so input with words before the
// "{\rtf" can be tested with it too. LeRtf throws on input that is not RTF.
QString Texto(const QByteArray& rtf)
{
    QTextDocument doc;
    rtf::CarregaTexto(rtf, doc);
    return rtf::TextoPuro(doc);
}

// The format of the run that holds the given text.
QTextCharFormat FormatoDe(const QTextDocument& doc, const QString& trecho)
{
    // The search ignores case, stays inside one paragraph and stops at the first hit, so the words
    // passed in must be the first such words in the document.
    const QTextCursor achado = doc.find(trecho);
    // Text that is not found gives a format without properties, which fails a comparison with a
    // set colour, size or family.
    if (achado.isNull())
        return {};
    // QTextCursor takes only a non-const document. The cast is for reading: the cursor moves but
    // edits nothing.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // start of the match. For a match at 4 it stands at 5 and reads character 4; standing at 4 it
    // would read the run before the match.
    c.setPosition(achado.selectionStart() + 1);
    return c.charFormat();
}

// fontFamilies() holds a list, the preferred family followed by possible substitutes. Only the
// first is compared, and a format without a family gives an empty string.
QString Familia(const QTextCharFormat& f)
{
    const QStringList l = f.fontFamilies().toStringList();
    return l.isEmpty() ? QString() : l.first();
}

// Feeds the round trip only. corpus_data names the same seven files again with their texts, so a
// new fixture has to be added in both places.
const QStringList kCorpus = {
    QStringLiteral("wordpad_acentos.rtf"), QStringLiteral("richedit20_laudo.rtf"),
    QStringLiteral("unicode_acentos.rtf"), QStringLiteral("marcadores.rtf"),
    QStringLiteral("destinos.rtf"),        QStringLiteral("frase_variaveis.rtf"),
    QStringLiteral("vazio.rtf")};

} // namespace

// Qt Test finds the tests as private slots, through the meta-object code that Q_OBJECT asks for. A
// method declared outside "private slots" would compile but not run as a test.
class TstRtf : public QObject {
    Q_OBJECT
private slots:
    void corpus_data();
    void corpus();
    void idaEVolta_data();
    void idaEVolta();
    void formatoLido();
    void listasLidas();
    void leCaracteres_data();
    void leCaracteres();
    void gravaCaracteres_data();
    void gravaCaracteres();
    void gravaSubstitutoSozinho();
    void gravaComoControle();
    void malformado_data();
    void malformado();
    void naoRtf();
    void textoPlano();
    void substituiMarcadorMantemFormato();
    void substituiMarcador_data();
    void substituiMarcador();
    void insereRtfRecusaTextoPlano();
    void insereRtfNoMeio();
    void insereRtfEmParagrafoVazio();
    void insereRtfSubstituiSelecao();
};

// Both a new paragraph and a line break inside a paragraph show up as "\n" in these texts, so the
// number of lines can be larger than the number of paragraphs.
void TstRtf::corpus_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("wordpad") << "wordpad_acentos.rtf"
                             << "Laudo de Monitorização Ambulatorial\n\nPaciente apresentou médias de "
                                "pressão arterial acima dos limites no período de vigília.\n"
                                "São Paulo, 12 de março de 2009";
    // Five lines but four paragraphs: "linha dois" follows a break inside the second paragraph,
    // which formatoLido checks on the same file.
    QTest::newRow("richedit 2.0") << "richedit20_laudo.rtf"
                                  << "Conclusão:\tMAPA normal.\nItem recuado com tabulação\tfim\nlinha dois\n"
                                     "Texto justificado em Arial 10.\ncódigo";
    QTest::newRow("unicode") << "unicode_acentos.rtf"
                             << QString::fromUtf8("Função renal: α=β ≤ 3\nDois bytes: aço\nSem reserva: été\n"
                                                  "Fora do plano: \xF0\x9F\x98\x80");
    // Bullets and item numbers do not appear in the plain text. They belong to the list, as
    // listasLidas checks on this file.
    QTest::newRow("marcadores") << "marcadores.rtf"
                                << "Achados:\nDescenso noturno presente\nPressão de pulso elevada\n"
                                   "Frequência cardíaca normal\n\nPrimeiro\nSegundo\nFim";
    // The two spaces in "Binário:  depois" are part of the expected text and must both stay.
    QTest::newRow("destinos") << "destinos.rtf"
                              << "Antes da figura\nDepois da figura visível\n\nlink\nBinário:  depois";
    // To the reader the markers are ordinary text and keep their case; SubstituiMarcador is what
    // gives them a meaning.
    QTest::newRow("frase") << "frase_variaveis.rtf" << "Paciente <@nomedopaciente@>, idade <@IDADE@> anos.";
    QTest::newRow("vazio") << "vazio.rtf" << "";
}

void TstRtf::corpus()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, texto);
    const QByteArray rtf = LeFixture(arquivo);
    QVERIFY(rtf::EhRtf(rtf));
    QCOMPARE(Texto(rtf), texto);
    // The overload that takes raw bytes must agree with loading a document and asking for its
    // text, as the line above does.
    QCOMPARE(rtf::TextoPuro(rtf), texto);
}

void TstRtf::idaEVolta_data()
{
    QTest::addColumn<QString>("arquivo");
    for (const QString& a : kCorpus)
        QTest::newRow(qPrintable(a)) << a;
}

// Reads, saves, reads again and saves again. The saved bytes are not compared with the fixture,
// because a file from another writer may spell the same text differently. What must hold is that
// the first save loses nothing Assinatura reports and that the second save repeats the first byte
// for byte.
void TstRtf::idaEVolta()
{
    QFETCH(QString, arquivo);
    QTextDocument lido;
    rtf::LeRtf(LeFixture(arquivo), lido);
    const QByteArray gravado = rtf::GravaRtf(lido);
    QTextDocument relido;
    rtf::LeRtf(gravado, relido);
    QCOMPARE(Assinatura(relido), Assinatura(lido));
    // Saving what was read back changes nothing.
    QCOMPARE(rtf::GravaRtf(relido), gravado);
}

// Checks character and paragraph formats on two fixtures, using words that lie inside the run of
// interest.
void TstRtf::formatoLido()
{
    QTextDocument doc;
    rtf::LeRtf(LeFixture(QStringLiteral("wordpad_acentos.rtf")), doc);
    QCOMPARE(doc.blockCount(), 4);
    // The mask removes the vertical alignment bits, so that only the horizontal choice is
    // compared.
    QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QTextCharFormat titulo = FormatoDe(doc, QStringLiteral("Monitorização"));
    QCOMPARE(Familia(titulo), QStringLiteral("Times New Roman"));
    QCOMPARE(titulo.fontPointSize(), 14.0);
    QCOMPARE(titulo.fontWeight(), int(QFont::Bold));
    QCOMPARE(titulo.foreground().color(), QColor(0, 0, 128));
    const QTextCharFormat acima = FormatoDe(doc, QStringLiteral("acima"));
    QCOMPARE(acima.foreground().color(), QColor(255, 0, 0));
    QCOMPARE(acima.fontWeight(), int(QFont::Bold));
    const QTextCharFormat limites = FormatoDe(doc, QStringLiteral("limites"));
    // Text in the automatic colour must carry no colour property at all. Comparing colours would
    // not show this, since an unset brush also reports black.
    QVERIFY(!limites.hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(limites.fontWeight(), int(QFont::Normal));
    QCOMPARE(Familia(limites), QStringLiteral("Arial"));
    QCOMPARE(limites.fontPointSize(), 10.0);
    QVERIFY(FormatoDe(doc, QStringLiteral("Paulo")).fontItalic());

    // The same document is used again: reading replaces what it held. Were the text appended, the
    // count below would be more than 4.
    rtf::LeRtf(LeFixture(QStringLiteral("richedit20_laudo.rtf")), doc);
    QCOMPARE(doc.blockCount(), 4);
    QVERIFY(FormatoDe(doc, QStringLiteral("normal")).fontUnderline());
    QVERIFY(!FormatoDe(doc, QStringLiteral("MAPA")).fontUnderline());
    QVERIFY(FormatoDe(doc, QStringLiteral("Arial")).fontStrikeOut());
    QCOMPARE(FormatoDe(doc, QStringLiteral("digo")).foreground().color(), QColor(0, 128, 0));
    QCOMPARE(Familia(FormatoDe(doc, QStringLiteral("digo"))), QStringLiteral("Courier New"));
    const QTextBlockFormat recuado = doc.findBlockByNumber(1).blockFormat();
    // A twip is 1/1440 inch and the document counts 96 pixels to the inch, so 15 twips make a
    // pixel: 720 / 15 = 48.
    QCOMPARE(recuado.leftMargin(), 48.0);  // 720 twips
    QCOMPARE(recuado.rightMargin(), 24.0); // 360 twips
    // A negative indent hangs the first line to the left of the margin: -360 twips / 15 = -24.
    QCOMPARE(recuado.textIndent(), -24.0);
    QCOMPARE(recuado.tabPositions().size(), 2);
    QCOMPARE(recuado.tabPositions().at(1).type, QTextOption::RightTab);
    // 192 pixels are 2880 twips, two inches. The tab's kind and its position must land on the same
    // entry.
    QCOMPARE(recuado.tabPositions().at(1).position, 192.0);
    // \line breaks the line inside the paragraph.
    QVERIFY(doc.findBlockByNumber(1).text().contains(QChar(QChar::LineSeparator)));
    QCOMPARE(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // \pard resets the indents.
    QCOMPARE(doc.findBlockByNumber(2).blockFormat().leftMargin(), 0.0);
}

void TstRtf::listasLidas()
{
    QTextDocument doc;
    rtf::LeRtf(LeFixture(QStringLiteral("marcadores.rtf")), doc);
    QCOMPARE(doc.blockCount(), 8);
    QVERIFY(!doc.findBlockByNumber(0).textList());
    // Blocks of one list return the same QTextList object, so comparing pointers tells whether two
    // paragraphs share a list. The count of 3 covers blocks 1 to 3.
    const QTextList* marcadores = doc.findBlockByNumber(1).textList();
    QVERIFY(marcadores);
    QCOMPARE(marcadores->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(marcadores->count(), 3);
    QCOMPARE(doc.findBlockByNumber(3).textList(), marcadores);
    // The bullet's own text ({\pntext ...}) is not part of the paragraph.
    QCOMPARE(doc.findBlockByNumber(1).text(), QStringLiteral("Descenso noturno presente"));
    // The empty paragraph between the lists belongs to neither, so the numbered items start a list
    // of their own.
    QVERIFY(!doc.findBlockByNumber(4).textList());
    const QTextList* numeros = doc.findBlockByNumber(5).textList();
    QVERIFY(numeros);
    QCOMPARE(numeros->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(numeros->count(), 2);
    // Qt works this text out from the item's place in its list and the list's style, so "2." shows
    // that the numbering starts at block 5.
    QCOMPARE(numeros->itemText(doc.findBlockByNumber(6)), QStringLiteral("2."));
    QVERIFY(!doc.findBlockByNumber(7).textList());
}

void TstRtf::leCaracteres_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("hex minúsculo") << QByteArray("a\\'e7\\'e3o") << "ação";
    QTest::newRow("hex maiúsculo") << QByteArray("\\'C7\\'C3O") << "ÇÃO";
    // Bytes 80 to 9f are where code page 1252 differs from Latin-1: 80 is the euro sign and 93 and
    // 94 are curly quotes. Read as Latin-1 they would become control characters.
    QTest::newRow("faixa 80-9f") << QByteArray("\\'80 \\'93x\\'94") << "€ “x”";
    QTest::newRow("unicode com reserva") << QByteArray("Fun\\u231?\\u227?o") << "Função";
    // A whole \'e7 counts as one fallback character although it takes four bytes. Skipping a
    // single byte would leave "'e7" in the text.
    QTest::newRow("reserva em hex") << QByteArray("\\u231\\'e7a") << "ça";
    QTest::newRow("uc2") << QByteArray("{\\uc2\\u231\\'e7\\'e7}a") << "ça";
    QTest::newRow("uc0") << QByteArray("\\uc0\\u231 a") << "ça";
    // The number is a signed 16-bit value, so characters above 32767 come out negative: -21504 +
    // 65536 = 44032, which is U+AC00.
    QTest::newRow("negativo") << QByteArray("\\u-21504?") << "가";
    // A character beyond 16 bits comes as two numbers: -10179 is D83D and -8704 is DE00, together
    // U+1F600. The fallback between the halves must not part them.
    QTest::newRow("par substituto") << QByteArray("\\u-10179?\\u-8704?") << QString::fromUtf8("\xF0\x9F\x98\x80");
    // Three fallback characters are due, but the closing brace ends the skipping, so "abc" outside
    // the group is kept whole.
    QTest::newRow("reserva para no grupo") << QByteArray("{\\uc3\\u231}abc") << "çabc";
    QTest::newRow("escapes") << QByteArray("\\\\\\{\\}") << "\\{}";
    // The no-break space must survive. QTextDocument::toPlainText() would turn it into an ordinary
    // space.
    QTest::newRow("inseparável") << QByteArray("a\\~b") << QString::fromUtf16(u"a\u00A0b");
    QTest::newRow("aspas e travessão") << QByteArray("\\emdash\\ldblquote x\\rdblquote") << "—“x”";
    QTest::newRow("quebras de linha do arquivo") << QByteArray("a\r\nb\rc\nd") << "abcd";
    // Without a number there is no character and no fallback to skip, so the "b" is kept.
    QTest::newRow("u sem número") << QByteArray("a\\u b") << "ab";
    // Half of a surrogate pair alone is no character: it is dropped.
    QTest::newRow("substituto alto sozinho") << QByteArray("a\\u-10179?b") << "ab";
    QTest::newRow("substituto baixo sozinho") << QByteArray("a\\u-8704?b") << "ab";
    QTest::newRow("par invertido") << QByteArray("\\u-8704?\\u-10179?x") << "x";
    // The high half is dropped when "z" arrives instead of its partner. The low half that comes
    // later must not be joined to it across the text.
    QTest::newRow("alto seguido de texto") << QByteArray("\\u-10179?z\\u-8704?") << "z";
    // The second high half takes the place of the first, which is dropped, and then pairs with the
    // low half.
    QTest::newRow("alto antes de outro par") << QByteArray("\\u-10179?\\u-10179?\\u-8704?")
                                             << QString::fromUtf8("\xF0\x9F\x98\x80");
}

void TstRtf::leCaracteres()
{
    QFETCH(QByteArray, corpo);
    QFETCH(QString, texto);
    QCOMPARE(Texto(Envolve(corpo)), texto);
}

// The second column is the exact spelling wanted in the saved file, which has to be plain 7-bit
// text.
void TstRtf::gravaCaracteres_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("esperado");
    // Characters of code page 1252 are written as \' and two lower-case hex digits: ç is e7 and ã
    // is e3.
    QTest::newRow("acentos") << "ação" << QByteArray("a\\'e7\\'e3o");
    QTest::newRow("euro e ÿ") << "€ÿ" << QByteArray("\\'80\\'ff");
    QTest::newRow("fora da página") << "α" << QByteArray("\\u945?");
    // Numbers above 32767 are written as negative ones: 44032 - 65536 = -21504.
    QTest::newRow("acima de 32767") << "가" << QByteArray("\\u-21504?");
    QTest::newRow("par substituto") << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("escapes") << "a\\b{c}" << QByteArray("a\\\\b\\{c\\}");
    // The space ends the control word and is not text. Without it the reader would meet an unknown
    // word "\tabb".
    QTest::newRow("tabulação") << "a\tb" << QByteArray("a\\tab b");
    // U+2028 is how Qt marks a line break inside a paragraph, so it must become \line and not
    // \par.
    QTest::newRow("quebra de linha") << QString::fromUtf16(u"a\u2028b") << QByteArray("a\\line b");
}

void TstRtf::gravaCaracteres()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, esperado);
    QTextDocument doc;
    QTextCursor(&doc).insertText(texto);
    const QByteArray gravado = rtf::GravaRtf(doc);
    QVERIFY2(gravado.contains(esperado), gravado.constData());
    // The cast matters where char is signed: there the bytes from 80 up are negative and would
    // pass the comparison without it.
    for (char c : gravado)
        QVERIFY(uchar(c) < 0x80); // the control writes 7-bit text
    QTextDocument relido;
    rtf::LeRtf(gravado, relido);
    // Raw text is compared because it keeps U+2028 and no-break spaces, which toPlainText()
    // replaces.
    QCOMPARE(relido.toRawText(), doc.toRawText());
}

void TstRtf::gravaSubstitutoSozinho()
{
    // A lone half in the document is written as "?", never as a "\u" that
    // no reader could turn into a character.
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") + QChar(0xDE00));
    const QByteArray gravado = rtf::GravaRtf(doc);
    QVERIFY2(gravado.contains("a?b?") && !gravado.contains("\\u-"), gravado.constData());
}

void TstRtf::gravaComoControle()
{
    // A text as the editor makes it: title, bullets, styles, tab, line break.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat normal;
    normal.setFontFamilies({QStringLiteral("Arial")});
    normal.setFontPointSize(10);
    QTextCharFormat titulo = normal;
    titulo.setFontWeight(QFont::Bold);
    titulo.setForeground(QColor(0, 0, 128));
    titulo.setFontPointSize(14);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centro);
    c.insertText(QStringLiteral("Conclusão"), titulo);
    // An empty block format drops the centring. A bare insertBlock() would carry it over from the
    // title.
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("um"), normal);
    // Turns the paragraph holding "um" into the first item. The bare insertBlock() that follows
    // copies the paragraph's format, list included, so "dois" becomes the second item.
    c.createList(QTextListFormat::ListDisc);
    c.insertBlock();
    QTextCharFormat italico = normal;
    italico.setFontItalic(true);
    c.insertText(QStringLiteral("dois"), italico);
    // A fresh block format carries no reference to the list, so this paragraph is outside it.
    c.insertBlock(QTextBlockFormat());
    QTextCharFormat marcado = normal;
    marcado.setFontUnderline(true);
    marcado.setFontStrikeOut(true);
    c.insertText(QString::fromUtf16(u"a\tb\u2028c"), marcado);

    const QByteArray gravado = rtf::GravaRtf(doc);
    // The colour table opens with an empty entry, the automatic colour, so the title's navy is
    // number 1. The comparison also fixes the order of the tables and the line breaks between
    // them.
    QVERIFY2(gravado.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl"
                                "{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
                                "{\\colortbl ;\\red0\\green0\\blue128;}\r\n\\viewkind4\\uc1\\pard\\qc"),
             gravado.constData());
    // \fs counts half points, so 14 points are written as \fs28.
    QVERIFY(gravado.contains("\\cf1\\b\\f0\\fs28 Conclus\\'e3o"));
    QVERIFY(gravado.contains("\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                             "\\fi-360\\li600"));
    // The second item keeps the paragraph settings: only its bullet text.
    QVERIFY(gravado.contains("\\par\r\n{\\pntext\\f1\\'b7\\tab}\\i dois\\par\r\n"));
    QVERIFY(gravado.endsWith("\\par\r\n}\r\n"));
    QTextDocument relido;
    rtf::LeRtf(gravado, relido);
    // The exact spelling is checked above; here the saved text must also read back as the document
    // it came from.
    QCOMPARE(Assinatura(relido), Assinatura(doc));
}

// None of these inputs may throw or lose the text that can still be read. They all start with
// "{\rtf", so they are read as RTF and not as plain text.
void TstRtf::malformado_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("texto");
    // The end of the data closes whatever groups are still open.
    QTest::newRow("sem fechamento") << QByteArray("{\\rtf1 abc {\\b def") << "abc def";
    // The first "}" closes the \rtf group and with it the document; what follows is ignored, the
    // other braces as well as " def".
    QTest::newRow("chaves a mais") << QByteArray("{\\rtf1 abc}}}} def") << "abc";
    QTest::newRow("truncado no hex") << QByteArray("{\\rtf1 abc\\'e") << "abc";
    QTest::newRow("truncado na palavra") << QByteArray("{\\rtf1 abc\\pa") << "abc";
    QTest::newRow("barra no fim") << QByteArray("{\\rtf1 abc\\") << "abc";
    // The length has twenty digits, more than 64 bits can hold. It must neither wrap to a small
    // number nor take the reader past the end of the data.
    QTest::newRow("bin enorme") << QByteArray("{\\rtf1 abc{\\pict\\bin99999999999999999999 xyz}}") << "abc";
    // A negative length skips nothing, so "xyz" is ordinary text.
    QTest::newRow("bin negativo") << QByteArray("{\\rtf1 abc\\bin-5 xyz}") << "abcxyz";
    QTest::newRow("parâmetros enormes")
        << QByteArray("{\\rtf1 \\fs999999999999999 a\\f99999999999 b\\cf4294967297 c\\li-99999999999 d"
                      "\\uc99999999999\\u99999999999 e}")
        << "abcd";
    // Without valid hex digits only the \' is dropped, and both letters "zz" stay as text.
    QTest::newRow("hex inválido") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("fonte e cor inexistentes") << QByteArray("{\\rtf1 \\f7\\cf9 a}") << "a";
    // The size is given because the constructor would otherwise stop at the first zero byte. The
    // twelfth byte is the literal's own closing zero, which falls after the brace.
    QTest::newRow("zero no meio") << QByteArray("{\\rtf1 a\0b}", 12) << "ab";
    QTest::newRow("destinos sem fim") << QByteArray("{\\rtf1{\\*\\x{\\*\\y{") << "";
    QTest::newRow("tabela de fontes sem fim") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial") << "";
    QTest::newRow("numeração solta") << QByteArray("{\\rtf1 \\pnlvlblt a}") << "a";
    // A reader that called itself for each group could run out of stack here. The "y" shows that
    // it is back in the outermost group after 200000 closings.
    QTest::newRow("aninhamento profundo")
        << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + "y}" << "xy";
    // Here the groups are never closed, so 100000 saved states are still open when the data ends.
    QByteArray semFim("{\\rtf1 a");
    for (int i = 0; i < 100000; ++i)
        semFim += "{\\b ";
    QTest::newRow("aninhamento profundo sem fim") << semFim << "a";
}

void TstRtf::malformado()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, texto);
    QCOMPARE(Texto(rtf), texto);
}

void TstRtf::naoRtf()
{
    QTextDocument doc;
    try {
        rtf::LeRtf("texto simples", doc);
        // QFAIL returns from the test and does not throw, so the catch below cannot swallow it.
        QFAIL("texto simples aceito como RTF");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Texto RTF inválido."));
    }
    // "{\rtf" is looked for only up to the first zero byte.
    QVERIFY(!rtf::EhRtf(QByteArray("abc\0{\\rtf1 x}", 13)));
    QVERIFY(!rtf::EhRtf("{\\RTF1 x}"));
    QVERIFY(rtf::EhRtf("abc{\\rtf1 x}"));
}

void TstRtf::textoPlano()
{
    QTextDocument doc;
    doc.setUndoRedoEnabled(true);
    // Plain bytes are read as code page 1252, where E3 is ã. "\r\n", "\r" and "\n" each end one
    // paragraph, and the zero byte ends the text, so "lixo" is left out.
    rtf::CarregaTexto(QByteArray("Press\xE3o 12x8\r\nlinha 2\rlinha 3\nfim\0lixo", 38), doc);
    QCOMPARE(doc.blockCount(), 4);
    QCOMPARE(rtf::TextoPuro(doc), QStringLiteral("Pressão 12x8\nlinha 2\nlinha 3\nfim"));
    // Loading is not an edit: it leaves the document unmodified and with nothing to undo, but undo
    // stays switched on for what the user types next.
    QVERIFY(!doc.isModified());
    QVERIFY(!doc.isUndoAvailable());
    QVERIFY(doc.isUndoRedoEnabled());

    // α does not exist in code page 1252, so a QString must not pass through bytes of that page on
    // its way to the document.
    rtf::CarregaTexto(QStringLiteral("Olá α"), doc);
    QCOMPARE(rtf::TextoPuro(doc), QStringLiteral("Olá α"));
    // fromLatin1 turns each byte into the character of the same number, so RTF held in a QString
    // is still recognised and read as RTF.
    rtf::CarregaTexto(QString::fromLatin1(LeFixture(QStringLiteral("frase_variaveis.rtf"))), doc);
    QCOMPARE(rtf::TextoPuro(doc), QStringLiteral("Paciente <@nomedopaciente@>, idade <@IDADE@> anos."));
    // Empty input must clear the document, which still holds the phrase loaded above.
    rtf::CarregaTexto(QByteArray(), doc);
    QCOMPARE(doc.toRawText(), QString());
    // Plain text before the rich text is kept as a paragraph of its own.
    QCOMPARE(Texto("nota {\\rtf1 \\b texto}"), QStringLiteral("nota \ntexto"));
}

void TstRtf::substituiMarcadorMantemFormato()
{
    QTextDocument doc;
    rtf::LeRtf(LeFixture(QStringLiteral("frase_variaveis.rtf")), doc);
    // The marker matches although the fixture has it in lower case. The result is the number of
    // replacements made.
    QCOMPARE(rtf::SubstituiMarcador(doc, QStringLiteral("<@NOMEDOPACIENTE@>"), QStringLiteral("Maria Souza")), 1);
    QCOMPARE(rtf::SubstituiMarcador(doc, QStringLiteral("<@idade@>"), QStringLiteral("54")), 1);
    QCOMPARE(rtf::TextoPuro(doc), QStringLiteral("Paciente Maria Souza, idade 54 anos."));
    const QTextCharFormat nome = FormatoDe(doc, QStringLiteral("Maria Souza"));
    QCOMPARE(nome.fontWeight(), int(QFont::Bold));
    QCOMPARE(nome.foreground().color(), QColor(192, 0, 0));
    // The last word is checked too, so that the whole value has the marker's format and not just
    // its start.
    QCOMPARE(FormatoDe(doc, QStringLiteral("Souza")).foreground().color(), QColor(192, 0, 0));
    const QTextCharFormat idade = FormatoDe(doc, QStringLiteral("54"));
    QCOMPARE(idade.fontWeight(), int(QFont::Normal));
    QVERIFY(!idade.hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(idade.fontPointSize(), 13.0);
    // The bold run ends where the marker ended.
    QCOMPARE(FormatoDe(doc, QStringLiteral(", idade")).fontWeight(), int(QFont::Normal));
}

void TstRtf::substituiMarcador_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("marcador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("vezes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("maiúsculas e minúsculas")
        << Envolve("<@NOMEDOPACIENTE@> e <@nomedopaciente@>") << "<@nomedopaciente@>" << "Ana" << 2 << "Ana e Ana";
    // Only the letters A to Z match without regard to case. Í and í count as different, so one of
    // the two markers stays.
    QTest::newRow("acento só igual") << Envolve("<@\\'cdNDICE@> <@\\'edndice@>") << "<@índice@>" << "1" << 1
                                     << "<@ÍNDICE@> 1";
    // The search must go on after the inserted value. Starting again at its beginning would find
    // the marker inside it and never finish.
    QTest::newRow("valor contém o marcador")
        << Envolve("<@x@> e <@X@>") << "<@x@>" << "[<@x@>]" << 2 << "[<@x@>] e [<@x@>]";
    QTest::newRow("vários parágrafos e quebras")
        << Envolve("um\\line dois\\par\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}"
                   "\\li720 item <@a@>\\par\\pard <@a@>.")
        << "<@a@>" << "valor" << 2 << "um\ndois\nitem valor\nvalor.";
    QTest::newRow("valor vazio") << Envolve("a<@a@>b") << "<@a@>" << "" << 1 << "ab";
    QTest::newRow("ausente") << Envolve("nada") << "<@a@>" << "x" << 0 << "nada";
}

void TstRtf::substituiMarcador()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, marcador);
    QFETCH(QString, valor);
    QFETCH(int, vezes);
    QFETCH(QString, texto);
    QTextDocument doc;
    rtf::LeRtf(rtf, doc);
    QCOMPARE(rtf::SubstituiMarcador(doc, marcador, valor), vezes);
    QCOMPARE(rtf::TextoPuro(doc), texto);
}

// -1 means refused: the document keeps its text and gets no undo step.
void TstRtf::insereRtfRecusaTextoPlano()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("laudo"));
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    QCOMPARE(rtf::InsereRtf(c, "texto sem rich text"), -1);
    // The zero byte ends the search for "{\rtf", so the RTF behind it does not count. The size 11
    // is given to keep that byte in the array.
    QCOMPARE(rtf::InsereRtf(c, QByteArray("x\0{\\rtf1 y}", 11)), -1);
    QCOMPARE(doc.toRawText(), QStringLiteral("laudo"));
    QVERIFY(!doc.isUndoAvailable());
    // "{\rtf" after some plain text still counts as rich text.
    const QByteArray depois("nota {\\rtf1 y}");
    // On success the result is the size of the input in bytes, 14 here, and not the number of
    // characters added.
    QCOMPARE(rtf::InsereRtf(c, depois), int(depois.size()));
    QVERIFY(rtf::TextoPuro(doc).endsWith(QStringLiteral("y")));
}

void TstRtf::insereRtfNoMeio()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Inicio fim"));
    QTextCursor c(&doc);
    c.setPosition(7);
    // After \b0 the first space ends the control word and the second is text. "meio " is five
    // characters, so the cursor goes from 7 to 12.
    const QByteArray trecho = Envolve("\\b meio\\b0  ");
    QCOMPARE(rtf::InsereRtf(c, trecho), int(trecho.size()));
    // The \par that closes the phrase must not split the paragraph it is inserted into.
    QCOMPARE(doc.blockCount(), 1);
    QCOMPARE(doc.toRawText(), QStringLiteral("Inicio meio fim"));
    QCOMPARE(FormatoDe(doc, QStringLiteral("meio")).fontWeight(), int(QFont::Bold));
    QCOMPARE(Familia(FormatoDe(doc, QStringLiteral("meio"))), QStringLiteral("Arial"));
    QCOMPARE(c.position(), 12); // after the inserted text
}

void TstRtf::insereRtfEmParagrafoVazio()
{
    // Into an empty text the phrase comes as it reads.
    const QByteArray marcadores = LeFixture(QStringLiteral("marcadores.rtf"));
    QTextDocument lido;
    rtf::LeRtf(marcadores, lido);
    QTextDocument doc;
    QTextCursor c(&doc);
    rtf::InsereRtf(c, marcadores);
    QCOMPARE(Assinatura(doc), Assinatura(lido));

    // Into an empty paragraph below a title, a list that starts the phrase
    // keeps its first item in the same list.
    QTextDocument laudo;
    QTextCursor l(&laudo);
    l.insertText(QStringLiteral("Título"));
    l.insertBlock();
    rtf::InsereRtf(l, Envolve("\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                              "\\fi-360\\li720\\qr um\\par{\\pntext\\f1\\'b7\\tab}dois"));
    // The first item takes over the empty paragraph below the title. Leaving that paragraph above
    // the list would give 4 blocks.
    QCOMPARE(laudo.blockCount(), 3);
    QCOMPARE(rtf::TextoPuro(laudo), QStringLiteral("Título\num\ndois"));
    QVERIFY(!laudo.firstBlock().textList());
    const QTextList* lista = laudo.findBlockByNumber(1).textList();
    QVERIFY(lista);
    QCOMPARE(laudo.findBlockByNumber(2).textList(), lista);
    QCOMPARE(laudo.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void TstRtf::insereRtfSubstituiSelecao()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("aXXXb"));
    QTextCursor c(&doc);
    c.setPosition(1);
    c.setPosition(4, QTextCursor::KeepAnchor);
    // The selection covers "XXX". The first inserted paragraph joins the "a" before it and the
    // last one joins the "b" after it.
    rtf::InsereRtf(c, Envolve("y\\par z"));
    QCOMPARE(rtf::TextoPuro(doc), QStringLiteral("ay\nzb"));
    // Removing the selection and inserting the phrase must form one undo step, or this call would
    // bring back only half of the change.
    doc.undo(); // one step
    QCOMPARE(doc.toRawText(), QStringLiteral("aXXXb"));
}

// Starts a GUI application object, which QTextDocument needs for its fonts. The .moc include that
// follows is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstRtf)
#include "tst_rtf.moc"
