// The program ending on an end signal, as a user's session or a service
// manager sends it: the program (a child process running the assembled
// program) has an edited exam open; no question is asked, nothing is
// saved, one line on stderr names the exam, the database is left sound and
// the process ends with 0 within 5 s.
#include "ambiente.h"
#include "bancoteste.h"
#include "processofilho.h"

#include "app/programa.h"
#include "platform/registro.h"
#include "platform/sinaistermino.h"
#include "shell/ui/frmprincipal.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/ui/paginadadosexame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {
constexpr int kExame = 17;

// Every column of the exam's row, as text.
QString LinhaExame(db::TConexao& conexao)
{
    db::TConsulta q(conexao, QStringLiteral("SELECT * FROM EXAMES WHERE ID = :ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(kExame);
    q.Abre();
    QStringList r;
    for (int i = 0; i < q.Colunas().size(); ++i)
        r << q.Colunas().at(i) + u'=' + q.Campo(i).ComoTexto();
    return r.join(u'|');
}

// The child: the program as main() runs it, the stored exam opened and its
// weight changed on the data page; "PRONTO" once it is so.
int Filho()
{
    TSinaisTermino::Bloqueia();
    int argc = 1;
    char nome[] = "tst_sinais";
    char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    TSinaisTermino sinais;
    PreparaAplicacao(app);
    std::unique_ptr<TPrograma> programa = MontaPrograma();
    QObject::connect(&sinais, &TSinaisTermino::Recebido, [&programa](int s) { programa->EncerraPorSinal(s); });
    programa->Janela().show();
    programa->Inicia();
    if (!pControladorPacientesExames || !pControladorPacientesExames->AbreExamePorId(kExame))
        return 3;
    auto* dados = dynamic_cast<TPaginaDadosExame*>(programa->Janela().Pagina(QStringLiteral("pTabSheetExame")));
    dados->pEditPeso->setText(QStringLiteral("81"));
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(dados->pEditPeso, &saida);
    if (pControladorExame->ExameEstaSalvo())
        return 4;
    std::printf("PRONTO\n");
    std::fflush(stdout);
    return app.exec();
}
} // namespace

class TstSinais : public QObject {
    Q_OBJECT
private slots:
    void terminaSemSalvar_data();
    void terminaSemSalvar();
};

void TstSinais::terminaSemSalvar_data()
{
    QTest::addColumn<int>("sinal");
    QTest::addColumn<QString>("nome");
    QTest::newRow("SIGTERM") << int(SIGTERM) << "SIGTERM";
    QTest::newRow("SIGINT") << int(SIGINT) << "SIGINT";
    QTest::newRow("SIGHUP") << int(SIGHUP) << "SIGHUP";
}

void TstSinais::terminaSemSalvar()
{
    QFETCH(int, sinal);
    QFETCH(QString, nome);
    TAmbienteTeste amb;
    QString antes;
    {
        TBancoTeste banco(amb, false);
        banco.GravaDbcIni();
        banco.Executa(QStringLiteral("INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, SEXO) "
                                     "VALUES (16, 'Ana Sinal', '1960-05-04', 'F')"));
        banco.Executa(QStringLiteral("INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME, DATAEXAME, PESO) "
                                     "VALUES (17, 16, 0, '2024-03-01 09:00:00', 70)"));
        antes = LinhaExame(banco.Conexao());
    }
    {
        TRegistro r;
        r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Geral"), true);
        r.EscreveTexto(QStringLiteral("PrimeiraExecucao"), QStringLiteral("0"));
        r.Sincroniza();
    }

    QProcess filho;
    PrendeAoTeste(filho);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--filho")});
    QVERIFY(filho.waitForStarted());
    QElapsedTimer espera;
    espera.start();
    while (!filho.readAllStandardOutput().contains("PRONTO")) {
        QVERIFY2(espera.elapsed() < 60000 && filho.state() == QProcess::Running,
                 filho.readAllStandardError().constData());
        filho.waitForReadyRead(200);
    }
    QVERIFY(::kill(pid_t(filho.processId()), sinal) == 0);
    QElapsedTimer fim;
    fim.start();
    QVERIFY(filho.waitForFinished(5000));
    QVERIFY(fim.elapsed() < 5000);
    QCOMPARE(filho.exitStatus(), QProcess::NormalExit);
    QCOMPARE(filho.exitCode(), 0);
    const QStringList linhas =
        QString::fromLocal8Bit(filho.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts).filter(u"Pressoria");
    QCOMPARE(linhas, QStringList{QStringLiteral("Pressoria encerrado por %1: as alterações do exame N.º 17 não "
                                                "foram salvas.")
                                     .arg(nome)});

    // The file is sound and the exam as it was.
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    QVERIFY(!gfix.isEmpty());
    QProcess verifica;
    verifica.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), amb.PastaDados() + QStringLiteral("DB/Pressoria.GDB")});
    QVERIFY(verifica.waitForFinished(60000));
    QCOMPARE(verifica.exitCode(), 0);
    QCOMPARE(verifica.readAllStandardOutput() + verifica.readAllStandardError(), QByteArray());
    db::TConexao depois;
    depois.Abre(amb.PastaDados() + QStringLiteral("DB/Pressoria.GDB"));
    QCOMPARE(LinhaExame(depois), antes);
}

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--filho") == 0)
        return Filho();
    QApplication app(argc, argv);
    TstSinais t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_sinais.moc"
