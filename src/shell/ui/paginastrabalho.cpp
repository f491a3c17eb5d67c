/*
 * Builds the report page as three columns: phrase tree, text editor and a panel with the variable
 * list. The panel has two states, set by a pair of methods that the arrow button alternates and
 * the main window's signal can force to folded. The page reaches the main window through a factory
 * registered under the work panel's name.
 */
#include "shell/ui/paginastrabalho.h"

#include "shell/estadotela.h"
#include "shell/ui/frmprincipal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The base class gets no parent here, so the new page belongs to the factory's caller until it is
// placed in a parent widget.
TPaginaLaudo::TPaginaLaudo(TpFrmPrincipal& janela)
{
    setObjectName(QStringLiteral("TPaginaLaudo"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    pArvoreFrases = new QTreeWidget(this);
    janela.RegistraControle(ctl::pArvoreFrases, pArvoreFrases);
    pArvoreFrases->setHeaderHidden(true);
    pArvoreFrases->setMaximumWidth(260);
    l->addWidget(pArvoreFrases);
    pRichEditLaudo = new QTextEdit(this);
    janela.RegistraControle(ctl::pRichEditLaudo, pRichEditLaudo);
    // The stretch of 1 gives the editor the width left over by the two side columns, which have
    // maximum widths.
    l->addWidget(pRichEditLaudo, 1);

    pPanelListaVariaveis = new QFrame(this);
    janela.RegistraControle(ctl::pPanelListaVariaveis, pPanelListaVariaveis);
    pPanelListaVariaveis->setFrameShape(QFrame::StyledPanel);
    auto* lv = new QVBoxLayout(pPanelListaVariaveis);
    auto* topo = new QHBoxLayout;
    pBotaoSetaVariaveis = new QToolButton(pPanelListaVariaveis);
    pBotaoSetaVariaveis->setObjectName(QStringLiteral("pBotaoSetaVariaveis"));
    pLabelListaVariaveis = new QLabel(pPanelListaVariaveis);
    pLabelListaVariaveis->setObjectName(QStringLiteral("pLabelListaVariaveis"));
    pLabelListaVariaveis->setWordWrap(true);
    topo->addWidget(pBotaoSetaVariaveis);
    topo->addWidget(pLabelListaVariaveis, 1);
    lv->addLayout(topo);
    pListaVariaveis = new QListWidget(pPanelListaVariaveis);
    pListaVariaveis->setObjectName(QStringLiteral("pListaVariaveis"));
    lv->addWidget(pListaVariaveis, 1);
    l->addWidget(pPanelListaVariaveis);
    // isVisible() also depends on the ancestors, but a user can click the button only while the
    // page is shown, so here it tells the list's own state.
    connect(pBotaoSetaVariaveis, &QToolButton::clicked, this, [this] {
        if (pListaVariaveis->isVisible())
            pPanelListaVariaveisPush();
        else
            pPanelListaVariaveisPop();
    });
    connect(&janela, &TpFrmPrincipal::RecolheListaVariaveis, this, &TPaginaLaudo::pPanelListaVariaveisPush);
    // The page starts unfolded. This comes last because the method touches the list, the arrow and
    // the label, which must all exist by then.
    pPanelListaVariaveisPop();
}

void TPaginaLaudo::pPanelListaVariaveisPush()
{
    // Only the list is hidden, never the panel, so the arrow stays within reach to unfold it.
    // Folding twice changes nothing more.
    pListaVariaveis->hide();
    pBotaoSetaVariaveis->setArrowType(Qt::LeftArrow);
    pLabelListaVariaveis->setText(QStringLiteral("Clique na seta para mostrar a lista de variáveis."));
    pPanelListaVariaveis->setMaximumWidth(180);
}

void TPaginaLaudo::pPanelListaVariaveisPop()
{
    pListaVariaveis->show();
    pBotaoSetaVariaveis->setArrowType(Qt::RightArrow);
    pLabelListaVariaveis->setText(
        QStringLiteral("Lista de variáveis - Use o duplo clique para inserir o item selecionado."));
    pPanelListaVariaveis->setMaximumWidth(260);
}

void RegistraPaginasTrabalho()
{
    TpFrmPrincipal::RegistraFabricaPagina(QLatin1String(ctl::suiPanelLaudo),
                                          [](TpFrmPrincipal& j) { return new TPaginaLaudo(j); });
}
