#pragma once
// The chart model: what a chart shows (title, legend, margins, two axes and
// its series of points), kept as plain data. The windows show a model
// through TVisaoGrafico, the report draws it with DesenhaGrafico, and tests
// read it directly. Series are reached by index, as the chart designs
// number them; filling a chart only clears and refills its series.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

enum class TTipoSerie {
    Linha,  // points joined in X order of insertion; a null point breaks the line
    Escada, // a line drawn as steps: level until the next point's X, then up or down
    Area,   // a line filled down to zero, or to the chart's earlier stacked areas
    Pontos, // one dot per point
    Barras, // one bar per point, centred on its X; a null point has no bar
    Pizza,  // one slice per point, in insertion order
};

struct TPontoGrafico {
    double x = 0;
    double y = 0;
    bool nulo = false;
    QColor cor; // invalid: the series' colour
    QString rotulo;
    bool operator==(const TPontoGrafico&) const = default;
};

class TSerieGrafico {
public:
    TSerieGrafico() = default;
    TSerieGrafico(TTipoSerie tipo_, const QString& titulo_, const QColor& cor_)
        : tipo(tipo_), titulo(titulo_), cor(cor_) {}

    TTipoSerie tipo = TTipoSerie::Linha;
    QString titulo;
    bool ativa = true;
    bool naLegenda = true;
    QColor cor = Qt::red;
    int espessura = 1;
    // Lines: solid, dotted...
    Qt::PenStyle estilo = Qt::SolidLine;
    // Side in pixels of the dot drawn on every point of a line (0: none);
    // for point series the dot's side (0: the default 7).
    int ponteiro = 0;
    // Value marks beside points; text labels beside slices.
    bool marcasVisiveis = false;
    // An area drawn with neither fill nor outline (the base of a stack).
    bool transparente = false;
    // An area drawn on top of the chart's earlier stacked areas, point by
    // point.
    bool empilhada = false;
    // Pies and bars: hatched slices with a visible border and plain bars, the
    // printed look; otherwise gradients (the screen's look).
    bool hachurado = false;
    // Pies: slices run anticlockwise from three o'clock, turned
    // anticlockwise by this many degrees.
    double rotacao = 0;
    // Pies: custom radii in pixels (0: worked out from the chart's size).
    int raioHorizontal = 0;
    int raioVertical = 0;
    // Pies: several pies share the chart side by side; off, each is drawn on
    // the chart's centre (an inner pie over an outer one makes two rings).
    bool multiPizza = true;

    void Limpa() { m_pontos.clear(); }
    // X is the number of points already held (points by position).
    int Adiciona(double y, const QString& rotulo = {}, const QColor& cor = {});
    int AdicionaXY(double x, double y, const QString& rotulo = {}, const QColor& cor = {});
    // A point with Y 0 that is not drawn and breaks a line.
    int AdicionaNuloXY(double x, const QString& rotulo = {});
    int Quantidade() const { return int(m_pontos.size()); }
    const TPontoGrafico& Ponto(int i) const { return m_pontos.at(size_t(i)); }
    const std::vector<TPontoGrafico>& Pontos() const { return m_pontos; }
    // Plotted points are those that are not null. The position of value i
    // among them, or -1 for a null or absent value.
    int IndicePlotado(int indiceValor) const;
    int QuantidadePlotada() const;
    bool EhXY() const { return tipo != TTipoSerie::Pizza; }
    QColor CorDoPonto(int i) const;
    // Every field and point alike: drawn the same.
    bool operator==(const TSerieGrafico&) const = default;

private:
    std::vector<TPontoGrafico> m_pontos;
};

struct TEixoGrafico {
    bool visivel = true;
    bool minimoAutomatico = true;
    bool maximoAutomatico = true;
    double minimo = 0;
    double maximo = 0;
    // Wished distance between labels (0: chosen from the room); a step
    // that would crowd the labels is widened.
    double incremento = 0;
    // Values are date-times (days); labels show the time of day.
    bool dataHora = false;
    bool passoExato = false;
    bool rotulosNoEixo = true;
    // Grid lines across the plot at the labels.
    bool grade = true;
    // Short ticks evenly spaced between two labels, so many in each gap
    // (and at that spacing on to the axis' ends).
    int tiquesMenores = 0;
    int tamanhoFonte = 8;
    int anguloRotulos = 0;
    QString titulo;

