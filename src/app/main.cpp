// Pressoria: one instance per user, start checks, splash, the program
// assembled, then the event loop until the main window closes.
#include "app/aplicacao.h"
#include "app/programa.h"
#include "platform/mensagens.h"
#include "platform/pastas.h"
#include "platform/sinaistermino.h"
#include "reports/acessodesigner.h"
#include "settings/controladorlogin.h"
#include "shell/inicio.h"
#include "shell/instanciaunica.h"
#include "shell/ui/apresentadormensagem.h"
#include "shell/ui/frmprincipal.h"
#include "shell/ui/frmsplash.h"
#include "store/db/motor.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>

#include <unistd.h>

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
    // Before any thread starts: every thread inherits the block.
    TSinaisTermino::Bloqueia();
    TAplicacao app(argc, argv);
    TSinaisTermino sinais;
    db::UsaConfiguracaoDoMotor(pastas::PastaPrograma());
    PreparaAplicacao(app);
    InstalaApresentadorMensagem();
    std::unique_ptr<TPrograma> programa;
    QObject::connect(&sinais, &TSinaisTermino::Recebido, [&programa](int s) {
        if (programa)
            programa->EncerraPorSinal(s);
        // Nothing is open yet.
        ::_exit(0);
    });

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

        programa = MontaPrograma();
        TpFrmPrincipal& janela = programa->Janela();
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
        QTimer::singleShot(0, &janela, [&programa] { programa->Inicia(); });
        app.exec();
        programa.reset();
    } catch (const std::exception& e) {
        MostraExcecao(e);
    }
    return 0;
}
