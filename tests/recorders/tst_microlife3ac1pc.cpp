// The home recorder component over the scripted recorder: connection, the
// read thread's hand-over, the pending-step chains of a download and of a
// start, and every way a conversation ends badly (silence, NAK, garbage,
// unplugging, writes that write nothing, blocks that cannot be used).
// The link's waits are shortened; their real values are checked apart.
#include "microlife3ac1pcfalso.h"
#include "recorders/microlife3ac1pc.h"
#include "relogioteste.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace microlife;

namespace {
// The values go by position, in the order TTempos declares its fields, so reordering or inserting
// a field there changes what each number sets. The tests derive their own pauses from these
// fields: 3 * respostaMs / 2 is 600 ms, enough to outlast the 400 ms deadline.
const TMICROLIFE3AC1PC::TTempos kCurtos{20, 40, 10, 250, 5, 20, 400};

// The recorder, the component on it and the events in order.
struct TEnlace {
    // Declared before monitor, so it is destroyed after it: the component goes first, while the
    // test still holds the recorder. Tests also question gravador after resetting monitor.
    std::shared_ptr<TMicrolifeFalso> gravador = TMicrolifeFalso::Cria();
    std::unique_ptr<TMICROLIFE3AC1PC> monitor;
    QStringList eventos;

    // With trataMedidas false nothing is connected to NovaMedida. The component then has nobody to
    // deliver readings to, which is the state semTratadorDeMedidas needs.
    explicit TEnlace(bool trataMedidas = true)
    {
        // The null parent leaves the unique_ptr as sole owner, so a test can destroy the component
        // early with reset().
        monitor = std::make_unique<TMICROLIFE3AC1PC>(nullptr, gravador->Transporte());
        monitor->AjustaTempos(kCurtos);
        auto* m = monitor.get();
        // Captures the address of this TEnlace, and the connected lambdas hold copies of it, so
        // the object must stay where it was built for as long as monitor lives.
        auto anota = [this](const QString& e) { eventos << e; };
        // Giving m as context object makes the lambda run in m's thread even if the signal is
        // raised in the read thread. The list is then written from one thread and needs no lock,
        // but the event loop must run before a queued event shows up in it.
        QObject::connect(m, &TMICROLIFE3AC1PC::MonitorID, m,
                         [=](int p, int e) { anota(QStringLiteral("MonitorID %1 %2").arg(p).arg(e)); });
        if (trataMedidas)
            QObject::connect(m, &TMICROLIFE3AC1PC::NovaMedida, m,
                             [=](int n, TDateTime, int, int, int pas, int, int, bool, bool, int total) {
                                 // Written as number/total and then the pas value: the second of
                                 // three readings with pas 122 becomes "NovaMedida 2/3 122". The
                                 // number counts from 1.
                                 anota(QStringLiteral("NovaMedida %1/%2 %3").arg(n).arg(total).arg(pas));
                             });
        // arg() formats a bool as 1 or 0, hence the "NumeroSerieValido 1" in the expected lists.
        // The other bool signals follow the same form.
        QObject::connect(m, &TMICROLIFE3AC1PC::NumeroSerieValido, m,
                         [=](bool v) { anota(QStringLiteral("NumeroSerieValido %1").arg(v)); });
        QObject::connect(m, &TMICROLIFE3AC1PC::StatusResetMonitor, m,
                         [=](bool v) { anota(QStringLiteral("StatusResetMonitor %1").arg(v)); });
        QObject::connect(m, &TMICROLIFE3AC1PC::MedidasForaDaLeitura, m, [=] { anota("MedidasForaDaLeitura"); });
        QObject::connect(m, &TMICROLIFE3AC1PC::MonitorEstaSendoUsado, m, [=] { anota("MonitorEstaSendoUsado"); });
        QObject::connect(m, &TMICROLIFE3AC1PC::MonitorNaoPossuiMedidas, m, [=] { anota("MonitorNaoPossuiMedidas"); });
        QObject::connect(m, &TMICROLIFE3AC1PC::MonitorConectadoUSB, m,
                         [=](bool v) { anota(QStringLiteral("MonitorConectadoUSB %1").arg(v)); });
        QObject::connect(m, &TMICROLIFE3AC1PC::DriverMonitorNaoInstalado, m,
                         [=] { anota("DriverMonitorNaoInstalado"); });
        QObject::connect(m, &TMICROLIFE3AC1PC::MonitorDesconectadoRepentinamente, m,
                         [=] { anota("MonitorDesconectadoRepentinamente"); });
        QObject::connect(m, &TMICROLIFE3AC1PC::StatusComunicacao, m,
                         [=](int e) { anota(QStringLiteral("StatusComunicacao %1").arg(e)); });
        QObject::connect(m, &TMICROLIFE3AC1PC::Firmware, m, [=](const QString& v) { anota("Firmware " + v); });
        QObject::connect(m, &TMICROLIFE3AC1PC::SerialNumber, m,
                         [=](const QString& v) { anota("SerialNumber " + v); });
    }

