/*
 * Shows the page where an exam's report is written: phrase tree, rich text editor and variable
 * list side by side, with buttons below. User actions mostly go through Executa to the linked
 * TControladorLaudo, which reaches the text through m_editor and owns the tree model; the model's
 * Mudou signal makes MostraArvore rebuild the tree widget. m_nos maps the current items to model
 * nodes, and m_mostrando silences the tree's handlers while the page itself writes to it. Liga has
 * to come first: without a live controller Controlador() gives null and Executa does nothing.
 */
#include "reports/ui/painellaudo.h"

#include "platform/guarda.h"
#include "platform/mensagens.h"
#include "platform/rtf/ui/barraformatacao.h"
#include "reports/controladorlaudo.h"
#include "reports/ui/barralaudo.h"
#include "reports/ui/editortextoqt.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QSet>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A phrase dragged from the tree: its ID. Nothing else takes this type.
const QString kTipoFrase = QStringLiteral("application/x-pressoria-frase");

// The phrase tree: drags only phrases, takes drops by the controller's rule,
// and its key-ups (right arrow, Delete) outside a title edit.
class TArvoreFrasesWidget : public QTreeWidget {
public:
    TArvoreFrasesWidget(TPainelLaudo& pagina, QWidget* pai) : QTreeWidget(pai), m_pagina(pagina)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(false);
        setDragDropMode(QAbstractItemView::DragDrop);
        // setItemDelegate does not take ownership; the delegate is freed because its constructor
        // makes the tree its parent.
        setItemDelegate(new TDelegadoTitulo(*this));
        // Titles of one library often begin alike ("MAPA - Descenso do sono
        // ..."): in a narrow tree they wrap onto more lines of their row
        // instead of being cut, so that they still read apart.
        setWordWrap(true);
        // With uniform heights the view would measure one row and use it for all, and wrapped
        // titles would be cut.
        setUniformRowHeights(false);
        setTextElideMode(Qt::ElideMiddle);
    }

private:
    // The title typed in place goes to the page whatever it is (the tree
    // itself would drop one equal to the old title unseen, and a rename to
    // its own title must be refused like any other duplicate); the page
    // decides what the node then shows.
    class TDelegadoTitulo : public QStyledItemDelegate {
    public:
        explicit TDelegadoTitulo(TArvoreFrasesWidget& arvore) : QStyledItemDelegate(&arvore), m_arvore(arvore) {}
        // A row as tall as its title wrapped in the room its level leaves.
        QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
        {
            // Counts the indentation steps left of the title: one for the root decoration, one for
            // each ancestor. With a viewport of 200 and an indentation of 20, a group gets 200 -
            // 20 = 180 pixels and a phrase in it 200 - 40 = 160.
            int nivel = m_arvore.rootIsDecorated() ? 1 : 0;
            for (QModelIndex p = indice.parent(); p.isValid(); p = p.parent())
                ++nivel;
            QStyleOptionViewItem o = opcao;
            // The base class wraps the text to the width of this rectangle; the height of 1 is
            // only there to make it valid. The lower bound of 1 keeps the width positive in a very
            // narrow tree.
            o.rect = QRect(0, 0, std::max(1, m_arvore.viewport()->width() - m_arvore.indentation() * nivel), 1);
            return QStyledItemDelegate::sizeHint(o, indice);
        }
        // The base class is not called, so nothing is written to the item here; TituloDigitado
        // sets its text once the controller has answered.
        void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& indice) const override
        {
            const auto* campo = qobject_cast<QLineEdit*>(editor);
            if (QTreeWidgetItem* item = m_arvore.itemFromIndex(indice); item && campo)
                m_arvore.m_pagina.TituloDigitado(item, campo->text());
        }

    private:
        TArvoreFrasesWidget& m_arvore;
    };

public:

