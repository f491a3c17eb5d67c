#pragma once
// The phrase-library files: the index "header.frase" (an int32 count N, then
// N records of 208 bytes, little-endian, no padding) and one rich-text file
// "<n>.frase" per record. The program's phrase export and import and the
// update tool's shipped library are the same files; the rows they become,
// and the 'FRASES' counter rule, are shared here too.
#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

namespace db {
class TConexao;
class TTransacao;
}

struct TRegistroFrase {
    QString TituloGrupo;   // at most 99 characters, code page 1252
    QString TituloFrase;
    int Classificacao = 0; // exam family: 0 MAPA, 1 MRPA, 2 ITB, 3 AFR
    int NumeroArquivo = 0;

    bool operator==(const TRegistroFrase&) const = default;
};

// A title the index cannot hold; the message names the phrase.
class ETituloFrase : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace frases {
constexpr int kTamanhoRegistro = 208;
constexpr int kTamanhoTitulo = 100;
// A title's bytes before its closing zero.
constexpr int kMaiorTitulo = kTamanhoTitulo - 1;

QString NomeIndice();                 // "header.frase"
QString NomeArquivoFrase(int numero); // "12.frase"

// The index as bytes. Decoding raises std::runtime_error unless the size is
// exactly 4 + 208·N with N >= 0, so a damaged index hands out nothing.
// Titles are read within their 100 bytes, up to the first zero.
QList<TRegistroFrase> DecodificaCabecalho(const QByteArray& dados);
// Raises ETituloFrase for a title over 99 bytes, holding a zero or a
// character outside code page 1252.
QByteArray CodificaCabecalho(const QList<TRegistroFrase>& registros);
void VerificaTitulos(const TRegistroFrase& registro);

// The same on files; a missing or unreadable file raises std::runtime_error.
QList<TRegistroFrase> LeCabecalho(const QString& arquivo);
void GravaCabecalho(const QString& arquivo, const QList<TRegistroFrase>& registros);

// A stored phrase text as the rich-edit control saves it (a value that is
// not rich text is read as plain text).
QByteArray TextoRtf(const QByteArray& armazenado);
// The text of file 'numero' of the folder (ending with "/"), as TextoRtf
// gives it. Raises std::runtime_error when the file is missing or
// unreadable, or is neither rich text nor plain text in code page 1252.
QByteArray LeTextoFrase(const QString& pasta, int numero);
// The same for a file's bytes already read; 'caminho' names it in the error.
QByteArray TextoDoArquivoFrase(const QByteArray& dados, const QString& caminho);
void GravaTextoFrase(const QString& pasta, int numero, const QByteArray& armazenado);

// Raises the 'FRASES' counter to at least MAX(ID) of FRASES, making its row
// when missing, in a transaction of its own: identifiers taken from it after
// this are new to the table.
void ElevaContador(db::TConexao& conexao);

// One FRASES row from a record: a group row ("0" as its text) when idGrupo
// is below 0, else a phrase row with 'texto'. In 'transacao' when given.
void InsereFrase(db::TConexao& conexao, db::TTransacao* transacao, const TRegistroFrase& registro, int id,
                 int idSuperGrupo, int idGrupo, const QByteArray& texto);
} // namespace frases
