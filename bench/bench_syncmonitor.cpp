// A full download from the home recorder through the dialog's rules: the
// scripted recorder answers a 99-entry block (the largest) at 9600 baud and
// the readings go into an exam of a fresh database. Beside it, what the line
// and the fixed waits take at the least: the bytes answered x 10 / 9600,
// the 300 ms connect poll, 50 ms after each report written, the 500 ms
// import timer and the 50 ms pause before the import.
#include "ambientegravador.h"
#include "bancobench.h"
#include "microlife3ac1pcfalso.h"
#include "recorders/syncmonitor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

TAmbienteGravador* g_amb = nullptr;

void DescargaCompleta(benchmark::State& state)
{
    double total = 0, minimo = 0;
    int descargas = 0, medidas = 0;
    for (auto _ : state) {
        auto gravador = TMicrolifeFalso::Cria();
        TMicrolifeFalso::TComportamento c;
        c.baud = 9600;
        gravador->AjustaComportamento(c);
        gravador->AjustaBloco(
            TMicrolifeFalso::MontaBloco(g_amb->paciente->PegaID(), g_amb->idExame, TMicrolifeFalso::Entradas(99)));
        TDestinoExameTeste destino;
        TSyncMonitor sync(nullptr, gravador->Transporte());
        sync.AjustaDestino(&destino);
        sync.AjustaOperacao(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
        QEventLoop laco;
        QObject::connect(&sync, &TSyncMonitor::Mudou, &laco, [&] {
            if (sync.PegaEncerrado())
                laco.quit();
        });
        QTimer::singleShot(60000, &laco, &QEventLoop::quit);
        QElapsedTimer relogio;
        relogio.start();
        sync.IniciaComunicacao();
        laco.exec();
        const double segundos = relogio.nsecsElapsed() / 1e9;
        state.SetIterationTime(segundos);
        if (!sync.PegaOperacaoConcluida()) {
            state.SkipWithError(qPrintable(QStringLiteral("a descarga falhou: ") + sync.Tela().informacao));
            break;
        }
        const TSyncMonitor::TTempos esperas;
        minimo = gravador->BytesRespondidos() * 10.0 / 9600.0 +
                 (300 + 50 * gravador->Relatorios().size() + esperas.terminaProcessoMs + esperas.antesImportarMs) /
                     1000.0;
        medidas = destino.Exame()->PegaMedidas().PegaQuantidade();
        total += segundos;
        ++descargas;
    }
    state.counters["minimo_s"] = minimo;
    state.counters["razao"] = descargas ? total / descargas / minimo : 0;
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
