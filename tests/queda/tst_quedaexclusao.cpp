// Exams deleted while the process is killed: a worker (the crash loop's
// own, in its delete mode) saves and deletes exams through the exam storage
// on a file in the engine mode the program ships, and is killed with
// SIGKILL until fifty kills landed inside a delete. After every kill gfix
// finds no error in the file, and no reading, statistic or hourly mean of
// a deleted exam is reachable, neither through the IDEXAME index nor by a
// scan of the table.
#include "ambiente.h"
#include "bancoteste.h"
#include "quedacomum.h"

#include "store/db/banco.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

constexpr int kMortes = 50;

// Bytes the process has handed to write calls so far (its pages included).
qint64 BytesEscritos(qint64 pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : io.readAll().split('\n'))
        if (linha.startsWith("wchar:"))
            return linha.mid(6).trimmed().toLongLong();
    return -1;
}

// The worker process; killed when the test leaves it running.
struct TTrabalhador {
    QProcess processo;
    QStringList linhas;
    QByteArray resto;
    ~TTrabalhador()
    {
        if (processo.state() != QProcess::NotRunning) {
            processo.kill();
            processo.waitForFinished(10000);
        }
    }
    // Lines that arrived so far.
    void Le()
    {
        resto += processo.readAllStandardOutput();
        qsizetype fim;
        while ((fim = resto.indexOf('\n')) >= 0) {
            linhas << QString::fromUtf8(resto.left(fim));
            resto.remove(0, fim + 1);
        }
    }
    int Conta(const QString& inicio) const
    {
        int n = 0;
        for (const QString& l : linhas)
            n += l.startsWith(inicio) ? 1 : 0;
        return n;
    }
};

} // namespace

class TstQuedaExclusao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exclusoesInterrompidas();

private:
    std::unique_ptr<TAmbienteTeste> m_amb;
    QTemporaryDir m_pasta{QStringLiteral(QT_TESTCASE_BUILDDIR "/queda-XXXXXX")};
    QString m_banco;
    QProcessEnvironment m_env;
};

void TstQuedaExclusao::initTestCase()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    // The engine in the program's mode in this process too: several
    // processes on one file.
    qputenv("FIREBIRD", PRESSORIA_PASTA_FIREBIRD);
    m_env = QProcessEnvironment::systemEnvironment();
    // On a disk, as a clinic's database is: the engine's file in a tmpfs
    // folder (a /tmp some machines mount so) does not come through a kill
    // whole, whatever the program does.
    QVERIFY(m_pasta.isValid());
    m_banco = m_pasta.filePath(QStringLiteral("exclusoes.gdb"));
    QVERIFY(QFile::copy(CaminhoBancoModelo(), m_banco));
    QFile::setPermissions(m_banco, QFile::ReadOwner | QFile::WriteOwner);
    // Writes are not forced to the disk, as in every test database: a killed
    // process loses only what it had not yet handed to the system, forced
    // writes or not.
    db::TConexao c;
    c.Abre(m_banco);
    for (const char* sql : {"INSERT INTO PACIENTES (ID, NOME, SEXO) VALUES (1, 'Paciente da queda', 'F')",
                            "INSERT INTO USUARIOS (ID, NOME, IDENT) VALUES (1, 'Queda', 'queda')",
                            "UPDATE BASEID SET ID = 1 WHERE CLASSE IN ('PACIENTES', 'USUARIOS')"}) {
        db::TConsulta q(c, QString::fromLatin1(sql));
        q.Executa();
    }
    c.Fecha();
}

