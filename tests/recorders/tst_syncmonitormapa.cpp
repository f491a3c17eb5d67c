// The rules of the RIVO-04/05 / ZozaDO-05 dialog, driven without a window
// through the fake recorder on a pseudo-terminal, with a real exam of the
// test database behind the call-backs. One full reading and one full start
// run at 9600 baud with the real waits; the failures run with short waits.
#include "ambientegravador.h"
#include "recorders/abpm04.h"
#include "recorders/abpm04protocolo.h"
#include "recorders/dialogosgravador.h"
#include "recorders/syncmonitormapa.h"
#include "relogioteste.h"
#include "store/medida.h"

#include <QSerialPort>
#include <QtTest>

using namespace abpm04;

namespace {
// Short waits for the dialog, given to it before FormShow so that the failure rows end within a
// second or so instead of after the real time-outs.
const TSyncMonitorMapa::TTempos kDialogoCurto{50, 30};
// The wait after a wake-up as the link's own: it must outlast the
// recorder's "OK" to it on a busy machine.
const TABPM04::TTempos kEnlaceCurto{300, 500, 30};
// The dialog chooses between this text and the Bluetooth one by recorder type: the rows with type
// 0 expect this one, those with type 3 the other.
const QString kNaoResponde =
    QStringLiteral("O gravador não responde. Verifique se o mesmo está conectado ou se as pilhas não estão fracas.");
const QString kNaoRespondeBluetooth =
    QStringLiteral("O gravador não responde. Verifique a conexão Bluetooth ou se as pilhas não estão fracas.");
// An absent port and a port held by another process share this text, so the two rows differ in
// their set-up and not in what the user reads.
const QString kPortaOcupada = QStringLiteral("O gravador está sendo usado por outro processo ou não está conectado.");
const QString kNaoEncontrado = QStringLiteral("Paciente e/ou exame não encontrado.");

// Takes hex grouped by field for easy reading: "00 04" and "0004" both give the two bytes 00 and
// 04.
QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto).replace(' ', "")); }
// Copies one 16-byte page into a QByteArray, so that a failing QCOMPARE prints its bytes. The page
// must be contiguous and hold at least 16 bytes.
QByteArray Bytes(const TPagina& p) { return QByteArray(reinterpret_cast<const char*>(p.data()), 16); }

// One value per row of falhas_data. falhas() switches on it twice: before the run to cause the
// failure, and after it to check the traces particular to that failure.
enum TCaso {
    PortaAusente,
    PortaOcupada,
    SilencioRIVO,
    SilencioZozaDO,
    SilencioNoMeio,
    SomasSempreErradas,
    TresWB,
    IdentificadorGrande,
    AgendaGrandeDemais,
    PrimeiraPagina243,
    NaoEncontradoNao,
    EscolhaCancelada,
    SubstituirNao,
};
} // namespace

// Each test loads the fake recorder's memory, prepares answers to the questions the dialog may
// ask, shows the dialog and lets the event loop run until PegaFechavel() turns true. The checks
// then look at the screen state in Tela(), the frames the recorder received, the calls noted by
// the destination and the exam, both open and stored. Answers, memory and faults must be in place
// before FormShow, which starts the exchange.
class TstSyncMonitorMapa : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function and also around each data row, so no
    // row sees the database or the recorder of another.
    void init();
    void cleanup();
    void leituraCompleta();
    void inicioCompleto();
    void falhas_data();
    void falhas();
    void escolheOutroExame();
    void substituiMedidasMantendoConsultorio();
    void datasInvalidasNoTextoFinal();
    void fechaSoQuandoPermitido();

private:
    // Shows the dialog's rules with the operation and waits for an ending.
    void Executa(int modo, int idPaciente, int idExame, int tipoGravador, bool curto, int prazoMs);
    int IdPaciente() const { return m_amb->paciente->PegaID(); }

    // Declared before m_sync so that, should cleanup not run, the dialog is still destroyed first:
    // it holds a pointer to this environment's destination.
    std::unique_ptr<TAmbienteGravador> m_amb;
    std::unique_ptr<TSyncMonitorMapa> m_sync;
};

void TstSyncMonitorMapa::init() { m_amb = std::make_unique<TAmbienteGravador>(); }

