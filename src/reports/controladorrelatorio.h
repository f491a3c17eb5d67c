#pragma once
// The report controller: loads the template of the open exam, adapts its
// paper to the printer, fills its variables and named objects from the
// exam and the report options, copies the exam's charts into its pictures,
// and previews, prints or exports the result; also the template designer
// and the patient diary. One instance for the run, made by the application
// context after the other controllers and reached through
// pControladorRelatorio. The windows it opens (preview, print dialog,
// designer) are handed over at start (AjustaJanelas).
//
// Source files:
//   controladorrelatorio.cpp          templates, variables, build, preview,
//                                     print, designer, diary, options
//   controladorrelatoriograficos.cpp  chart pictures
//   controladorrelatorioenvio.cpp     telemedicine PDF and DICOM send
#include "platform/report/designer.h"
#include "platform/report/relatorio.h"
#include "reports/opcoesrelatorio.h"
#include "store/controlador.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TGrafico;
class TGraficosRelatorio;

// Defaults the preview's export takes (set by the options dialog before a
// preview).
struct TPadroesExportacao {
    QString pasta;           // ends with "/"
    QString nome;            // without extension
    bool mostraDialogo = true;
    bool comprimido = false;
    bool otimizado = false;
};

// The windows a report operation opens. Empty members show nothing.
struct TJanelasRelatorio {
    // The preview of a prepared report (not modal).
    std::function<void(const TRelatorio&, const TPadroesExportacao&)> Visualiza;
    // The print dialog, then the print.
    std::function<void(const TRelatorio&)> Imprime;
    // The designer login ("User name:", "Password:"), pre-filled with
    // 'usuario': the pair typed, none when cancelled.
    std::function<std::optional<std::pair<QString, QString>>(const QString& usuario)> PedeAcessoDesigner;
    // The designer on the loaded template, saved to 'caminho' (modal).
    std::function<void(TRelatorio&, const QString& caminho)> AbreDesigner;
};

class TControladorRelatorio : public TControlador {
public:
    TControladorRelatorio();
    ~TControladorRelatorio() override;
    TControladorRelatorio(const TControladorRelatorio&) = delete;
    TControladorRelatorio& operator=(const TControladorRelatorio&) = delete;

    // The report component (owned): its datasets and functions stay bound
    // for the whole run.
    TRelatorio pFastReport;
    // True while the one-page summary is built.
    bool UmaPagina = false;

    // ------------------------------------------------ seams set at start
    void AjustaJanelas(TJanelasRelatorio janelas) { m_janelas = std::move(janelas); }
    void AjustaGraficos(TGraficosRelatorio* graficos) { m_graficos = graficos; }
    TGraficosRelatorio* Graficos() const { return m_graficos; }
    void AjustaAcessoDesigner(IAcessoDesigner* acesso) { m_acesso = acesso; }
    // Folder of the templates (ends with "/"); by default modelos::PastaPadrao().
    void AjustaPastaModelos(const QString& pasta) { m_pasta = pasta; }
    QString PastaModelos() const;
    // The paper the printer tells (none: it tells none); by default the
    // default printer's.
    void AjustaPapelImpressora(std::function<std::optional<QPageSize::PageSizeId>()> papel)
    {
        m_papelImpressora = std::move(papel);
    }

    // ------------------------------------------------ templates
    // The template file of the open exam's kind (empty for an unknown kind);
    // the designer's choice ignores the one-page flag.
    QString ModeloDoExame(bool paraDesigner = false) const;
    static QString ModeloPorTipo(int tipoExame, bool umaPagina, bool telemedicina);

