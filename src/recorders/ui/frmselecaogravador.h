#pragma once
// "Selecione o Gravador": the borderless chooser of the ambulatory recorder
// model. The opener shows only the buttons of the enabled models; they are
// spread over the background when the chooser is shown.
#include <QDialog>

class QLabel;
class QToolButton;

class TpFrmSelecaoGravador : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLarguraFundo = 750;
    static constexpr int kLarguraBotao = 111;

    explicit TpFrmSelecaoGravador(QWidget* pai = nullptr);
    ~TpFrmSelecaoGravador() override;

    // The chosen recorder kind (0, 1, 3 or 4); -1 when closed without one.
    int PegaGravadorSelecionado() const { return m_resultado; }

    QLabel* ImageFundo;
    QLabel* pLabelMensagem;
    QLabel* LabelX;
    QToolButton* pBotaoMAPA;
    QToolButton* pBotaoBlueBP05;
    QToolButton* pBotao58317;
    QToolButton* pBotaoKD5093;

    void pBotaoMAPAClick();
    void pBotao58317Click();
    void pBotaoBlueBP05Click();
    void pBotaoKD5093Click();
    void LabelXClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormShow();
    void Escolhe(int tipo);

    int m_resultado = -1;
};

// Set while the chooser exists.
extern TpFrmSelecaoGravador* pFrmSelecaoGravador;
