// Drawing a chart model and the view's mouse: pictures of the asked size,
// point positions, the point under the cursor, clicks and moves, a
// left-aligned title and minor ticks.
#include "platform/chart/desenhografico.h"
#include "platform/chart/visaografico.h"
#include "raiosdapizza.h"

#include <QPainter>
#include <QtTest>
#include <cmath>

namespace {

// Six points 0..5 with a null at 2, on fixed axes.
TGrafico LinhaComNulo()
{
    TGrafico g;
    g.tamanho = QSize(600, 300);
    g.eixoInferior.AjustaFaixa(0, 5);
    g.eixoEsquerdo.AjustaFaixa(0, 100);
    TSerieGrafico& s = g.NovaSerie(TTipoSerie::Linha, QStringLiteral("PAS"), Qt::red);
    for (int i = 0; i < 6; ++i) {
        if (i == 2)
            s.AdicionaNuloXY(i);
        else
            s.AdicionaXY(i, 20 + 10 * i);
    }
    return g;
}

int PixelsNaoBrancos(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) != QColor(Qt::white))
                ++n;
    return n;
}

// A chart of 0 to 40 across with a title and nothing else to draw in its
// upper band, laid out and drawn into an image.
struct TDesenhado {
    QImage imagem;
    QRectF area;
};
TDesenhado Desenha(bool tituloAEsquerda, int tiquesMenores)
{
    TGrafico g;
    g.tamanho = QSize(600, 300);
    g.legendaVisivel = false;
    g.titulo = QStringLiteral("Sis: 120 mmHg  - Pam: 93 mmHg");
    g.tituloAEsquerda = tituloAEsquerda;
    g.eixoInferior.AjustaFaixa(0, 40);
    g.eixoInferior.incremento = 10;
    g.eixoInferior.grade = false;
    g.eixoInferior.tiquesMenores = tiquesMenores;
    g.eixoEsquerdo.AjustaFaixa(0, 100);
    g.eixoEsquerdo.grade = false;
    g.NovaSerie(TTipoSerie::Linha, QString(), Qt::black);
    TDesenhoGrafico d(g);
    TDesenhado r{QImage(g.tamanho, QImage::Format_RGB32), d.AreaPlotagem()};
    r.imagem.fill(Qt::white);
    QPainter p(&r.imagem);
    d.Desenha(p, QRectF(QPointF(0, 0), QSizeF(g.tamanho)));
    return r;
}

// Anything drawn there (the axes and their ticks are light grey).
bool Tinta(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 235; }

} // namespace

class TstDesenhoGrafico : public QObject {
    Q_OBJECT
private slots:
    void figuraDoTamanhoPedido();
    void todosOsTiposDesenham_data();
    void todosOsTiposDesenham();
    void posicoesEPontoSobCursor();
    void relogioDaPizza();
    void pizzaAlteradaComoNova_data();
    void pizzaAlteradaComoNova();
    void xyAlteradoComoNovo_data();
    void xyAlteradoComoNovo();
    void linhasEPontosComoOQtCharts();
    void hachuradoOuGradiente_data();
    void hachuradoOuGradiente();
    void raiosSoEntreFatias_data();
    void raiosSoEntreFatias();
    void visaoRelataMouse();
    void copiaMantemCliqueDaMiniatura();
    void tituloAEsquerda();
    void tiquesMenores();
};

void TstDesenhoGrafico::figuraDoTamanhoPedido()
{
    const TGrafico g = LinhaComNulo();
    const QPicture f = FiguraDoGrafico(g, QSize(317, 264));
    QCOMPARE(f.boundingRect(), QRect(0, 0, 317, 264));
    QVERIFY(f.size() > 0);
    // Played back, the picture draws the chart.
    QImage img(317, 264, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPicture(0, 0, f);
    p.end();
    QVERIFY(PixelsNaoBrancos(img) > 1000);
}

void TstDesenhoGrafico::todosOsTiposDesenham_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("linha") << int(TTipoSerie::Linha);
    QTest::newRow("escada") << int(TTipoSerie::Escada);
    QTest::newRow("area") << int(TTipoSerie::Area);
    QTest::newRow("pontos") << int(TTipoSerie::Pontos);
    QTest::newRow("barras") << int(TTipoSerie::Barras);
    QTest::newRow("pizza") << int(TTipoSerie::Pizza);
}

