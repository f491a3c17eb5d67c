/*
 * Compiles the expressions of report templates into a tree and evaluates it against a context that
 * supplies variables, fields and functions. Compila runs a recursive-descent parser that looks one
 * token ahead, with "or" binding loosest, then "and", "not" and the comparisons; a syntax error
 * raises ERelatorio with its position. Avalia then walks the finished tree without changing it, so
 * one compiled expression can be evaluated repeatedly with different contexts. Verdadeiro and
 * Compara hold the rules for truth and ordering between values of mixed types.
 */
#include "platform/report/expressao.h"

#include "platform/report/erro.h"

#include <QDateTime>
#include <algorithm>

// Nodes are built by the parser and then shared as const, so copies of an expression can share one
// tree. The type decides which of the fields below carry meaning.
struct TExpressao::TNo {
    enum Tipo { Literal, Variavel, Campo, Funcao, Nao, E, Ou, Comparacao } tipo;
    QVariant valor;           // Literal
    QString nome, campo;      // Variavel, Campo (conjunto + campo), Funcao
    QString operador;         // Comparacao
    std::vector<std::shared_ptr<const TNo>> filhos;
    // A leaf counts 1; Junta raises the value from the children.
    int profundidade = 1; // levels of the tree below and with this node
};

namespace {

using TNo = TExpressao::TNo;
using PNo = std::shared_ptr<const TNo>;

// Parentheses, "not", calls and chains of operators nest this deep at most:
// evaluating and freeing a tree walk it recursively, and a template must
// not be able to exhaust the stack.
constexpr int kProfundidadeMaxima = 100;

struct TToken {
    // Double-quoted text has a type of its own because it is accepted only as a field name after a
    // dot; text values use single quotes.
    enum Tipo { Fim, Numero, Texto, TextoAspasDuplas, Nome, Simbolo } tipo = Fim;
    QString texto;
    int pos = 0;
};

// Between calls m_atual is the next token not yet consumed and m_i points just past it. Each
// parsing method starts on its first token and leaves m_atual on the first one it does not own.
class TAnalisador {
public:
    explicit TAnalisador(const QString& t) : m_t(t) { Avanca(); }

    PNo Expressao()
    {
        PNo no = Ou();
        // A complete expression may be followed by nothing, so "a b" is refused at "b".
        if (m_atual.tipo != TToken::Fim)
            Erro(QStringLiteral("símbolo inesperado \"%1\"").arg(m_atual.texto));
        return no;
    }

private:
    [[noreturn]] void Erro(const QString& motivo) const
    {
        // A long expression is shown by its start only.
        const QString texto = m_t.size() > 80 ? m_t.left(80) + QStringLiteral("...") : m_t;
        // The position is where the current token starts, counted from one.
        throw ERelatorio(QStringLiteral("Expressão inválida no modelo do relatório: \"%1\" (%2, posição %3).")
                             .arg(texto, motivo)
                             .arg(m_atual.pos + 1));
    }

    // One more level of nesting while the parser is inside it.
    struct TNivel {
        TAnalisador& a;
        explicit TNivel(TAnalisador& analisador) : a(analisador)
        {
            // Counts the recursion of the parser itself, which the tree depth does not show:
            // "((((1))))" goes four levels deep but yields a single node.
            if (++a.m_nivel > kProfundidadeMaxima)
                a.Erro(QStringLiteral("aninhamento com mais de %1 níveis").arg(kProfundidadeMaxima));
        }
        ~TNivel() { --a.m_nivel; }
        // A copy would lower the level a second time when destroyed.
        TNivel(const TNivel&) = delete;
        TNivel& operator=(const TNivel&) = delete;
    };

    // A node over its children, refused when the tree grows too deep.
    PNo Junta(std::shared_ptr<TNo> no)
    {
        // A chain of operators is parsed in a loop, without recursion, yet each step puts the tree
        // so far under a new node: "a and b and c" has depth 3. So a chain of 99 operators over
        // plain names still fits and the 100th is refused.
        for (const PNo& f : no->filhos)
            no->profundidade = std::max(no->profundidade, f->profundidade + 1);
        if (no->profundidade > kProfundidadeMaxima)
            Erro(QStringLiteral("aninhamento com mais de %1 níveis").arg(kProfundidadeMaxima));
        return no;
    }

    bool Palavra(const char* p) const
    {
        // Keywords ignore letter case. Quoted text has another token type, so 'and' in quotes is
        // never taken for the operator.
        return m_atual.tipo == TToken::Nome && m_atual.texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }
    bool Simbolo(const char* s) const
    {
        return m_atual.tipo == TToken::Simbolo && m_atual.texto == QLatin1String(s);
    }
    void Espera(const char* s)
    {
        if (!Simbolo(s))
            Erro(QStringLiteral("falta \"%1\"").arg(QLatin1String(s)));
        Avanca();
    }