void TstSyncMonitorMapa::cleanup()
{
    // The dialog goes before the environment, because it was given the address of m_amb->destino
    // and talks to the recorder that lives there.
    m_sync.reset();
    // The choice call-back is global and may capture locals of the test that has just ended, so it
    // is emptied before another test can reach it.
    AjustaEscolhaPacienteExame({});
    // Terminal errors are collected by the recorder during the run and turned into a failure here,
    // while it still exists.
    if (m_amb)
        QVERIFY2(m_amb->gravador.ErrosTermios().isEmpty(), qPrintable(m_amb->gravador.ErrosTermios().join(u'\n')));
    m_amb.reset();
}

// The ending is PegaFechavel() turning true within prazoMs. m_sync stays alive afterwards for the
// caller's checks. A failed check in here returns from this helper alone, so the caller goes on to
// its own checks.
void TstSyncMonitorMapa::Executa(int modo, int idPaciente, int idExame, int tipoGravador, bool curto, int prazoMs)
{
    m_sync = std::make_unique<TSyncMonitorMapa>();
    m_sync->AjustaDestino(&m_amb->destino);
    // Both sets of waits are replaced before FormShow, since the exchange begins there. With curto
    // false the dialog and the link keep their real ones.
    if (curto) {
        m_sync->AjustaTempos(kDialogoCurto);
        m_sync->pMonitor->AjustaTempos(kEnlaceCurto);
    }
    // Inicio() is the start time that inicioCompleto expects again in the identification page, so
    // the two must change together.
    m_sync->AjustaOperacao(modo, idPaciente, idExame, true, 3, 2, TAmbienteGravador::Inicio(), tipoGravador);
    QCOMPARE(pSolvira->PegaTipoExameAtual(), 0);
    m_sync->FormShow();
    // FormShow returns while the exchange is still going on. This macro keeps the event loop
    // turning, which the serial port and the timers need to advance.
    QTRY_VERIFY_WITH_TIMEOUT(m_sync->PegaFechavel(), prazoMs);
    // Nothing comes after an ending (no late time-out, no second text).
    const TTelaSyncMapa antes = m_sync->Tela();
    // In short mode the wait outlasts one full reply time-out by 100 ms, so a timer left running
    // by the ending would fire and change the text. With the real waits just 100 ms are watched.
    QTest::qWait(curto ? kEnlaceCurto.respostaMs + 100 : 100);
    QCOMPARE(m_sync->Tela().informacao, antes.informacao);
}

