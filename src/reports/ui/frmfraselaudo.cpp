/*
 * Builds a dialog that edits one rich text under a formatting bar, and hands TControladorLaudo a
 * callback that runs it. For a request the callback makes a new window, fills in title, variable
 * names and text, runs it and copies the text out only when it was accepted. Inside the window, a
 * double click on a name goes through the controller's static helpers, which build the marker and
 * insert it. The editor's document is the only place the text lives: AjustaTexto loads it and
 * PegaTexto writes it out.
 */
#include "reports/ui/frmfraselaudo.h"

#include "platform/rtf/rtf.h"
#include "platform/rtf/ui/barraformatacao.h"
#include "platform/ui/donojanela.h"
#include "reports/controladorlaudo.h"
#include "reports/ui/editortextoqt.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

TpFrmFraseLaudo::TpFrmFraseLaudo(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("pFrmFraseLaudo"));
    setWindowTitle(QStringLiteral("Frase"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(705, 598);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    pToolBarLaudo = new TBarraFormatacao(QString(), this);
    pToolBarLaudo->setObjectName(QStringLiteral("pToolBarLaudo"));
    pToolBarLaudo->setFixedHeight(31);
    // The alignment buttons are not grouped here: the paragraph's alignment
    // presses its button without releasing the others, and a click leaves
    // the clicked one pressed.
    pToolBarLaudo->pBotaoAlinharEsquerda->actionGroup()->setExclusive(false);
    // A click flips a checkable action before triggered arrives, so clicking a button already
    // pressed would release it; checking it again undoes that. setChecked does not emit triggered,
    // so the handler does not call itself.
    for (QAction* a : {pToolBarLaudo->pBotaoAlinharEsquerda, pToolBarLaudo->pBotaoAlinharCentralizado,
                       pToolBarLaudo->pBotaoAlinharDireita})
        connect(a, &QAction::triggered, a, [a] { a->setChecked(true); });
    l->addWidget(pToolBarLaudo);

    pPanelTexto = new QWidget(this);
    pPanelTexto->setObjectName(QStringLiteral("pPanelTexto"));
    auto* lt = new QVBoxLayout(pPanelTexto);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->setSpacing(0);
    pRichEditFrase = new QTextEdit(pPanelTexto);
    pRichEditFrase->setObjectName(QStringLiteral("pRichEditFrase"));
    QFont fonte(QStringLiteral("Times New Roman"));
    fonte.setPixelSize(13);
    pRichEditFrase->document()->setDefaultFont(fonte);
    // The Tab key types a tab into the phrase instead of moving the focus to the grid.
    pRichEditFrase->setTabChangesFocus(false);
    pRichEditFrase->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lt->addWidget(pRichEditFrase, 1);
    pGridVariaveis = new QTableWidget(0, 1, pPanelTexto);
    pGridVariaveis->setObjectName(QStringLiteral("pGridVariaveis"));
    pGridVariaveis->setFixedHeight(134);
    pGridVariaveis->setHorizontalHeaderLabels(
        {QStringLiteral("Lista de variávies - Duplo clique para inserir o item selecionado.")});
    pGridVariaveis->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Leaves 30 of the window's initial 705 pixels for the frame and the scroll bar that is kept
    // visible.
    pGridVariaveis->setColumnWidth(0, 675);
    pGridVariaveis->verticalHeader()->hide();
    // Rows are only created later, by AjustaVariaveis, and take this height then.
    pGridVariaveis->verticalHeader()->setDefaultSectionSize(21);
    pGridVariaveis->setSelectionBehavior(QAbstractItemView::SelectRows);
    pGridVariaveis->setSelectionMode(QAbstractItemView::SingleSelection);
    pGridVariaveis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pGridVariaveis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lt->addWidget(pGridVariaveis);
    l->addWidget(pPanelTexto, 1);

    suiPanelBaseLaudo = new QWidget(this);
    suiPanelBaseLaudo->setObjectName(QStringLiteral("suiPanelBaseLaudo"));
    suiPanelBaseLaudo->setFixedHeight(75);
    pBotaoOkLaudo = new QPushButton(QStringLiteral("&Ok"), suiPanelBaseLaudo);
    pBotaoOkLaudo->setObjectName(QStringLiteral("pBotaoOkLaudo"));
    pBotaoCancelarLaudo = new QPushButton(QStringLiteral("&Cancelar"), suiPanelBaseLaudo);
    pBotaoCancelarLaudo->setObjectName(QStringLiteral("pBotaoCancelarLaudo"));
    for (QPushButton* b : {pBotaoOkLaudo, pBotaoCancelarLaudo}) {
        // Qt makes a dialog's push buttons auto-default; without this, Enter pressed in the grid
        // could press one of them and close the window.
        b->setAutoDefault(false);
        b->resize(b->sizeHint().expandedTo(QSize(90, 30)));
        // Only the height is settled here: a button 30 high sits at y = (75 - 30) / 2 = 22. The x
        // comes from suiPanelBaseLaudoResize.
        b->move(b->x(), (75 - b->height()) / 2);
    }
    // Installed once both buttons exist, because the resize handler moves them.
    suiPanelBaseLaudo->installEventFilter(this);
    l->addWidget(suiPanelBaseLaudo);

    pToolBarLaudo->AjustaEditor(pRichEditFrase);
    connect(pGridVariaveis, &QTableWidget::cellDoubleClicked, this, [this] { pGridVariaveisDblClick(); });
    connect(pBotaoOkLaudo, &QPushButton::clicked, this, &QDialog::accept);
    connect(pBotaoCancelarLaudo, &QPushButton::clicked, this, &QDialog::reject);
}

TpFrmFraseLaudo::~TpFrmFraseLaudo() = default;

void TpFrmFraseLaudo::AjustaVariaveis(const QStringList& nomes)
{
    // Can be called again: extra rows are dropped, and setItem deletes the item it replaces. The
    // table owns the new ones.
    pGridVariaveis->setRowCount(int(nomes.size()));
    for (int i = 0; i < nomes.size(); ++i)
        pGridVariaveis->setItem(i, 0, new QTableWidgetItem(nomes[i]));
    if (!nomes.isEmpty())
        pGridVariaveis->setCurrentCell(0, 0);
}

void TpFrmFraseLaudo::AjustaTexto(const QByteArray& texto)
{
    rtf::CarregaTexto(texto, *pRichEditFrase->document());
}

// Writes rich text whatever came in, so a phrase loaded as plain text leaves as RTF once accepted.
QByteArray TpFrmFraseLaudo::PegaTexto() const { return rtf::GravaRtf(*pRichEditFrase->document()); }

void TpFrmFraseLaudo::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Done on show because the text is loaded after the constructor has run, and the bar has to
    // match the text now in the editor.
    pToolBarLaudo->Sincroniza();
    pRichEditFrase->setFocus();
}

