/*
 * Points the process at temporary folders through environment variables, lowers the password
 * hashing cost and writes the connection file on request. The variables and the cost apply to the
 * whole process, so the object must exist before other code reads them.
 */
#include "ambiente.h"

#include "platform/arquivoini.h"
#include "platform/senhas.h"

#include <QDir>
#include <QtGlobal>
#include <stdexcept>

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
    // Creates the missing parent folders too; GravaDbc() writes its file here.
    QDir().mkpath(PastaDados());
    senhas::AjustaCusto(senhas::CustoMinimo());
}

QString TAmbienteTeste::PastaDados() const
{
    return m_dir.path() + QStringLiteral("/public/Velantis/Pressoria/");
}

void TAmbienteTeste::GravaDbc(const QString& local, const QString& tipo, const QString& ip) const
{
    TArquivoIni ini(ArquivoDbc());
    ini.EscreveTexto(QStringLiteral("DataBase"), QStringLiteral("Tipo"), tipo);
    ini.EscreveTexto(QStringLiteral("DataBase"), QStringLiteral("Local"), local);
    // Without an address the Ip key is not written at all, rather than written empty.
    if (!ip.isEmpty())
        ini.EscreveTexto(QStringLiteral("DataBase"), QStringLiteral("Ip"), ip);
    // Stops the test at once, instead of letting it go on without its connection settings.
    if (!ini.Grava())
        throw std::runtime_error("DBC.INI não gravado: " + ArquivoDbc().toStdString());
}

QString PastaDadosTeste() { return QStringLiteral(PRESSORIA_TESTES_DADOS); }
