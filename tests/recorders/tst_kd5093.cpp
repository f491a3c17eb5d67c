// TKD5093 over a recording fake of its line: the wake-up's modem sequence
// and its timing, the command bytes, the read time-outs, the replies the
// driver accepts and refuses, the blocks of a reading, and closing in the
// middle. The serial line itself runs on a real pseudo-terminal.
#include "kd5093falso.h"
#include "pseudoterminal.h"
#include "recorders/kd5093.h"
#include "recorders/kd5093linha.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace kd5093;

namespace {
// Records what the driver does with the line, with the time of each act,
// and delivers what the test makes the recorder answer.
class TLinhaGravada : public TLinhaKD5093 {
public:
    // Each act is kept as its text and the milliseconds since the fake was built, so only the
    // difference between two acts is meaningful.
    struct TAto {
        qint64 ms;
        QString o;
    };

    TLinhaGravada() { relogio.start(); }

    bool Abre(const QString& dispositivo, int baud) override
    {
        // Logged before the outcome is known, so a refused open also stands in the list, for
        // example as "abre /dev/kd 9600".
        Registra(QStringLiteral("abre %1 %2").arg(dispositivo).arg(baud));
        aberta = !falhaAbrir;
        return aberta;
    }
    void Fecha() override
    {
        // Closing a closed line leaves no act, so a "fecha" in the list proves that the line was
        // open until then.
        if (aberta)
            Registra(QStringLiteral("fecha"));
        aberta = false;
        entrada.clear();
    }
    bool Aberta() const override { return aberta; }
    bool AjustaVelocidade(int baud) override
    {
        Registra(QStringLiteral("baud %1").arg(baud));
        return true;
    }
    bool AjustaRTS(bool ligado) override { return Modem(QStringLiteral("RTS %1").arg(int(ligado))); }
    bool AjustaDTR(bool ligado) override { return Modem(QStringLiteral("DTR %1").arg(int(ligado))); }
    bool Escreve(const QByteArray& bytes, int) override
    {
        // The act's name carries at most the first 8 bytes, in lower-case hex: a whole command
        // such as "escreve 5a41564f2e076701", but only the start of a programming block. The
        // complete bytes go to escritos.
        Registra(QStringLiteral("escreve ") + QString::fromLatin1(bytes.left(8).toHex()));
        escritos << bytes;
        // The hook runs inside the driver's own write. A test that calls Entrega here makes the
        // reply arrive before Escreve has returned; EntregaApos makes it arrive later, from the
        // event loop.
        if (aoEscrever)
            aoEscrever(bytes);
        return true;
    }
    QByteArray Le(int maximo) override
    {
        // Asking for more than is waiting gives what there is, possibly nothing; what is handed
        // over leaves the buffer, so no byte is read twice.
        const QByteArray b = entrada.left(maximo);
        entrada.remove(0, b.size());
        return b;
    }
    qint64 Disponiveis() const override { return entrada.size(); }
    void Descarta() override
    {
        Registra(QStringLiteral("descarta"));
        entrada.clear();
    }

    // The recorder's side: bytes arrive now, or after 'ms'.
    void Entrega(const QByteArray& b)
    {
        // A closed line loses what arrives. This is checked when the bytes are due, so a delayed
        // delivery that falls after a close is dropped too.
        if (!aberta)
            return;
        // The bytes must be in the buffer before the signal goes out, since a directly connected
        // slot may read them at once.
        entrada += b;
        emit BytesChegaram();
    }
    void EntregaApos(int ms, const QByteArray& b)
    {
        // With this object as the timer's context, destroying the line cancels the pending
        // deliveries. The lambda keeps its own copy of the bytes, so the caller's array may be
        // gone by then.
        QTimer::singleShot(ms, this, [this, b] { Entrega(b); });
    }

