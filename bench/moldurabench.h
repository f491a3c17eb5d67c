#pragma once
// A frame for pages built outside a main window: it only makes the pages'
// buttons (none of them is wired).
#include "workflow/ui/moldurafluxo.h"

#include <QPushButton>

struct TMolduraBench : TMolduraFluxo {
    void RegistraControle(const char*, QWidget*) override {}
    QPushButton* CriaBotao(QWidget* pai, const char*, const QString& legenda, bool) override
    {
        return new QPushButton(legenda, pai);
    }
    void LigaAcao(const char*, std::function<void()>) override {}
    QWidget* Widget(const QString&) const override { return nullptr; }
};
