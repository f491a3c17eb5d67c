/*
 * Turns a rich-text document into a list of text lines that can be compared and read in a test
 * failure, and loads the stored samples. Assinatura() walks the blocks in order, writing one line
 * per paragraph and then one per run, with the character part formatted by Caractere(). Values are
 * normalised on the way, so differences in how a document is held in memory do not show.
 */
#include "assinatura.h"

#include "ambiente.h"

#include <QFile>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace {

// A document unit is 1/96 inch and a twip 1/1440, so one unit is 15 twips. Rounding to whole twips
// hides tiny floating-point differences.
int Twips(double unidades) { return qRound(unidades * 15.0); }

QString Caractere(const QTextDocument& doc, const QTextCharFormat& f)
{
    const QStringList familias = f.fontFamilies().toStringList();
    // A format without its own family or size is described with the document's defaults, so it
    // reads the same as one that states them. Sizes are in half points: 12 pt gives 24.
    const QString familia = familias.isEmpty() ? doc.defaultFont().family() : familias.first();
    const double pontos = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
    const bool temCor = f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush;
    QString estilos;
    if (f.fontWeight() >= QFont::DemiBold)
        estilos += u'N';
    if (f.fontItalic())
        estilos += u'I';
    if (f.fontUnderline())
        estilos += u'S';
    if (f.fontStrikeOut())
        estilos += u'R';
    return familia + u' ' + QString::number(qRound(pontos * 2)) + u' ' + estilos + u' '
        + (temCor ? f.foreground().color().name() : QStringLiteral("auto"));
}

} // namespace

QStringList Assinatura(const QTextDocument& doc)
{
    QStringList r;
    QHash<const QTextList*, int> listas;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        // Margin and indent steps are added up, so the same distance reached either way gives the
        // same line.
        double esquerda = f.leftMargin() + f.indent() * doc.indentWidth();
        QString lista = QStringLiteral("-");
        QString primeira = QString::number(Twips(f.textIndent()));
        if (const QTextList* l = b.textList()) {
            esquerda += l->format().indent() * doc.indentWidth();
            // Lists are numbered from 0 in order of first appearance, which makes the result
            // independent of their addresses.
            if (!listas.contains(l))
                listas.insert(l, int(listas.size()));
            lista = QStringLiteral("%1/%2").arg(listas.value(l)).arg(int(l->format().style()));
            // The first-line indent of a list paragraph is left out of the comparison.
            primeira = QStringLiteral("*");
        }
        QStringList tabs;
        for (const QTextOption::Tab& t : f.tabPositions())
            tabs << QStringLiteral("%1@%2").arg(int(t.type)).arg(Twips(t.position));
        r << QStringLiteral("P al=%1 esq=%2 dir=%3 pri=%4 tabs=%5 lista=%6")
                 .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                 .arg(Twips(esquerda))
                 .arg(Twips(f.rightMargin()))
                 .arg(primeira, tabs.join(u','), lista);
        // A block's length includes its separator, so 1 means an empty paragraph; its character
        // format is still described.
        if (b.length() <= 1)
            r << QStringLiteral("  vazio %1").arg(Caractere(doc, b.charFormat()));
        // Runs of the same format are one run, however the document split them.
        QString texto;
        QString formato;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString fmt = Caractere(doc, it.fragment().charFormat());
            if (fmt != formato && !texto.isEmpty()) {
                r << QStringLiteral("  \"%1\" %2").arg(texto, formato);
                texto.clear();
            }
            texto += it.fragment().text();
            formato = fmt;
        }
        if (!texto.isEmpty())
            r << QStringLiteral("  \"%1\" %2").arg(texto, formato);
    }
    return r;
}

QByteArray LeFixture(const QString& nome)
{
    QFile f(PastaDadosTeste() + QStringLiteral("/rtf/") + nome);
    // Ends the whole test program, so callers never get the contents of a missing sample.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(nome));
    return f.readAll();
}