    // Connects and waits for the recorder to be opened.
    bool Conecta()
    {
        // The result arrives later as an event, so the wait below has to spin the event loop. A
        // "MonitorConectadoUSB 0" from a poll that finds nothing does not end it, since contains()
        // compares whole entries.
        monitor->Conectar();
        return QTest::qWaitFor([&] { return eventos.contains(QStringLiteral("MonitorConectadoUSB 1")); }, 30000);
    }
    bool Espera(const QString& evento, int ms = 30000)
    {
        // Looks through the whole list, not just through new entries: an event already recorded
        // satisfies it at once, so it cannot wait for a second occurrence of the same text. The
        // limit is a ceiling for slow machines, not a pause.
        return QTest::qWaitFor([&] { return eventos.contains(evento); }, ms);
    }
    // The events after connecting.
    QStringList Depois() const { return eventos.mid(eventos.indexOf(QStringLiteral("MonitorConectadoUSB 1")) + 1); }
};

// Three readings with different pas values, so that a swapped or repeated delivery shows in the
// event text. The last one is a short entry with its flag set, so one block mixes both entry
// lengths.
QList<TMicrolifeFalso::TEntrada> TresMedidas()
{
    TMicrolifeFalso::TEntrada a, b, c;
    a.pas = 121;
    b.hora = 11;
    b.pas = 122;
    c.hora = 12;
    c.pas = 123;
    c.curta = true;
    c.bandeira = '1';
    return {a, b, c};
}

// The events TresMedidas() must produce, in block order. Tests wait for the last of them and then
// compare the full list.
const QStringList kTresMedidas{"NovaMedida 1/3 121", "NovaMedida 2/3 122", "NovaMedida 3/3 123"};
} // namespace

// Qt Test runs the private slots in declaration order; a slot ending in _data fills the table for
// its namesake, which then runs once per row. There are no member variables, so no test depends on
// what another left behind.
class TstMicrolife3ac1pc : public QObject {
    Q_OBJECT
private slots:
    void temposEVersao();
    void conexao();
    void conectadoDepois();
    void falhasDeConexao_data();
    void falhasDeConexao();
    void leituraCompleta();
    void lerMedidasBuscaOBloco();
    void semTratadorDeMedidas();
    void blocosInaproveitaveis_data();
    void blocosInaproveitaveis();
    void inicioDeExame_data();
    void inicioDeExame();
    void releituraDiferente();
    void idsGrandesDemais();
    void falhasDeResposta_data();
    void falhasDeResposta();
    void desconectado_data();
    void desconectado();
    void serieFirmwareParametros();
    void destruicaoDuranteLeitura();
    void hidapiSemGravador();
};

