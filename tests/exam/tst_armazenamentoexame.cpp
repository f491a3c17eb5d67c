/*
 * Saves, reloads, updates and deletes exams of the three kinds against a test database, and
 * compares what the objects hold with what the tables hold. Before each test init() builds a fresh
 * database with a user and a patient, and NovoExame() gives an unsaved ambulatory exam tied to
 * them; Carrega() reads a stored exam into a second object, so that the comparison goes through
 * the database. Failures are provoked by damaged blobs, over-long texts, missing references or a
 * missing row, and ErroDe() turns the exception into text to compare. The last test starts two
 * station processes on one file and cross-checks the identifiers they print.
 */
#include "processofilho.h"
#include "relogioteste.h"
#include "../store/ambienteentidades.h"
#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "exam/exclusaoexames.h"
#include "store/medida.h"
#include "exam/operacaoexame.h"
#include "store/paciente.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <QTest>

namespace {

// The day number and the fraction of the day are added, so times on successive days sort and
// subtract as plain numbers: Em(11, 2, 0) comes 11 h 25 min after Em(10, 14, 35).
TDateTime Em(int dia, int hora, int minuto)
{
    return datahora::CodificaData(2026, 12, dia) + datahora::CodificaHora(hora, minuto);
}

// A band blob: 11 little-endian floats, the first one 'primeira'.
QByteArray Faixas(float primeira, int quantidade = 11)
{
    // The default gives 11 * 4 = 44 bytes; 12 gives a blob of 48 bytes that is wrong only in its
    // length. quantidade must be at least 1, as the first four bytes are written below.
    QByteArray r(quantidade * 4, '\0');
    quint32 bits;
    // The float's bits are copied into an integer because the byte order is set on the integer;
    // NaN and infinity pass through unchanged.
    std::memcpy(&bits, &primeira, 4);
    qToLittleEndian<quint32>(bits, r.data());
    return r;
}

// An hourly blob: 24 little-endian integers, the first one 'primeiro'.
QByteArray Horas(qint32 primeiro, int quantidade = 24)
{
    // The default gives 24 * 4 = 96 bytes, one integer an hour; 25 gives 100. The hours after the
    // first stay at zero.
    QByteArray r(quantidade * 4, '\0');
    qToLittleEndian<qint32>(primeiro, r.data());
    return r;
}

// Runs f and gives back the text of the exception it threw, or an empty string if it ended
// normally, so tests can check for success and for a message alike. The text is read as UTF-8,
// which keeps the accents the tests look for.
QString ErroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        // An exception not derived from std::exception is not caught here and goes on to the test
        // framework.
        return QString::fromStdString(e.what());
    }
    return QString();
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and around each row of its data
// table, so no test sees the rows another one saved. A slot ending in _data fills the table for
// the slot of the same name.
class TstArmazenamentoExame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idaEVolta();
    void vetoresLittleEndian();
    void gravadoSemMudancaNaoEscreve();
    void falhaNoMeioDesfazTudo();
    void atualizacaoSemLinha();
    void juntaTransacaoAberta();
    void recusaSemResponsavelOuProtocolo();
    void blobCurtoFalhaACarga();
    void excluiComFilhos();
    void dataDoLaudo();
    void itbIdaEVolta();
    void afrIdaEVolta();
    void itbSemResponsavel();
    void excluiPacienteComExames();
    void valorDanificadoRecusaACarga_data();
    void valorDanificadoRecusaACarga();
    void excluiFilhosPeloIndice_data();
    void excluiFilhosPeloIndice();
    void medicoSolicitanteNaLarguraDaColuna_data();
    void medicoSolicitanteNaLarguraDaColuna();
    void nomeDicomComoVeio_data();
    void nomeDicomComoVeio();
    void confirmacoesPorGravacao_data();
    void confirmacoesPorGravacao();
    void duasEstacoesNaoRepetemIdentificadores();

private:
    // Both helpers hand the exam over to the caller; the exam points to m_paciente and m_usuario
    // and must not be used after cleanup().
    std::unique_ptr<TExameMRPA> NovoExame();
    std::unique_ptr<TExameMRPA> Carrega(int id);

    // Declared before the patient so that it is destroyed after it, the same order cleanup()
    // follows.
    std::unique_ptr<TAmbienteEntidades> m_amb;
    std::unique_ptr<TPaciente> m_paciente;
    // Not deleted by the tests: init() passes it to the configuration's user list and sets the
    // pointer anew for each test.
    TUsuario* m_usuario = nullptr;
};

// The order matters: the database comes first, then the lists, then the user and the patient,
// which are saved so that they have identifiers before an exam refers to them.
void TstArmazenamentoExame::init()
{
    m_amb = std::make_unique<TAmbienteEntidades>();
    m_amb->CarregaListas();
    m_usuario = new TUsuario;
    m_usuario->AjustaNome(QStringLiteral("Dra. Ana"));
    m_usuario->AjustaIdent(QStringLiteral("ana"));
    m_usuario->Grava();
    // The loaded exams are expected to return this very object as their responsible user, so it
    // has to be in the list and not only in the table.
    m_amb->Config()->Usuarios.Adiciona(m_usuario);
    m_paciente = std::make_unique<TPaciente>();
    m_paciente->AjustaNome(QStringLiteral("José da Silva"));
    m_paciente->AjustaSexo(QStringLiteral("M"));
    m_paciente->AjustaDataNascimento(datahora::CodificaData(1960, 5, 1));
    m_paciente->Grava();
}

void TstArmazenamentoExame::cleanup()
{
    // The patient goes while the environment it was saved in still exists.
    m_paciente.reset();
    m_amb.reset();
}

