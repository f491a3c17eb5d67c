#pragma once
// The main window's side of the DICOM worklist and send: the "Worklist" and
// "Enviar DICOM" buttons, the worklist dialog opened by screen state 6, its
// in-progress buttons, the recorder label of the exam page, and what the
// worklist dialog's actions ask of the patient register. app/main.cpp makes
// one after the main window and keeps it for the run.
#include "exchange/pacientesexamesworklist.h"
#include "shell/servicosprincipal.h"

#include <QPointer>

class QLabel;
class TpFrmPrincipal;

// Text of lblGravador for a recorder identity (kind digit + serial number)
// and its firmware: the RIVO-04/05 and the KD5093 are named, others not.
QString TextoGravadorExame(const QString& gravador, const QString& firmware);

class TWorklistPrincipal : public TTelaWorklist, public TPacientesExamesWorklist {
public:
    explicit TWorklistPrincipal(TpFrmPrincipal& janela);
    ~TWorklistPrincipal() override;
    TWorklistPrincipal(const TWorklistPrincipal&) = delete;
    TWorklistPrincipal& operator=(const TWorklistPrincipal&) = delete;

    // ---- buttons of the main window
    void pBotaoWorklistClick();
    void pBotaoEnviarDicomClick();
    // Empties the patient page's fields.
    void LimpaCamposPaciente();

    // ---- TTelaWorklist
    int ExecutaWorklist() override;
    void MostraGravadorExame() override;
    void AtualizaBotoesWorklist() override;
    bool NomeForaDaBase() const override { return m_nomeForaDaBase; }

    // ---- TPacientesExamesWorklist
    int PegaIdExamePorStudyUID(const QString& uid) override;
    int PegaIdPacientePorNomeNascimento(const QString& nome, TDateTime nascimento) override;
    void NovoExameDaWorklist(int idPaciente, const QString& idPacienteDicom, const QString& accessionNumber,
                             const QString& nomePacienteDicom, const QString& studyInstanceUID,
                             const QString& descricaoProcedimento, const QString& modality,
                             const QString& medicoSolicitante, const QString& altura, const QString& peso,
                             int exameDicom) override;
    void PreparaPacienteDaWorklist(const TPacienteWorklist& paciente, std::unique_ptr<TExameMRPA> exame) override;
    void CadastraPacienteDaWorklist(const TPacienteWorklist& paciente) override;
    void AbreExameEmAndamento() override;
    bool EnviaExameDicom(int idExame) override;

    QLabel* lblGravador() const;

private:
    // Name, record number, birth date and sex of the item on the patient page.
    void MostraPaciente(const TPacienteWorklist& paciente);

    TpFrmPrincipal& m_janela;
    QPointer<QLabel> m_lblGravador;
    bool m_nomeForaDaBase = false;
};
