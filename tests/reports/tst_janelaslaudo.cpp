// The windows of the report text driven offscreen: the report-text page
// bound to the controller (grid, tree, pop-up, keys, bottom bar), the phrase
// text editor and the stock-text dialog.
#include "ambientelaudo.h"
#include "platform/rtf/rtf.h"
#include "platform/rtf/ui/barraformatacao.h"
#include "reports/ui/frmbiblioteca.h"
#include "reports/ui/frmfraselaudo.h"
#include "reports/ui/painellaudo.h"
#include "reports/ui/barralaudo.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Tests the page and the two dialogs against an environment and a message recorder that init
// builds anew. Page tests start with Pagina(), which fills the phrase library, opens an exam,
// binds the page to the global controller and loads it; they then act on the widgets and check the
// page, the exam, the recorded messages or m_estados. The phrase editor and stock-text tests build
// their own dialog and skip the page. Item() finds a tree node by exact title at any depth, giving
// the first match or null.
QTreeWidgetItem* Item(QTreeWidget* arvore, const QString& titulo)
{
    const auto achados = arvore->findItems(titulo, Qt::MatchExactly | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.front();
}

} // namespace

class TstJanelasLaudo : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_amb = std::make_unique<TAmbienteLaudo>();
        m_msg = std::make_unique<TMensagensTeste>();
    }
    // Runs after each test and data row, also after a failed one. The page goes first, while what
    // it was bound to is still there; then the controller is given empty callbacks, since the ones
    // from Pagina() capture this object. Resetting a page that was never built does nothing.
    void cleanup()
    {
        m_pagina.reset();
        pControladorLaudo->AjustaJanela({});
        m_msg.reset();
        m_amb.reset();
    }

    void paginaMostraGradeEArvore();
    void popupSegueOControlador();
    void teclasDaArvore();
    void renomeacaoRecusadaVolta();
    void renomearNoLugar();
    void popupDoExameAberto();
    void okGuardaCancelarNao();
    void barraDeBaixo();
    void editorFraseInsereMarcador();
    void editorFraseBotoes_data();
    void editorFraseBotoes();
    void editorFraseAlinhamentosIndependentes();
    void bibliotecaTipo4EVazio();
    void bibliotecaFalhaFicaAberta();

private:
    TControladorLaudo& C() { return *pControladorLaudo; }
    // A MAPA exam with a phrase library (Alfa: Meio | Beta: Zeta) and the
    // page bound and entered.
    TPainelLaudo& Pagina()
    {
        // Beta is stored before Alfa, so the title order that paginaMostraGradeEArvore checks
        // cannot come from the order of insertion.
        const int beta = m_amb->Grupo(QStringLiteral("Beta"));
        const int alfa = m_amb->Grupo(QStringLiteral("Alfa"));
        // The only phrase given a text here; teclasDaArvore relies on its marker being replaced by
        // the patient's name.
        m_amb->Frase(1, beta, QStringLiteral("Zeta"), 0, QByteArray("{\\rtf1\\ansi Paciente <@nomedopaciente@>.}"));
        m_amb->Frase(1, alfa, QStringLiteral("Meio"), 0);
        m_amb->AbreMRPA();
        m_pagina = std::make_unique<TPainelLaudo>(*pDataModule);
        m_pagina->AjustaEstadoTela = [this](int e) { m_estados << e; };
        // The page's hook and the controller's callback append to the same list, so a test sees
        // the states in the order they were asked for, whichever side asked.
        C().AjustaJanela({[this](int e) { m_estados << e; }, [] { return false; }, {}});
        m_pagina->Liga(C());
        // This call stands for entering the page; okGuardaCancelarNao repeats it to enter a second
        // time.
        m_pagina->CarregaVariaveis();
        return *m_pagina;
    }

    std::unique_ptr<TAmbienteLaudo> m_amb;
    std::unique_ptr<TMensagensTeste> m_msg;
    std::unique_ptr<TPainelLaudo> m_pagina;
    // A test that checks a second step clears this list first, because the comparisons take it
    // whole.
    QList<int> m_estados;
};

