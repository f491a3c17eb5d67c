#include "app/programa.h"

#include "app/paginalaudo.h"
#include "exam/exclusaoexames.h"
#include "exchange/ecodicomrede.h"
#include "exchange/ui/frmconfigtelemedicina.h"
#include "platform/report/fontes.h"
#include "platform/sinaistermino.h"
#include "platform/traducoes.h"
#include "platform/ui/donojanela.h"
#include "recorders/ui/comboboxportas.h"
#include "recorders/ui/janelasgravador.h"
#include "reports/controladorrelatorio.h"
#include "reports/enviodicomrelatorio.h"
#include "reports/ui/painellaudo.h"
#include "reports/ui/frmconfiguracoesrelatorio.h"
#include "reports/ui/frmrelatoriogerencial.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/ui/frmambiente.h"
#include "settings/ui/janelasconfiguracao.h"
#include "shell/estadotela.h"
#include "shell/ui/dialogosfrases.h"
#include "shell/ui/frmprincipal.h"
#include "shell/ui/gravadorprincipal.h"
#include "shell/ui/popupgraficofluxo.h"
#include "shell/ui/popupresumoprincipal.h"
#include "shell/ui/popups.h"
#include "shell/ui/worklistprincipal.h"
#include "store/datamodule.h"
#include "store/db/motor.h"
#include "workflow/controladoresfluxo.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/graficosrelatoriopagina.h"
#include "workflow/ui/imagemitb.h"
#include "workflow/ui/paginasfluxo.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <unistd.h>

// What lives beside the main window for the whole run and is handed over
// to the parts that reach it through global pointers or setters.
struct TPrograma::TPartes {
    explicit TPartes(TpFrmPrincipal& janela) : popupGraficoFluxo(popupGrafico), popupResumoFluxo(popupResumo),
                                              worklist(janela)
    {
    }
    TpFrmPopupGraficoMedidas popupGrafico;
    TPopupGraficoMedidasFluxo popupGraficoFluxo;
    TpFrmPopupResumo popupResumo;
    TPopupResumoJanela popupResumoFluxo;
    // The worklist dialog, "Worklist", "Enviar DICOM" and the recorder label.
    TWorklistPrincipal worklist;
    // "Enviar todos" sends through the report production.
    TEnvioDicomRelatorio envioDicom;
    // The report copies the charts page's charts, period by period.
    std::unique_ptr<TGraficosRelatorio> graficosRelatorio;
};

namespace {

// Once per process: factories, controllers and the pages of the window's
// plug-in points. Each registration replaces the one before, so a second
// assembly (the tests make several) finds them as the first did.
void Registra(const TSubstitutosPrograma& substitutos)
{
    RegistraExclusaoDeExames();
    RegistraControladoresConfiguracao();
    RegistraControladoresFluxo();
    RegistraJanelasConfiguracao();
    RegistraJanelasGravador();
    RegistraJanelaConfigTelemedicina();
    // The settings dialog's two "Testar" buttons.
    RegistraEcoDicom();
    RegistraDialogosFrases();
    // The pages of the main window's work panels and exam sheets.
    RegistraPaginaLaudo();
    RegistraControladorRelatorio();
    RegistraPaginasFluxo<TpFrmPrincipal>();
    // The settings dialog lists the recorders' serial ports with the port
    // drop-down, from the ports present (or a test's).
    AjustaFontePortas(substitutos.portas);
    RegistraListasPortasAmbiente();
    AjustaFabricaTransporteMicrolife(substitutos.transporteMicrolife);
}

// The ITB picture under the report text's variable list; the exam's
// screen set-up shows it for ITB exams only.
void PoeImagemITBLaudo(TpFrmPrincipal& janela)
{
    auto* laudo = qobject_cast<TPainelLaudo*>(janela.Pagina(QLatin1String(ctl::suiPanelLaudo)));
    auto* lv = laudo ? qobject_cast<QVBoxLayout*>(laudo->pPanelListaVariaveis->layout()) : nullptr;
    if (!lv)
        return;
    QLabel* imagem = CriaImagemITB(laudo->pPanelListaVariaveis, "pImageITBLaudo");
    lv->addWidget(imagem, 0, Qt::AlignHCenter);
    janela.RegistraControle("pImageITBLaudo", imagem);
}

// The diaries: menu items, the side button and the settings' preview.
void LigaDiarios(TpFrmPrincipal& janela, TpFrmAmbiente& ambiente)
{
    const auto diario = [](int tipo, const QByteArray& texto) {
        if (pControladorExame)
            pControladorExame->ImprimeDiario(tipo, texto);
    };
    ambiente.VisualizaDiario = diario;
    janela.LigaAcao(ctl::pMenuItemDiarioMapa, [diario] { diario(1, {}); });
    janela.LigaAcao(ctl::pMenuItemDiarioMrpa, [diario] { diario(0, {}); });
    janela.LigaAcao(ctl::pBotaoImprimeDiario, [] {
        if (pControladorExame)
            pControladorExame->ImprimeDiarioDoExame();
    });
}

} // namespace

