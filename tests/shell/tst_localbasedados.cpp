/*
 * Drives the database location dialog against a DBC.INI in the test environment's data folder.
 * FormShow loads the file into the fields, a successful connection test enables Ok, and Ok writes
 * the file back, tells the user to restart and requests termination. The EscolheArquivo and
 * SolicitaAtualizacaoBD hooks are replaced by lambdas that count calls or supply a path, and
 * messages are read from g_mensagens instead of being answered on screen. Each test must write
 * DBC.INI before FormShow if it expects loaded values.
 */
#include "ambiente.h"
#include "platform/arquivoini.h"
#include "bancoteste.h"
#include "mensagensteste.h"
#include "shell/ui/frmlocalbasedados.h"
#include "platform/mensagens.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

// Rebuilt by init for each test and each data row, so message counts start from zero and index 0
// is the first message of the current row.
std::unique_ptr<TMensagensTeste> g_mensagens;

// The name is appended without a separator, so PastaDados() has to end with one.
QString Dbc(const TAmbienteTeste& amb) { return amb.PastaDados() + QStringLiteral("DBC.INI"); }

// Replaces the whole file. It is opened without text mode, so the "\r\n" line ends reach the disk
// as written, and the QFile destructor flushes and closes it before a dialog reads it.
void EscreveDbc(const TAmbienteTeste& amb, const QByteArray& conteudo)
{
    QFile f(Dbc(amb));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

} // namespace

class TstLocalBaseDados : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aoMostrar_data();
    void aoMostrar();
    void localAbreArquivoNaHora();
    void textoDoBancoEmRede();
    void testeSemArquivo();
    void testeSucessoDepoisFalha();
    void okGravaETermina_data();
    void okGravaETermina();
    void okSemPoderGravar();
    void enterConfirma_data();
    void enterConfirma();
};

void TstLocalBaseDados::init()
{
    // The termination request outlives the dialog that makes it. Without this reset, the one left
    // by okGravaETermina would make okSemPoderGravar fail.
    AjustaTerminoSolicitado(false);
    g_mensagens = std::make_unique<TMensagensTeste>();
}

// Destroys the recorder before init builds the next one; assigning over it would create the new
// one first. It also keeps the last one from living past the application object.
void TstLocalBaseDados::cleanup() { g_mensagens.reset(); }

void TstLocalBaseDados::aoMostrar_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("rede");
    QTest::addColumn<QString>("localDB");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("localRede");
    QTest::addColumn<bool>("botaoArquivo");
    QTest::addColumn<bool>("editsRede");
    // Paths are shown with "/"; the "\" of an older file is still read.
    QTest::newRow("local antigo") << QByteArray("[DataBase]\r\nTipo=LOCAL\r\nIp=127.0.0.1\r\nLocal=DB\\Pressoria.GDB\r\n")
                                  << false << "DB/Pressoria.GDB" << "" << "" << true << false;
    QTest::newRow("local") << QByteArray("[DataBase]\r\nTipo=Local\r\nLocal=/dados/Pressoria.GDB\r\n") << false
                           << "/dados/Pressoria.GDB" << "" << "" << true << false;
    // Section, keys and value are all in lower case here and must still be recognised. For a
    // network base the Local key fills EdtLocalRede, and EdtLocalDB stays empty.
    QTest::newRow("rede em minusculas") << QByteArray("[database]\r\ntipo=rede\r\nip=srv01\r\nlocal=/dados/p.gdb\r\n")
                                        << true << "" << "srv01" << "/dados/p.gdb" << false << true;
    // With an unknown type the local radio button stays checked, but the path x.gdb is not loaded
    // and the file button remains disabled.
    QTest::newRow("tipo desconhecido: como criado") << QByteArray("[DataBase]\r\nTipo=Nuvem\r\nLocal=x.gdb\r\n")
                                                    << false << "" << "" << "" << false << false;
}

