#pragma once
// The main window's side of the workflow pages, for a test that builds a
// page on its own: plain buttons, no names kept, no action run.
#include "workflow/ui/moldurafluxo.h"

#include <QPushButton>

class TMolduraFalsa : public TMolduraFluxo {
public:
    void RegistraControle(const char*, QWidget*) override {}
    QPushButton* CriaBotao(QWidget* pai, const char*, const QString& legenda, bool) override
    {
        return new QPushButton(legenda, pai);
    }
    void LigaAcao(const char*, std::function<void()>) override {}
    QWidget* Widget(const QString&) const override { return nullptr; }
};
