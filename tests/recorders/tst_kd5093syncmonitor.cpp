// The rules of the KD5093 dialog, driven without a window: a full reading
// and a full programming against the fake recorder on a pseudo-terminal
// (real waits, 57600 baud), each recorder error with its text, closing in
// the middle of a reading; and the import from data-block images into a
// real exam of the test database, with its log.
#include "ambientegravador.h"
#include "kd5093falso.h"
#include "kd5093imagem.h"
#include "platform/cp1252.h"
#include "platform/pastas.h"
#include "recorders/dialogosgravador.h"
#include "recorders/kd5093.h"
#include "recorders/kd5093importacao.h"
#include "recorders/kd5093syncmonitor.h"
#include "store/medida.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace kd5093;

namespace {
const QString kNaoResponde = QStringLiteral(
    "O gravador não responde.\nEstá mal posicionado ou as pilhas estão fracas (neste caso, substitua as pilhas).");
const QString kSerie = QStringLiteral("KD5093000123");
const QString kFirmwareTexto = QStringLiteral("V2.05");

// Lets the expected bytes be written in groups; the spaces are taken out before the conversion.
QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto).replace(' ', "")); }

KD5093_DADOS_EXAME DadosExemplo()
{
    KD5093_DADOS_EXAME d;
    d.IDPaciente = 171;
    d.IDExame = 58;
    // A moment is the sum of a date value and a time value, while the two period starts below
    // carry a time alone.
    d.Inicio = datahora::CodificaData(2024, 3, 15) + datahora::CodificaHora(13, 45, 30);
    d.InicioPeriodo1 = datahora::CodificaHora(7, 0);
    d.IntervaloPeriodo1 = 15;
    d.InicioPeriodo2 = datahora::CodificaHora(23, 0);
    d.IntervaloPeriodo2 = 30;
    d.PressaoMaxima = 260;
    return d;
}

// One reading of the exam as a line of text.
QString Descreve(const TMedida* m)
{
    // A reading without a waveform prints "-" in place of a size. A full one prints 3088: the
    // 16-byte record plus 3072 bytes of wave.
    const auto& onda = m->PegaFormaDeOnda();
    return QStringLiteral("%1 %2/%3 %4 %5 %6 '%7' %8 %9")
        .arg(datahora::FormataDataHora(m->PegaDataHora()))
        .arg(m->PegaPAS())
        .arg(m->PegaPAD())
        .arg(m->PegaMAP())
        .arg(m->PegaPP())
        .arg(m->PegaFC())
        .arg(m->PegaObs())
        .arg(onda ? QString::number(onda->size()) : QStringLiteral("-"))
        .arg(m->PegaEstatisticas() ? QStringLiteral("conta") : QStringLiteral("não conta"));
}

// The log is stored in cp1252 and decoded here, so it can be compared with accented literals. A
// file that cannot be opened reads as empty text.
QString Log()
{
    QFile f(ArquivoLog());
    return f.open(QIODevice::ReadOnly) ? cp1252::Decodifica(f.readAll()) : QString();
}

// The fake paces its answers on a thread of its own, which a busy machine
// (tests run in parallel) may hold back well past the port's 100 ms gap,
// or past the 50 ms the line stays at 9600 after the wake byte, before the
// fake looks at its speed.
const TKD5093::TPrazos kPrazosFolgados{1500, 1000, 1000};
// Starts from the default times and stretches the wake time alone, so the other waits stay as in
// real use.
TKD5093::TTempos TemposFolgados()
{
    TKD5093::TTempos t;
    t.despertarMs = 1000;
    return t;
}

// The ways in which the fake recorder or its port misbehaves in falhas(). The data table carries
// them as int.
enum TFalha { Silencio, SomaErrada, Firmware28, FirmwareDiferente, SemFirmware, BlocoCurto, PortaAusente };
} // namespace

// Each case gets its own environment, fake recorder and dialog rules. The communication cases go
// through the fake's port, while the import and selection cases hand an image straight to
// TImportacaoKD5093.
class TstKD5093SyncMonitor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leituraCompleta();
    void programacaoCompleta();
    void falhas_data();
    void falhas();
    void semMedidas();
    void fecharNoMeioDaLeitura();
    void importacao_data();
    void importacao();
    void selecao_data();
    void selecao();
    void logCriaAPasta();