// Two readings fall on the 10th, both in hour 14, and one on the 11th at 02:00. Tests rely on
// this: 3 reading rows, 2 hourly rows (one a day) and a systolic mean of two values at hour 14.
// Changing the readings changes those expected numbers.
std::unique_ptr<TExameMRPA> TstArmazenamentoExame::NovoExame()
{
    auto e = std::make_unique<TExameMRPA>();
    e->AjustaPaciente(m_paciente.get());
    e->AjustaResponsavel(m_usuario);
    e->AjustaDataExame(Em(10, 14, 0));
    // Protocol 2 comes from the lists that init() loaded, and idaEVolta() expects the reloaded
    // exam to give the same protocol object.
    e->AjustaProtocolo(m_amb->Config()->PegaProtocoloPorId(2));
    e->AjustaIndicacao(QStringLiteral("Hipertensão? Avaliação"));
    e->AjustaMedicoSolicitante(QStringLiteral("Dr. João"));
    // The length is given because the report holds a zero byte: 18 characters of text, the zero
    // and "fim" make 22. Without the length the array would stop at the zero, and a store that
    // cuts the report there would go unnoticed.
    e->AjustaLaudo(QByteArray("{\\rtf1 laudo \\'e7}\0fim", 22));
    e->AjustaPeso(72.13f);
    e->AjustaDcmStudyInstanceUID(QStringLiteral("2.25.1234"));
    e->AjustaGravador(QStringLiteral("0123456"));
    // A pattern that changes from byte to byte, so a shifted, cut or converted waveform differs
    // from the original. Only the first reading carries one.
    QByteArray onda(3088, '\0');
    for (int i = 0; i < onda.size(); ++i)
        onda[i] = char(i * 7);
    // The first number is the systolic value. Among the flags, the second marks an office reading
    // and the third an arrhythmia; the next two readings set one of them each.
    e->AdicionaMedida(Em(10, 14, 5), 121, 81, 70, 94, 40, false, false, false, true, QString(), QStringLiteral("M"), onda);
    e->AdicionaMedida(Em(10, 14, 35), 124, 82, 72, 96, 42, false, true, false, true, QString(), QStringLiteral("M"));
    e->AdicionaMedida(Em(11, 2, 0), 110, 70, 60, 83, 40, false, false, true, true, QString(), QStringLiteral("M"));
    // Builds the periods and hourly means from the readings, so it has to follow the last
    // AdicionaMedida().
    e->Recalcula();
    return e;
}

std::unique_ptr<TExameMRPA> TstArmazenamentoExame::Carrega(int id)
{
    auto e = std::make_unique<TExameMRPA>();
    e->Recupera(id);
    return e;
}

// The exam is saved from one object and read into another, and the two are compared field by
// field, then child by child in the same order.
void TstArmazenamentoExame::idaEVolta()
{
    auto e = NovoExame();
    e->Grava();
    QVERIFY(e->PegaID() > 0);
    QCOMPARE(e->PegaEstado(), TObjetoPersistente::Gravado);
    auto l = Carrega(e->PegaID());
    QCOMPARE(l->PegaEstado(), TObjetoPersistente::Gravado);
    QCOMPARE(l->PegaIdPaciente(), m_paciente->PegaID());
    // Compares pointers: the loaded exam must find the user in the configuration's list, not make
    // a copy.
    QCOMPARE(l->PegaResponsavel(), m_usuario);
    QCOMPARE(l->PegaProtocolo(), e->PegaProtocolo());
    QCOMPARE(l->PegaTipoExame(), e->PegaTipoExame());
    QCOMPARE(l->PegaDataExame(), e->PegaDataExame());
    QCOMPARE(l->PegaDataFinalExame(), e->PegaDataFinalExame());
    QCOMPARE(l->PegaIndicacao(), e->PegaIndicacao());
    QCOMPARE(l->PegaMedicoSolicitante(), e->PegaMedicoSolicitante());
    QCOMPARE(l->PegaLaudo(), e->PegaLaudo());
    QCOMPARE(l->PegaPeso(), 72.13f);
    QCOMPARE(l->PegaDcmStudyInstanceUID(), e->PegaDcmStudyInstanceUID());
    QCOMPARE(l->PegaGravador(), e->PegaGravador());
    QCOMPARE(l->PegaObsExame(), e->PegaObsExame());
    QCOMPARE(l->PegaTempoMonitorizacao(), e->PegaTempoMonitorizacao());
    QCOMPARE(l->PegaMaiorPASDoExame(), 124);
    QCOMPARE(l->PegaHoraMaiorPASExame(), e->PegaHoraMaiorPASExame());
    QCOMPARE(l->PegaDescensoPAS(), e->PegaDescensoPAS());
    QCOMPARE(l->PegaAscensaoPAS(), e->PegaAscensaoPAS());
    QCOMPARE(l->PegaTotalMedidas(), 3);
    QCOMPARE(l->PegaPercentualMedidasValidas(), e->PegaPercentualMedidasValidas());
    // NovoExame() never sets this field, and an exam without a value for it is read back as -1.
    QCOMPARE(l->PegaHipertensoPrimario(), -1);
    // Children, in order, with their values.
    QCOMPARE(l->PegaMedidas().PegaQuantidade(), 3);
    // The pointers are dereferenced so that the waveforms' bytes are compared, not their
    // addresses.
    QCOMPARE(*l->PegaMedida(0)->PegaFormaDeOnda(), *e->PegaMedida(0)->PegaFormaDeOnda());
    QVERIFY(l->PegaMedida(1)->PegaConsultorio());
    QVERIFY(l->PegaMedida(2)->PegaArritmia());
    QCOMPARE(l->PegaPeriodos().PegaQuantidade(), e->PegaPeriodos().PegaQuantidade());
    // Count first, then index: the comparison above ensures that every index is valid in the
    // loaded exam too.
    for (int i = 0; i < e->PegaPeriodos().PegaQuantidade(); ++i) {
        const TMediaMedidas* a = e->PegaPeriodo(i);
        const TMediaMedidas* b = l->PegaPeriodo(i);
        QCOMPARE(b->PegaNome(), a->PegaNome());
        QCOMPARE(b->PegaTipoPeriodo(), a->PegaTipoPeriodo());
        QCOMPARE(b->PegaNroDeMedidas(), a->PegaNroDeMedidas());
        QCOMPARE(b->PegaMediaPAS(), a->PegaMediaPAS());
        QCOMPARE(b->PegaCargaPAS(), a->PegaCargaPAS());
        QCOMPARE(b->PegaHoraMaiorPAS(), a->PegaHoraMaiorPAS());
        QCOMPARE(b->PegaPASPorFaixas(), a->PegaPASPorFaixas());
        QCOMPARE(b->PegaFCPorFaixas(), a->PegaFCPorFaixas());
        QCOMPARE(b->PegaIntervalo(), a->PegaIntervalo());
        QCOMPARE(b->PegaMaiorLimitePAS(), a->PegaMaiorLimitePAS());
    }
    // One row a day: the 10th and the 11th.
    QCOMPARE(l->PegaMediasHorarias().PegaQuantidade(), 2);
    QCOMPARE(l->PegaMediaHoraria(0)->PegaDia(), datahora::CodificaData(2026, 12, 10));
    // The readings at 14:05 and 14:35 have systolic values 121 and 124; their mean of 122.5 is
    // kept as 122.
    QCOMPARE(l->PegaMediaHoraria(0)->PegaMediaPAS(14), 122);
    QCOMPARE(l->PegaMediaHoraria(1)->PegaNroMedidasVetor(), e->PegaMediaHoraria(1)->PegaNroMedidasVetor());
    QCOMPARE(l->PegaMediaHoraria(0)->PegaClassificacoesPASVetor(), e->PegaMediaHoraria(0)->PegaClassificacoesPASVetor());
    // Sent flags are not written by the insert; the update writes them.
    l->AjustaExameEnviado(true);
    // The exam is already stored, so this save is an update; the flag is then read through a third
    // object, since l holds it in memory anyway.
    l->Grava();
    QCOMPARE(Carrega(e->PegaID())->PegaExameEnviado(), true);
}

