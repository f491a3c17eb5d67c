#pragma once
// Outputs of a prepared report: PDF, page pictures, the printer and the
// text forms offered by the preview (HTML, CSV, plain text, XML).
#include "platform/report/documento.h"

#include <QPageSize>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;

namespace exportacao {
// PDF with selectable text and embedded fonts; creator "Velantis
// Pressoria", title "Relatório do Pressoria".
void Pdf(const TDocumentoPronto& doc, const QString& caminho);
// One picture per sheet: "X.jpg" gives "X.1.jpg", "X.2.jpg"... 'formato'
// is "JPG" or "BMP". Answers the files written, in sheet order.
QStringList Imagens(const TDocumentoPronto& doc, const QString& caminho, const char* formato, double dpi);
void Html(const TDocumentoPronto& doc, const QString& caminho);
// Rows of texts, fields separated by ";".
void Csv(const TDocumentoPronto& doc, const QString& caminho);
void Texto(const TDocumentoPronto& doc, const QString& caminho);
void Xml(const TDocumentoPronto& doc, const QString& caminho);
void Imprime(const TDocumentoPronto& doc, QPrinter& impressora);

// The paper a report page takes from the printer: none when the printer
// does not tell its paper, A4 for an A4 printer, Letter for any other.
std::optional<QPageSize::PageSizeId> PapelParaImpressora(std::optional<QPageSize::PageSizeId> papelDaImpressora);
// The default printer's paper, when there is a printer that tells it.
std::optional<QPageSize::PageSizeId> PapelDaImpressoraPadrao();

// The filters the preview offers, in this order.
struct TFiltro {
    QString descricao;  // "Arquivo PDF (*.pdf)"
    QString extensao;   // ".pdf"
    std::function<void(const TDocumentoPronto&, const QString&)> exporta;
};
const QList<TFiltro>& Filtros();

// "X.jpg", 3 → "X.3.jpg"
QString NomeFolha(const QString& caminho, int numero);
}
