// TABPM04 over a real pseudo-terminal against the fake recorder: the frames
// on the wire, the reply checks, "WB", the time-out, the port failures.
// The link's waits are shortened here; the full runs with the real ones are
// in the dialog tests.
#include "gravadorfalso.h"
#include "recorders/abpm04.h"
#include "recorders/abpm04protocolo.h"

#include <QSerialPort>
#include <QtTest>
#include <memory>

using namespace abpm04;

// Lets the behaviour struct be a column of the table in respostas_data.
Q_DECLARE_METATYPE(TGravadorFalso::TComportamento)

namespace {
// Short enough to keep the run quick, long enough for a loaded machine: a
// link without retries fails on one late reply, and the wait after a
// wake-up must outlast the recorder's "OK" to it, or that "OK" is taken for
// the answer to the next wake-up.
const TABPM04::TTempos kTemposCurtos{5000, 1000, 30};
QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto).replace(' ', "")); }
// Turns the frames into text a failed comparison can show, with the long wake-up frame under a
// name of its own.
QStringList Hexas(const QList<QByteArray>& quadros)
{
    QStringList r;
    for (const QByteArray& q : quadros)
        r << (q == QuadroDespertar() ? QStringLiteral("despertar") : QString::fromLatin1(q.toHex().toUpper()));
    return r;
}
} // namespace

// Each test gets a new fake recorder and a new link. The link's signals are logged as lines of
// text in m_eventos, so comparing the whole list also checks their order and that nothing else
// came.
class TstAbpm04 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leituraDePaginas();
    void respostas_data();
    void respostas();
    void paginaComSomaErradaParaALeitura();
    void wbReescreveAMesmaPagina();
    void terceiroWBEncerraOInicio();
    void respostaAtrasadaDepoisDoTempoEsgotado();
    void portaAusenteOuOcupada();
    void versaoEEstados();

private:
    void Registra();
    // Opens the link and, like the dialog, asks the serial number 30 ms later.
    void Abre(std::function<void()> depois = {});
    // The dialog's chain of a reading.
    void LigaLeitura();
    int Conta(const QString& evento) const { return int(m_eventos.filter(QRegularExpression("^" + evento + "\\b")).size()); }

    std::unique_ptr<TGravadorFalso> m_gravador;
    std::unique_ptr<TABPM04> m_monitor;
    QStringList m_eventos;
};

void TstAbpm04::init()
{
    m_gravador = std::make_unique<TGravadorFalso>();
    m_monitor = std::make_unique<TABPM04>();
    m_monitor->AjustaTempos(kTemposCurtos);
    m_monitor->AlteraPorta(m_gravador->Porta());
    m_eventos.clear();
    // The log is connected before a test adds LigaLeitura, and Qt calls slots in the order of
    // connection, so an event is logged before the next step of the reading starts.
    Registra();
}

void TstAbpm04::cleanup()
{
    // The link goes first, which ends its use of the port before the recorder's findings on the
    // line settings are checked and the recorder itself goes.
    m_monitor.reset();
    QVERIFY2(m_gravador->ErrosTermios().isEmpty(), qPrintable(m_gravador->ErrosTermios().join(u'\n')));
    m_gravador.reset();
}

// Booleans are logged as 1 or 0, so "OEV0 0" is the signal with false.
void TstAbpm04::Registra()
{
    TABPM04* m = m_monitor.get();
    connect(m, &TABPM04::OEV0_MonitorNaoResponde, this, [this](bool v) { m_eventos << QStringLiteral("OEV0 %1").arg(v); });
    connect(m, &TABPM04::OEV2_NumeroSerieMonitor, this,
            [this](const QString& s, bool i) { m_eventos << QStringLiteral("OEV2 %1 %2").arg(s).arg(i); });
    connect(m, &TABPM04::LEV1_IdentidadeExame, this,
            [this](const QString& p, const QString& e) { m_eventos << QStringLiteral("LEV1 %1 %2").arg(p, e); });
    connect(m, &TABPM04::LEV2_ProntoPraLerMedidas, this, [this](bool v, int n, int b) {
        m_eventos << QStringLiteral("LEV2 %1 %2 %3").arg(v).arg(n).arg(b);
    });
    connect(m, &TABPM04::LEV3_TemMedidasPronta, this, [this](bool v) { m_eventos << QStringLiteral("LEV3 %1").arg(v); });
    // The three unnamed numbers are left out of the log. An empty note leaves a space at the end
    // of the line, as in "120/80 M ".
    connect(m, &TABPM04::LEV4_NovaMedida, this,
            [this](int q, TDateTime t, int pas, int pad, int, int, int, const QString& nota, const QString& tipo) {
                m_eventos << QStringLiteral("LEV4 %1 %2 %3/%4 %5 %6")
                                 .arg(q)
                                 .arg(datahora::FormataDataHora(t))
                                 .arg(pas)
                                 .arg(pad)
                                 .arg(tipo, nota);
            });
    connect(m, &TABPM04::LEV5_TerminouTratarMedidas, this, [this] { m_eventos << QStringLiteral("LEV5"); });
    connect(m, &TABPM04::EV1_DataAtualizada, this, [this](bool v) { m_eventos << QStringLiteral("EV1 %1").arg(v); });
    connect(m, &TABPM04::EV2_EscreveuPacienteExame, this, [this](bool v) { m_eventos << QStringLiteral("EV2 %1").arg(v); });
    connect(m, &TABPM04::EV3_HistoricoAtualizado, this, [this](bool v) { m_eventos << QStringLiteral("EV3 %1").arg(v); });
    connect(m, &TABPM04::EV4_MedidaIncluida, this, [this](bool v) { m_eventos << QStringLiteral("EV4 %1").arg(v); });
    connect(m, &TABPM04::IncrementaProgresso, this, [this] { m_eventos << QStringLiteral("Incrementa"); });
}