// Reads the blob columns as raw bytes, without the exam classes, so an error made alike in writing
// and reading cannot cancel out.
void TstArmazenamentoExame::vetoresLittleEndian()
{
    auto e = NovoExame();
    e->Grava();
    db::TConsulta q(m_amb->Conexao(),
                    QStringLiteral("SELECT NROMEDIDAS, MEDIAPAS FROM MEDIAHORARIA WHERE IDEXAME=:ID ORDER BY DIA"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(e->PegaID());
    q.Abre();
    // ORDER BY DIA puts the row of the 10th first, the day with the two readings in hour 14.
    const QByteArray nro = q.Campo(QStringLiteral("NROMEDIDAS")).ComoBytes();
    const QByteArray media = q.Campo(QStringLiteral("MEDIAPAS")).ComoBytes();
    QCOMPARE(nro.size(), 96);
    // Hour 14 starts at byte 4 * 14 = 56; it holds the count 2 and, in the other vector, the mean
    // 122.
    QCOMPARE(qFromLittleEndian<qint32>(nro.constData() + 4 * 14), 2);
    QCOMPARE(qFromLittleEndian<qint32>(media.constData() + 4 * 14), 122);
    db::TConsulta f(m_amb->Conexao(),
                    QStringLiteral("SELECT PASPORFAIXAS FROM ESTATISTICAS WHERE IDEXAME=:ID AND TIPOPERIODO=-1"));
    f.Param(QStringLiteral("ID")).AjustaInteiro(e->PegaID());
    f.Abre();
    const QByteArray faixas = f.Campo(0).ComoBytes();
    // 11 bands of 4 bytes each.
    QCOMPARE(faixas.size(), 44);
    float banda4;
    // Band 4 starts at byte 16. The row with TIPOPERIODO -1 is the period the exam keeps at index
    // 0, whose band 4 is compared below.
    const quint32 bits = qFromLittleEndian<quint32>(faixas.constData() + 4 * 4);
    std::memcpy(&banda4, &bits, 4);
    QCOMPARE(banda4, e->PegaPeriodo(0)->PegaPASPorFaixas()[4]);
}

// The identifier counter of the readings tells whether a save reserved new identifiers: it must
// stand still when a freshly loaded exam is saved again.
void TstArmazenamentoExame::gravadoSemMudancaNaoEscreve()
{
    auto e = NovoExame();
    e->Grava();
    auto l = Carrega(e->PegaID());
    const int contador = m_amb->Valor(QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE='MEDIDAS'")).toInt();
    l->Grava();
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE='MEDIDAS'")).toInt(), contador);
    // A recomputation rebuilds the hourly means: old rows go, new ones come.
    l->AjustaPrecisaRecalcular(true);
    l->Recalcula();
    l->Grava();
    // Still one row a day; 4 would mean the new means were added beside the old ones.
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIAHORARIA WHERE IDEXAME=%1").arg(e->PegaID())), 2);
}

// A save that fails at one reading must leave neither rows in the tables nor identifiers or stored
// states in the objects. Otherwise a second attempt would try to update rows that do not exist.
void TstArmazenamentoExame::falhaNoMeioDesfazTudo()
{
    auto e = NovoExame();
    // The 200-character note makes the save fail: once it is replaced by "ok" below, the same exam
    // is saved.
    e->AdicionaMedida(Em(10, 15, 0), 120, 80, 70, 93, 40, false, false, false, true, QString(200, u'x'),
                      QStringLiteral("M"));
    const QString erro = ErroDe([&] { e->Grava(); });
    QVERIFY2(erro.startsWith(QStringLiteral("Erro ao salvar os dados do exame: ")), qPrintable(erro));
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES")), 0);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")), 0);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM ESTATISTICAS")), 0);
    // Zero is the identifier of an exam that was never stored; the failed save must give back the
    // one it had taken.
    QCOMPARE(e->PegaID(), 0);
    QCOMPARE(e->PegaEstadoProprio(), TObjetoPersistente::Novo);
    for (int i = 0; i < e->PegaMedidas().PegaQuantidade(); ++i)
        QCOMPARE(e->PegaMedida(i)->PegaEstadoProprio(), TObjetoPersistente::Novo);
    // Mended, the same objects save whole.
    e->PegaMedida(2)->AjustaObs(QStringLiteral("ok")); // the 15:00 reading

    e->Grava();
    // The three readings of NovoExame() and the one added here. That one falls on the 10th as
    // well, so the hourly rows remain 2.
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS WHERE IDEXAME=%1").arg(e->PegaID())), 4);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIAHORARIA WHERE IDEXAME=%1").arg(e->PegaID())), 2);
}

