// The 58317 dialog's rules driven through its channel by a fake companion
// thread, with a real exam of the test database behind the call-backs: a
// full reading and a full programming, every error number and every
// failing step, readings that cannot all be read, the companion missing,
// silent or foreign, and the real launcher.
#include "ambientegravador.h"
#include "companheiro58317falso.h"
#include "recorders/syncmonitor58317.h"
#include "store/medida.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace sync58317;

namespace {
// The second number is the bound, in milliseconds, on waiting for the companion:
// companheiroSilencioso sets it to 400 and measures the wait.
const TSyncMonitor58317::TTempos kRapido{0, 2000};
const QString kSemPRESSV = QStringLiteral("Erro no sistema PRESSV 16.");
const QString kSuporte = QStringLiteral("contate o suporte da Velantis.");

// The arguments run number, lParam, wParam, while the frame itself holds wParam before lParam. So
// Q(CampoMedida, 7, 2053) is a frame with lParam 7 and wParam 2053. The last argument can be left
// out because many of the frames built here carry only an lParam.
TQuadro58317 Q(qint32 numero, qint32 lParam, qint32 wParam = 0) { return {numero, wParam, lParam, QString()}; }

// The fake's launcher is installed for the life of this object.
struct TLancadorInstalado {
    // The destructor installs an empty launcher, not the one that was there before, so two of
    // these do not nest: the end of the inner one also removes the outer one's launcher. Declare
    // it after the fake whose launcher it takes, so that it goes first.
    explicit TLancadorInstalado(canal58317::TLancador l) { canal58317::AjustaLancador(std::move(l)); }
    ~TLancadorInstalado() { canal58317::AjustaLancador({}); }
};
} // namespace

// Qt Test runs each private slot as a test, once for every row its "_data" partner adds, with
// init() and cleanup() around each row. The whole-run tests go through Executa(), which returns
// only when the dialog has finished. Tests of runs that stop without finishing, or where no
// companion answers, build the dialog themselves and wait for something else.
class TstSyncMonitor58317 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void codigoPeriodo_data();
    void codigoPeriodo();
    void numeroPorta_data();
    void numeroPorta();
    void campoDeMedida();
    void campoDez_data();
    void campoDez();
    void leituraCompleta();
    void programacaoCompleta();
    void errosDoGravador_data();
    void errosDoGravador();
    void passosQueFalham_data();
    void passosQueFalham();
    void semPeriodos();
    void medidasIlegiveis_data();
    void medidasIlegiveis();
    void importacaoRecusada_data();
    void importacaoRecusada();
    void baterias_data();
    void baterias();
    void semCompanheiro();
    void companheiroSilencioso();
    void peerEstranhoRecusado_data();
    void peerEstranhoRecusado();
    void lancaSoUmExecutavel();

private:
    // A dialog with the fake behind its channel, shown; waits for "Concluído".
    void Executa(TCompanheiro58317Falso& falso, int modo, const std::vector<TPeriodoGravador>& periodos = {});
    // Waits for the dialog's finished state and for the fake to have received the end message,
    // then checks that this message stays the last one.
    void AguardaFim(TCompanheiro58317Falso& falso);

    // Declared before the dialog so that it is destroyed after it: the dialog holds a pointer to
    // the destination inside this environment.
    std::unique_ptr<TAmbienteGravador> m_amb;
    std::unique_ptr<TSyncMonitor58317> m_sync;
    // Every pair of texts shown ("headline / detail"), in order.
    QStringList m_textos;
};

void TstSyncMonitor58317::init()
{
    m_amb = std::make_unique<TAmbienteGravador>();
    // The reading test finds this port again in the connect message, as the path and as number 3.
    m_amb->ent.Config()->AjustaPortaCom58317(QStringLiteral("/dev/ttyS2"));
}

void TstSyncMonitor58317::cleanup()
{
    // The dialog goes before the environment because AjustaDestino() gave it the address of
    // m_amb->destino.
    m_sync.reset();
    // An empty launcher stands for the real one, which semCompanheiro relies on, so nothing a test
    // installed may stay behind.
    canal58317::AjustaLancador({});
    AjustaEscolhaPacienteExame({});
    m_amb.reset();
}

// Runs one whole session against the fake. It keeps the dialog in m_sync so that the caller can
// look at its final state, but the launcher is removed on return. Use it only for runs that reach
// the finished state, since AguardaFim() waits for that.
void TstSyncMonitor58317::Executa(TCompanheiro58317Falso& falso, int modo,
                                  const std::vector<TPeriodoGravador>& periodos)
{
    // The launcher has to be in place before the dialog is built: semCompanheiro already reads the
    // companion's pid right after construction, before FormShow().
    TLancadorInstalado lancador(falso.Lancador());
    m_sync = std::make_unique<TSyncMonitor58317>(nullptr, kRapido);
    m_textos.clear();
    connect(m_sync.get(), &TSyncMonitor58317::Mudou, this, [this] {
        const QString t = m_sync->Tela().status + QStringLiteral(" / ") + m_sync->Tela().comunicacao;
        // A signal that leaves both texts unchanged, such as one for progress, adds no entry. Only
        // neighbours are compared, so the same pair can appear again later in the list.
        if (m_textos.isEmpty() || m_textos.last() != t)
            m_textos << t;
    });
    m_sync->AjustaDestino(&m_amb->destino);
    // A reading gets 0 for both ids, because the patient and exam come from the recorder's own
    // answer. Programming sends the ids given here. The "true" is the display option, which
    // programacaoCompleta sees go out as 1, and the last argument gives the number of periods
    // before each is filled in by index.
    m_sync->AjustaOperacao(modo, modo == TSyncMonitor58317::ModoPrograma ? m_amb->paciente->PegaID() : 0,
                           modo == TSyncMonitor58317::ModoPrograma ? m_amb->idExame : 0, true, int(periodos.size()));
    for (size_t i = 0; i < periodos.size(); ++i)
        m_sync->AjustaPeriodo(int(i), periodos[i].horaInicial, periodos[i].intervalo, periodos[i].bip);
    QCOMPARE(pSolvira->PegaTipoExameAtual(), 0);
    m_sync->FormShow();
    AguardaFim(falso);
}