// 'depois' takes the place of the serial read, for tests that start with a write. A check that
// fails in here leaves this helper alone; the calling test still goes on.
void TstAbpm04::Abre(std::function<void()> depois)
{
    QVERIFY(m_monitor->AbrirConexao(0));
    QCOMPARE(m_monitor->PegaMaquinaStatus(), int(EstadoPortaAberta));
    m_monitor->Aguarda(30, depois ? std::move(depois) : std::function<void()>([this] { m_monitor->LerNumeroSerie(); }));
}

// Serial number, ids, history and pages follow each other by signals, and the chain stops at LEV3.
// It is connected by the tests that want a reading, as the others must see what the first command
// alone brings.
void TstAbpm04::LigaLeitura()
{
    TABPM04* m = m_monitor.get();
    connect(m, &TABPM04::OEV2_NumeroSerieMonitor, this, [m] { m->LerIdentificacaoPacienteExame(); });
    connect(m, &TABPM04::LEV1_IdentidadeExame, this, [m] { m->LerHistoricoMedidasMonitor(); });
    connect(m, &TABPM04::LEV2_ProntoPraLerMedidas, this, [m] { m->Aguarda(30, [m] { m->LerMedidasAutomaticas(); }); });
}

void TstAbpm04::leituraDePaginas()
{
    // The image is placed to start at page 240 with ids 171 and 58, the numbers that come back in
    // LEV1, in the page frames (F0 is 240) and in PegaPrimeiraPagina.
    m_gravador->CarregaImagem(TImagemGravador::LeDados(QStringLiteral("pressoes.txt")).Posicionada(240, 171, 58, 2024));
    LigaLeitura();
    Abre();
    QTRY_VERIFY_WITH_TIMEOUT(m_eventos.contains(QStringLiteral("LEV3 1")), 60000);
    QCOMPARE(m_eventos, QStringList({"OEV2 123456 1", "LEV1 171 58", "LEV2 1 9 3", "Incrementa", "Incrementa",
                                     "Incrementa", "LEV3 1"}));
    // Every command behind a wake-up, the pages after the first sent directly.
    QCOMPARE(Hexas(m_gravador->Quadros()),
             QStringList({"despertar", "despertar", "5259000100", "despertar", "5244000100", "despertar",
                          "5244000000", "despertar", "524400F0", "524400F1", "524400F2", "524400F3"}));
    QCOMPARE(m_monitor->PegaPrimeiraPagina(), 240);

    // Emptied so that the next comparison holds just the events of the decoding.
    m_eventos.clear();
    QCOMPARE(m_monitor->ReceberMedidasAgora(), 2);
    // The second reading has a systolic of 260, more than one byte can hold, and must arrive
    // whole.
    QCOMPARE(m_eventos, QStringList({"LEV4 3 20/06/2024 08:00 120/80 M ", "LEV4 3 20/06/2024 08:30 260/120 M ",
                                     "Incrementa", "Incrementa", "Incrementa", "LEV5"}));
}

