#include "apoio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTest>

QString EscreveArquivo(const QString& pasta, const QString& nome, const QByteArray& xml)
{
    const QString caminho = QDir(pasta).filePath(nome);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        qFatal("não foi possível gravar %s", qPrintable(caminho));
    return caminho;
}

static QString Executa(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("%s falhou: %s", qPrintable(programa), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString TextoPdf(const QString& pdf, int pagina)
{
    return Executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(pagina),
                                                 QStringLiteral("-l"), QString::number(pagina), pdf, QStringLiteral("-")});
}

QString InfoPdf(const QString& pdf)
{
    return Executa(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QStringLiteral("9999"), pdf});
}

QList<QSizeF> TamanhosPdf(const QString& pdf)
{
    QList<QSizeF> l;
    static const QRegularExpression re(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    auto it = re.globalMatch(InfoPdf(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        l.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return l;
}
