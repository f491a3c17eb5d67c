// Chart pictures of the report: the open exam's charts drawn into the
// template's pictures, period by period.
#include "reports/controladorrelatorio.h"

#include "exam/examemrpa.h"
#include "platform/chart/desenhografico.h"
#include "platform/chart/grafico.h"
#include "platform/report/fontes.h"
#include "reports/graficosrelatorio.h"
#include "store/solvira.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A report's charts, like its texts, in a face the program carries: the
// station's fonts change neither the labels nor where they fall.
QString FamiliaDosGraficos()
{
    return fontesrelatorio::FamiliaLevada(QStringLiteral("Arial"));
}

// A chart part with its band copied once per further period.
struct TParteGraficos {
    const char* variavel;
    // Trends write their variable without looking for it first.
    bool variavelSemTeste;
    const char* pagina;
    const char* banda;
    const char* prefixoCopias;
    // Picture → source chart, in the band.
    std::vector<std::pair<const char*, const char*>> figuras;
    const char* legenda;
    const char* textoLegenda;
    bool rotulosVerticais;
    // Correlation: every picture of a copy takes the (one) chart.
    bool todasFigurasMesmoGrafico;
};

const TParteGraficos kTendencias{
    "pCheckTendencias", true, "FrpTendencias", "MDTendencias", "MDTendencia",
    {{"pGraficoTendenciaPA", "ChartTendenciaPA"}, {"pGraficoTendenciaFC", "ChartTendenciaFC"}},
    "pLabelGraficoTendencias", "Gráfico de Tendências: ", false, false};
const TParteGraficos kCorrelacao{
    "pCheckCorrelacao", false, "FrpCorrelacao", "MDCorrelacao", "MDCorrelacao",
    {{"pGraficoCorrelacao", "ChartCorrelacao"}},
    "pLabelGraficoCorrelacao", "Gráfico de Correlação: ", false, true};
const TParteGraficos kHistogramas{
    "pCheckHistogramas", false, "FrpHistograma", "MDHistogramas", "MDHistograma",
    {{"pGraficoHistoPas", "ChartHistoPAS"}, {"pGraficoHistoPad", "ChartHistoPAD"}, {"pGraficoHistoFc", "ChartHistoFC"}},
    "pLabelGraficoHistograma", "Gráfico de Histograma: ", true, false};
const TParteGraficos kDistribuicao{
    "pCheckCargasPressoricas", false, "FrpCargaPressorica", "MDCargasPressoricas", "MDCargaPressorica",
    {{"pGraficoCargaPas", "ChartCargaPAS"}, {"pGraficoCargaPad", "ChartCargaPAD"}, {"pGraficoCargaFC", "ChartCargaFC"}},
    "pLabelGraficoCargaPressorica", "Gráfico de Distribuição Percentual: ", false, false};

// The period statistics of the open ambulatory or home exam (none: 0).
TExameMRPA* ExameAberto()
{
    return pSolvira ? dynamic_cast<TExameMRPA*>(pSolvira->PegaExameAtual()) : nullptr;
}

QSize TamanhoFigura(const TFigura& figura)
{
    return QSize(int(figura.Geometria().width()), int(figura.Geometria().height()));
}

// A chart given another size runs its resize handler, as on screen: the
// hourly pies keep their inner ring at 60 % of the outer one at every size.
void Redimensionado(TGrafico& grafico)
{
    if (!grafico.eventos.aoRedimensionar)
        return;
    TDesenhoGrafico desenho(grafico);
    grafico.eventos.aoRedimensionar(desenho);
}

// The options read by the build (the dialog's, or its defaults).
int EscolhaGraficos()
{
    static const TOpcoesRelatorio padrao;
    return (pOpcoesRelatorio ? *pOpcoesRelatorio : padrao).pRadioGroupGraficosHachurados.indice;
}

} // namespace