void TstDesenhoGrafico::todosOsTiposDesenham()
{
    QFETCH(int, tipo);
    TGrafico g;
    g.legendaVisivel = false;
    g.eixoEsquerdo.visivel = g.eixoInferior.visivel = false;
    TSerieGrafico& s = g.NovaSerie(TTipoSerie(tipo), QString(), Qt::blue);
    s.espessura = 3;
    s.marcasVisiveis = false;
    for (int i = 0; i < 8; ++i)
        s.AdicionaXY(i, 10 + (i % 3) * 10);
    const QImage img = ImagemDoGrafico(g, QSize(300, 200));
    QCOMPARE(img.size(), QSize(300, 200));
    int azuis = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c(img.pixel(x, y));
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                ++azuis;
        }
    QVERIFY2(azuis > 30, qPrintable(QString::number(azuis)));
}

void TstDesenhoGrafico::posicoesEPontoSobCursor()
{
    TGrafico g = LinhaComNulo();
    TDesenhoGrafico d(g);
    const QRectF area = d.AreaPlotagem();
    QVERIFY(area.width() > 300 && area.height() > 100);
    // Ends of the axes at the corners of the plot area.
    QVERIFY(std::fabs(d.PosicaoPonto(0, 0).x() - area.left()) < 1.5);
    QVERIFY(std::fabs(d.PosicaoPonto(0, 5).x() - area.right()) < 1.5);
    QVERIFY(d.PosicaoPonto(0, 4).y() < d.PosicaoPonto(0, 3).y());
    // Nearest plotted point, never the null one.
    const QPointF sobreONulo = d.PosicaoPonto(0, 2);
    const int i = d.IndiceSobCursor(0, sobreONulo);
    QVERIFY(i == 1 || i == 3);
    QCOMPARE(d.IndiceSobCursor(0, d.PosicaoPonto(0, 4) + QPointF(3, -2)), 4);
    QCOMPARE(d.IndiceSobCursor(1, QPointF(10, 10)), -1);
    g.Serie(0).Limpa();
    g.Serie(0).AdicionaNuloXY(1);
    d.Atualiza();
    QCOMPARE(d.IndiceSobCursor(0, QPointF(100, 100)), -1);
}

void TstDesenhoGrafico::relogioDaPizza()
{
    // Twenty-four slices 23h … 0h turned by 90 degrees read as a clock:
    // 0h just right of twelve o'clock, 23h just left of it, 6h at three.
    TGrafico g;
    g.legendaVisivel = false;
    TSerieGrafico& s = g.NovaSerie(TTipoSerie::Pizza);
    s.rotacao = 90;
    s.marcasVisiveis = false;
    for (int h = 23; h >= 0; --h) {
        const QColor c = h == 0 ? QColor(Qt::red) : h == 23 ? QColor(Qt::blue) : h == 6 ? QColor(Qt::green)
                                                                                          : QColor(Qt::white);
        s.Adiciona(10, QString::number(h) + QStringLiteral("h"), c);
    }
    TDesenhoGrafico d(g);
    const QImage img = ImagemDoGrafico(g, g.tamanho);
    const QPointF c = d.AreaPlotagem().center();
    const double r = RaioAtualPizza(g, 0).width() * 0.7;
    auto cor = [&](double grausDoRelogio) {
        const double a = grausDoRelogio * M_PI / 180;
        return QColor(img.pixel(int(c.x() + r * std::sin(a)), int(c.y() - r * std::cos(a))));
    };
    auto domina = [](const QColor& x, int canal) {
        const int v[] = {x.red(), x.green(), x.blue()};
        return v[canal] > v[(canal + 1) % 3] + 60 && v[canal] > v[(canal + 2) % 3] + 60;
    };
    QVERIFY(domina(cor(7.5), 0));
    QVERIFY(domina(cor(-7.5), 2));
    QVERIFY(domina(cor(97.5), 1));
    QCOMPARE(cor(52.5), QColor(Qt::white));
}

