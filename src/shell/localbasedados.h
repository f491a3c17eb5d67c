#pragma once
// The rules of the database location dialog: what it shows from the
// connection file, the test connection with the values entered, and what
// it writes.
#include <QString>

enum class TTipoAcessoBase { Nenhum, Local, Rede };

struct TLocalBaseDados {
    TTipoAcessoBase tipo = TTipoAcessoBase::Nenhum;
    QString localDB;   // local database file
    QString ip;        // server name or address
    QString localRede; // path of the database on the server
};

// The file's DataBase section as the dialog shows it; Nenhum when the
// type is neither "Local" nor "Rede" (letter case ignored).
TLocalBaseDados LeLocalBaseDados(const QString& arquivoConexao);

// The database text of a test: the local file, or server + ":" + path with
// nothing added or trimmed; empty without a type.
QString BancoDoTeste(const TLocalBaseDados& valores);

struct TResultadoTesteConexao {
    enum Resultado { SemArquivo, Sucesso, Falha } resultado = SemArquivo;
    QString mensagem; // the engine's message of a failure
};
// Opens (and closes) a connection of its own with the values entered; the
// program's connection is not touched.
TResultadoTesteConexao TestaConexaoBase(const QString& arquivoConexao, const TLocalBaseDados& valores);

// Writes Tipo, Ip and Local of the DataBase section (a local database gets
// the address "0.0.0.0"); the file's other keys stay. False when the file
// cannot be written.
bool GravaLocalBaseDados(const QString& arquivoConexao, const TLocalBaseDados& valores);