protected:
    // Another width wraps the titles anew.
    void resizeEvent(QResizeEvent* e) override
    {
        QTreeWidget::resizeEvent(e);
        // The row heights were measured for the old width. The delayed form gathers several
        // resizes into one new layout.
        scheduleDelayedItemsLayout();
    }

    void startDrag(Qt::DropActions) override
    {
        // AceitaArrasteArvore() must answer true only while a node is selected, because
        // Selecionado() is dereferenced below without a test.
        TControladorLaudo* c = m_pagina.Controlador();
        if (!c || !c->AceitaArrasteArvore())
            return;
        auto* mime = new QMimeData;
        // The ID travels as decimal text, but the drop handlers look only at the type: what is
        // moved or inserted is the controller's current selection.
        mime->setData(kTipoFrase, QByteArray::number(c->Arvore().Selecionado()->id));
        auto* arraste = new QDrag(this);
        arraste->setMimeData(mime);
        // The result is ignored on purpose of the model: QTreeWidget's own startDrag would remove
        // the dragged row after a move, whereas here the controller changes the model and the
        // widget is rebuilt from it.
        arraste->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* e) override { Aceita(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { Aceita(e); }
    void dropEvent(QDropEvent* e) override
    {
        if (!e->mimeData()->hasFormat(kTipoFrase)) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        // Over the empty area itemAt gives null, and so does NoDoItem; the controller then
        // receives a null target. The base dropEvent is not called, so the widget never moves
        // items by itself.
        TNoFrase* destino = m_pagina.NoDoItem(itemAt(e->position().toPoint()));
        m_pagina.Executa(
            [destino](TControladorLaudo& c) { c.TrataFimArraste(TControladorLaudo::TAlvoArraste::Arvore, destino); });
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        QTreeWidget::keyReleaseEvent(e);
        // While a title is being typed, Delete and the right arrow belong to that text and must
        // not delete or insert a phrase.
        if (state() == QAbstractItemView::EditingState)
            return;
        const int tecla = e->key();
        m_pagina.Executa([tecla](TControladorLaudo& c) {
            const TNoFrase* no = c.Arvore().Selecionado();
            // On a group the right arrow keeps only its usual meaning in a tree, handled by the
            // base class.
            if (tecla == Qt::Key_Right && no && !no->EhGrupo())
                c.InsereFraseNoTexto();
            else if (tecla == Qt::Key_Delete)
                c.ExcluiFrase();
        });
    }

private:
    // Asked on entry and again at each move. Requiring this very tree as the source refuses a
    // phrase dragged from another tree, even with the same type.
    void Aceita(QDragMoveEvent* e)
    {
        const TControladorLaudo* c = m_pagina.Controlador();
        if (c && e->source() == this && e->mimeData()->hasFormat(kTipoFrase) && c->AceitaArrasteArvore())
            e->acceptProposedAction();
        else
            e->ignore();
    }

    TPainelLaudo& m_pagina;
};

// The report editor: text dragged inside it as usual; a phrase from the
// tree only through the controller (never the default text drop); nothing
// from elsewhere.
class TEditorLaudoWidget : public QTextEdit {
public:
    // The tree is only compared with a drag's source, never called, but it has to exist before the
    // editor is made.
    TEditorLaudoWidget(TPainelLaudo& pagina, QWidget* arvore, QWidget* pai)
        : QTextEdit(pai), m_pagina(pagina), m_arvore(arvore)
    {
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (Aceita(e))
            QTextEdit::dragEnterEvent(e);
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        if (!Aceita(e))
            return;
        if (DaArvore(e))
            e->acceptProposedAction();
        else
            QTextEdit::dragMoveEvent(e);
    }
    void dropEvent(QDropEvent* e) override
    {
        if (!Aceita(e))
            return;
        // What the controller accepted and did not come from the tree is left to QTextEdit. A
        // phrase inserts nothing here: the controller is told that the drag ended over the editor,
        // with no target node.
        if (!DaArvore(e)) {
            QTextEdit::dropEvent(e);
            return;
        }
        e->acceptProposedAction();
        m_pagina.Executa(
            [](TControladorLaudo& c) { c.TrataFimArraste(TControladorLaudo::TAlvoArraste::Editor, nullptr); });
    }

private:
    bool DaArvore(const QDropEvent* e) const
    {
        return e->source() == m_arvore && e->mimeData()->hasFormat(kTipoFrase);
    }
    // Ignores the event itself when the answer is no, so the callers only have to return.
    bool Aceita(QDropEvent* e)
    {
        const TControladorLaudo* c = m_pagina.Controlador();
        if (c && c->AceitaArrasteEditor(e->source() == this, DaArvore(e)))
            return true;
        e->ignore();
        return false;
    }

    TPainelLaudo& m_pagina;
    QWidget* m_arvore;
};

} // namespace

