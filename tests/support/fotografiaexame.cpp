#include "fotografiaexame.h"

#include "store/db/banco.h"

#include <QSet>
#include <QStringList>

namespace {
void Acrescenta(db::TConexao& conexao, TFotografiaExame& f, const QString& tabela, const QString& coluna, int id,
                const QString& ordem = QStringLiteral("ID"), const QString& semColuna = {})
{
    // Fixed texts: the table and column names are the test's own.
    db::TConsulta q(conexao,
                    QStringLiteral("SELECT * FROM %1 WHERE %2 = :ID ORDER BY %3").arg(tabela, coluna, ordem));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Abre();
    const QStringList colunas = q.Colunas();
    for (int linha = 0; !q.Eof(); q.Proximo(), ++linha)
        for (int i = 0; i < colunas.size(); ++i) {
            if (colunas.at(i) == semColuna)
                continue;
            const db::TCampo c = q.Campo(i);
            const QString valor = c.Nulo()                                      ? QStringLiteral("<nulo>")
                                  : c.Valor().typeId() == QMetaType::QByteArray ? QString::fromLatin1(c.ComoBytes().toHex())
                                                                                : c.ComoTexto();
            f.insert(QStringLiteral("%1[%2].%3").arg(tabela).arg(linha).arg(colunas.at(i)), valor);
        }
}
} // namespace

TFotografiaExame FotografaExame(db::TConexao& conexao, int idExame)
{
    TFotografiaExame f;
    for (const char* tabela : {"EXAMES", "EXAMESITB", "EXAMESAFR"})
        Acrescenta(conexao, f, QLatin1String(tabela), QStringLiteral("ID"), idExame);
    for (const char* tabela : {"MEDIDAS", "ESTATISTICAS"})
        Acrescenta(conexao, f, QLatin1String(tabela), QStringLiteral("IDEXAME"), idExame);
    // Every recomputation rebuilds the hourly means, and a save stores
    // them again under new identifiers: their days and values are what
    // must stay.
    Acrescenta(conexao, f, QStringLiteral("MEDIAHORARIA"), QStringLiteral("IDEXAME"), idExame, QStringLiteral("DIA"),
               QStringLiteral("ID"));
    return f;
}

QString DiferencasExame(const TFotografiaExame& antes, const TFotografiaExame& depois)
{
    QSet<QString> chaves(antes.keyBegin(), antes.keyEnd());
    for (auto it = depois.keyBegin(); it != depois.keyEnd(); ++it)
        chaves.insert(*it);
    QStringList r;
    QStringList ordenadas(chaves.cbegin(), chaves.cend());
    ordenadas.sort();
    for (const QString& c : ordenadas)
        if (antes.value(c, QStringLiteral("<ausente>")) != depois.value(c, QStringLiteral("<ausente>")))
            r << QStringLiteral("%1: %2 -> %3")
                     .arg(c, antes.value(c, QStringLiteral("<ausente>")), depois.value(c, QStringLiteral("<ausente>")));
    return r.join(u'\n');
}
