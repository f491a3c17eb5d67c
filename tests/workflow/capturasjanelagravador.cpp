// Not a test: the main window's patient page with its bottom bar at two
// widths, the hints of the side channel's "Worklist", "Enviar DICOM" and
// "Diário", and the recorder-model chooser and the RIVO-04/05 dialog over
// the main window, grabbed from the screen for a person to look at:
// capturas_janela_gravador <pasta de saída> (under xvfb-run, with
// PRESSORIA_TEMPLATE_DB pointing at the template database of the tests).
#include "capturastela.h"
#include "programateste.h"

#include "recorders/ui/frmselecaogravador.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>

namespace {
QString g_pasta;

capturas::TCapturas& Capturador()
{
    static capturas::TCapturas c(g_pasta);
    return c;
}

// The whole screen: windows over windows, tooltips included.
void Tela(const QString& nome)
{
    capturas::Espera(300);
    Capturador().Salva(QGuiApplication::primaryScreen()->grabWindow(0), nome);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    g_pasta = capturas::PastaSaida(argc, argv, "capturas_janela_gravador");
    if (g_pasta.isEmpty())
        return 2;
    TProgramaTeste j;
    TpFrmPrincipal& w = *j.janela;
    w.showNormal();

    // The patient page of a new patient, at two widths of the window.
    w.Acao(QStringLiteral("pMenuItemNovo"))->trigger();
    for (const QSize& tamanho : {QSize(1366, 740), QSize(1024, 700)}) {
        w.setGeometry(QRect(QPoint(0, 0), tamanho));
        Tela(QStringLiteral("paciente_%1").arg(tamanho.width()));
    }
    j.Paciente()->pBotaoCancelarPaciente->click();
    w.AjustaEstadoTela(estados::Inicial);

    // The three hints, as the mouse resting on each button shows them.
    w.setGeometry(0, 0, 1366, 740);
    for (QPushButton* b : {w.pBotaoWorklist, w.pBotaoEnviarDicom, w.pBotaoImprimeDiario}) {
        capturas::Espera(100);
        QToolTip::showText(b->mapToGlobal(QPoint(b->width() / 2, b->height())), b->toolTip(), b);
        Tela(QStringLiteral("dica_") + b->objectName());
        QToolTip::hideText();
    }

    // "Importar Medidas": the model chooser, then the RIVO-04/05 dialog,
    // both over the main window.
    w.setGeometry(80, 20, 1200, 720);
    j.modais.Espera([](QWidget& d) {
        Tela(QStringLiteral("seletor_gravador"));
        static_cast<TpFrmSelecaoGravador&>(d).pBotaoMAPA->click();
    });
    j.modais.Espera([](QWidget& d) {
        capturas::Espera(1500);
        Tela(QStringLiteral("dialogo_rivo04"));
        static_cast<QDialog&>(d).done(QDialog::Rejected);
    });
    w.pBotaoImportarMedidas->click();
    capturas::Espera(500);
    return j.modais.Concluido() ? 0 : 1;
}
