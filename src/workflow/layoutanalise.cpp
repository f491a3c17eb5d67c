/*
 * Turns sizes, page visibility, key state and mouse positions into plain values that a caller can
 * apply to its widgets. The layout functions work in integer pixels, cut fractions off, and mostly
 * place each rectangle from the one before it, so the order of the calculations matters.
 * Navigation and key handling map a state to a page number or an action, and the chart functions
 * go from a mouse position to a plotted point and then to a reading. No mutable state is kept
 * here; MostraPaginaIARA alone shows a message and writes to its argument.
 */
#include "workflow/layoutanalise.h"

#include "platform/mensagens.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Cuts toward zero instead of rounding, so a 99 pixel panel gives a thumbnail strip of 19 pixels
// (0.2 * 99 = 19.8).
int Trunc(double v) { return int(v); }
}

// ---------------------------------------------------------------- bottom bars

TBarraPaciente LeiauteBarraPaciente(int largura, int larguraOkNovoExame, int larguraCancelar)
{
    // A 1000 pixel bar with buttons of 200 and 100 gives lefts of 40, 400 and 860.
    return TBarraPaciente{40, largura / 2 - larguraOkNovoExame / 2, largura - larguraCancelar - 40};
}

int LeiauteBarraCadastro(int largura, int larguraOk) { return largura / 2 - larguraOk / 2; }

std::array<int, 4> LeiauteBarraExame(int largura, int larguraOk, int larguraCancelar)
{
    const int meioOk = larguraOk / 2;
    const int meioCancelar = larguraCancelar / 2;
    // The multiplication comes before the division so that the remainder is not lost early: for
    // 1003 pixels, 3 * 1003 / 8 is 376, while 3 * (1003 / 8) would be 375. With 800, 100 and 120
    // the lefts are 50, 250, 440 and 640.
    return {largura / 8 - meioOk, 3 * largura / 8 - meioOk, 5 * largura / 8 - meioCancelar,
            7 * largura / 8 - meioCancelar};
}

std::array<int, 3> LeiauteBarraLaudo(int largura, int larguraOkF8)
{
    // Three buttons of one width leave four gaps: 1000 pixels with buttons of 200 give a gap of
    // 100 and lefts of 100, 400 and 700. The pixels left over by the division end up at the right.
    const int g = (largura - 3 * larguraOkF8) / 4;
    return {g, 2 * g + larguraOkF8, 3 * g + 2 * larguraOkF8};
}

// ---------------------------------------------------------------- chart pages

int AlturaFaixaMiniaturas(int alturaPainel) { return Trunc(0.2 * alturaPainel); }
int AlturaGrupoTendencia(int alturaPainel) { return Trunc(0.5 * alturaPainel); }

std::array<QRect, 2> LeiauteGruposTendencia(QSize painel)
{
    const int h = AlturaGrupoTendencia(painel.height());
    return {QRect(0, 0, painel.width(), h), QRect(0, h, painel.width(), h)};
}

QRect LeiauteLegendaTendencia(int larguraCaixa, int alturaTitulo, QSize legenda)
{
    // The lower bound of 0 keeps a legend taller than the title's line from starting above the
    // box. A 100 x 12 legend in a 400 pixel box with a 20 pixel title goes to (292, 4).
    return QRect(QPoint(larguraCaixa - legenda.width() - 8, std::max(0, (alturaTitulo - legenda.height()) / 2)),
                 legenda);
}

namespace {
// The four corners of a plot area, captions inside it; 'abaixo' lifts the
// bottom ones and 'acima' lowers the top ones.
std::array<QRect, 4> Cantos(const QRectF& area, const std::array<QSize, 4>& t, int abaixo, int acima)
{
    // QRectF::right() and bottom() are the true edges (left + width, top + height), unlike those
    // of QRect, so subtracting a caption's size puts it flush with the edge.
    const int x0 = Trunc(area.left()), x1 = Trunc(area.right());
    const int y0 = Trunc(area.top()), y1 = Trunc(area.bottom());
    return {QRect(QPoint(x0, y1 - t[0].height() - abaixo), t[0]), QRect(QPoint(x0, y0 + acima), t[1]),
            QRect(QPoint(x1 - t[2].width(), y0 + acima), t[2]),
            QRect(QPoint(x1 - t[3].width(), y1 - t[3].height() - abaixo), t[3])};
}
}

