// The report as files for elsewhere: the telemedicine central's PDF and
// the DICOM objects sent to the store.
#include "reports/controladorrelatorio.h"

#include "platform/report/erro.h"

void TControladorRelatorio::GeraPdfTelemedicina()
{
    throw ERelatorio(QStringLiteral("O envio do laudo à central de telemedicina não está disponível."));
}

void TControladorRelatorio::LimpaNomeArquivo(QString&) {}

bool TControladorRelatorio::EnviaDicom(TPainelProgresso*)
{
    return false;
}
