// The exam screens laid out on the program as main() assembles it, at
// 1366 × 768 and 1024 × 768 (offscreen): the trend charts of "Gráficos" in
// their half of the panel, readable, with the pressure legend inside its
// box, after a resize, a tab change and another exam; the F3 pies and the
// lower thumbnails with every text whole; the report's hourly pies with
// their hour labels clear of the sectors and the distribution legends
// whole; the statistics grids, the summary pop-up and the exam summary's
// periods with every cell in sight and no scroll bar; the report-text
// editor wider than the phrase tree and the variable list.
#include "capturastela.h"
#include "programateste.h"
#include "raiosdapizza.h"
#include "relogioteste.h"

#include "exam/examemrpa.h"
#include "platform/chart/desenhografico.h"
#include "platform/chart/visaografico.h"
#include "platform/report/visualizador.h"
#include "reports/ui/painellaudo.h"
#include "shell/ui/frminformacaoexame.h"
#include "shell/ui/popups.h"
#include "store/configuracao.h"
#include "store/solvira.h"
#include "update_tool/atualizadorbanco.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/graficosexame.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Drives the whole program offscreen and measures what its widgets, charts and report really draw.
// For each row init() builds a fresh program, ExameComLeituras() gives it a patient with an open
// exam, and MostraAba() and MostraGrafico() bring the page up; Assenta() must run before any
// geometry is read. The helpers ahead of the class turn a chart, a grid or a PDF page into lists
// and sizes the tests can compare and print. The report test needs the programs pdftotext and
// pdftoppm on the path. Both window widths share this height, which also limits the dialog and the
// pop-up.
constexpr int kAltura = 768;

// The layouts asked for so far done, as after the screen's next paint.
void Assenta()
{
    // Handling one event can post another, as when a resize asks for a new layout, so a single
    // pass may stop halfway. The number of passes is fixed, so the wait ends even if a widget
    // keeps posting.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool Cortado(const QString& texto)
{
    // Both spellings of the ellipsis count: three dots and the single character that Qt puts in
    // elided text. A text shortened in its middle is not noticed.
    return texto.endsWith(QLatin1String("...")) || texto.endsWith(QChar(0x2026));
}

// What a chart on screen draws that the user could not read: a text cut,
// left out or outside the chart. 'soVisiveis' passes over the texts the
// drawing leaves out (a thumbnail's tick labels without room).
QStringList TextosRuins(TVisaoGrafico* v, bool soVisiveis)
{
    QStringList r;
    // One pixel of tolerance on each side for fractional text boxes: in a chart 400 wide, a text
    // that ends at 400.6 still passes.
    const QRectF grafico = QRectF(QPointF(0, 0), QSizeF(v->size())).adjusted(-1, -1, 1, 1);
    // A cast to a reference: if the geometry were of another class this would throw and not go on
    // with a null pointer.
    for (const TTextoDesenho& t : dynamic_cast<TDesenhoGrafico&>(v->Geometria()).Textos()) {
        // A text left out is settled here in both modes; its rectangle is not looked at.
        if (!t.visivel) {
            if (!soVisiveis)
                r << QStringLiteral("\"%1\" não aparece").arg(t.texto);
            continue;
        }
        // One message per text at most: a text both cut and outside is reported as cut.
        if (Cortado(t.texto))
            r << QStringLiteral("\"%1\" cortado").arg(t.texto);
        else if (!grafico.contains(t.retangulo))
            r << QStringLiteral("\"%1\" fora do gráfico (%2,%3 %4x%5 em %6x%7)").arg(t.texto).arg(t.retangulo.x()).arg(t.retangulo.y()).arg(t.retangulo.width()).arg(t.retangulo.height()).arg(v->width()).arg(v->height());
    }
    return r;
}

QStringList TextosVisiveis(TVisaoGrafico* v)
{
    // Repeated texts stay in the list. The pie test counts on it, as it wants each label exactly
    // twice.
    QStringList r;
    for (const TTextoDesenho& t : dynamic_cast<TDesenhoGrafico&>(v->Geometria()).Textos())
        if (t.visivel)
            r << t.texto;
    return r;
}

// The widget's rectangle in 'pai''s coordinates.
QRect Em(const QWidget* w, const QWidget* pai) { return QRect(w->mapTo(pai, QPoint(0, 0)), w->size()); }

// A grid as the user sees it: scroll bars, what it holds against what it
// shows, the cells whose text does not fit their column.
struct TGradeVista {
    bool barra = false;
    // Both in pixels: the columns and rows added up, against the viewport that shows them. The
    // content should fit inside the window part.
    QSize conteudo, janela;
    int linhas = 0, colunas = 0;
    QStringList cortados;
};
TGradeVista Mede(QTableWidget* g)
{
    TGradeVista r;
    // Asks whether the bars are shown, not whether they could scroll, so the grid must be on
    // screen when it is measured.
    r.barra = g->horizontalScrollBar()->isVisible() || g->verticalScrollBar()->isVisible();
    r.linhas = g->rowCount();
    r.colunas = g->columnCount();
    for (int c = 0; c < g->columnCount(); ++c)
        r.conteudo.rwidth() += g->columnWidth(c);
    for (int l = 0; l < g->rowCount(); ++l)
        r.conteudo.rheight() += g->rowHeight(l);
    // The viewport leaves out headers, frame and scroll bars, so this is the room the cells really
    // have.
    r.janela = g->viewport()->size();
    // Each column as wide as the view measures its widest cell and title.
    for (int c = 0; c < g->columnCount(); ++c) {
        // sizeHintForColumn() is public in QAbstractItemView but protected in QTableView, hence
        // the cast. The call is virtual, so the table's own measure still runs.
        int preciso = static_cast<const QAbstractItemView*>(g)->sizeHintForColumn(c);
        // A hidden header takes no room and is left out; grids that keep their titles in a row of
        // cells have them measured as cells.
        if (g->horizontalHeader()->isVisible())
            preciso = std::max(preciso, g->horizontalHeader()->sectionSizeHint(c));
        if (g->columnWidth(c) < preciso)
            r.cortados << QStringLiteral("coluna %1: %2 de %3").arg(c).arg(g->columnWidth(c)).arg(preciso);
    }
    return r;
}

// The words of a PDF page with their boxes (points), by pdftotext.
struct TPalavra {
    QString texto;
    // In points from the top left of the page, so a scale factor alone turns it into pixels of the
    // drawn page.
    QRectF caixa;
};
struct TPaginaPdf {
    QSizeF tamanho;
    QList<TPalavra> palavras;
    QString Texto() const
    {
        // pdftotext gives single words; joined with one space, a heading of two words can be
        // searched for as one string.
        QStringList t;
        for (const TPalavra& p : palavras)
            t << p.texto;
        return t.join(u' ');
    }
};
QList<TPaginaPdf> PalavrasDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // If the program is missing or fails, the output is empty and so is the list; the caller then
    // finds no page and fails there.
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<TPaginaPdf> paginas;
    // The raw strings need the delimiter x because the patterns themselves contain a bracket
    // followed by a quote, which would end a plain raw string.
    static const QRegularExpression pagina(QStringLiteral(R"x(<page width="([\d.]+)" height="([\d.]+)">)x"));
    static const QRegularExpression palavra(
        QStringLiteral(R"x(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)x"));
    // Splitting at the closing tag keeps each page's words with that page. The piece after the
    // last page has no opening tag and is passed over.
    for (const QString& trecho : html.split(QStringLiteral("</page>"))) {
        const auto m = pagina.match(trecho);
        if (!m.hasMatch())
            continue;
        TPaginaPdf pg{QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}};
        for (auto it = palavra.globalMatch(trecho); it.hasNext();) {
            const auto w = it.next();
            // Only the ampersand is turned back; any other escaped character stays as pdftotext
            // wrote it.
            const QString texto = w.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&"));
            pg.palavras << TPalavra{texto, QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                                  QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))};
        }
        paginas << pg;
    }
    return paginas;
}

