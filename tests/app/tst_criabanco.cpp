// The database creation tool's command line: the options in any order
// around one file name; anything else gives the usage and creates nothing.
// A run that fails leaves the folder as it found it.
#include "ambiente.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

// Qt Test pairs each test with the _data slot of the same name and runs it once per row. Each row
// starts the real tool as a separate process in its own folder, then judges it by exit code, error
// output and what the folder holds. The codes are 0 for a database made, 1 for a run that failed
// and 2 for a wrong command line.
class TstCriaBanco : public QObject {
    Q_OBJECT
private slots:
    void linhasDeComando_data();
    void linhasDeComando();
    void falhaNaoDeixaNada_data();
    void falhaNaoDeixaNada();
};

void TstCriaBanco::linhasDeComando_data()
{
    // "B" stands for the database file, "O" for a second name.
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<bool>("jaExiste");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QStringList>("arquivos"); // the folder afterwards
    const QStringList soB{QStringLiteral("B.GDB")};
    const QStringList nada;
    QTest::newRow("arquivo, opção") << QStringList{"B", "--sem-frases"} << false << 0 << soB;
    QTest::newRow("opção, arquivo") << QStringList{"--sem-frases", "B"} << false << 0 << soB;
    QTest::newRow("duas opções antes") << QStringList{"--substitui", "--sem-frases", "B"} << true << 0 << soB;
    // The folder listing is the same as after a success; only the exit code and the bytes compared
    // at the end of the test tell the two apart.
    QTest::newRow("já existe, sem --substitui") << QStringList{"--sem-frases", "B"} << true << 1 << soB;
    QTest::newRow("nada") << QStringList{} << false << 2 << nada;
    QTest::newRow("só a opção") << QStringList{"--sem-frases"} << false << 2 << nada;
    // One letter short of the real option: it must be refused, not ignored.
    QTest::newRow("opção desconhecida") << QStringList{"B", "--sem-frase"} << false << 2 << nada;
    QTest::newRow("opção desconhecida antes") << QStringList{"-x", "B"} << false << 2 << nada;
    QTest::newRow("dois arquivos") << QStringList{"B", "O", "--sem-frases"} << false << 2 << nada;
}

void TstCriaBanco::linhasDeComando()
{
    QFETCH(QStringList, argumentos);
    QFETCH(bool, jaExiste);
    QFETCH(int, saida);
    QFETCH(QStringList, arquivos);
    TAmbienteTeste amb;
    const QString pasta = amb.Arquivo(QStringLiteral("criacao"));
    QVERIFY(QDir().mkpath(pasta));
    QByteArray anterior;
    if (jaExiste) {
        QFile f(pasta + QStringLiteral("/B.GDB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        anterior = "não é um banco";
        f.write(anterior);
    }
    // Only a whole argument "B" or "O" gets the suffix, so options pass unchanged: "B" becomes
    // "B.GDB".
    for (QString& a : argumentos)
        if (a == QLatin1String("B") || a == QLatin1String("O"))
            a += QStringLiteral(".GDB");

    QProcess p;
    // The names are relative, so this is what makes the tool write into the folder under test.
    p.setWorkingDirectory(pasta);
    p.start(QStringLiteral(PRESSORIA_CRIABANCO), argumentos);
    QVERIFY(p.waitForFinished(120000));
    const QString erro = QString::fromUtf8(p.readAllStandardError());
    // Checked before the code, since exitCode means nothing after a crash.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), saida);
    // The usage text must appear with code 2 and be absent otherwise, so a refused overwrite (1)
    // must not print it.
    QCOMPARE(erro.contains(QStringLiteral("uso: pressoria-criabanco ARQUIVO")), saida == 2);
    // Hidden files count too, so a leftover temporary file fails the row.
    QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), arquivos);
    if (!arquivos.isEmpty()) {
        QFile f(pasta + QStringLiteral("/B.GDB"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const bool substituido = f.readAll() != anterior;
        // Success must have changed the bytes; a refusal must have left the old ones.
        QCOMPARE(substituido, saida == 0);
    }
}

void TstCriaBanco::falhaNaoDeixaNada_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("existente"); // "pasta", "arquivo" or nothing
    QTest::addColumn<bool>("motorFalha");   // the engine cannot start
    QTest::newRow("pasta, --substitui") << "B.GDB" << "pasta" << false;
    QTest::newRow("pasta com barra, --substitui") << "B.GDB/" << "pasta" << false;
    QTest::newRow("arquivo antigo, o motor falha") << "B.GDB" << "arquivo" << true;
    // Neither nova nor nova/sub exists beforehand, so neither may remain after the failure.
    QTest::newRow("pastas novas, o motor falha") << "nova/sub/B.GDB" << "" << true;
}

void TstCriaBanco::falhaNaoDeixaNada()
{
    QFETCH(QString, destino);
    QFETCH(QString, existente);
    QFETCH(bool, motorFalha);
    TAmbienteTeste amb;
    const QString pasta = amb.Arquivo(QStringLiteral("criacao"));
    QVERIFY(QDir().mkpath(pasta));
    const QByteArray anterior = "não é um banco";
    if (existente == QLatin1String("pasta")) {
        QVERIFY(QDir().mkpath(pasta + QStringLiteral("/B.GDB")));
    } else if (existente == QLatin1String("arquivo")) {
        QFile f(pasta + QStringLiteral("/B.GDB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    // Lists files and folders at every depth by path relative to the folder, such as "/B.GDB".
    // Sorted because the iterator promises no order, and two listings are compared.
    const auto conteudo = [&pasta] {
        QStringList r;
        QDirIterator i(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
        while (i.hasNext())
            r << i.next().mid(pasta.size());
        r.sort();
        return r;
    };
    const QStringList antes = conteudo();

    QProcess p;
    p.setWorkingDirectory(pasta);
    if (motorFalha) {
        // The engine's lock folder would lie under a plain file.
        QFile bloqueio(amb.Arquivo(QStringLiteral("bloqueio")));
        // Opening for writing creates the file, which stays on disk after this block and so still
        // blocks the path while the tool runs.
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        // Starts from the current environment because setProcessEnvironment replaces all of it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), bloqueio.fileName() + QStringLiteral("/trava"));
        p.setProcessEnvironment(env);
    }
    // Every row passes --substitui, so an existing file alone cannot be the reason for the
    // failure.
    p.start(QStringLiteral(PRESSORIA_CRIABANCO), {QStringLiteral("--substitui"), QStringLiteral("--sem-frases"), destino});
    QVERIFY(p.waitForFinished(120000));
    const QString erro = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Code 1, not 2: the command line was accepted and the work itself failed.
    QVERIFY2(p.exitCode() == 1, qPrintable(erro));
    QVERIFY(!erro.isEmpty());
    QCOMPARE(conteudo(), antes);
    if (existente == QLatin1String("arquivo")) {
        QFile f(pasta + QStringLiteral("/B.GDB"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The listing holds only names, so the old file's bytes need their own check.
        QCOMPARE(f.readAll(), anterior);
    }
}

QTEST_GUILESS_MAIN(TstCriaBanco)
#include "tst_criabanco.moc"
