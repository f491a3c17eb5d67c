// Loading report templates: many bands side by side, and sub-reports nested
// as deep as a template may nest them. The time grows with the file's size.
// In alternation with its floor: the same XML read through, building nothing.
#include "intercalado.h"
#include "platform/report/relatorio.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

namespace {

// The floor of a load: the same file read and every token of its XML gone
// through, building nothing.
void LeXml(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&f);
    int elementos = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            elementos += int(xml.attributes().size()) + 1;
    benchmark::DoNotOptimize(elementos);
}

void Carrega(benchmark::State& state, const QString& caminho)
{
    Intercala(state,
              {.trabalho =
                   [&] {
                       TRelatorio r;
                       r.CarregaArquivo(caminho);
                   }},
              {.trabalho = [&] { LeXml(caminho); }});
    state.SetComplexityN(state.range(0));
}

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
    Carrega(state, Escreve(dir, xml));
}
BENCHMARK(CarregaBandasLadoALado)
    ->RangeMultiplier(4)
    ->Range(256, 16384)
    ->Complexity()
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void CarregaSubRelatoriosAninhados(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray abre, fecha;
    for (int i = 0; i < state.range(0); ++i) {
        const QByteArray n = QByteArray::number(i);
        abre += "<banda nome='B" + n + "'><subrelatorio nome='S" + n + "'>";
        fecha.prepend("</subrelatorio></banda>");
    }
    Carrega(state, Escreve(dir, "<relatorio versao='1'><pagina nome='P'>" + abre + fecha + "</pagina></relatorio>"));
}
BENCHMARK(CarregaSubRelatoriosAninhados)
    ->DenseRange(8, 32, 8)
    ->Complexity()
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