    void Avanca()
    {
        while (m_i < m_t.size() && m_t[m_i].isSpace())
            ++m_i;
        // The token and its position are reset before scanning, so an error raised below points at
        // the start of the faulty token. At the end of the text the reset token stays as Fim.
        m_atual = TToken();
        m_atual.pos = int(m_i);
        if (m_i >= m_t.size())
            return;
        const QChar c = m_t[m_i];
        // A dot starts a number only when a digit follows, as in ".5"; otherwise it is the symbol
        // between dataset and field.
        if (c.isDigit() || (c == u'.' && m_i + 1 < m_t.size() && m_t[m_i + 1].isDigit())) {
            qsizetype f = m_i;
            // Several dots are let through here; "1.2.3" becomes one token and is refused when
            // Primario converts it.
            while (f < m_t.size() && (m_t[f].isDigit() || m_t[f] == u'.'))
                ++f;
            m_atual = {TToken::Numero, m_t.mid(m_i, f - m_i), int(m_i)};
            m_i = f;
        } else if (c.isLetter() || c == u'_') {
            qsizetype f = m_i;
            while (f < m_t.size() && (m_t[f].isLetterOrNumber() || m_t[f] == u'_'))
                ++f;
            m_atual = {TToken::Nome, m_t.mid(m_i, f - m_i), int(m_i)};
            m_i = f;
        } else if (c == u'\'' || c == u'"') {
            QString s;
            qsizetype f = m_i + 1;
            for (;;) {
                if (f >= m_t.size())
                    Erro(QStringLiteral("texto sem o fecho %1").arg(c));
                if (m_t[f] == c) {
                    // A doubled quote stands for one quote inside the text: 'D''Oeste' gives
                    // D'Oeste.
                    if (f + 1 < m_t.size() && m_t[f + 1] == c) { // doubled quote
                        s += c;
                        f += 2;
                        continue;
                    }
                    break;
                }
                s += m_t[f++];
            }
            m_atual = {c == u'"' ? TToken::TextoAspasDuplas : TToken::Texto, s, int(m_i)};
            m_i = f + 1;
        } else {
            // The two-character symbols must be tried first, or "<=" would be read as "<" followed
            // by "=".
            static const char* duplos[] = {"<>", "<=", ">="};
            for (const char* d : duplos)
                if (m_t.mid(m_i, 2) == QLatin1String(d)) {
                    m_atual = {TToken::Simbolo, QLatin1String(d), int(m_i)};
                    m_i += 2;
                    return;
                }
            if (QStringLiteral("()=<>,.-").contains(c)) {
                m_atual = {TToken::Simbolo, QString(c), int(m_i)};
                ++m_i;
                return;
            }
            Erro(QStringLiteral("caractere \"%1\" não permitido").arg(c));
        }
    }

    PNo Binario(TNo::Tipo tipo, PNo a, PNo b, const QString& op = {})
    {
        auto no = std::make_shared<TNo>();
        no->tipo = tipo;
        no->operador = op;
        no->filhos = {std::move(a), std::move(b)};
        return Junta(std::move(no));
    }