void TstJanelasLaudo::paginaMostraGradeEArvore()
{
    TPainelLaudo& p = Pagina();
    QTableWidget* g = p.pStringGridVariavies;
    QCOMPARE(g->columnCount(), 2);
    QCOMPARE(g->horizontalHeaderItem(0)->text(), QStringLiteral("Variavel."));
    QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("Valor"));
    // The exam's 57 names, then 36 rows for each of the two non-total periods.
    QCOMPARE(g->rowCount(), 57 + 72);
    QCOMPARE(g->item(0, 0)->text(), C().PegaVariaveis().front().nome);

    // Groups and phrases in title order.
    QCOMPARE(p.pArvoreFrases->topLevelItemCount(), 2);
    QCOMPARE(p.pArvoreFrases->topLevelItem(0)->text(0), QStringLiteral("Alfa"));
    QCOMPARE(p.pArvoreFrases->topLevelItem(1)->child(0)->text(0), QStringLiteral("Zeta"));

    // A double click on a row puts its trimmed value between blanks.
    int linha = -1;
    // Stops at the first match; linha stays -1 when the name is absent, which the check after the
    // loop catches before the row is used.
    for (int i = 0; i < g->rowCount() && linha < 0; ++i)
        if (g->item(i, 0)->text() == QStringLiteral("Nome do paciente"))
            linha = i;
    QVERIFY(linha >= 0);
    p.pRichEditLaudo->setPlainText(QStringLiteral("ab"));
    QTextCursor c = p.pRichEditLaudo->textCursor();
    c.setPosition(1);
    p.pRichEditLaudo->setTextCursor(c);
    // The double-click handler takes no arguments, so the row has to be made current first.
    g->setCurrentCell(linha, 1);
    p.pStringGridVariaviesDblClick();
    QCOMPARE(p.pRichEditLaudo->toPlainText(), QStringLiteral("a José da Silva b"));
    // The cursor was after "a" at 1; the 13 characters of "José da Silva" and the two blanks take
    // it to 16, just before "b".
    QCOMPARE(p.pRichEditLaudo->textCursor().position(), 1 + 13 + 2);
}

void TstJanelasLaudo::popupSegueOControlador()
{
    TPainelLaudo& p = Pagina();
    p.pArvoreFrases->setCurrentItem(Item(p.pArvoreFrases, QStringLiteral("Zeta")));
    // The handler that prepares the menu is called directly, so captions and states can be read
    // without a menu on the screen.
    p.pPopupMenuArvorePopup();
    QCOMPARE(p.pMenuItemInserirFraseNoTexto->text(), QStringLiteral("Inserir frase Zeta no &Texto"));
    QCOMPARE(p.pMenuItemCriarFrase->text(), QStringLiteral("Criar nova &frase para o grupo Beta"));
    QCOMPARE(p.pMenuItemObservarConteudoFrase->text(), QStringLiteral("&Observar o conteúdo da frase Zeta"));
    QCOMPARE(p.pMenuItemDeletarFrase->text(), QStringLiteral("&Excluir frase Zeta"));
    QVERIFY(p.pMenuItemDeletarFrase->isEnabled());

    p.pArvoreFrases->setCurrentItem(Item(p.pArvoreFrases, QStringLiteral("Beta")));
    p.pPopupMenuArvorePopup();
    // With a group selected the caption says "Grupo", with a phrase selected "grupo" and the name
    // of the phrase's parent. They are two separate texts, so the capital matters.
    QCOMPARE(p.pMenuItemCriarFrase->text(), QStringLiteral("Criar nova &frase para o Grupo Beta"));
    QVERIFY(!p.pMenuItemInserirFraseNoTexto->isEnabled());
    QVERIFY(!p.pMenuItemObservarConteudoFrase->isEnabled());
    QVERIFY(!p.pMenuItemDeletarFrase->isEnabled());
    // The exchange items are never disabled; the tool-bar button drops the
    // same menu.
    QVERIFY(p.ExportarFrases1->isEnabled() && p.ImportarFrases1->isEnabled());
    QCOMPARE(p.pBotaoArvore->menu(), p.pPopupMenuArvore);
    QCOMPARE(p.pMenuItemObservarConteudoFrase->shortcut(), QKeySequence(Qt::ALT | Qt::Key_O));
    QCOMPARE(p.pMenuItemRenomearFrase->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));

    // A new group from the menu shows in the tree at once.
    p.pMenuItemCriarGrupoFrases->trigger();
    QVERIFY(Item(p.pArvoreFrases, QStringLiteral("Grupo1")));
}

