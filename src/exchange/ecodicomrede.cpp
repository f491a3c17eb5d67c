#include "exchange/ecodicomrede.h"

#include "exchange/dicom/vltdcm.h"

int TEcoDicomRede::EcoServidor(const QString& servidor, int porta, const QString& aeLocal,
                               const QString& aeChamado, int prazoMs)
{
    // DCMTK counts whole seconds; a part of one is a whole one.
    const int segundos = qMax(1, (prazoMs + 999) / 1000);
    return dicom::vltDcmEchoServer({servidor, porta, aeLocal, aeChamado}, {segundos, segundos, segundos});
}

void RegistraEcoDicom() { AjustaEcoDicom(std::make_shared<TEcoDicomRede>()); }
