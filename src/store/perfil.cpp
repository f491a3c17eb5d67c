/*
 * Stores user profiles, each a name and an integer of rights bits, through SQL on the data
 * module's connection. Saves check the name before anything is written, and a profile that cannot
 * be found is loaded with no rights.
 */
#include "store/perfil.h"

#include "store/datamodule.h"
#include "store/entidades.h"

using db::TConsulta;

namespace {

void ConfereValores(const TPerfilDeUsuario* p)
{
    entidades::ConfereTextos(QStringLiteral("PERFUSUARIOS"), {{p->PegaDesignacao(), "DESIGNACAO", "Designação"}},
                             QStringLiteral("do perfil"));
}

// In the INSERT the id is the new row's identifier; in the UPDATE it selects the row to change.
void PoeCampos(TConsulta& q, const TPerfilDeUsuario* p, int id)
{
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Param(QStringLiteral("DESIGNACAO")).AjustaTexto(p->PegaDesignacao());
    // The bit set is stored as one integer: rights 0 and 3 give 1 + 8 = 9.
    q.Param(QStringLiteral("PRIVILEGIOS")).AjustaInteiro(p->PegaPrivilegios());
}

} // namespace

void TPerfilDeUsuarioPersistente::Carrega(int id)
{
    // A new TPerfilDeUsuario starts with -1, which has every bit set. Without this reset, a
    // missing row would leave the user with all rights, or with those loaded before.
    if (!entidades::LeLinhaPorID(QStringLiteral("SELECT DESIGNACAO, PRIVILEGIOS FROM PERFUSUARIOS WHERE ID = :ID"), id,
                                 [this](const db::TRegistro& r) { LePerfil(r); })) {
        m_perfil->AjustaDesignacao(QString());
        m_perfil->AjustaPrivilegios(0);
    }
}

void TPerfilDeUsuarioPersistente::CarregaDoDataSet(const db::TRegistro& registro)
{
    LePerfil(registro);
    // LePerfil cannot set the identifier, since the SELECT in Carrega does not return the ID
    // column.
    AjustaID(int(registro.Campo(QStringLiteral("ID")).ComoInteiro()));
}

void TPerfilDeUsuarioPersistente::LePerfil(const db::TRegistro& r)
{
    m_perfil->AjustaDesignacao(r.Campo(QStringLiteral("DESIGNACAO")).ComoTexto());
    m_perfil->AjustaPrivilegios(int(r.Campo(QStringLiteral("PRIVILEGIOS")).ComoInteiro()));
}

void TPerfilDeUsuarioPersistente::Insere()
{
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("INSERT INTO PERFUSUARIOS(ID, DESIGNACAO, PRIVILEGIOS) \n"
                               "values (:ID, :DESIGNACAO, :PRIVILEGIOS)"));
    // Checked before PegaProximoID, so a refused name takes no identifier.
    ConfereValores(m_perfil);
    const int id = PegaProximoID(QStringLiteral("PERFUSUARIOS"));
    PoeCampos(q, m_perfil, id);
    q.Executa();
    AjustaID(id);
}

void TPerfilDeUsuarioPersistente::Atualiza(int id)
{
    TConsulta q(
        pDataModule->pSQLConnection,
        QStringLiteral("UPDATE PERFUSUARIOS SET DESIGNACAO =:DESIGNACAO, PRIVILEGIOS = :PRIVILEGIOS WHERE ID = :ID"));
    ConfereValores(m_perfil);
    PoeCampos(q, m_perfil, id);
    entidades::ConfereLinhaAtualizada(q.Executa(), QStringLiteral("O perfil"));
}

void TPerfilDeUsuarioPersistente::Exclui(int id)
{
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM PERFUSUARIOS WHERE ID = :ID"), id);
}
