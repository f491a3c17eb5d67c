#pragma once
// A fixed clock for the test's lifetime: datahora::Agora() answers the set
// value until the test moves it; the system clock comes back at the end.
#include "platform/datahora.h"

class TRelogioTeste {
public:
    explicit TRelogioTeste(TDateTime agora) : m_agora(agora)
    {
        datahora::AjustaRelogio([this] { return m_agora; });
    }
    explicit TRelogioTeste(const QDateTime& agora) : TRelogioTeste(datahora::DeQDateTime(agora)) {}
    ~TRelogioTeste() { datahora::AjustaRelogio({}); }
    TRelogioTeste(const TRelogioTeste&) = delete;
    TRelogioTeste& operator=(const TRelogioTeste&) = delete;

    void Ajusta(TDateTime agora) { m_agora = agora; }
    void AvancaSegundos(double segundos) { m_agora += segundos / 86400.0; }
    TDateTime Agora() const { return m_agora; }

private:
    TDateTime m_agora;
};
