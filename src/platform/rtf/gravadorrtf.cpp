// Writer of rich text in the form a rich-edit control saves it: font and
// colour tables first, then each paragraph with "\pard" and its properties
// when they change, character properties written only where they change,
// code-page characters as \'xx and the rest as \uN?.
#include "platform/rtf/rtf.h"
#include "platform/rtf/rtfinterno.h"

#include "platform/cp1252.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace {

using rtf::interno::ParaTwips;

// Font of the bullet glyph; Cabecalho gives it charset 2, the symbol charset, and each other font
// gets 0.
const QString kFonteMarcador = QStringLiteral("Symbol");

// Character state as a reader holds it. The defaults are what applies right after the header,
// except that -1 for font and size matches no real value, so the first run writes both \f and \fs.
struct TPropsCaractere {
    int fonte = -1;
    int meiosPontos = -1;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool riscado = false;
    int cor = 0;
};

// Equality of two of these decides whether a paragraph needs a new \pard. The list pointer takes
// part, so two neighbouring lists of the same style and indent still get separate numbering
// groups.
struct TPropsParagrafo {
    char alinhamento = 'l';
    int esquerda = 0;
    int direita = 0;
    int primeira = 0;
    QList<QPair<int, int>> tabulacoes; // kind, position in twips
    QTextListFormat::Style estilo = QTextListFormat::ListStyleUndefined;
    const QTextList* lista = nullptr;
    bool operator==(const TPropsParagrafo&) const = default;
};

QByteArray Numero(int n) { return QByteArray::number(n); }

// Writes one document once: the output buffer and the tables are not reset between calls, and the
// document is held by reference, so it must outlive the object.
class TGravador {
public:
    explicit TGravador(const QTextDocument& doc) : m_doc(doc) {}
    QByteArray Grava();

private:
    QString Familia(const QTextCharFormat& f) const;
    int MeiosPontos(const QTextCharFormat& f) const;
    static bool TemCor(const QTextCharFormat& f);
    void ColetaTabelas();
    TPropsCaractere Props(const QTextCharFormat& f) const;
    TPropsParagrafo PropsParagrafo(const QTextBlock& b) const;
    void Cabecalho();
    void Paragrafo(const QTextBlock& b, bool primeiro);
    void Numeracao(const QTextBlock& b, const TPropsParagrafo& p, bool completa);
    void MudaCaractere(const TPropsCaractere& p);
    void Texto(const QString& s, bool nomeFonte = false);
    void Palavra(const QByteArray& p);

    const QTextDocument& m_doc;
    // The position of a name here is its \f number; m_indiceFonte maps the name back to that
    // position, and both grow together.
    QStringList m_fontes;
    QHash<QString, int> m_indiceFonte;
    QList<QRgb> m_cores;
    QByteArray m_s;
    TPropsCaractere m_car; // what a reader has now; unknown font and size at first
    TPropsParagrafo m_par;
    bool m_delimitar = false; // the last thing written was a control word
};

// Takes the first name of the family list, then the older single-family property, then the
// document's default font. ColetaTabelas and Props both go through here, so the name looked up is
// the name that was stored.
QString TGravador::Familia(const QTextCharFormat& f) const
{
    const QStringList familias = f.fontFamilies().toStringList();
    if (!familias.isEmpty() && !familias.first().isEmpty())
        return familias.first();
    const QString antiga = f.property(QTextFormat::FontFamily).toString();
    return antiga.isEmpty() ? m_doc.defaultFont().family() : antiga;
}

// RTF counts font size in half points, so 11.5 pt becomes 23. Pixel sizes convert at 96 dots per
// inch: 16 px * 0.75 = 12 pt, written as 24. With no size in the format or the default font, 10 pt
// is used.
int TGravador::MeiosPontos(const QTextCharFormat& f) const
{
    double pontos = f.fontPointSize();
    if (pontos <= 0 && f.hasProperty(QTextFormat::FontPixelSize))
        pontos = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    if (pontos <= 0)
        pontos = m_doc.defaultFont().pointSizeF();
    if (pontos <= 0 && m_doc.defaultFont().pixelSize() > 0)
        pontos = m_doc.defaultFont().pixelSize() * 0.75;
    if (pontos <= 0)
        pontos = 10;
    return std::clamp(int(qRound(pontos * 2)), rtf::interno::kMenorMeioPonto, rtf::interno::kMaiorMeioPonto);
}

