#include "platform/chart/desenhografico.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

bool MesmasMarcas(const std::vector<TMarcaEixo>& a, const std::vector<TMarcaEixo>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TMarcaEixo& x, const TMarcaEixo& y) {
        return x.valor == y.valor && x.texto == y.texto;
    });
}

// Slice colours of a pie whose points carry none.
const QColor kPaleta[] = {QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(255, 255, 0), QColor(0, 0, 255),
                          QColor(255, 0, 255), QColor(0, 255, 255), QColor(128, 0, 0),   QColor(0, 128, 128)};

// Hatches given to the slices of a hatched pie in turn.
const Qt::BrushStyle kHachuras[] = {Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern,
                                    Qt::HorPattern,   Qt::VerPattern,   Qt::CrossPattern};

QBrush Gradiente(const QColor& c, bool vertical)
{
    QLinearGradient g(0, 0, vertical ? 0 : 1, vertical ? 1 : 0);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c);
    return QBrush(g);
}

QFont Fonte(int pontos, const QString& familia)
{
    QFont f;
    if (!familia.isEmpty())
        f.setFamilies({familia});
    f.setPointSizeF(std::max(1, pontos));
    return f;
}

// The dot of a point series: a circle of 'lado' pixels with a darker rim.
QImage Ponto(const QColor& cor, int lado)
{
    QImage img(lado + 1, lado + 1, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(cor.darker(140));
    p.setBrush(cor);
    p.drawEllipse(QRectF(0.5, 0.5, lado, lado));
    return img;
}

// The one slice drawn of a pie that has no other: it is the whole disc.
bool FatiaUnica(const TSerieGrafico& s)
{
    int fatias = 0;
    for (const TPontoGrafico& pt : s.Pontos())
        if (!pt.nulo && pt.y > 0)
            ++fatias;
    return fatias == 1;
}

// A slice's fill and rim from its point's colour.
void PintaFatia(QPieSlice* fatia, const TSerieGrafico& s, int i)
{
    const TPontoGrafico& pt = s.Ponto(i);
    const QColor c = pt.cor.isValid() ? pt.cor : kPaleta[size_t(i) % std::size(kPaleta)];
    if (s.hachurado) {
        fatia->setBrush(QBrush(c, kHachuras[size_t(i) % std::size(kHachuras)]));
        fatia->setPen(QPen(Qt::black));
    } else {
        QRadialGradient gr(0.5, 0.5, 0.5);
        gr.setCoordinateMode(QGradient::ObjectBoundingMode);
        gr.setColorAt(0, c.lighter(150));
        gr.setColorAt(1, c);
        fatia->setBrush(c == QColor(Qt::white) ? QBrush(c) : QBrush(gr));
        fatia->setPen(QPen(c.darker(110), 0));
    }
    // A slice's outline runs out from the centre and back: on a whole disc
    // that is a stray radius, so the lone slice goes without it.
    if (FatiaUnica(s))
        fatia->setPen(Qt::NoPen);
}

// The pie series, larger pies first, so that an inner ring is drawn over
// its outer one.
std::vector<int> OrdemDasPizzas(const TGrafico& g)
{
    std::vector<int> ordem;
    for (int k = 0; k < g.QuantidadeSeries(); ++k)
        if (g.Serie(k).ativa && g.Serie(k).tipo == TTipoSerie::Pizza)
            ordem.push_back(k);
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        return RaioAtualPizza(g, a).width() > RaioAtualPizza(g, b).width();
    });
    return ordem;
}

// Category labels must differ: equal texts get invisible marks.
QString TextoUnico(const QString& texto, QStringList& usados)
{
    QString t = texto;
    while (usados.contains(t))
        t += QChar(0x200B);
    usados << t;
    return t;
}

// Lines and dots drawn as a line series draws them (a line segment by
// segment, or as one path for a dashed pen; a dot as its picture stamped on
// each point; clipped to the plot area), but without the outline of the
// whole line that a line series works out at every change for the mouse:
// the views find points by themselves, and that outline cost more than the
// drawing.
class TTracado : public QGraphicsItem {
public:
    struct TLinha {
        QPen caneta;
        QList<QPointF> pontos; // values
        QImage marcador;       // the dot stamped on each point, if any
        double tamanhoMarcador = 0;
    };

    explicit TTracado(QGraphicsItem* pai) : QGraphicsItem(pai)
    {
        // Above the chart's series, below its legend.
        setZValue(4.5);
    }

    // The lines and where values fall: the plot area (in the parent's
    // pixels) and the axes' ranges.
    void Ajusta(std::vector<TLinha> linhas, const QRectF& area, TFaixaEixo x, TFaixaEixo y)
    {
        prepareGeometryChange();
        setPos(area.topLeft());
        m_tamanho = area.size();
        const double dx = m_tamanho.width() / (x.maximo - x.minimo);
        const double dy = m_tamanho.height() / (y.maximo - y.minimo);
        m_linhas.clear();
        for (TLinha& l : linhas) {
            for (QPointF& p : l.pontos)
                p = QPointF((p.x() - x.minimo) * dx, m_tamanho.height() - (p.y() - y.minimo) * dy);
            m_linhas.push_back(std::move(l));
        }
    }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_tamanho).adjusted(-1, -1, 1, 1); }

    void paint(QPainter* pintor, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // Half a pixel more where the plot area does not end on a whole one,
        // so lines along its edges show, never more.
        QRectF recorte(QPointF(0, 0), m_tamanho);
        const double x1 = pos().x() - int(pos().x());
        const double y1 = pos().y() - int(pos().y());
        const double x2 = (recorte.width() + 0.5) - int(recorte.width() + 0.5);
        const double y2 = (recorte.height() + 0.5) - int(recorte.height() + 0.5);
        recorte.adjust(-x1, -y1, std::max(x1, x2), std::max(y1, y2));
        pintor->save();
        pintor->setClipRect(recorte);
        for (const TLinha& l : m_linhas) {
            pintor->setPen(l.caneta);
            if (!l.marcador.isNull()) {
                const double lado = l.tamanhoMarcador;
                for (const QPointF& p : l.pontos)
                    pintor->drawImage(QRectF(p.x() - lado / 2, p.y() - lado / 2, lado, lado), l.marcador);
                continue;
            }
            if (l.pontos.isEmpty())
                continue;
            if (l.caneta.style() != Qt::SolidLine) {
                QPainterPath caminho;
                caminho.moveTo(l.pontos.at(0));
                for (qsizetype i = 1; i < l.pontos.size(); ++i)
                    caminho.lineTo(l.pontos.at(i));
                pintor->drawPath(caminho);
            } else {
                // Segment by segment, in one call: the engine sets its
                // stroker up once for all of them.
                QList<QLineF> segmentos;
                segmentos.reserve(l.pontos.size());
                for (qsizetype i = 1; i < l.pontos.size(); ++i)
                    segmentos.append(QLineF(l.pontos.at(i - 1), l.pontos.at(i)));
                pintor->drawLines(segmentos);
            }
        }
        pintor->restore();
    }

private:
    QSizeF m_tamanho;
    std::vector<TLinha> m_linhas;
};

} // namespace

