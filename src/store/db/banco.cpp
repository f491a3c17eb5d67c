/*
 * Runs SQL on a Firebird server through its C client library and turns the results into Qt values.
 * A TConsulta rewrites named parameters as positional ones, Roda chooses the transaction, and
 * RodaEm prepares, binds, executes and copies the rows into memory, so fields stay readable after
 * the transaction has ended. Parameters need their values before Abre or Executa. Text travels as
 * Windows-1252 and dates as days counted from 30/12/1899. Errors in the library's status vector
 * become EBancoDeDados, and the destructors of TTransacao and TComando release what an exception
 * leaves open.
 */
#include "store/db/banco.h"

#include "platform/cp1252.h"

#include <ibase.h>

#include <QDateTime>
#include <atomic>
#include <cmath>
#include <cstring>

// The pointers from Handle() are cast to the library's handle types, so the widths have to match;
// a client header with another handle size stops the build here.
static_assert(sizeof(isc_db_handle) == sizeof(unsigned int), "Firebird handle size");

namespace db {

namespace {

constexpr int kDialeto = 3;
// Added when a date goes to the server and subtracted when one comes back: our day 1 (31/12/1899)
// is the server's 15019.
constexpr int kMjdBase = 15018; // Firebird day 0 is 17/11/1858; ours is 30/12/1899
// Text columns with this character set hold raw bytes, so they are returned as QByteArray without
// decoding.
constexpr short kCharsetOctets = 1;

// One failure can carry several messages. fb_interpret writes one, moves 'p' past it and returns 0
// when none is left; the messages are joined one per line.
QString MensagemStatus(const ISC_STATUS* status)
{
    QStringList partes;
    const ISC_STATUS* p = status;
    char buf[1024];
    while (fb_interpret(buf, sizeof buf, &p) > 0)
        partes << cp1252::Decodifica(QByteArray(buf));
    return partes.join(u'\n');
}

[[noreturn]] void Falha(const ISC_STATUS* status)
{
    // status[1] is the main error code, which ConflitoDeAtualizacao, ChaveDuplicada and the retry
    // in Roda compare with the library's constants.
    throw EBancoDeDados(MensagemStatus(status), long(status[1]), long(isc_sqlcode(status)));
}

void Confere(const ISC_STATUS* status)
{
    // An error has 1 in the first element and a nonzero code in the second. A vector that carries
    // only warnings passes.
    if (status[0] == 1 && status[1] != 0)
        Falha(status);
}

ISC_TIMESTAMP ParaTimestamp(TDateTime v)
{
    // Floor, not truncation, keeps the time part from going negative: -1.25 becomes day -2 plus
    // 0.75.
    double dias = std::floor(v);
    qint64 dezmilesimos = qint64(std::llround((v - dias) * 864000000.0));
    // A time just under midnight can round up to a full day, which is not a valid time of day; it
    // becomes 0 on the next day.
    if (dezmilesimos >= 864000000) {
        dias += 1;
        dezmilesimos -= 864000000;
    }
    ISC_TIMESTAMP ts;
    ts.timestamp_date = ISC_DATE(qint64(dias) + kMjdBase);
    ts.timestamp_time = ISC_TIME(dezmilesimos);
    return ts;
}

// Inverse of ParaTimestamp. A date column passes time 0 and comes out as a whole number.
TDateTime DeTimestamp(ISC_DATE data, ISC_TIME hora)
{
    return double(qint64(data) - kMjdBase) + double(hora) / 864000000.0;
}

// XSQLDA with owned buffers.
class TDescritor {
public:
    explicit TDescritor(int n = 1) { Aloca(n); }
    ~TDescritor() { Libera(); }
    // Replaces the descriptor with an empty one for 'n' entries, at least one because the
    // structure always contains one. What was described before is lost, so the caller has to
    // describe the statement again and then prepare the buffers.
    void Aloca(int n)
    {
        Libera();
        m_da = static_cast<XSQLDA*>(calloc(1, XSQLDA_LENGTH(n < 1 ? 1 : n)));
        m_da->version = SQLDA_VERSION1;
        m_da->sqln = short(n < 1 ? 1 : n);
    }
    XSQLDA* da() { return m_da; }
    // Gives each described column a buffer and a NULL indicator. Call it after the last describe,
    // since sizes and count come from there. The descriptor keeps raw pointers into both vectors,
    // so neither may be resized while rows are being fetched.
    void PreparaBuffers()
    {
        m_buffers.assign(m_da->sqld, {});
        m_inds.assign(m_da->sqld, 0);
        for (int i = 0; i < m_da->sqld; ++i) {
            XSQLVAR& v = m_da->sqlvar[i];
            int tam = v.sqllen;
            // The described length of a VARCHAR leaves out its two-byte length prefix. A
            // VARCHAR(10) in a one-byte character set needs 12 bytes and gets 20 below; a two-byte
            // SMALLINT gets 16.
            if ((v.sqltype & ~1) == SQL_VARYING)
                tam += 2;
            m_buffers[i].resize(std::max(tam, 8) + 8);
            v.sqldata = m_buffers[i].data();
            v.sqlind = &m_inds[i];
        }
    }
    QByteArray& Buffer(int i) { return m_buffers[i]; }
    short& Ind(int i) { return m_inds[i]; }
    // Used for input parameters, whose buffers are sized one by one in PoeParametro. The pointers
    // are set there, after this resize.
    void Redimensiona(int n) { m_buffers.resize(n); m_inds.resize(n); }

private:
    void Libera()
    {
        free(m_da);
        m_da = nullptr;
    }
    XSQLDA* m_da = nullptr;
    std::vector<QByteArray> m_buffers;
    std::vector<short> m_inds;
};

// Statement handle freed on every path.
class TComando {
public:
    explicit TComando(isc_db_handle* db)
    {
        ISC_STATUS_ARRAY st;
        isc_dsql_allocate_statement(st, db, &m_h);
        Confere(st);
    }
    // Dropping the statement also closes its cursor. The status is ignored because a destructor
    // must not throw.
    ~TComando()
    {
        ISC_STATUS_ARRAY st;
        if (m_h)
            isc_dsql_free_statement(st, &m_h, DSQL_drop);
    }
    isc_stmt_handle* h() { return &m_h; }

private:
    isc_stmt_handle m_h = 0;
};

// Asks the server what kind of statement was prepared. The answer is a code byte, a two-byte
// length and the value. An answer of another kind gives 0, which RodaEm treats as a statement
// without a cursor.
int TipoComando(isc_stmt_handle* h)
{
    ISC_STATUS_ARRAY st;
    const char item[] = {isc_info_sql_stmt_type};
    char buf[16] = {};
    isc_dsql_sql_info(st, h, sizeof item, item, sizeof buf, buf);
    Confere(st);
    if (buf[0] != isc_info_sql_stmt_type)
        return 0;
    const short len = short(isc_vax_integer(buf + 1, 2));
    return int(isc_vax_integer(buf + 3, len));
}

// Adds up the rows inserted, updated and deleted by the last execution. The server also reports
// rows selected, which are left out of the sum.
int LinhasAfetadas(isc_stmt_handle* h)
{
    ISC_STATUS_ARRAY st;
    const char item[] = {isc_info_sql_records};
    char buf[64] = {};
    isc_dsql_sql_info(st, h, sizeof item, item, sizeof buf, buf);
    Confere(st);
    if (buf[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    // Skips the item code and the two-byte total length. What follows is a run of entries, each a
    // type byte, a two-byte length and a count, up to isc_info_end; the second condition keeps the
    // read inside the buffer.
    const char* p = buf + 3;
    while (*p != isc_info_end && p < buf + sizeof buf - 3) {
        const char tipo = *p++;
        const short len = short(isc_vax_integer(p, 2));
        p += 2;
        const int n = int(isc_vax_integer(p, len));
        p += len;
        if (tipo == isc_info_req_update_count || tipo == isc_info_req_delete_count ||
            tipo == isc_info_req_insert_count)
            total += n;
    }
    return total;
}

// Reads a whole blob into memory. It has to run while the transaction that fetched the identifier
// is still active.
QByteArray LeBlob(isc_db_handle* db, isc_tr_handle* tr, ISC_QUAD id)
{
    ISC_STATUS_ARRAY st;
    isc_blob_handle b = 0;
    isc_open_blob2(st, db, tr, &b, &id, 0, nullptr);
    Confere(st);
    QByteArray r;
    char seg[32768];
    for (;;) {
        unsigned short lido = 0;
        const ISC_STATUS s = isc_get_segment(st, &b, &lido, sizeof seg, seg);
        // isc_segment means that the stored segment is longer than the buffer and only part of it
        // came. A segment of 40000 bytes arrives as 32768 and then 7232, so both cases append and
        // go on.
        if (s == 0 || st[1] == isc_segment) {
            r.append(seg, lido);
            continue;
        }
        if (st[1] == isc_segstr_eof)
            break;
        // A second status vector is used for closing so that the first error is still there for
        // Falha.
        ISC_STATUS_ARRAY st2;
        isc_close_blob(st2, &b);
        Falha(st);
    }
    isc_close_blob(st, &b);
    Confere(st);
    return r;
}

// Stores the bytes as a new blob and returns its identifier, to be bound as a parameter in the
// same transaction. 70000 bytes go as segments of 32768, 32768 and 4464; empty data makes an empty
// blob, not a NULL.
ISC_QUAD GravaBlob(isc_db_handle* db, isc_tr_handle* tr, const QByteArray& dados)
{
    ISC_STATUS_ARRAY st;
    isc_blob_handle b = 0;
    ISC_QUAD id{};
    isc_create_blob2(st, db, tr, &b, &id, 0, nullptr);
    Confere(st);
    for (qsizetype pos = 0; pos < dados.size(); pos += 32768) {
        const auto n = std::min<qsizetype>(32768, dados.size() - pos);
        isc_put_segment(st, &b, static_cast<unsigned short>(n), dados.constData() + pos);
        if (st[0] == 1 && st[1]) {
            ISC_STATUS_ARRAY st2;
            // Cancelling discards the half-written blob, where closing would keep it.
            isc_cancel_blob(st2, &b);
            Falha(st);
        }
    }
    isc_close_blob(st, &b);
    Confere(st);
    return id;
}

QVariant LeValor(XSQLVAR& v, isc_db_handle* db, isc_tr_handle* tr)
{
    // The low bit of sqltype says that the column may be NULL; only then does the indicator count.
    // NULL becomes an invalid QVariant, which callers can tell from 0 or an empty text.
    if ((v.sqltype & 1) && *v.sqlind < 0)
        return QVariant();
    const char* d = v.sqldata;
    const int tipo = v.sqltype & ~1;
    // NUMERIC and DECIMAL values arrive as integers with a negative power of ten: 12345 with scale
    // -2 becomes 123.45. Scale 0 stays an exact 64-bit integer, while scaled values become
    // doubles.
    auto escala = [&](qint64 n) -> QVariant {
        if (v.sqlscale == 0)
            return QVariant(n);
        return QVariant(double(n) * std::pow(10.0, v.sqlscale));
    };
    switch (tipo) {
    case SQL_TEXT: {
        // A fixed-length CHAR is taken at its full length, so its padding blanks are passed on.
        const QByteArray b(d, v.sqllen);
        if ((v.sqlsubtype & 0xFF) == kCharsetOctets)
            return QVariant(b);
        return QVariant(cp1252::Decodifica(b));
    }
    case SQL_VARYING: {
        unsigned short len;
        // The length comes first in the buffer. Here and below memcpy is used because the byte
        // buffer gives no promise of alignment for the type read.
        std::memcpy(&len, d, 2);
        const QByteArray b(d + 2, len);
        if ((v.sqlsubtype & 0xFF) == kCharsetOctets)
            return QVariant(b);
        return QVariant(cp1252::Decodifica(b));
    }
    case SQL_SHORT: {
        qint16 n;
        std::memcpy(&n, d, 2);
        return escala(n);
    }
    case SQL_LONG: {
        qint32 n;
        std::memcpy(&n, d, 4);
        return escala(n);
    }
    case SQL_INT64: {
        qint64 n;
        std::memcpy(&n, d, 8);
        return escala(n);
    }
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, d, 4);
        return QVariant(double(f));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double f;
        std::memcpy(&f, d, 8);
        return QVariant(f);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, d, sizeof ts);
        return QVariant(datahora::ParaQDateTime(DeTimestamp(ts.timestamp_date, ts.timestamp_time)));
    }
    case SQL_TYPE_DATE: {
        ISC_DATE dt;
        std::memcpy(&dt, d, sizeof dt);
        // A date without time becomes midnight of that day, so DATE and TIMESTAMP columns give the
        // same kind of value.
        return QVariant(datahora::ParaQDateTime(DeTimestamp(dt, 0)));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, d, sizeof t);
        return QVariant(datahora::ParaQTime(double(t) / 864000000.0));
    }
    case SQL_BOOLEAN:
        // Booleans are returned as the integers 1 and 0.
        return QVariant(qint64(*d ? 1 : 0));
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, d, sizeof id);
        const QByteArray b = LeBlob(db, tr, id);
        // Blob subtype 1 is text and is decoded; other subtypes are returned as bytes.
        if (v.sqlsubtype == 1)
            return QVariant(cp1252::Decodifica(b));
        return QVariant(b);
    }
    default:
        throw EBancoDeDados(QStringLiteral("Tipo de coluna não suportado (%1).").arg(tipo));
    }
}

