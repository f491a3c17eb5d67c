#include "store/db/motor.h"

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace db