private:
    // The dialog's rules over the fake's port, with the gaps a busy machine
    // needs.
    void NovoSync()
    {
        // The deadlines and times are set before any work starts. The destination is passed as a
        // pointer into m_amb, so m_sync has to be destroyed before the environment.
        m_sync = std::make_unique<TSyncMonitorKD5093>();
        m_sync->pGravador->AjustaPrazos(kPrazosFolgados);
        m_sync->pGravador->AjustaTempos(TemposFolgados());
        m_sync->AjustaDestino(&m_amb->destino);
    }
    // Runs the dialog's rules until the work ends.
    void Executa(int modo, const KD5093_DADOS_EXAME* dados = nullptr);
    TImagemKD5093 Imagem(const QString& nome) const
    {
        // The stored images carry other ids. They are replaced by the ids of this case's patient
        // and exam, so that the import finds the exam in the test database.
        return TImagemKD5093::LeDados(nome).ComIdentificacao(m_amb->paciente->PegaID(), m_amb->idExame);
    }
    // Reads the exam afresh from the database, so it shows what was saved and not what the exam in
    // memory holds.
    QString GravadorGravado() const { return TAmbienteGravador::Gravado(m_amb->idExame)->PegaGravador(); }

    // Members are destroyed in reverse order, so even without cleanup() the rules would go before
    // the fake, and the fake before the environment.
    std::unique_ptr<TAmbienteGravador> m_amb;
    std::unique_ptr<TKD5093Falso> m_kd;
    std::unique_ptr<TSyncMonitorKD5093> m_sync;
    const KD5093_DADOS_EXAME m_dados = DadosExemplo();
};

void TstKD5093SyncMonitor::init()
{
    m_amb = std::make_unique<TAmbienteGravador>();
    m_kd = std::make_unique<TKD5093Falso>();
    // The configuration points at the fake's pseudo-terminal, so the code under test opens it like
    // a real port.
    m_amb->ent.Config()->AjustaPortaComKD5093(m_kd->Porta());
    m_amb->ent.Config()->AjustaLerOndas(true);
}

void TstKD5093SyncMonitor::cleanup()
{
    // The rules go first, because they hold the port and a pointer to the destination, both owned
    // by the objects freed below.
    m_sync.reset();
    // selecao() installs a function that captures its local variables by reference. It must be
    // dropped here, before a later case could call it.
    AjustaEscolhaPacienteExame({});
    // The errors are copied out while the fake still exists. The null test covers an init() that
    // stopped before creating it.
    const QStringList erros = m_kd ? m_kd->ErrosTermios() : QStringList();
    // Freed before the check, so a failure does not spoil the next case.
    m_kd.reset();
    m_amb.reset();
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
}

// Chooses the mode, shows the form and waits for the end. A failed check in here returns from this
// helper alone, and the calling case goes on to its own checks.
void TstKD5093SyncMonitor::Executa(int modo, const KD5093_DADOS_EXAME* dados)
{
    NovoSync();
    if (modo == TSyncMonitorKD5093::ModoPrograma)
        m_sync->ProgramarGravador(dados);
    else
        m_sync->LerGravador();
    // Choosing a mode leaves the global exam type at 0, which the import cases, having no dialog,
    // set by hand.
    QCOMPARE(pSolvira->PegaTipoExameAtual(), 0);
    m_sync->FormShow();
    // Two conditions are needed: a successful programming ends with concluido set while the form
    // still refuses to close, whereas a failure ends closable.
    QTRY_VERIFY_WITH_TIMEOUT(m_sync->PegaFechavel() || m_sync->Tela().concluido, 30000);
    // Nothing comes after the end.
    const TTelaSyncKD5093 antes = m_sync->Tela();
    QTest::qWait(200);
    QCOMPARE(m_sync->Tela().informacao, antes.informacao);
}

