#include "janelasconfiguracao.h"

#include "controladorconfiguracao.h"
#include "controladorlogin.h"
#include "frmlogin.h"
#include "frmmudarpele.h"
#include "pele.h"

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
    TControladorConfiguracao::AjustaExibeEscolhaPele([](TEscolhaPele& escolha) {
        TpFrmMudarPele janela(escolha);
        return janela.exec() == QDialog::Accepted;
    });
}
