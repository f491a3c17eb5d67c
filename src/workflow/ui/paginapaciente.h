#pragma once
// The patient page (work panel suiPanelPaciente): the fields of one patient,
// new, edited or taken from a worklist item, with "Ok", "Ok e Novo Exame"
// and "Cancelar". The patients-and-exams controller reads and writes it
// through TTelaPaciente.
#include "workflow/janelasfluxo.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class TMolduraFluxo;

class TPaginaPaciente : public QWidget, public TTelaPaciente {
    Q_OBJECT
public:
    explicit TPaginaPaciente(TMolduraFluxo& moldura, QWidget* pai = nullptr);

    TDadosPaciente PegaDadosPaciente() const override;
    void MostraDadosPaciente(const TDadosPaciente& dados) override;
    void LimpaCampos() override;
    void FocaDataNascimento() override;

    // The Brazilian states of pComboBoxUF.
    static const QStringList& Estados();

    QLineEdit* pEditNomeDoPaciente = nullptr;
    QLineEdit* pMaskEditDataNasc = nullptr;
    QComboBox* pComboBoxSexo = nullptr;
    QLineEdit* pEditNroProntuario = nullptr;
    QLineEdit* pEditRG = nullptr;
    QLineEdit* pEditCPF = nullptr;
    QLineEdit* pEditEndereco = nullptr;
    QLineEdit* pEditCidade = nullptr;
    QComboBox* pComboBoxUF = nullptr;
    QLineEdit* pMaskEditCep = nullptr;
    QLineEdit* pEditFoneResi = nullptr;
    QLineEdit* pEditFoneTrab = nullptr;
    QPushButton* pBotaoOkPaciente = nullptr;
    QPushButton* pBotaoOKeNovoExame = nullptr;
    QPushButton* pBotaoCancelarPaciente = nullptr;
};
