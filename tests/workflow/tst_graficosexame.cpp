// The charts of the open exam filled as models: IARA, trends with their
// stairs, gaps and home colours, histograms, pies, evolution, the pop-up
// and the exclusion by click, and what bad input leaves.
#include "exameamostra.h"
#include "platform/chart/desenhografico.h"
#include "platform/chart/visaografico.h"
#include "platform/cor.h"
#include "store/configuracao.h"
#include "store/medida.h"
#include "workflow/graficosexame.h"
#include "workflow/layoutanalise.h"

#include <QPainter>
#include <QtTest>
#include <cmath>

using amostra::Em;
using amostra::Leitura;

namespace {

// Gives the colour as the number the configuration uses. The result is qint64, so the expected
// side of a QCOMPARE has to be qint64 as well, because both sides must have one type.
qint64 Cor(const QColor& c) { return cor::DeQColor(c); }

// Every axis of every chart finite and increasing.
bool EixosFinitos(TGraficosExame& g)
{
    for (TGrafico* c : {&g.ChartTendenciaPA_MAPA, &g.ChartTendenciaFC_MAPA, &g.ChartTendenciaPA_MRPA,
                        &g.ChartCorrelacao, &g.ChartHistoPAS, &g.ChartHistoFC, &g.pChartEvolucao, &g.pChartIARA,
                        &g.Chart1, &g.Chart2, &g.pThumbPressaoArterial, &g.pThumbIARA})
        for (bool vertical : {false, true}) {
            // Takes the horizontal axis first and the vertical one second, each with the range the
            // chart would really use.
            const TFaixaEixo f = FaixaDoEixo(*c, vertical);
            // Equal ends fail as well as reversed ones, because a range of no width can't be
            // scaled to pixels.
            if (!std::isfinite(f.minimo) || !std::isfinite(f.maximo) || !(f.maximo > f.minimo))
                return false;
        }
    return true;
}

} // namespace

// The tests build an exam from sample readings, recalculate it, hand it to m_g and call
// MostraGraficos() with a period index, where 0 is the total, 1 awake and 2 sleep. They then read
// the chart models directly, and only a few tests paint or use a view. The order matters: readings
// added or excluded later show up only after another Recalcula() and MostraGraficos(). init()
// makes a new m_g for each test, but m_cfg lives through the whole run, so a colour set by one
// test is still there in the next.
class TstGraficosExame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void iara_data();
    void iara();
    void iaraSemCalculoMantemValores();
    void escadaMudaNoInicioDosPeriodos_data();
    void escadaMudaNoInicioDosPeriodos();
    void nulosSoNaVigilia();
    void coresDoExameDomiciliar();
    void histogramas();
    void pizzasDeCarga();
    void pizzasHorarias();
    void evolucao();
    void soPeriodoTotalLimpaTudo();
    void entradaRuim_data();
    void entradaRuim();
    void textosDoPopup();
    void cliqueExcluiALeituraSobOCursor();
    void miniaturas();
    void atualizadosNoLugarComoNovos();
    void anelInternoDaVisaoAoPreencherDeNovo();

private:
    TConfiguracao m_cfg;
    std::unique_ptr<TGraficosExame> m_g;
};

void TstGraficosExame::init()
{
    m_cfg.AjustaMostrarGraficosThumb(true);
    m_g = std::make_unique<TGraficosExame>();
    m_g->AjustaConfiguracao(&m_cfg);
    // With this loader every exam is the patient's first and no database is needed. evolucao()
    // puts its own loaders in its place.
    m_g->AjustaCarregaExameAnterior([](const TExameMRPA&) { return nullptr; });
}

void TstGraficosExame::iara_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<float>("indice");
    // The index is 1 minus the slope of PAD over PAS. Here PAD rises 1 for each 2 of PAS, so the
    // slope is 0.5 and the index 0.5.
    QTest::newRow("PAD metade da PAS") << "reta" << "IARA = 0,5  r² = 1,00" << 0.5f;
    // 400 readings overflow 32-bit sums (n·Sxy passes 2^31).
    QTest::newRow("400 leituras") << "400" << "IARA = 0,5  r² = 1,00" << 0.5f;
    // With no spread in PAS the slope would divide by zero, so no line or title is expected and
    // the index is 0.
    QTest::newRow("PAS todas iguais") << "pasIguais" << "" << 0.0f;
    // A flat PAD gives slope 0, hence index 1, and r² must come out as 0 and not as the 0/0 of a
    // correlation without spread.
    QTest::newRow("PAD todas iguais") << "padIguais" << "IARA = 1  r² = 0,00" << 1.0f;
}