// The other tests replace the waits with kCurtos, so a changed default would go unnoticed without
// these comparisons.
void TstMicrolife3ac1pc::temposEVersao()
{
    const TMICROLIFE3AC1PC::TTempos t;
    QCOMPARE(t.conexaoMs, 300);
    QCOMPARE(t.presencaMs, 500);
    QCOMPARE(t.leituraMs, 100);
    QCOMPARE(t.aposAusenciaMs, 3000);
    QCOMPARE(t.aposRelatorioMs, 50);
    QCOMPARE(t.aposGravaIdMs, 200);
    QCOMPARE(t.respostaMs, 5000);
    TEnlace e;
    QCOMPARE(e.monitor->PegaVersao(), QStringLiteral("5.0.1.1"));
    // Writing the property must have no effect: reading it back still gives the built-in version
    // rather than "9".
    e.monitor->setProperty("Version", QStringLiteral("9"));
    QCOMPARE(e.monitor->property("Version").toString(), QStringLiteral("5.0.1.1"));
}

void TstMicrolife3ac1pc::conexao()
{
    TEnlace e;
    // Presence can be asked before Conectar(): it reports that the recorder is plugged in, not
    // that it is open.
    QVERIFY(e.monitor->PegaMonitorConectado());
    QVERIFY(e.Conecta());
    QCOMPARE(e.eventos, QStringList{"MonitorConectadoUSB 1"});
    QVERIFY(e.gravador->Aberto());
    // Opening sends the feature report exactly once. Feature reports are recorded apart from
    // output reports, which is why Relatorios() can still be empty below.
    QCOMPARE(e.gravador->Features(), QList<QByteArray>{RelatorioFeature()});
    QVERIFY(e.gravador->Relatorios().isEmpty()); // nothing written before a command
}

void TstMicrolife3ac1pc::conectadoDepois()
{
    TEnlace e;
    // Unplugged before Conectar(), so the first polls find nothing and the path through
    // aposAusenciaMs is taken.
    e.gravador->Desconecta();
    e.monitor->Conectar();
    // The poll repeats its absence until the recorder appears...
    QTRY_VERIFY(e.eventos.count(QStringLiteral("MonitorConectadoUSB 0")) >= 3);
    QElapsedTimer t;
    // Started before the recorder appears, so the measured time includes the whole 250 ms pause.
    // Started afterwards, it could miss part of the pause and fail a correct run.
    t.start();
    e.gravador->Conecta();
    // ...and then gives it time before opening it.
    QVERIFY(e.Espera(QStringLiteral("MonitorConectadoUSB 1")));
    // Just a lower bound is checked; an upper one would fail on a loaded machine.
    QVERIFY2(t.elapsed() >= kCurtos.aposAusenciaMs, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(e.eventos.last(), QStringLiteral("MonitorConectadoUSB 1"));
    QVERIFY(!e.eventos.contains(QStringLiteral("MonitorEstaSendoUsado")));
}

void TstMicrolife3ac1pc::falhasDeConexao_data()
{
    QTest::addColumn<bool>("disponivel");
    QTest::addColumn<QStringList>("eventos");
    // Without HID support the component stops at the first event, before it asks for presence, so
    // no "MonitorConectadoUSB 0" precedes it as it does in the next row.
    QTest::newRow("sem suporte HID") << false << QStringList{"DriverMonitorNaoInstalado"};
    QTest::newRow("presente mas não abre") << true
                                           << QStringList{"MonitorConectadoUSB 0", "MonitorEstaSendoUsado"};
}

void TstMicrolife3ac1pc::falhasDeConexao()
{
    QFETCH(bool, disponivel);
    QFETCH(QStringList, eventos);
    TEnlace e;
    // Both settings must be in place before Conectar(), since the first poll already acts on them.
    // The open is refused in both rows, but the row without HID support ends before reaching it.
    e.gravador->AjustaDisponivel(disponivel);
    e.gravador->AjustaAbrivel(false);
    e.monitor->Conectar();
    QTRY_COMPARE(e.eventos, eventos);
    // Five poll periods, 5 * 20 = 100 ms: a poll still running would add further entries to the
    // list in that time.
    QTest::qWait(5 * kCurtos.conexaoMs); // the poll has stopped: nothing more
    QCOMPARE(e.eventos, eventos);
    QVERIFY(!e.gravador->Aberto());
}

// Follows one block through three steps. Each step is started by the signal that ends the one
// before, and the command count shows that the second and third steps reuse the block instead of
// asking for it again.
void TstMicrolife3ac1pc::leituraCompleta()
{
    TEnlace e;
    e.gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(171, 58, TresMedidas()));
    TMICROLIFE3AC1PC* m = e.monitor.get();
    // The dialog's order: block and serial-number step, then the ids, then
    // the readings from the block already read.
    QObject::connect(m, &TMICROLIFE3AC1PC::NumeroSerieValido, m, [m] { m->LerIdentificacaoPacienteExame(); });
    // TEnlace connected its recording lambdas first, and Qt calls receivers in connection order.
    // "MonitorID" is therefore noted before this call can produce any reading, which keeps the
    // expected order exact.
    QObject::connect(m, &TMICROLIFE3AC1PC::MonitorID, m, [m] { m->LerMedidasExame(); });
    QVERIFY(e.Conecta());
    // Starts the chain; everything after it is driven by the two connections above while Espera()
    // runs the event loop.
    m->LerNroSerieMonitor();
    QVERIFY(e.Espera(kTresMedidas.last()));
    QCOMPARE(e.Depois(), QStringList({"NumeroSerieValido 1", "MonitorID 171 58"}) + kTresMedidas);
    QCOMPARE(e.gravador->Comandos(), QByteArray("\"")); // one block read serves all three steps
    QVERIFY(!m->PegaLendo());
    QCOMPARE(m->PegaEstadoResposta(), int(TMICROLIFE3AC1PC::RespostaOcioso));
    QTest::qWait(3 * kCurtos.respostaMs / 2); // no deadline left behind
    // One connection event, the serial-number and id events and three readings make 6; a late
    // timeout would make it 7.
    QCOMPARE(e.eventos.size(), 6);
}

