/*
 * Keeps the rows of a database query in memory as a flat Qt table with one current row, and builds
 * on it a phrases list that collects edits until they are written together. Rows come in through
 * CarregaLinhas, which reads the query and hands the result to SubstituiLinhas. That replaces
 * everything inside a model reset and then calls LinhasRecarregadas, so a derived class can
 * rebuild whatever it keeps per row. Lookup columns follow the query's own columns and have no
 * stored value: each read resolves them through another model. The phrases list keeps a state per
 * row, parallel to the rows, and turns those states into statements inside one transaction.
 */
#include "store/modelos.h"

#include "platform/datahora.h"
#include "store/entidades.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

using db::EBancoDeDados;

TModeloConsulta::TModeloConsulta(db::TConexao& conexao, const QString& sql, QObject* parent)
    : QAbstractTableModel(parent), m_conexao(conexao)
{
    AjustaSql(sql);
}

TModeloConsulta::~TModeloConsulta() = default;

// Closing first keeps rows of the old statement from staying under the new one. The query object
// is replaced, so parameter values given through Param belong to the old one and are set again
// before Abre.
void TModeloConsulta::AjustaSql(const QString& sql)
{
    Fecha();
    m_sql = sql;
    m_consulta = std::make_unique<db::TConsulta>(m_conexao, sql);
}

db::TParametro& TModeloConsulta::Param(const QString& nome) { return m_consulta->Param(nome); }