void TstLocalBaseDados::aoMostrar()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, rede);
    QFETCH(QString, localDB);
    QFETCH(QString, ip);
    QFETCH(QString, localRede);
    QFETCH(bool, botaoArquivo);
    QFETCH(bool, editsRede);
    TAmbienteTeste amb;
    EscreveDbc(amb, conteudo);
    TpFrmLocalBaseDados d(Dbc(amb));
    int dialogos = 0;
    d.EscolheArquivo = [&] {
        ++dialogos;
        return QString();
    };
    QCOMPARE(d.windowTitle(), QStringLiteral("Base de Dados"));
    // Called directly, so the loading is tested without putting a window on screen.
    d.FormShow();
    QCOMPARE(d.RBRede->isChecked(), rede);
    QCOMPARE(d.RBLocal->isChecked(), !rede);
    QCOMPARE(d.EdtLocalDB->text(), localDB);
    QCOMPARE(d.EdtIP->text(), ip);
    QCOMPARE(d.EdtLocalRede->text(), localRede);
    QCOMPARE(d.ButtonLocalDB->isEnabled(), botaoArquivo);
    QCOMPARE(d.EdtIP->isEnabled(), editsRede);
    QCOMPARE(d.EdtLocalRede->isEnabled(), editsRede);
    // Loading a valid file is not enough to confirm: Ok waits for a connection test.
    QVERIFY(!d.pBotaoOK->isEnabled());
    QVERIFY(d.EdtLocalDB->isReadOnly());
    QCOMPARE(dialogos, 0); // showing opens no file dialog
}

// Starts from a network file so that switching to local has something to clear: the address and
// network path must be emptied and disabled, and the file choice must open in the same click.
void TstLocalBaseDados::localAbreArquivoNaHora()
{
    TAmbienteTeste amb;
    EscreveDbc(amb, "[DataBase]\r\nTipo=Rede\r\nIp=srv\r\nLocal=/p.gdb\r\n");
    TpFrmLocalBaseDados d(Dbc(amb));
    // The lambda reads this by reference, so clearing it later makes the next choice return an
    // empty string, which is how a cancelled dialog looks.
    QString escolha = QStringLiteral("/dados/Outra.GDB");
    int dialogos = 0;
    d.EscolheArquivo = [&] {
        ++dialogos;
        return escolha;
    };
    d.FormShow();
    QVERIFY(d.EdtLocalDB->text().isEmpty());
    d.RBLocal->click();
    QCOMPARE(dialogos, 1);
    QCOMPARE(d.EdtLocalDB->text(), QStringLiteral("/dados/Outra.GDB"));
    QVERIFY(d.EdtIP->text().isEmpty() && !d.EdtIP->isEnabled());
    QVERIFY(d.EdtLocalRede->text().isEmpty() && !d.EdtLocalRede->isEnabled());
    // Cancelling the file dialog keeps the path.
    escolha.clear();
    d.ButtonLocalDB->click();
    QCOMPARE(dialogos, 2);
    QCOMPARE(d.EdtLocalDB->text(), QStringLiteral("/dados/Outra.GDB"));
}

// The network form is address, colon, path. The surrounding spaces are kept, so trimming is not
// done here, and type Nenhum gives an empty string even though both parts are still filled.
void TstLocalBaseDados::textoDoBancoEmRede()
{
    TLocalBaseDados v;
    v.tipo = TTipoAcessoBase::Rede;
    v.ip = QStringLiteral(" srv01 ");
    v.localRede = QStringLiteral("C:\\Dados\\P.GDB ");
    QCOMPARE(BancoDoTeste(v), QStringLiteral(" srv01 :C:\\Dados\\P.GDB "));
    v.tipo = TTipoAcessoBase::Nenhum;
    QCOMPARE(BancoDoTeste(v), QString());
}

