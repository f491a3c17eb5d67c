// The rules of the home recorder dialog, driven without a window through
// the scripted recorder, with a real exam of the test database behind the
// call-backs: downloads (first-day office marking, the recorder kind, the
// chooser and the replace question), starts (parameter by the settings,
// read-back retries) and every failure leaving the exam as it was.
#include "ambientegravador.h"
#include "microlife3ac1pcfalso.h"
#include "recorders/microlife3ac1pc.h"
#include "recorders/syncmonitor.h"
#include "relogioteste.h"
#include "settings/controladorconfiguracao.h"
#include "store/medida.h"

#include <QtTest>

using namespace microlife;

namespace {
// Short link times, so that the cases that wait for a deadline end quickly. Several tests compute
// their own waits from presencaMs and respostaMs of this constant, so those waits follow a change
// made here. The values are positional and must keep the order of the struct's fields.
const TMICROLIFE3AC1PC::TTempos kEnlaceCurto{20, 40, 10, 250, 5, 20, 400};
// The first value is the wait between the last reading and the import. One failure case lengthens
// it to 1000 to make room for an unplug.
const TSyncMonitor::TTempos kDialogoCurto{100, 10};
const QString kSucesso = QStringLiteral("A leitura das medidas foi realizada com sucesso.");
const QString kNaoResponde = QStringLiteral("O gravador não responde. Erro de comunicação. Tente novamente.");
const QString kDesconectado =
    QStringLiteral("O gravador foi desconectado repentinamente.\nA comunicação foi encerrada. Repita o procedimento.");
const QString kForaDaLeitura =
    QStringLiteral("Não foi possível ler todas as medidas.\nSaia do exame sem salvar e repita a operação.");
const QString kNaoEncontrado = QStringLiteral("Paciente ou exame não encontrado.");
// Begins with the same sentence as kNaoEncontrado but is the question put to the user;
// kNaoEncontrado is what the dialog shows when the answer or the chooser leads nowhere.
const QString kPerguntaNaoEncontrado =
    QStringLiteral("Paciente ou exame não encontrado.\nDeseja importar as medidas para um outro Paciente ou Exame?");

// Readings of 15/03/2024 (the exam's first day) at 10:30 and 22:00 (MAM),
// and of the next day at 08:00 (a short entry: MAM and arrhythmia).
QList<TMicrolifeFalso::TEntrada> TresDias()
{
    // Fields not set below keep the defaults of TEntrada, among them the date of the first two
    // entries and the minute of the last two. The systolic values run 131, 132, 133 so that a
    // reading's index can be checked as 131 + i.
    TMicrolifeFalso::TEntrada a, b, c;
    a.hora = 10;
    a.minuto = 30;
    a.pas = 131;
    a.pad = 83;
    b.hora = 22;
    b.pas = 132;
    b.bandeira = '1';
    c.dia = 16;
    c.hora = 8;
    c.pas = 133;
    c.curta = true;
    c.bandeira = '1';
    return {a, b, c};
}

// What a failure must not have touched.
struct TRetrato {
    // Holds the number of readings and the recorder kind, not the readings themselves.
    int medidas;
    QString gravador;
    // Copies both values out, so the picture stays valid after the exam object is gone.
    static TRetrato De(const TExameMRPA& e) { return {e.PegaMedidas().PegaQuantidade(), e.PegaGravador()}; }
    // Compares field by field, which is what QCOMPARE needs to set two pictures side by side.
    bool operator==(const TRetrato&) const = default;
};

// Passed through the data table as int and cast back in falhas(). A new case needs a row there
// and, unless the default block and behaviour will do, a branch in the switch.
enum TFalha {
    ExameApagadoNao,
    ExameApagadoEscolhaCancelada,
    SubstituirNao,
    SemMedidas,
    CemMedidas,
    DataIrreal,
    IdentificadorInvalido,
    Silencio,
    Lixo,
    Ocupado,
    SemDriver,
    DesconectadoAntes,
    DesconectadoDepois,
};
} // namespace

// The tests play the part of the window: they start the dialog's rules, press its button by
// calling the click method, and read Tela() for what would be on screen.
class TstSyncMonitor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leitura_data();
    void leitura();
    void escolheOutroExame();
    void falhas_data();
    void falhas();
    void cancelaDuranteAsMedidas();
    void inicio_data();
    void inicio();
    void inicioComReleituraDiferente();
    void idsGrandesDemais();
    void fechaSoPeloBotao();

