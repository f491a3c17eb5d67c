#pragma once
// The font configurations the report tests run under (support/fontes, given
// to a test as FONTCONFIG_FILE): what a station may have decides which face
// draws "Arial", and a report must not change with it. A configuration whose
// faces are not installed has nothing to show, and its run is skipped.
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <array>

namespace fontesteste {

struct TConfiguracaoFontes {
    const char* nome;    // support/fontes/<nome>.conf
    const char* pacote;  // the Debian package that brings its faces
    const char* face;    // one file of that package
};

inline const std::array<TConfiguracaoFontes, 3>& Configuracoes()
{
    static const std::array<TConfiguracaoFontes, 3> c{{
        {"so-dejavu", "fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"com-urw", "fonts-urw-base35", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"},
        {"com-liberation", "fonts-liberation2", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    }};
    return c;
}

inline QString Arquivo(const TConfiguracaoFontes& c)
{
    return QStringLiteral(PRESSORIA_FONTES_TESTE "/%1.conf").arg(QLatin1String(c.nome));
}

// Why this run cannot show what its font configuration is about; empty
// when it can (or when it runs under the station's own fonts).
inline QString FaltaParaConfiguracao()
{
    const QString arquivo = qEnvironmentVariable("FONTCONFIG_FILE");
    for (const TConfiguracaoFontes& c : Configuracoes())
        if (!arquivo.isEmpty() && QFileInfo(arquivo) == QFileInfo(Arquivo(c)) && !QFile::exists(QLatin1String(c.face)))
            return QStringLiteral("a configuração de fontes %1 precisa do pacote %2").arg(QLatin1String(c.nome),
                                                                                         QLatin1String(c.pacote));
    return {};
}

} // namespace fontesteste

// In initTestCase of a test that a font configuration's run repeats.
#define PULA_SEM_FACES_DA_CONFIGURACAO()                                   \
    do {                                                                   \
        const QString falta = fontesteste::FaltaParaConfiguracao();        \
        if (!falta.isEmpty())                                              \
            QSKIP(qPrintable(falta));                                      \
    } while (false)
