#pragma once
// Databases for the update tool's tests: built from the schema files of
// resources/db in the test's folder, and their catalogue as comparable text.
#include "store/db/banco.h"

#include <QString>
#include <QStringList>

namespace bancos {
// Kinds of database the tests start from.
enum class TOrigem { Atual, Anterior, AntesPasso39 };

// Creates the database file at 'caminho' from the schema files of 'origem'.
void Cria(const QString& caminho, TOrigem origem);
// The user tables' catalogue, one sorted line per table, column and key:
// type, length, character length, scale, sub-type, character set,
// nullability and whether a default exists.
QStringList Catalogo(db::TConexao& conexao);
// Formats (metadata versions) Firebird keeps for a table.
int Formatos(db::TConexao& conexao, const QString& tabela);
// The single value of a fixed test query.
QVariant Valor(db::TConexao& conexao, const QString& sql);
// The shipped phrase library of the source tree.
QString PastaFrasesEnviada();
}
