/*
 * Fills a QTextDocument through one process-wide reader, which AjustaCarregador replaces and
 * Carrega consults on each call, using the RTF layer while none is installed.
 */
#include "platform/report/textorico.h"

#include "platform/rtf/rtf.h"

namespace {

void CarregaPadrao(const QByteArray& dados, QTextDocument& documento)
{
    rtf::CarregaTexto(dados, documento);
}

textorico::TCarregador& Carregador()
{
    // Built on first use, so a reader can be installed even during static initialization.
    static textorico::TCarregador c;
    return c;
}

} // namespace

namespace textorico {

void AjustaCarregador(TCarregador carregador)
{
    Carregador() = std::move(carregador);
}

void Carrega(const QByteArray& dados, QTextDocument& documento)
{
    if (Carregador())
        Carregador()(dados, documento);
    else
        CarregaPadrao(dados, documento);
}

} // namespace textorico
