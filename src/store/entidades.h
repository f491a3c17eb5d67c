#pragma once
// What the stored entities share. Checks made before a row is written: a
// value its column cannot hold is refused with a clear message (the
// server's own would name neither the field nor the limit) and the row
// stays as it was. And the statements on one row by its identifier.
#include "store/db/banco.h"

#include <QString>
#include <functional>
#include <initializer_list>

namespace entidades {

// Text as trimmed for the database: leading and trailing blanks and control
// characters removed.
QString Apara(const QString& texto);

struct TTexto {
    const QString& valor;
    const char* coluna; // the column it is written to ("NOME")
    const char* campo;  // the field as the user knows it ("Nome", "CPF")
};

// Raises db::EBancoDeDados naming the field and the object ("do paciente")
// for the first text that is too long for its column of 'tabela' or has a
// character outside the database's code page.
void ConfereTextos(const QString& tabela, std::initializer_list<TTexto> textos, const QString& deQuem);

// Characters a text column holds, as the open database's own catalogue says
// (read once per connection, so it cannot disagree with the file's schema);
// -1 for a blob or a column that is not text. Raises db::EBancoDeDados when
// the table has no such column.
int LarguraDaColuna(const QString& tabela, const QString& coluna);

// Raises db::EBancoDeDados when the date does not fit a TIMESTAMP column
// (01/01/0001 to 31/12/9999).
void ConfereDataHora(TDateTime valor, const char* campo, const QString& deQuem);

// The error the server gives for a value longer than the column it is
// compared with: such a value matches no row, so look-ups answer "none".
bool ValorNaoCabe(const db::EBancoDeDados& erro);

// An UPDATE that changed no row: the row is gone (another station deleted it).
void ConfereLinhaAtualizada(int linhas, const QString& oQue);

// Opens a fixed select with the one parameter ":ID" on the shared
// connection and reads its first row through 'le'; false when there is none.
bool LeLinhaPorID(const QString& sql, int id, const std::function<void(const db::TRegistro&)>& le);
// Runs a fixed statement with the one parameter ":ID"; answers the rows changed.
int ExecutaPorID(const QString& sql, int id);

} // namespace entidades