private:
    // A dialog's rules on the scripted recorder, shown with the operation.
    TSyncMonitor& Novo(int idPaciente, int idExame, int operacao);
    // Keeps the event loop turning, which the timers and the scripted recorder depend on, and
    // gives false if the dialog has not ended in time. The 60 seconds are just a ceiling; a normal
    // run returns as soon as the end is reached.
    bool EsperaFim(int ms = 60000) { return QTest::qWaitFor([&] { return m_sync->PegaEncerrado(); }, ms); }
    // Uses the exam id held at the moment of the call, so a block built before m_amb->idExame
    // changes still names the old exam.
    QByteArray BlocoDoExame(const QList<TMicrolifeFalso::TEntrada>& entradas) const
    {
        return TMicrolifeFalso::MontaBloco(m_amb->paciente->PegaID(), m_amb->idExame, entradas);
    }

    std::unique_ptr<TAmbienteGravador> m_amb;
    std::unique_ptr<TControladorConfiguracao> m_controlador;
    std::shared_ptr<TMicrolifeFalso> m_gravador;
    std::unique_ptr<TSyncMonitor> m_sync;
    // The information texts in the order shown, without immediate repeats. A text that was on
    // screen for a moment can thus still be checked after the end.
    QStringList m_informacoes;
};

void TstSyncMonitor::init()
{
    m_amb = std::make_unique<TAmbienteGravador>();
    m_controlador = std::make_unique<TControladorConfiguracao>();
    m_gravador = TMicrolifeFalso::Cria();
    m_informacoes.clear();
}

void TstSyncMonitor::cleanup()
{
    // The dialog holds a plain pointer to m_amb's destination, so it must be gone before the
    // environment is.
    m_sync.reset();
    // The choosers installed by the tests capture by reference, in part local variables that are
    // gone by now, so none may stay installed.
    AjustaEscolhaPacienteExame({});
    m_controlador.reset();
    m_amb.reset();
}

// Everything is set and connected before IniciaComunicacao(), so the first change of text is
// recorded too. What a test wants from the settings, the block or the recorder's behaviour has to
// be in place before this call.
TSyncMonitor& TstSyncMonitor::Novo(int idPaciente, int idExame, int operacao)
{
    m_sync = std::make_unique<TSyncMonitor>(nullptr, m_gravador->Transporte());
    m_sync->pMonitor->AjustaTempos(kEnlaceCurto);
    m_sync->AjustaTempos(kDialogoCurto);
    m_sync->AjustaDestino(&m_amb->destino);
    m_sync->AjustaOperacao(idPaciente, idExame, operacao);
    // Mudou covers the whole screen state, so it can come with the text unchanged; comparing with
    // the last entry drops those repeats.
    connect(m_sync.get(), &TSyncMonitor::Mudou, this, [this] {
        const QString& i = m_sync->Tela().informacao;
        if (m_informacoes.isEmpty() || m_informacoes.last() != i)
            m_informacoes << i;
    });
    // Does what a window would do on this signal: asks the rules whether it may close. The answer
    // is dropped here; cancelaDuranteAsMedidas() connects its own handler to see it.
    connect(m_sync.get(), &TSyncMonitor::Fechar, this, [this] { m_sync->FormCloseQuery(); });
    m_sync->IniciaComunicacao();
    return *m_sync;
}

// One expected office mark for each reading of TresDias(). The first two fall on the exam's first
// day and are marked when the setting is on; the third, on the next day, is not.
void TstSyncMonitor::leitura_data()
{
    QTest::addColumn<bool>("marcar");
    QTest::addColumn<QList<bool>>("consultorio");
    QTest::newRow("marcação do primeiro dia") << true << QList<bool>{true, true, false};
    QTest::newRow("sem marcação") << false << QList<bool>{false, false, false};
}