// A check that fails here or in Executa() returns from that helper only, as Qt Test macros do, so
// the calling test still goes on to its own checks.
void TstSyncMonitor58317::AguardaFim(TCompanheiro58317Falso& falso)
{
    // The QTRY macros keep the event loop turning while they poll, which the dialog needs because
    // it lives in this thread. The 60 seconds are only a ceiling: the wait ends as soon as the
    // condition holds.
    QTRY_VERIFY_WITH_TIMEOUT(m_sync->Tela().concluido, 60000);
    // The fake receives in its own thread, so the screen can say finished before the last message
    // has been recorded there. That is why this needs a second wait and not a plain check.
    QTRY_VERIFY_WITH_TIMEOUT(falso.Numeros().contains(Fim), 60000);
    // Nothing is sent after the end.
    QTest::qWait(50);
    QCOMPARE(falso.Numeros().last(), qint32(Fim));
}

// ------------------------------------------------------------------ codes

void TstSyncMonitor58317::codigoPeriodo_data()
{
    QTest::addColumn<int>("hora");
    QTest::addColumn<int>("intervalo");
    QTest::addColumn<bool>("bip");
    QTest::addColumn<int>("codigo");
    // The code is hour * 64 + interval, plus 2048 for the beep: 7 * 64 + 15 = 463, and 463 + 2048
    // = 2511.
    QTest::newRow("07:00, 15 min, bip") << 7 << 15 << true << 2511;
    QTest::newRow("00:00, 5 min") << 0 << 5 << false << 5;
    // 63 is the longest interval that fits below the hour, which starts at 64. The result here is
    // 2048 + 1472 + 63 = 3583.
    QTest::newRow("23:00, 63 min, bip") << 23 << 63 << true << 2048 + 23 * 64 + 63;
}

void TstSyncMonitor58317::codigoPeriodo()
{
    QFETCH(int, hora);
    QFETCH(int, intervalo);
    QFETCH(bool, bip);
    QFETCH(int, codigo);
    QCOMPARE(CodigoPeriodo(hora, intervalo, bip), codigo);
}

void TstSyncMonitor58317::numeroPorta_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<int>("numero");
    // The number is one more than the one in the device name, so ttyS0 gives 1. That leaves 0 free
    // to mean that the path is not a port of this kind, as in the rows for USB and for the empty
    // path.
    QTest::newRow("ttyS0") << "/dev/ttyS0" << 1;
    QTest::newRow("ttyS12") << "/dev/ttyS12" << 13;
    QTest::newRow("USB") << "/dev/ttyUSB0" << 0;
    QTest::newRow("vazia") << "" << 0;
    // The digits must end the path: a match on its beginning alone would give 2 here.
    QTest::newRow("caminho com sufixo") << "/dev/ttyS1x" << 0;
}

void TstSyncMonitor58317::numeroPorta()
{
    QFETCH(QString, porta);
    QFETCH(int, numero);
    QCOMPARE(NumeroPorta(porta), numero);
}

// Feeds frames straight into Dispatch(), with no companion, to check how the table of readings is
// sized and addressed.
void TstSyncMonitor58317::campoDeMedida()
{
    // A pid of 0 is what the launcher returns when nothing was started, so no companion takes part
    // and the only frames are those dispatched below.
    TLancadorInstalado nenhum([](const QString&) { return qint64(0); });
    TSyncMonitor58317 s(nullptr, kRapido);
    s.Dispatch(Q(CampoMedida, 7, 2053)); // before 1540: no table, ignored
    QVERIFY(s.Medidas().empty());
    // The table gets one entry more than the number announced, so 6 gives 7 entries, with indexes
    // 0 to 6.
    s.Dispatch(Q(QuantidadeMedidas, 6));
    QCOMPARE(s.Medidas().size(), size_t(7));
    // wParam packs the field and the reading as field * 1024 + index: 2 * 1024 + 5 = 2053. The
    // value itself, 7, is in lParam. The entry before it is checked too, to catch an index that is
    // off by one.
    s.Dispatch(Q(CampoMedida, 7, 2053)); // field 2 (month) of reading 5
    QCOMPARE(s.Medidas()[5].mes, 7);
    QCOMPARE(s.Medidas()[4].mes, 0);
    // This addresses field 1 of reading 900, while the table ends at index 6. The frame must be
    // dropped without writing past the table and without changing the text on the screen.
    s.Dispatch(Q(CampoMedida, 9, 1 * 1024 + 900)); // outside the table
    QCOMPARE(s.Tela().comunicacao, QStringLiteral("Tratando as medidas lidas do gravador..."));
    // Numbers outside 1523-1550 are not the dialog's.
    s.Dispatch(Q(1551, 1));
    // 1551 and 1400 lie on either side of the range, the first just past its end. Neither may
    // change the status left by the count of readings.
    s.Dispatch(Q(1400, 1));
    QCOMPARE(s.Tela().status, QStringLiteral("Tratando as medidas, aguarde ..."));
}

