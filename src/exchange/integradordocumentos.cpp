/*
 * Builds the two outgoing XML documents, finds where an incoming one ends, and reads a finished
 * one into the order fields. Incoming bytes pass through a small state machine that keeps its
 * place between pieces, so a document may be cut anywhere. When the root element closes, a full
 * XML parse confirms or rejects what the scan accepted. LeDocumento then parses the document again
 * by itself and classifies it as status request, order or something else.
 */
#include "exchange/integradordocumentos.h"

#include "platform/cp1252.h"

#include <QDate>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace integrador {

namespace {

// What XML 1.0 can carry of a text: a stored report or name may hold bytes
// (NUL, 0x01, 0x0B...) that no well-formed document holds, so they are left
// out rather than sent in a document the peer cannot read.
QString TextoXml(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        // A valid surrogate pair is kept whole, the second half being taken by the extra step of
        // i. A lone surrogate matches neither branch and is dropped, as are U+FFFE and U+FFFF.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            r += texto[i];
            r += texto[++i];
        } else if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD)) {
            r += texto[i];
        }
    }
    return r;
}

// data, hora, accessionNumber, pacientId, nome, tipoExame: the tail both
// outgoing documents share, in this order.
void EscreveCampos(QXmlStreamWriter& w, const TCamposIntegrador& c, TDateTime agora)
{
    // Date and time come from the same moment, so the pair stays consistent around midnight.
    w.writeTextElement(QStringLiteral("data"), datahora::FormataData(agora));
    w.writeTextElement(QStringLiteral("hora"), datahora::FormataHora(agora));
    w.writeTextElement(QStringLiteral("accessionNumber"), QString::number(c.AccessionNumber));
    w.writeTextElement(QStringLiteral("pacientId"), QString::number(c.PacientId));
    w.writeTextElement(QStringLiteral("nome"), TextoXml(c.Nome));
    w.writeTextElement(QStringLiteral("tipoExame"), QString::number(c.TipoExame));
}

// Writes the frame shared by both documents: declaration, root element, then whatever corpo writes
// as children, then the closing tags.
template <typename F> QByteArray Documento(const QString& raiz, F corpo)
{
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    w.setAutoFormatting(true);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(raiz);
    corpo(w);
    w.writeEndElement();
    w.writeEndDocument();
    return saida;
}

// The text of the element just opened; false when it holds anything but
// text (child elements, unresolved entities). Leaves the reader on its end.
bool LeSoTexto(QXmlStreamReader& r, QString& texto)
{
    bool soTexto = true;
    int profundidade = 1;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        // Child elements are walked through rather than left unread, so the caller continues after
        // this element. For "<a>x<b>y</b>z</a>" the text gathered is "xz" and the result is false.
        case QXmlStreamReader::StartElement:
            soTexto = false;
            ++profundidade;
            break;
        case QXmlStreamReader::EndElement:
            if (--profundidade == 0)
                return soTexto;
            break;
        case QXmlStreamReader::Characters:
            if (profundidade == 1)
                texto += r.text();
            break;
        case QXmlStreamReader::EntityReference:
            soTexto = false;
            break;
        default:
            break;
        }
    }
    // Reached when the input ends or breaks before the element closes.
    return false;
}

// An absent value succeeds with the default in 'ausente'. A present one must be a decimal number
// that fits an int: "abc" or "2147483648" gives false.
bool LeInteiro(const QHash<QString, QString>& valores, const QString& nome, int ausente, int& destino)
{
    const auto it = valores.constFind(nome);
    if (it == valores.cend()) {
        destino = ausente;
        return true;
    }
    bool ok = false;
    destino = it->toInt(&ok, 10);
    return ok;
}

} // namespace

QByteArray DocumentoLaudo(const TCamposIntegrador& campos, const QByteArray& laudo, TDateTime agora)
{
    return Documento(QStringLiteral("laudo"), [&](QXmlStreamWriter& w) {
        EscreveCampos(w, campos, agora);
        w.writeStartElement(QStringLiteral("conteudo"));
        w.writeAttribute(QStringLiteral("formato"), QStringLiteral("rtf"));
        // The stored bytes are decoded first, because the XML filter works on Unicode characters.
        // CDATA lets '<' and '&' in the report go out unescaped.
        w.writeCDATA(TextoXml(cp1252::Decodifica(laudo)));
        w.writeEndElement();
    });
}

