#pragma once
// A user of the program (table USUARIOS): name, login, password in stored
// form, doctor's registration, profile and signature picture.
#include "store/persistencia.h"

#include <QByteArray>
#include <QString>

class TUsuario;
class TPerfilDeUsuario;

class TUsuarioPersistente : public TObjetoPersistente {
public:
    explicit TUsuarioPersistente(TUsuario* usuario) : m_usuario(usuario) {}

protected:
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;

private:
    void LeUsuario(const db::TRegistro& r);
    void ConfereValores() const;
    void PoeCampos(db::TConsulta& q) const;
    TUsuario* m_usuario;
};

class TUsuario : public TUsuarioPersistente {
public:
    TUsuario() : TUsuarioPersistente(this) {}

    QString PegaNome() const { return m_nome; }
    void AjustaNome(const QString& v) { Muda(m_nome, v); }
    QString PegaCRM() const { return m_crm; }
    void AjustaCRM(const QString& v) { Muda(m_crm, v); }
    QString PegaIdent() const { return m_ident; }
    void AjustaIdent(const QString& v) { Muda(m_ident, v); }

    // The password as stored: an Argon2id hash string (it starts with the
    // marker "$argon2id$"), or, in older rows, the password in clear.
    QString PegaSenha() const { return m_senha; }
    // Stores the hashed form (fresh salt) of the password trimmed of blanks,
    // unless the hashed form held already answers to it.
    void AjustaSenha(const QString& senha);
    // True when the password, trimmed of blanks, is the user's.
    bool ConfereSenha(const QString& senha) const;
    bool SenhaEmTextoPuro() const;
    // The same two rules on a stored value alone (the update tool converts
    // the rows without loading users): whether it is a password in clear,
    // and the hashed form of a password as AjustaSenha writes it.
    static bool SenhaArmazenadaEmTexto(const QString& armazenada);
    static QString FormaProtegida(const QString& senha);
    // The check made at login. A password kept in clear that is accepted is
    // replaced at once by its hashed form, in this user's row alone (other
    // pending changes stay pending); a failure of that write does not refuse
    // the login: the clear value then stays until the next login.
    bool ConfereSenhaDoLogin(const QString& senha);

    // The profile: one of the settings object's list, not owned; may be null.
    TPerfilDeUsuario* PegaPerfil() const { return m_perfil; }
    int PegaIDPerfil() const { return m_idPerfil; }
    void AjustaPerfil(TPerfilDeUsuario* perfil);
    // Sets the profile to the settings object's profile with this
    // identifier, or none when there is no such profile.
    void AjustaIDPerfil(int id);

    // Signature picture (bitmap or JPEG file bytes).
    const QByteArray& PegaAssinatura() const { return m_assinatura; }
    // Replaces the picture with the given bytes; empty bytes keep the old one.
    void AjustaAssinatura(const QByteArray& assinatura);

private:
    friend class TUsuarioPersistente;
    void AjustaSenhaArmazenada(const QString& v) { Muda(m_senha, v); }

    QString m_nome;
    QString m_senha;
    QString m_crm;
    QString m_ident;
    int m_idPerfil = -1;
    TPerfilDeUsuario* m_perfil = nullptr;
    QByteArray m_assinatura;
};
