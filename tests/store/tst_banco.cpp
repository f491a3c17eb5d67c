/*
 * Runs the database layer against a database built anew for each test, to pin down how values,
 * transactions, errors and SQL text behave. A test typically writes rows to the single table T
 * through one query with named parameters, then reads them back through another on the same
 * connection. The parsing tests at the end only inspect parameter names or split statements, so
 * their SQL is not executed. Slots with a _data partner run once per row, with a fresh database
 * each time.
 */
#include "bancoteste.h"
#include "platform/cp1252.h"
#include "store/db/banco.h"

#include <QFile>
#include <QTest>

using namespace db;

class TstBanco : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void parametrosPorNome();
    void textoAcentuado_data();
    void textoAcentuado();
    void colunaNoneComBytesDaPagina();
    void blobBinario();
    void nulosENumeros();
    void returning();
    void transacaoDesfeita();
    void leituraSozinhaSoLe();
    void erroDoServidor();
    void bancoInexistente();
    void divideScript();
    void parametrosForaDeTextosEComentarios_data();
    void parametrosForaDeTextosEComentarios();
    void scriptDivididoForaDeTextosEComentarios_data();
    void scriptDivididoForaDeTextosEComentarios();

private:
    // Declared before the database built on it, so that automatic destruction also takes the
    // database down first.
    std::unique_ptr<TAmbienteTeste> m_amb;
    std::unique_ptr<TBancoTeste> m_banco;
};

void TstBanco::initTestCase() {}

// The environment must exist before the database, whose constructor takes it. Tests may insert
// fixed keys such as ID 1 because T starts empty each time.
void TstBanco::init()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    m_banco = std::make_unique<TBancoTeste>(*m_amb);
    // NOME's limit of 40 is what the overlong insert in erroDoServidor exceeds by one. VELHO has
    // no character set of its own, unlike the other text columns, which take the database's
    // default.
    m_banco->Conexao().ExecutaScript(QStringLiteral(
        "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), VALOR DOUBLE PRECISION, "
        "QUANDO TIMESTAMP, TEXTO BLOB SUB_TYPE 1, DADOS BLOB SUB_TYPE 0, VELHO VARCHAR(20) CHARACTER SET NONE);"));
}

// Reverse order of init: the database goes before the environment it was built on.
void TstBanco::cleanup()
{
    m_banco.reset();
    m_amb.reset();
}

// Names match in any letter case, and one value serves every occurrence of a name: :id is set once
// as ID, so VALOR becomes 7 * 2 = 14.
void TstBanco::parametrosPorNome()
{
    TConexao& c = m_banco->Conexao();
    TConsulta ins(c, QStringLiteral("INSERT INTO T (ID, NOME, VALOR) VALUES (:id, :Nome, :id * 2)"));
    ins.Param(QStringLiteral("ID")).AjustaInteiro(7);
    ins.Param(QStringLiteral("NOME")).AjustaTexto(QStringLiteral("sete"));
    QCOMPARE(ins.Executa(), 1);
    // The quoted ':nao' is plain text, not a parameter. The row still matches because 'sete'
    // differs from it, and Parametros lists FC alone, in upper case.
    TConsulta q(c, QStringLiteral("SELECT NOME, VALOR FROM T WHERE ID=:fc AND NOME <> ':nao'"));
    q.Param(QStringLiteral("FC")).AjustaInteiro(7);
    q.Abre();
    QCOMPARE(q.Quantidade(), 1);
    QCOMPARE(q.Campo(QStringLiteral("nome")).ComoTexto(), QStringLiteral("sete"));
    QCOMPARE(q.Campo(QStringLiteral("VALOR")).ComoDouble(), 14.0);
    QCOMPARE(q.Parametros(), QStringList{QStringLiteral("FC")});
    // An unset parameter is an error, never a silent NULL.
    TConsulta semValor(c, QStringLiteral("SELECT NOME FROM T WHERE ID=:ID"));
    QVERIFY_THROWS_EXCEPTION(EBancoDeDados, semValor.Abre());
    QVERIFY_THROWS_EXCEPTION(EBancoDeDados, semValor.Param(QStringLiteral("OUTRO")));
}

