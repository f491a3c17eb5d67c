#pragma once
// What the settings and login controllers set in the main window, which
// implements this when it exists (null until then: nothing is set).
class TJanelaPrincipalConfiguracao {
public:
    virtual ~TJanelaPrincipalConfiguracao() = default;
    // The information panel shown while a chosen skin is applied and saved.
    virtual void MostraPainelInformacao(bool visivel) = 0;
    // The side panel popped out and kept pinned open (DefaultSidePanel off).
    virtual void FixaPainelLateralAberto() = 0;
    // The operation mode of this station: telemedicine central (mode 1) or
    // remote point (mode 2).
    virtual void AjustaTelemedicina(bool central, bool pontoRemoto) = 0;
};

extern TJanelaPrincipalConfiguracao* pJanelaPrincipalConfiguracao;