void TstSyncMonitor58317::campoDez_data()
{
    QTest::addColumn<int>("pas");
    QTest::addColumn<int>("pad");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("pam");
    QTest::addColumn<int>("pp");
    QTest::addColumn<QString>("nota");
    // The pulse pressure is PAS - PAD, here 40, and the mean is PAD plus a third of it: 80 +
    // 13.33, rounded to 93.
    QTest::newRow("normal") << 120 << 80 << 0 << 93 << 40 << "";
    // The mean is 80 + 41 / 3 = 93.67, which must become 94; cutting off the fraction would give
    // 93.
    QTest::newRow("arredonda") << 121 << 80 << 0 << 94 << 41 << "";
    // In this row and the next one pressure is 0 and the code is not, so no mean or pulse pressure
    // is worked out and both stay 0. The code picks the note: 999 is a manual event, and 7 has no
    // text of its own, so its number is shown in "EC7".
    QTest::newRow("PAS 0, evento") << 0 << 80 << 999 << 0 << 0 << "Evento - Medida Manual";
    QTest::newRow("código de erro") << 130 << 0 << 7 << 0 << 0 << "EC7 - Erro desconhecido.";
}

void TstSyncMonitor58317::campoDez()
{
    QFETCH(int, pas);
    QFETCH(int, pad);
    QFETCH(int, codigo);
    QFETCH(int, pam);
    QFETCH(int, pp);
    QFETCH(QString, nota);
    TLancadorInstalado nenhum([](const QString&) { return qint64(0); });
    TSyncMonitor58317 s(nullptr, kRapido);
    s.Dispatch(Q(QuantidadeMedidas, 1));
    TMedidaFalsa58317 m;
    m.pas = pas;
    m.pad = pad;
    m.codigo = codigo;
    // Only the pressures and the code are set above, so the date checked below comes from the
    // defaults of TMedidaFalsa58317.
    for (const TQuadro58317& q : TCompanheiro58317Falso::Campos(0, m))
        s.Dispatch(q);
    const TMedida58317& r = s.Medidas()[0];
    QVERIFY(r.completa && r.dataValida);
    QCOMPARE(datahora::FormataDataHora(r.dataHora), QStringLiteral("15/03/2024 10:30"));
    QCOMPARE(r.pam, pam);
    QCOMPARE(r.pp, pp);
    QCOMPARE(r.nota, nota);
}

// ------------------------------------------------------------ whole runs

void TstSyncMonitor58317::leituraCompleta()
{
    // Four readings, one for each way the import can treat them. The first keeps the defaults:
    // 120/80 at 10:30 on 15/03/2024. The other three are all stored too, but each has a different
    // reason to be left out of the statistics: an event with PAS 0, a PAS of 260, and a time after
    // the exam's end.
    TMedidaFalsa58317 normal, evento, erro, depois;
    evento.minuto = 45;
    evento.pas = 0;
    evento.codigo = 999;
    erro.hora = 11;
    erro.pas = 260;
    erro.pad = 100;
    depois.dia = 20; // after the exam's end
    // These ids are how the dialog finds the exam, since Executa() passes it 0 for both in this
    // mode.
    TCompanheiro58317Falso falso(TCompanheiro58317Falso::RoteiroLeitura(m_amb->paciente->PegaID(), m_amb->idExame,
                                                                          {normal, evento, erro, depois}));
    Executa(falso, TSyncMonitor58317::ModoLeitura);

    QVERIFY(m_sync->PegaOperacaoConcluida());
    // The import's steps, each shown as it starts, then the ending.
    const QStringList passos{"Aguarde ... / Selecionando o paciente e o exame...", "Aguarde ... / Abrindo exame...",
                             "Aguarde ... / Verificando se o exame tem medidas...",
                             "Aguarde ... / Adicionando as medidas ao exame...",
                             "Importação Concluída / Os dados foram importados com sucesso do gravador."};
    // Only the tail of the list is compared, so the texts shown while connecting and reading can
    // change without touching this test.
    QCOMPARE(m_textos.mid(m_textos.size() - passos.size()), passos);
    QVERIFY(m_sync->Tela().conectado && m_sync->Tela().tarefas);
    // The progress bar's maximum is the number of readings sent, and it must have reached it.
    QCOMPARE(m_sync->Tela().progressoMaximo, 4);
    QCOMPARE(m_sync->Tela().progresso, 4);
    QCOMPARE(falso.Numeros(), (QList<qint32>{Conecta, Sincroniza, Modelo, Trava, JaLido, LeExame, Fim}));
    const TQuadro58317 conecta = falso.Recebidos().first();
    // ttyS2 goes out as port number 3, with the full path in the frame's text.
    QCOMPARE(conecta.lParam, 3);
    QCOMPARE(conecta.texto, QStringLiteral("/dev/ttyS2"));
    QCOMPARE(conecta.wParam, 0);
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);

    TExameMRPA* e = m_amb->destino.Exame();
    QVERIFY(e);
    QCOMPARE(e->PegaID(), m_amb->idExame);
    QCOMPARE(e->PegaGravador(), QStringLiteral("1"));
    // The order matters: the exam is opened before anything is put into it, and the recorder's
    // number and the end of the reading come after all the readings.
    QCOMPARE(m_amb->destino.chamadas.first(),
             QStringLiteral("AbreExameDoPaciente %1 %2").arg(m_amb->paciente->PegaID()).arg(m_amb->idExame));
    QCOMPARE(m_amb->destino.chamadas.mid(m_amb->destino.chamadas.size() - 2),
             (QStringList{"AjustaGravador 1", "TerminouLeituraGravador"}));
    // Readings kept out of the statistics are still added to the exam, so all four are there.
    QCOMPARE(e->PegaMedidas().PegaQuantidade(), 4);
    const TMedida* m0 = e->PegaMedida(0);
    QCOMPARE(datahora::FormataDataHora(m0->PegaDataHora()), QStringLiteral("15/03/2024 10:30"));
    QCOMPARE(m0->PegaPAS(), 120);
    QCOMPARE(m0->PegaMAP(), 93);
    QCOMPARE(m0->PegaPP(), 40);
    QCOMPARE(m0->PegaTipo(), QStringLiteral("M"));
    QVERIFY(m0->PegaEstatisticas());
    const TMedida* m1 = e->PegaMedida(1);
    QCOMPARE(m1->PegaObs(), QStringLiteral("Evento - Medida Manual"));
    QVERIFY(!m1->PegaEstatisticas());
    QVERIFY(!e->PegaMedida(2)->PegaEstatisticas()); // PAS 260
    QVERIFY(!e->PegaMedida(3)->PegaEstatisticas()); // after the end
}