// Page 'n' (from 0) drawn at 'dpi' by pdftoppm.
QImage PaginaDesenhada(const QString& pdf, int n, int dpi, const QString& pasta)
{
    // With -singlefile the output is exactly pagina.png, without a page number. A later call
    // writes over it, which does no harm to an image already loaded. pdftoppm counts pages from 1,
    // hence n + 1.
    const QString base = pasta + QStringLiteral("/pagina");
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                                   QString::number(n + 1), QStringLiteral("-l"), QString::number(n + 1),
                                                   QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

// The share of a word's box painted in a strong colour (a pie's sector)
// rather than the text's grey on white.
double Colorido(const QImage& img, const QRectF& caixaPontos, double escala)
{
    // The box grows outward to whole pixels and is then clipped to the page, so each pixel read
    // below exists.
    const QRect r = QRectF(caixaPontos.topLeft() * escala, caixaPontos.bottomRight() * escala).toAlignedRect() &
                    img.rect();
    int coloridos = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The distance between the strongest and weakest channel tells colour from grey: (128,
            // 128, 128) gives 0, while (200, 60, 60) gives 140 and counts. The comparison adds 0
            // or 1.
            coloridos += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80;
        }
    // An empty box, from a word off the page or an image that did not load, counts as fully
    // covered. The test then fails, and nothing is divided by zero.
    return r.isEmpty() ? 1.0 : double(coloridos) / (r.width() * r.height());
}

} // namespace

// The tests share nothing but the members made in init(), and Qt Test calls init() and cleanup()
// around every data row, not just around every test. A row can therefore change the settings, the
// exam or the window without undoing it, except for what lives outside the program object, which
// cleanup() puts back.
class TstLeiauteTelas : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tendenciasLegiveis_data();
    void tendenciasLegiveis();
    void pizzasEMiniaturasInteiras();
    void pizzaDeUmaClasseSemRaio_data();
    void pizzaDeUmaClasseSemRaio();
    void pizzasDoRelatorio_data();
    void pizzasDoRelatorio();
    void gradesSemBarra_data();
    void gradesSemBarra();
    void editorDeLaudoMaisLargo_data();
    void editorDeLaudoMaisLargo();
    void titulosDaArvoreDistintos_data();
    void titulosDaArvoreDistintos();
    void tituloSobreAsColunas_data();
    void tituloSobreAsColunas();

private:
    // A new patient with a stored MAPA exam of 80 readings over two days,
    // left open; its id.
    int ExameComLeituras(const QString& paciente);
    // Settles before it returns, so the callers can read geometry right after it.
    void Tamanho(int largura) { m_j->janela->resize(largura, kAltura); Assenta(); }
    void MostraAba(const char* folha);
    TPaginaGraficos* Graficos() const { return m_j->Pagina<TPaginaGraficos>("pTabSheetGraficos"); }
    TVisaoGrafico* Visao(const TGrafico& g) const { return static_cast<TVisaoGrafico*>(Graficos()->ViewDe(g)); }
    TGraficosExame& G() const { return pControladorExame->Graficos; }

    // Declared before the program, so that it is destroyed after it: members are destroyed in
    // reverse order.
    std::unique_ptr<TRelogioTeste> m_relogio;
    std::unique_ptr<TProgramaTeste> m_j;
};

void TstLeiauteTelas::init()
{
    // The clock is set first, so the program already starts with the fixed time and the sample's
    // dates do not depend on the day of the run.
    m_relogio = std::make_unique<TRelogioTeste>(QDateTime(QDate(2026, 12, 15), QTime(10, 50)));
    m_j = std::make_unique<TProgramaTeste>();
    // A question no test has prepared for is answered No, where a real box would wait for a click
    // that does not come.
    m_j->mensagens.RespostaPadrao(BotaoNao);
    m_j->janela->show();
    Tamanho(1024);
}

void TstLeiauteTelas::cleanup()
{
    // The exam-kind hook is set through a free function and not held in m_j, so destroying the
    // program would not clear it; it would carry over into the next row.
    AjustaEscolheTipoExame({});
    // The program goes before the clock it runs on.
    m_j.reset();
    m_relogio.reset();
}