struct TDesenhoGrafico::TDados {
    TGrafico* grafico = nullptr;
    QSize tamanho;
    // The model as last laid out: a model drawn the same is not laid out again.
    TGrafico montado;
    bool temMontado = false;
    QGraphicsScene cena;
    QChart* chart = nullptr;
    QLineSeries* ancora = nullptr; // attached to both axes: maps values to pixels
    // Each slice with its series and point, to recolour a pie in place.
    struct TFatia {
        QPieSlice* fatia;
        int serie, ponto;
    };
    std::vector<TFatia> fatias;
    // The pie legend's swatches, coloured as their slices.
    struct TAmostraLegenda {
        QGraphicsRectItem* marca;
        QPieSlice* fatia;
    };
    std::vector<TAmostraLegenda> amostrasLegenda;
    // The legend's items (swatches and texts), taken off when it is laid
    // out again.
    std::vector<QGraphicsItem*> itensLegenda;
    // The pies in drawing order, each with its model series.
    struct TPizza {
        QPieSeries* pizza;
        int serie;
    };
    std::vector<TPizza> pizzas;

    // What one Qt series draws of a model series: a line, a stair or an
    // area piece in one colour, the dots of one colour, one bar; an empty
    // piece stands for a series with nothing to draw (its legend entry).
    struct TPlanoPeca {
        int serie = 0;
        TTipoSerie tipo = TTipoSerie::Linha;
        bool vazia = false;
        QColor cor;
        QList<QPointF> pontos, base;
    };
    // The Qt series of a piece; 'linha' holds the points (an area's or a
    // bar's top), 'base' an area's or a bar's bottom.
    struct TPeca {
        int serie = 0;
        TTipoSerie tipo = TTipoSerie::Linha;
        bool vazia = false;
        QLineSeries* linha = nullptr;
        QLineSeries* base = nullptr;
        QAbstractSeries* serieQt = nullptr;
        // Drawn by 'tracado' (the series stays, empty, for the legend).
        bool propria = false;
    };
    std::vector<TPeca> pecas;
    TTracado* tracado = nullptr;
    std::vector<QGraphicsLineItem*> tiques;

    void Monta(QSize t);
    // The laid-out chart kept and only its points, ranges, labels and
    // title changed, when the model differs in nothing else; false when it
    // cannot be.
    bool Reaproveita(const TGrafico& g);
    // The same for pies whose slices are the same ones: their values,
    // labels and colours changed in place.
    bool AtualizaPizzas(const TGrafico& g);
    void MontaEixos(QCategoryAxis* eixo, const TEixoGrafico& modelo, TFaixaEixo faixa, bool vertical);
    // The axis' range and its labels for a first guess of its length.
    void AjustaFaixa(QCategoryAxis* eixo, const TEixoGrafico& modelo, TFaixaEixo faixa, bool vertical);
    // The range alone, and the first category starting at its low end.
    void PoeFaixa(QCategoryAxis* eixo, TFaixaEixo faixa);
    void AcertaInicio(QCategoryAxis* eixo, TFaixaEixo faixa);
    // The axis length guessed from the chart's size, before any layout.
    double ComprimentoEstimado(QCategoryAxis* eixo, bool vertical) const;
    // Labels spaced for an axis 'comprimento' long.
    std::vector<TMarcaEixo> MarcasPara(QCategoryAxis* eixo, const TEixoGrafico& modelo, TFaixaEixo faixa,
                                       bool vertical, double comprimento) const;
    // The same, put on the axis; an axis that would show the same labels is
    // left as it is (laying labels out again is dear).
    void PoeMarcas(QCategoryAxis* eixo, const TEixoGrafico& modelo, TFaixaEixo faixa, bool vertical,
                   double comprimento);
    void PoeMarcas(QCategoryAxis* eixo, std::vector<TMarcaEixo> novas, TFaixaEixo faixa, bool vertical);
    // The axes' labels for the plot area, then the rest of AcabaEixos.
    void AjustaLeiauteEixos();
    // The texts set right, the minor ticks and a left-aligned title, on the
    // final layout.
    void AcabaEixos();
    std::vector<TPlanoPeca> PlanoXY() const;
    void MontaXY(const std::vector<TPlanoPeca>& plano);
    void EstilizaPeca(const TPeca& peca, const TPlanoPeca& plano);
    // The points go in last, on the final layout: a series works its shape
    // out again at every change of the plot area.
    void PreenchePecas(const std::vector<TPlanoPeca>& plano);
    void MontaPizzas();
    // Pies whose slices are the same ones with other values: the slices
    // changed in place and the pies placed again; false when they are not.
    bool RefazPizzas(const TGrafico& g);
    // The pies' size and the legend beside or below them, for the slices
    // as they are ('lado': pies side by side).
    void PoePizzas(int lado);
    QMargins MargensDoModelo() const;
    void Prende(QAbstractSeries* s, bool naLegenda, const QString& titulo);
    void PoeTiquesMenores();
    void AlinhaTituloAEsquerda();
    // No axis text shows cut: see the definition.
    void AcertaTextosDosEixos();
    // An XY chart's legend beside the plot where that leaves it more room.
    void PoeLegendaAoLado();
    QCategoryAxis* eixoX = nullptr;
    QCategoryAxis* eixoY = nullptr;
    // The model's ranges, worked out once per layout (they walk every point).
    TFaixaEixo faixaX, faixaY;
    // The labels each axis got (bottom, left).
    std::vector<TMarcaEixo> marcasX, marcasY;
    // The labels the axes got for their guessed lengths and the plot area
    // the layout then left, from the last layout: the plot area depends on
    // the labels' texts, not on the ranges, so an update whose guessed
    // labels are these ones knows its plot area without laying them out.
    struct TPrimeiroLeiaute {
        std::vector<TMarcaEixo> x, y;
        QRectF area;
        QString titulo;
        bool valido = false;
    } primeiro;
    bool primeiroDaSerie = true;
};

void TDesenhoGrafico::TDados::Monta(QSize t)
{
    tamanho = t.isValid() ? t : QSize(1, 1);
    cena.clear();
    fatias.clear();
    amostrasLegenda.clear();
    itensLegenda.clear();
    pizzas.clear();
    pecas.clear();
    tiques.clear();
    primeiro = {};
    tracado = nullptr;
    ancora = nullptr;
    eixoX = eixoY = nullptr;
    chart = new QChart;
    cena.addItem(chart);
    const TGrafico& g = *grafico;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundBrush(g.fundo);
    chart->setBackgroundPen(g.bordaVisivel ? QPen(QColor(128, 128, 128)) : QPen(Qt::NoPen));
    if (chart->layout())
        chart->layout()->setContentsMargins(0, 0, 0, 0);
    const int w = tamanho.width(), h = tamanho.height();
    chart->setMargins(MargensDoModelo());
    if (g.tituloVisivel && !g.titulo.isEmpty()) {
        chart->setTitle(g.titulo);
        chart->setTitleFont(Fonte(g.tamanhoFonteTitulo, g.familiaFonte));
    }
    chart->legend()->setVisible(g.legendaVisivel);
    chart->legend()->setFont(Fonte(7, g.familiaFonte));
    chart->legend()->setAlignment(g.SoPizzas() ? Qt::AlignRight : Qt::AlignBottom);
    std::vector<TPlanoPeca> plano;
    if (g.SoPizzas()) {
        chart->setGeometry(QRectF(0, 0, w, h));
        MontaPizzas();
    } else {
        faixaX = FaixaDoEixo(g, false);
        faixaY = FaixaDoEixo(g, true);
        plano = PlanoXY();
        MontaXY(plano);
        chart->setGeometry(QRectF(0, 0, w, h));
    }
    if (chart->layout())
        chart->layout()->activate();
    AjustaLeiauteEixos();
    PreenchePecas(plano);
    cena.setSceneRect(QRectF(0, 0, w, h));
}

