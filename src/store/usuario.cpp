/*
 * Checks and hashes a user's password, keeps the link to the profile and stores the user in
 * USUARIOS. A stored password is either plain text or an Argon2id hash, told apart by its prefix.
 * A password being set is hashed at once, and plain text is replaced by a hash at a login that
 * matches, if the write succeeds. The profile is held both as a pointer and as an identifier, so
 * the number survives when no profile object is found. Saving checks the texts first, then binds
 * the fields through PoeCampos.
 */
#include "store/usuario.h"

#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/entidades.h"
#include "store/perfil.h"
#include "platform/senhas.h"

#include <QtGlobal>

using db::TConsulta;

namespace {

// Encoded Argon2id hashes begin with this, and a stored value that does not is treated as plain
// text.
const QString kMarcadorHash = QStringLiteral("$argon2id$");

// Hashing and checking both go through here: a hash made from text prepared in another way would
// not match the same password later.
QByteArray SenhaAparada(const QString& senha)
{
    return entidades::Apara(senha).toUtf8();
}

} // namespace

// ------------------------------------------------------------------ user

bool TUsuario::SenhaArmazenadaEmTexto(const QString& armazenada) { return !armazenada.startsWith(kMarcadorHash); }

QString TUsuario::FormaProtegida(const QString& senha) { return senhas::Protege(SenhaAparada(senha)); }

bool TUsuario::SenhaEmTextoPuro() const { return SenhaArmazenadaEmTexto(m_senha); }

bool TUsuario::ConfereSenha(const QString& senha) const
{
    if (SenhaEmTextoPuro())
        return entidades::Apara(senha) == entidades::Apara(m_senha);
    return senhas::Confere(m_senha, SenhaAparada(senha));
}

void TUsuario::AjustaSenha(const QString& senha)
{
    // Setting the password already held changes nothing once it is hashed. Held as plain text, it
    // goes on to be hashed even when it is the same.
    if (!SenhaEmTextoPuro() && ConfereSenha(senha))
        return;
    m_senha = FormaProtegida(senha);
    AjustaEstado(Modificado);
}

// Checks the password and, on a match, replaces a plain-text copy by its hash. The answer depends
// on the match alone: a failed replacement is logged and the login still counts.
bool TUsuario::ConfereSenhaDoLogin(const QString& senha)
{
    if (!ConfereSenha(senha))
        return false;
    if (!SenhaEmTextoPuro())
        return true;
    try {
        const QString hash = FormaProtegida(senha);
        if (PegaEstadoProprio() == Novo) {
            m_senha = hash; // no row yet: the insert writes it
            return true;
        }
        // Only SENHA is written, in a transaction of its own, so other unsaved edits of this user
        // stay out of the row.
        db::TTransacao t(pDataModule->pSQLConnection);
        TConsulta q(pDataModule->pSQLConnection, QStringLiteral("UPDATE USUARIOS SET SENHA=:SENHA WHERE ID=:ID"), &t);
        q.Param(QStringLiteral("SENHA")).AjustaTexto(hash);
        q.Param(QStringLiteral("ID")).AjustaInteiro(PegaID());
        const int linhas = q.Executa();
        t.Confirma();
        // The object takes the hash only after the commit and only if a row was changed, so a
        // failed write leaves the text form in memory and the next matching login tries again.
        if (linhas > 0)
            m_senha = hash;
    } catch (const std::exception& e) {
        qWarning("Senha do usuário %d mantida em texto: %s", PegaID(), e.what());
    }
    return true;
}

void TUsuario::AjustaPerfil(TPerfilDeUsuario* perfil)
{
    if (perfil == m_perfil)
        return;
    m_perfil = perfil;
    // With a null profile the identifier stays as it was, and PoeCampos goes on writing it.
    if (perfil)
        m_idPerfil = perfil->PegaID();
    AjustaEstado(Modificado);
}

void TUsuario::AjustaIDPerfil(int id)
{
    if (id == m_idPerfil)
        return;
    m_idPerfil = id;
    TConfiguracao* config = ConfiguracaoAtual();
    // Without a settings object the profile becomes null, but the new number is kept and can still
    // be saved.
    m_perfil = config ? config->PegaPerfilPorId(id) : nullptr;
    AjustaEstado(Modificado);
}

void TUsuario::AjustaAssinatura(const QByteArray& assinatura)
{
    // Empty bytes are ignored: the signature held stays and the state is not touched.
    if (assinatura.isEmpty())
        return;
    m_assinatura = assinatura;
    AjustaEstado(Modificado);
}

// ----------------------------------------------------------- persistence