void TstSyncMonitor::leitura()
{
    QFETCH(bool, marcar);
    QFETCH(QList<bool>, consultorio);
    m_amb->ent.Config()->AjustaMarcarMedidasDefaultMRPA(marcar);
    m_gravador->AjustaBloco(BlocoDoExame(TresDias()));
    // Cleared first, so that the 1 found after Novo() must have been set by the dialog.
    pSolvira->AjustaTipoExameAtual(0);
    // The download starts with no ids: the recorder names its exam.
    Novo(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
    QCOMPARE(pSolvira->PegaTipoExameAtual(), 1);
    QVERIFY(EsperaFim());
    const TTelaSyncMonitor& t = m_sync->Tela();
    QCOMPARE(t.informacao, kSucesso);
    QVERIFY(t.conectado && t.tarefas && t.concluido);
    QVERIFY(!t.statusVisivel);
    QCOMPARE(t.textoBotao, QStringLiteral("&Ok"));
    QVERIFY(t.botaoHabilitado);
    QVERIFY(m_sync->PegaOperacaoConcluida());
    QVERIFY(!m_sync->PegaRecebendo());
    QCOMPARE(m_gravador->Comandos(), QByteArray("\"")); // one block read for ids and readings

    const QString abre = QStringLiteral("AbreExameDoPaciente %1 %2").arg(m_amb->paciente->PegaID()).arg(m_amb->idExame);
    // The full order of the call-backs: the exam is opened, asked whether it has readings, given
    // the three new ones, then the recorder kind, then the end. No deletion appears because the
    // exam was empty.
    QCOMPARE(m_amb->destino.chamadas,
             QStringList({abre, "TemMedidas", "AdicionaMedidaGravador", "AdicionaMedidaGravador",
                          "AdicionaMedidaGravador", "AjustaGravador 2", "TerminouLeituraGravador"}));
    TExameMRPA* e = m_amb->destino.Exame();
    QCOMPARE(e->PegaGravador(), QStringLiteral("2"));
    QCOMPARE(e->PegaMedidas().PegaQuantidade(), 3);
    for (int i = 0; i < 3; ++i) {
        const TMedida* m = e->PegaMedida(i);
        QCOMPARE(m->PegaPAS(), 131 + i);
        // The flag depends on the setting as well as on the day, so the expected list comes from
        // the data row.
        QCOMPARE(m->PegaConsultorio(), consultorio[i]);
        QCOMPARE(m->PegaTipo(), QStringLiteral("M"));
        QCOMPARE(m->PegaObs(), QString());
        QCOMPARE(m->PegaMAM(), i > 0);      // '1' flag, then the short entry
        QCOMPARE(m->PegaArritmia(), i == 2); // the short entry
    }
    QCOMPARE(e->PegaMedida(0)->PegaPAD(), 83);
    QCOMPARE(e->PegaMedida(0)->PegaMAP(), 99); // 83 + 48/3
    // 131 - 83, the difference between the two pressures of the first reading.
    QCOMPARE(e->PegaMedida(0)->PegaPP(), 48);
    QCOMPARE(datahora::FormataDataHora(e->PegaMedida(0)->PegaDataHora()), QStringLiteral("15/03/2024 10:30"));
    // An exam without readings is filled without the replace question.
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);
}

void TstSyncMonitor::escolheOutroExame()
{
    // The recorder holds the ids of an exam that is gone; the user imports
    // into the fixture's exam instead.
    m_gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(m_amb->paciente->PegaID(), m_amb->idExame + 500, TresDias()));
    // Answers are queued beforehand, because the question comes up while EsperaFim() runs the
    // event loop.
    m_amb->mensagens.Responde(BotaoSim);
    // Gives its choice through the two reference parameters; returning true says that a choice was
    // made.
    AjustaEscolhaPacienteExame([&](int& p, int& e) {
        p = m_amb->paciente->PegaID();
        e = m_amb->idExame;
        return true;
    });
    Novo(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
    QVERIFY(EsperaFim());
    QCOMPARE(m_sync->Tela().informacao, kSucesso);
    // Exactly one question: the chosen exam has no readings, so nothing is asked about replacing
    // them.
    QCOMPARE(m_amb->mensagens.Textos(), QStringList{"Pressoria: " + kPerguntaNaoEncontrado});
    QCOMPARE(m_amb->mensagens.Mensagens().first().icone, TIconeMensagem::Pergunta);
    QCOMPARE(m_amb->destino.Exame()->PegaID(), m_amb->idExame);
    QCOMPARE(m_amb->destino.Exame()->PegaMedidas().PegaQuantidade(), 3);
    // The dialog must now go by the chosen exam, not by the id that the recorder sent.
    QCOMPARE(m_sync->PegaIdExame(), m_amb->idExame);
}