void TstSyncMonitor58317::programacaoCompleta()
{
    TCompanheiro58317Falso::TRoteiro roteiro = TCompanheiro58317Falso::RoteiroProgramacao();
    // Its messages come while the dialog still waits for each result: they
    // are taken in order once the step that sent it is over.
    roteiro.respondeAntesDoResultado = true;
    TCompanheiro58317Falso falso(roteiro);
    // The two periods give codes 2511 and 23 * 64 + 30 = 1502. The second has no beep, so 2048 is
    // not added.
    Executa(falso, TSyncMonitor58317::ModoPrograma, {{7, 15, true}, {23, 30, false}});

    QVERIFY(m_sync->PegaOperacaoConcluida());
    QCOMPARE(m_sync->Tela().status, QStringLiteral("gravador programado"));
    QCOMPARE(m_sync->Tela().comunicacao, QStringLiteral("O gravador foi programado com sucesso."));
    // The whole order is fixed: the ids, the display option and the periods are handed over first,
    // and only then is the recorder cleared, its clock set and the data written to it. Periodo
    // appears once for each period.
    QCOMPARE(falso.Numeros(),
             (QList<qint32>{Conecta, Sincroniza, Modelo, Trava, JaLido, IdPaciente, IdExame, OpcaoDisplay, Periodo,
                            Periodo, FimPeriodos, LimpaConfiguracao, AjustaDataHora, GravaPacienteExame,
                            ProgramaPeriodos, ProgramaDisplay, Fim}));
    const QList<TQuadro58317> r = falso.Recebidos();
    QCOMPARE(r[5].lParam, m_amb->paciente->PegaID());
    QCOMPARE(r[6].lParam, m_amb->idExame);
    QCOMPARE(r[7].lParam, 1); // show the readings
    QCOMPARE(r[8].lParam, 2511);
    QCOMPARE(r[9].lParam, 23 * 64 + 30);
    QCOMPARE(r[10].lParam, 2511); // the list ends with the first period's code
    // Programming writes nothing into the exam.
    QVERIFY(m_amb->destino.chamadas.isEmpty());
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);
}

void TstSyncMonitor58317::errosDoGravador_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("detalhe");
    QTest::newRow("1") << 1 << "Erro na sincronização do gravador Velantis 58317";
    QTest::newRow("4") << 4 << "Erro na identificação do gravador";
    QTest::newRow("5") << 5 << "Erro ao desbloquear o gravador";
    QTest::newRow("6") << 6 << "Erro na verificação da leitura do gravador";
    QTest::newRow("7") << 7 << "Erro na bateria principal do gravador";
    QTest::newRow("8") << 8 << "Erro na bateria auxiliar do gravador";
    QTest::newRow("9") << 9 << "Erro ao sincronizar a data e hora do gravador";
    QTest::newRow("10") << 10 << "Erro ao gravar a identificação do paciente e do exame";
    QTest::newRow("11") << 11 << "Erro na programação do display do gravador";
    QTest::newRow("12") << 12 << "Erro na programação dos períodos para o gravador";
    QTest::newRow("13") << 13 << "Erro ao limpar a memória do gravador";
    // 2 is a gap among the listed numbers and 99 lies beyond them; both must fall back to the
    // general text.
    QTest::newRow("2") << 2 << "Erro desconhecido na comunicação com o gravador";
    QTest::newRow("99") << 99 << "Erro desconhecido na comunicação com o gravador";
}

void TstSyncMonitor58317::errosDoGravador()
{
    QFETCH(int, numero);
    QFETCH(QString, detalhe);
    TCompanheiro58317Falso::TRoteiro roteiro = TCompanheiro58317Falso::RoteiroBase(false);
    // The script maps a message's number to the frames the fake sends back for it, so here the
    // error arrives in place of the result of synchronizing.
    roteiro.respostas[Sincroniza] = {Q(Erro, numero)};
    TCompanheiro58317Falso falso(roteiro);
    Executa(falso, TSyncMonitor58317::ModoLeitura);
    QCOMPARE(m_sync->Tela().status, QStringLiteral("Erro: %1").arg(numero));
    QCOMPARE(m_sync->Tela().comunicacao, detalhe);
    // An error ends the session at once: the model is not asked for, and the end message still
    // goes out.
    QCOMPARE(falso.Numeros(), (QList<qint32>{Conecta, Sincroniza, Fim}));
    QVERIFY(!m_sync->PegaOperacaoConcluida());
}

