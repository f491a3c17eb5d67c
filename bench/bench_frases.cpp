// Importing a phrase archive of 10,000 records (100 groups) into an empty
// library, in alternation with its floor: the same rows (groups and
// phrases, with the same rich text) inserted in one transaction through the
// same database layer. The import's goal: at most twice the floor.
#include "bancobench.h"
#include "intercalado.h"
#include "platform/vltzip.h"
#include "shell/trocafrases.h"
#include "store/indicefrases.h"

#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds a phrase archive on disk, then times its import against direct inserts of the same
// records into the same table. main creates the environment and points g_amb at it before running
// the benchmark, which reaches the database, archive and records only through that pointer. Both
// sides empty the table first, so neither meets rows left by the other.
constexpr int kRegistros = 10000;
constexpr int kGrupos = 100;

const QByteArray kTexto = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs20 "
                          "Press\\'e3o arterial dentro dos limites da normalidade.\\par\r\n}";

struct TAmbiente {
    QTemporaryDir dir;
    TpDataModule dm;
    QString arquivo;
    QList<TRegistroFrase> registros;

    TAmbiente()
    {
        AbreBancoBench(dir, dm);
        const QString pasta = dir.filePath(QStringLiteral("frases"));
        QDir().mkpath(pasta);
        for (int i = 0; i < kRegistros; ++i) {
            // For i = 205 this gives group 5, class 1 and number 206, the number that also names
            // the phrase's file. As 100 is a multiple of 4, the phrases of one group share one
            // class.
            registros.append({QStringLiteral("Grupo %1").arg(i % kGrupos), QStringLiteral("Frase número %1").arg(i),
                              i % 4, i + 1});
            QFile f(pasta + u'/' + frases::NomeArquivoFrase(i + 1));
            f.open(QIODevice::WriteOnly);
            f.write(kTexto);
        }
        // The index goes into the folder before it is compressed, or the archive would lack it.
        // The phrase files are already closed, because each QFile ends with its loop pass.
        frases::GravaCabecalho(pasta + u'/' + frases::NomeIndice(), registros);
        arquivo = dir.filePath(QStringLiteral("Frases.FLP"));
        TVLTZip().CompactarDiretorio(pasta, arquivo);
    }

    void Esvazia()
    {
        db::TConsulta(dm.pSQLConnection, QStringLiteral("DELETE FROM FRASES")).Executa();
    }
};

TAmbiente* g_amb = nullptr;

void ImportaFrases(benchmark::State& state)
{
    const QString sql = QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO, CLASSIFICACAO) "
                                       "VALUES (:ID, 1, :IDGRUPO, :TITULO, :TEXTO, :CLASSIFICACAO)");
    Intercala(state,
              {.prepara = [] { g_amb->Esvazia(); },
               .trabalho =
                   [] {
                       TTrocaFrases troca(g_amb->dm);
                       // A failed import throws, so its time cannot pass for a fast one.
                       if (!troca.ImportaFrases(g_amb->arquivo))
                           throw TFalhaBench(troca.PegaErro().toStdString());
                   }},
              {.prepara = [] { g_amb->Esvazia(); },
               .trabalho =
                   [&] {
                       db::TConexao& c = g_amb->dm.pSQLConnection;
                       db::TTransacao t(c);
                       int id = 0;
                       // Inserts one row and returns its ID, which for a group becomes the IDGRUPO
                       // of its phrases. The first record makes group row 1 and phrase row 2; the
                       // one at index 100 finds that group again and becomes row 201 with IDGRUPO
                       // 1. Counting restarts at 1 on each run, which works because the table was
                       // emptied.
                       auto insere = [&](int idGrupo, const QString& titulo, const QByteArray& texto,
                                         int classificacao) {
                           db::TConsulta q(c, sql, &t);
                           q.Param(QStringLiteral("ID")).AjustaInteiro(++id);
                           q.Param(QStringLiteral("IDGRUPO")).AjustaInteiro(idGrupo);
                           q.Param(QStringLiteral("TITULO")).AjustaTexto(titulo);
                           q.Param(QStringLiteral("TEXTO")).AjustaBytes(texto);
                           q.Param(QStringLiteral("CLASSIFICACAO")).AjustaInteiro(classificacao);
                           q.Executa();
                           return id;
                       };
                       QHash<QString, int> grupos;
                       for (const TRegistroFrase& r : std::as_const(g_amb->registros)) {
                           // A title not yet seen gives 0, which no row uses because IDs start at
                           // 1.
                           int grupo = grupos.value(r.TituloGrupo);
                           if (!grupo)
                               grupos.insert(r.TituloGrupo, grupo = insere(-1, r.TituloGrupo, "0", r.Classificacao));
                           insere(grupo, r.TituloFrase, kTexto, r.Classificacao);
                       }
                       t.Confirma();
                   }});
}

} // namespace

BENCHMARK(ImportaFrases)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TAmbiente amb;
    g_amb = &amb;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
