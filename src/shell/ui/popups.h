#pragma once
// The two resident pop-up windows: the reading under the mouse on a chart,
// and the exam summary shown while the mouse rests on the total means.
#include <QStyledItemDelegate>
#include <QWidget>

class QGroupBox;
class QLabel;
class QTableWidget;

class TpFrmPopupGraficoMedidas : public QWidget {
    Q_OBJECT
public:
    explicit TpFrmPopupGraficoMedidas(QWidget* owner = nullptr);
    ~TpFrmPopupGraficoMedidas() override;
    QLabel* pLabelDataHora = nullptr;
    QLabel* pLabelPAS = nullptr;
    QLabel* pLabelPAD = nullptr;
    QLabel* pLabelPP = nullptr;
    QLabel* pLabelMAP = nullptr;
    QLabel* pLabelFC = nullptr;
    QLabel* Nota = nullptr;
    // Transparent, over the whole window; the window takes no mouse input
    // (a click goes to the chart beneath, which hides it), so this stays
    // for a caller that hides it by hand.
    QLabel* close = nullptr;
    void closeClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// Cells after row 0 in columns 2, 5, 8, ... of the summary grid are
// painted in the highlight colour and written in bold.
bool CelulaResumoDestacada(int linha, int coluna);

class TDelegadoResumo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
};

class TpFrmPopupResumo : public QWidget {
    Q_OBJECT
public:
    explicit TpFrmPopupResumo(QWidget* owner = nullptr);
    ~TpFrmPopupResumo() override;
    // After the grids are filled: each grid as large as its rows and
    // columns, the title row over the period grid's columns, the window
    // around them.
    void AjustaTamanho();
    QGroupBox* pGroupBoxCargaPressorica = nullptr;
    QTableWidget* pGridCargaPressorica = nullptr;
    QLabel* pEditTotalMedidasResumo = nullptr;
    QLabel* pEditPercentualMedidasValidasResumo = nullptr;
    QLabel* pEditTempoGravacaoResumo = nullptr;
    QTableWidget* pGridTituloEstatisticas = nullptr;
    QTableWidget* pGridEstatisticasResumo = nullptr;
    QLabel* PASMediaPeriodoTotal = nullptr;
    QLabel* PADMediaPeriodoTotal = nullptr;
    QLabel* PPMediaPeriodoTotal = nullptr;
    QGroupBox* pGroupBoxDescensoAscenso = nullptr;
    QTableWidget* pGridDescensoAcenso = nullptr;
};

extern TpFrmPopupGraficoMedidas* pFrmPopupGraficoMedidas;
extern TpFrmPopupResumo* pFrmPopupResumo;
