#pragma once
// A bottom bar of a work panel whose buttons are placed in code, not by a
// layout: each width change runs the bar's placement rule (the analysis
// pages' rules in workflow/layoutanalise.h), so the buttons stand where
// those rules say at every size.
#include <QWidget>
#include <functional>

class QPushButton;

class TBarraBotoes : public QWidget {
    Q_OBJECT
public:
    // The rule gets the bar's width and moves the buttons across.
    using TLeiaute = std::function<void(int largura)>;

    TBarraBotoes(const QString& nome, QWidget* pai);
    // A button made on the bar, at its natural size, 6 pixels from the top; the
    // bar is as high as its highest button plus 12.
    void Acrescenta(QPushButton* botao);
    void AjustaLeiaute(TLeiaute leiaute);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    TLeiaute m_leiaute;
};
