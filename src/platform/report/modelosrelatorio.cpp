/*
 * Lists the template file names and finds their folder, checking the disk at each call and falling
 * back to a path fixed at compile time.
 */
#include "platform/report/modelosrelatorio.h"

#include "platform/pastas.h"

#include <QDir>

namespace modelos {

QStringList Todos()
{
    return {kPrincipal, kSimples, kTelemedicina, kITB, kAFR, kDiario, kGerencial};
}

QString PastaPadrao()
{
    const QString junto = pastas::PastaPrograma() + QStringLiteral("Relatorios/");
    if (QDir(junto).exists())
        return junto;
    return QStringLiteral(PRESSORIA_RECURSOS "/Relatorios/");
}

} // namespace modelos