bool TGravador::TemCor(const QTextCharFormat& f)
{
    return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush;
}

// Must visit the same formats that Paragrafo writes later. Props does not report a missing entry:
// an unknown font would become font 0 and an unknown colour would become automatic.
void TGravador::ColetaTabelas()
{
    auto usa = [this](const QTextCharFormat& f) {
        const QString familia = Familia(f);
        if (!m_indiceFonte.contains(familia)) {
            m_indiceFonte.insert(familia, int(m_fontes.size()));
            m_fontes.append(familia);
        }
        if (TemCor(f)) {
            const QRgb rgb = f.foreground().color().rgb();
            if (!m_cores.contains(rgb))
                m_cores.append(rgb);
        }
    };
    bool marcador = false;
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
        // A block of length 1 holds only its separator and has no fragments, so its own character
        // format is the one Paragrafo writes.
        if (b.length() <= 1)
            usa(b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it)
            usa(it.fragment().charFormat());
        if (const QTextList* l = b.textList())
            marcador = marcador || rtf::interno::EhMarcador(l->format().style());
    }
    // The bullet font comes after the fonts of the text, so font 0, which \deff0 names, stays the
    // font of the first paragraph.
    if (marcador && !m_indiceFonte.contains(kFonteMarcador)) {
        m_indiceFonte.insert(kFonteMarcador, int(m_fontes.size()));
        m_fontes.append(kFonteMarcador);
    }
}

TPropsCaractere TGravador::Props(const QTextCharFormat& f) const
{
    TPropsCaractere p;
    p.fonte = m_indiceFonte.value(Familia(f));
    p.meiosPontos = MeiosPontos(f);
    p.negrito = f.fontWeight() >= QFont::DemiBold;
    p.italico = f.fontItalic();
    p.sublinhado = f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline;
    p.riscado = f.fontStrikeOut();
    // Entry 0 of the colour table is the automatic colour, so the first collected colour is \cf1.
    // Text with no foreground brush gets 0.
    p.cor = TemCor(f) ? int(m_cores.indexOf(f.foreground().color().rgb())) + 1 : 0;
    return p;
}

TPropsParagrafo TGravador::PropsParagrafo(const QTextBlock& b) const
{
    const QTextBlockFormat f = b.blockFormat();
    TPropsParagrafo p;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    p.alinhamento = (a & Qt::AlignHCenter) ? 'c' : (a & Qt::AlignJustify) ? 'j' : (a & Qt::AlignRight) ? 'r' : 'l';
    // Left margin, block indent and list indent add up to a single \li. With a margin of 8, no
    // block indent, list indent 1 and an indent width of 40, the sum is 48 before conversion to
    // twips.
    double esquerda = f.leftMargin() + f.indent() * m_doc.indentWidth();
    if (const QTextList* l = b.textList()) {
        esquerda += l->format().indent() * m_doc.indentWidth();
        p.estilo = l->format().style();
        p.lista = l;
    }
    p.esquerda = std::clamp(ParaTwips(esquerda), 0, rtf::interno::kRecuoMaximo);
    p.direita = std::clamp(ParaTwips(f.rightMargin()), 0, rtf::interno::kRecuoMaximo);
    // In a list the first line hangs back by the bullet's room, but never by more than the left
    // indent, so the bullet does not cross the page margin. The block's own text indent is not
    // used there.
    p.primeira = p.lista ? -std::min(p.esquerda, rtf::interno::kRecuoMarcador)
                         : std::clamp(ParaTwips(f.textIndent()), -rtf::interno::kRecuoMaximo,
                                      rtf::interno::kRecuoMaximo);
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    // Stops after kMaxTabulacoes stops, the same limit the reader applies.
    for (qsizetype i = 0; i < tabs.size() && i < rtf::interno::kMaxTabulacoes; ++i)
        p.tabulacoes.append({int(tabs.at(i).type), std::clamp(ParaTwips(tabs.at(i).position), 0,
                                                              rtf::interno::kRecuoMaximo)});
    return p;
}