// Neither DBC.INI nor the fields are filled, so the test has to stop at the parameter check with a
// single message and leave Ok disabled.
void TstLocalBaseDados::testeSemArquivo()
{
    TAmbienteTeste amb;
    TpFrmLocalBaseDados d(Dbc(amb));
    d.TestaConexao();
    QCOMPARE(g_mensagens->Quantidade(), 1);
    QCOMPARE(g_mensagens->Mensagens()[0].texto,
             QStringLiteral("Parametros incorretos para realizar a conexão.\nPor favor, verifique os dados."));
    QCOMPARE(g_mensagens->Mensagens()[0].titulo, QStringLiteral("Pressoria"));
    QVERIFY(!d.pBotaoOK->isEnabled());
}

void TstLocalBaseDados::testeSucessoDepoisFalha()
{
    TAmbienteTeste amb;
    {
        // The inner scope destroys banco before the dialog connects, so the dialog depends just on
        // what was left on disk.
        TBancoTeste banco(amb);
        banco.GravaDbcIni();
    }
    TpFrmLocalBaseDados d(Dbc(amb));
    d.FormShow();
    d.pBotaoTesteConexao->click();
    QCOMPARE(g_mensagens->Quantidade(), 1);
    QCOMPARE(g_mensagens->UltimoTexto(), QStringLiteral("A conexão com a base de dados foi realizada com sucesso."));
    QCOMPARE(g_mensagens->Mensagens()[0].icone, TIconeMensagem::Informacao);
    QVERIFY(d.pBotaoOK->isEnabled());

    // Points the dialog at a missing database after a success, to prove that a failure takes back
    // the Ok that the first test enabled.
    d.EscolheArquivo = [&] { return amb.PastaDados() + QStringLiteral("DB/Falta.GDB"); };
    d.ButtonLocalDB->click();
    d.pBotaoTesteConexao->click();
    QCOMPARE(g_mensagens->Quantidade(), 2);
    QCOMPARE(g_mensagens->Mensagens()[1].titulo, QStringLiteral("Pressoria"));
    QCOMPARE(g_mensagens->Mensagens()[1].icone, TIconeMensagem::Erro);
    QVERIFY(g_mensagens->Mensagens()[1].texto.contains(QStringLiteral("Falta.GDB")));
    QVERIFY(!d.pBotaoOK->isEnabled());
    // A test never creates the database it names.
    QVERIFY(!QFile::exists(amb.PastaDados() + QStringLiteral("DB/Falta.GDB")));
}

void TstLocalBaseDados::okGravaETermina_data()
{
    QTest::addColumn<bool>("rede");
    QTest::newRow("local") << false;
    QTest::newRow("rede") << true;
}

