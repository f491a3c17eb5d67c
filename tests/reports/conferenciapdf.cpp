/*
 * Checks an exported PDF against the exam it was made from. The expected texts are built from the
 * exam's own values, the PDF is turned into plain text by the external pdftotext program, and each
 * expected text is then looked for in it. Both sides must use the same spacing: the PDF's blanks
 * are folded to one, so the expected texts put single blanks between columns. A PDF that yields no
 * text is reported as a failure of its own.
 */
#include "conferenciapdf.h"

#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "exam/mediamedidas.h"
#include "platform/formato.h"
#include "store/paciente.h"

#include <QProcess>

namespace conferencia {

namespace {

QString Numero(double v, const char* mascara) { return formato::FormataNumero(v, QString::fromLatin1(mascara)); }

// The total period is known by its kind, -1, and not by its place in the list. The result still
// belongs to the exam, and is null when no period has that kind.
const TMediaMedidas* PeriodoTotal(const TExameMRPA& e)
{
    for (int i = 0; i < e.PegaPeriodos().PegaQuantidade(); ++i) {
        const auto* m = static_cast<const TMediaMedidas*>(e.PegaPeriodos().PegaItem(i));
        if (m->PegaTipoPeriodo() == -1)
            return m;
    }
    return nullptr;
}

} // namespace

// The texts depend on the exam's class; one that is none of the three classes tested here gives
// the patient's name alone, or an empty list without a patient.
QStringList TextosEsperados(const TExame& exame, const TPartes& partes)
{
    QStringList t;
    if (exame.PegaPaciente())
        t << exame.PegaPaciente()->PegaNome();
    if (const auto* e = dynamic_cast<const TExameMRPA*>(&exame)) {
        const TMediaMedidas* total = PeriodoTotal(*e);
        // Means of PAS, PAD, PAM and FC, then the loads above the limits,
        // side by side in the total period's row.
        if (partes.estatisticas && total)
            t << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(total->PegaMediaPAS())
                     .arg(total->PegaMediaPAD())
                     .arg(total->PegaMediaMAP())
                     .arg(total->PegaMediaFC())
                     .arg(Numero(total->PegaCargaPASAlta(), "0.00"), Numero(total->PegaCargaPADAlta(), "0.00"));
        // In the texts below the last % is followed by no digit, so arg() leaves it as a percent
        // sign.
        const int tipo = e->PegaTipoExame();
        if (partes.descenso && (tipo == 0 || tipo == 20 || tipo == 21))
            t << QStringLiteral("Descenso noturno da PAS: %1%").arg(Numero(e->PegaDescensoPAS(), "0.0"))
              << QStringLiteral("Descenso noturno da PAD: %1%").arg(Numero(e->PegaDescensoPAD(), "0.0"));
    } else if (const auto* itb = dynamic_cast<const TExameITB*>(&exame)) {
        t << QStringLiteral("ITB direito: %1").arg(Numero(itb->PegaITBDireito(), "0.00"))
          << QStringLiteral("ITB esquerdo: %1").arg(Numero(itb->PegaITBEsquerdo(), "0.00"));
    } else if (const auto* afr = dynamic_cast<const TExameAFR*>(&exame)) {
        t << QStringLiteral("%1 mg/dL").arg(Numero(afr->PegaCreatinina(), "0.00"))
          << QStringLiteral("%1 mL/min").arg(Numero(afr->PegaResultadoCockroft(), "0.0"))
          << QStringLiteral("%1 mL/min/1,73 m²").arg(Numero(afr->PegaResultadoMDRD(), "0.0"))
          << QStringLiteral("%1 mL/min").arg(Numero(afr->PegaResultadoSanaka(), "0.0"));
    }
    return t;
}

// An empty result covers every failure: the program not found, no end within 60 seconds, a crash
// or a non-zero exit code. The last "-" sends the text to standard output instead of a file.
QString TextoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    // simplified() also turns line breaks into blanks, so a text that runs over two lines can
    // still be found.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

QStringList FaltamNoPdf(const QString& pdf, const TExame& exame, const TPartes& partes)
{
    const QString texto = TextoDoPdf(pdf);
    // Without this check a failed reading would list every text as missing and hide the real
    // cause.
    if (texto.isEmpty())
        return {QStringLiteral("pdftotext não leu texto algum de %1").arg(pdf)};
    QStringList faltam;
    for (const QString& esperado : TextosEsperados(exame, partes))
        if (!texto.contains(esperado))
            faltam << QStringLiteral("falta \"%1\"").arg(esperado);
    return faltam;
}

} // namespace conferencia
