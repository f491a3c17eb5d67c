#pragma once
// Helpers of the report tests: templates written from text, and what the
// poppler tools read back from a PDF.
#include <QSizeF>
#include <QString>
#include <QStringList>

class TRelatorio;

// Writes 'xml' as 'nome' in 'pasta' and answers the path.
QString EscreveArquivo(const QString& pasta, const QString& nome, const QByteArray& xml);
// Text of sheet 'pagina' (from 1) as pdftotext -layout gives it.
QString TextoPdf(const QString& pdf, int pagina);
// pdfinfo's answer for all pages (sizes included).
QString InfoPdf(const QString& pdf);
// Sizes of every page in points, from pdfinfo.
QList<QSizeF> TamanhosPdf(const QString& pdf);