    QStringList Nomes() const
    {
        QStringList n;
        for (const TAto& a : atos)
            n << a.o;
        return n;
    }
    // Time of the act's occurrence number 'vez', counted from 1, or -1 if there are fewer. The
    // counter goes down only on a matching name, so in the wake-up "RTS 1" means the first of its
    // two acts unless 2 is asked for.
    qint64 Momento(const QString& ato, int vez = 1) const
    {
        for (const TAto& a : atos)
            if (a.o == ato && --vez == 0)
                return a.ms;
        return -1;
    }
    void Registra(const QString& o) { atos.append({relogio.elapsed(), o}); }

    QElapsedTimer relogio;
    QList<TAto> atos;
    QList<QByteArray> escritos;
    QByteArray entrada;
    bool aberta = false;
    bool falhaAbrir = false;
    QString falhaModem; // the modem act that fails ("DTR 0")
    // Called with the full bytes of each write; empty means a recorder that stays silent.
    std::function<void(const QByteArray&)> aoEscrever;

private:
    bool Modem(const QString& o)
    {
        // As with an open, the act is logged before it may fail, so the refused act is the last
        // one seen of that attempt. With falhaModem empty nothing fails, because no act has an
        // empty name.
        Registra(o);
        return o != falhaModem;
    }
};

// Lets the tables group bytes with blanks: "5A41564F2E 02 62 01" gives 8 bytes.
QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto).replace(' ', "")); }

// The length is given because the text holds a zero byte: 26 characters plus 00 05 BD make 29,
// where a plain C string would stop at 26.
QByteArray Firmware() { return QByteArray("DEVED-A1-512K-00-0000-180S\x00\x05\xBD", 29); }

// First argument of every emission, in order, so a whole series of error codes or percentages is
// compared in one step.
QList<int> Inteiros(const QSignalSpy& spy)
{
    QList<int> r;
    for (const QList<QVariant>& a : spy)
        r << a.at(0).toInt();
    return r;
}

// Shortens the pauses that would slow down every test. The read time-outs are not touched by it:
// after Conecta, identificacao still expects 1050 ms for silence and 100 ms for a gap between
// bytes.
const TKD5093::TTempos kSemEspera{0, 0, 0, 0, 0, 100};
} // namespace

// Qt Test calls init and cleanup around each test and each data row, so every row starts with a
// new driver, a new fake line and an empty log. A function ending in _data fills the table for the
// test of the same name.
class TstKD5093 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void despertarComSequenciaDeModem();
    void falhasAoConectar();
    void comandos_data();
    void comandos();
    void identificacao_data();
    void identificacao();
    void firmwareEPrograma_data();
    void firmwareEPrograma();
    void leituraDeBlocos_data();
    void leituraDeBlocos();
    void desconectarTerminaAsEsperas();
    void alteraPorta();
    void linhaSerialNumPseudoTerminal();

private:
    // Connected at once: the recorder answers the wake byte.
    void Conecta();

    // Kept to look into the line the driver works on. Nothing in this class deletes it, and it is
    // of use only as long as m_kd lives.
    TLinhaGravada* m_linha = nullptr;
    std::unique_ptr<TKD5093> m_kd;
};

void TstKD5093::init()
{
    m_linha = new TLinhaGravada;
    m_kd = std::make_unique<TKD5093>(m_linha);
    // The path is only a text here: the fake logs it and opens no device.
    m_kd->AlteraPorta(QStringLiteral("/dev/kd"));
}

void TstKD5093::cleanup()
{
    m_kd.reset();
    m_linha = nullptr;
}

// Leaves an idle driver, no hook and an empty log, so the tests that follow it compare only what
// happens after the connection.
void TstKD5093::Conecta()
{
    m_kd->AjustaTempos(kSemEspera);
    m_linha->aoEscrever = [this](const QByteArray& b) {
        // The answer is queued with 0 ms rather than given inside the write, so the driver gets it
        // from the event loop after its own call has returned.
        if (b == QByteArray(1, char(0x51)))
            m_linha->EntregaApos(0, QByteArray(1, '\x06'));
    };
    QVERIFY(m_kd->Conectar());
    QTRY_COMPARE(m_kd->PegaEstado(), int(TKD5093::EstadoOcioso));
    m_linha->aoEscrever = nullptr;
    m_linha->escritos.clear();
    // Must come after the idle state is reached: the wake-up's own acts would otherwise lead every
    // later comparison of the log.
    m_linha->atos.clear();
}

