#pragma once
// Paints prepared sheets. The painter's coordinates must be report pixels
// (96 per inch) from the sheet's top-left corner; callers scale it.
#include "platform/report/documento.h"

#include <QImage>

class QPainter;
class QPicture;
class QPagedPaintDevice;

namespace pintor {
// 'figura' at the painter's origin, one recorded unit to one unit of the
// painter's coordinates, on any device.
void DesenhaFigura(QPainter& painter, const QPicture& figura);
void DesenhaFolha(QPainter& painter, const TPaginaPronta& folha);
// The sheet as a picture at 'dpi' dots per inch (density recorded in the
// image, so JPEG and BMP files carry it).
QImage ImagemFolha(const TPaginaPronta& folha, double dpi);
// Every sheet onto a printer or PDF writer, one device page each, with
// the sheet's paper size and no margins.
void DesenhaDocumento(const TDocumentoPronto& doc, QPagedPaintDevice& dispositivo);
}
