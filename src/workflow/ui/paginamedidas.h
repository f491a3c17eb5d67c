#pragma once
// The measurements page (sheet pTabSheetMedidas): the grid of the open
// exam's readings with its row commands (Nova, Alterar, Excluir Medida,
// Excluir Erros, the note for the selection) and its pop-up menu. The grid
// shows the texts the exam controller made; its cells are marked as the
// controller decides (red bold values, green marked rows, check boxes).
#include "workflow/formulariomedida.h"
#include "workflow/grademedidas.h"

#include <QStyledItemDelegate>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class TMolduraFluxo;

// Paints a cell of the measurements grid: its text, then the controller's marks.
class TDelegadoGradeMedidas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TPaginaMedidas : public QWidget, public TTelaMedidas {
    Q_OBJECT
public:
    explicit TPaginaMedidas(TMolduraFluxo& moldura, QWidget* pai = nullptr);
    ~TPaginaMedidas() override;

    // ------------------------------------------------ TTelaMedidas
    void MostraGradeMedidas(const TConteudoGrade& grade, const TLeiauteGradeMedidas& leiaute) override;
    void MostraLegendaTipoMedida(const QString& legenda) override;
    void AjustaBotoesMedidas(const TBotoesMedidas& botoes) override;
    TSelecaoGrade PegaSelecao() const override;
    QString PegaObsMedida() const override;
    void AjustaListaObsMedida(const QStringList& notas) override;

    // The row commands (buttons, pop-up, double click).
    void pBotaoNovaMedidaClick();
    void pBotaoAlterarMedidaClick();
    void pBotaoExcluirMedidaClick();
    void pStringGridMedidasSelectCell();

    // Shows the measurement dialog modally; tests replace it.
    std::function<int(TFormularioMedida&)> ExibeFormulario;

    QTableWidget* pStringGridMedidas = nullptr;
    QPushButton* pBotaoNovaMedida = nullptr;
    QPushButton* pBotaoAlterarMedida = nullptr;
    QPushButton* pBotaoExcluirMedida = nullptr;
    QPushButton* suiButton1 = nullptr; // "Excluir Erros"
    QPushButton* pBotao_InsereObsMedidas = nullptr;
    QComboBox* pComboObservacoesMedida = nullptr;
    QLabel* pLabelTipoMedida = nullptr;
    QMenu* pPopupMenuMedidas = nullptr;
    QAction* NovaMedida1 = nullptr;
    QAction* pPopupAlterarMedida = nullptr;
    QAction* pPopupExcluirMedida = nullptr;
    QAction* pMenuItemOnda = nullptr;

private:
    void RecarregaNotas();
    std::unique_ptr<TComandosMedidas> m_comandos;
    // What the grid shows: the same again is not written again (the grid is
    // filled at every field exit and more than once while an exam opens).
    std::optional<TConteudoGrade> m_mostrada;
    // What it is to show once the page comes on screen: while another page
    // of a window on screen is in front, the grid is not written.
    std::optional<TConteudoGrade> m_pendente;
    void PreencheGrade(const TConteudoGrade& grade);

protected:
    void showEvent(QShowEvent* e) override;
};