std::array<QRect, 4> LeiauteRotulosCorrelacao(const QRectF& areaPlotagem, const std::array<QSize, 4>& tamanhos)
{
    return Cantos(areaPlotagem, tamanhos, 0, 0);
}

TRotulosQuadrantes LeiauteRotulosEvolucao(const QRectF& areaPlotagem, const std::array<QSize, 4>& legendas,
                                          const std::array<QSize, 4>& valores,
                                          const std::array<QSize, 4>& anteriores)
{
    TRotulosQuadrantes r;
    r.legendas = Cantos(areaPlotagem, legendas, 40, 20);
    // Captions are indexed by corner but the value labels by quadrant number less one, so the two
    // orders differ: valores[1] belongs to legendas[3] and valores[2] to legendas[1]. These names
    // keep the pairing readable.
    const QRect& normal = r.legendas[0];
    const QRect& pasAlta = r.legendas[1];
    const QRect& ambas = r.legendas[2];
    const QRect& padAlta = r.legendas[3];
    // Gives the label's top, so its own height counts: a caption at 240 and a label 15 high give
    // 220, leaving 5 pixels between them.
    auto acima = [](const QRect& legenda, QSize t) { return legenda.top() - t.height() - 5; };
    // Uses top + height because QRect::bottom() is one pixel less.
    auto abaixo = [](const QRect& legenda) { return legenda.top() + legenda.height() + 5; };
    // Quadrant 1 (normal): current above the caption, previous to its right.
    r.valores[0] = QRect(QPoint(normal.left(), acima(normal, valores[0])), valores[0]);
    r.anteriores[0] = QRect(QPoint(r.valores[0].left() + valores[0].width() + 7, r.valores[0].top()), anteriores[0]);
    // Quadrant 2 (PAD high): previous above the caption, right-aligned;
    // current to its left.
    r.anteriores[1] = QRect(QPoint(padAlta.left() + padAlta.width() - anteriores[1].width(), acima(padAlta, anteriores[1])),
                            anteriores[1]);
    // In the right-aligned pairs the previous exam's label must be placed first, since the current
    // one is measured back from it. With a caption at 500, 100 wide, and labels of 40 and 50, the
    // previous starts at 560 and the current at 503.
    r.valores[1] = QRect(QPoint(r.anteriores[1].left() - 7 - valores[1].width(), r.anteriores[1].top()), valores[1]);
    // Quadrant 3 (PAS high): current below the caption, previous to its right.
    r.valores[2] = QRect(QPoint(pasAlta.left(), abaixo(pasAlta)), valores[2]);
    r.anteriores[2] = QRect(QPoint(r.valores[2].left() + valores[2].width() + 7, r.valores[2].top()), anteriores[2]);
    // Quadrant 4 (both high): previous below the caption, right-aligned;
    // current to its left.
    r.anteriores[3] =
        QRect(QPoint(ambas.left() + ambas.width() - anteriores[3].width(), abaixo(ambas)), anteriores[3]);
    r.valores[3] = QRect(QPoint(r.anteriores[3].left() - 7 - valores[3].width(), r.anteriores[3].top()), valores[3]);
    return r;
}

std::array<QRect, 3> LeiauteCargas(QSize painel)
{
    // The pixel taken from each width becomes the gap between boxes: a 900 pixel panel gives
    // widths of 299 and lefts of 0, 300 and 600.
    const int w = painel.width() / 3 - 1;
    const int h = painel.height();
    const QRect pas(0, 0, w, h);
    const QRect pad(pas.width() + 1, 0, w, h);
    const QRect fc(pad.left() + pad.width() + 1, 0, w, h);
    return {pas, pad, fc};
}

