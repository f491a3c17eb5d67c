// The charts page driven with the exam controller on a real database: the
// pop-up and the exclusion by a click on a trend point, the chart keys, the
// IARA question, the "Exame" command, and what the charts and evolution
// pages show for an exam with nothing to draw.
#include "ambientefluxo.h"
#include "exameamostra.h"
#include "relogioteste.h"

#include "exam/examemrpa.h"
#include "store/medida.h"
#include "platform/chart/visaografico.h"
#include "workflow/graficosexame.h"
#include "workflow/ui/moldurafluxo.h"
#include "workflow/ui/paginagraficos.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {
// Stands in for the frame that gives pages their buttons and commands. LigaAcao stores each
// handler in acoes under its name, so a test can run a command without a menu or a click; linking
// the same name again replaces the earlier handler. This matters because one frame object serves
// every test while init builds a new page each time.
class TMolduraFalsa : public TMolduraFluxo {
public:
    QHash<QString, std::function<void()>> acoes;
    void RegistraControle(const char*, QWidget*) override {}
    QPushButton* CriaBotao(QWidget* pai, const char*, const QString& legenda, bool) override
    {
        // The parent widget owns the button, so nothing here deletes it.
        return new QPushButton(legenda, pai);
    }
    void LigaAcao(const char* nome, std::function<void()> acao) override { acoes[QLatin1String(nome)] = acao; }
    QWidget* Widget(const QString&) const override { return nullptr; }
};

// The fake main window with the real charts page in its place.
class TJanelaComGraficos : public TJanelaFluxoFalsa {
public:
    TTelaGraficos* graficos = nullptr;
    TTelaGraficos* evolucao = nullptr;
    // The charts name gets the graficos pointer even when it is null. The evolution name is
    // answered here only while evolucao is set, and otherwise falls through to the base class like
    // the remaining names.
    TTelaFluxo* Tela(const QString& nome) const override
    {
        if (nome == QLatin1String(paginas::Graficos))
            return graficos;
        if (nome == QLatin1String(paginas::Evolucao) && evolucao)
            return evolucao;
        return TJanelaFluxoFalsa::Tela(nome);
    }
};

// Keeps the last texts and the visible state instead of drawing a window, so hover results can be
// compared as plain values.
class TPopupFalso : public TPopupGraficoFluxo {
public:
    TTextosPopupMedida textos;
    bool visivel = false;
    void Preenche(const TTextosPopupMedida& t) override { textos = t; }
    void MostraEm(QPoint, QWidget*, QPoint) override { visivel = true; }
    void Esconde() override { visivel = false; }
    int Largura() const override { return 134; }
};

// Month and year are fixed, so only day, hour and minute vary: Quando(15, 11, 20) is the time of
// reading 4 in init.
TDateTime Quando(int dia, int hora, int minuto)
{
    return datahora::DeQDateTime(QDateTime(QDate(2026, 12, dia), QTime(hora, minuto)));
}
} // namespace

class TstPaginaGraficos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void popupEExclusaoPeloClique();
    void teclasDosGraficos_data();
    void teclasDosGraficos();
    void perguntaDoIARAUmaVez();
    void exameAbreAAnalise();
    void entradaRuimNaPagina_data();
    void entradaRuimNaPagina();

private:
    // Gives null if the current exam is not a TExameMRPA. Callers dereference the result
    // unchecked, so they rely on the exam created in init.
    TExameMRPA* Mapa() const { return dynamic_cast<TExameMRPA*>(m_amb->Pacientes().PegaExameAtual()); }
    // The cast is unchecked: ViewDe has to return a TVisaoGrafico for the chart passed.
    TVisaoGrafico* Visao(const TGrafico& g) const { return static_cast<TVisaoGrafico*>(m_pagina->ViewDe(g)); }

    std::unique_ptr<TRelogioTeste> m_relogio;
    std::unique_ptr<TAmbienteFluxo> m_amb;
    TJanelaComGraficos m_janela;
    TMolduraFalsa m_moldura;
    TPopupFalso m_popup;
    // Declared after m_amb because it is built on that environment's charts; members are destroyed
    // in reverse order, so the page goes first here too.
    std::unique_ptr<TPaginaGraficos> m_pagina;
};