// Asks for the readings with no block in memory. The component must fetch the block itself and
// still announce the serial-number step and the ids before the readings, in the same order as the
// step-by-step download.
void TstMicrolife3ac1pc::lerMedidasBuscaOBloco()
{
    TEnlace e;
    e.gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(9, 10, TresMedidas()));
    QVERIFY(e.Conecta());
    e.monitor->LerMedidasExame();
    // Checked before the event loop runs again: the call returns without waiting for the reply, so
    // the data cannot count as read yet.
    QVERIFY(!e.monitor->PegaDadosLidos());
    QVERIFY(e.Espera(kTresMedidas.last()));
    QCOMPARE(e.Depois(), QStringList({"NumeroSerieValido 1", "MonitorID 9 10"}) + kTresMedidas);
    QCOMPARE(e.gravador->Comandos(), QByteArray("\""));
    QVERIFY(e.monitor->PegaDadosLidos());
}

// The ids are still announced when nobody listens for readings; MedidasForaDaLeitura then closes
// the download in place of the three NovaMedida events.
void TstMicrolife3ac1pc::semTratadorDeMedidas()
{
    TEnlace e(false);
    e.gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(9, 10, TresMedidas()));
    QVERIFY(e.Conecta());
    e.monitor->LerMedidasExame();
    QVERIFY(e.Espera(QStringLiteral("MedidasForaDaLeitura")));
    // Leaves time for any event that might follow, since Espera() returns as soon as the awaited
    // one appears.
    QTest::qWait(50);
    QCOMPARE(e.Depois(), QStringList({"NumeroSerieValido 1", "MonitorID 9 10", "MedidasForaDaLeitura"}));
}

