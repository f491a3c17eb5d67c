/*
 * Moves a whole exam between memory and the tables EXAMES, MEDIDAS, ESTATISTICAS and MEDIAHORARIA.
 * One list of columns produces the text of the insert and of the update and also fills their
 * parameters, so SQL and values cannot drift apart; reading is written out separately in
 * LeColunas. A load sets the ID, then the columns, then the children, which are looked up by that
 * ID. A save checks the required links, gathers the objects and the identifiers it needs, and
 * writes the exam's row before its children; a deletion goes the other way round.
 */
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/entidades.h"
#include "exam/dicomexame.h"
#include "exam/examemrpa.h"
#include "store/medida.h"
#include "exam/operacaoexame.h"
#include "store/paciente.h"
#include "store/protocolo.h"
#include "store/usuario.h"

#include <functional>

namespace {

using db::TConsulta;
using db::TParametro;

// Pairs a column with the code that fills its parameter. The name serves as both column and
// parameter name, so an entry added to the list reaches the insert and the update by itself, while
// the load still needs its own line in LeColunas.
struct TColuna {
    const char* nome;
    std::function<void(TParametro&, const TExameMRPA&)> grava;
};

void Texto(TParametro& p, const QString& v) { p.AjustaTexto(v); }

// The columns of the insert, in its order (the update writes the same
// but ID and IDPACIENTE, plus the two sent flags).
const std::vector<TColuna>& Colunas()
{
    // Built once, on the first call, and the SQL texts made from it are kept too, so the list must
    // not depend on anything that changes while the program runs. The entries for protocol and
    // responsible user follow their pointers without a test; GravaLinha refuses null ones before
    // any entry runs.
    static const std::vector<TColuna> colunas = {
        {"ID", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaID()); }},
        {"IDINTEGRADOR", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaIdIntegrador()); }},
        {"IDPACIENTE", [](TParametro& p, const TExameMRPA& e) {
             // The patient object wins over the bare identifier: with an object whose ID is 12 and
             // an IdPaciente of 0, the row gets 12. The identifier alone serves an exam that was
             // loaded without its patient object.
             p.AjustaInteiro(e.PegaPaciente() ? e.PegaPaciente()->PegaID() : e.PegaIdPaciente());
         }},
        {"IDPROTOCOLO", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaProtocolo()->PegaID()); }},
        {"IDRESPONSAVEL", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaResponsavel()->PegaID()); }},
        {"DATAEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaDataHora(e.PegaDataExame()); }},
        {"DATAFINALEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaDataHora(e.PegaDataFinalExame()); }},
        {"INDICACAO", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaIndicacao()); }},
        {"MEDICAMENTOSEMUSO", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaMedicamentosEmUso()); }},
        {"MEDICOSOLICITANTE", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaMedicoSolicitante()); }},
        {"CONVENIO", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaConvenio()); }},
        {"OBSPACIENTE", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaObsPaciente()); }},
        {"OBSEXAME", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaObsExame()); }},
        {"STATUSEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaStatusExame()); }},
        {"LAUDO", [](TParametro& p, const TExameMRPA& e) { p.AjustaBytes(e.PegaLaudo()); }},
        {"PESO", [](TParametro& p, const TExameMRPA& e) { p.AjustaDouble(e.PegaPeso()); }},
        {"ALTURA", [](TParametro& p, const TExameMRPA& e) { p.AjustaDouble(e.PegaAltura()); }},
        {"IMC", [](TParametro& p, const TExameMRPA& e) { p.AjustaDouble(e.PegaIMC()); }},
        {"MAIORFCDOEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaMaiorFCDoExame()); }},
        {"MENORFCDOEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaMenorFCDoExame()); }},
        {"MENORMAPDOEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaMenorMAPDoExame()); }},
        {"MAIORMAPDOEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaMaiorMAPDoExame()); }},
        {"MAIORPASDOEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaMaiorPASDoExame()); }},
        {"MENORPASDOEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaMenorPASDoExame()); }},
        {"MAIORPADDOEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaMaiorPADDoExame()); }},
        {"MENORPADDOEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaMenorPADDoExame()); }},
        {"TEMPOMONITORIZACAO", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaTempoMonitorizacao()); }},
        {"HORAINICIALMONITORIZACAO",
         [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaHoraInicialMonitorizacao()); }},
        {"MOSTRAMEDIDAS", [](TParametro& p, const TExameMRPA& e) { p.AjustaBool(e.PegaMostraMedidas()); }},
        {"PRESSAOMAXIMA", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaPressaoMaxima()); }},
        {"TIPOMANGUITO", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaTipoManguito()); }},
        {"TIPOEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaTipoExame()); }},
        {"TOTALMEDIDAS", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaTotalMedidas()); }},
        {"TOTALMEDIDASVALIDAS", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaTotalMedidasValidas()); }},
        {"TOTALMEDIDASINVALIDAS",
         [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaTotalMedidasInvalidas()); }},
        {"PERCENTUALMEDIDASVALIDAS",
         [](TParametro& p, const TExameMRPA& e) { p.AjustaDouble(e.PegaPercentualMedidasValidas()); }},
        {"HORAMAIORFCEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaDataHora(e.PegaHoraMaiorFCExame()); }},
        {"HORAMENORFCEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaDataHora(e.PegaHoraMenorFCExame()); }},
        {"HORAMAIORPASEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaDataHora(e.PegaHoraMaiorPASExame()); }},
        {"HORAMENORPASEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaDataHora(e.PegaHoraMenorPASExame()); }},
        {"HORAMAIORPADEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaDataHora(e.PegaHoraMaiorPADExame()); }},
        {"HORAMENORPADEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaDataHora(e.PegaHoraMenorPADExame()); }},
        {"HORAMAIORMAPEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaDataHora(e.PegaHoraMaiorMAPExame()); }},
        {"HORAMENORMAPEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaDataHora(e.PegaHoraMenorMAPExame()); }},
        {"DCM_PATIENTID", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaDcmPatientId()); }},
        {"DCM_ACCESSIONNUMBER", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaDcmAccessionNumber()); }},
        {"DCM_PATIENTNAME", [](TParametro& p, const TExameMRPA& e) { AjustaParametroNomeDicom(p, e.PegaDcmPatientName()); }},
        {"DCM_STUDYINSTANCEUID", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaDcmStudyInstanceUID()); }},
        {"DCM_EXAMEDICOM", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaDcmExameDicom()); }},
        {"DCM_STATUSEXAME", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaDcmStatusExame()); }},
        {"DCM_REQPROCDESC", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaDcmReqProcDesc()); }},
        {"DCM_PATIENT_SIZE", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaDcmPatientSize()); }},
        {"DCM_PATIENT_WEIGHT", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaDcmPatientWeight()); }},
        {"DCM_MODALITY", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaDcmModality()); }},
        {"DESCENSOPAS", [](TParametro& p, const TExameMRPA& e) { p.AjustaDouble(e.PegaDescensoPAS()); }},
        {"DESCENSOPAD", [](TParametro& p, const TExameMRPA& e) { p.AjustaDouble(e.PegaDescensoPAD()); }},
        {"DESCENSOPAM", [](TParametro& p, const TExameMRPA& e) { p.AjustaDouble(e.PegaDescensoPAM()); }},
        {"DESCENSOFC", [](TParametro& p, const TExameMRPA& e) { p.AjustaDouble(e.PegaDescensoFC()); }},
        {"ASCENSAOPAS", [](TParametro& p, const TExameMRPA& e) { p.AjustaDouble(e.PegaAscensaoPAS()); }},
        {"HIPERTENSOPRIMARIO", [](TParametro& p, const TExameMRPA& e) { p.AjustaInteiro(e.PegaHipertensoPrimario()); }},
        {"GRAVADOR", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaGravador()); }},
        {"FIRMWARE", [](TParametro& p, const TExameMRPA& e) { Texto(p, e.PegaFirmware()); }},
    };
    return colunas;
}

