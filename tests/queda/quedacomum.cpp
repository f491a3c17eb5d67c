/*
 * Makes the exams the workers store and judges the database file after a kill. A worker opens a
 * TContexto first, because NovoExame takes the patient, user and protocol from it; the exam comes
 * back recomputed but unsaved, and the worker calls Grava. Checking has two halves: ValidaComGfix
 * runs an outside process on the file, and RegrasQuebradas then queries it through an open
 * connection, gathering the broken rules instead of stopping at the first. Database exceptions are
 * not caught here and reach the caller.
 */
#include "quedacomum.h"

#include "store/configuracao.h"
#include "store/protocolo.h"
#include "store/usuario.h"

#include <QProcess>

#include <cstdio>

namespace queda {

void Linha(const QString& texto)
{
    // The parents split the output at newlines, so the text must hold none; Confere passes
    // exception messages through simplified() for this.
    std::printf("%s\n", qPrintable(texto));
    // Output to a pipe is buffered, and SIGKILL would discard lines about work already committed.
    std::fflush(stdout);
}

TContexto::TContexto(const QString& banco)
{
    // Must come first: PrimeiroId queries this connection.
    dm.pSQLConnection.Abre(banco);
    solvira = std::make_unique<TSolvira>();
    auto* protocolo = new TProtocoloMRPA;
    // NovoExame looks the protocol up by this same id, 2.
    protocolo->Recupera(2);
    solvira->PegaConfiguracao()->Protocolos.Adiciona(protocolo);
    usuario = new TUsuario;
    usuario->Recupera(PrimeiroId(QStringLiteral("SELECT MIN(ID) FROM USUARIOS")));
    solvira->PegaConfiguracao()->Usuarios.Adiciona(usuario);
    paciente.Recupera(PrimeiroId(QStringLiteral("SELECT MIN(ID) FROM PACIENTES")));
}

int TContexto::PrimeiroId(const QString& sql)
{
    // The MIN queries give one row even on an empty table, so Eof is not tested.
    db::TConsulta q(dm.pSQLConnection, sql);
    q.Abre();
    return int(q.Campo(0).ComoInteiro());
}

std::unique_ptr<TExameMRPA> NovoExame(TContexto& c, QRandomGenerator& g, int leituras, int bytesOnda)
{
    auto e = std::make_unique<TExameMRPA>();
    const TDateTime inicio = datahora::CodificaData(2026, 1, 10) + datahora::CodificaHora(10, 0);
    e->AjustaPaciente(&c.paciente);
    e->AjustaResponsavel(c.usuario);
    e->AjustaDataExame(inicio);
    e->AjustaProtocolo(c.solvira->PegaConfiguracao()->PegaProtocoloPorId(2));
    e->AjustaDataFinalExame(inicio + 2.0);
    QByteArray onda(bytesOnda, '\0');
    // The bytes come from the worker's seeded generator, so a seed repeats the same waveforms.
    for (int i = 0; i < onda.size(); ++i)
        onda[i] = char(g.bounded(256));
    for (int i = 0; i < leituras; ++i) {
        // pas is 100 to 159 and pad 60 to 89, so their difference is at least 11. With 120 and 80
        // the mean passed below is (120 + 160) / 3 = 93, in whole numbers.
        const int pas = 100 + g.bounded(60), pad = 60 + g.bounded(30);
        // Times are in days: reading 575 falls at 2875 / 1440.0 = 1.997, just inside the two-day
        // exam.
        e->AdicionaMedida(inicio + i * 5 / 1440.0, pas, pad, 70, (pas + 2 * pad) / 3, pas - pad, false, false, false,
                          true, QString(), QStringLiteral("M"), onda);
    }
    e->Recalcula();
    return e;
}

QList<int> IdsDosExames(db::TConexao& c)
{
    QList<int> ids;
    // Workers pick an exam by random position in this list, so a fixed order keeps the pick tied
    // to the seed.
    db::TConsulta q(c, QStringLiteral("SELECT ID FROM EXAMES ORDER BY ID"));
    q.Abre();
    for (; !q.Eof(); q.Proximo())
        ids << int(q.Campo(0).ComoInteiro());
    return ids;
}

qint64 Numero(db::TConexao& c, const QString& sql)
{
    db::TConsulta q(c, sql);
    q.Abre();
    // No row counts as 0.
    return q.Eof() ? 0 : q.Campo(0).ComoInteiro();
}

TValidacao ValidaComGfix(const QProcessEnvironment& env, const QString& banco)
{
    QProcess gfix;
    gfix.setProcessEnvironment(env);
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n"), banco});
    const bool terminou = gfix.waitForFinished(600000);
    TValidacao v;
    v.saida = QString::fromUtf8(gfix.readAll()).trimmed();
    QString semTitulo = v.saida;
    // This heading holds the word "error" and would fail a report that lists only warnings.
    semTitulo.remove(QStringLiteral("Summary of validation errors"));
    // The verdict rests on the text, not the exit code. A gfix that cannot start or runs past ten
    // minutes makes terminou false, so it never passes.
    v.ok = terminou && gfix.exitStatus() == QProcess::NormalExit &&
           !semTitulo.contains(QStringLiteral("error"), Qt::CaseInsensitive) &&
           !semTitulo.contains(QStringLiteral("corrupt"), Qt::CaseInsensitive);
    if (!terminou) {
        gfix.kill();
        gfix.waitForFinished(10000);
    }
    return v;
}

QStringList RegrasQuebradas(db::TConexao& c)
{
    QStringList falhas;
    // Children found by a table scan (no index) must belong to a stored exam.
    for (const char* tabela : {"MEDIDAS", "ESTATISTICAS", "MEDIAHORARIA"}) {
        // A child with a null IDEXAME matches no exam and counts as an orphan too.
        const qint64 orfaos = Numero(
            c, QStringLiteral("SELECT COUNT(*) FROM %1 F WHERE NOT EXISTS (SELECT 1 FROM EXAMES E WHERE E.ID = "
                              "F.IDEXAME) PLAN (F NATURAL)")
                   .arg(QLatin1String(tabela)));
        if (orfaos > 0)
            falhas << QStringLiteral("%1 linhas de %2 sem exame").arg(orfaos).arg(QLatin1String(tabela));
        const qint64 varredura =
            Numero(c, QStringLiteral("SELECT COUNT(*) FROM %1 F PLAN (F NATURAL)").arg(QLatin1String(tabela)));
        // The bound is the lowest 32-bit integer, so it excludes only null values while giving the
        // engine a condition on IDEXAME to search by. An entry missing from the index makes this
        // count smaller than the scan's.
        const qint64 indice = Numero(
            c, QStringLiteral("SELECT COUNT(*) FROM %1 F WHERE F.IDEXAME >= -2147483648").arg(QLatin1String(tabela)));
        if (varredura != indice)
            falhas << QStringLiteral("%1: %2 linhas pela tabela, %3 pelo índice IDEXAME")
                          .arg(QLatin1String(tabela))
                          .arg(varredura)
                          .arg(indice);
    }
    // A stored exam is whole: as many readings as its total.
    const qint64 partidos = Numero(c, QStringLiteral("SELECT COUNT(*) FROM EXAMES E WHERE E.TOTALMEDIDAS <> "
                                                     "(SELECT COUNT(*) FROM MEDIDAS M WHERE M.IDEXAME = E.ID)"));
    if (partidos > 0)
        falhas << QStringLiteral("%1 exames pela metade").arg(partidos);
    for (const char* tabela : {"EXAMES", "MEDIDAS", "ESTATISTICAS", "MEDIAHORARIA"}) {
        // Counts distinct identifiers: one stored three times adds 1.
        const qint64 repetidos = Numero(
            c, QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM %1 GROUP BY ID HAVING COUNT(*) > 1)")
                   .arg(QLatin1String(tabela)));
        if (repetidos > 0)
            falhas << QStringLiteral("%1 identificadores repetidos em %2").arg(repetidos).arg(QLatin1String(tabela));
        const QString classe = QLatin1String(tabela);
        db::TConsulta q(c, QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = :CLASSE"));
        q.Param(QStringLiteral("CLASSE")).AjustaTexto(classe);
        q.Abre();
        const qint64 contador = q.Eof() ? 0 : q.Campo(0).ComoInteiro();
        const qint64 maior = Numero(c, QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(QLatin1String(tabela)));
        // Equal is sound: 41 against a highest ID of 41 passes, 40 fails. A missing BASEID row
        // reads as 0, which passes only while the table has no positive ID.
        if (contador < maior)
            falhas << QStringLiteral("contador %1 em %2, abaixo do maior identificador %3")
                          .arg(classe)
                          .arg(contador)
                          .arg(maior);
    }
    return falhas;
}

} // namespace queda
