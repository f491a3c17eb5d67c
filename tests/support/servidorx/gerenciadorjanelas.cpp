/*
 * Starts openbox on a test's X server and reads and steers its windows over a separate Xlib
 * connection. The constructor waits until the manager has announced itself and only then sets
 * m_display, which the other methods check before doing anything. Queries read window properties
 * afresh at each call, and EsperaCliente polls them; requests go out as client messages to the
 * root window and are not waited for, so a test has to look again to see their effect.
 */
#include "gerenciadorjanelas.h"

#include <QElapsedTimer>
#include <QThread>
#include <csignal>

// After Qt's headers: Xlib defines names (Bool, None, Status) Qt uses too.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "titulox.h"

namespace {
constexpr int kPrazoMs = 20000;

// A property of 32-bit items (windows, cardinals, atoms).
QList<unsigned long> Propriedade(Display* d, Window w, const char* nome, Atom tipo)
{
    QList<unsigned long> r;
    Atom real = 0;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* dados = nullptr;
    // The length is counted in 32-bit units, so at most 4096 items are read. A missing property
    // leaves 'dados' null and the list empty, the same answer as for a window that has gone.
    if (XGetWindowProperty(d, w, XInternAtom(d, nome, False), 0, 4096, False, tipo, &real, &formato, &n, &resto,
                           &dados) == Success &&
        dados) {
        // Xlib hands over 32-bit items as an array of unsigned long, which takes 8 bytes each on
        // 64-bit Linux; reading them as 32-bit integers would give wrong values.
        if (formato == 32)
            for (unsigned long i = 0; i < n; ++i)
                r.append(reinterpret_cast<unsigned long*>(dados)[i]);
        XFree(dados);
    }
    return r;
}


// Follows the EWMH form for requests: the message names window 'w' but is sent to the root, with
// the two substructure masks, because that is where the window manager listens.
void Mensagem(Display* d, Window w, const char* tipo, const QList<long>& dados)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, tipo, False);
    e.xclient.format = 32;
    // A client message of this format holds five longs. Those not given stay zero, as the event
    // was cleared above.
    for (int i = 0; i < dados.size() && i < 5; ++i)
        e.xclient.data.l[i] = dados[i];
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // No reply is read here, so without the flush the request could stay in Xlib's buffer.
    XFlush(d);
}
} // namespace

TGerenciadorJanelas::TGerenciadorJanelas(const TServidorX& x)
{
    // Its own settings and cache folders: the machine's configuration as
    // installed, nothing of the user's.
    QProcessEnvironment e = x.Ambiente();
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), m_pasta.filePath(QStringLiteral("config")));
    e.insert(QStringLiteral("XDG_CACHE_HOME"), m_pasta.filePath(QStringLiteral("cache")));
    e.insert(QStringLiteral("HOME"), m_pasta.path());
    m_openbox.setProcessEnvironment(e);
    m_openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_openbox.waitForStarted(kPrazoMs)) {
        m_erro = QStringLiteral("openbox não iniciou: ") + m_openbox.errorString();
        return;
    }
    Display* d = XOpenDisplay(x.Display().toLatin1().constData());
    if (!d) {
        m_erro = QStringLiteral("sem conexão com ") + x.Display();
        return;
    }
    // Managing once it has published its check window.
    QElapsedTimer t;
    t.start();
    // The property appears on the root window once a manager has taken over. Openbox may also exit
    // instead, so its state is checked in each round rather than waiting out the full deadline.
    while (Propriedade(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).isEmpty()) {
        if (t.elapsed() > kPrazoMs || m_openbox.state() != QProcess::Running) {
            m_erro = QStringLiteral("openbox não passou a gerenciar as janelas");
            XCloseDisplay(d);
            return;
        }
        QThread::msleep(20);
    }
    // Assigned last, so Ativo() is true only after the whole start succeeded; the early returns
    // leave it null with m_erro filled.
    m_display = d;
}

TGerenciadorJanelas::~TGerenciadorJanelas()
{
    if (m_display)
        XCloseDisplay(m_display);
    // SIGTERM goes to this process id alone, so another openbox on the machine is untouched. If it
    // has not ended in five seconds it is killed, and the last wait collects it.
    if (m_openbox.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_openbox.processId()), SIGTERM);
        if (!m_openbox.waitForFinished(5000))
            m_openbox.kill();
        m_openbox.waitForFinished(5000);
    }
}

