#pragma once
// A stored 48-hour ambulatory exam (576 readings with their waves) in the
// program as main() assembles it, for the benchmarks that open or show one
// as a user does.
#include "programateste.h"

#include "exam/examemrpa.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/paciente.h"
#include "store/solvira.h"

// A new patient with one stored exam; the exam's id. 'deslocamento' moves
// every pressure, so two exams draw different charts.
inline int GravaExameBench(TProgramaTeste& programa, const QString& paciente, int deslocamento = 0)
{
    programa.NovoPaciente(paciente, QStringLiteral("10/10/1960"));
    TPaciente p;
    p.Recupera(int(pDataModule->pSQLClientDataSetPacientes.Campo(QStringLiteral("ID")).ComoInteiro()));
    TExameMRPA e;
    const TDateTime inicio = datahora::CodificaData(2026, 1, 10) + datahora::CodificaHora(10, 0);
    TConfiguracao* cfg = pSolvira->PegaConfiguracao();
    e.AjustaPaciente(&p);
    e.AjustaIdPaciente(p.PegaID());
    e.AjustaResponsavel(cfg->PegaResponsavelPadrao());
    e.AjustaDataExame(inicio);
    e.AjustaProtocolo(cfg->PegaProtocoloPadraoMAPA());
    e.AjustaDataFinalExame(inicio + 2.0);
    e.AjustaHoraInicialMonitorizacao(QStringLiteral("10:15"));
    // As after a recorder's reading.
    e.AjustaStatusExame(2);
    const QByteArray onda(3088, 'w');
    for (int i = 0; i < 576; ++i) {
        const int pas = 110 + deslocamento + (i * 7) % 40, pad = 70 + deslocamento / 2 + (i * 3) % 20;
        e.AdicionaMedida(inicio + i * 5 / 1440.0, pas, pad, 70, (pas + 2 * pad) / 3, pas - pad, false, false, false,
                         true, QString(), QStringLiteral("M"), onda);
    }
    e.Recalcula();
    e.Grava();
    return e.PegaID();
}
