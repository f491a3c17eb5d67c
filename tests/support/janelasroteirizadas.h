#pragma once
// The settings windows that the controllers drive through an interface,
// run by a test's script instead of a modal loop. Header only: the test
// links the settings window library.
#include "roteirojanelas.h"
#include "settings/ui/frmambiente.h"
#include "settings/ui/frmlogin.h"

class TLoginRoteirizado : public TpFrmLogin {
public:
    explicit TLoginRoteirizado(TRoteiroJanelas& roteiro) : m_roteiro(roteiro) {}
    bool Executa() override { return m_roteiro.Executa(*this); }

private:
    TRoteiroJanelas& m_roteiro;
};

// The resident settings dialog: shown as its Executa shows it.
class TAmbienteRoteirizado : public TpFrmAmbiente {
public:
    explicit TAmbienteRoteirizado(TRoteiroJanelas& roteiro, QWidget* dono = nullptr)
        : TpFrmAmbiente(dono), m_roteiro(roteiro)
    {
    }
    bool Executa() override
    {
        FormShow();
        return m_roteiro.Executa(*this);
    }

private:
    TRoteiroJanelas& m_roteiro;
};
