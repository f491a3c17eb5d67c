/*
 * Loads and saves one clock interval as a row of PERIODOS. The base class drives it: Grava chooses
 * Insere or Atualiza from the object's state, and both fill their shared parameters through
 * PoeCampos. Both ways of loading pass through LePeriodo, which uses the ordinary setters and so
 * may mark the object modified; Recupera and RecuperaDoDataSet set it to stored afterwards.
 */
#include "store/periodo.h"

#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/entidades.h"
#include "store/tipoperiodo.h"

using db::TConsulta;

void TPeriodo::AjustaIdTipoPeriodo(int id)
{
    if (id == m_idTipoPeriodo)
        return;
    // The identifier is kept even when the lookup below finds no type, because PoeCampos falls
    // back on it when the pointer is null.
    m_idTipoPeriodo = id;
    TConfiguracao* config = ConfiguracaoAtual();
    m_tipoPeriodo = config ? config->PegaTipoPeriodoPorId(id) : nullptr;
    // The two fields were assigned without Muda, so the change has to be marked here; a new object
    // stays new.
    AjustaEstado(Modificado);
}

void TPeriodoPersistente::LePeriodo(const db::TRegistro& r)
{
    TPeriodo* p = m_periodo;
    p->AjustaNome(entidades::Apara(r.Campo(QStringLiteral("NOME")).ComoTexto()));
    p->AjustaIdTipoPeriodo(int(r.Campo(QStringLiteral("TIPOPERIODO")).ComoInteiro()));
    p->AjustaHoraInicial(r.Campo(QStringLiteral("HORAINICIAL")).ComoTexto());
    p->AjustaHoraFinal(r.Campo(QStringLiteral("HORAFINAL")).ComoTexto());
    p->AjustaIntervalo(int(r.Campo(QStringLiteral("INTERVALO")).ComoInteiro()));
    // Any value other than 0 counts as true.
    p->AjustaBip(r.Campo(QStringLiteral("BIP")).ComoInteiro() != 0);
}

void TPeriodoPersistente::PoeCampos(TConsulta& q) const
{
    const TPeriodo* p = m_periodo;
    entidades::ConfereTextos(QStringLiteral("PERIODOS"),
                             {{p->PegaNome(), "NOME", "Nome"},
                              {p->PegaHoraInicial(), "HORAINICIAL", "Hora inicial"},
                              {p->PegaHoraFinal(), "HORAFINAL", "Hora final"}},
                             QStringLiteral("do período"));
    q.Param(QStringLiteral("NOME")).AjustaTexto(p->PegaNome());
    // A period whose type is not loaded keeps the type its row had.
    const TTipoPeriodo* tipo = p->PegaTipoPeriodo();
    q.Param(QStringLiteral("TIPOPERIODO")).AjustaInteiro(tipo ? tipo->PegaID() : p->PegaIdTipoPeriodo());
    q.Param(QStringLiteral("HORAINICIAL")).AjustaTexto(p->PegaHoraInicial());
    q.Param(QStringLiteral("HORAFINAL")).AjustaTexto(p->PegaHoraFinal());
    q.Param(QStringLiteral("INTERVALO")).AjustaInteiro(p->PegaIntervalo());
    q.Param(QStringLiteral("BIP")).AjustaBool(p->PegaBip());
}

void TPeriodoPersistente::Carrega(int id)
{
    entidades::LeLinhaPorID(QStringLiteral("SELECT * FROM PERIODOS WHERE ID = :ID ORDER BY ID"), id,
                            [this](const db::TRegistro& r) { LePeriodo(r); });
}

void TPeriodoPersistente::CarregaDoDataSet(const db::TRegistro& registro)
{
    LePeriodo(registro);
    // LePeriodo leaves the identifier out because Recupera already knows it; here it can only come
    // from the row.
    AjustaID(int(registro.Campo(QStringLiteral("ID")).ComoInteiro()));
}

void TPeriodoPersistente::Insere()
{
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("INSERT INTO PERIODOS(ID, NOME, TIPOPERIODO, HORAINICIAL, HORAFINAL, INTERVALO, BIP) \n"
                               "VALUES (:ID, :NOME, :TIPOPERIODO, :HORAINICIAL, :HORAFINAL, :INTERVALO, :BIP)"));
    PoeCampos(q); // checks the values before an identifier is spent
    const int id = PegaProximoID(QStringLiteral("PERIODOS"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Executa();
    // Set last, so an insert that throws leaves the object with its former identifier, and still
    // new for Grava to insert on the next try.
    AjustaID(id);
}

void TPeriodoPersistente::Atualiza(int id)
{
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("UPDATE PERIODOS SET NOME=:NOME, TIPOPERIODO=:TIPOPERIODO, HORAINICIAL=:HORAINICIAL, "
                               "HORAFINAL=:HORAFINAL, INTERVALO=:INTERVALO, BIP=:BIP \nWHERE ID=:ID"));
    PoeCampos(q);
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    entidades::ConfereLinhaAtualizada(q.Executa(), QStringLiteral("O período"));
}

void TPeriodoPersistente::Exclui(int id)
{
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM PERIODOS WHERE ID=:ID"), id);
}
