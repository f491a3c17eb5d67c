// Opening a stored 48-hour exam (576 readings) from the exams grid until the
// exam data page holds its values (the page is built but never painted),
// beside loading the same exam alone. The two figures of one run are meant
// to stay within a factor of 2.
#include "bancobench.h"
#include "exam/examemrpa.h"
#include "settings/controladorconfiguracao.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/controladorlogin.h"
#include "store/configuracao.h"
#include "store/paciente.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "workflow/controladoresfluxo.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/janelasfluxo.h"
#include "moldurabench.h"
#include "workflow/ui/paginadadosexame.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The main window as the controllers see it: the real exam data page.
struct TJanelaBench : TJanelaFluxo {
    TMolduraBench moldura;
    TPaginaDadosExame dados{moldura};
    int estado = 0;
    int EstadoTela() const override { return estado; }
    void AjustaEstadoTela(int e) override { estado = e; }
    void AjustaLegendaJanela(const QString&) override {}
    void AjustaLegendaPainelExame(const QString&) override {}
    bool PegaTelemedicinaCentral() const override { return false; }
    bool PegaTelemedicinaRemota() const override { return false; }
    void AjustaTimerPopupResumo(bool) override {}
    void MostraAba(const QString&, bool) override {}
    void MostraGrafico(int) override {}
    void ProcessaEventos() override {}
    void FechaLaudo(int) override {}
    void VerificaEnviosTelemedicina() override {}
    TTelaFluxo* Tela(const QString& nome) const override
    {
        return nome == QLatin1String(paginas::DadosExame) ? const_cast<TPaginaDadosExame*>(&dados) : nullptr;
    }
};

struct TAmbiente {
    QTemporaryDir dir;
    TpDataModule dm;
    std::unique_ptr<TSolvira> solvira;
    std::unique_ptr<TJanelaBench> janela;
    int idExame = 0;

    TAmbiente()
    {
        AbreBancoBench(dir, dm);
        RegistraControladoresConfiguracao();
        RegistraControladoresFluxo();
        solvira = std::make_unique<TSolvira>();
        pControladorConfiguracao->CarregaConfiguracao();
        pControladorDeLogin->IniciaSessao();
        janela = std::make_unique<TJanelaBench>();
        pJanelaFluxo = janela.get();

        TPaciente paciente;
        paciente.AjustaNome(QStringLiteral("Paciente de teste"));
        paciente.AjustaSexo(QStringLiteral("F"));
        paciente.Grava();
        TExameMRPA e;
        const TDateTime inicio = datahora::CodificaData(2026, 1, 10) + datahora::CodificaHora(10, 0);
        e.AjustaPaciente(&paciente);
        e.AjustaIdPaciente(paciente.PegaID());
        e.AjustaResponsavel(solvira->PegaConfiguracao()->PegaResponsavelPadrao());
        e.AjustaDataExame(inicio);
        e.AjustaProtocolo(solvira->PegaConfiguracao()->PegaProtocoloPadraoMAPA());
        e.AjustaDataFinalExame(inicio + 2.0);
        const QByteArray onda(3088, 'w');
        for (int i = 0; i < 576; ++i) {
            const int pas = 110 + (i * 7) % 40, pad = 70 + (i * 3) % 20;
            e.AdicionaMedida(inicio + i * 5 / 1440.0, pas, pad, 70, (pas + 2 * pad) / 3, pas - pad, false, false,
                             false, true, QString(), QStringLiteral("M"), onda);
        }
        e.Recalcula();
        e.Grava();
        idExame = e.PegaID();
        dm.AbreDataSets();
        dm.pSQLClientDataSetPacientes.Localiza(QStringLiteral("ID"), paciente.PegaID());
        dm.pSQLClientDataSetPacientesAfterScroll();
    }
    ~TAmbiente()
    {
        pJanelaFluxo = nullptr;
        solvira.reset();
    }
};

TAmbiente* g_amb = nullptr;

void AbreExameSelecionado(benchmark::State& estado)
{
    for (auto _ : estado) {
        pControladorPacientesExames->AbreExameSelecionado();
        if (g_amb->janela->dados.pEditDataInicial->text().isEmpty())
            estado.SkipWithError("a página ficou vazia");
        estado.PauseTiming();
        pControladorPacientesExames->LiberaExame();
        estado.ResumeTiming();
    }
}

void RecuperaExame(benchmark::State& estado)
{
    for (auto _ : estado) {
        TExameMRPA e;
        e.Recupera(g_amb->idExame);
        benchmark::DoNotOptimize(e.PegaTotalMedidas());
    }
}

} // namespace

BENCHMARK(AbreExameSelecionado)->Unit(benchmark::kMillisecond);
BENCHMARK(RecuperaExame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TAmbiente amb;
    g_amb = &amb;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_amb = nullptr;
    return 0;
}
