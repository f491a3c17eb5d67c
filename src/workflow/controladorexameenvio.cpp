// The integration messages (report and status) and the DICOM send of an exam.
#include "workflow/controladorexame.h"

void TControladorExame::EnviaLaudoIntegrador() {}
void TControladorExame::EnviaStatusIntegrador(int /*codigoStatus*/) {}
void TControladorExame::EnviaExameDicom(TExameMRPA* /*exame*/) {}