namespace {

// Two rings of hour slices with labels, as the hourly means draw them.
TGrafico Aneis(const QString& titulo, int deslocaCor, double valor)
{
    TGrafico g;
    g.titulo = titulo;
    g.tamanho = QSize(360, 330);
    for (int k = 0; k < 2; ++k) {
        TSerieGrafico& s = g.NovaSerie(TTipoSerie::Pizza);
        s.multiPizza = false;
        s.rotacao = 90;
        s.marcasVisiveis = k == 1;
        s.naLegenda = false;
        if (k == 0)
            s.raioHorizontal = s.raioVertical = 60;
        const QColor cores[] = {Qt::white, Qt::red, Qt::green, Qt::blue};
        for (int h = 23; h >= 0; --h)
            s.Adiciona(h == 5 ? valor : 10, QString::number(h) + QStringLiteral("h"),
                       cores[(h + deslocaCor + k) % 4]);
    }
    return g;
}

QImage Pintura(const TDesenhoGrafico& d, QSize tamanho)
{
    QImage img(tamanho, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    d.Desenha(p, QRectF(QPointF(0, 0), QSizeF(tamanho)));
    return img;
}

} // namespace

void TstDesenhoGrafico::pizzaAlteradaComoNova_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("deslocaCor");
    QTest::addColumn<double>("valor");
    QTest::newRow("cores") << QStringLiteral("01/02/2024") << 1 << 10.0;
    QTest::newRow("titulo e cores") << QStringLiteral("02/02/2024") << 2 << 10.0;
    QTest::newRow("sem titulo") << QString() << 1 << 10.0;
    QTest::newRow("valor") << QStringLiteral("01/02/2024") << 0 << 30.0;
}

void TstDesenhoGrafico::pizzaAlteradaComoNova()
{
    // A drawing brought up to date, in place or built again, paints what a
    // new one of the changed model paints.
    QFETCH(QString, titulo);
    QFETCH(int, deslocaCor);
    QFETCH(double, valor);
    TGrafico g = Aneis(QStringLiteral("01/02/2024"), 0, 10);
    TDesenhoGrafico d(g);
    const QImage antes = Pintura(d, g.tamanho);
    g = Aneis(titulo, deslocaCor, valor);
    QVERIFY(d.Atualiza());
    TGrafico novo = g;
    const QImage esperada = Pintura(TDesenhoGrafico(novo), g.tamanho);
    QVERIFY(esperada != antes);
    QCOMPARE(Pintura(d, g.tamanho), esperada);
    QVERIFY(!d.Atualiza());
}

void TstDesenhoGrafico::hachuradoOuGradiente_data()
{
    QTest::addColumn<bool>("hachurado");
    QTest::newRow("hachurado") << true;
    QTest::newRow("gradiente") << false;
}

void TstDesenhoGrafico::hachuradoOuGradiente()
{
    QFETCH(bool, hachurado);
    TGrafico g;
    g.legendaVisivel = false;
    TSerieGrafico& s = g.NovaSerie(TTipoSerie::Pizza);
    s.marcasVisiveis = false;
    s.hachurado = hachurado;
    s.Adiciona(1, QString(), QColor(0, 0, 200));
    TDesenhoGrafico d(g);
    const QImage img = ImagemDoGrafico(g, g.tamanho);
    const QPointF c = d.AreaPlotagem().center();
    const int r = RaioAtualPizza(g, 0).width() / 2;
    // A hatched slice leaves background between its lines; a gradient
    // covers it all in shades of its colour.
    int brancos = 0, tons = 0;
    QSet<QRgb> vistos;
    for (int y = int(c.y()) - r; y < int(c.y()) + r; ++y)
        for (int x = int(c.x()) - r / 2; x < int(c.x()) + r / 2; ++x) {
            const QColor p(img.pixel(x, y));
            if (p == QColor(Qt::white))
                ++brancos;
            vistos.insert(p.rgb());
        }
    tons = int(vistos.size());
    if (hachurado)
        QVERIFY(brancos > 50);
    else {
        QCOMPARE(brancos, 0);
        QVERIFY(tons > 5);
    }
}

void TstDesenhoGrafico::raiosSoEntreFatias_data()
{
    QTest::addColumn<bool>("hachurado");
    QTest::addColumn<bool>("rotulos");
    QTest::addColumn<QList<double>>("valores");
    QTest::addColumn<int>("riscos"); // lines drawn from the centre
    // A load pie of one class only (a null and a zero are no slices).
    QTest::newRow("uma fatia") << false << false << QList<double>{1} << 0;
    QTest::newRow("uma fatia, rótulo e legenda") << false << true << QList<double>{0, 1, 0} << 0;
    QTest::newRow("uma fatia hachurada") << true << false << QList<double>{1} << 0;
    QTest::newRow("uma fatia hachurada, rótulo e legenda") << true << true << QList<double>{0, 1} << 0;
    // Slices side by side keep the line between them.
    QTest::newRow("duas fatias") << false << false << QList<double>{1, 1} << 2;
    QTest::newRow("três fatias, rótulos e legenda") << false << true << QList<double>{1, 3, 2} << 3;
}

