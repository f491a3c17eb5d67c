#pragma once
// Checks a stored object makes before it writes its row: a value its column
// cannot hold is refused with a clear message (the server's own would name
// neither the field nor the limit) and the row stays as it was.
#include "db/banco.h"

#include <QString>
#include <initializer_list>

namespace colunas {

// Text as trimmed for the database: leading and trailing blanks and control
// characters removed.
QString Apara(const QString& texto);

struct TTexto {
    const QString& valor;
    int largura;         // characters the column holds; -1 for a text blob
    const char* campo;   // the field as the user knows it ("Nome", "CPF")
};

// Raises db::EBancoDeDados naming the field and the object ("do paciente")
// for the first text that is too long or has a character outside the
// database's code page.
void ConfereTextos(std::initializer_list<TTexto> textos, const QString& deQuem);

// Raises db::EBancoDeDados when the date does not fit a TIMESTAMP column
// (01/01/0001 to 31/12/9999).
void ConfereDataHora(TDateTime valor, const char* campo, const QString& deQuem);

// An UPDATE that changed no row: the row is gone (another station deleted it).
void ConfereLinhaAtualizada(int linhas, const QString& oQue);

} // namespace colunas
