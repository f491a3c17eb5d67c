#include "platform/ui/gerenciadorjanelas.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The window named by 'propriedade' on 'janela' (0: none).
Window JanelaDaPropriedade(Display* d, Window janela, Atom propriedade)
{
    Atom tipo = None;
    int formato = 0;
    unsigned long itens = 0, resto = 0;
    unsigned char* dados = nullptr;
    Window r = 0;
    if (XGetWindowProperty(d, janela, propriedade, 0, 1, False, XA_WINDOW, &tipo, &formato, &itens, &resto, &dados) ==
            Success &&
        tipo == XA_WINDOW && formato == 32 && itens == 1)
        r = *reinterpret_cast<Window*>(dados);
    if (dados)
        XFree(dados);
    return r;
}

// A stale check window (its manager gone) must not count, nor end the
// program with an X error.
int IgnoraErro(Display*, XErrorEvent*) { return 0; }

} // namespace

bool HaGerenciadorJanelas()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* d = x11 ? x11->display() : nullptr;
    if (!d)
        return false;
    const Atom verificacao = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const Window raiz = DefaultRootWindow(d);
    const Window w = JanelaDaPropriedade(d, raiz, verificacao);
    if (!w)
        return false;
    XSync(d, False);
    auto* anterior = XSetErrorHandler(IgnoraErro);
    const bool valida = JanelaDaPropriedade(d, w, verificacao) == w;
    XSync(d, False);
    XSetErrorHandler(anterior);
    return valida;
}