void TstDesenhoGrafico::raiosSoEntreFatias()
{
    QFETCH(bool, hachurado);
    QFETCH(bool, rotulos);
    QFETCH(QList<double>, valores);
    QFETCH(int, riscos);
    TGrafico g;
    g.tamanho = QSize(300, 240);
    g.legendaVisivel = rotulos;
    TSerieGrafico& s = g.NovaSerie(TTipoSerie::Pizza);
    s.marcasVisiveis = rotulos;
    s.hachurado = hachurado;
    const QColor cores[] = {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 200)};
    for (qsizetype i = 0; i < valores.size(); ++i)
        s.Adiciona(valores[i], QStringLiteral("Classe %1").arg(i), cores[i % 3]);
    TDesenhoGrafico d(g);
    const QImage img = Pintura(d, g.tamanho);
    const QRectF area = d.AreaPlotagem();
    // The pie fills the shorter side of its area.
    const QPointF centro = area.center();
    const double raio = std::min(area.width(), area.height()) / 2;
    const QList<int> riscados = raiospizza::RaiosRiscados(img, centro, raio, Qt::white);
    // A line a degree or two wide counts once.
    int linhas = 0;
    for (qsizetype i = 0; i < riscados.size(); ++i)
        if (i == 0 || riscados[i] - riscados[i - 1] > 3)
            ++linhas;
    if (linhas > 1 && riscados.first() <= 3 && riscados.last() >= 356)
        --linhas;
    QString angulos;
    for (int a : riscados)
        angulos += QString::number(a) + u' ';
    QVERIFY2(linhas == riscos, qPrintable(angulos));
}

void TstDesenhoGrafico::visaoRelataMouse()
{
    TGrafico g = LinhaComNulo();
    QList<TEventoMouse> movimentos, cliquesSerie, cliques;
    int duplos = 0;
    g.eventos.aoMoverMouse = [&](TGeometriaGrafico&, const TEventoMouse& e) { movimentos << e; };
    g.eventos.aoClicarSerie = [&](TGeometriaGrafico& geo, const TEventoMouse& e) {
        QCOMPARE(&geo.Grafico(), &g);
        cliquesSerie << e;
    };
    g.eventos.aoDuploClique = [&](TGeometriaGrafico&) { ++duplos; };
    g.aoClicar = [&](TGeometriaGrafico&, const TEventoMouse& e) { cliques << e; };
    TVisaoGrafico v(g);
    v.resize(600, 300);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QCOMPARE(g.tamanho, QSize(600, 300));
    const QPoint ponto = v.Geometria().PosicaoPonto(0, 4).toPoint();
    QTest::mouseMove(&v, ponto);
    QTRY_VERIFY(!movimentos.isEmpty());
    QCOMPARE(movimentos.last().posicao.toPoint(), ponto);
    QTest::mouseClick(&v, Qt::RightButton, Qt::ControlModifier, ponto);
    QCOMPARE(cliquesSerie.size(), 1);
    QCOMPARE(cliquesSerie[0].botao, Qt::RightButton);
    QCOMPARE(cliquesSerie[0].modificadores, Qt::ControlModifier);
    QCOMPARE(cliques.size(), 1);
    // Outside the plot area the chart is clicked, not its series.
    QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QCOMPARE(cliquesSerie.size(), 1);
    QCOMPARE(cliques.size(), 2);
    QTest::mouseDClick(&v, Qt::LeftButton, Qt::NoModifier, ponto);
    QCOMPARE(duplos, 1);
}

