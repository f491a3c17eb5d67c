/*
 * Flattens an exam's rows into a sorted map of texts and compares two such maps. FotografaExame
 * has Acrescenta read one table at a time, and each cell passes through Valor before it is stored.
 * DiferencasExame needs no database, so the first map can be kept while the exam is changed.
 */
#include "fotografiaexame.h"

#include "store/db/banco.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

namespace {
// A value as text that tells apart whatever a save could change: blobs in
// hex, date-times to the millisecond, reals to their last digit.
QString Valor(const QVariant& v)
{
    // Null gets a text of its own, so a change from null to an empty string shows up as a
    // difference.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<nulo>");
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits identify a double exactly: 0.1 becomes 0.10000000000000001, and
        // its nearest neighbour gets another text.
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return v.toString();
    }
}

void Acrescenta(db::TConexao& conexao, TFotografiaExame& f, const QString& tabela, const QString& coluna, int id)
{
    // Fixed texts: the table and column names are the test's own.
    db::TConsulta q(conexao, QStringLiteral("SELECT * FROM %1 WHERE %2 = :ID ORDER BY ID").arg(tabela, coluna));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Abre();
    const QStringList colunas = q.Colunas();
    // The index is the row's position, not its ID: with IDs 5, 6 and 7, deleting 6 moves 7 from
    // [2] to [1], and [2] is then reported as absent.
    for (int linha = 0; !q.Eof(); q.Proximo(), ++linha)
        for (int i = 0; i < colunas.size(); ++i)
            f.insert(QStringLiteral("%1[%2].%3").arg(tabela).arg(linha).arg(colunas.at(i)), Valor(q.Campo(i).Valor()));
}
} // namespace

TFotografiaExame FotografaExame(db::TConexao& conexao, int idExame)
{
    TFotografiaExame f;
    // A table without a row for this exam adds no keys.
    for (const char* tabela : {"EXAMES", "EXAMESITB", "EXAMESAFR"})
        Acrescenta(conexao, f, QLatin1String(tabela), QStringLiteral("ID"), idExame);
    for (const char* tabela : {"MEDIDAS", "ESTATISTICAS", "MEDIAHORARIA"})
        Acrescenta(conexao, f, QLatin1String(tabela), QStringLiteral("IDEXAME"), idExame);
    return f;
}

QString DiferencasExame(const TFotografiaExame& antes, const TFotografiaExame& depois)
{
    QSet<QString> chaves(antes.keyBegin(), antes.keyEnd());
    for (auto it = depois.keyBegin(); it != depois.keyEnd(); ++it)
        chaves.insert(*it);
    QStringList ordenadas(chaves.cbegin(), chaves.cend());
    // Sets have no stable order. Sorting is by text, so MEDIDAS[10] comes before MEDIDAS[2].
    ordenadas.sort();
    QStringList r;
    // Differs from the null marker, so a vanished row is not mistaken for a column set to null.
    const QString ausente = QStringLiteral("<ausente>");
    for (const QString& c : ordenadas)
        if (antes.value(c, ausente) != depois.value(c, ausente))
            r << QStringLiteral("%1: %2 -> %3").arg(c, antes.value(c, ausente), depois.value(c, ausente));
    return r.join(u'\n');
}
