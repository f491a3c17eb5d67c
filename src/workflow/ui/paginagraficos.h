#pragma once
// The charts of the open exam on screen: the "Gráficos" sheet with the
// chart-period combo and, with thumbnails on, the thumbnail strips around a
// central panel that holds the chart group brought to the front; with
// thumbnails off each group sits in its own sheet. Also the evolution
// sheet. The views show the models of TGraficosExame; hover, clicks, keys
// and layouts go to the exam controller and the rules of layoutanalise.h.
#include "platform/chart/grafico.h"
#include "workflow/grademedidas.h"
#include "workflow/janelasfluxo.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QTimer;
class TGraficosExame;
class TMolduraFluxo;
struct TEstadoTeclas;
struct TPontoSobMouse;
class TVisaoGrafico;

// The charts the pages show: the exam controller's.
TGraficosExame& GraficosDaJanela();
// What the keys of the main window depend on, read from the run's state.
TEstadoTeclas EstadoTeclasAtual(const QWidget* janela);

class TPaginaGraficos : public QWidget, public TTelaGraficos, public TTelaLeiaute {
    Q_OBJECT
public:
    TPaginaGraficos(TMolduraFluxo& moldura, TGraficosExame& graficos, QWidget* pai = nullptr);
    ~TPaginaGraficos() override;

    int PegaIndicePeriodoGraficos() const override;
    void AjustaPeriodosGraficos(const QStringList& nomes, int indice) override;
    void AtualizaGraficos(const TGraficosExame& graficos) override;
    bool PegaPopupDaCorrelacao() const override { return PopupDaCorrelacao; }
    void MostraGrafico(int n) override;
    // The trend charts' legend for the exam's kind.
    void AjustaLeiauteTela(const TLeiauteTela& leiaute) override;

    // "Voltar"/"Próximo" of the analysis pages; both beep.
    void pBotaoVoltarClick();
    void pBotaoProximoClick();
    // The IARA page shown: its question and its layout.
    void pTabSheetIARAShow();
    // What a key does (the main window's key table); the key goes on.
    void TrataTecla(int tecla, Qt::KeyboardModifiers modificadores);
    // The chart group n's current place (for the windows' tests).
    QWidget* Grupo(int n) const;
    QWidget* ViewDe(const TGrafico& grafico) const;
    // Lays the chart groups and thumbnails out for their current sizes.
    void suiPageControlAnaliseResize();

    int IndiceMedidaGrafico = -1;
    bool PopupDaCorrelacao = false;
    QTimer* pTimerMostraPopupGrafico = nullptr;
    QLabel* pLabelEstatisticasPeriodoGraficos = nullptr;
    QComboBox* pComboBoxPeriodos = nullptr;
    QWidget* pPanelGraficosThumb = nullptr;
    QWidget* pPanelMiniaturaSuperior = nullptr;
    QWidget* pPanelMiniaturaInferior = nullptr;
    QStackedWidget* pPanelGraficosCentro = nullptr;
    std::array<QLabel*, 4> RotulosCorrelacao{}; // normal, PAS high, both high, PAD high
    // The trend legend: mean-pressure and limit swatches and the limit's caption.
    QLabel* pShapeLegendaPAM = nullptr;
    QLabel* pShapeLegendaLimitePAS = nullptr;
    QLabel* pLabelLegendalimite = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TVisaoGrafico* Visao(TGrafico& g, QWidget* pai);
    QWidget* ConstroiGrupo(int n);
    // Group n into the central panel or its own sheet; answers where.
    QWidget* ColocaGrupo(int n, bool miniaturas);
    void LigaEventos();
    void Paira(TGeometriaGrafico& geometria, const TPontoSobMouse& ponto, bool correlacao);
    void EscondePopup();
    void Clica(int indiceMedida);
    void MostraPopup();
    QTabWidget* Abas(const char* nome) const;
    void LeiauteGrupos();
    // The two trend boxes and the legend in the pressure box.
    void LeiauteTendencias();

    TGraficosExame& G() const { return *m_g; }
    void Constroi();
    void Desliga();

    TMolduraFluxo& m_moldura;
    TGraficosExame* m_g;
    QWidget* m_conteudo = nullptr;
    std::vector<TVisaoGrafico*> m_visoes;
    std::array<QWidget*, 6> m_grupos{};
    std::array<QGroupBox*, 3> m_cargas{}, m_histos{};
    std::array<QGroupBox*, 2> m_caixasTendencia{};
    QWidget* m_legendaTendencia = nullptr;
    std::array<TVisaoGrafico*, 4> m_horarias{};
    QWidget* m_painelHoraria = nullptr;
    QScrollArea* m_rolagemHoraria = nullptr;
    QWidget* m_lateralIARA = nullptr;
    bool m_doisGraficosIARA = true;
    const QEvent* m_ultimaTecla = nullptr;
    // The chart (or thumbnail) whose reading the pop-up shows or will show,
    // and where that reading is drawn in it.
    QPointer<QWidget> m_visaoPopup;
    QPointF m_pontoPopup;
    // The layout of the open exam's kind, again after the page is rebuilt.
    std::optional<TLeiauteTela> m_leiaute;
    int m_codigoUltimaTecla = 0;
};

// The evolution sheet: pChartEvolucao with its quadrant captions and the
// values of this exam and of the previous one.
class TPaginaEvolucao : public QWidget, public TTelaGraficos {
    Q_OBJECT
public:
    TPaginaEvolucao(TMolduraFluxo& moldura, TGraficosExame& graficos, QWidget* pai = nullptr);

    int PegaIndicePeriodoGraficos() const override { return -1; }
    void AjustaPeriodosGraficos(const QStringList&, int) override {}
    void AtualizaGraficos(const TGraficosExame& graficos) override;
    bool PegaPopupDaCorrelacao() const override { return false; }
    void MostraGrafico(int) override {}

    std::array<QLabel*, 4> Legendas{};   // normal, PAS high, both high, PAD high
    std::array<QLabel*, 4> Valores{};    // pLabelEvolucaoQuadrante1 … 4
    std::array<QLabel*, 4> Anteriores{}; // pLabelEvolucaoQuadrante1Anterior … 4Anterior

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TVisaoGrafico* NovaVisao(TGrafico& grafico);
    void Posiciona();
    TVisaoGrafico* m_visao = nullptr;
};
