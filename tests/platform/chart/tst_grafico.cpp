// The chart model without drawing: colours, gaps, pieces, axes, copies.
#include "platform/chart/grafico.h"
#include "platform/cor.h"

#include <QtTest>
#include <cmath>

// Builds small charts, series and axes in memory, asks the model's free functions for plotted
// values, pieces, axis ranges, labels or copies, and compares the answers with expected figures.
// Each slot makes its own objects and the class holds no fields, so the tests share no state and
// do not depend on their order. Where a slot has a partner ending in _data, QtTest calls the
// partner first and then runs the slot once per row. A failed QCOMPARE or QVERIFY leaves the slot
// at once, so several size checks also guard the indexing that follows them.
class TstGrafico : public QObject {
    Q_OBJECT
private slots:
    // QtTest finds the tests through these private slots and pairs a data slot with its test by
    // name alone, so renaming one without the other breaks the link.
    void cores_data();
    void cores();
    void segmentos_data();
    void segmentos();
    void indicePlotado();
    void trechosPorCor();
    void escadaEEmpilhadas();
    void faixaNuncaNaN_data();
    void faixaNuncaNaN();
    void marcasDataHora();
    void marcasNumericas();
    void tiquesMenores_data();
    void tiquesMenores();
    void copiaComOpcoes();
    void copiaSubstituiESoAtivas();
    void pizzaDupla();
};

