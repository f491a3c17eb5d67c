#pragma once
// The modal windows a program runs with exec(), driven by a test: each new
// modal window is handed to the next step queued; one that no step waits
// for is noted and closed, so a test never hangs on a window it did not
// expect.
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QEvent>
#include <functional>

class TJanelasModais : public QObject {
public:
    using TPasso = std::function<void(QWidget& janela)>;

    TJanelasModais() { qApp->installEventFilter(this); }
    ~TJanelasModais() override { qApp->removeEventFilter(this); }

    // The next modal window to open goes to 'passo'.
    void Espera(TPasso passo) { m_passos.append(std::move(passo)); }
    // Every step ran.
    bool Concluido() const { return m_passos.isEmpty(); }
    // Titles of the modal windows seen, in order; of those no step waited for.
    const QStringList& Vistas() const { return m_vistas; }
    const QStringList& Inesperadas() const { return m_inesperadas; }
    void Limpa()
    {
        m_vistas.clear();
        m_inesperadas.clear();
    }

    static QString Titulo(const QWidget& w)
    {
        return w.windowTitle().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.windowTitle();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
            auto* w = static_cast<QWidget*>(objeto);
            if (w->isWindow() && w->isModal())
                Trata(w);
        }
        return false;
    }

private:
    void Trata(QWidget* w)
    {
        m_vistas << Titulo(*w);
        QPointer<QWidget> alvo(w);
        // Run from the window's own event loop, once exec() has entered it.
        if (!m_passos.isEmpty()) {
            TPasso passo = m_passos.takeFirst();
            // A step that failed half-way leaves its window open: closed here
            // (and noted), so the test goes on to report the failure.
            QMetaObject::invokeMethod(
                this,
                [this, alvo, passo] {
                    if (alvo && alvo->isVisible())
                        passo(*alvo);
                    if (alvo && alvo->isVisible()) {
                        m_inesperadas << Titulo(*alvo) + QStringLiteral(" (deixada aberta)");
                        Fecha(alvo);
                    }
                },
                Qt::QueuedConnection);
            return;
        }
        m_inesperadas << Titulo(*w);
        QMetaObject::invokeMethod(this, [alvo] { Fecha(alvo); }, Qt::QueuedConnection);
    }

    static void Fecha(const QPointer<QWidget>& alvo)
    {
        if (auto* d = qobject_cast<QDialog*>(alvo.data()))
            d->reject();
        else if (alvo)
            alvo->close();
    }

    QList<TPasso> m_passos;
    QStringList m_vistas;
    QStringList m_inesperadas;
};