// Runs with the driver's own pauses, since AjustaTempos is not called, and with a recorder that
// never answers. The connection must still succeed: the missing reply only costs the time of the
// read.
void TstKD5093::despertarComSequenciaDeModem()
{
    QSignalSpy conectado(m_kd.get(), &TKD5093::OnConectado);
    QVERIFY(m_kd->Conectar());
    // Conectar returning true means only that the wake-up has begun; the state stays closed until
    // OnConectado.
    QCOMPARE(m_kd->PegaEstado(), int(TKD5093::EstadoFechado));
    QVERIFY(!m_kd->Conectar()); // one wake-up at a time
    QTRY_COMPARE_WITH_TIMEOUT(conectado.count(), 1, 30000);
    // Taken on the line's own clock, so that it can be set against the times in the log.
    const qint64 fim = m_linha->relogio.elapsed();
    QCOMPARE(conectado.at(0).at(0).toBool(), true);
    QCOMPARE(m_kd->PegaEstado(), int(TKD5093::EstadoOcioso));
    QCOMPARE(m_linha->Nomes(), QStringList({"abre /dev/kd 9600", "RTS 1", "DTR 0", "DTR 1", "RTS 0", "escreve 51",
                                            "RTS 1", "baud 57600"}));
    // RTS on / 500 / DTR off / 50 / DTR on / 500 / RTS off / 50 / 0x51 / 50 /
    // RTS on and 57600, then the one-byte read ends by its time-out (1001).
    const struct {
        QString de, ate;
        int ms;
    } passos[] = {{"RTS 1", "DTR 0", 500}, {"DTR 0", "DTR 1", 50}, {"DTR 1", "RTS 0", 500},
                  {"RTS 0", "escreve 51", 50}, {"escreve 51", "baud 57600", 50}};
    // Each pause is measured between two logged acts. One millisecond less is accepted because
    // both times are cut to whole milliseconds, and up to 250 more because a timer on a busy
    // machine fires late.
    for (const auto& p : passos) {
        const qint64 d = m_linha->Momento(p.ate) - m_linha->Momento(p.de);
        QVERIFY2(d >= p.ms - 1 && d < p.ms + 250, qPrintable(QStringLiteral("%1 → %2: %3 ms").arg(p.de, p.ate).arg(d)));
    }
    // The one-byte read starts about when the speed changes, and its end is seen through the
    // polling of QTRY, hence the 400 ms of room above 1000.
    const qint64 leitura = fim - m_linha->Momento(QStringLiteral("baud 57600"));
    QVERIFY2(leitura >= 1000 && leitura < 1400, qPrintable(QString::number(leitura)));
}

void TstKD5093::falhasAoConectar()
{
    // A port that does not open: false at once, nothing raised.
    m_linha->falhaAbrir = true;
    QSignalSpy conectado(m_kd.get(), &TKD5093::OnConectado);
    QVERIFY(!m_kd->Conectar());
    // A modem line refused midway ends the wake-up and closes the port.
    m_linha->falhaAbrir = false;
    // "DTR 1" is the third modem act, reached only after Conectar has returned. The call therefore
    // gives true and the failure comes later, as OnConectado(false).
    m_linha->falhaModem = QStringLiteral("DTR 1");
    m_kd->AjustaTempos(kSemEspera);
    QVERIFY(m_kd->Conectar());
    QTRY_COMPARE(conectado.count(), 1);
    QCOMPARE(conectado.at(0).at(0).toBool(), false);
    QVERIFY(!m_linha->Aberta());
    QCOMPARE(m_kd->PegaEstado(), int(TKD5093::EstadoFechado));
    // The wake byte follows the refused act in the sequence, so its absence shows that the
    // remaining steps were dropped.
    QVERIFY(!m_linha->Nomes().contains(QStringLiteral("escreve 51")));
    // The first line act refused: false at once.
    m_linha->falhaModem = QStringLiteral("RTS 1");
    // "RTS 1" is done within Conectar itself, right after the open, so its refusal can still be
    // the return value. The port just opened has to be closed again.
    QVERIFY(!m_kd->Conectar());
    QVERIFY(!m_linha->Aberta());
    QVERIFY(!m_kd->LerDados()); // nothing is sent on a closed port
}

