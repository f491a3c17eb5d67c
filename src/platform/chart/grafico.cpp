/*
 * Keeps a chart's series and axes and works out from them the geometry a drawing needs: runs of
 * points, axis ranges, marks, ticks and pie radii. Points enter through the series' add methods,
 * which turn values that are not finite into gaps, and the later calculations rely on that flag to
 * pass over them. ValorPlotado stacks the areas and feeds both the runs to draw and the axis
 * ranges, so the two agree. On an axis the order is range first, then marks, then the minor ticks
 * between those marks. The layout functions read a const chart and return new values, while
 * copying and clearing change the chart given to them.
 */
#include "platform/chart/grafico.h"

#include "platform/formato.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <stdexcept>

// ---------------------------------------------------------------- series

int TSerieGrafico::Adiciona(double y, const QString& rotulo, const QColor& c)
{
    // The x is the number of points held before this one, gaps included: the first value goes to
    // 0, the second to 1, and a gap between two values still takes up a position.
    return AdicionaXY(double(m_pontos.size()), y, rotulo, c);
}

// Appends in call order, without sorting by x, and returns the index among all the points, gaps
// included. Use IndicePlotado to turn it into a position among the drawn points only.
int TSerieGrafico::AdicionaXY(double x, double y, const QString& rotulo, const QColor& c)
{
    TPontoGrafico p;
    p.rotulo = rotulo;
    p.cor = c;
    // A value that is not a number is kept as a gap: it never reaches an
    // axis range or a drawing.
    if (std::isfinite(x) && std::isfinite(y)) {
        p.x = x;
        p.y = y;
    } else {
        // A finite x is kept even when y is not, so the gap still has its place on the horizontal
        // axis.
        p.x = std::isfinite(x) ? x : 0.0;
        p.nulo = true;
    }
    m_pontos.push_back(p);
    return int(m_pontos.size()) - 1;
}

// Goes through AdicionaXY so that x gets the same check, then marks the point just appended as a
// gap. The y of 0 is only a filler.
int TSerieGrafico::AdicionaNuloXY(double x, const QString& rotulo)
{
    const int i = AdicionaXY(x, 0.0, rotulo);
    m_pontos.back().nulo = true;
    return i;
}

// Counts the points before this one that are not gaps. With the points 5, gap, 8, index 2 gives 1,
// while index 1 (the gap itself) and any index out of range give -1.
int TSerieGrafico::IndicePlotado(int indiceValor) const
{
    if (indiceValor < 0 || indiceValor >= Quantidade() || m_pontos[size_t(indiceValor)].nulo)
        return -1;
    int n = 0;
    for (int i = 0; i < indiceValor; ++i)
        if (!m_pontos[size_t(i)].nulo)
            ++n;
    return n;
}

int TSerieGrafico::QuantidadePlotada() const
{
    return int(std::count_if(m_pontos.begin(), m_pontos.end(), [](const TPontoGrafico& p) { return !p.nulo; }));
}

// A point without a valid colour of its own takes the series' colour.
QColor TSerieGrafico::CorDoPonto(int i) const
{
    const QColor& c = Ponto(i).cor;
    return c.isValid() ? c : cor;
}

// ---------------------------------------------------------------- axes

void TEixoGrafico::AjustaFaixa(double min, double max)
{
    AjustaMinimo(min);
    AjustaMaximo(max);
}

// Fixes this end alone; the other end stays automatic or fixed as it was. Nothing checks here that
// the minimum lies below the maximum: FaixaDoEixo sorts that out when the range is asked for.
void TEixoGrafico::AjustaMinimo(double v)
{
    minimoAutomatico = false;
    minimo = v;
}

void TEixoGrafico::AjustaMaximo(double v)
{
    maximoAutomatico = false;
    maximo = v;
}

// The fixed numbers stay stored, but FaixaDoEixo ignores them while the flags are on.
void TEixoGrafico::Automatico()
{
    minimoAutomatico = maximoAutomatico = true;
}

// ---------------------------------------------------------------- chart

TSerieGrafico& TGrafico::NovaSerie(TTipoSerie tipo, const QString& titulo_, const QColor& cor)
{
    m_series.emplace_back(tipo, titulo_, cor);
    if (tipo == TTipoSerie::Pizza)
        m_series.back().marcasVisiveis = true;
    return m_series.back();
}

