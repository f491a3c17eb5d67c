/*
 * Keeps one database connection and the item models behind the main window's grids and the
 * reports, and keeps them in step with each other. A scroll of the patients or the users runs one
 * handler that reads the patient's exams again and passes the permitted buttons to the window. For
 * a report, SelecionaDadosRelatorio picks the tables and opens the rows, and
 * LigaConjuntosRelatorio then hands those models to the report by name. The connection has to be
 * open before AbreDataSets, and the report rows open before they are bound.
 */
#include "store/datamodule.h"

#include "store/janelagrades.h"
#include "store/permissoes.h"
#include "store/persistencia.h"
#include "store/solvira.h"
#include "store/tipoexame.h"

#include "platform/report/relatorio.h"

TpDataModule* pDataModule = nullptr;

namespace {
const QString kSqlResponsaveis = QStringLiteral("SELECT ID, NOME, CRM from  USUARIOS");
// The three exam tables are merged in an inner select so that the outer order by sorts them into
// one list by date. IDPACIENTE appears three times but is one parameter, set once. In EXAMES the
// kind text comes from TIPOEXAME ('20' gives MAPA TR, an unlisted '7' gives INDISPONIVEL); in the
// other two the table itself decides it.
const QString kSqlExames = QStringLiteral(
    "select ID, IDPACIENTE, DATAEXAME, IDRESPONSAVEL, TIPOEXAME, TIPO_DE_EXAME\n"
    "from (select ID, IDPACIENTE, DATAEXAME, IDRESPONSAVEL, TIPOEXAME,\n"
    "case TIPOEXAME when '0' then 'MAPA' when '1' then 'MRPA' when '20' then 'MAPA TR' when '21' then 'MAPA TC' "
    "else 'INDISPONIVEL' end as TIPO_DE_EXAME\n"
    "from EXAMES where IDPACIENTE = :IDPACIENTE\n"
    "union\n"
    "select ID, IDPACIENTE, DATAEXAME, IDRESPONSAVEL, TIPOEXAME, 'ITB' as TIPO_DE_EXAME from EXAMESITB where IDPACIENTE = "
    ":IDPACIENTE\n"
    "union\n"
    "select ID, IDPACIENTE, DATAEXAME, IDRESPONSAVEL, TIPOEXAME, 'AFR' as TIPO_DE_EXAME from EXAMESAFR where IDPACIENTE = "
    ":IDPACIENTE)\n"
    "order by DATAEXAME");
// A status of 2 is left out, and so is a NULL status, because NULL != 2 is not true in SQL. The
// order keeps the exams of one patient together.
const QString kSqlAndamento = QStringLiteral(
    "select a.id, b.id as idpaciente, b.nome, b.datanascimento, a.dcm_patientid, a.dcm_studyinstanceuid, "
    "a.dcm_patientname, "
    "case a.dcm_statusexame when 0 then 'Iniciado' when 1 then 'Laudado' end as dcm_statusexame, a.dataexame "
    "from exames a, pacientes b where a.dcm_examedicom = 1 and a.dcm_statusexame != 2 and a.idpaciente = b.id "
    "order by idpaciente");
const QString kSqlFrases = QStringLiteral(
    "select ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO from FRASES where IDSUPERGRUPO=:SUPERGRUPO and IDGRUPO=:GRUPO");
// Rows whose group or supergroup is zero, negative or NULL stay out of the export.
const QString kSqlExportarFrases = QStringLiteral("select * from FRASES WHERE IDGRUPO > 0 AND IDSUPERGRUPO > 0");
// Besides the settings rows, this is the starting statement of the four management report models,
// which hold it until the report sets its own.
const QString kSqlConfig = QStringLiteral("SELECT * FROM CONFIG");
const QString kSqlMedidas = QStringLiteral("SELECT * FROM MEDIDAS WHERE IDEXAME=:IDEXAME ORDER BY DATAHORA");
// The total period (TIPOPERIODO -1) first, then the periods as stored.
const QString kSqlEstatisticas =
    QStringLiteral("SELECT * FROM ESTATISTICAS WHERE IDEXAME=:IDEXAME "
                   "ORDER BY CASE WHEN TIPOPERIODO = -1 THEN 0 ELSE 1 END, ID");
// The table name goes into the text because an SQL parameter cannot stand for a table. Callers
// pass one of the fixed names chosen in SelecionaDadosRelatorio, never user input. An exam whose
// IDRESPONSAVEL matches no user gives no row.
QString SqlResponsavel(const QString& tabela)
{
    return QStringLiteral("SELECT U.NOME, U.CRM, U.ASSINATURA FROM USUARIOS U WHERE U.ID = "
                          "(SELECT E.IDRESPONSAVEL FROM %1 E WHERE E.ID=:IDEXAME)")
        .arg(tabela);
}

// A report row set read through its model (the rows stay the model's). It
// is bound right after the rows are opened, so the column list is taken
// once; a closed model shows no rows.
class TConjuntoModelo : public TConjuntoDados {
public:
    explicit TConjuntoModelo(const TModeloConsulta& m) : m_modelo(m), m_campos(m.Campos()) {}
    QStringList Campos() const override { return m_modelo.Ativo() ? m_campos : QStringList(); }
    int Linhas() const override { return m_modelo.Ativo() ? m_modelo.Quantidade() : 0; }
    QVariant Valor(int linha, int coluna) const override
    {
        // A closed model or a column outside the list taken at binding gives an invalid QVariant.
        // The row number is passed on to the model unchecked.
        if (!m_modelo.Ativo() || coluna < 0 || coluna >= m_campos.size())
            return {};
        return m_modelo.Valor(linha, m_campos[coluna]);
    }

private:
    // Held by reference, so the data module has to outlive any report its rows were bound to.
    const TModeloConsulta& m_modelo;
    QStringList m_campos;
};
} // namespace

