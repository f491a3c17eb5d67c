#pragma once
// The recorder dialogs, reached by recorder kind: the program registers one
// per model at start, the exam workflow runs the one it needs. Also the
// recorder-model chooser, reached the same way.
#include "platform/datahora.h"

#include <array>
#include <functional>
#include <vector>

class TDestinoGravador;
struct KD5093_DADOS_EXAME;

// Recorder kinds; an exam keeps the recorder as this digit + serial number.
enum TTipoGravador : int {
    GravadorNenhum = -1,
    GravadorRIVO04 = 0,
    Gravador58317 = 1,
    GravadorMRPA = 2,
    GravadorZozaDO05 = 3,
    GravadorKD5093 = 4,
};
constexpr int kQuantidadeTiposGravador = 5;

// One period of the schedule of a recorder programmed by periods (58317).
struct TPeriodoGravador {
    int horaInicial = 0; // hour of the period's start
    int intervalo = 0;   // minutes between readings
    bool bip = false;
    int inicioMinutos = 0; // the start as minutes of the day (KD5093)
};

// What the exam workflow asks of a recorder dialog.
struct TOperacaoGravador {
    enum TModo { Programar, Ler };
    TModo modo = Ler;
    int tipoGravador = GravadorRIVO04;
    int idPaciente = 0; // zero when reading: the recorder names the exam
    int idExame = 0;
    // Recorder options of the exam (programming).
    bool mostraMedidas = false;
    int pressaoMaxima = 0; // position 0-5 of "200 mmHg" ... "300 mmHg"
    int tipoManguito = 0;  // position 0-3 of "Automático", "Normal", "Grande", "Infantil"
    TDateTime dataHora = 0; // now, when programming
    // The KD5093's programming record (kind 4, programming); it must
    // outlive the dialog.
    const KD5093_DADOS_EXAME* dadosKD5093 = nullptr;
    std::vector<TPeriodoGravador> periodos; // the exam's periods in order (58317)
    TDestinoGravador* destino = nullptr;
};

// Runs the dialog modally; true when the operation ended well.
using TDialogoGravador = std::function<bool(const TOperacaoGravador&)>;
void RegistraDialogoGravador(int tipoGravador, TDialogoGravador dialogo);
bool DialogoGravadorRegistrado(int tipoGravador);
// False (nothing run) for a kind with no dialog registered.
bool ExecutaDialogoGravador(const TOperacaoGravador& operacao);

// The recorder-model chooser: the models offered (RIVO-04/05, ZozaDO-05,
// 58317, KD5093, in that order) in, the chosen kind or -1 out.
using TSelecaoGravador = std::function<int(const std::array<bool, 4>& modelos)>;
void AjustaSelecaoGravador(TSelecaoGravador selecao);
// -1 when no chooser is installed.
int SelecionaGravador(const std::array<bool, 4>& modelos);
