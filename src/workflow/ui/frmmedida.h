#pragma once
// TpFrmMedida ("Medida de Pressão Arterial"): one blood-pressure measurement
// typed by hand or corrected. Bound to TFormularioMedida, whose rules work
// out PP and PAM and check an accepted close; the dialog keeps only the
// widgets and the masks.
#include "workflow/formulariomedida.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TpFrmMedida : public QDialog {
    Q_OBJECT
public:
    explicit TpFrmMedida(QWidget* owner = nullptr);

    // The fields from / into the form.
    void Mostra(const TFormularioMedida& formulario);
    TFormularioMedida Formulario() const { return m_formulario; }
    // Shows the dialog modally with 'formulario'; answers its result
    // (FormularioOk, FormularioCancelar, FormularioOkEOutra) and leaves the
    // fields in 'formulario'.
    static int Executa(TFormularioMedida& formulario, QWidget* owner = nullptr);

    // Runs the checks of an accepted close with result 'resultado'.
    void Fecha(int resultado);

    QLineEdit* pMaskEditData = nullptr;
    QLineEdit* pMaskEditHora = nullptr;
    QLineEdit* pEditPAS = nullptr;
    QLineEdit* pEditPAD = nullptr;
    QLineEdit* pEditMAP = nullptr;
    QLineEdit* pEditPP = nullptr;
    QLineEdit* pEditFC = nullptr;
    QWidget* pEditEdicaoMedida = nullptr;
    QCheckBox* pCheckBoxMAM = nullptr;
    QCheckBox* pCheckBoxConsultorio = nullptr;
    QCheckBox* pCheckBoxArritmia = nullptr;
    QCheckBox* pCheckBoxVaiParaEstatisticas = nullptr;
    QComboBox* pComboBoxObsMedida = nullptr;
    QPushButton* pBotaoOk = nullptr;
    QPushButton* pBotaoCancelar = nullptr;
    QPushButton* pBotaoOkEOutra = nullptr;
    QPushButton* suiButton1 = nullptr; // "..." (the stock-note library)

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    void LeCampos();
    void pEditPASExit();
    QList<QWidget*> m_valores;
    TFormularioMedida m_formulario;
    bool m_fechando = false;
};