void TstJanelasLaudo::teclasDaArvore()
{
    TPainelLaudo& p = Pagina();
    p.pRichEditLaudo->clear();
    p.pArvoreFrases->setCurrentItem(Item(p.pArvoreFrases, QStringLiteral("Beta")));
    QTest::keyClick(p.pArvoreFrases, Qt::Key_Right);
    // A group has no text to insert, so the key leaves the editor empty.
    QCOMPARE(p.pRichEditLaudo->toPlainText(), QString());
    // On a phrase: inserted, its marker replaced by the exam's value.
    p.pArvoreFrases->setCurrentItem(Item(p.pArvoreFrases, QStringLiteral("Zeta")));
    QTest::keyClick(p.pArvoreFrases, Qt::Key_Right);
    // trimmed() limits the check to the words, whatever blanks or paragraph ends surround the
    // inserted phrase.
    QCOMPARE(p.pRichEditLaudo->toPlainText().trimmed(), QStringLiteral("Paciente José da Silva."));
    // Delete on a group that holds phrases: refused with a message.
    p.pArvoreFrases->setCurrentItem(Item(p.pArvoreFrases, QStringLiteral("Alfa")));
    QTest::keyClick(p.pArvoreFrases, Qt::Key_Delete);
    QCOMPARE(m_msg->UltimoTexto(), QStringLiteral("O Grupo Alfa possui frases e não pode ser excluído."));
    // The node is looked up again by title, which shows that the refused group is still in the
    // tree and not just that a message came.
    QVERIFY(Item(p.pArvoreFrases, QStringLiteral("Alfa")));
}

void TstJanelasLaudo::renomeacaoRecusadaVolta()
{
    TPainelLaudo& p = Pagina();
    QTreeWidgetItem* meio = Item(p.pArvoreFrases, QStringLiteral("Meio"));
    // "Meio" is the current node while "Alfa" is renamed, so the page has to act on the item that
    // changed and not on the selected one. The last check needs "Meio" selected too.
    p.pArvoreFrases->setCurrentItem(meio);
    // The title typed in place: a group's title already in use is refused.
    QTreeWidgetItem* alfa = Item(p.pArvoreFrases, QStringLiteral("Alfa"));
    // setText raises the tree's change signal at once, so the refusal and the return to the old
    // title are over before the next line runs.
    alfa->setText(0, QStringLiteral("Beta"));
    QCOMPARE(m_msg->UltimoTexto(), QStringLiteral("Já existe um grupo com o título Beta"));
    QCOMPARE(alfa->text(0), QStringLiteral("Alfa"));
    // Empty: silently undone.
    meio->setText(0, QString());
    QCOMPARE(meio->text(0), QStringLiteral("Meio"));
    // Still the one message from "Alfa": neither putting a title back nor the empty title added
    // another.
    QCOMPARE(m_msg->Quantidade(), 1);
    meio->setText(0, QStringLiteral("Início"));
    QCOMPARE(C().Arvore().Selecionado()->titulo, QStringLiteral("Início"));
}

// The title typed in the tree's own editor: the node's own title is a
// duplicate like any other (refused with the message, kept); a new one is
// stored.
void TstJanelasLaudo::renomearNoLugar()
{
    TPainelLaudo& p = Pagina();
    // Renames a node the way a user does, from the menu item to Return. A check that fails in here
    // returns from the lambda only; the failure is recorded but the calling test goes on.
    const auto digita = [&](const QString& titulo, const QString& texto) {
        p.pArvoreFrases->setCurrentItem(Item(p.pArvoreFrases, titulo));
        p.pMenuItemRenomearFrase->trigger();
        // The line edit exists only while the view is editing, so finding it proves that editing
        // began, and its absence later proves that it ended.
        auto* campo = p.pArvoreFrases->findChild<QLineEdit*>();
        QVERIFY(campo);
        QCOMPARE(campo->text(), titulo);
        campo->setText(texto);
        QTest::keyClick(campo, Qt::Key_Return);
        // The view commits the edit on its next turn of the event loop.
        QTRY_VERIFY(!p.pArvoreFrases->findChild<QLineEdit*>());
    };
    // Setting an item to the text it already has raises no change signal, so this case needs the
    // real editor; setText, as used in renomeacaoRecusadaVolta, would not reach it.
    digita(QStringLiteral("Zeta"), QStringLiteral("Zeta"));
    QCOMPARE(m_msg->UltimoTexto(), QStringLiteral("Já existe uma frase com o título Zeta neste grupo de frases"));
    digita(QStringLiteral("Alfa"), QStringLiteral("Alfa"));
    QCOMPARE(m_msg->UltimoTexto(), QStringLiteral("Já existe um grupo com o título Alfa"));
    QCOMPARE(m_msg->Quantidade(), 2);
    QVERIFY(Item(p.pArvoreFrases, QStringLiteral("Zeta")) && Item(p.pArvoreFrases, QStringLiteral("Alfa")));

    digita(QStringLiteral("Zeta"), QStringLiteral("Ômega"));
    QCOMPARE(m_msg->Quantidade(), 2);
    QTreeWidgetItem* omega = Item(p.pArvoreFrases, QStringLiteral("Ômega"));
    QVERIFY(omega);
    // The node keeps its record's id under Qt::UserRole. Reading TITULO through it shows that the
    // new title was stored and not only drawn in the tree.
    QCOMPARE(m_amb->ValorFrase(omega->data(0, Qt::UserRole).toInt(), QStringLiteral("TITULO")).toString(),
             QStringLiteral("Ômega"));
}