// 'pediuSerie' tells how far the talk got. A strange byte or silence spoils the answer to the
// wake-up, so the serial command is not sent; a wrong sum or trailing bytes spoil the serial reply
// itself.
void TstAbpm04::respostas_data()
{
    QTest::addColumn<TGravadorFalso::TComportamento>("comportamento");
    QTest::addColumn<QString>("evento");
    QTest::addColumn<bool>("pediuSerie");
    // Set back to {} between the rows, so that a fault does not leak into the next one.
    TGravadorFalso::TComportamento c;
    QTest::newRow("normal") << c << "OEV2 123456 1" << true;
    c.divideRespostas = true;
    QTest::newRow("\"O\" + \"K\", 10 + 7 bytes") << c << "OEV2 123456 1" << true;
    c = {};
    c.serie16 = true;
    QTest::newRow("série em 16 bytes") << c << "OEV2 123456 1" << true;
    c = {};
    c.byteEstranho = true;
    QTest::newRow("byte estranho antes de OK") << c << "OEV0 0" << false;
    c = {};
    c.silencio = true;
    QTest::newRow("silêncio") << c << "OEV0 0" << false;
    c = {};
    c.somasErradas = true;
    QTest::newRow("soma errada") << c << "OEV0 0" << true;
    c = {};
    c.lixoFinal = "\x01\x02";
    QTest::newRow("lixo depois da resposta") << c << "OEV0 0" << true;
}

void TstAbpm04::respostas()
{
    QFETCH(TGravadorFalso::TComportamento, comportamento);
    QFETCH(QString, evento);
    QFETCH(bool, pediuSerie);
    m_gravador->AjustaComportamento(comportamento);
    Abre();
    // The 60 seconds are a ceiling for a slow machine; the wait ends with the first event.
    QTRY_VERIFY_WITH_TIMEOUT(!m_eventos.isEmpty(), 60000);
    // Exactly one event: a reply that arrives in pieces decodes once, and an
    // accepted one leaves no time-out behind.
    QTest::qWait(kTemposCurtos.respostaMs + 200);
    QCOMPARE(m_eventos, QStringList({evento}));
    // "RY" is 52 59, the first bytes of the serial read 5259000100.
    QCOMPARE(m_gravador->ContaQuadros("RY"), pediuSerie ? 1 : 0);
}

void TstAbpm04::paginaComSomaErradaParaALeitura()
{
    m_gravador->CarregaImagem(TImagemGravador::LeDados(QStringLiteral("pressoes.txt")).Posicionada(240, 171, 58, 2024));
    TGravadorFalso::TComportamento c;
    c.somaErradaPagina = 241;
    m_gravador->AjustaComportamento(c);
    LigaLeitura();
    Abre();
    QTRY_VERIFY_WITH_TIMEOUT(m_eventos.contains(QStringLiteral("OEV0 0")), 60000);
    // The page with the bad sum is never taken and no further page is asked.
    QCOMPARE(m_eventos, QStringList({"OEV2 123456 1", "LEV1 171 58", "LEV2 1 9 3", "Incrementa", "OEV0 0"}));
    // Skips the eight frames before the first page: four wake-ups for the start and the three
    // commands, those commands, and the wake-up ahead of page 240.
    QCOMPARE(Hexas(m_gravador->Quadros()).mid(8), QStringList({"524400F0", "524400F1"}));
}

void TstAbpm04::wbReescreveAMesmaPagina()
{
    TGravadorFalso::TComportamento c;
    c.wbComando = ComandoGravaPagina;
    c.wbPagina = 6;
    c.wbVezes = 1;
    // Wake-ups count as well: wake-up, 4, 5, 6, wake-up, 6 and 7 are answered, and page 8 is the
    // eighth frame.
    c.responderQuadros = 7; // silent from page 8 on
    m_gravador->AjustaComportamento(c);
    std::vector<TMedidaAgendada> agenda;
    // Thirty times and one month marker, three to a page, reach from page 4 to page 14, so the
    // silence at page 8 falls inside the schedule.
    for (int i = 0; i < 30; ++i)
        agenda.push_back({datahora::CodificaData(2024, 3, 15) + datahora::CodificaHora(10, i), 15, 10, i});
    m_monitor->GeraMedidasMonitor(agenda, int(agenda.size()));
    Abre([this] { m_monitor->GravarMedidas(); });
    QTRY_VERIFY_WITH_TIMEOUT(m_eventos.contains(QStringLiteral("OEV0 0")), 60000);
    const QList<QByteArray> q = m_gravador->Quadros();
    QCOMPARE(q.size(), 8);
    QCOMPARE(q[0], QuadroDespertar());
    // The first schedule page, index 0, is page 4 of the recorder.
    QCOMPARE(q[1], QuadroEscrita(4, QByteArray(reinterpret_cast<const char*>(m_monitor->PegaPagina(0).data()), 16)));
    // Byte 3 of a write frame is the page number.
    QCOMPARE(uint8_t(q[2][3]), uint8_t(5));
    QCOMPARE(uint8_t(q[3][3]), uint8_t(6));
    // "WB" to page 6: a new wake-up, then page 6 again, byte for byte.
    QCOMPARE(q[4], QuadroDespertar());
    QCOMPARE(q[5], q[3]);
    QCOMPARE(uint8_t(q[6][3]), uint8_t(7));
    QCOMPARE(uint8_t(q[7][3]), uint8_t(8));
    // One step for each accepted page, 4, 5, 6 and 7; the refused try of page 6 gives none.
    QCOMPARE(m_eventos, QStringList({"Incrementa", "Incrementa", "Incrementa", "Incrementa", "OEV0 0"}));
}