// Builds the page unlinked: the tree stays empty until Liga is called. The child widgets belong to
// their Qt parents, while the text adapter belongs to m_editor.
TPainelLaudo::TPainelLaudo(TpDataModule& dm, QWidget* pai) : QWidget(pai), m_trocaFrases(dm)
{
    setObjectName(QStringLiteral("suiPanelLaudo"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    pArvoreFrases = new TArvoreFrasesWidget(*this, this);
    pArvoreFrases->setObjectName(QStringLiteral("pArvoreFrases"));
    pArvoreFrases->setHeaderHidden(true);
    // No gesture opens a title for editing; only the rename entry does, by calling editItem. A
    // double click is thus free to open the phrase's text.
    pArvoreFrases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pArvoreFrases->setContextMenuPolicy(Qt::CustomContextMenu);
    pRichEditLaudo = new TEditorLaudoWidget(*this, pArvoreFrases, this);
    pRichEditLaudo->setObjectName(QStringLiteral("pRichEditLaudo"));
    pRichEditLaudo->setAcceptRichText(true);
    m_editor = std::make_unique<TEditorTextoQt>(pRichEditLaudo);

    // The order counts: the bar connects to the editor made above, and the menu is attached to a
    // button that the bar creates.
    ConstroiBarra();
    ConstroiMenu();
    l->addWidget(pToolBarLaudo);

    pPanelListaVariaveis = new QFrame(this);
    pPanelListaVariaveis->setObjectName(QStringLiteral("pPanelListaVariaveis"));
    pPanelListaVariaveis->setFrameShape(QFrame::StyledPanel);
    auto* lv = new QVBoxLayout(pPanelListaVariaveis);
    lv->setContentsMargins(2, 2, 2, 2);
    auto* topo = new QHBoxLayout;
    pBotaoSetaVariaveis = new QToolButton(pPanelListaVariaveis);
    pBotaoSetaVariaveis->setObjectName(QStringLiteral("pBotaoSetaVariaveis"));
    pLabelListaVariaveis = new QLabel(pPanelListaVariaveis);
    pLabelListaVariaveis->setObjectName(QStringLiteral("pLabelListaVariaveis"));
    pLabelListaVariaveis->setWordWrap(true);
    topo->addWidget(pBotaoSetaVariaveis);
    topo->addWidget(pLabelListaVariaveis, 1);
    lv->addLayout(topo);
    pStringGridVariavies = new QTableWidget(0, 2, pPanelListaVariaveis);
    pStringGridVariavies->setObjectName(QStringLiteral("pStringGridVariavies"));
    pStringGridVariavies->setHorizontalHeaderLabels({QStringLiteral("Variavel."), QStringLiteral("Valor")});
    pStringGridVariavies->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pStringGridVariavies->horizontalHeader()->setStretchLastSection(true);
    pStringGridVariavies->verticalHeader()->hide();
    // A name or value longer than its column wraps onto more lines of its
    // row instead of being cut: the user picks a variable by reading it.
    pStringGridVariavies->setWordWrap(true);
    pStringGridVariavies->setTextElideMode(Qt::ElideNone);
    // Row heights follow the wrapped text, also when the column widths change.
    pStringGridVariavies->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pStringGridVariavies->setSelectionBehavior(QAbstractItemView::SelectRows);
    pStringGridVariavies->setSelectionMode(QAbstractItemView::SingleSelection);
    pStringGridVariavies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Its two columns share its width (below): nothing to scroll across.
    pStringGridVariavies->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is watched rather than the table, because its width already leaves out the
    // frame and the vertical scroll bar.
    pStringGridVariavies->viewport()->installEventFilter(this);
    lv->addWidget(pStringGridVariavies, 1);

    m_divisor = new QSplitter(Qt::Horizontal, this);
    m_divisor->setObjectName(QStringLiteral("pDivisorLaudo"));
    m_divisor->addWidget(pArvoreFrases);
    m_divisor->addWidget(pRichEditLaudo);
    m_divisor->addWidget(pPanelListaVariaveis);
    // Index 1 is the editor, which takes the spare width.
    m_divisor->setStretchFactor(1, 1);
    // Shared out again whenever the page changes size (LargurasColunasLaudo).
    m_divisor->installEventFilter(this);
    l->addWidget(m_divisor, 1);

    suiPanelBaseLaudo = new QWidget(this);
    suiPanelBaseLaudo->setObjectName(QStringLiteral("suiPanelBaseLaudo"));
    suiPanelBaseLaudo->setFixedHeight(48);
    auto botao = [this](const char* nome, const QString& legenda) {
        auto* b = new QPushButton(legenda, suiPanelBaseLaudo);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        b->resize(QSize(110, 30).expandedTo(b->sizeHint()));
        // A button 30 high gets y = (48 - 30) / 2 = 9; its x is set by suiPanelBaseLaudoResize.
        b->move(0, (48 - b->height()) / 2);
        return b;
    };
    pBotaoOkLaudo = botao("pBotaoOkLaudo", QStringLiteral("Ok_F8"));
    pBotaoAtalhoImprimir = botao("pBotaoAtalhoImprimir", QStringLiteral("Relatórios"));
    pBotaoCancelarLaudo = botao("pBotaoCancelarLaudo", QStringLiteral("Cancelar"));
    suiPanelBaseLaudo->installEventFilter(this);
    l->addWidget(suiPanelBaseLaudo);

    // ---- events
    connect(pBotaoOkLaudo, &QPushButton::clicked, this, &TPainelLaudo::pBotaoOkLaudoClick);
    connect(pBotaoCancelarLaudo, &QPushButton::clicked, this, &TPainelLaudo::pBotaoCancelarLaudoClick);
    // The hook is tested at each click, so it can be set after the page is built. It also needs a
    // linked controller, since it runs inside Executa.
    connect(pBotaoAtalhoImprimir, &QPushButton::clicked, this, [this] {
        if (ClicaRelatorios)
            Executa([this](TControladorLaudo&) { ClicaRelatorios(); });
    });
    // The visibility of the grid is the only record of whether the list is folded.
    connect(pBotaoSetaVariaveis, &QToolButton::clicked, this, [this] {
        if (pStringGridVariavies->isVisible())
            pPanelListaVariaveisPush();
        else
            pPanelListaVariaveisPop();
    });
    connect(pStringGridVariavies, &QTableWidget::cellDoubleClicked, this, &TPainelLaudo::pStringGridVariaviesDblClick);
    // Keeps the controller's row equal to the grid's; the lambda takes only the first of the
    // signal's arguments, the new row.
    connect(pStringGridVariavies, &QTableWidget::currentCellChanged, this,
            [this](int linha) { Executa([linha](TControladorLaudo& c) { c.AjustaLinhaVariavel(linha); }); });
    connect(pRichEditLaudo, &QTextEdit::selectionChanged, this, &TPainelLaudo::AtualizaBotoesTransferencia);
    connect(pRichEditLaudo, &QTextEdit::cursorPositionChanged, this, &TPainelLaudo::AtualizaBotoesTransferencia);
    // Another program can change the clipboard too, and Paste has to follow that without any
    // action in the editor.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TPainelLaudo::AtualizaBotoesTransferencia);

    connect(pArvoreFrases, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* atual) {
        // While MostraArvore rebuilds, the current item changes several times; passing that on
        // would overwrite the selection it is about to restore.
        if (!m_mostrando && Controlador())
            Controlador()->Arvore().Seleciona(NoDoItem(atual));
    });
    // This signal also fires for texts the page sets itself, hence the flag.
    connect(pArvoreFrases, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_mostrando)
            TituloEditado(item);
    });
    connect(pArvoreFrases, &QTreeWidget::itemDoubleClicked, this,
            [this] { Executa([](TControladorLaudo& c) { c.EditaFrase(); }); });
    connect(pArvoreFrases, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pPopupMenuArvore->popup(pArvoreFrases->viewport()->mapToGlobal(p)); });

    // Opens the list and thereby sets the arrow and the caption, which have no text before this.
    pPanelListaVariaveisPop();
    AtualizaBotoesTransferencia();
}

