/*
 * Lists and counts the exams between two dates, for a search and for a printed management report.
 * Both paths share one FROM/WHERE text, so list, total and per-CONVENIO counts select from the
 * same period. Busca fills the client data set and the count; MontaRelatorio opens its own list,
 * the grouped totals and the configuration, then loads the template and binds the data sets to it.
 * The count query is shared, so PegaQuantidade answers for whichever of the two ran last.
 */
#include "reports/relatoriogerencial.h"

#include "platform/datahora.h"
#include "platform/report/modelosrelatorio.h"
#include "platform/report/relatorio.h"
#include "store/datamodule.h"

namespace {

// The exams of the main table with their patient, between the two dates.
// The ankle-brachial and renal-function tables are not part of it.
const QString kSelecao = QStringLiteral(
    "FROM EXAMES E JOIN PACIENTES P ON E.IDPACIENTE = P.ID\n"
    "WHERE CAST(E.DATAEXAME AS DATE) BETWEEN :DATAINICIAL AND :DATAFINAL");

QString SqlLista(TRelatorioGerencial::TOrdem ordem)
{
    return QStringLiteral("SELECT E.ID, P.NOME, CAST(E.DATAEXAME AS DATE) AS DATAEXAME, E.CONVENIO\n") + kSelecao +
           (ordem == TRelatorioGerencial::PorConvenio ? QStringLiteral("\nORDER BY E.CONVENIO, E.DATAEXAME")
                                                      : QStringLiteral("\nORDER BY E.DATAEXAME"));
}

// The two texts travel through the query as columns, so the period comes in the same row as the
// count.
const QString kSqlQuantidade = QStringLiteral(
    "SELECT COUNT(*), CAST(:TEXTOINICIAL AS VARCHAR(15)) AS DATAINICIAL,\n"
    "CAST(:TEXTOFINAL AS VARCHAR(15)) AS DATAFINAL\n") + kSelecao;

// The added AND continues the WHERE that ends kSelecao. Exams with a null or empty CONVENIO drop
// out here but stay in the total: of 10 exams with 3 blank, the groups add up to 7.
const QString kSqlQuantidadePorConvenio =
    QStringLiteral("SELECT COUNT(*) AS TOTAL, E.CONVENIO\n") + kSelecao +
    QStringLiteral("\nAND E.CONVENIO IS NOT NULL AND E.CONVENIO <> ''\nGROUP BY E.CONVENIO\nORDER BY E.CONVENIO");

// Needs the SQL set first, as the parameters belong to it. Both ends are included, and exam times
// are cast away, so an exam late on the last day still counts.
void AjustaPeriodo(TModeloConsulta& consulta, const QDate& dataInicial, const QDate& dataFinal)
{
    consulta.Param(QStringLiteral("DATAINICIAL")).AjustaDataHora(datahora::DeQDate(dataInicial));
    consulta.Param(QStringLiteral("DATAFINAL")).AjustaDataHora(datahora::DeQDate(dataFinal));
}

void AbreLista(TModeloConsulta& consulta, TRelatorioGerencial::TOrdem ordem, const QDate& dataInicial,
               const QDate& dataFinal)
{
    consulta.AjustaSql(SqlLista(ordem));
    consulta.AjustaCamposData({QStringLiteral("DATAEXAME")});
    AjustaPeriodo(consulta, dataInicial, dataFinal);
    consulta.Abre();
}

} // namespace

TRelatorioGerencial::TRelatorioGerencial(TpDataModule& dm) : m_dm(dm) {}

QString TRelatorioGerencial::TextoData(const QDate& data)
{
    return datahora::FormataData(datahora::DeQDate(data)).replace(u'/', u'.');
}

void TRelatorioGerencial::AbreContagem(const QDate& dataInicial, const QDate& dataFinal)
{
    TModeloConsulta& q = m_dm.pSQLQtdPorData;
    q.AjustaSql(kSqlQuantidade);
    AjustaPeriodo(q, dataInicial, dataFinal);
    q.Param(QStringLiteral("TEXTOINICIAL")).AjustaTexto(TextoData(dataInicial));
    q.Param(QStringLiteral("TEXTOFINAL")).AjustaTexto(TextoData(dataFinal));
    q.Abre();
}

void TRelatorioGerencial::Busca(const QDate& dataInicial, const QDate& dataFinal, TOrdem ordem)
{
    m_dm.pSQLClientDataSetPorData.Fecha();
    AbreLista(m_dm.pSQLClientDataSetPorData, ordem, dataInicial, dataFinal);
    AbreContagem(dataInicial, dataFinal);
    m_fonteHabilitada = true;
}

void TRelatorioGerencial::MontaRelatorio(const QDate& dataInicial, const QDate& dataFinal, TOrdem ordem,
                                         TRelatorio& relatorio, const QString& pasta)
{
    // A separate query from the one Busca fills, so building a report leaves that list alone.
    AbreLista(m_dm.pSQLPorData, ordem, dataInicial, dataFinal);
    TModeloConsulta& porConvenio = m_dm.pSQLQtdPorConvenio;
    porConvenio.AjustaSql(kSqlQuantidadePorConvenio);
    AjustaPeriodo(porConvenio, dataInicial, dataFinal);
    porConvenio.Abre();
    AbreContagem(dataInicial, dataFinal);
    // The service's name and logo at the head of every sheet.
    m_dm.pSQLSelecionaConfig.Abre();

    relatorio.Carrega(pasta, modelos::kGerencial);
    m_dm.LigaConjuntosRelatorio(relatorio);
}

int TRelatorioGerencial::PegaQuantidade() const
{
    const TModeloConsulta& q = m_dm.pSQLQtdPorData;
    // The name COUNT is the one the database gives the unaliased COUNT(*); an alias in
    // kSqlQuantidade would have to be matched here. Without rows the answer is 0.
    return q.Quantidade() > 0 ? q.Valor(0, QStringLiteral("COUNT")).toInt() : 0;
}
