// Pressoria: one instance per user, start checks, splash, the forms that
// live for the whole run, then the event loop until the main window closes.
#include "platform/traducoes.h"
#include "shell/ui/apresentadormensagem.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/controladorlogin.h"
#include "store/datamodule.h"
#include "exam/exclusaoexames.h"
#include "shell/ui/frmprincipal.h"
#include "shell/ui/gravadorprincipal.h"
#include "shell/ui/worklistprincipal.h"
#include "shell/ui/frmsplash.h"
#include "shell/estadotela.h"
#include "shell/inicio.h"
#include "shell/instanciaunica.h"
#include "settings/ui/frmambiente.h"
#include "settings/ui/janelasconfiguracao.h"
#include "exchange/ui/frmconfigtelemedicina.h"
#include "exchange/ecodicomrede.h"
#include "platform/mensagens.h"
#include "platform/pastas.h"
#include "store/db/motor.h"
#include "recorders/portas.h"
#include "recorders/ui/janelasgravador.h"
#include "settings/portasseriais.h"
#include "shell/ui/popups.h"
#include "shell/ui/popupgraficofluxo.h"
#include "shell/ui/popupresumoprincipal.h"
#include "shell/ui/dialogosfrases.h"
#include "app/paginalaudo.h"
#include "reports/acessodesigner.h"
#include "reports/controladorrelatorio.h"
#include "reports/enviodicomrelatorio.h"
#include "reports/ui/frmconfiguracoesrelatorio.h"
#include "reports/ui/frmrelatoriogerencial.h"
#include "workflow/controladoresfluxo.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/graficosrelatoriopagina.h"
#include "workflow/ui/paginasfluxo.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>

namespace {
// How long a second start waits for the running instance's answer (its
// user may be asked whether to close the exam), and then for it to end.
constexpr int kPrazoRespostaRepasseMs = 120000;
constexpr int kPrazoLiberacaoMs = 60000;
} // namespace

int main(int argc, char** argv)
{
    // "Pressoria --designer": the report designer's access pair, asked on
    // the terminal; no window opens.
    if (argc == 2 && qstrcmp(argv[1], kArgumentoDesigner) == 0) {
        QCoreApplication nucleo(argc, argv);
        TAcessoDesignerInstalacao acesso;
        return DefineAcessoDesigner(acesso, 0, stdout);
    }
    QApplication app(argc, argv);
    // Before anything opens the database.
    db::UsaConfiguracaoDoMotor(pastas::PastaPrograma());
    // Decimal comma and the "dd/MM/yyyy" short date.
    traducoes::InstalaPortugues(app);
    app.setApplicationName(QStringLiteral("Pressoria"));
    app.setApplicationVersion(QStringLiteral(PRESSORIA_VERSAO));
    InstalaApresentadorMensagem();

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
    // The settings dialog lists the recorders' serial ports.
    AjustaListaPortasSeriais([] { return ListaPortas(PortasPresentes(), tpSeriais, tpAPI); });

    try {
        const QString arquivoExame = CaminhoExameLinhaComando(app.arguments().mid(1));

        TInstanciaUnica instancia;
        bool repassado = false;
        qint32 respostaRepasse = 0;
        if (!instancia.TentaTravar()) {
            const TDecisaoSegundaInstancia d =
                ExecutaSegundaInstancia(instancia, arquivoExame, kPrazoRespostaRepasseMs);
            if (!d.prossegue)
                return 0;
            repassado = d.aguardaLiberacao;
            respostaRepasse = d.repassado;
        }

        const QScreen* tela = QGuiApplication::primaryScreen();
        const TVerificacaoInicio verificacao = VerificaAmbienteInicio(
            tela ? tela->geometry().width() : 0, QLocale().dateFormat(QLocale::ShortFormat));
        if (!verificacao.aprovado) {
            MostraMensagem(verificacao.mensagem, verificacao.titulo, TIconeMensagem::Informacao);
            return 0;
        }

        auto* splash = new TpFrmSplash;
        splash->show();
        splash->repaint();
        QApplication::processEvents();

        TpDataModule dataModule;
        TServicosFluxo servicosFluxo;
        TpFrmPrincipal janela;
        LigaPaginaLaudo(janela);
        // The controllers exist once the main window does.
        RegistraJanelasRelatorio();
        // The settings dialog lives for the whole run; its controls are
        // refilled at every opening.
        TpFrmAmbiente ambiente(&janela);
        // The diaries: menu items, the side button and the settings' preview.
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
        TpFrmPopupGraficoMedidas popupGrafico;
        TPopupGraficoMedidasFluxo popupGraficoFluxo(popupGrafico);
        pPopupGraficoFluxo = &popupGraficoFluxo;
        TpFrmPopupResumo popupResumo;
        TPopupResumoJanela popupResumoFluxo(popupResumo);
        pPopupResumoFluxo = &popupResumoFluxo;
        LigaGradeResumoPrincipal(janela);
        // The exam workflow's side of the main window.
        LigaJanelaFluxo(janela, servicosFluxo);
        LigaGravadorPrincipal(janela);
        // The worklist dialog, "Worklist", "Enviar DICOM" and the recorder label.
        TWorklistPrincipal worklistPrincipal(janela);
        // "Enviar todos" sends through the report production; the report's
        // telemedicine folder and a remote exam's pages come from the shell.
        TEnvioDicomRelatorio envioDicom;
        pEnvioDicomFluxo = &envioDicom;
        envio_relatorio::AjustaPastaTelemedicina([] { return PegaDiretorioTelemedicina(); });
        envio_relatorio::AjustaConvertePdf(
            [&janela](int idExame, const QString& nomeBase) { return janela.ConvertePdf(idExame, nomeBase); });
        janela.LigaAcao(ctl::Gerencial1, [&janela] { AbreRelatorioGerencial(&janela); });
        // The report copies the charts page's charts, period by period.
        std::unique_ptr<TGraficosRelatorio> graficosRelatorio;
        if (auto* pagina = qobject_cast<TPaginaGraficos*>(janela.Pagina(QLatin1String(paginas::Graficos))))
            graficosRelatorio = GraficosRelatorioDaPagina(*pagina);
        if (pControladorRelatorio)
            pControladorRelatorio->AjustaGraficos(graficosRelatorio.get());
        if (respostaRepasse != 0 && pControladorDeLogin)
            pControladorDeLogin->IdUsuarioRepassado = respostaRepasse;
        janela.ArquivoExameLinhaComando = arquivoExame;
        janela.Sequencia().Repassado = repassado;
        janela.Sequencia().AguardaInstanciaAnterior = [&instancia] {
            return instancia.AguardaLiberacao(kPrazoLiberacaoMs);
        };
        janela.Splash = splash;
        instancia.AjustaTratador(
            [&janela](quint32 tipo, const QByteArray& dados, const TInstanciaUnica::TResponde& responde) {
                janela.TrataCopyData(tipo, dados, responde);
            });
        janela.MostraMaximizada();
        QTimer::singleShot(0, &janela, &TpFrmPrincipal::FormShow);
        app.exec();
        pPopupGraficoFluxo = nullptr;
        pPopupResumoFluxo = nullptr;
        pEnvioDicomFluxo = nullptr;
        envio_relatorio::AjustaConvertePdf({});
        if (pControladorRelatorio)
            pControladorRelatorio->AjustaGraficos(nullptr);
    } catch (const std::exception& e) {
        MostraExcecao(e);
    }
    return 0;
}