void TpFrmFraseLaudo::pGridVariaveisDblClick()
{
    // Null when the grid is empty or has no current cell.
    const QTableWidgetItem* item = pGridVariaveis->currentItem();
    if (!item)
        return;
    // A phrase is a library text: markers go in even for an exam whose
    // report was sent.
    TEditorTextoQt editor(pRichEditFrase);
    TControladorLaudo::InsereEntreBrancos(editor, TControladorLaudo::MontaMarcador(item->text()));
}

void TpFrmFraseLaudo::suiPanelBaseLaudoResize()
{
    const int w = suiPanelBaseLaudo->width();
    // Centres the buttons on one third and two thirds of the panel. With w = 705 and buttons 90
    // wide, they go to 235 - 45 = 190 and 470 - 45 = 425.
    pBotaoOkLaudo->move(w / 3 - pBotaoOkLaudo->width() / 2, pBotaoOkLaudo->y());
    pBotaoCancelarLaudo->move(2 * w / 3 - pBotaoCancelarLaudo->width() / 2, pBotaoCancelarLaudo->y());
}

bool TpFrmFraseLaudo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == suiPanelBaseLaudo && evento->type() == QEvent::Resize)
        suiPanelBaseLaudoResize();
    // The event is passed on rather than consumed, so the panel still handles its own resize.
    return QDialog::eventFilter(objeto, evento);
}

void InstalaEditorFrase(std::function<bool(QDialog&)> executa)
{
    // The runner is moved into the callback, so it lives as long as the callback does.
    TControladorLaudo::AjustaEditorFrase(
        [executa = std::move(executa)](const TControladorLaudo::TPedidoFrase& pedido, QByteArray& texto) {
            TpFrmFraseLaudo janela(JanelaDona());
            janela.setWindowTitle(pedido.legenda);
            janela.AjustaVariaveis(pedido.variaveis);
            janela.AjustaTexto(pedido.texto);
            // An empty runner tests false and the dialog runs modally by exec. The text must be
            // taken before the lambda returns, since the window is local to it; on cancel texto is
            // left untouched.
            const bool ok = executa ? executa(janela) : janela.exec() == QDialog::Accepted;
            if (ok)
                texto = janela.PegaTexto();
            return ok;
        });
}