// The exam's row is deleted behind the object's back, so its next save is an update that reaches
// no row. This must be an error, and the new reading must not stay behind without its exam.
void TstArmazenamentoExame::atualizacaoSemLinha()
{
    auto e = NovoExame();
    e->Grava();
    m_amb->Executa(QStringLiteral("DELETE FROM EXAMES"));
    e->AdicionaMedida(Em(10, 16, 0), 120, 80, 70, 93, 40, false, false, false, true, QString(), QStringLiteral("M"));
    // Counted after the delete, so the comparison holds whatever the delete did to the readings
    // already stored.
    const int medidas = m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS"));
    const QString erro = ErroDe([&] { e->Grava(); });
    QVERIFY2(erro.startsWith(QStringLiteral("Erro ao atualizar os dados do exame: ")), qPrintable(erro));
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")), medidas); // no orphan
    // The object still counts as changed, so the reading it could not write is not taken for
    // stored.
    QCOMPARE(e->PegaEstado(), TObjetoPersistente::Modificado);
}

// A save inside a transaction the caller opened must neither commit nor roll it back. The first
// half lets the caller undo the save, the second lets it confirm one.
void TstArmazenamentoExame::juntaTransacaoAberta()
{
    db::TConexao& c = m_amb->Conexao();
    auto e = NovoExame();
    c.IniciaTransacao();
    e->Grava();
    QVERIFY(c.EmTransacao()); // joined: the owner ends it
    c.Desfaz();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES")), 0);
    // A new object, because Grava() on the first one ended normally before its row was undone.
    auto f = NovoExame();
    c.IniciaTransacao();
    f->Grava();
    c.Confirma();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES")), 1);
}

void TstArmazenamentoExame::recusaSemResponsavelOuProtocolo()
{
    auto e = NovoExame();
    e->AjustaResponsavel(nullptr);
    QVERIFY(ErroDe([&] { e->Grava(); }).contains(QStringLiteral("responsável")));
    // The user is put back first, so that the missing protocol is the only reason for the second
    // refusal.
    e->AjustaResponsavel(m_usuario);
    e->AtribuiProtocolo(nullptr);
    QVERIFY(ErroDe([&] { e->Grava(); }).contains(QStringLiteral("protocolo")));
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES")), 0);
}

void TstArmazenamentoExame::blobCurtoFalhaACarga()
{
    auto e = NovoExame();
    e->Grava();
    // There is no WHERE, so every period of the exam loses this vector, whichever is read first.
    m_amb->Executa(QStringLiteral("UPDATE ESTATISTICAS SET FCPORFAIXAS = NULL"));
    auto l = std::make_unique<TExameMRPA>();
    const QString erro = ErroDe([&] { l->Recupera(e->PegaID()); });
    QVERIFY2(erro.startsWith(QStringLiteral("Erro ao ler os dados do exame: ")), qPrintable(erro));
    // A failed load must not leave a transaction open, or later saves would join it and stay
    // unconfirmed.
    QVERIFY(!m_amb->Conexao().EmTransacao());
}

// A second exam is stored alongside, so a delete that forgets the exam's identifier and empties
// the tables is noticed.
void TstArmazenamentoExame::excluiComFilhos()
{
    auto e = NovoExame();
    e->Grava();
    auto outro = NovoExame();
    outro->Grava();
    e->Apaga();
    // Each entry ends in the column to compare, so the query only adds "=" and the identifier.
    for (const char* t : {"EXAMES WHERE ID", "MEDIDAS WHERE IDEXAME", "ESTATISTICAS WHERE IDEXAME",
                          "MEDIAHORARIA WHERE IDEXAME"})
        QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM %1=%2").arg(QLatin1String(t)).arg(e->PegaID())), 0);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS WHERE IDEXAME=%1").arg(outro->PegaID())), 3);
}

void TstArmazenamentoExame::dataDoLaudo()
{
    auto e = NovoExame();
    e->Grava();
    // Stored to the minute of the clock in use.
    TRelogioTeste relogio(QDateTime(QDate(2026, 12, 15), QTime(14, 30, 59)));
    e->GravaDataLaudo();
    const TDateTime lida = Carrega(e->PegaID())->PegaDataLaudo();
    // The clock stands at 14:30:59: the seconds are cut off, as rounding to the nearest minute
    // would give 14:31.
    QCOMPARE(datahora::ParaQDateTime(lida), QDateTime(QDate(2026, 12, 15), QTime(14, 30)));
    // The object in memory must hold the same moment as the row; both sides are rounded alike
    // before they are compared.
    QCOMPARE(datahora::Arredonda9(lida), datahora::Arredonda9(e->PegaDataLaudo()));
}

