#pragma once
// The summary pop-up of the main window: the resident TpFrmPopupResumo as
// the workflow fills it, the summary timer's tick (the pop-up follows the
// mouse over the total means of the side channel) and the highlighted
// cells of the main window's summary grid.
#include "workflow/estatisticaspagina.h"

class TpFrmPopupResumo;
class TpFrmPrincipal;

class TPopupResumoJanela : public TPopupResumoFluxo {
public:
    explicit TPopupResumoJanela(TpFrmPopupResumo& popup) : m_popup(popup) {}
    void Preenche(const TConteudoResumo& conteudo) override;
    void Mostra() override;
    void Esconde() override;

private:
    // The grids filled again in the pop-up's type at m_escala.
    void PreencheNaEscala();
    // The pop-up's size with the frame a window manager puts round it.
    QSize TamanhoComMoldura() const;

    TpFrmPopupResumo& m_popup;
    TConteudoResumo m_conteudo;
    // The pop-up's type against the desktop's: smaller only when the
    // screen has no room for it whole beside the field being typed in.
    double m_escala = 1.0;
};

// One tick of TimerPopupResumo: the summary while the mouse lies inside
// the hot area, hidden otherwise (only for the kinds that have it).
void TimerPopupResumoTimer(TpFrmPrincipal& janela);
// The main window's summary grid paints its highlighted cells.
void LigaGradeResumoPrincipal(TpFrmPrincipal& janela);
