// The single-instance hand-over: the reply codec, the decisions of both
// sides, and real exchanges between two processes (this test program
// started again in another role, or a copy of it as a foreign program).
#include "mensagensteste.h"
#include "shell/instanciaunica.h"
#include "platform/mensagens.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <cstdio>

namespace {

// ------------------------------------------------ roles of a child process

// A second start: asks the running instance and prints what it decided.
int PapelSegunda(const QStringList& args)
{
    TInstanciaUnica inst(args.value(1));
    if (inst.TentaTravar()) {
        std::printf("primeira\n");
        return 0;
    }
    const TDecisaoSegundaInstancia d = ExecutaSegundaInstancia(inst, args.value(2), 10000);
    if (!d.prossegue) {
        std::printf("parou\n");
        return 0;
    }
    const bool travou = inst.AguardaLiberacao(10000);
    std::printf("prossegue %d %d\n", d.repassado, travou ? 1 : 0);
    return 0;
}

// Another program listening where the instance would, answering anyone.
int PapelFalsaPrimeira(const QStringList& args)
{
    QLocalServer servidor;
    QLocalServer::removeServer(args.value(1) + QStringLiteral("/Pressoria.sock"));
    if (!servidor.listen(args.value(1) + QStringLiteral("/Pressoria.sock")))
        return 2;
    std::printf("pronto\n");
    std::fflush(stdout);
    if (!servidor.waitForNewConnection(20000))
        return 3;
    QLocalSocket* s = servidor.nextPendingConnection();
    QByteArray pedido;
    while (pedido.size() < 9 && s->waitForReadyRead(5000))
        pedido += s->readAll();
    char resposta[4];
    qToLittleEndian<qint32>(args.value(2).toInt(), resposta);
    s->write(resposta, 4);
    s->waitForBytesWritten(2000);
    s->disconnectFromServer();
    return 0;
}

struct TFilho {
    QProcess processo;
    QString Saida() { return QString::fromLatin1(processo.readAllStandardOutput()).trimmed(); }
};

void Inicia(QProcess& p, const QString& programa, const QString& papel, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PRESSORIA_PAPEL"), papel);
    p.setProcessEnvironment(env);
    p.start(programa, args);
}

qint32 Codifica(int id, bool central, bool remota, bool vwkarai)
{
    repasse::TDados d;
    d.idUsuario = id;
    d.central = central;
    d.remota = remota;
    d.vwkarai = vwkarai;
    return repasse::CodificaResposta(d);
}

} // namespace

class TstInstanciaUnica : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void codificaResposta_data();
    void codificaResposta();
    void decodificaResposta();
    void decisaoSegunda_data();
    void decisaoSegunda();
    void respostaDaPrimeira_data();
    void respostaDaPrimeira();
    void pedidoDuranteAPergunta();
    void repasseEntreDoisProcessos_data();
    void repasseEntreDoisProcessos();
    void semArquivoNemPergunta();
    void travaSemJanela();
    void pedidoDeOutroPrograma();
    void respostaDeOutroPrograma();

private:
    QString Copia();
    QTemporaryDir m_dir;
};

void TstInstanciaUnica::initTestCase() { QVERIFY(m_dir.isValid()); }

QString TstInstanciaUnica::Copia()
{
    const QString copia = m_dir.filePath(QStringLiteral("outro-programa"));
    if (!QFile::exists(copia)) {
        QFile::copy(QCoreApplication::applicationFilePath(), copia);
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return copia;
}

void TstInstanciaUnica::codificaResposta_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("central");
    QTest::addColumn<bool>("remota");
    QTest::addColumn<bool>("vwkarai");
    QTest::addColumn<quint32>("valor");
    QTest::newRow("usuario 7 central") << 7 << true << false << false << quint32(0x80000007u);
    QTest::newRow("remoto com IARA") << 12 << false << true << true << quint32(0x6000000Cu);
    QTest::newRow("maior identificador") << 0x0FFFFFFF << true << true << true << quint32(0xEFFFFFFFu);
    QTest::newRow("ninguem logado") << 0 << true << false << true << quint32(0);
    QTest::newRow("identificador que nao cabe") << 0x10000000 << false << false << false << quint32(0);
}