void TstArmazenamentoExame::itbIdaEVolta()
{
    TExameITB e;
    e.AjustaPaciente(m_paciente.get());
    e.AjustaResponsavel(m_usuario);
    e.AjustaDataExame(Em(12, 9, 30));
    e.AjustaConvenio(QStringLiteral("Saúde Já"));
    e.AjustaPASBraquialDireita(130);
    e.AjustaPASBraquialEsquerda(126);
    e.AjustaPASTibialDireita(120);
    e.AjustaPASTibialEsquerda(100);
    e.AjustaPASPediosaDireita(118);
    e.AjustaPASPediosaEsquerda(96);
    // The indices are computed before the save, so the stored results can be compared with those
    // of the object.
    e.CalculaITB();
    e.Grava();
    auto mapa = NovoExame(); // the kinds share one counter
    mapa->Grava();
    // The two exams lie in different tables, so equal identifiers would break no key; only this
    // comparison shows that they come from one counter.
    QVERIFY(mapa->PegaID() != e.PegaID());
    TExameITB l;
    l.Recupera(e.PegaID());
    QCOMPARE(l.PegaIdPaciente(), m_paciente->PegaID());
    QCOMPARE(l.PegaResponsavel(), m_usuario);
    QCOMPARE(l.PegaDataExame(), e.PegaDataExame());
    QCOMPARE(l.PegaConvenio(), QStringLiteral("Saúde Já"));
    QCOMPARE(l.PegaPASTibialEsquerda(), 100);
    QCOMPARE(l.PegaITBDireito(), e.PegaITBDireito());
    QCOMPARE(l.PegaITBEsquerdo(), e.PegaITBEsquerdo());
    QCOMPARE(l.PegaITBSelecionado(), e.PegaITBSelecionado());
    QCOMPARE(l.PegaTipoExame(), int(ExameITB));
    QCOMPARE(l.PegaEstado(), TObjetoPersistente::Gravado);
    l.AjustaPASPediosaEsquerda(90);
    // Saves the object that was loaded, not the one that was created, so the update depends on the
    // identifier and state the load set.
    l.Grava();
    TExameITB r;
    r.Recupera(e.PegaID());
    QCOMPARE(r.PegaPASPediosaEsquerda(), 90);
}

void TstArmazenamentoExame::afrIdaEVolta()
{
    TExameAFR e;
    e.AjustaPaciente(m_paciente.get());
    e.AjustaResponsavel(m_usuario);
    e.AjustaDataExame(Em(12, 9, 30));
    // An exam with nothing computed can be saved; it comes back with -1 for the race not chosen
    // and 0 for the classification.
    e.Grava(); // before the first computation
    TExameAFR antes;
    antes.Recupera(e.PegaID());
    QCOMPARE(antes.PegaRaca(), -1);
    QCOMPARE(antes.PegaClassificacaoMDRD(), 0);
    e.AjustaCreatinina(1.0f);
    e.AjustaRaca(0);
    e.CalculaRFG();
    // The same object is saved a second time, so the results reach the row through an update.
    e.Grava();
    TExameAFR l;
    l.Recupera(e.PegaID());
    QCOMPARE(l.PegaCreatinina(), 1.0f);
    QCOMPARE(l.PegaResultadoMDRD(), e.PegaResultadoMDRD());
    QCOMPARE(l.PegaResultadoCockroft(), e.PegaResultadoCockroft());
    QCOMPARE(l.PegaClassificacaoMDRD(), e.PegaClassificacaoMDRD());
    QCOMPARE(l.PegaTipoExame(), int(ExameAFR));
}

void TstArmazenamentoExame::itbSemResponsavel()
{
    TExameITB e;
    e.AjustaPaciente(m_paciente.get());
    QVERIFY(ErroDe([&] { e.Grava(); }).startsWith(QStringLiteral("Erro ao salvar o exame")));
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMESITB")), 0);
}

void TstArmazenamentoExame::excluiPacienteComExames()
{
    // The patient's Apaga() below is expected to remove exams of more than one kind, so this
    // registration has to come before it.
    RegistraExclusaoDeExames();
    auto a = NovoExame();
    a->Grava();
    auto b = NovoExame();
    b->Grava();
    TExameITB itb;
    itb.AjustaPaciente(m_paciente.get());
    itb.AjustaResponsavel(m_usuario);
    itb.Grava();
    m_paciente->Apaga();
    // The database holds no other patient's exams, so whole tables can be expected to be empty.
    for (const char* t : {"EXAMES", "EXAMESITB", "MEDIDAS", "ESTATISTICAS", "MEDIAHORARIA", "PACIENTES"})
        QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0);
}

// Each row names a table, one of its blob columns and the bytes to put there. The cases cover
// wrong lengths and, at the right length, values outside the accepted range.
void TstArmazenamentoExame::valorDanificadoRecusaACarga_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QByteArray>("valor");
    QTest::newRow("faixa vazia") << "ESTATISTICAS" << "FCPORFAIXAS" << QByteArray();
    // 48 bytes where 44 are expected.
    QTest::newRow("faixa longa") << "ESTATISTICAS" << "PASPORFAIXAS" << Faixas(10.0f, 12);
    // NaN is neither below 0 nor above 100 in a comparison, so a plain range check lets it
    // through; it needs a case of its own.
    QTest::newRow("faixa NaN") << "ESTATISTICAS" << "PADPORFAIXAS" << Faixas(std::nanf(""));
    QTest::newRow("faixa infinita") << "ESTATISTICAS" << "PASPORFAIXAS" << Faixas(INFINITY);
    QTest::newRow("faixa negativa") << "ESTATISTICAS" << "FCPORFAIXAS" << Faixas(-5.0f);
    QTest::newRow("faixa acima de 100%") << "ESTATISTICAS" << "FCPORFAIXAS" << Faixas(250.0f);
    QTest::newRow("media -1") << "MEDIAHORARIA" << "MEDIAPAS" << Horas(-1);
    QTest::newRow("classe 2139062143") << "MEDIAHORARIA" << "CLASSIFICACAOPAD" << Horas(2139062143);
    QTest::newRow("contagem INT_MIN") << "MEDIAHORARIA" << "NROMEDIDAS" << Horas(INT_MIN);
    // 100 bytes where 96 are expected.
    QTest::newRow("vetor horario longo") << "MEDIAHORARIA" << "MEDIAPAD" << Horas(120, 25);
    // Means and classes kept for hours without a reading.
    QTest::newRow("contagens zeradas") << "MEDIAHORARIA" << "NROMEDIDAS" << Horas(0);
}

