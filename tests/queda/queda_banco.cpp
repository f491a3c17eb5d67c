// Crash loop of the local database: a worker process saves, updates and
// deletes 48-hour exams (576 readings with waveforms) through the exam
// storage, and is killed with SIGKILL at a random moment; after each kill
// the file is validated with "gfix -v -full" and checked by our own rules
// (no half exam, no orphan child found by a table scan, counters never
// behind, committed work kept, deleted exams gone). Long: not part of the
// default test run (see the README for the command).
//
//   queda_banco [--ciclos N] [--modo Super|SuperClassic|Classic] [--ajuste CHAVE=VALOR ...]
//               [--semente S] [--pasta DIR] [--sem-config] [--espera-maxima MS]
//
// The engine configuration is a firebird.conf in a folder of its own,
// reached through the FIREBIRD variable as the program's own configuration
// is. Exit status 0 when every cycle left a sound file.
#include "exam/examemrpa.h"
#include "store/configuracao.h"
#include "store/criabanco.h"
#include "store/datamodule.h"
#include "store/medida.h"
#include "store/paciente.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/usuario.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

void Linha(const QString& texto)
{
    std::printf("%s\n", qPrintable(texto));
    std::fflush(stdout);
}

// ------------------------------------------------------------ worker

struct TContexto {
    TpDataModule dm;
    int PrimeiroId(const QString& sql)
    {
        db::TConsulta q(dm.pSQLConnection, sql);
        q.Abre();
        return int(q.Campo(0).ComoInteiro());
    }
    std::unique_ptr<TSolvira> solvira;
    TPaciente paciente;
    TUsuario* usuario = nullptr;

    explicit TContexto(const QString& banco)
    {
        dm.pSQLConnection.Abre(banco);
        solvira = std::make_unique<TSolvira>();
        auto* protocolo = new TProtocoloMRPA;
        protocolo->Recupera(2);
        solvira->PegaConfiguracao()->Protocolos.Adiciona(protocolo);
        usuario = new TUsuario;
        usuario->Recupera(PrimeiroId(QStringLiteral("SELECT MIN(ID) FROM USUARIOS")));
        solvira->PegaConfiguracao()->Usuarios.Adiciona(usuario);
        paciente.Recupera(PrimeiroId(QStringLiteral("SELECT MIN(ID) FROM PACIENTES")));
    }
};

std::unique_ptr<TExameMRPA> NovoExame(TContexto& c, QRandomGenerator& g)
{
    auto e = std::make_unique<TExameMRPA>();
    const TDateTime inicio = datahora::CodificaData(2026, 1, 10) + datahora::CodificaHora(10, 0);
    e->AjustaPaciente(&c.paciente);
    e->AjustaResponsavel(c.usuario);
    e->AjustaDataExame(inicio);
    e->AjustaProtocolo(c.solvira->PegaConfiguracao()->PegaProtocoloPorId(2));
    e->AjustaDataFinalExame(inicio + 2.0);
    QByteArray onda(3088, '\0');
    for (int i = 0; i < onda.size(); ++i)
        onda[i] = char(g.bounded(256));
    for (int i = 0; i < 576; ++i) {
        const int pas = 100 + g.bounded(60), pad = 60 + g.bounded(30);
        e->AdicionaMedida(inicio + i * 5 / 1440.0, pas, pad, 70, (pas + 2 * pad) / 3, pas - pad, false, false, false,
                          true, QString(), QStringLiteral("M"), onda);
    }
    e->Recalcula();
    return e;
}

QList<int> IdsDosExames(db::TConexao& c)
{
    QList<int> ids;
    db::TConsulta q(c, QStringLiteral("SELECT ID FROM EXAMES ORDER BY ID"));
    q.Abre();
    for (; !q.Eof(); q.Proximo())
        ids << int(q.Campo(0).ComoInteiro());
    return ids;
}

// Saves, updates and deletes until killed; prints one line per committed
// operation ("insere ID", "atualiza ID", "apaga ID").
int Trabalha(const QString& banco, quint32 semente)
{
    TContexto c(banco);
    QRandomGenerator g(semente);
    Linha(QStringLiteral("pronto"));
    for (;;) {
        const QList<int> ids = IdsDosExames(c.dm.pSQLConnection);
        const int sorteio = g.bounded(100);
        // Between 4 and 12 exams, so the file stays small enough to check often.
        if (ids.size() < 4 || (sorteio < 45 && ids.size() < 12)) {
            auto e = NovoExame(c, g);
            e->Grava();
            Linha(QStringLiteral("insere %1").arg(e->PegaID()));
        } else if (sorteio < 75 && ids.size() < 12) {
            TExameMRPA e;
            const int id = ids.at(g.bounded(int(ids.size())));
            e.Recupera(id);
            for (int i = 0; i < 20 && e.PegaMedidas().PegaQuantidade() > 0; ++i)
                e.RemoveMedida(e.PegaMedida(g.bounded(e.PegaMedidas().PegaQuantidade())));
            e.AjustaPrecisaRecalcular(true);
            e.Recalcula();
            e.Grava();
            Linha(QStringLiteral("atualiza %1").arg(id));
        } else {
            TExameMRPA e;
            const int id = ids.at(g.bounded(int(ids.size())));
            e.AjustaID(id);
            e.Apaga();
            Linha(QStringLiteral("apaga %1").arg(id));
        }
    }
}

