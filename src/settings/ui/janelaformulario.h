#pragma once
// A settings window over a headless form: before each handler the
// controls' values go into the form's state, after it the state goes back
// into the controls. Errors of a handler are shown and leave the window as
// it is. Enter never closes such a window; Esc closes it as its close does.
#include <QDialog>
#include <functional>

class QAbstractButton;
class QComboBox;

class TJanelaFormulario : public QDialog {
    Q_OBJECT
public:
    explicit TJanelaFormulario(QWidget* owner = nullptr) : QDialog(owner) {}

    // The state into the controls.
    virtual void Mostra() = 0;

protected:
    // What the user typed into the state.
    virtual void Le() = 0;
    // The form's show handler.
    virtual void AoMostrar() = 0;
    void Trata(const std::function<void()>& handler);
    // The bottom "&Ok": closes with OK when the handler allows it.
    void TrataOk(const std::function<bool()>& handler);
    // A click of the button, or a choice in the list, runs the handler through Trata.
    void Liga(QAbstractButton* botao, std::function<void()> handler);
    void Liga(QComboBox* lista, std::function<void(int)> handler);

    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
};