void TstBanco::textoAcentuado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("atencao") << QStringLiteral("Atenção");
    QTest::newRow("nao") << QStringLiteral("NÂO");
    // The euro sign is byte 0x80 in code page 1252 but absent from Latin-1, so this row tells the
    // two encodings apart.
    QTest::newRow("todos") << QStringLiteral("àáâãäçèéêëìíîïñòóôõöùúûüÿ€");
}

void TstBanco::textoAcentuado()
{
    QFETCH(QString, texto);
    TConexao& c = m_banco->Conexao();
    TConsulta ins(c, QStringLiteral("INSERT INTO T (ID, NOME, TEXTO) VALUES (1, :NOME, :TEXTO)"));
    ins.Param(QStringLiteral("NOME")).AjustaTexto(texto);
    // The line break is part of the check: the text blob must return CR and LF unchanged.
    ins.Param(QStringLiteral("TEXTO")).AjustaTexto(texto + QStringLiteral("\r\nsegunda linha"));
    ins.Executa();
    // Casting to OCTETS stops character conversion, so CRU shows the bytes as stored. Without it,
    // matching mistakes in writing and reading could cancel out.
    TConsulta q(c, QStringLiteral("SELECT NOME, TEXTO, CAST(NOME AS VARCHAR(40) CHARACTER SET OCTETS) AS CRU FROM T"));
    q.Abre();
    QCOMPARE(q.Campo(QStringLiteral("NOME")).ComoTexto(), texto);
    QCOMPARE(q.Campo(QStringLiteral("TEXTO")).ComoTexto(), texto + QStringLiteral("\r\nsegunda linha"));
    // Stored byte-exact as code page 1252.
    QCOMPARE(q.Campo(QStringLiteral("CRU")).ComoBytes(), cp1252::Codifica(texto));
}

// With character set NONE the server does no conversion, so the client alone decides how the bytes
// are written and read. Both directions must use code page 1252: ç is E7 and ã is E3.
void TstBanco::colunaNoneComBytesDaPagina()
{
    TConexao& c = m_banco->Conexao();
    TConsulta ins(c, QStringLiteral("INSERT INTO T (ID, VELHO) VALUES (1, :V)"));
    ins.Param(QStringLiteral("V")).AjustaTexto(QStringLiteral("Atenção"));
    ins.Executa();
    TConsulta q(c, QStringLiteral("SELECT VELHO, CAST(VELHO AS VARCHAR(20) CHARACTER SET OCTETS) AS CRU FROM T"));
    q.Abre();
    QCOMPARE(q.Campo(QStringLiteral("CRU")).ComoBytes(), QByteArray("Aten\xE7\xE3o"));
    QCOMPARE(q.Campo(QStringLiteral("VELHO")).ComoTexto(), QStringLiteral("Atenção"));
}

void TstBanco::blobBinario()
{
    // 3088 bytes hold the 256 byte values twelve times over plus 16 more, so zero bytes occur from
    // the first position on. Code that treated the blob as terminated text would cut it short.
    QByteArray dados(3088, '\0');
    for (int i = 0; i < dados.size(); ++i)
        dados[i] = char(i % 256);
    TConexao& c = m_banco->Conexao();
    TConsulta ins(c, QStringLiteral("INSERT INTO T (ID, DADOS) VALUES (1, :DADOS)"));
    ins.Param(QStringLiteral("DADOS")).AjustaBytes(dados);
    ins.Executa();
    TConsulta q(c, QStringLiteral("SELECT DADOS FROM T WHERE ID = 1"));
    q.Abre();
    QCOMPARE(q.Campo(QStringLiteral("DADOS")).ComoBytes(), dados);
}