void TDesenhoGrafico::TDados::AjustaLeiauteEixos()
{
    const TGrafico& g = *grafico;
    if (eixoX && eixoY) {
        PoeLegendaAoLado();
        // Labels spaced for the plot area the layout really left.
        const QRectF area = chart->plotArea();
        primeiro = {marcasX, marcasY, area, chart->title(), true};
        PoeMarcas(eixoX, g.eixoInferior, faixaX, false, area.width());
        PoeMarcas(eixoY, g.eixoEsquerdo, faixaY, true, area.height());
        chart->layout()->activate();
    }
    AcabaEixos();
}

void TDesenhoGrafico::TDados::AcabaEixos()
{
    if (eixoX && eixoY) {
        AcertaTextosDosEixos();
        PoeTiquesMenores();
    }
    AlinhaTituloAEsquerda();
}

bool TDesenhoGrafico::TDados::AtualizaPizzas(const TGrafico& g)
{
    if (!g.SoPizzas() || g.tituloAEsquerda || !MesmaEstrutura(g, montado))
        return false;
    // The slices' sizes and labels place the labels and the pie's radius:
    // only their colours may change in place.
    auto mesmoPonto = [](const TPontoGrafico& p, const TPontoGrafico& q) {
        return p.x == q.x && p.y == q.y && p.nulo == q.nulo && p.rotulo == q.rotulo;
    };
    for (int k = 0; k < g.QuantidadeSeries(); ++k) {
        const std::vector<TPontoGrafico>& a = g.Serie(k).Pontos();
        const std::vector<TPontoGrafico>& b = montado.Serie(k).Pontos();
        if (!std::equal(a.begin(), a.end(), b.begin(), b.end(), mesmoPonto))
            return false;
    }
    for (const TFatia& f : fatias)
        PintaFatia(f.fatia, g.Serie(f.serie), f.ponto);
    for (const TAmostraLegenda& a : amostrasLegenda) {
        a.marca->setBrush(a.fatia->brush());
        a.marca->setPen(a.fatia->pen());
    }
    if (g.tituloVisivel && !g.titulo.isEmpty() && g.titulo != montado.titulo) {
        chart->setTitle(g.titulo);
        chart->layout()->activate();
    }
    return true;
}

bool TDesenhoGrafico::TDados::Reaproveita(const TGrafico& g)
{
    if (!eixoX || !eixoY || g.SoPizzas() || !MesmaEstrutura(g, montado))
        return false;
    const std::vector<TPlanoPeca> plano = PlanoXY();
    if (plano.size() != pecas.size())
        return false;
    for (size_t i = 0; i < plano.size(); ++i)
        if (plano[i].serie != pecas[i].serie || plano[i].tipo != pecas[i].tipo || plano[i].vazia != pecas[i].vazia)
            return false;
    faixaX = FaixaDoEixo(g, false);
    faixaY = FaixaDoEixo(g, true);
    // Emptied first, so the layout below strokes no line.
    for (const TPeca& p : pecas) {
        if (p.linha)
            p.linha->clear();
        if (p.base)
            p.base->clear();
        EstilizaPeca(p, plano[size_t(&p - pecas.data())]);
    }
    if (g.titulo != montado.titulo && g.tituloVisivel && !g.titulo.isEmpty())
        chart->setTitle(g.titulo);
    for (QGraphicsLineItem* t : tiques)
        delete t;
    tiques.clear();
    if (primeiro.valido && chart->title() == primeiro.titulo && eixoY->titleText() == g.eixoEsquerdo.titulo &&
        MesmasMarcas(MarcasPara(eixoX, g.eixoInferior, faixaX, false, ComprimentoEstimado(eixoX, false)), primeiro.x) &&
        MesmasMarcas(MarcasPara(eixoY, g.eixoEsquerdo, faixaY, true, ComprimentoEstimado(eixoY, true)), primeiro.y)) {
        // A new drawing would lay these guessed labels out and get the
        // same plot area as last time: the labels for that area go in at
        // once, then the ranges, and the axes lay their labels out once.
        PoeMarcas(eixoX, g.eixoInferior, faixaX, false, primeiro.area.width());
        PoeMarcas(eixoY, g.eixoEsquerdo, faixaY, true, primeiro.area.height());
        PoeFaixa(eixoX, faixaX);
        PoeFaixa(eixoY, faixaY);
        chart->layout()->activate();
        AcabaEixos();
    } else {
        // The axes as a new drawing sets them, so both end the same.
        AjustaFaixa(eixoX, g.eixoInferior, faixaX, false);
        AjustaFaixa(eixoY, g.eixoEsquerdo, faixaY, true);
        chart->layout()->activate();
        AjustaLeiauteEixos();
    }
    PreenchePecas(plano);
    return true;
}

void TDesenhoGrafico::TDados::Prende(QAbstractSeries* s, bool naLegenda, const QString& titulo)
{
    s->setName(titulo);
    chart->addSeries(s);
    if (eixoX && eixoY) {
        s->attachAxis(eixoX);
        s->attachAxis(eixoY);
    }
    // One legend entry per model series, on its first drawn piece.
    const bool mostra = naLegenda && primeiroDaSerie;
    for (QLegendMarker* m : chart->legend()->markers(s))
        m->setVisible(mostra);
    primeiroDaSerie = false;
}

void TDesenhoGrafico::TDados::MontaEixos(QCategoryAxis* eixo, const TEixoGrafico& modelo, TFaixaEixo faixa,
                                          bool vertical)
{
    const QFont fonte = Fonte(modelo.tamanhoFonte, grafico->familiaFonte);
    eixo->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    eixo->setLabelsFont(fonte);
    eixo->setLabelsAngle(modelo.anguloRotulos);
    eixo->setTitleText(modelo.titulo);
    eixo->setTitleFont(fonte);
    AjustaFaixa(eixo, modelo, faixa, vertical);
    eixo->setVisible(modelo.visivel);
    eixo->setGridLineColor(QColor(220, 220, 220));
    eixo->setGridLineVisible(modelo.grade);
}

void TDesenhoGrafico::TDados::AjustaFaixa(QCategoryAxis* eixo, const TEixoGrafico& modelo, TFaixaEixo faixa,
                                           bool vertical)
{
    PoeFaixa(eixo, faixa);
    // A first guess of the axis length; PoeMarcas runs again once the
    // layout gave the real plot area.
    PoeMarcas(eixo, modelo, faixa, vertical, ComprimentoEstimado(eixo, vertical));
}

void TDesenhoGrafico::TDados::PoeFaixa(QCategoryAxis* eixo, TFaixaEixo faixa)
{
    eixo->setRange(faixa.minimo, faixa.maximo);
    AcertaInicio(eixo, faixa);
}

void TDesenhoGrafico::TDados::AcertaInicio(QCategoryAxis* eixo, TFaixaEixo faixa)
{
    // The first category starts just below the range, so the line Qt draws
    // at its start falls outside the plot area. Any start below the range
    // does the same: it is set again only when it would show, since
    // setting it lays the chart out again.
    const QStringList rotulos = eixo->categoriesLabels();
    if ((rotulos.isEmpty() ? eixo->startValue() : eixo->startValue(rotulos.first())) >= faixa.minimo)
        eixo->setStartValue(faixa.minimo - (faixa.maximo - faixa.minimo) * 1e-9);
}

