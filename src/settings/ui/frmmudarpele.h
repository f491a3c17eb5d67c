#pragma once
// The skin chooser "Estilo da Interface": the styles as a radio group, the
// skin file with its "..." button, and a preview of the choice on the
// chooser itself. The rules are TEscolhaPele's; this shows them.
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TEscolhaPele;

class TpFrmMudarPele : public QDialog {
    Q_OBJECT
public:
    // 'escolha' is already set to the main window's skin; it outlives the window.
    explicit TpFrmMudarPele(TEscolhaPele& escolha, QWidget* pai = nullptr);
    ~TpFrmMudarPele() override;

    QGroupBox* RadioGroupSkin;
    QButtonGroup* GrupoItens;
    QLineEdit* EditArquivoSkin;
    QPushButton* ButtonAlterarSkin;
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancel;

private:
    void Mostra();

    TEscolhaPele& m_escolha;
    bool m_seletorProprio = false;
};

// Set while the window exists.
extern TpFrmMudarPele* pFrmMudarPele;
