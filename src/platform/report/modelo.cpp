/*
 * Turns the report's component tree into named text properties and back. Propriedades lists a
 * component's values as text and AjustaPropriedade reads one back; both handle the class's own
 * names and pass the rest to the base class, which answers false for a name nobody knows. A value
 * that cannot be read raises ERelatorio before the field is assigned, so the old value stays.
 * Pages and sub-reports own bands, bands own objects, and copying any of them clones what it owns.
 * Expressoes gathers the expression texts a component holds itself, without those of its children.
 */
#include "platform/report/modelo.h"

#include "platform/report/erro.h"
#include "platform/report/expressao.h"
#include "platform/report/textomemo.h"

#include <QBuffer>

namespace {

// One row of a table that ties a property's text to its value. The same table serves reading and
// writing, so renaming an entry makes text written with the old name unreadable.
template <class E>
struct TEscolha {
    const char* nome;
    E valor;
};

[[noreturn]] void ValorInvalido(const QString& prop, const QString& valor)
{
    throw ERelatorio(QStringLiteral("Valor inválido para a propriedade \"%1\": \"%2\".").arg(prop, valor));
}

// A value that is not in the table is written as the first entry, so the order of a table matters:
// an alignment with no horizontal flag comes out as "esquerda".
template <class E, size_t N>
QString NomeEscolha(const TEscolha<E> (&t)[N], E v)
{
    for (const auto& e : t)
        if (e.valor == v)
            return QLatin1String(e.nome);
    return QLatin1String(t[0].nome);
}

// Case is ignored but spaces are not trimmed: "a4" finds A4, " A4" is refused. ValorInvalido does
// not return, which is why no value follows the loop.
template <class E, size_t N>
E LeEscolha(const TEscolha<E> (&t)[N], const QString& prop, const QString& v)
{
    for (const auto& e : t)
        if (v.compare(QLatin1String(e.nome), Qt::CaseInsensitive) == 0)
            return e.valor;
    ValorInvalido(prop, v);
}

// Besides the current value, the property carries all names of the table in table order, as the
// list of accepted choices.
template <class E, size_t N>
TPropriedade Escolha(const char* nome, const TEscolha<E> (&t)[N], E v)
{
    TPropriedade p{QLatin1String(nome), NomeEscolha(t, v), TTipoPropriedade::Escolha};
    for (const auto& e : t)
        p.escolhas.append(QLatin1String(e.nome));
    return p;
}

// Ten significant digits hide binary rounding noise, so 0.1 + 0.2 is written as "0.3". The decimal
// separator is a point whatever the locale, which is what LeNum expects.
QString Num(double v) { return QString::number(v, 'g', 10); }

// Reads in the C locale: "2.5" is accepted, while "2,5" and an empty text raise the error. Range
// limits are left to the callers.
double LeNum(const QString& prop, const QString& v)
{
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    if (!ok)
        ValorInvalido(prop, v);
    return d;
}

// Accepts more spellings than PBool writes: "Sim" or "1" is read as true and saved again as
// "true". An empty text is an error, not false.
bool LeBool(const QString& prop, const QString& v)
{
    const QString s = v.trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("sim"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("0") || s == QLatin1String("nao") || s == QLatin1String("não"))
        return false;
    ValorInvalido(prop, v);
}

// An invalid colour stands for "none" and becomes an empty text, which LeCor turns back into an
// invalid colour. Alpha is written only when needed: opaque red is "#ff0000", and red with alpha
// 128 is "#80ff0000".
QString NomeCor(const QColor& c)
{
    return c.isValid() ? c.name(c.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb) : QString();
}

// QColor's own parser does the work, so colour names such as "red" are accepted as well as the
// hexadecimal forms.
QColor LeCor(const QString& prop, const QString& v)
{
    if (v.trimmed().isEmpty())
        return {};
    const QColor c(v.trimmed());
    if (!c.isValid())
        ValorInvalido(prop, v);
    return c;
}

TPropriedade PNum(const char* n, double v) { return {QLatin1String(n), Num(v), TTipoPropriedade::Numero}; }
TPropriedade PBool(const char* n, bool v)
{
    return {QLatin1String(n), v ? QStringLiteral("true") : QStringLiteral("false"), TTipoPropriedade::Logico};
}
TPropriedade PCor(const char* n, const QColor& c) { return {QLatin1String(n), NomeCor(c), TTipoPropriedade::Cor}; }
TPropriedade PExpr(const char* n, const QString& v) { return {QLatin1String(n), v, TTipoPropriedade::Expressao}; }

// The values are bits that can be combined, hence int and not an enumeration type. Todas is left
// out because NomeBordas would otherwise list it beside the single sides.
const TEscolha<int> kBordas[] = {{"esquerda", TObjetoRelatorio::Esquerda}, {"topo", TObjetoRelatorio::Topo},
                                 {"direita", TObjetoRelatorio::Direita}, {"base", TObjetoRelatorio::Base}};

// The full set is tested first so that it is written as the one word "todas" and not as four
// names. No borders gives an empty text.
QString NomeBordas(int b)
{
    if (b == TObjetoRelatorio::Todas)
        return QStringLiteral("todas");
    QStringList l;
    for (const auto& e : kBordas)
        if (b & e.valor)
            l.append(QLatin1String(e.nome));
    return l.join(u' ');
}

// Names are separated by spaces and their bits joined: "topo base" gives Topo | Base. An empty
// text gives 0, no borders, and a single unknown word rejects the whole value.
int LeBordas(const QString& prop, const QString& v)
{
    int b = 0;
    for (const QString& p : v.split(u' ', Qt::SkipEmptyParts)) {
        if (p.compare(QLatin1String("todas"), Qt::CaseInsensitive) == 0)
            b |= TObjetoRelatorio::Todas;
        else
            b |= LeEscolha(kBordas, prop, p);
    }
    return b;
}

// In this and the following tables the first entry doubles as the name NomeEscolha falls back on,
// so new entries belong after it.
const TEscolha<Qt::Alignment> kHorizontal[] = {{"esquerda", Qt::AlignLeft}, {"centro", Qt::AlignHCenter},
                                               {"direita", Qt::AlignRight}, {"justificado", Qt::AlignJustify}};
const TEscolha<Qt::Alignment> kVertical[] = {{"topo", Qt::AlignTop}, {"meio", Qt::AlignVCenter}, {"base", Qt::AlignBottom}};
const TEscolha<TFigura::TAjuste> kAjustes[] = {{"proporcional", TFigura::TAjuste::Proporcional},
                                               {"esticar", TFigura::TAjuste::Esticar},
                                               {"centro", TFigura::TAjuste::Centro}};
const TEscolha<TForma::TFormato> kFormatos[] = {{"retangulo", TForma::TFormato::Retangulo},
                                                {"retanguloArredondado", TForma::TFormato::RetanguloArredondado},
                                                {"elipse", TForma::TFormato::Elipse}};
const TEscolha<TBanda::TTipoBanda> kTiposBanda[] = {
    {"mestre", TBanda::TTipoBanda::Mestre},   {"titulo", TBanda::TTipoBanda::Titulo},
    {"cabecalho", TBanda::TTipoBanda::Cabecalho}, {"detalhe", TBanda::TTipoBanda::Detalhe},
    {"rodape", TBanda::TTipoBanda::Rodape},   {"filho", TBanda::TTipoBanda::Filho},
    {"cabecalhoDados", TBanda::TTipoBanda::CabecalhoDados}};
const TEscolha<QPageSize::PageSizeId> kPapeis[] = {{"A4", QPageSize::A4}, {"Carta", QPageSize::Letter},
                                                   {"Oficio", QPageSize::Legal}, {"A5", QPageSize::A5},
                                                   {"A3", QPageSize::A3}};
const TEscolha<QPageLayout::Orientation> kOrientacoes[] = {{"retrato", QPageLayout::Portrait},
                                                           {"paisagem", QPageLayout::Landscape}};

QByteArray Base64(const QByteArray& b) { return b.toBase64(); }

// White space is removed first, so content broken over several lines is still read. Without the
// abort option Qt would skip illegal characters and return damaged bytes instead of failing.
QByteArray LeBase64(const QString& prop, const QString& v)
{
    const auto r = QByteArray::fromBase64Encoding(v.simplified().remove(u' ').toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        ValorInvalido(prop, v.left(20) + QStringLiteral("..."));
    return *r;
}

// Takes ownership of 'item', which must not be null because it is dereferenced for 'adota'.
template <class T>
void Acrescenta(TComponenteRelatorio& dono, std::vector<std::unique_ptr<T>>& lista, std::unique_ptr<T> item,
                void (*adota)(TComponenteRelatorio&, TComponenteRelatorio&))
{
    // This has to come before the push: once moved from, 'item' is empty and could not be passed
    // on.
    adota(dono, *item);
    lista.push_back(std::move(item));
}

// The pointers are borrowed; the components still belong to the vector and die with it.
template <class T>
QList<TComponenteRelatorio*> ListaFilhos(const std::vector<std::unique_ptr<T>>& itens)
{
    QList<TComponenteRelatorio*> l;
    for (const auto& i : itens)
        l.append(i.get());
    return l;
}

// Clones through the virtual Clona, so a list of objects keeps the concrete class of each. The
// unchecked cast relies on Clona returning a T or a class derived from it.
template <class T>
std::unique_ptr<T> Copia(const T& o)
{
    return std::unique_ptr<T>(static_cast<T*>(o.Clona().release()));
}

} // namespace

// ---- TComponenteRelatorio

TComponenteRelatorio* TComponenteRelatorio::Procura(const QString& nome) const
{
    // Depth first: a child is compared, then its whole subtree is searched before the next
    // sibling. The component itself is not tested, case is ignored, and with duplicate names the
    // first one met wins.
    for (TComponenteRelatorio* f : Filhos()) {
        if (f->Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return f;
        if (TComponenteRelatorio* r = f->Procura(nome))
            return r;
    }
    return nullptr;
}

QList<TPropriedade> TComponenteRelatorio::Propriedades() const
{
    return {{QStringLiteral("nome"), m_nome}, PBool("visivel", m_visivel), PExpr("visivelSe", m_condicao)};
}

// End of the chain of overrides. Property names are matched with case, unlike most values, and
// false tells the caller that no class in the chain took the name.
bool TComponenteRelatorio::AjustaPropriedade(const QString& nome, const QString& valor)
{
    if (nome == QLatin1String("nome"))
        m_nome = valor.trimmed();
    else if (nome == QLatin1String("visivel"))
        m_visivel = LeBool(nome, valor);
    else if (nome == QLatin1String("visivelSe"))
        m_condicao = valor.trimmed();
    else
        return false;
    return true;
}

// An empty condition is left out, so callers do not receive an empty text as an expression.
QStringList TComponenteRelatorio::Expressoes() const
{
    return m_condicao.isEmpty() ? QStringList() : QStringList{m_condicao};
}

// ---- TObjetoRelatorio

QList<TPropriedade> TObjetoRelatorio::Propriedades() const
{
    auto l = TComponenteRelatorio::Propriedades();
    l << PNum("x", m_ret.x()) << PNum("y", m_ret.y()) << PNum("largura", m_ret.width())
      << PNum("altura", m_ret.height()) << PCor("fundo", m_fundo) << PCor("cor", m_cor)
      << PNum("espessura", m_espessura) << TPropriedade{QStringLiteral("bordas"), NomeBordas(m_bordas)}
      << PBool("acompanhaBanda", m_acompanhaBanda);
    return l;
}

// Negative sizes and thicknesses are raised to zero without an error, so "-5" for "largura" stores
// 0. Positions may be negative.
bool TObjetoRelatorio::AjustaPropriedade(const QString& nome, const QString& valor)
{
    // Moves the rectangle and keeps its width: with x 10 and width 50, setting x to 20 gives 20 to
    // 70. Position and size can therefore be set in either order.
    if (nome == QLatin1String("x"))
        m_ret.moveLeft(LeNum(nome, valor));
    else if (nome == QLatin1String("y"))
        m_ret.moveTop(LeNum(nome, valor));
    else if (nome == QLatin1String("largura"))
        m_ret.setWidth(std::max(0.0, LeNum(nome, valor)));
    else if (nome == QLatin1String("altura"))
        m_ret.setHeight(std::max(0.0, LeNum(nome, valor)));
    else if (nome == QLatin1String("fundo"))
        m_fundo = LeCor(nome, valor);
    else if (nome == QLatin1String("cor"))
        m_cor = LeCor(nome, valor);
    else if (nome == QLatin1String("espessura"))
        m_espessura = std::max(0.0, LeNum(nome, valor));
    else if (nome == QLatin1String("bordas"))
        m_bordas = LeBordas(nome, valor);
    else if (nome == QLatin1String("acompanhaBanda"))
        m_acompanhaBanda = LeBool(nome, valor);
    else
        return TComponenteRelatorio::AjustaPropriedade(nome, valor);
    return true;
}

// ---- TMemo

TMemo::TMemo() : m_fonte(QStringLiteral("Arial"), 10) {}

// Both alignments live in one set of flags, so each is masked out before its table is searched;
// the combined value would match no entry.
QList<TPropriedade> TMemo::Propriedades() const
{
    auto l = TObjetoRelatorio::Propriedades();
    l << TPropriedade{QStringLiteral("fonte"), m_fonte.family()} << PNum("tamanho", m_fonte.pointSizeF())
      << PBool("negrito", m_fonte.bold()) << PBool("italico", m_fonte.italic())
      << PBool("sublinhado", m_fonte.underline()) << PCor("corTexto", m_corTexto)
      << Escolha("alinhamento", kHorizontal, Qt::Alignment(m_alinhamento & Qt::AlignHorizontal_Mask))
      << Escolha("vertical", kVertical, Qt::Alignment(m_alinhamento & Qt::AlignVertical_Mask))
      << PBool("quebra", m_quebra) << PBool("esticar", m_esticar) << PBool("expressoes", m_expressoes)
      << TPropriedade{QStringLiteral("formato"), m_formato}
      << TPropriedade{QStringLiteral("texto"), m_texto, TTipoPropriedade::Texto, {}, true};
    return l;
}

// Most texts are trimmed, but "texto" and "formato" are stored exactly as given, with leading and
// trailing spaces.
bool TMemo::AjustaPropriedade(const QString& nome, const QString& valor)
{
    if (nome == QLatin1String("fonte"))
        m_fonte.setFamily(valor.trimmed());
    else if (nome == QLatin1String("tamanho")) {
        // QFont ignores a size of zero or less with just a warning, so it is refused here as an
        // invalid value.
        const double t = LeNum(nome, valor);
        if (t <= 0)
            ValorInvalido(nome, valor);
        m_fonte.setPointSizeF(t);
    } else if (nome == QLatin1String("negrito"))
        m_fonte.setBold(LeBool(nome, valor));
    else if (nome == QLatin1String("italico"))
        m_fonte.setItalic(LeBool(nome, valor));
    else if (nome == QLatin1String("sublinhado"))
        m_fonte.setUnderline(LeBool(nome, valor));
    else if (nome == QLatin1String("corTexto"))
        m_corTexto = LeCor(nome, valor);
    else if (nome == QLatin1String("alinhamento"))
        m_alinhamento = LeEscolha(kHorizontal, nome, valor) | (m_alinhamento & Qt::AlignVertical_Mask);
    else if (nome == QLatin1String("vertical"))
        m_alinhamento = LeEscolha(kVertical, nome, valor) | (m_alinhamento & Qt::AlignHorizontal_Mask);
    else if (nome == QLatin1String("quebra"))
        m_quebra = LeBool(nome, valor);
    else if (nome == QLatin1String("esticar"))
        m_esticar = LeBool(nome, valor);
    else if (nome == QLatin1String("expressoes"))
        m_expressoes = LeBool(nome, valor);
    else if (nome == QLatin1String("formato"))
        m_formato = valor;
    else if (nome == QLatin1String("texto"))
        m_texto = valor;
    else
        return TObjetoRelatorio::AjustaPropriedade(nome, valor);
    return true;
}

// Trechos splits the text into pieces and only those marked as expressions are listed. With
// "expressoes" off the text is not split at all, and just the visibility condition remains.
QStringList TMemo::Expressoes() const
{
    QStringList l = TObjetoRelatorio::Expressoes();
    if (m_expressoes)
        for (const TTrechoMemo& t : textomemo::Trechos(m_texto))
            if (t.expressao)
                l.append(t.texto);
    return l;
}

// ---- TTextoRico

QList<TPropriedade> TTextoRico::Propriedades() const
{
    auto l = TObjetoRelatorio::Propriedades();
    l << PExpr("campo", m_campo) << PBool("esticar", m_esticar)
      << TPropriedade{QStringLiteral("conteudo"), QString::fromLatin1(Base64(m_conteudo)), TTipoPropriedade::Dados, {}, true};
    return l;
}

// "conteudo" arrives in Base64 and is stored decoded; an empty value clears it.
bool TTextoRico::AjustaPropriedade(const QString& nome, const QString& valor)
{
    if (nome == QLatin1String("campo"))
        m_campo = valor.trimmed();
    else if (nome == QLatin1String("esticar"))
        m_esticar = LeBool(nome, valor);
    else if (nome == QLatin1String("conteudo"))
        m_conteudo = LeBase64(nome, valor);
    else
        return TObjetoRelatorio::AjustaPropriedade(nome, valor);
    return true;
}

QStringList TTextoRico::Expressoes() const
{
    QStringList l = TObjetoRelatorio::Expressoes();
    if (!m_campo.isEmpty())
        l.append(m_campo);
    return l;
}

// ---- TFigura

void TFigura::AjustaDesenho(const QPicture& p, const QSizeF& tamanho)
{
    m_desenho = p;
    m_tamanhoDesenho = tamanho;
    m_imagem = QImage();
}

QList<TPropriedade> TFigura::Propriedades() const
{
    auto l = TObjetoRelatorio::Propriedades();
    // The image is encoded again on each call, whatever format it was loaded from, so listing the
    // properties of a large picture is not cheap. Without an image "conteudo" is empty.
    QByteArray png;
    if (!m_imagem.isNull()) {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        m_imagem.save(&b, "PNG");
    }
    l << PExpr("campo", m_campo) << Escolha("ajuste", kAjustes, m_ajuste)
      << TPropriedade{QStringLiteral("conteudo"), QString::fromLatin1(Base64(png)), TTipoPropriedade::Dados, {}, true};
    return l;
}

bool TFigura::AjustaPropriedade(const QString& nome, const QString& valor)
{
    if (nome == QLatin1String("campo"))
        m_campo = valor.trimmed();
    else if (nome == QLatin1String("ajuste"))
        m_ajuste = LeEscolha(kAjustes, nome, valor);
    else if (nome == QLatin1String("conteudo")) {
        // Decoded into a local image first, so data that Qt cannot read leaves the current picture
        // in place. Empty data skips the decoding and passes on a null image. The format is
        // detected from the bytes, not assumed to be PNG.
        const QByteArray dados = LeBase64(nome, valor);
        QImage img;
        if (!dados.isEmpty() && !img.loadFromData(dados))
            ValorInvalido(nome, valor.left(20) + QStringLiteral("..."));
        AjustaImagem(img);
    } else
        return TObjetoRelatorio::AjustaPropriedade(nome, valor);
    return true;
}

QStringList TFigura::Expressoes() const
{
    QStringList l = TObjetoRelatorio::Expressoes();
    if (!m_campo.isEmpty())
        l.append(m_campo);
    return l;
}

// ---- TForma

QList<TPropriedade> TForma::Propriedades() const
{
    return TObjetoRelatorio::Propriedades() << Escolha("formato", kFormatos, m_formato);
}

bool TForma::AjustaPropriedade(const QString& nome, const QString& valor)
{
    if (nome != QLatin1String("formato"))
        return TObjetoRelatorio::AjustaPropriedade(nome, valor);
    m_formato = LeEscolha(kFormatos, nome, valor);
    return true;
}

// ---- TSubRelatorio

TSubRelatorio::TSubRelatorio(const TSubRelatorio& o) : TObjetoRelatorio(o)
{
    for (const auto& b : o.m_bandas)
        AcrescentaBanda(Copia(*b));
}

TSubRelatorio::~TSubRelatorio() = default;

// The returned pointer is borrowed. It stays valid when more bands are added, because the vector
// moves the owning pointers and not the bands.
TBanda* TSubRelatorio::AcrescentaBanda(std::unique_ptr<TBanda> b)
{
    Acrescenta(*this, m_bandas, std::move(b), &TComponenteRelatorio::AdotaFilho);
    return m_bandas.back().get();
}

QList<TComponenteRelatorio*> TSubRelatorio::Filhos() const
{
    return ListaFilhos(m_bandas);
}

// ---- TBanda

TBanda::TBanda(const TBanda& o)
    : TComponenteRelatorio(o), m_tipo(o.m_tipo), m_topo(o.m_topo), m_altura(o.m_altura), m_esticar(o.m_esticar),
      m_conjunto(o.m_conjunto), m_filtro(o.m_filtro), m_filho(o.m_filho)
{
    // Objects are cloned after the fields listed above. A new field must be added to that list
    // too, or copies will silently start with its default. An object that is a sub-report clones
    // its own bands in turn, so the copy goes all the way down.
    for (const auto& obj : o.m_objetos)
        AcrescentaObjeto(Copia(*obj));
}

TBanda::~TBanda() = default;

TObjetoRelatorio* TBanda::AcrescentaObjeto(std::unique_ptr<TObjetoRelatorio> o)
{
    Acrescenta(*this, m_objetos, std::move(o), &TComponenteRelatorio::AdotaFilho);
    return m_objetos.back().get();
}

QList<TComponenteRelatorio*> TBanda::Filhos() const
{
    return ListaFilhos(m_objetos);
}

QList<TPropriedade> TBanda::Propriedades() const
{
    auto l = TComponenteRelatorio::Propriedades();
    l << Escolha("tipo", kTiposBanda, m_tipo) << PNum("topo", m_topo) << PNum("altura", m_altura)
      << PBool("esticar", m_esticar) << TPropriedade{QStringLiteral("conjunto"), m_conjunto}
      << PExpr("filtro", m_filtro) << TPropriedade{QStringLiteral("filho"), m_filho};
    return l;
}

// "altura" is raised to zero when negative, while "topo" takes any number. "conjunto" and "filho"
// are kept as plain names and are not checked here against anything that exists.
bool TBanda::AjustaPropriedade(const QString& nome, const QString& valor)
{
    if (nome == QLatin1String("tipo"))
        m_tipo = LeEscolha(kTiposBanda, nome, valor);
    else if (nome == QLatin1String("topo"))
        m_topo = LeNum(nome, valor);
    else if (nome == QLatin1String("altura"))
        m_altura = std::max(0.0, LeNum(nome, valor));
    else if (nome == QLatin1String("esticar"))
        m_esticar = LeBool(nome, valor);
    else if (nome == QLatin1String("conjunto"))
        m_conjunto = valor.trimmed();
    else if (nome == QLatin1String("filtro"))
        m_filtro = valor.trimmed();
    else if (nome == QLatin1String("filho"))
        m_filho = valor.trimmed();
    else
        return TComponenteRelatorio::AjustaPropriedade(nome, valor);
    return true;
}

// The filter is listed along with the visibility condition; expressions of the band's objects have
// to be asked from the objects.
QStringList TBanda::Expressoes() const
{
    QStringList l = TComponenteRelatorio::Expressoes();
    if (!m_filtro.isEmpty())
        l.append(m_filtro);
    return l;
}

// ---- TPagina

TPagina::TPagina(const TPagina& o)
    : TComponenteRelatorio(o), m_papel(o.m_papel), m_orientacao(o.m_orientacao), m_margens(o.m_margens)
{
    // As in TBanda, the fields are copied by name above and the bands are cloned, so the two pages
    // share no components.
    for (const auto& b : o.m_bandas)
        AcrescentaBanda(Copia(*b));
}

TPagina::~TPagina() = default;

// Worked out on each call from paper and orientation. Qt gives the sizes upright, so landscape
// swaps the sides: A4 is 210 x 297 and becomes 297 x 210.
QSizeF TPagina::TamanhoMm() const
{
    const QSizeF s = QPageSize(m_papel).size(QPageSize::Millimeter);
    return m_orientacao == QPageLayout::Landscape ? s.transposed() : s;
}

TBanda* TPagina::AcrescentaBanda(std::unique_ptr<TBanda> b)
{
    Acrescenta(*this, m_bandas, std::move(b), &TComponenteRelatorio::AdotaFilho);
    return m_bandas.back().get();
}

QList<TComponenteRelatorio*> TPagina::Filhos() const
{
    return ListaFilhos(m_bandas);
}

QList<TPropriedade> TPagina::Propriedades() const
{
    auto l = TComponenteRelatorio::Propriedades();
    l << Escolha("papel", kPapeis, m_papel) << Escolha("orientacao", kOrientacoes, m_orientacao)
      << PNum("margemEsquerda", m_margens.left()) << PNum("margemSuperior", m_margens.top())
      << PNum("margemDireita", m_margens.right()) << PNum("margemInferior", m_margens.bottom());
    return l;
}

// Negative margins become zero. Nothing here compares the margins with the paper size, so their
// sum may exceed the page.
bool TPagina::AjustaPropriedade(const QString& nome, const QString& valor)
{
    if (nome == QLatin1String("papel"))
        m_papel = LeEscolha(kPapeis, nome, valor);
    else if (nome == QLatin1String("orientacao"))
        m_orientacao = LeEscolha(kOrientacoes, nome, valor);
    else if (nome == QLatin1String("margemEsquerda"))
        m_margens.setLeft(std::max(0.0, LeNum(nome, valor)));
    else if (nome == QLatin1String("margemSuperior"))
        m_margens.setTop(std::max(0.0, LeNum(nome, valor)));
    else if (nome == QLatin1String("margemDireita"))
        m_margens.setRight(std::max(0.0, LeNum(nome, valor)));
    else if (nome == QLatin1String("margemInferior"))
        m_margens.setBottom(std::max(0.0, LeNum(nome, valor)));
    else
        return TComponenteRelatorio::AjustaPropriedade(nome, valor);
    return true;
}
