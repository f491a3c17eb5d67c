#pragma once
// The charts of the open ambulatory or home exam as chart models: the two
// trend charts of each exam family, correlation, IARA, histograms, load
// pies, hourly pies, evolution against the previous exam, and the
// thumbnails copied from them. The exam controller owns one of these, points
// it at the open exam and calls MostraGraficos; the windows show the
// models. Also the look-up tables of the chart pop-up and of the
// exclusion by click.
#include "exam/mediamedidas.h"
#include "platform/chart/grafico.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TConfiguracao;
class TExameMRPA;
class TMedida;

// Texts of the reading pop-up, one per label.
struct TTextosPopupMedida {
    QString DataHora; // pLabelDataHora
    QString PAS;      // pLabelPAS
    QString PAD;      // pLabelPAD
    QString MAP;      // pLabelMAP
    QString PP;       // pLabelPP
    QString FC;       // pLabelFC
    QString Nota;     // Nota
};
TTextosPopupMedida TextosPopupMedida(const TMedida& medida);

// The patient's exam of the same kind stored just before 'exame' (highest
// ID below its own), loaded with its children; none when there is none.
// Runs on the data module's connection; failures raise.
std::unique_ptr<TExameMRPA> CarregaExameAnteriorDoBanco(const TExameMRPA& exame);

// The inner ring of a two-ring pie (series 0 inside series 1): its radii
// become 60 % of the outer ring's current radii, whole pixels.
void AjustaRaioAnelInterno(TGrafico& grafico);

class TGraficosExame {
public:
    TGraficosExame();
    ~TGraficosExame();
    TGraficosExame(const TGraficosExame&) = delete;
    TGraficosExame& operator=(const TGraficosExame&) = delete;

    // ---- the charts, by the main window's names
    TGrafico ChartTendenciaPA_MAPA, ChartTendenciaFC_MAPA;
    TGrafico ChartTendenciaPA_MRPA, ChartTendenciaFC_MRPA;
    TGrafico ChartCorrelacao;
    TGrafico ChartHistoPAS, ChartHistoPAD, ChartHistoFC;
    TGrafico ChartCargaPAS, ChartCargaPAD, ChartCargaFC;
    TGrafico pChartMediaHoraria, pChartMediaHoraria2, pChartMediaHoraria3, pChartMediaHoraria4;
    TGrafico pChartEvolucao;
    TGrafico pChartIARA; // series 0 SerieIARA, 1 SerieRetaIARA
    TGrafico Chart1;     // series 0 Normalida_PontoIARA
    TGrafico Chart2;     // series 0 RetaLoaIARA
    // ---- thumbnails
    TGrafico pThumbPressaoArterial, pThumbFrequencia, pThumbCorrelacao;
    TGrafico pThumbDistribuicaoPercentual, pThumbDistribuicaoPercentualPAD, pThumbDistribuicaoPercentualFC;
    TGrafico pThumbHistogramas, pThumbHistogramasPAD, pThumbHistogramasFC;
    TGrafico pThumbMediaHoraria, pThumbMediaHoraria2, pThumbIARA;

    // The trend pair of the open exam's family (home pair for kind 1).
    TGrafico& GraficoTendenciaPA();
    TGrafico& GraficoTendenciaFC();
    // Hourly chart i (0 to 3).
    TGrafico& GraficoMediaHoraria(int i);

    // ---- what the window shows beside the charts
    QString TextoEstatisticasPeriodo;                // pLabelEstatisticasPeriodoGraficos
    std::array<QString, 4> RotulosQuadrante;         // pLabelEvolucaoQuadrante1 … 4
    std::array<QString, 4> RotulosQuadranteAnterior; // pLabelEvolucaoQuadrante1Anterior … 4Anterior
    // Asked after the evolution chart is filled: lay the analysis page out.
    std::function<void()> aoPedirLeiaute;