void TstGraficosExame::iara()
{
    QFETCH(QString, caso);
    QFETCH(QString, titulo);
    QFETCH(float, indice);
    auto a = amostra::Exame(ExameMAPA, Em(10, 8, 0), Em(11, 8, 0));
    amostra::PeriodosVigiliaSono(*a);
    // Starting values that no case expects, so the 0 wanted for equal PAS shows that the build
    // wrote the result and did not leave the old one.
    a->AjustaIARA(0.3f, 0.4f);
    const int n = caso == u"400" ? 400 : 10;
    for (int i = 0; i < n; ++i) {
        int pas = 120 + 2 * i, pad = 80 + i;
        // Two alternating points, 170/100 and 190/110, keep the slope at 10/20 = 0.5, so the
        // expected result matches the small case while the sums grow large.
        if (caso == u"400") {
            pas = i % 2 ? 190 : 170;
            pad = i % 2 ? 110 : 100;
        } else if (caso == u"pasIguais") {
            pas = 130;
        } else if (caso == u"padIguais") {
            pad = 80;
        }
        // Readings are 3 minutes apart, so that even 400 of them fit in the exam's 24 hours: the
        // last falls 1197 minutes after 08:00, at 03:57 the next day.
        Leitura(*a, Em(10, 8, 0) + i * 3 / 1440.0, pas, pad);
    }
    amostra::Recalcula(*a);
    m_g->AjustaExame(a.exame.get());
    QCOMPARE(m_g->MostraGraficos(0), 0);
    QCOMPARE(m_g->pChartIARA.titulo, titulo);
    QCOMPARE(a->PegaIARA(), indice);
    QVERIFY(std::isfinite(a->PegaIARAR2()));
    // The scatter holds every reading even when no line can be drawn through it.
    QCOMPARE(m_g->pChartIARA.Serie(0).Quantidade(), n);
    QCOMPARE(m_g->IARANumeroPontos, qint64(n));
    const TSerieGrafico& reta = m_g->pChartIARA.Serie(1);
    if (caso == u"pasIguais") {
        QCOMPARE(reta.Quantidade(), 0);
        QCOMPARE(m_g->Chart2.Serie(0).Quantidade(), 0);
        QCOMPARE(a->PegaIARAR2(), 0.0f);
        return;
    }
    QCOMPARE(reta.Quantidade(), 2);
    // The line is PAD = 20 + 0.5 · PAS, drawn from PAS 70 to PAS 250: 20 + 35 = 55 at one end and
    // 20 + 125 = 145 at the other.
    if (caso == u"reta") {
        QCOMPARE(reta.Ponto(0).x, 70.0);
        QCOMPARE(reta.Ponto(0).y, 55.0);
        QCOMPARE(reta.Ponto(1).x, 250.0);
        QCOMPARE(reta.Ponto(1).y, 145.0);
    }
    QCOMPARE(Cor(reta.CorDoPonto(0)), qint64(0));
    // The index is drawn as a two-point line from x = 0 to x = 5, and its right end must carry the
    // same value that was stored in the exam.
    const TSerieGrafico& loa = m_g->Chart2.Serie(0);
    QCOMPARE(loa.Quantidade(), 2);
    QCOMPARE(loa.Ponto(0).x, 0.0);
    QCOMPARE(loa.Ponto(1).x, 5.0);
    QCOMPARE(float(loa.Ponto(1).y), indice);
    // The patient's point: age at the exam (born 01/05/1960) and the index.
    QCOMPARE(m_g->Chart1.Serie(0).Ponto(0).x, 66.0);
}

void TstGraficosExame::iaraSemCalculoMantemValores()
{
    // A home exam, or fewer than 4 readings: no IARA chart, and the exam
    // keeps the values it had.
    for (int tipo : {int(ExameMRPA), int(ExameMAPA)}) {
        auto a = amostra::Exame(tipo, Em(10, 0, 0), Em(11, 23, 59));
        amostra::PeriodosVigiliaSono(*a);
        // Eight readings would be enough for the calculation, so in the home exam only the type
        // prevents it. The ambulatory exam has three, one short of the minimum.
        const int n = tipo == ExameMRPA ? 8 : 3;
        for (int i = 0; i < n; ++i)
            Leitura(*a, Em(10, 9, 0) + i / 24.0, 120 + 3 * i, 80 + i);
        amostra::Recalcula(*a);
        // Set after Recalcula(), so that only MostraGraficos() could change the values before they
        // are checked.
        a->AjustaIARA(0.42f, 0.9f);
        // Stands for the title of an earlier build, which must be cleared even though no new one
        // is computed.
        m_g->pChartIARA.titulo = QStringLiteral("antigo");
        m_g->AjustaExame(a.exame.get());
        m_g->MostraGraficos(0);
        QCOMPARE(m_g->pChartIARA.titulo, QString());
        QCOMPARE(m_g->pChartIARA.Serie(0).Quantidade(), 0);
        QCOMPARE(m_g->pChartIARA.Serie(1).Quantidade(), 0);
        QCOMPARE(a->PegaIARA(), 0.42f);
        // The correlation chart does not depend on the index, so its list still gets all the
        // readings.
        QCOMPARE(int(m_g->ListaMedidasCorrelacao.size()), n);
    }
}

void TstGraficosExame::escadaMudaNoInicioDosPeriodos_data()
{
    QTest::addColumn<int>("horaSono");  // first sleep reading
    QTest::addColumn<double>("degrau"); // where the limit steps down to 120
    // The first sleep reading is at 23:15, yet the limit has to drop at 23:00, where the sleep
    // period starts, and not at the reading.
    QTest::newRow("sono comeca antes da meia-noite") << 23 * 60 + 15 << Em(10, 23, 0);
    // Here 24 * 60 + 30 minutes is 00:30 on the 11th. With no sleep reading before midnight, the
    // step is expected at the reading itself.
    QTest::newRow("primeira leitura do sono depois da meia-noite") << 24 * 60 + 30 << Em(11, 0, 30);
}

void TstGraficosExame::escadaMudaNoInicioDosPeriodos()
{
    QFETCH(int, horaSono);
    QFETCH(double, degrau);
    auto a = amostra::Exame(ExameMAPA, Em(10, 20, 0), Em(11, 9, 0));
    amostra::PeriodosVigiliaSono(*a);
    // Minutes counted from 00:00 on the 10th, so values past 1440 fall on the 11th: 30 * 60 + 30
    // is 06:30, still asleep, and 31 * 60 + 15 is 07:15, awake again.
    for (int m : {21 * 60, 22 * 60, 22 * 60 + 45, horaSono, 30 * 60 + 30, 31 * 60 + 15, 32 * 60})
        Leitura(*a, Em(10, 0, 0) + m / 1440.0, 130, 80);
    amostra::Recalcula(*a);
    m_g->AjustaExame(a.exame.get());
    m_g->MostraGraficos(0);
    // In the ambulatory chart series 3 is the PAS limit and series 4 the PAD limit. The home chart
    // has them the other way round.
    const TSerieGrafico& pas = m_g->ChartTendenciaPA_MAPA.Serie(3);
    const TSerieGrafico& pad = m_g->ChartTendenciaPA_MAPA.Serie(4);
    QCOMPARE(pas.tipo, TTipoSerie::Escada);
    // Relies on the points being in rising x, since the last match wins. Before the first point
    // the result is NaN, which equals no limit and so fails the comparison. The tolerance of 1e-9
    // day, under a tenth of a millisecond, absorbs rounding in the date sums.
    auto valorEm = [](const TSerieGrafico& s, double x) {
        // The level the step line holds at x (the last point at or before).
        double v = std::nan("");
        for (const auto& p : s.Pontos())
            if (p.x <= x + 1e-9)
                v = p.y;
        return v;
    };
    const double minuto = 1 / 1440.0;
    // Checking one minute before the step as well as at it pins the place of the change, which the
    // two levels alone would not do.
    QCOMPARE(valorEm(pas, degrau - minuto), 135.0);
    QCOMPARE(valorEm(pas, degrau), 120.0);
    QCOMPARE(valorEm(pad, degrau - minuto), 85.0);
    QCOMPARE(valorEm(pad, degrau), 70.0);
    // Back to the awake limits at 07:00 of the next day.
    QCOMPARE(valorEm(pas, Em(11, 7, 0) - minuto), 120.0);
    QCOMPARE(valorEm(pas, Em(11, 7, 0)), 135.0);
    QVERIFY(m_g->ChartTendenciaPA_MAPA.eixoInferior.dataHora);
    QCOMPARE(m_g->ChartTendenciaPA_MAPA.eixoInferior.incremento, kPasso30Minutos);
}