// Saves a good exam, overwrites one column in every row of the chosen table, and expects the load
// to fail with a message that names the column. The half-read object must then refuse to be saved.
void TstArmazenamentoExame::valorDanificadoRecusaACarga()
{
    QFETCH(QString, tabela);
    QFETCH(QString, coluna);
    QFETCH(QByteArray, valor);
    auto e = NovoExame();
    e->Grava();
    {
        // The names come from the table above, never from outside.
        db::TConsulta q(m_amb->Conexao(), QStringLiteral("UPDATE %1 SET %2 = :VALOR").arg(tabela, coluna));
        q.Param(QStringLiteral("VALOR")).AjustaBytes(valor);
        q.Executa();
    }
    auto l = std::make_unique<TExameMRPA>();
    const QString erro = ErroDe([&] { l->Recupera(e->PegaID()); });
    QVERIFY2(erro.startsWith(QStringLiteral("Erro ao ler os dados do exame: ")) && erro.contains(coluna),
             qPrintable(erro));
    // What was read is part of a stored exam: no save can write it.
    const QString aoSalvar = ErroDe([&] { l->Grava(); });
    // l already carries part of the stored exam; writing it could replace good rows with
    // incomplete ones. The counts below show that the exam and its 3 readings are still there.
    QVERIFY2(aoSalvar.contains(QStringLiteral("não foi lido por inteiro")), qPrintable(aoSalvar));
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES")), 1);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")), 3);
    QVERIFY(!m_amb->Conexao().EmTransacao());
}

void TstArmazenamentoExame::excluiFilhosPeloIndice_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::newRow("medidas") << "MEDIDAS";
    QTest::newRow("estatisticas") << "ESTATISTICAS";
    QTest::newRow("medias horarias") << "MEDIAHORARIA";
}

void TstArmazenamentoExame::excluiFilhosPeloIndice()
{
    // The delete reaches the exam's children through the IDEXAME index and
    // reads no other row: its cost does not grow with the rows stored (the
    // engine counts this attachment's reads of the table).
    QFETCH(QString, tabela);
    // Adds up one read counter for the chosen table and this connection; COALESCE gives 0 when the
    // table has no statistics yet. Firebird keeps a monitoring snapshot for the length of a
    // transaction, so the values before and after must be taken in different transactions.
    auto leituras = [&](const char* coluna) {
        return m_amb->Valor(QStringLiteral(
                                "SELECT COALESCE(SUM(R.%1), 0) FROM MON$TABLE_STATS T "
                                "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
                                "JOIN MON$ATTACHMENTS A ON A.MON$STAT_ID = T.MON$STAT_ID "
                                "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = '%2'")
                                .arg(QLatin1String(coluna), tabela))
            .toLongLong();
    };
    auto e = NovoExame();
    e->Grava();
    auto outro = NovoExame();
    outro->Grava();
    // These counts read the table themselves, so they come before the starting values are taken;
    // the final counts likewise come after the differences are checked.
    const int proprias =
        m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDEXAME = %2").arg(tabela).arg(e->PegaID()));
    const int outras =
        m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDEXAME = %2").arg(tabela).arg(outro->PegaID()));
    // With no rows of its own the exam would pass without testing the delete, and without another
    // exam's rows there would be none to read needlessly.
    QVERIFY(proprias > 0 && outras > 0);
    const qint64 sequenciaisAntes = leituras("MON$RECORD_SEQ_READS");
    const qint64 indexadasAntes = leituras("MON$RECORD_IDX_READS");
    e->Apaga();
    QCOMPARE(leituras("MON$RECORD_SEQ_READS") - sequenciaisAntes, 0);
    // One indexed read for each row of the exam: for MEDIDAS that is 3, although 6 rows are
    // stored.
    QCOMPARE(leituras("MON$RECORD_IDX_READS") - indexadasAntes, qint64(proprias));
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDEXAME = %2").arg(tabela).arg(e->PegaID())),
             0);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDEXAME = %2").arg(tabela).arg(outro->PegaID())),
             outras);
}

void TstArmazenamentoExame::medicoSolicitanteNaLarguraDaColuna_data()
{
    // The width is the column's own: VARCHAR(256) in EXAMES, VARCHAR(60)
    // in EXAMESITB and EXAMESAFR.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QString>("erro"); // the end of the message; empty: saved
    // Each arg() fills the lowest-numbered place left, so the limit is given first and the length
    // second.
    const QString prefixo = QStringLiteral("O campo \"Médico solicitante\" do exame aceita no máximo %1 caracteres; "
                                           "foram informados %2.");
    // 256 and 257 stand on either side of the limit, so a check that is off by one fails in one of
    // the two rows.
    QTest::newRow("MAPA cabe") << int(ExameMAPA) << 256 << QString();
    QTest::newRow("MAPA longo") << int(ExameMAPA) << 257 << prefixo.arg(256).arg(257);
    QTest::newRow("ITB cabe") << int(ExameITB) << 60 << QString();
    QTest::newRow("ITB longo") << int(ExameITB) << 100 << prefixo.arg(60).arg(100);
    QTest::newRow("AFR longo") << int(ExameAFR) << 61 << prefixo.arg(60).arg(61);
}