void TControladorRelatorio::CopiaGrafico(const TGrafico& origem, const QString& nomeFigura, bool rotulosVerticais)
{
    auto* figura = pFastReport.Procura<TFigura>(nomeFigura);
    if (!figura)
        return;
    const QSize tamanho = TamanhoFigura(*figura);
    TOpcoesCopiaGrafico opcoes;
    opcoes.tamanhoFixo = true;
    TGrafico copia;
    ::CopiaGrafico(origem, copia, tamanho.height(), tamanho.width(), opcoes);
    if (rotulosVerticais)
        copia.eixoInferior.anguloRotulos = 90;
    copia.biselInterno = false;
    copia.biselExterno = false;
    figura->AjustaDesenho(FiguraDoGrafico(copia, tamanho, FamiliaDosGraficos()), QSizeF(tamanho));
}

namespace {

// One chart part asked for: the part and its "Total" and "Total e Períodos".
struct TPedidoParte {
    const TParteGraficos* parte;
    bool total;
    bool periodos;
};

// The part's variable; false when nothing of the part is drawn.
bool PreparaParte(TRelatorio& r, const TPedidoParte& p)
{
    const QString variavel = QLatin1String(p.parte->variavel);
    const bool temVariavel = r.ExisteVariavel(variavel);
    if (!temVariavel && !p.parte->variavelSemTeste)
        return false;
    // A template without it prints the part as it is.
    if (temVariavel)
        r.AjustaVariavel(variavel, p.total || p.periodos);
    return p.total || p.periodos;
}

void CopiaGraficosDaParte(TControladorRelatorio& c, TGraficosRelatorio& graficos, const TParteGraficos& parte)
{
    for (const auto& [figura, grafico] : parte.figuras)
        if (const TGrafico* g = graficos.Grafico(QLatin1String(grafico)))
            c.CopiaGrafico(*g, QLatin1String(figura), parte.rotulosVerticais);
}

// The part's band copied for period 'i' (the charts showing that period):
// its pictures take the period's charts, its caption the period's name.
void CopiaBandaDoPeriodo(TControladorRelatorio& c, TGraficosRelatorio& graficos, const TParteGraficos& parte,
                         const TBanda& banda, int i)
{
    TRelatorio& r = c.pFastReport;
    const QString nome = QLatin1String(parte.prefixoCopias) + QString::number(i);
    if (r.ProcuraObjeto(nome))
        return; // the template uses the name already
    TBanda* copia = r.CopiaBanda(banda.Nome(), nome, (i + 1) * 15.68 + 0.5);
    const auto& origens = banda.Objetos();
    const auto& copias = copia->Objetos();
    for (size_t k = 0; k < origens.size() && k < copias.size(); ++k) {
        const TObjetoRelatorio& origem = *origens[k];
        TObjetoRelatorio& novo = *copias[k];
        if (origem.Tipo() == TComponenteRelatorio::TTipo::Figura) {
            for (const auto& [figura, grafico] : parte.figuras) {
                if (!parte.todasFigurasMesmoGrafico
                    && origem.Nome().compare(QLatin1String(figura), Qt::CaseInsensitive) != 0)
                    continue;
                if (const TGrafico* g = graficos.Grafico(QLatin1String(grafico)))
                    c.CopiaGrafico(*g, novo.Nome(), parte.rotulosVerticais);
                break;
            }
        } else if (origem.Tipo() == TComponenteRelatorio::TTipo::Memo
                   && origem.Nome().compare(QLatin1String(parte.legenda), Qt::CaseInsensitive) == 0) {
            auto& memo = static_cast<TMemo&>(novo);
            // A period's name is the user's text: printed as it is.
            memo.AjustaUsaExpressoes(false);
            memo.AjustaTexto(QString::fromUtf8(parte.textoLegenda) + graficos.NomePeriodo(i));
        }
    }
}

// The parts asked for, period by period: every total picture with the
// total period selected ('comTotal' runs there too), then each further
// period selected once for the band copies of all the parts that want it.
// Each period switch redraws every chart of the window, so the charts are
// switched through the periods once, not once per part.
void InsereParte(TControladorRelatorio& c, const std::vector<TPedidoParte>& pedidos,
                 const std::function<void()>& comTotal = {})
{
    TRelatorio& r = c.pFastReport;
    TGraficosRelatorio* graficos = c.Graficos();
    std::vector<TPedidoParte> desenhadas;
    for (const TPedidoParte& p : pedidos)
        if (PreparaParte(r, p))
            desenhadas.push_back(p);
    if (graficos) {
        graficos->SelecionaPeriodo(0);
        for (const TPedidoParte& p : desenhadas)
            CopiaGraficosDaParte(c, *graficos, *p.parte);
    }
    if (comTotal)
        comTotal();
    if (!graficos)
        return;

    std::vector<std::pair<const TParteGraficos*, TBanda*>> porPeriodo;
    for (const TPedidoParte& p : desenhadas) {
        auto* banda = p.periodos ? r.Procura<TBanda>(QLatin1String(p.parte->banda)) : nullptr;
        if (banda && r.Procura<TPagina>(QLatin1String(p.parte->pagina)))
            porPeriodo.emplace_back(p.parte, banda);
    }
    if (porPeriodo.empty())
        return;
    TExameMRPA* exame = ExameAberto();
    int n = graficos->QuantidadePeriodos();
    if (exame)
        n = std::min(n, exame->PegaPeriodos().PegaQuantidade());
    for (int i = 1; i < n; ++i) {
        graficos->SelecionaPeriodo(i);
        for (const auto& [parte, banda] : porPeriodo)
            CopiaBandaDoPeriodo(c, *graficos, *parte, *banda, i);
    }
    // The total period first, then the copies in period order.
    for (const auto& [parte, banda] : porPeriodo)
        banda->AjustaTopo(0.5);
}

} // namespace

