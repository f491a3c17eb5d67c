// A full reading of a KD5093 recorder through the dialog's rules, from the
// fake recorder on a pseudo-terminal paced at 57600 baud (11 bits a
// character), into an exam of a fresh database: identification, the 32 KB
// data block and four wave blocks, beside what the line and the fixed waits
// take at the least: (1 + 8 + 50 + 8 + 32768 + 4 x 8192) bytes x 11 / 57600
// (the wake byte at 9600 counted as at 57600, 1 ms less) + 1150 ms of the
// wake-up + 1001 ms of its one-byte read + 500 ms of the start timer, run
// in alternation with the read: as many bytes carried at that pace over a
// pseudo-terminal and the waits spent in a timer.
#include "bancobench.h"
#include "intercalado.h"
#include "leiturabench.h"
#include "destinoexameteste.h"
#include "exam/examemrpa.h"
#include "kd5093falso.h"
#include "kd5093imagem.h"
#include "recorders/kd5093.h"
#include "recorders/kd5093syncmonitor.h"
#include "store/configuracao.h"
#include "store/medida.h"
#include "store/paciente.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/usuario.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr double kBytes = 1 + 8 + 50 + 8 + 32768 + 4 * 8192;
constexpr double kMinimoSegundos = kBytes * 11.0 / 57600.0 + 1.150 + 1.001 + 0.500;

struct TAmbiente {
    QTemporaryDir dir;
    TpDataModule dm;
    std::unique_ptr<TSolvira> solvira;
    TPaciente paciente;
    int idExame = 0;
    TKD5093Falso kd;

    TAmbiente()
    {
        // The import's log goes to the benchmark's own folder.
        qputenv("PUBLIC", QFile::encodeName(dir.path()));
        AbreBancoBench(dir, dm);
        solvira = std::make_unique<TSolvira>();
        TConfiguracao* config = solvira->PegaConfiguracao();
        auto* protocolo = new TProtocoloMRPA;
        protocolo->Recupera(2);
        config->Protocolos.Adiciona(protocolo);
        auto* usuario = new TUsuario;
        usuario->AjustaNome(QStringLiteral("Bench"));
        usuario->Grava();
        config->Usuarios.Adiciona(usuario);
        paciente.AjustaNome(QStringLiteral("Paciente de teste"));
        paciente.AjustaSexo(QStringLiteral("F"));
        paciente.Grava();
        TExameMRPA e;
        e.AjustaPaciente(&paciente);
        e.AjustaIdPaciente(paciente.PegaID());
        e.AjustaResponsavel(usuario);
        e.AjustaProtocolo(protocolo);
        e.AjustaDataExame(datahora::CodificaData(2024, 3, 15) + datahora::CodificaHora(10, 0));
        e.AjustaDataFinalExame(e.PegaDataExame() + 1.0);
        e.Grava();
        idExame = e.PegaID();
        config->AjustaPortaComKD5093(kd.Porta());
        config->AjustaLerOndas(true);
        kd.CarregaImagem(
            TImagemKD5093::LeDados(QStringLiteral("kd5093_bench.txt")).ComIdentificacao(paciente.PegaID(), idExame));
    }
};

void LeituraKD5093(benchmark::State& state)
{
    int medidas = 0, ondas = 0;
    std::unique_ptr<TDestinoExameTeste> destino;
    std::unique_ptr<TSyncMonitorKD5093> sync;
    Intercala(
        state,
        {.prepara =
             [&] {
                 destino = std::make_unique<TDestinoExameTeste>();
                 sync = std::make_unique<TSyncMonitorKD5093>();
                 // A longer gap between bytes keeps a busy machine (the fake's
                 // thread held back) from ending a block early; every read the
                 // figure counts ends at its last byte, so the time is the same.
                 TKD5093::TPrazos prazos;
                 prazos.intervaloLeituraMs = 1500;
                 sync->pGravador->AjustaPrazos(prazos);
                 sync->AjustaDestino(destino.get());
                 sync->LerGravador();
             },
         .trabalho =
             [&] {
                 RodaAte(sync.get(), &TSyncMonitorKD5093::Mudou, [&] { return sync->PegaFechavel(); },
                         [&] { sync->FormShow(); });
             },
         .arruma =
             [&] {
                 sync->FormCloseQuery();
                 const bool concluida = sync->PegaOperacaoConcluida();
                 const std::string falha = sync->Tela().informacao.toStdString();
                 if (concluida) {
                     medidas = destino->Exame()->PegaMedidas().PegaQuantidade();
                     ondas = 0;
                     for (int i = 0; i < medidas; ++i)
                         ondas += destino->Exame()->PegaMedida(i)->PegaFormaDeOnda() ? 1 : 0;
                 }
                 sync.reset();
                 destino.reset();
                 if (!concluida)
                     throw TFalhaBench("a leitura falhou: " + falha);
             }},
        // The line and the fixed waits of the read, done for real.
        {.trabalho = [] { LinhaPiso(qint64(kBytes), 11.0 / 57600.0, 1150 + 1001 + 500); }},
        // A read takes seconds, of which a first one spends little more on warming.
        0);
    state.counters["minimo_s"] = kMinimoSegundos;
    state.counters["medidas"] = medidas;
    state.counters["ondas"] = ondas;
}

} // namespace

BENCHMARK(LeituraKD5093)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TAmbiente amb;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
