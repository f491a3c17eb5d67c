#pragma once
// What a recorder dialog calls back while it programs a recorder or reads
// one into an exam. The exam workflow implements it (over the open exam of
// its exam controller) and hands it to the dialog; this library never sees
// the workflow.
#include "platform/datahora.h"
#include "recorders/abpm04memoria.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <span>

class TDestinoGravador {
public:
    virtual ~TDestinoGravador() = default;

    // Opens the exam with these ids (with its patient) as the open exam;
    // false, after telling the user, when no exam table holds it.
    virtual bool AbreExameDoPaciente(int idPaciente, int idExame) = 0;
    // The open exam has at least one reading.
    virtual bool TemMedidas() = 0;
    // Removes every reading of the open exam except the office ones.
    virtual void ApagaMedidasDoGravador() = 0;
    // One downloaded reading, in the recorder's order.
    virtual void AdicionaMedidaGravador(TDateTime dataHora, int pas, int pad, int fc, int pam, int pp, bool mam,
                                        bool consultorio, bool arritmia, const QString& obs, const QString& tipo,
                                        const QByteArray& formaDeOnda) = 0;
    // The recorder's identity: its kind digit followed by its serial number.
    virtual void AjustaGravador(const QString& gravador) = 0;
    virtual void AjustaFirmware(const QString& firmware) = 0;
    virtual void RecalculaExame() = 0;
    // End of a download: recompute and show the exam.
    virtual void TerminouLeituraGravador() = 0;
    // Fills the schedule of an ambulatory recorder being programmed and
    // answers the number of entries written (it may exceed the room; the
    // component refuses such a count).
    virtual int ProgramaHorariosABPM(std::span<TMedidaAgendada> listaMedidas) = 0;
};

// The patient-and-exam chooser a download offers when the ids it read match
// no exam. Answers true with the chosen ids; false when left without a
// choice. Installed by the program; with none installed there is no choice.
using TEscolhaPacienteExame = std::function<bool(int& idPaciente, int& idExame)>;
void AjustaEscolhaPacienteExame(TEscolhaPacienteExame escolha);
bool EscolhePacienteExame(int& idPaciente, int& idExame);
