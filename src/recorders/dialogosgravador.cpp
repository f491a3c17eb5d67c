/*
 * Holds the recorder dialogs in a table indexed by kind, and the two choosers in one slot each, as
 * callables installed from outside. Installation has to come before use: an empty slot answers
 * false, or -1 for the model chooser.
 */
#include "recorders/dialogosgravador.h"

#include "recorders/destinogravador.h"

namespace {
// A static inside a function is built on first use, so registering works even during the start-up
// of other units.
std::array<TDialogoGravador, kQuantidadeTiposGravador>& Dialogos()
{
    static std::array<TDialogoGravador, kQuantidadeTiposGravador> dialogos;
    return dialogos;
}
TSelecaoGravador& Selecao()
{
    static TSelecaoGravador selecao;
    return selecao;
}
TEscolhaPacienteExame& Escolha()
{
    static TEscolhaPacienteExame escolha;
    return escolha;
}
// Guards the table index: -1 (GravadorNenhum) and 5 are both refused.
bool TipoValido(int tipo) { return tipo >= 0 && tipo < kQuantidadeTiposGravador; }
} // namespace

void RegistraDialogoGravador(int tipoGravador, TDialogoGravador dialogo)
{
    // Registering a kind again replaces its dialog; an invalid kind is ignored.
    if (TipoValido(tipoGravador))
        Dialogos()[size_t(tipoGravador)] = std::move(dialogo);
}

bool DialogoGravadorRegistrado(int tipoGravador)
{
    return TipoValido(tipoGravador) && bool(Dialogos()[size_t(tipoGravador)]);
}

bool ExecutaDialogoGravador(const TOperacaoGravador& operacao)
{
    if (!DialogoGravadorRegistrado(operacao.tipoGravador))
        return false;
    return Dialogos()[size_t(operacao.tipoGravador)](operacao);
}

void AjustaSelecaoGravador(TSelecaoGravador selecao) { Selecao() = std::move(selecao); }

int SelecionaGravador(const std::array<bool, 4>& modelos) { return Selecao() ? Selecao()(modelos) : -1; }

void AjustaEscolhaPacienteExame(TEscolhaPacienteExame escolha) { Escolha() = std::move(escolha); }

// With no chooser installed the ids are left as they were.
bool EscolhePacienteExame(int& idPaciente, int& idExame) { return Escolha() && Escolha()(idPaciente, idExame); }