void TstKD5093SyncMonitor::leituraCompleta()
{
    const TImagemKD5093 img = Imagem(QStringLiteral("kd5093_leitura.txt"));
    m_kd->CarregaImagem(img);
    QList<int> progresso;
    // Executa() is not used here, because the progress listener has to be connected before the
    // work starts.
    NovoSync();
    connect(m_sync.get(), &TSyncMonitorKD5093::Mudou, this, [&] {
        // Mudou also fires for changes of text or state, so a value is recorded only when it
        // differs from the last one. This is why the wave block's 100 does not appear twice in the
        // list.
        if (progresso.isEmpty() || progresso.last() != m_sync->Tela().progresso)
            progresso << m_sync->Tela().progresso;
    });
    m_sync->LerGravador();
    m_sync->FormShow();
    QTRY_VERIFY_WITH_TIMEOUT(m_sync->PegaFechavel(), 30000);

    const TTelaSyncKD5093& t = m_sync->Tela();
    QCOMPARE(t.informacao, QStringLiteral("As medidas foram importadas com sucesso."));
    QCOMPARE(t.textoBotao, QStringLiteral("&OK"));
    QCOMPARE(t.status, QString());
    QVERIFY(t.botaoHabilitado && t.conectado && t.tarefas && t.concluido);
    QVERIFY(m_sync->PegaOperacaoConcluida());
    // Connecting, identified, the four quarters of the data block, the
    // one wave block (100 again), then the import from 0.
    QCOMPARE(progresso, QList<int>({0, 1, 20, 0, 25, 50, 75, 100, 0}));
    // The comparison is exact: one byte, then the identification, then the request for data. No
    // further command is expected for the waves, which arrive after that same request.
    QCOMPARE(m_kd->Comandos(), QList<QByteArray>({Hex("51"), Hex("5A41564F2E 02 62 01"), Hex("5A41564F2E 01 61 01")}));

    TExameMRPA* e = m_amb->destino.Exame();
    // No exam was placed in the destination beforehand. The import opened this one from the ids in
    // the image.
    QVERIFY(e);
    QCOMPARE(e->PegaID(), m_amb->idExame);
    QStringList medidas;
    for (int i = 0; i < e->PegaMedidas().PegaQuantidade(); ++i)
        medidas << Descreve(e->PegaMedida(i));
    // The cancelled reading is kept in the exam, but without a waveform and outside the
    // statistics.
    QCOMPARE(medidas, QStringList({"15/03/2024 10:00 125/80 93 45 72 '' 3088 conta",
                                   "15/03/2024 10:15 125/87 100 38 75 'Medida manual' 3088 conta",
                                   "15/03/2024 10:30 120/90 100 30 70 'Medida manual-Cancelada' - não conta"}));
    // The waveform: the 16-byte record, then the wave as it was read.
    const QByteArray onda = *e->PegaMedida(1)->PegaFormaDeOnda();
    // Records are 16 bytes long, so reading 1 starts 16 bytes into the record area, and its wave
    // starts one kTamanhoOnda into the wave area.
    QCOMPARE(onda.left(16), img.dados.mid(kInicioRegistros + 16, 16));
    QCOMPARE(onda.mid(16), img.ondas.mid(kTamanhoOnda, kTamanhoOnda));
    // The exam stores the serial number with a "4" in front, so the bare serial would not match.
    QCOMPARE(e->PegaGravador(), QStringLiteral("4") + kSerie);
    QCOMPARE(e->PegaFirmware(), kFirmwareTexto);
    QStringList chamadas = m_amb->destino.chamadas;
    // The three additions are counted and then taken out, which leaves a short list where the
    // order of the other calls can be compared exactly.
    QCOMPARE(chamadas.count(QStringLiteral("AdicionaMedidaGravador")), 3);
    chamadas.removeAll(QStringLiteral("AdicionaMedidaGravador"));
    QCOMPARE(chamadas, QStringList({QStringLiteral("AbreExameDoPaciente %1 %2").arg(m_amb->paciente->PegaID()).arg(m_amb->idExame),
                                    "TemMedidas", "AjustaGravador 4" + kSerie, "AjustaFirmware",
                                    "TerminouLeituraGravador", "RecalculaExame"}));
    QVERIFY(m_amb->mensagens.Mensagens().isEmpty());
    // The two lines must be adjacent: a discarded reading would have written its own text between
    // them.
    QVERIFY(Log().contains(QStringLiteral("Leitura de exame iniciada\nLeitura de exame finalizada\n")));
    // The import does not save.
    QCOMPARE(GravadorGravado(), QStringLiteral("0999999"));
}

