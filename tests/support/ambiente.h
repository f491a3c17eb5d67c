#pragma once
// Per-test environment: a temporary shared-data folder (PUBLIC), settings
// store (XDG_CONFIG_HOME) and Firebird lock folder, set before anything
// reads them. Create one at the start of initTestCase() or in main().
// Passwords hashed from then on take the least Argon2id cost: a test's
// hashes protect nothing, and the program's own cost made the settings
// tests wait on it most of their time.
#include <QString>
#include <QTemporaryDir>

class TAmbienteTeste {
public:
    TAmbienteTeste();
    QString Raiz() const { return m_dir.path(); }
    // Shared-data folder, ending with "/".
    QString PastaDados() const;
    // Folder of the test's own files (inside the temporary root).
    QString Arquivo(const QString& nome) const { return m_dir.filePath(nome); }

    // The connection file DBC.INI of the shared-data folder.
    QString ArquivoDbc() const { return PastaDados() + QStringLiteral("DBC.INI"); }
    // Writes it: [DataBase] Tipo, Local as stored (a relative "DB\\..." is
    // read from the shared-data folder) and, when given, Ip.
    void GravaDbc(const QString& local = QStringLiteral("DB\\Pressoria.GDB"),
                  const QString& tipo = QStringLiteral("Local"), const QString& ip = QString()) const;

private:
    QTemporaryDir m_dir;
};

// Folder of the fixtures shipped with the tests (tests/data).
QString PastaDadosTeste();
