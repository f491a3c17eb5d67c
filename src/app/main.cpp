#include "controladoresconfiguracao.h"
#include "datamodule.h"
#include "exclusaoexames.h"
#include "janelasconfiguracao.h"
#include "mensagens.h"
#include "solvira.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

namespace {
int MostraCaixa(const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes)
{
    QMessageBox caixa;
    caixa.setWindowTitle(titulo);
    caixa.setText(texto);
    switch (icone) {
    case TIconeMensagem::Informacao: caixa.setIcon(QMessageBox::Information); break;
    case TIconeMensagem::Exclamacao: caixa.setIcon(QMessageBox::Warning); break;
    case TIconeMensagem::Erro: caixa.setIcon(QMessageBox::Critical); break;
    case TIconeMensagem::Pergunta: caixa.setIcon(QMessageBox::Question); break;
    case TIconeMensagem::Nenhum: break;
    }
    QMessageBox::StandardButtons b;
    if (botoes & BotaoOk) b |= QMessageBox::Ok;
    if (botoes & BotaoCancelar) b |= QMessageBox::Cancel;
    if (botoes & BotaoSim) b |= QMessageBox::Yes;
    if (botoes & BotaoNao) b |= QMessageBox::No;
    caixa.setStandardButtons(b);
    switch (caixa.exec()) {
    case QMessageBox::Cancel: return BotaoCancelar;
    case QMessageBox::Yes: return BotaoSim;
    case QMessageBox::No: return BotaoNao;
    default: return BotaoOk;
    }
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app.setApplicationName(QStringLiteral("Pressoria"));
    app.setApplicationVersion(QStringLiteral(PRESSORIA_VERSAO));
    AjustaApresentadorMensagem(MostraCaixa);

    RegistraExclusaoDeExames();
    RegistraControladoresConfiguracao();
    RegistraJanelasConfiguracao();
    TpDataModule dataModule;
    TSolvira contexto;
    if (!contexto.ConectaBaseDeDados())
        return 1;
    if (!contexto.Inicializa()) {
        contexto.DesconectaBaseDeDados();
        return 1;
    }
    MostraMensagem(QStringLiteral("Conectado à base de dados %1 como %2.")
                       .arg(contexto.PegaBancoConexao(), contexto.PegaNomeUsuarioLogado()),
                   QStringLiteral("Pressoria"), TIconeMensagem::Informacao);
    contexto.DesconectaBaseDeDados();
    return 0;
}
