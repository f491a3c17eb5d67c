#pragma once
// The rules of the exam's analysis pages as pure functions: where the
// bottom-bar buttons, the chart groups, the quadrant captions and the
// thumbnails go for a given size; which page "Voltar"/"Próximo" reach; what
// a key does in a given state; when the mouse over a chart shows a reading
// or excludes one. The main window applies the answers to its widgets.
#include "platform/chart/grafico.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

// ---------------------------------------------------------------- bottom bars

struct TBarraPaciente {
    int ok = 0, okNovoExame = 0, cancelar = 0; // lefts
};
// Patient bar of width W: Ok at 40, "Ok e Novo Exame" centred, Cancelar 40
// from the right.
TBarraPaciente LeiauteBarraPaciente(int largura, int larguraOkNovoExame, int larguraCancelar);
// Register bar: Ok centred.
int LeiauteBarraCadastro(int largura, int larguraOk);
// Exam bar: Voltar, Ok, Cancelar, Próximo centred on the eighths 1, 3, 5, 7
// (the first two by half Ok's width, the last two by half Cancelar's).
std::array<int, 4> LeiauteBarraExame(int largura, int larguraOk, int larguraCancelar);
// Report-text bar: "Ok_F8", "Relatórios", Cancelar with equal gaps.
std::array<int, 3> LeiauteBarraLaudo(int largura, int larguraOkF8);

// ---------------------------------------------------------------- chart pages

// Height of each thumbnail strip for the thumbnail panel's height.
int AlturaFaixaMiniaturas(int alturaPainel);
// Height of each trend group box for the trend panel's height.
int AlturaGrupoTendencia(int alturaPainel);
// Trend page: "Pressão Arterial" above "Frequência de Pulso", each as wide
// as the panel and AlturaGrupoTendencia high.
std::array<QRect, 2> LeiauteGruposTendencia(QSize painel);
// The PAM / limit legend inside the "Pressão Arterial" box: at the right
// end of the title's line ('alturaTitulo' high), 8 pixels from the edge.
QRect LeiauteLegendaTendencia(int larguraCaixa, int alturaTitulo, QSize legenda);

// Quadrant captions over a plot area, in the order: normal ("PAS e PAD
// normais"), PAS high, both high, PAD high (the corners bottom left, top
// left, top right, bottom right). Value labels go by quadrant number:
// 1 normal, 2 PAD high, 3 PAS high, 4 both high.
struct TRotulosQuadrantes {
    std::array<QRect, 4> legendas;
    std::array<QRect, 4> valores;    // evolution: current exam
    std::array<QRect, 4> anteriores; // evolution: previous exam
};
// Correlation chart: the captions in the plot area's four corners.
std::array<QRect, 4> LeiauteRotulosCorrelacao(const QRectF& areaPlotagem, const std::array<QSize, 4>& tamanhos);
// Evolution chart: the captions 40 pixels higher at the bottom and 20 lower
// at the top, and beside each its two value labels (current and previous
// exam), 5 pixels from the caption and 7 apart.
TRotulosQuadrantes LeiauteRotulosEvolucao(const QRectF& areaPlotagem, const std::array<QSize, 4>& legendas,
                                          const std::array<QSize, 4>& valores,
                                          const std::array<QSize, 4>& anteriores);
// Loads page: PAS, PAD, FP group boxes, a third of the panel each.
std::array<QRect, 3> LeiauteCargas(QSize painel);
// Histograms page: width of the PAS and FP group boxes.
int LarguraHistogramaLateral(int larguraPainel);
// Hourly page: the four pies as a 2 × 2 block whose left column ends on
// the panel's middle ('topo' is the first chart's top, 'larguras' the
// charts' own widths).
std::array<QRect, 4> LeiauteMediaHoraria(QSize painel, int topo, const std::array<int, 4>& larguras);
// Upper thumbnails: pressure trend, pulse trend, correlation.
std::array<QRect, 3> LeiauteMiniaturasSuperiores(int larguraFaixa, int alturaFaixa);
// Lower thumbnails in the order: three loads, three histograms, two hourly,
// IARA. Ambulatory kinds get half the unit of the others.
std::array<QRect, 9> LeiauteMiniaturasInferiores(int larguraFaixa, int alturaFaixa, int tipoExame);
// IARA page: pChartIARA, Chart1, Chart2 (hidden in the one-chart layout,
// where Chart1 takes pChartIARA's width).
struct TLeiauteIARA {
    QRect iara, grafico1, grafico2;
    bool grafico2Visivel = true;
};
TLeiauteIARA LeiautePaginaIARA(QSize painel, int larguraLateral, bool doisGraficos);