// The connection is the first member declared in the class, so it is built before the models that
// take it here and destroyed after them.
TpDataModule::TpDataModule()
    : pSQLClientDataSetPacientes(pSQLConnection),
      pQueryMostraResponsavelExame(pSQLConnection, kSqlResponsaveis),
      pSQLClientDataSetExames(pSQLConnection, kSqlExames),
      pSQLClientDataSetAndamento(pSQLConnection, kSqlAndamento),
      pClientDataSetFrases(pSQLConnection, kSqlFrases),
      pSQLDataSetExportarFrases(pSQLConnection, kSqlExportarFrases),
      pSQLSelecionaPaciente(pSQLConnection, QStringLiteral("SELECT * FROM PACIENTES\nWHERE\nID = :IDPACIENTE")),
      pSQLSelecionaExame(pSQLConnection),
      pSQLSelecionaConfig(pSQLConnection, kSqlConfig),
      pSQLSelecionaResponsavel(pSQLConnection),
      pSQLSelecionaMedidas(pSQLConnection, kSqlMedidas),
      pSQLSelecionaEstatisticas(pSQLConnection, kSqlEstatisticas),
      pSQLClientDataSetPorData(pSQLConnection, kSqlConfig),
      pSQLPorData(pSQLConnection, kSqlConfig),
      pSQLQtdPorData(pSQLConnection, kSqlConfig),
      pSQLQtdPorConvenio(pSQLConnection, kSqlConfig)
{
    // The first instance becomes the global one; a second would leave the pointer alone, and the
    // destructor clears it only when it points to itself.
    if (!pDataModule)
        pDataModule = this;
    pSQLClientDataSetPacientes.AjustaCamposData({QStringLiteral("DATANASCIMENTO")});
    pSQLClientDataSetExames.AjustaCamposData({QStringLiteral("DATAEXAME")});
    pSQLClientDataSetExames.AjustaCamposAparados({QStringLiteral("TIPO_DE_EXAME")});
    // The parameters get a value here because AbreDataSets opens this list before any patient has
    // been chosen; the phrase list below gets its two for the same reason.
    pSQLClientDataSetExames.Param(QStringLiteral("IDPACIENTE")).AjustaInteiro(0);
    // Both lookup fields match the exam's IDRESPONSAVEL with ID in the users model, one showing
    // NOME and the other CRM.
    pSQLClientDataSetExames.AdicionaCampoPesquisa(QStringLiteral("RESPONSAVEL"), QStringLiteral("IDRESPONSAVEL"),
                                                  &pQueryMostraResponsavelExame, QStringLiteral("ID"),
                                                  QStringLiteral("NOME"));
    pSQLClientDataSetExames.AdicionaCampoPesquisa(QStringLiteral("CRM"), QStringLiteral("IDRESPONSAVEL"),
                                                  &pQueryMostraResponsavelExame, QStringLiteral("ID"),
                                                  QStringLiteral("CRM"));
    pSQLClientDataSetAndamento.AjustaCamposAparados({QStringLiteral("DCM_STATUSEXAME")});
    pClientDataSetFrases.Param(QStringLiteral("SUPERGRUPO")).AjustaInteiro(0);
    pClientDataSetFrases.Param(QStringLiteral("GRUPO")).AjustaInteiro(0);

    // The senders are members of this object, so none of these connections can outlive the 'this'
    // they capture.
    QObject::connect(&pSQLClientDataSetPacientes, &TModeloConsulta::Rolou,
                     [this] { pSQLClientDataSetPacientesAfterScroll(); });
    QObject::connect(&pQueryMostraResponsavelExame, &TModeloConsulta::Rolou,
                     [this] { pSQLClientDataSetPacientesAfterScroll(); });
    QObject::connect(&pClientDataSetFrases, &TModeloFrases::Inserido,
                     [this](int linha) { pClientDataSetFrasesAfterInsert(linha); });
    QObject::connect(&pSQLClientDataSetAndamento, &TModeloConsulta::Atualizado,
                     [this] { pSQLClientDataSetAndamentoAfterRefresh(); });
}