void TstMicrolife3ac1pc::blocosInaproveitaveis_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("eventos");
    // An empty block ends the chain before the ids: MonitorNaoPossuiMedidas comes where MonitorID
    // would.
    QTest::newRow("N = 0") << "vazio.txt" << QStringList{"NumeroSerieValido 1", "MonitorNaoPossuiMedidas"};
    // The whole block is read; its readings are refused by the download.
    QTest::newRow("N = 100") << "cem.txt"
                             << QStringList{"NumeroSerieValido 1", "MonitorID 171 58", "MedidasForaDaLeitura"};
    // The first of the two readings is delivered before the second is found invalid, so a receiver
    // can hold part of an exam when MedidasForaDaLeitura arrives.
    QTest::newRow("data irreal") << "data_irreal.txt"
                                 << QStringList{"NumeroSerieValido 1", "MonitorID 171 58", "NovaMedida 1/2 125",
                                                "MedidasForaDaLeitura"};
}

void TstMicrolife3ac1pc::blocosInaproveitaveis()
{
    QFETCH(QString, arquivo);
    QFETCH(QStringList, eventos);
    TEnlace e;
    e.gravador->AjustaBloco(TMicrolifeFalso::LeBloco(arquivo));
    QVERIFY(e.Conecta());
    e.monitor->LerMedidasExame();
    QVERIFY(e.Espera(eventos.last()));
    QTest::qWait(2 * kCurtos.respostaMs); // and nothing after: no deadline fires
    QCOMPARE(e.Depois(), eventos);
    QVERIFY(!e.monitor->PegaLendo());
}

// The flag makes the recorder acknowledge the id and initialisation messages as well as the
// commands. Both rows must produce identical events, commands and report counts.
void TstMicrolife3ac1pc::inicioDeExame_data()
{
    QTest::addColumn<bool>("confirmaMensagens");
    QTest::newRow("confirma os comandos") << false;
    // Its acknowledgements of the two messages start nothing again.
    QTest::newRow("confirma também as mensagens") << true;
}

void TstMicrolife3ac1pc::inicioDeExame()
{
    QFETCH(bool, confirmaMensagens);
    const TDateTime agora = datahora::CodificaData(2024, 3, 15) + datahora::CodificaHora(9, 5, 7);
    // Fixes the clock for the component. The initialisation message carries the current time, so
    // without this the byte comparison with MensagemInicializacao(agora) could not hold.
    TRelogioTeste relogio(agora);
    TEnlace e;
    TMicrolifeFalso::TComportamento c;
    c.confirmaMensagens = confirmaMensagens;
    e.gravador->AjustaComportamento(c);
    e.gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(1, 2, TresMedidas()));
    TMICROLIFE3AC1PC* m = e.monitor.get();
    // Writing the ids and initialising are two separate calls; the caller links them through
    // StatusResetMonitor and goes on only when the ids were confirmed by the read-back.
    QObject::connect(m, &TMICROLIFE3AC1PC::StatusResetMonitor, m, [m](bool ok) {
        if (ok)
            m->InicializarMonitor();
    });
    QVERIFY(e.Conecta());
    m->IniciarNovoExame(171, 58, kParametroApagar);
    QVERIFY(e.Espera(QStringLiteral("StatusComunicacao 20")));
    QTRY_VERIFY(!m->PegaLendo()); // '!' answered: the conversation is over
    QCOMPARE(e.Depois(), QStringList({"StatusResetMonitor 1", "StatusComunicacao 20"}));
    // In order: '#' announces the ids, '"' reads the block back to check them, an apostrophe
    // announces the initialisation and '!' ends the conversation.
    QCOMPARE(e.gravador->Comandos(), QByteArray("#\"'!"));
    const QList<QByteArray> mensagens = e.gravador->Mensagens();
    QCOMPARE(mensagens.size(), 2);
    // The message has 66 characters but 65 are sent, so the last checksum digit is cut before
    // comparing.
    QCOMPARE(mensagens[0], MensagemGravaId(kParametroApagar, {171, 58}).left(65));
    // Must be built from the same instant as the fixed clock; a second of difference would change
    // its time digits and its checksum.
    QCOMPARE(mensagens[1], MensagemInicializacao(agora));
    // 1 + 10 chunks, the read-back, 1 + 13 chunks, the end.
    QCOMPARE(e.gravador->Relatorios().size(), 27);
    // The recorder holds the new ids; parameter 15 erased its readings.
    TBloco b;
    // Decodes the recorder's own memory rather than the component's copy, so it proves what the
    // written messages did on the other side.
    QVERIFY(TentaBloco(e.gravador->Bloco(), b) == TEstadoBloco::Tomado);
    QCOMPARE(b.quantidade, 0);
    QCOMPARE(ReconstroiIDPacienteExameMonitor(e.gravador->Bloco()), (TIdentificacao{171, 58}));
    QTest::qWait(3 * kCurtos.respostaMs / 2);
    QCOMPARE(e.eventos.last(), QStringLiteral("StatusComunicacao 20"));
}