QByteArray DocumentoStatus(const TCamposIntegrador& campos, const QString& aplicativo, int status,
                           TDateTime agora)
{
    return Documento(QStringLiteral("status"), [&](QXmlStreamWriter& w) {
        w.writeTextElement(QStringLiteral("app"), TextoXml(aplicativo.toLower()));
        w.writeTextElement(QStringLiteral("status"), QString::number(status));
        EscreveCampos(w, campos, agora);
    });
}

// Judges a whole buffer with a fresh scanner, so it follows the same rules as a document arriving
// in pieces.
TQuadro AvaliaQuadro(const QByteArray& recebido)
{
    return TQuadroIncremental().Acrescenta(recebido);
}

namespace {
bool Branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The whole document parsed once: entities, names and the like, which the
// scan leaves alone.
TQuadro ValidaDocumento(const QByteArray& recebido)
{
    QXmlStreamReader r(recebido);
    int profundidade = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            return TQuadro::Invalido;
        case QXmlStreamReader::StartElement:
            ++profundidade;
            break;
        case QXmlStreamReader::EndElement:
            // Parsing stops at the end of the root. A parse error also ends the loop, and then the
            // result is Invalido.
            if (--profundidade == 0)
                return TQuadro::Completo;
            break;
        default:
            break;
        }
    }
    return TQuadro::Invalido;
}
} // namespace

TQuadro TQuadroIncremental::Acrescenta(QByteArrayView pedaco)
{
    // Stops at the byte that settles the verdict: what follows it in the piece is neither stored
    // nor counted.
    for (qsizetype i = 0; i < pedaco.size() && m_estado == TQuadro::Incompleto; ++i) {
        // Stored before the step, because Passo looks at m_documento with the current byte already
        // in it.
        m_documento.append(pedaco[i]);
        ++m_examinados;
        m_estado = Passo(pedaco[i]);
    }
    // The scan can accept what a parser refuses, such as "<a x></a>" with its valueless attribute,
    // so Completo may still become Invalido here.
    if (m_estado == TQuadro::Completo)
        m_estado = ValidaDocumento(m_documento);
    return m_estado;
}

// Called just after an element closes. In "<a><b/></a>" the end of b leaves a open, so the
// document goes on; the end of a empties the stack and completes it.
TQuadro TQuadroIncremental::Fecha()
{
    return m_abertos.isEmpty() ? TQuadro::Completo : TQuadro::Incompleto;
}

// Ends a comment or CDATA section at two or more marks followed by '>'. With ']' as mark, "]]]>"
// closes the section, while in "]] >" the blank resets the count. The count is left as it is on
// exit, so each state that uses it must set it on entry.
TQuadro TQuadroIncremental::FimDeSecao(char c, char marca)
{
    if (c == marca)
        ++m_contagem;
    else if (c == '>' && m_contagem >= 2)
        m_lugar = TLugar::Texto;
    else
        m_contagem = 0;
    return TQuadro::Incompleto;
}

