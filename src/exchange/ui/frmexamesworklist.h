#pragma once
// "Exames Agendados": the worklist's scheduled procedures with their
// filters and colours, and the exams in progress with their buttons. The
// rules live in TExamesWorklist; this window binds its controls to them.
#include "exchange/examesworklist.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TConfiguracao;
class TpFrmAguardeWorklist;

class TpFrmExamesWorklist : public QDialog {
    Q_OBJECT
public:
    // The wait box shows at once; the servers are tested and the worklist
    // asked when the window is first shown.
    TpFrmExamesWorklist(const TConfiguracao& configuracao, db::TConexao& conexao, TModeloConsulta& andamento,
                        TPacientesExamesWorklist& pacientes, QWidget* parent = nullptr);
    ~TpFrmExamesWorklist() override;

    TExamesWorklist& Modelo() { return *m_modelo; }
    TpFrmAguardeWorklist* Aguarde() const { return m_aguarde.get(); }

    // Handlers (also driven by tests).
    void pButtonWorklistAtualizarClick();
    void pStringGridWorklistDblClick();
    void pDBGridAndamentoDblClick();
    void pButtonAssociarWorklistClick();
    void pButtonEnviarTodosClick();
    void pButtonRetirarExameDaListaEmAndamentoClick();
    // The in-progress grid and its three buttons follow the list's emptiness.
    void AtualizaBotoesAndamento();

    QTableView* pStringGridWorklist = nullptr;
    QTableView* pDBGridAndamento = nullptr;
    QLineEdit* pEditSearchName = nullptr;
    QLineEdit* pEditSearchRegClinico = nullptr;
    QLineEdit* pEditSearchStudyInstanceUID = nullptr;
    QComboBox* pComboSearchModality = nullptr;
    QCheckBox* pCheckSearchStartDate = nullptr;
    QDateEdit* pEditSearchStartDate = nullptr;
    QLineEdit* pEditSearchAccessionNumber = nullptr;
    QPushButton* pButtonWorklistAtualizar = nullptr;
    QLabel* pLabelStatusWorklist = nullptr;
    QLabel* pImgStatusWorklistOn = nullptr;
    QLabel* pImgStatusWorklistOff = nullptr;
    QLabel* pLabelStatusEnvio = nullptr;
    QLabel* pImgStatusEnvioOn = nullptr;
    QLabel* pImgStatusEnvioOff = nullptr;
    QLabel* panelColorPendente = nullptr;
    QLabel* panelColorEmAndamento = nullptr;
    QLabel* panelColorRealizado = nullptr;
    QPushButton* pButtonRetirarExameDaListaEmAndamento = nullptr;
    QPushButton* pButtonAssociarWorklist = nullptr;
    QPushButton* pButtonEnviarTodos = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void MontaTela();
    void MostraFiltros();
    void MostraModalidades();
    void MostraStatus();
    void AposConsulta();
    void Encerra(int resultado);

    const TConfiguracao& m_configuracao;
    TModeloConsulta& m_andamento;
    std::unique_ptr<TpFrmAguardeWorklist> m_aguarde;
    std::unique_ptr<TExamesWorklist> m_modelo;
    bool m_iniciado = false;
};

extern TpFrmExamesWorklist* pFrmExamesWorklist;
