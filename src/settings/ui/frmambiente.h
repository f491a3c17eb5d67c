#pragma once
// "Ambiente": the settings dialog. Made once at start and kept for the
// whole run (pFrmAmbiente); the settings controller fills its model before
// each showing and copies the model back on "&Ok". The window only mirrors
// TModeloAmbiente (the controller's Ambiente): every rule is there.
#include "settings/controladorconfiguracao.h"

#include <QDialog>
#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QColor;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class TBarraFormatacao;
class TTesteEco;

class TpFrmAmbiente : public QDialog, public TJanelaAmbiente {
    Q_OBJECT
public:
    explicit TpFrmAmbiente(QWidget* owner = nullptr);
    ~TpFrmAmbiente() override;

    // TJanelaAmbiente
    void MostraValores() override;
    bool Executa() override;

    // Seams of the file, font and colour dialogs (tests answer them).
    std::function<QString()> EscolheLogo;
    std::function<bool(QColor& cor)> EscolheCor;
    // The diary print ("Visualizar" of "Diários"): kind 1 MAPA, 0 MRPA and
    // the editor's text as RTF. None: the two buttons stay disabled.
    std::function<void(int tipo, const QByteArray& diario)> VisualizaDiario;

    // "&Ok": checks the model and closes; a refusal keeps the dialog open.
    void pBotaoOkClick();
    void FormShow();

    QTabWidget* pPageControl;
    QTabWidget* pPageControlPadroes;
    QTabWidget* pPageControlDiarios;
    QTabWidget* pPageControlLimites;
    QTabWidget* pPageControlRelatorios;
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCalcelar;

    QLineEdit* pEditNomeServico;
    QLineEdit* pEditEnderecoServico;
    QLineEdit* pEditFoneServico;
    QLineEdit* pEditEmailServico;
    QLabel* pImagePanelLogo;
    QPushButton* pBotaoAlterarLogo;
    QPushButton* pBotaoExcluirLogo;

    QComboBox* pComboBoxProtocoloPadrao;
    QComboBox* pComboBoxMapaDefault;
    QComboBox* pComboBoxUsuarioPadrao;
    QGroupBox* pGroupResponsavelPadrao;
    QComboBox* pComboBoxResponsavelPadrao;
    QCheckBox* pCheckBoxAutoLogin;
    QCheckBox* pCheckBoxMostraListaVariaviesExame;
    QCheckBox* pCheckBoxGraficoThumb;
    QButtonGroup* pRadioGroupMetodoMedidaITB;

    QCheckBox* pCheckBoxCockroft;
    QCheckBox* pCheckBoxSanaka;

    QCheckBox* pCheckBoxAvisoMonitorIniciadoMRPA;
    QCheckBox* pCheckBoxMarcarMedidaConsultorioMRPA;
    QCheckBox* pCheckBoxApagarDadosMonitorMRPA;
    QCheckBox* pCheckBoxImprimirDiarioMRPA;
    QCheckBox* pCheckBoxAvisoMonitorIniciadoMAPA;
    QCheckBox* pCheckBoxImprimirDiarioMAPA;
    QComboBox* pComboBoxTipoManguito;
    QComboBox* pComboBoxPressaoMaxima;
    QCheckBox* pCheckBoxMostrarMedidas;
    // RIVO-04/05, ZozaDO-05, 58317, KD5093.
    std::array<QCheckBox*, 4> pCheckBoxGravador{};
    std::array<QComboBox*, 4> pComboBoxPorta{};

    QLineEdit* pDBEditServidorWorklist;
    QLineEdit* pDBEditPortaWorklist;
    QLineEdit* pDBEditLocalAEWorklist;
    QLineEdit* pDBEditTargetAEWorklist;
    QLineEdit* pDBEditServidorEnvio;
    QLineEdit* pDBEditPortaEnvio;
    QLineEdit* pDBEditLocalAEEnvio;
    QLineEdit* pDBEditTargetAEEnvio;
    QCheckBox* pCheckBoxApagarArquivos;
    QButtonGroup* pRadioGroupTipoDeEncapsulamentoDicom;
    QLabel* pImgStatusWorklistOn;
    QLabel* pImgStatusWorklistOff;
    QLabel* pImgStatusEnvioOn;
    QLabel* pImgStatusEnvioOff;
    QPushButton* pButtonTestarWorklist;
    QPushButton* pButtonTestaEnvio;

    QTextEdit* pRichEditMAPA;
    QTextEdit* pRichEditMRPA;
    TBarraFormatacao* pToolBarMAPA;
    TBarraFormatacao* pToolBarMRPA;
    QPushButton* pBotaoVisualizarDiarioMAPA;
    QPushButton* pBotaoVisualizarDiarioMRPA;

    // The 24 limit fields, by group (MRPA, MAPA 24h, awake, sleep) and field
    // (in TLimites' order).
    std::array<std::array<QLineEdit*, 6>, 4> Limites{};

    // Report pages: [0] MRPA, [1] MAPA.
    struct TPaginaRelatorio {
        std::array<QCheckBox*, QuantidadeOpcoesRelatorio> opcoes{};
        QButtonGroup* todasMedidas = nullptr;
        QButtonGroup* hachurados = nullptr;
        QButtonGroup* abaixo = nullptr;
        QButtonGroup* assinatura = nullptr;
        std::array<QLabel*, 3> cores{}; // normal, above, below
    };
    std::array<TPaginaRelatorio, 2> Relatorios;

    QCheckBox* pCheckBoxIntegradorAtivado;
    QLineEdit* pEditPortaIntegradorLocal;
    QLineEdit* pEditIPIntegradorRemoto;
    QLineEdit* pEditPortaIntegradorRemoto;

    TTesteEco* TesteWorklist;
    TTesteEco* TesteEnvio;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QWidget* PaginaServico();
    QWidget* PaginaPadroes();
    QWidget* PaginaDiarios();
    QWidget* PaginaLimites();
    QWidget* PaginaRelatorios();
    QWidget* PaginaIntegrador();
    QWidget* PaginaRelatorio(int k, const QString& sufixo);
    // Controls ↔ model.
    void Le();
    void Mostra();
    void MostraLogo();
    void MostraStatus();
    void AlteraLogo();
    void MostraCores();

    TModeloAmbiente& m_modelo;
};

extern TpFrmAmbiente* pFrmAmbiente;

// The recorders' four port lists: the program hands over the port
// drop-down that lists the machine's serial ports (a lower library cannot
// name it); until then they are plain lists. Each gets its object name
// from the dialog and shows the model's ports.
using TCriaListaPortas = std::function<QComboBox*(QWidget* pai)>;
void AjustaCriaListaPortas(TCriaListaPortas cria);