void TstKD5093SyncMonitor::programacaoCompleta()
{
    // Programming opens no exam by itself, as the list of calls below confirms, so the exam to be
    // updated has to be in the destination first.
    m_amb->destino.AjustaExame(TAmbienteGravador::Gravado(m_amb->idExame));
    Executa(TSyncMonitorKD5093::ModoPrograma, &m_dados);
    const TTelaSyncKD5093& t = m_sync->Tela();
    QCOMPARE(t.informacao, QStringLiteral("O gravador foi programado com sucesso."));
    QCOMPARE(t.progresso, 100);
    QCOMPARE(t.status, QString());
    QVERIFY(t.concluido && t.tarefas);
    QVERIFY(m_sync->PegaOperacaoConcluida());

    std::array<uint8_t, kTamanhoProgramacao> esperado{};
    // The expected block comes from the same function that the program uses. The comparison
    // therefore proves that the block crosses the line unchanged, not that its layout is right;
    // the next check pins one field by hand.
    PreencheProgramacao(esperado, m_dados);
    const QByteArray bloco = m_kd->Programacao();
    QCOMPARE(bloco.toHex(' '), QByteArray(reinterpret_cast<const char*>(esperado.data()), kTamanhoProgramacao).toHex(' '));
    // The maximum pressure of 260 is stored low byte first: 260 = 1 * 256 + 4, hence 04 01.
    QCOMPARE(bloco.mid(125, 2), Hex("04 01"));
    // The single byte 13 has to come just before the block, after both framed commands.
    QCOMPARE(m_kd->Comandos(), QList<QByteArray>({Hex("51"), Hex("5A41564F2E 02 62 01"), Hex("5A41564F2E 07 67 01"),
                                                  Hex("13"), bloco}));
    // The recorder and its firmware reach the exam only after the block.
    QCOMPARE(m_amb->destino.chamadas, QStringList({"AjustaGravador 4" + kSerie, "AjustaFirmware"}));
    QCOMPARE(m_amb->destino.Exame()->PegaGravador(), QStringLiteral("4") + kSerie);
    QCOMPARE(m_amb->destino.Exame()->PegaFirmware(), kFirmwareTexto);
    // The dialog closes only through its button after a programming.
    QVERIFY(!m_sync->FormCloseQuery());
    // The button is what releases the form: the same question gets No before the click and Yes
    // after it, and by then the port is closed.
    m_sync->pBotaoCancelarClick();
    QVERIFY(m_sync->FormCloseQuery());
    QCOMPARE(m_sync->pGravador->PegaEstado(), int(TKD5093::EstadoFechado));
}

// Each row gives the text, the colour and the progress at which the dialog stops. The programming
// failures stop at 50 and the short block at 25, while silence, a bad checksum and a missing port
// end at 100.
void TstKD5093SyncMonitor::falhas_data()
{
    QTest::addColumn<int>("falha");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("informacao");
    QTest::addColumn<int>("cor");
    QTest::addColumn<int>("progresso");
    const int ler = TSyncMonitorKD5093::ModoLeitura, programar = TSyncMonitorKD5093::ModoPrograma;
    const int cinza = TTelaSyncKD5093::CorCinza;
    QTest::newRow("32 silêncio") << int(Silencio) << ler << kNaoResponde << cinza << 100;
    QTest::newRow("48 soma errada") << int(SomaErrada) << ler << "Erro ao ler os dados do gravador." << cinza << 100;
    QTest::newRow("64 firmware de 28 bytes")
        << int(Firmware28) << programar << "Erro ao programar o gravador" << cinza << 50;
    QTest::newRow("64 outro firmware") << int(FirmwareDiferente) << programar << "Erro ao programar o gravador" << cinza
                                       << 50;
    QTest::newRow("32 e 96 sem firmware")
        << int(SemFirmware) << programar << "O Gravador não pode ser inicializado. Possui exame não importado ainda."
        << int(TTelaSyncKD5093::CorVermelha) << 50;
    QTest::newRow("80 bloco curto") << int(BlocoCurto) << ler << "Erro durante a leitura dos dados." << cinza << 25;
    // A missing port gives the same text as a silent recorder but leaves the default colour, so
    // the colour is what tells the two rows apart.
    QTest::newRow("porta ausente") << int(PortaAusente) << ler << kNaoResponde << int(TTelaSyncKD5093::CorPadrao)
                                   << 100;
}

