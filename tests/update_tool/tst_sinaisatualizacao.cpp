// The update tool ending on an end signal in the middle of its automatic
// run: the built program, copied beside a phrase library whose index is a
// pipe, is held inside the phrase step until the test has signalled it;
// it ends with 0 at once after that step, its log says so, and the next run
// takes up the steps it left.
#include "ambiente.h"
#include "bancosatualizacao.h"
#include "platform/cp1252.h"
#include "update_tool/atualizacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kInicioFrases = QStringLiteral("Atualizando as frases de laudos para os Exames ...");
const QString kFimFrases = QStringLiteral("Atualização de frases realizada ...");
const QString kUltimoPasso = QString::fromUtf8("Índices da tabela Pacientes criados com sucesso.");

QStringList LinhasDoLog()
{
    QFile f(TAtualizacao::CaminhoLog());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return cp1252::Decodifica(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The write end of a pipe nobody reads from yet; closed with the object.
struct TEscritaPipe {
    int fd = -1;
    ~TEscritaPipe()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

class TstSinaisAtualizacao : public QObject {
    Q_OBJECT
private slots:
    void interrompidaEntrePassos_data();
    void interrompidaEntrePassos();
};

void TstSinaisAtualizacao::interrompidaEntrePassos_data()
{
    QTest::addColumn<int>("sinal");
    QTest::addColumn<QString>("nome");
    QTest::newRow("SIGTERM") << int(SIGTERM) << "SIGTERM";
    QTest::newRow("SIGINT") << int(SIGINT) << "SIGINT";
}

void TstSinaisAtualizacao::interrompidaEntrePassos()
{
    QFETCH(int, sinal);
    QFETCH(QString, nome);
    TAmbienteTeste amb;
    QDir().mkpath(amb.PastaDados() + QStringLiteral("DB"));
    const QString banco = amb.PastaDados() + QStringLiteral("DB/Pressoria.GDB");
    bancos::Cria(banco, bancos::TOrigem::Anterior);
    amb.GravaDbc();

    // The program reads its phrase library beside itself.
    const QString pasta = amb.Arquivo(QStringLiteral("programa"));
    QVERIFY(QDir().mkpath(pasta + QStringLiteral("/Frases")));
    const QString programa = pasta + QStringLiteral("/PressoriaUpdate");
    QVERIFY(QFile::copy(QStringLiteral(PRESSORIA_ATUALIZACAO), programa));
    const QDir enviada(bancos::PastaFrasesEnviada());
    QByteArray indice;
    for (const QString& nomeArquivo : enviada.entryList(QDir::Files)) {
        if (nomeArquivo == QLatin1String("header.frase")) {
            QFile f(enviada.filePath(nomeArquivo));
            QVERIFY(f.open(QIODevice::ReadOnly));
            indice = f.readAll();
        } else {
            QVERIFY(QFile::copy(enviada.filePath(nomeArquivo), pasta + QStringLiteral("/Frases/") + nomeArquivo));
        }
    }
    QVERIFY(!indice.isEmpty());
    const QByteArray pipe = QFile::encodeName(pasta + QStringLiteral("/Frases/header.frase"));
    QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);

    QProcess filho;
    filho.start(programa, {QStringLiteral("1")});
    QVERIFY(filho.waitForStarted());
    auto mata = qScopeGuard([&filho] {
        if (filho.state() != QProcess::NotRunning) {
            filho.kill();
            filho.waitForFinished(10000);
        }
    });
    // The pipe opens for writing once the program has opened it to read:
    // the phrase step is under way and waits for its index.
    TEscritaPipe escrita;
    QElapsedTimer espera;
    espera.start();
    while ((escrita.fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK)) < 0) {
        QVERIFY2(errno == ENXIO, strerror(errno));
        QVERIFY2(espera.elapsed() < 90000 && filho.state() == QProcess::Running,
                 filho.readAllStandardError().constData());
        filho.waitForFinished(50);
    }
    QVERIFY(::kill(pid_t(filho.processId()), sinal) == 0);
    QVERIFY(::fcntl(escrita.fd, F_SETFL, 0) == 0);
    QCOMPARE(::write(escrita.fd, indice.constData(), size_t(indice.size())), ssize_t(indice.size()));
    ::close(escrita.fd);
    escrita.fd = -1;

    QVERIFY(filho.waitForFinished(60000));
    QCOMPARE(filho.exitStatus(), QProcess::NormalExit);
    QCOMPARE(filho.exitCode(), 0);
    const QString linha = QString::fromUtf8("Atualização interrompida por %1: os passos que faltam serão executados "
                                            "na próxima vez.")
                              .arg(nome);
    const QString erro = QString::fromLocal8Bit(filho.readAllStandardError());
    QVERIFY2(erro.split(u'\n').contains(linha), qPrintable(erro));
    // The log ends with the step that was running and the line that says
    // why the rest did not run.
    const QStringList log = LinhasDoLog();
    QVERIFY2(log.contains(kInicioFrases) && !log.isEmpty() && log.last() == linha, qPrintable(log.join(u'\n')));
    QCOMPARE(log.at(log.size() - 2), kFimFrases);
    QVERIFY(!log.contains(kUltimoPasso));

    // The next run takes the rest up, without a failure.
    TAtualizacao seguinte;
    seguinte.AjustaBanco(banco);
    seguinte.AjustaPastaFrases(bancos::PastaFrasesEnviada());
    QVERIFY(seguinte.ConectaBancoDeDados());
    const int frases = bancos::Valor(seguinte.Conexao(), QStringLiteral("SELECT COUNT(*) FROM FRASES")).toInt();
    QVERIFY(frases > 0);
    seguinte.IniciaExecucao();
    seguinte.AtualizaBancoDeDados();
    QCOMPARE(seguinte.PegaErro(), 0);
    QVERIFY(seguinte.PegaLinhas().contains(kUltimoPasso));
    QCOMPARE(bancos::Valor(seguinte.Conexao(), QStringLiteral("SELECT COUNT(*) FROM FRASES")).toInt(), frases);
}

QTEST_GUILESS_MAIN(TstSinaisAtualizacao)
#include "tst_sinaisatualizacao.moc"
