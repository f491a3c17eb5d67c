#pragma once
// "Configurações da Telemedicina": the operation mode, the DICOM modality,
// the association of exams without worklist item and the KD5093 wave
// reading. Opened by the settings dialog on Shift+F11 over its copy of the
// four values; its rules are TConfigTelemedicina's. Every key passes the
// window first: Enter saves as "OK" does, Esc closes.
#include "exchange/integradorconfigtelemedicina.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TpFrmConfigTelemedicina : public QDialog {
    Q_OBJECT
public:
    TpFrmConfigTelemedicina(TValoresTelemedicina& valores, QWidget* owner = nullptr);
    ~TpFrmConfigTelemedicina() override;

    QRadioButton* RadioButtonTelemNo;
    QRadioButton* RadioButtonTelemCentral;
    QRadioButton* RadioButtonTelemRemoto;
    QLineEdit* pMaskEditModality;
    QCheckBox* pCheckBoxAssociarWorklist;
    QCheckBox* checkLerOndas;
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;

    void FormShow();
    void pBotaoOkClick();
    void pBotaoCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TConfigTelemedicina m_config;
};

// Installs the window as what the settings dialog opens on Shift+F11.
void RegistraJanelaConfigTelemedicina();
