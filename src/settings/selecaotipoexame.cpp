#include "settings/selecaotipoexame.h"

namespace {
TFabricaSelecaoTipoExame& Fabrica()
{
    static TFabricaSelecaoTipoExame fabrica;
    return fabrica;
}
} // namespace

TLeiauteSelecaoTipoExame LeiauteSelecaoTipoExame(int modo)
{
    TLeiauteSelecaoTipoExame l;
    if (modo == selecaotipoexame::ModoNovoExame) {
        l.mensagem = QStringLiteral("Escolha uma das opções abaixo:");
        l.esquerdaMensagem = 213;
        l.mostraImagemMensagem = false;
        return l;
    }
    // MAPA or MRPA only, side by side near the middle; the picture fills
    // the gap of 28 blanks in the prompt.
    const QString lacuna(28, QLatin1Char(' '));
    l.mensagem = QStringLiteral("Escolha entre") + lacuna +
                 (modo == selecaotipoexame::ModoNovoProtocolo ? QStringLiteral("para um novo protocolo.")
                                                              : QStringLiteral("para ler o gravador."));
    l.mostraITBeAFR = false;
    l.esquerdaMAPA = 200;
    l.esquerdaMRPA = 395;
    return l;
}

void AjustaFabricaSelecaoTipoExame(TFabricaSelecaoTipoExame fabrica) { Fabrica() = std::move(fabrica); }

int EscolheTipoExame(int modo)
{
    if (!Fabrica())
        return -1;
    std::unique_ptr<TJanelaSelecaoTipoExame> janela = Fabrica()();
    if (!janela)
        return -1;
    janela->AjustaModo(modo);
    return janela->Executa();
}