// Puts one parameter into its slot, telling the server the type we send.
void PoeParametro(XSQLVAR& v, QByteArray& buf, short& ind, const TParametro& p, const QString& nome,
                  isc_db_handle* db, isc_tr_handle* tr)
{
    // The column's own type is read first because the branches below overwrite v.sqltype with the
    // type actually sent. The server then converts from that to the column.
    const int tipoColuna = v.sqltype & ~1;
    v.sqlind = &ind;
    ind = 0;
    auto poeTexto = [&](const QByteArray& bytes) {
        // The limit is the largest VARCHAR the server takes, and it also keeps the size within the
        // signed short of sqllen. It counts encoded bytes, not characters.
        if (bytes.size() > 32765)
            throw EBancoDeDados(QStringLiteral("Texto longo demais para o parâmetro %1.").arg(nome));
        v.sqltype = SQL_VARYING | 1;
        v.sqllen = short(bytes.size());
        // For a text column sqlsubtype is its character set and is kept. For other columns it
        // means something else, so it is cleared before the value goes as text.
        if (tipoColuna != SQL_TEXT && tipoColuna != SQL_VARYING)
            v.sqlsubtype = 0;
        buf.resize(bytes.size() + 2);
        const auto len = static_cast<unsigned short>(bytes.size());
        std::memcpy(buf.data(), &len, 2);
        std::memcpy(buf.data() + 2, bytes.constData(), bytes.size());
        v.sqldata = buf.data();
    };
    auto poeBlob = [&](const QByteArray& bytes) {
        // The content is written first, in the statement's own transaction, and the parameter
        // carries only the identifier.
        const ISC_QUAD id = GravaBlob(db, tr, bytes);
        buf.resize(sizeof id);
        std::memcpy(buf.data(), &id, sizeof id);
        v.sqltype = SQL_BLOB | 1;
        v.sqllen = sizeof id;
        v.sqldata = buf.data();
    };
    switch (p.PegaTipo()) {
    case TParametro::Tipo::Indefinido:
        throw EBancoDeDados(QStringLiteral("Parâmetro %1 sem valor.").arg(nome));
    case TParametro::Tipo::Nulo:
        // Without the nullable bit the server would not look at the indicator. The type stays the
        // column's own, and a buffer is supplied although its content does not matter.
        v.sqltype |= 1;
        ind = -1;
        buf.resize(std::max<int>(v.sqllen, 8) + 2);
        v.sqldata = buf.data();
        return;
    case TParametro::Tipo::Inteiro:
    case TParametro::Tipo::Double:
        // A number for a text or blob column is turned into text here, so its form does not depend
        // on the server. Seventeen significant digits let a double be read back exactly; 0.1 is
        // sent as 0.10000000000000001.
        if (tipoColuna == SQL_TEXT || tipoColuna == SQL_VARYING || tipoColuna == SQL_BLOB) {
            const QString t = p.PegaTipo() == TParametro::Tipo::Inteiro ? QString::number(p.Inteiro())
                                                                         : QString::number(p.Double(), 'g', 17);
            if (tipoColuna == SQL_BLOB)
                poeBlob(t.toLatin1());
            else
                poeTexto(t.toLatin1());
            return;
        }
        buf.resize(8);
        if (p.PegaTipo() == TParametro::Tipo::Inteiro) {
            const qint64 n = p.Inteiro();
            std::memcpy(buf.data(), &n, 8);
            v.sqltype = SQL_INT64 | 1;
        } else {
            const double f = p.Double();
            std::memcpy(buf.data(), &f, 8);
            v.sqltype = SQL_DOUBLE | 1;
        }
        // The value is sent unscaled. If the scale -2 of a NUMERIC(9,2) column were left in place,
        // the integer 12 would be taken as 0.12.
        v.sqlscale = 0;
        v.sqllen = 8;
        v.sqldata = buf.data();
        return;
    case TParametro::Tipo::Texto:
        if (tipoColuna == SQL_BLOB)
            poeBlob(cp1252::Codifica(p.Texto()));
        else
            poeTexto(cp1252::Codifica(p.Texto()));
        return;
    case TParametro::Tipo::Bytes:
        if (tipoColuna == SQL_BLOB)
            poeBlob(p.Bytes());
        else
            poeTexto(p.Bytes());
        return;
    case TParametro::Tipo::DataHora: {
        const ISC_TIMESTAMP ts = ParaTimestamp(p.Double());
        buf.resize(sizeof ts);
        std::memcpy(buf.data(), &ts, sizeof ts);
        v.sqltype = SQL_TIMESTAMP | 1;
        v.sqllen = sizeof ts;
        v.sqlscale = 0;
        v.sqldata = buf.data();
        return;
    }
    }
}

