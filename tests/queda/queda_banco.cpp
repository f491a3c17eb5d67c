// Crash loop of the local database: a worker process saves, updates and
// deletes 48-hour exams (576 readings with waveforms) through the exam
// storage, and is killed with SIGKILL at a random moment; after each kill
// the file is validated with "gfix -v -full" and checked by our own rules
// (no half exam, no orphan child found by a table scan, counters never
// behind, committed work kept, deleted exams gone). Long: not part of the
// default test run (see the README for the command). With "--exclui BANCO
// SEMENTE" it is the worker of the crash test of deletes.
//
//   queda_banco [--ciclos N] [--modo Super|SuperClassic|Classic] [--ajuste CHAVE=VALOR ...]
//               [--semente S] [--pasta DIR] [--sem-config] [--espera-maxima MS]
//
// The engine configuration is a firebird.conf in a folder of its own,
// reached through the FIREBIRD variable as the program's own configuration
// is. Exit status 0 when every cycle left a sound file.
#include "quedacomum.h"

#include "store/criabanco.h"
#include "store/usuario.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

using namespace queda;

// ------------------------------------------------------------ workers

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

// Saves an exam and deletes one, over and over until killed; prints
// "insere ID" after each committed save, "apagando ID" before each delete
// and "apaga ID" once it committed. Keeps between 2 and 6 exams.
int TrabalhaExclusoes(const QString& banco, quint32 semente)
{
    TContexto c(banco);
    QRandomGenerator g(semente);
    Linha(QStringLiteral("pronto"));
    for (;;) {
        QList<int> ids = IdsDosExames(c.dm.pSQLConnection);
        while (ids.size() < 2 || (ids.size() < 6 && g.bounded(2) == 0)) {
            // Large enough that a delete outlasts the parent's look at the pipe.
            auto e = NovoExame(c, g, 200 + g.bounded(377));
            e->Grava();
            Linha(QStringLiteral("insere %1").arg(e->PegaID()));
            ids << e->PegaID();
        }
        TExameMRPA e;
        const int id = ids.at(g.bounded(int(ids.size())));
        e.AjustaID(id);
        Linha(QStringLiteral("apagando %1").arg(id));
        e.Apaga();
        Linha(QStringLiteral("apaga %1").arg(id));
    }
}

// ------------------------------------------------------------ checker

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
        for (const QString& f : RegrasQuebradas(c))
            Linha(QStringLiteral("falha ") + f);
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

        const TValidacao validacao = ValidaComGfix(env, banco);
        const QString saidaGfix = validacao.saida;
        const bool gfixOk = validacao.ok;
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
    if (a.value(1) == QLatin1String("--exclui"))
        return TrabalhaExclusoes(a.value(2), a.value(3).toUInt());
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
