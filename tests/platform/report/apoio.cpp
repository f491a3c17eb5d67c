/*
 * Gives the report tests a way to write files and to read a PDF back through the poppler command
 * line tools. Each PDF reader builds an argument list and goes through Executa, which runs the
 * tool and returns its standard output; the image reader takes its result from the PNG files the
 * tool leaves in a folder. A tool that fails only logs a warning, so a test notices through empty
 * or incomplete results. FracaoDiferente stands apart and compares two page images in memory.
 */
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
    // A short write counts as a failure too. qFatal ends the whole program, so a test never goes
    // on with a missing or cut template.
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        qFatal("não foi possível gravar %s", qPrintable(caminho));
    return caminho;
}

static QString Executa(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    // A tool that is not installed also ends here, since waitForFinished answers false when the
    // process never started. The limit is 60 seconds, and the output gathered so far is still
    // returned.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("%s falhou: %s", qPrintable(programa), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString TextoPdf(const QString& pdf, int pagina)
{
    // First and last page are the same, to get one sheet only, and the final "-" sends the text to
    // standard output, where Executa reads it.
    return Executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(pagina),
                                                 QStringLiteral("-l"), QString::number(pagina), pdf, QStringLiteral("-")});
}

QString FontesPdf(const QString& pdf)
{
    return Executa(QStringLiteral("pdffonts"), {pdf});
}

QString InfoPdf(const QString& pdf)
{
    // The range makes pdfinfo print one numbered size line per page; 9999 is just a bound beyond
    // the last page of the documents tested.
    return Executa(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QStringLiteral("9999"), pdf});
}

QList<QSizeF> TamanhosPdf(const QString& pdf)
{
    QList<QSizeF> l;
    // Matches the numbered lines that InfoPdf asks for, so "Page    1 size: 595.28 x 841.89 pts"
    // gives 595.28 by 841.89. Without a page range the line has no number and would not match.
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
    // pdftoppm does not create the folder. It must hold no folha-*.png of another document,
    // because the listing below takes whatever matches.
    QDir().mkpath(pasta);
    Executa(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf,
                                         QDir(pasta).filePath(QStringLiteral("folha"))});
    // "folha-1.png" or "folha-01.png"...: the numbers have one width.
    QList<QImage> folhas;
    for (const QString& f : QDir(pasta).entryList({QStringLiteral("folha-*.png")}, QDir::Files, QDir::Name))
        folhas.append(QImage(QDir(pasta).filePath(f)));
    return folhas;
}

namespace {
// The grey levels of 'img' (RGB32), each averaged over the square of
// 2*raio+1 pixels around it (clipped at the borders).
std::vector<int> Medias(const QImage& img, int raio)
{
    const int w = img.width(), h = img.height();
    // Summed-area table: any square's sum in four reads.
    std::vector<qint64> soma(size_t(w + 1) * (h + 1), 0);
    // Row 0 and column 0 of the table stay zero, so squares at the border need no special case.
    // Sums are 64-bit because 255 per pixel passes the 32-bit range at about 8.4 million pixels.
    for (int l = 0; l < h; ++l) {
        const auto* p = reinterpret_cast<const QRgb*>(img.constScanLine(l));
        qint64 linha = 0;
        for (int c = 0; c < w; ++c) {
            linha += qGray(p[c]);
            soma[size_t(l + 1) * (w + 1) + c + 1] = soma[size_t(l) * (w + 1) + c + 1] + linha;
        }
    }
    std::vector<int> m(size_t(w) * h);
    for (int l = 0; l < h; ++l)
        for (int c = 0; c < w; ++c) {
            // The upper bounds are exclusive. With raio 1 the corner pixel gets rows 0 to 1 and
            // columns 0 to 1, and its sum is divided by those 4 pixels, not by 9. With raio 0 each
            // pixel keeps its own grey.
            const int l0 = std::max(0, l - raio), l1 = std::min(h, l + raio + 1);
            const int c0 = std::max(0, c - raio), c1 = std::min(w, c + raio + 1);
            const qint64 s = soma[size_t(l1) * (w + 1) + c1] - soma[size_t(l0) * (w + 1) + c1] -
                             soma[size_t(l1) * (w + 1) + c0] + soma[size_t(l0) * (w + 1) + c0];
            m[size_t(l) * w + c] = int(s / ((l1 - l0) * (c1 - c0)));
        }
    return m;
}
} // namespace

double FracaoDiferente(const QImage& a, const QImage& b, int limiar, int folga)
{
    // An empty image counts as wholly different, which also keeps the division at the end away
    // from zero pixels.
    if (a.isNull() || b.isNull() || std::abs(a.width() - b.width()) > 2 || std::abs(a.height() - b.height()) > 2)
        return 1;
    const QRect comum(0, 0, std::min(a.width(), b.width()), std::min(a.height(), b.height()));
    // Both are cut to the same size so that one index means the same pixel in the two, and
    // converted because Medias reads the lines as 32-bit QRgb.
    const QImage x = a.copy(comum).convertToFormat(QImage::Format_RGB32);
    const QImage y = b.copy(comum).convertToFormat(QImage::Format_RGB32);
    const std::vector<int> mx = Medias(x, folga), my = Medias(y, folga);
    qint64 diferentes = 0;
    for (size_t i = 0; i < mx.size(); ++i)
        diferentes += std::abs(mx[i] - my[i]) > limiar;
    return double(diferentes) / (qint64(x.width()) * x.height());
}
