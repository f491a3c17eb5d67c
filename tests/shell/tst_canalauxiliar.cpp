/*
 * Exercises the socket channel to the companion program: the command bytes it sends, how a reply
 * turns into a number, a message box or an exception, how the companion is started, and the
 * folders and file names used for exchange. The network tests aim a channel made by Canal at a
 * scripted fake companion, or at a port where nobody listens. They then compare what the fake
 * received with what the message recorder and the operations record hold. Installation check,
 * start and waiting are replaced by lambdas, so these tests start no program and sleep through no
 * retry. The recorder is a global that init creates and cleanup destroys.
 */
#include "ambiente.h"
#include "shell/canalauxiliar.h"
#include "companheirofalso.h"
#include "mensagensteste.h"
#include "platform/mensagens.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Records the message boxes instead of showing them. It exists only between init and cleanup, so
// test bodies may use it without a null check.
std::unique_ptr<TMensagensTeste> g_mensagens;

// Counts the starts of the companion and keeps the requested waits, in milliseconds and in order.
// Canal's lambdas hold a reference to it, so it must be declared before the channel and outlive
// it.
struct TRegistroOperacoes {
    int inicios = 0;
    QList<int> esperas;
};

// Builds a channel whose operations only answer or record. The reply deadline can be shortened by
// the one test row that waits for it to run out.
TCanalAuxiliar Canal(quint16 porta, TRegistroOperacoes& reg, bool instalado = true, int prazoRespostaMs = 5000)
{
    TConfiguracaoCanal cfg;
    cfg.porta = porta;
    cfg.prazoRespostaMs = prazoRespostaMs;
    cfg.prazoEscritaMs = 5000;
    TCanalAuxiliar::TOperacoes op;
    // The flag is captured by value because the parameter is gone once this function returns; the
    // record is captured by reference because the test reads it afterwards.
    op.instalado = [instalado] { return instalado; };
    op.inicia = [&reg] { ++reg.inicios; };
    // The wait is written down and not slept, so the ten waits of 3000 ms in companheiroNaoAceita
    // take no time.
    op.espera = [&reg](int ms) { reg.esperas << ms; };
    return TCanalAuxiliar(cfg, op);
}

// A loopback port nobody listens on.
quint16 PortaLivre()
{
    // Port 0 asks the system for any free port. The server is closed when it leaves the function,
    // so the number returned was just in use and now refuses connections.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Runs one operation of the channel; answers its result as a number
// (ENVIAR: 1 sent, -1 refused with the error's text in 'erro').
int Executa(TCanalAuxiliar& canal, const QString& operacao, QString* erro, int* aposEnvio)
{
    // The update request has no result to hand back, so 0 stands for it in the table.
    if (operacao == QLatin1String("atualizar")) {
        canal.SolicitaAtualizacaoBD();
        return 0;
    }
    // The trailing blanks and tab are deliberate: bytesDosComandos expects them to be gone from
    // the command.
    if (operacao == QLatin1String("receber"))
        return canal.RecebeExame(QStringLiteral("/dados/exame José.PMXML  \t"));
    if (operacao == QLatin1String("converter"))
        return canal.ConvertePdf(9, QStringLiteral("laudo_9"));
    const bool manual = operacao == QLatin1String("manual");
    try {
        // The callback counts its calls through the pointer, which lets respostas check when it
        // runs. Only this operation throws; the others report by message box.
        canal.EnviaExame(manual ? QStringLiteral("/dados/saida.PMXML") : QStringLiteral("/pub/Velantis/Telemedicina/Exames"),
                         17, manual, [aposEnvio] { ++*aposEnvio; });
        return 1;
    } catch (const ECanalAuxiliar& e) {
        *erro = e.Mensagem();
        return -1;
    }
}

} // namespace

class TstCanalAuxiliar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bytesDosComandos_data();
    void bytesDosComandos();
    void respostas_data();
    void respostas();
    void pecas_data();
    void pecas();
    void comandosChegamComoSinais();
    void companheiroNaoAceita();
    void companheiroNaoInstalado();
    void inicioDoCompanheiro();
    void pastasTelemedicina_data();
    void pastasTelemedicina();
    void nomeExportacao();
};

