/*
 * Sets the engine's configuration folder through the process environment, and takes the engine
 * down by closing the given connection first and then shutting down the client library.
 */
#include "store/db/motor.h"

#include "store/db/banco.h"

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace db {

QString UsaConfiguracaoDoMotor(const QString& pastaPrograma)
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD"))
        return {};
    const QString pasta = QDir::cleanPath(pastaPrograma + QStringLiteral("/firebird"));
    if (!QFileInfo(pasta + QStringLiteral("/firebird.conf")).isFile())
        return {};
    qputenv("FIREBIRD", QFile::encodeName(pasta));
    return pasta;
}

bool DesligaMotor(unsigned prazoMs) { return fb_shutdown(prazoMs, fb_shutrsn_signal) == 0; }

void EncerraPorSinal(const QString& linha, TConexao* conexao)
{
    std::fprintf(stderr, "%s\n", linha.toLocal8Bit().constData());
    std::fflush(stderr);
    // A failed detach must not stop the exit: the shutdown below still ends whatever stayed
    // attached.
    try {
        if (conexao)
            conexao->Fecha();
    } catch (const std::exception&) {
    }
    DesligaMotor(3000);
    ::_exit(0);
}

} // namespace db