void TstGrafico::cores_data()
{
    QTest::addColumn<qint64>("valor");
    QTest::addColumn<QColor>("cor");
    // The low byte is red and the third byte is blue: 0xC08000 splits into C0 = 192 blue, 80 = 128
    // green and 00 red.
    QTest::newRow("C08000") << qint64(0xC08000) << QColor(0, 128, 192);
    QTest::newRow("vermelho") << qint64(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("azul") << qint64(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("branco") << qint64(16777215) << QColor(255, 255, 255);
    // Values outside 0 to 0xFFFFFF, whether above it or negative, must give an invalid QColor
    // rather than a colour made from their low bytes.
    QTest::newRow("nenhuma") << qint64(0x1FFFFFFF) << QColor();
    QTest::newRow("negativa") << qint64(-16777201) << QColor();
}

void TstGrafico::cores()
{
    QFETCH(qint64, valor);
    QFETCH(QColor, cor);
    QCOMPARE(cor::ParaQColor(valor), cor);
    // The round trip is exact only for valid colours. Both out-of-range rows come back as -1, so
    // the original number is lost.
    if (cor.isValid())
        QCOMPARE(cor::DeQColor(cor), valor);
    else
        QCOMPARE(cor::DeQColor(cor), qint64(-1));
}

void TstGrafico::segmentos_data()
{
    QTest::addColumn<QString>("pontos"); // "n" a null point, else a value
    QTest::addColumn<QList<int>>("tamanhos");
    QTest::newRow("sem nulo") << "1 2 3" << QList<int>{3};
    QTest::newRow("nulo no meio") << "1 2 n 3 4" << QList<int>{2, 2};
    QTest::newRow("nulo no inicio e no fim") << "n 1 2 n" << QList<int>{2};
    // Neighbouring nulls make a single break, with no empty segment between them; nulls at either
    // end leave none behind either.
    QTest::newRow("dois nulos seguidos") << "1 n n 2" << QList<int>{1, 1};
    QTest::newRow("so nulos") << "n n" << QList<int>{};
    // NaN goes in through AdicionaXY like an ordinary value, yet has to split the line just as an
    // explicit null does.
    QTest::newRow("valor nao numerico vira nulo") << "1 nan 2" << QList<int>{1, 1};
}

void TstGrafico::segmentos()
{
    QFETCH(QString, pontos);
    QFETCH(QList<int>, tamanhos);
    TSerieGrafico s;
    // x advances for nulls too, so a gap keeps its place on the axis.
    double x = 0;
    for (const QString& p : pontos.split(u' ')) {
        if (p == u"n")
            s.AdicionaNuloXY(x);
        else
            s.AdicionaXY(x, p == u"nan" ? std::nan("") : p.toDouble());
        x += 1;
    }
    const auto seg = SegmentosDaSerie(s);
    QList<int> obtidos;
    for (const auto& v : seg)
        obtidos << int(v.size());
    QCOMPARE(obtidos, tamanhos);
}

void TstGrafico::indicePlotado()
{
    TSerieGrafico s;
    s.AdicionaXY(0, 1);
    s.AdicionaNuloXY(1);
    s.AdicionaXY(2, 1);
    s.AdicionaXY(3, 1);
    QCOMPARE(s.IndicePlotado(0), 0);
    QCOMPARE(s.IndicePlotado(1), -1);
    // Plotted indices count only the points that are not null: point 3 has one null before it and
    // becomes 2. The null itself and indices past either end give -1.
    QCOMPARE(s.IndicePlotado(3), 2);
    QCOMPARE(s.IndicePlotado(4), -1);
    QCOMPARE(s.IndicePlotado(-1), -1);
    QCOMPARE(s.QuantidadePlotada(), 3);
}

void TstGrafico::trechosPorCor()
{
    // A point's colour paints the piece that ends on it: a change of colour
    // starts a piece at the point before.
    TGrafico g;
    // Black is the series colour, which the last point falls back on because it is added without
    // one.
    TSerieGrafico& s = g.NovaSerie(TTipoSerie::Linha, QString(), Qt::black);
    const QColor a(Qt::red), b(Qt::blue);
    s.Adiciona(1, QString(), a);
    s.Adiciona(2, QString(), b);
    s.Adiciona(3, QString(), b);
    s.Adiciona(4, QString(), a);
    s.AdicionaNuloXY(4);
    s.Adiciona(6);
    // Points lie at x = 0 to 5, with the null at 4. The first point's own red paints nothing, as
    // no piece ends on it. The blue piece runs over x = 0, 1, 2, the red one over 2 and 3, and the
    // point after the null stands alone.
    const auto t = TrechosDaSerie(g, 0);
    QCOMPARE(int(t.size()), 3);
    QCOMPARE(t[0].cor, b);
    QCOMPARE(int(t[0].pontos.size()), 3);
    QCOMPARE(t[1].cor, a);
    QCOMPARE(t[1].pontos.front(), QPointF(2, 3));
    QCOMPARE(t[1].pontos.back(), QPointF(3, 4));
    QCOMPARE(t[2].cor, QColor(Qt::black));
    QCOMPARE(int(t[2].pontos.size()), 1);
}

void TstGrafico::escadaEEmpilhadas()
{
    TGrafico g;
    TSerieGrafico& base = g.NovaSerie(TTipoSerie::Area);
    base.empilhada = true;
    base.transparente = true;
    TSerieGrafico& topo = g.NovaSerie(TTipoSerie::Area);
    topo.empilhada = true;
    g.NovaSerie(TTipoSerie::Escada);
    // The series are reached by index here, so nothing relies on references from NovaSerie staying
    // valid after later series are added.
    for (int i = 0; i < 3; ++i) {
        g.Serie(0).Adiciona(80 + i);
        g.Serie(1).Adiciona(40);
    }
    g.Serie(2).AdicionaXY(0, 135);
    g.Serie(2).AdicionaXY(10, 120);
    // Stacking adds the series below at the same index: 82 + 40 = 122.
    QCOMPARE(ValorPlotado(g, 1, 2), 122.0);
    const auto area = TrechosDaSerie(g, 1);
    QCOMPARE(area[0].pontos[1], QPointF(1, 121));
    // The base of a stacked piece is the top of the series beneath it, 81 at index 1, and not
    // zero.
    QCOMPARE(area[0].base[1], QPointF(1, 81));
    const auto degraus = TrechosDaSerie(g, 2);
    // A step holds the old value up to the new x and then drops, so two points become three.
    const std::vector<QPointF> esperado{{0, 135}, {10, 135}, {10, 120}};
    QCOMPARE(degraus[0].pontos, esperado);
    QCOMPARE(FaixaDoEixo(g, true).maximo, 135.0);
    // The range is taken from stacked values: the raw 40 of the upper series would otherwise pull
    // the minimum below 80. Area series do not force zero into the range either.
    QCOMPARE(FaixaDoEixo(g, true).minimo, 80.0);
}

void TstGrafico::faixaNuncaNaN_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::newRow("sem pontos") << "vazio" << 0.0 << 1.0;
    // The infinite point is ignored, leaving 120 alone. A range of zero width is then opened by 1
    // on each side.
    QTest::newRow("um valor") << "um" << 119.0 << 121.0;
    QTest::newRow("limites fixos NaN") << "nan" << 119.0 << 121.0;
    // The fixed minimum wins over the data, and the maximum moves to 1 above it so that the range
    // is never inverted.
    QTest::newRow("minimo fixo acima dos dados") << "minimo" << 200.0 << 201.0;
    QTest::newRow("so nulos") << "nulos" << 0.0 << 1.0;
}

void TstGrafico::faixaNuncaNaN()
{
    QFETCH(QString, caso);
    QFETCH(double, minimo);
    QFETCH(double, maximo);
    TGrafico g;
    TSerieGrafico& s = g.NovaSerie(TTipoSerie::Linha);
    if (caso != u"vazio" && caso != u"nulos") {
        s.AdicionaXY(0, 120);
        s.AdicionaXY(1, std::numeric_limits<double>::infinity());
    }
    if (caso == u"nulos")
        s.AdicionaNuloXY(3);
    if (caso == u"nan")
        g.eixoEsquerdo.AjustaFaixa(std::nan(""), std::nan(""));
    if (caso == u"minimo")
        g.eixoEsquerdo.AjustaMinimo(200);
    const TFaixaEixo f = FaixaDoEixo(g, true);
    QCOMPARE(f.minimo, minimo);
    QCOMPARE(f.maximo, maximo);
    // The horizontal axis must also be finite and wider than zero in every row, including those
    // with no points or with a single null.
    const TFaixaEixo x = FaixaDoEixo(g, false);
    QVERIFY(std::isfinite(x.minimo) && std::isfinite(x.maximo) && x.maximo > x.minimo);
}

void TstGrafico::marcasDataHora()
{
    TEixoGrafico e;
    e.dataHora = true;
    e.incremento = kPasso30Minutos;
    // Times are counted in days, so an hour is 1/24 and a minute 1/1440.
    const double inicio = 46000 + 10.0 / 24 + 7.0 / 1440; // 10:07
    const TFaixaEixo f{inicio, inicio + 2.0 / 24};
    // Room enough: every half hour, on the half hours.
    const auto largo = MarcasDoEixo(e, f, 2000, 40);
    QStringList textos;
    for (const auto& m : largo)
        textos << m.texto;
    // Labels fall on multiples of the step and not at step distances from the start, so the first
    // after 10:07 is 10:30.
    QCOMPARE(textos, (QStringList{"10:30", "11:00", "11:30", "12:00"}));
    // A whole day in 300 pixels: the step widens to whole hours.
    const auto estreito = MarcasDoEixo(e, TFaixaEixo{46000, 46001}, 300, 40);
    // Half hours would put 48 steps in 300 pixels, about 6 pixels each. At least 40 pixels per
    // label allows 7 gaps, hence at most 8 labels.
    QVERIFY(estreito.size() >= 2 && estreito.size() <= 8);
    QVERIFY(estreito[1].texto.endsWith(QLatin1String(":00")));
}

void TstGrafico::marcasNumericas()
{
    TEixoGrafico e;
    e.incremento = 20;
    auto valores = [&](double comprimento) {
        QList<double> r;
        for (const auto& m : MarcasDoEixo(e, TFaixaEixo{0, 100}, comprimento, 20))
            r << m.valor;
        return r;
    };
    QCOMPARE(valores(400), (QList<double>{0, 20, 40, 60, 80, 100}));
    // Steps of 20 would be 10 pixels apart here, under the 20 required; steps of 50 give 25.
    QCOMPARE(valores(50), (QList<double>{0, 50, 100}));
    QVERIFY(MarcasDoEixo(e, TFaixaEixo{0, 100}, 0, 20).empty());
    // However little room, one label stays (an axis without any loses its
    // layout).
    const auto apertado = MarcasDoEixo(e, TFaixaEixo{30, 140}, 10, 40);
    QCOMPARE(int(apertado.size()), 1);
    QCOMPARE(apertado[0].valor, 100.0);
    // With no increment set the axis picks its own step: tenths over 400 pixels are exactly 40
    // apart. The label is written with a decimal comma.
    e.incremento = 0;
    QCOMPARE(MarcasDoEixo(e, TFaixaEixo{0, 1}, 400, 40)[1].texto, QStringLiteral("0,1"));
}

void TstGrafico::tiquesMenores_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("incremento");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<QList<double>>("rotulos");
    QTest::addColumn<QList<double>>("esperados");
    QTest::newRow("nenhum") << 0 << 0.0 << 0.0 << 10.0 << QList<double>{0, 10} << QList<double>{};
    // n ticks cut each gap into n + 1 parts, so 4 ticks between labels 10 apart lie every 2, and
    // the labels themselves are left out.
    QTest::newRow("quatro entre rótulos") << 4 << 0.0 << 0.0 << 20.0 << QList<double>{0, 10, 20}
                                          << QList<double>{2, 4, 6, 8, 12, 14, 16, 18};
    // Past the labels at the same spacing, as far as the range goes.
    QTest::newRow("até as pontas") << 1 << 0.0 << -3.0 << 20.0 << QList<double>{4, 14} << QList<double>{-1, 9, 19};
    // The wave chart's axis: labels 100 apart over 0 to 34 s leave one.
    QTest::newRow("um rótulo: o incremento") << 5 << 100.0 << 0.0 << 34.0 << QList<double>{0}
                                             << QList<double>{100.0 / 6, 200.0 / 6};
    // One label and no increment leave nothing to derive a spacing from, so there are no ticks.
    QTest::newRow("um rótulo sem incremento") << 5 << 0.0 << 0.0 << 34.0 << QList<double>{0} << QList<double>{};
}