int TstLeiauteTelas::ExameComLeituras(const QString& paciente)
{
    m_j->NovoPaciente(paciente, QStringLiteral("14/03/1961"));
    // Answers the choice of exam kind in advance; it has to be in place before the click that
    // starts the new exam.
    AjustaEscolheTipoExame([](int) { return int(ExameMAPA); });
    // Returns 0 and does not use QVERIFY, which needs a void function; callers check that the id
    // is above 0.
    if (!m_j->Clica("pBotaoNovoExame"))
        return 0;
    // The exam is of kind MAPA, yet its class is TExameMRPA; the kind chosen and the class name do
    // not match one to one.
    auto* e = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    capturas::LeiturasDeAmostra(*e, false, false);
    // As after a recorder's reading: the report can be printed.
    e->AjustaStatusExame(2);
    // The readings and the status were put straight into the exam object, so the controller is
    // told before the save, and the screen is filled again after it.
    pControladorExame->AtualizaExame();
    m_j->Clica("pBotaoSalvarExame");
    pControladorExame->MostraExame();
    Assenta();
    // Read after the save; tendenciasLegiveis() uses it to open the same exam again.
    return e->PegaID();
}

void TstLeiauteTelas::MostraAba(const char* folha)
{
    // A failed check here leaves only this function. The test is marked as failed, but the caller
    // goes on with the old page.
    QWidget* f = m_j->janela->findChild<QWidget*>(QLatin1String(folha));
    QVERIFY2(f, folha);
    // Two steps up: a QTabWidget keeps its pages in an inner stacked widget, so the page's parent
    // is not the tab widget itself. For a sheet inside another sheet the outer one must be shown
    // first.
    auto* abas = qobject_cast<QTabWidget*>(f->parentWidget()->parentWidget());
    QVERIFY(abas);
    abas->setCurrentWidget(f);
    Assenta();
}

// ---------------------------------------------------------------- charts

void TstLeiauteTelas::tendenciasLegiveis_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("caminho");
    // Two widths by five ways of reaching the page, ten rows. Each way lays the charts out in a
    // different order of events and must end in the same geometry.
    for (int largura : {1366, 1024})
        for (const char* caminho : {"aberto", "redimensionado", "outra aba", "outro exame", "sem miniaturas"})
            QTest::addRow("%d, %s", largura, caminho) << largura << QString::fromLatin1(caminho);
}

void TstLeiauteTelas::tendenciasLegiveis()
{
    QFETCH(int, largura);
    QFETCH(QString, caminho);
    // Without thumbnails the trend panel has a sheet of its own.
    if (caminho == QLatin1String("sem miniaturas"))
        pSolvira->PegaConfiguracao()->AjustaMostrarGraficosThumb(false);
    const int primeiro = ExameComLeituras(QStringLiteral("Lara Moura"));
    QVERIFY(primeiro > 0);
    // The second exam replaces the first on screen and is closed too. The first is opened again
    // further down, after the window has its width.
    if (caminho == QLatin1String("outro exame")) {
        QVERIFY(m_j->Clica("pBotaoFecharExame"));
        QVERIFY(ExameComLeituras(QStringLiteral("Rui Prado")) > 0);
        QVERIFY(m_j->Clica("pBotaoFecharExame"));
    }
    // The resize row starts at the other width: for 1366 it opens at 1024, draws the charts there
    // and grows afterwards. A layout computed once and kept would show here.
    Tamanho(caminho == QLatin1String("redimensionado") ? (largura == 1366 ? 1024 : 1366) : largura);
    if (caminho == QLatin1String("outro exame"))
        QVERIFY(pControladorPacientesExames->AbreExamePorId(primeiro));
    MostraAba("pTabSheetGraficos");
    if (caminho == QLatin1String("sem miniaturas"))
        MostraAba("suiTabSheetTendencias");
    // Group 1 holds the trend charts. It is asked for after the tab is shown, as a user would do.
    m_j->janela->MostraGrafico(1);
    Assenta();
    // The real resize, with the charts already drawn.
    if (caminho == QLatin1String("redimensionado"))
        Tamanho(largura);
    if (caminho == QLatin1String("outra aba")) {
        MostraAba("pTabSheetEstatisticas");
        MostraAba("pTabSheetGraficos");
    }
    // A top-level window does not shrink below its layout's minimum size. Without this check a
    // page too wide for 1024 could grow the window and the row would pass at the wrong width.
    QCOMPARE(m_j->janela->width(), largura);

    // Two boxes, half the panel each, and nothing else in the panel.
    QWidget* painel = Graficos()->Grupo(1);
    QVERIFY(painel && painel->isVisible());
    auto* pressao = painel->findChild<QGroupBox*>(QStringLiteral("suiGroupBoxGraficoTendenciaPressao"));
    auto* pulso = painel->findChild<QGroupBox*>(QStringLiteral("suiGroupBoxGraficoTendenciaFC"));
    QVERIFY(pressao && pulso);
    // Cut down to a whole pixel, the same rule as AlturaGrupoTendencia(): a panel 501 high gives
    // two boxes of 250, and one row of pixels stays free at the bottom.
    const int metade = int(0.5 * painel->height());
    QCOMPARE(pressao->geometry(), QRect(0, 0, painel->width(), metade));
    QCOMPARE(pulso->geometry(), QRect(0, metade, painel->width(), metade));
    // Direct children only, and hidden ones are let through; what the two boxes contain is checked
    // below.
    for (QObject* o : painel->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible())
            QVERIFY2(w == pressao || w == pulso, qPrintable(w->objectName()));

    // The legend in the pressure box, clear of its chart.
    TVisaoGrafico* tendencia = Visao(G().ChartTendenciaPA_MAPA);
    for (const char* nome : {"pShapeLegendaPAM", "pShapeLegendaLimitePAS", "pLabelLegendalimite"}) {
        QWidget* w = m_j->janela->Widget(QLatin1String(nome));
        QVERIFY2(w && w->isVisible() && pressao->isAncestorOf(w), nome);
        // Inside the box and clear of the chart are separate checks: a legend drawn over the plot
        // would pass the first one.
        QVERIFY2(pressao->rect().contains(Em(w, pressao)), nome);
        QVERIFY2(!Em(w, pressao).intersects(Em(tendencia, pressao)), nome);
    }
    QCOMPARE(Graficos()->pLabelLegendalimite->text(), QStringLiteral("Limite PAS"));

    // Each chart's plot area at least half its box; its hours and its
    // values whole.
    static const QRegularExpression hora(QStringLiteral("^\\d\\d:\\d\\d$"));
    // Anchored at both ends, so a cut label such as \"12\" does not count as an hour, nor a text
    // with a unit as a number.
    static const QRegularExpression numero(QStringLiteral("^\\d+$"));
    struct TTendencia {
        QGroupBox* caixa;
        const TGrafico* grafico;
        int valores; // labels on the left axis, at least
    };
    for (const auto& [caixa, grafico, valores] : {TTendencia{pressao, &G().ChartTendenciaPA_MAPA, 3},
                                                  TTendencia{pulso, &G().ChartTendenciaFC_MAPA, 2}}) {
        TVisaoGrafico* v = Visao(*grafico);
        QVERIFY(v->isVisible() && caixa->isAncestorOf(v));
        // The chart reports its plot area in its own coordinates; moved by the chart's place, it
        // can be compared with the box.
        const QRectF area = v->Geometria().AreaPlotagem().translated(v->mapTo(caixa, QPoint(0, 0)));
        const QString onde = caixa->objectName() + QStringLiteral(": área %1 x %2 na caixa %3 x %4")
                                                       .arg(area.width())
                                                       .arg(area.height())
                                                       .arg(caixa->width())
                                                       .arg(caixa->height());
        QVERIFY2(QRectF(caixa->rect()).contains(area), qPrintable(onde));
        // Titles, axes and labels may take up to half of each dimension. In a box 250 high the
        // plot must be at least 125.
        QVERIFY2(area.height() >= caixa->height() / 2.0 && area.width() >= caixa->width() / 2.0, qPrintable(onde));
        // Hidden texts count as faults here: at this size the axis has to have room for all its
        // labels.
        const QStringList ruins = TextosRuins(v, false);
        QVERIFY2(ruins.isEmpty(), qPrintable(ruins.join(u'\n')));
        const QStringList textos = TextosVisiveis(v);
        QVERIFY2(textos.filter(hora).size() >= 6, qPrintable(textos.join(u' ')));
        QVERIFY2(textos.filter(numero).size() >= valores, qPrintable(textos.join(u' ')));
    }
}