void TstArmazenamentoExame::medicoSolicitanteNaLarguraDaColuna()
{
    QFETCH(int, tipo);
    QFETCH(int, tamanho);
    QFETCH(QString, erro);
    const QString medico(tamanho, u'M');
    std::unique_ptr<TExame> e;
    // The ambulatory exam needs a protocol and takes it from NovoExame(); the other kinds are
    // saved with only a patient, a responsible user and the text under test.
    if (tipo == ExameMAPA) {
        auto m = NovoExame();
        m->AjustaMedicoSolicitante(medico);
        e = std::move(m);
    } else {
        std::unique_ptr<TExame> s;
        if (tipo == ExameITB)
            s = std::make_unique<TExameITB>();
        else
            s = std::make_unique<TExameAFR>();
        s->AjustaPaciente(m_paciente.get());
        s->AjustaResponsavel(m_usuario);
        s->AjustaMedicoSolicitante(medico);
        e = std::move(s);
    }
    const QString mensagem = ErroDe([&] { e->Grava(); });
    // The && belongs to the last branch of the conditional: an empty erro demands an empty
    // message, otherwise both the start and the end of the message must match.
    QVERIFY2(erro.isEmpty() ? mensagem.isEmpty() : mensagem.startsWith(QStringLiteral("Erro ao salvar o")) &&
                                                       mensagem.endsWith(erro),
             qPrintable(mensagem));
    // A refused exam stays new, so it can be corrected and saved again.
    QCOMPARE(e->PegaEstado(), erro.isEmpty() ? TObjetoPersistente::Gravado : TObjetoPersistente::Novo);
}

void TstArmazenamentoExame::nomeDicomComoVeio_data()
{
    // The worklist's name is kept whole, letters the database's code page
    // lacks included, at the 256 characters of the other DICOM texts.
    QTest::addColumn<QString>("nome");
    QTest::newRow("fora do código do banco") << QString::fromUtf8("DVOŘÁK^ANTONÍN");
    QTest::newRow("Latin-1") << QString::fromUtf8("CONCEIÇÃO^MARIA");
    QTest::newRow("ideogramas") << QString::fromUtf8("山田^太郎=やまだ^たろう");
    // U+0158 takes two bytes in UTF-8, so this name has 256 letters but 512 bytes: the limit must
    // count letters.
    QTest::newRow("256 letras de 2 bytes") << QString(256, QChar(0x158));
    // Qt treats a null string and an empty one as equal, so the comparison accepts either after
    // the load.
    QTest::newRow("vazio") << QString();
}