    PNo Ou()
    {
        // Parentheses and function arguments come back through this method, so counting the level
        // here covers both.
        const TNivel nivel(*this);
        PNo no = E();
        while (Palavra("or")) {
            Avanca();
            // The result so far becomes the left child, so chains group from the left. The right
            // side is read by E, hence "a or b and c" means a or (b and c).
            no = Binario(TNo::Ou, no, E());
        }
        return no;
    }
    PNo E()
    {
        PNo no = Nao();
        while (Palavra("and")) {
            Avanca();
            no = Binario(TNo::E, no, Nao());
        }
        return no;
    }
    PNo Nao()
    {
        // Stands above the comparison, so "not a = b" negates the whole comparison. Repeated "not"
        // calls this method again without passing Ou, so it counts its own level.
        if (Palavra("not")) {
            const TNivel nivel(*this);
            Avanca();
            auto no = std::make_shared<TNo>();
            no->tipo = TNo::Nao;
            no->filhos = {Nao()};
            return Junta(std::move(no));
        }
        return Comparacao();
    }
    PNo Comparacao()
    {
        PNo no = Primario();
        static const char* ops[] = {"=", "<>", "<", "<=", ">", ">="};
        // At most one comparison is taken, with plain values on both sides. In "1 < 2 < 3" the
        // second "<" is left over and refused by the caller; parentheses are needed to go on.
        for (const char* op : ops)
            if (Simbolo(op)) {
                Avanca();
                return Binario(TNo::Comparacao, no, Primario(), QLatin1String(op));
            }
        return no;
    }
    PNo Primario()
    {
        auto no = std::make_shared<TNo>();
        if (Simbolo("(")) {
            Avanca();
            PNo dentro = Ou();
            Espera(")");
            // Parentheses leave no node of their own; they act only through the shape of the tree.
            return dentro;
        }
        bool negativo = false;
        if (Simbolo("-")) {
            negativo = true;
            Avanca();
            // There is no arithmetic: the minus sign belongs to a number literal, so "-5" is
            // accepted and "-x" is refused.
            if (m_atual.tipo != TToken::Numero)
                Erro(QStringLiteral("\"-\" só antecede números"));
        }
        switch (m_atual.tipo) {
        case TToken::Numero: {
            no->tipo = TNo::Literal;
            bool ok = false;
            if (m_atual.texto.contains(u'.')) {
                const double d = m_atual.texto.toDouble(&ok);
                no->valor = negativo ? -d : d;
            } else {
                const qlonglong n = m_atual.texto.toLongLong(&ok);
                // Whole numbers become int when they fit and long long otherwise: 5 is an int,
                // 3000000000 a long long. The sign is applied after the test on the magnitude.
                no->valor = (n >= INT_MIN && n <= INT_MAX) ? QVariant(int(negativo ? -n : n))
                                                          : QVariant(negativo ? -n : n);
            }
            // Refuses numbers with several dots and whole numbers beyond 64 bits.
            if (!ok)
                Erro(QStringLiteral("número mal escrito"));
            Avanca();
            return no;
        }
        case TToken::Texto:
            no->tipo = TNo::Literal;
            no->valor = m_atual.texto;
            Avanca();
            return no;
        case TToken::Nome: {
            const QString nome = m_atual.texto;
            if (Palavra("true") || Palavra("false")) {
                no->tipo = TNo::Literal;
                // Must be read before Avanca, while the current token is still the word.
                no->valor = Palavra("true");
                Avanca();
                return no;
            }
            // An operator word where a value should start means an operand is missing, as in "a
            // and or b".
            if (Palavra("and") || Palavra("or") || Palavra("not"))
                Erro(QStringLiteral("falta um valor antes de \"%1\"").arg(nome));
            Avanca();
            // What follows the name decides its meaning: a dot makes it a dataset's field, a
            // parenthesis a function call, anything else a variable. The names are not checked
            // here; the context is asked when the expression is evaluated.
            if (Simbolo(".")) {
                Avanca();
                if (m_atual.tipo != TToken::TextoAspasDuplas && m_atual.tipo != TToken::Nome)
                    Erro(QStringLiteral("falta o nome do campo"));
                no->tipo = TNo::Campo;
                no->nome = nome;
                no->campo = m_atual.texto;
                Avanca();
                return no;
            }
            if (Simbolo("(")) {
                Avanca();
                auto f = std::make_shared<TNo>();
                f->tipo = TNo::Funcao;
                f->nome = nome;
                if (!Simbolo(")")) {
                    // Arguments are full expressions, so they may contain "or" and further calls;
                    // an empty pair of parentheses gives no arguments.
                    f->filhos.push_back(Ou());
                    while (Simbolo(",")) {
                        Avanca();
                        f->filhos.push_back(Ou());
                    }
                }
                Espera(")");
                return Junta(std::move(f));
            }
            no->tipo = TNo::Variavel;
            no->nome = nome;
            return no;
        }
        case TToken::Fim:
            Erro(QStringLiteral("a expressão termina antes do fim"));
        // Double-quoted text that is not a field name ends here too.
        default:
            Erro(QStringLiteral("símbolo inesperado \"%1\"").arg(m_atual.texto));
        }
    }