void TstLeiauteTelas::pizzasEMiniaturasInteiras()
{
    QVERIFY(ExameComLeituras(QStringLiteral("Lara Moura")) > 0);
    MostraAba("pTabSheetGraficos");
    // Group 4 is what F3 opens.
    m_j->janela->MostraGrafico(4);
    Assenta();
    // Each slice's label beside the pie and in the legend, whole, inside
    // its chart.
    for (const TGrafico* g : {&G().ChartCargaPAS, &G().ChartCargaPAD, &G().ChartCargaFC}) {
        TVisaoGrafico* v = Visao(*g);
        QVERIFY(v->isVisible());
        const QStringList ruins = TextosRuins(v, false);
        QVERIFY2(ruins.isEmpty(), qPrintable(ruins.join(u'\n')));
        const QStringList textos = TextosVisiveis(v);
        int fatias = 0;
        for (const TPontoGrafico& p : g->Serie(0).Pontos())
            if (p.y > 0) {
                ++fatias;
                // Twice exactly: once beside the pie and once in the legend. A label missing from
                // either place, or cut and so different from the point's text, changes the count.
                QVERIFY2(textos.count(p.rotulo) == 2, qPrintable(p.rotulo + QStringLiteral(": ") + textos.join(u'|')));
            }
        // Without a slice above zero the loop checks nothing and would pass, so at least one is
        // required.
        QVERIFY(fatias > 0);
    }
    // The lower thumbnails: their axis titles whole, no text cut or out.
    struct TMiniatura {
        const TGrafico* grafico;
        // An empty list still has the chart's texts checked for cuts; it just names no title that
        // must appear.
        QStringList titulos;
    };
    const TMiniatura miniaturas[] = {
        {&G().pThumbDistribuicaoPercentual, {}},
        {&G().pThumbDistribuicaoPercentualPAD, {}},
        {&G().pThumbDistribuicaoPercentualFC, {}},
        {&G().pThumbHistogramas, {QStringLiteral("PAS (mmHg)")}},
        {&G().pThumbHistogramasPAD, {QStringLiteral("PAD (mmHg)")}},
        {&G().pThumbHistogramasFC, {QStringLiteral("FP (ppm)")}},
        {&G().pThumbMediaHoraria, {}},
        {&G().pThumbMediaHoraria2, {}},
        {&G().pThumbIARA, {QStringLiteral("PAS (mmHg)"), QStringLiteral("PAD (mmHg)")}},
    };
    for (const TMiniatura& m : miniaturas) {
        TVisaoGrafico* v = Visao(*m.grafico);
        QVERIFY(v->isVisible());
        // In this mode a text left out is no fault, so a missing axis title would go unnoticed
        // here. The loop below asks for the titles by name.
        const QStringList ruins = TextosRuins(v, true);
        QVERIFY2(ruins.isEmpty(), qPrintable(ruins.join(u'\n')));
        const QStringList textos = TextosVisiveis(v);
        for (const QString& titulo : m.titulos)
            QVERIFY2(textos.contains(titulo), qPrintable(titulo + QStringLiteral(": ") + textos.join(u'|')));
    }
}

void TstLeiauteTelas::pizzaDeUmaClasseSemRaio_data()
{
    QTest::addColumn<int>("largura");
    QTest::newRow("1024") << 1024;
    QTest::newRow("1366") << 1366;
}

