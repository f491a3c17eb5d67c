// The single-instance hand-over: the reply codec, the decisions of both
// sides, and real exchanges between two processes (this test program
// started again in another role, or a copy of it as a foreign program).
#include "mensagensteste.h"
#include "processofilho.h"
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

#include <sys/stat.h>
#include <unistd.h>

namespace {

// ------------------------------------------------ roles of a child process

// A second start: asks the running instance and prints what it decided.
int PapelSegunda(const QStringList& args)
{
    // Index 0 of the argument list is the program path, so 1 is the folder, 2 the exam file and 3
    // an optional wait in milliseconds. The one line printed below is the whole result: the parent
    // test trims it and compares it word for word, so changing a format string here breaks the
    // cases that expect it.
    TInstanciaUnica inst(args.value(1));
    // Getting the lock means there is nobody to ask. No case expects the word "primeira", so a
    // parent that lost its own lock by accident shows up as a wrong text, not as a pass.
    if (inst.TentaTravar()) {
        std::printf("primeira\n");
        return 0;
    }
    const int prazo = args.size() > 3 ? args.value(3).toInt() : 10000;
    const TDecisaoSegundaInstancia d = ExecutaSegundaInstancia(inst, args.value(2), prazo);
    if (!d.prossegue) {
        std::printf("parou\n");
        return 0;
    }
    // The lock is waited for only when the decision asks for it. The last printed digit is
    // therefore 1 only if waiting was asked for and the lock came within 10 s; a plain go-ahead
    // without waiting prints 0 at once.
    const bool travou = d.aguardaLiberacao && inst.AguardaLiberacao(10000);
    std::printf("prossegue %d %d\n", d.repassado, travou ? 1 : 0);
    return 0;
}

// Another program listening where the instance would, answering anyone.
int PapelFalsaPrimeira(const QStringList& args)
{
    QLocalServer servidor;
    // On Unix a socket file left behind makes listen() fail with the address in use, so a stale
    // one is cleared first. Exit codes 2 and 3 tell a failed listen from a caller that did not
    // come within 20 s.
    QLocalServer::removeServer(args.value(1) + QStringLiteral("/Pressoria.sock"));
    if (!servidor.listen(args.value(1) + QStringLiteral("/Pressoria.sock")))
        return 2;
    std::printf("pronto\n");
    // Standard output is a pipe here and thus block buffered. Without the flush the parent would
    // not see "pronto" until this process ended, and it waits for that line before it connects.
    std::fflush(stdout);
    if (!servidor.waitForNewConnection(20000))
        return 3;
    QLocalSocket* s = servidor.nextPendingConnection();
    QByteArray pedido;
    // Reading ends at 9 bytes or after 5 s without new data. The content is not looked at, and the
    // reply below goes out either way, even to a short request.
    while (pedido.size() < 9 && s->waitForReadyRead(5000))
        pedido += s->readAll();
    char resposta[4];
    // The answer travels as four bytes, lowest first: 0x80000007 arrives in the argument as the
    // decimal text -2147483641 and leaves as 07 00 00 80. This process runs no event loop, so the
    // write has to be pushed out with a blocking wait before the disconnect.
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

// The role goes through the environment, not the argument list, so main() can branch before Qt
// Test looks at the arguments. The child inherits all other variables, and the first entry of args
// becomes its argument 1.
void Inicia(QProcess& p, const QString& programa, const QString& papel, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PRESSORIA_PAPEL"), papel);
    p.setProcessEnvironment(env);
    PrendeAoTeste(p);
    p.start(programa, args);
}

// Encodes through the real codec, so the tables and the child processes agree on one value. The
// literal bit patterns are pinned down in codificaResposta_data alone; elsewhere an expected
// answer moves together with the codec.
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

// The cases go from pure functions to real processes: the codec, the decision of the second start,
// the behaviour of the first, then exchanges in which this binary is started again through Inicia.
// Most cases make a folder of their own, so locks and sockets do not meet; the shared m_dir holds
// just the copied binary.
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
    void respostaDepoisDoPrazo();
    void pastaSemRuntime_data();
    void pastaSemRuntime();
    void repasseEntreDoisProcessos_data();
    void repasseEntreDoisProcessos();
    void semArquivoNemPergunta();
    void travaSemJanela();
    void pedidoDeOutroPrograma();
    void respostaDeOutroPrograma();

private:
    // Kept out of the slots section, since Qt Test would run a private slot as a test case of its
    // own.
    QString Copia();
    QTemporaryDir m_dir;
};

// When this check fails Qt Test runs none of the cases, which keeps Copia from writing to a folder
// that does not exist.
void TstInstanciaUnica::initTestCase() { QVERIFY(m_dir.isValid()); }

// Gives the path of a second executable with the same bytes as this one, made on the first call
// and reused afterwards. The cases that start it expect it to be treated as another program, so
// equal content does not make two programs the same one. It disappears with m_dir.
QString TstInstanciaUnica::Copia()
{
    const QString copia = m_dir.filePath(QStringLiteral("outro-programa"));
    if (!QFile::exists(copia)) {
        QFile::copy(QCoreApplication::applicationFilePath(), copia);
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return copia;
}

// The rows fix the layout: central is bit 31, remota bit 30, vwkarai bit 29, and the identifier
// fills bits 0 to 27. So 12 with remota and vwkarai is 0x40000000 + 0x20000000 + 0xC = 0x6000000C.
void TstInstanciaUnica::codificaResposta_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("central");
    QTest::addColumn<bool>("remota");
    QTest::addColumn<bool>("vwkarai");
    QTest::addColumn<quint32>("valor");
    QTest::newRow("usuario 7 central") << 7 << true << false << false << quint32(0x80000007u);
    QTest::newRow("remoto com IARA") << 12 << false << true << true << quint32(0x6000000Cu);
    // With all flags on and the largest identifier the answer is one bit short of 0xFFFFFFFF,
    // which is the -1 that stands for a refusal in the tables below. The free bit 28 is what keeps
    // the two apart.
    QTest::newRow("maior identificador") << 0x0FFFFFFF << true << true << true << quint32(0xEFFFFFFFu);
    // Identifier 0 drops the flags as well, so an answer of 0 reads as "accepted, no user to pass
    // on". The next row needs bit 28 and becomes 0 too, instead of being cut down to the number of
    // some other user.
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
    // The top digit A is binary 1010, so bits 31 and 29 are set and bit 30 is clear: central and
    // vwkarai, not remota. The remaining digits give the identifier 0x123.
    const repasse::TDados d = repasse::DecodificaResposta(qint32(0xA0000123u));
    QCOMPARE(d.idUsuario, 0x123);
    QVERIFY(d.central && d.vwkarai && !d.remota);
    // The new instance keeps bits 0-27 only.
    QCOMPARE(repasse::IdUsuario(qint32(0xF0000007u)), 7);
}

// The first five columns are what the second start found out, the last three what it must decide.
// Silence from the same program stops the start, while silence from another program lets it go on.
// A refusal of -1 stops it in both cases.
void TstInstanciaUnica::decisaoSegunda_data()
{
    QTest::addColumn<bool>("temArquivo");
    QTest::addColumn<bool>("janela");
    QTest::addColumn<bool>("respondeu");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("mesmoPrograma");
    QTest::addColumn<bool>("prossegue");
    QTest::addColumn<int>("repassado");
    QTest::addColumn<bool>("aguarda");
    const int r7 = Codifica(7, true, false, false);
    // Without an exam file the start stops even though the row carries a positive answer: the
    // missing file outweighs the reply.
    QTest::newRow("sem arquivo") << false << true << true << r7 << true << false << 0 << false;
    QTest::newRow("sem janela") << true << false << false << 0 << false << false << 0 << false;
    QTest::newRow("sem resposta no prazo") << true << true << false << 0 << true << false << 0 << false;
    QTest::newRow("recusado") << true << true << true << -1 << true << false << 0 << false;
    // An answer of 0 is still an acceptance, so the start goes on and waits for the lock. Whether
    // to proceed and which user to take over are separate results, and code that tests repassado
    // for zero must not take it for a refusal.
    QTest::newRow("aceito ninguem logado") << true << true << true << 0 << true << true << 0 << true;
    QTest::newRow("aceito usuario 7") << true << true << true << r7 << true << true << r7 << true;
    QTest::newRow("outro programa nao repassa usuario") << true << true << true << r7 << false << true << 0 << true;
    // An older copy after an upgrade refuses to talk: log in as usual.
    QTest::newRow("outro programa nao conversa") << true << true << false << 0 << false << true << 0 << false;
    QTest::newRow("outro programa recusa") << true << true << true << -1 << false << false << 0 << false;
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
    QFETCH(bool, aguarda);
    // The request result is filled in by hand, so the decision is tried without any socket or
    // lock. The process cases further down reach the same kind of outcome through
    // ExecutaSegundaInstancia.
    TInstanciaUnica::TResultadoPedido r;
    r.janela = janela;
    r.respondeu = respondeu;
    r.resposta = resposta;
    r.mesmoPrograma = mesmoPrograma;
    const TDecisaoSegundaInstancia d = DecideSegundaInstancia(temArquivo, r);
    QCOMPARE(d.prossegue, prossegue);
    QCOMPARE(d.repassado, repassado);
    QCOMPARE(d.aguardaLiberacao, aguarda);
}

// Only type 1 gets a reply. State 5 is closed without a question, while 25, 27, 30 and 40 ask
// first; "Nao" then answers -1 and maximises the window instead of closing it.
void TstInstanciaUnica::respostaDaPrimeira_data()
{
    QTest::addColumn<uint>("tipo");
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("botao");
    QTest::addColumn<int>("resposta");   // -2: none given
    QTest::addColumn<bool>("perguntou");
    QTest::addColumn<bool>("fechou");
    QTest::addColumn<bool>("maximizou");
    QTest::addColumn<bool>("confirmado"); // the asker was still there and took the reply
    const int r7 = Codifica(7, false, true, true);
    QTest::newRow("outro tipo ignorado") << 2u << 5 << int(BotaoSim) << -2 << false << false << false << true;
    QTest::newRow("cadastro: sem pergunta") << 1u << 5 << int(BotaoSim) << r7 << false << true << false << true;
    QTest::newRow("exame aberto, Sim") << 1u << 27 << int(BotaoSim) << r7 << true << true << false << true;
    QTest::newRow("editor, Nao") << 1u << 40 << int(BotaoNao) << -1 << true << false << true << true;
    QTest::newRow("novo exame da worklist, Nao") << 1u << 25 << int(BotaoNao) << -1 << true << false << true << true;
    QTest::newRow("analise, Sim") << 1u << 30 << int(BotaoSim) << r7 << true << true << false << true;
    // "Sim" sends the normal answer, but the callback reports that nobody took it. The window must
    // then stay open, so this row has a reply and yet no closing.
    QTest::newRow("Sim depois que a segunda desistiu") << 1u << 27 << int(BotaoSim) << r7 << true << false << false
                                                       << false;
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
    QFETCH(bool, confirmado);
    TMensagensTeste mensagens;
    mensagens.RespostaPadrao(botao);
    bool fechouLogin = false, fechouJanela = false, maximizouJanela = false;
    // The five callbacks are, in order, the screen state, the answer to give, maximise, close the
    // login and close the window. Swapping two of the last three still compiles, which is why each
    // one sets a flag of its own.
    TRepasse r({[&] { return estado; }, [] { return Codifica(7, false, true, true); },
                [&] { maximizouJanela = true; }, [&] { fechouLogin = true; }, [&] { fechouJanela = true; }});
    QList<qint32> respostas;
    // The return value says whether the asker received the reply. Closing depends on it, so the
    // reply has to go out before anything is closed.
    r.TrataPedido(tipo, [&](qint32 v) {
        respostas << v;
        return confirmado;
    });
    // Comparing the whole list also catches a request answered twice. The marker -2 stands for an
    // empty list, as -1 is a real answer.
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
    // The message hook needs the TRepasse, which is built after it, so the hook captures this
    // pointer by reference. It is filled in before the first request, the earliest moment at which
    // the hook can run.
    TRepasse* pr = nullptr;
    // A second request arrives while the question box of the first is open.
    TMensagensTeste mensagens;
    mensagens.AoApresentar([&](const TMensagemRegistrada&) {
        pr->TrataPedido(1, [&](qint32 v) {
            internas << v;
            return true;
        });
    });
    TRepasse r({[] { return 27; }, [] { return Codifica(3, false, false, false); }, [] {}, [] {}, [] {}});
    pr = &r;
    QList<qint32> externas;
    r.TrataPedido(1, [&](qint32 v) {
        externas << v;
        return true;
    });
    // The nested request is refused at once and opens no second box, hence the single message. The
    // outer one goes on undisturbed and answers 3, the bare identifier without flags.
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
    // The child prints the answer as a signed number, so 0x80000007 for user 7 on the central side
    // appears as "prossegue -2147483641 1". The final 1 proves that it got the lock after the
    // first instance let go.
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
    // A failed QCOMPARE leaves just this lambda, so a wrong payload is recorded as a failure and
    // the request gets no answer from here.
    primeira.AjustaTratador([&](quint32 tipo, const QByteArray& dados, const TInstanciaUnica::TResponde& responde) {
        QCOMPARE(dados, QByteArray("1"));
        repasse.TrataPedido(tipo, responde);
    });

    QProcess filho;
    Inicia(filho, QCoreApplication::applicationFilePath(), QStringLiteral("segunda"),
           {pasta.path(), QStringLiteral("/dados/exame.PMXML")});
    // The first instance lives in this process and needs the event loop to accept and answer. A
    // blocking waitForFinished would leave the child without a reply, whereas this macro keeps
    // handling events while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(filho.state() == QProcess::NotRunning, 30000);
    QCOMPARE(QString::fromLatin1(filho.readAllStandardOutput()).trimmed(), saida);
    QCOMPARE(!primeira.Travado(), liberou);
    QCOMPARE(maximizou, !liberou);
}

void TstInstanciaUnica::respostaDepoisDoPrazo()
{
    // The second start waits 1 s; the user of the first answers "Sim" only
    // after it gave up. The first must not close: nobody would be left to
    // open the exam file.
    QTemporaryDir pasta;
    TInstanciaUnica primeira(pasta.path());
    QVERIFY(primeira.TentaTravar());
    QProcess filho;
    TMensagensTeste mensagens;
    mensagens.RespostaPadrao(BotaoSim);
    // Blocks inside the question until the child has given up and ended, and only then does the
    // default "Sim" come back. That fixes the order "asker gone, then yes" without relying on
    // timing.
    mensagens.AoApresentar([&](const TMensagemRegistrada&) { filho.waitForFinished(30000); });
    bool fechou = false;
    TRepasse repasse({[] { return 27; }, [] { return Codifica(7, false, false, false); }, [] {}, [] {},
                      [&] { fechou = true; }});
    primeira.AjustaTratador([&](quint32 tipo, const QByteArray&, const TInstanciaUnica::TResponde& responde) {
        repasse.TrataPedido(tipo, responde);
    });
    Inicia(filho, QCoreApplication::applicationFilePath(), QStringLiteral("segunda"),
           {pasta.path(), QStringLiteral("/dados/exame.PMXML"), QStringLiteral("1000")});
    // The end of the child is not enough: the question may still be unwinding on this side, so the
    // handling of the request must be over too before the results are read.
    QTRY_VERIFY_WITH_TIMEOUT(filho.state() == QProcess::NotRunning && !repasse.EmAndamento(), 30000);
    QCOMPARE(QString::fromLatin1(filho.readAllStandardOutput()).trimmed(), QStringLiteral("parou"));
    QVERIFY(!fechou);
    QVERIFY(primeira.Travado());
}

void TstInstanciaUnica::pastaSemRuntime_data()
{
    // Without XDG_RUNTIME_DIR the lock and the socket live in
    // $TMPDIR/pressoria-<uid>, used only as a folder of this user, mode 0700.
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<QString>("erro"); // empty: used
    QTest::newRow("criada agora") << "" << "";
    QTest::newRow("ja existente 0700") << "0700" << "";
    QTest::newRow("0755") << "0755" << "pode ser usada por outros usuários (permissões 755";
    QTest::newRow("0777") << "0777" << "pode ser usada por outros usuários (permissões 777";
    QTest::newRow("de outro usuario") << "outro" << "pertence a outro usuário";
    QTest::newRow("um arquivo") << "arquivo" << "não é uma pasta";
    // The link leads to a folder that would pass by itself, 0700 and owned by this user. It is
    // refused all the same, so the check has to look at the entry and not at its target.
    QTest::newRow("um link") << "link" << "não é uma pasta";
}

void TstInstanciaUnica::pastaSemRuntime()
{
    QFETCH(QString, preparo);
    QFETCH(QString, erro);
    QTemporaryDir tmp;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), tmpdir = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", "");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString pasta = tmp.path() + QStringLiteral("/pressoria-%1").arg(getuid());
    const QByteArray nome = QFile::encodeName(pasta);
    if (preparo.startsWith(u'0')) {
        QVERIFY(::mkdir(nome.constData(), 0700) == 0);
        // The folder is made with 0700 and then set with chmod, because mkdir applies the umask:
        // 0777 under a umask of 022 would come out as 0755. The text is read in base 8.
        QVERIFY(::chmod(nome.constData(), mode_t(preparo.toUInt(nullptr, 8))) == 0);
    } else if (preparo == QLatin1String("outro")) {
        QVERIFY(::mkdir(nome.constData(), 0700) == 0);
        if (::chown(nome.constData(), getuid() + 1, getgid()) != 0)
            QSKIP("this user cannot give a folder to another user");
    } else if (preparo == QLatin1String("arquivo")) {
        QFile f(pasta);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (preparo == QLatin1String("link")) {
        QVERIFY(::mkdir(QFile::encodeName(tmp.filePath(QStringLiteral("alvo"))).constData(), 0700) == 0);
        QVERIFY(QFile::link(tmp.filePath(QStringLiteral("alvo")), pasta));
    }
    QString resultado, mensagem;
    // The refusal comes as an exception and is kept as text, so both outcomes reach the lines that
    // put the variables back ahead of the comparisons.
    try {
        resultado = TInstanciaUnica::PastaPadrao();
    } catch (const std::runtime_error& e) {
        mensagem = QString::fromUtf8(e.what());
    }
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", tmpdir);
    if (erro.isEmpty()) {
        QCOMPARE(resultado, pasta);
        struct stat info {};
        // Uses lstat so that a link could not pass for a folder. The mask 07777 takes in the
        // set-id and sticky bits, which makes the comparison ask for exactly 0700.
        QVERIFY(::lstat(nome.constData(), &info) == 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(int(info.st_mode & 07777), 0700);
    } else {
        QVERIFY2(mensagem.startsWith(QStringLiteral("O Pressoria não pode ser iniciado: a pasta ") + pasta) &&
                     mensagem.contains(erro),
                 qPrintable(mensagem));
    }
}

void TstInstanciaUnica::semArquivoNemPergunta()
{
    QTemporaryDir pasta;
    TInstanciaUnica primeira(pasta.path());
    QVERIFY(primeira.TentaTravar());
    int pedidos = 0;
    primeira.AjustaTratador([&](quint32, const QByteArray&, const TInstanciaUnica::TResponde&) { ++pedidos; });
    QProcess filho;
    // The empty second argument stands for a start without an exam file. The child stops without
    // the handler of the running instance being called, so its user is not disturbed.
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
    // The lock file is taken directly, without a TInstanciaUnica, so there is a holder but no
    // socket. The name has to match the one the child tries to lock, or the child would print
    // "primeira".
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
    // The handler would hand over user 7 if it were reached. A request let through would therefore
    // show both in the counter and in the text the child prints.
    primeira.AjustaTratador([&](quint32, const QByteArray&, const TInstanciaUnica::TResponde& r) {
        ++pedidos;
        r(Codifica(7, false, false, false));
    });
    QProcess filho;
    Inicia(filho, Copia(), QStringLiteral("segunda"), {pasta.path(), QStringLiteral("/dados/exame.PMXML")});
    QTRY_VERIFY_WITH_TIMEOUT(filho.state() == QProcess::NotRunning, 30000);
    // The running copy does not hand over; the start goes on to its own
    // login, without a user and without waiting for the other to end.
    QCOMPARE(QString::fromLatin1(filho.readAllStandardOutput()).trimmed(), QStringLiteral("prossegue 0 0"));
    QCOMPARE(pedidos, 0);
    QVERIFY(primeira.Travado());
}

void TstInstanciaUnica::respostaDeOutroPrograma()
{
    QTemporaryDir pasta;
    QProcess falsa;
    // Here the sides are swapped: the copy listens and this process is the second start. It offers
    // user 7, and the 0 expected in repassado shows that a user named by another program is not
    // taken over.
    Inicia(falsa, Copia(), QStringLiteral("falsa_primeira"),
           {pasta.path(), QString::number(Codifica(7, true, false, false))});
    // The wait also ends when the process dies early, so a failed listen shows at once as a wrong
    // line instead of using up the 30 s.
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
    // A hand-written main instead of QTEST_MAIN, because the same binary also plays the child
    // roles. The application object comes first, as the roles read their arguments from it and use
    // local sockets. Without the variable the role is empty and the tests run.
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