// Advances the scan by one byte. Incompleto asks for more, Completo means the root has closed,
// Invalido ends the scan. m_abertos holds the names of the open elements, innermost last.
TQuadro TQuadroIncremental::Passo(char c)
{
    using L = TLugar;
    constexpr char kCdata[] = "[CDATA[";
    const bool dentro = !m_abertos.isEmpty();
    switch (m_lugar) {
    // Inside an element any byte but '<' is plain text. The byte-order mark is recognised as it
    // grows, as a prefix of one, two and then three bytes.
    case L::Texto:
        if (c == '<')
            m_lugar = L::Menor;
        // Before the root only blanks (and a UTF-8 byte-order mark) may stand.
        else if (!dentro && !Branco(c)
                 && !(m_documento.size() <= 3 && QByteArrayView("\xEF\xBB\xBF").startsWith(m_documento)))
            return TQuadro::Invalido;
        return TQuadro::Incompleto;
    case L::Menor:
        if (c == '/') {
            m_lugar = L::NomeFechamento;
            m_nome.clear();
        } else if (c == '!') {
            m_lugar = L::Exclamacao;
        } else if (c == '?') {
            m_lugar = L::Instrucao;
            m_contagem = 0;
        } else if (Branco(c) || c == '>' || c == '<') {
            return TQuadro::Invalido;
        } else {
            m_lugar = L::NomeAbertura;
            m_nome = QByteArray(1, c);
        }
        return TQuadro::Incompleto;
    case L::NomeAbertura:
    case L::Atributos:
        if (m_lugar == L::NomeAbertura && !Branco(c) && c != '>' && c != '/') {
            if (c == '<' || c == '"' || c == '\'')
                return TQuadro::Invalido;
            m_nome.append(c);
            return TQuadro::Incompleto;
        }
        // The byte that ends the name is also handled as the first of the attribute part: in "<a>"
        // the '>' pushes "a" and then opens its text.
        if (m_lugar == L::NomeAbertura)
            m_abertos.append(m_nome);
        m_lugar = L::Atributos;
        if (c == '>')
            m_lugar = L::Texto;
        else if (c == '/')
            m_lugar = L::Barra;
        else if (c == '"')
            m_lugar = L::AspasDuplas;
        else if (c == '\'')
            m_lugar = L::AspasSimples;
        else if (c == '<')
            return TQuadro::Invalido;
        return TQuadro::Incompleto;
    // Within quotes '>' and '/' are ordinary, so the tag in <a b="x>y"> ends at the last '>'. Only
    // the same kind of quote closes the value.
    case L::AspasDuplas:
    case L::AspasSimples:
        if (c == (m_lugar == L::AspasDuplas ? '"' : '\''))
            m_lugar = L::Atributos;
        else if (c == '<')
            return TQuadro::Invalido;
        return TQuadro::Incompleto;
    // The name was pushed when it ended, so there is an element to remove. A root written "<a/>"
    // leaves the stack empty and completes the document.
    case L::Barra:
        if (c != '>')
            return TQuadro::Invalido;
        m_abertos.removeLast(); // an empty element
        m_lugar = L::Texto;
        return Fecha();
    case L::NomeFechamento:
        if (!Branco(c) && c != '>') {
            m_nome.append(c);
            return TQuadro::Incompleto;
        }
        // Testing dentro first keeps last() from being called on an empty list, as a document
        // starting with "</a>" would do. Names must match byte for byte.
        if (!dentro || m_abertos.last() != m_nome)
            return TQuadro::Invalido;
        m_abertos.removeLast();
        m_lugar = L::FimFechamento;
        // The byte that ended the name still has to be judged: '>' closes the tag at once, a blank
        // waits for it, as in "</a >".
        [[fallthrough]];
    case L::FimFechamento:
        if (c == '>') {
            m_lugar = L::Texto;
            return Fecha();
        }
        return Branco(c) ? TQuadro::Incompleto : TQuadro::Invalido;
    case L::Exclamacao:
        // Comments and CDATA sections; a document type declaration never.
        if (c == '-') {
            m_lugar = L::InicioComentario;
        } else if (c == '[' && dentro) {
            m_lugar = L::InicioCdata;
            // The '[' just read is the first character of kCdata, so matching resumes at index 1.
            m_contagem = 1;
        } else {
            return TQuadro::Invalido;
        }
        return TQuadro::Incompleto;
    case L::InicioComentario:
        if (c != '-')
            return TQuadro::Invalido;
        m_lugar = L::Comentario;
        m_contagem = 0;
        return TQuadro::Incompleto;
    case L::Comentario:
        return FimDeSecao(c, '-');
    case L::InicioCdata:
        if (c != kCdata[m_contagem])
            return TQuadro::Invalido;
        // sizeof includes the terminating NUL, hence the minus one: the section opens when the
        // count reaches 7.
        if (++m_contagem == int(sizeof kCdata) - 1) {
            m_lugar = L::Cdata;
            m_contagem = 0;
        }
        return TQuadro::Incompleto;
    case L::Cdata:
        return FimDeSecao(c, ']');
    case L::Instrucao:
        // The count only remembers whether the previous byte was '?', so a '>' alone does not end
        // the instruction. The XML declaration passes through here too.
        if (c == '>' && m_contagem == 1)
            m_lugar = L::Texto;
        else
            m_contagem = c == '?' ? 1 : 0;
        return TQuadro::Incompleto;
    }
    return TQuadro::Invalido;
}