// Qt Test runs init and cleanup around every data row, not only around every test function, so the
// count of boxes starts from zero in each row.
void TstCanalAuxiliar::init() { g_mensagens = std::make_unique<TMensagensTeste>(); }
void TstCanalAuxiliar::cleanup() { g_mensagens.reset(); }

// Each command is a word and its fields separated by semicolons, ended by CR LF.
void TstCanalAuxiliar::bytesDosComandos_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("atualizar") << "atualizar" << QByteArray("ATUALIZAR_BD;\r\n");
    // The number goes before the path on the wire, although EnviaExame takes the path first.
    QTest::newRow("enviar") << "enviar" << QByteArray("ENVIAR;17;/pub/Velantis/Telemedicina/Exames\r\n");
    QTest::newRow("exportar") << "manual" << QByteArray("ENVIAR_MANUAL;17;/dados/saida.PMXML\r\n");
    // Trailing blanks and control characters go; the name is code page 1252.
    QTest::newRow("receber") << "receber" << QByteArray("RECEBER;/dados/exame Jos\xe9.PMXML\r\n");
    QTest::newRow("converter") << "converter" << QByteArray("CONVERTER_PDF;9;laudo_9\r\n");
}

void TstCanalAuxiliar::bytesDosComandos()
{
    QFETCH(QString, operacao);
    QFETCH(QByteArray, bytes);
    TAmbienteTeste amb;
    // One scripted reply, a plain OK, is enough: the reply only lets the operation finish, and
    // what is made of it is the subject of respostas.
    TCompanheiroFalso falso({{{QByteArray("OK\r\n")}}});
    TRegistroOperacoes reg;
    TCanalAuxiliar canal = Canal(falso.Porta(), reg);
    QString erro;
    int apos = 0;
    Executa(canal, operacao, &erro, &apos);
    // Comparing the whole list also proves that a single command was sent.
    QCOMPARE(falso.Recebidos(), QList<QByteArray>{bytes});
    // The companion was already listening, so the channel had no reason to start it.
    QCOMPARE(reg.inicios, 0);
}

