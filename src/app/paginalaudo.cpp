/*
 * Joins the report page to the main window in two steps. RegistraPaginaLaudo sets up the
 * controller and the factory that builds the page and registers its controls; LigaPaginaLaudo then
 * fetches that page and ties it, the controller and the window together with callbacks, so
 * registration has to come first.
 */
#include "app/paginalaudo.h"

#include "reports/controladorlaudo.h"
#include "reports/ui/frmbiblioteca.h"
#include "reports/ui/frmfraselaudo.h"
#include "reports/ui/painellaudo.h"
#include "settings/cursorespera.h"
#include "shell/estadotela.h"
#include "shell/ui/frmprincipal.h"
#include "store/datamodule.h"
#include "workflow/ui/bibliotecafluxo.h"

#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

void RegistraPaginaLaudo()
{
    RegistraControladorLaudo();
    InstalaEditorFrase();
    // The "..." buttons of the exam's pick lists and of the measurement dialog.
    bibliotecafluxo::AjustaAbertura([](int tipo, QWidget* pai) { AbreBiblioteca(tipo, pai); });
    // pDataModule is dereferenced when the factory runs, not here, so it must be set before the
    // page is built.
    TpFrmPrincipal::RegistraFabricaPagina(QLatin1String(ctl::suiPanelLaudo), [](TpFrmPrincipal& janela) {
        auto* pagina = new TPainelLaudo(*pDataModule);
        // The screen states reach these by their names.
        janela.RegistraControle(ctl::pArvoreFrases, pagina->pArvoreFrases);
        janela.RegistraControle(ctl::pRichEditLaudo, pagina->pRichEditLaudo);
        janela.RegistraControle(ctl::pPanelListaVariaveis, pagina->pPanelListaVariaveis);
        // F8 presses it.
        janela.RegistraControle("pBotaoOkLaudo", pagina->pBotaoOkLaudo);
        QObject::connect(&janela, &TpFrmPrincipal::RecolheListaVariaveis, pagina,
                         &TPainelLaudo::pPanelListaVariaveisPush);
        return pagina;
    });
}

void LigaPaginaLaudo(TpFrmPrincipal& janela)
{
    auto* pagina = qobject_cast<TPainelLaudo*>(janela.Pagina(QLatin1String(ctl::suiPanelLaudo)));
    // With no page or no controller, this leaves the report actions unlinked.
    if (!pagina || !pControladorLaudo)
        return;
    // Page and controller each keep a copy that refers to the window, so the window must outlive
    // their calls.
    auto estado = [&janela](int e) { janela.AjustaEstadoTela(e); };
    pControladorLaudo->AjustaJanela({estado, [&janela] { return janela.TelemedicinaCentral; }, {}});
    pagina->AjustaEstadoTela = estado;
    pagina->VerificaEnviosTelemedicina = [&janela] { janela.VerificaEnviosTelemedicina(); };
    // "Relatórios" runs the side channel's report button's handler.
    pagina->ClicaRelatorios = [&janela] { janela.Aciona(ctl::pBotaoImprimir); };
    pagina->Liga(*pControladorLaudo);
    janela.Servicos.laudo = pagina;
    auto laudo = [&janela] {
        // Held until the handler returns, so it spans the whole state change.
        TCursorEspera espera;
        janela.AjustaEstadoTela(EstadoLaudo);
    };
    janela.LigaAcao(ctl::pBotaoLaudo, laudo);
    janela.LigaAcao(ctl::pMenuItemLaudo, laudo);
}