std::vector<TModeloConsulta::TLinha> TModeloConsulta::LeLinhas(db::TConsulta& q) const
{
    std::vector<TLinha> linhas;
    linhas.reserve(size_t(q.Quantidade()));
    const QStringList colunas = q.Colunas();
    // The names to trim are resolved to positions once, before the rows, so the name comparison is
    // not repeated for each record.
    std::vector<int> aparar;
    for (int i = 0; i < colunas.size(); ++i)
        if (m_camposAparados.contains(colunas[i], Qt::CaseInsensitive))
            aparar.push_back(i);
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TLinha linha;
        linha.reserve(size_t(colunas.size()));
        for (int i = 0; i < colunas.size(); ++i)
            linha.push_back(q.Campo(i).Valor());
        // Only text cells are trimmed, and only of spaces at the end; numbers and dates in a
        // listed column pass unchanged.
        for (int i : aparar)
            if (linha[size_t(i)].typeId() == QMetaType::QString) {
                QString t = linha[size_t(i)].toString();
                while (t.endsWith(u' '))
                    t.chop(1);
                linha[size_t(i)] = t;
            }
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

// A full reset, because the columns may change along with the rows. The current row is clamped to
// what arrived (asking for 7 with 3 rows gives 2) or is -1 with no rows, and is already set when
// modelReset reaches the listeners. LinhasRecarregadas runs last, when Quantidade is the new
// count.
void TModeloConsulta::SubstituiLinhas(const QStringList& colunas, std::vector<TLinha> linhas, int linhaAtual)
{
    beginResetModel();
    m_colunas = colunas;
    m_linhas = std::move(linhas);
    m_ativo = true;
    m_linhaAtual = m_linhas.empty() ? -1 : std::clamp(linhaAtual, 0, Quantidade() - 1);
    endResetModel();
    LinhasRecarregadas();
}

// Exchanges the rows under unchanged columns by removing and inserting, so attached views see no
// model reset.
void TModeloConsulta::TrocaLinhas(std::vector<TLinha> linhas, int linhaAtual)
{
    // While closed, columnCount answers 0, so opening changes the columns too and has to go
    // through the reset.
    if (!m_ativo) {
        SubstituiLinhas(m_colunas, std::move(linhas), linhaAtual);
        return;
    }
    if (!m_linhas.empty()) {
        beginRemoveRows(QModelIndex(), 0, Quantidade() - 1);
        m_linhas.clear();
        m_linhaAtual = -1;
        endRemoveRows();
    }
    if (!linhas.empty()) {
        beginInsertRows(QModelIndex(), 0, int(linhas.size()) - 1);
        m_linhas = std::move(linhas);
        m_linhaAtual = std::clamp(linhaAtual, 0, Quantidade() - 1);
        endInsertRows();
    }
    LinhasRecarregadas();
}

// Expects 'posicao' between 0 and Quantidade.
void TModeloConsulta::InsereLinhas(int posicao, std::vector<TLinha> linhas)
{
    if (linhas.empty())
        return;
    const int n = int(linhas.size());
    beginInsertRows(QModelIndex(), posicao, posicao + n - 1);
    m_linhas.insert(m_linhas.begin() + posicao, std::make_move_iterator(linhas.begin()),
                    std::make_move_iterator(linhas.end()));
    // The current record stays the same although its index moves: with row 5 current, 100 rows
    // inserted at 0 make it 105. That is why Rolou is not emitted. A current row of -1 stays -1.
    if (m_linhaAtual >= posicao)
        m_linhaAtual += n;
    endInsertRows();
}

void TModeloConsulta::CarregaLinhas()
{
    db::TConsulta& q = *m_consulta;
    q.Abre();
    SubstituiLinhas(q.Colunas(), LeLinhas(q), 0);
}

// SubstituiLinhas does not announce the new current row, so Rolou is emitted here once the rows
// are in place.
void TModeloConsulta::Abre()
{
    CarregaLinhas();
    emit Rolou();
}

// A model already closed and empty returns early, sparing its views a reset. The query object is
// kept, so Abre can run it again.
void TModeloConsulta::Fecha()
{
    if (!m_ativo && m_linhas.empty())
        return;
    beginResetModel();
    m_linhas.clear();
    m_colunas.clear();
    m_ativo = false;
    m_linhaAtual = -1;
    endResetModel();
    LinhasRecarregadas();
}

// Reads the rows again and returns to the same record by its ID, which is taken beforehand because
// loading makes row 0 current. If the ID is gone, or there is no ID column, the old position is
// used, clamped: row 9 with only 5 rows left becomes 4. Listeners get Atualizado here, not Rolou.
void TModeloConsulta::Atualiza()
{
    if (!m_ativo)
        return;
    const int colunaId = IndiceColuna(QStringLiteral("ID"));
    QVariant id;
    if (colunaId >= 0 && m_linhaAtual >= 0)
        id = ValorColuna(m_linhaAtual, colunaId);
    const int linhaAnterior = m_linhaAtual;
    CarregaLinhas();
    int linha = -1;
    if (id.isValid())
        for (int i = 0; i < Quantidade(); ++i)
            if (ValorColuna(i, colunaId) == id) {
                linha = i;
                break;
            }
    if (linha < 0 && !m_linhas.empty())
        linha = std::clamp(linhaAnterior, 0, Quantidade() - 1);
    m_linhaAtual = linha;
    emit Atualizado();
}

// An index out of range or already current is ignored, so Rolou goes out only when the current row
// really changes.
void TModeloConsulta::AjustaLinhaAtual(int linha)
{
    if (linha < 0 || linha >= Quantidade() || linha == m_linhaAtual)
        return;
    m_linhaAtual = linha;
    emit Rolou();
}

namespace {
// A date searched for compares by day, whatever the time in the cell. Otherwise the cell's type
// decides: a numeric cell matches the text "12" but not "12a", which does not convert. Parcial
// matters only for text, where "ana" finds "Ana Maria"; Exato respects case. An empty cell matches
// nothing.
bool ValorCasa(const QVariant& celula, const QVariant& valor, TModeloConsulta::TBusca busca)
{
    if (celula.isNull() || !celula.isValid())
        return false;
    const auto tipo = valor.typeId();
    if (tipo == QMetaType::QDate || tipo == QMetaType::QDateTime) {
        const QDate dia = tipo == QMetaType::QDate ? valor.toDate() : valor.toDateTime().date();
        const QDate diaCelula =
            celula.typeId() == QMetaType::QDateTime ? celula.toDateTime().date() : celula.toDate();
        return diaCelula.isValid() && diaCelula == dia;
    }
    const auto tipoCelula = celula.typeId();
    const bool numero = tipoCelula == QMetaType::Int || tipoCelula == QMetaType::LongLong ||
                        tipoCelula == QMetaType::Short || tipoCelula == QMetaType::Double;
    if (numero) {
        bool ok = false;
        const double v = valor.toDouble(&ok);
        return ok && celula.toDouble() == v;
    }
    const QString texto = celula.toString();
    if (busca == TModeloConsulta::TBusca::Parcial)
        return texto.startsWith(valor.toString(), Qt::CaseInsensitive);
    return texto == valor.toString();
}
} // namespace

// Searches only the rows held in memory, from the first. An unknown field throws, while a value
// not found answers -1 and leaves the current row alone.
int TModeloConsulta::Localiza(const QString& campo, const QVariant& valor, TBusca busca)
{
    const int coluna = IndiceColuna(campo);
    if (coluna < 0)
        throw EBancoDeDados(QStringLiteral("Campo %1 não encontrado.").arg(campo));
    for (int i = 0; i < Quantidade(); ++i)
        if (ValorCasa(ValorColuna(i, coluna), valor, busca)) {
            AjustaLinhaAtual(i);
            return i;
        }
    return -1;
}

QStringList TModeloConsulta::Campos() const
{
    QStringList r = m_colunas;
    for (const TPesquisa& p : m_pesquisas)
        r << p.nome;
    return r;
}

// Numbers columns in the order Campos lists them: with 4 query columns, the second lookup is 5. A
// query column wins over a lookup of the same name.
int TModeloConsulta::IndiceColuna(const QString& campo) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    for (size_t i = 0; i < m_pesquisas.size(); ++i)
        if (m_pesquisas[i].nome.compare(campo, Qt::CaseInsensitive) == 0)
            return int(m_colunas.size() + i);
    return -1;
}