// The pieces SQL text is read in: a quoted text ('...' or "...", a doubled
// quote staying inside), a comment ("--" through the end of its line, or
// "/* ... */"), or any other single character. An unclosed quote or comment
// runs to the end of the text.
enum class TTrecho { Aspas, Comentario, Outro };

struct TPedacoSql {
    TTrecho tipo;
    int fim; // one past the piece's last character
};

// Returns the piece that starts at 'i', which has to be inside the text. The end is always past
// 'i', so callers that jump to it make progress and finish. For the text 'O''Brien' with its
// quotes, starting at 0, the end is 10.
TPedacoSql PedacoSql(const QString& sql, int i)
{
    const int n = int(sql.size());
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
        int j = i + 1;
        while (j < n) {
            if (sql[j] == c) {
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return {TTrecho::Aspas, j + 1};
            }
            ++j;
        }
        return {TTrecho::Aspas, n};
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
        const int j = int(sql.indexOf(u'\n', i));
        return {TTrecho::Comentario, j < 0 ? n : j + 1};
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
        const int j = int(sql.indexOf(QStringLiteral("*/"), i + 2));
        return {TTrecho::Comentario, j < 0 ? n : j + 2};
    }
    return {TTrecho::Outro, i + 1};
}

// SQL with ":NAME" parameters → "?" and the names in order. Quotes,
// double quotes and comments are left alone.
void TraduzParametros(const QString& sql, QString& saida, QStringList& nomes)
{
    saida.clear();
    nomes.clear();
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const TPedacoSql p = PedacoSql(sql, i);
        // A colon starts a parameter only when a letter or underscore follows; ":1" and a lone
        // colon are copied unchanged.
        if (p.tipo == TTrecho::Outro && sql[i] == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            // A name used twice is listed twice, once per question mark: "A=:x or B=:X" gives "A=?
            // or B=?" and the names X, X. Param folds its argument the same way, so case does not
            // matter.
            nomes << MaiusculasAZ(sql.mid(i + 1, j - i - 1));
            saida += u'?';
            i = j;
            continue;
        }
        saida += QStringView(sql).mid(i, p.fim - i);
        i = p.fim;
    }
}

} // namespace