void TstLeiauteTelas::pizzaDeUmaClasseSemRaio()
{
    // Every pulse reading of the sample is normal: the FP pie on F3 is one
    // whole disc, with no line out from its centre.
    QFETCH(int, largura);
    Tamanho(largura);
    QVERIFY(ExameComLeituras(QStringLiteral("Lara Moura")) > 0);
    MostraAba("pTabSheetGraficos");
    m_j->janela->MostraGrafico(4);
    Assenta();
    const TGrafico& g = G().ChartCargaFC;
    int fatias = 0;
    for (const TPontoGrafico& p : g.Serie(0).Pontos())
        fatias += p.y > 0 ? 1 : 0;
    // Makes sure the premise holds. If the sample gained a second class, lines from the centre
    // would be right, and the check below would fail for the wrong reason.
    QCOMPARE(fatias, 1);
    TVisaoGrafico* v = Visao(g);
    QVERIFY(v->isVisible());
    // Painted afresh into an image, so the test looks at pixels and not at what the chart says it
    // has drawn.
    const QImage img = v->grab().toImage();
    const QRectF area = v->Geometria().AreaPlotagem();
    // The disc fits the smaller side of the area: 300 by 200 gives a radius of at most 100. The
    // check after it refuses a pie too small to say anything about.
    const double raio = std::min(area.width(), area.height()) / 2;
    QVERIFY(raio > 20);
    const QList<int> riscados = raiospizza::RaiosRiscados(img, area.center(), raio, g.fundo);
    // value(0) and not first(): the message may be built even when the check passes, and value()
    // gives 0 for an empty list.
    QVERIFY2(riscados.isEmpty(),
             qPrintable(QStringLiteral("raio riscado em %1 graus").arg(riscados.value(0))));
}

void TstLeiauteTelas::pizzasDoRelatorio_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<bool>("miniaturas");
    // Without thumbnails the window's pies are at their largest.
    QTest::newRow("1366, sem miniaturas") << 1366 << false;
    QTest::newRow("1024, com miniaturas") << 1024 << true;
}

void TstLeiauteTelas::pizzasDoRelatorio()
{
    QFETCH(int, largura);
    QFETCH(bool, miniaturas);
    // Set before the exam is opened, so its charts are laid out with the choice already made.
    pSolvira->PegaConfiguracao()->AjustaMostrarGraficosThumb(miniaturas);
    Tamanho(largura);
    QVERIFY(ExameComLeituras(QStringLiteral("Lara Moura")) > 0);
    MostraAba("pTabSheetGraficos");
    // The hourly means are shown before printing, so the report is made after its pies have been
    // laid out on screen.
    m_j->janela->MostraGrafico(5);
    Assenta();
    // "Relatórios" with the hourly means and the distribution, then the
    // preview exported to PDF.
    m_j->modais.Espera([](QWidget& d) {
        // Handed over before the click: the dialog is modal, and the click does not return until
        // it closes. Boxes already ticked are left alone, as a click would clear them.
        for (const char* nome : {"pCheckBoxMediaHoraria", "pCheckBoxImprimeCargasPressoricasTotal"})
            if (auto* c = d.findChild<QCheckBox*>(QLatin1String(nome)); c && !c->isChecked())
                c->click();
        TProgramaTeste::ClicaEm(d, "pBtn_Visualizar");
    });
    QVERIFY(m_j->Clica("pBotaoImprimir"));
    TJanelaVisualizacao* previa = nullptr;
    // The preview is not returned by anything called here, so it is looked for among the visible
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TJanelaVisualizacao*>(w); p && p->isVisible())
            previa = p;
    QVERIFY(previa);
    // Holds the PDF and the page images, and removes them when the test ends, whether it passes or
    // fails.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
    QVERIFY(previa->Exporta(0, pdf));
    previa->close();
    // close() by default only hides a window. Deleting it now means it is gone before cleanup()
    // destroys the program.
    delete previa;

    const QList<TPaginaPdf> paginas = PalavrasDoPdf(pdf);
    // -1 stands for not found. If several pages carry the heading, the last one is kept.
    int horaria = -1, distribuicao = -1;
    for (int i = 0; i < paginas.size(); ++i) {
        if (paginas[i].Texto().contains(QStringLiteral("MÉDIAS HORÁRIAS")))
            horaria = i;
        if (paginas[i].Texto().contains(QStringLiteral("DISTRIBUIÇÃO PERCENTUAL")))
            distribuicao = i;
    }
    QVERIFY(horaria >= 0 && distribuicao >= 0);
    constexpr int kDpi = 150;
    // PDF boxes are in points of 1/72 inch and the image has 150 pixels to the inch, so 72 points
    // become 150 pixels, about 2.08 for each point.
    const double escala = kDpi / 72.0;

    // Each hour of each day's pie labelled once, nothing painted over it.
    const QImage folhaHoraria = PaginaDesenhada(pdf, horaria, kDpi, pasta.path());
    QVERIFY(!folhaHoraria.isNull());
    static const QRegularExpression rotuloHora(QStringLiteral("^\\d{1,2}h$"));
    int horas = 0;
    for (const TPalavra& p : paginas[horaria].palavras)
        if (rotuloHora.match(p.texto).hasMatch()) {
            ++horas;
            const double coberto = Colorido(folhaHoraria, p.caixa, escala);
            // Under 5 % leaves room for a few stray pixels at the edges: in a box of 20 by 10, at
            // most 9 of the 200 may be coloured.
            QVERIFY2(coberto < 0.05, qPrintable(QStringLiteral("%1: %2% coberto").arg(p.texto).arg(coberto * 100)));
        }
    // Each pie needs its 24 hours, so two of them make 48. Both a missing label and one printed
    // twice change the total.
    QCOMPARE(horas, 24 * dynamic_cast<TExameMRPA*>(pControladorExame->Exame)->PegaMediasHorarias().PegaQuantidade());

    // Each slice named beside its pie and in its legend, whole.
    const TPaginaPdf& cargas = paginas[distribuicao];
    for (const TPalavra& p : cargas.palavras)
        QVERIFY2(!Cortado(p.texto), qPrintable(p.texto));
    int acima = 0, abaixo = 0, normal = 0;
    for (const TGrafico* g : {&G().ChartCargaPAS, &G().ChartCargaPAD, &G().ChartCargaFC})
        for (const TPontoGrafico& p : g->Serie(0).Pontos()) {
            if (!(p.y > 0))
                continue;
            // Counts the words the page should hold: 2 for each slice, from the label at the pie
            // and the one in the legend.
            acima += p.rotulo.startsWith(QLatin1String("Acima")) ? 2 : 0;
            abaixo += p.rotulo.startsWith(QLatin1String("Abaixo")) ? 2 : 0;
            // Added for slices above and below as well, since their labels contain the word too. A
            // chart with all three classes gives 2 \"Acima\", 2 \"Abaixo\" and 6 \"Normal\".
            normal += 2;
        }
    auto conta = [&cargas](const char* palavra) {
        // Compares whole words with their exact case; one cut short would not be counted and the
        // totals would differ.
        return int(std::count_if(cargas.palavras.begin(), cargas.palavras.end(),
                                 [palavra](const TPalavra& p) { return p.texto == QLatin1String(palavra); }));
    };
    QCOMPARE(conta("Acima"), acima);
    QCOMPARE(conta("Abaixo"), abaixo);
    QCOMPARE(conta("Normal"), normal);
    const QImage folhaCargas = PaginaDesenhada(pdf, distribuicao, kDpi, pasta.path());
    for (const TPalavra& p : cargas.palavras)
        if (p.texto == QLatin1String("Normal") || p.texto == QLatin1String("Acima") || p.texto == QLatin1String("Abaixo"))
            QVERIFY2(Colorido(folhaCargas, p.caixa, escala) < 0.05, qPrintable(p.texto));
}