// 'pedido' is written only once the whole order has been accepted; a status request or a refused
// document leaves it untouched.
TTipoDocumento LeDocumento(const QByteArray& documento, TCamposIntegrador& pedido)
{
    QXmlStreamReader r(documento);
    while (!r.atEnd() && !r.isStartElement()) {
        if (r.readNext() == QXmlStreamReader::DTD)
            return DocumentoOutro;
    }
    if (r.hasError() || !r.isStartElement())
        return DocumentoOutro;
    const QString raiz = r.qualifiedName().toString();
    // The root's name is compared without regard to case, but the children's names below must
    // match exactly.
    const bool status = raiz.compare(QLatin1String("STATUS"), Qt::CaseInsensitive) == 0;
    const bool exame = raiz.compare(QLatin1String("EXAME"), Qt::CaseInsensitive) == 0;
    if (!status && !exame)
        return DocumentoOutro;

    // Each child's first occurrence; one holding nothing but text (blanks
    // around it dropped) counts, any other is taken as absent.
    QHash<QString, QString> valores;
    QHash<QString, bool> vistos;
    // A name of blanks only is still an order, refused with its reason.
    bool nomeEmBranco = false;
    bool fechado = false;
    while (!r.atEnd() && !fechado) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString nome = r.qualifiedName().toString();
            QString texto;
            const bool soTexto = LeSoTexto(r, texto);
            if (!vistos.contains(nome)) {
                // Marked even when the value is unusable, so a repeat cannot replace it:
                // "<peso/><peso>70</peso>" counts as no weight.
                vistos.insert(nome, true);
                texto = texto.trimmed();
                if (soTexto && !texto.isEmpty())
                    valores.insert(nome, texto);
                nomeEmBranco = nomeEmBranco || (soTexto && texto.isEmpty() && nome == QLatin1String("nome"));
            }
            break;
        }
        // LeSoTexto consumes the end of each child, so an end seen here belongs to the root.
        case QXmlStreamReader::EndElement:
            fechado = true;
            break;
        default:
            break;
        }
    }
    if (!fechado || r.hasError())
        return DocumentoOutro;
    // The children of a status request are read to check that the document is whole, but their
    // values are not used.
    if (status)
        return DocumentoStatusPedido;

    TCamposIntegrador novo;
    novo.Nome = valores.value(QStringLiteral("nome"));
    // A missing name, or one with child elements, is not an order; a blank one goes on with Nome
    // empty.
    if (novo.Nome.isEmpty() && !nomeEmBranco)
        return DocumentoOutro;
    novo.Sexo = valores.value(QStringLiteral("sexo"));
    // Only the first letter is tested, and it must be a capital: "Masculino" passes and is kept
    // whole, "m" does not.
    if (!novo.Sexo.startsWith(u'M') && !novo.Sexo.startsWith(u'F'))
        return DocumentoOutro;
    const QString nascimento = valores.value(QStringLiteral("dataNascimento"));
    const QDate data = QDate::fromString(nascimento, QStringLiteral("dd/MM/yyyy"));
    // A missing date is an empty text and fails here, as does one that is not in the calendar,
    // such as "31/02/2000".
    if (nascimento.size() != 10 || !data.isValid())
        return DocumentoOutro;
    novo.DataNascimento = datahora::DeQDate(data);
    // An absent tipoExame becomes -1 and so differs from a 0 that was sent; for the other numbers
    // absent and 0 read the same. The first unreadable number refuses the order.
    if (!LeInteiro(valores, QStringLiteral("accessionNumber"), 0, novo.AccessionNumber)
        || !LeInteiro(valores, QStringLiteral("tipoExame"), -1, novo.TipoExame)
        || !LeInteiro(valores, QStringLiteral("pacientId"), 0, novo.PacientId)
        || !LeInteiro(valores, QStringLiteral("peso"), 0, novo.Peso)
        || !LeInteiro(valores, QStringLiteral("altura"), 0, novo.Altura))
        return DocumentoOutro;
    pedido = novo;
    return DocumentoExame;
}

} // namespace integrador
