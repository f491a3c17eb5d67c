// The formatting bar over a rich-text editor: buttons act on the selection,
// the selection brings the buttons in line (and that never changes the
// text), bullets and alignments, the font dialog, and what reaches the
// stored rich text.
#include "platform/rtf/formatacao.h"
#include "platform/rtf/rtf.h"
#include "platform/rtf/ui/barraformatacao.h"

#include <QAction>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QtTest>

namespace {
// Selects the characters [inicio, fim) of the editor.
void Seleciona(QTextEdit& e, int inicio, int fim)
{
    QTextCursor c = e.textCursor();
    c.setPosition(inicio);
    c.setPosition(fim, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
}

QTextCharFormat FormatoEm(QTextEdit& e, int posicao)
{
    QTextCursor c(e.document());
    // A cursor reports the format of the character before it, so the character at 0 is read with
    // the cursor at 1.
    c.setPosition(posicao + 1);
    return c.charFormat();
}
} // namespace

// Each test, and each data row, starts with the editor and bar that init() builds, so no
// formatting carries over from one to the next.
class TstBarraFormatacao : public QObject {
    Q_OBJECT
private slots:
    void init();
    void botoesNaSelecao_data();
    void botoesNaSelecao();
    void selecaoSincronizaSemMudarTexto();
    void marcadores();
    void alinhamentoFicaApertado();
    void fonte();
    void nomes();

private:
    std::unique_ptr<QTextEdit> m_editor;
    std::unique_ptr<TBarraFormatacao> m_barra;
};

void TstBarraFormatacao::init()
{
    m_editor = std::make_unique<QTextEdit>();
    m_editor->setPlainText(QStringLiteral("Diário do paciente\nSegunda linha"));
    // The text passed here becomes the ending of the bar's object names, such as
    // pBotaoNegritoMRPA, by which the tests find the buttons.
    m_barra = std::make_unique<TBarraFormatacao>(QStringLiteral("MRPA"));
    m_barra->AjustaEditor(m_editor.get());
    // Clears the mark left by filling the editor, so that isModified() later speaks only of what
    // the buttons did.
    m_editor->document()->setModified(false);
}

void TstBarraFormatacao::botoesNaSelecao_data()
{
    QTest::addColumn<QString>("botao");
    QTest::newRow("negrito") << "pBotaoNegritoMRPA";
    QTest::newRow("itálico") << "pBotaoItalicoMRPA";
    QTest::newRow("sublinhado") << "pBotaoSublinhadoMRPA";
}

void TstBarraFormatacao::botoesNaSelecao()
{
    QFETCH(QString, botao);
    auto* a = m_barra->findChild<QAction*>(botao);
    QVERIFY(a);
    // Selects "Diário", characters 0 to 5. Position 7 is the "d" of the next word and must stay
    // plain.
    Seleciona(*m_editor, 0, 6);
    a->trigger(); // down
    // Looks at the attribute that belongs to the button of the current row, so the same checks
    // serve all three.
    auto tem = [&](int pos) {
        const QTextCharFormat f = FormatoEm(*m_editor, pos);
        return a == m_barra->pBotaoNegrito ? f.fontWeight() >= QFont::Bold
               : a == m_barra->pBotaoItalico ? f.fontItalic()
                                             : f.fontUnderline();
    };
    QVERIFY(tem(0) && tem(5));
    QVERIFY(!tem(7));
    QVERIFY(m_editor->document()->isModified());
    // Stored and read back with the attribute.
    QTextDocument lido;
    // Goes through the RTF text and back, so an attribute that shows in the editor but is not
    // stored fails here.
    rtf::LeRtf(rtf::GravaRtf(*m_editor->document()), lido);
    QTextCursor c(&lido);
    c.setPosition(3);
    QCOMPARE(rtf::EstadoFormatacao(c).negrito || rtf::EstadoFormatacao(c).italico || rtf::EstadoFormatacao(c).sublinhado,
             true);
    // The selection still stands, so the second press takes the attribute off the same characters.
    a->trigger(); // up
    QVERIFY(!tem(0));
}

void TstBarraFormatacao::selecaoSincronizaSemMudarTexto()
{
    Seleciona(*m_editor, 0, 6);
    m_barra->pBotaoNegrito->trigger();
    m_barra->pBotaoAlinharDireita->trigger();
    // Reset after the formatting done as preparation; from here on only the selection moves, and
    // the document must stay unmodified to the end.
    m_editor->document()->setModified(false);
    // Moving into plain text: buttons up; into bold text: down again.
    Seleciona(*m_editor, 22, 22);
    QVERIFY(!m_barra->pBotaoNegrito->isChecked());
    QVERIFY(m_barra->pBotaoAlinharEsquerda->isChecked());
    Seleciona(*m_editor, 2, 2);
    QVERIFY(m_barra->pBotaoNegrito->isChecked());
    QVERIFY(m_barra->pBotaoAlinharDireita->isChecked());
    QVERIFY(!m_barra->Ocupada());
    // Bringing the buttons in line never touched the text.
    QVERIFY(!m_editor->document()->isModified());
}

void TstBarraFormatacao::marcadores()
{
    // The first paragraph has 18 characters and the second starts at 19, so a selection up to 25
    // reaches into both.
    Seleciona(*m_editor, 0, 25);
    m_barra->pBotaoBullets->trigger();
    QTextBlock b = m_editor->document()->begin();
    // Both paragraphs must belong to the same list object, not to one list each.
    QVERIFY(b.textList() && b.next().textList() == b.textList());
    QCOMPARE(b.textList()->format().style(), QTextListFormat::ListDisc);
    // Read back from the stored text as a bulleted list too.
    QTextDocument lido;
    rtf::LeRtf(rtf::GravaRtf(*m_editor->document()), lido);
    QVERIFY(lido.begin().textList());
    // Pressing again with both paragraphs still selected has to take both out of the list.
    m_barra->pBotaoBullets->trigger();
    QVERIFY(!m_editor->document()->begin().textList());
    QVERIFY(!m_editor->document()->begin().next().textList());
}

void TstBarraFormatacao::alinhamentoFicaApertado()
{
    // Nothing is selected: alignment applies to the paragraph that holds the cursor, here the
    // first.
    m_barra->pBotaoAlinharCentralizado->trigger();
    QVERIFY(m_barra->pBotaoAlinharCentralizado->isChecked());
    QCOMPARE(m_editor->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Pressed again it stays down.
    m_barra->pBotaoAlinharCentralizado->trigger();
    QVERIFY(m_barra->pBotaoAlinharCentralizado->isChecked());
    QVERIFY(!m_barra->pBotaoAlinharEsquerda->isChecked());
}

void TstBarraFormatacao::fonte()
{
    QFont recebida;
    // Stands in for the font dialog, which would wait for a user. The font is passed by reference
    // and changed in place; returning true means the choice was accepted.
    m_barra->EscolheFonte = [&recebida](QFont& f) {
        recebida = f;
        f.setFamily(QStringLiteral("Courier New"));
        f.setPointSize(16);
        f.setBold(true);
        return true;
    };
    Seleciona(*m_editor, 0, 6);
    m_barra->pBotaoFonte->trigger();
    const QTextCharFormat f = FormatoEm(*m_editor, 2);
    QCOMPARE(f.fontPointSize(), 16.0);
    // Bold came from the dialog, not from its own button, yet that button has to follow.
    QVERIFY(m_barra->pBotaoNegrito->isChecked());
    // Cancelled: nothing changes.
    m_barra->EscolheFonte = [](QFont&) { return false; };
    // Characters 7 to 11 lie outside the text changed before, so 16 points here could only come
    // from the cancelled choice.
    Seleciona(*m_editor, 7, 12);
    m_barra->pBotaoFonte->trigger();
    QVERIFY(FormatoEm(*m_editor, 8).fontPointSize() != 16.0);
}

void TstBarraFormatacao::nomes()
{
    // The missing name itself is the failure message, so the log tells which button was not found.
    for (const char* n : {"pBotaoFonteMRPA", "pBotaoNegritoMRPA", "pBotaoItalicoMRPA", "pBotaoSublinhadoMRPA",
                          "pBotaoBulletsMRPA", "pBotaoAlinharEsquerdaMRPA", "pBotaoAlinharCentralizadoMRPA",
                          "pBotaoAlinharDireitaMRPA"})
        QVERIFY2(m_barra->findChild<QAction*>(QLatin1String(n)), n);
    QCOMPARE(m_barra->objectName(), QStringLiteral("pToolBarMRPA"));
}

// The editor and the bar are widgets and need the application object that this main sets up.
QTEST_MAIN(TstBarraFormatacao)
#include "tst_barraformatacao.moc"