// Each row gives the operation, the pieces of the reply with a pause between them, and whether the
// fake then closes the connection. After those come the expected number and the text with its
// title. A null text means that no box may appear.
void TstCanalAuxiliar::respostas_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QList<QByteArray>>("partes");
    QTest::addColumn<int>("pausaMs");
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("mensagem"); // first box shown, or the raised error for ENVIAR
    QTest::addColumn<QString>("titulo");

    using L = QList<QByteArray>;
    // The number after OK is the result of the call.
    QTest::newRow("receber OK com id") << "receber" << L{"OK;17\r\n"} << 0 << true << 17 << QString() << QString();
    QTest::newRow("receber so OK: zero sem caixa") << "receber" << L{"OK\r\n"} << 0 << true << 0 << QString()
                                                   << QString();
    // Only the first line counts: the result is 21, and the 99 on the second line is dropped.
    QTest::newRow("receber OK e lixo depois da linha")
        << "receber" << L{"OK;21\r\nOK;99\r\n"} << 0 << true << 21 << QString() << QString();
    // Empty pieces are skipped, so the text after the double semicolon is still the second piece,
    // and the last semicolon does not show in the box.
    QTest::newRow("receber recusa com ;; antes da mensagem")
        << "receber" << L{"NOK;;Arquivo inv\xe1lido;\r\n"} << 0 << true << 0 << QStringLiteral("Arquivo inválido")
        << QStringLiteral("Atenção");
    QTest::newRow("receber ERRO") << "receber" << L{"ERRO;Exame duplicado\r\n"} << 0 << true << 0
                                  << QStringLiteral("Exame duplicado") << QStringLiteral("Atenção");
    // No line end arrives, so the closed connection is what finishes this reply.
    QTest::newRow("receber sem fim de linha") << "receber" << L{"OK;23"} << 0 << true << 23 << QString() << QString();
    // The connection stays open, and the line end finishes the reply. The 150 ms pause makes a
    // channel that trusts a single read fail, since it would see only the first part.
    QTest::newRow("receber resposta em duas partes")
        << "receber" << L{"OK;", "42\r\n"} << 150 << false << 42 << QString() << QString();
    // Nothing is sent and nothing is closed, so only the reply deadline can end this wait.
    QTest::newRow("receber silencio alem do prazo")
        << "receber" << L{} << 0 << false << 0
        << QStringLiteral("Erro na importação do exame (PressoriaX):\no PressoriaX não respondeu.")
        << QStringLiteral("Atenção");
    // The reply is cut at 1000 bytes: 4 for the word and its semicolon, which leaves 996 letters.
    // With no line end and no close, the limit alone stops the reading.
    QTest::newRow("receber mais de 1000 bytes")
        << "receber" << L{"NOK;" + QByteArray(1200, 'a')} << 0 << false << 0 << QString(996, u'a')
        << QStringLiteral("Atenção");
    QTest::newRow("atualizar OK") << "atualizar" << L{"OK\r\n"} << 0 << true << 0 << QString() << QString();
    // An empty reply passes silently for the update, while the same silence is an error for ENVIAR
    // further down.
    QTest::newRow("atualizar vazio") << "atualizar" << L{} << 0 << true << 0 << QString() << QString();
    QTest::newRow("atualizar recusa") << "atualizar" << L{"NOK;Base ocupada;\r\n"} << 0 << true << 0
                                      << QStringLiteral("Base ocupada") << QStringLiteral("Atenção");
    QTest::newRow("enviar OK") << "enviar" << L{"OK\r\n"} << 0 << true << 1
                               << QStringLiteral("Envio realizado com sucesso!") << QStringLiteral("Pressoria");
    QTest::newRow("exportar OK") << "manual" << L{"OK\r\n"} << 0 << true << 1
                                 << QStringLiteral("Exportação realizada com sucesso!") << QStringLiteral("Pressoria");
    // ENVIAR accepts only the bare OK. One extra semicolon makes the reply unknown, and it is
    // quoted whole in the error.
    QTest::newRow("enviar OK; nao e sucesso")
        << "enviar" << L{"OK;\r\n"} << 0 << true << -1
        << QStringLiteral("O PressoriaX enviou uma resposta que o Pressoria não entende: \"OK;\".") << QString();
    QTest::newRow("enviar recusa") << "enviar" << L{"NOK;Central fora do ar;\r\n"} << 0 << true << -1
                                   << QStringLiteral("Central fora do ar") << QString();
    // For this operation the text is that of the exception and no box is shown, so the title stays
    // null.
    QTest::newRow("enviar vazio") << "enviar" << L{} << 0 << true << -1 << QStringLiteral("O PressoriaX não respondeu.")
                                  << QString();
    // Junk or a refusal without words: never an empty box.
    QTest::newRow("receber lixo")
        << "receber" << L{"\x01\x02\xff;\x03\r\n"} << 0 << true << 0
        << QStringLiteral("O PressoriaX enviou uma resposta que o Pressoria não entende: \"??ÿ;?\".")
        << QStringLiteral("Atenção");
    // A refusal without a second piece has nothing to show, so the raw reply is quoted instead.
    QTest::newRow("atualizar recusa sem mensagem")
        << "atualizar" << L{"NOK;\r\n"} << 0 << true << 0
        << QStringLiteral("O PressoriaX enviou uma resposta que o Pressoria não entende: \"NOK;\".")
        << QStringLiteral("Atenção");
    // A number in the place of the message does not count as words either, and the raw reply is
    // quoted.
    QTest::newRow("enviar recusa com numero")
        << "enviar" << L{"NOK;42;\r\n"} << 0 << true << -1
        << QStringLiteral("O PressoriaX enviou uma resposta que o Pressoria não entende: \"NOK;42;\".") << QString();
    QTest::newRow("converter OK") << "converter" << L{"OK;3\r\n"} << 0 << true << 3 << QString() << QString();
    // Conversion answers a refusal with 0 alone, where the import of an exam would also show the
    // message.
    QTest::newRow("converter recusa sem caixa") << "converter" << L{"NOK;sem laudo;\r\n"} << 0 << true << 0
                                                << QString() << QString();
}