// The recorder acknowledges the id message but keeps ids 1 and 2. The read-back then finds 1 and 2
// where 171 and 58 were written, and the start must be reported as failed.
void TstMicrolife3ac1pc::releituraDiferente()
{
    TEnlace e;
    TMicrolifeFalso::TComportamento c;
    c.naoGuardaId = true;
    e.gravador->AjustaComportamento(c);
    e.gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(1, 2, TresMedidas()));
    QVERIFY(e.Conecta());
    e.monitor->IniciarNovoExame(171, 58, kParametroManter);
    // A block of the right length that holds other ids is no success.
    QVERIFY(e.Espera(QStringLiteral("StatusResetMonitor 0")));
    // The component holds what the recorder returned, not what it was asked to write.
    QCOMPARE(e.monitor->PegaIdentificacao(), (TIdentificacao{1, 2}));
    QVERIFY(!e.monitor->VerificaStatusResetMonitor(false));
}

void TstMicrolife3ac1pc::idsGrandesDemais()
{
    TEnlace e;
    QVERIFY(e.Conecta());
    // Four base 62 digits reach 62^4 - 1 = 14776335, so this is the first value that does not fit.
    // The exception is thrown straight to the caller, before any report goes out; the next line
    // tries the second id on its own.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, e.monitor->IniciarNovoExame(14776336, 1, kParametroManter));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, e.monitor->IniciarNovoExame(1, 14776336, kParametroManter));
    QTest::qWait(50);
    QVERIFY(e.gravador->Relatorios().isEmpty());
}

void TstMicrolife3ac1pc::falhasDeResposta_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<QByteArray>("comandos");
    QTest::addColumn<QStringList>("eventos");
    // 0 silence, 1 NAK, 2 garbage, 3 NAK to the start, 4 NAK to the
    // initialisation, 5 writes that write nothing.
    QTest::newRow("silêncio") << 0 << QByteArray("\"") << QStringList{"StatusComunicacao 5"};
    QTest::newRow("NAK") << 1 << QByteArray("\"") << QStringList{"StatusComunicacao 5"};
    QTest::newRow("lixo") << 2 << QByteArray("\"") << QStringList{"StatusComunicacao 5"};
    // The refused '#' stops the start at once: no id message follows and no block is read back.
    QTest::newRow("NAK ao início") << 3 << QByteArray("#") << QStringList{"StatusComunicacao 5"};
    // Here '!' still goes out after the refusal, so the recorder is told that the conversation is
    // over even though it failed.
    QTest::newRow("NAK à inicialização") << 4 << QByteArray("'!") << QStringList{"StatusComunicacao 5"};
    QTest::newRow("nada escrito") << 5 << QByteArray() << QStringList{"StatusComunicacao 5"};
}

