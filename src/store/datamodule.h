#pragma once
// The data module: the shared database connection and every dataset behind
// a grid of the main window or a report, as item models on that connection.
// One instance per run, made before the main window.
//
// The report component (pFastReport) with its export filters and the two
// report functions "pegalimitepas"/"pegalimitepad" joins this module with
// the report production; the report rows below are what it reads.
#include "store/db/banco.h"
#include "store/modelopacientes.h"
#include "store/modelos.h"

class TJanelaGrades;
class TRelatorio;

class TpDataModule {
public:
    TpDataModule();
    virtual ~TpDataModule();
    TpDataModule(const TpDataModule&) = delete;
    TpDataModule& operator=(const TpDataModule&) = delete;

    db::TConexao pSQLConnection;

    // Grids of the main window. The patients are read a page at a time.
    TModeloPacientes pSQLClientDataSetPacientes;
    TModeloConsulta pQueryMostraResponsavelExame;
    // Exams of the selected patient (parameter IDPACIENTE), with the kind
    // text and the responsible user's name and registration (RESPONSAVEL, CRM).
    TModeloConsulta pSQLClientDataSetExames;
    // Exams taken from a worklist and not finished.
    TModeloConsulta pSQLClientDataSetAndamento;
    // Stock texts and phrases of one supergroup and group (parameters
    // SUPERGRUPO and GRUPO); new rows take the two fields below.
    TModeloFrases pClientDataSetFrases;
    int SuperGrupoFrases = 0;
    int GrupoFrases = 0;
    // Every phrase of the report phrase library, for the export.
    TModeloConsulta pSQLDataSetExportarFrases;

    // Report rows, one report at a time (SelecionaDadosRelatorio).
    TModeloConsulta pSQLSelecionaPaciente;
    TModeloConsulta pSQLSelecionaExame;
    TModeloConsulta pSQLSelecionaConfig;
    // The exam's responsible physician (NOME, CRM, ASSINATURA), its readings
    // in the exam's order and its period statistics, the total period first.
    TModeloConsulta pSQLSelecionaResponsavel;
    TModeloConsulta pSQLSelecionaMedidas;
    TModeloConsulta pSQLSelecionaEstatisticas;

    // Management report: statements set by the report itself.
    TModeloConsulta pSQLClientDataSetPorData;
    TModeloConsulta pSQLPorData;
    TModeloConsulta pSQLQtdPorData;
    TModeloConsulta pSQLQtdPorConvenio;

    // The grids, opened after the connection and closed before it.
    virtual void AbreDataSets();
    virtual void FechaDataSets();

    // Mode 0 opens the settings, patient and exam rows of one report (the
    // exam table by the kind: 0, 1, 20, 21 EXAMES, 2 EXAMESITB, 3 EXAMESAFR;
    // another kind raises) with the exam's physician, readings and
    // statistics; mode 1 closes them; other modes do nothing.
    void SelecionaDadosRelatorio(int idPaciente, int idExame, int tipoExame, int modo);
    // Binds the report rows to 'relatorio' by their report names
    // (DBDatasetConfig, DBDatasetPacientes, DBDatasetExames,
    // DBDatasetResponsavel, DBDatasetMedidas, DBDatasetEstatisticas, and the
    // management report's DBDatasetPorData, DBDatasetPorDataRelatorio,
    // DBDatasetQtdPorData, DBDatasetQtdPorConvenio).
    void LigaConjuntosRelatorio(TRelatorio& relatorio);

    // The main window, when there is one (not owned).
    void AjustaJanelaGrades(TJanelaGrades* janela) { m_janela = janela; }

    // Reads the selected patient's exams and sets the patient and exam
    // buttons by the logged-in user's rights.
    void pSQLClientDataSetPacientesAfterScroll();
    // A new phrase row: its identifier and the current supergroup and group.
    void pClientDataSetFrasesAfterInsert(int linha);
    void pSQLClientDataSetAndamentoAfterRefresh();

private:
    TJanelaGrades* m_janela = nullptr;
    bool m_rolando = false;
};

extern TpDataModule* pDataModule;
