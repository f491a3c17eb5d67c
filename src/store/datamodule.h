#pragma once
// The data module: the shared database connection (and, later, the grid
// models and report datasets). One instance per run.
#include "db/banco.h"

class TpDataModule {
public:
    TpDataModule();
    virtual ~TpDataModule();
    db::TConexao pSQLConnection;
    // The grid datasets, opened after the connection and closed before it.
    virtual void AbreDataSets() {}
    virtual void FechaDataSets() {}
};

extern TpDataModule* pDataModule;