TPainelLaudo::~TPainelLaudo()
{
    // A page never linked installed nothing and has nothing to undo.
    if (!m_controlador)
        return;
    // The reload callback captures this page, so it must go before the page does.
    TTrocaFrases::AjustaRecarregaArvore({});
    // Asked through Controlador() because the controller may be gone already. If it is alive, it
    // must drop the adapter, which dies with m_editor.
    if (TControladorLaudo* c = Controlador())
        c->AjustaEditor(nullptr);
}

TControladorLaudo* TPainelLaudo::Controlador() const
{
    // Compares the stored pointer with the global one and does not dereference it, so a controller
    // that was replaced or cleared there gives null instead of a stale pointer.
    return m_controlador && m_controlador == pControladorLaudo ? m_controlador : nullptr;
}

void TPainelLaudo::Liga(TControladorLaudo& controlador)
{
    m_controlador = &controlador;
    controlador.AjustaEditor(m_editor.get());
    // The unique connection keeps a second Liga with the same controller from rebuilding the tree
    // twice per change.
    connect(&controlador.Arvore(), &TArvoreFrases::Mudou, this, &TPainelLaudo::MostraArvore, Qt::UniqueConnection);
    TTrocaFrases::AjustaRecarregaArvore([this] { Executa([](TControladorLaudo& c) { c.CarregaArvoreFrases(); }); });
    // Mudou tells only of later changes, so what the tree already holds is shown here.
    MostraArvore();
}