void TstSyncMonitorMapa::leituraCompleta()
{
    m_amb->CarregaMemoria(QStringLiteral("exame_24h.txt"), 4);
    m_sync = std::make_unique<TSyncMonitorMapa>();
    // The spy is attached before FormShow, so the signal can't slip by before anyone listens.
    QSignalSpy lev2(m_sync->pMonitor, &TABPM04::LEV2_ProntoPraLerMedidas);
    int maiorProgresso = 0;
    // The highest progress is kept, not the last, because the screen state read after the ending
    // need not show the peak.
    connect(m_sync.get(), &TSyncMonitorMapa::Mudou, this,
            [&] { maiorProgresso = std::max(maiorProgresso, m_sync->Tela().progresso); });
    m_sync->AjustaDestino(&m_amb->destino);
    // Patient and exam go in as 0: on a reading the target comes from the identification held in
    // the recorder's memory.
    m_sync->AjustaOperacao(TSyncMonitorMapa::ModoLeitura, 0, 0, false, 0, 0, 0, GravadorRIVO04);
    m_sync->FormShow();
    QCOMPARE(m_sync->Tela().modelo, QStringLiteral("VELANTIS RIVO-04/05"));
    QTRY_VERIFY_WITH_TIMEOUT(m_sync->PegaFechavel(), 30000);

    const TTelaSyncMapa& t = m_sync->Tela();
    QCOMPARE(t.informacao, QStringLiteral("Os dados foram importados com sucesso."));
    QCOMPARE(t.status, QString());
    QCOMPARE(t.textoBotao, QStringLiteral("&OK"));
    QVERIFY(t.botaoHabilitado && t.conectado && t.tarefas && t.concluido);
    QVERIFY(m_sync->PegaOperacaoConcluida());

    QCOMPARE(lev2.count(), 1);
    // 717 is three times 239, and the progress must peak at that same 239.
    QCOMPARE(lev2.at(0), QVariantList({true, 717, 239}));
    QCOMPARE(maiorProgresso, 239);
    // Pages 4 to 243, one read each, in order.
    QList<int> paginas;
    // A read request is "RD" plus two bytes, the last being the page. The cast matters: page 243
    // is F3 hex, which a signed char would turn into -13.
    for (const QByteArray& q : m_amb->gravador.Quadros())
        if (q.size() == 4 && q.startsWith("RD"))
            paginas << uint8_t(q[3]);
    // 243 - 4 + 1 = 240 requests.
    QCOMPARE(paginas.size(), 240);
    QCOMPARE(paginas.first(), 4);
    QCOMPARE(paginas.last(), 243);
    QVERIFY(std::is_sorted(paginas.begin(), paginas.end()));

    // 78 readings, two errors and one event, into the exam the recorder named.
    TExameMRPA* e = m_amb->destino.Exame();
    QVERIFY(e);
    QCOMPARE(e->PegaID(), m_amb->idExame);
    QCOMPARE(e->PegaMedidas().PegaQuantidade(), 81);
    QCOMPARE(e->PegaGravador(), QStringLiteral("0123456"));
    const TMedida* primeira = e->PegaMedida(0);
    QCOMPARE(datahora::FormataDataHora(primeira->PegaDataHora()), QStringLiteral("15/03/2024 10:00"));
    QCOMPARE(primeira->PegaPAS(), 105);
    QCOMPARE(primeira->PegaPAD(), 70);
    // Works on a copy: the 81 equal calls are counted and taken out, which leaves the order of the
    // remaining ones to compare. TemMedidas comes before the end of the reading, and the
    // recorder's number is set last.
    QStringList chamadas = m_amb->destino.chamadas;
    QCOMPARE(chamadas.count(QStringLiteral("AdicionaMedidaGravador")), 81);
    chamadas.removeAll(QStringLiteral("AdicionaMedidaGravador"));
    QCOMPARE(chamadas, QStringList({QStringLiteral("AbreExameDoPaciente %1 %2").arg(IdPaciente()).arg(m_amb->idExame),
                                    "TemMedidas", "TerminouLeituraGravador", "AjustaGravador 0123456"}));
    // The exam had no readings yet, so the user must not have been asked about replacing them.
    QVERIFY(m_amb->mensagens.Mensagens().isEmpty());
    // The import does not save: the stored exam is as it was.
    QCOMPARE(TAmbienteGravador::Gravado(m_amb->idExame)->PegaGravador(), QStringLiteral("0999999"));
}

void TstSyncMonitorMapa::inicioCompleto()
{
    // Fixes the program's clock for as long as this object lives. The recorder's clock is later
    // compared with this very moment, which real time would make impossible.
    TRelogioTeste relogio(datahora::CodificaData(2024, 3, 15) + datahora::CodificaHora(13, 45, 30));
    // A start works on an exam that is already open, unlike a reading, which opens its own. The
    // recorder's number is written into this object.
    m_amb->destino.AjustaExame(TAmbienteGravador::Gravado(m_amb->idExame));
    // Midnight at the end of March falls between the second and third readings, so the schedule is
    // checked across a change of month and runs on from page 4 into page 5.
    m_amb->destino.agenda = {Agendada(2024, 3, 31, 23, 30), Agendada(2024, 3, 31, 23, 45), Agendada(2024, 4, 1, 0, 0)};
    Executa(TSyncMonitorMapa::ModoInicio, IdPaciente(), m_amb->idExame, GravadorRIVO04, false, 30000);

    const TTelaSyncMapa& t = m_sync->Tela();
    QCOMPARE(t.informacao, QStringLiteral("Exame iniciado com sucesso."));
    QCOMPARE(t.textoBotao, QStringLiteral("&OK"));
    QCOMPARE(t.progressoMaximo, 246);
    QVERIFY(t.concluido && t.botaoHabilitado);
    QVERIFY(m_sync->PegaOperacaoConcluida());

    const TGravadorFalso& g = m_amb->gravador;
    // The digits of the fixed clock appear unchanged in the hex: 15 March, 13:45:30 is 03 15 13 45
    // 30.
    QCOMPARE(g.Relogio(), Hex("00 03 15 13 45 30"));
    // The expected page comes from BlocoIdentificacao itself, so this line proves which values
    // were sent and that they arrived whole, not how they are encoded.
    QCOMPARE(Bytes(g.Pagina(1)), Bytes(BlocoIdentificacao(IdPaciente(), m_amb->idExame, TAmbienteGravador::Inicio())));
    // Byte 1 = 4, byte 3 = 4 + 3 div 3 + 3, shows readings, "Grande", 260 mmHg - 50.
    QCOMPARE(Bytes(g.Pagina(0)), Hex("00 04 00 08 01 00 02 D2 00 00 00 00 00 00 00 00"));
    QCOMPARE(Bytes(g.Pagina(4)), Hex("00 0000000300 FDDE000000 FDED000000"));
    QCOMPARE(Bytes(g.Pagina(5)), Hex("00 0000000400 0800000000 0000000000"));
    QList<int> paginas;
    QByteArray ultimo;
    // Keeps the page writes from page 4 up, which leaves out the identification in page 1 and the
    // settings in page 0. The last frame is kept for a byte-by-byte check.
    for (const QByteArray& q : g.Quadros())
        if (q.startsWith("WR") && uint8_t(q[3]) >= 4) {
            paginas << uint8_t(q[3]);
            ultimo = q;
        }
    // 247 - 4 + 1 = 244 pages are written although the schedule has three readings; the pages
    // after it are sent too.
    QCOMPARE(paginas.size(), 244);
    QCOMPARE(paginas.first(), 4);
    QCOMPARE(paginas.last(), 247);
    // The final byte is the low byte of the sum of the others: 57 + 52 + F7 = 1A0 hex, which
    // leaves A0.
    QCOMPARE(ultimo, Hex("575200F700000000000000000000000000000000A0"));
    QCOMPARE(m_amb->destino.chamadas, QStringList({"ProgramaHorariosABPM", "AjustaGravador 0123456"}));
    QCOMPARE(m_amb->destino.Exame()->PegaGravador(), QStringLiteral("0123456"));
}

