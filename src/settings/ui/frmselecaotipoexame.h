#pragma once
// "Selecione o Tipo de Exame": a borderless dialog with one picture button
// per exam kind; closed by "X" (or by the system) it answers -1. Its layout
// per mode is LayoutSelecaoTipoExame's.
#include <QDialog>

class QLabel;
class QToolButton;

class TpFrmSelecaoTipoExame : public QDialog {
    Q_OBJECT
public:
    explicit TpFrmSelecaoTipoExame(QWidget* owner = nullptr);
    ~TpFrmSelecaoTipoExame() override;

    void AjustaModo(int modo);
    int PegaTipoEscolhido() const { return m_tipo; }

    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* LabelX;
    QLabel* pLabelMensagem;
    QToolButton* pBotaoMAPA;
    QToolButton* pBotaoMRPA;
    QToolButton* pBotaoITB;
    QToolButton* pBotaoAFR;
    QWidget* pSegundaLinha;

    void FormShow();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Escolhe(int tipo);
    int m_tipo = -1;
};

extern TpFrmSelecaoTipoExame* pFrmSelecaoTipoExame;