// ------------------------------------------------------------ checker

qint64 Numero(db::TConexao& c, const QString& sql)
{
    db::TConsulta q(c, sql);
    q.Abre();
    return q.Eof() ? 0 : q.Campo(0).ComoInteiro();
}

// Prints "exame ID" for every exam, then "falha TEXT" for each broken rule.
int Confere(const QString& banco)
{
    TpDataModule dm;
    db::TConexao& c = dm.pSQLConnection;
    try {
        c.Abre(banco);
    } catch (const std::exception& e) {
        Linha(QStringLiteral("falha a base não abre: %1").arg(QString::fromStdString(e.what()).simplified()));
        return 0;
    }
    try {
        for (int id : IdsDosExames(c))
            Linha(QStringLiteral("exame %1").arg(id));
        // Children found by a table scan (no index) must belong to a stored exam.
        for (const char* tabela : {"MEDIDAS", "ESTATISTICAS", "MEDIAHORARIA"}) {
            const qint64 orfaos = Numero(
                c, QStringLiteral("SELECT COUNT(*) FROM %1 F WHERE NOT EXISTS (SELECT 1 FROM EXAMES E WHERE E.ID = "
                                  "F.IDEXAME) PLAN (F NATURAL)")
                       .arg(QLatin1String(tabela)));
            if (orfaos > 0)
                Linha(QStringLiteral("falha %1 linhas de %2 sem exame").arg(orfaos).arg(QLatin1String(tabela)));
            const qint64 varredura =
                Numero(c, QStringLiteral("SELECT COUNT(*) FROM %1 F PLAN (F NATURAL)").arg(QLatin1String(tabela)));
            const qint64 indice = Numero(
                c, QStringLiteral("SELECT COUNT(*) FROM %1 F WHERE F.IDEXAME >= -2147483648").arg(QLatin1String(tabela)));
            if (varredura != indice)
                Linha(QStringLiteral("falha %1: %2 linhas pela tabela, %3 pelo índice IDEXAME")
                          .arg(QLatin1String(tabela))
                          .arg(varredura)
                          .arg(indice));
        }
        // A stored exam is whole: as many readings as its total.
        const qint64 partidos = Numero(c, QStringLiteral("SELECT COUNT(*) FROM EXAMES E WHERE E.TOTALMEDIDAS <> "
                                                         "(SELECT COUNT(*) FROM MEDIDAS M WHERE M.IDEXAME = E.ID)"));
        if (partidos > 0)
            Linha(QStringLiteral("falha %1 exames pela metade").arg(partidos));
        for (const char* tabela : {"EXAMES", "MEDIDAS", "ESTATISTICAS", "MEDIAHORARIA"}) {
            const qint64 repetidos = Numero(
                c, QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM %1 GROUP BY ID HAVING COUNT(*) > 1)")
                       .arg(QLatin1String(tabela)));
            if (repetidos > 0)
                Linha(QStringLiteral("falha %1 identificadores repetidos em %2").arg(repetidos).arg(QLatin1String(tabela)));
            const QString classe = QLatin1String(tabela);
            db::TConsulta q(c, QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = :CLASSE"));
            q.Param(QStringLiteral("CLASSE")).AjustaTexto(classe);
            q.Abre();
            const qint64 contador = q.Eof() ? 0 : q.Campo(0).ComoInteiro();
            const qint64 maior =
                Numero(c, QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(QLatin1String(tabela)));
            if (contador < maior)
                Linha(QStringLiteral("falha contador %1 em %2, abaixo do maior identificador %3")
                          .arg(classe)
                          .arg(contador)
                          .arg(maior));
        }
    } catch (const std::exception& e) {
        Linha(QStringLiteral("falha erro ao conferir: %1").arg(QString::fromStdString(e.what()).simplified()));
    }
    try {
        c.Fecha();
    } catch (...) {
    }
    return 0;
}

// ------------------------------------------------------------ loop