void TstKD5093SyncMonitor::falhas()
{
    QFETCH(int, falha);
    QFETCH(int, modo);
    QFETCH(QString, informacao);
    QFETCH(int, cor);
    QFETCH(int, progresso);
    // The recorder holds real readings in all rows, so an untouched exam at the end shows that the
    // failure stopped the import, and not that there was nothing to import.
    m_kd->CarregaImagem(Imagem(QStringLiteral("kd5093_leitura.txt")));
    TKD5093Falso::TComportamento c;
    c.silencio = falha == Silencio;
    c.somaErrada = falha == SomaErrada;
    // The normal answer has 29 bytes. One row shortens it to 28, and another sends none at all.
    c.tamanhoFirmware = falha == Firmware28 ? 28 : falha == SemFirmware ? 0 : 29;
    c.firmwareDiferente = falha == FirmwareDiferente;
    // One quarter of the data block plus 100 bytes: the first quarter completes and moves the
    // progress to 25, and the second never does.
    c.bytesDados = falha == BlocoCurto ? kTamanhoBloco + 100 : -1;
    m_kd->AjustaComportamento(c);
    if (falha == PortaAusente)
        m_amb->ent.Config()->AjustaPortaComKD5093(QString());
    // The exam is placed here for the reading rows too, so that the checks at the end have one to
    // look at.
    m_amb->destino.AjustaExame(TAmbienteGravador::Gravado(m_amb->idExame));
    Executa(modo, &m_dados);
    const TTelaSyncKD5093& t = m_sync->Tela();
    QCOMPARE(t.informacao, informacao);
    QCOMPARE(int(t.corInformacao), cor);
    QCOMPARE(t.progresso, progresso);
    QCOMPARE(t.status, QString());
    QCOMPARE(t.textoBotao, QStringLiteral("&Fechar"));
    QVERIFY(t.botaoHabilitado && m_sync->PegaFechavel());
    QVERIFY(!m_sync->PegaOperacaoConcluida());
    // The exam is as it was: no call-back, nothing written.
    QCOMPARE(m_amb->destino.chamadas, QStringList());
    // Checked in memory here and in the database further down, since a change could reach one
    // without the other.
    QCOMPARE(m_amb->destino.Exame()->PegaGravador(), QStringLiteral("0999999"));
    QCOMPARE(m_amb->destino.Exame()->PegaFirmware(), QString());
    QVERIFY(m_kd->Programacao().isEmpty());
    QCOMPARE(GravadorGravado(), QStringLiteral("0999999"));
    QVERIFY(m_sync->FormCloseQuery());
}

// An empty recorder is not an error: the work ends as concluded, yet the operation does not count
// as done, and the exam is not even opened.
void TstKD5093SyncMonitor::semMedidas()
{
    m_kd->CarregaImagem(Imagem(QStringLiteral("kd5093_vazio.txt")));
    Executa(TSyncMonitorKD5093::ModoLeitura);
    const TTelaSyncKD5093& t = m_sync->Tela();
    QCOMPARE(t.informacao, QStringLiteral("Não existem medidas para ser importadas."));
    QCOMPARE(t.progresso, 100);
    QCOMPARE(t.textoBotao, QStringLiteral("&Fechar"));
    QVERIFY(t.concluido && m_sync->PegaFechavel());
    QVERIFY(!m_sync->PegaOperacaoConcluida());
    QCOMPARE(m_amb->destino.chamadas, QStringList());
}

void TstKD5093SyncMonitor::fecharNoMeioDaLeitura()
{
    m_kd->CarregaImagem(Imagem(QStringLiteral("kd5093_bench.txt")));
    NovoSync();
    m_sync->LerGravador();
    m_sync->FormShow();
    // Connecting and identifying reach 20 at most, so 25 means that the first quarter of the data
    // block has arrived and the rest is still on its way.
    QTRY_VERIFY_WITH_TIMEOUT(m_sync->Tela().tarefas && m_sync->Tela().progresso >= 25, 15000);
    QVERIFY(!m_sync->FormCloseQuery()); // the close box alone does not close it
    // The spies are created after the wait, so they count only what the cancel and the time after
    // it produce.
    QSignalSpy fechar(m_sync.get(), &TSyncMonitorKD5093::Fechar);
    QSignalSpy mudou(m_sync.get(), &TSyncMonitorKD5093::Mudou);
    QElapsedTimer t;
    t.start();
    m_sync->pBotaoCancelarClick();
    QCOMPARE(fechar.count(), 1);
    QVERIFY(m_sync->FormCloseQuery());
    // The relaxed deadlines are 1000 ms or more, so finishing within 500 ms shows that cancelling
    // does not wait for one of them to run out.
    QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(m_sync->pGravador->PegaEstado(), int(TKD5093::EstadoFechado));
    QVERIFY(!m_sync->pGravador->Ocupado());
    // Gives late bytes and pending timers time to arrive. None of them may change the screen or
    // reach the exam after the close.
    QTest::qWait(600);
    QCOMPARE(mudou.count(), 0);
    QCOMPARE(m_amb->destino.chamadas, QStringList());
    QVERIFY(!m_sync->PegaOperacaoConcluida());
}

