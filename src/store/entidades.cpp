/*
 * Checks values against what the database can hold before they are written, and runs the one-row
 * statements that take an identifier. Text passes two tests, code page first and column width
 * second, the width coming from a catalogue cached for the current attachment. A value that fails
 * is raised as db::EBancoDeDados with a message naming its field. The catalogue query and the
 * statements by identifier use the shared connection of pDataModule, which must be open by then.
 */
#include "store/entidades.h"

#include "platform/cp1252.h"
#include "store/datamodule.h"

#include <ibase.h>

#include <QHash>

#include <cmath>

namespace entidades {

namespace {
    // 01/01/0001 and 01/01/10000 as days since 30/12/1899.
    constexpr double kPrimeiroDia = -693593.0;
    constexpr double kAlemDoUltimoDia = 2958466.0;
} // namespace

// Compares code units with the space, so a no-break space (U+00A0) stays. For "  Ana " followed by
// a line feed, ini stops at 2 and fim at 5, leaving "Ana"; a text of blanks alone ends with ini
// equal to fim and gives an empty text.
QString Apara(const QString& texto)
{
    qsizetype ini = 0;
    qsizetype fim = texto.size();
    while (ini < fim && texto[ini].unicode() <= u' ')
        ++ini;
    while (fim > ini && texto[fim - 1].unicode() <= u' ')
        --fim;
    return texto.mid(ini, fim - ini);
}

int LarguraDaColuna(const QString& tabela, const QString& coluna)
{
    struct TCatalogo {
        quint64 sessao = 0;
        QHash<QString, int> larguras; // "TABELA.COLUNA"
    };
    static TCatalogo catalogo;
    db::TConexao& c = pDataModule->pSQLConnection;
    // Each Abre gives the connection a new session number, so widths read from another database
    // file are not reused. An empty map is read again too, since it can answer for no column.
    if (catalogo.sessao != c.Sessao() || catalogo.larguras.isEmpty()) {
        catalogo.larguras.clear();
        // 14 CHAR, 37 VARCHAR: their length in characters; every other
        // column (numbers, dates, blobs) has no width to check.
        db::TConsulta q(c, QStringLiteral(
                               "SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELA, TRIM(RF.RDB$FIELD_NAME) AS COLUNA, "
                               "F.RDB$FIELD_TYPE AS TIPO, COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) AS "
                               "LARGURA FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                               "RF.RDB$FIELD_SOURCE WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0"));
        q.Abre();
        for (; !q.Eof(); q.Proximo()) {
            const qint64 tipo = q.Campo(QStringLiteral("TIPO")).ComoInteiro();
            // Columns without a width are stored as -1 rather than left out, so the look-up below
            // can tell them from columns that do not exist.
            catalogo.larguras.insert(q.Campo(QStringLiteral("TABELA")).ComoTexto() + u'.' +
                                         q.Campo(QStringLiteral("COLUNA")).ComoTexto(),
                                     tipo == 14 || tipo == 37 ? int(q.Campo(QStringLiteral("LARGURA")).ComoInteiro())
                                                              : -1);
        }
        // Set only after the rows are in: a query that raises leaves the catalogue to be read
        // again on the next call.
        catalogo.sessao = c.Sessao();
    }
    // Firebird keeps unquoted names in upper case, so "paciente" and "Nome" are looked up as
    // "PACIENTE.NOME".
    const auto it = catalogo.larguras.constFind(tabela.toUpper() + u'.' + coluna.toUpper());
    if (it == catalogo.larguras.cend())
        throw db::EBancoDeDados(
            QStringLiteral("A coluna %1 da tabela %2 não existe na base de dados; atualize a base de dados com o "
                           "PressoriaUpdate.")
                .arg(coluna, tabela));
    return *it;
}

void ConfereTextos(const QString& tabela, std::initializer_list<TTexto> textos, const QString& deQuem)
{
    for (const TTexto& t : textos) {
        for (qsizetype i = 0; i < t.valor.size(); ++i) {
            if (cp1252::Representavel(t.valor[i]))
                continue;
            // A character beyond U+FFFF takes two code units, and quoting the first alone would
            // show half a character. U+1F600, stored as D83D DE00, is seen as one code and quoted
            // with both units; a surrogate without its partner keeps its own code.
            const bool par = t.valor[i].isHighSurrogate() && i + 1 < t.valor.size() && t.valor[i + 1].isLowSurrogate();
            const char32_t codigo = par ? QChar::surrogateToUcs4(t.valor[i], t.valor[i + 1]) : t.valor[i].unicode();
            // A direction control, a zero-width character or a line
            // separator quoted would turn the sentence around, vanish or
            // break it: named by its code, as a control character is.
            const QChar::Category categoria = QChar::category(codigo);
            if (categoria == QChar::Other_Format || categoria == QChar::Separator_Line
                || categoria == QChar::Separator_Paragraph)
                throw db::EBancoDeDados(
                    QStringLiteral("O campo \"%1\" %2 contém um caractere invisível (código %3), que a base de dados "
                                   "não aceita.")
                        .arg(QString::fromUtf8(t.campo), deQuem)
                        .arg(uint(codigo)));
            throw db::EBancoDeDados(
                QStringLiteral("O campo \"%1\" %2 contém o caractere \"%3\", que a base de dados não aceita.")
                    .arg(QString::fromUtf8(t.campo), deQuem, t.valor.mid(i, par ? 2 : 1)));
        }
        // Reached only when every character is in the code page, so size() counts characters just
        // as the column does. With a width of 40, a text of 40 passes and one of 41 is refused; -1
        // skips the test.
        const int largura = LarguraDaColuna(tabela, QLatin1String(t.coluna));
        if (largura >= 0 && t.valor.size() > largura)
            throw db::EBancoDeDados(
                QStringLiteral("O campo \"%1\" %2 aceita no máximo %3 caracteres; foram informados %4.")
                    .arg(QString::fromUtf8(t.campo), deQuem)
                    .arg(largura)
                    .arg(t.valor.size()));
    }
}

void ConfereDataHora(TDateTime valor, const char* campo, const QString& deQuem)
{
    // NaN answers false to both comparisons and would pass without isfinite. The upper bound is
    // exclusive, so that the last day is accepted up to its final moment: 2958465.999 passes,
    // 2958466.0 does not.
    if (!std::isfinite(valor) || valor < kPrimeiroDia || valor >= kAlemDoUltimoDia)
        throw db::EBancoDeDados(
            QStringLiteral("O campo \"%1\" %2 tem uma data fora do intervalo aceito (01/01/0001 a 31/12/9999).")
                .arg(QString::fromUtf8(campo), deQuem));
}

bool ValorNaoCabe(const db::EBancoDeDados& erro)
{
    // A parameter is checked against the column when the statement runs: the
    // server reports it as a dynamic SQL error of class -303.
    return erro.Codigo() == isc_arith_except || erro.Codigo() == isc_string_truncation
        || (erro.Codigo() == isc_dsql_error && erro.SqlCode() == -303);
}

void ConfereLinhaAtualizada(int linhas, const QString& oQue)
{
    if (linhas < 1)
        throw db::EBancoDeDados(
            QStringLiteral("%1 não existe mais na base de dados; a alteração não foi gravada.").arg(oQue));
}

bool LeLinhaPorID(const QString& sql, int id, const std::function<void(const db::TRegistro&)>& le)
{
    db::TConsulta q(pDataModule->pSQLConnection, sql);
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Abre();
    if (q.Eof())
        return false;
    // The row handed over is the query itself, which ends with this method, so 'le' must copy what
    // it needs and keep no reference.
    le(q);
    return true;
}

// An identifier that matches no row gives 0 and no error; ConfereLinhaAtualizada turns such a
// count into one.
int ExecutaPorID(const QString& sql, int id)
{
    db::TConsulta q(pDataModule->pSQLConnection, sql);
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    return q.Executa();
}

} // namespace entidades
