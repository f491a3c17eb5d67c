#pragma once
// The template designer: a plain editor of the objects' properties,
// opened only with the access pair (user name + password). The pair is an
// installation setting with no shipped value, so the designer stays locked
// until an administrator sets it; the password is kept hashed.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TComponenteRelatorio;
class TRelatorio;

// Where the pair is kept (the settings fill this in).
class IAcessoDesigner {
public:
    virtual ~IAcessoDesigner() = default;
    // Empty when not set.
    virtual QString Usuario() const = 0;
    // The password in stored (hashed) form; empty when not set.
    virtual QString HashSenha() const = 0;
    virtual void Grava(const QString& usuario, const QString& hashSenha) = 0;
};

class TAcessoDesignerMemoria : public IAcessoDesigner {
public:
    QString Usuario() const override { return m_usuario; }
    QString HashSenha() const override { return m_hash; }
    void Grava(const QString& usuario, const QString& hashSenha) override
    {
        m_usuario = usuario;
        m_hash = hashSenha;
    }

private:
    QString m_usuario, m_hash;
};

class TRegrasDesigner {
public:
    explicit TRegrasDesigner(IAcessoDesigner& acesso);
    // No pair set: the designer does not open.
    bool Bloqueado() const;
    // The user name the login dialog shows.
    QString UsuarioSugerido() const;
    // True only when a pair is set and both match exactly (letter case
    // counts). The comparison takes the same time whatever part differs.
    bool Libera(const QString& usuario, const QString& senha) const;
    // Sets the pair; raises ERelatorio when either part is empty.
    void DefineAcesso(const QString& usuario, const QString& senha);

private:
    IAcessoDesigner& m_acesso;
};

// The login dialog: "User name:" and "Password:", "OK" and "Cancel".
class TDialogoAcessoDesigner : public QDialog {
    Q_OBJECT
public:
    explicit TDialogoAcessoDesigner(const QString& usuario, QWidget* pai = nullptr);
    QString Usuario() const;
    QString Senha() const;

private:
    QLineEdit *m_usuario, *m_senha;
};

// The editor: the template's pages, bands and objects in a tree, the
// chosen one's properties in a table, and "Salvar".
class TJanelaDesigner : public QDialog {
    Q_OBJECT
public:
    TJanelaDesigner(TRelatorio& relatorio, const QString& caminho, QWidget* pai = nullptr);
    bool Seleciona(const QString& nome);
    TComponenteRelatorio* Selecionado() const { return m_atual; }
    // Changes a property of the chosen component as the table does; a
    // bad value is refused with a message.
    bool AjustaPropriedade(const QString& nome, const QString& valor);
    // Checks and writes the template; false (with a message) on error.
    bool Salva();

private:
    void MontaArvore();
    void MostraPropriedades();
    void CelulaAlterada(int linha, int coluna);
    void CarregaImagem();
    void Aviso(const QString& texto);

    TRelatorio& m_relatorio;
    QString m_caminho;
    QTreeWidget* m_arvore;
    QTableWidget* m_tabela;
    QPushButton* m_imagem;
    TComponenteRelatorio* m_atual = nullptr;
    bool m_preenchendo = false;
};

// The designer as the report options open it: the login, then the
// template at 'caminho' in the editor (modal). False when locked or
// refused, without a message.
bool EditaModelo(TRelatorio& relatorio, const QString& caminho, IAcessoDesigner& acesso, QWidget* pai = nullptr);
