#pragma once
// The reading pop-up of the charts as the exam workflow reaches it.
#include "workflow/janelasfluxo.h"

class TpFrmPopupGraficoMedidas;

class TPopupGraficoMedidasFluxo : public TPopupGraficoFluxo {
public:
    explicit TPopupGraficoMedidasFluxo(TpFrmPopupGraficoMedidas& popup) : m_popup(popup) {}
    void Preenche(const TTextosPopupMedida& textos) override;
    void MostraEm(QPoint global, QWidget* grafico, QPoint leitura) override;
    void Esconde() override;
    int Largura() const override;

private:
    TpFrmPopupGraficoMedidas& m_popup;
};