// ---------------------------------------------------------------- errors

EBancoDeDados::EBancoDeDados(const QString& mensagem, long codigo, long sqlcode)
    : std::runtime_error(mensagem.toStdString()), m_codigo(codigo), m_sqlcode(sqlcode)
{
}

bool EBancoDeDados::ConflitoDeAtualizacao() const
{
    // Tells a clash with another transaction from other failures. The message is searched too,
    // because the deadlock may be named there while the main code is another.
    return m_codigo == isc_deadlock || m_codigo == isc_update_conflict ||
           Mensagem().toUpper().contains(QStringLiteral("DEADLOCK"));
}

bool EBancoDeDados::ChaveDuplicada() const
{
    return m_codigo == isc_unique_key_violation || m_codigo == isc_no_dup;
}

// ---------------------------------------------------------- transaction

TTransacao::TTransacao(TConexao& conexao, bool soLeitura) : m_conexao(conexao)
{
    if (!conexao.Aberta())
        throw EBancoDeDados(QStringLiteral("A conexão com a base de dados não está aberta."));
    // Both parameter blocks see the latest committed version of a row, even if another transaction
    // has a newer one pending. With nowait a lock conflict raises at once instead of waiting for
    // the other side.
    static char escrita[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                             isc_tpb_nowait};
    static char leitura[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                             isc_tpb_nowait};
    char* tpb = soLeitura ? leitura : escrita;
    ISC_STATUS_ARRAY st;
    isc_start_transaction(st, &m_handle, 1, static_cast<isc_db_handle*>(conexao.Handle()),
                          short(soLeitura ? sizeof leitura : sizeof escrita), tpb);
    Confere(st);
}

