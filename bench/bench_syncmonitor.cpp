// A full download from the home recorder through the dialog's rules: the
// scripted recorder answers a 99-entry block (the largest) at 9600 baud and
// the readings go into an exam of a fresh database. Beside it, what the line
// and the fixed waits take at the least: the bytes answered x 10 / 9600,
// the 300 ms connect poll, 50 ms after each report written, the 500 ms
// import timer and the 50 ms pause before the import, done for real in
// alternation with the download: as many bytes carried at that pace over a
// pseudo-terminal and the waits spent in a timer.
#include "ambientegravador.h"
#include "bancobench.h"
#include "intercalado.h"
#include "leiturabench.h"
#include "microlife3ac1pcfalso.h"
#include "recorders/syncmonitor.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

TAmbienteGravador* g_amb = nullptr;

void DescargaCompleta(benchmark::State& state)
{
    int medidas = 0;
    // What the last download answered and waited, for its floor.
    qint64 bytes = 0;
    int esperasMs = 0;
    std::shared_ptr<TMicrolifeFalso> gravador;
    std::unique_ptr<TDestinoExameTeste> destino;
    std::unique_ptr<TSyncMonitor> sync;
    Intercala(
        state,
        {.prepara =
             [&] {
                 gravador = TMicrolifeFalso::Cria();
                 TMicrolifeFalso::TComportamento c;
                 c.baud = 9600;
                 gravador->AjustaComportamento(c);
                 gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(g_amb->paciente->PegaID(), g_amb->idExame,
                                                                    TMicrolifeFalso::Entradas(99)));
                 destino = std::make_unique<TDestinoExameTeste>();
                 sync = std::make_unique<TSyncMonitor>(nullptr, gravador->Transporte());
                 sync->AjustaDestino(destino.get());
                 sync->AjustaOperacao(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
             },
         .trabalho =
             [&] {
                 RodaAte(sync.get(), &TSyncMonitor::Mudou, [&] { return sync->PegaEncerrado(); },
                         [&] { sync->IniciaComunicacao(); });
             },
         .arruma =
             [&] {
                 const bool concluida = sync->PegaOperacaoConcluida();
                 const std::string falha = sync->Tela().informacao.toStdString();
                 if (concluida) {
                     const TSyncMonitor::TTempos esperas;
                     bytes = gravador->BytesRespondidos();
                     esperasMs = 300 + 50 * int(gravador->Relatorios().size()) + esperas.terminaProcessoMs +
                                 esperas.antesImportarMs;
                     medidas = destino->Exame()->PegaMedidas().PegaQuantidade();
                 }
                 sync.reset();
                 destino.reset();
                 gravador.reset();
                 if (!concluida)
                     throw TFalhaBench("a descarga falhou: " + falha);
             }},
        // The line and the fixed waits, done for real (the warming download
        // tells how many bytes and reports).
        {.trabalho = [&] { LinhaPiso(bytes, 10.0 / 9600.0, esperasMs); }});
    state.counters["minimo_s"] = double(bytes) * 10.0 / 9600.0 + esperasMs / 1000.0;
    state.counters["medidas"] = medidas;
}

} // namespace

BENCHMARK(DescargaCompleta)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The database is a copy of one made here.
    QTemporaryDir dir;
    CriaBancoModeloBench(dir);
    TAmbienteGravador amb;
    g_amb = &amb;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