// Each row names a case, the final text and the button's caption. Apart from "sem driver", where
// the button stays "&Cancelar", the caption has changed to "&Ok".
void TstSyncMonitor::falhas_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("informacao");
    QTest::addColumn<QString>("botao");
    const QString ok = QStringLiteral("&Ok");
    QTest::newRow("exame apagado, Não") << int(ExameApagadoNao) << kNaoEncontrado << ok;
    QTest::newRow("exame apagado, escolha cancelada") << int(ExameApagadoEscolhaCancelada) << kNaoEncontrado << ok;
    QTest::newRow("já tem medidas, Não") << int(SubstituirNao) << QStringLiteral("A importação foi cancelada.") << ok;
    // The transfer itself succeeds here; an empty list still counts as an operation not done.
    QTest::newRow("sem medidas") << int(SemMedidas) << QStringLiteral("Não existem medidas a ser importadas.") << ok;
    QTest::newRow("N = 100") << int(CemMedidas) << kForaDaLeitura << ok;
    QTest::newRow("data irreal") << int(DataIrreal) << kForaDaLeitura << ok;
    // A block naming no exam in base 62 is damaged, as with a wrong checksum.
    QTest::newRow("identificador fora da base 62") << int(IdentificadorInvalido) << kNaoResponde << ok;
    QTest::newRow("silêncio") << int(Silencio) << kNaoResponde << ok;
    QTest::newRow("lixo") << int(Lixo) << kNaoResponde << ok;
    QTest::newRow("em uso") << int(Ocupado)
                            << QStringLiteral("O gravador está sendo usado por outro processo ou pode ter perdido a "
                                              "conexão.\nPor favor verifique.")
                            << ok;
    QTest::newRow("sem driver") << int(SemDriver)
                                << QStringLiteral("O driver do gravador não instalado ou não foi configurado.")
                                << QStringLiteral("&Cancelar");
    QTest::newRow("desconectado antes da 1ª medida") << int(DesconectadoAntes) << kDesconectado << ok;
    // The readings are all here, but the link failed: nothing is imported.
    QTest::newRow("desconectado depois da 1ª medida") << int(DesconectadoDepois) << kNaoResponde << ok;
}

