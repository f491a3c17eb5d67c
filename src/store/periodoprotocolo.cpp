/*
 * Loads and saves the link between a protocol and a period as a row of PROTOCOLOSPERIODOS. Each
 * end is held both as the identifier read from the row and as a pointer looked up in the settings
 * object; when saving, the pointer's identifier is preferred. The protocol saves its links after
 * its own row, so a link to a new protocol finds the identifier just given.
 */
#include "store/periodoprotocolo.h"

#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/entidades.h"
#include "store/periodo.h"
#include "store/protocolo.h"

using db::TConsulta;

void TPeriodoProtocolo::AjustaIdPeriodo(int id)
{
    if (id == m_idPeriodo)
        return;
    m_idPeriodo = id;
    TConfiguracao* config = ConfiguracaoAtual();
    // May leave a null pointer beside a valid identifier, a pair that PoeCampos accepts.
    m_periodo = config ? config->PegaPeriodoPorId(id) : nullptr;
    AjustaEstado(Modificado);
}

void TPeriodoProtocolo::AjustaIdProtocolo(int id)
{
    if (id == m_idProtocolo)
        return;
    m_idProtocolo = id;
    TConfiguracao* config = ConfiguracaoAtual();
    m_protocolo = config ? config->PegaProtocoloPorId(id) : nullptr;
    // Needed because the fields were assigned directly, without Muda.
    AjustaEstado(Modificado);
}

void TPeriodoProtocoloPersistente::LePeriodoProtocolo(const db::TRegistro& r)
{
    m_periodoProtocolo->AjustaIdPeriodo(int(r.Campo(QStringLiteral("IDPERIODO")).ComoInteiro()));
    m_periodoProtocolo->AjustaIdProtocolo(int(r.Campo(QStringLiteral("IDPROTOCOLO")).ComoInteiro()));
}

void TPeriodoProtocoloPersistente::PoeCampos(TConsulta& q) const
{
    // What is written is the identifier of the object linked; a link whose
    // object is not loaded keeps the identifier its row had.
    const TProtocoloMRPA* protocolo = m_periodoProtocolo->PegaProtocolo();
    const TPeriodo* periodo = m_periodoProtocolo->PegaPeriodo();
    // A link made by AdicionaPeriodo has m_idProtocolo 0; if its protocol was just inserted as 7,
    // the pointer makes this write 7.
    q.Param(QStringLiteral("IDPROTOCOLO"))
        .AjustaInteiro(protocolo ? protocolo->PegaID() : m_periodoProtocolo->PegaIdProtocolo());
    q.Param(QStringLiteral("IDPERIODO"))
        .AjustaInteiro(periodo ? periodo->PegaID() : m_periodoProtocolo->PegaIdPeriodo());
}

void TPeriodoProtocoloPersistente::Carrega(int id)
{
    entidades::LeLinhaPorID(QStringLiteral("SELECT * FROM PROTOCOLOSPERIODOS WHERE ID = :ID"), id,
                            [this](const db::TRegistro& r) { LePeriodoProtocolo(r); });
}

void TPeriodoProtocoloPersistente::CarregaDoDataSet(const db::TRegistro& registro)
{
    LePeriodoProtocolo(registro);
    AjustaID(int(registro.Campo(QStringLiteral("ID")).ComoInteiro()));
}

void TPeriodoProtocoloPersistente::Insere()
{
    // The counter key differs from the table name. AvancaContador numbers an unknown key from 1,
    // so changing this text could give out identifiers the table already uses.
    const int id = PegaProximoID(QStringLiteral("PERIODOSPROTOCOLOS"));
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("INSERT INTO PROTOCOLOSPERIODOS (ID, IDPROTOCOLO, IDPERIODO) \n"
                               "VALUES (:ID, :IDPROTOCOLO, :IDPERIODO)"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    PoeCampos(q);
    q.Executa();
    // Comes after Executa so that a failed insert does not change the identifier.
    AjustaID(id);
}

void TPeriodoProtocoloPersistente::Atualiza(int id)
{
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("UPDATE PROTOCOLOSPERIODOS SET ID=:ID, IDPROTOCOLO=:IDPROTOCOLO, "
                               "IDPERIODO=:IDPERIODO \nWHERE ID=:ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    PoeCampos(q);
    entidades::ConfereLinhaAtualizada(q.Executa(), QStringLiteral("O período do protocolo"));
}

void TPeriodoProtocoloPersistente::Exclui(int id)
{
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM PROTOCOLOSPERIODOS WHERE ID=:ID"), id);
}