void TstAbpm04::terceiroWBEncerraOInicio()
{
    TGravadorFalso::TComportamento c;
    c.wbComando = ComandoGravaConfiguracao;
    // One refusal for each of the three tries, so a fourth would be accepted and show up in the
    // counts below.
    c.wbVezes = 3;
    m_gravador->AjustaComportamento(c);
    Abre([this] { m_monitor->AtualizarHistoricoMonitor(true, 240, 1); });
    QTRY_VERIFY_WITH_TIMEOUT(!m_eventos.isEmpty(), 60000);
    QTest::qWait(kTemposCurtos.respostaMs + 200);
    // Repeated refusal is reported by this command's own signal, without the OEV0 that silence
    // brings.
    QCOMPARE(m_eventos, QStringList({"EV4 0"}));
    QCOMPARE(m_gravador->ContaQuadros(Hex("57520000")), 3);
    QCOMPARE(Hexas(m_gravador->Quadros()).size(), 6); // wake-up, write, and twice more both
}

void TstAbpm04::respostaAtrasadaDepoisDoTempoEsgotado()
{
    TGravadorFalso::TComportamento c;
    c.responderQuadros = 2; // both wake-ups, not the serial read
    m_gravador->AjustaComportamento(c);
    Abre();
    QTRY_VERIFY_WITH_TIMEOUT(m_eventos.contains(QStringLiteral("OEV0 0")), 60000);
    // The serial reply that comes too late continues nothing.
    QByteArray resposta = QByteArray(12, '\0') + Hex("12345600");
    // The sum is right, the command bytes included, so that the reply can be ignored for its
    // lateness alone and not for a bad sum.
    resposta.append(char(Calcula_Checksum(Hex("52590001")) + Calcula_Checksum(resposta)));
    // Handed straight to the link, which makes the lateness certain without depending on the line.
    m_monitor->ProcessaMensagemRecebida(reinterpret_cast<const uint8_t*>(resposta.constData()), int(resposta.size()));
    QCOMPARE(m_eventos, QStringList({"OEV0 0"}));
}

void TstAbpm04::portaAusenteOuOcupada()
{
    m_monitor->AlteraPorta(QStringLiteral("/dev/ttyNAOEXISTE"));
    QVERIFY(!m_monitor->AbrirConexao(0));
    QCOMPARE(m_monitor->PegaMaquinaStatus(), int(EstadoFalhaAbertura));

    // QSerialPort opens a port for exclusive use, so the link's own attempt on the same port must
    // fail.
    QSerialPort outro(m_gravador->Porta());
    QVERIFY(outro.open(QIODevice::ReadWrite));
    m_monitor->AlteraPorta(m_gravador->Porta());
    QVERIFY(!m_monitor->AbrirConexao(0));
    QCOMPARE(m_monitor->PegaMaquinaStatus(), int(EstadoFalhaAbertura));
    outro.close();

    // A closed port takes no frame: nothing written, no time-out, no event.
    m_monitor->LerNumeroSerie();
    // Waits past the reply time, so a time-out started by mistake would show up in the log.
    QTest::qWait(kTemposCurtos.respostaMs + 200);
    QVERIFY(m_eventos.isEmpty());
    QVERIFY(m_gravador->Quadros().isEmpty());
}

void TstAbpm04::versaoEEstados()
{
    // The property accepts the write, as setProperty returning true shows, but goes on giving its
    // fixed version.
    QVERIFY(m_monitor->setProperty("Version", QStringLiteral("9.9")));
    QCOMPARE(m_monitor->property("Version").toString(), QStringLiteral("3.0.1.2"));
    m_monitor->AjustaMaquinaEstados(1003);
    QCOMPARE(m_monitor->PegaMaquinaStatus(), 1003);
    // Asking for 1000 after 1007 must end in 1003; the state in between is not looked at.
    m_monitor->AjustaMaquinaEstados(1007);
    m_monitor->AjustaMaquinaEstados(1000);
    QCOMPARE(m_monitor->PegaMaquinaStatus(), 1003);
}

// The waits and signals need an event loop but no display, which QCoreApplication gives.
QTEST_GUILESS_MAIN(TstAbpm04)
#include "tst_abpm04.moc"
