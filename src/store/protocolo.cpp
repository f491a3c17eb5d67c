/*
 * Keeps a protocol together with the period links it owns, computes when an exam and its discarded
 * stretch end, and maps both to PROTOCOLOS and PROTOCOLOSPERIODOS. Edits change the list in
 * memory; removed links stay in its tail until the protocol is saved. Saving writes the protocol's
 * row first and then its links, because they take its identifier. Loading replaces the links with
 * those in the table. The links are freed here, while the periods they point to are not.
 */
#include "store/protocolo.h"

#include "store/datamodule.h"
#include "store/entidades.h"
#include "store/periodo.h"
#include "store/periodoprotocolo.h"

using db::TConsulta;

// ------------------------------------------------------------- protocol

TProtocoloMRPA::~TProtocoloMRPA()
{
    LiberaPeriodos();
}

void TProtocoloMRPA::LiberaPeriodos()
{
    // Goes over the total count, so links waiting in the removed tail are freed as well.
    for (int i = 0; i < m_periodos.PegaQuantidadeTotal(); ++i)
        delete m_periodos.Item<TPeriodoProtocolo>(i);
    m_periodos.Esvazia();
    // The current link was one of those just freed, so the pointer must not outlive them.
    m_periodoAtual = nullptr;
}

void TProtocoloMRPA::AdicionaPeriodo(TPeriodo* periodo)
{
    auto* pp = new TPeriodoProtocolo;
    pp->AjustaPeriodo(periodo);
    // The protocol may not have an identifier yet; the link reads it through this pointer when it
    // is saved.
    pp->AjustaProtocolo(this);
    m_periodoAtual = pp;
    m_periodos.Adiciona(pp);
    AjustaEstado(Modificado);
}

void TProtocoloMRPA::RemovePeriodo(TPeriodoProtocolo* periodoProtocolo)
{
    m_periodos.Remove(periodoProtocolo);
    // The link is now in the tail, which PegaEstadoDosFilhos does not look at; without this mark,
    // Grava would find nothing changed and leave the link's row in the table.
    AjustaEstado(Modificado);
}

void TProtocoloMRPA::LimpaPeriodos()
{
    m_periodos.Limpa();
}

void TProtocoloMRPA::RestauraPeriodos(const QList<TObjetoPersistente*>& ligacoes, int removidas,
                                      TPeriodoProtocolo* atual)
{
    // Has to run before Restaura overwrites the list. With A, B, C held and A, B restored, only C
    // is freed, having no other place in the list.
    for (TObjetoPersistente* o : m_periodos.PegaItens())
        if (!ligacoes.contains(o))
            delete static_cast<TPeriodoProtocolo*>(o);
    m_periodos.Restaura(ligacoes, removidas);
    // The link passed in may have been freed above; contains compares addresses only and never
    // reads the object.
    m_periodoAtual = ligacoes.contains(atual) ? atual : nullptr;
}

TPeriodoProtocolo* TProtocoloMRPA::PegaPeriodo(int posicao)
{
    // Asking for a link also makes it the current one; a position outside the list makes the
    // current link null.
    m_periodoAtual = m_periodos.Item<TPeriodoProtocolo>(posicao);
    return m_periodoAtual;
}

TDateTime TProtocoloMRPA::CalculaFimExame(TDateTime inicio) const
{
    // A nonzero kind means hours: 48 adds 48 / 24.0 = 2 days. Dividing by 24.0 keeps fractions, so
    // 36 adds 1.5.
    if (m_tipoDuracao != 0)
        return inicio + m_duracao / 24.0;
    return inicio + m_duracao;
}

TDateTime TProtocoloMRPA::CalculaFimDescarte(TDateTime inicio) const
{
    if (m_tipoDuracaoDescarte != 0)
        return inicio + m_duracaoDescarte / 24.0;
    // Whole days count from the date of the start, where CalculaFimExame counts from the start
    // itself. The hours branch above does keep the time of day: 6 adds 0.25 of a day.
    return datahora::Data(inicio) + m_duracaoDescarte;
}

// ----------------------------------------------------------- persistence