// The pop-up names nodes of the open exam's family whenever it opens, also
// when the exam changed after the tree was built.
void TstJanelasLaudo::popupDoExameAberto()
{
    TPainelLaudo& p = Pagina();
    p.pArvoreFrases->setCurrentItem(Item(p.pArvoreFrases, QStringLiteral("Zeta")));
    p.pPopupMenuArvorePopup();
    QCOMPARE(p.pMenuItemInserirFraseNoTexto->text(), QStringLiteral("Inserir frase Zeta no &Texto"));

    // The 3 given to the group and its phrase places both in the family that the AFR exam shows;
    // Alfa and Beta are not in it.
    const int renal = m_amb->Grupo(QStringLiteral("Renal"), 3);
    m_amb->Frase(1, renal, QStringLiteral("Taxa"), 3);
    m_amb->AbreAFR();
    // Nothing reloads the page between opening the exam and this call, so the pop-up handler
    // itself has to bring the tree up to date. Item pointers taken earlier must not be used after
    // it.
    p.pPopupMenuArvorePopup();
    QCOMPARE(p.pArvoreFrases->topLevelItemCount(), 1);
    QCOMPARE(p.pArvoreFrases->topLevelItem(0)->text(0), QStringLiteral("Renal"));
    QCOMPARE(p.pMenuItemCriarFrase->text(), QStringLiteral("Criar nova &frase para o Grupo Renal"));
    // With a group current there is no phrase to name, so the items that act on a phrase fall back
    // to their general captions.
    QCOMPARE(p.pMenuItemInserirFraseNoTexto->text(), QStringLiteral("Inserir Frase no &Texto"));
    QCOMPARE(p.pMenuItemObservarConteudoFrase->text(), QStringLiteral("&Observar conteúdo da Frase"));
    QVERIFY(!p.pMenuItemInserirFraseNoTexto->isEnabled());
    p.pArvoreFrases->setCurrentItem(Item(p.pArvoreFrases, QStringLiteral("Taxa")));
    p.pPopupMenuArvorePopup();
    QCOMPARE(p.pMenuItemInserirFraseNoTexto->text(), QStringLiteral("Inserir frase Taxa no &Texto"));

    // A family without phrases: every item with its own caption, disabled.
    m_amb->AbreITB();
    p.pPopupMenuArvorePopup();
    QCOMPARE(p.pArvoreFrases->topLevelItemCount(), 0);
    // The general captions differ from the named ones in wording as well, for example "&Deletar"
    // against "&Excluir frase Zeta".
    const std::pair<QAction*, const char*> itens[] = {
        {p.pMenuItemInserirFraseNoTexto, "Inserir Frase no &Texto"},
        {p.pMenuItemCriarFrase, "Criar nova &Frase"},
        {p.pMenuItemObservarConteudoFrase, "&Observar conteúdo da Frase"},
        {p.pMenuItemDeletarFrase, "&Deletar"},
        {p.pMenuItemRenomearFrase, "Re&nomear"}};
    for (const auto& [acao, legenda] : itens) {
        QCOMPARE(acao->text(), QString::fromUtf8(legenda));
        QVERIFY(!acao->isEnabled());
    }
}