std::optional<TGerenciadorJanelas::TCliente> TGerenciadorJanelas::Cliente(unsigned long id) const
{
    Display* d = m_display;
    XWindowAttributes a;
    // A window may close at any moment, and the call then fails. This relies on the error handler
    // that TServidorX installs for the whole process; Xlib's default one would exit the test.
    if (!d || !XGetWindowAttributes(d, id, &a))
        return std::nullopt;
    TCliente c;
    c.id = id;
    c.titulo = TituloJanelaX(d, id);
    int x = 0, y = 0;
    Window filho = 0;
    // The attributes give a position relative to the parent, which is the frame once the manager
    // has put one round the window. Translating the window's own origin gives its place on the
    // screen.
    XTranslateCoordinates(d, id, DefaultRootWindow(d), 0, 0, &x, &y, &filho);
    c.interior = QRect(x, y, a.width, a.height);
    const QList<unsigned long> m = Propriedade(d, id, "_NET_FRAME_EXTENTS", XA_CARDINAL); // left right top bottom
    // With extents 4, 4, 30, 4 an interior of 800x600 at (104,130) gives a frame of 808x634 at
    // (100,100). Without published extents the frame equals the interior.
    c.moldura = m.size() == 4 ? c.interior.adjusted(-int(m[0]), -int(m[2]), int(m[1]), int(m[3])) : c.interior;
    Window dono = 0;
    if (XGetTransientForHint(d, id, &dono))
        c.dono = dono;
    const QList<unsigned long> estado = Propriedade(d, id, "_NET_WM_STATE", XA_ATOM);
    // Each direction has its own state; a window stretched in only one of them does not count as
    // maximised.
    c.maximizada = estado.contains(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False)) &&
                   estado.contains(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    return c;
}

QList<TGerenciadorJanelas::TCliente> TGerenciadorJanelas::Clientes() const
{
    QList<TCliente> r;
    if (!m_display)
        return r;
    // A window that closes after the list was read is left out, so the result can be shorter than
    // the list.
    for (unsigned long id : Propriedade(m_display, DefaultRootWindow(m_display), "_NET_CLIENT_LIST_STACKING",
                                        XA_WINDOW))
        if (const auto c = Cliente(id))
            r.append(*c);
    return r;
}

std::optional<TGerenciadorJanelas::TCliente>
TGerenciadorJanelas::EsperaCliente(const std::function<bool(const TCliente&)>& criterio, int prazoMs) const
{
    QElapsedTimer t;
    t.start();
    // The test comes after the body, so the windows are looked at once even with a deadline of
    // zero.
    do {
        for (const TCliente& c : Clientes())
            if (criterio(c))
                return c;
        QThread::msleep(20);
    } while (t.elapsed() < prazoMs);
    return std::nullopt;
}

unsigned long TGerenciadorJanelas::Ativa() const
{
    if (!m_display)
        return 0;
    const QList<unsigned long> a =
        Propriedade(m_display, DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return a.isEmpty() ? 0 : a.first();
}

unsigned long TGerenciadorJanelas::ComFoco() const
{
    if (!m_display)
        return 0;
    Window foco = 0;
    int volta = 0;
    XGetInputFocus(m_display, &foco, &volta);
    // The focus may sit on a window inside a client: up to the client.
    QList<unsigned long> clientes;
    for (const TCliente& c : Clientes())
        clientes.append(c.id);
    while (foco && foco != PointerRoot && !clientes.contains(foco)) {
        Window raiz = 0, pai = 0;
        Window* filhos = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(m_display, foco, &raiz, &pai, &filhos, &n))
            return 0;
        if (filhos)
            XFree(filhos);
        // A parent equal to the root means the climb passed the top without meeting a client, and
        // the answer becomes 0. PointerRoot is a special value and not a window, so it ends the
        // loop and also answers 0.
        foco = pai == raiz ? 0 : pai;
    }
    return foco == PointerRoot ? 0 : foco;
}

void TGerenciadorJanelas::Ativa(unsigned long id) const
{
    // The 2 presents the request as coming from a pager, that is, as a direct user action. The
    // last 0 says the sender has no active window of its own.
    if (m_display)
        Mensagem(m_display, id, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

void TGerenciadorJanelas::Restaura(unsigned long id) const
{
    if (!m_display)
        return;
    // The leading 0 asks for removal of the state. One message carries both directions, so the
    // window leaves them together; the final 2 again marks a pager as the source.
    Mensagem(m_display, id, "_NET_WM_STATE",
             {0, long(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
              long(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2});
}
