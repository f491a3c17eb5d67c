#pragma once
// The settings dialog's "Testar": a C-ECHO through the DICOM layer, each
// of its waits (connect, association, answer) bounded by the test's deadline.
#include "settings/ecodicom.h"

class TEcoDicomRede : public TEcoDicom {
public:
    int EcoServidor(const QString& servidor, int porta, const QString& aeLocal, const QString& aeChamado,
                    int prazoMs) override;
};

// Hands the echo over to the settings dialog (program start).
void RegistraEcoDicom();
