#pragma once
// What the worklist window asks of the patients-and-exams side (a higher
// library implements it and the program's start hands it over): look-ups,
// starting an exam from an item, preparing a new patient from an item,
// registering an item's patient, opening an exam in progress and sending
// an exam's report to the DICOM store.
#include "platform/datahora.h"

#include <QString>
#include <memory>

class TExameMRPA;

// The patient register fields a worklist item fills.
struct TPacienteWorklist {
    QString nome;       // display name (prefix given middle family suffix)
    QString prontuario; // the item's patient id
    TDateTime nascimento = 0;
    int sexo = -1;      // item of the sex box: 0 "M", 1 "F", -1 none
};

class TPacientesExamesWorklist {
public:
    virtual ~TPacientesExamesWorklist() = default;

    // ID of the first EXAMES row with this Study Instance UID; 0 when none.
    virtual int PegaIdExamePorStudyUID(const QString& uid) = 0;
    // ID of the PACIENTES row with exactly this name and birth date; 0 when none.
    virtual int PegaIdPacientePorNomeNascimento(const QString& nome, TDateTime nascimento) = 0;

    // A new exam of a registered patient from an item's values, shown as a
    // new exam in the main window. The height and weight texts are as
    // received (metres, kilograms).
    virtual void NovoExameDaWorklist(int idPaciente, const QString& idPacienteDicom, const QString& accessionNumber,
                                     const QString& nomePacienteDicom, const QString& studyInstanceUID,
                                     const QString& descricaoProcedimento, const QString& modality,
                                     const QString& medicoSolicitante, const QString& altura, const QString& peso,
                                     int exameDicom) = 0;

    // The main window's patient register gets the item's patient (other
    // fields empty) and the controller's pending exam becomes 'exame'; the
    // user then completes and saves the patient, which creates the exam.
    virtual void PreparaPacienteDaWorklist(const TPacienteWorklist& paciente, std::unique_ptr<TExameMRPA> exame) = 0;

    // Registers the item's patient through the main window's register
    // without starting an exam. Whether it worked is seen by looking the
    // patient up again.
    virtual void CadastraPacienteDaWorklist(const TPacienteWorklist& paciente) = 0;

    // Opens the exam of the in-progress list's current row.
    virtual void AbreExameEmAndamento() = 0;

    // Sends the exam's report to the DICOM store (status 2 on success);
    // false when it could not be sent. Shows no message.
    virtual bool EnviaExameDicom(int idExame) = 0;
};
