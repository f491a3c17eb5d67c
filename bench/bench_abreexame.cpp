// Opening a stored 48-hour exam (576 readings with their waves) from the
// exams grid of the program as main() assembles it, every page in place,
// until the exam's pages hold its values (AbreExame), and until the window
// has also painted what the opening put on screen (AbreExameEPinta), each
// in alternation with its floor: loading the same exam alone (Recupera).
// The opening with the window painted is meant to stay within twice the
// load.
#include "bancobench.h"
#include "examegravadobench.h"
#include "intercalado.h"

#include "store/datamodule.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TAmbiente {
    TProgramaTeste programa;
    int idExame = 0;

    TAmbiente()
    {
        programa.mensagens.RespostaPadrao(BotaoNao);
        idExame = GravaExameBench(programa, QStringLiteral("Paciente de teste"));
    }

    // The register with the exam selected in its grid.
    void Seleciona()
    {
        if (programa.janela->EstadoTela() != 5)
            programa.Clica("pBotaoPacientes");
        pDataModule->pSQLClientDataSetPacientesAfterScroll();
        TModeloConsulta& exames = pDataModule->pSQLClientDataSetExames;
        exames.Localiza(QStringLiteral("ID"), idExame);
        programa.Cadastro()->pGridExames->setCurrentIndex(exames.index(exames.PegaLinhaAtual(), 0));
    }

    // "Editar Exame"; false when the pages were not filled.
    bool Abre()
    {
        programa.Cadastro()->pBotaoEditarExame->click();
        return pControladorExame->Exame && !programa.Dados()->pEditDataInicial->text().trimmed().isEmpty();
    }

    void Fecha() { programa.Clica("pBotaoFecharExame"); }
};

TAmbiente* g_amb = nullptr;

void Abertura(benchmark::State& estado, bool pinta)
{
    std::unique_ptr<TExameMRPA> lido;
    Intercala(estado,
              {.prepara = [] { g_amb->Seleciona(); },
               .trabalho =
                   [pinta] {
                       if (!g_amb->Abre())
                           throw TFalhaBench("as páginas ficaram vazias");
                       if (pinta)
                           g_amb->programa.janela->repaint();
                   },
               .arruma = [] { g_amb->Fecha(); }},
              {.prepara = [&] { lido = std::make_unique<TExameMRPA>(); },
               .trabalho =
                   [&] {
                       lido->Recupera(g_amb->idExame);
                       benchmark::DoNotOptimize(lido->PegaTotalMedidas());
                   },
               .arruma = [&] { lido.reset(); }});
}

void AbreExame(benchmark::State& estado) { Abertura(estado, false); }
void AbreExameEPinta(benchmark::State& estado) { Abertura(estado, true); }

} // namespace

BENCHMARK(AbreExame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(AbreExameEPinta)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The database is a copy of one made here.
    QTemporaryDir dir;
    CriaBancoModeloBench(dir);
    {
        TAmbiente amb;
        amb.programa.janela->resize(1024, 768);
        g_amb = &amb;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_amb = nullptr;
    }
    return 0;
}
