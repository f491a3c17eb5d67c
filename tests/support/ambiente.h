#pragma once
// Per-test environment: a temporary shared-data folder (PUBLIC), settings
// store (XDG_CONFIG_HOME) and Firebird lock folder, set before anything
// reads them. Create one at the start of initTestCase() or in main().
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

private:
    QTemporaryDir m_dir;
};

// Folder of the fixtures shipped with the tests (tests/data).
QString PastaDadosTeste();