TSerieGrafico& TGrafico::Serie(int k)
{
    // Shares the bounds check of the const overload. The cast only gives back the write access
    // that the caller of this non-const method already had.
    return const_cast<TSerieGrafico&>(static_cast<const TGrafico*>(this)->Serie(k));
}

// Throws std::out_of_range for an index outside 0 to QuantidadeSeries() - 1, so callers must check
// the count first or be ready for the exception.
const TSerieGrafico& TGrafico::Serie(int k) const
{
    if (k < 0 || k >= QuantidadeSeries())
        throw std::out_of_range(QStringLiteral("O gráfico \"%1\" não tem a série %2.").arg(titulo).arg(k).toStdString());
    return m_series[size_t(k)];
}

int TGrafico::QuantidadeSeriesAtivas() const
{
    return int(std::count_if(m_series.begin(), m_series.end(), [](const TSerieGrafico& s) { return s.ativa; }));
}

namespace {

// The chart's own fields (its series aside). For the structure, the axes'
// ranges and the title's text are left out (a title there or not still
// counts).
bool MesmosCampos(const TGrafico& a, const TGrafico& b, bool soEstrutura)
{
    // Takes the axis by value, so blanking the range touches a copy and the charts compared stay
    // as they are.
    auto eixo = [soEstrutura](TEixoGrafico e) {
        if (soEstrutura) {
            e.minimo = e.maximo = 0;
            e.minimoAutomatico = e.maximoAutomatico = true;
        }
        return e;
    };
    const bool titulo = soEstrutura ? a.titulo.isEmpty() == b.titulo.isEmpty() : a.titulo == b.titulo;
    // The number of series is part of this comparison, and both callers rely on it before they
    // walk the two lists together. The click handler and the events are not compared, as they do
    // not change the drawing.
    return titulo && a.tituloVisivel == b.tituloVisivel && a.tituloAEsquerda == b.tituloAEsquerda &&
           a.tamanhoFonteTitulo == b.tamanhoFonteTitulo &&
           a.legendaVisivel == b.legendaVisivel && a.margemSuperior == b.margemSuperior &&
           a.margemEsquerda == b.margemEsquerda && a.margemDireita == b.margemDireita &&
           a.margemInferior == b.margemInferior && eixo(a.eixoEsquerdo) == eixo(b.eixoEsquerdo) &&
           eixo(a.eixoInferior) == eixo(b.eixoInferior) && a.bordaVisivel == b.bordaVisivel &&
           a.biselInterno == b.biselInterno && a.biselExterno == b.biselExterno && a.visivel == b.visivel &&
           a.tamanhoFixo == b.tamanhoFixo && a.tamanho == b.tamanho && a.fundo == b.fundo &&
           a.familiaFonte == b.familiaFonte &&
           a.QuantidadeSeries() == b.QuantidadeSeries();
}

} // namespace

// The order of the two tests matters: std::equal gets no end for the second list, and only the
// equal counts established by MesmosCampos keep it from reading past that end.
bool MesmoDesenho(const TGrafico& a, const TGrafico& b)
{
    return MesmosCampos(a, b, false) && std::equal(a.m_series.begin(), a.m_series.end(), b.m_series.begin());
}

// True when the charts differ at most in points, axis ranges and the wording of the title. The
// series are compared as copies after Limpa, so their other settings still count; pie radii count
// only when 'mesmosRaios' is set.
bool MesmaEstrutura(const TGrafico& a, const TGrafico& b, bool mesmosRaios)
{
    if (!MesmosCampos(a, b, true))
        return false;
    for (size_t k = 0; k < a.m_series.size(); ++k) {
        TSerieGrafico ca = a.m_series[k], cb = b.m_series[k];
        ca.Limpa();
        cb.Limpa();
        if (!mesmosRaios)
            ca.raioHorizontal = cb.raioHorizontal = ca.raioVertical = cb.raioVertical = 0;
        if (!(ca == cb))
            return false;
    }
    return true;
}

void TGrafico::LimpaSeries(std::initializer_list<int> series)
{
    for (int k : series)
        Serie(k).Limpa();
}

// Inactive series have no say. A chart without any active series gives false, so "only pies" means
// that at least one is there.
bool TGrafico::SoPizzas() const
{
    bool alguma = false;
    for (const TSerieGrafico& s : m_series) {
        if (!s.ativa)
            continue;
        if (s.EhXY())
            return false;
        alguma = true;
    }
    return alguma;
}

