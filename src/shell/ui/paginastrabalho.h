#pragma once
// Today's contents of the report-text work panel of the main window. Its
// features come with a later part of the program, whose own page replaces
// this one through the same registration.
#include <QWidget>

class QFrame;
class QLabel;
class QListWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class TpFrmPrincipal;

// suiPanelLaudo: the phrase tree, the report text and the folding list of
// the exam's variables.
class TPaginaLaudo : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaLaudo(TpFrmPrincipal& janela);

    QTreeWidget* pArvoreFrases = nullptr;
    QTextEdit* pRichEditLaudo = nullptr;
    QFrame* pPanelListaVariaveis = nullptr;
    QToolButton* pBotaoSetaVariaveis = nullptr;
    QLabel* pLabelListaVariaveis = nullptr;
    QListWidget* pListaVariaveis = nullptr;

    // The variable list folded in (only its arrow and a hint show) and out.
    void pPanelListaVariaveisPush();
    void pPanelListaVariaveisPop();
};

// Registers the page above for its work panel; called once at start.
void RegistraPaginasTrabalho();