void TstCanalAuxiliar::respostas()
{
    QFETCH(QString, operacao);
    QFETCH(QList<QByteArray>, partes);
    QFETCH(int, pausaMs);
    QFETCH(bool, fecha);
    QFETCH(int, resultado);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    TAmbienteTeste amb;
    TCompanheiroFalso falso({TRoteiroCompanheiro{partes, pausaMs, fecha}});
    TRegistroOperacoes reg;
    // Silence is cut by a short deadline of the test's own.
    TCanalAuxiliar canal = Canal(falso.Porta(), reg, true, partes.isEmpty() && !fecha ? 300 : 5000);
    QString erro;
    int apos = 0;
    QCOMPARE(Executa(canal, operacao, &erro, &apos), resultado);
    if (operacao == QLatin1String("enviar") || operacao == QLatin1String("manual")) {
        // The callback runs once, and only after a successful automatic send; the manual export
        // never calls it, even when it succeeds.
        QCOMPARE(apos, operacao == QLatin1String("enviar") && resultado == 1 ? 1 : 0);
        if (resultado == -1) {
            QCOMPARE(erro, mensagem);
            QVERIFY(g_mensagens->Mensagens().isEmpty()); // the caller reports
            return;
        }
    }
    // QString() in the table is null, which here means that no box is expected.
    if (mensagem.isNull()) {
        QVERIFY2(g_mensagens->Mensagens().isEmpty(), qPrintable(g_mensagens->UltimoTexto()));
    } else {
        // One box and no more: a failure must not be told twice.
        QCOMPARE(g_mensagens->Quantidade(), 1);
        QCOMPARE(g_mensagens->Mensagens()[0].texto, mensagem);
        QCOMPARE(g_mensagens->Mensagens()[0].titulo, titulo);
    }
}

// A reply is split at the semicolons, and the first two pieces that are not empty are kept.
void TstCanalAuxiliar::pecas_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("primeira");
    QTest::addColumn<QString>("segunda");
    QTest::addColumn<int>("numero");
    QTest::newRow("duas pecas") << "OK;17" << "OK" << "17" << 17;
    QTest::newRow("vazias puladas") << ";;NOK;;;msg;" << "NOK" << "msg" << 0;
    // The number is read from the leading digits, so the rest of the piece does not spoil it.
    QTest::newRow("digitos e resto") << "OK;12ab" << "OK" << "12ab" << 12;
    QTest::newRow("sem segunda") << "OK" << "OK" << "" << 0;
    // 99999999999 is above 2147483647, the most a 32-bit int holds. The number becomes 0, not a
    // wrapped value.
    QTest::newRow("numero grande demais") << "OK;99999999999" << "OK" << "99999999999" << 0;
}

void TstCanalAuxiliar::pecas()
{
    QFETCH(QString, resposta);
    QFETCH(QString, primeira);
    QFETCH(QString, segunda);
    QFETCH(int, numero);
    const TPecasResposta p = PecasResposta(resposta);
    QCOMPARE(p.primeira, primeira);
    QCOMPARE(p.segunda, segunda);
    QCOMPARE(NumeroDaPeca(p.segunda), numero);
}

void TstCanalAuxiliar::comandosChegamComoSinais()
{
    // What the companion receives, watched as the asynchronous sources are
    // (serial ports, USB, sockets): a signal spied on until it comes.
    TAmbienteTeste amb;
    // The two replies are used in order: OK for the update, then OK;5 for the exam, whose 5 is
    // checked below.
    TCompanheiroFalso falso({{{QByteArray("OK\r\n")}}, {{QByteArray("OK;5\r\n")}}});
    // A spy sees only what is emitted after it was made, so it has to come before the first
    // command.
    QSignalSpy recebidos(&falso, &TCompanheiroFalso::ComandoRecebido);
    TRegistroOperacoes reg;
    TCanalAuxiliar canal = Canal(falso.Porta(), reg);
    canal.SolicitaAtualizacaoBD();
    QCOMPARE(canal.RecebeExame(QStringLiteral("/x.PMXML")), 5);
    // The event loop runs until both signals are there; asking for the count at once could be too
    // early.
    QTRY_COMPARE(recebidos.count(), 2);
    QCOMPARE(recebidos.at(0).at(0).toByteArray(), QByteArray("ATUALIZAR_BD;\r\n"));
    QCOMPARE(recebidos.at(1).at(0).toByteArray(), QByteArray("RECEBER;/x.PMXML\r\n"));
    QVERIFY(g_mensagens->Mensagens().isEmpty());
}

