// Loading report templates: many bands side by side, and sub-reports nested
// as deep as a template may nest them. The time grows with the file's size.
#include "platform/report/relatorio.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString Escreve(const QTemporaryDir& dir, const QByteArray& xml)
{
    const QString caminho = dir.filePath(QStringLiteral("modelo.Rel"));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(xml);
    return caminho;
}

void CarregaBandasLadoALado(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray xml("<relatorio versao='1'><pagina nome='P'>");
    for (int i = 0; i < state.range(0); ++i)
        xml += "<banda nome='B" + QByteArray::number(i) + "'><memo nome='M" + QByteArray::number(i) +
               "'>texto</memo></banda>";
    xml += "</pagina></relatorio>";
    const QString caminho = Escreve(dir, xml);
    for (auto _ : state) {
        TRelatorio r;
        r.CarregaArquivo(caminho);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CarregaBandasLadoALado)->RangeMultiplier(4)->Range(256, 16384)->Complexity()->Unit(benchmark::kMillisecond);

void CarregaSubRelatoriosAninhados(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray abre, fecha;
    for (int i = 0; i < state.range(0); ++i) {
        const QByteArray n = QByteArray::number(i);
        abre += "<banda nome='B" + n + "'><subrelatorio nome='S" + n + "'>";
        fecha.prepend("</subrelatorio></banda>");
    }
    const QString caminho =
        Escreve(dir, "<relatorio versao='1'><pagina nome='P'>" + abre + fecha + "</pagina></relatorio>");
    for (auto _ : state) {
        TRelatorio r;
        r.CarregaArquivo(caminho);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CarregaSubRelatoriosAninhados)->DenseRange(8, 32, 8)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