void TstLocalBaseDados::okGravaETermina()
{
    QFETCH(bool, rede);
    TAmbienteTeste amb;
    EscreveDbc(amb, "[DataBase]\r\nTipo=Local\r\nIp=127.0.0.1\r\nLocal=DB\\Pressoria.GDB\r\n\r\n[Dlls]\r\nDriver=x.dll\r\n");
    TpFrmLocalBaseDados d(Dbc(amb));
    int atualizacoes = 0;
    d.SolicitaAtualizacaoBD = [&] { ++atualizacoes; };
    d.EscolheArquivo = [] { return QStringLiteral("/dados/Nova.GDB"); };
    d.FormShow();
    if (rede) {
        d.RBRede->click();
        d.EdtIP->setText(QStringLiteral("srv02"));
        d.EdtLocalRede->setText(QStringLiteral("/srv/p.gdb"));
    } else {
        d.ButtonLocalDB->click();
    }
    // The paths used here have no database behind them, so a real test could not enable Ok, and
    // click() does nothing on a disabled button.
    d.pBotaoOK->setEnabled(true); // as after a successful test
    d.pBotaoOK->click();

    // Opened after the click, so the values come from the disk and not from the dialog.
    const TArquivoIni ini(Dbc(amb));
    QCOMPARE(ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Tipo")),
             rede ? QStringLiteral("Rede") : QStringLiteral("Local"));
    QCOMPARE(ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Ip")),
             rede ? QStringLiteral("srv02") : QStringLiteral("0.0.0.0"));
    QCOMPARE(ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Local")),
             rede ? QStringLiteral("/srv/p.gdb") : QStringLiteral("/dados/Nova.GDB"));
    QCOMPARE(ini.LeTexto(QStringLiteral("Dlls"), QStringLiteral("Driver")), QStringLiteral("x.dll"));
    QCOMPARE(g_mensagens->Quantidade(), 1);
    QCOMPARE(g_mensagens->Mensagens()[0].texto,
             QStringLiteral("É necessário reiniciar o Pressoria para que as alterações entrem em vigor."));
    QCOMPARE(atualizacoes, 1);
    QVERIFY(TerminoSolicitado());
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TstLocalBaseDados::okSemPoderGravar()
{
    TAmbienteTeste amb;
    // A folder where the file should be: it cannot be written.
    QDir().mkpath(Dbc(amb));
    TpFrmLocalBaseDados d(Dbc(amb));
    int atualizacoes = 0;
    d.SolicitaAtualizacaoBD = [&] { ++atualizacoes; };
    d.pBotaoOK->setEnabled(true);
    d.pBotaoOK->click();
    QCOMPARE(g_mensagens->Quantidade(), 1);
    QCOMPARE(g_mensagens->Mensagens()[0].titulo, QStringLiteral("Erro"));
    // Just the start is compared, leaving the rest of the message free to vary.
    QVERIFY(
        g_mensagens->UltimoTexto().startsWith(QStringLiteral("Não foi possível gravar o arquivo de configuração")));
    // A failed save must stop the sequence: no update request and no termination, since the new
    // location was not stored.
    QCOMPARE(atualizacoes, 0);
    QVERIFY(!TerminoSolicitado());
}

void TstLocalBaseDados::enterConfirma_data()
{
    // Ok is the dialog's default button: Enter in a field confirms once a
    // test succeeded, and never opens the file dialog.
    QTest::addColumn<bool>("okHabilitado");
    QTest::newRow("depois de um teste bem-sucedido") << true;
    QTest::newRow("antes do teste") << false;
}

void TstLocalBaseDados::enterConfirma()
{
    QFETCH(bool, okHabilitado);
    TAmbienteTeste amb;
    EscreveDbc(amb, "[DataBase]\r\nTipo=Local\r\nLocal=DB\\Pressoria.GDB\r\n");
    TpFrmLocalBaseDados d(Dbc(amb));
    int dialogos = 0;
    d.EscolheArquivo = [&] {
        ++dialogos;
        return QStringLiteral("/outro/Outro.GDB");
    };
    d.SolicitaAtualizacaoBD = [] {};
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Set after show() because loading the file leaves Ok disabled, which would undo an earlier
    // setting.
    d.pBotaoOK->setEnabled(okHabilitado);
    // Sent to the radio button and not to Ok, so the result depends on how the dialog treats
    // Enter. A disabled default button must not pass the key on to the file button.
    QTest::keyClick(d.RBLocal, Qt::Key_Return);
    QCOMPARE(dialogos, 0);
    // Rejected is 0, also the result of a dialog that has not finished, so the second row shows
    // that nothing was accepted.
    QCOMPARE(d.result(), okHabilitado ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The file held "DB\Pressoria.GDB"; loading turned the separator into "/", and that form is
    // what gets saved.
    if (okHabilitado)
        QCOMPARE(TArquivoIni(Dbc(amb)).LeTexto(QStringLiteral("DataBase"), QStringLiteral("Local")),
                 QStringLiteral("DB/Pressoria.GDB"));
}

QTEST_MAIN(TstLocalBaseDados)
#include "tst_localbasedados.moc"
