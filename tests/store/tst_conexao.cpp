/*
 * Drives the opening of the database connection from a connection file and checks both the outcome
 * and the message shown to the user. Most tests build a temporary environment, put a good, bad or
 * missing file in it, create a TpDataModule and then a TSolvira, and call ConectaBaseDeDados. The
 * recorder in m_mensagens is renewed around each test and data row, so message counts start from
 * zero. The engine configuration test stands apart: it works on the FIREBIRD environment variable
 * and has to stay last.
 */
#include "platform/arquivoini.h"
#include "bancoteste.h"
#include "mensagensteste.h"
#include "store/db/motor.h"
#include "store/solvira.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TstConexao : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void caminhoDoArquivo();
    void arquivoAusenteGeraPadrao();
    void localRelativo();
    void tipos_data();
    void tipos();
    void bancoAusenteNaoEhCriado();
    void arquivoIlegivel();
    void arquivoFora_data();
    void arquivoFora();
    void configuracaoDoMotor_data();
    void configuracaoDoMotor();

private:
    const QList<TMensagemRegistrada>& Mensagens() const { return m_mensagens->Mensagens(); }
    std::unique_ptr<TMensagensTeste> m_mensagens;
};

void TstConexao::init()
{
    // The termination flag outlives a test. arquivoAusenteGeraPadrao leaves it set, and tipos
    // would then fail its check that no termination was requested.
    AjustaTerminoSolicitado(false);
    m_mensagens = std::make_unique<TMensagensTeste>();
}

void TstConexao::cleanup() { m_mensagens.reset(); }

void TstConexao::caminhoDoArquivo()
{
    TAmbienteTeste amb;
    QCOMPARE(TSolvira::MontaCaminhoArquivoConfiguracao(), amb.ArquivoDbc());
}

void TstConexao::arquivoAusenteGeraPadrao()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TSolvira s;
    // A missing file is not a plain connection error: the call fails, asks the program to end and
    // leaves a default file behind, which is read back below.
    QVERIFY(!s.ConectaBaseDeDados());
    QVERIFY(TerminoSolicitado());
    QCOMPARE(Mensagens().size(), 1);
    QCOMPARE(Mensagens()[0].titulo, QStringLiteral("Atenção"));
    QVERIFY(Mensagens()[0].texto.startsWith(QStringLiteral("O Pressoria não poderá ser executado")));
    TArquivoIni ini(amb.ArquivoDbc());
    // Section and key are in lowercase here and in mixed case below, so lookups must ignore case.
    QCOMPARE(ini.LeTexto(QStringLiteral("database"), QStringLiteral("tipo")), QStringLiteral("LOCAL"));
    QCOMPARE(ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Local")), QStringLiteral("DB/Pressoria.GDB"));
    QCOMPARE(ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Ip")), QStringLiteral("127.0.0.1"));
    QCOMPARE(ini.LeTexto(QStringLiteral("Dlls"), QStringLiteral("Driver")), QStringLiteral("dbexpint.Dll"));
}

void TstConexao::localRelativo()
{
    TAmbienteTeste amb;
    std::unique_ptr<TBancoTeste> banco = std::make_unique<TBancoTeste>(amb);
    banco->GravaDbcIni();
    banco.reset(); // one attachment at a time on the file
    TpDataModule dm;
    TSolvira s;
    QVERIFY(s.ConectaBaseDeDados());
    QVERIFY(s.PegaConectado());
    QVERIFY(dm.pSQLConnection.Aberta());
    // The relative name from the file is resolved against the data folder. PastaDados() already
    // ends in a separator, so nothing is inserted between the two parts.
    QCOMPARE(s.PegaBancoConexao(), amb.PastaDados() + QStringLiteral("DB/Pressoria.GDB"));
    QVERIFY(Mensagens().isEmpty());
    s.DesconectaBaseDeDados();
    QVERIFY(!dm.pSQLConnection.Aberta());
}

void TstConexao::tipos_data()
{
    QTest::addColumn<QString>("conteudo");
    QTest::addColumn<QString>("banco");
    // Without a Local key a network connection falls back to Pressoria.GDB, prefixed by host and
    // colon.
    QTest::newRow("rede minusculo sem local") << "[DataBase]\nTipo=rede\nIp=127.0.0.1\n" << "127.0.0.1:Pressoria.GDB";
    // An unknown type discards even a given Local, leaving an empty database name.
    QTest::newRow("tipo desconhecido") << "[DataBase]\nTipo=Nuvem\nLocal=x.gdb\n" << "";
    QTest::newRow("sem chaves") << "[Outra]\nA=1\n" << "";
}

void TstConexao::tipos()
{
    QFETCH(QString, conteudo);
    QFETCH(QString, banco);
    TAmbienteTeste amb;
    QFile f(amb.ArquivoDbc());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo.toLatin1());
    f.close();
    TpDataModule dm;
    TSolvira s;
    QVERIFY(!s.ConectaBaseDeDados());
    QCOMPARE(s.PegaBancoConexao(), banco);
    // For the rows with an empty name this only proves that the DataBase= entry is present.
    QVERIFY(s.PegaParametrosConexao().contains(QStringLiteral("DataBase=") + banco));
    QCOMPARE(Mensagens().size(), 1);
    QCOMPARE(Mensagens()[0].titulo, QStringLiteral("Erro"));
    QVERIFY(Mensagens()[0].texto.startsWith(QStringLiteral("Erro ao conectar à base de dados: ")));
    QVERIFY(!TerminoSolicitado());
}