void TstPaginaGraficos::init()
{
    // The clock stands ten minutes before the first reading.
    m_relogio = std::make_unique<TRelogioTeste>(Quando(15, 10, 50));
    m_amb = std::make_unique<TAmbienteFluxo>();
    m_amb->NovoPaciente(QStringLiteral("Lia Matos"));
    m_amb->Pacientes().NovoExame(ExameMAPA);
    // Taken after the patient and exam exist, because from here on the pages read m_janela instead
    // of the environment's own window.
    m_janela.dados = m_amb->janela.dados;
    m_pagina = std::make_unique<TPaginaGraficos>(m_moldura, m_amb->Exames().Graficos);
    m_pagina->resize(1000, 700);
    m_janela.graficos = m_pagina.get();
    // Both globals must be set before MostraGraficos below, so that the page lookup reaches
    // m_janela and finds the real charts page.
    pJanelaFluxo = &m_janela;
    pPopupGraficoFluxo = &m_popup;
    // Readings 0-5 from 11:00, every 5 minutes; reading 2 out of the
    // statistics; reading 4 is PAS 132, PAD 85, FC 72.
    TExameMRPA& exame = *Mapa();
    // Diastolic values fall by one per reading from 85, except reading 4: the series is 85, 84,
    // 83, 82, 85, 80.
    const int pas[] = {120, 125, 140, 128, 132, 126};
    for (int i = 0; i < 6; ++i)
        amostra::Leitura(exame, Quando(15, 11, 5 * i), pas[i], 85 - (i == 4 ? 0 : i), i == 4 ? 72 : 70,
                         i == 2 ? 0 : 1);
    amostra::Recalcula(exame);
    m_amb->Exames().MostraGraficos();
}

void TstPaginaGraficos::cleanup()
{
    // The globals are detached first, then objects go in reverse order of creation: the page
    // refers to charts inside m_amb, so it cannot outlive it.
    pPopupGraficoFluxo = nullptr;
    pJanelaFluxo = &m_amb->janela;
    m_pagina.reset();
    m_amb.reset();
    m_relogio.reset();
}

// Calls the chart's event handlers directly with computed pixel positions, so no real mouse events
// are needed.
void TstPaginaGraficos::popupEExclusaoPeloClique()
{
    QVERIFY(m_pagina->pComboBoxPeriodos->count() >= 2);
    QVERIFY(m_pagina->pLabelEstatisticasPeriodoGraficos->text().startsWith(QStringLiteral("Estatísticas do Período: ")));
    TGrafico& tendencia = m_amb->Exames().Graficos.ChartTendenciaPA_MAPA;
    TVisaoGrafico* v = Visao(tendencia);
    m_pagina->show();
    m_pagina->MostraGrafico(1);
    v->resize(800, 300);
    QTest::qWait(20);
    // Point positions are in pixels, so the view is shown, sized and given time in the event loop
    // before its geometry is used.
    TGeometriaGrafico& geo = v->Geometria();
    // Reading 4 is the fourth plotted point (reading 2 is not plotted).
    const QPointF ponto = geo.PosicaoPonto(0, 3);
    TEventoMouse ev;
    // Three pixels off on each axis, so the hover has to accept a near miss.
    ev.posicao = ponto + QPointF(3, 3);
    tendencia.eventos.aoMoverMouse(geo, ev);
    QTRY_VERIFY(m_popup.visivel);
    QCOMPARE(m_popup.textos.PAS, QStringLiteral("PAS: 132 mmHg"));
    // Pulse pressure is systolic minus diastolic: 132 - 85 = 47.
    QCOMPARE(m_popup.textos.PP, QStringLiteral("PP:  47 mmHg"));
    QCOMPARE(m_popup.textos.FC, QStringLiteral("FP:  72 ppm"));

    const int validas = Mapa()->PegaTotalMedidasValidas();
    // Left button, or 25 pixels away: nothing.
    ev.posicao = ponto;
    ev.botao = Qt::LeftButton;
    tendencia.eventos.aoClicarSerie(geo, ev);
    ev.posicao = ponto + QPointF(25, 0);
    ev.botao = Qt::RightButton;
    tendencia.eventos.aoClicarSerie(geo, ev);
    // Gives a delayed exclusion time to appear, so the unchanged count below means something.
    QTest::qWait(50);
    QCOMPARE(Mapa()->PegaTotalMedidasValidas(), validas);
    // Right button on the point: that reading leaves the statistics.
    ev.posicao = ponto;
    // The event still carries the right button from the previous step.
    tendencia.eventos.aoClicarSerie(geo, ev);
    QTRY_COMPARE(Mapa()->PegaTotalMedidasValidas(), validas - 1);
    // Plotted index 3 must map back to reading 4. Confusing the two indexes would exclude reading
    // 3, which the next line rules out.
    QVERIFY(!Mapa()->PegaMedidas().Item<TMedida>(4)->PegaEstatisticas());
    QVERIFY(Mapa()->PegaMedidas().Item<TMedida>(3)->PegaEstatisticas());
}