const QString& SqlInsercao()
{
    // The lambda runs once and its text is reused by every later insert.
    static const QString sql = [] {
        QStringList nomes, params;
        for (const TColuna& c : Colunas()) {
            nomes << QString::fromLatin1(c.nome);
            // Name and parameter are added in the same pass, which keeps both lists in step: the
            // text becomes (ID, IDINTEGRADOR, ...) VALUES (:ID, :IDINTEGRADOR, ...).
            params << u':' + QString::fromLatin1(c.nome);
        }
        return QStringLiteral("INSERT INTO EXAMES(") + nomes.join(QStringLiteral(", ")) + QStringLiteral(")\nVALUES (") +
               params.join(QStringLiteral(", ")) + u')';
    }();
    return sql;
}

// Builds the update from the same list as the insert, so its parameters are filled by the same
// loop in GravaLinha.
const QString& SqlAtualizacao()
{
    static const QString sql = [] {
        QStringList atribuicoes;
        for (const TColuna& c : Colunas()) {
            const QString nome = QString::fromLatin1(c.nome);
            // ID only selects the row, and leaving IDPACIENTE out means that an update cannot move
            // an exam to another patient.
            if (nome != QLatin1String("ID") && nome != QLatin1String("IDPACIENTE"))
                atribuicoes << nome + QStringLiteral("=:") + nome;
        }
        // The sent flags are not in the shared list, so an insert does not mention them and
        // GravaLinha has to fill these two parameters by hand.
        atribuicoes << QStringLiteral("EXAME_ENVIADO=:EXAME_ENVIADO") << QStringLiteral("LAUDO_ENVIADO=:LAUDO_ENVIADO");
        return QStringLiteral("UPDATE EXAMES SET ") + atribuicoes.join(QStringLiteral(", ")) +
               QStringLiteral("\nWHERE ID=:ID");
    }();
    return sql;
}