// An empty 'bytes' marks a code the driver must refuse: false, and nothing written. States are
// given as plain numbers, so renumbering them in the driver fails here.
void TstKD5093::comandos_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("estado");
    QTest::newRow("identificar") << 32 << Hex("5A41564F2E 02 62 01") << 1030;
    QTest::newRow("firmware") << 48 << Hex("5A41564F2E 07 67 01") << 1035;
    QTest::newRow("ler") << 80 << Hex("5A41564F2E 01 61 01") << 1040;
    QTest::newRow("confirma firmware") << 128 << Hex("13") << 1020;
    QTest::newRow("desconhecido") << 99 << QByteArray() << 1020;
}

void TstKD5093::comandos()
{
    QFETCH(int, codigo);
    QFETCH(QByteArray, bytes);
    QFETCH(int, estado);
    Conecta();
    // Only sending is tested, with no reply set up; the state must already be right when
    // EnviaMensagem returns.
    QCOMPARE(m_kd->EnviaMensagem(codigo), !bytes.isEmpty());
    QCOMPARE(m_linha->escritos, bytes.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{bytes});
    QCOMPARE(m_kd->PegaEstado(), estado);
    // The block goes out as it stands in the data block.
    QVERIFY(m_kd->EnviaMensagem(TKD5093::ComandoProgramacao));
    const auto p = m_kd->PegaProgramacao();
    QCOMPARE(m_linha->escritos.last(), QByteArray(reinterpret_cast<const char*>(p.data()), int(p.size())));
    // Sending the block ends in the idle state whatever the row left before it, be it 1030, 1035
    // or 1040.
    QCOMPARE(m_kd->PegaEstado(), int(TKD5093::EstadoOcioso));
    // A write on a closed port is error 32, raised (but not for 128).
    m_kd->Desconectar();
    // Made after the disconnection, so it counts only the errors of the two writes below.
    QSignalSpy erros(m_kd.get(), &TKD5093::OnErro);
    QVERIFY(!m_kd->EnviaMensagem(TKD5093::ComandoConfirmaFirmware));
    // The confirmation's failure is stored for PegaErro without a signal, whereas the
    // identification's is also raised; hence exactly one 32 in the spy.
    QCOMPARE(m_kd->PegaErro(), 32);
    QCOMPARE(erros.count(), 0);
    QVERIFY(!m_kd->EnviaMensagem(TKD5093::ComandoIdentificar));
    QCOMPARE(Inteiros(erros), QList<int>{32});
}

void TstKD5093::identificacao_data()
{
    QTest::addColumn<QList<QByteArray>>("partes");
    QTest::addColumn<int>("intervaloMs"); // between the parts
    QTest::addColumn<bool>("identificado");
    QTest::addColumn<int>("erro");
    QTest::addColumn<int>("minimoMs"); // from the command to the end at the least
    const QByteArray id = TKD5093Falso::Identificacao();
    QByteArray somaErrada = id;
    // Flips one bit in the last byte of the reply, which belongs to its checksum. The length stays
    // right, so only the sum can refuse it, and with no wait: the minimum is 0.
    somaErrada[49] = char(somaErrada[49] ^ 1);
    QTest::newRow("válida") << QList<QByteArray>{id} << 0 << true << 0 << 0;
    // The second part starts at index 1, so it comes at 1 * 60 ms. That is under the 100 ms
    // allowed between bytes, and the read goes on to its full length.
    QTest::newRow("em duas partes a 60 ms") << QList<QByteArray>{id.left(20), id.mid(20)} << 60 << true << 0 << 60;
    // 100 ms without a byte ends the read with what came.
    QTest::newRow("em duas partes a 250 ms") << QList<QByteArray>{id.left(20), id.mid(20)} << 250 << false << 48 << 100;
    QTest::newRow("soma errada") << QList<QByteArray>{somaErrada} << 0 << false << 48 << 0;
    // One byte short, so the read cannot end by its count: it waits out the 100 ms and then
    // refuses the reply with 48.
    QTest::newRow("49 bytes") << QList<QByteArray>{id.left(49)} << 0 << false << 48 << 100;
    // Nothing: the read ends after 50 + 1000 ms with no byte.
    QTest::newRow("silêncio") << QList<QByteArray>{} << 0 << false << 32 << 1050;
}