// ---------------------------------------------------------------- copies

void LimpaGrafico(TGrafico& grafico)
{
    // Only the events and the series go; titles, axes, margins and the other settings stay in the
    // chart.
    grafico.eventos.Limpa();
    grafico.RemoveSeries();
}

void CopiaGrafico(const TGrafico& origem, TGrafico& destino, int altura, int largura,
                  const TOpcoesCopiaGrafico& o)
{
    // The target is emptied before the source is read, so the two must be different charts.
    LimpaGrafico(destino);
    // The target's own click, size and visibility are not settings of the
    // source.
    const TManipuladorMouse clique = destino.aoClicar;
    const QSize tamanho = destino.tamanho;
    const bool fixo = destino.tamanhoFixo;
    const bool visivel = destino.visivel;
    destino = origem;
    // The assignment brought every series along, inactive ones too. They are dropped here and only
    // the active ones added back below, so indices can shift: if the source's series 0 is
    // inactive, its series 1 becomes series 0 of the copy.
    destino.RemoveSeries();
    destino.aoClicar = clique;
    destino.tamanho = tamanho;
    destino.tamanhoFixo = fixo;
    destino.visivel = visivel;
    for (int k = 0; k < origem.QuantidadeSeries(); ++k)
        if (origem.Serie(k).ativa)
            destino.AdicionaSerie(origem.Serie(k));
    destino.eventos = origem.eventos;

    if (o.pizzaDupla && destino.QuantidadeSeries() >= 2) {
        TSerieGrafico& interna = destino.Serie(0);
        TSerieGrafico& externa = destino.Serie(1);
        // Both pies leave the side-by-side arrangement first, because RaioAtualPizza divides the
        // width among the pies that have multiPizza set. The outer radius is then that of a pie
        // with the whole width, and the inner one gets 60% of it: 50 outside gives 30 inside.
        interna.multiPizza = false;
        externa.multiPizza = false;
        const QSize r = RaioAtualPizza(destino, 1);
        interna.raioHorizontal = int(0.6 * r.width());
        interna.raioVertical = int(0.6 * r.height());
    }
    // These three apply to every copy, whatever the options say.
    destino.biselInterno = false;
    destino.biselExterno = false;
    destino.bordaVisivel = true;
    if (o.margensFinas) {
        destino.margemSuperior = 4;
        destino.margemEsquerda = destino.margemDireita = destino.margemInferior = 1;
    }
    if (o.passoEixoEsquerdo)
        destino.eixoEsquerdo.incremento = 20;
    if (o.passoEixoInferior)
        destino.eixoInferior.incremento = 20;
    if (o.rotulosLivres)
        destino.eixoEsquerdo.rotulosNoEixo = destino.eixoInferior.rotulosNoEixo = false;
    if (o.semEixoEsquerdo)
        destino.eixoEsquerdo.visivel = false;
    if (o.semEixoInferior)
        destino.eixoInferior.visivel = false;
    if (o.rotulosPequenos)
        destino.eixoEsquerdo.tamanhoFonte = destino.eixoInferior.tamanhoFonte = 6;
    if (o.semLegenda)
        destino.legendaVisivel = false;
    if (o.tituloPequeno)
        destino.tamanhoFonteTitulo = 10;
    if (o.seriesSimples) {
        for (int k = 0; k < destino.QuantidadeSeries(); ++k) {
            TSerieGrafico& s = destino.Serie(k);
            if (!s.ativa)
                continue;
            s.marcasVisiveis = false;
            if (s.tipo == TTipoSerie::Linha || s.tipo == TTipoSerie::Escada)
                s.ponteiro = 1;
        }
    }
    if (o.tamanhoFixo) {
        destino.tamanhoFixo = true;
        // QSize takes the width first, while this function's parameters come with the height
        // first.
        destino.tamanho = QSize(largura, altura);
    }
}

// ---------------------------------------------------------------- layout

std::vector<std::vector<QPointF>> SegmentosDaSerie(const TSerieGrafico& serie)
{
    // Splits the points at the gaps: 1, 2, gap, 3 gives one segment of two points and one of a
    // single point. A segment is opened only when a plotted point arrives, so gaps at the ends or
    // in a row never leave an empty one.
    std::vector<std::vector<QPointF>> r;
    bool aberto = false;
    for (const TPontoGrafico& p : serie.Pontos()) {
        if (p.nulo) {
            aberto = false;
            continue;
        }
        if (!aberto) {
            r.emplace_back();
            aberto = true;
        }
        r.back().emplace_back(p.x, p.y);
    }
    return r;
}