void TstGraficosExame::nulosSoNaVigilia()
{
    auto a = amostra::Exame(ExameMAPA, Em(10, 8, 0), Em(11, 8, 0));
    amostra::PeriodosVigiliaSono(*a);
    // The last argument of Leitura() tells whether the reading counts in the statistics, so the
    // one at 11:00 is excluded.
    for (int h : {9, 10, 11, 12, 13})
        Leitura(*a, Em(10, h, 0), 125, 80, 70, h == 11 ? 0 : 1);
    Leitura(*a, Em(11, 2, 0), 110, 70);
    amostra::Recalcula(*a);
    m_g->AjustaExame(a.exame.get());
    // In the total period the excluded reading is simply left out: 9, 10, 12, 13 and 02:00 make
    // five readings on one unbroken line. In the awake period it stays as a null point that cuts
    // the line in two, while the list holds only the four valid readings.
    struct {
        int periodo, segmentos, pontos;
    } casos[] = {{0, 1, 5}, {1, 2, 4}, {2, 1, 1}}; // total, awake, sleep
    for (const auto& c : casos) {
        m_g->MostraGraficos(c.periodo);
        for (int k : {0, 1, 2})
            QCOMPARE(int(SegmentosDaSerie(m_g->ChartTendenciaPA_MAPA.Serie(k)).size()), c.segmentos);
        QCOMPARE(int(SegmentosDaSerie(m_g->ChartTendenciaFC_MAPA.Serie(0)).size()), c.segmentos);
        QCOMPARE(int(m_g->ListaMedidasTendencia.size()), c.pontos);
    }
}