// The texts are compared exactly, ampersand included, so "Fechar" and "&Fechar" are different
// endings. The status "Erro de comunicação." belongs to the four rows where the recorder is silent
// or its sums are wrong; the others expect an empty status.
void TstSyncMonitorMapa::falhas_data()
{
    // The enum travels as an int, a type QFETCH can read without registering TCaso, and is cast
    // back in falhas().
    QTest::addColumn<int>("caso");
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("informacao");
    QTest::addColumn<QString>("botao");
    const int ler = TSyncMonitorMapa::ModoLeitura, iniciar = TSyncMonitorMapa::ModoInicio;
    const QString erro = QStringLiteral("Erro de comunicação.");
    QTest::newRow("porta ausente") << int(PortaAusente) << ler << 0 << "" << kPortaOcupada << "Fechar";
    QTest::newRow("porta ocupada") << int(PortaOcupada) << iniciar << 0 << "" << kPortaOcupada << "Fechar";
    QTest::newRow("silêncio, RIVO-04/05") << int(SilencioRIVO) << ler << 0 << erro << kNaoResponde << "Fechar";
    QTest::newRow("silêncio, ZozaDO-05") << int(SilencioZozaDO) << iniciar << 3 << erro << kNaoRespondeBluetooth
                                         << "Fechar";
    QTest::newRow("silêncio no meio das páginas") << int(SilencioNoMeio) << ler << 0 << erro << kNaoResponde
                                                  << "Fechar";
    QTest::newRow("somas sempre erradas") << int(SomasSempreErradas) << ler << 3 << erro << kNaoRespondeBluetooth
                                          << "Fechar";
    QTest::newRow("três WB") << int(TresWB) << iniciar << 0 << ""
                             << "Não foi possível iniciar o exame. Tente novamente." << "&OK";
    QTest::newRow("identificador grande demais")
        << int(IdentificadorGrande) << iniciar << 0 << ""
        << "O número do paciente ou do exame é grande demais para este gravador." << "Fechar";
    // One more than the accepted maximum of 612, so the row sits right on the limit.
    QTest::newRow("agenda de 613 medidas") << int(AgendaGrandeDemais) << iniciar << 0 << ""
                                           << "A agenda tem 613 medidas; o gravador aceita de 0 a 612." << "Fechar";
    // 243 is the last page a reading asks for, so a memory whose first page is 243 has nothing to
    // import.
    QTest::newRow("primeira página 243") << int(PrimeiraPagina243) << ler << 0 << ""
                                         << "Não existem medidas a ser importadas." << "&Fechar";
    QTest::newRow("exame não encontrado, Não") << int(NaoEncontradoNao) << ler << 0 << "" << kNaoEncontrado
                                               << "Fechar";
    QTest::newRow("escolha cancelada") << int(EscolhaCancelada) << ler << 0 << "" << kNaoEncontrado << "Fechar";
    QTest::newRow("Não a substituir") << int(SubstituirNao) << ler << 0 << "" << "Importação cancelada."
                                      << "&Fechar";
}

