// Reader of the rich text a rich-edit control writes. One pass over the
// bytes with an explicit group stack (no recursion), so neither deep nesting
// nor a truncated or unbalanced file can hurt: what was read stays.
#include "platform/rtf/rtfinterno.h"

#include "platform/cp1252.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

using rtf::interno::DeTwips;
using rtf::interno::kRecuoMaximo;

// Groups deeper than this share the state of the deepest one kept.
constexpr std::size_t kProfundidadeMaxima = 256;
// Longest control word the format allows; longer ones are still skipped.
constexpr int kMaiorPalavra = 32;
// Characters beyond this length are dropped from the name; the entry itself is kept.
constexpr int kMaiorNomeFonte = 255;

// Where the characters of the current group go: into the document, into the font or colour table,
// or nowhere. Caracteres chooses by it.
enum class TDestino { Texto, Fontes, Cores, Numeracao, Ignorar };

// The initial values are also what \plain returns to; 24 half points are 12 pt.
struct TCaractere {
    int fonte = -1; // -1: the default font (\deff)
    int meiosPontos = 24;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool riscado = false;
    int cor = 0; // 0: automatic
    bool operator==(const TCaractere&) const = default;
};

// Paragraph properties as read so far. They reach the document only when the paragraph closes, so
// a word placed after the text still counts.
struct TParagrafo {
    Qt::Alignment alinhamento = Qt::AlignLeft;
    int esquerda = 0; // twips
    int direita = 0;
    int primeira = 0;
    QList<QTextOption::Tab> tabulacoes;
    // Set by \tqr, \tqc or \tqdec and used up by the next \tx.
    QTextOption::TabType proximaTabulacao = QTextOption::LeftTab;
    int nivelLista = 0; // 0 none, 1 bullet, 2 numbered
    QTextListFormat::Style estiloNumero = QTextListFormat::ListDecimal;
};

// Everything a group can change. AbreGrupo pushes a copy and FechaGrupo drops it, so changes made
// inside braces end with them.
struct TEstado {
    TDestino destino = TDestino::Texto;
    TCaractere car;
    TParagrafo par;
    int uc = 1;
};

// Red, Green and Blue must stay adjacent and in this order: Palavra subtracts Red from the kind to
// get the component's index.
enum class TPalavra {
    Desconhecida, Deff, TabelaFontes, TabelaCores, Ignorada, Numeracao, Bin, U, Uc,
    F, Fs, B, I, Ul, UlNone, Strike, Cf, Plain,
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Tx, Tqr, Tqc, Tqdec,
    Par, Caractere, Red, Green, Blue,
    PnBullet, PnCorpo, PnContinua, PnEstilo
};

struct TDefinicao {
    TPalavra tipo = TPalavra::Desconhecida;
    char16_t valor = 0; // character or list style, by kind
};