double TDesenhoGrafico::TDados::ComprimentoEstimado(QCategoryAxis* eixo, bool vertical) const
{
    const QFontMetricsF fm(eixo->labelsFont());
    const TGrafico& g = *grafico;
    return vertical ? tamanho.height() * (100.0 - g.margemSuperior - g.margemInferior) / 100.0 - 6 * fm.height()
                    : tamanho.width() * (100.0 - g.margemEsquerda - g.margemDireita) / 100.0 - 4 * fm.height();
}

void TDesenhoGrafico::TDados::PoeMarcas(QCategoryAxis* eixo, const TEixoGrafico& modelo, TFaixaEixo faixa,
                                         bool vertical, double comprimento)
{
    PoeMarcas(eixo, MarcasPara(eixo, modelo, faixa, vertical, comprimento), faixa, vertical);
}

std::vector<TMarcaEixo> TDesenhoGrafico::TDados::MarcasPara(QCategoryAxis* eixo, const TEixoGrafico& modelo,
                                                            TFaixaEixo faixa, bool vertical,
                                                            double comprimento) const
{
    const QFontMetricsF fm(eixo->labelsFont());
    // Qt Charts elides a label that does not fit its share of the axis
    // (the axis length over the labels plus one, less a padding of 5 on
    // each side): labels are spaced so that never happens.
    double espaco = 0;
    if (vertical || modelo.anguloRotulos % 180 != 0) {
        espaco = fm.height() + 12;
    } else {
        const QString largo = modelo.dataHora ? QStringLiteral("00:00") : QStringLiteral("-0000");
        espaco = fm.horizontalAdvance(largo) + 12;
    }
    comprimento -= espaco;
    std::vector<TMarcaEixo> marcas = vertical ? std::vector<TMarcaEixo>() : RotulosDosPontos(*grafico);
    if (marcas.empty())
        marcas = MarcasDoEixo(modelo, faixa, comprimento, espaco);
    std::vector<TMarcaEixo> novas;
    double ultimo = -std::numeric_limits<double>::infinity();
    for (const TMarcaEixo& m : marcas) {
        // Categories must grow; labels outside the range are left out.
        if (m.valor < faixa.minimo || m.valor > faixa.maximo || m.valor <= ultimo)
            continue;
        novas.push_back(m);
        ultimo = m.valor;
    }
    return novas;
}

void TDesenhoGrafico::TDados::PoeMarcas(QCategoryAxis* eixo, std::vector<TMarcaEixo> novas, TFaixaEixo faixa,
                                         bool vertical)
{
    std::vector<TMarcaEixo>& postas = vertical ? marcasY : marcasX;
    if (eixo->categoriesLabels().size() == qsizetype(postas.size()) && MesmasMarcas(novas, postas))
        return;
    for (const QString& r : eixo->categoriesLabels())
        eixo->remove(r);
    QStringList usados;
    for (const TMarcaEixo& m : novas)
        eixo->append(TextoUnico(m.texto, usados), m.valor);
    postas = std::move(novas);
    // Categories appended anew start where the axis was first set up.
    AcertaInicio(eixo, faixa);
}

namespace {
// Qt Charts ends a text it had to cut with three dots.
bool Cortado(const QString& texto) { return texto.endsWith(QLatin1String("...")); }

// The axis labels are the texts of an item group; an axis title is a text
// of its own.
bool RotuloDeEixo(const QGraphicsItem* item)
{
    return item->parentItem() && qgraphicsitem_cast<const QGraphicsItemGroup*>(item->parentItem());
}
} // namespace

void TDesenhoGrafico::TDados::PoeLegendaAoLado()
{
    QLegend* legenda = chart->legend();
    if (!legenda->isVisible() || legenda->alignment() != Qt::AlignBottom)
        return;
    int itens = 0;
    for (const QLegendMarker* m : legenda->markers())
        itens += m->isVisible() ? 1 : 0;
    if (itens == 0)
        return;
    // The widest entry; beside the plot the entries stand in a column,
    // closer to its edge than the layout's own margins.
    constexpr qreal kMargem = 2;
    qreal esquerda = 0, topo = 0, direita = 0, base = 0;
    if (legenda->layout())
        legenda->layout()->getContentsMargins(&esquerda, &topo, &direita, &base);
    const QSizeF item = legenda->effectiveSizeHint(Qt::PreferredSize) - QSizeF(esquerda + direita, topo + base);
    const QRectF area = chart->plotArea();
    const double abaixo = legenda->geometry().height();
    const QMargins m = chart->margins();
    // Qt cuts a side legend wider than 40 % of the chart.
    const QSizeF lado(item.width() + 2 * kMargem, itens * item.height() + 2 * kMargem);
    if (lado.width() > 0.4 * (tamanho.width() - m.left() - m.right()) || lado.height() > area.height() + abaixo)
        return;
    // A wide, low chart (the trends) keeps more of its plot area with the
    // legend at its side.
    if ((area.height() + abaixo) * (area.width() - lado.width()) <= area.height() * area.width())
        return;
    legenda->layout()->setContentsMargins(kMargem, kMargem, kMargem, kMargem);
    legenda->setAlignment(Qt::AlignRight);
    chart->layout()->activate();
}

void TDesenhoGrafico::TDados::AcertaTextosDosEixos()
{
    const TGrafico& g = *grafico;
    auto textos = [this] {
        std::vector<QGraphicsTextItem*> r;
        for (QGraphicsItem* item : cena.items())
            if (auto* t = qgraphicsitem_cast<QGraphicsTextItem*>(item); t && t->isVisible())
                r.push_back(t);
        return r;
    };
    // A left axis narrowed by Qt (it keeps an axis within 40 % of a small
    // chart) cuts its labels: the values matter more than the axis title.
    if (!eixoY->titleText().isEmpty()) {
        const double esquerda = chart->plotArea().left();
        for (QGraphicsTextItem* t : textos())
            if (RotuloDeEixo(t) && Cortado(t->toPlainText()) && t->sceneBoundingRect().right() <= esquerda + 1) {
                eixoY->setTitleText(QString());
                chart->layout()->activate();
                const QRectF area = chart->plotArea();
                PoeMarcas(eixoX, g.eixoInferior, faixaX, false, area.width());
                PoeMarcas(eixoY, g.eixoEsquerdo, faixaY, true, area.height());
                chart->layout()->activate();
                break;
            }
    }
    // A title cut to the plot area's length is written whole, centred on
    // the plot area as far as the chart's edges allow; a label that still
    // does not fit is left out rather than shown cut.
    const QRectF area = chart->plotArea();
    const QRectF limite(0, 0, tamanho.width(), tamanho.height());
    for (QGraphicsTextItem* t : textos()) {
        const QString texto = t->toPlainText();
        if (!Cortado(texto)) {
            // A label at the end of an axis with thin margins (thumbnails)
            // passes the chart's edge: moved inside it.
            const QRectF r = t->sceneBoundingRect();
            if (RotuloDeEixo(t) && !limite.contains(r) && r.width() <= limite.width() && r.height() <= limite.height())
                t->moveBy(std::clamp(r.left(), limite.left(), limite.right() - r.width()) - r.left(),
                          std::clamp(r.top(), limite.top(), limite.bottom() - r.height()) - r.top());
            continue;
        }
        if (RotuloDeEixo(t)) {
            t->hide();
            continue;
        }
        const bool vertical = std::fmod(std::abs(t->rotation()), 180.0) > 1;
        const QString& titulo = vertical ? g.eixoEsquerdo.titulo : g.eixoInferior.titulo;
        if (titulo.isEmpty() || !titulo.startsWith(texto.chopped(3)))
            continue;
        // Qt wraps the text at the width of the cut one.
        t->setTextWidth(-1);
        t->setPlainText(titulo);
        const QRectF r = t->sceneBoundingRect();
        if (vertical) {
            const double topo = std::clamp(area.center().y() - r.height() / 2, limite.top(),
                                           std::max(limite.top(), limite.bottom() - r.height()));
            t->moveBy(0, topo - r.top());
        } else {
            const double esquerda = std::clamp(area.center().x() - r.width() / 2, limite.left(),
                                               std::max(limite.left(), limite.right() - r.width()));
            t->moveBy(esquerda - r.left(), 0);
        }
    }
}