void TstSyncMonitorMapa::falhas()
{
    QFETCH(int, caso);
    QFETCH(int, modo);
    QFETCH(int, tipo);
    QFETCH(QString, status);
    QFETCH(QString, informacao);
    QFETCH(QString, botao);
    TAmbienteGravador& a = *m_amb;
    // Kept apart from a.idExame so that a row can hand the dialog a bad number while the checks
    // still load the real exam.
    int idExame = a.idExame;
    TGravadorFalso::TComportamento c;
    // Lives until the end of the function, so that in the busy-port row it holds the port during
    // the whole run.
    QSerialPort outro(a.gravador.Porta());
    bool escolhaPedida = false;
    // The default choice notes that it was asked and cancels. It proves later whether the dialog
    // got as far as offering another exam.
    AjustaEscolhaPacienteExame([&](int&, int&) {
        escolhaPedida = true;
        return false;
    });
    // Contents shared by the rows: a memory that would import well and a schedule of one reading.
    // A row then changes just what it needs to fail.
    a.CarregaMemoria(QStringLiteral("pressoes.txt"), 240);
    a.destino.agenda = {Agendada(2024, 3, 15, 10, 0)};
    switch (TCaso(caso)) {
    case PortaAusente: a.ent.Config()->AjustaPortaComABPM04(QStringLiteral("/dev/ttyNAOEXISTE")); break;
    case PortaOcupada: QVERIFY(outro.open(QIODevice::ReadWrite)); break;
    case SilencioRIVO:
    case SilencioZozaDO: c.silencio = true; break;
    // The recorder answers nine frames and then goes quiet, which lands after the opening exchange
    // and among the page reads. A change in the number of opening frames would move that point.
    case SilencioNoMeio: c.responderQuadros = 9; break;
    case SomasSempreErradas: c.somasErradas = true; break;
    case TresWB:
        // Three refusals of the settings write use up the attempts: the final check counts three
        // writes of page 0 and no fourth.
        c.wbComando = ComandoGravaConfiguracao;
        c.wbVezes = 3;
        break;
    case IdentificadorGrande: idExame = kMaiorIdentificador + 1; break;
    // The reported count becomes 613 while the list keeps its single entry, so the refusal must
    // come from the count.
    case AgendaGrandeDemais: a.destino.quantidadeAgenda = 613; break;
    case PrimeiraPagina243: a.CarregaMemoria(QStringLiteral("pressoes.txt"), 243); break;
    case NaoEncontradoNao:
        // The memory names an exam id 1000 above the fixture's, which the database doesn't have.
        a.CarregaMemoria(QStringLiteral("pressoes.txt"), 240, IdPaciente(), idExame + 1000);
        a.mensagens.Responde(BotaoNao);
        break;
    case EscolhaCancelada:
        a.CarregaMemoria(QStringLiteral("pressoes.txt"), 240, IdPaciente(), idExame + 1000);
        a.mensagens.Responde(BotaoSim);
        break;
    case SubstituirNao:
        // Both ids move to a new exam that already has readings. The memory is loaded again
        // afterwards, because the earlier load named the old exam.
        idExame = a.idExame = a.CriaExame(true);
        a.CarregaMemoria(QStringLiteral("pressoes.txt"), 240);
        a.mensagens.Responde(BotaoNao);
        break;
    }
    a.gravador.AjustaComportamento(c);
    if (modo == TSyncMonitorMapa::ModoInicio)
        a.destino.AjustaExame(TAmbienteGravador::Gravado(a.idExame));
    // Taken after the switch, since a row may have changed a.idExame.
    const auto antes = TAmbienteGravador::Gravado(a.idExame);
    Executa(modo, IdPaciente(), modo == TSyncMonitorMapa::ModoInicio ? idExame : 0, tipo, true, 15000);

    const TTelaSyncMapa& t = m_sync->Tela();
    QCOMPARE(t.informacao, informacao);
    QCOMPARE(t.status, status);
    QCOMPARE(t.textoBotao, botao);
    QVERIFY(t.botaoHabilitado);
    QVERIFY(!m_sync->PegaOperacaoConcluida());

    // The exam keeps its readings and its fields, stored and open alike.
    const auto depois = TAmbienteGravador::Gravado(a.idExame);
    QCOMPARE(depois->PegaMedidas().PegaQuantidade(), antes->PegaMedidas().PegaQuantidade());
    QCOMPARE(depois->PegaGravador(), QStringLiteral("0999999"));
    // A reading that fails early has opened no exam, so there may be nothing here to check.
    if (TExameMRPA* aberto = a.destino.Exame()) {
        QCOMPARE(aberto->PegaMedidas().PegaQuantidade(), antes->PegaMedidas().PegaQuantidade());
        QCOMPARE(aberto->PegaGravador(), QStringLiteral("0999999"));
    }
    QVERIFY(!a.destino.chamadas.contains(QStringLiteral("AdicionaMedidaGravador")));
    // The noted call carries the recorder's number after its name, so it is searched for by part
    // of the text.
    QVERIFY(a.destino.chamadas.filter(QStringLiteral("AjustaGravador")).isEmpty());

    switch (TCaso(caso)) {
    case PortaAusente:
    case PortaOcupada:
        QVERIFY(!t.conectado && !t.tarefas);
        QVERIFY(a.gravador.Quadros().isEmpty());
        break;
    // The size of the number is checked before anything is sent, so the recorder's memory stays
    // untouched.
    case IdentificadorGrande: QVERIFY(a.gravador.Quadros().isEmpty()); break;
    case AgendaGrandeDemais: QCOMPARE(a.gravador.ContaQuadros(Hex("575200")), 1); break; // the identification only
    // The prefix is "WR" followed by page 0, the settings page.
    case TresWB: QCOMPARE(a.gravador.ContaQuadros(Hex("57520000")), 3); break;
    case PrimeiraPagina243:
        QCOMPARE(a.gravador.ContaQuadros(Hex("524400F3")), 1);
        break;
    case NaoEncontradoNao:
    case EscolhaCancelada:
        QCOMPARE(a.mensagens.Textos(), QStringList({"Pressoria: Paciente ou exame não encontrado.\nDeseja importar as "
                                                    "medidas para um outro Paciente ou Exame ?"}));
        // "Não" ends the matter at once; "Sim" goes on to the choice, which then cancels. The
        // screen text is the same, so this flag tells the two apart.
        QCOMPARE(escolhaPedida, caso == EscolhaCancelada);
        break;
    case SubstituirNao:
        QCOMPARE(a.mensagens.Textos(),
                 QStringList({"Atenção: O exame selecionado já possui medidas.\nTodas as medidas exceto as de "
                              "consultório serão excluidas.\nDeseja continuar a importação das novas medidas?"}));
        QCOMPARE(a.mensagens.Mensagens().at(0).icone, TIconeMensagem::Exclamacao);
        break;
    default: break;
    }
}