void TstDesenhoGrafico::copiaMantemCliqueDaMiniatura()
{
    TGrafico origem = LinhaComNulo();
    int serieClicada = 0;
    origem.eventos.aoClicarSerie = [&](TGeometriaGrafico& geo, const TEventoMouse& e) {
        serieClicada = geo.IndiceSobCursor(0, e.posicao) + 100;
    };
    TGrafico miniatura;
    miniatura.NovaSerie(TTipoSerie::Barras).AdicionaXY(0, 1);
    int cliquesMiniatura = 0;
    miniatura.aoClicar = [&](TGeometriaGrafico&, const TEventoMouse&) { ++cliquesMiniatura; };
    TVisaoGrafico v(miniatura);
    v.resize(300, 150);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    TOpcoesCopiaGrafico o;
    o.seriesSimples = o.margensFinas = true;
    CopiaGrafico(origem, miniatura, 0, 0, o);
    v.Atualiza();
    QCOMPARE(miniatura.QuantidadeSeries(), 1);
    const QPoint ponto = v.Geometria().PosicaoPonto(0, 3).toPoint();
    QTest::mouseClick(&v, Qt::RightButton, Qt::NoModifier, ponto);
    QCOMPARE(cliquesMiniatura, 1);
    QCOMPARE(serieClicada, 103);
}

void TstDesenhoGrafico::tituloAEsquerda()
{
    // The leftmost and rightmost pixels drawn in the band above the plot,
    // inside the chart's border.
    auto extremos = [](const TDesenhado& d) {
        int esquerda = d.imagem.width(), direita = -1;
        for (int y = 3; y < int(d.area.top()) - 12; ++y)
            for (int x = 3; x < d.imagem.width() - 3; ++x)
                if (Tinta(d.imagem, x, y)) {
                    esquerda = std::min(esquerda, x);
                    direita = std::max(direita, x);
                }
        return std::pair(esquerda, direita);
    };
    const auto [ce, cd] = extremos(Desenha(false, 0));
    QVERIFY(cd > ce);
    QVERIFY2(std::abs((ce + cd) / 2 - 300) <= 10, qPrintable(QString::number((ce + cd) / 2)));
    // Left-aligned: from the chart's left margin (3 % of 600), as wide.
    const auto [ee, ed] = extremos(Desenha(true, 0));
    QVERIFY2(ee >= 18 && ee <= 24, qPrintable(QString::number(ee)));
    QVERIFY(std::abs((ed - ee) - (cd - ce)) <= 1);
}

void TstDesenhoGrafico::tiquesMenores()
{
    // Labels every 10 across 0 to 40, one minor tick in each gap: short
    // marks under the plot's bottom edge at 5, 15, 25 and 35 only.
    const TDesenhado sem = Desenha(false, 0);
    const TDesenhado com = Desenha(false, 1);
    QCOMPARE(com.area, sem.area);
    const QRectF a = com.area;
    auto coluna = [&a](double valor) { return int(std::lround(a.left() + valor / 40 * a.width())); };
    const int y = int(std::lround(a.bottom())) + 2;
    for (double v : {5.0, 15.0, 25.0, 35.0}) {
        const int x = coluna(v);
        QVERIFY2(Tinta(com.imagem, x, y) || Tinta(com.imagem, x - 1, y), qPrintable(QString::number(v)));
        QVERIFY(!Tinta(sem.imagem, x, y) && !Tinta(sem.imagem, x - 1, y));
    }
    for (double v : {2.5, 12.5, 32.5})
        QVERIFY(!Tinta(com.imagem, coluna(v), y));
}

