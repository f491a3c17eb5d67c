#pragma once
// "Onda de medida da pressão": the pressure wave of one KD5093 reading and
// the button that includes the reading in the statistics or excludes it.
// Shows TOndaMedidaKD5093's chart and button.
#include <QDialog>
#include <memory>

class QPushButton;
class TMedida;
class TOndaMedidaKD5093;
class TVisaoGrafico;

class TpFrmOndaKD5093 : public QDialog {
    Q_OBJECT
public:
    explicit TpFrmOndaKD5093(QWidget* pai = nullptr);
    ~TpFrmOndaKD5093() override;

    // Draws the reading's wave and shows the dialog modally; the modal
    // result. Without a full wave it shows nothing and answers Rejected.
    int MostraOnda(TMedida* medida);
    // Fills the dialog without showing it (MostraOnda's first half).
    bool Carrega(TMedida* medida);
    TOndaMedidaKD5093& Controle() { return *m_controle; }

    TVisaoGrafico* ChartOnda;
    QPushButton* pBotaoExcluirMedida;
    QPushButton* pBotaoOk;

private:
    void pBotaoExcluirMedidaClick();

    std::unique_ptr<TOndaMedidaKD5093> m_controle;
};

// Set while the dialog exists.
extern TpFrmOndaKD5093* pFrmOndaKD5093;
