/*
 * Moves a period type between its object and its row in TIPOSPERIODOS. LeTipoPeriodo fills the
 * object for both ways of loading, by identifier or from a row already fetched, and PoeCampos
 * binds the values that insert and update share. Both reach the fields through m_tipoPeriodo,
 * which is this same object seen as its derived class. An insert draws a fresh identifier, while
 * update and delete work on the one they are given.
 */
#include "store/tipoperiodo.h"

#include "store/datamodule.h"
#include "store/entidades.h"

using db::TConsulta;

void TTipoPeriodoPersistente::LeTipoPeriodo(const db::TRegistro& r)
{
    auto inteiro = [&r](const char* coluna) { return int(r.Campo(QString::fromLatin1(coluna)).ComoInteiro()); };
    TTipoPeriodo* t = m_tipoPeriodo;
    t->AjustaNome(entidades::Apara(r.Campo(QStringLiteral("NOME")).ComoTexto()));
    t->AjustaTipo(inteiro("TIPO"));
    // Designated initializers must follow the order in which TLimites declares its members, so
    // reordering them there breaks this call.
    t->AjustaLimites({.maiorPAS = inteiro("LIMITEMAIORPAS"),
                      .menorPAS = inteiro("LIMITEMENORPAS"),
                      .maiorPAD = inteiro("LIMITEMAIORPAD"),
                      .menorPAD = inteiro("LIMITEMENORPAD"),
                      .maiorFC = inteiro("LIMITEMAIORFC"),
                      .menorFC = inteiro("LIMITEMENORFC")});
}

void TTipoPeriodoPersistente::PoeCampos(TConsulta& q) const
{
    const TTipoPeriodo* t = m_tipoPeriodo;
    // ID is not bound in this method: Insere binds a new one, Atualiza the one it receives.
    entidades::ConfereTextos(QStringLiteral("TIPOSPERIODOS"), {{t->PegaNome(), "NOME", "Nome"}},
                             QStringLiteral("do tipo de período"));
    q.Param(QStringLiteral("NOME")).AjustaTexto(t->PegaNome());
    q.Param(QStringLiteral("TIPO")).AjustaInteiro(t->PegaTipo());
    const TLimites& l = t->PegaLimites();
    q.Param(QStringLiteral("LIMITEMAIORPAS")).AjustaInteiro(l.maiorPAS);
    q.Param(QStringLiteral("LIMITEMENORPAS")).AjustaInteiro(l.menorPAS);
    q.Param(QStringLiteral("LIMITEMAIORPAD")).AjustaInteiro(l.maiorPAD);
    q.Param(QStringLiteral("LIMITEMENORPAD")).AjustaInteiro(l.menorPAD);
    q.Param(QStringLiteral("LIMITEMAIORFC")).AjustaInteiro(l.maiorFC);
    q.Param(QStringLiteral("LIMITEMENORFC")).AjustaInteiro(l.menorFC);
}

void TTipoPeriodoPersistente::Carrega(int id)
{
    entidades::LeLinhaPorID(QStringLiteral("SELECT * FROM TIPOSPERIODOS WHERE ID = :ID"), id,
                            [this](const db::TRegistro& r) { LeTipoPeriodo(r); });
}

void TTipoPeriodoPersistente::CarregaDoDataSet(const db::TRegistro& registro)
{
    LeTipoPeriodo(registro);
    // Carrega is told the identifier, but here it has to come from the row, so the data set must
    // include the ID column.
    AjustaID(int(registro.Campo(QStringLiteral("ID")).ComoInteiro()));
}

void TTipoPeriodoPersistente::Insere()
{
    TConsulta q(
        pDataModule->pSQLConnection,
        QStringLiteral("INSERT INTO TIPOSPERIODOS (ID, NOME, TIPO, LIMITEMAIORPAS, LIMITEMENORPAS, LIMITEMAIORPAD, "
                       "LIMITEMENORPAD, LIMITEMAIORFC, LIMITEMENORFC) \n"
                       "VALUES (:ID, :NOME, :TIPO, :LIMITEMAIORPAS, :LIMITEMENORPAS, :LIMITEMAIORPAD, "
                       ":LIMITEMENORPAD, :LIMITEMAIORFC, :LIMITEMENORFC)"));
    PoeCampos(q); // checks the values before an identifier is spent
    const int id = PegaProximoID(QStringLiteral("TIPOSPERIODOS"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Executa();
    // Reached only when the insert did not throw, so a failed one leaves the object with the
    // identifier it had.
    AjustaID(id);
}

void TTipoPeriodoPersistente::Atualiza(int id)
{
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("UPDATE TIPOSPERIODOS SET NOME=:NOME, TIPO=:TIPO, LIMITEMAIORPAS=:LIMITEMAIORPAS, "
                               "LIMITEMENORPAS=:LIMITEMENORPAS, LIMITEMAIORPAD=:LIMITEMAIORPAD, "
                               "LIMITEMENORPAD=:LIMITEMENORPAD, LIMITEMAIORFC=:LIMITEMAIORFC, "
                               "LIMITEMENORFC=:LIMITEMENORFC \nWHERE ID=:ID"));
    PoeCampos(q);
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    // An UPDATE that matches no row is not an SQL error; the row count passed on here is what
    // tells a missing row from a saved one.
    entidades::ConfereLinhaAtualizada(q.Executa(), QStringLiteral("O tipo de período"));
}

void TTipoPeriodoPersistente::Exclui(int id)
{
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM TIPOSPERIODOS WHERE ID=:ID"), id);
}
