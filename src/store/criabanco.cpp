/*
 * Creates a database file and fills it by running two SQL scripts from the resources folder over
 * one connection.
 */
#include "store/criabanco.h"

#include "store/db/banco.h"

#include <QFile>

void ExecutaArquivoScript(db::TConexao& conexao, const QString& arquivo)
{
    QFile f(arquivo);
    // An unreadable script throws before any of it runs, with the file named.
    if (!f.open(QIODevice::ReadOnly))
        throw db::EBancoDeDados(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivo));
    conexao.ExecutaScript(QString::fromUtf8(f.readAll()));
}

void CriaBancoPadrao(const QString& caminho, const QString& pastaRecursos)
{
    db::TConexao::CriaBanco(caminho);
    db::TConexao c;
    c.Abre(caminho);
    ExecutaArquivoScript(c, pastaRecursos + QStringLiteral("/db/schema.sql"));
    ExecutaArquivoScript(c, pastaRecursos + QStringLiteral("/db/dados.sql"));
    c.Fecha();
}