void TstSyncMonitor::falhas()
{
    QFETCH(int, caso);
    QFETCH(QString, informacao);
    QFETCH(QString, botao);
    TAmbienteGravador& a = *m_amb;
    // Tells whether the chooser was reached at all. The chooser then returns false, as when the
    // user leaves it without a choice.
    bool escolhaPedida = false;
    AjustaEscolhaPacienteExame([&](int&, int&) {
        escolhaPedida = true;
        return false;
    });
    // A good block for the fixture's exam is the starting point, so a case changes just the one
    // thing it is about.
    m_gravador->AjustaBloco(BlocoDoExame(TresDias()));
    TMicrolifeFalso::TComportamento c;
    switch (TFalha(caso)) {
    case ExameApagadoNao:
    case ExameApagadoEscolhaCancelada:
        // An exam id 500 above the real one is not in the test database, while the patient is.
        m_gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(a.paciente->PegaID(), a.idExame + 500, TresDias()));
        a.mensagens.Responde(caso == ExameApagadoNao ? BotaoNao : BotaoSim);
        break;
    case SubstituirNao:
        // Swaps in an exam that already has readings. The block has to be rebuilt afterwards,
        // because the one set above still names the former exam.
        a.idExame = a.CriaExame(true);
        m_gravador->AjustaBloco(BlocoDoExame(TresDias()));
        a.mensagens.Responde(BotaoNao);
        break;
    case SemMedidas: m_gravador->AjustaBloco(BlocoDoExame({})); break;
    case CemMedidas: m_gravador->AjustaBloco(TMicrolifeFalso::LeBloco(QStringLiteral("cem.txt"))); break;
    case DataIrreal: {
        QList<TMicrolifeFalso::TEntrada> entradas = TresDias();
        // Only the second reading gets 31 February. The first and third stay good, which shows
        // that one bad date keeps out the others as well.
        entradas[1].dia = 31;
        entradas[1].mes = 2;
        m_gravador->AjustaBloco(BlocoDoExame(entradas));
        break;
    }
    case IdentificadorInvalido: {
        QByteArray bloco = BlocoDoExame(TresDias());
        // Takes off the two checksum characters. A fresh checksum is added after the change, so
        // the identifier is the one thing wrong with the block.
        bloco.chop(2);
        bloco.replace(10, 2, "2F"); // '/' in place of the first digit of the patient
        m_gravador->AjustaBloco(bloco + Calcula_Checksum(bloco));
        break;
    }
    case Silencio: c.silencio = true; break;
    case Lixo: c.lixo = true; break;
    case Ocupado: m_gravador->AjustaAbrivel(false); break;
    case SemDriver: m_gravador->AjustaDisponivel(false); break;
    case DesconectadoAntes:
        // A slow line and 40 readings keep the block under way long enough for the test to catch
        // it halfway.
        c.baud = 9600;
        m_gravador->AjustaBloco(BlocoDoExame(TMicrolifeFalso::Entradas(40)));
        break;
    case DesconectadoDepois: break;
    }
    // Applied for all cases, before Novo() starts the communication; cases that did not touch it
    // use the default behaviour.
    m_gravador->AjustaComportamento(c);
    // Taken after the switch, since one case changes a.idExame, and before the dialog can do
    // anything.
    const TRetrato antes = TRetrato::De(*TAmbienteGravador::Gravado(a.idExame));

    Novo(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
    if (caso == DesconectadoAntes) {
        // The block on its way.
        QTRY_COMPARE_WITH_TIMEOUT(m_sync->pMonitor->PegaEstadoResposta(), int(TMICROLIFE3AC1PC::RespostaRecebendo),
                                  30000);
        m_gravador->Desconecta();
    } else if (caso == DesconectadoDepois) {
        // Pulled out as the first reading arrives; the import would follow
        // its short wait.
        m_sync->AjustaTempos({1000, 10});
        connect(m_sync->pMonitor, &TMICROLIFE3AC1PC::NovaMedida, this, [&](int n) {
            if (n == 1)
                m_gravador->Desconecta();
        });
    }
    // This case is awaited by its text and not by the end of the dialog.
    if (caso == SemDriver)
        QTRY_COMPARE(m_sync->Tela().informacao, informacao);
    else
        QVERIFY(EsperaFim());
    // Longer than the 1000 ms import wait set for the late unplug, so an import still pending
    // would have run by now and shown up in the checks below.
    QTest::qWait(1200); // nothing follows: no import, no other text

    const TTelaSyncMonitor& t = m_sync->Tela();
    QCOMPARE(t.informacao, informacao);
    QCOMPARE(t.textoBotao, botao);
    QVERIFY(t.botaoHabilitado);
    // The screen is marked as ended even though the operation failed; PegaOperacaoConcluida() is
    // what tells success from failure.
    QVERIFY(t.concluido);
    QVERIFY(!t.statusVisivel);
    QVERIFY(!m_sync->PegaOperacaoConcluida());
    // The chooser may appear only after a "Sim" to the question about the missing exam.
    QCOMPARE(escolhaPedida, caso == ExameApagadoEscolhaCancelada);
    if (caso == ExameApagadoNao || caso == ExameApagadoEscolhaCancelada)
        QCOMPARE(a.mensagens.Textos(), QStringList{"Pressoria: " + kPerguntaNaoEncontrado});
    if (caso == SubstituirNao)
        QCOMPARE(a.mensagens.Mensagens().first().titulo, QStringLiteral("Atenção"));

    // The exam keeps its readings and its recorder, stored and open alike.
    QCOMPARE(TRetrato::De(*TAmbienteGravador::Gravado(a.idExame)), antes);
    // Failures that come before the exam is opened leave no exam here. Where there is one, it is
    // compared too, since a change in memory would not show in the stored copy.
    if (TExameMRPA* aberto = a.destino.Exame())
        QCOMPARE(TRetrato::De(*aberto), antes);
    // Opening the exam and asking whether it has readings are allowed before a failure; adding,
    // deleting or finishing are not.
    QVERIFY(!a.destino.chamadas.contains(QStringLiteral("AdicionaMedidaGravador")));
    QVERIFY(!a.destino.chamadas.contains(QStringLiteral("ApagaMedidasDoGravador")));
    QVERIFY(!a.destino.chamadas.contains(QStringLiteral("TerminouLeituraGravador")));
}

