// Pictures of the report windows for a look under a real X server (not a
// test): the options dialog for a MAPA, an MRPA and an ITB exam, the
// preview of a full MAPA report and the designer login, written as PNG
// files into the folder given.
#include "ambienterelatorio.h"
#include "platform/report/designer.h"
#include "platform/report/visualizador.h"
#include "reports/ui/frmconfiguracoesrelatorio.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

void Espera(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

void Captura(QWidget& w, const QString& arquivo)
{
    w.show();
    Espera(300);
    w.grab().save(arquivo);
    w.hide();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(pasta);
    TAmbienteRelatorio amb;
    pControladorExame->IARAPermitido = true;
    amb.Config()->AjustaImprimeIARAMAPA(true);

    const std::pair<int, const char*> tipos[] = {{0, "opcoes-mapa.png"}, {1, "opcoes-mrpa.png"}, {2, "opcoes-itb.png"}};
    for (const auto& [tipo, arquivo] : tipos) {
        if (tipo == 2)
            amb.AbreITB();
        else
            amb.AbreMRPA(tipo, 48);
        TpFrmConfiguracoesRelatorio dialogo;
        pControladorRelatorio->AjustaOpcoesRelatorio();
        dialogo.MostraTela();
        Captura(dialogo, pasta + u'/' + QString::fromLatin1(arquivo));
    }

    amb.AbreMRPA(0, 576);
    pControladorRelatorio->AjustaOpcoesRelatorio();
    TJanelaVisualizacao* previa = nullptr;
    TJanelasRelatorio janelas;
    janelas.Visualiza = [&](const TRelatorio& r, const TPadroesExportacao&) { previa = MostraRelatorio(r); };
    pControladorRelatorio->AjustaJanelas(janelas);
    pControladorRelatorio->Visualiza(false);
    if (previa) {
        previa->resize(1000, 1000);
        previa->MostraPagina(0);
        Captura(*previa, pasta + QStringLiteral("/previa-pagina1.png"));
        previa->MostraPagina(1);
        Captura(*previa, pasta + QStringLiteral("/previa-pagina2.png"));
        delete previa;
    }

    TDialogoAcessoDesigner login(QStringLiteral("Admin Relat"));
    Captura(login, pasta + QStringLiteral("/designer-login.png"));
    return 0;
}
