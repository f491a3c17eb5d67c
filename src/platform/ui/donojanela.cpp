#include "platform/ui/donojanela.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> g_principal;
}

void AjustaJanelaPrincipalDona(QWidget* janela) { g_principal = janela; }

QWidget* JanelaDona()
{
    // The modal stack does not depend on which program has the keyboard.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (g_principal)
        return g_principal->window();
    return QApplication::activeWindow();
}
