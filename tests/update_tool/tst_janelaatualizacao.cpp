// The update tool's window and command line: start-up, connection, the
// manual and the automatic run, and the log file.
#include "ambiente.h"
#include "bancosatualizacao.h"
#include "mensagensteste.h"
#include "platform/cp1252.h"
#include "update_tool/ui/frmatualizacao.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

using atualizador::TpFrmPrincipal;

namespace {

// A legacy database at the path DBC.INI names ("DB\Pressoria.GDB").
QString PreparaBanco(const TAmbienteTeste& amb, bool gravaIni = true)
{
    // The engine needs the folder to be there before it can create a file in it.
    QDir().mkpath(amb.PastaDados() + QStringLiteral("DB"));
    const QString caminho = amb.PastaDados() + QStringLiteral("DB/Pressoria.GDB");
    // The older schema has no EXAMESITB table, which outroBanco uses to tell an updated database
    // from an untouched one.
    bancos::Cria(caminho, bancos::TOrigem::Anterior);
    if (gravaIni)
        amb.GravaDbc();
    return caminho;
}

// Reads the saved log back as lines, to be compared with the memo or the message box. A log that
// cannot be opened gives an empty list.
QStringList LinhasDoLog()
{
    QFile f(TAtualizacao::CaminhoLog());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = cp1252::Decodifica(f.readAll());
    if (!texto.endsWith(QStringLiteral("\r\n")))
        return {QStringLiteral("(sem CR LF no fim)")};
    // Without this the split would add an empty last item: "a", CR LF, "b", CR LF must give two
    // lines, not three.
    texto.chop(2);
    return texto.split(QStringLiteral("\r\n"));
}

void Prepara(TpFrmPrincipal& janela)
{
    // Set before the window is shown, because an automatic run starts by itself afterwards and
    // needs the phrases at step 36.
    janela.Atualizacao().AjustaPastaFrases(bancos::PastaFrasesEnviada());
    janela.show();
}

} // namespace

// Each test builds its own environment and then its window, in that order, so the window is
// destroyed while the environment still exists. Message boxes are recorded instead of waiting for
// a click, and the tests read them through Mensagens().
class TstJanelaAtualizacao : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test and each data row, so no message carries
    // over from one to the next.
    void init();
    void cleanup();
    void linhaDeComando_data();
    void linhaDeComando();
    void janela();
    void execucaoAutomatica();
    void semArquivoDeConfiguracao();
    void arquivoDeConfiguracaoIlegivel();
    void falhaDeConexao_data();
    void falhaDeConexao();
    void execucaoManual_data();
    void execucaoManual();
    void outroBanco();
    void logQueNaoPodeSerGravado();

private:
    // Refers to the recorder's own list, so it is valid only between init and cleanup.
    const QList<TMensagemRegistrada>& Mensagens() const { return m_mensagens->Mensagens(); }
    std::unique_ptr<TMensagensTeste> m_mensagens;
};

void TstJanelaAtualizacao::init()
{
    // The request to end the program is kept outside the window, so one left by an earlier test
    // would still be set here.
    AjustaTerminoSolicitado(false);
    m_mensagens = std::make_unique<TMensagensTeste>();
}

void TstJanelaAtualizacao::cleanup() { m_mensagens.reset(); }

void TstJanelaAtualizacao::linhaDeComando_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<bool>("automatico");
    QTest::newRow("sem argumento") << QStringList{} << true << false;
    // Zero means the same as no argument. Any other integer, negative ones included, asks for the
    // automatic run.
    QTest::newRow("0") << QStringList{QStringLiteral("0")} << true << false;
    QTest::newRow("1") << QStringList{QStringLiteral("1")} << true << true;
    QTest::newRow("outro número") << QStringList{QStringLiteral("-7")} << true << true;
    QTest::newRow("texto") << QStringList{QStringLiteral("abc")} << false << false;
    QTest::newRow("dois argumentos") << QStringList{QStringLiteral("1"), QStringLiteral("2")} << false << false;
}