void TstCanalAuxiliar::companheiroNaoAceita()
{
    TAmbienteTeste amb;
    TRegistroOperacoes reg;
    TCanalAuxiliar canal = Canal(PortaLivre(), reg);
    // EnviaComando only returns the special answer. The single box counted below belongs to
    // RecebeExame, which turns that answer into a message.
    QCOMPARE(canal.EnviaComando(QStringLiteral("ATUALIZAR_BD;\r\n")), TCanalAuxiliar::RespostaSemConexao());
    QCOMPARE(reg.inicios, 1);
    // Round brackets make ten elements of 3000; curly ones would make a list of the two numbers 10
    // and 3000. One start is followed by ten waits.
    QCOMPARE(reg.esperas, QList<int>(10, 3000));
    QCOMPARE(canal.RecebeExame(QStringLiteral("/x.PMXML")), 0);
    QCOMPARE(g_mensagens->Quantidade(), 1);
    QCOMPARE(g_mensagens->UltimoTexto(),
             QStringLiteral("Ocorreu um problema na configuração do socket com o PressoriaX!"));
}

// The fake does listen here, so it is the installation check alone that keeps the channel from
// connecting. Conexoes proves it at the end.
void TstCanalAuxiliar::companheiroNaoInstalado()
{
    TAmbienteTeste amb;
    TCompanheiroFalso falso({{{QByteArray("OK\r\n")}}});
    TRegistroOperacoes reg;
    TCanalAuxiliar canal = Canal(falso.Porta(), reg, false);
    // The start's request: no connection, no start, no wait, no box.
    canal.SolicitaAtualizacaoBD();
    QVERIFY(g_mensagens->Mensagens().isEmpty());
    QCOMPARE(reg.inicios, 0);
    QVERIFY(reg.esperas.isEmpty());
    // A command the user asked for fails with the channel's message.
    QCOMPARE(canal.RecebeExame(QStringLiteral("/x.PMXML")), 0);
    QCOMPARE(g_mensagens->Quantidade(), 1);
    QCOMPARE(g_mensagens->UltimoTexto(),
             QStringLiteral("Ocorreu um problema na configuração do socket com o PressoriaX!"));
    QCOMPARE(falso.Conexoes(), 0);
    QVERIFY(reg.esperas.isEmpty());

    // The real installation check with the variable unset, or a folder
    // without the companion.
    qunsetenv("VELANTIS_APP_PRESSORIA");
    // From here on the real operations are used, not the lambdas of Canal, so the answer depends
    // on the environment variable.
    QVERIFY(!TCanalAuxiliar::OperacoesPadrao().instalado());
    QVERIFY(!IniciaProgramaAuxiliar());
    // The folder exists but holds neither the Java runtime nor the jar, and that counts as not
    // installed.
    qputenv("VELANTIS_APP_PRESSORIA", QFile::encodeName(amb.Raiz()));
    QVERIFY(!LocalizaProgramaAuxiliar().instalado);
    QVERIFY(!IniciaProgramaAuxiliar());
    qunsetenv("VELANTIS_APP_PRESSORIA");
}

