#pragma once
// The exam-kind chooser "Selecione o Tipo de Exame": which kinds it offers
// in each mode and where its pieces lie, apart from its window. The window
// lives in the settings window library; callers reach it through the
// registered chooser (the protocol library, the new exam, the recorder
// reading).
#include <QString>
#include <functional>

enum TModoSelecaoTipoExame : int {
    ModoTodosExames = 0,   // new exam: MAPA, MRPA, ITB, AFR
    ModoNovoProtocolo = 1, // MAPA, MRPA
    ModoLerGravador = 2,   // MAPA, MRPA
};

struct TLayoutSelecaoTipoExame {
    QString mensagem;
    int esquerdaMensagem = 155;
    bool imagemMensagemVisivel = true; // the picture in the prompt's gap
    int esquerdaMAPA = 0, esquerdaMRPA = 0, esquerdaITB = 0, esquerdaAFR = 0;
    bool itbVisivel = true, afrVisivel = true;
    int alturaFundo = 365;
    bool segundaLinhaVisivel = false;
};

// AjustaModo: the layout of a mode (an unknown mode keeps the first steps
// only: picture shown, prompt at 155, the design's places).
TLayoutSelecaoTipoExame LayoutSelecaoTipoExame(int modo);

// The chooser's answer: the kind chosen, or -1 when it was closed.
using TEscolheTipoExame = std::function<int(int modo)>;
void AjustaEscolheTipoExame(TEscolheTipoExame escolhe);
// Without a registered window nothing is chosen (-1).
int EscolheTipoExame(int modo);
