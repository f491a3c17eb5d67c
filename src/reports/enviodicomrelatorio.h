#pragma once
// Where the report's telemedicine PDF and DICOM files go and what turns a
// remote exam's PDF into pages (the shell's folders and companion program,
// handed over at start), and the report production's side of the DICOM
// send of a stored exam (workflow/enviodicomfluxo.h).
#include "workflow/enviodicomfluxo.h"

#include <QString>
#include <functional>
#include <memory>

class TOpcoesRelatorio;

namespace envio_relatorio {
// The telemedicine folder (created when missing); by default the
// shared-data base + "/Velantis/Telemedicina".
void AjustaPastaTelemedicina(std::function<QString()> pasta);
QString PastaTelemedicina();
// The companion program's pages of a remote exam's PDF: the number of
// pages written as work folder + base name + "." + n + ".jpg" (0: none).
// By default there is no companion and no page.
void AjustaConvertePdf(std::function<int(int idExame, const QString& nomeBase)> converte);
int ConvertePdf(int idExame, const QString& nomeBase);
// The DICOM work folder and the remote-report folder (end with "/").
QString PastaTrabalhoDicom();
QString PastaLaudosRemotos();
} // namespace envio_relatorio

// The report options laid out for the open exam without a window, the
// report sent with them, and the options dropped.
class TEnvioDicomRelatorio : public TEnvioDicomFluxo {
public:
    TEnvioDicomRelatorio();
    ~TEnvioDicomRelatorio() override;
    void PreparaOpcoesRelatorio() override;
    bool EnviaDicom() override;
    void LiberaOpcoesRelatorio() override;

private:
    std::unique_ptr<TOpcoesRelatorio> m_opcoes;
    TOpcoesRelatorio* m_anteriores = nullptr;
};
