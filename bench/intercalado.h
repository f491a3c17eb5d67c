#pragma once
// A path and its floor measured in alternation: each repetition runs one of
// each, the order swapped every repetition, so a change of the machine's load
// lands on both and their ratio holds. Use it with UseManualTime(): the
// benchmark's own time is the path's; the counters give both means and the
// ratio.
//
//   void Abre(benchmark::State& s)
//   {
//       Intercala(s, {.trabalho = [] { AbreOExame(); }},
//                    {.trabalho = [] { SoCarrega(); }});
//   }
//   BENCHMARK(Abre)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
//
// Counters: caminho_ms and piso_ms (means of the wall time), razao (total
// path over total floor) and razao_mediana (the median of the repetitions'
// own ratios, which a burst of load on one repetition does not move).
// A side that fails throws; the benchmark then stops with that message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A failure inside a side, with its message.
struct TFalhaBench : std::exception {
    std::string mensagem;
    explicit TFalhaBench(std::string m) : mensagem(std::move(m)) {}
    const char* what() const noexcept override { return mensagem.c_str(); }
};

struct TLadoBench {
    // Untimed, before each repetition of this side (a fresh object, a
    // selection, an emptied table).
    std::function<void()> prepara = {};
    // The timed work.
    std::function<void()> trabalho = {};
    // Untimed, after each repetition (closing what the work opened).
    std::function<void()> arruma = {};
};

// Seconds of wall time of one repetition of a side.
inline double MedeLadoBench(const TLadoBench& lado)
{
    if (lado.prepara)
        lado.prepara();
    const auto inicio = std::chrono::steady_clock::now();
    lado.trabalho();
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    if (lado.arruma)
        lado.arruma();
    return segundos;
}

// 'aquecimentos' untimed repetitions of each side first (fonts, caches, the
// database's pages), so the first timed one is not charged for them.
inline void Intercala(benchmark::State& state, const TLadoBench& caminho, const TLadoBench& piso,
                      int aquecimentos = 1)
{
    std::vector<double> tempoCaminho, tempoPiso;
    try {
        for (int i = 0; i < aquecimentos; ++i) {
            MedeLadoBench(caminho);
            MedeLadoBench(piso);
        }
        bool caminhoPrimeiro = true;
        for (auto _ : state) {
            double c = 0, p = 0;
            if (caminhoPrimeiro) {
                c = MedeLadoBench(caminho);
                p = MedeLadoBench(piso);
            } else {
                p = MedeLadoBench(piso);
                c = MedeLadoBench(caminho);
            }
            caminhoPrimeiro = !caminhoPrimeiro;
            state.SetIterationTime(c);
            tempoCaminho.push_back(c);
            tempoPiso.push_back(p);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (tempoCaminho.empty())
        return;
    double somaCaminho = 0, somaPiso = 0;
    std::vector<double> razoes;
    for (size_t i = 0; i < tempoCaminho.size(); ++i) {
        somaCaminho += tempoCaminho[i];
        somaPiso += tempoPiso[i];
        razoes.push_back(tempoPiso[i] > 0 ? tempoCaminho[i] / tempoPiso[i] : 0);
    }
    std::sort(razoes.begin(), razoes.end());
    const size_t n = razoes.size();
    const double mediana = n % 2 ? razoes[n / 2] : (razoes[n / 2 - 1] + razoes[n / 2]) / 2;
    state.counters["caminho_ms"] = somaCaminho / double(n) * 1000;
    state.counters["piso_ms"] = somaPiso / double(n) * 1000;
    state.counters["razao"] = somaPiso > 0 ? somaCaminho / somaPiso : 0;
    state.counters["razao_mediana"] = mediana;
}