void TstInstanciaUnica::codificaResposta()
{
    QFETCH(int, id);
    QFETCH(bool, central);
    QFETCH(bool, remota);
    QFETCH(bool, vwkarai);
    QFETCH(quint32, valor);
    const qint32 r = Codifica(id, central, remota, vwkarai);
    QCOMPARE(quint32(r), valor);
    QVERIFY(r != repasse::Recusado); // bit 28 is never set by an answer
}

void TstInstanciaUnica::decodificaResposta()
{
    const repasse::TDados d = repasse::DecodificaResposta(qint32(0xA0000123u));
    QCOMPARE(d.idUsuario, 0x123);
    QVERIFY(d.central && d.vwkarai && !d.remota);
    // The new instance keeps bits 0-27 only.
    QCOMPARE(repasse::IdUsuario(qint32(0xF0000007u)), 7);
}

void TstInstanciaUnica::decisaoSegunda_data()
{
    QTest::addColumn<bool>("temArquivo");
    QTest::addColumn<bool>("janela");
    QTest::addColumn<bool>("respondeu");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("mesmoPrograma");
    QTest::addColumn<bool>("prossegue");
    QTest::addColumn<int>("repassado");
    const int r7 = Codifica(7, true, false, false);
    QTest::newRow("sem arquivo") << false << true << true << r7 << true << false << 0;
    QTest::newRow("sem janela") << true << false << false << 0 << false << false << 0;
    QTest::newRow("sem resposta no prazo") << true << true << false << 0 << true << false << 0;
    QTest::newRow("recusado") << true << true << true << -1 << true << false << 0;
    QTest::newRow("aceito ninguem logado") << true << true << true << 0 << true << true << 0;
    QTest::newRow("aceito usuario 7") << true << true << true << r7 << true << true << r7;
    QTest::newRow("outro programa nao repassa usuario") << true << true << true << r7 << false << true << 0;
}

void TstInstanciaUnica::decisaoSegunda()
{
    QFETCH(bool, temArquivo);
    QFETCH(bool, janela);
    QFETCH(bool, respondeu);
    QFETCH(int, resposta);
    QFETCH(bool, mesmoPrograma);
    QFETCH(bool, prossegue);
    QFETCH(int, repassado);
    TInstanciaUnica::TResultadoPedido r;
    r.janela = janela;
    r.respondeu = respondeu;
    r.resposta = resposta;
    r.mesmoPrograma = mesmoPrograma;
    const TDecisaoSegundaInstancia d = DecideSegundaInstancia(temArquivo, r);
    QCOMPARE(d.prossegue, prossegue);
    QCOMPARE(d.repassado, repassado);
}

void TstInstanciaUnica::respostaDaPrimeira_data()
{
    QTest::addColumn<uint>("tipo");
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("botao");
    QTest::addColumn<int>("resposta");   // -2: none given
    QTest::addColumn<bool>("perguntou");
    QTest::addColumn<bool>("fechou");
    QTest::addColumn<bool>("maximizou");
    const int r7 = Codifica(7, false, true, true);
    QTest::newRow("outro tipo ignorado") << 2u << 5 << int(BotaoSim) << -2 << false << false << false;
    QTest::newRow("cadastro: sem pergunta") << 1u << 5 << int(BotaoSim) << r7 << false << true << false;
    QTest::newRow("exame aberto, Sim") << 1u << 27 << int(BotaoSim) << r7 << true << true << false;
    QTest::newRow("editor, Nao") << 1u << 40 << int(BotaoNao) << -1 << true << false << true;
    QTest::newRow("novo exame da worklist, Nao") << 1u << 25 << int(BotaoNao) << -1 << true << false << true;
    QTest::newRow("analise, Sim") << 1u << 30 << int(BotaoSim) << r7 << true << true << false;
}

