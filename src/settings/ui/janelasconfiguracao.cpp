#include "settings/ui/janelasconfiguracao.h"

#include "settings/controladorconfiguracao.h"
#include "settings/controladorlogin.h"
#include "settings/ui/frmlogin.h"
#include "settings/ui/frmmudarpele.h"
#include "settings/ui/frmselecaotipoexame.h"
#include "settings/pele.h"

#include <QApplication>
#include <QStyle>

void AplicaPeleNaAplicacao(const QString& folha)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Once: under a sheet the style answers no name of its own.
    static bool fusion = false;
    if (!fusion) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        fusion = true;
    }
    app->setStyleSheet(folha);
}

void RegistraJanelasConfiguracao()
{
    AjustaAplicadorPele(AplicaPeleNaAplicacao);
    TControladorDeLogin::AjustaFabricaJanela([] { return std::make_unique<TpFrmLogin>(); });
    AjustaFabricaSelecaoTipoExame([] { return std::make_unique<TpFrmSelecaoTipoExame>(); });
    TControladorConfiguracao::AjustaExibeEscolhaPele([](TEscolhaPele& escolha) {
        TpFrmMudarPele janela(escolha);
        return janela.exec() == QDialog::Accepted;
    });
}