void TDesenhoGrafico::TDados::PoeTiquesMenores()
{
    const TGrafico& g = *grafico;
    const QRectF area = chart->plotArea();
    // Half as long as the axes' own ticks, outside the plot area.
    constexpr double kComprimento = 3;
    for (bool vertical : {false, true}) {
        const TEixoGrafico& modelo = vertical ? g.eixoEsquerdo : g.eixoInferior;
        QCategoryAxis* eixo = vertical ? eixoY : eixoX;
        if (!modelo.visivel || modelo.tiquesMenores <= 0)
            continue;
        const QPen caneta(eixo->linePenColor(), 1);
        for (double v : TiquesMenoresDoEixo(modelo, (vertical ? faixaY : faixaX), vertical ? marcasY : marcasX)) {
            const QPointF p = chart->mapToPosition(vertical ? QPointF(0, v) : QPointF(v, 0), ancora);
            auto* tique = vertical ? new QGraphicsLineItem(area.left() - kComprimento, p.y(), area.left(), p.y(), chart)
                                   : new QGraphicsLineItem(p.x(), area.bottom(), p.x(), area.bottom() + kComprimento,
                                                           chart);
            tique->setPen(caneta);
            tiques.push_back(tique);
        }
    }
}

void TDesenhoGrafico::TDados::AlinhaTituloAEsquerda()
{
    if (!grafico->tituloAEsquerda || chart->title().isEmpty())
        return;
    // The layout centres the title item (shown as rich text: runs of blanks
    // fold); it moves to the left margin.
    const QString titulo = chart->title().simplified();
    for (QGraphicsItem* item : chart->childItems())
        if (auto* t = qgraphicsitem_cast<QGraphicsTextItem*>(item); t && t->toPlainText().simplified() == titulo) {
            t->setX(chart->margins().left());
            return;
        }
}

std::vector<TDesenhoGrafico::TDados::TPlanoPeca> TDesenhoGrafico::TDados::PlanoXY() const
{
    const TGrafico& g = *grafico;
    std::vector<TPlanoPeca> plano;
    for (int k = 0; k < g.QuantidadeSeries(); ++k) {
        const TSerieGrafico& s = g.Serie(k);
        if (!s.ativa || !s.EhXY())
            continue;
        auto vazia = [&] { plano.push_back({k, s.tipo, true, s.cor, {}, {}}); };
        switch (s.tipo) {
        case TTipoSerie::Linha:
        case TTipoSerie::Escada:
        case TTipoSerie::Area: {
            const std::vector<TTrechoSerie> trechos = TrechosDaSerie(g, k);
            for (const TTrechoSerie& t : trechos)
                plano.push_back({k, s.tipo, false, t.cor, QList<QPointF>(t.pontos.begin(), t.pontos.end()),
                                 QList<QPointF>(t.base.begin(), t.base.end())});
            if (trechos.empty())
                vazia();
            break;
        }
        case TTipoSerie::Pontos: {
            // One piece per colour, in the order the colours appear.
            const size_t inicio = plano.size();
            for (int i = 0; i < s.Quantidade(); ++i) {
                if (s.Ponto(i).nulo)
                    continue;
                const QColor c = s.CorDoPonto(i);
                auto it = std::find_if(plano.begin() + std::ptrdiff_t(inicio), plano.end(),
                                       [&](const TPlanoPeca& x) { return x.cor == c; });
                if (it == plano.end())
                    it = plano.insert(plano.end(), TPlanoPeca{k, s.tipo, false, c, {}, {}});
                it->pontos << QPointF(s.Ponto(i).x, s.Ponto(i).y);
            }
            if (plano.size() == inicio)
                plano.push_back({k, s.tipo, false, s.cor, {}, {}});
            break;
        }
        case TTipoSerie::Barras: {
            const double meia = LarguraBarras(s) / 2;
            int barras = 0;
            for (int i = 0; i < s.Quantidade(); ++i) {
                const TPontoGrafico& p = s.Ponto(i);
                if (p.nulo)
                    continue;
                plano.push_back({k, s.tipo, false, s.CorDoPonto(i), {{p.x - meia, p.y}, {p.x + meia, p.y}},
                                 {{p.x - meia, 0}, {p.x + meia, 0}}});
                ++barras;
            }
            if (barras == 0) {
                vazia();
                break;
            }
            // A gap gets a bar that draws nothing: another exam's bars, gaps
            // elsewhere, then fill the chart already laid out instead of a
            // new one.
            for (int i = barras; i < s.Quantidade(); ++i)
                plano.push_back({k, s.tipo, false, s.cor, {}, {}});
            break;
        }
        case TTipoSerie::Pizza:
            break;
        }
    }
    return plano;
}

void TDesenhoGrafico::TDados::MontaXY(const std::vector<TPlanoPeca>& plano)
{
    const TGrafico& g = *grafico;
    eixoX = new QCategoryAxis;
    eixoY = new QCategoryAxis;
    MontaEixos(eixoX, g.eixoInferior, faixaX, false);
    MontaEixos(eixoY, g.eixoEsquerdo, faixaY, true);
    chart->addAxis(eixoX, Qt::AlignBottom);
    chart->addAxis(eixoY, Qt::AlignLeft);
    ancora = new QLineSeries;
    primeiroDaSerie = true;
    Prende(ancora, false, QString());
    ancora->setVisible(false);

    // The lines at the end of the list (nothing but lines after them) are
    // drawn by one item above the other series, in their order.
    auto propria = [&](const TPlanoPeca& pl) {
        const TSerieGrafico& s = g.Serie(pl.serie);
        if (pl.tipo == TTipoSerie::Pontos)
            return !s.marcasVisiveis;
        return (pl.tipo == TTipoSerie::Linha || pl.tipo == TTipoSerie::Escada) && !pl.vazia &&
               s.ponteiro <= std::max(2, s.espessura) && !(s.marcasVisiveis && pl.tipo == TTipoSerie::Linha);
    };
    size_t primeiraPropria = plano.size();
    while (primeiraPropria > 0 && propria(plano[primeiraPropria - 1]))
        --primeiraPropria;
    if (primeiraPropria < plano.size())
        tracado = new TTracado(chart);

    int serieAnterior = -1;
    for (const TPlanoPeca& pl : plano) {
        const TSerieGrafico& s = g.Serie(pl.serie);
        if (pl.serie != serieAnterior)
            primeiroDaSerie = true;
        serieAnterior = pl.serie;
        TPeca peca{pl.serie, pl.tipo, pl.vazia, new QLineSeries, nullptr, nullptr};
        bool naLegenda = s.naLegenda;
        if (pl.tipo == TTipoSerie::Area || pl.tipo == TTipoSerie::Barras) {
            peca.base = new QLineSeries;
            peca.serieQt = new QAreaSeries(peca.linha, peca.base);
            if (pl.tipo == TTipoSerie::Area)
                naLegenda = naLegenda && !s.transparente;
        } else {
            peca.serieQt = peca.linha;
        }
        peca.propria = pecas.size() >= primeiraPropria;
        Prende(peca.serieQt, naLegenda, s.titulo);
        EstilizaPeca(peca, pl);
        pecas.push_back(peca);
    }
}