void TPainelLaudo::ConstroiBarra()
{
    pToolBarLaudo = new TBarraFormatacao(QString(), this);
    pToolBarLaudo->setObjectName(QStringLiteral("pToolBarLaudo"));
    pToolBarLaudo->AjustaEditor(pRichEditLaudo);
    pToolBarLaudo->pBotaoBullets->setToolTip(QStringLiteral("Marcador"));
    pToolBarLaudo->addSeparator();
    // These actions call the editor's own slots directly, without the controller and without
    // Executa.
    auto acao = [this](const char* nome, QStyle::StandardPixmap icone, const QString& dica, void (QTextEdit::*faz)()) {
        QAction* a = pToolBarLaudo->addAction(style()->standardIcon(icone), dica);
        a->setObjectName(QLatin1String(nome));
        a->setToolTip(dica);
        connect(a, &QAction::triggered, pRichEditLaudo, faz);
        return a;
    };
    pBotaoRecortar = acao("pBotaoRecortar", QStyle::SP_DialogDiscardButton, QStringLiteral("Recortar"), &QTextEdit::cut);
    pBotaoCopiar = acao("pBotaoCopiar", QStyle::SP_FileDialogDetailedView, QStringLiteral("Copiar"), &QTextEdit::copy);
    pBotaoColar = acao("pBotaoColar", QStyle::SP_DialogApplyButton, QStringLiteral("Colar"), &QTextEdit::paste);
    pToolBarLaudo->addSeparator();
    pBotaoArvore = new QToolButton(pToolBarLaudo);
    pBotaoArvore->setObjectName(QStringLiteral("pBotaoArvore"));
    pBotaoArvore->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    pBotaoArvore->setToolTip(QStringLiteral("Frases"));
    // The button has no action of its own; a click opens the menu that ConstroiMenu attaches.
    pBotaoArvore->setPopupMode(QToolButton::InstantPopup);
    pToolBarLaudo->addWidget(pBotaoArvore);
}