void TstConexao::bancoAusenteNaoEhCriado()
{
    TAmbienteTeste amb;
    // Written with a backslash, while the existence check at the end uses a slash for the same
    // place.
    amb.GravaDbc(QStringLiteral("DB\\Falta.GDB"));
    TpDataModule dm;
    TSolvira s;
    QVERIFY(!s.ConectaBaseDeDados());
    QCOMPARE(Mensagens().size(), 1);
    QVERIFY(Mensagens()[0].texto.startsWith(QStringLiteral("Erro ao conectar à base de dados: ")));
    // The fixed prefix is 34 characters long, so more than 40 means at least 7 characters of
    // detail follow it.
    QVERIFY(Mensagens()[0].texto.size() > 40); // carries the engine's message
    QVERIFY(!QFile::exists(amb.PastaDados() + QStringLiteral("DB/Falta.GDB")));
}

void TstConexao::arquivoIlegivel()
{
    TAmbienteTeste amb;
    QFile f(amb.ArquivoDbc());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end: 3 raw bytes, 3 brackets, newline, equals sign, newline make 9.
    f.write(QByteArray("\x00\xFF\xFE[[[\n=\n", 9));
    f.close();
    TpDataModule dm;
    TSolvira s;
    QVERIFY(!s.ConectaBaseDeDados());
    QCOMPARE(Mensagens().size(), 1);
    QCOMPARE(Mensagens()[0].titulo, QStringLiteral("Erro"));
}

void TstConexao::arquivoFora_data()
{
    // Connection files an editor or a mistake left behind.
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<bool>("conecta");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("marca UTF-8 no inicio") << "bom" << true << "";
    QTest::newRow("uma pasta no lugar") << "pasta" << false << "não pode ser lido (é uma pasta).";
    QTest::newRow("grande demais") << "grande" << false << "bytes, mais do que os 1048576 que ele pode ter";
}

void TstConexao::arquivoFora()
{
    QFETCH(QString, preparo);
    QFETCH(bool, conecta);
    QFETCH(QString, mensagem);
    TAmbienteTeste amb;
    const QString dbc = amb.ArquivoDbc();
    {
        // The inner scope closes this database before TSolvira opens the same file.
        TBancoTeste banco(amb);
        banco.GravaDbcIni();
    }
    QFile f(dbc);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    f.close();
    if (preparo == QLatin1String("pasta")) {
        // mkpath cannot create a folder where a file of that name exists, so the file goes first.
        QVERIFY(QFile::remove(dbc));
        QVERIFY(QDir().mkpath(dbc));
    } else {
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Both variants keep the valid content, so only the mark or the size can change the
        // result. The large one adds 2097152 filler bytes behind a semicolon, twice the 1048576
        // allowed.
        if (preparo == QLatin1String("bom"))
            f.write("\xEF\xBB\xBF" + conteudo);
        else
            f.write(conteudo + "; " + QByteArray(2 * 1024 * 1024, 'x') + "\r\n");
        f.close();
    }
    TpDataModule dm;
    TSolvira s;
    QCOMPARE(s.ConectaBaseDeDados(), conecta);
    if (conecta) {
        QVERIFY(Mensagens().isEmpty());
        s.DesconectaBaseDeDados();
        return;
    }
    QCOMPARE(Mensagens().size(), 1);
    QCOMPARE(Mensagens()[0].titulo, QStringLiteral("Erro"));
    QVERIFY2(Mensagens()[0].texto.startsWith(QStringLiteral("Erro ao conectar à base de dados: O arquivo ") + dbc) &&
                 Mensagens()[0].texto.contains(mensagem),
             qPrintable(Mensagens()[0].texto));
}

void TstConexao::configuracaoDoMotor_data()
{
    // Last of this program: by now the engine has read its configuration,
    // so changing the variable here changes nothing for the other tests.
    QTest::addColumn<bool>("comConf");
    QTest::addColumn<QString>("jaDefinida");
    QTest::addColumn<bool>("usa");
    QTest::newRow("firebird.conf ao lado do programa") << true << QString() << true;
    QTest::newRow("sem firebird.conf") << false << QString() << false;
    QTest::newRow("escolha do administrador") << true << "/opt/firebird" << false;
}

void TstConexao::configuracaoDoMotor()
{
    QFETCH(bool, comConf);
    QFETCH(QString, jaDefinida);
    QFETCH(bool, usa);
    TAmbienteTeste amb;
    const QString programa = amb.Arquivo(QStringLiteral("programa"));
    // The folder is created even without firebird.conf, so the second row shows that the file
    // decides, not the folder.
    QVERIFY(QDir().mkpath(programa + QStringLiteral("/firebird")));
    if (comConf) {
        QFile conf(programa + QStringLiteral("/firebird/firebird.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("ServerMode = Classic\n");
    }
    const QByteArray antes = qgetenv("FIREBIRD");
    // In the first two rows this is an empty string, which must count as no choice made.
    qputenv("FIREBIRD", jaDefinida.toUtf8());
    const QString usada = db::UsaConfiguracaoDoMotor(programa);
    const QString variavel = qEnvironmentVariable("FIREBIRD");
    // Put back before the comparisons, because a failing QCOMPARE returns from the function at
    // once.
    qputenv("FIREBIRD", antes);
    QCOMPARE(usada, usa ? programa + QStringLiteral("/firebird") : QString());
    // When the folder is used the variable must name it; otherwise it must keep the value it had.
    QCOMPARE(variavel, usa ? usada : jaDefinida);
}

QTEST_GUILESS_MAIN(TstConexao)
#include "tst_conexao.moc"
