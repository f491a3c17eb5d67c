#pragma once
// "Configuração do Relatório": the parts of the open exam's report, with
// preview, summary preview, print, the designer (F12) and the two sends.
// The dialog keeps no rules of its own: its boxes are a view of the
// options model (TOpcoesRelatorio) the report controller lays out, fills
// with the defaults and reads while it builds the report; the model is the
// global one while the dialog exists.
#include "reports/opcoesrelatorio.h"

#include <QDialog>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QButtonGroup;

class TpFrmConfiguracoesRelatorio : public QDialog, public TPainelProgresso {
    Q_OBJECT
public:
    explicit TpFrmConfiguracoesRelatorio(QWidget* pai = nullptr);
    ~TpFrmConfiguracoesRelatorio() override;

    TOpcoesRelatorio& Opcoes() { return m_opcoes; }
    // Controls → model, model → controls.
    void LeTela();
    void MostraTela();

    void AjustaFiltrosExportacao();

    // Handlers.
    void pBtn_VisualizarClick();
    void pBotaoUmaPaginaClick();
    void pBtn_ImprimirClick();
    void pBtn_CancelarClick();
    void pBotaoRelatorioPadraoClick();
    void pBotaoEnviaTelemedicinaClick();
    void pButtonEnviaDicomClick();
    void FormKeyDown(int tecla);

    // TPainelProgresso: the waiting panel Pnl_Aguarde.
    void AjustaLegenda(const QString& legenda) override;
    QString Legenda() const override;
    void Mostra(bool visivel) override;
    void Repinta() override;

    QGroupBox* pGroupBoxItensDoRelatorio;
    QGroupBox* pGroupBoxDadosDoExame;
    QCheckBox* pCheckBoxImprimeDadosExame;
    QCheckBox* pCheckBoxImprimeLaudo;
    QCheckBox* pCheckBoxImprimeMedidas;
    QCheckBox* pCheckBoxImprimeEstatisticasTotal;
    QCheckBox* pCheckBoxEstatisticasImprimeTotalEPeriodos;
    QCheckBox* pCheckBoxImprimeEstatisticasResumida;
    QCheckBox* pCheckBoxResumo;
    QCheckBox* pCheckBoxDescenso;
    QCheckBox* pCheckBoxMediaHoraria;
    QCheckBox* pCheckBoxIARA;
    QCheckBox* pCheckBoxEvolucao;
    QFrame* Shape1;
    QFrame* Shape2;
    QGroupBox* pGroupBoxGraficos;
    QCheckBox* pCheckBoxImprimeTendenciasTotal;
    QCheckBox* pCheckBoxImprimeTendenciasTotalEPeriodos;
    QCheckBox* pCheckBoxImprimeCorrelacaoTotal;
    QCheckBox* pCheckBoxImprimeCorrelacaoTotalEPeriodos;
    QCheckBox* pCheckBoxImprimeHistogramasTotal;
    QCheckBox* pCheckBoxImprimeHistogramasTotalEPeriodos;
    QCheckBox* pCheckBoxImprimeCargasPressoricasTotal;
    QCheckBox* pCheckBoxImprimeCargasPressoricasTotalEPeriodos;
    QGroupBox* pRadioGroupTodasMedidas;
    QGroupBox* pRadioGroupGraficosHachurados;
    QGroupBox* pRadioImprimirAbaixoLimites;
    QGroupBox* pGroupBoxOpcoes;
    QCheckBox* pCheckBoxImprimeAssinatura;
    QPushButton* pBtn_Visualizar;
    QPushButton* pBotaoUmaPagina;
    QPushButton* pBotaoRelatorioPadrao;
    QPushButton* pBtn_Imprimir;
    QPushButton* pBtn_Cancelar;
    QPushButton* pBotaoEnviaTelemedicina;
    QPushButton* pButtonEnviaDicom;
    QLabel* Pnl_Aguarde;

private:
    std::vector<std::pair<QCheckBox*, TEstadoCaixa*>> Caixas();
    void Produz(bool repinta, bool filtros, const std::function<void()>& acao);
    QGroupBox* GrupoEscolha(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens,
                            QButtonGroup*& grupo);
    void Posiciona();

    TOpcoesRelatorio m_opcoes;
    TOpcoesRelatorio* m_anterior;
    QButtonGroup* m_todasMedidas = nullptr;
    QButtonGroup* m_hachurados = nullptr;
    QButtonGroup* m_abaixoLimites = nullptr;
    QWidget* m_botoes = nullptr;
};

// Hands the report production to the exam controller (diaries, the
// options dialog) and the windows to the report controller.
void RegistraJanelasRelatorio();