namespace {

// Where Qt Charts puts a slice's label: an arm from 5 pixels outside the
// pie, 15 % of the radius long, then the text level with the arm's end,
// to the right of it on the right half and to the left on the left half.
constexpr double kVaoRotulo = 5;
constexpr double kBracoRotulo = 0.15;
// Room kept between a label and the edge of the plot area (Qt hides a
// label that touches it and cuts one that passes it).
constexpr double kFolgaRotulo = 3;

struct TRotuloFatia {
    double angulo; // middle of the slice, degrees clockwise from twelve
    QSizeF texto;
};

// The largest radius of a pie centred in 'area' whose slice labels all lie
// inside 'area'.
double RaioComRotulos(const QRectF& area, const std::vector<TRotuloFatia>& rotulos)
{
    const QPointF c = area.center();
    double r = std::min(area.width(), area.height()) / 2;
    // The text is 'alcance' from the centre along the arm: (1 + braço) r + vão.
    auto limita = [&r](double alcance, double componente) {
        if (componente > 1e-6)
            r = std::min(r, (alcance / componente - kVaoRotulo) / (1 + kBracoRotulo));
    };
    for (const TRotuloFatia& rotulo : rotulos) {
        double a = std::fmod(rotulo.angulo, 360.0);
        if (a < 0)
            a += 360;
        // Qt never lets an arm point straight down.
        if (a > 170 && a < 180)
            a = 170;
        if (a > 180 && a < 190)
            a = 190;
        const double seno = std::sin(a * std::numbers::pi / 180), cosseno = std::cos(a * std::numbers::pi / 180);
        const QSizeF& t = rotulo.texto;
        if (a < 180)
            limita(area.right() - kFolgaRotulo - c.x() - t.width(), seno);
        else
            limita(c.x() - t.width() - area.left() - kFolgaRotulo, -seno);
        limita(c.y() - t.height() - area.top() - kFolgaRotulo, cosseno);
        limita(area.bottom() - kFolgaRotulo - c.y(), -cosseno);
    }
    return std::max(r, 0.0);
}

} // namespace

void TDesenhoGrafico::TDados::EstilizaPeca(const TPeca& peca, const TPlanoPeca& pl)
{
    const TSerieGrafico& s = grafico->Serie(pl.serie);
    switch (pl.tipo) {
    case TTipoSerie::Linha:
    case TTipoSerie::Escada:
        if (pl.vazia) {
            peca.linha->setPen(QPen(s.cor, std::max(1, s.espessura)));
            break;
        }
        peca.linha->setPen(QPen(QBrush(pl.cor), std::max(1, s.espessura), s.estilo));
        // A dot no wider than the line adds nothing to the picture.
        if (s.ponteiro > std::max(2, s.espessura)) {
            peca.linha->setPointsVisible(true);
            peca.linha->setMarkerSize(s.ponteiro);
        }
        peca.linha->setPointLabelsVisible(s.marcasVisiveis && s.tipo == TTipoSerie::Linha);
        peca.linha->setPointLabelsFormat(QStringLiteral("@yPoint"));
        break;
    case TTipoSerie::Area: {
        auto* a = static_cast<QAreaSeries*>(peca.serieQt);
        if (pl.vazia) {
            a->setBrush(s.cor);
        } else if (s.transparente) {
            a->setBrush(Qt::NoBrush);
            a->setPen(Qt::NoPen);
        } else {
            a->setBrush(pl.cor);
            a->setPen(QPen(pl.cor.darker(130)));
        }
        break;
    }
    case TTipoSerie::Pontos: {
        // The dots are one picture stamped at each point (a scatter series
        // makes a graphics item of every dot, far slower to lay out).
        const int lado = s.ponteiro > 0 ? s.ponteiro : 7;
        // Each set only when it changes: a change lays the legend out again.
        QPen semLinha(Qt::NoPen);
        semLinha.setColor(pl.cor);
        if (peca.linha->pen() != semLinha) {
            peca.linha->setPen(Qt::NoPen);
            peca.linha->setColor(pl.cor);
        }
        if (const QImage marca = Ponto(pl.cor, lado); peca.linha->lightMarker() != marca)
            peca.linha->setLightMarker(marca);
        if (peca.linha->markerSize() != lado)
            peca.linha->setMarkerSize(lado);
        if (peca.linha->pointLabelsVisible() != s.marcasVisiveis)
            peca.linha->setPointLabelsVisible(s.marcasVisiveis);
        peca.linha->setPointLabelsFormat(QStringLiteral("@yPoint"));
        for (QLegendMarker* m : chart->legend()->markers(peca.serieQt)) {
            if (m->shape() != QLegend::MarkerShapeCircle)
                m->setShape(QLegend::MarkerShapeCircle);
            if (m->brush() != QBrush(pl.cor))
                m->setBrush(pl.cor);
            if (m->pen() != QPen(pl.cor.darker(140)))
                m->setPen(QPen(pl.cor.darker(140)));
        }
        break;
    }
    case TTipoSerie::Barras: {
        auto* a = static_cast<QAreaSeries*>(peca.serieQt);
        if (pl.vazia) {
            a->setBrush(s.cor);
            break;
        }
        a->setBrush(s.hachurado ? QBrush(pl.cor) : Gradiente(pl.cor, false));
        a->setPen(QPen(pl.cor.darker(150)));
        a->setPointLabelsVisible(s.marcasVisiveis);
        break;
    }
    case TTipoSerie::Pizza:
        break;
    }
}

void TDesenhoGrafico::TDados::PreenchePecas(const std::vector<TPlanoPeca>& plano)
{
    std::vector<TTracado::TLinha> proprias;
    for (size_t i = 0; i < pecas.size() && i < plano.size(); ++i) {
        if (pecas[i].propria) {
            proprias.push_back({pecas[i].linha->pen(), plano[i].pontos, pecas[i].linha->lightMarker(),
                                pecas[i].linha->markerSize()});
            continue;
        }
        if (!plano[i].pontos.isEmpty())
            pecas[i].linha->replace(plano[i].pontos);
        if (pecas[i].base && !plano[i].base.isEmpty())
            pecas[i].base->replace(plano[i].base);
    }
    if (tracado)
        tracado->Ajusta(std::move(proprias), chart->plotArea(), faixaX,
                        faixaY);
}

