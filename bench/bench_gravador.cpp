// A full reading of a RIVO-04/05 recorder through the dialog's rules, from
// the fake recorder on a pseudo-terminal paced at 9600 baud, into an exam of
// a fresh database, beside what the line and the fixed waits take at the
// least: 5261 bytes x 10 bits / 9600 baud + 4.2 s of waits (show 500 ms,
// open 300, five wake-ups of 500, three pauses of 300) = 9.68 s, run in
// alternation with the read: as many bytes carried at that pace over a
// pseudo-terminal and the waits spent in a timer.
// The second benchmark starts the same reading from "Importar Medidas": the
// exam controller chooses the recorder and runs the dialog's rules, whose
// call-backs open the stored exam, add the readings and end the read.
#include "destinoexameteste.h"
#include "exam/examemrpa.h"
#include "gravadorfalso.h"
#include "recorders/dialogosgravador.h"
#include "recorders/syncmonitormapa.h"
#include "bancobench.h"
#include "intercalado.h"
#include "leiturabench.h"
#include "store/configuracao.h"
#include "store/criabanco.h"
#include "store/datamodule.h"
#include "store/paciente.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/usuario.h"
#include "platform/mensagens.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/selecaotipoexame.h"
#include "store/tipoexame.h"
#include "workflow/controladoresfluxo.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr double kBytesLeitura = 5 * 31 + 3 * 22 + 240 * 21;
constexpr double kMinimoSegundos = kBytesLeitura * 10.0 / 9600.0 + 4.2;

struct TAmbiente {
    QTemporaryDir dir;
    TpDataModule dm;
    std::unique_ptr<TSolvira> solvira;
    TPaciente paciente;
    int idExame = 0;
    TGravadorFalso gravador;

    TAmbiente()
    {
        AbreBancoBench(dir, dm);
        RegistraControladoresConfiguracao();
        RegistraControladoresFluxo();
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
        const TDateTime inicio = datahora::CodificaData(2024, 3, 15) + datahora::CodificaHora(10, 0);
        e.AjustaPaciente(&paciente);
        e.AjustaIdPaciente(paciente.PegaID());
        e.AjustaResponsavel(usuario);
        e.AjustaProtocolo(protocolo);
        e.AjustaDataExame(inicio);
        e.AjustaDataFinalExame(inicio + 1.0);
        // As a new ambulatory exam gets it: the import checks the start hour
        // before it takes the readings.
        e.AjustaTipoExame(ExameMAPA);
        e.AjustaHoraInicialMonitorizacao(QStringLiteral("10:00"));
        e.AjustaStatusExame(1);
        e.Grava();
        idExame = e.PegaID();
        config->AjustaPortaComABPM04(gravador.Porta());
        config->AjustaABPM04Habilitado(true);
        gravador.CarregaImagem(
            TImagemGravador::LeDados(QStringLiteral("exame_24h.txt")).Posicionada(4, paciente.PegaID(), idExame, 2024));
    }
};

TAmbiente* g_amb = nullptr;

// A read takes seconds, of which a first one spends little more on warming.
constexpr int kSemAquecimento = 0;

// The line and the fixed waits of the read, done for real.
void Piso() { LinhaPiso(qint64(kBytesLeitura), 10.0 / 9600.0, 4200); }

void LeituraCompleta(benchmark::State& state)
{
    int medidas = 0;
    std::unique_ptr<TDestinoExameTeste> destino;
    std::unique_ptr<TSyncMonitorMapa> sync;
    Intercala(
        state,
        {.prepara =
             [&] {
                 destino = std::make_unique<TDestinoExameTeste>();
                 sync = std::make_unique<TSyncMonitorMapa>();
                 sync->AjustaDestino(destino.get());
                 sync->AjustaOperacao(TSyncMonitorMapa::ModoLeitura, 0, 0, false, 0, 0, 0, GravadorRIVO04);
             },
         .trabalho =
             [&] {
                 RodaAte(sync.get(), &TSyncMonitorMapa::Mudou, [&] { return sync->PegaFechavel(); },
                         [&] { sync->FormShow(); });
                 if (!sync->PegaOperacaoConcluida())
                     throw TFalhaBench("a leitura falhou: " + sync->Tela().informacao.toStdString());
                 medidas = destino->Exame()->PegaMedidas().PegaQuantidade();
             },
         .arruma =
             [&] {
                 sync.reset();
                 destino.reset();
             }},
        {.trabalho = Piso}, kSemAquecimento);
    state.counters["minimo_s"] = kMinimoSegundos;
    state.counters["medidas"] = medidas;
}

// What the last windowless dialog showed when it failed.
QString g_falhaDialogo;

// The dialog's rules without a window, as the exam controller runs them.
bool DialogoSemJanela(const TOperacaoGravador& op)
{
    TSyncMonitorMapa sync;
    sync.AjustaDestino(op.destino);
    sync.AjustaOperacao(TSyncMonitorMapa::ModoLeitura, 0, 0, false, 0, 0, 0, op.tipoGravador);
    RodaAte(&sync, &TSyncMonitorMapa::Mudou, [&] { return sync.PegaFechavel(); }, [&] { sync.FormShow(); });
    g_falhaDialogo = sync.PegaOperacaoConcluida() ? QString() : sync.Tela().informacao;
    return sync.PegaOperacaoConcluida();
}

void ImportacaoPeloControlador(benchmark::State& state)
{
    RegistraDialogoGravador(GravadorRIVO04, DialogoSemJanela);
    AjustaEscolheTipoExame([](int) { return int(ExameMAPA); });
    // "Substituir as medidas?" and the like: yes.
    AjustaApresentadorMensagem(
        [](const QString&, const QString&, TIconeMensagem, int, int) { return int(BotaoSim); });
    int medidas = 0;
    Intercala(state,
              {.trabalho =
                   [&] {
                       pControladorExame->ImportaMedidas();
                       auto* exame = dynamic_cast<TExameMRPA*>(pControladorPacientesExames->PegaExameAtual());
                       if (!exame || exame->PegaStatusExame() != 2)
                           throw TFalhaBench("a importação falhou: " + g_falhaDialogo.toStdString());
                       medidas = exame->PegaMedidas().PegaQuantidade();
                   },
               // Unsaved, as the read leaves it.
               .arruma = [] { pControladorPacientesExames->LiberaExame(); }},
              {.trabalho = Piso}, kSemAquecimento);
    state.counters["minimo_s"] = kMinimoSegundos;
    state.counters["medidas"] = medidas;
    AjustaApresentadorMensagem({});
    AjustaEscolheTipoExame({});
    RegistraDialogoGravador(GravadorRIVO04, {});
}

} // namespace

BENCHMARK(LeituraCompleta)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(2);
BENCHMARK(ImportacaoPeloControlador)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TAmbiente amb;
    g_amb = &amb;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
