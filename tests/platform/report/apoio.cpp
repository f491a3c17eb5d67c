#include "apoio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTest>
#include <cstdlib>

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

QList<QImage> FolhasDoPdf(const QString& pdf, int dpi, const QString& pasta)
{
    QDir().mkpath(pasta);
    Executa(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf,
                                         QDir(pasta).filePath(QStringLiteral("folha"))});
    // "folha-1.png" or "folha-01.png"...: the numbers have one width.
    QList<QImage> folhas;
    for (const QString& f : QDir(pasta).entryList({QStringLiteral("folha-*.png")}, QDir::Files, QDir::Name))
        folhas.append(QImage(QDir(pasta).filePath(f)));
    return folhas;
}

double FracaoDiferente(const QImage& a, const QImage& b, int limiar)
{
    if (a.isNull() || b.isNull() || std::abs(a.width() - b.width()) > 2 || std::abs(a.height() - b.height()) > 2)
        return 1;
    const QRect comum(0, 0, std::min(a.width(), b.width()), std::min(a.height(), b.height()));
    const QImage x = a.copy(comum).convertToFormat(QImage::Format_RGB32);
    const QImage y = b.copy(comum).convertToFormat(QImage::Format_RGB32);
    qint64 diferentes = 0;
    for (int l = 0; l < x.height(); ++l) {
        const auto* px = reinterpret_cast<const QRgb*>(x.constScanLine(l));
        const auto* py = reinterpret_cast<const QRgb*>(y.constScanLine(l));
        for (int c = 0; c < x.width(); ++c)
            diferentes += std::abs(qGray(px[c]) - qGray(py[c])) > limiar;
    }
    return double(diferentes) / (qint64(x.width()) * x.height());
}