void TstJanelasLaudo::okGuardaCancelarNao()
{
    TPainelLaudo& p = Pagina();
    TExame& e = *m_amb->Exame();
    // textCursor() returns a copy, but inserting through it edits the editor's own document, so it
    // serves as typing.
    p.pRichEditLaudo->textCursor().insertText(QStringLiteral("Descartado."));
    p.pBotaoCancelarLaudo->click();
    // Cancel asks for this one state only, and the exam must stay as saved, with no text.
    QCOMPARE(m_estados, (QList<int>{15}));
    QCOMPARE(e.PegaEstado(), TObjetoPersistente::Gravado);
    QVERIFY(e.PegaLaudo().isEmpty());

    // Entering again drops the discarded text; Ok stores the new one.
    m_estados.clear();
    p.CarregaVariaveis();
    QCOMPARE(p.pRichEditLaudo->toPlainText(), QString());
    p.pRichEditLaudo->textCursor().insertText(QStringLiteral("Guardado."));
    p.pBotaoOkLaudo->click();
    // Comparing the whole list also fixes the order: 50 has to come before 30, and an extra state
    // would fail.
    QCOMPARE(m_estados, (QList<int>{50, 30}));
    // The exam keeps the text as RTF, so it is reduced to plain text before the comparison.
    QCOMPARE(rtf::TextoPuro(e.PegaLaudo()), QStringLiteral("Guardado."));
}

void TstJanelasLaudo::barraDeBaixo()
{
    TPainelLaudo& p = Pagina();
    p.resize(900, 500);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // The width is read from the panel once the page is on the screen, so the expected positions
    // follow the real layout and not the 900 asked for.
    const int w = p.suiPanelBaseLaudo->width();
    // The expected values come from PosicoesBarraLaudo, so this checks where the buttons stand and
    // which comes first, not the formula itself.
    const std::array<int, 3> x = PosicoesBarraLaudo(w, p.pBotaoOkLaudo->width());
    QCOMPARE(p.pBotaoOkLaudo->x(), x[0]);
    QCOMPARE(p.pBotaoAtalhoImprimir->x(), x[1]);
    QCOMPARE(p.pBotaoCancelarLaudo->x(), x[2]);
    QCOMPARE(p.pBotaoOkLaudo->text(), QStringLiteral("Ok_F8"));
    QCOMPARE(p.pBotaoAtalhoImprimir->text(), QStringLiteral("Relatórios"));
    QCOMPARE(p.pBotaoCancelarLaudo->text(), QStringLiteral("Cancelar"));
    // Cut and copy only with a selection.
    p.pRichEditLaudo->setPlainText(QStringLiteral("abc"));
    QVERIFY(!p.pBotaoCopiar->isEnabled());
    p.pRichEditLaudo->selectAll();
    QVERIFY(p.pBotaoCopiar->isEnabled() && p.pBotaoRecortar->isEnabled());
}

void TstJanelasLaudo::editorFraseInsereMarcador()
{
    TpFrmFraseLaudo f;
    f.AjustaVariaveis({QStringLiteral("Idade"), QStringLiteral("Nome do paciente")});
    f.AjustaTexto(QByteArray("{\\rtf1\\ansi ab}"));
    QTextCursor c = f.pRichEditFrase->textCursor();
    c.setPosition(1);
    f.pRichEditFrase->setTextCursor(c);
    // Row 1 is "Nome do paciente", the second name in the list given above.
    f.pGridVariaveis->setCurrentCell(1, 0);
    f.pGridVariaveisDblClick();
    // The marker is the variable's name in lower case without blanks, between "<@" and "@>".
    QCOMPARE(f.pRichEditFrase->toPlainText(), QStringLiteral("a <@nomedopaciente@> b"));
    // The marker has 18 characters, 14 for the name and 4 for its delimiters, so with the two
    // blanks the cursor goes from 1 to 21, just before "b".
    QCOMPARE(f.pRichEditFrase->textCursor().position(), 1 + 18 + 2);
    QVERIFY(!f.pRichEditFrase->textCursor().hasSelection());
    QCOMPARE(rtf::TextoPuro(f.PegaTexto()), QStringLiteral("a <@nomedopaciente@> b"));
    QCOMPARE(f.pGridVariaveis->horizontalHeaderItem(0)->text(),
             QStringLiteral("Lista de variávies - Duplo clique para inserir o item selecionado."));
}

void TstJanelasLaudo::editorFraseBotoes_data()
{
    QTest::addColumn<int>("largura");
    QTest::newRow("desenho") << 705;
    // 1001 is not a multiple of 3, so rounding shows: 2 * 1001 / 3 is 667, whereas twice 1001 / 3
    // would be 666.
    QTest::newRow("larga") << 1001;
    QTest::newRow("estreita") << 320;
}

