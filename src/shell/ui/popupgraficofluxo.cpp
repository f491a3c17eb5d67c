/*
 * Adapts the reading pop-up to the interface used by the workflow, passing texts, position and
 * visibility through. It holds only a reference, so the pop-up must outlive it.
 */
#include "shell/ui/popupgraficofluxo.h"

#include "shell/ui/popups.h"
#include "workflow/graficosexame.h"

#include <QLabel>

void TPopupGraficoMedidasFluxo::Preenche(const TTextosPopupMedida& textos)
{
    m_popup.pLabelDataHora->setText(textos.DataHora);
    m_popup.pLabelPAS->setText(textos.PAS);
    m_popup.pLabelPAD->setText(textos.PAD);
    m_popup.pLabelMAP->setText(textos.MAP);
    m_popup.pLabelPP->setText(textos.PP);
    m_popup.pLabelFC->setText(textos.FC);
    m_popup.Nota->setText(textos.Nota);
}

void TPopupGraficoMedidasFluxo::MostraEm(QPoint global, QWidget* grafico, QPoint leitura)
{
    // Done before showing, so the pop-up already knows its chart, reading and pointer position
    // when mouse events arrive.
    m_popup.SobreGrafico(grafico, leitura);
    m_popup.move(global);
    m_popup.show();
    m_popup.raise();
}

void TPopupGraficoMedidasFluxo::Esconde() { m_popup.hide(); }

int TPopupGraficoMedidasFluxo::Largura() const { return m_popup.width(); }