void TDesenhoGrafico::TDados::MontaPizzas()
{
    const TGrafico& g = *grafico;
    int lado = 0;
    for (int k = 0; k < g.QuantidadeSeries(); ++k)
        if (g.Serie(k).ativa && g.Serie(k).tipo == TTipoSerie::Pizza && g.Serie(k).multiPizza)
            ++lado;
    // The legend is laid out below with the pies: Qt's own would be cut to
    // 40 % of the chart's width.
    chart->legend()->setVisible(false);
    const QFont fonteRotulo = Fonte(6, g.familiaFonte);
    int posicao = 0;
    for (int k : OrdemDasPizzas(g)) {
        const TSerieGrafico& s = g.Serie(k);
        auto* p = new QPieSeries;
        if (s.multiPizza && lado > 1) {
            p->setHorizontalPosition((posicao + 0.5) / lado);
            ++posicao;
        }
        // Anticlockwise from three o'clock, turned by the rotation; Qt runs
        // clockwise from twelve, so the span is walked backwards.
        const double inicio = 90.0 - s.rotacao, vao = -360.0;
        p->setPieStartAngle(inicio);
        p->setPieEndAngle(inicio + vao);
        for (int i = 0; i < s.Quantidade(); ++i) {
            const TPontoGrafico& pt = s.Ponto(i);
            if (pt.nulo || !(pt.y > 0))
                continue;
            auto* fatia = new QPieSlice(pt.rotulo, pt.y);
            PintaFatia(fatia, s, i);
            fatias.push_back({fatia, k, i});
            fatia->setLabelVisible(s.marcasVisiveis);
            fatia->setLabelFont(fonteRotulo);
            p->append(fatia);
        }
        p->setName(s.titulo);
        chart->addSeries(p);
        pizzas.push_back({p, k});
    }
    PoePizzas(lado);
}

bool TDesenhoGrafico::TDados::RefazPizzas(const TGrafico& g)
{
    if (!g.SoPizzas() || eixoX || pizzas.empty() || g.tituloAEsquerda || !MesmaEstrutura(g, montado, false))
        return false;
    // Radii that change the pies' order need them added again.
    const std::vector<int> ordem = OrdemDasPizzas(g);
    if (!std::equal(ordem.begin(), ordem.end(), pizzas.begin(), pizzas.end(),
                    [](int k, const TPizza& p) { return k == p.serie; }))
        return false;
    // The same slices (the same points drawn, in the same pies): only
    // their values, labels and colours change, and the pies and the legend
    // are placed again.
    auto desenhado = [](const TPontoGrafico& p) { return !p.nulo && p.y > 0; };
    for (int k = 0; k < g.QuantidadeSeries(); ++k) {
        const std::vector<TPontoGrafico>& a = g.Serie(k).Pontos();
        const std::vector<TPontoGrafico>& b = montado.Serie(k).Pontos();
        if (!std::equal(a.begin(), a.end(), b.begin(), b.end(),
                        [&](const TPontoGrafico& p, const TPontoGrafico& q) { return desenhado(p) == desenhado(q); }))
            return false;
    }
    for (const TFatia& f : fatias) {
        const TPontoGrafico& pt = g.Serie(f.serie).Ponto(f.ponto);
        f.fatia->setLabel(pt.rotulo);
        f.fatia->setValue(pt.y);
        PintaFatia(f.fatia, g.Serie(f.serie), f.ponto);
    }
    if (g.tituloVisivel && !g.titulo.isEmpty() && g.titulo != montado.titulo)
        chart->setTitle(g.titulo);
    int lado = 0;
    for (const TPizza& p : pizzas)
        lado += g.Serie(p.serie).multiPizza ? 1 : 0;
    PoePizzas(lado);
    return true;
}

void TDesenhoGrafico::TDados::PoePizzas(int lado)
{
    const TGrafico& g = *grafico;
    for (QGraphicsItem* item : itensLegenda)
        delete item;
    itensLegenda.clear();
    amostrasLegenda.clear();
    chart->setMargins(MargensDoModelo());
    chart->layout()->activate();
    // The chart less its margins and title.
    const QRectF conteudo = chart->plotArea();
    const QFontMetricsF medidaRotulo(Fonte(6, g.familiaFonte));
    struct TLugarPizza {
        double raio; // the model's, before the labels are given room
        std::vector<TRotuloFatia> rotulos;
    };
    std::vector<TLugarPizza> lugares;
    struct TItemLegenda {
        QString texto;
        QPieSlice* fatia;
    };
    std::vector<TItemLegenda> entradas;
    auto fatiaDe = [this](int k, int i) {
        for (const TFatia& f : fatias)
            if (f.serie == k && f.ponto == i)
                return f.fatia;
        return static_cast<QPieSlice*>(nullptr);
    };
    for (const TPizza& pizza : pizzas) {
        const int k = pizza.serie;
        const TSerieGrafico& s = g.Serie(k);
        const double inicio = 90.0 - s.rotacao, vao = -360.0;
        double total = 0;
        for (const TPontoGrafico& pt : s.Pontos())
            if (!pt.nulo && pt.y > 0)
                total += pt.y;
        TLugarPizza lugar{double(RaioAtualPizza(g, k).width()), {}};
        double acumulado = 0;
        for (int i = 0; i < s.Quantidade(); ++i) {
            const TPontoGrafico& pt = s.Ponto(i);
            if (pt.nulo || !(pt.y > 0))
                continue;
            if (s.marcasVisiveis && !pt.rotulo.isEmpty())
                lugar.rotulos.push_back({inicio + vao * (acumulado + pt.y / 2) / total,
                                         QSizeF(medidaRotulo.horizontalAdvance(pt.rotulo) + 4,
                                                medidaRotulo.height() + 4)});
            acumulado += pt.y;
            if (g.legendaVisivel && s.naLegenda)
                entradas.push_back({pt.rotulo, fatiaDe(k, i)});
        }
        lugares.push_back(std::move(lugar));
    }

    // The legend: a column of swatches and texts, to the right of the pies
    // or under them, wherever the pies come out larger.
    const QFont fonteLegenda = Fonte(7, g.familiaFonte);
    const QFontMetricsF medidaLegenda(fonteLegenda);
    const double linha = std::ceil(medidaLegenda.height()) + 2;
    const double amostra = std::round(medidaLegenda.height() * 0.7);
    QSizeF legenda;
    for (const TItemLegenda& item : entradas)
        legenda.setWidth(std::max(legenda.width(), amostra + 4 + medidaLegenda.horizontalAdvance(item.texto) + 2));
    legenda.setHeight(linha * double(entradas.size()));
    const double raioModelo = lugares.empty() ? 0.0 : std::max_element(lugares.begin(), lugares.end(), [](auto& a, auto& b) {
                                                        return a.raio < b.raio;
                                                    })->raio;
    // How much of its own radius each pie keeps in 'area'.
    auto escala = [&](const QRectF& area) {
        const double menor = std::max(1.0, std::min(area.width(), area.height()));
        double e = raioModelo > 0 ? std::min(1.0, menor / 2 / raioModelo) : 1.0;
        // Pies side by side keep their share of the chart.
        if (lado > 1)
            return e;
        for (const TLugarPizza& p : lugares)
            if (!p.rotulos.empty() && p.raio > 0)
                e = std::min(e, RaioComRotulos(area, p.rotulos) / p.raio);
        return std::max(e, 0.0);
    };
    QRectF area = conteudo, retLegenda;
    if (!entradas.empty()) {
        constexpr double kEspaco = 6;
        const QRectF aDireita = conteudo.adjusted(0, 0, -(legenda.width() + kEspaco), 0);
        const QRectF abaixo = conteudo.adjusted(0, 0, 0, -(legenda.height() + kEspaco));
        if (escala(aDireita) >= escala(abaixo)) {
            area = aDireita;
            retLegenda = QRectF(QPointF(conteudo.right() - legenda.width(), conteudo.center().y() - legenda.height() / 2),
                                legenda);
        } else {
            area = abaixo;
            retLegenda = QRectF(QPointF(conteudo.center().x() - legenda.width() / 2, conteudo.bottom() - legenda.height()),
                                legenda);
        }
        for (size_t i = 0; i < entradas.size(); ++i) {
            const double topo = retLegenda.top() + linha * double(i);
            auto* marca = new QGraphicsRectItem(retLegenda.left(), topo + (linha - amostra) / 2, amostra, amostra, chart);
            marca->setBrush(entradas[i].fatia->brush());
            marca->setPen(entradas[i].fatia->pen());
            auto* texto = new QGraphicsSimpleTextItem(entradas[i].texto, chart);
            texto->setFont(fonteLegenda);
            texto->setPos(retLegenda.left() + amostra + 4, topo + (linha - medidaLegenda.height()) / 2);
            amostrasLegenda.push_back({marca, entradas[i].fatia});
            itensLegenda.push_back(marca);
            itensLegenda.push_back(texto);
        }
    }
    const double e = escala(area);
    // The plot area left to the pies through the chart's margins (a fixed
    // plot area would keep a new title from being laid out).
    const QMargins m = chart->margins();
    chart->setMargins(m + QMargins(0, 0, int(std::ceil(conteudo.right() - area.right())),
                                   int(std::ceil(conteudo.bottom() - area.bottom()))));
    chart->layout()->activate();
    const QRectF lugar = chart->plotArea();
    const double menor = std::max(1.0, std::min(lugar.width(), lugar.height()));
    for (size_t i = 0; i < pizzas.size(); ++i)
        pizzas[i].pizza->setPieSize(std::clamp(2.0 * e * lugares[i].raio / menor, 0.0, 1.0));
}