void TProtocoloMRPAPersistente::LeProtocolo(const db::TRegistro& r)
{
    auto inteiro = [&r](const char* coluna) { return int(r.Campo(QString::fromLatin1(coluna)).ComoInteiro()); };
    TProtocoloMRPA* p = m_protocolo;
    p->AjustaNome(entidades::Apara(r.Campo(QStringLiteral("NOME")).ComoTexto()));
    p->AjustaTipo(inteiro("TIPO"));
    p->AjustaDuracao(inteiro("DURACAO"));
    p->AjustaTipoDuracao(inteiro("TIPODURACAO"));
    p->AjustaDuracaoDescarte(inteiro("DURACAODESCARTE"));
    p->AjustaTipoDuracaoDescarte(inteiro("TIPODURACAODESCARTE"));
    p->AjustaGravador(inteiro("GRAVADOR"));
    p->AjustaEfetuarDesenco(inteiro("EFETUARDESENCO") != 0);
    p->AjustaUnificarPeriodos(inteiro("UNIFICARPERIODOS") != 0);
    p->AjustaObservacoes(entidades::Apara(r.Campo(QStringLiteral("OBSERVACOES")).ComoTexto()));
}

void TProtocoloMRPAPersistente::CarregaPeriodos(int id)
{
    // Links held before are freed, not moved to the removed tail: the next
    // save would otherwise delete the rows just read again.
    m_protocolo->LiberaPeriodos();
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("SELECT * FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = :ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Abre();
    for (; !q.Eof(); q.Proximo()) {
        auto* pp = new TPeriodoProtocolo;
        // Added before it is read, so that if reading throws the list already holds the link and
        // will free it.
        m_protocolo->m_periodos.Adiciona(pp);
        pp->RecuperaDoDataSet(q);
        // The row names this protocol; a protocol loaded outside the
        // settings object's list is still its links' owner.
        if (pp->PegaProtocolo() != m_protocolo) {
            pp->AjustaProtocolo(m_protocolo);
            // The setter above marked the link modified although its row already names this
            // protocol; without this the next save would rewrite it.
            pp->AjustaEstado(Gravado);
        }
    }
}

void TProtocoloMRPAPersistente::Carrega(int id)
{
    if (entidades::LeLinhaPorID(QStringLiteral("SELECT * FROM PROTOCOLOS WHERE ID = :ID"), id,
                                [this](const db::TRegistro& r) { LeProtocolo(r); })) {
        CarregaPeriodos(id);
        return;
    }
    // No row: the exam kind is left as it was and no period is read.
    TProtocoloMRPA* p = m_protocolo;
    // The -1 kinds are nonzero, so both end calculations take the hours branch and, with a
    // duration of 0, answer the start itself.
    p->AjustaNome(QString());
    p->AjustaDuracao(0);
    p->AjustaTipoDuracao(-1);
    p->AjustaDuracaoDescarte(0);
    p->AjustaTipoDuracaoDescarte(-1);
    p->AjustaGravador(-1);
    p->AjustaEfetuarDesenco(false);
    p->AjustaUnificarPeriodos(false);
    p->AjustaObservacoes(QString());
}

void TProtocoloMRPAPersistente::CarregaDoDataSet(const db::TRegistro& registro)
{
    LeProtocolo(registro);
    AjustaID(int(registro.Campo(QStringLiteral("ID")).ComoInteiro()));
    // Needs the identifier from the row, since the links are selected by it.
    CarregaPeriodos(PegaID());
}

void TProtocoloMRPAPersistente::PoeCampos(TConsulta& q) const
{
    const TProtocoloMRPA* p = m_protocolo;
    // Precedes all the parameters, and in Insere also the call for an identifier.
    entidades::ConfereTextos(QStringLiteral("PROTOCOLOS"),
                             {{p->PegaNome(), "NOME", "Nome"}, {p->PegaObservacoes(), "OBSERVACOES", "Observações"}},
                             QStringLiteral("do protocolo"));
    q.Param(QStringLiteral("NOME")).AjustaTexto(p->PegaNome());
    q.Param(QStringLiteral("DURACAO")).AjustaInteiro(p->PegaDuracao());
    q.Param(QStringLiteral("TIPODURACAO")).AjustaInteiro(p->PegaTipoDuracao());
    q.Param(QStringLiteral("DURACAODESCARTE")).AjustaInteiro(p->PegaDuracaoDescarte());
    q.Param(QStringLiteral("TIPODURACAODESCARTE")).AjustaInteiro(p->PegaTipoDuracaoDescarte());
    q.Param(QStringLiteral("GRAVADOR")).AjustaInteiro(p->PegaGravador());
    q.Param(QStringLiteral("UNIFICARPERIODOS")).AjustaBool(p->PegaUnificarPeriodos());
    q.Param(QStringLiteral("EFETUARDESENCO")).AjustaBool(p->PegaEfetuarDesenco());
    q.Param(QStringLiteral("OBSERVACOES")).AjustaTexto(p->PegaObservacoes());
    q.Param(QStringLiteral("TIPO")).AjustaInteiro(p->PegaTipo());
}

void TProtocoloMRPAPersistente::Insere()
{
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("INSERT INTO PROTOCOLOS(ID, NOME, DURACAO, TIPODURACAO, DURACAODESCARTE, "
                               "TIPODURACAODESCARTE, GRAVADOR, UNIFICARPERIODOS, EFETUARDESENCO, OBSERVACOES, TIPO) \n"
                               "VALUES (:ID, :NOME, :DURACAO, :TIPODURACAO, :DURACAODESCARTE, :TIPODURACAODESCARTE, "
                               ":GRAVADOR, :UNIFICARPERIODOS, :EFETUARDESENCO, :OBSERVACOES, :TIPO)"));
    PoeCampos(q); // checks the values before an identifier is spent
    const int id = PegaProximoID(QStringLiteral("PROTOCOLOS"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Executa();
    // The links read the protocol's identifier when they are inserted.
    AjustaID(id);
    try {
        // Writes the live links with the new identifier, then deletes the rows of the removed
        // ones.
        m_protocolo->m_periodos.Grava();
    } catch (...) {
        // The row is in: the next save must update it, not insert another.
        AjustaEstado(Gravado);
        // Two steps are needed because AjustaEstado ignores Modificado while the object is still
        // Novo.
        AjustaEstado(Modificado);
        throw;
    }
}

void TProtocoloMRPAPersistente::Atualiza(int id)
{
    {
        TConsulta q(
            pDataModule->pSQLConnection,
            QStringLiteral("UPDATE PROTOCOLOS SET NOME=:NOME, DURACAO=:DURACAO, TIPODURACAO=:TIPODURACAO, "
                           "DURACAODESCARTE=:DURACAODESCARTE, TIPODURACAODESCARTE=:TIPODURACAODESCARTE, "
                           "GRAVADOR=:GRAVADOR, UNIFICARPERIODOS=:UNIFICARPERIODOS, "
                           "EFETUARDESENCO=:EFETUARDESENCO, OBSERVACOES=:OBSERVACOES, TIPO=:TIPO\nWHERE ID=:ID"));
        PoeCampos(q);
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        // Checked before the links are touched, so if the check throws none of them has been
        // written.
        entidades::ConfereLinhaAtualizada(q.Executa(), QStringLiteral("O protocolo"));
    }
    // Runs even when only a link changed. Live links that are already stored write nothing;
    // removed ones are deleted.
    m_protocolo->m_periodos.Grava();
}

void TProtocoloMRPAPersistente::Exclui(int id)
{
    // The links go first, so that no row is left naming a protocol that is gone.
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = :ID"), id);
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM PROTOCOLOS WHERE ID = :ID"), id);
}

uint8_t TProtocoloMRPAPersistente::PegaEstadoDosFilhos() const
{
    const TColecaoDeObjetosPersistentes& periodos = m_protocolo->m_periodos;
    for (int i = 0; i < periodos.PegaQuantidade(); ++i) {
        const uint8_t estado = periodos.PegaItem(i)->PegaEstado();
        // Answers the first pending link's state, which may be Novo. That does not make Grava
        // insert the protocol again, because it chooses by the protocol's own state.
        if (estado != Gravado)
            return estado;
    }
    return Gravado;
}
