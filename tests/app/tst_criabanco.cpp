// The database creation tool's command line: the options in any order
// around one file name; anything else gives the usage and creates nothing.
#include "ambiente.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

class TstCriaBanco : public QObject {
    Q_OBJECT
private slots:
    void linhasDeComando_data();
    void linhasDeComando();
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
    QTest::newRow("já existe, sem --substitui") << QStringList{"--sem-frases", "B"} << true << 1 << soB;
    QTest::newRow("nada") << QStringList{} << false << 2 << nada;
    QTest::newRow("só a opção") << QStringList{"--sem-frases"} << false << 2 << nada;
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
    for (QString& a : argumentos)
        if (a == QLatin1String("B") || a == QLatin1String("O"))
            a += QStringLiteral(".GDB");

    QProcess p;
    p.setWorkingDirectory(pasta);
    p.start(QStringLiteral(PRESSORIA_CRIABANCO), argumentos);
    QVERIFY(p.waitForFinished(120000));
    const QString erro = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), saida);
    QCOMPARE(erro.contains(QStringLiteral("uso: pressoria-criabanco ARQUIVO")), saida == 2);
    QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), arquivos);
    if (!arquivos.isEmpty()) {
        QFile f(pasta + QStringLiteral("/B.GDB"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const bool substituido = f.readAll() != anterior;
        QCOMPARE(substituido, saida == 0);
    }
}

QTEST_GUILESS_MAIN(TstCriaBanco)
#include "tst_criabanco.moc"
