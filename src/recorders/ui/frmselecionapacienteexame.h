#pragma once
// "Selecionar Paciente/Exame": the patients and the exams of the selected
// patient from the data module's lists, over TSelecionaPacienteExame. Only
// its two buttons close it.
#include "recorders/selecionapacienteexame.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTableView;
class TColunasGrade;

class TpFrmSelecionaPacienteExame : public QDialog {
    Q_OBJECT
public:
    explicit TpFrmSelecionaPacienteExame(QWidget* pai = nullptr);
    ~TpFrmSelecionaPacienteExame() override;

    bool PegaResultado() const { return m_regras.PegaResultado(); }

    QGroupBox* GroupBoxPacientes;
    QGroupBox* GroupBoxExames;
    QTableView* pDBGridPacientes;
    QTableView* pGridExames;
    QPushButton* suiButtonOk;
    QPushButton* suiButtonCancelar;

    void suiButtonOkClick();
    void suiButtonCancelarClick();
    void pDBGridPacientesTitleClick(int coluna);

public slots:
    // Esc goes through the closing rule too.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    TSelecionaPacienteExame m_regras;
    TColunasGrade* m_pacientes;
    TColunasGrade* m_exames;
};