void TstKD5093SyncMonitor::importacao_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("lerOndas");
    QTest::addColumn<bool>("importou");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("comOnda");
    QTest::addColumn<QStringList>("primeiras");
    QTest::addColumn<int>("descartadas");
    QTest::addColumn<QString>("noLog");
    QTest::newRow("base 70 e cancelada")
        << "kd5093_leitura.txt" << true << true << 3 << 2
        << QStringList({"15/03/2024 10:00 125/80 93 45 72 '' 3088 conta",
                        "15/03/2024 10:15 125/87 100 38 75 'Medida manual' 3088 conta",
                        "15/03/2024 10:30 120/90 100 30 70 'Medida manual-Cancelada' - não conta"})
        << 0 << "Leitura de exame finalizada";
    // Same image as the row above, but with waves turned off: all three readings arrive and none
    // keeps a waveform.
    QTest::newRow("ondas desligadas") << "kd5093_leitura.txt" << false << true << 3 << 0 << QStringList() << 0
                                      << "Leitura de exame iniciada";
    QTest::newRow("virada do dia") << "kd5093_virada_dia.txt" << true << true << 2 << 0
                                   << QStringList({"16/03/2024 07:50 120/80 90 40 70 '' - conta",
                                                   "16/03/2024 08:10 122/82 92 40 71 '' - conta"})
                                   << 0 << "Leitura de exame finalizada";
    // The log writes its values in hexadecimal: hour #18 is 24 and minute #3C is 60, both just
    // past the valid range. In the first entry PP #28 is 40, or 121 - 81 from #0079 and #0051. A
    // bad time drops that reading alone, and the import still succeeds.
    QTest::newRow("hora 24 e minuto 60")
        << "kd5093_hora_24.txt" << true << true << 2 << 0
        << QStringList({"15/03/2024 10:00 120/80 90 40 70 '' - conta", "15/03/2024 12:00 123/83 93 40 73 '' - conta"})
        << 2
        << QStringLiteral("Medida descartada por erro de conversão de data/hora:\n\tIndice da Medida: [2]\n\t"
                          "            Hora: [#18] Minuto: [#00]\n\t             PAS: [#0079]\n\t"
                          "             PAD: [#0051]\n\t             PAM: [#005B]\n\t              FP: [#47]\n\t"
                          "              PP: [#28]\n\t            NOTA: [#00]\n\n"
                          "Medida descartada por erro de conversão de data/hora:\n\tIndice da Medida: [3]\n\t"
                          "            Hora: [#01] Minuto: [#3C]");
    // With 161 readings, the last one is imported without a wave instead of being refused.
    QTest::newRow("limite de 160 ondas") << "kd5093_160_ondas.txt" << true << true << 161 << 160 << QStringList() << 0
                                         << "Leitura de exame finalizada";
    // Waves outside the area that was read are left out, but their readings stay: four readings,
    // two with a wave.
    QTest::newRow("ondas além da área lida") << "kd5093_ondas_alem.txt" << true << true << 4 << 2 << QStringList()
                                             << 0 << "Leitura de exame finalizada";
    // Unlike a bad time in one reading, a bad start date refuses the whole exam: nothing is
    // imported, and no reading is counted as discarded.
    QTest::newRow("início inválido")
        << "kd5093_data_invalida.txt" << true << false << 0 << 0 << QStringList() << 0
        << QStringLiteral("Exame não pode ser gravado por erro de conversão de data/hora:\n\tyear: [2024]\n\t"
                          "month: [13]\n\tday: [1]\n\thour: [8]\n\tminute: [0]\n\tseconds: [0]\n\t\n");
    // A real date outside the recorder's century is as bad.
    for (int ano : {1999, 2100, 0, 65535})
        QTest::addRow("início no ano %d", ano)
            << QStringLiteral("kd5093_leitura.txt@%1").arg(ano) << true << false << 0 << 0 << QStringList() << 0
            << QStringLiteral("Exame não pode ser gravado por erro de conversão de data/hora:\n\tyear: [%1]\n\t"
                              "month: [3]\n\tday: [15]\n\thour: [10]\n\tminute: [0]\n\tseconds: [0]\n\t\n")
                   .arg(ano);
}

