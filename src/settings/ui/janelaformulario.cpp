#include "settings/ui/janelaformulario.h"

#include "platform/mensagens.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QShowEvent>

namespace {
void MostraErro(const std::exception& e)
{
    MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Erro"), TIconeMensagem::Erro);
}
} // namespace

void TJanelaFormulario::Trata(const std::function<void()>& handler)
{
    Le();
    try {
        handler();
    } catch (const std::exception& e) {
        MostraErro(e);
    }
    Mostra();
}

void TJanelaFormulario::TrataOk(const std::function<bool()>& handler)
{
    Le();
    try {
        if (handler())
            accept();
    } catch (const std::exception& e) {
        MostraErro(e);
    }
}

void TJanelaFormulario::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        Trata([this] { AoMostrar(); });
}

void TJanelaFormulario::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(evento);
}

void TJanelaFormulario::Liga(QAbstractButton* botao, std::function<void()> handler)
{
    connect(botao, &QAbstractButton::clicked, this, [this, handler] { Trata(handler); });
}

void TJanelaFormulario::Liga(QComboBox* lista, std::function<void(int)> handler)
{
    connect(lista, &QComboBox::currentIndexChanged, this, [this, handler](int i) { Trata([&handler, i] { handler(i); }); });
}
