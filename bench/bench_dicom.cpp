// Sending a report's three JPEG pages (288 dpi A4) to a DICOM store: our
// conversion and send, and our send of the ready objects, each in
// alternation with its floor: DCMTK's storescu proposing JPEG Baseline (-xy)
// with the same objects, all to the same storescp +xa on loopback.
#include "exchange/dicom/vltdcm.h"
#include "intercalado.h"
#include "servidoresdicom.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times two ways of sending DICOM objects against an external command that sends the same pages.
// The first benchmark starts from the JPEG files, the second from objects converted beforehand.
// Both take their files and the receiving server from one environment, built on the first call of
// Ambiente, which must come after main has created the application because the pages are drawn
// with fonts. Limpa is handed to both sides of each pair to delete what the server received.
constexpr int kPaginas = 3;

struct TAmbiente {
    QTemporaryDir pasta;
    std::unique_ptr<TArmazenamentoTeste> servidor;
    QStringList paginas;
    QStringList objetos;
    dicom::TAtributosDicom atributos;

    TAmbiente()
    {
        servidor = std::make_unique<TArmazenamentoTeste>();
        for (int i = 1; i <= kPaginas; ++i) {
            // a report page: text lines and a chart-like block
            QImage img(2381, 3368, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
            for (int linha = 0; linha < 60; ++linha)
                p.drawText(150, 200 + linha * 50, QStringLiteral("Linha %1 do laudo de MAPA: 128/84 mmHg, FC 72 bpm").arg(linha));
            // Bars stand on y = 3300 and are 6 pixels wide in steps of 8. At x = 8 the height is
            // 56, so the bar starts at 3244; at x = 400 the remainder is 0 and the bar is empty.
            for (int x = 0; x < 2000; x += 8)
                p.fillRect(190 + x, 3300 - (x * 7 % 400), 6, (x * 7 % 400), QColor(30, 90, 200));
            p.end();
            const QString arquivo = pasta.filePath(QStringLiteral("laudo.%1.jpg").arg(i));
            img.save(arquivo, "JPG", 90);
            paginas << arquivo;
        }
        atributos.nomePaciente = QStringLiteral("CONCEIÇÃO^MARIA");
        atributos.idPaciente = QStringLiteral("P002");
        atributos.studyInstanceUID = QStringLiteral("1.2.826.0.1.3680043.10.543.102");
        atributos.dataEstudo = atributos.dataConteudo = QStringLiteral("20240316");
        atributos.horaEstudo = atributos.horaConteudo = QStringLiteral("140000");
        // Pages are numbered from 1, and each later one is given the object made just before it:
        // page 2 receives that of page 1. The conditional keeps last() from being called while the
        // list is still empty.
        for (int i = 0; i < kPaginas; ++i)
            objetos << dicom::vltDcmJpg2Dcm(paginas.at(i), atributos, i + 1, i > 0, i > 0 ? objetos.last() : QString(),
                                            QStringLiteral("1.2.826.0.1.3680043.10.543"));
    }
    // The port is read from the running server, and the titles are the ones Storescu passes, so
    // both sides address the same receiver.
    dicom::TServidorDicom Servidor() const
    {
        return {QStringLiteral("127.0.0.1"), servidor->Porta(), QStringLiteral("PRESSORIA"), servidor->Ae()};
    }
    void LimpaRecebidos()
    {
        for (const QString& r : servidor->Recebidos())
            QFile::remove(r);
    }
};

TAmbiente& Ambiente()
{
    static TAmbiente a;
    return a;
}

// The floor: DCMTK's own storescu sending the ready objects.
void Storescu()
{
    TAmbiente& a = Ambiente();
    QProcess p;
    p.start(QStringLiteral("storescu"), QStringList{QStringLiteral("-xy"), QStringLiteral("-aet"),
                                                    QStringLiteral("PRESSORIA"), QStringLiteral("-aec"),
                                                    a.servidor->Ae(), QStringLiteral("127.0.0.1"),
                                                    QString::number(a.servidor->Porta())}
                                            + a.objetos);
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        throw TFalhaBench("storescu falhou");
}

void Limpa() { Ambiente().LimpaRecebidos(); }

void BM_ConverteEEnviaPaginas(benchmark::State& state)
{
    // Getting the environment here builds it before Intercala starts, which keeps the drawing and
    // the first conversion out of the measured work.
    TAmbiente& a = Ambiente();
    Intercala(state,
              {.trabalho =
                   [&] {
                       QStringList dcm;
                       dicom::EnviaArquivosRelatorio(a.paginas, false, a.atributos,
                                                     QStringLiteral("1.2.826.0.1.3680043.10.543"), a.Servidor(), dcm);
                   },
               .arruma = Limpa},
              {.trabalho = Storescu, .arruma = Limpa});
}
BENCHMARK(BM_ConverteEEnviaPaginas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EnviaObjetos(benchmark::State& state)
{
    TAmbiente& a = Ambiente();
    Intercala(state, {.trabalho = [&] { dicom::vltDcmSendFile(a.objetos, a.Servidor()); }, .arruma = Limpa},
              {.trabalho = Storescu, .arruma = Limpa});
}
BENCHMARK(BM_EnviaObjetos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object exists, since Qt picks its platform plugin while
    // constructing it; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the pages
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