void TPainelLaudo::ConstroiMenu()
{
    pPopupMenuArvore = new QMenu(this);
    pPopupMenuArvore->setObjectName(QStringLiteral("pPopupMenuArvore"));
    using TAcao = std::function<void(TControladorLaudo&)>;
    auto item = [this](const char* nome, const QString& legenda, TAcao acao) {
        QAction* a = pPopupMenuArvore->addAction(legenda);
        a->setObjectName(QLatin1String(nome));
        // The wrapper looks up the controller when the entry is chosen, so the menu can be built
        // before Liga.
        connect(a, &QAction::triggered, this, [this, acao = std::move(acao)] { Executa(acao); });
        return a;
    };
    pMenuItemInserirFraseNoTexto = item("pMenuItemInserirFraseNoTexto", QStringLiteral("Inserir Frase no &Texto"),
                                        [](TControladorLaudo& c) { c.InsereFraseNoTexto(); });
    pMenuItemCriarFrase =
        item("pMenuItemCriarFrase", QStringLiteral("Criar nova &Frase"), [](TControladorLaudo& c) { c.CriaFrase(); });
    pMenuItemCriarGrupoFrases = item("pMenuItemCriarGrupoFrases", QStringLiteral("&Criar novo Grupo de Frases"),
                                     [](TControladorLaudo& c) { c.CriaGrupoFrases(); });
    pMenuItemObservarConteudoFrase = item("pMenuItemObservarConteudoFrase",
                                          QStringLiteral("&Observar conteúdo da Frase"),
                                          [](TControladorLaudo& c) { c.EditaFrase(); });
    pMenuItemDeletarFrase =
        item("pMenuItemDeletarFrase", QStringLiteral("&Deletar"), [](TControladorLaudo& c) { c.ExcluiFrase(); });
    pMenuItemRenomearFrase = item("pMenuItemRenomearFrase", QStringLiteral("Re&nomear"),
                                  [this](TControladorLaudo&) { pMenuItemRenomearFraseClick(); });
    pMenuItemAtualizarArvore = item("pMenuItemAtualizarArvore", QStringLiteral("&Atualizar Árvore"),
                                    [](TControladorLaudo& c) { c.CarregaArvoreFrases(); });
    pPopupMenuArvore->addSeparator();
    // Never disabled.
    ExportarFrases1 = item("ExportarFrases1", QStringLiteral("&Exportar Frases"),
                           [this](TControladorLaudo&) { m_trocaFrases.ExportarFrases1Click(); });
    // The controller argument is unused, but export and import still go through Executa and so
    // need a linked controller.
    ImportarFrases1 = item("ImportarFrases1", QStringLiteral("&Importar Frases"),
                           [this](TControladorLaudo&) { m_trocaFrases.ImportarFrases1Click(); });
    pMenuItemObservarConteudoFrase->setShortcut(QKeySequence(Qt::ALT | Qt::Key_O));
    pMenuItemRenomearFrase->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    for (QAction* a : {pMenuItemObservarConteudoFrase, pMenuItemRenomearFrase}) {
        // An action that lives only in a closed popup would not hear its shortcut from the page.
        // Adding it to the page with this context makes Alt+O and Alt+N work while the focus is on
        // the page or one of its children.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(pPopupMenuArvore, &QMenu::aboutToShow, this, &TPainelLaudo::pPopupMenuArvorePopup);
    pBotaoArvore->setMenu(pPopupMenuArvore);
}

// Looks up the controller anew on each call and returns silently when there is none. Callers get
// no result, so those that depend on the outcome read the controller or the model afterwards, as
// TituloDigitado does.
void TPainelLaudo::Executa(const std::function<void(TControladorLaudo&)>& acao)
{
    TControladorLaudo* c = Controlador();
    if (!c)
        return;
    ExecutaComando([&] { acao(*c); }, QStringLiteral("Pressoria"), TIconeMensagem::Erro);
}

// ---------------------------------------------------------------- page

void TPainelLaudo::CarregaVariaveis()
{
    Executa([](TControladorLaudo& c) { c.CarregaVariaveis(); });
    // Shows the rows the controller holds after the load. The cursor goes to the start before the
    // bar is synchronised, so that the bar shows the format found there.
    MostraVariaveis();
    pRichEditLaudo->moveCursor(QTextCursor::Start);
    pToolBarLaudo->Sincroniza();
    AtualizaBotoesTransferencia();
}

void TPainelLaudo::FechaLaudo(int estado)
{
    Executa([estado](TControladorLaudo& c) { c.FechaLaudo(estado); });
}

void TPainelLaudo::pBotaoOkLaudoClick()
{
    // The report is closed before the hook is called; a hook that was not set is skipped.
    FechaLaudo(30);
    if (VerificaEnviosTelemedicina)
        Executa([this](TControladorLaudo&) { VerificaEnviosTelemedicina(); });
}

// Does not call FechaLaudo: only the two hooks run, the screen state first, and each is skipped if
// unset.
void TPainelLaudo::pBotaoCancelarLaudoClick()
{
    // The exam keeps the text it had; the editor's is dropped at the next entry.
    if (AjustaEstadoTela)
        Executa([this](TControladorLaudo&) { AjustaEstadoTela(15); });
    if (VerificaEnviosTelemedicina)
        Executa([this](TControladorLaudo&) { VerificaEnviosTelemedicina(); });
}

void TPainelLaudo::MostraVariaveis()
{
    const TControladorLaudo* c = Controlador();
    if (!c)
        return;
    const auto& linhas = c->PegaVariaveis();
    pStringGridVariavies->clearContents();
    pStringGridVariavies->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        pStringGridVariavies->setItem(i, 0, new QTableWidgetItem(linhas[i].nome));
        pStringGridVariavies->setItem(i, 1, new QTableWidgetItem(linhas[i].valor));
    }
    // A negative row means that none is chosen. When this changes the current cell, the signal
    // hands the same row back to the controller, which does no harm.
    if (c->PegaLinhaVariavel() >= 0)
        pStringGridVariavies->setCurrentCell(c->PegaLinhaVariavel(), 0);
}