void TstKD5093SyncMonitor::importacao()
{
    QFETCH(QString, arquivo);
    QFETCH(bool, lerOndas);
    QFETCH(bool, importou);
    QFETCH(int, total);
    QFETCH(int, comOnda);
    QFETCH(QStringList, primeiras);
    QFETCH(int, descartadas);
    QFETCH(QString, noLog);
    // "file@year": that image with another start year.
    TImagemKD5093 img = Imagem(arquivo.section(u'@', 0, 0));
    if (arquivo.contains(u'@')) {
        const int ano = arquivo.section(u'@', 1).toInt();
        // The year is stored low byte first: 1999 is 0x07CF, so CF goes into the first byte and 07
        // into the second.
        img.dados[kd5093::kInicioProgramacao + kd5093::kAnoInicio] = char(ano & 0xFF);
        img.dados[kd5093::kInicioProgramacao + kd5093::kAnoInicio + 1] = char(ano >> 8);
    }
    // The reading is put together from the image, as if the port had already delivered it, so the
    // fake recorder takes no part.
    const TLeituraKD5093 leitura{img.Dados(), img.Ondas(), kSerie, kFirmwareTexto};
    TImportacaoKD5093 imp(&m_amb->destino);
    pSolvira->AjustaTipoExameAtual(0); // as the dialog sets it before the import
    // Selection comes first because it opens the exam in the destination, and the import then
    // fills that exam.
    QVERIFY(imp.SelecionaPacienteExame(leitura));
    QCOMPARE(imp.ImportaMedidas(leitura, lerOndas), importou);
    QCOMPARE(imp.TextoFinal(), importou ? QStringLiteral("As medidas foram importadas com sucesso.")
                                        : QStringLiteral("Erro na leitura dos dados do exame, inviabilizando sua leitura."));
    QCOMPARE(imp.PegaDescartadas(), descartadas);
    TExameMRPA* e = m_amb->destino.Exame();
    QCOMPARE(e->PegaMedidas().PegaQuantidade(), total);
    int ondas = 0;
    QStringList descritas;
    for (int i = 0; i < total; ++i) {
        const TMedida* m = e->PegaMedida(i);
        ondas += m->PegaFormaDeOnda() ? 1 : 0;
        // The table describes just the leading readings. A row with an empty list checks the
        // counts alone.
        if (i < primeiras.size())
            descritas << Descreve(m);
    }
    QCOMPARE(descritas, primeiras);
    QCOMPARE(ondas, comOnda);
    // Indexes count from 0: 159 is the 160th reading, the last with a wave, and 160 is the one
    // past the limit.
    if (total == 161)
        QVERIFY(e->PegaMedida(159)->PegaFormaDeOnda() && !e->PegaMedida(160)->PegaFormaDeOnda());
    QVERIFY2(Log().contains(noLog), qPrintable(Log()));
    // A refusal happens before the start line is logged and before the exam is touched. The check
    // on the log depends on it starting empty for each row, since earlier rows write that same
    // line.
    if (!importou) {
        QVERIFY(!m_amb->destino.chamadas.contains(QStringLiteral("TerminouLeituraGravador")));
        QVERIFY(!Log().contains(QStringLiteral("Leitura de exame iniciada")));
        QCOMPARE(e->PegaGravador(), QStringLiteral("0999999"));
    }
}

