#include "platform/arquivoini.h"
#include "bancoteste.h"
#include "mensagensteste.h"
#include "store/solvira.h"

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

private:
    const QList<TMensagemRegistrada>& Mensagens() const { return m_mensagens->Mensagens(); }
    std::unique_ptr<TMensagensTeste> m_mensagens;
};

void TstConexao::init()
{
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
    QVERIFY(!s.ConectaBaseDeDados());
    QVERIFY(TerminoSolicitado());
    QCOMPARE(Mensagens().size(), 1);
    QCOMPARE(Mensagens()[0].titulo, QStringLiteral("Atenção"));
    QVERIFY(Mensagens()[0].texto.startsWith(QStringLiteral("O Pressoria não poderá ser executado")));
    TArquivoIni ini(amb.ArquivoDbc());
    QCOMPARE(ini.LeTexto(QStringLiteral("database"), QStringLiteral("tipo")), QStringLiteral("LOCAL"));
    QCOMPARE(ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Local")), QStringLiteral("DB\\Pressoria.GDB"));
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
    QCOMPARE(s.PegaBancoConexao(), amb.PastaDados() + QStringLiteral("DB/Pressoria.GDB"));
    QVERIFY(Mensagens().isEmpty());
    s.DesconectaBaseDeDados();
    QVERIFY(!dm.pSQLConnection.Aberta());
}

void TstConexao::tipos_data()
{
    QTest::addColumn<QString>("conteudo");
    QTest::addColumn<QString>("banco");
    QTest::newRow("rede minusculo sem local") << "[DataBase]\nTipo=rede\nIp=127.0.0.1\n" << "127.0.0.1:Pressoria.GDB";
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
    QVERIFY(s.PegaParametrosConexao().contains(QStringLiteral("DataBase=") + banco));
    QCOMPARE(Mensagens().size(), 1);
    QCOMPARE(Mensagens()[0].titulo, QStringLiteral("Erro"));
    QVERIFY(Mensagens()[0].texto.startsWith(QStringLiteral("Erro ao conectar à base de dados: ")));
    QVERIFY(!TerminoSolicitado());
}

void TstConexao::bancoAusenteNaoEhCriado()
{
    TAmbienteTeste amb;
    amb.GravaDbc(QStringLiteral("DB\\Falta.GDB"));
    TpDataModule dm;
    TSolvira s;
    QVERIFY(!s.ConectaBaseDeDados());
    QCOMPARE(Mensagens().size(), 1);
    QVERIFY(Mensagens()[0].texto.startsWith(QStringLiteral("Erro ao conectar à base de dados: ")));
    QVERIFY(Mensagens()[0].texto.size() > 40); // carries the engine's message
    QVERIFY(!QFile::exists(amb.PastaDados() + QStringLiteral("DB/Falta.GDB")));
}

void TstConexao::arquivoIlegivel()
{
    TAmbienteTeste amb;
    QFile f(amb.ArquivoDbc());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x00\xFF\xFE[[[\n=\n", 9));
    f.close();
    TpDataModule dm;
    TSolvira s;
    QVERIFY(!s.ConectaBaseDeDados());
    QCOMPARE(Mensagens().size(), 1);
    QCOMPARE(Mensagens()[0].titulo, QStringLiteral("Erro"));
}

QTEST_GUILESS_MAIN(TstConexao)
#include "tst_conexao.moc"