int LarguraHistogramaLateral(int larguraPainel) { return larguraPainel / 3; }

std::array<QRect, 4> LeiauteMediaHoraria(QSize painel, int topo, const std::array<int, 4>& larguras)
{
    // Each chart is nearly as high as the whole panel, so the second row starts far down: height
    // 650 and top 10 give charts of 600 and a second row at 630.
    const int h = painel.height() - 50;
    const QRect primeiro(Trunc(0.5 * painel.width() - larguras[0]), topo, larguras[0], h);
    const QRect segundo(primeiro.left() + primeiro.width() + 10, topo, larguras[1], h);
    const QRect terceiro(primeiro.left(), primeiro.top() + h + 20, larguras[2], h);
    const QRect quarto(segundo.left(), terceiro.top(), larguras[3], h);
    return {primeiro, segundo, terceiro, quarto};
}

namespace {
// Thumbnails side by side, 1 pixel apart, from (3, 3).
template <size_t N>
std::array<QRect, N> EmFila(const std::array<int, N>& larguras, int alturaFaixa)
{
    std::array<QRect, N> r;
    int esquerda = 3;
    for (size_t i = 0; i < N; ++i) {
        // The next left depends on the widths before it: 100, 100 and 50 give lefts of 3, 104 and
        // 205. Taking 6 from the height leaves 3 pixels above and below.
        r[i] = QRect(esquerda, 3, larguras[i], alturaFaixa - 6);
        esquerda += larguras[i] + 1;
    }
    return r;
}
}

std::array<QRect, 3> LeiauteMiniaturasSuperiores(int larguraFaixa, int alturaFaixa)
{
    // The shares 0.375, 0.375 and 0.25 add up to the whole strip, and the 2 pixels taken from each
    // pay for the margin and gaps. At 800 the widths are 298, 298 and 198, ending at 799.
    const int tendencia = Trunc(0.375 * larguraFaixa - 2);
    return EmFila<3>({tendencia, tendencia, Trunc(0.25 * larguraFaixa - 2)}, alturaFaixa);
}

std::array<QRect, 9> LeiauteMiniaturasInferiores(int larguraFaixa, int alturaFaixa, int tipoExame)
{
    const bool ambulatorial = tipoExame == 0 || tipoExame == 20 || tipoExame == 21;
    // The nine widths add up to about four units, so a quarter unit fills the strip and a half
    // unit runs to about twice its width. At 1000 pixels a quarter gives u = 248 and widths of 81,
    // 84, 122 and 248, ending at 998.
    const int u = Trunc((ambulatorial ? 0.25 : 0.5) * larguraFaixa - 2);
    const int carga = Trunc(0.33 * u);
    const int histograma = carga + 3;
    const int horaria = Trunc(0.5 * u - 2);
    return EmFila<9>({carga, carga, carga, histograma, histograma, histograma, horaria, horaria, u}, alturaFaixa);
}

TLeiauteIARA LeiautePaginaIARA(QSize painel, int larguraLateral, bool doisGraficos)
{
    TLeiauteIARA r;
    const int metade = painel.height() / 2;
    r.iara = QRect(0, 0, painel.width() - larguraLateral - 1, metade);
    // With 1000 pixels and 200 at the side, two charts get 399 each, the second starting at 400; a
    // single chart gets 799. The second rectangle is filled in either way, so visibility must be
    // taken from grafico2Visivel.
    const int largura1 = doisGraficos ? (painel.width() - larguraLateral) / 2 - 1 : r.iara.width();
    r.grafico1 = QRect(0, metade + 1, largura1, metade);
    r.grafico2 = QRect(largura1 + 1, r.grafico1.top(), largura1, metade);
    r.grafico2Visivel = doisGraficos;
    return r;
}

// ---------------------------------------------------------------- pages and keys