void TstGrafico::tiquesMenores()
{
    QFETCH(int, n);
    QFETCH(double, incremento);
    QFETCH(double, minimo);
    QFETCH(double, maximo);
    QFETCH(QList<double>, rotulos);
    QFETCH(QList<double>, esperados);
    TEixoGrafico e;
    e.tiquesMenores = n;
    e.incremento = incremento;
    std::vector<TMarcaEixo> marcas;
    for (double v : rotulos)
        marcas.push_back({v, QString::number(v)});
    const std::vector<double> obtidos = TiquesMenoresDoEixo(e, TFaixaEixo{minimo, maximo}, marcas);
    // The sizes must match before the loop, which indexes the expected list by the position in the
    // obtained one.
    QCOMPARE(int(obtidos.size()), int(esperados.size()));
    for (size_t i = 0; i < obtidos.size(); ++i)
        QVERIFY2(std::fabs(obtidos[i] - esperados[int(i)]) < 1e-9, qPrintable(QString::number(obtidos[i])));
}

void TstGrafico::copiaComOpcoes()
{
    TGrafico origem;
    origem.titulo = QStringLiteral("Tendência");
    origem.tamanhoFonteTitulo = 14;
    origem.eixoEsquerdo.AjustaFaixa(40, 200);
    TSerieGrafico& linha = origem.NovaSerie(TTipoSerie::Linha);
    linha.marcasVisiveis = true;
    linha.AdicionaXY(1, 120);
    origem.NovaSerie(TTipoSerie::Pontos).ponteiro = 5;
    int moveu = 0;
    origem.eventos.aoMoverMouse = [&](TGeometriaGrafico&, const TEventoMouse&) { ++moveu; };

    TGrafico miniatura;
    miniatura.tamanho = QSize(120, 80);
    TOpcoesCopiaGrafico o;
    o.margensFinas = o.passoEixoEsquerdo = o.passoEixoInferior = o.rotulosLivres = o.rotulosPequenos = true;
    o.semLegenda = o.tituloPequeno = o.seriesSimples = o.semEixoInferior = true;
    // The height comes before the width: 300, 200 turns into QSize(200, 300) once the size is
    // fixed below.
    CopiaGrafico(origem, miniatura, 300, 200, o);

    QCOMPARE(miniatura.margemSuperior, 4);
    QCOMPARE(miniatura.margemEsquerda, 1);
    QCOMPARE(miniatura.margemDireita, 1);
    QCOMPARE(miniatura.margemInferior, 1);
    QCOMPARE(miniatura.eixoEsquerdo.incremento, 20.0);
    QCOMPARE(miniatura.eixoInferior.incremento, 20.0);
    QCOMPARE(miniatura.eixoEsquerdo.tamanhoFonte, 6);
    QCOMPARE(miniatura.eixoInferior.tamanhoFonte, 6);
    QVERIFY(!miniatura.eixoEsquerdo.rotulosNoEixo);
    QCOMPARE(miniatura.tamanhoFonteTitulo, 10);
    QCOMPARE(miniatura.titulo, QStringLiteral("Tendência"));
    QCOMPARE(miniatura.eixoEsquerdo.maximo, 200.0);
    QVERIFY(!miniatura.legendaVisivel);
    QVERIFY(!miniatura.eixoInferior.visivel);
    QVERIFY(miniatura.eixoEsquerdo.visivel);
    QVERIFY(miniatura.bordaVisivel);
    // Lines get 1 × 1 dots and lose their marks; point series keep theirs.
    QCOMPARE(miniatura.Serie(0).ponteiro, 1);
    QVERIFY(!miniatura.Serie(0).marcasVisiveis);
    QCOMPARE(miniatura.Serie(1).ponteiro, 5);
    QCOMPARE(miniatura.Serie(0).Quantidade(), 1);
    // Not a fixed size: the thumbnail keeps its own.
    QCOMPARE(miniatura.tamanho, QSize(120, 80));
    // The handlers in eventos travel with the copy, so the thumbnail answers mouse movement as its
    // source does.
    QVERIFY(miniatura.eventos.aoMoverMouse);
    o.tamanhoFixo = true;
    CopiaGrafico(origem, miniatura, 300, 200, o);
    QVERIFY(miniatura.tamanhoFixo);
    QCOMPARE(miniatura.tamanho, QSize(200, 300));
    // The source is left as it was.
    QCOMPARE(origem.Serie(0).ponteiro, 0);
    QVERIFY(origem.Serie(0).marcasVisiveis);
}

