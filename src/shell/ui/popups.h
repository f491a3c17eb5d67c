#pragma once
// The two resident pop-up windows: the reading under the mouse on a chart,
// and the exam summary shown while the mouse rests on the total means.
#include <QEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

class QGroupBox;
class QLabel;
class QTableWidget;

// Its corner lies under the pointer, over the chart whose reading it shows:
// it hands that chart the mouse it takes. A pointer move is a move over the
// chart; a right or middle press within the chart's click tolerance of the
// reading is the chart's click on that reading; any other click only hides
// the pop-up.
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
    // Transparent, over the whole window: it takes every click.
    QLabel* close = nullptr;
    void closeClick();
    // The chart view beneath and where the reading shown is drawn (screen
    // coordinates), before each show.
    void SobreGrafico(QWidget* grafico, QPoint leitura);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Repassa(QEvent::Type tipo, QPoint global, Qt::MouseButton botao, Qt::MouseButtons botoes,
                 Qt::KeyboardModifiers modificadores);

    QPointer<QWidget> m_grafico;
    QPoint m_leitura;
    // Where the pointer was last: a pointer that moved nowhere (the pop-up
    // appearing under it) is no move.
    QPoint m_ponteiro;
    // The press was handed to the chart: its release is not a click here.
    bool m_pressaoRepassada = false;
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
