/*
 * Turns a prepared report into files or printer output. PDF and printing hand the whole document
 * to the painter, page pictures are rendered sheet by sheet, and the text forms walk the sheets'
 * items themselves. CSV, plain text and XML first pass a sheet through Linhas, which drops blank
 * texts and puts the rest in reading order, while HTML keeps the item order and places the items
 * by coordinates. Apart from PDF and printing, a result is built in memory and reaches the disk
 * through Grava, which raises ERelatorio when the write fails.
 */
#include "platform/report/exportacao.h"

#include "platform/report/erro.h"
#include "platform/report/pintor.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

// Written into the PDF properties, its XMP block, the XML root and the print job, so a change here
// shows in all of them.
const QString kCriador = QStringLiteral("Velantis Pressoria");
const QString kTitulo = QStringLiteral("Relatório do Pressoria");

// QSaveFile writes to a temporary file and replaces the target at commit, so when opening, writing
// or committing fails, a file already at 'caminho' keeps its old content.
void Grava(const QString& caminho, const QByteArray& dados)
{
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw ERelatorio(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(caminho, f.errorString()));
}

// Qt does not fill a custom XMP block from setTitle and setCreator, so title and creator are
// repeated here from the same constants to keep both sets of metadata equal.
QByteArray Xmp()
{
    auto esc = [](const QString& s) { return s.toHtmlEscaped().toUtf8(); };
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
           " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + esc(kTitulo) + "</rdf:li></rdf:Alt></dc:title>\n"
           "<dc:creator><rdf:Seq><rdf:li>" + esc(kCriador) + " export to PDF</rdf:li></rdf:Seq></dc:creator>\n"
           "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + esc(kTitulo) + "</rdf:li></rdf:Alt></dc:description>\n"
           "<pdf:Producer>" + esc(kCriador) + "</pdf:Producer>\n"
           "<xmp:CreatorTool>" + esc(kCriador) + "</xmp:CreatorTool>\n"
           "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

// Texts of a sheet grouped in rows (items whose tops are close), each row
// ordered from left to right.
QList<QList<const TItemPronto*>> Linhas(const TPaginaPronta& folha)
{
    // The rows hold pointers into folha.itens, so they are valid while the sheet lives and its
    // list is not changed.
    QList<const TItemPronto*> textos;
    for (const TItemPronto& i : folha.itens)
        if (!i.texto.trimmed().isEmpty())
            textos.append(&i);
    // The sort is stable, so items with the same top stay in the sheet's order.
    std::stable_sort(textos.begin(), textos.end(), [](const TItemPronto* a, const TItemPronto* b) {
        return a->ret.top() < b->ret.top();
    });
    QList<QList<const TItemPronto*>> linhas;
    double topo = -1e9;
    for (const TItemPronto* i : textos) {
        // The distance is measured from the first item of the row, not from the previous item.
        // Tops 10, 13 and 15 give two rows: 13 is 3 away from 10 and joins it, 15 is 5 away and
        // starts a new row. This keeps a staircase of small steps from merging into one row.
        if (linhas.isEmpty() || i->ret.top() - topo > 4) {
            linhas.append(QList<const TItemPronto*>());
            topo = i->ret.top();
        }
        linhas.last().append(i);
    }
    // This has to follow the grouping: within a row the tops may differ by up to 4 pixels, and now
    // just the left edge decides the order.
    for (auto& l : linhas)
        std::stable_sort(l.begin(), l.end(), [](const TItemPronto* a, const TItemPronto* b) {
            return a->ret.left() < b->ret.left();
        });
    return linhas;
}

// A text of several lines must fit one CSV field or one stretch of a text row, so line breaks
// become spaces and runs of blanks shrink to one.
QString UmaLinha(const QString& s)
{
    return QString(s).replace(QChar::ParagraphSeparator, u' ').replace(u'\n', u' ').simplified();
}

// The picture travels inside the HTML as base64 PNG, so the page needs no picture files beside it.
QString DataUri(const QImage& img)
{
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Paints a vector drawing at the item's size, stretched on both axes: a 200 x 100 drawing in a 100
// x 100 item is scaled by 0.5 and 1. The caller must have checked that the drawing exists and its
// size is not empty, because the size is a divisor here.
QImage ImagemDoDesenho(const TItemPronto& i)
{
    // At least 1 x 1, since a QImage without area is null and cannot be painted on.
    QImage img(i.ret.size().toSize().expandedTo({1, 1}), QImage::Format_ARGB32);
    // A new QImage has undefined pixels; clearing them also lets the page show through where the
    // drawing leaves gaps.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(i.ret.width() / i.tamanhoDesenho.width(), i.ret.height() / i.tamanhoDesenho.height());
    pintor::DesenhaFigura(p, *i.desenho);
    return img;
}

// QString::number ignores the user's locale, so the decimal sign is a point, as CSS requires:
// 12.34 gives "12.3px".
QString Px(double v) { return QString::number(v, 'f', 1) + QStringLiteral("px"); }

} // namespace

namespace exportacao {

QString NomeFolha(const QString& caminho, int numero)
{
    const QFileInfo fi(caminho);
    const QString sufixo = fi.suffix();
    // Cuts the suffix and its dot. Just the part after the last dot counts, so "X.tar.gz" with 2
    // gives "X.tar.2.gz", and "X" without a suffix gives "X.2".
    const QString base = sufixo.isEmpty() ? caminho : caminho.left(caminho.size() - sufixo.size() - 1);
    return base + u'.' + QString::number(numero) + (sufixo.isEmpty() ? QString() : u'.' + sufixo);
}

void Pdf(const TDocumentoPronto& doc, const QString& caminho)
{
    {
        // The inner block destroys the writer before the size is read below, so the file is closed
        // by then. Metadata and resolution are set before painting starts.
        QPdfWriter w(caminho);
        w.setCreator(kCriador);
        w.setTitle(kTitulo);
        w.setDocumentXmpMetadata(Xmp());
        w.setResolution(600);
        pintor::DesenhaDocumento(doc, w);
    }
    // The size of a missing file is 0 too, so this catches both a file that could not be created
    // and one that stayed empty.
    if (QFileInfo(caminho).size() == 0)
        throw ERelatorio(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(caminho));
}

QStringList Imagens(const TDocumentoPronto& doc, const QString& caminho, const char* formato, double dpi)
{
    QStringList arquivos;
    // A document without sheets writes nothing and answers an empty list. When a later sheet
    // fails, the files of the earlier sheets stay on disk.
    for (size_t n = 0; n < doc.paginas.size(); ++n) {
        const QString nome = NomeFolha(caminho, int(n) + 1);
        QByteArray dados;
        QBuffer b(&dados);
        b.open(QIODevice::WriteOnly);
        // The picture is encoded in memory first, so an encoding error is raised before the target
        // file is touched. The quality of 90 matters to lossy formats such as JPG.
        if (!pintor::ImagemFolha(doc.paginas[n], dpi).save(&b, formato, 90))
            throw ERelatorio(QStringLiteral("Não foi possível gerar a imagem \"%1\".").arg(nome));
        Grava(nome, dados);
        arquivos.append(nome);
    }
    return arquivos;
}

void Html(const TDocumentoPronto& doc, const QString& caminho)
{
    QString h;
    QTextStream s(&h);
    // Each sheet is a positioned box and its items are absolute inside it, so item coordinates can
    // be used unchanged. With border-box, borders and padding count inside the item's width and
    // height instead of enlarging it.
    s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << kTitulo.toHtmlEscaped()
      << "</title>\n<style>.folha{position:relative;margin:10px auto;background:#fff;border:1px solid #999;overflow:hidden}"
         ".folha div,.folha img{position:absolute;box-sizing:border-box;overflow:hidden}</style></head>\n"
         "<body style=\"background:#ddd\">\n";
    for (const TPaginaPronta& f : doc.paginas) {
        s << "<div class=\"folha\" style=\"width:" << Px(f.TamanhoPx().width()) << ";height:"
          << Px(f.TamanhoPx().height()) << "\">\n";
        // Items are written in list order, so where two overlap the later one lies on top in the
        // browser.
        for (const TItemPronto& i : f.itens) {
            const QString pos = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                    .arg(Px(i.ret.left()), Px(i.ret.top()), Px(i.ret.width()), Px(i.ret.height()));
            // Texts and shapes use 'estilo', with the background; pictures, drawings and lines
            // take the bare position.
            QString estilo = pos;
            if (i.fundo.isValid())
                estilo += QStringLiteral("background:%1;").arg(i.fundo.name());
            using T = TItemPronto::TTipo;
            switch (i.tipo) {
            case T::Texto:
            // Rich text is written as its plain text in the document's default font, so formatting
            // inside the text is not carried over.
            case T::TextoRico: {
                const QFont fonte = i.documento ? i.documento->defaultFont() : QFont();
                estilo += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;%4%5")
                              .arg(fonte.family())
                              .arg(fonte.pointSizeF())
                              .arg(i.corTexto.name(),
                                   fonte.bold() ? QStringLiteral("font-weight:bold;") : QString(),
                                   fonte.italic() ? QStringLiteral("font-style:italic;") : QString());
                // Centre is tested first, then right; any other alignment, justified included,
                // becomes left. Rich text gets no alignment of its own.
                if (i.documento && i.tipo == T::Texto)
                    estilo += QStringLiteral("text-align:%1;").arg(
                        i.documento->defaultTextOption().alignment() & Qt::AlignHCenter ? QStringLiteral("center")
                        : i.documento->defaultTextOption().alignment() & Qt::AlignRight ? QStringLiteral("right")
                                                                                         : QStringLiteral("left"));
                // Escaping must come before the line breaks are replaced, otherwise the inserted
                // <br> tags would be escaped and shown as text.
                s << "<div style=\"" << estilo << "padding:2px\">"
                  << i.texto.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")).replace(QChar::ParagraphSeparator, QStringLiteral("<br>"))
                  << "</div>\n";
                break;
            }
            case T::Imagem:
                if (!i.imagem.isNull())
                    s << "<img style=\"" << pos << "object-fit:contain\" src=\"" << DataUri(i.imagem) << "\">\n";
                break;
            case T::Desenho:
                if (i.desenho && !i.tamanhoDesenho.isEmpty())
                    s << "<img style=\"" << pos << "\" src=\"" << DataUri(ImagemDoDesenho(i)) << "\">\n";
                break;
            case T::Forma:
                // An ellipse is the same bordered box with its corners rounded by 50%.
                s << "<div style=\"" << estilo << "border:" << Px(i.espessura) << " solid " << i.cor.name()
                  << (i.formato == TForma::TFormato::Elipse ? ";border-radius:50%" : "") << "\"></div>\n";
                break;
            case T::Linha:
                // The line is the top border of a box, so it runs along the item's upper edge. Its
                // width is raised to 1 pixel at least, so a 0.5 line does not vanish on screen.
                s << "<div style=\"" << pos << "border-top:" << Px(std::max(1.0, i.espessura)) << " solid "
                  << i.cor.name() << "\"></div>\n";
                break;
            }
        }
        s << "</div>\n";
    }
    s << "</body></html>\n";
    Grava(caminho, h.toUtf8());
}

void Csv(const TDocumentoPronto& doc, const QString& caminho)
{
    QString t;
    for (const TPaginaPronta& f : doc.paginas)
        for (const auto& linha : Linhas(f)) {
            // A row has as many fields as it has texts. Blank texts were dropped by Linhas, so a
            // field's position may differ from row to row.
            QStringList campos;
            for (const TItemPronto* i : linha) {
                QString c = UmaLinha(i->texto);
                // A separator or quote inside a field needs quoting, with inner quotes doubled:
                // a;"b" becomes "a;""b""".
                if (c.contains(u';') || c.contains(u'"'))
                    c = u'"' + c.replace(u'"', QStringLiteral("\"\"")) + u'"';
                campos.append(c);
            }
            t += campos.join(u';') + QStringLiteral("\r\n");
        }
    Grava(caminho, t.toUtf8());
}

void Texto(const TDocumentoPronto& doc, const QString& caminho)
{
    // Columns of about one average character at 10 points.
    constexpr double kColuna = 7.0;
    QString t;
    for (size_t n = 0; n < doc.paginas.size(); ++n) {
        // A form feed separates sheets, so there is none before the first or after the last.
        if (n > 0)
            t += u'\f';
        for (const auto& linha : Linhas(doc.paginas[n])) {
            QString l;
            for (const TItemPronto* i : linha) {
                // The left edge picks the column: 70 pixels give column 10, so a line of 4
                // characters gets 6 spaces. When the line already reaches that column, one space
                // keeps the texts apart, and what follows may shift right.
                const int coluna = int(i->ret.left() / kColuna);
                if (l.size() < coluna)
                    l += QString(coluna - l.size(), u' ');
                else if (!l.isEmpty())
                    l += u' ';
                l += UmaLinha(i->texto);
            }
            t += l + QStringLiteral("\r\n");
        }
    }
    Grava(caminho, t.toUtf8());
}

void Xml(const TDocumentoPronto& doc, const QString& caminho)
{
    QByteArray dados;
    QXmlStreamWriter x(&dados);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("relatorio"));
    x.writeAttribute(QStringLiteral("criador"), kCriador);
    x.writeAttribute(QStringLiteral("titulo"), kTitulo);
    for (size_t n = 0; n < doc.paginas.size(); ++n) {
        const TPaginaPronta& f = doc.paginas[n];
        x.writeStartElement(QStringLiteral("pagina"));
        x.writeAttribute(QStringLiteral("numero"), QString::number(n + 1));
        // The sheet size is in millimetres, while the x, y, width and height of the texts below
        // are report pixels.
        x.writeAttribute(QStringLiteral("larguraMm"), QString::number(f.tamanhoMm.width(), 'f', 1));
        x.writeAttribute(QStringLiteral("alturaMm"), QString::number(f.tamanhoMm.height(), 'f', 1));
        for (const auto& linha : Linhas(f))
            for (const TItemPronto* i : linha) {
                x.writeStartElement(QStringLiteral("texto"));
                x.writeAttribute(QStringLiteral("nome"), i->nome);
                x.writeAttribute(QStringLiteral("x"), QString::number(i->ret.left(), 'f', 1));
                x.writeAttribute(QStringLiteral("y"), QString::number(i->ret.top(), 'f', 1));
                x.writeAttribute(QStringLiteral("largura"), QString::number(i->ret.width(), 'f', 1));
                x.writeAttribute(QStringLiteral("altura"), QString::number(i->ret.height(), 'f', 1));
                // Unlike CSV and plain text, line breaks are kept here; paragraph separators
                // become ordinary newlines. The writer does the escaping.
                x.writeCharacters(QString(i->texto).replace(QChar::ParagraphSeparator, u'\n'));
                x.writeEndElement();
            }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    Grava(caminho, dados);
}

void Imprime(const TDocumentoPronto& doc, QPrinter& impressora)
{
    // Sheet coordinates start at the paper's corner, so the printer must not shift the origin by
    // its margins. This has to be set before painting begins.
    impressora.setFullPage(true);
    impressora.setDocName(kTitulo);
    impressora.setCreator(kCriador);
    pintor::DesenhaDocumento(doc, impressora);
}

std::optional<QPageSize::PageSizeId> PapelParaImpressora(std::optional<QPageSize::PageSizeId> papelDaImpressora)
{
    if (!papelDaImpressora)
        return std::nullopt;
    // Papers other than A4 fall to Letter, even smaller ones: a printer with A5 gives Letter.
    return *papelDaImpressora == QPageSize::A4 ? QPageSize::A4 : QPageSize::Letter;
}

std::optional<QPageSize::PageSizeId> PapelDaImpressoraPadrao()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Without a default printer, or with one that reports no valid size, the answer is empty, and
    // PapelParaImpressora passes that on.
    if (info.isNull() || !info.defaultPageSize().isValid())
        return std::nullopt;
    return info.defaultPageSize().id();
}

const QList<TFiltro>& Filtros()
{
    // Built at the first call and kept for the program's life, so the returned reference stays
    // valid. The picture filters use 96 dpi, one picture pixel per report pixel, and drop the list
    // of names that Imagens answers.
    static const QList<TFiltro> filtros{
        {QStringLiteral("Arquivo PDF (*.pdf)"), QStringLiteral(".pdf"), &Pdf},
        {QStringLiteral("Imagens JPEG (*.jpg)"), QStringLiteral(".jpg"),
         [](const TDocumentoPronto& d, const QString& c) { Imagens(d, c, "JPG", 96); }},
        {QStringLiteral("Imagens BMP (*.bmp)"), QStringLiteral(".bmp"),
         [](const TDocumentoPronto& d, const QString& c) { Imagens(d, c, "BMP", 96); }},
        {QStringLiteral("Página HTML (*.htm)"), QStringLiteral(".htm"), &Html},
        {QStringLiteral("Arquivo CSV (*.csv)"), QStringLiteral(".csv"), &Csv},
        {QStringLiteral("Texto simples (*.txt)"), QStringLiteral(".txt"), &Texto},
        {QStringLiteral("Arquivo XML (*.xml)"), QStringLiteral(".xml"), &Xml},
    };
    return filtros;
}

} // namespace exportacao
