#include "textorico.h"

#include "cp1252.h"

#ifdef PRESSORIA_COM_RTF
#include "rtf.h"
#endif

namespace {

void CarregaPadrao(const QByteArray& dados, QTextDocument& documento)
{
#ifdef PRESSORIA_COM_RTF
    rtf::CarregaTexto(dados, documento);
#else
    const QString texto = cp1252::Decodifica(dados);
    if (Qt::mightBeRichText(texto))
        documento.setHtml(texto);
    else
        documento.setPlainText(texto);
#endif
}

textorico::TCarregador& Carregador()
{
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
