#pragma once
// The exam-kind chooser ("Selecione o Tipo de Exame") as its callers see
// it: a new exam (mode 0, every kind), a new protocol (mode 1) and reading
// a recorder (mode 2), both MAPA or MRPA. The answer is the kind chosen
// (0 MAPA, 1 MRPA, 2 ITB, 3 AFR) or -1 when the window was closed without
// a choice. The window library installs the window; without one nothing is
// chosen.
#include <QString>
#include <functional>
#include <memory>

// How the window is laid out for a mode: the prompt and where it sits,
// which kind buttons show and where (left edges; top 168 for all).
struct TLeiauteSelecaoTipoExame {
    QString mensagem;
    int esquerdaMensagem = 155;
    bool mostraImagemMensagem = true; // the picture in the prompt's gap
    bool mostraITBeAFR = true;
    int esquerdaMAPA = 23, esquerdaMRPA = 199, esquerdaITB = 375, esquerdaAFR = 554;
};

namespace selecaotipoexame {
enum : int { ModoNovoExame = 0, ModoNovoProtocolo = 1, ModoLeituraGravador = 2 };
inline constexpr int TopoBotoes = 168;
inline constexpr int LarguraBotao = 111, AlturaBotao = 87;
} // namespace selecaotipoexame

TLeiauteSelecaoTipoExame LeiauteSelecaoTipoExame(int modo);

// The window as the question drives it.
class TJanelaSelecaoTipoExame {
public:
    virtual ~TJanelaSelecaoTipoExame() = default;
    virtual void AjustaModo(int modo) = 0;
    // Shown modally; the kind chosen or -1.
    virtual int Executa() = 0;
};

using TFabricaSelecaoTipoExame = std::function<std::unique_ptr<TJanelaSelecaoTipoExame>()>;
void AjustaFabricaSelecaoTipoExame(TFabricaSelecaoTipoExame fabrica);

// Asks the kind in 'modo'; -1 when closed or when no window is installed.
int EscolheTipoExame(int modo);
