/*
 * Computes the renal filtration estimates and stage from the exam's own values. CalculaRFG works
 * in local variables and stores everything at the end, so a missing patient, which raises while
 * the age is read, leaves the earlier results untouched.
 */
#include "exam/exameafr.h"

#include "platform/formato.h"
#include "store/paciente.h"
#include "exam/variaveis.h"

#include <cmath>

TExameAFR::TExameAFR() : TExameComum(this, ExameAFR) {}

int TExameAFR::ClassificaMDRD(double mdrd)
{
    // Written as a negation so that NaN also gets stage 0.
    if (!(mdrd > 0))
        return 0;
    // Rounding comes before the limits: 89.96 counts as 90.0 and is stage 1, 89.94 as 89.9 and is
    // stage 2.
    const double v = formato::Arredonda(mdrd, 1);
    if (v >= 90)
        return 1;
    if (v >= 60)
        return 2;
    if (v >= 30)
        return 3;
    if (v >= 15)
        return 4;
    return 5;
}

void TExameAFR::CalculaRFG()
{
    const double cr = m_creatinina;
    const double peso = PegaPeso();
    const double albumina = m_albumina;
    const bool masculino = PegaPaciente() && PegaPaciente()->PegaSexo() == QLatin1String("M");
    double mdrd = 0, cockroft = 0, sanaka = 0;
    if (cr > 0) {
        const int idade = PegaIdadePaciente();
        const double fatorSexo = masculino ? 1.0 : 0.742;
        // an unanswered race (-1) takes the factor too
        const double fatorRaca = m_raca != 0 ? 1.21 : 1.0;
        // An age of 0 would make the negative power infinite.
        if (idade > 0)
            mdrd = 180.0 * fatorSexo * std::pow(cr, -1.154) * std::pow(double(idade), -0.203) * fatorRaca;
        if (peso > 0)
            cockroft = peso * (140.0 - idade) * (masculino ? 1.0 : 0.85) / (72.0 * cr);
        if (peso > 0 && albumina > 0)
            sanaka = peso * (masculino ? 19.0 * albumina + 32.0 : 13.0 * albumina + 29.0) / (100.0 * cr);
    }
    AjustaResultadoMDRD(float(mdrd));
    // The stage is read from the stored rate, so the rate must be set first.
    AjustaClassificacaoMDRD(ClassificaMDRD(m_resultadoMDRD));
    AjustaResultadoCockroft(float(cockroft));
    AjustaResultadoSanaka(float(sanaka));
}

QString TExameAFR::PegaValorVariavel(const QString& marcador) { return variaveis::ValorAFR(*this, marcador); }

void TExameAFR::MontaListaVariaveis() { m_variaveis = variaveis::ListaAFR(); }