// Reads a column by name and narrows the double to the float that the exam keeps; the three
// helpers below do the same job for integers, texts and dates.
float Simples(const db::TRegistro& r, const char* c) { return float(r.Campo(QString::fromLatin1(c)).ComoDouble()); }
int Inteiro(const db::TRegistro& r, const char* c) { return int(r.Campo(QString::fromLatin1(c)).ComoInteiro()); }
QString Txt(const db::TRegistro& r, const char* c) { return r.Campo(QString::fromLatin1(c)).ComoTexto(); }
TDateTime Data(const db::TRegistro& r, const char* c) { return r.Campo(QString::fromLatin1(c)).ComoDataHora(); }

} // namespace

void TExameMRPAPersistente::LeColunas(const db::TRegistro& r, bool doDataSet)
{
    TExameMRPA& e = *m_exameMRPA;
    // Can be null. Protocol and responsible user are then left null, and such an exam can be read
    // but not saved, as GravaLinha refuses it.
    TConfiguracao* cfg = ConfiguracaoAtual();
    e.AjustaIdIntegrador(Inteiro(r, "IDINTEGRADOR"));
    // A lambda because it runs at one of two points, before or after the dates, depending on the
    // path.
    auto protocolo = [&] {
        // Attached as stored: no period rebuild, no change of the end.
        e.AtribuiProtocolo(cfg ? cfg->PegaProtocoloPorId(Inteiro(r, "IDPROTOCOLO")) : nullptr);
    };
    // On this path the stored protocol is already attached when the dates are set; on the other
    // one the dates meet whatever protocol the exam had before. Keep this in mind when a date
    // setter starts to use the protocol.
    if (!doDataSet)
        protocolo();
    e.AjustaDataExame(Data(r, "DATAEXAME"));
    // Must stay after the start date, so that the stored end has the last word.
    e.AjustaDataFinalExame(Data(r, "DATAFINALEXAME"));
    if (doDataSet)
        protocolo();
    e.AjustaResponsavel(cfg ? cfg->PegaUsuarioPorId(Inteiro(r, "IDRESPONSAVEL")) : nullptr);
    e.AjustaPeso(Simples(r, "PESO"));
    e.AjustaAltura(Simples(r, "ALTURA"));
    e.AjustaIMC(Simples(r, "IMC"));
    e.AjustaIndicacao(Txt(r, "INDICACAO"));
    e.AjustaMedicamentosEmUso(Txt(r, "MEDICAMENTOSEMUSO"));
    e.AjustaMedicoSolicitante(Txt(r, "MEDICOSOLICITANTE"));
    e.AjustaConvenio(Txt(r, "CONVENIO"));
    e.AjustaObsExame(Txt(r, "OBSEXAME"));
    e.AjustaObsPaciente(Txt(r, "OBSPACIENTE"));
    e.AjustaStatusExame(Inteiro(r, "STATUSEXAME"));
    e.AjustaMaiorFCDoExame(Inteiro(r, "MAIORFCDOEXAME"));
    e.AjustaMenorFCDoExame(Inteiro(r, "MENORFCDOEXAME"));
    e.AjustaMaiorPASDoExame(Inteiro(r, "MAIORPASDOEXAME"));
    e.AjustaMenorPASDoExame(Inteiro(r, "MENORPASDOEXAME"));
    e.AjustaMaiorPADDoExame(Inteiro(r, "MAIORPADDOEXAME"));
    e.AjustaMenorPADDoExame(Inteiro(r, "MENORPADDOEXAME"));
    e.AjustaMaiorMAPDoExame(Inteiro(r, "MAIORMAPDOEXAME"));
    e.AjustaMenorMAPDoExame(Inteiro(r, "MENORMAPDOEXAME"));
    e.AjustaHoraMaiorFCExame(Data(r, "HORAMAIORFCEXAME"));
    e.AjustaHoraMenorFCExame(Data(r, "HORAMENORFCEXAME"));
    e.AjustaHoraMaiorPASExame(Data(r, "HORAMAIORPASEXAME"));
    e.AjustaHoraMenorPASExame(Data(r, "HORAMENORPASEXAME"));
    e.AjustaHoraMaiorPADExame(Data(r, "HORAMAIORPADEXAME"));
    e.AjustaHoraMenorPADExame(Data(r, "HORAMENORPADEXAME"));
    e.AjustaHoraMaiorMAPExame(Data(r, "HORAMAIORMAPEXAME"));
    e.AjustaHoraMenorMAPExame(Data(r, "HORAMENORMAPEXAME"));
    e.AjustaHipertensoPrimario(Inteiro(r, "HIPERTENSOPRIMARIO"));
    e.AjustaTempoMonitorizacao(Inteiro(r, "TEMPOMONITORIZACAO"));
    e.AjustaHoraInicialMonitorizacao(Txt(r, "HORAINICIALMONITORIZACAO"));
    e.AjustaNomeParaExportacao(Txt(r, "NOMEPARAEXPORTACAO"));
    // Flags are stored as numbers, and whatever is not 0 counts as true.
    e.AjustaMostraMedidas(Inteiro(r, "MOSTRAMEDIDAS") != 0);
    e.AjustaPressaoMaxima(Inteiro(r, "PRESSAOMAXIMA"));
    e.AjustaTipoManguito(Inteiro(r, "TIPOMANGUITO"));
    e.AjustaTipoExame(Inteiro(r, "TIPOEXAME"));
    // Only the identifier is read; the patient object is not fetched here. The insert falls back
    // on this value when there is no object.
    e.AjustaIdPaciente(Inteiro(r, "IDPACIENTE"));
    auto enviados = [&] {
        e.AjustaExameEnviado(Inteiro(r, "EXAME_ENVIADO") != 0);
        e.AjustaLaudoEnviado(Inteiro(r, "LAUDO_ENVIADO") != 0);
    };
    auto dicom = [&] {
        e.AjustaDcmPatientId(Txt(r, "DCM_PATIENTID"));
        e.AjustaDcmAccessionNumber(Txt(r, "DCM_ACCESSIONNUMBER"));
        // The name does not go through Txt like its neighbours: NomeDicomDoCampo is the
        // counterpart of AjustaParametroNomeDicom in the column list, so a change to how one
        // treats the name must be matched in the other.
        e.AjustaDcmPatientName(NomeDicomDoCampo(r.Campo(QStringLiteral("DCM_PATIENTNAME"))));
        e.AjustaDcmStudyInstanceUID(Txt(r, "DCM_STUDYINSTANCEUID"));
        e.AjustaDcmExameDicom(Inteiro(r, "DCM_EXAMEDICOM"));
        e.AjustaDcmStatusExame(Inteiro(r, "DCM_STATUSEXAME"));
        e.AjustaDcmReqProcDesc(Txt(r, "DCM_REQPROCDESC"));
        e.AjustaDcmPatientSize(Txt(r, "DCM_PATIENT_SIZE"));
        e.AjustaDcmPatientWeight(Txt(r, "DCM_PATIENT_WEIGHT"));
        e.AjustaDcmModality(Txt(r, "DCM_MODALITY"));
    };
    // Each path calls both lambdas exactly once: here together, or further down at two separate
    // points when 'doDataSet' is true.
    if (!doDataSet) {
        enviados();
        dicom();
    }
    e.AjustaTotalMedidas(Inteiro(r, "TOTALMEDIDAS"));
    e.AjustaTotalMedidasValidas(Inteiro(r, "TOTALMEDIDASVALIDAS"));
    e.AjustaTotalMedidasInvalidas(Inteiro(r, "TOTALMEDIDASINVALIDAS"));
    e.AjustaPercentualMedidasValidas(Simples(r, "PERCENTUALMEDIDASVALIDAS"));
    if (doDataSet)
        enviados();
    e.AjustaDescensoPAS(Simples(r, "DESCENSOPAS"));
    e.AjustaDescensoPAD(Simples(r, "DESCENSOPAD"));
    e.AjustaDescensoPAM(Simples(r, "DESCENSOPAM"));
    e.AjustaDescensoFC(Simples(r, "DESCENSOFC"));
    e.AjustaAscensaoPAS(Simples(r, "ASCENSAOPAS"));
    // Read here although the save does not write it; the value in the row comes from
    // GravaDataLaudo.
    e.AjustaDataLaudo(Data(r, "DATALAUDO"));
    e.AjustaGravador(Txt(r, "GRAVADOR"));
    e.AjustaFirmware(Txt(r, "FIRMWARE"));
    if (doDataSet)
        dicom();
    // The report comes last on both paths, so AjustaLaudo runs when the other columns are already
    // in place.
    e.AjustaLaudo(r.Campo(QStringLiteral("LAUDO")).ComoBytes());
}

