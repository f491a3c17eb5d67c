// Saving and loading a 48-hour exam (576 readings with waveforms, period
// statistics, hourly means) beside a baseline that inserts and selects the
// same reading rows in one transaction through the same database layer.
#include "bancobench.h"
#include "store/configuracao.h"
#include "store/criabanco.h"
#include "store/datamodule.h"
#include "exam/examemrpa.h"
#include "store/medida.h"
#include "store/paciente.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/usuario.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TAmbiente {
    QTemporaryDir dir;
    TpDataModule dm;
    std::unique_ptr<TSolvira> solvira;
    TPaciente paciente;
    TUsuario* usuario = nullptr;

    TAmbiente()
    {
        AbreBancoBench(dir, dm);
        solvira = std::make_unique<TSolvira>();
        auto* protocolo = new TProtocoloMRPA;
        protocolo->Recupera(2);
        solvira->PegaConfiguracao()->Protocolos.Adiciona(protocolo);
        usuario = new TUsuario;
        usuario->AjustaNome(QStringLiteral("Bench"));
        usuario->Grava();
        solvira->PegaConfiguracao()->Usuarios.Adiciona(usuario);
        paciente.AjustaNome(QStringLiteral("Paciente de teste"));
        paciente.AjustaSexo(QStringLiteral("F"));
        paciente.Grava();
    }

    std::unique_ptr<TExameMRPA> Exame()
    {
        auto e = std::make_unique<TExameMRPA>();
        const TDateTime inicio = datahora::CodificaData(2026, 1, 10) + datahora::CodificaHora(10, 0);
        e->AjustaPaciente(&paciente);
        e->AjustaResponsavel(usuario);
        e->AjustaDataExame(inicio);
        e->AjustaProtocolo(solvira->PegaConfiguracao()->PegaProtocoloPorId(2));
        e->AjustaDataFinalExame(inicio + 2.0);
        const QByteArray onda(3088, 'w');
        for (int i = 0; i < 576; ++i) {
            const int pas = 110 + (i * 7) % 40, pad = 70 + (i * 3) % 20;
            e->AdicionaMedida(inicio + i * 5 / 1440.0, pas, pad, 70, (pas + 2 * pad) / 3, pas - pad, false, false,
                              false, true, QString(), QStringLiteral("M"), onda);
        }
        e->Recalcula();
        return e;
    }
};

TAmbiente* g_amb = nullptr;

// Identifiers of the baseline's rows: counted for the whole run, so that a
// repetition never inserts a key an earlier one used.
int g_ultimaMedidaBase = 10000000;
int g_ultimoExameBase = 900000;

// One exam's worth of readings inserted in one transaction; answers the
// exam identifier they carry.
int GravaLoteBase(const QByteArray& onda)
{
    const int idExame = ++g_ultimoExameBase;
    db::TConexao& c = g_amb->dm.pSQLConnection;
    c.IniciaTransacao();
    for (int i = 0; i < 576; ++i) {
        db::TConsulta q(c, QStringLiteral("INSERT INTO MEDIDAS (ID, IDEXAME, DATAHORA, PAS, PAD, MAP, PP, FC, MAM, "
                                          "CONSULTORIO, ARRITMIA, ESTATISTICAS, OBS, TIPO, FORMADEONDA) VALUES "
                                          "(:ID, :IDEXAME, :DATAHORA, 120, 80, 93, 40, 70, 0, 0, 0, 1, '', 'M', :ONDA)"));
        q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(idExame);
        q.Param(QStringLiteral("ID")).AjustaInteiro(++g_ultimaMedidaBase);
        q.Param(QStringLiteral("DATAHORA")).AjustaDataHora(40000 + i / 288.0);
        q.Param(QStringLiteral("ONDA")).AjustaBytes(onda);
        q.Executa();
    }
    c.Confirma();
    return idExame;
}

void GravaExame(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto e = g_amb->Exame();
        state.ResumeTiming();
        e->Grava();
    }
}

void CarregaExame(benchmark::State& state)
{
    auto e = g_amb->Exame();
    e->Grava();
    for (auto _ : state) {
        TExameMRPA l;
        l.Recupera(e->PegaID());
        benchmark::DoNotOptimize(l.PegaMedidas().PegaQuantidade());
    }
}

void BaseGravaMedidas(benchmark::State& state)
{
    const QByteArray onda(3088, 'w');
    for (auto _ : state)
        GravaLoteBase(onda);
}

void BaseCarregaMedidas(benchmark::State& state)
{
    const int idExame = GravaLoteBase(QByteArray(3088, 'w'));
    for (auto _ : state) {
        db::TConsulta q(g_amb->dm.pSQLConnection,
                        QStringLiteral("SELECT * FROM MEDIDAS WHERE IDEXAME=:IDEXAME ORDER BY DATAHORA"));
        q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(idExame);
        q.Abre();
        benchmark::DoNotOptimize(q.Quantidade());
    }
}

} // namespace

BENCHMARK(GravaExame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BaseGravaMedidas)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CarregaExame)->Unit(benchmark::kMillisecond);
BENCHMARK(BaseCarregaMedidas)->Unit(benchmark::kMillisecond);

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
