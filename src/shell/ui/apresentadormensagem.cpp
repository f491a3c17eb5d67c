#include "shell/ui/apresentadormensagem.h"

#include <QMessageBox>

int MostraCaixaMensagem(const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes)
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
    if (botoes & BotaoOk)
        b |= QMessageBox::Ok;
    if (botoes & BotaoCancelar)
        b |= QMessageBox::Cancel;
    if (botoes & BotaoSim)
        b |= QMessageBox::Yes;
    if (botoes & BotaoNao)
        b |= QMessageBox::No;
    caixa.setStandardButtons(b);
    switch (caixa.exec()) {
    case QMessageBox::Cancel: return BotaoCancelar;
    case QMessageBox::Yes: return BotaoSim;
    case QMessageBox::No: return BotaoNao;
    default: return BotaoOk;
    }
}

void InstalaApresentadorMensagem() { AjustaApresentadorMensagem(MostraCaixaMensagem); }
