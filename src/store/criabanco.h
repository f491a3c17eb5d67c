#pragma once
#include <QString>

// Creates a database file with the current schema and its stock rows from
// the SQL scripts in 'pastaRecursos'/db. Raises db::EBancoDeDados.
void CriaBancoPadrao(const QString& caminho, const QString& pastaRecursos);
// Runs one UTF-8 SQL script file on an open connection.
namespace db { class TConexao; }
void ExecutaArquivoScript(db::TConexao& conexao, const QString& arquivo);
