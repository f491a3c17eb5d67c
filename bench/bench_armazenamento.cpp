// Saving and loading a 48-hour exam (576 readings with waveforms, period
// statistics, hourly means), each in alternation with its floor: the very
// rows the save wrote (the exam's and its children's) inserted again in one
// transaction through the same database layer, and read back with the same
// selects. The save's goal: at most 1.5 times its floor.
#include "bancobench.h"
#include "intercalado.h"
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
#include <numeric>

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

// Rows of one table as a save left them.
struct TLinhas {
    QString tabela;
    QStringList colunas;
    std::vector<std::vector<QVariant>> linhas;
};

const char* const kFilhos[] = {"MEDIDAS", "ESTATISTICAS", "MEDIAHORARIA"};

// The rows the save of exam 'id' wrote: its own and its children's.
std::vector<TLinhas> LinhasDoExame(int id)
{
    std::vector<TLinhas> r;
    auto le = [&](const QString& tabela, const QString& sql) {
        db::TConsulta q(g_amb->dm.pSQLConnection, sql);
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Abre();
        TLinhas l{tabela, q.Colunas(), {}};
        for (; !q.Eof(); q.Proximo()) {
            std::vector<QVariant> v;
            for (int c = 0; c < l.colunas.size(); ++c)
                v.push_back(q.Campo(c).Valor());
            l.linhas.push_back(std::move(v));
        }
        r.push_back(std::move(l));
    };
    le(QStringLiteral("EXAMES"), QStringLiteral("SELECT * FROM EXAMES WHERE ID = :ID"));
    for (const char* t : kFilhos)
        le(QString::fromLatin1(t), QStringLiteral("SELECT * FROM %1 WHERE IDEXAME = :ID").arg(QLatin1String(t)));
    return r;
}

// Identifiers of the floor's rows, far above the counter's: counted for the
// whole run, so that a repetition never inserts a key an earlier one used.
int g_ultimoIdPiso = 100000000;

// The same rows inserted again under new identifiers, in one transaction
// through the same database layer; answers the new exam's identifier.
int InsereLinhas(const std::vector<TLinhas>& tabelas)
{
    db::TConexao& c = g_amb->dm.pSQLConnection;
    const int idExame = ++g_ultimoIdPiso;
    c.IniciaTransacao();
    for (const TLinhas& t : tabelas) {
        QStringList parametros;
        for (const QString& col : t.colunas)
            parametros << u':' + col;
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(t.tabela, t.colunas.join(QStringLiteral(", ")),
                                     parametros.join(QStringLiteral(", ")));
        for (const std::vector<QVariant>& linha : t.linhas) {
            db::TConsulta q(c, sql);
            for (int k = 0; k < t.colunas.size(); ++k)
                q.Param(t.colunas[k]).AjustaValor(linha[size_t(k)]);
            const bool exame = t.tabela == QStringLiteral("EXAMES");
            q.Param(QStringLiteral("ID")).AjustaInteiro(exame ? idExame : ++g_ultimoIdPiso);
            if (!exame)
                q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(idExame);
            q.Executa();
        }
    }
    c.Confirma();
    return idExame;
}

// The exam's rows read back as the load reads them, in one transaction.
void LeLinhas(int id)
{
    db::TConexao& c = g_amb->dm.pSQLConnection;
    c.IniciaTransacao();
    int linhas = 0;
    for (const char* sql : {"SELECT * FROM EXAMES WHERE ID = :ID",
                            "SELECT * FROM MEDIDAS WHERE IDEXAME = :ID ORDER BY DATAHORA",
                            "SELECT * FROM ESTATISTICAS WHERE IDEXAME = :ID ORDER BY ID",
                            "SELECT * FROM MEDIAHORARIA WHERE IDEXAME = :ID"}) {
        db::TConsulta q(c, QString::fromLatin1(sql));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Abre();
        linhas += q.Quantidade();
    }
    c.Confirma();
    benchmark::DoNotOptimize(linhas);
}

// A new exam saved, beside its rows inserted again.
void GravaExame(benchmark::State& state)
{
    auto primeiro = g_amb->Exame();
    primeiro->Grava();
    const std::vector<TLinhas> linhas = LinhasDoExame(primeiro->PegaID());
    std::unique_ptr<TExameMRPA> e;
    Intercala(state,
              {.prepara = [&] { e = g_amb->Exame(); }, .trabalho = [&] { e->Grava(); }, .arruma = [&] { e.reset(); }},
              {.trabalho = [&] { InsereLinhas(linhas); }});
    state.counters["linhas"] = double(std::accumulate(linhas.begin(), linhas.end(), size_t(0),
                                                      [](size_t n, const TLinhas& t) { return n + t.linhas.size(); }));
}

// A stored exam loaded, beside its rows read back.
void CarregaExame(benchmark::State& state)
{
    auto e = g_amb->Exame();
    e->Grava();
    const int id = e->PegaID();
    std::unique_ptr<TExameMRPA> l;
    Intercala(state,
              {.prepara = [&] { l = std::make_unique<TExameMRPA>(); },
               .trabalho = [&] { l->Recupera(id); },
               .arruma = [&] { l.reset(); }},
              {.trabalho = [&] { LeLinhas(id); }});
}

} // namespace

BENCHMARK(GravaExame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CarregaExame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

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