double ValorPlotado(const TGrafico& grafico, int serie, int indice)
{
    const TSerieGrafico& s = grafico.Serie(serie);
    const TPontoGrafico& p = s.Ponto(indice);
    // A gap also gives 0, which cannot be told from a real zero, so callers test 'nulo'
    // themselves.
    if (p.nulo)
        return 0.0;
    double y = p.y;
    if (s.tipo == TTipoSerie::Area && s.empilhada) {
        // Stacks on the active stacked areas that come earlier in the series order. Points are
        // matched by index, not by x, so stacked series need their points in the same order.
        // Values 2, 3 and 4 at one index are plotted at 2, 5 and 9; a gap or a missing point below
        // adds nothing.
        for (int j = 0; j < serie; ++j) {
            const TSerieGrafico& o = grafico.Serie(j);
            if (o.ativa && o.tipo == TTipoSerie::Area && o.empilhada && indice < o.Quantidade() &&
                !o.Ponto(indice).nulo)
                y += o.Ponto(indice).y;
        }
    }
    return y;
}

// Cuts the series into runs of one colour, each segment taking the colour of the point where it
// ends. Point colours A, B, B, C give a run in B through the first three points and a run in C
// from the third to the fourth. A gap ends the run.
std::vector<TTrechoSerie> TrechosDaSerie(const TGrafico& grafico, int serie)
{
    const TSerieGrafico& s = grafico.Serie(serie);
    const bool escada = s.tipo == TTipoSerie::Escada;
    const bool area = s.tipo == TTipoSerie::Area;
    std::vector<TTrechoSerie> r;
    int anterior = -1; // last plotted point of the current run
    auto ponto = [&](int i) { return QPointF(s.Ponto(i).x, ValorPlotado(grafico, serie, i)); };
    // The plotted value less the point's own value is the top of the stack below, or 0 for an area
    // that is not stacked.
    auto base = [&](int i) { return QPointF(s.Ponto(i).x, ValorPlotado(grafico, serie, i) - s.Ponto(i).y); };
    // A step series first goes level to the new x and then up or down to the new y, so each point
    // after the first adds two. Areas get no such corner, which keeps 'base' matched one to one
    // with 'pontos'.
    auto acrescenta = [&](TTrechoSerie& t, int i) {
        if (escada && !t.pontos.empty())
            t.pontos.emplace_back(s.Ponto(i).x, t.pontos.back().y());
        t.pontos.push_back(ponto(i));
        if (area)
            t.base.push_back(base(i));
    };
    for (int i = 0; i < s.Quantidade(); ++i) {
        if (s.Ponto(i).nulo) {
            anterior = -1;
            continue;
        }
        const QColor c = s.CorDoPonto(i);
        if (anterior < 0) {
            r.push_back(TTrechoSerie{c, {}, {}});
            acrescenta(r.back(), i);
        } else if (r.back().pontos.size() == 1) {
            // The run holds only its opening point, so no segment has been drawn yet and the
            // colour can still change to that of the segment's end. The opening point's own colour
            // remains only when the point stands alone.
            r.back().cor = c;
            acrescenta(r.back(), i);
        } else if (c != r.back().cor) {
            r.push_back(TTrechoSerie{c, {}, {}});
            // The new run starts by repeating the last point of the old one; without it there
            // would be a hole in the line where the colour changes.
            acrescenta(r.back(), anterior);
            acrescenta(r.back(), i);
        } else {
            acrescenta(r.back(), i);
        }
        anterior = i;
    }
    return r;
}

// The width is 70% of the smallest distance between two different x values, in axis units: x at 0,
// 1 and 3 gives 0.7. Equal x values are passed over, as they would make the width zero, and a
// series without two distinct values counts as spaced by 1.
double LarguraBarras(const TSerieGrafico& serie)
{
    std::vector<double> xs;
    for (const TPontoGrafico& p : serie.Pontos())
        xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    double menor = 0;
    for (size_t i = 1; i < xs.size(); ++i) {
        const double d = xs[i] - xs[i - 1];
        if (d > 0 && (menor == 0 || d < menor))
            menor = d;
    }
    return 0.7 * (menor > 0 ? menor : 1.0);
}