QMargins TDesenhoGrafico::TDados::MargensDoModelo() const
{
    const TGrafico& g = *grafico;
    const int w = tamanho.width(), h = tamanho.height();
    return QMargins(w * g.margemEsquerda / 100, h * g.margemSuperior / 100, w * g.margemDireita / 100,
                    h * g.margemInferior / 100);
}

// ---------------------------------------------------------------- public

TDesenhoGrafico::TDesenhoGrafico(TGrafico& grafico) : d(std::make_unique<TDados>())
{
    d->grafico = &grafico;
    // The items move at every layout and the whole scene is drawn each
    // time: an index of where they lie costs more than it saves.
    d->cena.setItemIndexMethod(QGraphicsScene::NoIndex);
    Atualiza(grafico.tamanho);
}

TDesenhoGrafico::~TDesenhoGrafico() = default;

bool TDesenhoGrafico::Atualiza(QSize tamanho)
{
    const QSize t = tamanho.isValid() ? tamanho : QSize(1, 1);
    const TGrafico& g = *d->grafico;
    if (d->temMontado && t == d->tamanho) {
        if (MesmoDesenho(g, d->montado))
            return false;
        // Pies with the same slices (the hourly classes or the loads of
        // another exam): building the chart's items again costs many times
        // more than painting them.
        if (d->AtualizaPizzas(g) || d->RefazPizzas(g)) {
            d->montado = g;
            return true;
        }
    }
    if (!(d->temMontado && t == d->tamanho && d->Reaproveita(g)))
        d->Monta(tamanho);
    d->montado = *d->grafico;
    d->temMontado = true;
    return true;
}

bool TDesenhoGrafico::Atualiza() { return Atualiza(d->grafico->tamanho); }
QSize TDesenhoGrafico::Tamanho() const { return d->tamanho; }
TGrafico& TDesenhoGrafico::Grafico() { return *d->grafico; }

void TDesenhoGrafico::Desenha(QPainter& pintor, const QRectF& alvo) const
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    d->cena.render(&pintor, alvo, QRectF(QPointF(0, 0), QSizeF(d->tamanho)), Qt::IgnoreAspectRatio);
    pintor.restore();
}

QRectF TDesenhoGrafico::AreaPlotagem() const { return d->chart->plotArea(); }

std::vector<TTextoDesenho> TDesenhoGrafico::Textos() const
{
    std::vector<TTextoDesenho> r;
    for (const QGraphicsItem* item : d->cena.items()) {
        QString texto;
        if (const auto* t = qgraphicsitem_cast<const QGraphicsTextItem*>(item))
            texto = t->toPlainText();
        else if (const auto* s = qgraphicsitem_cast<const QGraphicsSimpleTextItem*>(item))
            texto = s->text();
        else
            continue;
        if (!texto.trimmed().isEmpty())
            r.push_back({texto, item->sceneBoundingRect(), item->isVisible()});
    }
    return r;
}

QPointF TDesenhoGrafico::PosicaoPonto(int serie, int indice) const
{
    const TGrafico& g = *d->grafico;
    if (!d->ancora || serie < 0 || serie >= g.QuantidadeSeries() || !g.Serie(serie).EhXY() || indice < 0 ||
        indice >= g.Serie(serie).Quantidade())
        return QPointF();
    const TPontoGrafico& p = g.Serie(serie).Ponto(indice);
    return d->chart->mapToPosition(QPointF(p.x, ValorPlotado(g, serie, indice)), d->ancora);
}

int TDesenhoGrafico::IndiceSobCursor(int serie, QPointF posicao) const
{
    const TGrafico& g = *d->grafico;
    if (!d->ancora || serie < 0 || serie >= g.QuantidadeSeries() || !g.Serie(serie).ativa || !g.Serie(serie).EhXY())
        return -1;
    const TSerieGrafico& s = g.Serie(serie);
    int melhor = -1;
    double menor = 0;
    for (int i = 0; i < s.Quantidade(); ++i) {
        if (s.Ponto(i).nulo)
            continue;
        const QPointF q = PosicaoPonto(serie, i) - posicao;
        const double dist = q.x() * q.x() + q.y() * q.y();
        if (melhor < 0 || dist < menor) {
            melhor = i;
            menor = dist;
        }
    }
    return melhor;
}

// ---------------------------------------------------------------- pictures

void DesenhaGrafico(const TGrafico& grafico, QPainter& pintor, const QRectF& alvo, const QString& familiaFonte)
{
    TGrafico copia = grafico;
    if (!familiaFonte.isEmpty())
        copia.familiaFonte = familiaFonte;
    copia.tamanho = QSize(std::max(1, int(alvo.width())), std::max(1, int(alvo.height())));
    TDesenhoGrafico desenho(copia);
    desenho.Desenha(pintor, alvo);
}

QPicture FiguraDoGrafico(const TGrafico& grafico, QSize tamanho, const QString& familiaFonte)
{
    QPicture figura;
    QPainter pintor(&figura);
    // Hatching scales with the picture (the replay takes the recorded
    // hints): the same hatch on paper at any resolution.
    pintor.setRenderHint(QPainter::NonCosmeticBrushPatterns);
    DesenhaGrafico(grafico, pintor, QRectF(QPointF(0, 0), QSizeF(tamanho)), familiaFonte);
    pintor.end();
    figura.setBoundingRect(QRect(QPoint(0, 0), tamanho));
    return figura;
}

QImage ImagemDoGrafico(const TGrafico& grafico, QSize tamanho)
{
    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    DesenhaGrafico(grafico, pintor, QRectF(QPointF(0, 0), QSizeF(tamanho)));
    pintor.end();
    return imagem;
}