struct TOpcoes {
    int ciclos = 130;
    QString modo = QStringLiteral("Super");
    QStringList ajustes;
    quint32 semente = 1;
    QString pasta;
    bool semConfig = false;
    int esperaMaximaMs = 2500; // the kill comes 0.1 s to this long after the worker is ready
};

const QString kPastaFirebird = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

// The engine's configuration folder: firebird.conf with the mode and the
// settings asked for, and links to what the engine reads beside it.
void MontaConfiguracao(const QString& pasta, const TOpcoes& o)
{
    QDir().mkpath(pasta);
    QFile conf(pasta + QStringLiteral("/firebird.conf"));
    conf.open(QIODevice::WriteOnly | QIODevice::Truncate);
    conf.write(QStringLiteral("ServerMode = %1\n").arg(o.modo).toUtf8());
    for (const QString& a : o.ajustes)
        conf.write((QString(a).replace(u'=', QStringLiteral(" = ")) + u'\n').toUtf8());
    conf.close();
    for (const char* nome : {"plugins.conf", "firebird.msg"})
        QFile::link(kPastaFirebird + u'/' + QLatin1String(nome), pasta + u'/' + QLatin1String(nome));
    // The character-set module must be a file of its own there: through a
    // link the engine knows no character set but its built-in ones.
    QDir().mkpath(pasta + QStringLiteral("/intl"));
    QFile::copy(kPastaFirebird + QStringLiteral("/intl/libfbintl.so"), pasta + QStringLiteral("/intl/libfbintl.so"));
}

struct TResultadoFilho {
    QStringList linhas;
    QString erros;
};