TFaixaEixo FaixaDoEixo(const TGrafico& grafico, bool vertical)
{
    const TEixoGrafico& eixo = vertical ? grafico.eixoEsquerdo : grafico.eixoInferior;
    // A fixed end that is not a number counts as automatic.
    const bool minimoAuto = eixo.minimoAutomatico || !std::isfinite(eixo.minimo);
    const bool maximoAuto = eixo.maximoAutomatico || !std::isfinite(eixo.maximo);
    bool tem = false;
    double dmin = 0, dmax = 0;
    auto inclui = [&](double v) {
        if (!std::isfinite(v))
            return;
        if (!tem) {
            dmin = dmax = v;
            tem = true;
        } else {
            dmin = std::min(dmin, v);
            dmax = std::max(dmax, v);
        }
    };
    // Both ends fixed: the data has no say.
    for (int k = 0; (minimoAuto || maximoAuto) && k < grafico.QuantidadeSeries(); ++k) {
        const TSerieGrafico& s = grafico.Serie(k);
        if (!s.ativa || !s.EhXY())
            continue;
        // Bars reach half their width to each side of x, so the range must take that in or the
        // first and last would be cut: bars at 0, 1 and 2 give -0.35 to 2.35.
        const double meia = s.tipo == TTipoSerie::Barras ? LarguraBarras(s) / 2 : 0.0;
        for (int i = 0; i < s.Quantidade(); ++i) {
            const TPontoGrafico& p = s.Ponto(i);
            if (p.nulo)
                continue;
            if (vertical) {
                inclui(ValorPlotado(grafico, k, i));
                // Bars are measured from zero, so zero belongs to the range even when all the
                // values lie far from it.
                if (s.tipo == TTipoSerie::Barras)
                    inclui(0.0);
            } else {
                inclui(p.x - meia);
                inclui(p.x + meia);
            }
        }
    }
    // With no data to go by, an automatic end falls back on 0 or 1.
    if (!tem) {
        dmin = 0;
        dmax = 1;
    }
    TFaixaEixo f;
    f.minimo = minimoAuto ? dmin : eixo.minimo;
    f.maximo = maximoAuto ? dmax : eixo.maximo;
    // Only two fixed ends are swapped. With one automatic end, a reversed range means the fixed
    // end lies beyond the data, and the widening below must leave that end where it is.
    if (f.maximo < f.minimo && !minimoAuto && !maximoAuto)
        std::swap(f.minimo, f.maximo);
    if (!(f.maximo > f.minimo)) {
        // One value only, or a fixed end beyond the data: widen the side
        // that is not fixed.
        const double folga = eixo.dataHora ? kPasso30Minutos : 1.0;
        // A single value of 5 becomes 4 to 6. With the minimum fixed at 10 and data only up to 7,
        // the range becomes 10 to 11. Two equal fixed ends take the last branch and keep the
        // minimum. The result always has its maximum above its minimum for values of ordinary
        // size, which MarcasDoEixo needs to return any mark.
        if (minimoAuto && maximoAuto) {
            f.minimo -= folga;
            f.maximo = f.minimo + 2 * folga;
        } else if (minimoAuto) {
            f.minimo = f.maximo - folga;
        } else {
            f.maximo = f.minimo + folga;
        }
    }
    return f;
}

namespace {

// The smallest of 1, 2, 5 times a power of ten that is at least v.
double PassoRedondo(double v)
{
    // The negated test also catches a value that is not a number, which would otherwise go into
    // the logarithm. For 30 the power is 10, and 10 and 20 are too small, so the result is 50. The
    // small tolerance keeps a value a rounding error above 20 from jumping to 50.
    if (!(v > 0))
        return 1.0;
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= v * (1 - 1e-9))
            return m * p;
    return 10.0 * p;
}

// Date-time steps in days, shortest first.
constexpr double kPassosDataHora[] = {
    1.0 / 1440, 2.0 / 1440, 5.0 / 1440, 10.0 / 1440, 15.0 / 1440, 30.0 / 1440, 1.0 / 24, 2.0 / 24, 3.0 / 24,
    4.0 / 24,   6.0 / 24,   12.0 / 24,  1.0,         2.0,         7.0,         14.0,        30.0,
};

