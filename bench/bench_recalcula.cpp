// Recalculation of ambulatory and home exams in alternation with a floor
// that makes one pass over the same readings summing their pressures.
#include "intercalado.h"
#include "exam/examemrpa.h"
#include "store/medida.h"
#include "store/solvira.h"

#include <benchmark/benchmark.h>

namespace {

struct TCaso {
    int tipo;
    int minutos;   // interval between readings
    int horas;     // length of the exam
};

// Builds the same exam on each call, since every pressure comes from the reading's index and
// nothing is random.
std::unique_ptr<TExameMRPA> MontaExame(const TCaso& c)
{
    auto e = std::make_unique<TExameMRPA>();
    e->AjustaTipoExame(c.tipo);
    const TDateTime inicio = datahora::CodificaData(2026, 1, 10) + datahora::CodificaHora(10, 0);
    e->AjustaDataExame(inicio);
    // Dates count in days, so 48 hours add 2.0.
    e->AjustaDataFinalExame(inicio + c.horas / 24.0);
    auto periodo = [&](const char* ini, const char* fim, int tipo) {
        auto* p = new TMediaMedidas(e.get());
        p->Inicializa(QStringLiteral("p"), QString::fromLatin1(ini), QString::fromLatin1(fim),
                      {135, 90, 85, 50, 100, 50}, 15, tipo, false);
        e->PegaPeriodos().Adiciona(p);
    };
    periodo("00:00", "23:59", TTipoPeriodo::SemTipo);
    periodo("07:00", "22:59", TTipoPeriodo::Vigilia);
    // This period crosses midnight: its end, 06:59, is earlier on the clock than its start.
    periodo("23:00", "06:59", TTipoPeriodo::Sono);
    // Whole division, so minutos must not be zero. 24 h at 18 min gives 80 readings, the last 23 h
    // 42 min after the start.
    const int n = c.horas * 60 / c.minutos;
    for (int i = 0; i < n; ++i) {
        // Systolic stays within 110 to 149 and diastolic within 70 to 89, so their difference is
        // always positive. Reading 6 gets 112 and 88, a mean of 96 and a difference of 24.
        const int pas = 110 + (i * 7) % 40;
        const int pad = 70 + (i * 3) % 20;
        e->AdicionaMedida(inicio + i * c.minutos / 1440.0, pas, pad, 70, (pas + 2 * pad) / 3, pas - pad, false,
                          false, false, true, QString(), QStringLiteral("M"));
    }
    return e;
}

void Recalcula(benchmark::State& state, TCaso c)
{
    auto e = MontaExame(c);
    // One exam serves all the runs, so it is marked as needing recalculation again ahead of each.
    Intercala(state,
              {.prepara = [&] { e->AjustaPrecisaRecalcular(true); }, .trabalho = [&] { e->Recalcula(); }},
              {.trabalho =
                   [&] {
                       long soma = 0;
                       for (int i = 0; i < e->PegaMedidas().PegaQuantidade(); ++i) {
                           const TMedida* m = e->PegaMedida(i);
                           soma += m->PegaPAS() + m->PegaPAD();
                       }
                       // Without this the compiler could drop the whole loop, as nothing else uses
                       // the sum.
                       benchmark::DoNotOptimize(soma);
                   }});
    state.counters["leituras"] = e->PegaMedidas().PegaQuantidade();
}

const TCaso kMapa24h{ExameMAPA, 18, 24};      // ~80 readings
const TCaso kMapa48h{ExameMAPA, 5, 48};       // 576 readings
const TCaso kMrpa7d{ExameMRPA, 60, 7 * 24};   // a week of home readings

} // namespace

BENCHMARK_CAPTURE(Recalcula, mapa_24h, kMapa24h)->UseManualTime();
BENCHMARK_CAPTURE(Recalcula, mapa_48h_5min, kMapa48h)->UseManualTime();
BENCHMARK_CAPTURE(Recalcula, mrpa_7dias, kMrpa7d)->UseManualTime();

int main(int argc, char** argv)
{
    // Must be alive before the benchmarks run, because they build their exams inside that call.
    TSolvira contexto; // the settings the periods read
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