void TstGrafico::copiaSubstituiESoAtivas()
{
    TGrafico origem;
    origem.NovaSerie(TTipoSerie::Linha, QStringLiteral("A")).ativa = false;
    origem.NovaSerie(TTipoSerie::Linha, QStringLiteral("B")).AdicionaXY(0, 1);
    origem.NovaSerie(TTipoSerie::Linha, QStringLiteral("C")).AdicionaXY(0, 2);

    TGrafico destino;
    // Five old series, more than the source has, would show any left over after the copy.
    for (int i = 0; i < 5; ++i)
        destino.NovaSerie(TTipoSerie::Barras, QStringLiteral("velha"));
    int cliques = 0;
    destino.aoClicar = [&](TGeometriaGrafico&, const TEventoMouse&) { ++cliques; };
    destino.eventos.aoDuploClique = [](TGeometriaGrafico&) {};
    CopiaGrafico(origem, destino, 0, 0, TOpcoesCopiaGrafico());
    // Every active series, even one after an inactive one; nothing old left.
    QCOMPARE(destino.QuantidadeSeries(), 2);
    // Copied series close up: source indices 1 and 2 become 0 and 1, so an index is not the same
    // in both charts.
    QCOMPARE(destino.Serie(0).titulo, QStringLiteral("B"));
    QCOMPARE(destino.Serie(1).titulo, QStringLiteral("C"));
    QCOMPARE(destino.Serie(1).Ponto(0).y, 2.0);
    // aoClicar belongs to the destination and survives both copying and clearing, whereas eventos
    // is taken from the source, whose empty double-click handler replaces the one set here.
    QVERIFY(destino.aoClicar);
    QVERIFY(!destino.eventos.aoDuploClique);

    LimpaGrafico(destino);
    QCOMPARE(destino.QuantidadeSeries(), 0);
    QVERIFY(destino.aoClicar);
}