TTransacao::~TTransacao()
{
    // A transaction neither committed nor undone is rolled back, so an exception between its start
    // and Confirma leaves no partial change. The status is ignored because destructors must not
    // throw.
    if (m_handle) {
        ISC_STATUS_ARRAY st;
        isc_rollback_transaction(st, &m_handle);
    }
}

namespace {
// Counts successful commits on all connections, including those of read-only transactions. It is
// only a tally and orders no other data between threads, so relaxed access is enough.
std::atomic<quint64> g_confirmacoes{0};
}

void TTransacao::Confirma()
{
    ISC_STATUS_ARRAY st;
    isc_commit_transaction(st, &m_handle);
    // If the commit fails, the handle stays set and the destructor rolls back; the count below is
    // not raised.
    Confere(st);
    g_confirmacoes.fetch_add(1, std::memory_order_relaxed);
}

quint64 ConfirmacoesFeitas() { return g_confirmacoes.load(std::memory_order_relaxed); }

void TTransacao::Desfaz()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY st;
    isc_rollback_transaction(st, &m_handle);
    Confere(st);
}

// ------------------------------------------------------------ parameter

void TParametro::AjustaValor(const QVariant& v)
{
    // An invalid variant becomes NULL, but an empty text goes on as text. Types not listed here,
    // such as the integers and booleans, are passed as 64-bit integers.
    if (!v.isValid() || v.isNull())
        AjustaNulo();
    else if (v.typeId() == QMetaType::QString)
        AjustaTexto(v.toString());
    else if (v.typeId() == QMetaType::QByteArray)
        AjustaBytes(v.toByteArray());
    else if (v.typeId() == QMetaType::QDateTime)
        AjustaDataHora(datahora::DeQDateTime(v.toDateTime()));
    else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        AjustaDouble(v.toDouble());
    else
        AjustaInteiro(v.toLongLong());
}

// ----------------------------------------------------------- connection

TConexao::TConexao() = default;

TConexao::~TConexao()
{
    // Fecha can raise when the detach fails, and an exception must not leave a destructor.
    try {
        Fecha();
    } catch (...) {
    }
}

namespace {
// Appends one connection option: its code, one length byte and the value. The value may have at
// most 255 bytes, which is why Abre cuts the user name and password to that size.
void PoeDpb(std::string& dpb, char item, const QByteArray& valor)
{
    dpb += item;
    dpb += char(valor.size());
    dpb += valor.toStdString();
}
}

void TConexao::Abre(const QString& banco, const QString& usuario, const QString& senha)
{
    // An open connection is closed first, even if the new one then fails, so after an error the
    // object is closed.
    Fecha();
    if (banco.trimmed().isEmpty())
        throw EBancoDeDados(QStringLiteral("Base de dados não informada."));
    std::string dpb(1, char(isc_dpb_version1));
    PoeDpb(dpb, isc_dpb_user_name, usuario.toUtf8().left(255));
    if (!senha.isEmpty())
        PoeDpb(dpb, isc_dpb_password, senha.toUtf8().left(255));
    // Makes the server exchange text in Windows-1252, the encoding that cp1252::Codifica and
    // Decodifica use throughout this code.
    PoeDpb(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("WIN1252"));
    dpb += char(isc_dpb_sql_dialect);
    dpb += char(1);
    dpb += char(kDialeto);
    const QByteArray caminho = banco.toLocal8Bit();
    ISC_STATUS_ARRAY st;
    isc_attach_database(st, short(caminho.size()), caminho.constData(), &m_handle, short(dpb.size()),
                        dpb.data());
    if (st[0] == 1 && st[1]) {
        // Keeps Aberta() from taking a failed attach for an open connection.
        m_handle = 0;
        Falha(st);
    }
    m_banco = banco;
    static quint64 s_sessoes = 0;
    // Each successful attach gets a new number, starting at 1, so two openings of the same file
    // can be told apart.
    m_sessao = ++s_sessoes;
}

void TConexao::Fecha()
{
    // The pending transaction goes first: its rollback needs the connection that is detached
    // below.
    m_transacao.reset();
    if (m_handle) {
        ISC_STATUS_ARRAY st;
        isc_detach_database(st, &m_handle);
        // Cleared before the check, so the object counts as closed even when the detach reports an
        // error.
        m_handle = 0;
        Confere(st);
    }
}

void TConexao::IniciaTransacao()
{
    if (EmTransacao())
        throw EBancoDeDados(QStringLiteral("Já existe uma transação aberta."));
    m_transacao = std::make_unique<TTransacao>(*this);
}

