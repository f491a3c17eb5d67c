/*
 * Builds sample exams in memory from fixed dates and formulas, so the same arguments give the same
 * readings. An exam starts with a patient, its dates and a total period; waking and sleep periods
 * come next, then the readings, and the recalculation last, once they are all in. The picture
 * programs also use the reading and recalculation steps on an exam already open.
 */
#include "exameamostra.h"

#include "store/medida.h"

#include <cmath>

namespace amostra {

TDateTime Em(int dia, int hora, int minuto)
{
    // Days are added as whole numbers, so dia may run past the month: 32 gives 1 January 2027.
    return datahora::CodificaData(2026, 12, 1) + (dia - 1) + datahora::CodificaHora(hora, minuto);
}

namespace {
TMediaMedidas* Periodo(TExameMRPA& e, const QString& nome, const QString& inicio, const QString& fim, int tipo,
                       int maiorPAS, int menorPAS, int maiorPAD, int menorPAD)
{
    auto* p = new TMediaMedidas(&e);
    p->Inicializa(nome, inicio, fim, TLimites{maiorPAS, menorPAS, maiorPAD, menorPAD, 100, 50}, 15, tipo, false);
    e.PegaPeriodos().Adiciona(p);
    return p;
}
}

TExameAmostra Exame(int tipo, TDateTime inicio, TDateTime fim)
{
    TExameAmostra a;
    a.paciente = std::make_unique<TPaciente>();
    a.paciente->AjustaNome(QStringLiteral("Maria Souza"));
    a.paciente->AjustaSexo(QStringLiteral("F"));
    a.paciente->AjustaDataNascimento(datahora::CodificaData(1960, 5, 1));
    a.exame = std::make_unique<TExameMRPA>();
    a.exame->AjustaTipoExame(tipo);
    // The exam gets a bare pointer, so the patient travels in the same returned structure; moving
    // that leaves the patient's address unchanged.
    a.exame->AjustaPaciente(a.paciente.get());
    a.exame->AjustaDataExame(inicio);
    a.exame->AjustaDataFinalExame(fim);
    Periodo(*a.exame, QStringLiteral("Período Total"), QStringLiteral("00:00"), QStringLiteral("23:59"), -1, 130, 90,
            80, 50);
    return a;
}

void PeriodosVigiliaSono(TExameMRPA& e)
{
    Periodo(e, QStringLiteral("Período de Vigília"), QStringLiteral("07:00"), QStringLiteral("22:59"), 0, 135, 90, 85,
            50);
    Periodo(e, QStringLiteral("Período de Sono"), QStringLiteral("23:00"), QStringLiteral("06:59"), 1, 120, 80, 70,
            40);
}

TMedida* Leitura(TExameMRPA& e, TDateTime t, int pas, int pad, int fc, int estatisticas)
{
    const int pp = pas - pad;
    // Integer division drops the fraction: 120 over 80 gives 280 / 3 = 93.
    const int map = (pas + 2 * pad) / 3;
    // A negative estatisticas lets validity and the exam's dates decide; 0 keeps the reading out
    // of the statistics and a positive value forces it in.
    const bool conta = estatisticas >= 0
                           ? estatisticas != 0
                           : !TExameMRPA::EhMedidaInvalida(pas, pad, pp, QString()) && e.EstaDentroDoExame(t);
    e.AdicionaMedida(t, pas, pad, fc, map, pp, false, false, false, conta, QString(), QStringLiteral("M"));
    // Looks the reading up by its exact time; if two share it, the first in the list is returned.
    for (int i = 0; i < e.PegaMedidas().PegaQuantidade(); ++i)
        if (e.PegaMedida(i)->PegaDataHora() == t)
            return e.PegaMedida(i);
    return nullptr;
}

void Recalcula(TExameMRPA& e)
{
    e.AjustaPrecisaRecalcular(true);
    e.Recalcula();
}

TExameAmostra ExameMAPA(int n, int segundos)
{
    const TDateTime inicio = Em(10, 10, 0);
    const TDateTime passo = segundos / 86400.0;
    // The :: picks the exam kind, which this function's own name hides. The end is the last
    // reading's time: 80 readings 1080 s apart end 23 h 42 min after the start.
    TExameAmostra a = Exame(::ExameMAPA, inicio, inicio + (n - 1) * passo);
    PeriodosVigiliaSono(*a);
    for (int i = 0; i < n; ++i) {
        const TDateTime t = inicio + i * passo;
        const double hora = (t - std::floor(t)) * 24;
        // Lower at night, a morning rise, and a little ripple.
        const double dia = std::cos((hora - 15) / 24 * 2 * M_PI);
        // Peaks near 15:00 and dips near 03:00, staying within 97 to 147.
        const int pas = int(122 + 16 * dia + 9 * std::sin(i * 1.7));
        const int pad = int(76 + 10 * dia + 6 * std::sin(i * 2.3 + 1));
        const int fc = int(72 + 10 * dia + 5 * std::sin(i * 0.9));
        TMedida* m = Leitura(*a, t, pas, pad, fc);
        // Readings 17, 58, 99 and so on become failures outside the statistics; 17 readings or
        // fewer have none.
        if (i % 41 == 17)
            a->AlteraMedida(m, t, pas, pad, fc, m->PegaMAP(), m->PegaPP(), false, false, false, false,
                            QStringLiteral("Falha"));
    }
    Recalcula(*a);
    return a;
}

TExameAmostra ExameMRPA(int dias, int porDia)
{
    TExameAmostra a = Exame(::ExameMRPA, Em(10, 0, 0), Em(10 + dias - 1, 23, 59));
    PeriodosVigiliaSono(*a);
    for (int d = 0; d < dias; ++d)
        for (int k = 0; k < porDia; ++k) {
            // Numbering runs on across days, so the mornings differ. Six a day fall from 08:00 to
            // 10:30; more than 32 would pass midnight.
            const int i = d * porDia + k;
            Leitura(*a, Em(10 + d, 8, 0) + k * 30 / 1440.0, 128 + int(10 * std::sin(i * 1.3)),
                    82 + int(7 * std::sin(i * 0.7)), 70 + int(6 * std::sin(i * 0.5)));
        }
    Recalcula(*a);
    return a;
}

}
