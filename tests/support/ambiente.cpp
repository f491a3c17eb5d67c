#include "ambiente.h"

#include <QDir>
#include <QtGlobal>

TAmbienteTeste::TAmbienteTeste()
{
    const QString raiz = m_dir.path();
    QDir(raiz).mkpath(QStringLiteral("public"));
    QDir(raiz).mkpath(QStringLiteral("config"));
    qputenv("PUBLIC", QFile::encodeName(raiz + QStringLiteral("/public")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(raiz + QStringLiteral("/config")));
    // The engine reads its lock folder once per process, so it is one
    // folder for the whole test program.
    static QTemporaryDir trava(QDir::tempPath() + QStringLiteral("/pressoria-fblock-XXXXXX"));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(trava.path()));
    QDir().mkpath(PastaDados());
}

QString TAmbienteTeste::PastaDados() const
{
    return m_dir.path() + QStringLiteral("/public/Velantis/Pressoria/");
}

QString PastaDadosTeste() { return QStringLiteral(PRESSORIA_TESTES_DADOS); }