void TConexao::Confirma()
{
    if (!EmTransacao())
        throw EBancoDeDados(QStringLiteral("Nenhuma transação aberta."));
    // Taken out of the member first, so the connection is free for a new transaction whether or
    // not the commit succeeds. After a failed commit the rollback comes from the destructor of
    // 't'.
    auto t = std::move(m_transacao);
    t->Confirma();
}

void TConexao::Desfaz()
{
    // With no transaction this does nothing, unlike Confirma, which raises; it can be called
    // freely while handling an error.
    if (!m_transacao)
        return;
    auto t = std::move(m_transacao);
    t->Desfaz();
}

bool TConexao::EmTransacao() const { return m_transacao && m_transacao->Ativa(); }

QStringList TConexao::DivideScript(const QString& script)
{
    QStringList r;
    QString atual;
    const int n = int(script.size());
    for (int i = 0; i < n;) {
        const TPedacoSql p = PedacoSql(script, i);
        if (p.tipo == TTrecho::Comentario) {
            // A line comment keeps its line break; a block comment goes whole.
            if (script[i] == u'-')
                atual += u'\n';
        } else if (p.tipo == TTrecho::Outro && script[i] == u';') {
            if (!atual.trimmed().isEmpty())
                r << atual.trimmed();
            atual.clear();
        } else {
            atual += QStringView(script).mid(i, p.fim - i);
        }
        i = p.fim;
    }
    if (!atual.trimmed().isEmpty())
        r << atual.trimmed();
    return r;
}

void TConexao::ExecutaScript(const QString& script)
{
    // DDL must be committed before data statements can use the new tables.
    for (const QString& cmd : DivideScript(script)) {
        // One transaction per command, so a failure halfway leaves the earlier commands in the
        // database. A command with a ":NAME" outside quotes raises, because no parameter values
        // are given here.
        TTransacao t(*this);
        TConsulta q(*this, cmd, &t);
        q.Executa();
        t.Confirma();
    }
}

void TConexao::CriaBanco(const QString& banco, const QString& usuario, const QString& senha)
{
    // Quotes inside a value are doubled so they do not end the SQL text early: O'Brien is written
    // 'O''Brien'.
    auto aspas = [](QString s) { return u'\'' + s.replace(u'\'', QStringLiteral("''")) + u'\''; };
    QString sql = QStringLiteral("CREATE DATABASE ") + aspas(banco) + QStringLiteral(" USER ") + aspas(usuario);
    if (!senha.isEmpty())
        sql += QStringLiteral(" PASSWORD ") + aspas(senha);
    sql += QStringLiteral(" PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252");
    const QByteArray texto = sql.toLocal8Bit();
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // There is no database to connect to yet, so both handles are empty on entry. The server
    // returns a connection to the new database in 'db', which is detached below; callers open it
    // through Abre.
    isc_dsql_execute_immediate(st, &db, &tr, 0, texto.constData(), kDialeto, nullptr);
    Confere(st);
    isc_detach_database(st, &db);
    Confere(st);
}

// ------------------------------------------------------------- fields

qint64 TCampo::ComoInteiro() const
{
    // NULL reads as 0, as it does in ComoDouble and ComoDataHora; use Nulo() where the difference
    // matters.
    if (Nulo())
        return 0;
    switch (m_valor.typeId()) {
    case QMetaType::Double:
        // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives
        // -3.
        return qint64(std::llround(m_valor.toDouble()));
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = m_valor.toString().trimmed().toLongLong(&ok);
        // Blanks around the number are accepted, but an empty text or "12a" raises instead of
        // giving 0.
        if (!ok)
            throw EBancoDeDados(QStringLiteral("O valor \"%1\" do campo %2 não é um número inteiro.")
                                    .arg(m_valor.toString(), m_nome));
        return n;
    }
    default:
        return m_valor.toLongLong();
    }
}

double TCampo::ComoDouble() const
{
    if (Nulo())
        return 0.0;
    if (m_valor.typeId() == QMetaType::QDateTime)
        return ComoDataHora();
    if (m_valor.typeId() == QMetaType::QString) {
        bool ok = false;
        // A decimal comma is accepted, so "12,5" gives 12.5. Thousands separators are not:
        // "1.234,5" becomes "1.234.5" and raises.
        const double d = QString(m_valor.toString()).replace(u',', u'.').trimmed().toDouble(&ok);
        if (!ok)
            throw EBancoDeDados(QStringLiteral("O valor \"%1\" do campo %2 não é um número.")
                                    .arg(m_valor.toString(), m_nome));
        return d;
    }
    return m_valor.toDouble();
}

QString TCampo::ComoTexto() const
{
    if (Nulo())
        return QString();
    switch (m_valor.typeId()) {
    case QMetaType::QByteArray:
        return cp1252::Decodifica(m_valor.toByteArray());
    case QMetaType::QDateTime:
        return m_valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return m_valor.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        return m_valor.toString();
    }
}

QByteArray TCampo::ComoBytes() const
{
    if (Nulo())
        return QByteArray();
    if (m_valor.typeId() == QMetaType::QByteArray)
        return m_valor.toByteArray();
    // Other types are converted through their text form, so a number gives its digits and not its
    // binary content.
    return cp1252::Codifica(ComoTexto());
}