void TstInstanciaUnica::respostaDaPrimeira()
{
    QFETCH(uint, tipo);
    QFETCH(int, estado);
    QFETCH(int, botao);
    QFETCH(int, resposta);
    QFETCH(bool, perguntou);
    QFETCH(bool, fechou);
    QFETCH(bool, maximizou);
    TMensagensTeste mensagens;
    mensagens.RespostaPadrao(botao);
    bool fechouLogin = false, fechouJanela = false, maximizouJanela = false;
    TRepasse r({[&] { return estado; }, [] { return Codifica(7, false, true, true); },
                [&] { maximizouJanela = true; }, [&] { fechouLogin = true; }, [&] { fechouJanela = true; }});
    QList<qint32> respostas;
    r.TrataPedido(tipo, [&](qint32 v) { respostas << v; });
    QCOMPARE(respostas, resposta == -2 ? QList<qint32>{} : QList<qint32>{resposta});
    QCOMPARE(mensagens.Textos(),
             perguntou ? QStringList{QStringLiteral("Atenção: Deseja fechar o exame atual?")} : QStringList{});
    QCOMPARE(fechouJanela, fechou);
    QCOMPARE(fechouLogin, fechou);
    QCOMPARE(maximizouJanela, maximizou);
    QVERIFY(!r.EmAndamento());
}

void TstInstanciaUnica::pedidoDuranteAPergunta()
{
    QList<qint32> internas;
    TRepasse* pr = nullptr;
    // A second request arrives while the question box of the first is open.
    TMensagensTeste mensagens;
    mensagens.AoApresentar([&](const TMensagemRegistrada&) { pr->TrataPedido(1, [&](qint32 v) { internas << v; }); });
    TRepasse r({[] { return 27; }, [] { return Codifica(3, false, false, false); }, [] {}, [] {}, [] {}});
    pr = &r;
    QList<qint32> externas;
    r.TrataPedido(1, [&](qint32 v) { externas << v; });
    QCOMPARE(internas, QList<qint32>{-1});
    QCOMPARE(externas, QList<qint32>{3});
    QCOMPARE(mensagens.Quantidade(), 1);
}

void TstInstanciaUnica::repasseEntreDoisProcessos_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("botao");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<bool>("liberou");
    QTest::newRow("cadastro: passa o usuario 7 e a vez")
        << 5 << int(BotaoSim) << QStringLiteral("prossegue %1 1").arg(Codifica(7, true, false, false)) << true;
    QTest::newRow("exame aberto e Nao: a segunda para") << 27 << int(BotaoNao) << QStringLiteral("parou") << false;
}

void TstInstanciaUnica::repasseEntreDoisProcessos()
{
    QFETCH(int, estado);
    QFETCH(int, botao);
    QFETCH(QString, saida);
    QFETCH(bool, liberou);
    QTemporaryDir pasta;
    TMensagensTeste mensagens;
    mensagens.RespostaPadrao(botao);
    TInstanciaUnica primeira(pasta.path());
    QVERIFY(primeira.TentaTravar());
    bool maximizou = false;
    // Closing the old window ends it: its lock goes with it.
    TRepasse repasse({[&] { return estado; }, [] { return Codifica(7, true, false, false); },
                      [&] { maximizou = true; }, [] {}, [&] { primeira.Libera(); }});
    primeira.AjustaTratador([&](quint32 tipo, const QByteArray& dados, const TInstanciaUnica::TResponde& responde) {
        QCOMPARE(dados, QByteArray("1"));
        repasse.TrataPedido(tipo, responde);
    });

    QProcess filho;
    Inicia(filho, QCoreApplication::applicationFilePath(), QStringLiteral("segunda"),
           {pasta.path(), QStringLiteral("/dados/exame.PMXML")});
    QTRY_VERIFY_WITH_TIMEOUT(filho.state() == QProcess::NotRunning, 30000);
    QCOMPARE(QString::fromLatin1(filho.readAllStandardOutput()).trimmed(), saida);
    QCOMPARE(!primeira.Travado(), liberou);
    QCOMPARE(maximizou, !liberou);
}