QVariant TModeloConsulta::ValorColuna(int linha, int coluna) const
{
    if (linha < 0 || linha >= Quantidade() || coluna < 0)
        return QVariant();
    if (coluna < m_colunas.size())
        return m_linhas[size_t(linha)][size_t(coluna)];
    // A lookup takes the key from this same row and scans the source from its start, the first
    // equal key winning. It costs a pass over the source per cell read, and answers an invalid
    // value while the source is closed.
    const TPesquisa& p = m_pesquisas[size_t(coluna - m_colunas.size())];
    const QVariant chave = Valor(linha, p.campoChave);
    if (chave.isNull() || !p.fonte || !p.fonte->Ativo())
        return QVariant();
    for (int i = 0; i < p.fonte->Quantidade(); ++i)
        if (p.fonte->Valor(i, p.campoChaveFonte) == chave)
            return p.fonte->Valor(i, p.campoResultado);
    return QVariant();
}

QVariant TModeloConsulta::Valor(int linha, const QString& campo) const { return ValorColuna(linha, IndiceColuna(campo)); }

void TModeloConsulta::AjustaValorLinha(int linha, int coluna, const QVariant& valor)
{
    m_linhas[size_t(linha)][size_t(coluna)] = valor;
    emit dataChanged(index(linha, coluna), index(linha, coluna));
}

int TModeloConsulta::AcrescentaLinha()
{
    const int linha = Quantidade();
    beginInsertRows(QModelIndex(), linha, linha);
    // The new row gets one empty value per query column, so it can be indexed like the rows read.
    // Announcing the new current row is left to the caller.
    m_linhas.emplace_back(size_t(m_colunas.size()));
    endInsertRows();
    m_linhaAtual = linha;
    return linha;
}

