#pragma once
// The login window "Logon no Pressoria": the user list, the password box
// (one "#" per character) and OK/Cancel. Enter confirms only from the
// password box. The controller drives it through TJanelaLogin.
#include "settings/controladorlogin.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TpFrmLogin : public QDialog, public TJanelaLogin {
    Q_OBJECT
public:
    explicit TpFrmLogin(QWidget* pai = nullptr);
    ~TpFrmLogin() override;

    void PreencheUsuarios(const QStringList& logins, int selecionado) override;
    void LimpaSenha() override;
    bool Executa() override;
    QString UsuarioSelecionado() const override;
    QString Senha() const override;

    QLabel* Logo;
    QComboBox* pComboBoxUsuarios;
    QLineEdit* pEditSenha;
    QPushButton* pBotaoOK;
    QPushButton* pBotaoCancelar;

protected:
    void showEvent(QShowEvent* evento) override;
};

// Set while the window exists (the hand-over of a second start closes it).
extern TpFrmLogin* pFrmLogin;