// Built once, on first use. Lookups are case-sensitive, and a word that is not here becomes
// Desconhecida, which has no effect unless "\*" came before it.
const QHash<QByteArray, TDefinicao>& Palavras()
{
    static const QHash<QByteArray, TDefinicao> tabela = [] {
        QHash<QByteArray, TDefinicao> t;
        auto def = [&t](const char* p, TPalavra tipo, char16_t valor = 0) {
            t.insert(QByteArray(p), TDefinicao{tipo, valor});
        };
        def("deff", TPalavra::Deff);
        def("fonttbl", TPalavra::TabelaFontes);
        def("colortbl", TPalavra::TabelaCores);
        // Destinations whose content is not text of the document.
        for (const char* p : {"stylesheet", "info", "pict", "object", "header", "headerl",
                              "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
                              "footnote", "annotation", "pntext", "pntxta", "pntxtb", "listtext",
                              "fldinst", "nonshppict", "themedata", "colorschememapping",
                              "latentstyles", "datastore", "xmlnstbl", "listtable",
                              "listoverridetable", "revtbl", "rsidtbl", "filetbl", "generator",
                              "template", "docvar", "userprops", "bkmkstart", "bkmkend", "xe", "tc",
                              "txe", "objdata", "mmathPr", "pgdsctbl", "fchars", "lchars"})
            def(p, TPalavra::Ignorada);
        def("pn", TPalavra::Numeracao);
        def("bin", TPalavra::Bin);
        def("u", TPalavra::U);
        def("uc", TPalavra::Uc);
        def("f", TPalavra::F);
        def("fs", TPalavra::Fs);
        def("b", TPalavra::B);
        def("i", TPalavra::I);
        // The document keeps a single kind of underline, so each variant maps to it.
        for (const char* p : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                              "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                              "ulthldash", "ululdbwave", "ulw", "ulwave"})
            def(p, TPalavra::Ul);
        def("ulnone", TPalavra::UlNone);
        def("strike", TPalavra::Strike);
        def("striked", TPalavra::Strike);
        def("cf", TPalavra::Cf);
        def("plain", TPalavra::Plain);
        def("pard", TPalavra::Pard);
        def("ql", TPalavra::Ql);
        def("qc", TPalavra::Qc);
        def("qr", TPalavra::Qr);
        def("qj", TPalavra::Qj);
        def("li", TPalavra::Li);
        def("ri", TPalavra::Ri);
        def("fi", TPalavra::Fi);
        def("tx", TPalavra::Tx);
        def("tqr", TPalavra::Tqr);
        def("tqc", TPalavra::Tqc);
        def("tqdec", TPalavra::Tqdec);
        // Breaks that the control turns into paragraphs; table rows too.
        for (const char* p : {"par", "page", "sect", "row", "nestrow"})
            def(p, TPalavra::Par);
        def("line", TPalavra::Caractere, QChar::LineSeparator);
        // Table cells become tabs and, further up, table rows become paragraphs, so a table
        // survives as tabbed lines.
        def("tab", TPalavra::Caractere, u'\t');
        def("cell", TPalavra::Caractere, u'\t');
        def("nestcell", TPalavra::Caractere, u'\t');
        def("emdash", TPalavra::Caractere, 0x2014);
        def("endash", TPalavra::Caractere, 0x2013);
        def("bullet", TPalavra::Caractere, 0x2022);
        def("lquote", TPalavra::Caractere, 0x2018);
        def("rquote", TPalavra::Caractere, 0x2019);
        def("ldblquote", TPalavra::Caractere, 0x201C);
        def("rdblquote", TPalavra::Caractere, 0x201D);
        def("emspace", TPalavra::Caractere, 0x2003);
        def("enspace", TPalavra::Caractere, 0x2002);
        def("qmspace", TPalavra::Caractere, 0x2005);
        def("red", TPalavra::Red);
        def("green", TPalavra::Green);
        def("blue", TPalavra::Blue);
        def("pnlvlblt", TPalavra::PnBullet);
        def("pnlvlbody", TPalavra::PnCorpo);
        for (const char* p : {"pnlvl1", "pnlvl2", "pnlvl3", "pnlvl4", "pnlvl5", "pnlvl6",
                              "pnlvl7", "pnlvl8", "pnlvl9"})
            def(p, TPalavra::PnCorpo);
        def("pnlvlcont", TPalavra::PnContinua);
        // Qt's list styles are negative numbers and do not fit char16_t, so the sign is turned
        // here and back in PalavraNumeracao: ListDecimal is -4, stored as 4.
        def("pndec", TPalavra::PnEstilo, char16_t(-QTextListFormat::ListDecimal));
        def("pnlcltr", TPalavra::PnEstilo, char16_t(-QTextListFormat::ListLowerAlpha));
        def("pnucltr", TPalavra::PnEstilo, char16_t(-QTextListFormat::ListUpperAlpha));
        def("pnlcrm", TPalavra::PnEstilo, char16_t(-QTextListFormat::ListLowerRoman));
        def("pnucrm", TPalavra::PnEstilo, char16_t(-QTextListFormat::ListUpperRoman));
        return t;
    }();
    return tabela;
}

bool EhLetra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EhDigito(char c) { return c >= '0' && c <= '9'; }
// Bytes that end a run of plain text, because Le has to handle each of them itself.
bool EhEspecial(char c) { return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n' || c == '\0'; }

int ValorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Characters the document gives a structural meaning (block and frame
// separators, embedded objects) never come from the text itself.
QString Limpa(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == 0 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC)
            continue;
        // A break inside text becomes a line break; a new paragraph comes only from Paragrafo,
        // which keeps the block and list state right.
        r.append(u == u'\r' || u == u'\n' || u == QChar::ParagraphSeparator
                     ? QChar(QChar::LineSeparator)
                     : c);
    }
    return r;
}

// Turns bytes into tokens in Le, LeControle and Simbolo, lets Palavra change the state on top of
// the stack, and sends text through Caracteres. Text for the document collects in m_buffer until
// its format changes or the paragraph ends. The data and the cursor are held by reference and must
// outlive the object.
class TLeitor {
public:
    TLeitor(const QByteArray& dados, QTextCursor& cursor) : m_d(dados), m_cursor(cursor) {}
    void Le(qsizetype inicio);

private:
    TEstado& Estado() { return m_pilha.back(); }
    void AbreGrupo();
    void FechaGrupo();
    void LeControle();
    void Simbolo(char c);
    void Palavra(QByteArray palavra, bool temParametro, int parametro);
    void PalavraNumeracao(TPalavra tipo, char16_t valor);
    bool PulaReserva();
    void Caracteres(const QString& s);
    void Acrescenta(const QString& s);
    void Descarrega();
    void Paragrafo();
    void AbreParagrafo();
    void FechaParagrafo();
    void Conclui();
    void GuardaFonte();
    void GuardaCor();
    QTextCharFormat Formato(const TCaractere& c) const;

    const QByteArray& m_d;
    qsizetype m_pos = 0;
    QTextCursor& m_cursor;
    std::vector<TEstado> m_pilha;
    int m_excesso = 0; // groups opened beyond kProfundidadeMaxima
    bool m_fim = false;
    bool m_asterisco = false; // "\*" just read: an unknown destination is skipped
    int m_pular = 0;          // fallback characters of "\u" still to skip
    char16_t m_altoPendente = 0; // a high surrogate of "\u" waiting for its low half
    // Index in m_pilha of the state whose paragraph the numbering words change.
    std::size_t m_alvoNumeracao = 0;

    QHash<int, QString> m_fontes;
    int m_fontePadrao = 0;
    int m_fonteAtual = 0;
    QString m_nomeFonte;
    QList<QColor> m_cores;
    int m_componentes[3] = {0, 0, 0};
    bool m_temComponente = false;

    QString m_buffer;
    // Format of the text in m_buffer, which may already differ from the state on top of the stack.
    TCaractere m_carBuffer;
    bool m_pendente = false; // a paragraph ended; the next one opens only when content comes
    QTextList* m_lista = nullptr; // list of the previous paragraph, if any
    // Left margin of the items in m_lista; together with style and level it decides whether the
    // next paragraph joins that list.
    double m_esquerdaLista = 0;
};

void TLeitor::Le(qsizetype inicio)
{
    // A base state lies under the document's outer group, so the stack is never empty and Estado
    // can be called at any time.
    m_pilha.assign(1, TEstado{});
    m_pos = inicio;
    const qsizetype n = m_d.size();
    while (m_pos < n && !m_fim) {
        const char c = m_d.at(m_pos++);
        switch (c) {
        case '{':
            m_asterisco = false;
            AbreGrupo();
            break;
        case '}':
            m_asterisco = false;
            FechaGrupo();
            break;
        case '\\':
            LeControle();
            break;
        case '\r':
        case '\n':
        case '\0':
            break;
        default: {
            m_asterisco = false;
            if (PulaReserva())
                break;
            const qsizetype ini = m_pos - 1;
            // Takes the whole run up to the next special byte, so that it is decoded and added in
            // one piece.
            while (m_pos < n && !EhEspecial(m_d.at(m_pos)))
                ++m_pos;
            if (Estado().destino != TDestino::Ignorar)
                Caracteres(cp1252::Decodifica(QByteArray::fromRawData(m_d.constData() + ini, m_pos - ini)));
        }
        }
    }
    // The input ended before the outer group closed; the text still in the buffer is written and
    // the open paragraph gets its format.
    if (!m_fim)
        Conclui();
}

void TLeitor::AbreGrupo()
{
    // A group boundary ends the skipping of fallback characters, even if fewer than announced were
    // found.
    m_pular = 0;
    if (m_pilha.size() >= kProfundidadeMaxima)
        ++m_excesso;
    else
        m_pilha.push_back(m_pilha.back());
}

void TLeitor::FechaGrupo()
{
    m_pular = 0;
    if (m_excesso > 0) {
        --m_excesso;
        return;
    }
    // Stores a name that had no ';' before the brace. After a normal entry the name is already
    // empty and nothing changes.
    if (Estado().destino == TDestino::Fontes)
        GuardaFonte();
    // Two states are the base and the outer group, so this brace ends the document. A stray '}'
    // with only the base left ends it too. Conclui runs while the outer group's state is still on
    // top, because the last paragraph takes its properties from there.
    if (m_pilha.size() <= 2) {
        // The outer group closed: the document ends here.
        Conclui();
        m_fim = true;
        return;
    }
    m_pilha.pop_back();
}

// One fallback character of "\u" is consumed by the token being read.
bool TLeitor::PulaReserva()
{
    if (m_pular <= 0)
        return false;
    --m_pular;
    return true;
}

// Reads a word, an optional signed number and one optional space. "\li-720 x" gives the word li
// with -720 and leaves "x" as text. A backslash before anything but a letter is a symbol of one
// character.
void TLeitor::LeControle()
{
    const qsizetype n = m_d.size();
    if (m_pos >= n)
        return;
    const char c = m_d.at(m_pos);
    if (!EhLetra(c)) {
        ++m_pos;
        Simbolo(c);
        return;
    }
    const qsizetype ini = m_pos;
    while (m_pos < n && EhLetra(m_d.at(m_pos)))
        ++m_pos;
    const QByteArray palavra = QByteArray::fromRawData(m_d.constData() + ini,
                                                       std::min<qsizetype>(m_pos - ini, kMaiorPalavra));
    bool negativo = false;
    // The hyphen is a sign only when a digit follows; otherwise it stays in the input as text.
    if (m_pos + 1 < n && m_d.at(m_pos) == '-' && EhDigito(m_d.at(m_pos + 1))) {
        negativo = true;
        ++m_pos;
    }
    bool temParametro = false;
    qint64 v = 0;
    while (m_pos < n && EhDigito(m_d.at(m_pos))) {
        temParametro = true;
        // Stops adding digits once the value is past INT_MAX, so a very long number cannot
        // overflow; its remaining digits are still consumed.
        if (v <= INT_MAX)
            v = v * 10 + (m_d.at(m_pos) - '0');
        ++m_pos;
    }
    v = std::min<qint64>(v, INT_MAX);
    // Only one space belongs to the control word; a second one is text.
    if (m_pos < n && m_d.at(m_pos) == ' ')
        ++m_pos;
    Palavra(palavra, temParametro, int(negativo ? -v : v));
}

void TLeitor::Simbolo(char c)
{
    if (c == '*') {
        m_asterisco = true;
        return;
    }
    m_asterisco = false;
    if (c == '\'') {
        const qsizetype n = m_d.size();
        // Two hex digits give one code-page byte: in \'e9, 14 * 16 + 9 = 233, which is "é".
        // Without a first digit nothing more is consumed, and what follows is read normally.
        const int alto = m_pos < n ? ValorHex(m_d.at(m_pos)) : -1;
        if (alto < 0)
            return;
        const int baixo = m_pos + 1 < n ? ValorHex(m_d.at(m_pos + 1)) : -1;
        if (baixo < 0) {
            ++m_pos; // half a byte: dropped
            return;
        }
        m_pos += 2;
        // The whole \'xx counts as one fallback character, so it is consumed before the check.
        if (!PulaReserva())
            Caracteres(cp1252::DecodificaByte(static_cast<unsigned char>(alto * 16 + baixo)));
        return;
    }
    if (PulaReserva())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Caracteres(QString(QLatin1Char(c)));
        break;
    // These symbols stand for the non-breaking space, the optional hyphen and the non-breaking
    // hyphen.
    case '~':
        Caracteres(QString(QChar(0x00A0)));
        break;
    case '-':
        Caracteres(QString(QChar(0x00AD)));
        break;
    case '_':
        Caracteres(QString(QChar(0x2011)));
        break;
    case '\r':
    case '\n':
        Paragrafo();
        break;
    default:
        break;
    }
}

