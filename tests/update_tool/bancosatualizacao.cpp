/*
 * Builds Firebird database files from SQL scripts and reads them back as text or single values, so
 * that tests can compare databases by comparing strings. Cria runs the schema script before the
 * data script, which needs the tables, over a connection of its own that it closes; the caller
 * then opens the file itself. Catalogo, Formatos and Valor query a connection that must already be
 * open. The first two read the server's RDB$ tables, so they show what the database really holds.
 */
#include "bancosatualizacao.h"

#include "store/criabanco.h"

namespace bancos {

void Cria(const QString& caminho, TOrigem origem)
{
    const QString db = QStringLiteral(PRESSORIA_RECURSOS "/db/");
    QStringList scripts;
    switch (origem) {
    case TOrigem::Atual:
        scripts = {db + QStringLiteral("schema.sql"), db + QStringLiteral("dados.sql")};
        break;
    case TOrigem::Anterior:
        scripts = {db + QStringLiteral("legado/anterior.sql"), db + QStringLiteral("legado/anterior_dados.sql")};
        break;
    // This case pairs an older schema with the same dados.sql that Atual loads, so a row added to
    // that file has to fit both schemas.
    case TOrigem::AntesPasso39:
        scripts = {db + QStringLiteral("legado/antes_passo39.sql"), db + QStringLiteral("dados.sql")};
        break;
    }
    db::TConexao::CriaBanco(caminho);
    db::TConexao c;
    c.Abre(caminho);
    for (const QString& s : scripts)
        ExecutaArquivoScript(c, s);
    c.Fecha();
}

QStringList Catalogo(db::TConexao& conexao)
{
    QStringList linhas;
    // One NULL operand turns a whole SQL concatenation into NULL, hence the COALESCE around
    // optional attributes. The column's own NULL flag is taken before its domain's.
    db::TConsulta colunas(conexao, QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ' tipo=' || F.RDB$FIELD_TYPE || "
        "' tam=' || F.RDB$FIELD_LENGTH || ' car=' || COALESCE(F.RDB$CHARACTER_LENGTH, '-') || "
        "' esc=' || COALESCE(F.RDB$FIELD_SCALE, 0) || ' sub=' || COALESCE(F.RDB$FIELD_SUB_TYPE, 0) || "
        "' cs=' || COALESCE(F.RDB$CHARACTER_SET_ID, '-') || "
        "' nulo=' || IIF(COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) = 1, 'nao', 'sim') || "
        "' padrao=' || IIF(RF.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NULL, 'nao', 'sim') AS L "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
    colunas.Abre();
    for (; !colunas.Eof(); colunas.Proximo())
        linhas << colunas.Campo(0).ComoTexto();
    db::TConsulta chaves(conexao, QStringLiteral(
        "SELECT TRIM(C.RDB$RELATION_NAME) || ' chave ' || TRIM(C.RDB$CONSTRAINT_NAME) || ' (' || "
        "TRIM(S.RDB$FIELD_NAME) || ')' AS L FROM RDB$RELATION_CONSTRAINTS C "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
        "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
    chaves.Abre();
    for (; !chaves.Eof(); chaves.Proximo())
        linhas << chaves.Campo(0).ComoTexto();
    // The patients' own indexes (not those of their keys): columns or
    // expression, direction, uniqueness.
    db::TConsulta indices(conexao, QStringLiteral(
        "SELECT 'PACIENTES indice ' || TRIM(I.RDB$INDEX_NAME) || ' tipo=' || COALESCE(I.RDB$INDEX_TYPE, 0) || "
        "' unico=' || COALESCE(I.RDB$UNIQUE_FLAG, 0) || ' ' || COALESCE(CAST(I.RDB$EXPRESSION_SOURCE AS VARCHAR(200)), "
        "(SELECT LIST(F, ',') FROM (SELECT TRIM(S.RDB$FIELD_NAME) AS F FROM RDB$INDEX_SEGMENTS S "
        "WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME ORDER BY S.RDB$FIELD_POSITION))) AS L "
        "FROM RDB$INDICES I WHERE I.RDB$RELATION_NAME = 'PACIENTES' AND NOT EXISTS "
        "(SELECT 1 FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)"));
    indices.Abre();
    for (; !indices.Eof(); indices.Proximo())
        linhas << indices.Campo(0).ComoTexto();
    // None of the queries orders its lines, so sorting makes two catalogues comparable whatever
    // order the server returned.
    linhas.sort();
    return linhas;
}

int Formatos(db::TConexao& conexao, const QString& tabela)
{
    // COUNT gives one row even when nothing matches, so the field is read without a test for an
    // empty result.
    db::TConsulta q(conexao, QStringLiteral(
        "SELECT COUNT(*) FROM RDB$FORMATS F JOIN RDB$RELATIONS R ON R.RDB$RELATION_ID = F.RDB$RELATION_ID "
        "WHERE R.RDB$RELATION_NAME = :TABELA"));
    // The name is compared as the catalogue stores it: upper case for a table created without
    // quotes.
    q.Param(QStringLiteral("TABELA")).AjustaTexto(tabela);
    q.Abre();
    return int(q.Campo(0).ComoInteiro());
}

QVariant Valor(db::TConexao& conexao, const QString& sql)
{
    db::TConsulta q(conexao, sql);
    q.Abre();
    // An empty result gives an invalid QVariant, which reads as "" or 0 in the callers' toString()
    // and toInt().
    return q.Vazia() ? QVariant() : q.Campo(0).Valor();
}

// Adjacent literals are joined when compiling, so PRESSORIA_RECURSOS must be defined as a string
// literal.
QString PastaFrasesEnviada() { return QStringLiteral(PRESSORIA_RECURSOS "/Frases/"); }

} // namespace bancos