// The last column counts the message boxes. Ids that are not numbers end the selection without a
// question, while the other rows ask exactly once.
void TstKD5093SyncMonitor::selecao_data()
{
    QTest::addColumn<int>("ids"); // 0 the fixture's, 1 none stored, 2 not numbers
    QTest::addColumn<bool>("comMedidas");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("escolhe");
    QTest::addColumn<bool>("pronto");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("caixas");
    QTest::newRow("ids que não são números") << 2 << false << int(BotaoSim) << true << false
                                             << "Erro na leitura do exame." << 0;
    QTest::newRow("não encontrado, Não") << 1 << false << int(BotaoNao) << true << false
                                         << "Paciente e/ou exame não encontrados." << 1;
    // Yes to the question is not enough: if the choice that follows is cancelled, the reading is
    // aborted just as with No.
    QTest::newRow("não encontrado, Sim sem escolha") << 1 << false << int(BotaoSim) << false << false
                                                     << "Leitura abortada." << 1;
    QTest::newRow("não encontrado, Sim e escolha") << 1 << false << int(BotaoSim) << true << true << "" << 1;
    QTest::newRow("com medidas, Não") << 0 << true << int(BotaoNao) << true << false << "Leitura abortada." << 1;
    QTest::newRow("com medidas, Sim") << 0 << true << int(BotaoSim) << true << true << "" << 1;
}

void TstKD5093SyncMonitor::selecao()
{
    QFETCH(int, ids);
    QFETCH(bool, comMedidas);
    QFETCH(int, resposta);
    QFETCH(bool, escolhe);
    QFETCH(bool, pronto);
    QFETCH(QString, texto);
    QFETCH(int, caixas);
    // The exam created for these rows already holds two readings, which is what makes the
    // selection ask before going on.
    const int idExame = comMedidas ? m_amb->CriaExame(true) : m_amb->idExame;
    // 99999 stands for a patient and an exam that are not in the test database.
    TImagemKD5093 img = TImagemKD5093::LeDados(QStringLiteral("kd5093_leitura.txt"))
                            .ComIdentificacao(ids == 1 ? 99999 : m_amb->paciente->PegaID(), ids == 1 ? 99999 : idExame);
    // The length is given because the text ends in a zero byte, which has to be written over the
    // fourth byte of the id as well.
    if (ids == 2)
        img.dados.replace(kInicioProgramacao + kIdPaciente, 4, QByteArray("A1B\0", 4));
    // Takes the place of the selection window: it hands back the ids through its references, and
    // its result says whether the user confirmed. It captures local variables, which is why
    // cleanup() removes it.
    AjustaEscolhaPacienteExame([&](int& p, int& e) {
        p = m_amb->paciente->PegaID();
        e = idExame;
        return escolhe;
    });
    // The answer is set before the selection runs, because the box asks for it in the middle of
    // the call.
    m_amb->mensagens.Responde(resposta);
    const TLeituraKD5093 leitura{img.Dados(), img.Ondas(), kSerie, kFirmwareTexto};
    TImportacaoKD5093 imp(&m_amb->destino);
    pSolvira->AjustaTipoExameAtual(0);
    QCOMPARE(imp.SelecionaPacienteExame(leitura), pronto);
    QCOMPARE(imp.TextoFinal(), texto);
    QCOMPARE(m_amb->mensagens.Quantidade(), caixas);
    if (comMedidas) {
        // No keeps both readings; Yes keeps only the office one.
        QCOMPARE(m_amb->destino.Exame()->PegaMedidas().PegaQuantidade(), pronto ? 1 : 2);
        QCOMPARE(m_amb->destino.chamadas.contains(QStringLiteral("ApagaMedidasDoGravador")), pronto);
    }
    // Whether the exam came from the ids in the image or from the user's choice, the same one has
    // to be open in the end.
    if (pronto)
        QCOMPARE(m_amb->destino.Exame()->PegaID(), idExame);
}

void TstKD5093SyncMonitor::logCriaAPasta()
{
    const QString pasta = pastas::DadosCompartilhados() + QStringLiteral("Logs");
    // Removing the folder first makes the first write create it. The second write must then
    // append, not replace.
    QDir(pasta).removeRecursively();
    QVERIFY(!QDir(pasta).exists());
    GravaLog(QStringLiteral("Medida descartada por erro de conversão"));
    GravaLog(QStringLiteral("segunda"));
    QFile f(ArquivoLog());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Raw bytes are compared here, without Log(): the a with tilde is the single byte E3, and a
    // line ends in a bare \n.
    QCOMPARE(f.readAll(), QByteArray("Medida descartada por erro de convers\xE3o\nsegunda\n"));
}

QTEST_MAIN(TstKD5093SyncMonitor)
#include "tst_kd5093syncmonitor.moc"
