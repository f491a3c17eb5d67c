/*
 * Moves four station settings between the stored configuration and a plain value copy, and
 * forwards requests to open their window to one process-wide opener kept here.
 */
#include "settings/configuracaotelemedicina.h"

#include "store/configuracao.h"

namespace {
TAbreConfigTelemedicina& Abridor()
{
    static TAbreConfigTelemedicina abre;
    return abre;
}
} // namespace

TValoresTelemedicina TValoresTelemedicina::De(const TConfiguracao& c)
{
    TValoresTelemedicina v;
    v.Telemedicina = c.PegaTelemedicina();
    v.ModalityDicom = c.PegaModalityDicom();
    v.AssociarWorklist = c.PegaAssociarWorklist();
    v.LerOndas = c.PegaLerOndas();
    return v;
}

void TValoresTelemedicina::AplicaEm(TConfiguracao& c) const
{
    c.AjustaTelemedicina(Telemedicina);
    c.AjustaModalityDicom(ModalityDicom);
    c.AjustaAssociarWorklist(AssociarWorklist);
    c.AjustaLerOndas(LerOndas);
}

void AjustaAbreConfigTelemedicina(TAbreConfigTelemedicina abre)
{
    Abridor() = std::move(abre);
}

bool AbreConfigTelemedicina(TValoresTelemedicina& valores, QObject* dono)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test; without an
    // opener, valores is left as it was.
    return Abridor() ? Abridor()(valores, dono) : false;
}