void TstArmazenamentoExame::nomeDicomComoVeio()
{
    QFETCH(QString, nome);
    auto e = NovoExame();
    e->AjustaDcmPatientName(nome);
    e->Grava();
    QCOMPARE(Carrega(e->PegaID())->PegaDcmPatientName(), nome);
    db::TConsulta q(pDataModule->pSQLConnection, QStringLiteral("SELECT DCM_PATIENTNAME FROM EXAMES WHERE ID = :ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(e->PegaID());
    q.Abre();
    // The column must hold the UTF-8 bytes themselves; the comparison through the exam above would
    // not show a conversion undone on reading.
    QCOMPARE(q.Campo(0).ComoBytes(), nome.toUtf8());
    // An update writes it the same way.
    e->AjustaDcmPatientName(nome + QStringLiteral("^"));
    e->Grava();
    QCOMPARE(Carrega(e->PegaID())->PegaDcmPatientName(), nome + QStringLiteral("^"));
}

namespace {
// The cases travel through the data table as int and are converted back in the switch, which
// spares declaring the type to Qt's metatype system.
enum TCasoConfirmacao {
    ExameNovo,
    MedidaNova,
    MedidaAlterada,
    SemMudanca,
    Exclusao,
    ItbNovo,
    AfrNovo,
};
}

void TstArmazenamentoExame::confirmacoesPorGravacao_data()
{
    // Every commit waits for the disk: the identifiers of every table are
    // reserved in one, the rows written in the other.
    QTest::addColumn<int>("caso");
    QTest::addColumn<int>("confirmacoes");
    QTest::newRow("exame novo com medidas, estatísticas e médias") << int(ExameNovo) << 2;
    QTest::newRow("medida nova num exame gravado") << int(MedidaNova) << 2;
    // The changed reading already has its identifier, so only the commit of the rows remains.
    QTest::newRow("medida alterada: nada a reservar") << int(MedidaAlterada) << 1;
    QTest::newRow("exame gravado sem mudança") << int(SemMudanca) << 0;
    QTest::newRow("exclusão") << int(Exclusao) << 1;
    QTest::newRow("ITB novo") << int(ItbNovo) << 2;
    QTest::newRow("AFR novo") << int(AfrNovo) << 2;
}

// Prepares the exam for the case, then counts the commits made by one operation alone. Each branch
// of the switch only stores that operation in grava, so loading, adding readings and recomputing
// stay outside the count.
void TstArmazenamentoExame::confirmacoesPorGravacao()
{
    QFETCH(int, caso);
    QFETCH(int, confirmacoes);
    auto mapa = NovoExame();
    std::unique_ptr<TExameMRPA> lido;
    // In the case of a new exam mapa must stay unsaved, and lido stays null and is not used. The
    // other cases save first, so that commit falls before the starting value.
    if (caso != ExameNovo) {
        mapa->Grava();
        lido = Carrega(mapa->PegaID());
    }
    TExameITB itb;
    TExameAFR afr;
    // Both exams are prepared in every case, but only the one the case names is saved.
    for (TExame* e : std::initializer_list<TExame*>{&itb, &afr}) {
        e->AjustaPaciente(m_paciente.get());
        e->AjustaResponsavel(m_usuario);
        e->AjustaDataExame(Em(12, 9, 30));
    }
    std::function<void()> grava;
    switch (TCasoConfirmacao(caso)) {
    case ExameNovo: grava = [&] { mapa->Grava(); }; break;
    case MedidaNova:
        lido->AdicionaMedida(Em(11, 3, 0), 118, 76, 66, 90, 42, false, false, false, true, QString(),
                             QStringLiteral("M"));
        lido->Recalcula();
        grava = [&] { lido->Grava(); };
        break;
    case MedidaAlterada:
        lido->PegaMedida(0)->AjustaObs(QStringLiteral("revista"));
        grava = [&] { lido->Grava(); };
        break;
    case SemMudanca: grava = [&] { lido->Grava(); }; break;
    case Exclusao: grava = [&] { lido->Apaga(); }; break;
    case ItbNovo: grava = [&] { itb.Grava(); }; break;
    case AfrNovo: grava = [&] { afr.Grava(); }; break;
    }
    // The counter only grows, so the difference around the call gives the commits of this
    // operation.
    const quint64 antes = db::ConfirmacoesFeitas();
    grava();
    QCOMPARE(int(db::ConfirmacoesFeitas() - antes), confirmacoes);
    if (caso == MedidaNova) {
        // Every new row got its identifier.
        const int id = mapa->PegaID();
        // The 3 stored readings and the one added in the switch.
        QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS WHERE IDEXAME=%1").arg(id)), 4);
        QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM MEDIDAS")),
                 m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")));
    }
}

// Starts two stations, holds both until each has connected, frees them together and collects the
// identifiers they print. An identifier printed twice, or a table whose rows do not match the
// printed ones, fails the test.
void TstArmazenamentoExame::duasEstacoesNaoRepetemIdentificadores()
{
    // Two programs save exams into one database file at the same moment, the
    // engine in the mode the program ships (several processes on a file).
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("estacoes.gdb"));
    QVERIFY(QFile::copy(CaminhoBancoModelo(), banco));
    // QFile::copy() also copies the permissions, so a read-only model would give a file the
    // stations cannot write.
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    QDir().mkpath(pasta.filePath(QStringLiteral("trava")));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), QStringLiteral(PRESSORIA_PASTA_FIREBIRD));
    // Both stations get the same lock folder, through which the engine's processes coordinate on
    // the file; it lies in the temporary folder, away from other databases in use.
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), pasta.filePath(QStringLiteral("trava")));
    constexpr int kExames = 60;
    std::array<QProcess, 2> estacoes;
    // Reading a process's output removes it from the process, so the pieces are gathered here.
    std::array<QByteArray, 2> saidas;
    for (QProcess& p : estacoes) {
        p.setProcessEnvironment(ambiente);
        PrendeAoTeste(p);
        p.start(QStringLiteral(PRESSORIA_ESTACAO_GRAVA_EXAMES), {banco, QString::number(kExames)});
    }
    // Both connected before either saves.
    for (size_t i = 0; i < estacoes.size(); ++i) {
        QDeadlineTimer prazo(60000);
        // Ends when the word arrives, when the time is up or when the station stops; the check
        // after the loop tells the first from the others and shows the station's errors.
        while (!saidas[i].contains("pronto\n") && !prazo.hasExpired() &&
               estacoes[i].state() != QProcess::NotRunning) {
            estacoes[i].waitForReadyRead(200);
            saidas[i] += estacoes[i].readAllStandardOutput();
        }
        QVERIFY2(saidas[i].contains("pronto\n"), estacoes[i].readAllStandardError().constData());
    }
    // Go (the bytes leave at once, not at the next wait on that process).
    for (QProcess& p : estacoes) {
        // The station waits for a line on its input before its first save; this newline is that
        // line.
        p.write("\n");
        QVERIFY(p.waitForBytesWritten(10000));
    }
    for (size_t i = 0; i < estacoes.size(); ++i) {
        QVERIFY(estacoes[i].waitForFinished(180000));
        // Added to what was read before the start, so the identifiers of the station's user and
        // patient are checked as well.
        saidas[i] += estacoes[i].readAllStandardOutput();
        QVERIFY2(estacoes[i].exitCode() == 0, estacoes[i].readAllStandardError().constData());
        QVERIFY(saidas[i].endsWith("fim\n"));
    }
    // One set per table for both stations together, so a number given to each of them shows as a
    // repeat.
    QHash<QString, QSet<int>> ids;
    int linhas = 0;
    for (const QByteArray& saida : saidas)
        for (const QByteArray& linha : saida.split('\n')) {
            const QList<QByteArray> partes = linha.split(' ');
            // Skips the lines without exactly two parts: "pronto", "fim" and the empty piece after
            // the last newline.
            if (partes.size() != 2)
                continue;
            const QString tabela = QString::fromLatin1(partes[0]);
            const int id = partes[1].toInt();
            // toInt() gives 0 for text that is not a number, so id > 0 also rejects a garbled
            // line.
            QVERIFY2(id > 0 && !ids[tabela].contains(id),
                     qPrintable(QStringLiteral("%1 %2 dado duas vezes").arg(tabela).arg(id)));
            ids[tabela].insert(id);
            ++linhas;
        }
    QCOMPARE(ids.value(QStringLiteral("EXAMES")).size(), 2 * kExames);
    // The 6 is the number of readings the station adds to each exam: 2 * 60 * 6 = 720. It has to
    // change together with the station's constant.
    QCOMPARE(ids.value(QStringLiteral("MEDIDAS")).size(), 2 * kExames * 6);
    QVERIFY(!ids.value(QStringLiteral("MEDIAHORARIA")).isEmpty());
    // The file holds what the stations reported, each row once.
    db::TConexao c;
    c.Abre(banco);
    for (const QString& tabela : ids.keys()) {
        db::TConsulta q(c, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ID) FROM %1").arg(tabela));
        q.Abre();
        QCOMPARE(int(q.Campo(0).ComoInteiro()), int(q.Campo(1).ComoInteiro()));
        // In these two tables only repeats are checked, as the count of rows is not held to the
        // station's reports. In the others each row must have been reported.
        if (tabela != QStringLiteral("USUARIOS") && tabela != QStringLiteral("PACIENTES"))
            QCOMPARE(int(q.Campo(0).ComoInteiro()), int(ids.value(tabela).size()));
    }
    c.Fecha();
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstArmazenamentoExame)
#include "tst_armazenamentoexame.moc"
