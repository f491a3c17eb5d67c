#pragma once
// The report-text page of the main window ("Preenchimento do Laudo"): the
// phrase tree with its pop-up, the rich-text editor with its formatting bar,
// the folding list of the exam's variables and the bottom bar ("Ok_F8",
// "Relatórios", "Cancelar"). Every event goes to the report-text
// controller; the page only shows its tree, grid and menu. The page is made
// with the main window and bound to the controller once the application
// context has made it (Liga); the main window reaches it as its
// report-text editor (TTelaLaudo).
#include "shell/servicosprincipal.h"
#include "shell/trocafrases.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTextEdit;
class TBarraFormatacao;
class TControladorLaudo;
class TEditorTexto;
class TpDataModule;
struct TNoFrase;

class TPainelLaudo : public QWidget, public TTelaLaudo {
    Q_OBJECT
public:
    explicit TPainelLaudo(TpDataModule& dm, QWidget* pai = nullptr);
    ~TPainelLaudo() override;

    // Binds the page to the controller: its editor, its tree, the phrase
    // import's tree reload. Until then the page's events do nothing.
    void Liga(TControladorLaudo& controlador);
    // The bound controller while it lives (the window's context frees it
    // before the window's pages).
    TControladorLaudo* Controlador() const;

    // What the page asks of the main window (each may be empty).
    // "Cancelar": the screen state to show.
    std::function<void(int estado)> AjustaEstadoTela;
    // After "Ok_F8" and "Cancelar": the telemedicine send prompts.
    std::function<void()> VerificaEnviosTelemedicina;
    // "Relatórios": the side channel's report button.
    std::function<void()> ClicaRelatorios;

    // Entering the page: tree, variables grid and stored text.
    void CarregaVariaveis() override;
    // Leaving it towards 'estado' with the text stored; a failure is shown.
    void FechaLaudo(int estado) override;

    // The variable list folded in (only its arrow and a hint show) and out.
    void pPanelListaVariaveisPush();
    void pPanelListaVariaveisPop();

    // Handlers.
    void pBotaoOkLaudoClick();
    void pBotaoCancelarLaudoClick();
    void pPopupMenuArvorePopup();
    void pMenuItemRenomearFraseClick();
    void pStringGridVariaviesDblClick();
    void AtualizaBotoesTransferencia();

    // The tree node an item shows (null for none).
    TNoFrase* NoDoItem(QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemDoNo(const TNoFrase* no) const;

    TBarraFormatacao* pToolBarLaudo = nullptr;
    QAction* pBotaoRecortar = nullptr;
    QAction* pBotaoCopiar = nullptr;
    QAction* pBotaoColar = nullptr;
    QToolButton* pBotaoArvore = nullptr;
    QMenu* pPopupMenuArvore = nullptr;
    QAction* pMenuItemInserirFraseNoTexto = nullptr;
    QAction* pMenuItemCriarFrase = nullptr;
    QAction* pMenuItemCriarGrupoFrases = nullptr;
    QAction* pMenuItemObservarConteudoFrase = nullptr;
    QAction* pMenuItemDeletarFrase = nullptr;
    QAction* pMenuItemRenomearFrase = nullptr;
    QAction* pMenuItemAtualizarArvore = nullptr;
    QAction* ExportarFrases1 = nullptr;
    QAction* ImportarFrases1 = nullptr;

    QTreeWidget* pArvoreFrases = nullptr;
    QTextEdit* pRichEditLaudo = nullptr;
    QFrame* pPanelListaVariaveis = nullptr;
    QToolButton* pBotaoSetaVariaveis = nullptr;
    QLabel* pLabelListaVariaveis = nullptr;
    QTableWidget* pStringGridVariavies = nullptr;

    QWidget* suiPanelBaseLaudo = nullptr;
    QPushButton* pBotaoOkLaudo = nullptr;
    QPushButton* pBotaoAtalhoImprimir = nullptr;
    QPushButton* pBotaoCancelarLaudo = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstroiBarra();
    void ConstroiMenu();
public:
    // Runs a handler of a bound page; an error is shown instead of escaping
    // the event loop.
    void Executa(const std::function<void(TControladorLaudo&)>& acao);
    // A title typed in place for the item's node: renamed when the
    // controller takes it, else the node's title comes back.
    void TituloDigitado(QTreeWidgetItem* item, const QString& titulo);

private:
    void MostraArvore();
    void MostraVariaveis();
    void TituloEditado(QTreeWidgetItem* item);
    void suiPanelBaseLaudoResize();

    TControladorLaudo* m_controlador = nullptr;
    // Phrase tree, editor and variable list side by side.
    QSplitter* m_divisor = nullptr;
    TTrocaFrases m_trocaFrases;
    std::unique_ptr<TEditorTexto> m_editor;
    QHash<QTreeWidgetItem*, TNoFrase*> m_nos;
    bool m_mostrando = false;
};