// ---------------------------------------------------------------- grids

namespace {
// Passed through the table as int, so the enum needs no registration as a Qt type.
enum TGradeTela { ResumoEstatisticas, ExameEstatisticas, PopupResumo, ResumoDoExame };
}

void TstLeiauteTelas::gradesSemBarra_data()
{
    QTest::addColumn<int>("tela");
    // 14 columns are the period's name, three each for PAS, PAD, PAM and FP, and one for PP: 1 + 4
    // * 3 + 1. tituloSobreAsColunas() relies on the same split.
    QTest::addColumn<int>("colunas");
    QTest::addColumn<int>("linhas");
    // Title row, the total period and the default protocol's two.
    QTest::newRow("Estatísticas › Resumo") << int(ResumoEstatisticas) << 14 << 4;
    QTest::newRow("Estatísticas › Exame") << int(ExameEstatisticas) << 5 << 3;
    QTest::newRow("pop-up do resumo") << int(PopupResumo) << 14 << 4;
    QTest::newRow("Resumo do Exame") << int(ResumoDoExame) << 4 << 2;
}

void TstLeiauteTelas::gradesSemBarra()
{
    QFETCH(int, tela);
    QFETCH(int, colunas);
    QFETCH(int, linhas);
    TGradeVista vista;
    QTableWidget* grade = nullptr;
    if (tela == ResumoDoExame) {
        // A new exam's summary before its recorder is programmed.
        m_j->NovoPaciente(QStringLiteral("Maria das Graças Oliveira dos Santos"), QStringLiteral("14/03/1961"));
        AjustaEscolheTipoExame([](int) { return int(ExameMAPA); });
        QVERIFY(m_j->Clica("pBotaoNovoExame"));
        // Two handlers, set before the click that opens the dialogs: this one chooses the
        // recorder, the next one meets the summary.
        m_j->modais.Espera([](QWidget& d) { TProgramaTeste::ClicaEm(d, "pBotaoMAPA"); });
        QSize dialogo;
        m_j->modais.Espera([&](QWidget& d) {
            auto* resumo = qobject_cast<TpFrmInformacaoExame*>(&d);
            // If another dialog turns up, the grid pointer stays null and the check after the
            // click fails.
            if (!resumo)
                return;
            Assenta();
            grade = resumo->pStringGridPeriodos;
            // Measured while the dialog is open, since it is closed a moment later. After the
            // click the pointer is only compared with null, not followed.
            vista = Mede(grade);
            dialogo = d.frameGeometry().size();
            // Closes the dialog without programming anything and lets the click on the start
            // button return.
            TProgramaTeste::ClicaEm(d, "pBotaoCancelar");
        });
        QVERIFY(m_j->Clica("pBotaoInicializarMonitor"));
        QVERIFY(m_j->modais.Concluido());
        QVERIFY(grade);
        QVERIFY2(dialogo.height() <= kAltura, qPrintable(QString::number(dialogo.height())));
    } else {
        QVERIFY(ExameComLeituras(QStringLiteral("Lara Moura")) > 0);
        auto* estat = m_j->Pagina<TPaginaEstatisticas>("pTabSheetEstatisticas");
        if (tela == PopupResumo) {
            // Shown as resting on the total means shows it; the summary
            // timer, which follows the pointer, stays out of the way, and
            // no field is left (and its exit handler run) when the pop-up
            // takes the focus.
            m_j->janela->AjustaTimerPopupResumo(false);
            if (QWidget* campo = QApplication::focusWidget())
                campo->clearFocus();
            Assenta();
            pControladorExame->MostraResumoExame();
            Assenta();

            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TpFrmPopupResumo*>(w); p && p->isVisible()) {
                    grade = p->pGridEstatisticasResumo;
                    // The frame counts too: the whole pop-up has to fit on the smaller of the two
                    // screens.
                    QVERIFY2(p->frameGeometry().height() <= kAltura && p->frameGeometry().width() <= 1024,
                             qPrintable(QStringLiteral("%1 x %2").arg(p->width()).arg(p->height())));
                    // Its other grids show whole too.
                    for (QTableWidget* g : {p->pGridTituloEstatisticas, p->pGridDescensoAcenso, p->pGridCargaPressorica}) {
                        const TGradeVista v = Mede(g);
                        QVERIFY2(!v.barra && QRect(QPoint(), v.janela).contains(QRect(QPoint(), v.conteudo)),
                                 qPrintable(g->objectName()));
                    }
                }
        } else {
            // The outer tab first, then the sheet inside it; a sheet of a hidden tab would not be
            // visible and could not be measured.
            MostraAba("pTabSheetEstatisticas");
            MostraAba(tela == ResumoEstatisticas ? "suiTabSheetResumo" : "suiTabSheetResumoExame");
            grade = tela == ResumoEstatisticas ? estat->pGridEstatisticasResumo : estat->pGridDescensoAcenso;
            if (tela == ExameEstatisticas) {
                // The widest values the rows take: a dip below -10 % and
                // a surge of three figures.
                TConteudoEstatisticas largo = pControladorExame->Estatisticas;
                // Changes a copy, so the exam's own statistics stay as they were. Two rows of data
                // and the title row make the 3 the table expects.
                largo.descenso.linhas = {
                    {QStringLiteral("Descenso de Sono"), QStringLiteral("-100,00%"), QStringLiteral("-100,00%"),
                     QStringLiteral("-100,00%"), QStringLiteral("-100,00%")},
                    {QStringLiteral("Ascensão Matinal"), QStringLiteral("-111 mmHg"), QStringLiteral(" -- "),
                     QStringLiteral(" -- "), QStringLiteral(" -- ")}};
                estat->MostraEstatisticas(largo);
                Assenta();
            }
        }
        QVERIFY(grade && grade->isVisible());
        vista = Mede(grade);
    }
    // An empty grid would fit anywhere, so the number of columns and rows is checked before the
    // sizes.
    QCOMPARE(vista.colunas, colunas);
    QCOMPARE(vista.linhas, linhas);
    const QString medida = QStringLiteral("conteúdo %1 x %2, visível %3 x %4")
                               .arg(vista.conteudo.width())
                               .arg(vista.conteudo.height())
                               .arg(vista.janela.width())
                               .arg(vista.janela.height());
    QVERIFY2(!vista.barra, qPrintable(medida));
    // Checked besides the scroll bar: a grid with its bars switched off would hide the excess
    // without showing one.
    QVERIFY2(QRect(QPoint(), vista.janela).contains(QRect(QPoint(), vista.conteudo)), qPrintable(medida));
    QVERIFY2(vista.cortados.isEmpty(), qPrintable(vista.cortados.join(u'|')));
}