void TstCanalAuxiliar::inicioDoCompanheiro()
{
    TAmbienteTeste amb;
    // The space in the name checks that the path reaches the program as one argument.
    const QString pasta = amb.Arquivo(QStringLiteral("Companheiro com espaço"));
    QDir().mkpath(pasta + QStringLiteral("/Java/jre7/bin"));
    QDir().mkpath(pasta + QStringLiteral("/PressoriaX"));
    const QString saida = amb.Arquivo(QStringLiteral("argumentos.txt"));
    // A stand-in runtime that writes down how it was called.
    QFile java(pasta + QStringLiteral("/Java/jre7/bin/java"));
    QVERIFY(java.open(QIODevice::WriteOnly));
    // The script writes each argument on its own line, so a path split at its spaces would show as
    // extra lines.
    java.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + QFile::encodeName(saida) + "\"\n");
    // Closing writes the buffered text out, and Linux refuses to run a file that is still open for
    // writing.
    java.close();
    java.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile jar(pasta + QStringLiteral("/PressoriaX/PressoriaX.jar"));
    QVERIFY(jar.open(QIODevice::WriteOnly));
    jar.close();

    qputenv("VELANTIS_APP_PRESSORIA", QFile::encodeName(pasta));
    QVERIFY(LocalizaProgramaAuxiliar().instalado);
    QVERIFY(IniciaProgramaAuxiliar());
    qunsetenv("VELANTIS_APP_PRESSORIA");
    // The program runs on its own after the start returns, so its output is awaited for up to ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(saida).size() > 0, 10000);
    QFile f(saida);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()),
             QStringLiteral("-jar\n") + pasta + QStringLiteral("/PressoriaX/PressoriaX.jar\n"));
}

// A plain file standing where a folder should go makes its creation fail. The row names that path
// below the public folder and the error expected for it.
void TstCanalAuxiliar::pastasTelemedicina_data()
{
    QTest::addColumn<QString>("bloqueio"); // a file where a folder should go
    QTest::addColumn<QString>("erro");
    QTest::newRow("tudo criado") << QString() << QString();
    QTest::newRow("Telemedicina") << "Velantis/Telemedicina"
                                  << QStringLiteral("Não foi possível criar o diretório Telemedicina");
    QTest::newRow("Laudos") << "Velantis/Telemedicina/Laudos"
                            << QStringLiteral("Não foi possível criar o diretório Laudos");
}

void TstCanalAuxiliar::pastasTelemedicina()
{
    QFETCH(QString, bloqueio);
    QFETCH(QString, erro);
    TAmbienteTeste amb;
    const QString publico = amb.Raiz() + QStringLiteral("/public");
    QCOMPARE(PegaDiretorioPublico(), publico);
    if (!bloqueio.isEmpty()) {
        // The folders above the blocking file are made first, or the file itself could not be
        // created.
        QDir().mkpath(QFileInfo(publico + u'/' + bloqueio).absolutePath());
        QFile f(publico + u'/' + bloqueio);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    try {
        QCOMPARE(PegaDiretorioTelemedicina(), publico + QStringLiteral("/Velantis/Telemedicina"));
        // Reaching this line means that nothing was thrown, which is right only for the row
        // without an error.
        QVERIFY(erro.isEmpty());
        for (const char* sub : {"Exames", "Laudos", "Recebidos", "Enviados"})
            QVERIFY(QFileInfo(publico + QStringLiteral("/Velantis/Telemedicina/") + QLatin1String(sub)).isDir());
    } catch (const ECanalAuxiliar& e) {
        QCOMPARE(e.Mensagem(), erro);
        // The folders after the failing one are not tried.
        QVERIFY(!QFileInfo::exists(publico + QStringLiteral("/Velantis/Telemedicina/Recebidos")));
    }
}

void TstCanalAuxiliar::nomeExportacao()
{
    // Each character that a file name may not hold becomes one dash, so the length is kept: the
    // seven after 12 give seven dashes. Spaces stay.
    QCOMPARE(NomeArquivoExportacaoValido(QStringLiteral("Ana/Maria: 12?*\"<>|\\x")),
             QStringLiteral("Ana-Maria- 12-------x"));
}

// A QCoreApplication is enough, as the message boxes go to the recorder and no widget is made.
QTEST_GUILESS_MAIN(TstCanalAuxiliar)
#include "tst_canalauxiliar.moc"
