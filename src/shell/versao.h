#pragma once
// The program's version information, compiled in from the build's project
// version (in place of a version resource).
#include <QString>

// The "FileVersion" value of the running program.
QString PegaVersao();
// The label text for a version: the version, or "Versão não encontrada."
// when there is none.
QString TextoVersao(const QString& versao);
// A value of a program file's version information by its exact name
// ("CompanyName", "FileDescription", "FileVersion", "InternalName",
// "LegalCopyright", "LegalTradeMarks", "OriginalFilename", "ProductName",
// "ProductVersion", "Comments"): "?????" for any other name, empty for a
// value the file does not carry. Only the running program carries any.
QString VerificaPropriedadeArquivo(const QString& arquivo, const QString& nome);