void TstBanco::nulosENumeros()
{
    TConexao& c = m_banco->Conexao();
    const TDateTime quando = datahora::CodificaData(2026, 3, 1) + datahora::CodificaHora(7, 45, 30);
    TConsulta ins(c, QStringLiteral("INSERT INTO T (ID, NOME, VALOR, QUANDO, TEXTO) VALUES (1, :N, :V, :Q, :T)"));
    ins.Param(QStringLiteral("N")).AjustaNulo();
    ins.Param(QStringLiteral("V")).AjustaDouble(-12.375);
    ins.Param(QStringLiteral("Q")).AjustaDataHora(quando);
    ins.Param(QStringLiteral("T")).AjustaNulo();
    ins.Executa();
    TConsulta q(c, QStringLiteral("SELECT * FROM T"));
    q.Abre();
    QVERIFY(q.Campo(QStringLiteral("NOME")).Nulo());
    QVERIFY(q.Campo(QStringLiteral("TEXTO")).Nulo());
    // A null reads as empty text, so only Nulo can tell it from a stored empty string.
    QCOMPARE(q.Campo(QStringLiteral("NOME")).ComoTexto(), QString());
    QCOMPARE(q.Campo(QStringLiteral("VALOR")).ComoDouble(), -12.375);
    // Both sides are rounded because a fractional day count need not survive the trip through
    // TIMESTAMP to the last bit.
    QCOMPARE(datahora::Arredonda9(q.Campo(QStringLiteral("QUANDO")).ComoDataHora()), datahora::Arredonda9(quando));
    QVERIFY_THROWS_EXCEPTION(EBancoDeDados, q.Campo(QStringLiteral("INEXISTENTE")));
}