void TPainelLaudo::pStringGridVariaviesDblClick()
{
    const int linha = pStringGridVariavies->currentRow();
    // The row is set again so that the value inserted is that of the row clicked. Both steps share
    // one Executa, so nothing is inserted if setting the row throws.
    Executa([linha](TControladorLaudo& c) {
        c.AjustaLinhaVariavel(linha);
        c.InsereValorVariavel();
    });
}

void TPainelLaudo::pPanelListaVariaveisPush()
{
    pStringGridVariavies->hide();
    pBotaoSetaVariaveis->setArrowType(Qt::LeftArrow);
    pLabelListaVariaveis->setText(QStringLiteral("Clique na seta para mostrar a lista de variáveis."));
    // Hiding the grid alone would leave the column as wide as before; the limit gives the room
    // back to the other columns. pPanelListaVariaveisPop lifts it.
    pPanelListaVariaveis->setMaximumWidth(180);
}

void TPainelLaudo::pPanelListaVariaveisPop()
{
    pStringGridVariavies->show();
    pBotaoSetaVariaveis->setArrowType(Qt::RightArrow);
    pLabelListaVariaveis->setText(
        QStringLiteral("Lista de variáveis - Use o duplo clique para inserir o item selecionado."));
    pPanelListaVariaveis->setMaximumWidth(QWIDGETSIZE_MAX);
}

void TPainelLaudo::AtualizaBotoesTransferencia()
{
    const bool selecao = pRichEditLaudo->textCursor().hasSelection();
    pBotaoRecortar->setEnabled(selecao);
    pBotaoCopiar->setEnabled(selecao);
    pBotaoColar->setEnabled(pRichEditLaudo->canPaste());
}

// ---------------------------------------------------------------- tree

TNoFrase* TPainelLaudo::NoDoItem(QTreeWidgetItem* item) const { return m_nos.value(item); }

// The map runs from item to node, so the reverse needs a search through it. A null node, as when
// nothing is selected, matches no entry and gives null.
QTreeWidgetItem* TPainelLaudo::ItemDoNo(const TNoFrase* no) const
{
    for (auto it = m_nos.begin(); it != m_nos.end(); ++it)
        if (it.value() == no)
            return it.key();
    return nullptr;
}

void TPainelLaudo::MostraArvore()
{
    TControladorLaudo* c = Controlador();
    if (!c)
        return;
    const TArvoreFrases& arvore = c->Arvore();
    // Groups keep their unfolding across rebuilds.
    QSet<int> abertos;
    // The IDs are read from the items, not through m_nos, because the model may already have
    // replaced the nodes those entries point to. If groups 3 and 7 were open, they open again
    // below, while a new group 9 starts folded.
    for (int i = 0; i < pArvoreFrases->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* g = pArvoreFrases->topLevelItem(i); g->isExpanded())
            abertos.insert(g->data(0, Qt::UserRole).toInt());
    // From here to the end of the rebuild the handlers for current item and changed item do
    // nothing.
    m_mostrando = true;
    pArvoreFrases->clear();
    // Its keys are the items just deleted, so it must be emptied together with the tree.
    m_nos.clear();
    const QIcon grupo = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon frase = style()->standardIcon(QStyle::SP_FileIcon);
    auto novo = [this](TNoFrase* no, const QIcon& icone) {
        auto* item = new QTreeWidgetItem({no->titulo});
        item->setData(0, Qt::UserRole, no->id);
        item->setIcon(0, icone);
        // Editable is needed for the rename entry; the drag and drop flags let the view start a
        // drag on the item and take one over it.
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        m_nos.insert(item, no);
        return item;
    };
    for (const auto& g : arvore.Grupos()) {
        QTreeWidgetItem* ig = novo(g.get(), grupo);
        pArvoreFrases->addTopLevelItem(ig);
        for (const auto& f : g->filhos)
            ig->addChild(novo(f.get(), frase));
        // Takes effect only on an item already in the tree, hence after addTopLevelItem.
        ig->setExpanded(abertos.contains(g->id));
    }
    QTreeWidgetItem* atual = ItemDoNo(arvore.Selecionado());
    // The group of the selected phrase opens even if it was folded, so that the selection can be
    // seen.
    if (atual && atual->parent())
        atual->parent()->setExpanded(true);
    // A null item clears the current one. The flag is still set, so the selection just read is not
    // written back to the model.
    pArvoreFrases->setCurrentItem(atual);
    m_mostrando = false;
}