void TstLeiauteTelas::editorDeLaudoMaisLargo_data()
{
    QTest::addColumn<int>("largura");
    QTest::newRow("1024") << 1024;
    QTest::newRow("1366") << 1366;
}

void TstLeiauteTelas::editorDeLaudoMaisLargo()
{
    QFETCH(int, largura);
    Tamanho(largura);
    QVERIFY(ExameComLeituras(QStringLiteral("Lara Moura")) > 0);
    QVERIFY(m_j->Clica("pBotaoLaudo"));
    Assenta();
    auto* laudo = qobject_cast<TPainelLaudo*>(m_j->janela->Pagina(QStringLiteral("suiPanelLaudo")));
    QVERIFY(laudo && laudo->pRichEditLaudo->isVisible());
    const int editor = laudo->pRichEditLaudo->width();
    const int arvore = laudo->pArvoreFrases->width();
    const int variaveis = laudo->pPanelListaVariaveis->width();
    // Wider than each of the two neighbours, not than both together.
    QVERIFY2(editor > arvore && editor > variaveis,
             qPrintable(QStringLiteral("árvore %1, editor %2, variáveis %3").arg(arvore).arg(editor).arg(variaveis)));
    // The variable list keeps both its columns in sight.
    QTableWidget* v = laudo->pStringGridVariavies;
    // The second column starts where the first ends, so a first column as wide as the view would
    // push it out of sight.
    QVERIFY(v->columnWidth(0) < v->viewport()->width());
    // Every name and value reads whole: a long one wraps inside its row.
    QVERIFY(v->rowCount() > 50);
    for (int linha = 0; linha < v->rowCount(); ++linha)
        for (int coluna = 0; coluna < 2; ++coluna) {
            const QTableWidgetItem* item = v->item(linha, coluna);
            // 6 pixels are kept back for the cell's own padding: a column 120 wide offers 114 to
            // the text.
            const QRect celula(0, 0, v->columnWidth(coluna) - 6, v->rowHeight(linha));
            // With word wrap the rectangle returned grows past the one given when the text needs
            // more: downward for extra lines, sideways for a word too long to break. Both
            // directions are therefore compared.
            const QRect texto = v->fontMetrics().boundingRect(celula, Qt::TextWordWrap, item->text());
            QVERIFY2(texto.height() <= celula.height() && texto.width() <= celula.width(),
                     qPrintable(QStringLiteral("%1 (%2 x %3)").arg(item->text()).arg(celula.width()).arg(celula.height())));
        }
}

void TstLeiauteTelas::titulosDaArvoreDistintos_data()
{
    QTest::addColumn<int>("largura");
    QTest::newRow("1024") << 1024;
    QTest::newRow("1366") << 1366;
}

