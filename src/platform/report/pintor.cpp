#include "platform/report/pintor.h"

#include "platform/report/erro.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace {

QPen Caneta(const TItemPronto& i)
{
    if (i.espessura <= 0 || !i.cor.isValid())
        return Qt::NoPen;
    QPen p(i.cor, i.espessura);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

QRectF AlvoImagem(const TItemPronto& i, const QSizeF& natural)
{
    switch (i.ajuste) {
    case TFigura::TAjuste::Esticar:
        return i.ret;
    case TFigura::TAjuste::Centro: {
        QRectF r(QPointF(), natural);
        r.moveCenter(i.ret.center());
        return r;
    }
    case TFigura::TAjuste::Proporcional:
    default: {
        QRectF r(QPointF(), natural.scaled(i.ret.size(), Qt::KeepAspectRatio));
        r.moveCenter(i.ret.center());
        return r;
    }
    }
}

bool Raster(const QPainter& p) { return p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster; }

// Straight frame lines on pixels cover whole pixels, as PDF viewers and
// printers draw thin strokes, instead of two half-tone ones.
void AjustaTracoFino(QPainter& p)
{
    if (Raster(p))
        p.setRenderHint(QPainter::Antialiasing, false);
}

// A drawing in its rectangle as its fit mode says (the painter clipped to
// the rectangle).
void DesenhaDesenho(QPainter& p, const TItemPronto& i)
{
    const QRectF alvo = i.ajuste == TFigura::TAjuste::Esticar ? i.ret : AlvoImagem(i, i.tamanhoDesenho);
    p.translate(alvo.topLeft());
    p.scale(alvo.width() / i.tamanhoDesenho.width(), alvo.height() / i.tamanhoDesenho.height());
    pintor::DesenhaFigura(p, *i.desenho);
}

void DesenhaTexto(QPainter& p, const TItemPronto& i)
{
    double dy = 0;
    const double sobra = i.ret.height() - i.documento->size().height();
    if (i.vertical & Qt::AlignVCenter)
        dy = sobra / 2;
    else if (i.vertical & Qt::AlignBottom)
        dy = sobra;
    // Only the lines inside the visible part are drawn at all, so that a
    // text split over sheets puts each line in one sheet of a PDF.
    QRectF visivel = i.ret.adjusted(0, 0, 0, 0.5);
    if (i.recorte)
        visivel &= i.recorte->adjusted(-1e6, 0.5, 1e6, -0.5);
    p.setClipRect(visivel, Qt::IntersectClip);
    // Qt's raster engine sets its cached glyphs half a device pixel lower
    // than the outlines place them (and than a PDF viewer or a printer draws
    // them): page pictures and the preview take it back, so that they show
    // what the PDF shows.
    if (Raster(p)) {
        const double escala = std::hypot(p.deviceTransform().m12(), p.deviceTransform().m22());
        if (escala > 0)
            p.translate(0, -0.5 / escala);
    }
    p.translate(i.ret.left(), i.ret.top() + dy);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, i.corTexto);
    ctx.clip = visivel.translated(-i.ret.left(), -i.ret.top() - dy);
    i.documento->documentLayout()->draw(&p, ctx);
}

