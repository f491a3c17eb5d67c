#pragma once
// Acts on a window that a modal loop opens under the test: every few
// milliseconds, while this lives, the next step runs on the window that
// 'janela' answers, when that window is shown; with 'repete' the last step
// answers every later showing too (closing a dialog each time it opens).
// Header only: the tests that use it link the window libraries.
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <functional>

class TRoteiroJanela {
public:
    using TPasso = std::function<void(QWidget&)>;

    TRoteiroJanela(std::function<QWidget*()> janela, QList<TPasso> passos, bool repete = false)
        : m_janela(std::move(janela)), m_passos(std::move(passos)), m_repete(repete)
    {
        QObject::connect(&m_relogio, &QTimer::timeout, [this] {
            QWidget* w = m_janela();
            if (!w || !w->isVisible() || m_passos.isEmpty())
                return;
            if (m_repete && m_passos.size() == 1)
                m_passos.first()(*w);
            else
                m_passos.takeFirst()(*w);
            ++m_execucoes;
        });
        m_relogio.start(5);
    }
    TRoteiroJanela(const TRoteiroJanela&) = delete;
    TRoteiroJanela& operator=(const TRoteiroJanela&) = delete;

    // Every step ran (never with 'repete').
    bool Concluido() const { return m_passos.isEmpty(); }
    // How many steps ran.
    int Execucoes() const { return m_execucoes; }

private:
    std::function<QWidget*()> m_janela;
    QList<TPasso> m_passos;
    bool m_repete = false;
    QTimer m_relogio;
    int m_execucoes = 0;
};

// The application's modal dialog when it is of class T.
template <class T>
std::function<QWidget*()> DialogoModal()
{
    return [] { return qobject_cast<T*>(QApplication::activeModalWidget()); };
}

// Rejects every modal dialog of class T that opens while it lives.
template <class T>
class TFechaDialogo : public TRoteiroJanela {
public:
    TFechaDialogo()
        : TRoteiroJanela(DialogoModal<T>(), {[](QWidget& w) { static_cast<QDialog&>(w).reject(); }}, true)
    {
    }
};
