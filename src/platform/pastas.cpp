/*
 * Builds folder and file paths from environment variables, the program's own folder and stored
 * text. The work is on path text: no folder is created or looked for here. CaminhoNaPasta is the
 * strict one and throws instead of returning a path it does not accept.
 */
#include "platform/pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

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
    // cleanPath drops a trailing "/", so it is added afterwards.
    return QDir::cleanPath(DiretorioPublico() + QStringLiteral("/Velantis/Pressoria")) + u'/';
}

QString CaminhoLocal(const QString& armazenado, const QString& base)
{
    QString p = armazenado;
    p.replace(u'\\', u'/');
    // An empty value stays empty instead of turning into 'base' itself.
    if (p.isEmpty() || QDir::isAbsolutePath(p))
        return p;
    return QDir::cleanPath(base + u'/' + p);
}

QString PastaPrograma()
{
    // applicationDirPath needs the application object; before one exists the current folder stands
    // in.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
    return dir + u'/';
}

QString CaminhoNaPasta(const QString& pasta, const QString& nome)
{
    auto erro = [](const QString& texto) { return std::runtime_error(texto.toStdString()); };
    // The longest name Linux file systems take, in bytes.
    constexpr qsizetype kMaiorNome = 255;
    QString base = nome;
    const qsizetype ponto = nome.lastIndexOf(u'.');
    // "laudo.pdf" leaves "laudo", while ".pdf" and "." leave nothing and are refused as blank.
    // ".." leaves "." and is caught by the next test.
    if (ponto >= 0)
        base.truncate(ponto); // the extension alone is no name
    if (base.trimmed().isEmpty())
        throw erro(QStringLiteral("O nome do arquivo \"%1\" está em branco.").arg(nome));
    if (nome == u"." || nome == u".." || nome.contains(u'/') || nome.contains(QChar(u'\0')))
        throw erro(QStringLiteral("O nome de arquivo \"%1\" não é válido.").arg(QString(nome).remove(QChar(u'\0'))));
    // Measured in encoded bytes, not characters: in UTF-8, 130 letters "ã" take 260 bytes and are
    // refused.
    if (QFile::encodeName(nome).size() > kMaiorNome)
        throw erro(QStringLiteral("O nome do arquivo \"%1...\" é longo demais para o sistema de arquivos.")
                       .arg(nome.left(40)));
    const QString dentro = QDir::cleanPath(pasta);
    const QString caminho = QDir::cleanPath(dentro + u'/' + nome);
    // Both sides are cleaned, so a 'pasta' written with a trailing "/" still compares equal.
    if (QFileInfo(caminho).path() != dentro)
        throw erro(QStringLiteral("O arquivo \"%1\" ficaria fora da pasta \"%2\".").arg(nome, pasta));
    return caminho;
}

} // namespace pastas