TpDataModule::~TpDataModule()
{
    if (pDataModule == this)
        pDataModule = nullptr;
}

void TpDataModule::AbreDataSets()
{
    // The users are opened before the exams because the exam list looks up RESPONSAVEL and CRM in
    // them. The report and management models are not opened here.
    pSQLClientDataSetPacientes.Abre();
    pQueryMostraResponsavelExame.Abre();
    pSQLClientDataSetExames.Abre();
    pSQLClientDataSetAndamento.Abre();
    pClientDataSetFrases.Abre();
}

void TpDataModule::FechaDataSets()
{
    // Report and management models are closed as well, although AbreDataSets does not open them,
    // so nothing is left reading when the connection goes down. The patients come first because a
    // scroll of that model opens the exams again, and the exams are closed after it. The casts
    // give the list a single element type.
    for (TModeloConsulta* m :
         {static_cast<TModeloConsulta*>(&pSQLClientDataSetPacientes), &pQueryMostraResponsavelExame, &pSQLClientDataSetExames,
          &pSQLClientDataSetAndamento, static_cast<TModeloConsulta*>(&pClientDataSetFrases),
          &pSQLDataSetExportarFrases, &pSQLSelecionaPaciente, &pSQLSelecionaExame, &pSQLSelecionaConfig,
          &pSQLSelecionaResponsavel, &pSQLSelecionaMedidas, &pSQLSelecionaEstatisticas,
          &pSQLClientDataSetPorData, &pSQLPorData, &pSQLQtdPorData, &pSQLQtdPorConvenio})
        m->Fecha();
}

void TpDataModule::SelecionaDadosRelatorio(int idPaciente, int idExame, int tipoExame, int modo)
{
    if (modo == 0) {
        QString tabela;
        switch (tipoExame) {
        case ExameMAPA:
        case ExameMRPA:
        case ExameMAPATR:
        case ExameMAPATC: tabela = QStringLiteral("EXAMES"); break;
        case ExameITB: tabela = QStringLiteral("EXAMESITB"); break;
        case ExameAFR: tabela = QStringLiteral("EXAMESAFR"); break;
        default: break;
        }
        // The statements are set before the parameters, since the parameters belong to the
        // statement in place. For example, kind 2 reads both the exam and its physician through
        // EXAMESITB.
        pSQLSelecionaExame.AjustaSql(
            tabela.isEmpty() ? QString()
                             : QStringLiteral("SELECT * FROM %1 WHERE IDPACIENTE =:IDPACIENTE AND ID=:IDEXAME").arg(tabela));
        pSQLSelecionaResponsavel.AjustaSql(tabela.isEmpty() ? QString() : SqlResponsavel(tabela));
        pSQLSelecionaPaciente.Param(QStringLiteral("IDPACIENTE")).AjustaInteiro(idPaciente);
        // An unknown kind has no statement: this raises.
        pSQLSelecionaExame.Param(QStringLiteral("IDPACIENTE")).AjustaInteiro(idPaciente);
        pSQLSelecionaExame.Param(QStringLiteral("IDEXAME")).AjustaInteiro(idExame);
        // These three statements name the exam IDEXAME alike. All values are in place before the
        // first Abre below, so an unknown kind raises without opening any row set.
        for (TModeloConsulta* m : {&pSQLSelecionaResponsavel, &pSQLSelecionaMedidas, &pSQLSelecionaEstatisticas})
            m->Param(QStringLiteral("IDEXAME")).AjustaInteiro(idExame);
        pSQLSelecionaConfig.Abre();
        pSQLSelecionaPaciente.Abre();
        pSQLSelecionaExame.Abre();
        pSQLSelecionaResponsavel.Abre();
        pSQLSelecionaMedidas.Abre();
        pSQLSelecionaEstatisticas.Abre();
    } else if (modo == 1) {
        // Closing keeps the statements; the next call with mode 0 sets the exam and physician ones
        // again for its own kind.
        pSQLSelecionaConfig.Fecha();
        pSQLSelecionaPaciente.Fecha();
        pSQLSelecionaExame.Fecha();
        pSQLSelecionaResponsavel.Fecha();
        pSQLSelecionaMedidas.Fecha();
        pSQLSelecionaEstatisticas.Fecha();
    }
}

