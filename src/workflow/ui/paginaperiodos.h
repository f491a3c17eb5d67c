#pragma once
// The periods page (sheet pTabSheetPeriodos, "Períodos e Configurações"):
// the grid of the open exam's periods and the editor of the period of its
// current row, with the buttons that update, delete and add periods. The
// rules are the exam controller's; the page shows TEditorPeriodo and
// hands it back.
#include "workflow/estatisticaspagina.h"
#include "workflow/grademedidas.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TMolduraFluxo;

class TPaginaPeriodos : public QWidget, public TTelaPeriodos, public TTelaGradesPeriodos, public TTelaLeiaute {
    Q_OBJECT
public:
    explicit TPaginaPeriodos(TMolduraFluxo& moldura, QWidget* pai = nullptr);

    void MostraEditorPeriodo(const TEditorPeriodo& editor) override;
    TEditorPeriodo PegaEditorPeriodo() const override;
    void AjustaListasPeriodos(const TListasPeriodos& listas) override;
    int PegaLinhaPeriodo() const override;
    void MostraGradesPeriodos(const TGradesPeriodos& grades) override;
    // "Inserir período no exame" is enabled only where the exam's protocol
    // lets periods be added.
    void AjustaLeiauteTela(const TLeiauteTela& leiaute) override;

    void pStringGridPeriodosSelectCell(int linha);
    void pBotaoAtualizarPeriodoClick();
    void pBotaoExcluirPeriodoClick();
    void pBotao_Novo_PeriodoClick();

    QTableWidget* pStringGridPeriodos = nullptr;
    QLineEdit* pEditNomePeriodo = nullptr;
    QLineEdit* pEditHoraInicial = nullptr;
    QLineEdit* pEditHoraFinal = nullptr;
    QLineEdit* pEditInformaLimiteMaiorPAS = nullptr;
    QLineEdit* pEditInformaLimiteMenorPAS = nullptr;
    QLineEdit* pEditInformaLimiteMaiorPAD = nullptr;
    QLineEdit* pEditInformaLimiteMenorPAD = nullptr;
    QLineEdit* pEditInformaLimiteMaiorFC = nullptr;
    QLineEdit* pEditInformaLimiteMenorFC = nullptr;
    QComboBox* pComboIntervalos = nullptr;
    QComboBox* pComboBoxTipoPeriodo = nullptr;
    QCheckBox* pBipPeriodo = nullptr;
    QPushButton* pBotaoAtualizarPeriodo = nullptr;
    QPushButton* pBotaoExcluirPeriodo = nullptr;
    QComboBox* pComboBoxSelecionaNovoPeriodo = nullptr;
    QPushButton* pBotao_Novo_Periodo = nullptr;
};
