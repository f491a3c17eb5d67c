/*
 * Runs a private Xvfb screen for a test, finds the windows on it, sends them mouse and keyboard
 * input through XTest, and judges from screenshots whether something was painted. The constructor
 * starts the server, learns its display number and opens m_display; if a step fails, m_erro tells
 * why and m_display stays null, which the queries and input methods treat as nothing to do. The
 * waiting methods poll the same queries until a deadline. Input methods end in Sincroniza, so the
 * server has processed the events when they return.
 */
#include "servidorx.h"

#include "processofilho.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <QVector>
#include <algorithm>
#include <csignal>

// After Qt's headers: Xlib defines names (Bool, None, Status) Qt uses too.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "titulox.h"

namespace {
constexpr int kPrazoServidorMs = 20000;


// A window may go between the listing of the windows and the reading of
// one of them (more so on a busy machine): that call then fails and the
// window is passed over. Xlib's own handler would end the test right there,
// its children left running.
int IgnoraErro(Display*, XErrorEvent*) { return 0; }

// Weighted brightness in integers from 0 (black) to 255 (white). The weights add up to 1000, so a
// grey keeps its own level: 200 in each channel gives 200.
int Luz(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }
} // namespace

QString TituloJanelaX(Display* d, Window w)
{
    const Atom nome = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom tipo = 0;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* dados = nullptr;
    QString r;
    // The length is in 32-bit units, so up to 4096 bytes of title are read. Xlib allocates the
    // data, and it must be released with XFree.
    if (XGetWindowProperty(d, w, nome, 0, 1024, False, utf8, &tipo, &formato, &n, &resto, &dados) == Success &&
        dados) {
        r = QString::fromUtf8(reinterpret_cast<const char*>(dados), int(n));
        XFree(dados);
        return r;
    }
    // Older programs name their windows in WM_NAME only.
    char* antigo = nullptr;
    if (XFetchName(d, w, &antigo) && antigo) {
        r = QString::fromLatin1(antigo);
        XFree(antigo);
    }
    return r;
}

TServidorX::TServidorX(QSize tela)
{
    // The server writes its display number on its standard output.
    PrendeAoTeste(m_xvfb);
    // With -displayfd the server picks a free display number itself, so tests running side by side
    // do not compete for one. The depth of 24 bits is what Captura relies on to take the colours
    // apart.
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"),
                                          QStringLiteral("%1x%2x24").arg(tela.width()).arg(tela.height()),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted(kPrazoServidorMs)) {
        m_erro = QStringLiteral("Xvfb não iniciou: ") + m_xvfb.errorString();
        return;
    }
    // Waits for the line break because output can arrive in pieces: without it, the "1" of "12"
    // could be taken for the whole number.
    const QByteArray saida =
        LeSaidaAte(m_xvfb, [](const QByteArray& s) { return s.contains('\n'); }, kPrazoServidorMs);
    if (!saida.contains('\n')) {
        m_erro = QStringLiteral("Xvfb não disse seu display: ") + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
        return;
    }
    // An output of "99" and a line break becomes ":99".
    m_nome = u':' + QString::fromLatin1(saida.trimmed());
    // The handler belongs to the whole process, not to one connection, so it also covers other
    // Xlib connections the test opens. It is set before connecting, so that the first requests are
    // already covered.
    XSetErrorHandler(IgnoraErro);
    m_display = XOpenDisplay(m_nome.toLatin1().constData());
    if (!m_display) {
        m_erro = QStringLiteral("sem conexão com ") + m_nome;
        return;
    }
    int evento = 0, erro = 0, maior = 0, menor = 0;
    // Mouse and keyboard input depend on this extension. Without it the connection is given up,
    // and the object behaves as if the server had not started.
    if (!XTestQueryExtension(m_display, &evento, &erro, &maior, &menor)) {
        m_erro = QStringLiteral("o servidor não tem a extensão XTest");
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

TServidorX::~TServidorX()
{
    if (m_display)
        XCloseDisplay(m_display);
    // The process is asked to end by its own id, given five seconds, then killed; the last wait
    // collects it so that no server outlives the test.
    if (m_xvfb.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_xvfb.processId()), SIGTERM);
        if (!m_xvfb.waitForFinished(5000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(5000);
    }
}

QProcessEnvironment TServidorX::Ambiente(QProcessEnvironment base) const
{
    // Points a child program at this server. Qt is told to use X11 and the Wayland variable is
    // removed, or a program started from a Wayland desktop could open its windows there.
    base.insert(QStringLiteral("DISPLAY"), m_nome);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return base;
}

QList<TServidorX::TJanela> TServidorX::Janelas() const
{
    QList<TJanela> r;
    if (!m_display)
        return r;
    Window raiz = 0, pai = 0;
    Window* filhos = nullptr;
    unsigned int n = 0;
    // Only direct children of the root are listed. Under a window manager that frames windows,
    // these are the frames and not the programs' own windows.
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &raiz, &pai, &filhos, &n))
        return r;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        // Passes over windows that are not shown, those that only take input and have nothing to
        // display, and those that closed after the listing.
        if (!XGetWindowAttributes(m_display, filhos[i], &a) || a.map_state != IsViewable || a.c_class != InputOutput)
            continue;
        // The position needs no translation, since the parent of these windows is the root. The
        // last field marks windows that bypass the window manager, as menus and tooltips usually
        // do.
        r.append({filhos[i], TituloJanelaX(m_display, filhos[i]), QRect(a.x, a.y, a.width, a.height),
                  a.override_redirect != 0});
    }
    if (filhos)
        XFree(filhos);
    return r;
}