void TstMicrolife3ac1pc::falhasDeResposta()
{
    QFETCH(int, caso);
    QFETCH(QByteArray, comandos);
    QFETCH(QStringList, eventos);
    TEnlace e;
    // Connects while the recorder still behaves well; the fault is set afterwards, so it strikes
    // the command under test and not the connection.
    QVERIFY(e.Conecta());
    TMicrolifeFalso::TComportamento c;
    c.silencio = caso == 0;
    // Cases 1 and 3 share the same refusal and differ in the command that meets it: the block
    // request or the start of an exam.
    c.nak = caso == 1 || caso == 3;
    c.lixo = caso == 2;
    c.nakInicializacao = caso == 4;
    c.escritasVazias = caso == 5;
    e.gravador->AjustaComportamento(c);
    // Garbage must end at the bound, long before a deadline however busy
    // the machine is.
    TMICROLIFE3AC1PC::TTempos tempos = kCurtos;
    if (caso == 2)
        tempos.respostaMs = 30000;
    // Applied after connecting and before the command, so the longer deadline of the garbage case
    // is in force when the reply is awaited.
    e.monitor->AjustaTempos(tempos);
    QElapsedTimer t;
    t.start();
    if (caso == 3)
        e.monitor->IniciarNovoExame(1, 2, kParametroManter);
    else if (caso == 4)
        e.monitor->InicializarMonitor();
    else
        e.monitor->LerNroSerieMonitor();
    // The limit exceeds the 30000 ms deadline of the garbage case. If garbage ended by deadline,
    // the event would still arrive and the elapsed-time check would name the cause.
    QVERIFY(e.Espera(eventos.last(), 60000));
    // Silence and refusals wait for the deadline; garbage ends at the bound.
    if (caso == 2)
        QVERIFY2(t.elapsed() < tempos.respostaMs, qPrintable(QString::number(t.elapsed())));
    else if (caso < 4)
        QVERIFY2(t.elapsed() >= tempos.respostaMs, qPrintable(QString::number(t.elapsed())));
    QTest::qWait(2 * kCurtos.respostaMs);
    QCOMPARE(e.Depois(), eventos);
    QCOMPARE(e.gravador->Comandos(), comandos);
    QVERIFY(!e.monitor->PegaLendo());
    // The partial reply is discarded, so nothing of a failed conversation is left to be joined to
    // the next one.
    QCOMPARE(e.monitor->PegaResposta(), QByteArray());
    if (caso == 5)
        QCOMPARE(e.gravador->Escritas(), 5); // five attempts, then the end
}

void TstMicrolife3ac1pc::desconectado_data()
{
    QTest::addColumn<bool>("antesDoComando");
    QTest::addColumn<QStringList>("eventos");
    // Losing the device in the middle of a reply first fails the conversation and then announces
    // the disconnection. With no conversation begun, as in the next row, the second event comes
    // alone.
    QTest::newRow("durante a leitura") << false
                                       << QStringList{"StatusComunicacao 5", "MonitorDesconectadoRepentinamente"};
    QTest::newRow("antes do comando") << true << QStringList{"MonitorDesconectadoRepentinamente"};
}

void TstMicrolife3ac1pc::desconectado()
{
    QFETCH(bool, antesDoComando);
    QFETCH(QStringList, eventos);
    TEnlace e;
    TMicrolifeFalso::TComportamento c;
    c.baud = 9600; // slow enough to pull the cable in the middle
    e.gravador->AjustaComportamento(c);
    e.gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(1, 2, TMicrolifeFalso::Entradas(99)));
    QVERIFY(e.Conecta());
    if (antesDoComando) {
        // Taken away between two presence checks.
        e.gravador->Desconecta();
        // Called with no event loop in between, so no presence check can run first: it is the
        // command itself that finds the device gone.
        e.monitor->LerNroSerieMonitor();
    } else {
        e.monitor->LerNroSerieMonitor();
        // Waits until part of the reply has arrived. The 99 entries at the slow rate keep the rest
        // on its way, so the cable is pulled during reception.
        QTRY_COMPARE_WITH_TIMEOUT(e.monitor->PegaEstadoResposta(), int(TMICROLIFE3AC1PC::RespostaRecebendo), 30000);
        e.gravador->Desconecta();
    }
    QVERIFY(e.Espera(eventos.last()));
    QTest::qWait(3 * kCurtos.presencaMs);
    // Just the first events are compared, so whatever the component announces afterwards while the
    // recorder stays away does not matter here.
    QCOMPARE(e.Depois().mid(0, eventos.size()), eventos);
    if (antesDoComando)
        QVERIFY(e.gravador->Comandos().isEmpty());
}