    // ---- the readings plotted, in plotting order (not owned)
    std::vector<TMedida*> ListaMedidasTendencia;
    std::vector<TMedida*> ListaMedidasCorrelacao;
    // ---- IARA sums of the last build (64-bit: 32 bits overflow from about
    // 300 readings)
    qint64 IARANumeroPontos = 0, IARASomaPAS = 0, IARASomaPAD = 0, IARASomaPASxPAD = 0, IARASomaPAS2 = 0,
           IARASomaPAD2 = 0;
    float IARAInclinacao = 0;

    // The open exam (not owned; none clears nothing by itself).
    void AjustaExame(TExameMRPA* exame);
    TExameMRPA* PegaExame() const { return m_exame; }
    // The settings read for colours and thumbnails; none: the run's settings.
    void AjustaConfiguracao(const TConfiguracao* configuracao) { m_configuracao = configuracao; }
    // The settings show the charts as thumbnails.
    bool PegaMostrarMiniaturas() const;
    // Where the previous exam comes from (by default the database).
    using TCarregaExameAnterior = std::function<std::unique_ptr<TExameMRPA>(const TExameMRPA&)>;
    void AjustaCarregaExameAnterior(TCarregaExameAnterior f);

    // Fills every chart for period 'indicePeriodo' of the chart-period list
    // and copies the thumbnails; answers the index used (a negative or
    // unknown index takes the total period, 0), -1 when the charts were
    // only cleared (no readings, or the total period alone).
    int MostraGraficos(int indicePeriodo);
    void MontaGraficosTendencia();
    void MontaGraficoCorrelacaoIARA();
    void AdicionaMedidaTendencia(TMedida* medida, bool primeira);
    void AdicionaMedidaCorrelacao(TGrafico& grafico, TMedida* medida, bool primeira);
    void AdicionaMedidaIARA(TMedida* medida);
    void MontaHistogramaPAS();
    void MontaHistogramaPAD();
    void MontaHistogramaFC();
    void MontaGraficosCarga();
    void MontaGraficosMediaHoraria();
    void MontaGraficoMediaHorariaDia(TGrafico& grafico, int dia);
    void MontaGraficoEvolucao();
    void CarregaExameAnterior();
    void AdicionaLinhaExameAnterior(TMedida* medida);
    // Copies the big charts into their thumbnails (every row when
    // 'mostrarMiniaturas', the hourly and IARA rows always for ambulatory
    // exams).
    void CopiaMiniaturas(bool mostrarMiniaturas);
    // Empties every chart (the state of an exam without readings).
    void LimpaGraficos();

    // ---- pop-up and exclusion by click: 'indice' is the reading's position
    // in the list of the chart (correlation or trend). A position outside
    // the list (a stale one) gives nothing.
    TMedida* MedidaDoIndice(int indice, bool daCorrelacao) const;
    std::optional<TTextosPopupMedida> MostraPopupMedida(int indice, bool daCorrelacao) const;
    // Takes the reading out of the statistics; the caller then updates the
    // exam (recalculation and redraw). False when nothing was done.
    bool ExcluiMedidaDasEstatisticas(int indice, bool daCorrelacao);

private:
    const TConfiguracao* Configuracao() const;
    void MontaHistograma(TGrafico& grafico, double minimo, double maximo, int faixas, double centro0, double largura,
                         const TMediaMedidas::TFaixas* valores);
    void LimpaIARA();
    bool TemMedidasValidas() const;

    TExameMRPA* m_exame = nullptr;
    const TConfiguracao* m_configuracao = nullptr;
    TCarregaExameAnterior m_carregaAnterior;
    // The previous exam, read once for the open exam as it is stored (its
    // identifier, patient and kind): the charts are filled again at every
    // field exit.
    struct TAnterior {
        bool lido = false;
        int id = 0, idPaciente = 0, tipo = -1;
        std::unique_ptr<TExameMRPA> exame;
    } m_anterior;
    // Colour state of the home trend, kept for the whole run and reset by
    // the first reading of each build.
    double m_ultimoDia = 0;
    qint64 m_corPressao = 0xC08000;
    qint64 m_corPulso = 0xC04000;
    qint64 m_mascara = 0;
};