void TstJanelaAtualizacao::linhaDeComando()
{
    QFETCH(QStringList, argumentos);
    QFETCH(bool, valida);
    QFETCH(bool, automatico);
    // Starts as the opposite of what is expected, so a function that never sets it fails the test.
    bool automaticoLido = !automatico;
    QString erro;
    // The program's name comes first, as in a real argument list, and must not be read as the
    // argument.
    QCOMPARE(LeLinhaDeComando(QStringList{QStringLiteral("PressoriaUpdate")} + argumentos, automaticoLido, erro),
             valida);
    if (valida) {
        QCOMPARE(automaticoLido, automatico);
        QVERIFY(erro.isEmpty());
    } else {
        // The message quotes all arguments joined by a blank, so "1" and "2" are reported as '1
        // 2'. The mode is not checked after an error.
        QCOMPARE(erro, QString::fromUtf8("'%1' não é um valor inteiro válido.").arg(argumentos.join(u' ')));
    }
}

void TstJanelaAtualizacao::janela()
{
    TAmbienteTeste amb;
    TpFrmPrincipal janela;
    QCOMPARE(janela.windowTitle(), QStringLiteral("Pressoria UPDATE"));
    QCOMPARE(janela.size(), QSize(631, 434));
    QCOMPARE(janela.btnConfirma->text(), QStringLiteral("Iniciar"));
    // The window is never shown in this test, so no connection has been made and there is nothing
    // to start yet.
    QVERIFY(!janela.btnConfirma->isEnabled());
    QCOMPARE(janela.SpeedButton1->toolTip(), QStringLiteral("Permite selecionar outro banco de dados"));
    QCOMPARE(janela.Label1->text(), QStringLiteral("Update 3.10"));
    QVERIFY(janela.pMemo->isReadOnly());
    // Asks about the field relative to the window, so the answer does not depend on the state of
    // the window itself.
    QVERIFY(!janela.EdtLocalGDB->isEnabledTo(&janela)); // shown, never typed
    QVERIFY(!(janela.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

void TstJanelaAtualizacao::execucaoAutomatica()
{
    TAmbienteTeste amb;
    PreparaBanco(amb);
    TpFrmPrincipal janela(true);
    // Copied while the box is up. Once the run is over, the memo also has the closing line and
    // could no longer show when the box came.
    QStringList memoNaCaixa;
    m_mensagens->AoApresentar(
        [&](const TMensagemRegistrada&) { memoNaCaixa = janela.pMemo->toPlainText().split(u'\n'); });
    Prepara(janela);
    QTRY_VERIFY(!Mensagens().isEmpty());
    QCOMPARE(Mensagens().size(), 1);
    QCOMPARE(Mensagens()[0].texto, QString::fromUtf8("Procedimento de atualização realizado."));
    QCOMPARE(Mensagens()[0].titulo, QStringLiteral("Update"));
    QCOMPARE(Mensagens()[0].icone, TIconeMensagem::Informacao);
    // The box comes at the end of the update, before the closing line.
    QCOMPARE(memoNaCaixa.last(), QString::fromUtf8("Nenhuma medida, estatística ou média horária sem exame."));
    // An automatic run closes the window itself, though the button has already changed to its
    // final text.
    QVERIFY(!janela.isVisible());
    QCOMPARE(janela.btnConfirma->text(), QStringLiteral("&OK"));
    const QStringList log = LinhasDoLog();
    QCOMPARE(log.first(), QString::fromUtf8("Iniciando atualização do banco de dados ..."));
    QCOMPARE(log.last(), QString::fromUtf8("Processo Concluído com sucesso."));
    // The file holds exactly what the window showed, closing line included, so it is saved after
    // that line is added.
    QCOMPARE(log, janela.pMemo->toPlainText().split(u'\n'));
    QVERIFY(log.contains(QStringLiteral("Total de medidas Atualizada - 6")));
}

void TstJanelaAtualizacao::semArquivoDeConfiguracao()
{
    // No database and no DBC.INI are prepared, which is the whole setup of this case.
    TAmbienteTeste amb;
    TpFrmPrincipal janela(true);
    Prepara(janela);
    QTRY_VERIFY(!Mensagens().isEmpty());
    // Leaves time for a second box. Without the wait, a connection attempt made after the first
    // message would go unnoticed.
    QTest::qWait(50);
    QCOMPARE(Mensagens().size(), 1); // no connection attempt
    QCOMPARE(Mensagens()[0].texto, QStringLiteral("Nao foi possivel localizar o arquivo de configuracao."));
    QCOMPARE(Mensagens()[0].titulo, QString::fromUtf8("Erro de inicialização"));
    QCOMPARE(Mensagens()[0].icone, TIconeMensagem::Exclamacao);
    QVERIFY(TerminoSolicitado());
    QVERIFY(janela.EdtLocalGDB->text().isEmpty());
    QVERIFY(!janela.btnConfirma->isEnabled());
    QVERIFY(janela.pMemo->toPlainText().isEmpty());
}

void TstJanelaAtualizacao::arquivoDeConfiguracaoIlegivel()
{
    // A DBC.INI that is there but cannot be read is said as such, not as a
    // database path that does not open.
    TAmbienteTeste amb;
    // A folder with the file's name exists but cannot be read as a file. Unlike file permissions,
    // this works for any user account.
    QVERIFY(QDir().mkpath(amb.ArquivoDbc()));
    TpFrmPrincipal janela(true);
    Prepara(janela);
    QTRY_VERIFY(!Mensagens().isEmpty());
    QTest::qWait(50);
    QCOMPARE(Mensagens().size(), 1);
    QCOMPARE(Mensagens()[0].texto,
             QString::fromUtf8("O arquivo %1 não pode ser lido (é uma pasta).").arg(amb.ArquivoDbc()));
    QCOMPARE(Mensagens()[0].titulo, QString::fromUtf8("Erro de inicialização"));
    QVERIFY(TerminoSolicitado());
    // The path stays empty, so the message above was not followed by a guess at the database's
    // place.
    QVERIFY(janela.EdtLocalGDB->text().isEmpty());
}

void TstJanelaAtualizacao::falhaDeConexao_data()
{
    QTest::addColumn<QString>("banco"); // what lies at the path DBC.INI names
    QTest::addColumn<bool>("automatico");
    QTest::newRow("ausente, automatico") << "ausente" << true;
    QTest::newRow("ausente, manual") << "ausente" << false;
    QTest::newRow("lixo, automatico") << "lixo" << true;
    QTest::newRow("truncado, manual") << "truncado" << false;
}

void TstJanelaAtualizacao::falhaDeConexao()
{
    QFETCH(QString, banco);
    QFETCH(bool, automatico);
    TAmbienteTeste amb;
    // A good database is made first and then spoilt, so DBC.INI is valid and only the file it
    // names is at fault.
    const QString caminho = PreparaBanco(amb);
    if (banco == QLatin1String("truncado")) {
        QFile f(caminho);
        // Keeps the first 8192 bytes, so the file begins like a real database and ends too early.
        QVERIFY(f.resize(8192));
    } else {
        QFile::remove(caminho);
        if (banco == QLatin1String("lixo")) {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One repeated byte gives a file of some size with no database header. It is closed at
            // the end of the block, before the window tries to connect.
            f.write(QByteArray(20000, '\x5a'));
        }
    }
    TpFrmPrincipal janela(automatico);
    Prepara(janela);
    QTRY_VERIFY(!Mensagens().isEmpty());
    QTest::qWait(50);
    QCOMPARE(Mensagens().size(), 1);
    // The box and the log say which file and what the engine said of it.
    const QStringList linhas = Mensagens()[0].texto.split(u'\n');
    QCOMPARE(linhas.size(), 3);
    QCOMPARE(linhas[0], QStringLiteral("Ocorreu erro ao conectar no Banco de Dados"));
    QCOMPARE(linhas[1], QStringLiteral("Banco de dados: ") + caminho);
    // The label takes 8 characters, so a length above 12 demands at least 5 characters of actual
    // reason.
    QVERIFY2(linhas[2].startsWith(QStringLiteral("Motivo: ")) && linhas[2].size() > 12, qPrintable(linhas[2]));
    QCOMPARE(Mensagens()[0].titulo, QStringLiteral("Erro"));
    QCOMPARE(Mensagens()[0].icone, TIconeMensagem::Erro);
    // The log is written even though the update never began, with the same three lines as the box.
    QCOMPARE(LinhasDoLog(), linhas);
    // The path from DBC.INI stays on view after the failure, unlike one picked by hand, which
    // outroBanco expects to be cleared.
    QCOMPARE(janela.EdtLocalGDB->text(), caminho);
    // An automatic run ends after the box; a manual one waits for the user.
    QCOMPARE(janela.isVisible(), !automatico);
    // The attempt to connect must not create an empty database where none was.
    if (banco == QLatin1String("ausente"))
        QVERIFY(!QFile::exists(caminho));
}

void TstJanelaAtualizacao::execucaoManual_data()
{
    QTest::addColumn<bool>("comFrases");
    QTest::addColumn<QString>("fechamento");
    QTest::newRow("sem falhas") << true << QString::fromUtf8("Processo Concluído com sucesso.");
    // A missing phrase library does not stop the window from finishing: the run ends with its
    // error line and still saves the log.
    QTest::newRow("sem a biblioteca de frases") << false
                                                << QStringLiteral("Processo encerrado com erro(s), verifique.");
}

void TstJanelaAtualizacao::execucaoManual()
{
    QFETCH(bool, comFrases);
    QFETCH(QString, fechamento);
    TAmbienteTeste amb;
    PreparaBanco(amb);
    TpFrmPrincipal janela;
    Prepara(janela);
    // This folder is never created. Changing it after the window is shown is early enough, because
    // a manual run starts only with the click.
    if (!comFrases)
        janela.Atualizacao().AjustaPastaFrases(amb.Arquivo(QStringLiteral("Frases/")));
    // The button is enabled once the connection is open, so this is the moment from which a click
    // can start the update.
    QTRY_VERIFY(janela.btnConfirma->isEnabled());
    QTest::qWait(50);
    QVERIFY(janela.pMemo->toPlainText().isEmpty()); // waits for the user

    // The click returns only when the update has ended, so the memo can be read at once.
    QTest::mouseClick(janela.btnConfirma, Qt::LeftButton);
    const QStringList memo = janela.pMemo->toPlainText().split(u'\n');
    QCOMPARE(memo.first(), QString::fromUtf8("Iniciando atualização do banco de dados ..."));
    QCOMPARE(memo.at(memo.size() - 2), QString());
    QCOMPARE(memo.last(), fechamento);
    QCOMPARE(LinhasDoLog(), memo);
    QCOMPARE(janela.btnConfirma->text(), QStringLiteral("&OK"));
    QVERIFY(janela.isVisible());
    // A manual run reports through the memo alone; the closing box belongs to the automatic one.
    QVERIFY(Mensagens().isEmpty());

    // "&OK" only closes the window and saves the same log again.
    QFile::remove(TAtualizacao::CaminhoLog());
    QTest::mouseClick(janela.btnConfirma, Qt::LeftButton);
    QVERIFY(!janela.isVisible());
    QCOMPARE(LinhasDoLog(), memo);
}

void TstJanelaAtualizacao::outroBanco()
{
    TAmbienteTeste amb;
    const QString banco = PreparaBanco(amb);
    TpFrmPrincipal janela;
    QString escolha = amb.Arquivo(QStringLiteral("nenhum.fdb"));
    // The function takes the place of the file dialog and reads the variable by reference, so each
    // later assignment changes the next answer.
    janela.AjustaEscolhaArquivo([&] { return escolha; });
    Prepara(janela);
    QTRY_VERIFY(janela.btnConfirma->isEnabled());

    // A file that is not a database: the box, the button off, the path gone.
    QTest::mouseClick(janela.SpeedButton1, Qt::LeftButton);
    // The first connection, to the database in DBC.INI, gave no box, so this one comes from the
    // chosen file.
    QCOMPARE(Mensagens().size(), 1);
    QVERIFY(Mensagens()[0].texto.startsWith(QStringLiteral("Ocorreu erro ao conectar no Banco de Dados\nBanco de "
                                                          "dados: ") + escolha));
    QVERIFY(!janela.btnConfirma->isEnabled());
    QVERIFY(janela.EdtLocalGDB->text().isEmpty());

    // Cancelling the dialog tries the same path again.
    escolha.clear();
    QTest::mouseClick(janela.SpeedButton1, Qt::LeftButton);
    // Reaching 2 shows that a cancelled choice still leads to another attempt, which fails like
    // the first.
    QCOMPARE(Mensagens().size(), 2);

    // Another database file: connected, and the run goes to that one.
    const QString outro = amb.Arquivo(QStringLiteral("outro.fdb"));
    // Copied before any update has run, so both files start with the older schema and differ only
    // by what the run does.
    QVERIFY(QFile::copy(banco, outro));
    escolha = outro;
    QTest::mouseClick(janela.SpeedButton1, Qt::LeftButton);
    QCOMPARE(Mensagens().size(), 2);
    QCOMPARE(janela.EdtLocalGDB->text(), outro);
    QVERIFY(janela.btnConfirma->isEnabled());
    QTest::mouseClick(janela.btnConfirma, Qt::LeftButton);
    QCOMPARE(janela.Atualizacao().PegaErro(), 0);
    QCOMPARE(janela.Atualizacao().Conexao().Banco(), outro);
    // RDB$RELATIONS is Firebird's own list of tables, so the query gives 1 or 0 and does not fail
    // when the table is missing.
    const QString temItb = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'EXAMESITB'");
    QCOMPARE(bancos::Valor(janela.Atualizacao().Conexao(), temItb).toInt(), 1);
    // A separate connection looks into the first database, which must have stayed as it was.
    db::TConexao primeiro;
    primeiro.Abre(banco);
    QCOMPARE(bancos::Valor(primeiro, temItb).toInt(), 0);
}

void TstJanelaAtualizacao::logQueNaoPodeSerGravado()
{
    TAmbienteTeste amb;
    PreparaBanco(amb);
    // A folder at that path makes opening the log fail, whatever the rights of the account running
    // the test.
    QVERIFY(QDir().mkpath(TAtualizacao::CaminhoLog())); // a folder where the file should go
    TpFrmPrincipal janela;
    Prepara(janela);
    QTRY_VERIFY(janela.btnConfirma->isEnabled());
    QTest::mouseClick(janela.btnConfirma, Qt::LeftButton);
    // A manual run shows no box when all goes well, so the single message here is about the log.
    QCOMPARE(Mensagens().size(), 1);
    QCOMPARE(Mensagens()[0].texto,
             QString::fromUtf8("Não foi possível gravar o arquivo %1.").arg(TAtualizacao::CaminhoLog()));
    QCOMPARE(Mensagens()[0].icone, TIconeMensagem::Erro);
    // Failing to save the log does not hold the window back: it still reaches its final state and
    // can be closed.
    QCOMPARE(janela.btnConfirma->text(), QStringLiteral("&OK"));
}

// The tests create widgets, which need the application object that this macro sets up before
// running them.
QTEST_MAIN(TstJanelaAtualizacao)
#include "tst_janelaatualizacao.moc"