QString TextoDataHora(double v, double passo)
{
    if (passo >= 1.0 - 1e-9) {
        // Day 0 is 30 December 1899, so 2.0 reads "01/01". The tiny addition keeps a whole day
        // that rounding left just below its number from showing as the day before.
        const QDate d = QDate(1899, 12, 30).addDays(qint64(std::floor(v + 1e-9)));
        return d.toString(QStringLiteral("dd/MM"));
    }
    // Rounds to the nearest minute of the day, 0.5 giving "12:00". The remainder turns a time that
    // rounds up to 1440 minutes into "00:00" instead of "24:00".
    qint64 minutos = qint64(std::llround((v - std::floor(v)) * 1440.0)) % 1440;
    if (minutos < 0)
        minutos += 1440;
    return QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

std::vector<TMarcaEixo> MarcasDoEixo(const TEixoGrafico& eixo, TFaixaEixo faixa, double comprimento,
                                     double espacoRotulo)
{
    std::vector<TMarcaEixo> r;
    const double amplitude = faixa.maximo - faixa.minimo;
    if (!(amplitude > 0) || !std::isfinite(amplitude) || !(comprimento > 0))
        return r;
    // The number of labels that fit, at least one. For a range of 0 to 100 over a length of 400
    // with 50 per label, 8 fit, so a step must cover at least 12.5; a numeric axis without its own
    // increment then gets 20 and marks at 0, 20, up to 100.
    const double cabem = std::max(1.0, comprimento / std::max(1.0, espacoRotulo));
    const double necessario = amplitude / cabem;
    double passo = 0;
    if (eixo.dataHora) {
        // The axis's increment is a lower limit here: the step is the first in the table that
        // reaches both it and the room the labels need.
        const double desejado = std::max(eixo.incremento > 0 ? eixo.incremento : 0.0, necessario);
        passo = kPassosDataHora[std::size(kPassosDataHora) - 1];
        for (double p : kPassosDataHora)
            if (p >= desejado * (1 - 1e-9)) {
                passo = p;
                break;
            }
        // Longer spans than the table: whole multiples of its last step.
        if (passo < desejado)
            passo = std::ceil(desejado / passo) * passo;
        // One label at least.
        for (auto it = std::rbegin(kPassosDataHora); passo > amplitude && it != std::rend(kPassosDataHora); ++it)
            passo = std::min(passo, *it);
    } else {
        passo = eixo.incremento > 0 ? eixo.incremento : PassoRedondo(necessario);
        // Wider steps while the labels crowd, but never past the range: one
        // label at least.
        for (int i = 0; i < 100 && amplitude / passo > cabem; ++i) {
            // The factor just above 1 makes PassoRedondo move on, since a step that is already
            // round would come back unchanged. With an increment of 5 in the 0 to 100 example, the
            // step goes to 10 and then to 20, where 5 intervals fit within 8.
            const double proximo = PassoRedondo(passo * 1.0001);
            if (proximo > amplitude)
                break;
            passo = proximo;
        }
    }
    // Marks fall on whole multiples of the step, not on the range's start: a minimum of 3 with a
    // step of 5 starts at 5. The tolerance keeps a minimum that is itself a multiple from losing
    // its mark to rounding.
    const double primeiro = std::ceil(faixa.minimo / passo - 1e-9);
    for (int n = 0; n < 1000; ++n) {
        // Multiplied afresh each time rather than summed, so rounding errors do not build up along
        // the axis. The loop's limit caps the list at 1000 marks.
        double v = (primeiro + n) * passo;
        if (v > faixa.maximo + passo * 1e-9)
            break;
        if (std::fabs(v) < passo * 1e-9)
            v = 0;
        TMarcaEixo m;
        m.valor = v;
        m.texto = eixo.dataHora ? TextoDataHora(v, passo) : formato::FormataNumero(v, QStringLiteral("#,##0.###"));
        r.push_back(m);
    }
    return r;
}

std::vector<double> TiquesMenoresDoEixo(const TEixoGrafico& eixo, TFaixaEixo faixa,
                                        const std::vector<TMarcaEixo>& marcas)
{
    std::vector<double> r;
    const int n = eixo.tiquesMenores;
    if (n <= 0 || marcas.empty())
        return r;
    const double folga = (faixa.maximo - faixa.minimo) * 1e-9;
    auto dentro = [&](double v) { return v >= faixa.minimo - folga && v <= faixa.maximo + folga; };
    // n ticks in the gap 'lado' wide from 'origem' towards 'sentido'.
    auto vao = [&](double origem, double lado, int sentido) {
        for (int k = 1; k <= n && lado > 0; ++k) {
            // n ticks cut the gap into n + 1 equal parts: 4 ticks between 0 and 10 fall on 2, 4, 6
            // and 8. Ticks outside the range are dropped, which matters for the gaps before the
            // first mark and after the last.
            const double v = origem + sentido * lado * k / (n + 1);
            if (dentro(v))
                r.push_back(v);
        }
    };
    // The outer gaps have a mark on one side only, so they borrow the width of their neighbour.
    // With a single mark the axis's increment stands in, and an increment of 0 gives no ticks.
    const double primeiro = marcas.size() >= 2 ? marcas[1].valor - marcas[0].valor : eixo.incremento;
    const double ultimo =
        marcas.size() >= 2 ? marcas.back().valor - marcas[marcas.size() - 2].valor : eixo.incremento;
    vao(marcas.front().valor, primeiro, -1);
    // The ticks before the first mark were made going downwards. They are alone in the list at
    // this point, so reversing it puts the whole result in ascending order.
    std::reverse(r.begin(), r.end());
    for (size_t i = 0; i + 1 < marcas.size(); ++i)
        vao(marcas[i].valor, marcas[i + 1].valor - marcas[i].valor, 1);
    vao(marcas.back().valor, ultimo, 1);
    return r;
}

std::vector<TMarcaEixo> RotulosDosPontos(const TGrafico& grafico)
{
    std::vector<TMarcaEixo> r;
    // The labels come from the first active XY series that has any; later series are not mixed in.
    // Labels of gaps count too, since a gap keeps its x.
    for (int k = 0; k < grafico.QuantidadeSeries() && r.empty(); ++k) {
        const TSerieGrafico& s = grafico.Serie(k);
        if (!s.ativa || !s.EhXY())
            continue;
        for (const TPontoGrafico& p : s.Pontos())
            if (!p.rotulo.isEmpty())
                r.push_back(TMarcaEixo{p.x, p.rotulo});
    }
    // Points may have been added in any order of x. The stable sort keeps labels at the same x in
    // the order they were added.
    std::stable_sort(r.begin(), r.end(), [](const TMarcaEixo& a, const TMarcaEixo& b) { return a.valor < b.valor; });
    return r;
}

QSize RaioAtualPizza(const TGrafico& grafico, int serie)
{
    const TSerieGrafico& s = grafico.Serie(serie);
    // A radius set on the series wins over the calculation, and when only one of the two is set it
    // serves for both directions, giving a circle.
    if (s.raioHorizontal > 0 || s.raioVertical > 0) {
        const int h = s.raioHorizontal > 0 ? s.raioHorizontal : s.raioVertical;
        const int v = s.raioVertical > 0 ? s.raioVertical : s.raioHorizontal;
        return QSize(h, v);
    }
    int pizzas = 1;
    if (s.multiPizza) {
        pizzas = 0;
        for (int k = 0; k < grafico.QuantidadeSeries(); ++k) {
            const TSerieGrafico& o = grafico.Serie(k);
            if (o.ativa && o.tipo == TTipoSerie::Pizza && o.multiPizza)
                ++pizzas;
        }
        pizzas = std::max(pizzas, 1);
    }
    // Margins are percentages of the chart's size. At 400 wide with 3% on each side, 376 remain,
    // or 188 for each of two side-by-side pies.
    const double largura =
        grafico.tamanho.width() * (100.0 - grafico.margemEsquerda - grafico.margemDireita) / 100.0 / pizzas;
    double altura = grafico.tamanho.height() * (100.0 - grafico.margemSuperior - grafico.margemInferior) / 100.0;
    if (grafico.tituloVisivel && !grafico.titulo.isEmpty())
        altura -= 2.0 * grafico.tamanhoFonteTitulo;
    // Room around the pie for the slices' labels when they show.
    const double fator = s.marcasVisiveis ? 0.3 : 0.42;
    // The smaller side decides, so the pie fits both ways: 188 wide by 256 high gives 78 without
    // labels and 56 with them. Margins or a title that use up all the room give 0 rather than a
    // negative radius.
    const int r = std::max(0, int(fator * std::min(largura, altura)));
    return QSize(r, r);
}