// Replaces the three child collections with the rows stored for the exam's current ID, so AjustaID
// must have run first.
void TExameMRPAPersistente::CarregaFilhos()
{
    TExameMRPA& e = *m_exameMRPA;
    db::TConexao& c = pDataModule->pSQLConnection;
    // Children of a previous load are freed, never put in the removed tail,
    // where a save would delete the rows just read.
    auto carrega = [&](TColecaoDeObjetosPersistentes& colecao, const QString& sql, auto cria) {
        // The items are deleted before Esvazia, while the collection can still reach them.
        // Pointers to readings, periods or hourly means obtained earlier are invalid from here on.
        for (int i = 0; i < colecao.PegaQuantidadeTotal(); ++i)
            delete colecao.PegaItem(i);
        colecao.Esvazia();
        TConsulta q(c, sql);
        q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(e.PegaID());
        q.Abre();
        for (; !q.Eof(); q.Proximo()) {
            TObjetoPersistente* filho = cria();
            // The child joins the collection before it is filled, so if reading its row fails the
            // collection still holds it and the next load frees it.
            colecao.Adiciona(filho);
            filho->RecuperaDoDataSet(q);
        }
    };
    // Readings arrive in time order, whatever order they were inserted in.
    carrega(e.PegaMedidas(), QStringLiteral("SELECT * FROM MEDIDAS WHERE IDEXAME=:IDEXAME ORDER BY DATAHORA"),
            [&] { return new TMedida(&e); });
    // Periods come in the order of their identifiers, not of their starting hours.
    carrega(e.PegaPeriodos(), QStringLiteral("SELECT * FROM ESTATISTICAS WHERE IDEXAME=:IDEXAME ORDER BY ID"),
            [&] { return new TMediaMedidas(&e); });
    // Ordered by day, so element i is day i as the charts expect.
    carrega(e.PegaMediasHorarias(),
            QStringLiteral("SELECT * FROM MEDIAHORARIA WHERE IDEXAME=:IDEXAME ORDER BY DIA, ID"),
            [&] { return new TMediaHoraria(&e); });
    // The previous selection pointed at a period deleted above, so it must not survive the load.
    e.AjustaPeriodoSelecionado(nullptr);
}

