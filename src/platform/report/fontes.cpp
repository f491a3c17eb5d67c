/*
 * Maps the font names that reports use to families built into the program as resources. Carrega
 * registers the faces once and records the family name Qt gave them, FamiliaLevada finds a
 * requested name in the table and returns the recorded family at the same index, and Resolve puts
 * that family into a QFont.
 */
#include "platform/report/fontes.h"

#include <QFontDatabase>
#include <QGuiApplication>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it has this global function to itself.
static void IniciaRecursosFontes()
{
    Q_INIT_RESOURCE(fontes);
}

namespace {

struct TFamiliaLevada {
    const char* arquivo;  // base name of the faces under :/fontes
    QStringList nomes;    // families a template or text may name for it
};

const std::vector<TFamiliaLevada>& Levadas()
{
    static const std::vector<TFamiliaLevada> t{
        {"LiberationSans", {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}},
        {"LiberationSerif", {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}},
    };
    return t;
}

// Family names as the font database registered them, by the index in Levadas().
std::vector<QString>& Registradas()
{
    static std::vector<QString> r(Levadas().size());
    return r;
}

} // namespace

namespace fontesrelatorio {

void Carrega()
{
    static bool carregadas = false;
    if (carregadas || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Set only once a QGuiApplication exists, so a call made too early does not use up the single
    // load.
    carregadas = true;
    IniciaRecursosFontes();
    for (size_t n = 0; n < Levadas().size(); ++n) {
        for (const char* estilo : {"Regular", "Bold", "Italic", "BoldItalic"}) {
            const int id = QFontDatabase::addApplicationFont(
                QStringLiteral(":/fontes/%1-%2.ttf").arg(QLatin1String(Levadas()[n].arquivo), QLatin1String(estilo)));
            const QStringList familias = QFontDatabase::applicationFontFamilies(id);
            // A face that fails to load yields no families, and the name recorded from an earlier
            // style stays.
            if (!familias.isEmpty())
                Registradas()[n] = familias.front();
        }
    }
}

QString FamiliaLevada(const QString& familia)
{
    Carrega();
    for (size_t n = 0; n < Levadas().size(); ++n)
        if (Levadas()[n].nomes.contains(familia.trimmed(), Qt::CaseInsensitive))
            return Registradas()[n];
    return {};
}

QFont Resolve(QFont f)
{
    const QString levada = FamiliaLevada(f.family());
    if (!levada.isEmpty())
        f.setFamilies({levada});
    return f;
}

} // namespace fontesrelatorio