namespace {

// What tells one variant of a chart of every XY kind from another.
struct TVariante {
    double desvio = 0;       // added to every Y
    double fimX = 30;        // the bottom axis' fixed end
    QString titulo = QStringLiteral("Tendência");
    bool corNoMeio = false;  // a point coloured apart (the runs change colour there)
    bool nuloNoMeio = false; // a null point (one run more)
    QColor corDosPontos = Qt::darkGreen;
};

// Two stacked areas and bars, then a line with a gap, a dashed line, a
// stair and dots (the layer draws those last ones itself), with a title, a
// legend and minor ticks.
TGrafico Variado(const TVariante& v)
{
    TGrafico g;
    g.tamanho = QSize(640, 360);
    g.titulo = v.titulo;
    g.eixoInferior.AjustaFaixa(0, v.fimX);
    g.eixoInferior.tiquesMenores = 1;
    g.eixoEsquerdo.titulo = QStringLiteral("mmHg");
    TSerieGrafico& base = g.NovaSerie(TTipoSerie::Area, QStringLiteral("Base"), QColor(200, 160, 0));
    base.transparente = true;
    g.NovaSerie(TTipoSerie::Area, QStringLiteral("Faixa"), QColor(200, 160, 0)).empilhada = true;
    g.NovaSerie(TTipoSerie::Barras, QStringLiteral("Barras"), QColor(0, 0, 160));
    g.NovaSerie(TTipoSerie::Linha, QStringLiteral("PAS"), Qt::red).espessura = 2;
    g.NovaSerie(TTipoSerie::Linha, QStringLiteral("PAM"), Qt::darkMagenta).estilo = Qt::DashLine;
    g.NovaSerie(TTipoSerie::Escada, QStringLiteral("Limite"), QColor(255, 128, 128));
    g.NovaSerie(TTipoSerie::Pontos, QStringLiteral("Pontos"), v.corDosPontos);
    for (int i = 0; i < 30; ++i) {
        const double y = 60 + 25 * std::sin(i / 3.0) + v.desvio;
        g.Serie(0).AdicionaXY(i, 40 + v.desvio);
        g.Serie(1).AdicionaXY(i, 10 + i % 7);
        if (i % 5 == 0)
            g.Serie(2).AdicionaXY(i, 20 + i + v.desvio);
        if (v.nuloNoMeio && i == 15)
            g.Serie(3).AdicionaNuloXY(i);
        else
            g.Serie(3).AdicionaXY(i, y + 40, QString(), v.corNoMeio && i == 15 ? QColor(Qt::blue) : QColor());
        g.Serie(4).AdicionaXY(i, y + 20);
        g.Serie(5).AdicionaXY(i, i < 15 ? 135 : 120);
        g.Serie(6).AdicionaXY(i + 0.5, y);
    }
    return g;
}

} // namespace

Q_DECLARE_METATYPE(TVariante)

void TstDesenhoGrafico::xyAlteradoComoNovo_data()
{
    QTest::addColumn<TVariante>("variante");
    TVariante v;
    v.desvio = 17;
    QTest::newRow("outros valores (outra faixa e outros rótulos à esquerda)") << v;
    v = TVariante();
    v.fimX = 45;
    QTest::newRow("outra faixa fixa embaixo") << v;
    v = TVariante();
    v.titulo = QStringLiteral("Outro título, mais longo");
    QTest::newRow("outro título") << v;
    v = TVariante();
    v.corNoMeio = true;
    QTest::newRow("um ponto de outra cor") << v;
    v = TVariante();
    v.nuloNoMeio = true;
    QTest::newRow("um nulo a mais") << v;
    v = TVariante();
    v.corDosPontos = Qt::darkCyan;
    QTest::newRow("pontos de outra cor") << v;
}

void TstDesenhoGrafico::xyAlteradoComoNovo()
{
    // A drawing brought up to date, in place or built again, paints what a
    // new one of the changed model paints, and finds its points there.
    QFETCH(TVariante, variante);
    TGrafico g = Variado(TVariante());
    TDesenhoGrafico d(g);
    const QImage antes = Pintura(d, g.tamanho);
    g = Variado(variante);
    QVERIFY(d.Atualiza());
    TGrafico novo = g;
    const TDesenhoGrafico nova(novo);
    const QImage esperada = Pintura(nova, g.tamanho);
    QVERIFY(esperada != antes);
    QCOMPARE(Pintura(d, g.tamanho), esperada);
    QCOMPARE(d.AreaPlotagem(), nova.AreaPlotagem());
    QCOMPARE(d.PosicaoPonto(3, 20), nova.PosicaoPonto(3, 20));
    QVERIFY(!d.Atualiza());
}

void TstDesenhoGrafico::linhasEPontosComoOQtCharts()
{
    // The layer draws lines and dots with the last series itself; a series
    // with value marks is left to Qt Charts, and so is everything before
    // it. The same chart, with an empty marked series at the end, paints
    // the same picture.
    TGrafico g = Variado(TVariante());
    g.legendaVisivel = false;
    TGrafico comQt = g;
    comQt.NovaSerie(TTipoSerie::Pontos, QString(), Qt::black).marcasVisiveis = true;
    QCOMPARE(Pintura(TDesenhoGrafico(g), g.tamanho), Pintura(TDesenhoGrafico(comQt), g.tamanho));
}

QTEST_MAIN(TstDesenhoGrafico)
#include "tst_desenhografico.moc"