TGrupoGrafico GrupoGrafico(int n)
{
    // The position in this table is the group number less one, so the order of the rows must not
    // change.
    static const TGrupoGrafico grupos[] = {
        {QStringLiteral("pPanelGraficosTendencias"), QStringLiteral("suiTabSheetTendencias")},
        {QStringLiteral("pPanelGraficoCorrelacao"), QStringLiteral("suiTabSheetCorrelacao")},
        {QStringLiteral("pPanelGraficosHistogramas"), QStringLiteral("suiTabSheetHistogramas")},
        {QStringLiteral("pPanelGraficosCargasPressoricas"), QStringLiteral("suiTabSheetCargas")},
        {QStringLiteral("pPanelGraficosMediaHoraria"), QStringLiteral("pTabShetMediaHoraria_Graficos")},
        {QStringLiteral("pPanelGraficosIARA"), QStringLiteral("pTabSheetIARA")},
    };
    if (n < 1 || n > 6)
        return {};
    return grupos[n - 1];
}

QString DestinoGrupoGrafico(int n, bool mostrarMiniaturas)
{
    // Checked before the thumbnail choice, so a number out of range gives an empty name even when
    // the central panel would be used.
    if (n < 1 || n > 6)
        return {};
    return mostrarMiniaturas ? QStringLiteral("pPanelGraficosCentro") : GrupoGrafico(n).folha;
}

namespace {
int ProcuraVisivel(int ativa, const std::vector<bool>& visiveis, int passo)
{
    // The search starts beside the active page and never tests that page itself, so it can be
    // returned even when hidden. With pages 0 and 3 visible and 0 active, a step of 1 gives 3.
    for (int i = ativa + passo; i >= 0 && i < int(visiveis.size()); i += passo)
        if (visiveis[size_t(i)])
            return i;
    return ativa;
}
}

int PaginaAnterior(int ativa, const std::vector<bool>& abasVisiveis) { return ProcuraVisivel(ativa, abasVisiveis, -1); }
int PaginaProxima(int ativa, const std::vector<bool>& abasVisiveis) { return ProcuraVisivel(ativa, abasVisiveis, 1); }

TTrocaAba AoTrocarAba(int indice, bool abaVisivel)
{
    TTrocaAba r;
    // The three flags are set independently: a hidden tab with index PaginaMedidas sets them all.
    r.ativaPaginaZero = !abaVisivel;
    r.selecionaTendencias = indice != PaginaGraficos;
    r.preencheMedidas = indice == PaginaMedidas;
    return r;
}

TPaginaIARA MostraPaginaIARA(int& escolha)
{
    TPaginaIARA r;
    if (escolha < 0) {
        // Any result other than BotaoSim is stored as a no.
        const bool sim = MostraMensagem(QStringLiteral("Paciente com Hipertensão Primária?"), QStringLiteral("Pressoria"),
                                        TIconeMensagem::Pergunta, BotaoSim | BotaoNao) == BotaoSim;
        // Writing the answer back to the caller's variable is what stops the question from being
        // asked on the next call.
        escolha = sim ? 1 : 0;
        r.atualizaExame = true;
    }
    r.doisGraficos = escolha == 1;
    return r;
}

