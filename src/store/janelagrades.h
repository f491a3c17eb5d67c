#pragma once
// What the data module's handlers set in the main window, which implements
// this: the patient and exam buttons beside the grids and the worklist
// window's buttons.
struct TBotoesPacientesExames {
    bool editarPaciente = false;  // pBotaoEditarPaciente
    bool excluirPaciente = false; // pBotaoExcluirPaciente
    bool novoExame = false;       // pBotaoNovoExame
    bool editarExame = false;     // pBotaoEditarExame
    bool excluirExame = false;    // pBotaoExcluirExame
};

class TJanelaGrades {
public:
    virtual ~TJanelaGrades() = default;
    virtual void AjustaBotoesPacientesExames(const TBotoesPacientesExames& botoes) = 0;
    // The in-progress list was read again.
    virtual void AtualizaBotoesWorklist() = 0;
};
