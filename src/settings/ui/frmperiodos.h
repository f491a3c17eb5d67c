/*
 * Declares the two windows for periods and period types, both with the same structure. Each owns
 * its controller as m_form and fills its widget pointers in the constructor. Showing the window
 * starts the controller through AoMostrar, Le carries the input into the controller's Tela, and
 * Mostra carries Tela back to the screen.
 */
#pragma once
// "Períodos" and "Tipos de Períodos": the period and period-type libraries.
// Their rules are the settings controller's (TFormPeriodos,
// TFormTiposPeriodos); the windows mirror the state.
#include "settings/bibliotecas.h"

#include "settings/ui/janelaformulario.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TpFrmPeriodos : public TJanelaFormulario {
    Q_OBJECT
public:
    explicit TpFrmPeriodos(QWidget* owner = nullptr);
    ~TpFrmPeriodos() override;

    // Gives the caller the window's own controller, not a copy, so changes to its Tela are what
    // the next Mostra displays. The reference is valid only as long as the window.
    TFormPeriodos& Form() { return m_form; }

    QStackedWidget* pNoteBook;
    QComboBox* pComboBoxListaPeriodos;
    QPushButton* pBotaoNovo;
    QPushButton* pBotaoAlterar;
    QPushButton* pBotaoExcluir;
    QPushButton* pBotaoOK;
    QComboBox* pComboBoxInformaTipoPeriodo;
    QLineEdit* pEditInformaHoraInicial;
    QLineEdit* pEditInformaHoraFinal;
    QLineEdit* pEditInformaIntervalo;
    QCheckBox* pInformaBipPeriodo;

    QLineEdit* pEditNomePeriodo;
    QComboBox* pComboBoxTipoPeriodo;
    QPushButton* pBotaoEditaTiposPeriodos;
    QLineEdit* pEditHoraInicial;
    QLineEdit* pEditHoraFinal;
    QComboBox* pComboIntervalo;
    QCheckBox* pBipPeriodo;
    QPushButton* pBotaoOkEdicao;
    QPushButton* pBotaoCancelarEdicao;

    // Public so that code which changes the state through Form() can bring the screen up to date.
    void Mostra() override;

protected:
    void Le() override;
    void AoMostrar() override { m_form.FormShow(); }

private:
    // Held by value: the controller and its Tela last exactly as long as the window, and two
    // windows do not share them.
    TFormPeriodos m_form;
};

class TpFrmTiposPeriodos : public TJanelaFormulario {
    Q_OBJECT
public:
    explicit TpFrmTiposPeriodos(QWidget* owner = nullptr);
    ~TpFrmTiposPeriodos() override;

    TFormTiposPeriodos& Form() { return m_form; }

    QStackedWidget* pNoteBook;
    QComboBox* pComboBoxListaTiposPeriodos;
    QPushButton* pBotaoNovo;
    QPushButton* pBotaoAlterar;
    QPushButton* pBotaoExcluir;
    QPushButton* pBotaoOK;
    // pEditInformaLimiteMaiorPAS, pEditInformaLimiteMenorPAS, … in TLimites' order.
    std::array<QLineEdit*, 6> pEditInformaLimites{};
    QGroupBox* pGroupInformaTipo;
    QButtonGroup* pGrupoInformaTipo;

    QLineEdit* pEditNomeTipoPeriodo;
    // pEditMaiorPAS, pEditMenorPAS, … in TLimites' order.
    std::array<QLineEdit*, 6> pEditLimites{};
    QGroupBox* pGroupTipo;
    QButtonGroup* pGrupoTipo;
    QPushButton* pBotaoOkEdicao;
    QPushButton* pBotaoCancelarEdicao;

    void Mostra() override;

protected:
    void Le() override;
    // Hands the showing of the window to the controller, which prepares its state in FormShow.
    void AoMostrar() override { m_form.FormShow(); }

private:
    TFormTiposPeriodos m_form;
};