void TPainelLaudo::pPopupMenuArvorePopup()
{
    if (!Controlador())
        return;
    // The controller works out the captions and states for the present selection first; they are
    // read from it right after.
    Executa([](TControladorLaudo& c) { c.AjustaMenuFrases(); });
    const TControladorLaudo::TMenuFrases& m = Controlador()->PegaMenuFrases();
    // Only these five entries depend on the selection. Creating a group, refreshing, exporting and
    // importing are not listed and keep their text and state.
    const std::pair<QAction*, const TControladorLaudo::TItemMenu*> itens[] = {
        {pMenuItemInserirFraseNoTexto, &m.inserirFraseNoTexto},
        {pMenuItemCriarFrase, &m.criarFrase},
        {pMenuItemObservarConteudoFrase, &m.observarConteudoFrase},
        {pMenuItemDeletarFrase, &m.deletarFrase},
        {pMenuItemRenomearFrase, &m.renomearFrase},
    };
    for (const auto& [acao, estado] : itens) {
        acao->setText(estado->legenda);
        acao->setEnabled(estado->habilitado);
    }
}

void TPainelLaudo::pMenuItemRenomearFraseClick()
{
    if (QTreeWidgetItem* item = pArvoreFrases->currentItem())
        pArvoreFrases->editItem(item);
}

void TPainelLaudo::TituloEditado(QTreeWidgetItem* item)
{
    // A title set on the item from outside the in-place editor.
    TNoFrase* no = NoDoItem(item);
    // A change of anything but the text leaves the title equal to the model's and is passed over,
    // as is an item without a node.
    if (no && item->text(0) != no->titulo)
        TituloDigitado(item, item->text(0));
}

void TPainelLaudo::TituloDigitado(QTreeWidgetItem* item, const QString& titulo)
{
    TNoFrase* no = NoDoItem(item);
    if (!no)
        return;
    // The controller decides whether the title is taken; whatever it does, the node's own titulo
    // is the truth read afterwards.
    Executa([&](TControladorLaudo& c) { c.RenomeiaFrase(no, titulo); });
    // Stored, refused or failed: the node shows the title its row has.
    m_mostrando = true;
    // Without the flag, setting the text would come back through itemChanged as another edit.
    item->setText(0, no->titulo);
    m_mostrando = false;
}

// ---------------------------------------------------------------- bottom bar

void TPainelLaudo::suiPanelBaseLaudoResize()
{
    // The width of the OK button stands for all three in the calculation; the results are left
    // edges, in the order OK, reports, cancel.
    const std::array<int, 3> x = PosicoesBarraLaudo(suiPanelBaseLaudo->width(), pBotaoOkLaudo->width());
    pBotaoOkLaudo->move(x[0], pBotaoOkLaudo->y());
    pBotaoAtalhoImprimir->move(x[1], pBotaoAtalhoImprimir->y());
    pBotaoCancelarLaudo->move(x[2], pBotaoCancelarLaudo->y());
}

// Reads the variable grid's viewport on every call, so the grid must exist before the first filter
// is installed, as it does in the constructor. Its name column takes 55 percent: of 300 pixels,
// 165, and the stretched last column gets the other 135.
bool TPainelLaudo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == suiPanelBaseLaudo && evento->type() == QEvent::Resize)
        suiPanelBaseLaudoResize();
    if (objeto == m_divisor && evento->type() == QEvent::Resize) {
        // The widths come in the order in which the columns were added: tree, editor, list. A
        // division the user dragged by hand lasts until the next resize.
        const std::array<int, 3> l = LargurasColunasLaudo(m_divisor->width());
        m_divisor->setSizes({l[0], l[1], l[2]});
    }
    // Both columns of the variable list in sight: names on the left, the
    // values in the rest.
    if (objeto == pStringGridVariavies->viewport() && evento->type() == QEvent::Resize)
        pStringGridVariavies->setColumnWidth(0, pStringGridVariavies->viewport()->width() * 55 / 100);
    return QWidget::eventFilter(objeto, evento);
}
