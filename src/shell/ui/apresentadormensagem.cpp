/*
 * Turns a message request into a modal QMessageBox and its outcome back into the caller's terms.
 * The bits of 'botoes' become standard buttons with Portuguese captions, exec() blocks until one
 * is chosen, and the choice returns as the matching Botao value. The rest of the program reaches
 * it through the presenter set by InstalaApresentadorMensagem.
 */
#include "shell/ui/apresentadormensagem.h"

#include "platform/ui/donojanela.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <utility>

int MostraCaixaMensagem(const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes, int padrao)
{
    QMessageBox caixa(JanelaDona());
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
    // The program speaks Portuguese whatever Qt translations the machine has.
    const std::pair<QMessageBox::StandardButton, const char*> textos[] = {
        {QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "&Cancelar"}, {QMessageBox::Yes, "&Sim"},
        {QMessageBox::No, "&Não"}};
    // button() answers null for a button the box was not given, so just the buttons on show are
    // renamed.
    for (const auto& [botao, rotulo] : textos)
        if (QAbstractButton* w = caixa.button(botao))
            w->setText(QString::fromUtf8(rotulo));
    const std::pair<int, QMessageBox::StandardButton> padroes[] = {
        {BotaoOk, QMessageBox::Ok}, {BotaoCancelar, QMessageBox::Cancel}, {BotaoSim, QMessageBox::Yes},
        {BotaoNao, QMessageBox::No}};
    // A 'padrao' of 0, or one naming a button not on show, matches nothing here and QMessageBox
    // picks the default itself.
    for (const auto& [nosso, botao] : padroes)
        if (padrao == nosso && caixa.button(botao))
            caixa.setDefaultButton(botao);
    // Escape counts as a choice too: with BotaoSim | BotaoNao, QMessageBox takes No as its escape
    // button, so the caller gets BotaoNao.
    switch (caixa.exec()) {
    case QMessageBox::Cancel: return BotaoCancelar;
    case QMessageBox::Yes: return BotaoSim;
    case QMessageBox::No: return BotaoNao;
    default: return BotaoOk;
    }
}

void InstalaApresentadorMensagem() { AjustaApresentadorMensagem(MostraCaixaMensagem); }
