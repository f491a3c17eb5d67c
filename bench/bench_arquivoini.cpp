// Reading a connection file with many keys: the time grows with the file's
// size, not with its square. In alternation with its floor: the file read
// and its lines looked through for the key.
#include "intercalado.h"
#include "platform/arquivoini.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void LeArquivoIni(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("DBC.INI"));
    QByteArray conteudo("[DataBase]\r\nTipo=Local\r\n");
    for (int i = 0; i < state.range(0); ++i)
        conteudo += "Chave" + QByteArray::number(i) + "=valor\r\n";
    conteudo += "Local=DB/Pressoria.GDB\r\n";
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    f.close();
    Intercala(state,
              {.trabalho =
                   [&] {
                       TArquivoIni ini(caminho);
                       benchmark::DoNotOptimize(ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Local")));
                   }},
              {.trabalho =
                   [&] {
                       // The file read and its lines looked through for the key.
                       QFile arquivo(caminho);
                       arquivo.open(QIODevice::ReadOnly);
                       const QByteArray dados = arquivo.readAll();
                       QByteArray valor;
                       for (const QByteArray& linha : dados.split('\n'))
                           if (linha.startsWith("Local="))
                               valor = linha.mid(6).trimmed();
                       benchmark::DoNotOptimize(valor.data());
                   }});
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LeArquivoIni)
    ->RangeMultiplier(10)
    ->Range(100, 30000)
    ->Complexity()
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