void TstSyncMonitorMapa::escolheOutroExame()
{
    // The recorder names an exam that is gone; the user picks the fixture's.
    m_amb->CarregaMemoria(QStringLiteral("pressoes.txt"), 240, IdPaciente(), m_amb->idExame + 1000);
    m_amb->mensagens.Responde(BotaoSim);
    // The choice is returned through the two references, and true confirms it.
    AjustaEscolhaPacienteExame([this](int& p, int& e) {
        p = IdPaciente();
        e = m_amb->idExame;
        return true;
    });
    Executa(TSyncMonitorMapa::ModoLeitura, 0, 0, GravadorZozaDO05, true, 15000);
    QCOMPARE(m_sync->Tela().informacao, QStringLiteral("Os dados foram importados com sucesso."));
    QCOMPARE(m_sync->Tela().modelo, QStringLiteral("VELANTIS ZozaDO-05"));
    // The exam opened must be the one picked by the user, not the one named by the memory.
    QCOMPARE(m_amb->destino.chamadas.first(),
             QStringLiteral("AbreExameDoPaciente %1 %2").arg(IdPaciente()).arg(m_amb->idExame));
    QCOMPARE(m_amb->destino.Exame()->PegaMedidas().PegaQuantidade(), 2);
    // The same recorder number starts with 3 here and with 0 in the RIVO tests, following the
    // recorder type.
    QCOMPARE(m_amb->destino.Exame()->PegaGravador(), QStringLiteral("3123456"));
}