void TstGrafico::pizzaDupla()
{
    TGrafico origem;
    origem.tamanho = QSize(400, 300);
    origem.NovaSerie(TTipoSerie::Pizza);
    origem.NovaSerie(TTipoSerie::Pizza);
    TGrafico miniatura;
    miniatura.tamanho = QSize(150, 100);
    TOpcoesCopiaGrafico o;
    o.pizzaDupla = true;
    CopiaGrafico(origem, miniatura, 0, 0, o);
    const QSize externo = RaioAtualPizza(miniatura, 1);
    // Without this check an outer radius of zero would make the 60% comparisons below pass with
    // nothing tested.
    QVERIFY(externo.width() > 10);
    // The first series becomes the inner pie at 60% of the second one's radius, cut down to a
    // whole number: an outer width of 33 would give 19.
    QCOMPARE(miniatura.Serie(0).raioHorizontal, int(0.6 * externo.width()));
    QCOMPARE(miniatura.Serie(0).raioVertical, int(0.6 * externo.height()));
    QVERIFY(!miniatura.Serie(0).multiPizza && !miniatura.Serie(1).multiPizza);
    // The radius worked out for the inner pie must honour the one the copy stored in it.
    QCOMPARE(RaioAtualPizza(miniatura, 0).width(), int(0.6 * externo.width()));
}

// Runs on a QCoreApplication without a GUI, so tests added here cannot use widgets or pixmaps. The
// moc output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstGrafico)
#include "tst_grafico.moc"
