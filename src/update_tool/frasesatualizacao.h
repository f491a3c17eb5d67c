#pragma once
// The shipped phrase library: the index "header.frase" (an int32 count, then
// that many records of 208 bytes, little-endian) and one rich-text file
// "<n>.frase" per record.
#include <QByteArray>
#include <QList>
#include <QString>

struct TRegistroFrase {
    QString TituloGrupo;   // at most 99 characters, code page 1252
    QString TituloFrase;
    int Classificacao = 0; // exam family: 0 MAPA, 1 MRPA, 2 ITB, 3 AFR
    int NumeroArquivo = 0;
};

namespace frases {
constexpr int kTamanhoRegistro = 208;
constexpr int kTamanhoTitulo = 100;

// Reads the whole index; a missing, short or damaged file raises
// std::runtime_error before any record is handed out.
QList<TRegistroFrase> LeCabecalho(const QString& arquivo);

// The text of file 'numero' of the folder, as the rich-edit control saves
// it (a file that is not rich text is read as plain text). Raises
// std::runtime_error when the file is missing or unreadable, or is neither
// rich text nor plain text in code page 1252.
QByteArray LeTextoFrase(const QString& pasta, int numero);

// File numbers of the nocturnal-dipping phrases whose texts each update
// rewrites.
bool EhFraseDipper(int numeroArquivo);
}
