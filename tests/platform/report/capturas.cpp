// Renders the first sheet of every template to PNG and grabs the preview
// window, for a person to look at: capturas_relatorio <pasta de saída>.
#include "amostras.h"
#include "platform/report/exportacao.h"
#include "platform/report/modelosrelatorio.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"
#include "platform/report/visualizador.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

// Saves every sheet as PNG and every document as PDF, then opens the preview of the main template
// and grabs it from timers. An exception on the way is printed and gives exit code 1.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(saida);
    try {
        for (const QString& arquivo : modelos::Todos()) {
            // A fresh report for each template, so no dataset, variable or text carries over from
            // the one before.
            TRelatorio r;
            r.Carrega(modelos::PastaPadrao(), arquivo);
            amostras::Preenche(r);
            const TDocumentoPronto doc = r.Prepara();
            for (size_t i = 0; i < doc.paginas.size(); ++i)
                pintor::ImagemFolha(doc.paginas[i], 110).save(
                    QStringLiteral("%1/%2-%3.png").arg(saida, QFileInfo(arquivo).baseName()).arg(i + 1));
            exportacao::Pdf(doc, QStringLiteral("%1/%2.pdf").arg(saida, QFileInfo(arquivo).baseName()));
        }
        // Declared in this scope so that it lives until exec returns, for as long as the preview
        // is on screen.
        TRelatorio r;
        r.Carrega(modelos::PastaPadrao(), modelos::kPrincipal);
        amostras::Preenche(r);
        TJanelaVisualizacao* janela = MostraRelatorio(r);
        janela->resize(1000, 800);
        // The grab waits for the event loop, which has to run before the window is laid out and
        // painted.
        QTimer::singleShot(500, janela, [&] {
            janela->grab().save(saida + QStringLiteral("/visualizacao-1.png"));
            // The argument counts from 0 and the file names from 1, so page 2 is saved as
            // visualizacao-3. The second timer gives the new page time to be drawn.
            janela->MostraPagina(2);
            QTimer::singleShot(300, janela, [&] {
                janela->grab().save(saida + QStringLiteral("/visualizacao-3.png"));
                app.quit();
            });
        });
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
