#pragma once
// Today's contents of two work panels of the main window: the patient
// data and the patient register with its grids. Their features come with
// later parts of the program, whose own pages replace these through the
// same registration. (The report-text editor is the reports' own page.)
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TpFrmPrincipal;

// suiPanelPaciente: the patient's identity fields.
class TPaginaPaciente : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaPaciente(TpFrmPrincipal& janela);

    QLineEdit* pEditNomeDoPaciente = nullptr;
    QLineEdit* pMaskEditDataNasc = nullptr;
    QComboBox* pComboBoxSexo = nullptr;
    QLineEdit* pEditNroProntuario = nullptr;
    QLineEdit* pEditRG = nullptr;
    QLineEdit* pEditCPF = nullptr;
};

// suiPanelCadastro: search boxes, the patients and exams grids and their buttons.
class TPaginaCadastro : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaCadastro(TpFrmPrincipal& janela);

    QLineEdit* pEditLocalizarNomePaciente = nullptr;
    QLineEdit* pMaskEditLocalizarPacienteDataNasc = nullptr;
    QLineEdit* pEditLocalizarPacienteProntuario = nullptr;
    QTableView* pDBGridPacientes = nullptr;
    QTableView* pGridExames = nullptr;
    QPushButton* pBotaoAdicionarPaciente = nullptr;
    QPushButton* pBotaoEditarPaciente = nullptr;
    QPushButton* pBotaoExcluirPaciente = nullptr;
    QPushButton* pBotaoNovoExame = nullptr;
    QPushButton* pBotaoEditarExame = nullptr;
    QPushButton* pBotaoExcluirExame = nullptr;
};

// Registers the two pages above for their work panels; called once at start.
void RegistraPaginasTrabalho();