TDateTime TCampo::ComoDataHora() const
{
    if (Nulo())
        return 0.0;
    switch (m_valor.typeId()) {
    case QMetaType::QDateTime:
        return datahora::DeQDateTime(m_valor.toDateTime());
    case QMetaType::QTime:
        // A time alone is a fraction of a day: 06:00 is 21600000 of 86400000 milliseconds, or
        // 0.25.
        return m_valor.toTime().msecsSinceStartOfDay() / 86400000.0;
    case QMetaType::QString: {
        TDateTime v = 0;
        if (!datahora::LeDataHora(m_valor.toString(), v))
            throw EBancoDeDados(QStringLiteral("O valor \"%1\" do campo %2 não é uma data.")
                                    .arg(m_valor.toString(), m_nome));
        return v;
    }
    default:
        return m_valor.toDouble();
    }
}

// ------------------------------------------------------------ statements

TConsulta::TConsulta(TConexao& conexao, const QString& sql, TTransacao* transacao)
    : m_conexao(conexao), m_transacao(transacao), m_sql(sql)
{
    // The text is translated once; the same object can then run again with other parameter values.
    TraduzParametros(sql, m_sqlPosicional, m_nomesPorPosicao);
}

TConsulta::~TConsulta() = default;

TParametro& TConsulta::Param(const QString& nome)
{
    // The name may be given with or without its colon.
    const QString chave = MaiusculasAZ(nome.startsWith(u':') ? nome.mid(1) : nome);
    if (!m_nomesPorPosicao.contains(chave))
        throw EBancoDeDados(QStringLiteral("Parâmetro %1 não existe no comando.").arg(nome));
    // The entry is made on first request and shared by all places where the name occurs. It keeps
    // its value between runs.
    return m_params[chave];
}

QStringList TConsulta::Parametros() const
{
    QStringList r;
    for (const auto& n : m_nomesPorPosicao)
        if (!r.contains(n))
            r << n;
    return r;
}

void TConsulta::Abre() { Roda(); }

int TConsulta::Executa() { return Roda(); }

int TConsulta::Roda()
{
    if (!m_conexao.Aberta())
        throw EBancoDeDados(QStringLiteral("A conexão com a base de dados não está aberta."));
    // The transaction given to the constructor comes first, then the one open on the connection.
    // In both cases its owner decides about the commit. Only a statement with neither runs in a
    // private transaction that is committed here.
    TTransacao* tr = m_transacao;
    if (!tr)
        tr = m_conexao.EmTransacao() ? m_conexao.TransacaoAtual() : nullptr;
    if (tr)
        return RodaEm(*tr);
    // A read on its own goes in a read-only transaction: the engine marks
    // it committed from the start, so its commit writes nothing and waits
    // for no disk. A select that writes after all (a procedure) goes again
    // in a transaction that may write.
    const QString inicio = m_sqlPosicional.trimmed();
    // Only a text that begins with SELECT is tried read-only. One that begins with WITH or with a
    // comment goes straight to the writing transaction below.
    if (inicio.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) {
        try {
            TTransacao propria(m_conexao, true);
            const int r = RodaEm(propria);
            propria.Confirma();
            return r;
        } catch (const EBancoDeDados& e) {
            // By now the read-only transaction has been rolled back on leaving the try block.
            // Running again is harmless because the failed attempt stored nothing and RodaEm
            // empties its results first.
            if (e.Codigo() != isc_read_only_trans)
                throw;
        }
    }
    TTransacao propria(m_conexao);
    const int r = RodaEm(propria);
    propria.Confirma();
    return r;
}