namespace {

// The evolution and IARA pictures, the total period on screen already.
void CopiaEvolucao(TControladorRelatorio& c)
{
    TGrafico* evolucao = c.Graficos()->Grafico(QStringLiteral("pChartEvolucao"));
    if (!evolucao)
        return;
    evolucao->tituloVisivel = false;
    c.CopiaGrafico(*evolucao, QStringLiteral("pGraficoEvolucao"), false);
    evolucao->tituloVisivel = true;
}

void CopiaIARA(TControladorRelatorio& c)
{
    if (const TGrafico* iara = c.Graficos()->Grafico(QStringLiteral("pChartIARA")))
        c.CopiaGrafico(*iara, QStringLiteral("pGraficoIARA"), false);
}

} // namespace

void TControladorRelatorio::InsereGraficos(const TPedidoGraficos& p)
{
    InsereParte(*this,
                {{&kTendencias, p.tendencias.first, p.tendencias.second},
                 {&kCorrelacao, p.correlacao.first, p.correlacao.second},
                 {&kHistogramas, p.histogramas.first, p.histogramas.second},
                 {&kDistribuicao, p.distribuicao.first, p.distribuicao.second}},
                [&] {
                    if (p.mediaHorariaEIARA) {
                        InsereGraficosMediaHoraria();
                        InsereGraficosMediaHoraria();
                        if (m_graficos && pFastReport.ExisteVariavel(QStringLiteral("pCheckIARA")))
                            CopiaIARA(*this);
                    }
                    if (m_graficos && pFastReport.ExisteVariavel(QStringLiteral("pCheckEvolucao")))
                        CopiaEvolucao(*this);
                    if (p.aoTotal)
                        p.aoTotal();
                });
}

void TControladorRelatorio::InsereGraficosTendencia(bool total, bool periodos)
{
    InsereParte(*this, {{&kTendencias, total, periodos}});
}

void TControladorRelatorio::InsereGraficoCorrelacao(bool total, bool periodos)
{
    InsereParte(*this, {{&kCorrelacao, total, periodos}});
}

void TControladorRelatorio::InsereGraficosHistograma(bool total, bool periodos)
{
    InsereParte(*this, {{&kHistogramas, total, periodos}});
}

void TControladorRelatorio::InsereGraficosDistribuicao(bool total, bool periodos)
{
    InsereParte(*this, {{&kDistribuicao, total, periodos}});
}

