/*
 * Works out the chooser's layout as plain values from a mode number, and passes the choice itself
 * to one registered function kept in a static.
 */
#include "settings/selecaotipoexame.h"

namespace {
TEscolheTipoExame& Escolhe()
{
    static TEscolheTipoExame escolhe;
    return escolhe;
}
} // namespace

TLayoutSelecaoTipoExame LayoutSelecaoTipoExame(int modo)
{
    TLayoutSelecaoTipoExame l;
    // The design's places, before any mode.
    l.esquerdaMAPA = 23;
    l.esquerdaMRPA = 199;
    l.esquerdaITB = 375;
    l.esquerdaAFR = 554;
    l.mensagem = QStringLiteral("Escolha uma das opções abaixo:");
    // With mode 0 the prompt moves to 213 and the picture goes, since that text has no gap for it.
    if (modo == ModoTodosExames) {
        l.esquerdaMensagem = 213;
        l.imagemMensagemVisivel = false;
    } else if (modo == ModoNovoProtocolo || modo == ModoLerGravador) {
        // Two kinds remain, so MAPA and MRPA move inward to 200 and 395, and the background
        // shrinks from 365 to 273.
        l.itbVisivel = l.afrVisivel = false;
        l.esquerdaMAPA = 200;
        l.esquerdaMRPA = 395;
        // 28 blanks: the gap where the picture of the two kinds sits.
        const QString lacuna(28, QLatin1Char(' '));
        l.mensagem = modo == ModoNovoProtocolo
                         ? QStringLiteral("Escolha entre") + lacuna + QStringLiteral("para um novo protocolo.")
                         : QStringLiteral("Escolha entre") + lacuna + QStringLiteral("para ler o gravador.");
        l.alturaFundo = 273;
        l.segundaLinhaVisivel = false;
    }
    return l;
}

void AjustaEscolheTipoExame(TEscolheTipoExame escolhe) { Escolhe() = std::move(escolhe); }

int EscolheTipoExame(int modo) { return Escolhe() ? Escolhe()(modo) : -1; }