int TConsulta::RodaEm(TTransacao& transacao)
{
    // Results of an earlier run are dropped before anything can fail, so after an error no old
    // rows can be mistaken for new ones.
    m_linhas.clear();
    m_colunas.clear();
    m_linha = 0;
    TTransacao* tr = &transacao;
    auto* dbh = static_cast<isc_db_handle*>(m_conexao.Handle());
    auto* trh = static_cast<isc_tr_handle*>(tr->Handle());

    TComando cmd(dbh);
    ISC_STATUS_ARRAY st;
    // Room for 20 columns spares most statements a second describe. With 25 columns the prepare
    // reports the number needed, and the descriptor is enlarged and filled again below.
    TDescritor saida(20);
    const QByteArray texto = cp1252::Codifica(m_sqlPosicional);
    isc_dsql_prepare(st, trh, cmd.h(), 0, texto.constData(), kDialeto, saida.da());
    Confere(st);
    if (saida.da()->sqld > saida.da()->sqln) {
        const int n = saida.da()->sqld;
        saida.Aloca(n);
        isc_dsql_describe(st, cmd.h(), kDialeto, saida.da());
        Confere(st);
    }
    saida.PreparaBuffers();

    TDescritor entrada(std::max(1, int(m_nomesPorPosicao.size())));
    isc_dsql_describe_bind(st, cmd.h(), kDialeto, entrada.da());
    Confere(st);
    if (entrada.da()->sqld > entrada.da()->sqln) {
        const int n = entrada.da()->sqld;
        entrada.Aloca(n);
        isc_dsql_describe_bind(st, cmd.h(), kDialeto, entrada.da());
        Confere(st);
    }
    const int nEntrada = entrada.da()->sqld;
    // The names found by TraduzParametros are matched to the server's markers by position, so a
    // different count would put values into the wrong places. A question mark written directly in
    // the SQL also ends up here.
    if (nEntrada != m_nomesPorPosicao.size())
        throw EBancoDeDados(QStringLiteral("Parâmetros do comando não conferem."));
    entrada.Redimensiona(nEntrada);
    for (int i = 0; i < nEntrada; ++i) {
        const QString& nome = m_nomesPorPosicao[i];
        const auto it = m_params.find(nome);
        // A parameter never asked for through Param has no entry. One asked for but left unset is
        // caught in PoeParametro.
        if (it == m_params.end())
            throw EBancoDeDados(QStringLiteral("Parâmetro %1 sem valor.").arg(nome));
        PoeParametro(entrada.da()->sqlvar[i], entrada.Buffer(i), entrada.Ind(i), it->second, nome, dbh, trh);
    }
    XSQLDA* in = nEntrada > 0 ? entrada.da() : nullptr;

    const int tipo = TipoComando(cmd.h());
    for (int i = 0; i < saida.da()->sqld; ++i) {
        const XSQLVAR& v = saida.da()->sqlvar[i];
        // The alias is the name given with "as", or the column's own name without one. Campo finds
        // columns by it.
        m_colunas << cp1252::Decodifica(QByteArray(v.aliasname, v.aliasname_length));
    }
    int afetadas = 0;
    // Each fetch overwrites the same buffers, so the row is copied out at once. Blob contents are
    // read here too, while the transaction is still active.
    auto guardaLinha = [&]() {
        std::vector<QVariant> linha;
        linha.reserve(saida.da()->sqld);
        for (int i = 0; i < saida.da()->sqld; ++i)
            linha.push_back(LeValor(saida.da()->sqlvar[i], dbh, trh));
        m_linhas.push_back(std::move(linha));
    };
    if (tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd) {
        isc_dsql_execute(st, trh, cmd.h(), kDialeto, in);
        Confere(st);
        for (;;) {
            const ISC_STATUS r = isc_dsql_fetch(st, cmd.h(), kDialeto, saida.da());
            // 100 is the library's code for the end of the rows and not an error, so it is tested
            // before the status.
            if (r == 100)
                break;
            Confere(st);
            if (r != 0)
                Falha(st);
            guardaLinha();
        }
    } else if (saida.da()->sqld > 0) {
        // INSERT/UPDATE ... RETURNING: one row back.
        isc_dsql_execute2(st, trh, cmd.h(), kDialeto, in, saida.da());
        Confere(st);
        afetadas = LinhasAfetadas(cmd.h());
        // UPDATE ... RETURNING that matched nothing answers NULLs: no row.
        const bool procedimento = m_sqlPosicional.trimmed().startsWith(QStringLiteral("EXECUTE"), Qt::CaseInsensitive);
        // An EXECUTE PROCEDURE may change no row and still return values, so its row is kept
        // whatever the count.
        if (afetadas > 0 || procedimento)
            guardaLinha();
    } else {
        isc_dsql_execute(st, trh, cmd.h(), kDialeto, in);
        Confere(st);
        afetadas = LinhasAfetadas(cmd.h());
    }
    // A select returns 0 here; its rows are counted from the stored results.
    return afetadas;
}

bool TConsulta::TemCampo(const QString& nome) const
{
    for (const auto& c : m_colunas)
        if (c.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TCampo TConsulta::Campo(const QString& nome) const
{
    // The first match wins. When a join returns two columns of the same name, the second can be
    // reached only by its index.
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(nome, Qt::CaseInsensitive) == 0)
            return Campo(i);
    throw EBancoDeDados(QStringLiteral("Campo %1 não encontrado.").arg(nome));
}

TCampo TConsulta::Campo(int indice) const
{
    // Checked before the index, so an empty result raises here for any column.
    if (Eof())
        throw EBancoDeDados(QStringLiteral("Não há registro corrente."));
    if (indice < 0 || indice >= m_colunas.size())
        throw EBancoDeDados(QStringLiteral("Campo %1 não encontrado.").arg(indice));
    return TCampo(m_colunas[indice], m_linhas[m_linha][indice]);
}

// ----------------------------------------------------------- memory rows

TLinhaMemoria TLinhaMemoria::DaConsulta(const TConsulta& q)
{
    // Copies the current row so that it can outlive the query or its next run. A query that stands
    // past its last row raises in Campo.
    std::vector<QVariant> v;
    for (int i = 0; i < q.Colunas().size(); ++i)
        v.push_back(q.Campo(i).Valor());
    return TLinhaMemoria(q.Colunas(), std::move(v));
}

bool TLinhaMemoria::TemCampo(const QString& nome) const
{
    for (const auto& c : m_colunas)
        if (c.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TCampo TLinhaMemoria::Campo(const QString& nome) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(nome, Qt::CaseInsensitive) == 0)
            return TCampo(m_colunas[i], m_valores[i]);
    throw EBancoDeDados(QStringLiteral("Campo %1 não encontrado.").arg(nome));
}

void TLinhaMemoria::Ajusta(const QString& nome, const QVariant& valor)
{
    // Replaces the value of an existing column, matched without regard to case, and keeps the
    // column's name as it was. An unknown name is added at the end of both lists, which have to
    // stay the same length because Campo uses one index for the two.
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(nome, Qt::CaseInsensitive) == 0) {
            m_valores[i] = valor;
            return;
        }
    m_colunas << nome;
    m_valores.push_back(valor);
}

} // namespace db
