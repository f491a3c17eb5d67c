#pragma once
// The report options as the report controller reads them: one field per
// control of the "Configuração do Relatório" dialog (named after it), with
// the visibility, enabling and geometry its layout rules set. The dialog
// copies its controls into this model before each controller call and
// shows the model again after it; a build without the dialog (the DICOM
// send) lays out a model of its own.
#include <QString>

// The waiting panel a build writes its progress into (the dialog's
// Pnl_Aguarde).
class TPainelProgresso {
public:
    virtual ~TPainelProgresso() = default;
    virtual void AjustaLegenda(const QString& legenda) = 0;
    virtual QString Legenda() const = 0;
    virtual void Mostra(bool visivel) = 0;
    // Paints the panel now.
    virtual void Repinta() = 0;
};

struct TEstadoCaixa {
    bool marcada = false;
    bool visivel = true;
    bool habilitada = true;
};

struct TEstadoEscolha {
    int indice = 0;
    bool visivel = true;
    bool habilitada = true;
};

struct TEstadoBotao {
    bool visivel = true;
    bool habilitado = true;
};

// Position of a box on the dialog's layout for the kinds with a single
// row of boxes (x < 0: where the form puts it).
struct TPosicaoCaixa {
    int x = -1;
    int y = -1;
};

class TOpcoesRelatorio {
public:
    // Group "Dados do Exame"
    TEstadoCaixa pCheckBoxImprimeDadosExame{true};
    TEstadoCaixa pCheckBoxImprimeLaudo{true};
    TEstadoCaixa pCheckBoxImprimeMedidas{true};
    TEstadoCaixa pCheckBoxImprimeEstatisticasTotal{true};
    TEstadoCaixa pCheckBoxEstatisticasImprimeTotalEPeriodos{true};
    TEstadoCaixa pCheckBoxImprimeEstatisticasResumida{false, false};
    TEstadoCaixa pCheckBoxResumo{false, false};
    TEstadoCaixa pCheckBoxDescenso{false, false};
    TEstadoCaixa pCheckBoxMediaHoraria{false, false};
    TEstadoCaixa pCheckBoxIARA{false, false};
    TEstadoCaixa pCheckBoxEvolucao{false, false};
    bool Shape1Visivel = false;
    bool Shape2Visivel = false;
    // Group "Gráficos do Exame"
    bool pGroupBoxGraficosVisivel = true;
    TEstadoCaixa pCheckBoxImprimeTendenciasTotal{true};
    TEstadoCaixa pCheckBoxImprimeTendenciasTotalEPeriodos{true};
    TEstadoCaixa pCheckBoxImprimeCorrelacaoTotal{true};
    TEstadoCaixa pCheckBoxImprimeCorrelacaoTotalEPeriodos{true};
    TEstadoCaixa pCheckBoxImprimeHistogramasTotal{true};
    TEstadoCaixa pCheckBoxImprimeHistogramasTotalEPeriodos{true};
    TEstadoCaixa pCheckBoxImprimeCargasPressoricasTotal{true};
    TEstadoCaixa pCheckBoxImprimeCargasPressoricasTotalEPeriodos{true};
    // "Quais Medidas Imprimir ?": 0 "Somente Medidas Válidas", 1 "Imprimir
    // todas as medidas do exame"
    TEstadoEscolha pRadioGroupTodasMedidas{1};
    // "Imprimir Gráficos ?": 0 "Sólidos", 1 "Hachurados"
    TEstadoEscolha pRadioGroupGraficosHachurados{1};
    // "Imprimir Abaixo dos Limites ?": 0 "Não", 1 "Sim"
    TEstadoEscolha pRadioImprimirAbaixoLimites{0};
    // Group "Opções"
    TEstadoCaixa pCheckBoxImprimeAssinatura{false};
    // Buttons
    TEstadoBotao pBtn_Visualizar;
    TEstadoBotao pBotaoUmaPagina{false};
    TEstadoBotao pBotaoRelatorioPadrao;
    TEstadoBotao pBtn_Imprimir;
    TEstadoBotao pBtn_Cancelar;
    TEstadoBotao pBotaoEnviaTelemedicina;
    TEstadoBotao pButtonEnviaDicom;

    // Layout of the kinds without charts (0: as the form is designed).
    int AlturaDialogo = 0;
    int AlturaGrupoItens = 0;        // pGroupBoxItensDoRelatorio
    int LarguraGrupoDadosExame = 0;  // pGroupBoxDadosDoExame
    int AlturaGrupoDadosExame = 0;
    QString LegendaGrupoDadosExame = QStringLiteral("Dados do Exame");
    TPosicaoCaixa PosicaoDadosExame, PosicaoLaudo, PosicaoMedidas;
    QString LegendaMedidas = QStringLiteral("Medidas");

    // The dialog's waiting panel (none without a window).
    TPainelProgresso* Pnl_Aguarde = nullptr;
};

// The options of the report being built: the dialog's while it exists,
// else null.
extern TOpcoesRelatorio* pOpcoesRelatorio;