// Each row makes one step fail and gives the texts that must stay on the screen. "resposta" is 0
// where no question may be asked. "concluido" is false in the rows where the dialog stops without
// marking itself as finished.
void TstSyncMonitor58317::passosQueFalham_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("passo");          // the step the recorder answers with failure
    QTest::addColumn<int>("wParam");
    QTest::addColumn<int>("resposta");       // the question's answer, when one is asked
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("detalhe");
    QTest::addColumn<bool>("concluido");
    const int L = TSyncMonitor58317::ModoLeitura, P = TSyncMonitor58317::ModoPrograma;
    QTest::newRow("porta") << L << int(Conecta) << 0 << 0 << "Erro na porta serial"
                           << "Não foi possível se conectar ao gravador." << true;
    QTest::newRow("sincronização") << L << int(Sincroniza) << 0 << 0 << "Erro na sincronização"
                                   << "Não foi possível se comunicar com o gravador. Tente novamente." << true;
    // The wParam of 123 comes back in the status as model 58123.
    QTest::newRow("modelo 58123") << L << int(Modelo) << 123 << 0 << "Modelo: 58123"
                                  << "Não é possível utilizar este modelo de gravador." << false;
    QTest::newRow("trava") << P << int(Trava) << 0 << 0 << "Trava do gravador" << "Não foi possível acessar o gravador."
                           << false;
    // In this row and the next the step itself works; it is the "No" to the question that stops
    // the run.
    QTest::newRow("já lido, não reler") << L << int(JaLido) << 0 << int(BotaoNao) << "Gravador já lido"
                                        << "A releitura do gravador foi cancelada." << false;
    QTest::newRow("não lido, não programar") << P << int(JaLido) << 0 << int(BotaoNao) << "Programando o gravador..."
                                             << "A programação do gravador foi cancelada." << false;
    QTest::newRow("id do paciente") << P << int(IdPaciente) << 0 << 0 << "Iniciando o gravador..."
                                    << "Erro ao gravar a identificação do paciente e do exame" << true;
    QTest::newRow("id do exame") << P << int(IdExame) << 0 << 0 << "Iniciando o gravador..."
                                 << "Erro ao gravar a identificação do paciente e do exame" << true;
    QTest::newRow("1545") << P << int(FimPeriodos) << 0 << 0 << "Tratando os períodos. Aguarde ..."
                          << "Não foi possível configurar os períodos para o gravador." << false;
    QTest::newRow("1546") << P << int(LimpaConfiguracao) << 0 << 0 << "Limpando o gravador. Aguarde ..."
                          << "Não foi possível limpar as configurações anteriores do gravador." << false;
    QTest::newRow("1547") << P << int(AjustaDataHora) << 0 << 0 << "Sincronizando a data..."
                          << "Não foi possível sincronizar a data e hora do gravador." << false;
    QTest::newRow("1548") << P << int(GravaPacienteExame) << 0 << 0 << "Sincronizando a data..."
                          << "Não foi possível sincronizar a data e hora do gravador." << false;
    QTest::newRow("1549") << P << int(ProgramaPeriodos) << 0 << 0 << "Programando os períodos..."
                          << "Não foi possível programar os períodos no gravador." << false;
    QTest::newRow("programação") << P << int(ProgramaDisplay) << 0 << 0 << "Gravador não programado"
                                 << "O gravador não foi programado corretamente, tente novamente." << true;
}

// Repeats the set-up of Executa() because that helper waits for the finished state, which several
// rows never reach. Here the end message is what marks the end of the run.
void TstSyncMonitor58317::passosQueFalham()
{
    QFETCH(int, modo);
    QFETCH(int, passo);
    QFETCH(int, wParam);
    QFETCH(int, resposta);
    QFETCH(QString, status);
    QFETCH(QString, detalhe);
    QFETCH(bool, concluido);
    TCompanheiro58317Falso::TRoteiro roteiro = modo == TSyncMonitor58317::ModoPrograma
                                                   ? TCompanheiro58317Falso::RoteiroProgramacao()
                                                   : TCompanheiro58317Falso::RoteiroBase(false);
    // The question depends on the mode: a reading asks when the recorder was already read (1),
    // programming when it was not (0). The last step fails through a frame for the end of the
    // operation with a result of 0. Every other step fails with its own number and an lParam of 0.
    if (passo == JaLido)
        roteiro.respostas[JaLido] = {Q(JaLido, modo == TSyncMonitor58317::ModoLeitura ? 1 : 0)};
    else if (passo == ProgramaDisplay)
        roteiro.respostas[ProgramaDisplay] = {Q(FimOperacao, ProgramacaoTerminada, 0)};
    else
        roteiro.respostas[passo] = {Q(passo, 0, wParam)};
    // The answer is queued before the run, so that it is ready when the dialog asks.
    if (resposta)
        m_amb->mensagens.Responde(resposta);
    TCompanheiro58317Falso falso(roteiro);
    TLancadorInstalado lancador(falso.Lancador());
    m_sync = std::make_unique<TSyncMonitor58317>(nullptr, kRapido);
    m_textos.clear();
    connect(m_sync.get(), &TSyncMonitor58317::Mudou, this, [this] {
        const QString t = m_sync->Tela().status + QStringLiteral(" / ") + m_sync->Tela().comunicacao;
        if (m_textos.isEmpty() || m_textos.last() != t)
            m_textos << t;
    });
    m_sync->AjustaDestino(&m_amb->destino);
    // The ids 7 and 8 are arbitrary: no row gets as far as touching an exam, which the empty list
    // of calls confirms below.
    m_sync->AjustaOperacao(modo, 7, 8, false, 1);
    m_sync->AjustaPeriodo(0, 7, 15, true);
    m_sync->FormShow();
    QTRY_VERIFY_WITH_TIMEOUT(falso.Numeros().contains(Fim), 60000);
    QTest::qWait(50);
    QCOMPARE(falso.Numeros().last(), qint32(Fim));
    QCOMPARE(m_sync->Tela().status, status);
    QCOMPARE(m_sync->Tela().comunicacao, detalhe);
    QCOMPARE(m_sync->Tela().concluido, concluido);
    QVERIFY(!m_sync->PegaOperacaoConcluida());
    QVERIFY(m_amb->destino.chamadas.isEmpty());
    // Rows without an answer must ask nothing, and the others exactly once.
    QCOMPARE(m_amb->mensagens.Quantidade(), resposta ? 1 : 0);
    if (resposta)
        QCOMPARE(m_amb->mensagens.Mensagens().first().titulo, QStringLiteral("Atenção"));
}