    // ------------------------------------------------ build and outputs
    void MontaRelatorio(TPainelProgresso* progresso);
    void PreencheVariaveis(TPainelProgresso* progresso);
    // 'texto' with every CR immediately followed by LF replaced by
    // 'separador'; lone CRs and LFs stay.
    static QString SubstituiQuebrasDeLinha(const QString& texto, const QString& separador);
    void Visualiza(bool umaPagina);
    void Imprime();
    void EditaModelo();
    // mapa: the ambulatory diary (else the home one); 'diario' the diary
    // text in RTF (empty: the template's own).
    void ImprimeDiario(bool mapa, const QByteArray& diario);
    void CarregaModeloDiario(bool mapa);
    void MostraProgressoInicio();
    void MostraProgresso();
    void MostraProgressoFim();
    // Defaults of the preview's export (set by the options dialog, and by
    // the diary for itself).
    TPadroesExportacao PadroesExportacao;
    // The export folder, name and switches of the settings for the open exam.
    static TPadroesExportacao MontaPadroesExportacao();

    // ------------------------------------------------ options
    // The options for the open exam as the dialog starts: the signature
    // box, the two send buttons and, by the user's right to print, the
    // buttons that show the report.
    void IniciaOpcoesRelatorio(TOpcoesRelatorio& opcoes) const;
    // The preview, the summary preview and the print show the report: only
    // a user with the right to print may have them.
    static bool PermiteMostrarRelatorio();
    void AjustaOpcoesRelatorio();
    void CarregaOpcoesPadrao();

    // ------------------------------------------------ chart pictures
    void CopiaGrafico(const TGrafico& origem, const QString& nomeFigura, bool rotulosVerticais);
    void InsereGraficosTendencia(bool total, bool periodos);
    void InsereGraficoCorrelacao(bool total, bool periodos);
    void InsereGraficosHistograma(bool total, bool periodos);
    void InsereGraficosDistribuicao(bool total, bool periodos);
    void InsereGraficoEvolucao();
    void InsereGraficoIARA();
    void InsereGraficosMediaHoraria();
    void AjustaGraficosHachurados(bool hachurado);
    // Every chart part of a full report ("Total", "Total e Períodos" of
    // each), the hourly pies and IARA when asked, and the evolution: the
    // pictures of the total period first, then the charts switched once to
    // each further period for the band copies of all the parts.
    struct TPedidoGraficos {
        std::pair<bool, bool> tendencias, correlacao, histogramas, distribuicao;
        bool mediaHorariaEIARA = false;
        // Runs once the total period's pictures are drawn.
        std::function<void()> aoTotal;
    };
    void InsereGraficos(const TPedidoGraficos& pedido);

    // ------------------------------------------------ telemedicine and DICOM
    void GeraPdfTelemedicina();
    static void LimpaNomeArquivo(QString& texto);
    bool EnviaDicom(TPainelProgresso* progresso);
    // Why the last EnviaDicom failed, in the words of the export, the
    // conversion or the send; empty when it did not fail on one of them.
    const QString& MotivoFalhaDicom() const { return m_motivoFalhaDicom; }
    // The options dialog's "Enviar" and "Enviar DICOM": the send with its
    // messages and saves; 'fecha' closes the dialog where the send asks.
    void EnviaLaudoTelemedicina(const std::function<void()>& fecha);
    void EnviaExameDicom(const std::function<void()>& fecha);

private:
    // Writes a progress caption and lets pending events through.
    void Legenda(TPainelProgresso* progresso, const QString& texto);
    // The options being read (an empty model when there is none).
    const TOpcoesRelatorio& Opcoes() const;
    void AbreConjuntos(bool soConfiguracao = false);
    void FechaConjuntos();
    void LigaProgresso(bool ligar);
    void AjustaPapel();

    TJanelasRelatorio m_janelas;
    TGraficosRelatorio* m_graficos = nullptr;
    IAcessoDesigner* m_acesso = nullptr;
    QString m_pasta;
    std::function<std::optional<QPageSize::PageSizeId>()> m_papelImpressora;
    QString m_motivoFalhaDicom;
};

extern TControladorRelatorio* pControladorRelatorio;

// Registers the controller's factory with the application context.
void RegistraControladorRelatorio();