void TstPaginaGraficos::teclasDosGraficos_data()
{
    QTest::addColumn<bool>("miniaturas");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("grupo"); // in front of the central panel afterwards; 0 none moved
    QTest::newRow("F2 com miniaturas") << true << int(Qt::Key_F2) << 2;
    QTest::newRow("F3 distribuição") << true << int(Qt::Key_F3) << 4;
    // Groups do not follow key order: F3 brings group 4 and F4 brings group 3.
    QTest::newRow("F4 histogramas") << true << int(Qt::Key_F4) << 3;
    QTest::newRow("F5 média horária") << true << int(Qt::Key_F5) << 5;
    QTest::newRow("F7 nada") << true << int(Qt::Key_F7) << 0;
    QTest::newRow("F2 sem miniaturas") << false << int(Qt::Key_F2) << 0;
    QTest::newRow("F5 sem miniaturas") << false << int(Qt::Key_F5) << 0;
}

void TstPaginaGraficos::teclasDosGraficos()
{
    QFETCH(bool, miniaturas);
    QFETCH(int, tecla);
    QFETCH(int, grupo);
    m_amb->Config()->AjustaMostrarGraficosThumb(miniaturas);
    // Starts from chart 1, so rows expecting groups 2 to 5 need a real change of widget.
    m_pagina->MostraGrafico(1);
    QWidget* antes = m_pagina->pPanelGraficosCentro->currentWidget();
    m_pagina->TrataTecla(tecla, Qt::NoModifier);
    QWidget* depois = m_pagina->pPanelGraficosCentro->currentWidget();
    if (grupo == 0)
        QCOMPARE(depois, antes);
    else
        QCOMPARE(depois, m_pagina->Grupo(grupo));
}

void TstPaginaGraficos::perguntaDoIARAUmaVez()
{
    // With -1 the question is still open. The answer No stores 0, so the second call finds it
    // settled and asks nothing.
    m_janela.dados.campos.hipertensoPrimario = -1;
    m_amb->mensagens.Limpa();
    m_amb->mensagens.Responde(BotaoNao);
    m_pagina->pTabSheetIARAShow();
    m_pagina->pTabSheetIARAShow();
    QCOMPARE(m_amb->mensagens.Quantidade(), 1);
    QCOMPARE(m_amb->mensagens.Mensagens().first().texto, QStringLiteral("Paciente com Hipertensão Primária?"));
    QCOMPARE(m_amb->mensagens.Mensagens().first().titulo, QStringLiteral("Pressoria"));
    QCOMPARE(m_janela.dados.campos.hipertensoPrimario, 0);
    // No: one chart, Chart2 hidden.
    QVERIFY(Visao(m_amb->Exames().Graficos.Chart2)->isHidden());
}