// Without usable periods the dialog stops but keeps the session open, so the end message goes out
// only when the dialog is closed.
void TstSyncMonitor58317::semPeriodos()
{
    TCompanheiro58317Falso falso(TCompanheiro58317Falso::RoteiroProgramacao());
    TLancadorInstalado lancador(falso.Lancador());
    m_sync = std::make_unique<TSyncMonitor58317>(nullptr, kRapido);
    m_sync->AjustaOperacao(TSyncMonitor58317::ModoPrograma, 7, 8, false, 0);
    m_sync->FormShow();
    QTRY_COMPARE_WITH_TIMEOUT(m_sync->Tela().status, QStringLiteral("Erro nos períodos"), 60000);
    QCOMPARE(m_sync->Tela().comunicacao, QStringLiteral("Não é possível programar o gravador. Faltam períodos."));
    // Nothing more goes out until the dialog is closed.
    QTest::qWait(100);
    // The display option is the step just before the periods, so this shows that the run stopped
    // there.
    QCOMPARE(falso.Numeros().last(), qint32(OpcaoDisplay));
    m_sync->FormClose();
    QTRY_COMPARE(falso.Numeros().last(), qint32(Fim));

    // An interval the period code cannot hold is refused the same way.
    TCompanheiro58317Falso outro(TCompanheiro58317Falso::RoteiroProgramacao());
    TLancadorInstalado lancador2(outro.Lancador());
    // The new dialog is built before the assignment destroys the old one, so for a moment both
    // exist. The first fake is still alive then.
    m_sync = std::make_unique<TSyncMonitor58317>(nullptr, kRapido);
    m_sync->AjustaOperacao(TSyncMonitor58317::ModoPrograma, 7, 8, false, 1);
    // 120 does not fit below 64 and would spill into the hour: 7 * 64 + 120 = 568 = 8 * 64 + 56,
    // which reads as 08:00 every 56 minutes.
    m_sync->AjustaPeriodo(0, 7, 120, false);
    m_sync->FormShow();
    QTRY_COMPARE_WITH_TIMEOUT(m_sync->Tela().status, QStringLiteral("Erro nos períodos"), 60000);
    QVERIFY(!outro.Numeros().contains(Periodo));
}

void TstSyncMonitor58317::medidasIlegiveis_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<int>("campoFaltando"); // 0: none; 10: the completion of reading 1
    QTest::addColumn<int>("mes");           // of reading 1
    // One more than can be addressed: the index part of a field's wParam runs from 0 to 1023,
    // which is room for 1024 readings.
    QTest::newRow("mais de 1024") << 1025 << 0 << 3;
    QTest::newRow("sem o campo 10") << 3 << 10 << 3;
    QTest::newRow("mês 13") << 3 << 0 << 13;
}

void TstSyncMonitor58317::medidasIlegiveis()
{
    QFETCH(int, quantidade);
    QFETCH(int, campoFaltando);
    QFETCH(int, mes);
    QList<TMedidaFalsa58317> medidas(3);
    // Only the middle reading is spoiled and the other two stay good, so the rows show that one
    // bad reading refuses the whole import.
    medidas[1].completa = campoFaltando != 10;
    medidas[1].mes = mes;
    TCompanheiro58317Falso::TRoteiro roteiro =
        TCompanheiro58317Falso::RoteiroLeitura(m_amb->paciente->PegaID(), m_amb->idExame, medidas);
    // Changes only the number announced. In the first row the fake still sends three readings
    // after announcing 1025.
    for (TQuadro58317& q : roteiro.respostas[LeExame])
        if (q.numero == QuantidadeMedidas)
            q.lParam = quantidade;
    TCompanheiro58317Falso falso(roteiro);
    Executa(falso, TSyncMonitor58317::ModoLeitura);
    QCOMPARE(m_sync->Tela().status, QStringLiteral("Importação do exame"));
    QCOMPARE(m_sync->Tela().comunicacao,
             QStringLiteral("Não foi possível ler todas as medidas do gravador. Repita a operação."));
    QVERIFY(!m_sync->PegaOperacaoConcluida());
    // The readings are checked before the exam is opened, so a refused import makes no call on the
    // destination at all.
    QVERIFY(m_amb->destino.chamadas.isEmpty());
    // The table stays within its limit even when the recorder announces more; the extra entry is
    // the same one seen in campoDeMedida.
    QVERIFY(m_sync->Medidas().size() <= size_t(kMaiorQuantidade + 1));
}

