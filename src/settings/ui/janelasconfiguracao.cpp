/*
 * Connects the settings and login controllers to their dialogs by handing them callbacks, so a
 * window is built only when a callback runs. Apart from the login window, each dialog lives on the
 * stack of its callback, is owned by JanelaDona() and is gone when exec() returns. What a caller
 * needs must therefore be read from the dialog before the callback ends.
 */
#include "settings/ui/janelasconfiguracao.h"

#include "platform/ui/donojanela.h"
#include "settings/controladorconfiguracao.h"
#include "settings/controladorlogin.h"
#include "settings/pele.h"
#include "settings/selecaotipoexame.h"
#include "settings/ui/frmlogin.h"
#include "settings/ui/frmmudarpele.h"
#include "settings/ui/frmperiodos.h"
#include "settings/ui/frmprotocolos.h"
#include "settings/ui/frmselecaotipoexame.h"
#include "settings/ui/frmusuarios.h"

#include <QApplication>
#include <QStyle>

void AplicaPeleNaAplicacao(const QString& folha)
{
    // The cast gives null when there is no application object or when it is not a widget
    // application; the sheet is then dropped without an error.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Once: under a sheet the style answers no name of its own.
    static bool fusion = false;
    if (!fusion) {
        // Set before the first sheet; later skins replace only the sheet.
        QApplication::setStyle(QStringLiteral("Fusion"));
        fusion = true;
    }
    app->setStyleSheet(folha);
}

void RegistraJanelasConfiguracao()
{
    AjustaAplicadorPele(AplicaPeleNaAplicacao);
    // The login window is handed over in a unique_ptr, so its lifetime belongs to the controller,
    // and it gets no owner window.
    TControladorDeLogin::AjustaFabricaJanela([] { return std::make_unique<TpFrmLogin>(); });
    TControladorConfiguracao::AjustaExibeEscolhaPele([](TEscolhaPele& escolha) {
        TpFrmMudarPele janela(escolha, JanelaDona());
        return janela.exec() == QDialog::Accepted;
    });
    // Each library window is made when opened, shown modally and freed.
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Protocolos, [] {
        TpFrmProtocolos janela(JanelaDona());
        return janela.exec() == QDialog::Accepted;
    });
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Periodos, [] {
        TpFrmPeriodos janela(JanelaDona());
        return janela.exec() == QDialog::Accepted;
    });
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::TiposPeriodos, [] {
        TpFrmTiposPeriodos janela(JanelaDona());
        return janela.exec() == QDialog::Accepted;
    });
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Usuarios, [] {
        TpFrmUsuarios janela(JanelaDona());
        return janela.exec() == QDialog::Accepted;
    });
    AjustaEscolheTipoExame([](int modo) {
        TpFrmSelecaoTipoExame janela(JanelaDona());
        // The mode has to be set before exec(). The result of exec() is ignored, so a cancelled
        // dialog is told only by what PegaTipoEscolhido answers.
        janela.AjustaModo(modo);
        janela.exec();
        return janela.PegaTipoEscolhido();
    });
}