// A control word directly followed by a letter or digit would absorb it, so the flag asks Texto
// for a separating space. Another control word or a brace needs none, which is why the space is
// not written here.
void TGravador::Palavra(const QByteArray& p)
{
    m_s += p;
    m_delimitar = true;
}

void TGravador::Texto(const QString& s, bool nomeFonte)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const char16_t u = c.unicode();
        if (u == u'\t') {
            m_s += "\\tab ";
            // The space in "\tab " already ends the word; leaving the flag set would add a second
            // space, which a reader shows as text.
            m_delimitar = false;
            continue;
        }
        if (u == QChar::LineSeparator) {
            m_s += "\\line ";
            m_delimitar = false;
            continue;
        }
        if (u == QChar::ObjectReplacementCharacter)
            continue; // embedded objects are not kept
        const int b = cp1252::Byte(c);
        if (b >= 0x20 && b < 0x80 && !(nomeFonte && b == ';')) {
            if (m_delimitar)
                m_s += ' ';
            // These three characters are RTF syntax and become text only after a backslash.
            if (b == '\\' || b == '{' || b == '}')
                m_s += '\\';
            m_s += char(b);
        } else if (b >= 0) {
            m_s += "\\'";
            // The hex form needs exactly two digits, so small values are padded: 7 becomes \'07
            // and 0xE9 becomes \'e9. It starts with a backslash, so no delimiter is needed before
            // it.
            m_s += QByteArray::number(b, 16).rightJustified(2, '0');
        } else if (c.isSurrogate() && !(c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) &&
                   !(c.isLowSurrogate() && i > 0 && s.at(i - 1).isHighSurrogate())) {
            // Half of a pair without the other half is no character.
            if (m_delimitar)
                m_s += ' ';
            m_s += '?';
        } else {
            // Outside the code page: its UTF-16 unit as a signed number,
            // with "?" for readers that do not know \u.
            m_s += "\\u";
            m_s += Numero(int(qint16(u)));
            m_s += '?';
        }
        m_delimitar = false;
    }
}

void TGravador::Cabecalho()
{
    m_s += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl";
    for (qsizetype i = 0; i < m_fontes.size(); ++i) {
        const bool simbolo = m_fontes.at(i) == kFonteMarcador;
        m_s += "{\\f" + Numero(int(i)) + "\\fnil\\fcharset" + (simbolo ? "2" : "0");
        // Forces a space after the charset number; without it a font name that starts with a digit
        // would be read as part of that number.
        m_delimitar = true;
        Texto(m_fontes.at(i), true);
        m_s += ";}";
    }
    m_s += "}\r\n";
    if (!m_cores.isEmpty()) {
        // The empty entry before the first ';' is colour 0, the automatic one, which Props relies
        // on when it adds 1.
        m_s += "{\\colortbl ;";
        for (QRgb c : m_cores)
            m_s += "\\red" + Numero(qRed(c)) + "\\green" + Numero(qGreen(c)) + "\\blue" + Numero(qBlue(c)) + ";";
        m_s += "}\r\n";
    }
    m_s += "\\viewkind4\\uc1";
    m_delimitar = true;
}

// The list text ("{\pntext ...}") goes before every item for readers that
// do not number; the numbering itself ("{\*\pn ...}") after each "\pard".
void TGravador::Numeracao(const QTextBlock& b, const TPropsParagrafo& p, bool completa)
{
    const bool marcador = rtf::interno::EhMarcador(p.estilo);
    // Numbers use font 0, whatever font the item's text has.
    const QByteArray fonte = Numero(marcador ? m_indiceFonte.value(kFonteMarcador) : 0);
    m_s += "{\\pntext\\f" + fonte;
    if (marcador) {
        m_s += "\\'b7";
    } else {
        m_delimitar = true;
        Texto(p.lista->itemText(b));
    }
    m_s += "\\tab}";
    m_delimitar = false;
    // A paragraph with unchanged properties writes no \pard, so the numbering group from the
    // earlier one still applies and only the item's own text is needed.
    if (!completa)
        return;
    if (marcador) {
        m_s += "{\\*\\pn\\pnlvlblt\\pnf" + fonte + "\\pnindent0{\\pntxtb\\'b7}}";
        return;
    }
    // A list style without its own case below is written as decimal.
    QByteArray estilo = "\\pndec";
    switch (p.estilo) {
    case QTextListFormat::ListLowerAlpha: estilo = "\\pnlcltr"; break;
    case QTextListFormat::ListUpperAlpha: estilo = "\\pnucltr"; break;
    case QTextListFormat::ListLowerRoman: estilo = "\\pnlcrm"; break;
    case QTextListFormat::ListUpperRoman: estilo = "\\pnucrm"; break;
    default: break;
    }
    m_s += "{\\*\\pn\\pnlvlbody\\pnf" + fonte + "\\pnindent0\\pnstart1" + estilo + "{\\pntxta.}}";
}