void DesenhaItem(QPainter& p, const TItemPronto& i)
{
    using T = TItemPronto::TTipo;
    if (i.fundo.isValid() && i.tipo != T::Forma && i.tipo != T::Linha)
        p.fillRect(i.ret, i.fundo);
    switch (i.tipo) {
    case T::Texto:
    case T::TextoRico:
        if (i.documento) {
            p.save();
            DesenhaTexto(p, i);
            p.restore();
        }
        break;
    case T::Imagem:
        if (!i.imagem.isNull()) {
            p.save();
            p.setClipRect(i.ret, Qt::IntersectClip);
            p.drawImage(AlvoImagem(i, i.imagem.size()), i.imagem);
            p.restore();
        }
        break;
    case T::Desenho:
        if (i.desenho && !i.tamanhoDesenho.isEmpty()) {
            p.save();
            p.setClipRect(i.ret, Qt::IntersectClip);
            DesenhaDesenho(p, i);
            p.restore();
        }
        break;
    case T::Forma:
        p.setPen(Caneta(i));
        p.setBrush(i.fundo.isValid() ? QBrush(i.fundo) : QBrush(Qt::NoBrush));
        if (i.formato == TForma::TFormato::Elipse)
            p.drawEllipse(i.ret);
        else if (i.formato == TForma::TFormato::RetanguloArredondado)
            p.drawRoundedRect(i.ret, 8, 8);
        else
            p.drawRect(i.ret);
        return;
    case T::Linha:
        p.setPen(Caneta(i));
        AjustaTracoFino(p);
        p.drawLine(i.ret.topLeft(), i.ret.bottomRight());
        return;
    }
    if (i.bordas) {
        p.setPen(Caneta(i));
        AjustaTracoFino(p);
        const QRectF& r = i.ret;
        if (i.bordas & TObjetoRelatorio::Esquerda) p.drawLine(r.topLeft(), r.bottomLeft());
        if (i.bordas & TObjetoRelatorio::Topo)     p.drawLine(r.topLeft(), r.topRight());
        if (i.bordas & TObjetoRelatorio::Direita)  p.drawLine(r.topRight(), r.bottomRight());
        if (i.bordas & TObjetoRelatorio::Base)     p.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

QPageLayout LayoutFolha(const TPaginaPronta& folha)
{
    const QSizeF mm = folha.tamanhoMm;
    const bool deitada = mm.width() > mm.height();
    const QPageSize papel(deitada ? mm.transposed() : mm, QPageSize::Millimeter);
    return QPageLayout(papel, deitada ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

namespace pintor {

// A recorded picture replays itself scaled by the device's resolution over
// the screen's; the painter already maps report pixels to the device, so
// that factor is taken back out (else a PDF at 600 dpi gets the chart 6.25
// times too large).
void DesenhaFigura(QPainter& p, const QPicture& figura)
{
    p.save();
    const QPaintDevice* d = p.device();
    if (d && d->logicalDpiX() > 0 && d->logicalDpiY() > 0)
        p.scale(double(figura.logicalDpiX()) / d->logicalDpiX(), double(figura.logicalDpiY()) / d->logicalDpiY());
    p.drawPicture(0, 0, figura);
    p.restore();
}

void DesenhaFolha(QPainter& painter, const TPaginaPronta& folha)
{
    // Hatching in report units: a pattern in device pixels would be a fine
    // grey on a 600-dpi PDF or printer and coarse lines on a 96-dpi picture.
    painter.setRenderHint(QPainter::NonCosmeticBrushPatterns);
    for (const TItemPronto& i : folha.itens) {
        painter.save();
        if (i.recorte)
            painter.setClipRect(*i.recorte, Qt::IntersectClip);
        DesenhaItem(painter, i);
        painter.restore();
    }
}

QImage ImagemFolha(const TPaginaPronta& folha, double dpi)
{
    const QSizeF px = folha.TamanhoPx() * (dpi / 96.0);
    QImage img(qRound(px.width()), qRound(px.height()), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(dpi / 96.0, dpi / 96.0);
    DesenhaFolha(p, folha);
    return img;
}

void DesenhaDocumento(const TDocumentoPronto& doc, QPagedPaintDevice& dispositivo)
{
    if (doc.paginas.empty())
        throw ERelatorio(QStringLiteral("O relatório não tem páginas."));
    dispositivo.setPageLayout(LayoutFolha(doc.paginas.front()));
    QPainter p;
    if (!p.begin(&dispositivo))
        throw ERelatorio(QStringLiteral("Não foi possível iniciar a saída do relatório."));
    for (size_t n = 0; n < doc.paginas.size(); ++n) {
        if (n > 0) {
            dispositivo.setPageLayout(LayoutFolha(doc.paginas[n]));
            if (!dispositivo.newPage())
                throw ERelatorio(QStringLiteral("Não foi possível iniciar a página %1 do relatório.").arg(n + 1));
        }
        p.save();
        // Full-page coordinates: the sheet's corner is the device's origin.
        const QRectF pagina = dispositivo.pageLayout().fullRectPixels(dispositivo.logicalDpiX());
        const QRectF pintavel = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiX());
        p.translate(pagina.topLeft() - pintavel.topLeft());
        p.scale(dispositivo.logicalDpiX() / 96.0, dispositivo.logicalDpiY() / 96.0);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        DesenhaFolha(p, doc.paginas[n]);
        p.restore();
    }
    if (!p.end())
        throw ERelatorio(QStringLiteral("Não foi possível concluir a saída do relatório."));
}

} // namespace pintor
