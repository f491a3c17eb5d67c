#pragma once
// The wait box shown while the worklist loads: borderless, on top, centred
// on the window it belongs to.
#include <QWidget>

class QLabel;

class TpFrmAguardeWorklist : public QWidget {
    Q_OBJECT
public:
    // 'referencia' is the window the box is centred on (may be null).
    explicit TpFrmAguardeWorklist(QWidget* referencia = nullptr);
    ~TpFrmAguardeWorklist() override;
    // Shows the box centred and lets it paint before a blocking call.
    void Mostra();
    QLabel* pLabelCarregando = nullptr;

private:
    QWidget* m_referencia;
};

extern TpFrmAguardeWorklist* pFrmAguardeWorklist;