void TstMicrolife3ac1pc::serieFirmwareParametros()
{
    TEnlace e;
    QStringList recebidas;
    QObject::connect(e.monitor.get(), &TMICROLIFE3AC1PC::MensagemRecebida, e.monitor.get(),
                     [&](const QString& v) { recebidas << v; });
    QVERIFY(e.Conecta());
    e.monitor->PegaSerialNumber();
    // Each reply is awaited before the next request, so the three conversations do not overlap and
    // the command string below has a fixed order.
    QVERIFY(e.Espera(QStringLiteral("SerialNumber 102030405060")));
    e.monitor->PegaVersaoFirmware();
    QVERIFY(e.Espera(QStringLiteral("Firmware V1.05")));
    e.monitor->LerParametrosMonitor();
    QTRY_VERIFY(!e.monitor->PegaLendo()); // parameters answered, then '!'
    // The serial number and firmware requests are single commands; the parameter request alone is
    // followed by '!'.
    QCOMPARE(e.gravador->Comandos(), QByteArray(">$&!"));
    // The raw message is passed on with its two checksum characters still attached, so the
    // expected text appends them.
    QVERIFY(recebidas.contains(QStringLiteral("00112233") + QString::fromLatin1(Calcula_Checksum("00112233"))));
    QVERIFY(recebidas.first().startsWith(QStringLiteral("DBG::")));
}

void TstMicrolife3ac1pc::destruicaoDuranteLeitura()
{
    TEnlace e;
    TMicrolifeFalso::TComportamento c;
    c.baud = 9600;
    e.gravador->AjustaComportamento(c);
    e.gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(1, 2, TMicrolifeFalso::Entradas(99)));
    QVERIFY(e.Conecta());
    e.monitor->LerMedidasExame();
    // Destroying the component before this state would not exercise a read thread that is busy
    // with a reply.
    QTRY_COMPARE_WITH_TIMEOUT(e.monitor->PegaEstadoResposta(), int(TMICROLIFE3AC1PC::RespostaRecebendo), 30000);
    // The read thread is joined before the device closes.
    e.monitor.reset();
    QVERIFY(!e.gravador->Aberto());
}

void TstMicrolife3ac1pc::hidapiSemGravador()
{
    // The real back end, on a machine with no such recorder plugged in.
    std::unique_ptr<TTransporteMicrolife> t = CriaTransporteHidapi();
    // True means that the HID library itself can be used, whether or not a recorder is plugged in.
    QVERIFY(t->Disponivel());
    QVERIFY(!t->Presente());
    QVERIFY(!t->Abre());
    QVERIFY(!t->EnviaFeature(RelatorioFeature()));
    QCOMPARE(t->Escreve(RelatorioComando('"')), -1);
    // Starts as false so that the check below proves Le() set it; an empty result alone could also
    // mean that nothing arrived within the 10 ms.
    bool erro = false;
    QVERIFY(t->Le(10, erro).isEmpty());
    QVERIFY(erro);
    // Called although Abre() failed: closing must be possible without a successful opening.
    t->Fecha();
    // The component waits for it, announcing the absence at each poll.
    TMICROLIFE3AC1PC m;
    // Created before Conectar() so that the first announcement cannot be missed.
    QSignalSpy conectado(&m, &TMICROLIFE3AC1PC::MonitorConectadoUSB);
    m.Conectar();
    QVERIFY(conectado.wait(30000));
    QCOMPARE(conectado.first().first().toBool(), false);
}

// Supplies a QCoreApplication, whose event loop drives the timers and queued signals, without
// needing a display.
QTEST_GUILESS_MAIN(TstMicrolife3ac1pc)
#include "tst_microlife3ac1pc.moc"