void TstGraficosExame::coresDoExameDomiciliar()
{
    auto a = amostra::Exame(ExameMRPA, Em(10, 0, 0), Em(11, 23, 59));
    amostra::PeriodosVigiliaSono(*a);
    for (int d : {10, 11})
        for (int h : {8, 9, 20})
            Leitura(*a, Em(d, h, 0), 130, 85, 72);
    amostra::Recalcula(*a);
    m_g->AjustaExame(a.exame.get());
    m_g->MostraGraficos(0);
    TGrafico& pa = m_g->GraficoTendenciaPA();
    QCOMPARE(&pa, &m_g->ChartTendenciaPA_MRPA);
    // The colour changes after the first reading of a day and not at it: on day 10 reading 0
    // differs from 1 and 2, and reading 3, the first of day 11, still has the colour of the
    // readings before it.
    const qint64 esperadas[] = {0xC08000, 0xC0CF00, 0xC0CF00, 0xC0CF00, 0xC08000, 0xC08000};
    for (int k : {0, 1}) {
        QCOMPARE(pa.Serie(k).Quantidade(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(Cor(pa.Serie(k).Ponto(i).cor), esperadas[i]);
    }
    QCOMPARE(Cor(pa.Serie(2).Ponto(0).cor), qint64(0xC04000));
    QCOMPARE(Cor(m_g->GraficoTendenciaFC().Serie(0).Ponto(3).cor), qint64(0xC04000));
    // Only the first reading of each day carries the date, so the axis shows it once per day.
    QCOMPARE(pa.Serie(0).Ponto(0).rotulo, QStringLiteral("10/12/2026"));
    QCOMPARE(pa.Serie(0).Ponto(1).rotulo, QString());
    QCOMPARE(pa.Serie(0).Ponto(3).rotulo, QStringLiteral("11/12/2026"));
    // The home chart places readings by their order and not by time, so the sixth one is at x = 5
    // whatever the hours between them.
    QCOMPARE(pa.Serie(0).Ponto(5).x, 5.0);
    // Limits as horizontal lines across the readings: PAD (3), PAS (4).
    QCOMPARE(pa.eixoInferior.maximo, 5.0);
    QCOMPARE(pa.Serie(3).Ponto(1).x, 5.0);
    QCOMPARE(pa.Serie(3).Ponto(1).y, 80.0);
    QCOMPARE(pa.Serie(4).Ponto(0).y, 130.0);
    // Stacked: the PP area sits on the PAD and reaches the PAS.
    QCOMPARE(ValorPlotado(pa, 1, 2), 130.0);
}

void TstGraficosExame::histogramas()
{
    auto a = amostra::Exame(ExameMAPA, Em(10, 8, 0), Em(11, 8, 0));
    amostra::PeriodosVigiliaSono(*a);
    // PAS bands of 20 from 40: 125 → 120-139, 240 → the eleventh band.
    for (int i = 0; i < 4; ++i)
        Leitura(*a, Em(10, 9 + i, 0), 125, 80, 65);
    Leitura(*a, Em(10, 14, 0), 240, 140, 95);
    amostra::Recalcula(*a);
    m_g->AjustaExame(a.exame.get());
    m_g->MostraGraficos(0);
    const TSerieGrafico& pas = m_g->ChartHistoPAS.Serie(0);
    // Ten bands of 20 run from 40 to 240, each plotted at its middle: 50, 70 and so on up to 230.
    // The reading of 240 lies past the last one and gets no bar.
    QCOMPARE(pas.Quantidade(), 10);
    for (int k = 0; k < 10; ++k)
        QCOMPARE(pas.Ponto(k).x, 50.0 + 20 * k);
    // 125 is in band (125 - 40) / 20 = 4. Four of five readings make 80 %, so the reading beyond
    // the last band still counts in the total.
    QCOMPARE(pas.Ponto(4).y, 80.0);
    QVERIFY(pas.Ponto(3).nulo); // 0 %: a gap, not a bar
    QCOMPARE(pas.QuantidadePlotada(), 1);
    QCOMPARE(m_g->ChartHistoPAS.eixoInferior.minimo, 40.0);
    QCOMPARE(m_g->ChartHistoPAS.eixoInferior.maximo, 240.0);
    QCOMPARE(m_g->ChartHistoPAS.eixoEsquerdo.maximo, 100.0);
    const TSerieGrafico& fc = m_g->ChartHistoFC.Serie(0);
    // The heart rate has eleven bands of 10 from 30 to 140, so their middles run from 35 to 135.
    QCOMPARE(fc.Quantidade(), 11);
    QCOMPARE(fc.Ponto(0).x, 35.0);
    QCOMPARE(fc.Ponto(10).x, 135.0);
    QCOMPARE(m_g->ChartHistoFC.eixoInferior.minimo, 30.0);
    QCOMPARE(m_g->ChartHistoFC.eixoInferior.maximo, 140.0);
    QCOMPARE(m_g->ChartHistoPAD.Serie(0).Ponto(9).x, 190.0);
}

void TstGraficosExame::pizzasDeCarga()
{
    // Two different colours, so that a pie painted with the colour of the other exam type is
    // noticed. They stay in m_cfg for the tests that follow, which is why those ask the
    // configuration for colours instead of using fixed numbers.
    m_cfg.AjustaCorNormalMAPA(0x00AA00);
    m_cfg.AjustaCorNormalMRPA(0x123456);
    for (int tipo : {int(ExameMAPA), int(ExameMRPA)}) {
        auto a = amostra::Exame(tipo, Em(10, 0, 0), Em(11, 23, 59));
        amostra::PeriodosVigiliaSono(*a);
        for (int h : {9, 10, 11, 12})
            Leitura(*a, Em(10, h, 0), 115, 70, 70);
        amostra::Recalcula(*a);
        m_g->AjustaExame(a.exame.get());
        m_g->MostraGraficos(0);
        for (TGrafico* g : {&m_g->ChartCargaPAS, &m_g->ChartCargaPAD, &m_g->ChartCargaFC}) {
            // All readings are within the limits, so the two other classes have no slice at all
            // and the single one has the full share, 1.0 and not 100.
            QCOMPARE(g->Serie(0).Quantidade(), 1);
            QCOMPARE(g->Serie(0).Ponto(0).rotulo, QStringLiteral("Normal"));
            QCOMPARE(g->Serie(0).Ponto(0).y, 1.0);
            QCOMPARE(Cor(g->Serie(0).Ponto(0).cor), tipo == ExameMRPA ? qint64(0x123456) : qint64(0x00AA00));
        }
    }
    // Loads above, within and below in that order, no empty slice.
    auto a = amostra::Exame(ExameMAPA, Em(10, 0, 0), Em(11, 23, 59));
    amostra::PeriodosVigiliaSono(*a);
    Leitura(*a, Em(10, 9, 0), 150, 70);
    Leitura(*a, Em(10, 10, 0), 115, 70);
    Leitura(*a, Em(10, 11, 0), 80, 45);
    amostra::Recalcula(*a);
    m_g->AjustaExame(a.exame.get());
    m_g->MostraGraficos(0);
    const TSerieGrafico& pas = m_g->ChartCargaPAS.Serie(0);
    // PAS 150, 115 and 80 fall one in each class. PAD 70, 70 and 45 leave nothing above the limit,
    // so the PAD pie below has two slices.
    QCOMPARE(pas.Quantidade(), 3);
    QCOMPARE(pas.Ponto(0).rotulo, QStringLiteral("Acima do Normal"));
    QCOMPARE(pas.Ponto(2).rotulo, QStringLiteral("Abaixo do Normal"));
    QCOMPARE(Cor(pas.Ponto(0).cor), qint64(m_cfg.PegaCorAcimaNormalMAPA()));
    QCOMPARE(m_g->ChartCargaPAD.Serie(0).Quantidade(), 2);
}

void TstGraficosExame::pizzasHorarias()
{
    // Five calendar days: four charts.
    auto a = amostra::Exame(ExameMAPA, Em(10, 12, 0), Em(14, 12, 0));
    amostra::PeriodosVigiliaSono(*a);
    Leitura(*a, Em(10, 13, 0), 118, 75);
    // A reading at half past belongs to the hour it falls in, so this one colours the 15h slice.
    Leitura(*a, Em(10, 15, 30), 150, 75);
    for (int d = 11; d <= 14; ++d)
        Leitura(*a, Em(d, 9, 30), 118, 75);
    amostra::Recalcula(*a);
    QCOMPARE(a->PegaMediasHorarias().PegaQuantidade(), 5);
    m_g->AjustaExame(a.exame.get());
    m_g->MostraGraficos(0);
    for (int i = 0; i < 4; ++i) {
        TGrafico& g = m_g->GraficoMediaHoraria(i);
        QVERIFY(g.visivel);
        QCOMPARE(g.titulo, datahora::FormataData(Em(10 + i, 0, 0)));
        const TSerieGrafico& fora = g.Serie(1);
        // The slices run backwards from 23h to 0h, so hour h is point 23 - h, the form used in the
        // lookups below.
        QCOMPARE(fora.Quantidade(), 24);
        QCOMPARE(fora.Ponto(0).rotulo, QStringLiteral("23h"));
        QCOMPARE(fora.Ponto(23).rotulo, QStringLiteral("0h"));
        // The slices are all alike in size. The values say nothing about the readings, and the
        // colour alone carries the result.
        QCOMPARE(fora.Ponto(7).y, 10.0);
        // There is no reading at 23h, and an hour without readings is white.
        QCOMPARE(Cor(fora.Ponto(0).cor), qint64(16777215));
        QCOMPARE(fora.rotacao, 90.0);
        // The inner ring is 60 % of the radius the outer one really has, cut to a whole pixel, so
        // the expected value must be computed in the same way.
        QCOMPARE(g.Serie(0).raioHorizontal, int(0.6 * RaioAtualPizza(g, 1).width()));
        QVERIFY(!g.Serie(0).multiPizza);
    }
    // Day 10: 13h was 118 (normal), 15h was 150 (above); the others white.
    const TSerieGrafico& dia1 = m_g->pChartMediaHoraria.Serie(1);
    QCOMPARE(Cor(dia1.Ponto(23 - 13).cor), qint64(m_cfg.PegaCorNormalMAPA()));
    QCOMPARE(Cor(dia1.Ponto(23 - 15).cor), qint64(m_cfg.PegaCorAcimaNormalMAPA()));
    // The outer ring shows PAS and the inner one PAD: at 15h the PAS of 150 is above the limit
    // while the PAD of 75 is normal.
    QCOMPARE(Cor(m_g->pChartMediaHoraria.Serie(0).Ponto(23 - 15).cor), qint64(m_cfg.PegaCorNormalMAPA()));
    // The fifth day is not drawn; after a resize the inner ring follows.
    m_g->pChartMediaHoraria4.tamanho = QSize(800, 600);
    TDesenhoGrafico d(m_g->pChartMediaHoraria4);
    // Calls the resize handler directly, with a drawing made for the new size, so no window is
    // needed to check that the radius is updated.
    m_g->pChartMediaHoraria4.eventos.aoRedimensionar(d);
    QCOMPARE(m_g->pChartMediaHoraria4.Serie(0).raioHorizontal,
             int(0.6 * RaioAtualPizza(m_g->pChartMediaHoraria4, 1).width()));
}

void TstGraficosExame::evolucao()
{
    auto a = amostra::Exame(ExameMAPA, Em(10, 8, 0), Em(11, 8, 0));
    amostra::PeriodosVigiliaSono(*a);
    // Sets the limits of the total period to known values, since the quadrants are split at the
    // PAS and PAD limits of the period shown.
    a->PegaPeriodo(0)->Inicializa(QStringLiteral("Período Total"), QStringLiteral("00:00"), QStringLiteral("23:59"),
                                  TLimites{130, 90, 85, 50, 100, 50}, -1, -1, false);
    // Quadrants against PAS 130 / PAD 85: 3 normal, 2 PAD high, 2 PAS
    // high, 1 both; PAD from 60 to 100.
    const int leituras[][2] = {{120, 60}, {125, 80}, {110, 70}, {125, 90}, {128, 100},
                               {140, 80}, {150, 84}, {140, 95}};
    int h = 9;
    for (const auto& l : leituras)
        Leitura(*a, Em(10, h++, 0), l[0], l[1]);
    amostra::Recalcula(*a);
    m_g->AjustaExame(a.exame.get());
    int leiautes = 0;
    // Counts how often the charts ask for a new layout. One build must ask exactly once.
    m_g->aoPedirLeiaute = [&] { ++leiautes; };

    // First exam of the patient.
    m_g->MostraGraficos(0);
    // Index 0 is the normal quadrant, 3 of 8 readings or 37.5 %, and index 3 the one with both
    // pressures high, 1 of 8 or 12.5 %. The slash at the end leads to the label of the previous
    // exam.
    QCOMPARE(m_g->RotulosQuadrante[0], QStringLiteral("37,5 % (3) /"));
    QCOMPARE(m_g->RotulosQuadrante[1], QStringLiteral("25,0 % (2) /"));
    QCOMPARE(m_g->RotulosQuadrante[3], QStringLiteral("12,5 % (1) /"));
    QCOMPARE(m_g->RotulosQuadranteAnterior[2], QStringLiteral(" -- "));
    QCOMPARE(m_g->pChartEvolucao.Serie(3).titulo, QStringLiteral("Não há exame anterior"));
    QCOMPARE(m_g->pChartEvolucao.Serie(2).titulo, QStringLiteral("10/12/2026"));
    QCOMPARE(m_g->pChartEvolucao.eixoInferior.minimo, 50.0);
    QCOMPARE(m_g->pChartEvolucao.eixoInferior.maximo, 120.0);
    QCOMPARE(m_g->pChartEvolucao.Serie(2).Quantidade(), 8);
    QCOMPARE(leiautes, 1);

    // A previous exam: its readings in series 3, its date as the title.
    m_g->AjustaCarregaExameAnterior([](const TExameMRPA& atual) {
        auto anterior = amostra::Exame(ExameMAPA, Em(2, 8, 0), Em(3, 8, 0));
        amostra::PeriodosVigiliaSono(*anterior);
        Leitura(*anterior, Em(2, 9, 0), 120, 80);
        Leitura(*anterior, Em(2, 10, 0), 140, 90);
        // Excluded from the statistics, so it must appear neither in the chart nor in the
        // percentages.
        Leitura(*anterior, Em(2, 11, 0), 150, 70, 70, 0);
        Q_UNUSED(atual);
        // The exam is a member of a local object, so it is not moved out by itself, and a
        // unique_ptr can't be copied.
        return std::move(anterior.exame);
    });
    m_g->MostraGraficos(0);
    // Of the two valid readings, 120/80 is normal and 140/90 is high in both, so quadrants 0 and 3
    // get 50 % each. A quadrant without readings shows zero, and the dashes are kept for a missing
    // exam.
    QCOMPARE(m_g->RotulosQuadranteAnterior[0], QStringLiteral("50,0 % (1)"));
    QCOMPARE(m_g->RotulosQuadranteAnterior[3], QStringLiteral("50,0 % (1)"));
    QCOMPARE(m_g->RotulosQuadranteAnterior[1], QStringLiteral("0,0 % (0)"));
    QCOMPARE(m_g->pChartEvolucao.Serie(3).Quantidade(), 2);
    QCOMPARE(m_g->pChartEvolucao.Serie(3).titulo, QStringLiteral("02/12/2026"));

    // A previous exam without readings: nothing to compare, no old labels.
    m_g->AjustaCarregaExameAnterior([](const TExameMRPA&) {
        return std::move(amostra::Exame(ExameMAPA, Em(2, 8, 0), Em(3, 8, 0)).exame);
    });
    m_g->MostraGraficos(0);
    QCOMPARE(m_g->RotulosQuadranteAnterior[0], QStringLiteral(" -- "));
    QCOMPARE(m_g->pChartEvolucao.Serie(3).titulo, QStringLiteral("Não há exame anterior"));
}

void TstGraficosExame::soPeriodoTotalLimpaTudo()
{
    auto cheio = amostra::ExameMAPA();
    m_g->AjustaExame(cheio.exame.get());
    // The return value is the period really shown. This first build fills the charts, so that the
    // clearing further down has something to clear.
    QCOMPARE(m_g->MostraGraficos(1), 1);
    QVERIFY(m_g->ChartTendenciaPA_MAPA.Serie(0).Quantidade() > 0);
    QVERIFY(!m_g->pChartIARA.titulo.isEmpty());
    QCOMPARE(m_g->TextoEstatisticasPeriodo, QStringLiteral("Estatísticas do Período: Período de Vigília"));

    // No awake and sleep periods are added here, so the exam has only the total one. Its eleven
    // valid readings make sure that the empty charts come from the missing periods and not from
    // missing data.
    auto a = amostra::Exame(ExameMAPA, Em(10, 8, 0), Em(11, 8, 0));
    for (int h = 9; h < 20; ++h)
        Leitura(*a, Em(10, h, 0), 125 + h, 80);
    amostra::Recalcula(*a);
    m_g->AjustaExame(a.exame.get());
    // -1 means that no period could be shown, even though index 0 was asked for.
    QCOMPARE(m_g->MostraGraficos(0), -1);
    for (TGrafico* g : {&m_g->ChartTendenciaPA_MAPA, &m_g->ChartCorrelacao, &m_g->ChartHistoPAS,
                        &m_g->ChartCargaPAS, &m_g->pChartIARA, &m_g->pChartMediaHoraria, &m_g->pChartEvolucao,
                        &m_g->pThumbPressaoArterial})
        for (int k = 0; k < g->QuantidadeSeries(); ++k)
            QCOMPARE(g->Serie(k).Quantidade(), 0);
    QCOMPARE(m_g->pChartIARA.titulo, QString());
    QCOMPARE(m_g->pChartEvolucao.Serie(3).titulo, QStringLiteral("Não há exame anterior"));
    QCOMPARE(m_g->RotulosQuadrante[2], QStringLiteral(" -- /"));
    QCOMPARE(m_g->RotulosQuadranteAnterior[2], QStringLiteral(" -- "));
    QVERIFY(m_g->ListaMedidasTendencia.empty());
}

void TstGraficosExame::entradaRuim_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("sem leituras") << "vazio";
    QTest::newRow("todas excluidas") << "excluidas";
    QTest::newRow("sem exame") << "nenhum";
}

void TstGraficosExame::entradaRuim()
{
    QFETCH(QString, caso);
    // An earlier build leaves titles and lines behind to be cleared.
    auto cheio = amostra::ExameMAPA();
    m_g->AjustaExame(cheio.exame.get());
    m_g->MostraGraficos(0);
    QVERIFY(!m_g->pChartIARA.titulo.isEmpty());

    auto a = amostra::Exame(ExameMAPA, Em(10, 8, 0), Em(11, 8, 0));
    amostra::PeriodosVigiliaSono(*a);
    if (caso == u"excluidas")
        for (int h = 9; h < 15; ++h)
            Leitura(*a, Em(10, h, 0), 125, 80, 70, 0);
    amostra::Recalcula(*a);
    // In the case without an exam the charts get a null pointer, after having shown a full exam,
    // and must end up as empty as in the other two cases.
    m_g->AjustaExame(caso == u"nenhum" ? nullptr : a.exame.get());
    m_g->MostraGraficos(0);
    QCOMPARE(m_g->pChartIARA.titulo, QString());
    QCOMPARE(m_g->pChartIARA.Serie(1).Quantidade(), 0);
    QCOMPARE(m_g->Chart2.Serie(0).Quantidade(), 0);
    // Counts plotted points only, so null points standing for excluded readings would not count as
    // data.
    QCOMPARE(m_g->ChartTendenciaPA_MAPA.Serie(0).QuantidadePlotada(), 0);
    QCOMPARE(m_g->ChartHistoPAS.Serie(0).Quantidade(), 0);
    QCOMPARE(m_g->ChartCargaPAD.Serie(0).Quantidade(), 0);
    QCOMPARE(m_g->RotulosQuadrante[0], QStringLiteral(" -- /"));
    QCOMPARE(m_g->RotulosQuadranteAnterior[0], QStringLiteral(" -- "));
    // Without data there is nothing to derive a range from, yet each axis checked still needs one
    // that can be drawn.
    QVERIFY(EixosFinitos(*m_g));
    // Drawing the cleared charts works too.
    QCOMPARE(ImagemDoGrafico(m_g->ChartTendenciaPA_MAPA, QSize(200, 100)).size(), QSize(200, 100));
}

void TstGraficosExame::textosDoPopup()
{
    auto a = amostra::Exame(ExameMAPA, Em(10, 8, 0), Em(11, 8, 0));
    amostra::PeriodosVigiliaSono(*a);
    TMedida* m = Leitura(*a, Em(10, 9, 5), 132, 85, 72);
    // Fills in what the plain sample reading lacks: the mean pressure, the pulse pressure of 132 -
    // 85 = 47 and the note.
    a->AlteraMedida(m, m->PegaDataHora(), 132, 85, 72, 100, 47, false, false, false, true, QStringLiteral("Após café"));
    const TTextosPopupMedida t = TextosPopupMedida(*m);
    QCOMPARE(t.DataHora, QStringLiteral("10/12/2026  09:05"));
    QCOMPARE(t.PAS, QStringLiteral("PAS: 132 mmHg"));
    QCOMPARE(t.PAD, QStringLiteral("PAD: 85 mmHg"));
    QCOMPARE(t.MAP, QStringLiteral("PAM: 100 mmHg"));
    QCOMPARE(t.PP, QStringLiteral("PP:  47 mmHg"));
    QCOMPARE(t.FC, QStringLiteral("FP:  72 ppm"));
    QCOMPARE(t.Nota, QStringLiteral("Após café"));
    // Through the lists: the correlation list may differ from the trend's.
    Leitura(*a, Em(10, 8, 30), 140, 90);
    amostra::Recalcula(*a);
    m_g->AjustaExame(a.exame.get());
    m_g->MostraGraficos(0);
    // The 08:30 reading was added last but comes first in time, so the 09:05 one is now at index 1
    // in both lists.
    QCOMPARE(m_g->MostraPopupMedida(1, false)->PAS, QStringLiteral("PAS: 132 mmHg"));
    QCOMPARE(m_g->MostraPopupMedida(1, true)->PAS, QStringLiteral("PAS: 132 mmHg"));
    // There are two readings, so index 2 is just past the end. An index outside the list gives an
    // empty result and changes nothing.
    QVERIFY(!m_g->MostraPopupMedida(2, false));
    QVERIFY(!m_g->MostraPopupMedida(-1, true));
    QVERIFY(!m_g->ExcluiMedidaDasEstatisticas(7, false));
}

void TstGraficosExame::cliqueExcluiALeituraSobOCursor()
{
    // Awake period, reading 2 excluded (a gap in the lines): a right click
    // on reading 4's point takes reading 4 out, not the one after it.
    auto a = amostra::Exame(ExameMAPA, Em(10, 8, 0), Em(11, 8, 0));
    amostra::PeriodosVigiliaSono(*a);
    std::vector<TMedida*> leituras;
    for (int i = 0; i < 6; ++i)
        leituras.push_back(Leitura(*a, Em(10, 9 + i, 0), 120 + 2 * i, 80, 70, i == 2 ? 0 : 1));
    amostra::Recalcula(*a);
    const int validas = a->PegaTotalMedidasValidas();
    QCOMPARE(validas, 5);
    m_g->AjustaExame(a.exame.get());
    m_g->MostraGraficos(1);
    TGrafico& pa = m_g->GraficoTendenciaPA();
    // The series keeps a null point for the excluded reading, so it has six points while the list
    // of readings has five. From reading 3 on, the point index is one higher than the list index.
    QCOMPARE(pa.Serie(0).Quantidade(), 6);
    QVERIFY(pa.Serie(0).Ponto(2).nulo);

    int excluidas = 0;
    // The handler gets the index in the list of readings, already corrected for the null points,
    // and passes it on as it is. Using the point index here would exclude the next reading.
    pa.eventos.aoClicarSerie = [&](TGeometriaGrafico& geo, const TEventoMouse& e) {
        const int i = MedidaDoCliqueNoGrafico(geo, e, {0, 1, 2});
        if (i >= 0 && m_g->ExcluiMedidaDasEstatisticas(i, false))
            ++excluidas;
    };
    TVisaoGrafico v(pa);
    v.resize(700, 300);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    const QPoint ponto = v.Geometria().PosicaoPonto(0, 4).toPoint();
    // Left button, or 25 pixels away: nothing.
    QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, ponto);
    QTest::mouseClick(&v, Qt::RightButton, Qt::NoModifier, ponto + QPoint(0, 25));
    QCOMPARE(excluidas, 0);
    // An offset of 3 and -4 is 5 pixels away, close enough to count as a click on the point.
    QTest::mouseClick(&v, Qt::RightButton, Qt::NoModifier, ponto + QPoint(3, -4));
    QCOMPARE(excluidas, 1);
    QVERIFY(!leituras[4]->PegaEstatisticas());
    QVERIFY(leituras[5]->PegaEstatisticas());
    QVERIFY(leituras[3]->PegaEstatisticas());
    amostra::Recalcula(*a);
    QCOMPARE(a->PegaTotalMedidasValidas(), validas - 1);

    // The hover finds the same reading through the plotted points.
    m_g->MostraGraficos(1);
    v.Atualiza();
    const TPontoSobMouse p = ProcuraPontoSobMouse(v.Geometria(), v.Geometria().PosicaoPonto(0, 5), {0, 1, 2});
    // Reading 5 is still point 5 in the series but index 3 in the list, and looking up that index
    // must lead back to the same reading.
    QCOMPARE(p.indiceValor, 5);
    QCOMPARE(p.indiceMedida, 3);
    QVERIFY(p.perto);
    QCOMPARE(m_g->MedidaDoIndice(p.indiceMedida, false), leituras[5]);
}