    void AjustaFaixa(double min, double max);
    void AjustaMinimo(double v);
    void AjustaMaximo(double v);
    void Automatico();
    bool operator==(const TEixoGrafico&) const = default;
};

// A mouse event as a chart reports it, in the chart's own pixels.
struct TEventoMouse {
    QPointF posicao;
    Qt::MouseButton botao = Qt::NoButton;
    Qt::MouseButtons botoes;
    Qt::KeyboardModifiers modificadores;
};

// What a chart on screen (or drawn at a size) answers about its layout.
class TGrafico;
class TGeometriaGrafico {
public:
    virtual ~TGeometriaGrafico() = default;
    virtual TGrafico& Grafico() = 0;
    // The value index of series k nearest to 'posicao' among its plotted
    // points (never a null one); -1 when the series plots none or is not
    // an XY series.
    virtual int IndiceSobCursor(int serie, QPointF posicao) const = 0;
    // Where value i of series k is drawn.
    virtual QPointF PosicaoPonto(int serie, int indice) const = 0;
    virtual QRectF AreaPlotagem() const = 0;
};

using TManipuladorGrafico = std::function<void(TGeometriaGrafico&)>;
using TManipuladorMouse = std::function<void(TGeometriaGrafico&, const TEventoMouse&)>;

// The five handlers a chart copy takes from its source.
struct TEventosGrafico {
    TManipuladorGrafico aoRedimensionar;
    TManipuladorGrafico aoRedimensionarRestrito;
    TManipuladorMouse aoClicarSerie;
    TManipuladorGrafico aoDuploClique;
    TManipuladorMouse aoMoverMouse;
    void Limpa() { *this = TEventosGrafico(); }
};

class TGrafico {
public:
    // What is drawn (a field added here is also compared by MesmoDesenho).
    QString titulo;
    bool tituloVisivel = true;
    // The title at the chart's left margin instead of centred.
    bool tituloAEsquerda = false;
    int tamanhoFonteTitulo = 10;
    bool legendaVisivel = true;
    // Margins in per cent of the chart's size.
    int margemSuperior = 4;
    int margemEsquerda = 3;
    int margemDireita = 3;
    int margemInferior = 4;
    TEixoGrafico eixoEsquerdo;
    TEixoGrafico eixoInferior;
    bool bordaVisivel = true;
    bool biselInterno = false;
    bool biselExterno = false;
    bool visivel = true;
    // The chart keeps 'tamanho' instead of following its container.
    bool tamanhoFixo = false;
    // Size in pixels: the view's, or the size it is drawn at.
    QSize tamanho{400, 300};
    QColor fundo = Qt::white;
    // The family of every text in the chart; empty: the application's.
    QString familiaFonte;

    // Handlers the view calls (see TEventosGrafico); 'aoClicar' is the
    // chart's own click and stays with the chart when it is copied into.
    TEventosGrafico eventos;
    TManipuladorMouse aoClicar;

    TSerieGrafico& NovaSerie(TTipoSerie tipo, const QString& titulo = {}, const QColor& cor = Qt::red);
    // Raises std::out_of_range for an index the chart does not have.
    TSerieGrafico& Serie(int k);
    const TSerieGrafico& Serie(int k) const;
    int QuantidadeSeries() const { return int(m_series.size()); }
    int QuantidadeSeriesAtivas() const;
    void AdicionaSerie(const TSerieGrafico& serie) { m_series.push_back(serie); }
    void RemoveSeries() { m_series.clear(); }
    // Clears the points of the given series.
    void LimpaSeries(std::initializer_list<int> series);
    // Only pies among the active series: no axes are drawn.
    bool SoPizzas() const;

private:
    friend bool MesmoDesenho(const TGrafico& a, const TGrafico& b);
    friend bool MesmaEstrutura(const TGrafico& a, const TGrafico& b, bool mesmosRaios);
    std::vector<TSerieGrafico> m_series;
};