void TstSyncMonitor58317::importacaoRecusada_data()
{
    QTest::addColumn<bool>("outroExame");   // the recorder names an exam that does not exist
    QTest::addColumn<bool>("comMedidas");   // the exam already has readings
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("detalhe");
    QTest::addColumn<QString>("pergunta");
    QTest::newRow("não encontrado") << true << false << "Importação do exame" << "Paciente ou exame não encontrado."
                                    << "Pressoria: Paciente ou exame não encontrado.\nDeseja importar as medidas para "
                                       "um outro Paciente ou Exame?";
    QTest::newRow("não substituir") << false << true << "Importação cancelada"
                                    << "O processo foi interrompido pelo usuário."
                                    << "Atenção: O exame selecionado já possui medidas.\nTodas as medidas exceto as de "
                                       "consultório serão excluidas.\nDeseja continuar a importação das novas medidas?";
}

// Both rows answer "No" to the one question asked, and the stored exam must then be as it was
// before.
void TstSyncMonitor58317::importacaoRecusada()
{
    QFETCH(bool, outroExame);
    QFETCH(bool, comMedidas);
    QFETCH(QString, status);
    QFETCH(QString, detalhe);
    QFETCH(QString, pergunta);
    // The second row needs an exam that already has readings, so it makes its own; the first keeps
    // the empty one from the environment.
    const int idExame = comMedidas ? m_amb->CriaExame(true) : m_amb->idExame;
    m_amb->mensagens.Responde(BotaoNao);
    TCompanheiro58317Falso falso(TCompanheiro58317Falso::RoteiroLeitura(
        m_amb->paciente->PegaID(), outroExame ? 999999 : idExame, {TMedidaFalsa58317{}}));
    Executa(falso, TSyncMonitor58317::ModoLeitura);
    QCOMPARE(m_sync->Tela().status, status);
    QCOMPARE(m_sync->Tela().comunicacao, detalhe);
    QCOMPARE(m_amb->mensagens.Textos(), QStringList{pergunta});
    QVERIFY(!m_sync->PegaOperacaoConcluida());
    QVERIFY(!m_amb->destino.chamadas.contains(QStringLiteral("AdicionaMedidaGravador")));
    // The exam is looked up again by its id, not through the dialog's copy. Its two readings must
    // still be there, so the question has to come before any of them is removed.
    QCOMPARE(TAmbienteGravador::Gravado(idExame)->PegaMedidas().PegaQuantidade(), comMedidas ? 2 : 0);
}

void TstSyncMonitor58317::baterias_data()
{
    QTest::addColumn<int>("lParam");
    QTest::addColumn<int>("wParam");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("mensagem");
    // An lParam of 0 means the level could not be checked, whatever wParam says. With an lParam of
    // 1, wParam gives the result.
    QTest::newRow("principal baixa") << 1 << 0 << int(BateriaPrincipal)
                                     << "O nível de tensão da bateria principal está baixo.";
    QTest::newRow("principal boa") << 1 << 1 << int(BateriaPrincipal) << "";
    QTest::newRow("principal não verificada") << 0 << 1 << int(BateriaPrincipal)
                                              << "Não foi possível verificar o nível de tensão da bateria principal.";
    QTest::newRow("NiCd baixa") << 1 << 0 << int(BateriaNiCd) << "O nível de tensão da bateria Níquel-Cádmio está baixo.";
    // The pair 1 and 1 means a good main battery but an absent NiCd one, so the two cannot share
    // one table of meanings.
    QTest::newRow("NiCd ausente") << 1 << 1 << int(BateriaNiCd)
                                  << "A bateria de Níquel-Cádmio não está presente no gravador.";
    QTest::newRow("NiCd não verificada") << 0 << 0 << int(BateriaNiCd)
                                         << "Não foi possível verificar o nível de tensão da bateria de Níquel-Cádmio.";
    // A pair with no meaning of its own shows no message, and the check still completes.
    QTest::newRow("NiCd, outro par") << 1 << 2 << int(BateriaNiCd) << "";
}

void TstSyncMonitor58317::baterias()
{
    QFETCH(int, lParam);
    QFETCH(int, wParam);
    QFETCH(int, numero);
    QFETCH(QString, mensagem);
    TCompanheiro58317Falso::TRoteiro roteiro = TCompanheiro58317Falso::RoteiroBase(false);
    roteiro.respostas[BateriaPrincipal] = {Q(numero, lParam, wParam)};
    // The NiCd result comes as an extra frame in answer to the same request. The good main battery
    // result after it shows no message, so any message in these rows comes from the NiCd one.
    if (numero == BateriaNiCd)
        roteiro.respostas[BateriaPrincipal] << Q(BateriaPrincipal, 1, 1);
    TCompanheiro58317Falso falso(roteiro);
    Executa(falso, TSyncMonitor58317::ModoBaterias);
    // A battery check skips the model, the lock and the already-read question, and one request
    // covers both batteries.
    QCOMPARE(falso.Numeros(), (QList<qint32>{Conecta, Sincroniza, BateriaPrincipal, Fim}));
    QCOMPARE(m_sync->Tela().status, QStringLiteral("Processo concluído."));
    QCOMPARE(m_sync->Tela().comunicacao, QStringLiteral("Verificação das baterias concluído."));
    QCOMPARE(m_amb->mensagens.Textos(), mensagem.isEmpty() ? QStringList() : QStringList{"Atenção: " + mensagem});
}

