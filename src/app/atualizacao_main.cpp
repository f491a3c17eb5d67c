// PressoriaUpdate: brings an existing Pressoria database to the current
// schema. It shares only the database, the connection file and the phrase
// library files with Pressoria.
#include "platform/traducoes.h"
#include "update_tool/ui/frmatualizacao.h"
#include "platform/mensagens.h"
#include "platform/pastas.h"
#include "platform/sinaistermino.h"
#include "store/db/motor.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

namespace {
int CaixaDeMensagem(const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes, int)
{
    static const QMap<TIconeMensagem, QMessageBox::Icon> kIcones = {
        {TIconeMensagem::Nenhum, QMessageBox::NoIcon},           {TIconeMensagem::Informacao, QMessageBox::Information},
        {TIconeMensagem::Exclamacao, QMessageBox::Warning},      {TIconeMensagem::Erro, QMessageBox::Critical},
        {TIconeMensagem::Pergunta, QMessageBox::Question}};
    // The tool asks nothing: every box it shows has the one button.
    QMessageBox caixa(kIcones.value(icone), titulo, texto, QMessageBox::Ok);
    caixa.exec();
    return botoes & BotaoOk ? int(BotaoOk) : botoes;
}
}

int main(int argc, char** argv)
{
    // Before any thread starts (the engine's): every thread inherits the block.
    TSinaisTermino::Bloqueia();
    QApplication app(argc, argv);
    // SIGTERM, SIGINT and SIGHUP end the tool as they end Pressoria. A run
    // holds the main thread: it stops at its next log line, what it had not
    // committed rolled back and its log saved.
    TSinaisTermino sinais;
    QObject::connect(&sinais, &TSinaisTermino::Recebido, [](int sinal) {
        if (!atualizador::pFrmPrincipal)
            db::EncerraPorSinal(TAtualizacao::LinhaEncerramento(sinal), nullptr);
        TAtualizacao& a = atualizador::pFrmPrincipal->Atualizacao();
        db::EncerraPorSinal(a.InterrompePorSinal(sinal), &a.Conexao());
    });
    // Before anything opens the database.
    db::UsaConfiguracaoDoMotor(pastas::PastaPrograma());
    traducoes::InstalaPortugues(app);
    app.setApplicationName(QStringLiteral("Pressoria UPDATE"));
    app.setApplicationVersion(QStringLiteral(PRESSORIA_VERSAO));
    AjustaApresentadorMensagem(CaixaDeMensagem);

    bool automatico = false;
    QString erro;
    if (!LeLinhaDeComando(QCoreApplication::arguments(), automatico, erro)) {
        MostraMensagem(erro, app.applicationName(), TIconeMensagem::Erro);
        return 1;
    }
    atualizador::TpFrmPrincipal janela(automatico);
    atualizador::pFrmPrincipal = &janela;
    janela.AposCadaLinha = [&sinais] { sinais.Confere(); };
    janela.show();
    return app.exec();
}