void TstQuedaExclusao::exclusoesInterrompidas()
{
    QRandomGenerator g(49);
    QSet<int> apagados;
    int noMeio = 0; // kills that came before the delete under way was reported
    int mortes = 0;
    // Until fifty kills landed inside a delete (a kill may come after the
    // delete ended: the file is checked then too).
    while (noMeio < kMortes) {
        QVERIFY2(++mortes <= 3 * kMortes, qPrintable(QStringLiteral("%1 mortes no meio de uma exclusão").arg(noMeio)));
        const QString ciclo = QStringLiteral("morte %1: ").arg(mortes);
        TTrabalhador t;
        t.processo.setProcessEnvironment(m_env);
        t.processo.start(QStringLiteral(PRESSORIA_QUEDA_BANCO),
                         {QStringLiteral("--exclui"), m_banco, QString::number(g.generate())});
        // The kill comes during the n-th delete: at once, or once it has
        // written a random share of its pages (or when it ended first).
        const int n = 1 + g.bounded(3);
        const qint64 parteEscrita = g.bounded(2) ? 0 : 1 + g.bounded(64 * 1024);
        QDeadlineTimer prazo(60000);
        while (t.Conta(QStringLiteral("apagando ")) < n && t.processo.state() != QProcess::NotRunning &&
               !prazo.hasExpired()) {
            t.processo.waitForReadyRead(1000);
            t.Le();
        }
        QVERIFY2(t.Conta(QStringLiteral("apagando ")) >= n,
                 qPrintable(ciclo + t.linhas.join(u'|') + QString::fromUtf8(t.processo.readAllStandardError())));
        const qint64 pid = t.processo.processId();
        const qint64 inicio = BytesEscritos(pid);
        const int apagas = t.Conta(QStringLiteral("apaga "));
        while (BytesEscritos(pid) - inicio < parteEscrita && t.Conta(QStringLiteral("apaga ")) == apagas &&
               !prazo.hasExpired()) {
            t.processo.waitForReadyRead(0); // a look at the pipe, no wait
            t.Le();
        }
        ::kill(pid_t(pid), SIGKILL);
        QVERIFY(t.processo.waitForFinished(30000));
        t.Le();
        if (t.linhas.last().startsWith(QStringLiteral("apagando ")))
            ++noMeio;
        int emCurso = 0;
        for (const QString& l : std::as_const(t.linhas)) {
            if (l.startsWith(QStringLiteral("apaga ")))
                apagados.insert(l.section(u' ', 1).toInt());
            else if (l.startsWith(QStringLiteral("apagando ")))
                emCurso = l.section(u' ', 1).toInt();
        }

        const queda::TValidacao gfix = queda::ValidaComGfix(m_env, m_banco);
        QVERIFY2(gfix.ok, qPrintable(ciclo + gfix.saida));

        db::TConexao c;
        c.Abre(m_banco);
        const QStringList regras = queda::RegrasQuebradas(c);
        QVERIFY2(regras.isEmpty(), qPrintable(ciclo + regras.join(QStringLiteral("; "))));
        const QList<int> presentes = queda::IdsDosExames(c);
        // The delete the kill cut short was either committed or undone whole.
        QSet<int> sumidos = apagados;
        if (!presentes.contains(emCurso))
            sumidos.insert(emCurso);
        for (int id : std::as_const(sumidos)) {
            QVERIFY2(!presentes.contains(id), qPrintable(ciclo + QStringLiteral("o exame %1 voltou").arg(id)));
            for (const char* tabela : {"MEDIDAS", "ESTATISTICAS", "MEDIAHORARIA"})
                for (const QString& plano : {QStringLiteral("INDEX (IDX_%1_IDEXAME)").arg(QLatin1String(tabela)),
                                             QStringLiteral("NATURAL")}) {
                    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 F WHERE F.IDEXAME = %2 PLAN (F %3)")
                                            .arg(QLatin1String(tabela))
                                            .arg(id)
                                            .arg(plano);
                    QVERIFY2(queda::Numero(c, sql) == 0, qPrintable(ciclo + sql));
                }
        }
        c.Fecha();
    }
    qInfo("%d de %d mortes no meio de uma exclusão; %d exames excluídos", noMeio, mortes, int(apagados.size()));
}

QTEST_GUILESS_MAIN(TstQuedaExclusao)
#include "tst_quedaexclusao.moc"