void TModeloConsulta::RetiraLinha(int linha)
{
    beginRemoveRows(QModelIndex(), linha, linha);
    m_linhas.erase(m_linhas.begin() + linha);
    endRemoveRows();
    // Removing the last of 3 rows while it is current moves from 2 to 1; removing the only row
    // gives -1.
    if (m_linhaAtual >= Quantidade())
        m_linhaAtual = Quantidade() - 1;
}

// The count is cut to the rows that exist. Removing 3 rows from row 2 of 10 turns a current row 7
// into 4, still the same record. A current row 3 is itself removed, so row 2, the first one after
// the gap, takes over and Rolou is emitted.
void TModeloConsulta::RetiraLinhas(int primeira, int quantidade)
{
    quantidade = std::min(quantidade, Quantidade() - primeira);
    if (primeira < 0 || quantidade <= 0)
        return;
    const int fim = primeira + quantidade;
    const bool atualSai = m_linhaAtual >= primeira && m_linhaAtual < fim;
    beginRemoveRows(QModelIndex(), primeira, fim - 1);
    m_linhas.erase(m_linhas.begin() + primeira, m_linhas.begin() + fim);
    if (atualSai)
        m_linhaAtual = m_linhas.empty() ? -1 : std::min(primeira, Quantidade() - 1);
    else if (m_linhaAtual >= fim)
        m_linhaAtual -= quantidade;
    endRemoveRows();
    if (atualSai)
        emit Rolou();
}

bool TModeloConsulta::TemCampo(const QString& nome) const { return IndiceColuna(nome) >= 0; }

// Answers the current row's value under the column's own spelling of the name, not the caller's.
// No current row or an unknown name throws.
db::TCampo TModeloConsulta::Campo(const QString& nome) const
{
    if (m_linhaAtual < 0)
        throw EBancoDeDados(QStringLiteral("Não há registro corrente."));
    const int coluna = IndiceColuna(nome);
    if (coluna < 0)
        throw EBancoDeDados(QStringLiteral("Campo %1 não encontrado.").arg(nome));
    return db::TCampo(Campos()[coluna], ValorColuna(m_linhaAtual, coluna));
}

void TModeloConsulta::AdicionaCampoPesquisa(const QString& nome, const QString& campoChave,
                                            const TModeloConsulta* fonte, const QString& campoChaveFonte,
                                            const QString& campoResultado)
{
    // The column count grows, which the reset announces to the views.
    beginResetModel();
    m_pesquisas.push_back({nome, campoChave, campoChaveFonte, campoResultado, fonte});
    endResetModel();
    // The shown names change when the source reads its rows again.
    connect(fonte, &QAbstractItemModel::modelReset, this, [this] {
        // Only the lookup columns are repainted, since the query's own values did not change.
        // Without rows there is no valid index to send.
        if (!m_linhas.empty())
            emit dataChanged(index(0, m_colunas.size()), index(Quantidade() - 1, columnCount() - 1));
    });
}

int TModeloConsulta::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : Quantidade(); }

int TModeloConsulta::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() || !m_ativo ? 0 : int(m_colunas.size() + m_pesquisas.size());
}

// EditRole gives the stored value. For display, a date and time loses its time part when the field
// is listed in m_camposData or the time is midnight, so 5 March 2024 00:00 shows as 05/03/2024.
QVariant TModeloConsulta::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole))
        return QVariant();
    const QVariant v = ValorColuna(indice.row(), indice.column());
    if (papel == Qt::EditRole || v.typeId() != QMetaType::QDateTime)
        return v;
    const QDateTime dt = v.toDateTime();
    const int coluna = indice.column();
    const QString& campo = coluna < m_colunas.size() ? m_colunas[coluna] : m_pesquisas[size_t(coluna - m_colunas.size())].nome;
    if (m_camposData.contains(campo, Qt::CaseInsensitive) || dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QVariant TModeloConsulta::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= columnCount())
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return Campos()[secao];
}

// ------------------------------------------------------------------ phrases