void TstPaginaGraficos::exameAbreAAnalise()
{
    for (const char* nome : {"pBotaoAnalisarExame", "pMenuItemVisualizarMedidas"}) {
        // Checked first because value() on a missing name gives an empty function, and calling
        // that throws.
        QVERIFY(m_moldura.acoes.contains(QLatin1String(nome)));
        // Reset on each pass, so the second command cannot succeed on the state left by the first.
        m_janela.estado = estados::Inicial;
        m_moldura.acoes.value(QLatin1String(nome))();
        QCOMPARE(m_janela.estado, int(estados::Analise));
    }
}

void TstPaginaGraficos::entradaRuimNaPagina_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("sem leituras") << "vazio";
    QTest::newRow("todas excluídas") << "excluidas";
    QTest::newRow("só o período total") << "total";
}

void TstPaginaGraficos::entradaRuimNaPagina()
{
    QFETCH(QString, caso);
    TExameMRPA& exame = *Mapa();
    m_amb->Config()->AjustaMostrarGraficosThumb(true);
    if (caso == u"vazio") {
        // Removes the first reading until none is left; index 0 stays valid while the count is
        // above zero.
        while (exame.PegaMedidas().PegaQuantidade() > 0)
            exame.RemoveMedida(exame.PegaMedida(0));
    } else if (caso == u"excluidas") {
        // The readings stay in the exam; only their statistics flag is cleared.
        for (int i = 0; i < exame.PegaMedidas().PegaQuantidade(); ++i)
            exame.PegaMedida(i)->AjustaEstatisticas(false);
    } else {
        // Removing index 1 repeatedly keeps period 0 and ends with a single period.
        while (exame.PegaPeriodos().PegaQuantidade() > 1)
            exame.RemovePeriodo(1);
    }
    amostra::Recalcula(exame);
    TPaginaEvolucao evolucao(m_moldura, m_amb->Exames().Graficos);
    // Set only around MostraGraficos, so that call also fills this local page. It is cleared
    // before any check can return early, since m_janela outlives the page.
    m_janela.evolucao = &evolucao;
    m_amb->Exames().MostraGraficos();
    m_janela.evolucao = nullptr;
    m_pagina->show();
    evolucao.resize(600, 400);
    evolucao.show();
    TGraficosExame& g = m_amb->Exames().Graficos;
    for (int n : {1, 2, 6}) {
        m_pagina->MostraGrafico(n);
        QTest::qWait(10);
    }
    // Cleared charts: nothing plotted, no title left, no odd axis.
    for (const TGrafico* c : {&g.ChartTendenciaPA_MAPA, &g.ChartCorrelacao, &g.pChartIARA, &g.pThumbPressaoArterial})
        for (int k = 0; k < c->QuantidadeSeries(); ++k)
            QCOMPARE(c->Serie(k).QuantidadePlotada(), 0);
    QCOMPARE(g.pChartIARA.titulo, QString());
    for (const TGrafico* c : {&g.ChartTendenciaPA_MAPA, &g.ChartCorrelacao, &g.pChartIARA}) {
        const QRectF area = Visao(*c)->Geometria().AreaPlotagem();
        // An empty value range could turn the scale into infinity or NaN, so the plot area must
        // stay finite and have a positive size.
        QVERIFY(std::isfinite(area.left()) && std::isfinite(area.top()) && area.width() > 0 && area.height() > 0);
    }
    // The correlation captions and the evolution labels stay inside their pages.
    for (QLabel* l : m_pagina->RotulosCorrelacao)
        QVERIFY(QRect(QPoint(), Visao(g.ChartCorrelacao)->size()).contains(l->geometry().center()));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(evolucao.Valores[i]->text(), QStringLiteral(" -- /"));
        QCOMPARE(evolucao.Anteriores[i]->text(), QStringLiteral(" -- "));
        QVERIFY(evolucao.rect().contains(evolucao.Legendas[i]->geometry()));
    }
    // Grabbing renders the page, so the painting code also runs with nothing to draw.
    QVERIFY(!m_pagina->grab().isNull());
}

// Supplies main with an application object, which the widgets need. The moc output is included
// below because the test class is declared in this source file.
QTEST_MAIN(TstPaginaGraficos)
#include "tst_paginagraficos.moc"