void TLeitor::Palavra(QByteArray palavra, bool temParametro, int v)
{
    // "\*" concerns only the word right after it, so the flag is taken and cleared before anything
    // can return.
    const bool asterisco = m_asterisco;
    m_asterisco = false;
    const auto it = Palavras().constFind(palavra);
    const TDefinicao def = it == Palavras().cend() ? TDefinicao{} : *it;
    if (def.tipo != TPalavra::U && def.tipo != TPalavra::Uc)
        m_altoPendente = 0;

    // Comes before the check for ignored groups: raw bytes in a skipped picture may contain braces
    // or backslashes, which would upset the group count if they were read as RTF.
    if (def.tipo == TPalavra::Bin) {
        // Binary data is skipped by its count, never beyond the input.
        if (temParametro && v > 0)
            m_pos += std::min<qsizetype>(v, m_d.size() - m_pos);
        return;
    }
    TEstado& e = Estado();
    if (e.destino == TDestino::Ignorar)
        return;
    // Even a known word is skipped after "\*", with its group; \pn is the exception because the
    // list type is inside it.
    if (asterisco && def.tipo != TPalavra::Numeracao) {
        e.destino = TDestino::Ignorar;
        return;
    }
    // A control word also uses up one fallback character, and then has no effect.
    if (PulaReserva())
        return;

    TCaractere& car = e.car;
    TParagrafo& par = e.par;
    // A switch word without a number turns the property on, as does a number other than zero: \b
    // and \b1 are bold, \b0 is not.
    const bool liga = !temParametro || v != 0;
    switch (def.tipo) {
    case TPalavra::Deff:
        m_fontePadrao = v;
        break;
    case TPalavra::TabelaFontes:
        e.destino = TDestino::Fontes;
        m_nomeFonte.clear();
        break;
    case TPalavra::TabelaCores:
        e.destino = TDestino::Cores;
        m_temComponente = false;
        break;
    case TPalavra::Ignorada:
        e.destino = TDestino::Ignorar;
        break;
    case TPalavra::Numeracao:
        // Numbering words describe the paragraph around this group.
        e.destino = TDestino::Numeracao;
        // The \pn group has its own copy of the state, dropped at its '}', so the words must
        // change the state below it. With base, outer group and \pn group on the stack, the size
        // is 3 and the target is index 1.
        m_alvoNumeracao = m_pilha.size() >= 2 ? m_pilha.size() - 2 : 0;
        break;
    case TPalavra::U:
        // A signed or unsigned 16-bit unit; anything else is no character,
        // but its fallback is still skipped.
        if (!temParametro)
            break;
        // The mask maps negative values to the upper half of the range: -1279 becomes 64257,
        // U+FB01.
        if (v >= -32768 && v <= 65535) {
            // A surrogate is kept only as half of a pair; a lone half is
            // no character and is dropped (it could not be written back).
            const char16_t u = char16_t(v & 0xFFFF);
            if (QChar::isHighSurrogate(u)) {
                m_altoPendente = u;
            } else if (QChar::isLowSurrogate(u)) {
                const QChar pares[2] = {QChar(m_altoPendente), QChar(u)};
                if (m_altoPendente != 0)
                    Caracteres(QString(pares, 2));
                m_altoPendente = 0;
            } else {
                Caracteres(QString(QChar(u)));
            }
        }
        // Set after the character is delivered, and also for values out of range; from here the
        // next e.uc tokens are dropped.
        m_pular = e.uc;
        break;
    case TPalavra::Uc:
        // Without a number it returns to 1, the format's default; the upper limit keeps a wild
        // count from swallowing the text that follows.
        e.uc = temParametro ? std::clamp(v, 0, 16) : 1;
        break;
    case TPalavra::F:
        // Inside the font table \f starts an entry, so the name read so far is stored under the
        // old number before the number changes. Elsewhere it selects a font.
        if (e.destino == TDestino::Fontes) {
            GuardaFonte();
            m_fonteAtual = v;
        } else {
            car.fonte = v;
        }
        break;
    case TPalavra::Fs:
        car.meiosPontos = temParametro
            ? std::clamp(v, rtf::interno::kMenorMeioPonto, rtf::interno::kMaiorMeioPonto)
            : 24;
        break;
    case TPalavra::B:
        car.negrito = liga;
        break;
    case TPalavra::I:
        car.italico = liga;
        break;
    case TPalavra::Ul:
        car.sublinhado = liga;
        break;
    case TPalavra::UlNone:
        car.sublinhado = false;
        break;
    case TPalavra::Strike:
        car.riscado = liga;
        break;
    case TPalavra::Cf:
        car.cor = std::max(v, 0);
        break;
    case TPalavra::Plain:
        car = TCaractere{};
        break;
    case TPalavra::Pard:
        // This also clears the list type, so a \pn group counts only when it comes after \pard,
        // the order in which the writer puts them.
        par = TParagrafo{};
        break;
    case TPalavra::Ql:
        par.alinhamento = Qt::AlignLeft;
        break;
    case TPalavra::Qc:
        par.alinhamento = Qt::AlignHCenter;
        break;
    case TPalavra::Qr:
        par.alinhamento = Qt::AlignRight;
        break;
    case TPalavra::Qj:
        par.alinhamento = Qt::AlignJustify;
        break;
    case TPalavra::Li:
        // A negative indent is kept within the limit here and becomes 0 when the paragraph closes.
        par.esquerda = std::clamp(v, -kRecuoMaximo, kRecuoMaximo);
        break;
    case TPalavra::Ri:
        par.direita = std::clamp(v, -kRecuoMaximo, kRecuoMaximo);
        break;
    case TPalavra::Fi:
        par.primeira = std::clamp(v, -kRecuoMaximo, kRecuoMaximo);
        break;
    case TPalavra::Tx:
        if (par.tabulacoes.size() < rtf::interno::kMaxTabulacoes) {
            // A decimal tab aligns numbers at the comma.
            const QChar delimitador = par.proximaTabulacao == QTextOption::DelimiterTab ? QChar(u',') : QChar();
            par.tabulacoes.append(QTextOption::Tab(DeTwips(std::clamp(v, 0, kRecuoMaximo)),
                                                   par.proximaTabulacao, delimitador));
        }
        // The kind goes back to left even when the limit kept the stop from being added.
        par.proximaTabulacao = QTextOption::LeftTab;
        break;
    case TPalavra::Tqr:
        par.proximaTabulacao = QTextOption::RightTab;
        break;
    case TPalavra::Tqc:
        par.proximaTabulacao = QTextOption::CenterTab;
        break;
    case TPalavra::Tqdec:
        par.proximaTabulacao = QTextOption::DelimiterTab;
        break;
    case TPalavra::Par:
        if (e.destino == TDestino::Texto)
            Paragrafo();
        break;
    case TPalavra::Caractere:
        // Goes through Caracteres like other text, so the group's destination decides whether the
        // character is kept.
        Caracteres(QString(QChar(def.valor)));
        break;
    case TPalavra::Red:
    case TPalavra::Green:
    case TPalavra::Blue:
        if (e.destino == TDestino::Cores) {
            // The distance from Red gives the index: Red 0, Green 1, Blue 2.
            m_componentes[int(def.tipo) - int(TPalavra::Red)] = std::clamp(v, 0, 255);
            m_temComponente = true;
        }
        break;
    case TPalavra::PnBullet:
    case TPalavra::PnCorpo:
    case TPalavra::PnContinua:
    case TPalavra::PnEstilo:
        if (e.destino == TDestino::Numeracao)
            PalavraNumeracao(def.tipo, def.valor);
        break;
    case TPalavra::Bin:
    case TPalavra::Desconhecida:
        break;
    }
}

