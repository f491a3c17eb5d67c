// Not a test: pictures of a start with an exam file named on the command
// line (the companion played by the fake, answering an imported exam, then
// refusing the file) with integration turned on, and of the settings dialog
// with its telemedicine window (Shift+F11), for a person to look at:
// capturas_integrador <pasta de saída>. Run under a real X server
// (xvfb-run) with PRESSORIA_TEMPLATE_DB pointing at the template database
// of the tests.
#include "exameimportado.h"
#include "../shell/companheirofalso.h"

#include "exchange/ui/frmconfigtelemedicina.h"
#include "platform/registro.h"
#include "settings/controladorconfiguracao.h"
#include "settings/ui/frmambiente.h"
#include "settings/ui/janelasconfiguracao.h"
#include "shell/ui/apresentadormensagem.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLocale>
#include <QTextStream>
#include <QTimer>

namespace {
QString g_pasta;
int g_numero = 0;

void Captura(QWidget* w, const QString& nome)
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const QString arquivo = g_pasta + QStringLiteral("/%1_%2.png").arg(++g_numero, 2, 10, QLatin1Char('0')).arg(nome);
    w->grab().save(arquivo);
    QTextStream(stdout) << arquivo << " — " << w->windowTitle() << "\n";
}

// Integration on in the settings store, as a clinic turns it on.
void LigaIntegrador()
{
    TRegistro r;
    r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Integrador"), true);
    r.EscreveTexto(QStringLiteral("Ativado"), QStringLiteral("1"));
    r.Sincroniza();
}

// The modal window of class 'classe', once it is on screen (looked for
// during 10 s): its picture, then closed.
void CapturaModal(const char* classe, const QString& nome, int tentativas = 100)
{
    QTimer::singleShot(100, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->inherits(classe)) {
            if (tentativas > 0)
                CapturaModal(classe, nome, tentativas - 1);
            return;
        }
        Captura(w, nome);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (argc < 2) {
        QTextStream(stderr) << "uso: capturas_integrador <pasta de saída>\n";
        return 2;
    }
    g_pasta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_pasta);
    RegistraJanelasConfiguracao();
    RegistraJanelaConfigTelemedicina();
    const QString arquivo = QStringLiteral("/home/clinica/Exames/Ana Importada.PMXML");

    {
        // The companion imports the file as exam 17: it opens on screen.
        TCompanheiroFalso companheiro({{{QByteArray("OK;17\r\n")}}});
        TProgramaTeste j([&](TProgramaTeste& f) {
            LigaIntegrador();
            PreparaExameImportado(f, companheiro.Porta(), arquivo);
        });
        TpFrmPrincipal& w = *j.janela;
        Captura(&w, QStringLiteral("exame_importado"));

        // The settings dialog (its menu is for the home state; here it is
        // opened as that menu does), then its telemedicine window on Shift+F11.
        TpFrmAmbiente ambiente(&w);
        QTimer::singleShot(300, &ambiente, [&ambiente] {
            Captura(&ambiente, QStringLiteral("ambiente"));
            CapturaModal("TpFrmConfigTelemedicina", QStringLiteral("config_telemedicina"));
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F11, Qt::ShiftModifier);
            QCoreApplication::sendEvent(&ambiente, &tecla);
            ambiente.reject();
        });
        pControladorConfiguracao->ConfiguraAmbiente();
    }
    {
        // The companion refuses the file: its message, then the home state.
        TCompanheiroFalso companheiro({{{QByteArray("NOK;;Falhou;\r\n")}}});
        TProgramaTeste j([&](TProgramaTeste& f) {
            PreparaExameImportado(f, companheiro.Porta(), arquivo);
            InstalaApresentadorMensagem();
            CapturaModal("QMessageBox", QStringLiteral("importacao_recusada"));
        });
        Captura(j.janela, QStringLiteral("inicio_apos_recusa"));
    }
    return 0;
}
