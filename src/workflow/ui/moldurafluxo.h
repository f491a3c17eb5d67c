#pragma once
// What the workflow's page widgets need of the main window while they are
// built: their controls known by name (so the screen states reach them) and
// buttons whose click runs the action wired to their name. The main window
// implements it; tests may give a frame of their own.
#include <QString>
#include <functional>

class QPushButton;
class QWidget;

class TMolduraFluxo {
public:
    virtual ~TMolduraFluxo() = default;
    virtual void RegistraControle(const char* nome, QWidget* w) = 0;
    // A button that runs the action wired to its name ('acionavel'); until
    // one is wired it stays disabled.
    virtual QPushButton* CriaBotao(QWidget* pai, const char* nome, const QString& legenda, bool acionavel) = 0;
    virtual void LigaAcao(const char* nome, std::function<void()> acao) = 0;
    virtual QWidget* Widget(const QString& nome) const = 0;
};