void TstGraficosExame::miniaturas()
{
    auto a = amostra::ExameMAPA();
    m_g->AjustaExame(a.exame.get());
    m_g->MostraGraficos(0);
    QCOMPARE(m_g->pThumbPressaoArterial.QuantidadeSeries(), 5);
    QCOMPARE(m_g->pThumbPressaoArterial.Serie(0).Quantidade(), m_g->ChartTendenciaPA_MAPA.Serie(0).Quantidade());
    QVERIFY(!m_g->pThumbPressaoArterial.legendaVisivel);
    QVERIFY(!m_g->pThumbPressaoArterial.eixoInferior.visivel);
    QVERIFY(m_g->pThumbFrequencia.legendaVisivel == m_g->ChartTendenciaFC_MAPA.legendaVisivel);
    QCOMPARE(m_g->pThumbIARA.titulo, m_g->pChartIARA.titulo);
    QCOMPARE(m_g->pThumbMediaHoraria.Serie(1).Quantidade(), 24);
    // The small pie needs an inner radius of its own, worked out for its size.
    QVERIFY(m_g->pThumbMediaHoraria.Serie(0).raioHorizontal > 0);
    QVERIFY(!m_g->pThumbMediaHoraria.Serie(1).marcasVisiveis);
    QCOMPARE(m_g->pThumbCorrelacao.margemEsquerda, 1);
    QCOMPARE(m_g->pThumbHistogramas.eixoInferior.incremento, 20.0);

    // Thumbnails off: only the hourly and IARA rows of an ambulatory exam.
    TGraficosExame g2;
    TConfiguracao semMiniaturas;
    semMiniaturas.AjustaMostrarGraficosThumb(false);
    g2.AjustaConfiguracao(&semMiniaturas);
    g2.AjustaCarregaExameAnterior([](const TExameMRPA&) { return nullptr; });
    g2.AjustaExame(a.exame.get());
    g2.MostraGraficos(0);
    QCOMPARE(g2.pThumbPressaoArterial.QuantidadeSeries(), 0);
    QCOMPARE(g2.pThumbIARA.QuantidadeSeries(), 2);
    QCOMPARE(g2.pThumbMediaHoraria2.QuantidadeSeries(), 2);
}