void TControladorRelatorio::InsereGraficoEvolucao()
{
    if (!pFastReport.ExisteVariavel(QStringLiteral("pCheckEvolucao")) || !m_graficos)
        return;
    m_graficos->SelecionaPeriodo(0);
    CopiaEvolucao(*this);
}

void TControladorRelatorio::InsereGraficoIARA()
{
    if (!pFastReport.ExisteVariavel(QStringLiteral("pCheckIARA")) || !m_graficos)
        return;
    m_graficos->SelecionaPeriodo(0);
    CopiaIARA(*this);
}

void TControladorRelatorio::InsereGraficosMediaHoraria()
{
    TExameMRPA* exame = ExameAberto();
    const int dias = exame ? exame->PegaMediasHorarias().PegaQuantidade() : 0;
    TRelatorio& r = pFastReport;
    if (dias > 2) {
        // The legend goes below a second row of pies.
        if (auto* moldura = r.Procura<TObjetoRelatorio>(QStringLiteral("Shape21")))
            moldura->AjustaTamanho(moldura->Geometria().width(), 560);
        for (const char* nome : {"pShapeMediaHorariaAcima", "pShapeMediaHorariaNormal", "pShapeMediaHorariaAbaixo",
                                 "Shape20", "Memo192", "Memo193", "Memo194", "Memo195"})
            if (auto* o = r.Procura<TObjetoRelatorio>(QLatin1String(nome)))
                o->AjustaPosicao(o->Geometria().left(), 550);
    }
    auto* figura = r.Procura<TFigura>(QStringLiteral("pGraficoMediaHoraria"));
    auto* banda = figura ? dynamic_cast<TBanda*>(figura->Pai()) : nullptr;
    if (!figura || !banda || !m_graficos)
        return;
    static const char* const kGraficos[] = {"pChartMediaHoraria", "pChartMediaHoraria2", "pChartMediaHoraria3",
                                            "pChartMediaHoraria4"};
    // Each pie is drawn at the size of the picture in the template.
    const QSize tamanhoDesenho(317, 264);
    for (int i = 0; i < dias && i < 4; ++i) {
        TGrafico* grafico = m_graficos->Grafico(QLatin1String(kGraficos[i]));
        if (!grafico)
            continue;
        const QSize guardado = grafico->tamanho;
        grafico->tamanhoFixo = true;
        grafico->tamanho = tamanhoDesenho;
        Redimensionado(*grafico);
        if (i > 0) {
            const QRectF p = figura->Geometria();
            auto nova = std::unique_ptr<TFigura>(static_cast<TFigura*>(figura->Clona().release()));
            nova->AjustaNome(r.NomeUnico(figura->Nome()));
            // Two rows of two: the third pie under the first.
            if (i == 2)
                nova->AjustaPosicao(p.left() - p.width() - 30, p.top() + p.height() + 15);
            else
                nova->AjustaPosicao(p.left() + p.width() + 30, p.top());
            figura = static_cast<TFigura*>(banda->AcrescentaObjeto(std::move(nova)));
        }
        const QSize tamanho = TamanhoFigura(*figura);
        figura->AjustaDesenho(FiguraDoGrafico(*grafico, tamanho, FamiliaDosGraficos()), QSizeF(tamanho));
        grafico->tamanho = guardado;
        Redimensionado(*grafico);
    }
}

void TControladorRelatorio::AjustaGraficosHachurados(bool hachurado)
{
    // Off always gives the window its own look back; on follows the
    // dialog's "Imprimir Gráficos ?" ("Sólidos" changes nothing).
    if (!m_graficos || (hachurado && EscolhaGraficos() != 1))
        return;
    for (const char* nome : {"ChartCargaPAS", "ChartCargaPAD", "ChartCargaFC", "ChartHistoPAS", "ChartHistoPAD",
                             "ChartHistoFC"}) {
        TGrafico* g = m_graficos->Grafico(QLatin1String(nome));
        for (int k = 0; g && k < g->QuantidadeSeries(); ++k) {
            TSerieGrafico& s = g->Serie(k);
            if (s.tipo == TTipoSerie::Pizza || s.tipo == TTipoSerie::Barras)
                s.hachurado = hachurado;
        }
    }
}
