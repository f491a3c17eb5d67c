/*
 * Queries the INTERVALOS table afresh on every call, to list the descriptions or to translate
 * between minutes and description; nothing is cached.
 */
#include "store/intervalos.h"

#include "store/entidades.h"

using db::TConsulta;

QStringList PegaListaIntervalos(db::TConexao& conexao)
{
    QStringList lista;
    TConsulta q(conexao, QStringLiteral("SELECT * FROM INTERVALOS"));
    q.Abre();
    for (; !q.Eof(); q.Proximo())
        lista << q.Campo(QStringLiteral("DESCRICAO")).ComoTexto();
    return lista;
}

QString PegaDescricaoIntervalo(db::TConexao& conexao, int minutos)
{
    TConsulta q(conexao, QStringLiteral("SELECT * FROM INTERVALOS WHERE MINUTOS=:MINUTOS"));
    q.Param(QStringLiteral("MINUTOS")).AjustaInteiro(minutos);
    q.Abre();
    // If several rows share the minutes, the first one delivered wins, and the statement sets no
    // order.
    return q.Eof() ? QString() : q.Campo(QStringLiteral("DESCRICAO")).ComoTexto();
}

int PegaMinutosIntervalo(db::TConexao& conexao, const QString& descricao)
{
    TConsulta q(conexao, QStringLiteral("SELECT * FROM INTERVALOS WHERE DESCRICAO=:DESCRICAO"));
    q.Param(QStringLiteral("DESCRICAO")).AjustaTexto(descricao);
    try {
        q.Abre();
    } catch (const db::EBancoDeDados& e) {
        // A description too large for the database matches no row, so it answers -1 like one not
        // found; other errors pass on.
        if (!entidades::ValorNaoCabe(e))
            throw;
        return -1;
    }
    return q.Eof() ? -1 : int(q.Campo(QStringLiteral("MINUTOS")).ComoInteiro());
}