void TModeloFrases::LinhasRecarregadas()
{
    // One state per row, at the same index as the row. Rows read again start as Lida, and pending
    // edits and deletions are forgotten.
    m_estados.assign(size_t(Quantidade()), Lida);
    m_excluidas.clear();
}

int TModeloFrases::Insere()
{
    if (!Ativo())
        throw EBancoDeDados(QStringLiteral("A lista de frases não está aberta."));
    const int linha = AcrescentaLinha();
    // The state is added before Inserido goes out, so a listener can already call AjustaValor on
    // the new row.
    m_estados.push_back(Inserida);
    emit Inserido(linha);
    emit Rolou();
    return linha;
}

void TModeloFrases::AjustaValor(int linha, const QString& campo, const QVariant& valor)
{
    const int coluna = IndiceColuna(campo);
    if (linha < 0 || linha >= Quantidade() || coluna < 0 || coluna >= Campos().size())
        throw EBancoDeDados(QStringLiteral("Campo %1 não encontrado.").arg(campo));
    AjustaValorLinha(linha, coluna, valor);
    // An inserted row stays Inserida however often it is edited, because the database does not
    // have it yet and needs an INSERT, not an UPDATE.
    if (m_estados[size_t(linha)] == Lida)
        m_estados[size_t(linha)] = Alterada;
}

void TModeloFrases::Exclui(int linha)
{
    if (linha < 0 || linha >= Quantidade())
        return;
    // A row inserted here and never written needs no DELETE. The ID is read now because
    // RetiraLinha discards the row.
    if (m_estados[size_t(linha)] != Inserida)
        m_excluidas << int(Valor(linha, QStringLiteral("ID")).toLongLong());
    m_estados.erase(m_estados.begin() + linha);
    RetiraLinha(linha);
    emit Rolou();
}

// Deleted rows have no state left, so their IDs are checked apart.
bool TModeloFrases::PossuiAlteracoes() const
{
    return !m_excluidas.isEmpty() || std::any_of(m_estados.begin(), m_estados.end(), [](auto e) { return e != Lida; });
}

// Deletions run first, so an inserted phrase may reuse an ID just deleted. If a statement throws,
// Confirma is not reached, and the states and deleted IDs remain as they were.
void TModeloFrases::AplicaAtualizacoes()
{
    if (!PossuiAlteracoes())
        return;
    db::TTransacao t(Conexao());
    for (int id : m_excluidas) {
        db::TConsulta q(Conexao(), QStringLiteral("DELETE FROM FRASES WHERE ID=:ID"), &t);
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Executa();
    }
    for (int linha = 0; linha < Quantidade(); ++linha) {
        const TEstadoLinha estado = m_estados[size_t(linha)];
        if (estado == Lida)
            continue;
        db::TConsulta q(Conexao(),
                        estado == Inserida
                            ? QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO) "
                                             "VALUES (:ID, :IDSUPERGRUPO, :IDGRUPO, :TITULO, :TEXTO)")
                            : QStringLiteral("UPDATE FRASES SET IDSUPERGRUPO=:IDSUPERGRUPO, IDGRUPO=:IDGRUPO, "
                                             "TITULO=:TITULO, TEXTO=:TEXTO WHERE ID=:ID"),
                        &t);
        // Both statements name the same five parameters, so one loop fills either.
        for (const char* campo : {"ID", "IDSUPERGRUPO", "IDGRUPO", "TITULO", "TEXTO"})
            q.Param(QLatin1String(campo)).AjustaValor(Valor(linha, QLatin1String(campo)));
        const int linhas = q.Executa();
        // An UPDATE by ID can touch no row when the record no longer exists, so its count is
        // passed on for checking.
        if (estado == Alterada)
            entidades::ConfereLinhaAtualizada(linhas, QStringLiteral("A frase"));
    }
    t.Confirma();
    // Reading again after the commit brings the rows as stored and returns their states to Lida.
    Atualiza();
}