void TstKD5093::identificacao()
{
    QFETCH(QList<QByteArray>, partes);
    QFETCH(int, intervaloMs);
    QFETCH(bool, identificado);
    QFETCH(int, erro);
    QFETCH(int, minimoMs);
    Conecta();
    // Part i is due i * intervaloMs after the command is written: with 250 ms the parts come at 0
    // and 250, and the second is too late.
    m_linha->aoEscrever = [&](const QByteArray&) {
        for (int i = 0; i < partes.size(); ++i)
            m_linha->EntregaApos(i * intervaloMs, partes[i]);
    };
    QSignalSpy ok(m_kd.get(), &TKD5093::OnIdentificado);
    QSignalSpy erros(m_kd.get(), &TKD5093::OnErro);
    QElapsedTimer t;
    // Started before the command, so the time measured can only be longer than the driver's wait,
    // never shorter.
    t.start();
    QVERIFY(m_kd->LerDados());
    QVERIFY(!m_kd->LerDados()); // one read at a time
    // Waits for either outcome; the counts below then tell which one came and that the other did
    // not.
    QTRY_VERIFY_WITH_TIMEOUT(ok.count() + erros.count() > 0, 30000);
    QVERIFY(t.elapsed() >= minimoMs);
    QCOMPARE(ok.count(), identificado ? 1 : 0);
    QCOMPARE(Inteiros(erros), erro ? QList<int>{erro} : QList<int>{});
    // A failed identification does not go back to idle: the state remains EstadoIdentificacao.
    QCOMPARE(m_kd->PegaEstado(), int(identificado ? TKD5093::EstadoOcioso : TKD5093::EstadoIdentificacao));
    if (identificado) {
        QCOMPARE(m_kd->PegaNroSerie(), QStringLiteral("KD5093000123"));
        QCOMPARE(m_kd->PegaVersaoFirmware(), QStringLiteral("V2.05"));
    }
}

void TstKD5093::firmwareEPrograma_data()
{
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QList<int>>("erros");
    QByteArray outro = Firmware();
    // Same 29 bytes in length but another first letter, so it is refused by content, while the row
    // of 28 bytes is refused by length.
    outro[0] = 'X';
    QTest::newRow("a esperada") << Firmware() << QList<int>{};
    QTest::newRow("outros 29 bytes") << outro << QList<int>{64};
    QTest::newRow("28 bytes") << Firmware().left(28) << QList<int>{64};
    // Silence gives two errors, in this order: 32 from the read, then 96.
    QTest::newRow("nenhuma") << QByteArray() << QList<int>{32, 96};
}

