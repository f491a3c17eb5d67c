#pragma once
// A fresh database for one test: the template built once per run is copied
// into the test's shared-data folder ("DB/Pressoria.GDB") and the data
// module's connection is opened on it. Without a data module (an assembled
// program has its own) the test's queries go through a connection of their
// own.
#include "ambiente.h"
#include "store/datamodule.h"

#include <memory>

class TBancoTeste {
public:
    // 'modelo': the file to copy, the template when empty.
    explicit TBancoTeste(const TAmbienteTeste& ambiente, bool moduloDeDados = true, const QString& modelo = {});
    ~TBancoTeste();
    QString Caminho() const { return m_caminho; }
    db::TConexao& Conexao() { return m_dm ? m_dm->pSQLConnection : *m_conexao; }
    // Writes DBC.INI for this database (local, at its default relative path).
    void GravaDbcIni() const { m_ambiente.GravaDbc(); }
    // Counts rows, runs a statement (fixed statements only: the text is the
    // test's own).
    int Conta(const QString& sqlCount);
    void Executa(const QString& sql);

private:
    const TAmbienteTeste& m_ambiente;
    QString m_pasta;
    QString m_caminho;
    std::unique_ptr<TpDataModule> m_dm;
    std::unique_ptr<db::TConexao> m_conexao;
};

// Path of the template database file (built by the ctest fixture).
QString CaminhoBancoModelo();