// -------------------------------------------------------- the companion

void TstSyncMonitor58317::semCompanheiro()
{
    // The real launcher: no "PRESSV.EXE" beside the test program.
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/PRESSV.EXE")));
    QElapsedTimer relogio;
    relogio.start();
    // The bound is long on purpose: the time check below can then tell giving up at once, because
    // nothing was started, from waiting the bound out.
    m_sync = std::make_unique<TSyncMonitor58317>(nullptr, TSyncMonitor58317::TTempos{0, 5000});
    QCOMPARE(m_sync->Canal()->PidCompanheiro(), 0);
    m_sync->FormShow();
    QTRY_COMPARE(m_sync->Tela().status, kSemPRESSV);
    QVERIFY(relogio.elapsed() < 5000);
    QCOMPARE(m_sync->Tela().comunicacao, kSuporte);
    QVERIFY(m_sync->Tela().tarefas && m_sync->Tela().concluido);
    // Closing does not wait again.
    relogio.restart();
    m_sync->FormClose();
    QVERIFY(relogio.elapsed() < 1000);
}

void TstSyncMonitor58317::companheiroSilencioso()
{
    // Started, but it never connects: the first message gives up at the bound.
    TLancadorInstalado lancador([](const QString&) { return QCoreApplication::applicationPid(); });
    m_sync = std::make_unique<TSyncMonitor58317>(nullptr, TSyncMonitor58317::TTempos{0, 400});
    QElapsedTimer relogio;
    relogio.start();
    m_sync->FormShow();
    QTRY_COMPARE(m_sync->Tela().status, kSemPRESSV);
    // The lower limit shows that the dialog really waited, the upper one that it did not wait the
    // bound out again for each further message. The measured time is printed if the check fails.
    QVERIFY2(relogio.elapsed() >= 400 && relogio.elapsed() < 2000, qPrintable(QString::number(relogio.elapsed())));
    relogio.restart();
    m_sync->FormClose();
    // 300 is less than the bound of 400, so a close that waited for the companion again would fail
    // here.
    QVERIFY(relogio.elapsed() < 300);
}

void TstSyncMonitor58317::peerEstranhoRecusado_data()
{
    QTest::addColumn<bool>("outroProcesso");
    QTest::addColumn<QString>("saudacao");
    // Each row breaks one condition only: here the greeting is right and the process wrong, in the
    // next row the greeting is wrong.
    QTest::newRow("outro processo") << true << canal58317::kTituloCompanheiro;
    QTest::newRow("outra saudação") << false << "Pressoria 32";
}

void TstSyncMonitor58317::peerEstranhoRecusado()
{
    QFETCH(bool, outroProcesso);
    QFETCH(QString, saudacao);
    TCompanheiro58317Falso::TRoteiro roteiro = TCompanheiro58317Falso::RoteiroBase(false);
    roteiro.saudacao = saudacao;
    TCompanheiro58317Falso falso(roteiro);
    // The channel waits for the pid it started; this thread's process is not it.
    TLancadorInstalado lancador(falso.Lancador(outroProcesso ? qint64(getppid()) : 0));
    m_sync = std::make_unique<TSyncMonitor58317>(nullptr, TSyncMonitor58317::TTempos{0, 600});
    m_sync->FormShow();
    QTRY_COMPARE_WITH_TIMEOUT(m_sync->Tela().status, kSemPRESSV, 30000);
    // The fake did connect, so the failure comes from the channel turning it away and not from a
    // missing companion. It received nothing, not even the connect message with the port.
    QVERIFY(falso.Conectou());
    QCOMPARE(m_sync->Canal()->Recusados(), 1);
    QVERIFY(!m_sync->Canal()->Conectado());
    QVERIFY(falso.Recebidos().isEmpty());
}

void TstSyncMonitor58317::lancaSoUmExecutavel()
{
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const QString programa = pasta.filePath(QStringLiteral("PRESSV.EXE"));
    const QString saida = pasta.filePath(QStringLiteral("argumentos.txt"));
    QFile f(programa);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The script writes each argument followed by "|", so the file shows where one argument ends
    // and how many there were.
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(saida).toUtf8());
    f.close();
    // Not executable yet: nothing starts.
    QCOMPARE(canal58317::LancaCompanheiro(pasta.path(), QStringLiteral("/run/x.sock")), 0);
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The folder must be an absolute path; a relative one starts nothing.
    QCOMPARE(canal58317::LancaCompanheiro(QStringLiteral("relativa"), QStringLiteral("/run/x.sock")), 0);
    // The channel's name reaches it as one argument, unread by any shell.
    const QString canal = QStringLiteral("/run/a b;$(id).sock");
    // The name holds a space, a semicolon and a command substitution. A shell would split it and
    // run parts of it; passed directly, it arrives whole.
    QVERIFY(canal58317::LancaCompanheiro(pasta.path(), canal) > 0);
    // The script runs in its own process, so its result has to be waited for. The size is tested
    // and not the file's existence, because the redirection creates the file before anything is
    // written. A new QFileInfo at each poll avoids a cached size.
    QTRY_VERIFY(QFileInfo(saida).size() > 0);
    QFile lido(saida);
    QVERIFY(lido.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(lido.readAll()), canal + u'|');
}

// Runs with a QCoreApplication and no windows; the tests read the dialog's screen through Tela().
// The include after it is needed because a class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TstSyncMonitor58317)
#include "tst_syncmonitor58317.moc"
