/*
 * Declares three exam pages as plain widgets that also implement the screen interfaces of the
 * workflow. Through those interfaces values travel as whole structures: a Pega method gathers what
 * the page holds, a Mostra method puts values back. The widgets are public, so other code can also
 * fill or read a single field directly.
 */
#pragma once
// The pages of the exams without readings: the ankle-brachial index's
// pressures (pTabSheetMedidasITB) and results (pTabSheetResultadosITB), and
// the renal function's inputs and results (pTabSheetAFR). Field exits pass
// the values to the exam controller.
#include "workflow/grademedidas.h"
#include "workflow/janelasfluxo.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TMolduraFluxo;

// QWidget must stay the first base: moc needs the QObject side first when a class has several
// bases.
class TPaginaMedidasITB : public QWidget, public TTelaMedidasITB, public TTelaLeiaute {
    Q_OBJECT
public:
    explicit TPaginaMedidasITB(TMolduraFluxo& moldura, QWidget* pai = nullptr);
    TCamposITB PegaCamposITB() const override;
    void MostraCamposITB(const TCamposITB& campos) override;
    // The method's caption and its pressure rows (ankle, or tibial and pedal).
    void AjustaLeiauteTela(const TLeiauteTela& leiaute) override;

    QLabel* pLabelMetodo = nullptr;
    // The higher arm pressure is the reference for both sides. With arms at 140 and 130, an ankle
    // of 126 gives 126/140 = 0,90 and one of 98 gives 0,70.
    QLineEdit* pEditPASBraDir = nullptr;
    QLineEdit* pEditPASBraEsq = nullptr;
    QLineEdit* pEditPASTibDir = nullptr;
    QLineEdit* pEditPASTibEsq = nullptr;
    QLineEdit* pEditPASPedDir = nullptr;
    QLineEdit* pEditPASPedEsq = nullptr;
    QLineEdit* pEditPASTorDir = nullptr;
    QLineEdit* pEditPASTorEsq = nullptr;
    QLabel* pLabelTibial = nullptr;
    QLabel* pLabelPediosa = nullptr;
    QLabel* pLabelTornozelo = nullptr;

protected:
    // Qt calls this before a watched object gets its event; returning true keeps the event from
    // that object.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool m_ocupada = false;
};

class TPaginaResultadosITB : public QWidget, public TTelaResultadosITB {
    Q_OBJECT
public:
    explicit TPaginaResultadosITB(TMolduraFluxo& moldura, QWidget* pai = nullptr);
    TResultadoITB PegaResultadoITB() const override;
    void MostraResultadoITB(const TResultadoITB& resultado) override;

    QLineEdit* pEditITBDireito = nullptr;
    QLineEdit* pEditITBEsquerdo = nullptr;
    QRadioButton* pRadioButtonITBDireito = nullptr;
    QRadioButton* pRadioButtonITBEsquerdo = nullptr;
};

class TPaginaAFR : public QWidget, public TTelaAFR {
    Q_OBJECT
public:
    explicit TPaginaAFR(TMolduraFluxo& moldura, QWidget* pai = nullptr);
    TCamposAFR PegaCamposAFR() const override;
    void MostraCamposAFR(const TCamposAFR& campos) override;
    void MostraResultadoAFR(const TResultadoAFR& resultado) override;

    QComboBox* pComboBoxRaca = nullptr;
    QLineEdit* pEditCreatinina = nullptr;
    QLineEdit* pEditAlbumina = nullptr;
    QLabel* pLabelResultadoCockroft = nullptr;
    QLabel* pLabelResultadoMDRD = nullptr;
    QLabel* pLabelResultadoSanaka = nullptr;
    // The braces set all five pointers to null; without them they would start indeterminate.
    std::array<QLabel*, 5> pLabelMarcaClassificacao{};

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool m_ocupada = false;
};