void PreparaAplicacao(QApplication& app)
{
    traducoes::InstalaPortugues(app);
    // Reports are drawn with the faces the program carries, on every station.
    fontesrelatorio::Carrega();
    QApplication::setApplicationName(QStringLiteral("Pressoria"));
    QApplication::setApplicationVersion(QStringLiteral(PRESSORIA_VERSAO));
}

TPrograma::TPrograma() = default;

TPrograma::~TPrograma()
{
    pPopupGraficoFluxo = nullptr;
    pPopupResumoFluxo = nullptr;
    pEnvioDicomFluxo = nullptr;
    envio_relatorio::AjustaConvertePdf({});
    envio_relatorio::AjustaPastaTelemedicina({});
    if (pControladorRelatorio)
        pControladorRelatorio->AjustaGraficos(nullptr);
    m_partes.reset();
    m_ambiente.reset();
    m_janela.reset();
    m_servicosFluxo.reset();
    m_dataModule.reset();
}

TWorklistPrincipal& TPrograma::Worklist() { return m_partes->worklist; }

void TPrograma::Inicia() { m_janela->FormShow(); }

void TPrograma::EncerraPorSinal(int sinal)
{
    QString linha = QStringLiteral("Pressoria encerrado por %1").arg(TSinaisTermino::Nome(sinal));
    const TExameNaTela exame = m_janela->PegaExame();
    const int id = m_servicosFluxo->IdExame();
    if (exame.aberto && !exame.salvo)
        linha += id > 0 ? QStringLiteral(": as alterações do exame N.º %1 não foram salvas.").arg(id)
                        : QStringLiteral(": o novo exame não foi salvo.");
    else
        linha += u'.';
    db::EncerraPorSinal(linha, m_dataModule ? &m_dataModule->pSQLConnection : nullptr);
}

std::unique_ptr<TPrograma> MontaPrograma(const TSubstitutosPrograma& substitutos)
{
    Registra(substitutos);
    std::unique_ptr<TPrograma> p(new TPrograma);
    p->m_dataModule = std::make_unique<TpDataModule>();
    p->m_servicosFluxo = std::make_unique<TServicosFluxo>();
    p->m_janela = std::make_unique<TpFrmPrincipal>();
    TpFrmPrincipal& janela = *p->m_janela;
    // Dialogs and boxes stand over the window they are opened from, this
    // one when no other dialog is open.
    AjustaJanelaPrincipalDona(&janela);
    if (substitutos.canalAuxiliar)
        janela.CanalAuxiliar() = *substitutos.canalAuxiliar;
    LigaPaginaLaudo(janela);
    PoeImagemITBLaudo(janela);
    // The controllers exist once the main window does.
    RegistraJanelasRelatorio();
    // The settings dialog lives for the whole run; its controls are
    // refilled at every opening.
    p->m_ambiente = std::make_unique<TpFrmAmbiente>(&janela);
    LigaDiarios(janela, *p->m_ambiente);
    p->m_partes = std::make_unique<TPrograma::TPartes>(janela);
    TPrograma::TPartes& partes = *p->m_partes;
    pPopupGraficoFluxo = &partes.popupGraficoFluxo;
    pPopupResumoFluxo = &partes.popupResumoFluxo;
    LigaGradeResumoPrincipal(janela);
    // The exam workflow's side of the main window.
    LigaJanelaFluxo(janela, *p->m_servicosFluxo);
    LigaGravadorPrincipal(janela);
    pEnvioDicomFluxo = &partes.envioDicom;
    // The report's telemedicine folder and a remote exam's pages come from
    // the shell.
    envio_relatorio::AjustaPastaTelemedicina([] { return TpFrmPrincipal::PegaDiretorioTelemedicina(); });
    envio_relatorio::AjustaConvertePdf(
        [&janela](int idExame, const QString& nomeBase) { return janela.ConvertePdf(idExame, nomeBase); });
    janela.LigaAcao(ctl::Gerencial1, [&janela] { AbreRelatorioGerencial(&janela); });
    if (auto* pagina = qobject_cast<TPaginaGraficos*>(janela.Pagina(QLatin1String(paginas::Graficos))))
        partes.graficosRelatorio = GraficosRelatorioDaPagina(*pagina);
    if (pControladorRelatorio)
        pControladorRelatorio->AjustaGraficos(partes.graficosRelatorio.get());
    if (substitutos.aoMontar)
        substitutos.aoMontar(janela);
    return p;
}
