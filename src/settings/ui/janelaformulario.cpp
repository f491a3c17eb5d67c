/*
 * Puts every handler through one cycle, Le, then ExecutaComando, then Mostra, started by a click,
 * a list choice or the first show. Subclasses supply the three virtual methods, and Trata and
 * TrataOk fix their order.
 */
#include "settings/ui/janelaformulario.h"

#include "platform/guarda.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QShowEvent>

void TJanelaFormulario::Trata(const std::function<void()>& handler)
{
    Le();
    ExecutaComando(handler, QStringLiteral("Erro"), TIconeMensagem::Erro);
    Mostra();
}

void TJanelaFormulario::TrataOk(const std::function<bool()>& handler)
{
    Le();
    ExecutaComando(
        [&] {
            // Closing happens inside the guarded call, so a handler that throws or answers false
            // leaves the dialog open with the typed values untouched: Mostra is not called on this
            // path.
            if (handler())
                accept();
        },
        QStringLiteral("Erro"), TIconeMensagem::Erro);
}

void TJanelaFormulario::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; AoMostrar must not start the form over then.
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