void TUsuarioPersistente::LeUsuario(const db::TRegistro& r)
{
    m_usuario->AjustaNome(r.Campo(QStringLiteral("NOME")).ComoTexto());
    // AjustaSenha would hash the column's value again as if it had been typed, so the stored form
    // has its own setter.
    m_usuario->AjustaSenhaArmazenada(r.Campo(QStringLiteral("SENHA")).ComoTexto());
    m_usuario->AjustaCRM(r.Campo(QStringLiteral("CRM")).ComoTexto());
    m_usuario->AjustaIDPerfil(int(r.Campo(QStringLiteral("IDPERFIL")).ComoInteiro()));
    m_usuario->AjustaIdent(r.Campo(QStringLiteral("IDENT")).ComoTexto());
    m_usuario->AjustaAssinatura(r.Campo(QStringLiteral("ASSINATURA")).ComoBytes());
}

void TUsuarioPersistente::Carrega(int id)
{
    if (entidades::LeLinhaPorID(
            QStringLiteral("SELECT IDPERFIL, NOME, CRM, SENHA, IDENT, ASSINATURA FROM USUARIOS WHERE ID = :ID"), id,
            [this](const db::TRegistro& r) { LeUsuario(r); }))
        return;
    m_usuario->AjustaNome(QString());
    m_usuario->AjustaSenhaArmazenada(QString());
    m_usuario->AjustaCRM(QString());
    m_usuario->AjustaIdent(QString());
    m_usuario->AjustaIDPerfil(0);
}

void TUsuarioPersistente::CarregaDoDataSet(const db::TRegistro& registro)
{
    LeUsuario(registro);
    AjustaID(int(registro.Campo(QStringLiteral("ID")).ComoInteiro()));
}

void TUsuarioPersistente::ConfereValores() const
{
    // SENHA is checked in its stored form, so for a hashed password it is the hash string that
    // must pass, not what was typed.
    entidades::ConfereTextos(QStringLiteral("USUARIOS"),
                             {{m_usuario->PegaNome(), "NOME", "Nome"},
                              {m_usuario->PegaCRM(), "CRM", "CRM"},
                              {m_usuario->PegaSenha(), "SENHA", "Senha"},
                              {m_usuario->PegaIdent(), "IDENT", "Identificação"}},
                             QStringLiteral("do usuário"));
}

void TUsuarioPersistente::PoeCampos(TConsulta& q) const
{
    q.Param(QStringLiteral("NOME")).AjustaTexto(m_usuario->PegaNome());
    q.Param(QStringLiteral("CRM")).AjustaTexto(m_usuario->PegaCRM());
    q.Param(QStringLiteral("SENHA")).AjustaTexto(m_usuario->PegaSenha());
    q.Param(QStringLiteral("IDENT")).AjustaTexto(m_usuario->PegaIdent());
    // A user whose profile is gone keeps the identifier its row had.
    const TPerfilDeUsuario* perfil = m_usuario->PegaPerfil();
    // The profile is asked at save time because it may have received its identifier after it was
    // assigned, when m_idPerfil holds only the earlier number.
    q.Param(QStringLiteral("IDPERFIL")).AjustaInteiro(perfil ? perfil->PegaID() : m_usuario->PegaIDPerfil());
    q.Param(QStringLiteral("ASSINATURA")).AjustaBytes(m_usuario->PegaAssinatura());
}

void TUsuarioPersistente::Insere()
{
    // Comes before PegaProximoID so that a refused text does not use up an identifier.
    ConfereValores();
    const int id = PegaProximoID(QStringLiteral("USUARIOS"));
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("INSERT INTO USUARIOS(ID, NOME, CRM, SENHA, IDENT, IDPERFIL, ASSINATURA) \n"
                               "values (:ID, :NOME, :CRM, :SENHA, :IDENT, :IDPERFIL, :ASSINATURA)"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    PoeCampos(q);
    q.Executa();
    AjustaID(id);
}

void TUsuarioPersistente::Atualiza(int id)
{
    ConfereValores();
    TConsulta q(
        pDataModule->pSQLConnection,
        QStringLiteral("UPDATE USUARIOS SET NOME=:NOME, CRM=:CRM, SENHA=:SENHA, IDPERFIL=:IDPERFIL, IDENT=:IDENT, "
                       "ASSINATURA=:ASSINATURA\nWHERE ID = :ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    PoeCampos(q);
    // The row count reveals a user whose row no longer exists, which the UPDATE itself would not
    // report.
    entidades::ConfereLinhaAtualizada(q.Executa(), QStringLiteral("O usuário"));
}

void TUsuarioPersistente::Exclui(int id)
{
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM USUARIOS WHERE ID = :ID"), id);
}
