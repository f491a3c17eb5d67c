#pragma once
// The connection file DBC.INI, read the same way by the program and by
// the database update tool, so both open the same database.
#include <QString>

struct TArquivoConexao {
    bool existe = false;
    QString erro;    // why an existing file could not be read (empty: it was)
    QString tipo;    // "Local", "Rede" or anything else, as written
    QString banco;   // local file path, "ip:path", or empty for an unknown type
    QString driver;
    QString biblioteca; // client library named for the type
};

// Reads the file at 'caminho'; relative local paths resolve against the
// shared-data folder.
TArquivoConexao LeArquivoConexao(const QString& caminho);
// Writes the default connection file (folders created as needed).
bool GravaArquivoConexaoPadrao(const QString& caminho);
