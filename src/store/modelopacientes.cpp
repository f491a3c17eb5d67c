#include "store/modelopacientes.h"

#include "platform/cp1252.h"
#include "platform/datahora.h"
#include "platform/mensagens.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <functional>

using db::EBancoDeDados;

namespace {

const QString kSelecao = QStringLiteral("select ID, NOME, DATANASCIMENTO, PRONTUARIO from PACIENTES");

enum class TTipoColuna { Numero, Texto, Data };
struct TColunaLista {
    QLatin1String nome;
    TTipoColuna tipo;
};
// The list's columns, in the statement's order; each one may order it.
const std::array<TColunaLista, 4> kColunas{{{QLatin1String("ID"), TTipoColuna::Numero},
                                            {QLatin1String("NOME"), TTipoColuna::Texto},
                                            {QLatin1String("DATANASCIMENTO"), TTipoColuna::Data},
                                            {QLatin1String("PRONTUARIO"), TTipoColuna::Texto}}};

QStringList NomesColunas()
{
    QStringList r;
    for (const TColunaLista& c : kColunas)
        r << QString(c.nome);
    return r;
}

int IndiceLista(const QString& nome)
{
    for (size_t i = 0; i < kColunas.size(); ++i)
        if (nome.compare(kColunas[i].nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Rows read before a patient found outside the rows held (twice as many
// after it): enough to fill the grid around it; the rest comes as the grid
// reaches it.
constexpr int kLinhasAoRedor = 25;
// Up to this many rows found, the first in the list's order is taken by
// sorting them; beyond it, by walking the order's index until one of them
// (from where they can start, when the list is ordered by the searched
// column).
constexpr int kOrdenaAte = 100;
// A typed character whose other case lies outside a to z (accented letters)
// doubles the ranges a search asks for; past this many ranges the rest of
// the text is compared here, on the first rows the ranges give.
constexpr int kMaximoFaixas = 64;
constexpr int kCandidatos = 100;

// What the database's UPPER makes of a stored character: only a to z change.
QChar MaiusculaDoBanco(QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c; }

// The characters of the code page by their byte (null where a byte has none).
const std::array<QChar, 256>& Pagina()
{
    static const std::array<QChar, 256> pagina = [] {
        std::array<QChar, 256> r{};
        for (int b = 1; b < 256; ++b) {
            const QString c = cp1252::DecodificaByte(static_cast<unsigned char>(b));
            if (c.size() == 1 && cp1252::Byte(c[0]) == b)
                r[size_t(b)] = c[0];
        }
        return r;
    }();
    return pagina;
}

// The characters a stored text may hold where 'digitado' was typed, matched
// without regard to case, in byte order. None: no stored text can match.
QList<QChar> FormasNaPagina(QChar digitado)
{
    QList<QChar> r;
    for (QChar c : Pagina())
        if (!c.isNull() && c.toCaseFolded() == digitado.toCaseFolded())
            r << c;
    return r;
}

// The prefixes, as the database's UPPER leaves stored texts, of every text
// that starts with 'texto' in any case. 'completo' false: past the limit,
// only the start of the text is covered. No prefix: nothing can match.
struct TFaixas {
    QStringList prefixos;
    bool completo = true;
};

TFaixas FaixasSemCaixa(const QString& texto)
{
    TFaixas f;
    f.prefixos << QString();
    for (QChar digitado : texto) {
        QList<QChar> opcoes;
        for (QChar c : FormasNaPagina(digitado))
            if (!opcoes.contains(MaiusculaDoBanco(c)))
                opcoes << MaiusculaDoBanco(c);
        if (opcoes.isEmpty())
            return {};
        if (f.prefixos.size() * opcoes.size() > kMaximoFaixas) {
            f.completo = false;
            return f;
        }
        QStringList novos;
        for (const QString& p : std::as_const(f.prefixos))
            for (QChar o : opcoes)
                novos << p + o;
        f.prefixos = novos;
    }
    return f;
}

// A text every stored text that starts with 'texto' in any case is above
// (in the code page's byte order): the lowest stored form of each typed
// character, the last one taken one step down. Empty when there is none to
// give.
QString AbaixoDoPrefixo(const QString& texto)
{
    QString r;
    for (QChar digitado : texto) {
        const QList<QChar> formas = FormasNaPagina(digitado);
        if (formas.isEmpty())
            return QString();
        r += formas.front();
    }
    if (r.isEmpty())
        return QString();
    for (int b = cp1252::Byte(r.back()) - 1; b > 0x20; --b)
        if (!Pagina()[size_t(b)].isNull()) {
            r.back() = Pagina()[size_t(b)];
            return r;
        }
    return QString();
}

void PoeValor(db::TParametro& p, TTipoColuna tipo, const QVariant& v)
{
    switch (tipo) {
    case TTipoColuna::Numero: p.AjustaInteiro(v.toLongLong()); break;
    case TTipoColuna::Texto: p.AjustaTexto(v.toString()); break;
    case TTipoColuna::Data: p.AjustaDataHora(datahora::DeQDateTime(v.toDateTime())); break;
    }
}

bool Nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The width of a text column in the schema, in the code page's bytes.
qsizetype TamanhoTexto(int coluna) { return kColunas[size_t(coluna)].nome == QLatin1String("NOME") ? 100 : 64; }

// Bytes of the code page as a text, when they are all characters of it.
std::optional<QVariant> Texto(const QByteArray& bytes)
{
    const QString t = cp1252::Decodifica(bytes);
    if (cp1252::Codifica(t) != bytes)
        return std::nullopt;
    return QVariant(t);
}

} // namespace

// A search as a condition of the statement (fixed text, values as
// parameters), with the check of a found row when the condition alone
// does not settle it.
struct TModeloPacientes::TFiltro {
    TFiltro(QString c, std::function<void(db::TConsulta&)> p) : condicao(std::move(c)), parametros(std::move(p)) {}
    QString condicao;
    std::function<void(db::TConsulta&)> parametros;
    std::function<bool(const TLinha&)> confere;
    // A text of the searched column ('coluna') every row found is above
    // (empty: none).
    QString acimaDe;
    int coluna = -1;
};

TModeloPacientes::TModeloPacientes(db::TConexao& conexao, QObject* parent)
    : TModeloConsulta(conexao, kSelecao + QStringLiteral(" order by NOME"), parent), m_ordem(QStringLiteral("NOME"))
{
}

int TModeloPacientes::ColunaOrdem() const { return IndiceLista(m_ordem); }

QString TModeloPacientes::Ordem(bool paraTras) const
{
    const QString sentido = paraTras ? QStringLiteral(" desc") : QString();
    if (m_ordem == QLatin1String("ID"))
        return QStringLiteral("ID") + sentido;
    return m_ordem + sentido + QStringLiteral(", ID") + sentido;
}

bool TModeloPacientes::OrdenaPor(const QString& coluna)
{
    const int i = IndiceLista(coluna);
    if (i < 0)
        return false;
    m_ordem = kColunas[size_t(i)].nome;
    AjustaSql(kSelecao + QStringLiteral(" order by ") + m_ordem);
    Abre();
    return true;
}

std::vector<TModeloConsulta::TLinha> TModeloPacientes::Le(const QString& condicao, bool paraTras, int quantidade,
                                                          const TLinha* referencia,
                                                          const std::function<void(db::TConsulta&)>& parametros)
{
    QString sql = kSelecao;
    if (!condicao.isEmpty())
        sql += QStringLiteral(" where ") + condicao;
    sql += QStringLiteral(" order by ") + Ordem(paraTras) + QStringLiteral(" rows :N");
    db::TConsulta q(Conexao(), sql);
    q.Param(QStringLiteral("N")).AjustaInteiro(quantidade);
    if (referencia) {
        const QStringList nomes = q.Parametros();
        if (nomes.contains(QStringLiteral("ID")))
            q.Param(QStringLiteral("ID")).AjustaInteiro((*referencia)[0].toLongLong());
        if (nomes.contains(QStringLiteral("V")))
            PoeValor(q.Param(QStringLiteral("V")), kColunas[size_t(ColunaOrdem())].tipo,
                     (*referencia)[size_t(ColunaOrdem())]);
    }
    if (parametros)
        parametros(q);
    q.Abre();
    return LeLinhas(q);
}

TModeloPacientes::TPagina TModeloPacientes::Vizinhas(const TLinha& referencia, bool paraTras, int quantidade)
{
    // One more than asked tells whether the list goes on. The key is the
    // order's column and then ID, and each part below is a range of the
    // index on both: first the rest of the reference's group of equal values
    // (past its ID), then the values beyond the group, from the nearest
    // value past it (so the index does not walk the group again); empty
    // values (NULL) come first. A page so costs the same wherever it starts,
    // inside a long run of equal values too.
    const int pedidas = quantidade + 1;
    const QString c = m_ordem;
    TPagina p;
    const auto junta = [&](const QString& condicao, const TLinha* ref,
                           const std::function<void(db::TConsulta&)>& parametros = {}) {
        if (int(p.linhas.size()) >= pedidas)
            return;
        auto resto = Le(condicao, paraTras, pedidas - int(p.linhas.size()), ref, parametros);
        std::move(resto.begin(), resto.end(), std::back_inserter(p.linhas));
    };
    const QVariant valor = referencia[size_t(ColunaOrdem())];
    if (c == QLatin1String("ID")) {
        junta(paraTras ? QStringLiteral("ID < :ID") : QStringLiteral("ID > :ID"), &referencia);
    } else if (Nulo(valor)) {
        junta(c + (paraTras ? QStringLiteral(" is null and ID < :ID") : QStringLiteral(" is null and ID > :ID")),
              &referencia);
        if (!paraTras)
            junta(c + (kColunas[size_t(ColunaOrdem())].tipo == TTipoColuna::Data
                           ? QStringLiteral(" >= TIMESTAMP '0001-01-01 00:00'")
                           : QStringLiteral(" >= ''")),
                  nullptr);
    } else {
        junta(c + (paraTras ? QStringLiteral(" = :V and ID < :ID") : QStringLiteral(" = :V and ID > :ID")), &referencia);
        const std::optional<QVariant> alem = Vizinho(valor, paraTras);
        if (!alem)
            junta(c + (paraTras ? QStringLiteral(" < :V") : QStringLiteral(" > :V")), &referencia);
        else if (alem->isValid())
            junta(c + (paraTras ? QStringLiteral(" <= :W") : QStringLiteral(" >= :W")), nullptr,
                  [this, w = *alem](db::TConsulta& q) {
                      PoeValor(q.Param(QStringLiteral("W")), kColunas[size_t(ColunaOrdem())].tipo, w);
                  });
        if (paraTras)
            junta(c + QStringLiteral(" is null"), nullptr);
    }
    p.mais = int(p.linhas.size()) > quantidade;
    if (p.mais)
        p.linhas.resize(size_t(quantidade));
    return p;
}

std::optional<QVariant> TModeloPacientes::Vizinho(const QVariant& valor, bool paraTras)
{
    // The engine bounds an index on (column, ID) by a value of the column
    // alone inclusively, so "> V" would walk V's whole group before the
    // first row past it; the nearest value beyond V, taken inclusively,
    // starts past the group.
    if (kColunas[size_t(ColunaOrdem())].tipo == TTipoColuna::Data) {
        // Stored dates carry no time; a millisecond holds nothing between.
        const QDateTime d = valor.toDateTime();
        return QVariant(d.addMSecs(paraTras ? -1 : 1));
    }
    // Texts compare padded with blanks: past V come V with blanks and a
    // character above the blank up to the column's width, or a greater
    // character inside V; before V, V's last character one below and the
    // highest character after it. A character below the blank, or V at the
    // full width, leaves the plain comparison.
    const QString v = valor.toString();
    const QByteArray b = cp1252::Codifica(v);
    const int largura = LarguraOrdem();
    if (std::any_of(b.begin(), b.end(), [](char ch) { return uchar(ch) < 0x20; }))
        return std::nullopt;
    if (!paraTras) {
        if (largura <= 0 || b.size() >= largura)
            return std::nullopt;
        QByteArray w = b;
        w.append(QByteArray(largura - 1 - b.size(), ' '));
        w.append('!');
        return Texto(w);
    }
    QByteArray w = b;
    while (w.endsWith(' '))
        w.chop(1);
    if (w.isEmpty())
        return QVariant(); // nothing comes before an empty text
    if (largura <= 0 || uchar(w.back()) <= 0x20)
        return std::nullopt;
    w.back() = char(uchar(w.back()) - 1);
    w.append(QByteArray(largura - w.size(), char(0xFF)));
    return Texto(w);
}

int TModeloPacientes::LarguraOrdem()
{
    const int coluna = ColunaOrdem();
    if (m_larguras[size_t(coluna)] == 0) {
        db::TConsulta q(Conexao(), QStringLiteral(
            "select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R join RDB$FIELDS F on F.RDB$FIELD_NAME = "
            "R.RDB$FIELD_SOURCE where R.RDB$RELATION_NAME = 'PACIENTES' and R.RDB$FIELD_NAME = :C"));
        q.Param(QStringLiteral("C")).AjustaTexto(m_ordem);
        q.Abre();
        m_larguras[size_t(coluna)] = q.Eof() || q.Campo(0).Valor().isNull() ? -1 : int(q.Campo(0).ComoInteiro());
    }
    return m_larguras[size_t(coluna)];
}

void TModeloPacientes::CarregaLinhas()
{
    std::vector<TLinha> linhas = Le(QString(), false, kLinhasPorPagina + 1, nullptr);
    m_haAnteriores = false;
    m_haPosteriores = int(linhas.size()) > kLinhasPorPagina;
    if (m_haPosteriores)
        linhas.resize(kLinhasPorPagina);
    m_total = -1;
    m_inicio = 0;
    m_aposFim = m_haPosteriores ? -1 : 0;
    SubstituiLinhas(NomesColunas(), std::move(linhas), 0);
}

int TModeloPacientes::CarregaEmTorno(const TLinha& alvo)
{
    TPagina antes = Vizinhas(alvo, true, kLinhasAoRedor);
    TPagina depois = Vizinhas(alvo, false, 2 * kLinhasAoRedor);
    std::vector<TLinha> linhas(antes.linhas.rbegin(), antes.linhas.rend());
    const int linha = int(linhas.size());
    linhas.push_back(alvo);
    std::move(depois.linhas.begin(), depois.linhas.end(), std::back_inserter(linhas));
    m_haAnteriores = antes.mais;
    m_haPosteriores = depois.mais;
    m_inicio = antes.mais ? -1 : 0;
    m_aposFim = depois.mais ? -1 : 0;
    TrocaLinhas(std::move(linhas), linha);
    return linha;
}

int TModeloPacientes::LinhaHavida(qint64 id) const
{
    for (int i = 0; i < Quantidade(); ++i)
        if (ValorColuna(i, 0).toLongLong() == id)
            return i;
    return -1;
}

std::optional<TModeloConsulta::TLinha> TModeloPacientes::LinhaDoId(qint64 id)
{
    db::TConsulta q(Conexao(), kSelecao + QStringLiteral(" where ID = :ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Abre();
    std::vector<TLinha> linhas = LeLinhas(q);
    if (linhas.empty())
        return std::nullopt;
    return std::move(linhas.front());
}

std::optional<TModeloPacientes::TFiltro> TModeloPacientes::Filtro(int coluna, const QVariant& valor,
                                                                  TBusca busca) const
{
    const QString c = kColunas[size_t(coluna)].nome;
    switch (kColunas[size_t(coluna)].tipo) {
    case TTipoColuna::Numero: {
        bool ok = false;
        const qint64 v = valor.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return TFiltro(c + QStringLiteral(" = :V"),
                       [v](db::TConsulta& q) { q.Param(QStringLiteral("V")).AjustaInteiro(v); });
    }
    case TTipoColuna::Data: {
        // The day, whatever the time stored with it.
        const auto tipo = valor.typeId();
        if (tipo != QMetaType::QDate && tipo != QMetaType::QDateTime)
            return std::nullopt;
        const QDate dia = tipo == QMetaType::QDate ? valor.toDate() : valor.toDateTime().date();
        if (!dia.isValid())
            return std::nullopt;
        const TDateTime d = datahora::DeQDate(dia);
        return TFiltro(c + QStringLiteral(" >= :D0 and ") + c + QStringLiteral(" < :D1"), [d](db::TConsulta& q) {
            q.Param(QStringLiteral("D0")).AjustaDataHora(d);
            q.Param(QStringLiteral("D1")).AjustaDataHora(d + 1);
        });
    }
    case TTipoColuna::Texto: break;
    }
    const QString texto = valor.toString();
    // A text longer than its column starts no stored value (and the
    // database refuses it as a parameter of the column's type).
    if (cp1252::Codifica(texto).size() > TamanhoTexto(coluna))
        return std::nullopt;
    if (busca == TBusca::Exato)
        return TFiltro(c + QStringLiteral(" = :V"),
                       [texto](db::TConsulta& q) { q.Param(QStringLiteral("V")).AjustaTexto(texto); });
    // A prefix in any case: ranges of UPPER(column), which its index
    // answers, one per case the typed accented letters may be stored in.
    const TFaixas faixas = FaixasSemCaixa(texto);
    if (faixas.prefixos.isEmpty())
        return std::nullopt;
    QStringList partes;
    for (int i = 0; i < faixas.prefixos.size(); ++i)
        partes << QStringLiteral("UPPER(%1) starting with :P%2").arg(c).arg(i);
    TFiltro f(QLatin1Char('(') + partes.join(QStringLiteral(" or ")) + QLatin1Char(')'),
                        [prefixos = faixas.prefixos](db::TConsulta& q) {
                            for (int i = 0; i < prefixos.size(); ++i)
                                q.Param(QStringLiteral("P%1").arg(i)).AjustaTexto(prefixos[i]);
                        });
    f.acimaDe = AbaixoDoPrefixo(texto);
    f.coluna = coluna;
    if (!faixas.completo)
        f.confere = [texto, coluna](const TLinha& l) {
            return !Nulo(l[size_t(coluna)]) && l[size_t(coluna)].toString().startsWith(texto, Qt::CaseInsensitive);
        };
    return f;
}

std::optional<TModeloConsulta::TLinha> TModeloPacientes::PrimeiraDoFiltro(const TFiltro& filtro)
{
    const int candidatos = filtro.confere ? kCandidatos : 1;
    const auto primeira = [&](std::vector<TLinha> linhas) -> std::optional<TLinha> {
        for (TLinha& l : linhas) {
            l.resize(kColunas.size());
            if (!filtro.confere || filtro.confere(l))
                return std::move(l);
        }
        return std::nullopt;
    };
    // The rows found, up to one more than a sort is worth, sorted by
    // expressions no index orders (so the filter's own index picks them),
    // with how many there were.
    QString ordem;
    const QString c = m_ordem;
    if (c == QLatin1String("ID"))
        ordem = QStringLiteral("ID + 0");
    else if (kColunas[size_t(ColunaOrdem())].tipo == TTipoColuna::Data)
        ordem = c + QStringLiteral(" + 0, ID + 0");
    else
        ordem = c + QStringLiteral(" || '', ID + 0");
    std::vector<TLinha> ordenadas;
    {
        db::TConsulta q(Conexao(), QStringLiteral("select ID, NOME, DATANASCIMENTO, PRONTUARIO, count(*) over () "
                                                  "from (select first %1 ID, NOME, DATANASCIMENTO, PRONTUARIO "
                                                  "from PACIENTES where %2) order by %3 rows :N")
                                       .arg(kOrdenaAte + 1)
                                       .arg(filtro.condicao, ordem));
        filtro.parametros(q);
        q.Param(QStringLiteral("N")).AjustaInteiro(candidatos);
        q.Abre();
        ordenadas = LeLinhas(q);
    }
    if (ordenadas.empty())
        return std::nullopt;
    if (ordenadas.front().back().toInt() <= kOrdenaAte)
        return primeira(std::move(ordenadas));
    // Many: the order's index walked until one of them, from where they
    // can start when the list is ordered by the searched column.
    QString condicao = filtro.condicao;
    const bool acima = !filtro.acimaDe.isEmpty() && filtro.coluna == ColunaOrdem();
    if (acima)
        condicao += QStringLiteral(" and ") + m_ordem + QStringLiteral(" > :ACIMA");
    db::TConsulta q(Conexao(), kSelecao + QStringLiteral(" where ") + condicao + QStringLiteral(" order by ") +
                                   Ordem(false) + QStringLiteral(" rows :N"));
    filtro.parametros(q);
    if (acima)
        q.Param(QStringLiteral("ACIMA")).AjustaTexto(filtro.acimaDe);
    q.Param(QStringLiteral("N")).AjustaInteiro(candidatos);
    q.Abre();
    return primeira(LeLinhas(q));
}

int TModeloPacientes::Localiza(const QString& campo, const QVariant& valor, TBusca busca)
{
    const int coluna = IndiceLista(campo);
    if (coluna < 0)
        throw EBancoDeDados(QStringLiteral("Campo %1 não encontrado.").arg(campo));
    if (Vazio())
        return -1;
    const bool prefixo = busca == TBusca::Parcial && kColunas[size_t(coluna)].tipo == TTipoColuna::Texto;
    const QString texto = valor.toString();
    if (prefixo && m_ultimaBusca && m_ultimaBusca->coluna == coluna && texto.startsWith(m_ultimaBusca->texto)) {
        if (m_ultimaBusca->id == 0)
            return -1;
        const int havida = LinhaHavida(m_ultimaBusca->id);
        if (havida >= 0 && ValorColuna(havida, coluna).toString().startsWith(texto, Qt::CaseInsensitive)) {
            m_ultimaBusca->texto = texto;
            AjustaLinhaAtual(havida);
            return havida;
        }
    }
    const std::optional<TFiltro> filtro = Filtro(coluna, valor, busca);
    const std::optional<TLinha> achada = filtro ? PrimeiraDoFiltro(*filtro) : std::nullopt;
    if (!achada) {
        if (prefixo)
            m_ultimaBusca = TUltimaBusca{coluna, texto, 0};
        return -1;
    }
    const qint64 id = (*achada)[0].toLongLong();
    int linha = LinhaHavida(id);
    if (linha >= 0) {
        AjustaLinhaAtual(linha);
    } else {
        linha = CarregaEmTorno(*achada);
        emit Rolou();
    }
    if (prefixo)
        m_ultimaBusca = TUltimaBusca{coluna, texto, id};
    return linha;
}

void TModeloPacientes::Atualiza()
{
    if (!Ativo())
        return;
    const int atual = PegaLinhaAtual();
    const std::optional<TLinha> alvo = atual >= 0 ? LinhaDoId(ValorColuna(atual, 0).toLongLong()) : std::nullopt;
    m_total = -1;
    if (alvo)
        CarregaEmTorno(*alvo);
    else
        CarregaLinhas();
    emit Atualizado();
}

bool TModeloPacientes::canFetchMore(const QModelIndex& pai) const
{
    return !pai.isValid() && Ativo() && m_haPosteriores;
}

void TModeloPacientes::fetchMore(const QModelIndex& pai)
{
    if (!canFetchMore(pai) || Vazio())
        return;
    // The grid asks from its own painting: a failure ends the list here and
    // is told once.
    m_haPosteriores = false;
    try {
        TPagina p = Vizinhas(Linha(Quantidade() - 1), false, kLinhasPorPagina);
        const int n = int(p.linhas.size());
        m_haPosteriores = p.mais;
        m_aposFim = !p.mais ? 0 : m_aposFim >= 0 ? std::max(1, m_aposFim - n) : -1;
        InsereLinhas(Quantidade(), std::move(p.linhas));
        Limita(true);
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Atenção"), TIconeMensagem::Exclamacao);
    }
}

bool TModeloPacientes::PodeBuscarAnteriores() const { return Ativo() && m_haAnteriores && !Vazio(); }

int TModeloPacientes::BuscaAnteriores()
{
    if (!PodeBuscarAnteriores())
        return 0;
    TPagina p = Vizinhas(Linha(0), true, kLinhasPorPagina);
    m_haAnteriores = p.mais;
    std::reverse(p.linhas.begin(), p.linhas.end());
    const int n = int(p.linhas.size());
    m_inicio = !p.mais ? 0 : m_inicio >= 0 ? std::max(1, m_inicio - n) : -1;
    InsereLinhas(0, std::move(p.linhas));
    Limita(false);
    return n;
}

TModeloConsulta::TLinha TModeloPacientes::Linha(int linha) const
{
    TLinha r;
    for (int c = 0; c < int(kColunas.size()); ++c)
        r.push_back(ValorColuna(linha, c));
    return r;
}

void TModeloPacientes::Limita(bool leuNoFim)
{
    const int excesso = Quantidade() - kMaximoHavidas;
    if (excesso <= 0)
        return;
    if (leuNoFim) {
        if (m_inicio >= 0)
            m_inicio += excesso;
        m_haAnteriores = true;
        RetiraLinhas(0, excesso);
    } else {
        if (m_aposFim >= 0)
            m_aposFim += excesso;
        m_haPosteriores = true;
        RetiraLinhas(Quantidade() - excesso, excesso);
    }
}

int TModeloPacientes::Total()
{
    if (m_total < 0) {
        db::TConsulta q(Conexao(), QStringLiteral("select count(*) from PACIENTES"));
        q.Abre();
        m_total = int(q.Campo(0).ComoInteiro());
    }
    return m_total;
}

int TModeloPacientes::ContaAntes(const TLinha& linha)
{
    const QString c = m_ordem;
    QString sql;
    if (c == QLatin1String("ID"))
        sql = QStringLiteral("select count(*) from PACIENTES where ID < :ID");
    else if (Nulo(linha[size_t(ColunaOrdem())]))
        sql = QStringLiteral("select count(*) from PACIENTES where %1 is null and ID < :ID").arg(c);
    else
        sql = QStringLiteral("select (select count(*) from PACIENTES where %1 is null) + (select count(*) from "
                             "PACIENTES where %1 < :V) + (select count(*) from PACIENTES where %1 = :V and ID < :ID) "
                             "from RDB$DATABASE")
                  .arg(c);
    db::TConsulta q(Conexao(), sql);
    q.Param(QStringLiteral("ID")).AjustaInteiro(linha[0].toLongLong());
    if (q.Parametros().contains(QStringLiteral("V")))
        PoeValor(q.Param(QStringLiteral("V")), kColunas[size_t(ColunaOrdem())].tipo, linha[size_t(ColunaOrdem())]);
    q.Abre();
    return int(q.Campo(0).ComoInteiro());
}

int TModeloPacientes::Inicio()
{
    if (!Ativo() || Vazio())
        return 0;
    if (m_inicio < 0 && m_aposFim >= 0)
        m_inicio = std::max(0, Total() - m_aposFim - Quantidade());
    if (m_inicio < 0)
        m_inicio = ContaAntes(Linha(0));
    return m_inicio;
}

int TModeloPacientes::VaiPara(int posicao)
{
    if (!Ativo() || Vazio())
        return -1;
    const int total = Total();
    posicao = std::clamp(posicao, 0, std::max(0, total - 1));
    if (m_inicio >= 0 || m_aposFim >= 0) {
        const int havida = posicao - Inicio();
        if (havida >= 0 && havida < Quantidade()) {
            AjustaLinhaAtual(havida);
            return havida;
        }
    }
    // The page starts a little before the patient, as after a search; the
    // index is walked from the nearer end up to it.
    const int primeira = std::max(0, std::min(posicao - kLinhasAoRedor, total - kLinhasPorPagina));
    const bool doFim = primeira > total / 2;
    const int salto = doFim ? std::max(0, total - primeira - kLinhasPorPagina) : primeira;
    db::TConsulta q(Conexao(), kSelecao + QStringLiteral(" order by ") + Ordem(doFim) + QStringLiteral(" rows :A to :B"));
    q.Param(QStringLiteral("A")).AjustaInteiro(salto + 1);
    q.Param(QStringLiteral("B")).AjustaInteiro(salto + kLinhasPorPagina + 1);
    q.Abre();
    std::vector<TLinha> linhas = LeLinhas(q);
    if (linhas.empty())
        return doFim || salto == 0 ? -1 : VaiParaFim(); // fewer patients than counted
    const bool alem = int(linhas.size()) > kLinhasPorPagina;
    if (alem)
        linhas.resize(kLinhasPorPagina);
    const int n = int(linhas.size());
    if (doFim) {
        std::reverse(linhas.begin(), linhas.end());
        m_haAnteriores = alem;
        m_haPosteriores = salto > 0;
        m_aposFim = salto;
        m_inicio = alem ? std::max(1, total - salto - n) : 0;
    } else {
        m_haAnteriores = salto > 0;
        m_haPosteriores = alem;
        m_inicio = salto;
        m_aposFim = alem ? -1 : 0;
    }
    const int linha = std::clamp(posicao - m_inicio, 0, n - 1);
    TrocaLinhas(std::move(linhas), linha);
    emit Rolou();
    return linha;
}

int TModeloPacientes::VaiParaInicio()
{
    if (!Ativo() || Vazio())
        return -1;
    if (m_inicio != 0) {
        std::vector<TLinha> linhas = Le(QString(), false, kLinhasPorPagina + 1, nullptr);
        m_haAnteriores = false;
        m_haPosteriores = int(linhas.size()) > kLinhasPorPagina;
        if (m_haPosteriores)
            linhas.resize(kLinhasPorPagina);
        m_inicio = 0;
        m_aposFim = m_haPosteriores ? -1 : 0;
        TrocaLinhas(std::move(linhas), 0);
        emit Rolou();
    }
    AjustaLinhaAtual(0);
    return PegaLinhaAtual();
}

int TModeloPacientes::VaiParaFim()
{
    if (!Ativo() || Vazio())
        return -1;
    if (m_aposFim != 0) {
        std::vector<TLinha> linhas = Le(QString(), true, kLinhasPorPagina + 1, nullptr);
        m_haAnteriores = int(linhas.size()) > kLinhasPorPagina;
        if (m_haAnteriores)
            linhas.resize(kLinhasPorPagina);
        std::reverse(linhas.begin(), linhas.end());
        m_haPosteriores = false;
        m_aposFim = 0;
        m_inicio = m_haAnteriores ? -1 : 0;
        const int ultima = int(linhas.size()) - 1;
        TrocaLinhas(std::move(linhas), ultima);
        emit Rolou();
    }
    AjustaLinhaAtual(Quantidade() - 1);
    return PegaLinhaAtual();
}