void TstKD5093::firmwareEPrograma()
{
    QFETCH(QByteArray, resposta);
    QFETCH(QList<int>, erros);
    Conecta();
    m_linha->aoEscrever = [&](const QByteArray& b) {
        // Only the 0x13 is answered. The command before it gets no reply, and the driver has to go
        // on to the confirmation all the same.
        if (b == QByteArray(1, '\x13') && !resposta.isEmpty())
            m_linha->Entrega(resposta);
    };
    QSignalSpy iniciado(m_kd.get(), &TKD5093::OnExameIniciado);
    QSignalSpy erro(m_kd.get(), &TKD5093::OnErro);
    KD5093_DADOS_EXAME d;
    d.IDPaciente = 7;
    d.IDExame = 9;
    d.Inicio = datahora::CodificaData(2024, 3, 15);
    d.PressaoMaxima = 280;
    m_kd->IniciarExame(&d);
    // Waits for as many signals as the row expects: two for the silent recorder (32 and 96), one
    // for the others. Stopping at the first would miss the 96.
    QTRY_VERIFY_WITH_TIMEOUT(iniciado.count() + erro.count() >= qMax(1, int(erros.size())), 30000);
    QTest::qWait(150); // nothing else comes
    QCOMPARE(Inteiros(erro), erros);
    QCOMPARE(iniciado.count(), erros.isEmpty() ? 1 : 0);
    QList<QByteArray> esperado{Hex("5A41564F2E 07 67 01"), Hex("13")};
    // The programming block may go out only after the expected firmware reply; in each failing row
    // the writes must stop at the 0x13.
    if (erros.isEmpty())
        esperado << QByteArray(reinterpret_cast<const char*>(m_kd->PegaProgramacao().data()), kTamanhoProgramacao);
    QCOMPARE(m_linha->escritos, esperado);
    // 100 ms before the 0x13, and 100 ms between the reply and the block.
    const qint64 pedido = m_linha->Momento(QStringLiteral("escreve 5a41564f2e076701"));
    const qint64 confirma = m_linha->Momento(QStringLiteral("escreve 13"));
    QVERIFY2(confirma - pedido >= 99, qPrintable(QString::number(confirma - pedido)));
    if (erros.isEmpty()) {
        QCOMPARE(m_kd->PegaProgramacao()[125], uint8_t(0x18)); // 280 = 0x0118
        // On success the last act is the write of the block, so this measures the pause between
        // the confirmation and the block.
        QVERIFY(m_linha->atos.last().ms - confirma >= 99);
        QCOMPARE(m_kd->PegaEstado(), int(TKD5093::EstadoOcioso));
    }
}

// The data take four blocks, each worth 25; the wave blocks then count from the start again, 33,
// 66, 100 for three. In "terceiro bloco curto" 24384 bytes are two blocks and 8000 bytes. In "onda
// curta" 40970 bytes are the four data blocks, one wave block and 10 bytes of the second, so
// progress ends at 50.
void TstKD5093::leituraDeBlocos_data()
{
    QTest::addColumn<int>("blocosOnda");
    QTest::addColumn<bool>("lerOndas");
    QTest::addColumn<int>("bytes"); // sent by the recorder (-1: everything)
    QTest::addColumn<QList<int>>("progresso");
    QTest::addColumn<int>("erro");
    QTest::addColumn<int>("areaLida");
    QTest::newRow("sem ondas pedidas") << 2 << false << -1 << QList<int>{25, 50, 75, 100} << 0 << 0;
    QTest::newRow("três blocos de ondas") << 3 << true << -1 << QList<int>{25, 50, 75, 100, 33, 66, 100} << 0 << 3;
    QTest::newRow("nenhum bloco de ondas") << 0 << true << -1 << QList<int>{25, 50, 75, 100} << 0 << 0;
    QTest::newRow("terceiro bloco curto") << 0 << true << 2 * 8192 + 8000 << QList<int>{25, 50} << 80 << 0;
    QTest::newRow("onda curta") << 2 << true << 5 * 8192 + 10 << QList<int>{25, 50, 75, 100, 50} << 80 << 1;
}

