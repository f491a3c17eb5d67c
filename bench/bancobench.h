#pragma once
// A fresh database for a benchmark: Firebird's lock folder and the settings
// store inside 'dir', the current schema with its stock rows, and the data
// module's connection opened on it.
#include "store/criabanco.h"
#include "store/datamodule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A database made here as the tests' template (PRESSORIA_TEMPLATE_DB), for
// benchmarks on the tests' fixtures; the engine keeps the first lock folder
// it is given.
inline void CriaBancoModeloBench(const QTemporaryDir& dir)
{
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir.filePath(QStringLiteral("lock"))));
    QDir().mkpath(dir.filePath(QStringLiteral("lock")));
    const QString modelo = dir.filePath(QStringLiteral("modelo.gdb"));
    CriaBancoPadrao(modelo, QStringLiteral(PRESSORIA_RECURSOS));
    qputenv("PRESSORIA_TEMPLATE_DB", QFile::encodeName(modelo));
}

inline void AbreBancoBench(const QTemporaryDir& dir, TpDataModule& dm)
{
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir.filePath(QStringLiteral("lock"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    QDir().mkpath(dir.filePath(QStringLiteral("lock")));
    const QString banco = dir.filePath(QStringLiteral("bench.gdb"));
    CriaBancoPadrao(banco, QStringLiteral(PRESSORIA_RECURSOS));
    dm.pSQLConnection.Abre(banco);
}
