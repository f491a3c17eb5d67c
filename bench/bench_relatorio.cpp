// The full PDF report of a stored 576-reading ambulatory exam made through
// the report controller (datasets opened, template loaded, paper, variables
// and texts filled, every chart picture drawn period by period, pages laid
// out, PDF written), beside the engine alone laying out and writing the
// same template with the rows, variables and pictures already in place.
// Compare the two times of one run.
#include "bancobench.h"
#include "exam/examemrpa.h"
#include "platform/datahora.h"
#include "platform/report/exportacao.h"
#include "reports/controladorrelatorio.h"
#include "settings/controladorconfiguracao.h"
#include "settings/controladoresconfiguracao.h"
#include "store/configuracao.h"
#include "store/paciente.h"
#include "store/perfil.h"
#include "store/usuario.h"
#include "store/solvira.h"
#include "workflow/controladoresfluxo.h"
#include "workflow/controladorexame.h"
#include "workflow/graficosexame.h"
#include "workflow/ui/graficosrelatoriopagina.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

struct TCenario {
    QTemporaryDir dir;
    TpDataModule dm;
    std::unique_ptr<TSolvira> solvira;
    TPaciente paciente;
    TUsuario medico;
    TExameMRPA exame;
    TOpcoesRelatorio opcoes;
    QString pdf;
    // The charts of the open exam with their period list, as the charts
    // page holds them.
    TGraficosExame graficos;
    QComboBox periodos;
    std::unique_ptr<TGraficosRelatorioPagina> pagina;

    TCenario()
    {
        qputenv("PUBLIC", QFile::encodeName(dir.filePath(QStringLiteral("publico"))));
        AbreBancoBench(dir, dm);
        RegistraControladoresConfiguracao();
        RegistraControladoresFluxo();
        RegistraControladorRelatorio();
        solvira = std::make_unique<TSolvira>();
        pControladorConfiguracao->CarregaConfiguracao();
        paciente.AjustaNome(QStringLiteral("Paciente de Bancada"));
        paciente.AjustaSexo(QStringLiteral("F"));
        paciente.AjustaDataNascimento(datahora::CodificaData(1960, 1, 1));
        paciente.Grava();
        const TDateTime inicio = datahora::CodificaData(2026, 3, 10) + datahora::CodificaHora(8, 0);
        medico.AjustaNome(QStringLiteral("Dra. Bancada"));
        medico.AjustaIdent(QStringLiteral("bancada"));
        medico.AjustaPerfil(pSolvira->PegaConfiguracao()->Perfis.Item<TPerfilDeUsuario>(0));
        medico.Grava();
        exame.AjustaPaciente(&paciente);
        exame.AjustaIdPaciente(paciente.PegaID());
        exame.AjustaResponsavel(&medico);
        exame.AjustaDataExame(inicio);
        exame.AjustaProtocolo(pSolvira->PegaConfiguracao()->PegaProtocoloPorId(2));
        exame.AjustaTipoExame(0);
        const TDateTime passo = 2.5 / (24.0 * 60.0);
        for (int i = 0; i < 576; ++i) {
            const TDateTime t = inicio + i * passo;
            const double hora = std::fmod((t - std::floor(t)) * 24.0, 24.0);
            const bool sono = hora >= 23.0 || hora < 6.0;
            const int pas = (sono ? 108 : 132) + (i * 7) % 11, pad = (sono ? 66 : 84) + (i * 5) % 7;
            exame.AdicionaMedida(t, pas, pad, 60 + i % 15, (pas + 2 * pad) / 3, pas - pad, false, false, false, true,
                                 QString(), QStringLiteral("M"));
        }
        exame.AjustaDataFinalExame(inicio + 576 * passo);
        exame.AjustaPrecisaRecalcular(true);
        exame.Recalcula();
        exame.Grava();
        pSolvira->AjustaExameAtual(&exame);
        pControladorExame->Exame = &exame;
        graficos.AjustaConfiguracao(pSolvira->PegaConfiguracao());
        graficos.AjustaCarregaExameAnterior([](const TExameMRPA&) { return nullptr; });
        graficos.AjustaExame(&exame);
        for (int i = 0; i < exame.PegaPeriodos().PegaQuantidade(); ++i)
            periodos.addItem(exame.PegaPeriodo(i)->PegaNome());
        graficos.MostraGraficos(0);
        pagina = std::make_unique<TGraficosRelatorioPagina>(
            [this] { return &periodos; }, [this]() -> TGraficosExame& { return graficos; },
            [this] { graficos.MostraGraficos(periodos.currentIndex()); });
        pControladorRelatorio->AjustaGraficos(pagina.get());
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
    }
    ~TCenario()
    {
        pControladorRelatorio->AjustaGraficos(nullptr);
        pControladorExame->Exame = nullptr;
        pSolvira->AjustaExameAtual(nullptr);
        pOpcoesRelatorio = nullptr;
    }
};

TCenario& Cenario()
{
    static TCenario c;
    return c;
}

void BM_RelatorioPeloControlador(benchmark::State& state)
{
    TCenario& c = Cenario();
    for (auto _ : state)
        pControladorRelatorio->Visualiza(false);
    state.counters["bytes"] = double(QFileInfo(c.pdf).size());
}
BENCHMARK(BM_RelatorioPeloControlador)->Unit(benchmark::kMillisecond);

void BM_RelatorioSoOMotor(benchmark::State& state)
{
    TCenario& c = Cenario();
    // Rows open and the template filled once, as the controller leaves it.
    pDataModule->SelecionaDadosRelatorio(c.paciente.PegaID(), c.exame.PegaID(), 0, 0);
    pDataModule->LigaConjuntosRelatorio(pControladorRelatorio->pFastReport);
    pControladorRelatorio->UmaPagina = false;
    pControladorRelatorio->MontaRelatorio(nullptr);
    const TRelatorio& r = pControladorRelatorio->pFastReport;
    for (auto _ : state)
        exportacao::Pdf(r.Prepara(), c.pdf);
    pDataModule->SelecionaDadosRelatorio(0, 0, 0, 1);
    state.counters["bytes"] = double(QFileInfo(c.pdf).size());
}
BENCHMARK(BM_RelatorioSoOMotor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