void TstKD5093::leituraDeBlocos()
{
    QFETCH(int, blocosOnda);
    QFETCH(bool, lerOndas);
    QFETCH(int, bytes);
    QFETCH(QList<int>, progresso);
    QFETCH(int, erro);
    QFETCH(int, areaLida);
    Conecta();
    QByteArray memoria(kTamanhoDados + blocosOnda * kTamanhoBloco, '\0');
    // The value rises by 7 from one block to the next (0 at byte 0, 7 at 8192, 14 at 16384), so a
    // block stored in the wrong place is noticed.
    for (int i = 0; i < memoria.size(); ++i)
        memoria[i] = char(i * 7 / 8192);
    // Byte 0 tells the driver how many wave blocks follow the data. It has to be set after the
    // fill, which would overwrite it.
    memoria[0] = char(blocosOnda);
    memoria[kQuantidadeMedidas] = 2;
    if (bytes >= 0)
        memoria = memoria.left(bytes);
    m_linha->aoEscrever = [&](const QByteArray&) {
        // In pieces, as a line gives them.
        for (int i = 0; i < memoria.size(); i += 3000)
            m_linha->EntregaApos(i / 3000, memoria.mid(i, 3000));
    };
    QSignalSpy prog(m_kd.get(), &TKD5093::OnProgresso);
    QSignalSpy lido(m_kd.get(), &TKD5093::OnExameLido);
    QSignalSpy erros(m_kd.get(), &TKD5093::OnErro);
    m_kd->LerExame(lerOndas);
    QCOMPARE(m_linha->escritos, QList<QByteArray>{Hex("5A41564F2E 01 61 01")});
    QTRY_VERIFY_WITH_TIMEOUT(lido.count() + erros.count() > 0, 60000);
    // Longer than the 100 ms gap that ends a read, so a late error or an extra progress signal
    // would still be caught.
    QTest::qWait(150);
    QCOMPARE(Inteiros(prog), progresso);
    QCOMPARE(Inteiros(erros), erro ? QList<int>{erro} : QList<int>{});
    QCOMPARE(lido.count(), erro ? 0 : 1);
    // Only whole wave blocks count: the 10 stray bytes of "onda curta" add nothing to the area.
    QCOMPARE(int(m_kd->PegaOndas().size()), areaLida * kTamanhoBloco);
    if (!erro) {
        QCOMPARE(m_kd->PegaEstado(), int(TKD5093::EstadoOcioso));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_kd->PegaDados().data()), kTamanhoDados),
                 memoria.left(kTamanhoDados));
        QCOMPARE(m_kd->PegaQuantidadeMedidas(), 2);
        if (areaLida)
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_kd->PegaOndas().data()), areaLida * kTamanhoBloco),
                     memoria.mid(kTamanhoDados));
    }
}

void TstKD5093::desconectarTerminaAsEsperas()
{
    // In the middle of the wake-up: nothing comes later.
    QSignalSpy conectado(m_kd.get(), &TKD5093::OnConectado);
    QVERIFY(m_kd->Conectar());
    QTest::qWait(100);
    m_kd->Desconectar();
    QVERIFY(!m_linha->Aberta());
    // The scripted pauses add up to 500 + 50 + 500 + 50 + 50 = 1150 ms. Any step still pending
    // after the close would have run by now and put an act after "fecha".
    QTest::qWait(1200);
    QCOMPARE(conectado.count(), 0);
    QCOMPARE(m_linha->Nomes().last(), QStringLiteral("fecha"));

    // In the middle of a reading: the first block came, the rest never will.
    Conecta();
    QSignalSpy prog(m_kd.get(), &TKD5093::OnProgresso);
    QSignalSpy erros(m_kd.get(), &TKD5093::OnErro);
    QSignalSpy lido(m_kd.get(), &TKD5093::OnExameLido);
    // 8292 bytes are one whole block and 100 bytes of the second, so the driver reports progress
    // once and then waits.
    m_linha->aoEscrever = [this](const QByteArray&) { m_linha->Entrega(QByteArray(8192 + 100, '\0')); };
    m_kd->LerExame(false);
    QTRY_COMPARE(prog.count(), 1);
    QVERIFY(m_kd->Ocupado());
    m_kd->Desconectar();
    QVERIFY(!m_kd->Ocupado());
    QCOMPARE(m_kd->PegaEstado(), int(TKD5093::EstadoFechado));
    QTest::qWait(1300); // past the read's own time-outs
    QCOMPARE(prog.count(), 1);
    QCOMPARE(erros.count(), 0);
    QCOMPARE(lido.count(), 0);

    // Cancelled: the waits end and nothing is raised.
    Conecta();
    m_linha->aoEscrever = nullptr;
    m_kd->LerExame(false);
    m_kd->CancelarOperacao();
    QVERIFY(!m_kd->Ocupado());
    // Past the 1050 ms after which a silent read would raise error 32, had the cancelled wait gone
    // on.
    QTest::qWait(1200);
    QCOMPARE(erros.count(), 0);
    QCOMPARE(lido.count(), 0);
}