void TstInstanciaUnica::semArquivoNemPergunta()
{
    QTemporaryDir pasta;
    TInstanciaUnica primeira(pasta.path());
    QVERIFY(primeira.TentaTravar());
    int pedidos = 0;
    primeira.AjustaTratador([&](quint32, const QByteArray&, const TInstanciaUnica::TResponde&) { ++pedidos; });
    QProcess filho;
    Inicia(filho, QCoreApplication::applicationFilePath(), QStringLiteral("segunda"), {pasta.path(), QString()});
    QTRY_VERIFY_WITH_TIMEOUT(filho.state() == QProcess::NotRunning, 30000);
    QCOMPARE(QString::fromLatin1(filho.readAllStandardOutput()).trimmed(), QStringLiteral("parou"));
    QCOMPARE(pedidos, 0);
    QVERIFY(primeira.Travado());
}

void TstInstanciaUnica::travaSemJanela()
{
    // An instance still starting (lock taken, nothing listening yet).
    QTemporaryDir pasta;
    QLockFile trava(pasta.filePath(QStringLiteral("Pressoria.lock")));
    QVERIFY(trava.tryLock(0));
    QProcess filho;
    Inicia(filho, QCoreApplication::applicationFilePath(), QStringLiteral("segunda"),
           {pasta.path(), QStringLiteral("/dados/exame.PMXML")});
    QTRY_VERIFY_WITH_TIMEOUT(filho.state() == QProcess::NotRunning, 30000);
    QCOMPARE(QString::fromLatin1(filho.readAllStandardOutput()).trimmed(), QStringLiteral("parou"));
}

void TstInstanciaUnica::pedidoDeOutroPrograma()
{
    QTemporaryDir pasta;
    TInstanciaUnica primeira(pasta.path());
    QVERIFY(primeira.TentaTravar());
    int pedidos = 0;
    primeira.AjustaTratador([&](quint32, const QByteArray&, const TInstanciaUnica::TResponde& r) {
        ++pedidos;
        r(Codifica(7, false, false, false));
    });
    QProcess filho;
    Inicia(filho, Copia(), QStringLiteral("segunda"), {pasta.path(), QStringLiteral("/dados/exame.PMXML")});
    QTRY_VERIFY_WITH_TIMEOUT(filho.state() == QProcess::NotRunning, 30000);
    QCOMPARE(QString::fromLatin1(filho.readAllStandardOutput()).trimmed(), QStringLiteral("parou"));
    QCOMPARE(pedidos, 0);
}

void TstInstanciaUnica::respostaDeOutroPrograma()
{
    QTemporaryDir pasta;
    QProcess falsa;
    Inicia(falsa, Copia(), QStringLiteral("falsa_primeira"),
           {pasta.path(), QString::number(Codifica(7, true, false, false))});
    QTRY_VERIFY_WITH_TIMEOUT(falsa.canReadLine() || falsa.state() == QProcess::NotRunning, 30000);
    QCOMPARE(falsa.readLine().trimmed(), QByteArray("pronto"));
    TInstanciaUnica segunda(pasta.path());
    const TDecisaoSegundaInstancia d = ExecutaSegundaInstancia(segunda, QStringLiteral("/dados/e.PMXML"), 10000);
    QVERIFY(d.prossegue);
    QCOMPARE(d.repassado, 0);
    QVERIFY(falsa.waitForFinished(10000));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray papel = qgetenv("PRESSORIA_PAPEL");
    if (papel == "segunda")
        return PapelSegunda(app.arguments());
    if (papel == "falsa_primeira")
        return PapelFalsaPrimeira(app.arguments());
    TstInstanciaUnica t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_instanciaunica.moc"