    // A reference, so the text must outlive the parser; the nodes keep copies of what they need.
    const QString& m_t;
    qsizetype m_i = 0;
    TToken m_atual;
    int m_nivel = 0;
};

bool Numerico(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool Data(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QDateTime ComoDataHora(const QVariant& v)
{
    // A plain date counts as its midnight, so it can be compared with a date and time: it equals
    // the same day at 00:00 and is less than that day at 08:00.
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}

QVariant Avalia(const TNo& no, const IContextoExpressao& ctx)
{
    switch (no.tipo) {
    case TNo::Literal:
        return no.valor;
    case TNo::Variavel:
        return ctx.Variavel(no.nome);
    case TNo::Campo:
        return ctx.Campo(no.nome, no.campo);
    case TNo::Funcao: {
        QVariantList args;
        // All arguments are evaluated, in order, before the context sees the call.
        for (const PNo& f : no.filhos)
            args.append(Avalia(*f, ctx));
        return ctx.Funcao(no.nome, args);
    }
    case TNo::Nao:
        return !expressao::Verdadeiro(Avalia(*no.filhos[0], ctx));
    case TNo::E:
        // The right side is evaluated only when the left one is true, so its variables and
        // functions are not asked for otherwise; "or" below likewise stops at a true left side.
        // The result is a boolean, not the operand's value.
        return expressao::Verdadeiro(Avalia(*no.filhos[0], ctx)) && expressao::Verdadeiro(Avalia(*no.filhos[1], ctx));
    case TNo::Ou:
        return expressao::Verdadeiro(Avalia(*no.filhos[0], ctx)) || expressao::Verdadeiro(Avalia(*no.filhos[1], ctx));
    case TNo::Comparacao: {
        const int c = expressao::Compara(Avalia(*no.filhos[0], ctx), Avalia(*no.filhos[1], ctx));
        const QString& op = no.operador;
        if (op == QLatin1String("="))  return c == 0;
        if (op == QLatin1String("<>")) return c != 0;
        if (op == QLatin1String("<"))  return c < 0;
        if (op == QLatin1String("<=")) return c <= 0;
        if (op == QLatin1String(">"))  return c > 0;
        // The parser creates six operators, so ">=" is the one that remains.
        return c >= 0;
    }
    }
    return {};
}

void ColetaVariaveis(const TNo& no, QStringList& saida)
{
    // Names come in order of first appearance, each once and in its first spelling: "Total =
    // total" yields just "Total". Dataset and function names are left out, but variables inside
    // function arguments are found.
    if (no.tipo == TNo::Variavel && !saida.contains(no.nome, Qt::CaseInsensitive))
        saida.append(no.nome);
    for (const PNo& f : no.filhos)
        ColetaVariaveis(*f, saida);
}

} // namespace

// An expression made this way has no tree: it evaluates to an invalid value, its condition is
// false and it lists no variables.
TExpressao::TExpressao() = default;

TExpressao TExpressao::Compila(const QString& texto)
{
    TExpressao e;
    e.m_texto = texto;
    // When the parser raises, the half-built expression is dropped and the caller gets none.
    e.m_raiz = TAnalisador(texto).Expressao();
    return e;
}

QVariant TExpressao::Avalia(const IContextoExpressao& contexto) const
{
    // The "::" is needed because the member of the same name hides the function that walks the
    // tree.
    return m_raiz ? ::Avalia(*m_raiz, contexto) : QVariant();
}

bool TExpressao::Condicao(const IContextoExpressao& contexto) const
{
    return expressao::Verdadeiro(Avalia(contexto));
}

QStringList TExpressao::Variaveis() const
{
    QStringList v;
    if (m_raiz)
        ColetaVariaveis(*m_raiz, v);
    return v;
}

bool TExpressao::Constante() const
{
    // True for a lone literal, also "(5)" or "-5"; "1 = 1" answers false, although no variable
    // takes part.
    return m_raiz && m_raiz->tipo == TNo::Literal;
}

namespace expressao {

bool Verdadeiro(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Text is false when blank, "0" or "false" in any letter case, after trimming. Other text
        // is true, even "0.0".
        return !s.isEmpty() && s != QLatin1String("0") && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    return v.toBool();
}

// Gives -1, 0 or 1, trying dates first, then numbers, then text.
int Compara(const QVariant& a, const QVariant& b)
{
    auto sinal = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (Data(a) || Data(b)) {
        // A date against something else falls through and ends up compared as text.
        if (Data(a) && Data(b))
            return sinal(ComoDataHora(a), ComoDataHora(b));
    }
    const bool na = Numerico(a) || a.isNull(), nb = Numerico(b) || b.isNull();
    // One real number is enough to try a numeric comparison: '10' against 9 compares 10 with 9,
    // and null counts as 0. Two texts do not come here, so '10' sorts before '9'.
    if ((Numerico(a) || Numerico(b)) && (na || nb)) {
        bool oka = true, okb = true;
        const double x = a.isNull() ? 0.0 : a.toDouble(&oka);
        const double y = b.isNull() ? 0.0 : b.toDouble(&okb);
        // Text that is no number, such as 'abc' against 5, drops to the text comparison below.
        if (oka && okb)
            return sinal(x, y);
    }
    // Letter case counts, and null becomes empty text. Comparing the result with 0 reduces it to
    // its sign.
    return sinal(a.toString().compare(b.toString()), 0);
}

QString Literal(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int: case QMetaType::LongLong:
        return v.toString();
    case QMetaType::Double: {
        QString s = QString::number(v.toDouble(), 'g', 15);
        // Keeps a whole double recognisable as one: 3.0 would print as "3", which the parser would
        // read back as an int.
        if (!s.contains(u'.') && !s.contains(u'e'))
            s += QStringLiteral(".0");
        return s;
    }
    default:
        // Inner quotes are doubled, the form in which the parser reads them back; a null value
        // becomes an empty text.
        return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

} // namespace expressao