TResultadoFilho Roda(const QProcessEnvironment& env, const QStringList& args, int prazoMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(prazoMs);
    TResultadoFilho r;
    r.linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.erros = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

int Laco(const TOpcoes& o)
{
    QTemporaryDir temporaria;
    const QString pasta = o.pasta.isEmpty() ? temporaria.path() : o.pasta;
    QDir().mkpath(pasta);
    const QString banco = pasta + QStringLiteral("/queda.gdb");
    const QString trava = pasta + QStringLiteral("/trava");
    QDir().mkpath(trava);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), trava);
    env.remove(QStringLiteral("FIREBIRD"));
    if (!o.semConfig) {
        MontaConfiguracao(pasta + QStringLiteral("/fb"), o);
        env.insert(QStringLiteral("FIREBIRD"), pasta + QStringLiteral("/fb"));
    }
    QFile::remove(banco);
    const TResultadoFilho criacao = Roda(env, {QStringLiteral("--cria"), banco}, 120000);
    if (!QFile::exists(banco)) {
        std::fprintf(stderr, "não foi possível criar a base: %s\n", qPrintable(criacao.erros));
        return 2;
    }
    Linha(QStringLiteral("modo %1 %2 ciclos, semente %3, espera até %4 ms, ajustes: %5")
              .arg(o.semConfig ? QStringLiteral("(configuração do sistema)") : o.modo)
              .arg(o.ciclos)
              .arg(o.semente)
              .arg(o.esperaMaximaMs)
              .arg(o.ajustes.isEmpty() ? QStringLiteral("nenhum") : o.ajustes.join(u' ')));

    QRandomGenerator g(o.semente);
    QSet<int> confirmados; // inserted and not deleted, as the worker said
    QSet<int> apagados;
    int ciclosComDano = 0, ciclosGfix = 0, ciclosRegras = 0, ciclosAvisos = 0, operacoes = 0;
    for (int ciclo = 1; ciclo <= o.ciclos; ++ciclo) {
        QProcess trabalhador;
        trabalhador.setProcessEnvironment(env);
        trabalhador.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--trabalha"), banco, QString::number(g.generate())});
        // Killed at a random moment once it is saving.
        if (!trabalhador.waitForReadyRead(60000)) {
            Linha(QStringLiteral("ciclo %1: o trabalhador não começou: %2")
                      .arg(ciclo)
                      .arg(QString::fromUtf8(trabalhador.readAllStandardError()).simplified()));
            trabalhador.kill();
            trabalhador.waitForFinished(10000);
            ++ciclosComDano;
            continue;
        }
        QThread::msleep(ulong(100 + g.bounded(std::max(1, o.esperaMaximaMs - 100))));
        ::kill(pid_t(trabalhador.processId()), SIGKILL);
        trabalhador.waitForFinished(30000);
        for (const QString& l : QString::fromUtf8(trabalhador.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList p = l.split(u' ');
            if (p.size() != 2)
                continue;
            const int id = p.at(1).toInt();
            ++operacoes;
            if (p.at(0) == QLatin1String("insere"))
                confirmados.insert(id);
            else if (p.at(0) == QLatin1String("apaga")) {
                confirmados.remove(id);
                apagados.insert(id);
            }
        }

        QProcess gfix;
        gfix.setProcessEnvironment(env);
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        // Read-only validation (-n): orphan pages and the like are warnings
        // (space lost, nothing wrong); errors are damage.
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n"), banco});
        gfix.waitForFinished(600000);
        const QString saidaGfix = QString::fromUtf8(gfix.readAll()).trimmed();
        QString semTitulo = saidaGfix;
        semTitulo.remove(QStringLiteral("Summary of validation errors"));
        const bool gfixOk = gfix.exitStatus() == QProcess::NormalExit &&
                            !semTitulo.contains(QStringLiteral("error"), Qt::CaseInsensitive) &&
                            !semTitulo.contains(QStringLiteral("corrupt"), Qt::CaseInsensitive);
        if (!saidaGfix.isEmpty())
            ++ciclosAvisos;

        const TResultadoFilho conferencia = Roda(env, {QStringLiteral("--confere"), banco}, 600000);
        QStringList falhas;
        QSet<int> presentes;
        for (const QString& l : conferencia.linhas) {
            if (l.startsWith(QStringLiteral("exame ")))
                presentes.insert(l.mid(6).toInt());
            else if (l.startsWith(QStringLiteral("falha ")))
                falhas << l.mid(6);
        }
        for (int id : std::as_const(confirmados))
            if (!presentes.contains(id))
                falhas << QStringLiteral("o exame %1, gravado, sumiu").arg(id);
        for (int id : std::as_const(apagados))
            if (presentes.contains(id))
                falhas << QStringLiteral("o exame %1, excluído, voltou").arg(id);
        // The one operation under way may have committed without being told.
        confirmados = presentes;

        if (!gfixOk)
            ++ciclosGfix;
        if (!falhas.isEmpty())
            ++ciclosRegras;
        if (!gfixOk || !falhas.isEmpty()) {
            ++ciclosComDano;
            Linha(QStringLiteral("ciclo %1: DANO").arg(ciclo));
            if (!gfixOk)
                Linha(QStringLiteral("  gfix: ") + saidaGfix.simplified().left(600));
            for (const QString& f : std::as_const(falhas))
                Linha(QStringLiteral("  ") + f);
        } else {
            Linha(QStringLiteral("ciclo %1: ok (%2 exames)%3")
                      .arg(ciclo)
                      .arg(presentes.size())
                      .arg(saidaGfix.isEmpty() ? QString() : QStringLiteral("; avisos do gfix: ") + saidaGfix.simplified()));
        }
    }
    Linha(QStringLiteral("resultado: %1 de %2 ciclos com dano (erros do gfix: %3, regras: %4); %5 ciclos com avisos "
                         "do gfix; %6 operações confirmadas")
              .arg(ciclosComDano)
              .arg(o.ciclos)
              .arg(ciclosGfix)
              .arg(ciclosRegras)
              .arg(ciclosAvisos)
              .arg(operacoes));
    return ciclosComDano == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == QLatin1String("--cria")) {
        try {
            CriaBancoPadrao(a.value(2), QStringLiteral(PRESSORIA_RECURSOS));
            TpDataModule dm;
            dm.pSQLConnection.Abre(a.value(2));
            TPaciente p;
            p.AjustaNome(QStringLiteral("Paciente da queda"));
            p.AjustaSexo(QStringLiteral("F"));
            p.Grava();
            TUsuario u;
            u.AjustaNome(QStringLiteral("Queda"));
            u.AjustaIdent(QStringLiteral("queda"));
            u.Grava();
            dm.pSQLConnection.Fecha();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (a.value(1) == QLatin1String("--trabalha"))
        return Trabalha(a.value(2), a.value(3).toUInt());
    if (a.value(1) == QLatin1String("--confere"))
        return Confere(a.value(2));

    TOpcoes o;
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--ciclos"))
            o.ciclos = a.value(++i).toInt();
        else if (a[i] == QLatin1String("--modo"))
            o.modo = a.value(++i);
        else if (a[i] == QLatin1String("--ajuste"))
            o.ajustes << a.value(++i);
        else if (a[i] == QLatin1String("--semente"))
            o.semente = a.value(++i).toUInt();
        else if (a[i] == QLatin1String("--pasta"))
            o.pasta = a.value(++i);
        else if (a[i] == QLatin1String("--sem-config"))
            o.semConfig = true;
        else if (a[i] == QLatin1String("--espera-maxima"))
            o.esperaMaximaMs = a.value(++i).toInt();
        else {
            std::fprintf(stderr, "opção desconhecida: %s\n", qPrintable(a[i]));
            return 2;
        }
    }
    return Laco(o);
}
