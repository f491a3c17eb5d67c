#pragma once
// What the crash loop and the crash test share: the worker's context and
// exams, the validation of the file by gfix, and the rules a sound file
// keeps (checked by table scans as well as through the indexes).
#include "exam/examemrpa.h"
#include "store/datamodule.h"
#include "store/paciente.h"
#include "store/solvira.h"

#include <QList>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <memory>

namespace queda {

// One line on the standard output, flushed at once (the parent reads it
// while the worker runs).
void Linha(const QString& texto);

// The worker's database, settings, user and patient.
struct TContexto {
    TpDataModule dm;
    std::unique_ptr<TSolvira> solvira;
    TPaciente paciente;
    TUsuario* usuario = nullptr;

    explicit TContexto(const QString& banco);
    int PrimeiroId(const QString& sql);
};

// A 48-hour exam, recomputed: 'leituras' readings five minutes apart, each
// with a waveform of 'bytesOnda' random bytes.
std::unique_ptr<TExameMRPA> NovoExame(TContexto& c, QRandomGenerator& g, int leituras = 576, int bytesOnda = 3088);

QList<int> IdsDosExames(db::TConexao& c);
qint64 Numero(db::TConexao& c, const QString& sql);

// "gfix -v -full -n" on the file (nothing attached to it): errors are
// damage; warnings (orphan pages and the like) are space lost, nothing more.
struct TValidacao {
    bool ok = false;
    QString saida;
};
TValidacao ValidaComGfix(const QProcessEnvironment& env, const QString& banco);

// The broken rules of the database: a child that no exam owns (found by a
// table scan), a table whose scan and IDEXAME index disagree, half exams,
// repeated identifiers, counters behind their tables.
QStringList RegrasQuebradas(db::TConexao& c);

} // namespace queda