void TstJanelasLaudo::editorFraseBotoes()
{
    QFETCH(int, largura);
    TpFrmFraseLaudo f;
    f.resize(largura, 598);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const int w = f.suiPanelBaseLaudo->width();
    // Makes sure that the window really took the width asked for; a larger minimum width would
    // otherwise turn the narrow row into a different case.
    QCOMPARE(w, largura);
    // The buttons are centred on one third and two thirds of the panel: at 705 the centres are 235
    // and 470. The divisions are whole-number ones and must match those of the dialog.
    QCOMPARE(f.pBotaoOkLaudo->x(), w / 3 - f.pBotaoOkLaudo->width() / 2);
    QCOMPARE(f.pBotaoCancelarLaudo->x(), 2 * w / 3 - f.pBotaoCancelarLaudo->width() / 2);
}

void TstJanelasLaudo::editorFraseAlinhamentosIndependentes()
{
    TpFrmFraseLaudo f;
    f.AjustaTexto(QByteArray("{\\rtf1\\ansi um\\par\\qc\\b dois\\b0\\par}"));
    TBarraFormatacao& b = *f.pToolBarLaudo;
    QTextCursor c = f.pRichEditFrase->textCursor();
    c.setPosition(0);
    f.pRichEditFrase->setTextCursor(c);
    QVERIFY(b.pBotaoAlinharEsquerda->isChecked());
    // Bold and centred text presses bold and centre; left stays pressed.
    c.setPosition(4);
    c.setPosition(6, QTextCursor::KeepAnchor);
    // The text is "um", a paragraph break at 2, then "dois" from 3 to 7, so 4 to 6 selects "oi",
    // wholly inside the bold, centred paragraph.
    f.pRichEditFrase->setTextCursor(c);
    QVERIFY(b.pBotaoNegrito->isChecked());
    QVERIFY(b.pBotaoAlinharCentralizado->isChecked());
    QVERIFY(b.pBotaoAlinharEsquerda->isChecked());
}

void TstJanelasLaudo::bibliotecaTipo4EVazio()
{
    TpFrmBiblioteca d(*pDataModule);
    d.AjustaTipo(4);
    QCOMPARE(d.windowTitle(), QStringLiteral("Observações quanto às Medidas"));
    QAbstractItemModel* m = d.pDBGridIndicacoes->model();
    int coluna = -1;
    // Finds the column the grid shows, so the test does not depend on its place in the model. If
    // all were hidden, coluna would stay -1 and the title check would fail.
    for (int i = 0; i < m->columnCount(); ++i)
        if (!d.pDBGridIndicacoes->isColumnHidden(i))
            coluna = i;
    QCOMPARE(m->headerData(coluna, Qt::Horizontal).toString(), QStringLiteral("Obs. Medidas"));
    // Empty: "&Excluir" off, "&Alterar" appends the first row.
    QVERIFY(!d.pBotaoExcluir->isEnabled());
    QCOMPARE(m->rowCount(), 0);
    d.pBotaoAlterar->click();
    QCOMPARE(m->rowCount(), 1);
}

void TstJanelasLaudo::bibliotecaFalhaFicaAberta()
{
    TpFrmBiblioteca d(*pDataModule);
    d.AjustaTipo(2);
    // Shown so that the isVisible() checks can tell a dialog that stayed open from one that
    // closed.
    d.show();
    d.pBotaoNova->click();
    QAbstractItemModel* m = d.pDBGridIndicacoes->model();
    // TITULO holds 255 characters: the apply fails.
    m->setData(d.pDBGridIndicacoes->currentIndex(), QString(300, u'x'));
    d.pBotaoOk->click();
    QVERIFY(d.isVisible());
    // Rejected is also the result a dialog starts with, so this says only that Ok did not accept
    // it.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(m_msg->Quantidade(), 1);
    // The row that could not be applied stays in the grid, so the user can correct it and press Ok
    // again.
    QCOMPARE(m->rowCount(), 1);
    // Mended, it applies and closes with OK.
    m->setData(m->index(0, d.pDBGridIndicacoes->currentIndex().column()), QStringLiteral("Dr. Carlos"));
    d.pBotaoOk->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // A second library object reads the texts afresh, which shows that the row was stored and is
    // not just held by the dialog's model. Exactly one row means that the failed attempt left
    // nothing behind.
    TBibliotecaTextos outra(*pDataModule);
    outra.AjustaTipo(2);
    QCOMPARE(outra.Modelo().rowCount(), 1);
}

QTEST_MAIN(TstJanelasLaudo)
#include "tst_janelaslaudo.moc"
