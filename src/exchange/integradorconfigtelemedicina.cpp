/*
 * Moves the four telemedicine values between the settings copy and the window's fields, tidying
 * the modality on the way back.
 */
#include "exchange/integradorconfigtelemedicina.h"

#include "platform/cp1252.h"

void TConfigTelemedicina::CarregaConfiguracao()
{
    Modality = m_valores.ModalityDicom;
    if (m_valores.Telemedicina >= 0 && m_valores.Telemedicina <= 2)
        Operacao = m_valores.Telemedicina;
    AssociarWorklist = m_valores.AssociarWorklist;
    LerOndas = m_valores.LerOndas;
}

void TConfigTelemedicina::GravaConfiguracao()
{
    m_valores.ModalityDicom = MaiusculasAZ(Modality.trimmed());
    // Anything other than 1 or 2 is stored as 0.
    m_valores.Telemedicina = Operacao == 1 ? 1 : Operacao == 2 ? 2 : 0;
    m_valores.AssociarWorklist = AssociarWorklist;
    m_valores.LerOndas = LerOndas;
}