// Compares with what the reader already has and writes only the differences. No group encloses the
// runs and \pard leaves character properties alone, so the state carries from one paragraph to the
// next and m_car must follow each word written.
void TGravador::MudaCaractere(const TPropsCaractere& p)
{
    if (p.cor != m_car.cor)
        Palavra("\\cf" + Numero(p.cor));
    if (p.negrito != m_car.negrito)
        Palavra(p.negrito ? "\\b" : "\\b0");
    if (p.italico != m_car.italico)
        Palavra(p.italico ? "\\i" : "\\i0");
    if (p.sublinhado != m_car.sublinhado)
        Palavra(p.sublinhado ? "\\ul" : "\\ulnone");
    if (p.riscado != m_car.riscado)
        Palavra(p.riscado ? "\\strike" : "\\strike0");
    if (p.fonte != m_car.fonte)
        Palavra("\\f" + Numero(p.fonte));
    if (p.meiosPontos != m_car.meiosPontos)
        Palavra("\\fs" + Numero(p.meiosPontos));
    m_car = p;
}

void TGravador::Paragrafo(const QTextBlock& b, bool primeiro)
{
    const TPropsParagrafo p = PropsParagrafo(b);
    // The first paragraph writes \pard even when its properties equal the defaults in m_par, so
    // the text starts from a known state.
    if (primeiro || !(p == m_par)) {
        Palavra("\\pard");
        if (p.lista)
            Numeracao(b, p, true);
        // \pard has just reset the properties, so only values that differ from its defaults are
        // written.
        if (p.primeira != 0)
            Palavra("\\fi" + Numero(p.primeira));
        if (p.esquerda != 0)
            Palavra("\\li" + Numero(p.esquerda));
        if (p.direita != 0)
            Palavra("\\ri" + Numero(p.direita));
        if (p.alinhamento != 'l')
            Palavra(QByteArray("\\q") + p.alinhamento);
        // The kind word applies to the next \tx only, so it comes right before it; a left tab has
        // none.
        for (const auto& [tipo, posicao] : p.tabulacoes) {
            if (tipo == QTextOption::RightTab)
                Palavra("\\tqr");
            else if (tipo == QTextOption::CenterTab)
                Palavra("\\tqc");
            else if (tipo == QTextOption::DelimiterTab)
                Palavra("\\tqdec");
            Palavra("\\tx" + Numero(posicao));
        }
        m_par = p;
    } else if (p.lista) {
        Numeracao(b, p, false);
    }
    // An empty paragraph has no runs, but its font and size still set the height of the line.
    if (b.length() <= 1)
        MudaCaractere(Props(b.charFormat()));
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        MudaCaractere(Props(fr.charFormat()));
        Texto(fr.text());
    }
    m_s += "\\par\r\n";
    // The line break after \par already ends the word, so the next text needs no space.
    m_delimitar = false;
}

// The tables must be complete before the header is written, and the header before any paragraph,
// because runs refer to fonts and colours by index. Each block ends in \par, the last one too; the
// reader does not turn that final one into an extra empty paragraph.
QByteArray TGravador::Grava()
{
    ColetaTabelas();
    Cabecalho();
    bool primeiro = true;
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
        Paragrafo(b, primeiro);
        primeiro = false;
    }
    m_s += "}\r\n";
    return m_s;
}

} // namespace

namespace rtf {

QByteArray GravaRtf(const QTextDocument& doc) { return TGravador(doc).Grava(); }

} // namespace rtf