void TpDataModule::LigaConjuntosRelatorio(TRelatorio& relatorio)
{
    // The names on the left are the ones the report looks its data up by, so renaming one breaks
    // the reports that use it. Sets not opened for the current report are bound too and show no
    // rows.
    const std::pair<const char*, const TModeloConsulta*> conjuntos[] = {
        {"DBDatasetConfig", &pSQLSelecionaConfig},
        {"DBDatasetPacientes", &pSQLSelecionaPaciente},
        {"DBDatasetExames", &pSQLSelecionaExame},
        {"DBDatasetResponsavel", &pSQLSelecionaResponsavel},
        {"DBDatasetMedidas", &pSQLSelecionaMedidas},
        {"DBDatasetEstatisticas", &pSQLSelecionaEstatisticas},
        {"DBDatasetPorData", &pSQLClientDataSetPorData},
        {"DBDatasetPorDataRelatorio", &pSQLPorData},
        {"DBDatasetQtdPorData", &pSQLQtdPorData},
        {"DBDatasetQtdPorConvenio", &pSQLQtdPorConvenio}};
    for (const auto& [nome, modelo] : conjuntos)
        relatorio.LigaConjunto(QString::fromLatin1(nome), std::make_shared<TConjuntoModelo>(*modelo));
}

void TpDataModule::pSQLClientDataSetPacientesAfterScroll()
{
    // Reading the exams and the users again moves them too; one pass is enough.
    if (m_rolando)
        return;
    m_rolando = true;
    // Clears the flag on every way out, including an exception from the database calls below. If
    // it stayed set, later scrolls would be ignored and the exam list would stop following the
    // patient.
    struct TFim {
        bool& f;
        ~TFim() { f = false; }
    } fim{m_rolando};

    // Without a pSolvira object the default rights of TPermissoes apply.
    const TPermissoes permissoes = pSolvira ? pSolvira->PegaPermissoes() : TPermissoes{};
    TBotoesPacientesExames botoes;
    const bool vazio = pSQLClientDataSetPacientes.Vazio();
    if (!vazio) {
        // Editing needs only a selected patient, while deleting and starting an exam also need the
        // user's right. Buttons not set here keep the defaults of TBotoesPacientesExames.
        botoes.editarPaciente = true;
        botoes.excluirPaciente = permissoes.ExcluirPacientes;
        botoes.novoExame = permissoes.IniciarExames;
    }
    pSQLClientDataSetExames.Fecha();
    // With no patient the exams are asked for identifier 0 instead of keeping the rows of the
    // patient shown before.
    const qint64 id = vazio ? 0 : pSQLClientDataSetPacientes.Campo(QStringLiteral("ID")).ComoInteiro();
    pSQLClientDataSetExames.Param(QStringLiteral("IDPACIENTE")).AjustaInteiro(id);
    pSQLClientDataSetExames.Abre();
    // Reads the users again so the lookups show current names. Its scroll signal calls this
    // handler once more and is stopped by m_rolando.
    pQueryMostraResponsavelExame.Atualiza();
    if (!vazio && !pSQLClientDataSetExames.Vazio()) {
        botoes.editarExame = true;
        botoes.excluirExame = permissoes.ExcluirExames;
    }
    if (m_janela)
        m_janela->AjustaBotoesPacientesExames(botoes);
}

void TpDataModule::pClientDataSetFrasesAfterInsert(int linha)
{
    // The row gets its key from PegaProximoID as soon as it is inserted. The two group fields
    // below have to agree with the SUPERGRUPO and GRUPO parameters of the list; otherwise the new
    // phrase is stored under another group and is gone from the list at the next read.
    pClientDataSetFrases.AjustaValor(linha, QStringLiteral("ID"), PegaProximoID(pSQLConnection, QStringLiteral("FRASES")));
    pClientDataSetFrases.AjustaValor(linha, QStringLiteral("IDSUPERGRUPO"), SuperGrupoFrases);
    pClientDataSetFrases.AjustaValor(linha, QStringLiteral("IDGRUPO"), GrupoFrases);
}

void TpDataModule::pSQLClientDataSetAndamentoAfterRefresh()
{
    // The module is made before the main window, so a refresh may arrive with no window to update.
    if (m_janela)
        m_janela->AtualizaBotoesWorklist();
}