// Executa gives the number of affected rows and leaves the RETURNING values readable on the same
// query, with no Abre. An update that matches nothing gives 0 and an empty result, not an error.
void TstBanco::returning()
{
    TConexao& c = m_banco->Conexao();
    TConsulta ins(c, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (5, 'x') RETURNING ID, NOME"));
    QCOMPARE(ins.Executa(), 1);
    QCOMPARE(ins.Campo(QStringLiteral("ID")).ComoInteiro(), 5);
    TConsulta up(c, QStringLiteral("UPDATE T SET NOME = 'y' WHERE ID = :ID RETURNING NOME"));
    up.Param(QStringLiteral("ID")).AjustaInteiro(99);
    QCOMPARE(up.Executa(), 0);
    QVERIFY(up.Vazia());
}

// Desfaz both discards the insert and ends the transaction, so the count drops from 1 to 0.
void TstBanco::transacaoDesfeita()
{
    TConexao& c = m_banco->Conexao();
    c.IniciaTransacao();
    QVERIFY(c.EmTransacao());
    TConsulta ins(c, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    ins.Executa();
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM T")), 1); // seen inside the transaction
    c.Desfaz();
    QVERIFY(!c.EmTransacao());
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM T")), 0);
}

void TstBanco::leituraSozinhaSoLe()
{
    // A select on its own runs in a read-only transaction (whose end writes
    // nothing to the file); inside the connection's transaction it joins it.
    TConexao& c = m_banco->Conexao();
    // The statement looks up its own transaction, so the result describes the one the select
    // itself runs in: 1 for read-only, 0 for writable.
    const QString sql = QStringLiteral(
        "SELECT MON$READ_ONLY FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION");
    QCOMPARE(m_banco->Conta(sql), 1);
    c.IniciaTransacao();
    QCOMPARE(m_banco->Conta(sql), 0);
    c.Desfaz();
    // A select that writes (a procedure) still does, on its own.
    TConsulta(c, QStringLiteral("CREATE PROCEDURE GRAVA RETURNS (N INTEGER) AS BEGIN "
                                "INSERT INTO T (ID) VALUES (5); N = 1; SUSPEND; END"))
        .Executa();
    // Fetching from GRAVA performs its insert. The following count runs separately and still finds
    // ID 5, so the select's own transaction was committed.
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT N FROM GRAVA")), 1);
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID = 5")), 1);
}

void TstBanco::erroDoServidor()
{
    TConexao& c = m_banco->Conexao();
    TConsulta ins(c, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    ins.Executa();
    try {
        // Running the same query again repeats ID 1, which breaks the primary key.
        ins.Executa();
        QFAIL("chave duplicada aceita");
    } catch (const EBancoDeDados& e) {
        QVERIFY(e.ChaveDuplicada());
        QVERIFY2(e.Mensagem().contains(QStringLiteral("PRIMARY")) || e.Mensagem().contains(QStringLiteral("unique")),
                 qPrintable(e.Mensagem()));
    }
    // Building the query does not check column names with the server; the error comes from Abre.
    TConsulta ruim(c, QStringLiteral("SELECT NADA FROM T"));
    QVERIFY_THROWS_EXCEPTION(EBancoDeDados, ruim.Abre());
    TConsulta longo(c, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (2, :N)"));
    // 41 characters for a column of 40 must raise an error, not be cut silently.
    longo.Param(QStringLiteral("N")).AjustaTexto(QString(41, u'x'));
    QVERIFY_THROWS_EXCEPTION(EBancoDeDados, longo.Executa());
}

// A failed open leaves the connection closed and must not create the file.
void TstBanco::bancoInexistente()
{
    TConexao c;
    try {
        c.Abre(m_amb->Arquivo(QStringLiteral("nao/existe.gdb")));
        QFAIL("abriu um banco que não existe");
    } catch (const EBancoDeDados& e) {
        QVERIFY(!e.Mensagem().isEmpty());
    }
    QVERIFY(!c.Aberta());
    QVERIFY(!QFile::exists(m_amb->Arquivo(QStringLiteral("nao/existe.gdb"))));
}

void TstBanco::divideScript()
{
    // Of the six semicolons only the two that end statements divide; the others sit in comments or
    // quoted text. The second piece ends at its parenthesis, so the terminator is dropped.
    const QStringList r = TConexao::DivideScript(QStringLiteral(
        "-- comentário; não divide\nCREATE TABLE A (X VARCHAR(3) DEFAULT ';');\n/* ; */INSERT INTO A VALUES ('a;b');\n"));
    QCOMPARE(r.size(), 2);
    QVERIFY(r[1].endsWith(QStringLiteral("('a;b')")));
}

void TstBanco::parametrosForaDeTextosEComentarios_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("nomes");
    // A doubled quote does not close the text, so :X is still inside it.
    QTest::newRow("aspas com aspa dobrada") << "SELECT 'a'':X' FROM T WHERE ID = :A" << QStringList{"A"};
    QTest::newRow("aspas duplas") << "SELECT \":X\" FROM T WHERE ID = :b_1" << QStringList{"B_1"};
    QTest::newRow("comentario de linha") << "SELECT 1 -- :X\nFROM T WHERE ID = :A" << QStringList{"A"};
    QTest::newRow("comentario de bloco") << "SELECT /* :X */ 1 FROM T WHERE ID = :A" << QStringList{"A"};
    // Unclosed text or comment runs to the end of the statement without an error.
    QTest::newRow("aspas sem fim") << "SELECT :A, ':X" << QStringList{"A"};
    QTest::newRow("bloco sem fim") << "SELECT :A /* :X" << QStringList{"A"};
    // Repeated names are listed once, in order of first appearance.
    QTest::newRow("repetido") << "SELECT :A, :B, :a" << QStringList{"A", "B"};
    // A lone colon or one followed by a digit starts no parameter.
    QTest::newRow("dois-pontos sem nome") << "SELECT ':' || : || :1 FROM T" << QStringList{};
}

// The names are already known after construction, so the statements need not be valid for the
// server.
void TstBanco::parametrosForaDeTextosEComentarios()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, nomes);
    const TConsulta q(m_banco->Conexao(), sql);
    QCOMPARE(q.Parametros(), nomes);
}

void TstBanco::scriptDivididoForaDeTextosEComentarios_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("comandos");
    // The last statement counts even without a closing semicolon.
    QTest::newRow("aspa dobrada") << "INSERT INTO A VALUES ('x'';y'); SELECT 1"
                                  << QStringList{"INSERT INTO A VALUES ('x'';y')", "SELECT 1"};
    QTest::newRow("aspas duplas") << "SELECT \"a;b\" FROM A;" << QStringList{"SELECT \"a;b\" FROM A"};
    // A line comment goes but its line break stays, which keeps 1 and FROM apart.
    QTest::newRow("linha vira quebra") << "SELECT 1 -- ; fim\nFROM A" << QStringList{"SELECT 1 \nFROM A"};
    // The block comment leaves nothing in its place, and the empty statement between the two
    // semicolons is dropped.
    QTest::newRow("bloco some") << "SELECT /* ; */1;;" << QStringList{"SELECT 1"};
    QTest::newRow("aspas sem fim") << "SELECT 'a;b" << QStringList{"SELECT 'a;b"};
    QTest::newRow("so comentarios") << "-- a;\n/* b; */" << QStringList{};
}

void TstBanco::scriptDivididoForaDeTextosEComentarios()
{
    QFETCH(QString, script);
    QFETCH(QStringList, comandos);
    QCOMPARE(TConexao::DivideScript(script), comandos);
}

QTEST_GUILESS_MAIN(TstBanco)
#include "tst_banco.moc"