void TLeitor::PalavraNumeracao(TPalavra tipo, char16_t valor)
{
    // The index is limited to the current stack, so it points to a valid state even when the stack
    // is shorter than when it was taken.
    TParagrafo& par = m_pilha[std::min(m_alvoNumeracao, m_pilha.size() - 1)].par;
    switch (tipo) {
    case TPalavra::PnBullet:
        par.nivelLista = 1;
        break;
    case TPalavra::PnCorpo:
        par.nivelLista = 2;
        break;
    case TPalavra::PnContinua:
        par.nivelLista = 0;
        break;
    default:
        par.estiloNumero = QTextListFormat::Style(-int(valor));
        break;
    }
}

void TLeitor::Caracteres(const QString& s)
{
    // Anything but its low half after a high surrogate leaves it alone.
    m_altoPendente = 0;
    switch (Estado().destino) {
    case TDestino::Texto:
        Acrescenta(s);
        break;
    case TDestino::Fontes:
        for (QChar c : s) {
            // The ';' stores the name under the number from the last \f and leaves the buffer
            // empty for the next entry.
            if (c == u';')
                GuardaFonte();
            else if (m_nomeFonte.size() < kMaiorNomeFonte)
                m_nomeFonte.append(c);
        }
        break;
    case TDestino::Cores:
        // Colour values arrive as control words; of the characters only ';' matters, as the end of
        // an entry.
        for (QChar c : s)
            if (c == u';')
                GuardaCor();
        break;
    case TDestino::Numeracao:
    case TDestino::Ignorar:
        break;
    }
}