void TstLeiauteTelas::titulosDaArvoreDistintos()
{
    // The shipped phrase library, whose groups and phrases often begin
    // alike: every title reads apart from the others as the tree paints it.
    QFETCH(int, largura);
    // Loads the phrases before the editor is opened, so the tree is filled from them. The updater
    // is a temporary, gone at the end of the statement.
    TAtualizadorBanco(m_j->Banco().Conexao(), QStringLiteral(PRESSORIA_RECURSOS "/Frases/"), {}).AtualizaFrases();
    Tamanho(largura);
    QVERIFY(ExameComLeituras(QStringLiteral("Lara Moura")) > 0);
    QVERIFY(m_j->Clica("pBotaoLaudo"));
    Assenta();
    auto* laudo = qobject_cast<TPainelLaudo*>(m_j->janela->Pagina(QStringLiteral("suiPanelLaudo")));
    QVERIFY(laudo && laudo->pArvoreFrases->isVisible());
    QTreeWidget* arvore = laudo->pArvoreFrases;
    QVERIFY(arvore->topLevelItemCount() > 3);
    // A highlighted row would differ from the others by its background alone, and two titles
    // painted alike would pass as distinct.
    arvore->setCurrentItem(nullptr);
    arvore->clearSelection();
    // Each title's row as painted, one level of the tree at a time (the
    // rows of one level begin at the same place).
    auto linhas = [&](const QList<QTreeWidgetItem*>& itens) {
        QStringList titulos;
        QList<QImage> imagens;
        for (QTreeWidgetItem* item : itens) {
            arvore->scrollToItem(item);
            Assenta();
            const QRect r = arvore->visualItemRect(item);
            // The row has to lie wholly in the view, or the grab would hold only part of it. A
            // failure here leaves the lambda and not the test, which is why the callers ask
            // currentTestFailed().
            QVERIFY(r.isValid() && arvore->viewport()->rect().contains(r));
            titulos << item->text(0);
            imagens << arvore->viewport()->grab(r).toImage();
        }
        // Each pair once, so 4 titles make 6 comparisons. Titles with the same full text are
        // passed over, as they cannot look different.
        for (qsizetype i = 0; i < itens.size(); ++i)
            for (qsizetype j = i + 1; j < itens.size(); ++j)
                if (titulos[i] != titulos[j])
                    QVERIFY2(imagens[i] != imagens[j], qPrintable(titulos[i] + QStringLiteral(" | ") + titulos[j]));
    };
    QList<QTreeWidgetItem*> grupos;
    for (int i = 0; i < arvore->topLevelItemCount(); ++i) {
        grupos << arvore->topLevelItem(i);
        // Collapsed before the groups are compared, so that no phrases stand between them.
        grupos.last()->setExpanded(false);
    }
    linhas(grupos);
    if (QTest::currentTestFailed())
        return;
    for (QTreeWidgetItem* g : grupos) {
        // One group open at a time: its phrases are compared with each other and not with those of
        // other groups.
        g->setExpanded(true);
        QList<QTreeWidgetItem*> frases;
        for (int i = 0; i < g->childCount(); ++i)
            frases << g->child(i);
        linhas(frases);
        g->setExpanded(false);
        if (QTest::currentTestFailed())
            return;
    }
}

// ---------------------------------------------------------------- title row

void TstLeiauteTelas::tituloSobreAsColunas_data()
{
    QTest::addColumn<int>("largura");
    for (int largura : {1366, 1024})
        QTest::addRow("%d", largura) << largura;
}

void TstLeiauteTelas::tituloSobreAsColunas()
{
    // "Estatísticas › Resumo": each value's name right above its columns of
    // the period grid, as they are and after one of them widens.
    QFETCH(int, largura);
    Tamanho(largura);
    QVERIFY(ExameComLeituras(QStringLiteral("Lara Moura")) > 0);
    MostraAba("pTabSheetEstatisticas");
    MostraAba("suiTabSheetResumo");
    QTableWidget* grade = m_j->Pagina<TPaginaEstatisticas>("pTabSheetEstatisticas")->pGridEstatisticasResumo;
    auto* titulo = qobject_cast<QTableWidget*>(m_j->janela->Widget(QStringLiteral("pGridTituloEstatisticas")));
    QVERIFY(titulo && titulo->isVisible() && grade->isVisible());
    // The column numbers in the table below hold only for this layout; with another count they
    // would point at the wrong columns.
    QCOMPARE(grade->columnCount(), 14);
    QCOMPARE(m_j->janela->width(), largura);
    // The two grids have their own coordinates and may scroll apart, so both are brought into the
    // window's.
    auto naJanela = [this](QTableWidget* g, int coluna) {
        const QRect r = g->visualRect(g->model()->index(0, coluna));
        return QRect(g->viewport()->mapTo(m_j->janela, r.topLeft()), r.size());
    };
    const struct {
        const char* legenda;
        // First and last column of the period grid under each title. PP has a single column, so
        // both are 13.
        int primeira, ultima;
    } titulos[] = {{"PAS", 1, 3}, {"PAD", 4, 6}, {"PAM", 7, 9}, {"FP", 10, 12}, {"PP", 13, 13}};
    for (const char* situacao : {"aberta", "coluna alargada"}) {
        const bool aberta = qstrcmp(situacao, "aberta") == 0;
        if (!aberta) {
            // Column 5 lies in the middle of PAD's 4 to 6, so that title has to grow by 25 pixels
            // and the ones after it move along. Widening a column at the edge would test less.
            grade->setColumnWidth(5, grade->columnWidth(5) + 25);
            Assenta();
        }
        for (int k = 0; k < 5; ++k) {
            const auto& t = titulos[k];
            const QString onde = QStringLiteral("%1, %2").arg(QLatin1String(situacao), QLatin1String(t.legenda));
            // Title cells are one ahead of the index, since column 0 stands over the period names.
            QTableWidgetItem* item = titulo->item(0, k + 1);
            QVERIFY2(item && item->text() == QLatin1String(t.legenda), qPrintable(onde));
            const QRect legenda = naJanela(titulo, k + 1);
            const QRect colunas = naJanela(grade, t.primeira).united(naJanela(grade, t.ultima));
            const QString medida = onde + QStringLiteral(": legenda %1 a %2, colunas %3 a %4")
                                              .arg(legenda.left()).arg(legenda.right())
                                              .arg(colunas.left()).arg(colunas.right());
            // Equal to the pixel on both sides, so a title that follows its columns only roughly
            // is caught.
            QVERIFY2(legenda.left() == colunas.left() && legenda.right() == colunas.right(), qPrintable(medida));
            QVERIFY2(legenda.bottom() < colunas.top(), qPrintable(medida));
            // As laid out, whole in sight (a widened column may push the
            // grid, and its title with it, past the page's edge); its text
            // within its cell.
            QVERIFY2(!aberta ||
                         titulo->viewport()->rect().contains(titulo->visualRect(titulo->model()->index(0, k + 1))),
                     qPrintable(medida));
            QVERIFY2(QFontMetrics(item->font()).horizontalAdvance(item->text()) < legenda.width(), qPrintable(medida));
        }
    }
}

QTEST_MAIN(TstLeiauteTelas)
#include "tst_leiautetelas.moc"