void TstSyncMonitor::cancelaDuranteAsMedidas()
{
    m_gravador->AjustaBloco(BlocoDoExame(TresDias()));
    TSyncMonitor& s = Novo(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
    bool fechado = false;
    // Removes the handler made by Novo(), which drops the answer, so that the one below can record
    // whether closing was allowed.
    disconnect(&s, &TSyncMonitor::Fechar, this, nullptr);
    connect(&s, &TSyncMonitor::Fechar, this, [&] { fechado = s.FormCloseQuery(); });
    // Cancels on the second of three readings, from inside the recorder's own signal, while the
    // third is still to come.
    connect(s.pMonitor, &TMICROLIFE3AC1PC::NovaMedida, this, [&](int n) {
        if (n == 2)
            s.pBotaoCancelarClick();
    });
    QTRY_VERIFY(fechado);
    // Well over the 100 ms import wait, so an import that survived the cancel would have started.
    QTest::qWait(500);
    QVERIFY(s.PegaFechavel());
    QVERIFY(!s.PegaOperacaoConcluida());
    // Not even the opening call is there: the exam is left alone until the readings have come in.
    QVERIFY(m_amb->destino.chamadas.isEmpty());
    QCOMPARE(TAmbienteGravador::Gravado(m_amb->idExame)->PegaMedidas().PegaQuantidade(), 0);
}

// The parameter expected at the head of the id message follows from the setting: "00000001" when
// the recorder is to be erased, "00010001" when its readings are kept.
void TstSyncMonitor::inicio_data()
{
    QTest::addColumn<bool>("apagar");
    QTest::addColumn<QByteArray>("parametro");
    QTest::addColumn<int>("leituras"); // held by the recorder; 0: three days' worth
    QTest::newRow("apaga o gravador") << true << QByteArray("00000001") << 0;
    QTest::newRow("mantém") << false << QByteArray("00010001") << 0;
    // More than a download takes: a start does not read them.
    QTest::newRow("mantém 120 leituras") << false << QByteArray("00010001") << 120;
}

void TstSyncMonitor::inicio()
{
    QFETCH(bool, apagar);
    QFETCH(QByteArray, parametro);
    QFETCH(int, leituras);
    const TDateTime agora = datahora::CodificaData(2024, 3, 14) + datahora::CodificaHora(16, 45, 30);
    // Fixes the clock for the length of the test, since the initialisation message carries the
    // time and is compared whole.
    TRelogioTeste relogio(agora);
    m_amb->ent.Config()->AjustaApagarDadosMonitorMRPA(apagar);
    // The recorder starts out with ids 7 and 8, so finding the right ids in its block at the end
    // proves that they were written.
    m_gravador->AjustaBloco(
        TMicrolifeFalso::MontaBloco(7, 8, leituras ? TMicrolifeFalso::Entradas(leituras) : TresDias()));
    const int idPaciente = m_amb->paciente->PegaID();
    Novo(idPaciente, m_amb->idExame, TSyncMonitor::OperacaoIniciarExame);
    QVERIFY(EsperaFim());
    QCOMPARE(m_sync->Tela().informacao, QStringLiteral("O exame foi iniciado com sucesso."));
    QVERIFY(m_sync->PegaOperacaoConcluida());
    // The order on the wire: block read, id write, block read again to check it, and then the
    // initialisation. A start that skipped the check would lack the second quote.
    QCOMPARE(m_gravador->Comandos(), QByteArray("\"#\"'!"));
    const QList<QByteArray> mensagens = m_gravador->Mensagens();
    QCOMPARE(mensagens.size(), 2);
    // The message received matches the first 65 bytes of the built one. The value 15 goes with
    // erasing and 25 with keeping.
    QCOMPARE(mensagens[0], MensagemGravaId(apagar ? 15 : 25, {idPaciente, m_amb->idExame}).left(65));
    QVERIFY(mensagens[0].startsWith(parametro));
    QCOMPARE(mensagens[1], MensagemInicializacao(agora));
    QCOMPARE(ReconstroiIDPacienteExameMonitor(m_gravador->Bloco()), (TIdentificacao{idPaciente, m_amb->idExame}));
    QVERIFY(m_amb->destino.chamadas.isEmpty()); // the exam is the workflow's to mark
    // A late unplug does not turn the success into an error.
    m_gravador->Desconecta();
    // Four presence intervals, time enough for the unplug to be noticed if anything were still
    // watching.
    QTest::qWait(4 * kEnlaceCurto.presencaMs);
    QCOMPARE(m_sync->Tela().informacao, QStringLiteral("O exame foi iniciado com sucesso."));
}

void TstSyncMonitor::inicioComReleituraDiferente()
{
    TMicrolifeFalso::TComportamento c;
    // The recorder takes the id message but does not keep the ids, so the read-back differs
    // however often it is tried.
    c.naoGuardaId = true;
    m_gravador->AjustaComportamento(c);
    // With erasing on, the first write carries a different parameter from the retries, which makes
    // the change to "keep" visible.
    m_amb->ent.Config()->AjustaApagarDadosMonitorMRPA(true);
    Novo(m_amb->paciente->PegaID(), m_amb->idExame, TSyncMonitor::OperacaoIniciarExame);
    QVERIFY(EsperaFim());
    const TTelaSyncMonitor& t = m_sync->Tela();
    QCOMPARE(t.informacao, QStringLiteral("Erro - O exame não foi iniciado."));
    QCOMPARE(t.textoBotao, QStringLiteral("&Ok"));
    QVERIFY(!m_sync->PegaOperacaoConcluida());
    // The first write and two more, each read back; the retries keep the
    // recorder's readings (parameter 25).
    QCOMPARE(m_gravador->Comandos(), QByteArray("\"#\"#\"#\""));
    const QList<QByteArray> m = m_gravador->Mensagens();
    QCOMPARE(m.size(), 3);
    QVERIFY(m[0].startsWith("00000001"));
    QVERIFY(m[1].startsWith("00010001") && m[2].startsWith("00010001"));
    // This text is replaced by the final error, so it is looked for in the recorded texts and not
    // on the screen.
    QVERIFY(m_informacoes.contains(QStringLiteral("O exame será iniciado novamente. Não desconecte o gravador.")));
    QTest::qWait(3 * kEnlaceCurto.respostaMs / 2);
    // Four reads and three writes make seven commands; an eighth would mean that the start went on
    // after the failed check.
    QCOMPARE(m_gravador->Comandos().size(), 7); // and no initialisation
}

void TstSyncMonitor::idsGrandesDemais()
{
    // One above the largest id the recorder can hold. The patient's id is an ordinary one, so the
    // exam's alone must stop the start.
    Novo(m_amb->paciente->PegaID(), kMaiorIdentificador + 1, TSyncMonitor::OperacaoIniciarExame);
    QVERIFY(EsperaFim());
    QCOMPARE(m_sync->Tela().informacao,
             QStringLiteral("O número do paciente ou do exame é grande demais para este gravador."));
    QTest::qWait(200);
    QCOMPARE(m_gravador->Escritas(), 0);
    QVERIFY(m_gravador->Features().isEmpty()); // not even opened
}

void TstSyncMonitor::fechaSoPeloBotao()
{
    TMicrolifeFalso::TComportamento c;
    // A silent recorder keeps the dialog waiting, so the refusal to close is tested while work is
    // under way.
    c.silencio = true;
    m_gravador->AjustaComportamento(c);
    TSyncMonitor& s = Novo(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
    QVERIFY(!s.FormCloseQuery());
    QCOMPARE(s.Tela().textoBotao, QStringLiteral("&Cancelar"));
    // Created after Novo(), so it counts the statuses sent from here on.
    QSignalSpy status(s.pMonitor, &TMICROLIFE3AC1PC::StatusComunicacao);
    s.pBotaoCancelarClick();
    QVERIFY(s.PegaFechavel());
    QVERIFY(!s.PegaOperacaoConcluida());
    QCOMPARE(status.size(), 1); // -3, which the dialog no longer hears
    QCOMPARE(status.first().first().toInt(), -3);
    // One and a half reply times, so a deadline left running by the cancel would have fired and
    // added a second status.
    QTest::qWait(3 * kEnlaceCurto.respostaMs / 2);
    QCOMPARE(status.size(), 1); // cancelled: no deadline fires
}

// No window is needed, so this macro sets up just a QCoreApplication, whose event loop serves the
// timers and signals.
QTEST_GUILESS_MAIN(TstSyncMonitor)
#include "tst_syncmonitor.moc"