// ---------------------------------------------------------------- pages and keys

// Chart groups (MostraGrafico 1 to 6): the panel and its own sheet.
struct TGrupoGrafico {
    QString painel;
    QString folha;
};
// The group of chart n; empty names outside 1-6.
TGrupoGrafico GrupoGrafico(int n);
// Where group n goes: its own sheet, or the central panel with thumbnails.
QString DestinoGrupoGrafico(int n, bool mostrarMiniaturas);

// "Voltar"/"Próximo": the nearest visible page before/after the active one;
// the active page when there is none. Both beep either way.
int PaginaAnterior(int ativa, const std::vector<bool>& abasVisiveis);
int PaginaProxima(int ativa, const std::vector<bool>& abasVisiveis);

// Analysis pages (suiPageControlAnalise).
enum TPaginaAnalise : int {
    PaginaExame = 0,
    PaginaGraficos = 1,
    PaginaEstatisticas = 2,
    PaginaIARA = 3,
    PaginaEvolucao = 4,
    PaginaMedidas = 5,
    PaginaPeriodos = 6,
};
// What a tab change asks for.
struct TTrocaAba {
    bool ativaPaginaZero = false; // the tab is hidden: page 0 and a repaint
    bool selecionaTendencias = false;
    bool preencheMedidas = false;
};
TTrocaAba AoTrocarAba(int indice, bool abaVisivel);

// The primary-hypertension question of the IARA page: asked ("Paciente com
// Hipertensão Primária?", caption "Pressoria") only while 'escolha' is
// unset (-1); the answer becomes 1 (yes) or 0 (no) and the exam is updated.
struct TPaginaIARA {
    bool doisGraficos = false;
    bool atualizaExame = false;
};
TPaginaIARA MostraPaginaIARA(int& escolha);

// The key table of the main window.
struct TEstadoTeclas {
    int estadoTela = 0;
    bool painelExameVisivel = false;
    bool mostrarMiniaturas = false;
    bool podeVerMedidas = false;
    int tipoExame = -1;
    bool iaraHabilitado = false;
    int totalMedidasValidas = 0;
};
struct TAcaoTecla {
    enum Tipo {
        Nenhuma,
        Voltar,
        Proximo,
        MostraGrafico, // 'grafico' 1 to 5
        MostraIARA,    // the IARA page's question, then chart 6
        OkLaudo,       // the report editor's Ok
        FechaLaudo,    // leave the editor for state 30
        AbreLaudo,     // state 40
    };
    Tipo tipo = Nenhuma;
    int grafico = 0;
};
// 'tecla' is a Qt::Key. No key is consumed whatever the answer.
TAcaoTecla AcaoDaTecla(int tecla, Qt::KeyboardModifiers modificadores, const TEstadoTeclas& estado);

// ---------------------------------------------------------------- mouse over charts

// A move with exactly Shift held (no other key, no button) is ignored by
// the pressure trend charts.
bool IgnoraMovimentoComShift(Qt::KeyboardModifiers modificadores, Qt::MouseButtons botoes);
// The charts' tolerance around a point, for hover and clicks: less than
// 20 pixels away across and down.
bool PertoDoPonto(QPointF mouse, QPointF ponto);
// The point under the mouse, searched in the series in turn (the first
// that plots any point answers).
struct TPontoSobMouse {
    int serie = -1;
    int indiceValor = -1;  // in the series, null points counted
    int indiceMedida = -1; // among its plotted points: the reading's place in the chart's list
    bool perto = false;    // less than 20 pixels away across and down
};
TPontoSobMouse ProcuraPontoSobMouse(TGeometriaGrafico& geometria, QPointF mouse,
                                    std::initializer_list<int> series);
// The pop-up at the pointer, or to its left when it would pass the main
// window's right edge.
QPoint PosicaoPopupGrafico(QPoint ponteiro, int larguraPopup, int larguraJanela);
// A click on a trend chart: the reading's place to exclude, or -1 (left
// button, nothing near, no point).
int MedidaDoCliqueNoGrafico(TGeometriaGrafico& geometria, const TEventoMouse& evento,
                            std::initializer_list<int> series);
