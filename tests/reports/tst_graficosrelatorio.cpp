// The chart pictures of the report over the real chart layer and sample
// exams, the periods switched through the charts' period combo: one band
// copy per further period with its captions, vertical labels on the
// histograms alone, the hourly pies and their legend, the hatched look and
// its way back, and templates that lack what a step looks for.
#include "../workflow/moldurafalsa.h"
#include "amostras.h"
#include "apoio.h"
#include "exameamostra.h"
#include "fontesteste.h"
#include "platform/chart/desenhografico.h"
#include "platform/report/exportacao.h"
#include "platform/report/fontes.h"
#include "platform/report/pintor.h"
#include "platform/report/modelosrelatorio.h"
#include "reports/controladorrelatorio.h"
#include "reports/opcoesrelatorio.h"
#include "store/solvira.h"
#include "workflow/graficosexame.h"
#include "workflow/ui/graficosrelatoriopagina.h"
#include "workflow/ui/paginagraficos.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using TPasso = void (TControladorRelatorio::*)(bool, bool);

namespace {

// The four parts with bands, by their column value in the tables.
constexpr int Tendencias = 0, Correlacao = 1, Histogramas = 2, Distribuicao = 3;
const TPasso kPassos[] = {&TControladorRelatorio::InsereGraficosTendencia,
                          &TControladorRelatorio::InsereGraficoCorrelacao,
                          &TControladorRelatorio::InsereGraficosHistograma,
                          &TControladorRelatorio::InsereGraficosDistribuicao};

// The picture as it prints, at its own size.
QImage Imagem(const QPicture& desenho, QSize tamanho)
{
    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.drawPicture(0, 0, desenho);
    return imagem;
}

QImage ImagemDoGraficoComAngulo(const TGrafico& grafico, QSize tamanho, int angulo)
{
    TGrafico copia;
    TOpcoesCopiaGrafico o;
    o.tamanhoFixo = true;
    CopiaGrafico(grafico, copia, tamanho.height(), tamanho.width(), o);
    copia.eixoInferior.anguloRotulos = angulo;
    return Imagem(FiguraDoGrafico(copia, tamanho, fontesrelatorio::FamiliaLevada(QStringLiteral("Arial"))), tamanho);
}

} // namespace

class TstGraficosRelatorio : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TSolvira> m_solvira;
    std::unique_ptr<TGraficosExame> m_graficos;
    std::unique_ptr<QComboBox> m_combo;
    std::unique_ptr<TGraficosRelatorioPagina> m_paginas;
    std::unique_ptr<TControladorRelatorio> m_ctl;
    amostra::TExameAmostra m_exame;
    int m_trocas = 0;  // period switches of the charts

    TRelatorio& R() { return m_ctl->pFastReport; }

    // The exam open on screen as the exam controller leaves it: charts for
    // the total period, its periods in the combo.
    void Abre(amostra::TExameAmostra exame)
    {
        m_exame = std::move(exame);
        m_graficos->AjustaExame(m_exame.exame.get());
        pSolvira->AjustaExameAtual(m_exame.exame.get());
        m_combo->clear();
        for (int i = 0; i < m_exame->PegaPeriodos().PegaQuantidade(); ++i)
            m_combo->addItem(m_exame->PegaPeriodo(i)->PegaNome());
        m_combo->setCurrentIndex(0);
        m_graficos->MostraGraficos(0);
    }
    // Every chart step of a full report, total and per period, in the
    // build's order.
    void TodosOsGraficos()
    {
        m_ctl->AjustaGraficosHachurados(true);
        for (TPasso passo : kPassos)
            (m_ctl.get()->*passo)(true, true);
        m_ctl->InsereGraficosMediaHoraria();
        m_ctl->InsereGraficosMediaHoraria();
        m_ctl->InsereGraficoIARA();
        m_ctl->InsereGraficoEvolucao();
        m_ctl->AjustaGraficosHachurados(false);
    }
    // An ambulatory exam over 'dias' calendar days with a reading every
    // half hour, with awake and sleep periods.
    static amostra::TExameAmostra ExameDeDias(int dias)
    {
        return amostra::ExameMAPA(dias * 48 - 22, 1800);
    }