void TExameMRPAPersistente::Carrega(int id)
{
    // The text is the start of the message shown when the load fails.
    ExecutaCarga(*m_exameMRPA, QStringLiteral("Erro ao ler os dados do exame: "), [&] {
        TConsulta q(pDataModule->pSQLConnection, QStringLiteral("SELECT * FROM EXAMES WHERE ID = :ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Abre();
        // Leaves before anything is assigned, so a missing row does not leave the exam half
        // changed. The caller gets no error and can tell by the ID.
        if (q.Eof())
            return;
        // Set before the children are loaded, because their queries take the exam's ID from the
        // object.
        AjustaID(id);
        LeColunas(q, false);
        CarregaFilhos();
    });
}

// Fills the exam from a row the caller already has, which saves the query on EXAMES. The children
// still cost three queries for each exam: a list of 50 exams filled this way runs 150.
void TExameMRPAPersistente::CarregaDoDataSet(const db::TRegistro& registro)
{
    AjustaID(int(registro.Campo(QStringLiteral("ID")).ComoInteiro()));
    LeColunas(registro, true);
    CarregaFilhos();
}

// The 0 is a filler: an insert ignores the argument and takes its identifier from PegaProximoID.
void TExameMRPAPersistente::Insere() { GravaLinha(true, 0); }

void TExameMRPAPersistente::Atualiza(int id) { GravaLinha(false, id); }

// Saves the row and all the children in one operation, for new and existing exams alike. The
// checks at the top run outside the operation, so an exam that lacks a required link is refused
// before the database is touched.
void TExameMRPAPersistente::GravaLinha(bool insere, int id)
{
    TExameMRPA& e = *m_exameMRPA;
    const QString prefixo = insere ? QStringLiteral("Erro ao salvar os dados do exame: ")
                                   : QStringLiteral("Erro ao atualizar os dados do exame: ");
    // The rows need these identifiers; refuse before anything is written.
    ConfereExameGravavel(e, prefixo);
    // The column list calls PegaID on the responsible user and on the protocol without a test, so
    // these two checks are what keeps a null pointer from being followed.
    if (!e.PegaResponsavel())
        throw EErroExame(prefixo + QStringLiteral("o exame não tem um responsável."));
    if (!e.PegaProtocolo())
        throw EErroExame(prefixo + QStringLiteral("o exame não tem um protocolo."));
    // Either the object or the identifier is enough: an IdPaciente of 7 without an object passes,
    // while 0 without an object is refused. An update skips the check because it does not write
    // IDPACIENTE.
    if (insere && !e.PegaPaciente() && e.PegaIdPaciente() == 0)
        throw EErroExame(prefixo + QStringLiteral("o exame não tem um paciente."));

    // The operation is handed the exam itself and, in the next lines, its readings, periods and
    // hourly means: every object this save may change.
    TOperacaoDeExame op{prefixo, {&e}, {}};
    JuntaItens(e.PegaMedidas(), op.objetos);
    JuntaItens(e.PegaPeriodos(), op.objetos);
    JuntaItens(e.PegaMediasHorarias(), op.objetos);
    // States how many new identifiers each table will need, and only children not yet stored
    // count. Inserting an exam with 70 new readings, 5 periods and 2 hourly means asks for 1, 70,
    // 5 and 2; updating one that gained 3 readings asks for 0, 3, 0 and 0.
    op.reservas = {{QStringLiteral("EXAMES"), insere ? 1 : 0},
                   {QStringLiteral("MEDIDAS"), ContaNovos(e.PegaMedidas())},
                   {QStringLiteral("ESTATISTICAS"), ContaNovos(e.PegaPeriodos())},
                   {QStringLiteral("MEDIAHORARIA"), ContaNovos(e.PegaMediasHorarias())}};
    op.Executa([&] {
        const QString deQuem = QStringLiteral("do exame");
        // Runs ahead of the SQL, so if a text is rejected no row of this exam has been written.
        // Each entry joins the value, its column and the label that a person reads in a message.
        entidades::ConfereTextos(QStringLiteral("EXAMES"),
                                 {{e.PegaMedicoSolicitante(), "MEDICOSOLICITANTE", "Médico solicitante"},
                                  {e.PegaConvenio(), "CONVENIO", "Convênio"},
                                  {e.PegaHoraInicialMonitorizacao(), "HORAINICIALMONITORIZACAO",
                                   "Hora inicial da monitorização"},
                                  {e.PegaGravador(), "GRAVADOR", "Gravador"},
                                  {e.PegaFirmware(), "FIRMWARE", "Firmware"},
                                  {e.PegaIndicacao(), "INDICACAO", "Indicação"},
                                  {e.PegaMedicamentosEmUso(), "MEDICAMENTOSEMUSO", "Medicamentos em uso"},
                                  {e.PegaObsPaciente(), "OBSPACIENTE", "Observações do paciente"},
                                  {e.PegaObsExame(), "OBSEXAME", "Observações do exame"}},
                                 deQuem);
        // The new ID has to be in place before the loop, because the ID entry of the column list
        // reads it from the exam, and before the children are saved.
        if (insere)
            AjustaID(PegaProximoID(QStringLiteral("EXAMES")));
        TConsulta q(pDataModule->pSQLConnection, insere ? SqlInsercao() : SqlAtualizacao());
        for (const TColuna& c : Colunas()) {
            const QString nome = QString::fromLatin1(c.nome);
            // The update text has no :IDPACIENTE, so there is no parameter to fill. ID is not
            // skipped, since the WHERE clause uses it.
            if (!insere && nome == QLatin1String("IDPACIENTE"))
                continue;
            c.grava(q.Param(nome), e);
        }
        if (!insere) {
            // Replaces the value the loop has just put in :ID: the row to change is the one the
            // caller named, not the one the object carries.
            q.Param(QStringLiteral("ID")).AjustaInteiro(id);
            q.Param(QStringLiteral("EXAME_ENVIADO")).AjustaBool(e.PegaExameEnviado());
            q.Param(QStringLiteral("LAUDO_ENVIADO")).AjustaBool(e.PegaLaudoEnviado());
        }
        // The number of rows matched is the only sign that the exam still exists, as an update
        // that finds no row is not an error in SQL.
        const int linhas = q.Executa();
        // Without this, an exam deleted in the meantime would have its children written with no
        // exam row to belong to. Throwing here stops the operation before they are saved.
        if (!insere && linhas == 0)
            throw db::EBancoDeDados(QStringLiteral("o exame não existe mais na base de dados."));
        // The children come after the exam's row, once it exists and its ID is final.
        e.PegaMedidas().Grava();
        e.PegaPeriodos().Grava();
        e.PegaMediasHorarias().Grava();
    });
}

// Works on the stored rows only; the exam in memory and its collections stay as they are.
void TExameMRPAPersistente::Exclui(int id)
{
    // Both lists are empty because a deletion changes no object and takes no new identifier.
    TOperacaoDeExame op{QStringLiteral("Erro ao excluir o exame: "), {}, {}};
    op.Executa([&] {
        // Through the IDEXAME indexes: the cost is the exam's own rows, not
        // every reading stored.
        for (const char* sql : {"DELETE FROM MEDIAHORARIA WHERE IDEXAME=:IDEXAME",
                                "DELETE FROM ESTATISTICAS WHERE IDEXAME=:IDEXAME",
                                "DELETE FROM MEDIDAS WHERE IDEXAME=:IDEXAME"}) {
            // The three child tables are cleared first and the exam's row goes last, so at no
            // point does a child row refer to an exam already deleted.
            TConsulta q(pDataModule->pSQLConnection, QString::fromLatin1(sql));
            q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(id);
            q.Executa();
        }
        TConsulta q(pDataModule->pSQLConnection, QStringLiteral("DELETE FROM EXAMES WHERE ID=:ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        // The row count is not looked at, so deleting an exam that is already gone ends quietly,
        // unlike an update.
        q.Executa();
    });
}

// TExameMRPA declares a GravaDataLaudo() without arguments that hides this one, so a call with an
// id on a TExameMRPA must name this class. Only the row changes here; the date held in memory is
// left to the caller.
void TExameMRPAPersistente::GravaDataLaudo(int id)
{
    TOperacaoDeExame op{QStringLiteral("erro alterando data do laudo; "), {}, {}};
    op.Executa([&] {
        const TDateTime agora = datahora::Agora();
        // Touches this single column, so unsaved edits of the exam are not written along with the
        // date.
        TConsulta q(pDataModule->pSQLConnection, QStringLiteral("UPDATE EXAMES SET DATALAUDO=:DATALAUDO WHERE ID=:ID"));
        // A TDateTime counts days, so times 1440 gives minutes and floor drops the seconds:
        // 14:30:45 is 870.75 minutes into the day and becomes 870, or 14:30. The 1e-7 (6
        // microseconds) absorbs rounding: a whole minute that comes out as 869.99999999 would
        // otherwise fall back to 14:29.
        q.Param(QStringLiteral("DATALAUDO")).AjustaDataHora(std::floor(agora * 1440.0 + 1e-7) / 1440.0);
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Executa();
    });
}