void TLeitor::Acrescenta(const QString& s)
{
    const QString texto = Limpa(s);
    // Tested before a waiting paragraph is opened, so characters that Limpa removes do not create
    // one.
    if (texto.isEmpty())
        return;
    if (m_pendente)
        AbreParagrafo();
    // Runs with equal formatting are joined into one insertion, even across group boundaries; a
    // change of format writes the old run first.
    if (!m_buffer.isEmpty() && !(m_carBuffer == Estado().car))
        Descarrega();
    if (m_buffer.isEmpty())
        m_carBuffer = Estado().car;
    m_buffer += texto;
}

void TLeitor::Descarrega()
{
    if (m_buffer.isEmpty())
        return;
    m_cursor.insertText(m_buffer, Formato(m_carBuffer));
    m_buffer.clear();
}

void TLeitor::Paragrafo()
{
    // A second \par in a row opens the waiting paragraph and closes it empty, which keeps blank
    // lines. In "a\par\par b" the first closes "a", the second makes an empty paragraph, and "b"
    // opens the third. A \par at the very end leaves nothing behind.
    if (m_pendente)
        AbreParagrafo();
    FechaParagrafo();
    m_pendente = true;
}

void TLeitor::AbreParagrafo()
{
    // The empty block format keeps the new paragraph from inheriting the margins, tabs or list of
    // the one before.
    m_cursor.insertBlock(QTextBlockFormat(), Formato(Estado().car));
    m_pendente = false;
}

