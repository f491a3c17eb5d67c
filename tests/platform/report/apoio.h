#pragma once
// Helpers of the report tests: templates written from text, and what the
// poppler tools read back from a PDF.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

class TRelatorio;

// Writes 'xml' as 'nome' in 'pasta' and answers the path.
QString EscreveArquivo(const QString& pasta, const QString& nome, const QByteArray& xml);
// Text of sheet 'pagina' (from 1) as pdftotext -layout gives it.
QString TextoPdf(const QString& pdf, int pagina);
// pdffonts' table of the faces a PDF uses.
QString FontesPdf(const QString& pdf);
// pdfinfo's answer for all pages (sizes included).
QString InfoPdf(const QString& pdf);
// Sizes of every page in points, from pdfinfo.
QList<QSizeF> TamanhosPdf(const QString& pdf);
// Every page of 'pdf' as pdftoppm draws it at 'dpi', in order (none when
// it fails); 'pasta' receives the PNG files.
QList<QImage> FolhasDoPdf(const QString& pdf, int dpi, const QString& pasta);
// The share (0 to 1) of the pixels of two pictures of one sheet whose grey
// levels differ by more than 'limiar', over the area they share (their
// sizes may differ by the rounding of a pixel or two); 1 when the sizes
// differ by more. With 'folga', each pixel is first the mean of the square
// 'folga' pixels around it: two rasterisers draw a thin line, an edge or a
// glyph that falls between pixels each its own way, while an object moved
// or redrawn still counts.
double FracaoDiferente(const QImage& a, const QImage& b, int limiar, int folga = 0);