TAcaoTecla AcaoDaTecla(int tecla, Qt::KeyboardModifiers modificadores, const TEstadoTeclas& e)
{
    TAcaoTecla r;
    // Arrow keys may carry the keypad flag; it is not a modifier here.
    const Qt::KeyboardModifiers mods = modificadores & ~Qt::KeypadModifier;
    // An exact comparison, so Alt together with Shift or Ctrl does not change page. The function
    // keys below do not look at modifiers.
    const bool soAlt = mods == Qt::AltModifier;
    const bool graficos =
        e.mostrarMiniaturas && e.podeVerMedidas && e.tipoExame != 2 && e.tipoExame != 3;
    switch (tecla) {
    case Qt::Key_Left:
        if (e.painelExameVisivel && soAlt)
            r.tipo = TAcaoTecla::Voltar;
        break;
    case Qt::Key_Right:
        if (e.painelExameVisivel && soAlt)
            r.tipo = TAcaoTecla::Proximo;
        break;
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
        if (graficos) {
            // F3 the percent distribution (4), F4 the histograms (3).
            static const int numero[] = {1, 2, 4, 3};
            r.tipo = TAcaoTecla::MostraGrafico;
            // Relies on Qt numbering F1 to F4 consecutively: F3 gives index 2 and therefore chart
            // 4.
            r.grafico = numero[tecla - Qt::Key_F1];
        }
        break;
    case Qt::Key_F5:
        if (graficos && e.tipoExame != 1) {
            r.tipo = TAcaoTecla::MostraGrafico;
            r.grafico = 5;
        }
        break;
    case Qt::Key_F6:
        // Needs at least four valid readings and is refused while the report editor (state 40) is
        // open.
        if (graficos && e.tipoExame != 1 && e.estadoTela != 40 && e.iaraHabilitado && e.totalMedidasValidas > 3) {
            r.tipo = TAcaoTecla::MostraIARA;
            r.grafico = 6;
        }
        break;
    case Qt::Key_F8:
        // Only the report editor has an Ok to press.
        if (graficos && e.estadoTela == 40)
            r.tipo = TAcaoTecla::OkLaudo;
        break;
    case Qt::Key_F9:
        // F9 does not depend on 'graficos'. It closes the editor for any exam type but opens it
        // only when the type is not negative, -1 being the default when none is set.
        if (e.estadoTela == 40)
            r.tipo = TAcaoTecla::FechaLaudo;
        else if (e.tipoExame >= 0)
            r.tipo = TAcaoTecla::AbreLaudo;
        break;
    default:
        break;
    }
    return r;
}

// ---------------------------------------------------------------- mouse over charts

bool IgnoraMovimentoComShift(Qt::KeyboardModifiers modificadores, Qt::MouseButtons botoes)
{
    return (modificadores & ~Qt::KeypadModifier) == Qt::ShiftModifier && botoes == Qt::NoButton;
}

bool PertoDoPonto(QPointF mouse, QPointF ponto)
{
    // The area is a square with open limits: 19 across and 19 down is near, while exactly 20 in
    // one direction is not.
    return std::fabs(mouse.x() - ponto.x()) < 20 && std::fabs(mouse.y() - ponto.y()) < 20;
}

TPontoSobMouse ProcuraPontoSobMouse(TGeometriaGrafico& geometria, QPointF mouse, std::initializer_list<int> series)
{
    TPontoSobMouse r;
    const TGrafico& g = geometria.Grafico();
    for (int k : series) {
        // Lets callers name series that this chart may not have.
        if (k < 0 || k >= g.QuantidadeSeries())
            continue;
        const int i = geometria.IndiceSobCursor(k, mouse);
        if (i < 0)
            continue;
        const QPointF p = geometria.PosicaoPonto(k, i);
        r.serie = k;
        r.indiceValor = i;
        r.indiceMedida = g.Serie(k).IndicePlotado(i);
        r.perto = PertoDoPonto(mouse, p);
        // The first series that yields a point ends the search even when that point is not near;
        // later series are not tried for a closer one.
        break;
    }
    return r;
}

QPoint PosicaoPopupGrafico(QPoint ponteiro, int larguraPopup, int larguraJanela)
{
    // After the flip the pop-up's right edge lies 20 pixels past the pointer: pointer 900, pop-up
    // 200 and window 1000 give x = 720. A pop-up ending exactly on the window's edge is not moved.
    // The pointer must be in the window's coordinates.
    const int x = ponteiro.x() + larguraPopup > larguraJanela ? ponteiro.x() - larguraPopup + 20 : ponteiro.x();
    return QPoint(x, ponteiro.y());
}

int MedidaDoCliqueNoGrafico(TGeometriaGrafico& geometria, const TEventoMouse& evento, std::initializer_list<int> series)
{
    if (evento.botao != Qt::RightButton && evento.botao != Qt::MiddleButton)
        return -1;
    const TPontoSobMouse p = ProcuraPontoSobMouse(geometria, evento.posicao, series);
    return p.perto ? p.indiceMedida : -1;
}
