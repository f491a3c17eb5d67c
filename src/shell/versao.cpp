/*
 * Answers questions about version information from constants compiled into the program; no file's
 * contents are read. VerificaPropriedadeArquivo matches the name against g_nomes, lets EhOPrograma
 * decide whether the file is the running program, and then takes the value from ValorDoPrograma.
 */
#include "shell/versao.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
const char* const g_nomes[] = {"CompanyName",     "FileDescription",  "FileVersion", "InternalName",
                               "LegalCopyright",  "LegalTradeMarks",  "OriginalFilename",
                               "ProductName",     "ProductVersion",   "Comments"};

QString ValorDoPrograma(const QString& nome)
{
    if (nome == QLatin1String("FileVersion") || nome == QLatin1String("ProductVersion"))
        return QStringLiteral(PRESSORIA_VERSAO);
    if (nome == QLatin1String("ProductName") || nome == QLatin1String("InternalName"))
        return QStringLiteral("Pressoria");
    // A listed name without a value, such as "CompanyName", ends here as empty.
    return {};
}

bool EhOPrograma(const QString& arquivo)
{
    if (!QCoreApplication::instance())
        return false;
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // Canonical paths make a link or a relative path to the program compare equal. A file that
    // does not exist has an empty canonical path, so without the isEmpty test two failed lookups
    // would count as a match.
    return !programa.isEmpty() && QFileInfo(arquivo).canonicalFilePath() == programa;
}
} // namespace

QString PegaVersao() { return QStringLiteral(PRESSORIA_VERSAO); }

QString TextoVersao(const QString& versao)
{
    return versao.isEmpty() ? QStringLiteral("Versão não encontrada.") : versao;
}

QString VerificaPropriedadeArquivo(const QString& arquivo, const QString& nome)
{
    QString resultado = QStringLiteral("?????");
    for (const char* n : g_nomes) {
        if (nome == QLatin1String(n))
            resultado = EhOPrograma(arquivo) ? ValorDoPrograma(nome) : QString();
    }
    return resultado;
}