void TstGraficosExame::atualizadosNoLugarComoNovos()
{
    // Every chart of the page, brought up to date in place for the exams
    // shown in turn, paints what a drawing made anew for that exam paints:
    // two exams alike (their axes keep their labels) and one apart.
    auto a = amostra::ExameMAPA(576, 450), b = amostra::ExameMAPA(576, 440), c = amostra::ExameMAPA(96, 900);
    TGraficosExame& g = *m_g;
    const QSize medio(600, 450), pequeno(400, 300), horaria(360, 330), miniatura(248, 114), estreita(84, 114);
    // Some charts appear twice at different sizes, so every entry gets its own copy of the model
    // and its own drawing.
    const std::vector<std::pair<TGrafico*, QSize>> graficos = {
        {&g.ChartTendenciaPA_MAPA, {900, 320}}, {&g.ChartTendenciaFC_MAPA, {900, 240}},
        {&g.ChartCorrelacao, medio},           {&g.ChartHistoPAS, pequeno},
        {&g.ChartHistoFC, pequeno},            {&g.ChartCargaPAS, pequeno},
        {&g.pChartMediaHoraria, horaria},      {&g.pChartMediaHoraria4, horaria},
        {&g.pChartEvolucao, medio},            {&g.pChartIARA, {600, 300}},
        {&g.Chart1, {400, 260}},               {&g.Chart2, {400, 260}},
        {&g.pThumbPressaoArterial, {373, 114}}, {&g.pThumbFrequencia, {373, 114}},
        {&g.pThumbCorrelacao, miniatura},      {&g.pThumbDistribuicaoPercentual, {81, 114}},
        {&g.pThumbHistogramas, estreita},      {&g.pThumbMediaHoraria, {122, 114}},
        {&g.pThumbIARA, miniatura},
        // As the window at 1366 x 768 shows them: a trend too low for any
        // label at its left, small scatters.
        {&g.ChartTendenciaPA_MAPA, {1112, 69}}, {&g.pChartIARA, {278, 106}},
        {&g.ChartCorrelacao, {278, 106}},       {&g.pThumbPressaoArterial, {418, 106}},
    };
    auto pintura = [](const TDesenhoGrafico& d, QSize tamanho) {
        QImage img(tamanho, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so without the fill two equal drawings could
        // compare as different.
        img.fill(Qt::white);
        QPainter p(&img);
        d.Desenha(p, QRectF(QPointF(0, 0), QSizeF(tamanho)));
        return img;
    };
    g.AjustaExame(a.exame.get());
    g.MostraGraficos(0);
    std::vector<TGrafico> modelos;
    // Each drawing goes on using the model it was made from, so the vector must not move its
    // elements while it grows. Without the reserve, a reallocation would leave the earlier
    // drawings with dangling references.
    modelos.reserve(graficos.size());
    std::vector<std::unique_ptr<TDesenhoGrafico>> desenhos;
    for (const auto& [grafico, tamanho] : graficos) {
        modelos.push_back(*grafico);
        modelos.back().tamanho = tamanho;
        desenhos.push_back(std::make_unique<TDesenhoGrafico>(modelos.back()));
    }
    int mudaram = 0;
    // Swaps the two similar exams back and forth, then goes to the different one and back, so
    // updates are tried both with axes that keep their labels and with axes that change.
    for (TExameMRPA* exame : {b.exame.get(), a.exame.get(), b.exame.get(), c.exame.get(), a.exame.get()}) {
        g.AjustaExame(exame);
        g.MostraGraficos(0);
        for (size_t i = 0; i < graficos.size(); ++i) {
            // Copying the chart over the model also replaces its size, so the size is saved first
            // and put back.
            const QSize tamanho = modelos[i].tamanho;
            modelos[i] = *graficos[i].first;
            modelos[i].tamanho = tamanho;
            mudaram += desenhos[i]->Atualiza() ? 1 : 0;
            // The fresh drawing works on a copy, so it can't alter the model that the updated
            // drawing depends on.
            TGrafico novo = modelos[i];
            const TDesenhoGrafico nova(novo);
            if (pintura(*desenhos[i], tamanho) != pintura(nova, tamanho))
                QFAIL(qPrintable(QStringLiteral("gráfico %1 (%2) difere do desenhado de novo")
                                     .arg(i)
                                     .arg(modelos[i].titulo + modelos[i].eixoEsquerdo.titulo)));
            QCOMPARE(desenhos[i]->AreaPlotagem(), nova.AreaPlotagem());
        }
    }
    // Most charts did change: the comparison saw updates, not copies.
    QVERIFY(mudaram > int(graficos.size()) * 3);
}

void TstGraficosExame::anelInternoDaVisaoAoPreencherDeNovo()
{
    // An hourly pie keeps its inner ring at 60 % of the outer one at the
    // size its view gives it, also when the chart is filled again (another
    // exam, another period) at the same size.
    auto a = amostra::ExameMAPA(576, 450), b = amostra::ExameMAPA(576, 440);
    m_g->AjustaExame(a.exame.get());
    m_g->MostraGraficos(0);
    TGrafico& g = m_g->pThumbMediaHoraria;
    TVisaoGrafico v(g);
    v.resize(137, 106);
    v.Atualiza();
    // The result is not used. The call is there for the layout it brings about, before the radius
    // is read.
    v.Geometria();
    // Taken once, after the first fill. The size does not change afterwards, so every later fill
    // must arrive at the same radius.
    const int esperado = int(0.6 * RaioAtualPizza(g, 1).width());
    QCOMPARE(g.Serie(0).raioHorizontal, esperado);
    for (TExameMRPA* e : {b.exame.get(), a.exame.get()}) {
        m_g->AjustaExame(e);
        m_g->MostraGraficos(0);
        // Filling the chart again replaces its contents, so the view has to catch up before the
        // ring is measured.
        v.Atualiza();
        v.Geometria();
        QCOMPARE(g.Serie(0).raioHorizontal, esperado);
    }
}

QTEST_MAIN(TstGraficosExame)
#include "tst_graficosexame.moc"
