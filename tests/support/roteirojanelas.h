#pragma once
// Dialogs the code under test would run modally, run by the test instead:
// the test's factory (or display function) hands its window to Executa in
// place of exec(), which shows it, runs the test's next steps on it until
// it closes, and answers how it closed. No modal loop and no timer waiting
// for the window to appear. Needs Qt Widgets (the test links a ui library).
#include <QDialog>
#include <QList>
#include <QTest>
#include <functional>

class TRoteiroJanelas {
public:
    using TPasso = std::function<void(QDialog& janela)>;

    explicit TRoteiroJanelas(QList<TPasso> passos) : m_passos(std::move(passos)) {}

    // True when the window was accepted. A window still open once the steps
    // are over is cancelled and counted (a modal one would wait forever).
    bool Executa(QDialog& janela)
    {
        janela.setResult(QDialog::Rejected);
        janela.show();
        if (!QTest::qWaitForWindowExposed(&janela))
            ++m_falhas;
        while (janela.isVisible() && !m_passos.isEmpty())
            m_passos.takeFirst()(janela);
        if (janela.isVisible()) {
            ++m_falhas;
            janela.reject();
        }
        ++m_execucoes;
        return janela.result() == QDialog::Accepted;
    }

    // Every step ran and no window was left open without one.
    bool Concluido() const { return m_passos.isEmpty() && m_falhas == 0; }
    // How many times a window was run.
    int Execucoes() const { return m_execucoes; }

private:
    QList<TPasso> m_passos;
    int m_falhas = 0;
    int m_execucoes = 0;
};