std::optional<TServidorX::TJanela> TServidorX::EsperaJanela(const std::function<bool(const TJanela&)>& criterio,
                                                              int prazoMs) const
{
    QElapsedTimer t;
    t.start();
    // Looks at least once, whatever the deadline. The first match in the order of the listing is
    // returned, and a window that has already gone can still be in that answer.
    do {
        for (const TJanela& j : Janelas())
            if (criterio(j))
                return j;
        QThread::msleep(100);
    } while (t.elapsed() < prazoMs);
    return std::nullopt;
}

std::optional<TServidorX::TJanela> TServidorX::EsperaJanela(const QRegularExpression& titulo, int prazoMs) const
{
    return EsperaJanela([&titulo](const TJanela& j) { return titulo.match(j.titulo).hasMatch(); }, prazoMs);
}

bool TServidorX::EsperaSumir(const std::function<bool(const TJanela&)>& criterio, int prazoMs) const
{
    QElapsedTimer t;
    t.start();
    do {
        const QList<TJanela> js = Janelas();
        // An empty list satisfies this at once, so to see a window disappear a test first has to
        // have seen it open.
        if (std::none_of(js.begin(), js.end(), criterio))
            return true;
        QThread::msleep(50);
    } while (t.elapsed() < prazoMs);
    return false;
}

bool TServidorX::EsperaFoco(const TJanela& janela, int prazoMs) const
{
    if (!m_display)
        return false;
    const Window raiz = DefaultRootWindow(m_display);
    // Focus often sits on a window nested inside the one asked about, so this climbs from parent
    // to parent until it meets that id or reaches the root. A window that closes during the climb
    // counts as not inside.
    const auto dentro = [&](Window w) {
        while (w != 0 && w != raiz) {
            if (w == janela.id)
                return true;
            Window r = 0, pai = 0;
            Window* filhos = nullptr;
            unsigned int n = 0;
            if (!XQueryTree(m_display, w, &r, &pai, &filhos, &n))
                return false;
            if (filhos)
                XFree(filhos);
            w = pai;
        }
        return false;
    };
    QElapsedTimer t;
    t.start();
    do {
        Window foco = 0;
        int retorno = 0;
        XGetInputFocus(m_display, &foco, &retorno);
        // In this mode the focus follows the pointer and no window id is given. The child of the
        // root under the pointer is taken in its place; it is 0 over the bare background, which
        // 'dentro' refuses.
        if (foco == PointerRoot) {
            Window r = 0, filho = 0;
            int rx = 0, ry = 0, x = 0, y = 0;
            unsigned int mascara = 0;
            XQueryPointer(m_display, raiz, &r, &filho, &rx, &ry, &x, &y, &mascara);
            foco = filho;
        }
        if (dentro(foco))
            return true;
        QThread::msleep(50);
    } while (t.elapsed() < prazoMs);
    return false;
}

bool TServidorX::EsperaPintura(const TJanela& janela, int prazoMs) const
{
    QElapsedTimer t;
    t.start();
    do {
        // Reads the area of the screen the window had when 'janela' was filled in, so a window
        // that has since moved, or another lying on top, affects the result.
        if (LePintura(Captura(janela.retangulo)).Pintada())
            return true;
        QThread::msleep(100);
    } while (t.elapsed() < prazoMs);
    return false;
}

QImage TServidorX::Captura(const QRect& area) const
{
    if (!m_display || area.isEmpty())
        return {};
    // Copies from the root, so the picture shows what is visible on the screen. An area reaching
    // outside the screen makes the call fail, and the caller gets a null image, in which LePintura
    // counts no colours.
    XImage* x = XGetImage(m_display, DefaultRootWindow(m_display), area.x(), area.y(), unsigned(area.width()),
                          unsigned(area.height()), AllPlanes, ZPixmap);
    if (!x)
        return {};
    QImage r(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(r.scanLine(y));
        for (int c = 0; c < area.width(); ++c) {
            const unsigned long p = XGetPixel(x, c, y);
            // The shifts suit a 24-bit pixel with red in the highest byte: 0x336699 gives red 51,
            // green 102 and blue 153.
            linha[c] = qRgb(int((p & x->red_mask) >> 16), int((p & x->green_mask) >> 8), int(p & x->blue_mask));
        }
    }
    XDestroyImage(x);
    return r;
}