// Paragraph properties hold at the paragraph's end, as the control applies
// them: they are set on the block when it closes.
void TLeitor::FechaParagrafo()
{
    // The remaining text goes in first, with its own format, while the cursor is in the block
    // about to be formatted.
    Descarrega();
    const TParagrafo& p = Estado().par;
    const QTextListFormat::Style estilo = p.nivelLista == 1 ? QTextListFormat::ListDisc
        : p.nivelLista == 2                                 ? p.estiloNumero
                                                            : QTextListFormat::ListStyleUndefined;
    QTextBlockFormat f;
    f.setAlignment(p.alinhamento);
    f.setRightMargin(std::max(0.0, DeTwips(p.direita)));
    if (!p.tabulacoes.isEmpty())
        f.setTabPositions(p.tabulacoes);
    if (estilo == QTextListFormat::ListStyleUndefined) {
        f.setLeftMargin(std::max(0.0, DeTwips(p.esquerda)));
        // May be negative, which makes a hanging first line; a list paragraph does not use this
        // value, since Qt places the marker itself.
        f.setTextIndent(DeTwips(p.primeira));
        m_cursor.setBlockFormat(f);
        // A plain paragraph ends the list, so a numbered paragraph after it starts a new one.
        m_lista = nullptr;
    } else {
        // A list paragraph's text starts at its left indent and the bullet
        // hangs before it. The first indent step becomes the list's own
        // level, as a list made in the editor has it.
        double esquerda = std::max(0.0, DeTwips(p.esquerda));
        const double passo = m_cursor.document()->indentWidth();
        int nivel = 0;
        // With an indent width of 40, a left indent of 48 gives level 1 and a margin of 8, while
        // 24 gives level 0 and a margin of 24. The writer adds level and margin together again, so
        // the total indent is kept.
        if (passo > 0 && esquerda >= passo) {
            nivel = 1;
            esquerda -= passo;
        }
        f.setLeftMargin(esquerda);
        m_cursor.setBlockFormat(f);
        // Joins the previous list only when style, level and margin all match; otherwise the
        // paragraph begins a list of its own. Comparing the margins exactly works because equal
        // twips go through the same calculation.
        if (m_lista && m_lista->format().style() == estilo && m_lista->format().indent() == nivel
            && m_esquerdaLista == esquerda) {
            m_lista->add(m_cursor.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(estilo);
            lf.setIndent(nivel);
            m_lista = m_cursor.createList(lf);
            m_esquerdaLista = esquerda;
        }
    }
    // Keeps font and size on the paragraph itself; for an empty one this is the only place that
    // holds them, and the writer reads them from there.
    m_cursor.setBlockCharFormat(Formato(Estado().car));
}

void TLeitor::Conclui()
{
    Descarrega();
    // If a paragraph is still waiting to open, the last one was already closed by its \par.
    // Otherwise the open one gets its properties here, even when the document had no text.
    if (!m_pendente)
        FechaParagrafo();
}

void TLeitor::GuardaFonte()
{
    const QString nome = Limpa(m_nomeFonte).trimmed();
    // An empty name is ignored, so a repeated call does not erase the font already stored under
    // this number.
    if (!nome.isEmpty())
        m_fontes.insert(m_fonteAtual, nome);
    m_nomeFonte.clear();
}

void TLeitor::GuardaCor()
{
    // An entry without components, usually the first, becomes an invalid colour, which Formato
    // treats as automatic. It still takes a place in the list, so the numbers of \cf keep
    // matching.
    m_cores.append(m_temComponente ? QColor(m_componentes[0], m_componentes[1], m_componentes[2]) : QColor());
    m_temComponente = false;
    // A component missing from the next entry must count as 0, not keep this entry's value.
    m_componentes[0] = m_componentes[1] = m_componentes[2] = 0;
}

QTextCharFormat TLeitor::Formato(const TCaractere& c) const
{
    QTextCharFormat f;
    // A font number that is not in the table falls back to the default font; if that is missing
    // too, no family is set and the document's own font applies.
    const QString nome = m_fontes.value(c.fonte >= 0 && m_fontes.contains(c.fonte) ? c.fonte : m_fontePadrao);
    if (!nome.isEmpty())
        f.setFontFamilies(QStringList{nome});
    f.setFontPointSize(c.meiosPontos / 2.0);
    f.setFontWeight(c.negrito ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italico);
    f.setFontUnderline(c.sublinhado);
    f.setFontStrikeOut(c.riscado);
    // Index 0, an index past the end of the table and an automatic entry leave the foreground
    // unset, so the text takes the colour of the view.
    if (c.cor > 0 && c.cor < m_cores.size() && m_cores.at(c.cor).isValid())
        f.setForeground(m_cores.at(c.cor));
    return f;
}

} // namespace

namespace rtf::interno {

// Reads from the byte at inicio and inserts at the cursor. Each call has its own reader, so no
// fonts, colours or lists carry over from one text to the next.
void Le(const QByteArray& dados, qsizetype inicio, QTextCursor& cursor)
{
    TLeitor(dados, cursor).Le(inicio);
}

} // namespace rtf::interno
