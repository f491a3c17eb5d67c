// The full PDF report of a stored 576-reading ambulatory exam made through
// the report controller of the assembled program (datasets opened, template
// loaded, paper, variables and texts filled, every chart picture drawn from
// the program's charts page period by period, pages laid out, PDF written),
// in alternation with its floor: the engine alone laying out and writing
// the same template with the rows, variables and pictures already in place.
// The goal: at most twice the floor.
#include "intercalado.h"
#include "programateste.h"

#include "exam/examemrpa.h"
#include "platform/datahora.h"
#include "platform/report/exportacao.h"
#include "reports/controladorrelatorio.h"
#include "reports/graficosrelatorio.h"
#include "store/configuracao.h"
#include "store/criabanco.h"
#include "store/paciente.h"
#include "store/solvira.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

struct TCenario {
    TProgramaTeste programa;
    TOpcoesRelatorio opcoes;
    QTemporaryDir dir;
    QString pdf;
    int idPaciente = 0, idExame = 0;

    TCenario()
    {
        // The exam stored as a recorder download leaves it, then opened in
        // the program as a user opens it (its charts drawn on the charts page).
        TPaciente paciente;
        paciente.AjustaNome(QStringLiteral("Paciente de Bancada"));
        paciente.AjustaSexo(QStringLiteral("F"));
        paciente.AjustaDataNascimento(datahora::CodificaData(1960, 1, 1));
        paciente.Grava();
        const TDateTime inicio = datahora::CodificaData(2026, 3, 10) + datahora::CodificaHora(8, 0);
        {
            TExameMRPA exame;
            exame.AjustaPaciente(&paciente);
            exame.AjustaIdPaciente(paciente.PegaID());
            exame.AjustaResponsavel(pSolvira->PegaUsuarioAtual());
            exame.AjustaDataExame(inicio);
            exame.AjustaProtocolo(pSolvira->PegaConfiguracao()->PegaProtocoloPorId(2));
            exame.AjustaTipoExame(0);
            exame.AjustaStatusExame(2);
            const TDateTime passo = 2.5 / (24.0 * 60.0);
            for (int i = 0; i < 576; ++i) {
                const TDateTime t = inicio + i * passo;
                const double hora = std::fmod((t - std::floor(t)) * 24.0, 24.0);
                const bool sono = hora >= 23.0 || hora < 6.0;
                const int pas = (sono ? 108 : 132) + (i * 7) % 11, pad = (sono ? 66 : 84) + (i * 5) % 7;
                exame.AdicionaMedida(t, pas, pad, 60 + i % 15, (pas + 2 * pad) / 3, pas - pad, false, false, false,
                                     true, QString(), QStringLiteral("M"));
            }
            exame.AjustaDataFinalExame(inicio + 576 * passo);
            exame.AjustaPrecisaRecalcular(true);
            exame.Recalcula();
            exame.Grava();
            idExame = exame.PegaID();
        }
        idPaciente = paciente.PegaID();
        if (!pControladorPacientesExames->AbreExamePorId(idExame))
            qFatal("o exame de bancada não abriu");

        pOpcoesRelatorio = &opcoes;
        pControladorRelatorio->AjustaPapelImpressora([] { return std::optional<QPageSize::PageSizeId>(QPageSize::A4); });
        pControladorRelatorio->AjustaOpcoesRelatorio();
        // Every chart part, for the total and for each period.
        for (TEstadoCaixa* c : {&opcoes.pCheckBoxImprimeTendenciasTotal, &opcoes.pCheckBoxImprimeTendenciasTotalEPeriodos,
                                &opcoes.pCheckBoxImprimeCorrelacaoTotal, &opcoes.pCheckBoxImprimeCorrelacaoTotalEPeriodos,
                                &opcoes.pCheckBoxImprimeHistogramasTotal, &opcoes.pCheckBoxImprimeHistogramasTotalEPeriodos,
                                &opcoes.pCheckBoxImprimeCargasPressoricasTotal,
                                &opcoes.pCheckBoxImprimeCargasPressoricasTotalEPeriodos, &opcoes.pCheckBoxMediaHoraria,
                                &opcoes.pCheckBoxEvolucao, &opcoes.pCheckBoxIARA})
            c->marcada = true;
        pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
        TJanelasRelatorio janelas;
        janelas.Visualiza = [this](const TRelatorio& r, const TPadroesExportacao&) {
            exportacao::Pdf(r.Prepara(), pdf);
        };
        pControladorRelatorio->AjustaJanelas(janelas);
        if (!pControladorRelatorio->Graficos() || pControladorRelatorio->Graficos()->QuantidadePeriodos() < 2)
            qFatal("a página de gráficos do programa não tem os períodos do exame");
    }
    ~TCenario() { pOpcoesRelatorio = nullptr; }
};

// Made in main(), between the application and the benchmarks.
TCenario* g_cenario = nullptr;
TCenario& Cenario() { return *g_cenario; }

void BM_RelatorioPeloControlador(benchmark::State& state)
{
    TCenario& c = Cenario();
    Intercala(state, {.trabalho = [] { pControladorRelatorio->Visualiza(false); }},
              {// Rows open and the template filled, pictures drawn, as the
               // controller leaves it.
               .prepara =
                   [&] {
                       pDataModule->SelecionaDadosRelatorio(c.idPaciente, c.idExame, 0, 0);
                       pDataModule->LigaConjuntosRelatorio(pControladorRelatorio->pFastReport);
                       pControladorRelatorio->UmaPagina = false;
                       pControladorRelatorio->MontaRelatorio(nullptr);
                   },
               .trabalho = [&] { exportacao::Pdf(pControladorRelatorio->pFastReport.Prepara(), c.pdf); },
               .arruma = [] { pDataModule->SelecionaDadosRelatorio(0, 0, 0, 1); }});
    state.counters["bytes"] = double(QFileInfo(c.pdf).size());
}
BENCHMARK(BM_RelatorioPeloControlador)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program starts on a copy of a fresh database, as in the tests.
    QTemporaryDir modelo;
    if (qEnvironmentVariableIsEmpty("PRESSORIA_TEMPLATE_DB")) {
        qputenv("FIREBIRD_LOCK", QFile::encodeName(modelo.filePath(QStringLiteral("lock"))));
        QDir().mkpath(modelo.filePath(QStringLiteral("lock")));
        const QString banco = modelo.filePath(QStringLiteral("Pressoria.GDB"));
        CriaBancoPadrao(banco, QStringLiteral(PRESSORIA_RECURSOS));
        qputenv("PRESSORIA_TEMPLATE_DB", QFile::encodeName(banco));
    }
    benchmark::Initialize(&argc, argv);
    {
        TCenario cenario;
        g_cenario = &cenario;
        benchmark::RunSpecifiedBenchmarks();
        g_cenario = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
