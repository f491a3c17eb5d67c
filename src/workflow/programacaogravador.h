#pragma once
// Programming a recorder for the open exam, the parts without windows: the
// recorder choice, the exam summary shown for confirmation, the reading
// schedule of the RIVO-04/05 and ZozaDO-05 recorders with its checks, the
// periods handed to the 58317 dialog, and the KD5093 programming record.
// The exam controller's flows call these and show the results.
#include "platform/datahora.h"
#include "recorders/abpm04memoria.h"
#include "recorders/dialogosgravador.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class TConfiguracao;
class TExameMRPA;

// ------------------------------------------------------------ option items

// The exam page's recorder options, by the position the exam keeps.
const QStringList& ItensTipoManguito();   // "Automático", "Normal", "Grande", "Infantil"
const QStringList& ItensPressaoMaxima();  // "200 mmHg" ... "300 mmHg"
// 200 + 20 × the position of the maximum-pressure item (0 to 5).
int PressaoMaximaMmHg(int posicao);

// ---------------------------------------------------------- recorder choice

// The ambulatory models on offer, in the chooser's order (RIVO-04/05,
// ZozaDO-05, 58317, KD5093): enabled in the settings and with a dialog.
std::array<bool, 4> GravadoresAmbulatoriaisHabilitados(const TConfiguracao& config);

struct TEscolhaGravador {
    enum TCaso { Nenhum, Unico, Varios };
    TCaso caso = Nenhum;
    int tipoGravador = GravadorNenhum; // Unico
    std::array<bool, 4> modelos{};      // Varios: the chooser's buttons
};
// A home exam always uses the home recorder; an ambulatory one the single
// model on offer, or the chooser when there are several.
TEscolhaGravador AnalisaGravadores(int tipoExame, const std::array<bool, 4>& habilitados);
// The whole choice: the recorder kind, or -1 to stop (after telling the
// user when no recorder is enabled, or the home recorder is not there;
// silently when the chooser is closed).
int EscolheGravador(int tipoExame, const TConfiguracao& config);

// ------------------------------------------------------------- the summary

// What "Resumo Exame" shows before a recorder is programmed.
struct TResumoExame {
    QString titulo;
    QString nome, nascimento, rg, cpf, prontuario;
    QString protocolo, responsavel, dataInicial;
    QString monitor, manguito, pressaoMaxima, mostrarMedidas;
    bool mostraInicio = false;
    QString inicioMonitorizacao;
    QStringList cabecalhos;    // the grid's first row
    QList<QStringList> linhas; // one per period
};
// 'descricaoIntervalo' names an interval in minutes (the INTERVALOS table).
TResumoExame MontaResumoExame(const TExameMRPA& exame, int tipoGravador,
                              const std::function<QString(int)>& descricaoIntervalo);

// The summary window, modal: true when the user chose to go on. The program
// installs it at start; with none installed nothing is confirmed.
using TConfirmaResumoExame = std::function<bool(const TResumoExame&)>;
void AjustaConfirmaResumoExame(TConfirmaResumoExame confirma);
bool ConfirmaResumoExame(const TResumoExame& resumo);

// After a download: the analysis sheet to show ("pTabSheetGraficos" or
// "pTabSheetMedidas"), or empty to run the sheets' change handler on the
// current one. Installed by the program; none: nothing happens.
using TMostraAbaAnalise = std::function<void(const QString& aba)>;
void AjustaMostraAbaAnalise(TMostraAbaAnalise mostra);
void MostraAbaAnalise(const QString& aba);

// -------------------------------------------------------- ABPM schedule

inline constexpr int kMaiorAgendaABPM = 612;

// A period of the exam as the schedule reads it.
struct TPeriodoAgenda {
    QString nome;
    QString horaInicial; // "hh:mm"
    QString horaFinal;
    int intervalo = 0;
    bool bip = false;
};
// The exam's periods besides the whole-exam one, by start time.
std::vector<TPeriodoAgenda> PeriodosDaAgenda(const TExameMRPA& exame);
// The first reading: the exam's start plus 15 minutes, to the whole minute.
TDateTime PrimeiraMedidaDoExame(const TExameMRPA& exame);
// Minutes from 't' to the next reading: the interval of the period that
// holds the time of 't'; outside every period, to the next period start
// (that day's, else the next day's first). 0 when there are no periods.
int PegaIntervaloNoHorario(const std::vector<TPeriodoAgenda>& periodos, TDateTime t);
// Fills the schedule from the first reading to the exam's end and answers
// the number of readings. Writes no more than 'lista' holds; counts no
// further than one past kMaiorAgendaABPM. 0 for an exam without periods.
int MontaAgendaMedidasABPM(const TExameMRPA& exame, std::span<TMedidaAgendada> lista);
// Before anything is saved or written: every period has an interval of at
// least a minute and the schedule fits the recorder. Otherwise tells the
// user and answers false.
bool ConfereAgendaABPM(const TExameMRPA& exame);

// ------------------------------------------------------------------ 58317

// One entry per period besides the whole-exam one, in the exam's order:
// the hour in the first two characters of its start, interval, beep.
std::vector<TPeriodoGravador> PeriodosGravador58317(const TExameMRPA& exame);

// ----------------------------------------------------------------- KD5093

// The KD5093 programming record, field by field.
struct TDadosProgramacaoKD5093 {
    int32_t idPaciente = 0;
    int32_t idExame = 0;
    TDateTime programacao = 0;
    TDateTime inicioPrimeiroPeriodo = 0; // time of day only
    uint8_t intervaloPrimeiroPeriodo = 0;
    TDateTime inicioSegundoPeriodo = 0;
    uint8_t intervaloSegundoPeriodo = 0;
    uint16_t pressaoMaxima = 0; // mmHg
};
// The exam's first two periods exist with intervals from 1 to 255 minutes;
// otherwise tells the user and answers false.
bool ConfereProgramacaoKD5093(const TExameMRPA& exame);
TDadosProgramacaoKD5093 MontaDadosExameKD5093(const TExameMRPA& exame, TDateTime agora);
