#include "ambiente.h"

#include <QDir>
#include <QtGlobal>

TAmbienteTeste::TAmbienteTeste()
{
    const QString raiz = m_dir.path();
    QDir(raiz).mkpath(QStringLiteral("public"));
    QDir(raiz).mkpath(QStringLiteral("config"));
    QDir(raiz).mkpath(QStringLiteral("fblock"));
    qputenv("PUBLIC", QFile::encodeName(raiz + QStringLiteral("/public")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(raiz + QStringLiteral("/config")));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(raiz + QStringLiteral("/fblock")));
    QDir().mkpath(PastaDados());
}

QString TAmbienteTeste::PastaDados() const
{
    return m_dir.path() + QStringLiteral("/public/Velantis/Pressoria/");
}

QString PastaDadosTeste() { return QStringLiteral(PRESSORIA_TESTES_DADOS); }
