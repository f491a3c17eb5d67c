/*
 * Ties a window to the protocol controller it owns by value, so the two share one lifetime.
 * Contact between them runs through the base class's hooks: showing the window forwards to the
 * controller's FormShow, and Le and Mostra are overridden for this window's own widgets. Other
 * code reaches the controller through Form().
 */
#pragma once
// "Protocolos": the protocol library. Browsing page: the list, the shown
// protocol's notes, periods and options; editing page: name, notes, the
// protocol's periods and its MAPA or MRPA options. Its rules are the
// settings controller's (TFormProtocolos); the window mirrors the state.
#include "settings/bibliotecas.h"

#include "settings/ui/janelaformulario.h"

// Forward declarations are enough because the class stores pointers only; a source file that uses
// these widgets must include their Qt headers itself.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

class TpFrmProtocolos : public TJanelaFormulario {
    Q_OBJECT
public:
    explicit TpFrmProtocolos(QWidget* owner = nullptr);
    ~TpFrmProtocolos() override;

    TFormProtocolos& Form() { return m_form; }

    // None of these pointers has an initialiser, so the constructor must assign them before Mostra
    // or Le touches them.
    QStackedWidget* pNoteBook;
    QComboBox* pComboBoxProtocolos;
    QPushButton* pBotaoNovo;
    QPushButton* pBotaoAlterar;
    QPushButton* pBotaoExcluir;
    QPushButton* pBotaoOK;
    QPlainTextEdit* pMemoInformaObservacoes;
    QTableWidget* pStringGridInformaPeriodos;
    QStackedWidget* pNoteBookInformaTipoProduto;
    QComboBox* pComboBoxInformaDuracao;
    QCheckBox* pCheckBoxInformaMAPATradicional;
    QCheckBox* pCheckBoxInformaEfetuarDesenco;
    QLineEdit* pEditInformaDuracao;
    QComboBox* pComboBoxInformaTipoDuracao;
    QLineEdit* pEditInformaDuracaoDescarte;
    QComboBox* pComboBoxInformaTipoDuracaoDescarte;
    QCheckBox* pCheckBoxInformaMRPATradicional;
    QToolButton* pMostraTipoProtocoloMRPAOUMAPA;

    QLineEdit* pEditNomeProtocolo;
    QPlainTextEdit* pMemoObservacoes;
    QComboBox* pComboBoxListaPeriodos;
    QPushButton* pBotaoAdicionaPeriodo;
    QPushButton* pBotaoExcluirPeriodo;
    QTableWidget* pStringGridPeriodos;
    QStackedWidget* pNoteBookTipoProduto;
    QComboBox* pComboBoxDuracao;
    QCheckBox* pCheckBoxMAPATradicional;
    QCheckBox* pCheckBoxEfetuarDesenco;
    QLineEdit* pEditDuracaoProtocolo;
    QComboBox* pComboBoxTipoDuracaoProtocolo;
    QLineEdit* pEditDuracaoDescarte;
    QComboBox* pComboBoxTipoDuracaoDescarte;
    QCheckBox* pCheckBoxMRPATradicional;
    QToolButton* pMostraTipoProtocoloMRPAOUMAPA2;
    QPushButton* pBotaoOkEdicao;
    QPushButton* pBotaoCancelarEdicao;

    void Mostra() override;

protected:
    void Le() override;
    void AoMostrar() override { m_form.FormShow(); }

private:
    // Built before the constructor body runs and destroyed before the base class part, so a base
    // destructor must not reach back into it.
    TFormProtocolos m_form;
};