private slots:
    void initTestCase() { PULA_SEM_FACES_DA_CONFIGURACAO(); }
    void init()
    {
        m_solvira = std::make_unique<TSolvira>();
        m_graficos = std::make_unique<TGraficosExame>();
        m_graficos->AjustaConfiguracao(m_solvira->PegaConfiguracao());
        m_graficos->AjustaCarregaExameAnterior([](const TExameMRPA&) { return nullptr; });
        m_combo = std::make_unique<QComboBox>();
        m_paginas = std::make_unique<TGraficosRelatorioPagina>(
            [this] { return m_combo.get(); }, [this]() -> TGraficosExame& { return *m_graficos; },
            [this] {
                ++m_trocas;
                m_graficos->MostraGraficos(m_combo->currentIndex());
            });
        m_ctl = std::make_unique<TControladorRelatorio>();
        m_ctl->AjustaGraficos(m_paginas.get());
        R().Carrega(modelos::PastaPadrao(), modelos::kPrincipal);
        Abre(amostra::ExameMAPA());
    }
    void cleanup()
    {
        pOpcoesRelatorio = nullptr;
        pSolvira->AjustaExameAtual(nullptr);
        m_ctl.reset();
        m_paginas.reset();
        m_graficos.reset();
        m_exame = {};
        m_solvira.reset();
    }

    void copiasPorPeriodo_data()
    {
        QTest::addColumn<int>("passo");
        QTest::addColumn<QString>("variavel");
        QTest::addColumn<QString>("banda");
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("figuras");
        QTest::newRow("trends") << Tendencias << "pCheckTendencias"
                                << "MDTendencias" << "MDTendencia" << "pLabelGraficoTendencias"
                                << "Gráfico de Tendências: " << 2;
        QTest::newRow("correlation") << Correlacao << "pCheckCorrelacao"
                                     << "MDCorrelacao" << "MDCorrelacao" << "pLabelGraficoCorrelacao"
                                     << "Gráfico de Correlação: " << 1;
        QTest::newRow("histograms") << Histogramas << "pCheckHistogramas"
                                    << "MDHistogramas" << "MDHistograma" << "pLabelGraficoHistograma"
                                    << "Gráfico de Histograma: " << 3;
        QTest::newRow("distribution") << Distribuicao
                                      << "pCheckCargasPressoricas" << "MDCargasPressoricas" << "MDCargaPressorica"
                                      << "pLabelGraficoCargaPressorica" << "Gráfico de Distribuição Percentual: " << 3;
    }
    // Three periods, total and per period: the total band first, then one
    // copy per further period with that period's charts and name.
    void copiasPorPeriodo()
    {
        QFETCH(int, passo);
        QFETCH(QString, variavel);
        QFETCH(QString, banda);
        QFETCH(QString, prefixo);
        QFETCH(QString, legenda);
        QFETCH(QString, texto);
        QFETCH(int, figuras);
        QCOMPARE(m_combo->count(), 3);
        R().AjustaVariavel(variavel, false);
        (m_ctl.get()->*kPassos[passo])(true, true);

        QCOMPARE(R().Variavel(variavel).toBool(), true);
        QCOMPARE(R().Procura<TBanda>(banda)->Topo(), 0.5);
        const double topos[] = {31.86, 47.54};
        for (int i = 1; i <= 2; ++i) {
            const auto* copia = R().Procura<TBanda>(prefixo + QString::number(i));
            QVERIFY(copia);
            QCOMPARE(copia->Pai(), R().Procura<TBanda>(banda)->Pai());
            QVERIFY(qAbs(copia->Topo() - topos[i - 1]) < 1e-9);
            int desenhadas = 0;
            for (const auto& o : copia->Objetos()) {
                if (const auto* f = dynamic_cast<const TFigura*>(o.get()))
                    desenhadas += f->Desenho().has_value();
                if (o->Nome().endsWith(legenda))
                    QCOMPARE(static_cast<const TMemo*>(o.get())->Texto(), texto + m_combo->itemText(i));
            }
            QCOMPARE(desenhadas, figuras);
        }
        QVERIFY(!R().ProcuraObjeto(prefixo + QStringLiteral("3")));
        // The combo stays on the last period.
        QCOMPARE(m_combo->currentIndex(), 2);
    }

    // A full report's charts: every part's copies as the parts alone make
    // them, the charts switched once to each period (each switch redraws
    // every chart of the window).
    void todasAsPartesNumaPassagem()
    {
        TControladorRelatorio::TPedidoGraficos pedido;
        pedido.tendencias = pedido.correlacao = pedido.histogramas = pedido.distribuicao = {true, true};
        pedido.mediaHorariaEIARA = true;
        bool noTotal = false;
        pedido.aoTotal = [&] { noTotal = m_combo->currentIndex() == 0; };
        R().AjustaVariavel(QStringLiteral("pCheckIARA"), true);
        m_trocas = 0;
        m_ctl->InsereGraficos(pedido);
        QCOMPARE(m_trocas, m_combo->count());
        QVERIFY(noTotal);
        QCOMPARE(m_combo->currentIndex(), m_combo->count() - 1);
        for (const char* prefixo : {"MDTendencia", "MDCorrelacao", "MDHistograma", "MDCargaPressorica"})
            for (int i = 1; i < m_combo->count(); ++i)
                QVERIFY2(R().ProcuraObjeto(QLatin1String(prefixo) + QString::number(i)), prefixo);
        const auto* legenda = R().Procura<TMemo>(QStringLiteral("MDHistograma2_pLabelGraficoHistograma"));
        QVERIFY(legenda);
        QCOMPARE(legenda->Texto(), QStringLiteral("Gráfico de Histograma: ") + m_combo->itemText(2));
        QVERIFY(R().Procura<TFigura>(QStringLiteral("pGraficoIARA"))->Desenho());
        QVERIFY(R().Procura<TFigura>(QStringLiteral("pGraficoMediaHoraria"))->Desenho());
        QCOMPARE(R().Procura<TBanda>(QStringLiteral("MDCargasPressoricas"))->Topo(), 0.5);
    }

    void totalEPeriodos_data()
    {
        QTest::addColumn<bool>("total");
        QTest::addColumn<bool>("periodos");
        QTest::addColumn<bool>("soTotalNoExame");
        QTest::addColumn<bool>("variavel");
        QTest::addColumn<double>("topo");
        QTest::newRow("neither") << false << false << false << false << 0.0;
        QTest::newRow("total alone") << true << false << false << true << 0.0;
        QTest::newRow("per period, exam of one period") << false << true << true << true << 0.5;
    }
    void totalEPeriodos()
    {
        QFETCH(bool, total);
        QFETCH(bool, periodos);
        QFETCH(bool, soTotalNoExame);
        QFETCH(bool, variavel);
        QFETCH(double, topo);
        if (soTotalNoExame) {
            auto e = amostra::Exame(ExameMAPA, amostra::Em(10, 10, 0), amostra::Em(11, 9, 0));
            for (int i = 0; i < 40; ++i)
                amostra::Leitura(*e, amostra::Em(10, 10, 0) + i / 48.0, 120 + i % 7, 80 - i % 5);
            amostra::Recalcula(*e);
            Abre(std::move(e));
        }
        m_ctl->InsereGraficosTendencia(total, periodos);
        QCOMPARE(R().Variavel(QStringLiteral("pCheckTendencias")).toBool(), variavel);
        QCOMPARE(R().Procura<TFigura>(QStringLiteral("pGraficoTendenciaPA"))->Desenho().has_value(), variavel);
        QCOMPARE(R().Procura<TBanda>(QStringLiteral("MDTendencias"))->Topo(), topo);
        QVERIFY(!R().ProcuraObjeto(QStringLiteral("MDTendencia1")));
    }

    void rotulosVerticais_data()
    {
        QTest::addColumn<int>("passo");
        QTest::addColumn<QString>("figura");
        QTest::addColumn<QString>("grafico");
        QTest::addColumn<int>("angulo");
        QTest::newRow("histogram") << Histogramas << "pGraficoHistoPas"
                                   << "ChartHistoPAS" << 90;
        QTest::newRow("trend") << Tendencias << "pGraficoTendenciaPA"
                               << "ChartTendenciaPA" << 0;
        QTest::newRow("correlation") << Correlacao << "pGraficoCorrelacao"
                                     << "ChartCorrelacao" << 0;
    }
    // The picture prints the chart with the part's bottom labels.
    void rotulosVerticais()
    {
        QFETCH(int, passo);
        QFETCH(QString, figura);
        QFETCH(QString, grafico);
        QFETCH(int, angulo);
        (m_ctl.get()->*kPassos[passo])(true, false);
        const TFigura* f = R().Procura<TFigura>(figura);
        QVERIFY(f->Desenho());
        const QSize tamanho(int(f->Geometria().width()), int(f->Geometria().height()));
        const TGrafico& g = *m_paginas->Grafico(grafico);
        const QImage impressa = Imagem(*f->Desenho(), tamanho);
        QVERIFY(impressa == ImagemDoGraficoComAngulo(g, tamanho, angulo));
        QVERIFY(impressa != ImagemDoGraficoComAngulo(g, tamanho, 90 - angulo));
    }

    void pizzasHorarias_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("pizzas");
        QTest::addColumn<double>("topoLegenda");
        QTest::newRow("2 days") << 2 << 2 << 280.0;
        QTest::newRow("3 days") << 3 << 3 << 550.0;
        QTest::newRow("5 days") << 5 << 4 << 550.0;
    }
    void pizzasHorarias()
    {
        QFETCH(int, dias);
        QFETCH(int, pizzas);
        QFETCH(double, topoLegenda);
        Abre(ExameDeDias(dias));
        QCOMPARE(m_exame->PegaMediasHorarias().PegaQuantidade(), dias);
        const QSize tamanhoTela = m_graficos->pChartMediaHoraria.tamanho;
        m_ctl->InsereGraficosMediaHoraria();

        QList<QPointF> lugares;
        for (const auto& o : R().Procura<TBanda>(QStringLiteral("MDMediaHoraria"))->Objetos())
            if (const auto* f = dynamic_cast<const TFigura*>(o.get()); f && f->Desenho())
                lugares.append(f->Geometria().topLeft());
        const QList<QPointF> todos{{30, 8}, {377, 8}, {30, 287}, {377, 287}};
        QCOMPARE(lugares, todos.mid(0, pizzas));
        QCOMPARE(R().Procura<TObjetoRelatorio>(QStringLiteral("pShapeMediaHorariaAcima"))->Geometria().top(),
                 topoLegenda);
        QCOMPARE(R().Procura<TObjetoRelatorio>(QStringLiteral("Shape21"))->Geometria().height(),
                 dias > 2 ? 560.0 : 300.0);
        // The window's chart keeps its size.
        QCOMPARE(m_graficos->pChartMediaHoraria.tamanho, tamanhoTela);
    }

    void hachurado_data()
    {
        QTest::addColumn<int>("escolha");
        QTest::newRow("Hachurados") << 1;
        QTest::newRow("Sólidos") << 0;
    }
    // Printed hatched or solid as chosen; the window's look back after.
    void hachurado()
    {
        QFETCH(int, escolha);
        TOpcoesRelatorio opcoes;
        opcoes.pRadioGroupGraficosHachurados.indice = escolha;
        pOpcoesRelatorio = &opcoes;
        const TGrafico* graficos[] = {&m_graficos->ChartCargaPAS, &m_graficos->ChartCargaFC,
                                      &m_graficos->ChartHistoPAD, &m_graficos->ChartHistoFC};
        m_ctl->AjustaGraficosHachurados(true);
        for (const TGrafico* g : graficos)
            QCOMPARE(g->Serie(0).hachurado, escolha == 1);
        m_ctl->InsereGraficosDistribuicao(true, true);
        m_ctl->AjustaGraficosHachurados(false);
        for (const TGrafico* g : graficos)
            QVERIFY(!g->Serie(0).hachurado);
        pOpcoesRelatorio = nullptr;
        // The hatch keeps its spacing on paper at any resolution (as many
        // lines across the pie at 96 and at 288 dpi).
        const TFigura* pizza = R().Procura<TFigura>(QStringLiteral("pGraficoCargaPas"));
        QVERIFY(pizza && pizza->Desenho());
        const auto linhas = [&](int fator) {
            const QSize tamanho = pizza->TamanhoDesenho().toSize();
            QImage img(tamanho * fator, QImage::Format_RGB32);
            img.setDotsPerMeterX(96 * fator * 10000 / 254);
            img.setDotsPerMeterY(96 * fator * 10000 / 254);
            img.fill(Qt::white);
            QPainter p(&img);
            p.scale(fator, fator);
            pintor::DesenhaFigura(p, *pizza->Desenho());
            p.end();
            int trechos = 0;
            bool escuro = false;
            for (int x = 0; x < img.width(); ++x) {
                const bool e = qGray(img.pixel(x, img.height() / 2)) < 200;
                trechos += e && !escuro;
                escuro = e;
            }
            return trechos;
        };
        const int a96 = linhas(1), a288 = linhas(3);
        QVERIFY2(qAbs(a96 - a288) <= 2, qPrintable(QStringLiteral("%1 e %2").arg(a96).arg(a288)));
        if (escolha == 1)
            QVERIFY2(a96 > 8, qPrintable(QString::number(a96)));
    }

    // The program's hand-over: the real charts page's combo and the charts
    // the page shows, by their window names; nothing once the page is gone.
    void paginaDeGraficos()
    {
        TMolduraFalsa moldura;
        auto pagina = std::make_unique<TPaginaGraficos>(moldura, GraficosDaJanela());
        pagina->AjustaPeriodosGraficos({QStringLiteral("Total"), QStringLiteral("Vigília"), QStringLiteral("Sono")}, 0);
        const auto graficos = GraficosRelatorioDaPagina(*pagina);
        QCOMPARE(graficos->QuantidadePeriodos(), 3);
        QCOMPARE(graficos->NomePeriodo(2), QStringLiteral("Sono"));
        graficos->SelecionaPeriodo(2);
        QCOMPARE(pagina->pComboBoxPeriodos->currentIndex(), 2);
        graficos->SelecionaPeriodo(7);
        QCOMPARE(pagina->pComboBoxPeriodos->currentIndex(), 2);
        TGraficosExame& g = GraficosDaJanela();
        QCOMPARE(graficos->Grafico(QStringLiteral("ChartHistoPAS")), &g.ChartHistoPAS);
        QCOMPARE(graficos->Grafico(QStringLiteral("pchartmediahoraria3")), &g.pChartMediaHoraria3);
        QCOMPARE(graficos->Grafico(QStringLiteral("ChartTendenciaPA")), &g.GraficoTendenciaPA());
        QCOMPARE(graficos->Grafico(QStringLiteral("pGraficoIARA")), nullptr);
        pagina.reset();
        QCOMPARE(graficos->QuantidadePeriodos(), 0);
        graficos->SelecionaPeriodo(0);
    }

    // The full report with every chart picture, as PDF, as the printer's
    // file and as page pictures at 150 dpi: the sheets look the same (the
    // pictures in their rectangles on every device).
    void pdfEImpressaoComoAsImagens()
    {
        // Solid charts: Qt's pattern brushes are drawn one way by its own
        // raster engine and another by a PDF viewer.
        TOpcoesRelatorio opcoes;
        opcoes.pRadioGroupGraficosHachurados.indice = 0;
        pOpcoesRelatorio = &opcoes;
        amostras::Preenche(R());
        Abre(ExameDeDias(3));
        R().AjustaVariavel(QStringLiteral("pCheckEvolucao"), true);
        R().AjustaVariavel(QStringLiteral("pCheckIARA"), true);
        TodosOsGraficos();
        const TDocumentoPronto doc = R().Prepara();
        QVERIFY(doc.paginas.size() >= 8);

        QTemporaryDir dir;
        const QStringList imagens = exportacao::Imagens(doc, dir.filePath(QStringLiteral("folha.bmp")), "BMP", 150);
        QCOMPARE(imagens.size(), qsizetype(doc.paginas.size()));
        const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
        exportacao::Pdf(doc, pdf);
        const QString impresso = dir.filePath(QStringLiteral("impresso.pdf"));
        {
            QPrinter impressora(QPrinter::HighResolution);
            impressora.setOutputFormat(QPrinter::PdfFormat);
            impressora.setOutputFileName(impresso);
            exportacao::Imprime(doc, impressora);
        }
        // The charts' labels too are in the carried face, whatever the
        // station has.
        const QString fontes = FontesPdf(pdf);
        QVERIFY2(fontes.contains(QLatin1String("LiberationSans")) && !fontes.contains(QLatin1String("DejaVu")) &&
                     !fontes.contains(QLatin1String("Nimbus")),
                 qPrintable(fontes));
        for (const QString& arquivo : imagens) {
            const QImage folha(arquivo);
            QImage movida(folha.size(), QImage::Format_RGB32);
            movida.fill(Qt::white);
            QPainter p(&movida);
            p.drawImage(0, 2, folha);
            p.end();
            QVERIFY2(FracaoDiferente(movida, folha, 32, 2) >= 0.01, qPrintable(arquivo));
        }
        for (const QString& arquivo : {pdf, impresso}) {
            const QList<QImage> folhas = FolhasDoPdf(arquivo, 150, dir.filePath(QFileInfo(arquivo).baseName()));
            QCOMPARE(folhas.size(), imagens.size());
            for (int n = 0; n < imagens.size(); ++n) {
                // Each pixel as the mean of its 5 x 5 square (under a
                // millimetre): what the viewer rasterises its own way (thin
                // lines snapped to whole pixels, pie edges unsmoothed, a
                // glyph's baseline rounded the other way) averages out,
                // while the sheet moved by 2 pixels still counts (above).
                const double fracao = FracaoDiferente(folhas[n], QImage(imagens[n]), 32, 2);
                QVERIFY2(fracao < 0.01, qPrintable(QStringLiteral("%1, folha %2: %3% dos pixels diferem")
                                                       .arg(QFileInfo(arquivo).fileName())
                                                       .arg(n + 1)
                                                       .arg(fracao * 100, 0, 'f', 2)));
            }
        }
    }

    // A template without the parts' variables, bands, pages, captions or
    // hourly legend: what is there is filled, the rest skipped.
    void modeloSemObjetos()
    {
        QTemporaryDir dir;
        EscreveArquivo(dir.path(), QStringLiteral("Minimo.Rel"), R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio versao="1">
  <variaveis><variavel nome="pCheckEvolucao" valor="False"/><variavel nome="pCheckIARA" valor="False"/></variaveis>
  <pagina nome="FrpPrincipal">
    <banda nome="MDUnica" tipo="mestre" topo="0" altura="400">
      <figura nome="pGraficoTendenciaPA" x="0" y="0" largura="300" altura="200"/>
      <figura nome="pGraficoMediaHoraria" x="0" y="200" largura="317" altura="264"/>
    </banda>
  </pagina>
</relatorio>)");
        R().Carrega(dir.path(), QStringLiteral("Minimo.Rel"));
        Abre(ExameDeDias(3));
        TodosOsGraficos();
        QVERIFY(R().Procura<TFigura>(QStringLiteral("pGraficoTendenciaPA"))->Desenho());
        QVERIFY(!R().ExisteVariavel(QStringLiteral("pCheckTendencias")));
        // Two pies more on each of the two hourly passes.
        QCOMPARE(R().Procura<TBanda>(QStringLiteral("MDUnica"))->Objetos().size(), size_t(6));
        // The evolution chart's title is shown again.
        QVERIFY(m_graficos->pChartEvolucao.tituloVisivel);
    }
};

QTEST_MAIN(TstGraficosRelatorio)
#include "tst_graficosrelatorio.moc"
