#pragma once
// The patient register (work panel suiPanelCadastro): search boxes, the
// patients grid, the exams grid of the selected patient (exam kinds in
// their colours) and their buttons. The grids show the data module's lists
// and follow their current rows both ways.
#include <QColor>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;
class TMolduraFluxo;
class TModeloConsulta;

// The font colour of an exam kind's text in the exams grid (blanks around
// it ignored); invalid for any other text.
QColor CorTipoExame(const QString& tipo);

class TPaginaCadastro : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaCadastro(TMolduraFluxo& moldura, QWidget* pai = nullptr);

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
    QPushButton* suiButtonOkCadastro = nullptr;

private:
    void LigaGrade(QTableView* grade, TModeloConsulta* modelo);
};

// The main window's menu items and side-channel buttons of the patients and
// of the open exam ("Novo", "Abrir", "Pacientes", "Novo Paciente",
// "Salvar", "Fechar") wired to their handlers. Called once per main window.
void LigaAcoesFluxo(TMolduraFluxo& moldura);
