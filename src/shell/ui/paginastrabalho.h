#pragma once
// Today's contents of three work panels of the main window: the patient
// data, the patient register with its grids, and the report-text editor.
// Their features come with later parts of the program, whose own pages
// replace these through the same registration.
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QTextEdit;
class QToolButton;
class QTreeWidget;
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

// Registers the three pages above for their work panels; called once at start.
void RegistraPaginasTrabalho();