void TstSyncMonitorMapa::substituiMedidasMantendoConsultorio()
{
    // Created before the memory is loaded, so that the recorder names this exam, which holds one
    // office reading and one other.
    m_amb->idExame = m_amb->CriaExame(true);
    m_amb->CarregaMemoria(QStringLiteral("pressoes.txt"), 240);
    m_amb->mensagens.Responde(BotaoSim);
    Executa(TSyncMonitorMapa::ModoLeitura, 0, 0, GravadorRIVO04, true, 15000);
    QVERIFY(m_sync->PegaOperacaoConcluida());
    TExameMRPA* e = m_amb->destino.Exame();
    // The office reading stays; the other one gives way to the two read.
    QCOMPARE(e->PegaMedidas().PegaQuantidade(), 3);
    int consultorio = 0;
    for (int i = 0; i < 3; ++i)
        consultorio += e->PegaMedida(i)->PegaConsultorio() ? 1 : 0;
    QCOMPARE(consultorio, 1);
    // PAS 260 arrives whole and stays out of the statistics.
    bool achou260 = false;
    for (int i = 0; i < 3; ++i)
        if (e->PegaMedida(i)->PegaPAS() == 260) {
            achou260 = true;
            QVERIFY(!e->PegaMedida(i)->PegaEstatisticas());
            QCOMPARE(e->PegaMedida(i)->PegaMAP(), 167);
        }
    QVERIFY(achou260);
    // The old readings are erased after the user agrees and before any new one is added; otherwise
    // the new ones would go too.
    QCOMPARE(m_amb->destino.chamadas.mid(0, 3),
             QStringList({QStringLiteral("AbreExameDoPaciente %1 %2").arg(IdPaciente()).arg(m_amb->idExame),
                          "TemMedidas", "ApagaMedidasDoGravador"}));
}

void TstSyncMonitorMapa::datasInvalidasNoTextoFinal()
{
    // Bad dates don't make the import fail: the five records are skipped and counted in the final
    // text, and the two good ones go in.
    m_amb->CarregaMemoria(QStringLiteral("datas_invalidas.txt"), 239);
    Executa(TSyncMonitorMapa::ModoLeitura, 0, 0, GravadorRIVO04, true, 15000);
    QCOMPARE(m_sync->Tela().informacao,
             QStringLiteral("Os dados foram importados com sucesso.\n5 registro(s) com data/hora inválida não foram "
                            "importados."));
    QCOMPARE(m_amb->destino.Exame()->PegaMedidas().PegaQuantidade(), 2);
}

// Runs the steps by hand instead of through Executa, because it has to look at the dialog between
// FormShow and the ending.
void TstSyncMonitorMapa::fechaSoQuandoPermitido()
{
    // A silent recorder keeps the dialog busy until its time-outs run out, long enough to try
    // closing it in the middle.
    TGravadorFalso::TComportamento silencio;
    silencio.silencio = true;
    m_amb->gravador.AjustaComportamento(silencio);
    m_sync = std::make_unique<TSyncMonitorMapa>();
    m_sync->AjustaTempos(kDialogoCurto);
    m_sync->pMonitor->AjustaTempos(kEnlaceCurto);
    m_sync->AjustaDestino(&m_amb->destino);
    m_sync->AjustaOperacao(TSyncMonitorMapa::ModoLeitura, 0, 0, false, 0, 0, 0, GravadorRIVO04);
    QSignalSpy fechar(m_sync.get(), &TSyncMonitorMapa::Fechar);
    m_sync->FormShow();
    QCOMPARE(m_sync->Tela().status, QStringLiteral("Iniciando a comunicação. Aguarde ..."));
    QCOMPARE(m_sync->Tela().informacao, QStringLiteral("Por favor não interrompa a comunicação com o gravador."));
    // Closing is refused before the port is open and again once connected, then allowed when the
    // time-outs have ended the operation.
    QVERIFY(!m_sync->FormCloseQuery());
    QTRY_VERIFY(m_sync->Tela().conectado);
    QVERIFY(!m_sync->FormCloseQuery());
    QTRY_VERIFY_WITH_TIMEOUT(m_sync->PegaFechavel(), 5000);
    QVERIFY(m_sync->FormCloseQuery());
    m_sync->pBotaoCancelarClick();
    // The spy has listened since before FormShow, so a count of one also proves that neither the
    // ending nor the close queries asked to close.
    QCOMPARE(fechar.count(), 1);
}

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included at the
// end.
QTEST_MAIN(TstSyncMonitorMapa)
#include "tst_syncmonitormapa.moc"
