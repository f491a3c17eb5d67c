#pragma once
// "Usuários": users and profiles. Its rules are the users controller's
// (TFormUsuarios); the window mirrors the state. The bottom "&Ok" saves;
// "&Cancelar" and closing save nothing (the settings controller puts the
// lists back as at the window's last save).
#include "settings/controladorusuarios.h"

#include "settings/ui/janelaformulario.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

class TpFrmUsuarios : public TJanelaFormulario {
    Q_OBJECT
public:
    explicit TpFrmUsuarios(QWidget* owner = nullptr);
    ~TpFrmUsuarios() override;

    TFormUsuarios& Form() { return m_form; }
    // The signature's open dialog: a file, or empty when cancelled.
    std::function<QString()> EscolheAssinatura;

    QTabWidget* pPageControlUsuariosEPerfis;
    QWidget* pTabSheetUsuarios;
    QWidget* pTabSheetPerfis;
    QStackedWidget* pNotebookUsuarios;
    QComboBox* pComboBoxUsuarios;
    QLineEdit* pEditPerfilDoUsuario;
    QLineEdit* pEditIdentUsuario;
    QLabel* pLabelCRMUsuario;
    QLineEdit* pEditCRMUsuario;
    QLabel* pImagemAssinatura;
    QPushButton* pBotaoNovoUsuario;
    QPushButton* pBotaoAlterarUsuario;
    QPushButton* pBotaoExcluirUsuario;
    QLineEdit* pEditNomeUsuario;
    QLineEdit* pEditIdent;
    QLineEdit* pEditSenha;
    QLineEdit* pEditConfirmacaoSenha;
    QLabel* pLabelCRM;
    QLineEdit* pEditCRM;
    QComboBox* pComboBoxPerfil;
    QLabel* pImagemAssinaturaAlteracao;
    QPushButton* pBotaoAlterarAssinatura;
    QPushButton* pBotaoUsuarioOk;
    QPushButton* pBotaoCancelarUsuario;

    QStackedWidget* pNotebookPrivilegios;
    QComboBox* pComboBoxPerfis;
    QGroupBox* pCheckGroupPrivilegios;
    QList<QCheckBox*> ItensPrivilegios;
    QPushButton* pBotaoNovoPerfil;
    QPushButton* pBotaoAlterarPerfil;
    QPushButton* pBotaoExcluirPerfil;
    QLineEdit* pEditDesignacao;
    QGroupBox* pCheckGroupPrivilegiosPerfil;
    QList<QCheckBox*> ItensPrivilegiosPerfil;
    QPushButton* pBotaoOkPerfil;
    QPushButton* pBotaoCancelarPerfil;

    QPushButton* pBotaoOkUsuarios;
    QPushButton* pBotaoCancelar;

    void Mostra() override;

protected:
    void Le() override;
    void AoMostrar() override { m_form.FormShow(); }
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPushButton* BotaoNomeado(QWidget* pai, const char* nome, const QString& legenda);

    TFormUsuarios m_form;
    QList<QPushButton*> m_botoesPastas;
};

extern TpFrmUsuarios* pFrmUsuarios;