// Whether two charts draw the same picture at the same size: every field
// of the chart, its axes and its series but the handlers. (A drawing field
// added to TGrafico is compared there too.)
bool MesmoDesenho(const TGrafico& a, const TGrafico& b);
// Whether two charts differ at most in their series' points, their axes'
// ranges and the title's text (both with a title or both without): a
// drawing laid out for one can take the other's values in place. With
// 'mesmosRaios' false the pies' own radii may differ too.
bool MesmaEstrutura(const TGrafico& a, const TGrafico& b, bool mesmosRaios = true);

// ---------------------------------------------------------------- copies

// The display options of a copy, in the order the callers give them.
struct TOpcoesCopiaGrafico {
    bool pizzaDupla = false;        // series 0 the inner ring of series 1
    bool margensFinas = false;      // top 4, the others 1
    bool passoEixoEsquerdo = false; // left axis increment 20
    bool passoEixoInferior = false; // bottom axis increment 20
    bool rotulosLivres = false;     // labels not held to the axis ends
    bool rotulosPequenos = false;   // axis labels in size 6
    bool semLegenda = false;
    bool tituloPequeno = false;     // title in size 10
    bool seriesSimples = false;     // no marks; lines get 1-pixel dots
    bool tamanhoFixo = false;       // the given height and width
    bool semEixoEsquerdo = false;
    bool semEixoInferior = false;
};

// Drops the five handlers and every series; the chart's own click stays.
void LimpaGrafico(TGrafico& grafico);
// Empties 'destino' and makes it a copy of 'origem' (settings, every active
// series, the five handlers), then applies the options. 'destino' keeps
// its own click handler, its size (unless tamanhoFixo) and its visibility.
void CopiaGrafico(const TGrafico& origem, TGrafico& destino, int altura, int largura,
                  const TOpcoesCopiaGrafico& opcoes);

// ---------------------------------------------------------------- layout
// What the drawing is made of, worked out from the model alone.

struct TFaixaEixo {
    double minimo = 0;
    double maximo = 1;
};

struct TMarcaEixo {
    double valor = 0;
    QString texto;
};

// Runs of a line: null points end a run and are left out.
std::vector<std::vector<QPointF>> SegmentosDaSerie(const TSerieGrafico& serie);

// A drawn piece of a line or an area in one colour: its points (Y stacked
// for stacked areas, steps unfolded for stairs) and, for areas, the base
// under each point.
struct TTrechoSerie {
    QColor cor;
    std::vector<QPointF> pontos;
    std::vector<QPointF> base;
};
// A point's own colour paints the piece that ends on it.
std::vector<TTrechoSerie> TrechosDaSerie(const TGrafico& grafico, int serie);

// Y as drawn: stacked areas add the Y of the earlier stacked areas at the
// same position.
double ValorPlotado(const TGrafico& grafico, int serie, int indice);
// Width of the bars of a series in X units (70 % of the closest spacing).
double LarguraBarras(const TSerieGrafico& serie);
// The range an axis shows: its fixed ends, or those of the data of the
// active series; always finite with minimo < maximo.
TFaixaEixo FaixaDoEixo(const TGrafico& grafico, bool vertical);
// Label positions and texts for an axis 'comprimento' pixels long whose
// labels need 'espacoRotulo' pixels each.
std::vector<TMarcaEixo> MarcasDoEixo(const TEixoGrafico& eixo, TFaixaEixo faixa, double comprimento,
                                     double espacoRotulo);
// Where an axis' minor ticks go: 'eixo.tiquesMenores' evenly spaced in each
// gap between two of its labels 'marcas', and at the same spacing from the
// first and the last label on to the range's ends (with a single label the
// gap is the axis' increment; none without). Label values never get one.
std::vector<double> TiquesMenoresDoEixo(const TEixoGrafico& eixo, TFaixaEixo faixa,
                                        const std::vector<TMarcaEixo>& marcas);
// Point labels shown on the bottom axis in place of numbers: those of the
// first active XY series that has any, at their points' X.
std::vector<TMarcaEixo> RotulosDosPontos(const TGrafico& grafico);
// The radii (horizontal, vertical) a pie series is drawn with: its custom
// radii, or those the chart's size leaves it.
QSize RaioAtualPizza(const TGrafico& grafico, int serie);
// Thirty minutes in days: the date-time axis step of the trend charts.
inline constexpr double kPasso30Minutos = 30.0 / 1440.0;