void TServidorX::Sincroniza() const
{
    // Waits until the server has handled everything sent so far; the program under test may still
    // be reacting to it. It needs an open display, which the input methods check before calling.
    XSync(m_display, False);
}

void TServidorX::Move(QPoint ponto) const
{
    if (!m_display)
        return;
    // The -1 stands for the screen the pointer is already on; the coordinates are absolute.
    XTestFakeMotionEvent(m_display, -1, ponto.x(), ponto.y(), CurrentTime);
    Sincroniza();
}

void TServidorX::Clica(int botao) const
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, unsigned(botao), True, CurrentTime);
    // The release comes 30 ms after the press, so the button is held for a moment as in a real
    // click.
    XTestFakeButtonEvent(m_display, unsigned(botao), False, 30);
    Sincroniza();
}

void TServidorX::MoveEClica(QPoint ponto, int botao) const
{
    if (!m_display)
        return;
    // Same steps as Move and Clica, but all three events are queued before the single wait at the
    // end.
    XTestFakeMotionEvent(m_display, -1, ponto.x(), ponto.y(), CurrentTime);
    XTestFakeButtonEvent(m_display, unsigned(botao), True, CurrentTime);
    XTestFakeButtonEvent(m_display, unsigned(botao), False, 30);
    Sincroniza();
}

void TServidorX::Tecla(const QString& combinacao) const
{
    if (!m_display)
        return;
    static const QHash<QString, QString> modificadores{{QStringLiteral("alt"), QStringLiteral("Alt_L")},
                                                        {QStringLiteral("ctrl"), QStringLiteral("Control_L")},
                                                        {QStringLiteral("shift"), QStringLiteral("Shift_L")}};
    QVector<KeyCode> teclas;
    for (const QString& parte : combinacao.split(u'+')) {
        const QString nome = modificadores.value(parte.toLower(), parte);
        // Only the modifier names ignore case; other parts must be Xlib key names as written, such
        // as "Return". The keycode stands for the physical key and carries no shift, so "A" alone
        // types a small letter and a capital needs "shift+a".
        teclas << XKeysymToKeycode(m_display, XStringToKeysym(nome.toLatin1().constData()));
    }
    // Keys go down in the written order and come up in reverse: "ctrl+s" presses Control, then S,
    // and releases S before Control, so the modifier is held during the whole stroke.
    for (KeyCode k : teclas)
        XTestFakeKeyEvent(m_display, k, True, CurrentTime);
    for (auto k = teclas.rbegin(); k != teclas.rend(); ++k)
        XTestFakeKeyEvent(m_display, *k, False, 20);
    Sincroniza();
}

void TServidorX::Digita(const QString& texto) const
{
    // Each character is passed as a key name, which fits plain letters and digits because there
    // the two are the same. "Ab1" is sent as "shift+a", "b" and "1".
    for (const QChar c : texto) {
        if (c.isUpper())
            Tecla(QStringLiteral("shift+") + c.toLower());
        else
            Tecla(QString(c));
    }
}

QString TLeituraPintura::Descricao() const
{
    return QStringLiteral("%1 cores, %2% de contraste").arg(cores).arg(contraste * 100, 0, 'f', 2);
}

TLeituraPintura LePintura(const QImage& imagem)
{
    TLeituraPintura r;
    const QImage i = imagem.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> contagem;
    for (int y = 0; y < i.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(i.constScanLine(y));
        // The top byte is masked off because it holds no colour; otherwise equal colours could be
        // counted apart.
        for (int x = 0; x < i.width(); ++x)
            ++contagem[linha[x] & 0xffffff];
    }
    r.cores = int(contagem.size());
    // Leaves before the division below, which would have zero pixels to divide by.
    if (contagem.isEmpty())
        return r;
    QRgb fundo = 0;
    int maior = -1;
    // The most frequent colour is taken as the background. In a tie the first one met wins, and a
    // hash has no fixed order.
    for (auto c = contagem.cbegin(); c != contagem.cend(); ++c)
        if (c.value() > maior) {
            maior = c.value();
            fundo = c.key();
        }
    int longe = 0;
    for (auto c = contagem.cbegin(); c != contagem.cend(); ++c)
        if (std::abs(Luz(c.key()) - Luz(fundo)) >= 100)
            longe += c.value();
    r.contraste = double(longe) / double(i.width() * i.height());
    return r;
}
