#pragma once
// The patients-and-exams controller: owns the patient being worked on and
// the open exam object. It saves, shows and deletes patients of the
// register, creates an exam of a chosen kind (also from a worklist item or
// an integration order), finds and opens stored exams, deletes and closes
// them, and hands every exam it builds to the exam controller.
//
// One instance for the run, made by the application context in its place
// and reached through pControladorPacientesExames. It reads the register
// through the patient page and moves the screen through the main window
// (janelasfluxo.h); with no window it shows nothing.
#include "platform/datahora.h"
#include "store/controlador.h"

#include <QString>
#include <functional>
#include <memory>

class TExame;
class TExameMRPA;
class TPaciente;

// What a worklist item brings to its exam, in the order the worklist
// dialog passes it.
struct TDadosWorklist {
    QString dcmPatientId;
    QString accessionNumber;
    QString dcmPatientName;
    QString studyInstanceUID;
    QString reqProcDesc;
    QString modality;
    QString medicoSolicitante;
    QString patientSize;   // text, as the worklist gives it
    QString patientWeight; // text
    int exameDicom = 0;
};

class TControladorPacientesExames : public TControlador {
public:
    TControladorPacientesExames();
    ~TControladorPacientesExames() override;
    TControladorPacientesExames(const TControladorPacientesExames&) = delete;
    TControladorPacientesExames& operator=(const TControladorPacientesExames&) = delete;

    // ------------------------------------------------ patients
    // The register's Ok: a new patient (a new exam follows when asked).
    void GravaNovoPaciente(bool novoExame);
    // The register's Ok for a worklist patient: a duplicate may update the
    // registered one; the worklist exam follows when asked.
    void GravaPacienteDaWorklist(bool criaExame);
    // An integration order's checks, before anything is stored or anyone
    // asked: the birth date, the name (not blank, no control characters) and the
    // patient's texts as the database takes them, and, when the order names
    // its kind, that kind and what its exam needs from the settings.
    // Refusals raise with their message. True when the user is to pick the
    // kind.
    bool ConferePedidoDoIntegrador(const QString& nome, const QString& sexo, TDateTime nascimento, int prontuario,
                                   int tipoExame);
    // An integration order: the patient and its exam of 'tipoExame' (-1:
    // asked), then status 1. Once the exam is open 'aceito' (when given)
    // says whether the order still stands: false undoes it (the patient it
    // stored goes, the exam is dropped) and answers false; so does the
    // user's closing of the kind chooser, quietly. Refusals and database
    // errors raise with their message, leaving nothing stored.
    bool CriaPacienteExameDoIntegrador(const QString& nome, const QString& sexo, TDateTime nascimento, int prontuario,
                                       int idIntegrador, int tipoExame, const std::function<bool()>& aceito = {});
    void MostraPaciente(int idPaciente);
    void AtualizaPaciente(bool novoExame);
    bool ExcluiPaciente(int idPaciente);
    void CarregaPaciente(int idPaciente);

    // ------------------------------------------------ exams
    // A new exam of 'tipo' (0, 1, 2, 3, 20, 21) or -1 to ask the user.
    void NovoExame(int tipo);
    void NovoExameDaWorklist(int idPaciente, const TDadosWorklist& dados);
    void AbreExameSelecionado();
    void AbreExameEmAndamento();
    // Opens the exam with these ids; false (after telling the user) when no
    // exam table holds it.
    bool AbreExameDoPaciente(int idPaciente, int idExame);
    bool AbreExamePorId(int idExame);
    bool ExcluiExameSelecionado();
    // Closes the open exam (save prompt); false when the user cancelled.
    bool FechaExame();
    // Frees the exam object without asking; the controllers and the context
    // forget it (a telemedicine send that ends the exam).
    void LiberaExame();

    // ------------------------------------------------ look-ups
    int PegaIdPacientePorNomeNascimento(const QString& nome, TDateTime nascimento);
    int PegaIdExamePorStudyUID(const QString& studyInstanceUID);
    // Sends a stored exam's report to the DICOM store with objects of its
    // own (the held patient and exam stay); true when it was sent (status 2).
    bool EnviaExameDicom(int idExame);

    // ------------------------------------------------ state
    TPaciente* PegaPacienteAtual() const { return m_paciente.get(); }
    TExame* PegaExameAtual() const { return m_exame.get(); }
    // The worklist dialog leaves a prepared exam whose DICOM values carry
    // its item until GravaPacienteDaWorklist uses them.
    void AjustaExamePreparado(std::unique_ptr<TExameMRPA> exame);


private:
    // The one routine that replaces the held exam: closes it first (the save
    // prompt); false when the user cancelled and nothing may change.
    bool LiberaExameAnterior();
    // The kind a new exam takes: -1 asks the user (or MAPA TR at a remote
    // point); MAPA becomes MAPA TR at a remote point.
    int TipoDoNovoExame(int tipo);
    bool CriaDoPedido(const QString& nome, const QString& sexo, TDateTime nascimento, int prontuario,
                      int idIntegrador, int tipoExame, const std::function<bool()>& aceito);
    void AbreCarregado(std::unique_ptr<TExame> exame);
    std::unique_ptr<TExame> CriaExamePorTipo(int tipo) const;
    void AjustaLegenda();
    // The table that holds an exam: 0 none, 1 EXAMES, 2 EXAMESAFR, 3 EXAMESITB.
    int ProcuraTabelaExame(int idPaciente, int idExame, bool comPaciente) const;
    bool AbrePorTabela(int idPaciente, int idExame, bool comPaciente);
    void LocalizaPaciente(int id);

    std::unique_ptr<TPaciente> m_paciente;
    std::unique_ptr<TExame> m_exame;
    std::unique_ptr<TExameMRPA> m_examePreparado;
};

extern TControladorPacientesExames* pControladorPacientesExames;
