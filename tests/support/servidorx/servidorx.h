#pragma once
// An X server of the test's own, for what only a real server shows: whether
// a window is painted, and where real mouse and keyboard input goes. It is
// an Xvfb without a window manager; the server picks a free display
// (-displayfd) and is stopped by its own PID. Windows are the mapped
// top-level windows (without a window manager, the program's own);
// pictures are the screen as the server holds it (GetImage of the root
// window), never a render of the program's; input goes through the XTest
// extension, as a user's mouse and keyboard.
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <optional>

struct _XDisplay;

class TServidorX {
public:
    explicit TServidorX(QSize tela = QSize(1366, 768));
    ~TServidorX();
    TServidorX(const TServidorX&) = delete;
    TServidorX& operator=(const TServidorX&) = delete;

    // False when the server did not start (Erro() says why).
    bool Ativo() const { return m_display != nullptr; }
    QString Erro() const { return m_erro; }
    // ":N".
    QString Display() const { return m_nome; }
    // 'base' with DISPLAY set to this server and the xcb platform, for a
    // program that is to show here.
    QProcessEnvironment Ambiente(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

    struct TJanela {
        unsigned long id = 0;
        QString titulo;
        QRect retangulo; // on the screen
        bool sobreposta = false; // override-redirect (menus, pop-ups, drop-downs)
    };
    // The mapped top-level windows, from the bottom of the stack to its top.
    QList<TJanela> Janelas() const;
    // The first mapped top-level window that 'criterio' accepts, waited for
    // until 'prazoMs'.
    std::optional<TJanela> EsperaJanela(const std::function<bool(const TJanela&)>& criterio,
                                        int prazoMs = 60000) const;
    std::optional<TJanela> EsperaJanela(const QRegularExpression& titulo, int prazoMs = 60000) const;
    // Waits until no mapped top-level window is accepted by 'criterio'.
    bool EsperaSumir(const std::function<bool(const TJanela&)>& criterio, int prazoMs = 20000) const;
    // Waits until keys go to 'janela' (the input focus is on it or inside
    // it, or follows the pointer and the pointer is over it): keys sent
    // before would go elsewhere.
    bool EsperaFoco(const TJanela& janela, int prazoMs = 20000) const;
    // Waits until the screen shows 'janela' painted (see TLeituraPintura).
    bool EsperaPintura(const TJanela& janela, int prazoMs = 20000) const;

    // The screen's pixels in 'area'.
    QImage Captura(const QRect& area) const;

    // The pointer moved to 'ponto' (screen coordinates) in one step.
    void Move(QPoint ponto) const;
    // A click of button 1 (left), 2 (middle) or 3 (right) where the pointer is.
    void Clica(int botao) const;
    // The pointer moved to 'ponto' and a click there, sent to the server
    // together: the click goes to the window that was under 'ponto' when
    // the pointer arrived, whatever the program does about the move.
    void MoveEClica(QPoint ponto, int botao) const;
    // A key by its X name ("Return", "Tab", "n"), with modifiers held while
    // it is pressed ("alt+n", "ctrl+s").
    void Tecla(const QString& combinacao) const;
    // Every character of 'texto' typed (letters without accents, digits).
    void Digita(const QString& texto) const;

private:
    void Sincroniza() const;

    QProcess m_xvfb;
    _XDisplay* m_display = nullptr;
    QString m_nome;
    QString m_erro;
};

// How a picture of a window reads: a window never painted is one colour
// (black under Xvfb); text on a background gives pixels far from the
// background's colour.
struct TLeituraPintura {
    int cores = 0;
    // Share of pixels whose lightness is at least 100 away from the most
    // common colour's (strokes of text, edges, pictures).
    double contraste = 0;
    bool Pintada() const { return cores > 2 && contraste > 0.004; }
    QString Descricao() const;
};
TLeituraPintura LePintura(const QImage& imagem);
