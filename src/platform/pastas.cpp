#include "platform/pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pastas {

QString DiretorioPublico()
{
    QString base = qEnvironmentVariable("PUBLIC");
    if (base.isEmpty())
        base = qEnvironmentVariable("ALLUSERSPROFILE");
    if (base.isEmpty()) {
        base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(base);
}

QString DadosCompartilhados()
{
    return QDir::cleanPath(DiretorioPublico() + QStringLiteral("/Velantis/Pressoria")) + u'/';
}

QString CaminhoLocal(const QString& armazenado, const QString& base)
{
    QString p = armazenado;
    p.replace(u'\\', u'/');
    if (p.isEmpty() || QDir::isAbsolutePath(p))
        return p;
    return QDir::cleanPath(base + u'/' + p);
}

QString PastaPrograma()
{
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
    return dir + u'/';
}

} // namespace pastas