void TstKD5093::alteraPorta()
{
    Conecta();
    m_kd->AlteraPorta(QStringLiteral("/dev/kd"));
    QVERIFY(m_linha->Aberta());
    // Naming the port already in use must not touch the line at all.
    QVERIFY(m_linha->atos.isEmpty());
    m_kd->AlteraPorta(QStringLiteral("/dev/outro"));
    QCOMPARE(m_linha->Nomes(), QStringList({"descarta", "fecha"}));
    QCOMPARE(m_kd->PegaEstado(), int(TKD5093::EstadoFechado));
    QCOMPARE(m_kd->PegaPortaCom(), QStringLiteral("/dev/outro"));
    m_kd->AlteraPorta(QStringLiteral("/dev/terceiro"));
    // With the port already closed only the name changes, so the log stays as it was.
    QCOMPARE(m_linha->Nomes(), QStringList({"descarta", "fecha"}));
}

void TstKD5093::linhaSerialNumPseudoTerminal()
{
    TPseudoTerminal pty;
    TLinhaSerialKD5093 linha;
    QVERIFY(!linha.Abre(QString(), 9600));
    QVERIFY(!linha.Abre(QStringLiteral("/dev/nao-existe-kd5093"), 9600));
    QVERIFY(!linha.AjustaRTS(true));
    QVERIFY(linha.Abre(pty.Porta(), 9600));
    // The settings are read back from the pseudo-terminal itself, so what is checked is what the
    // system holds: 8 data bits, two stop bits and no parity.
    termios t{};
    QVERIFY(pty.Termios(t));
    QCOMPARE(cfgetospeed(&t), speed_t(B9600));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QVERIFY(t.c_cflag & CSTOPB);
    QVERIFY(!(t.c_cflag & PARENB));
    // A pseudo-terminal has no modem lines: that is no failure.
    QVERIFY(linha.AjustaRTS(true));
    QVERIFY(linha.AjustaDTR(false));
    QVERIFY(linha.AjustaVelocidade(57600));
    QVERIFY(pty.Termios(t));
    QCOMPARE(cfgetospeed(&t), speed_t(B57600));
    QVERIFY(linha.Escreve(QByteArrayLiteral("ZAVO."), 1000));
    QByteArray recebido;
    QVERIFY(pty.Le(recebido, 1000) > 0);
    QCOMPARE(recebido, QByteArrayLiteral("ZAVO."));
    QVERIFY(pty.Escreve("abc", 3));
    QSignalSpy chegou(&linha, &TLinhaKD5093::BytesChegaram);
    // QTRY runs the event loop while it waits, which the notification of arriving bytes needs.
    QTRY_COMPARE(linha.Disponiveis(), qint64(3));
    QVERIFY(chegou.count() > 0);
    // Takes two of the three bytes, so that Descarta still has one to drop.
    QCOMPARE(linha.Le(2), QByteArrayLiteral("ab"));
    linha.Descarta();
    QCOMPARE(linha.Disponiveis(), qint64(0));
    linha.Fecha();
    QVERIFY(!linha.Aberta());
    QVERIFY(!linha.Escreve(QByteArrayLiteral("x"), 100));
}

// Gives the tests an event loop without a display; the timers and the queued deliveries depend on
// it.
QTEST_GUILESS_MAIN(TstKD5093)
#include "tst_kd5093.moc"
