#pragma once
// Every stored column of an exam and of its children, as text, to compare
// what the database holds before and after something that must not change
// it: one line per row, "TABLE: COLUMN=value; …", rows in identifier order.
#include "store/db/banco.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>

namespace linhasgravadas {

inline QString Valor(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<nulo>");
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return v.toString();
    }
}

inline QStringList Linhas(db::TConexao& conexao, const QString& tabela, const QString& chave, int id)
{
    db::TConsulta q(conexao, QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE ") + chave +
                                 QStringLiteral(" = :ID ORDER BY ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Abre();
    QStringList r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        QStringList colunas;
        for (int i = 0; i < q.Colunas().size(); ++i)
            colunas << q.Colunas().at(i) + QLatin1Char('=') + Valor(q.Campo(i).Valor());
        r << tabela + QStringLiteral(": ") + colunas.join(QStringLiteral("; "));
    }
    return r;
}

// The exam 'id' in whichever exam table holds it, with its readings,
// period statistics and hourly means.
inline QStringList DoExame(db::TConexao& conexao, int id)
{
    QStringList r;
    for (const char* tabela : {"EXAMES", "EXAMESITB", "EXAMESAFR"})
        r << Linhas(conexao, QLatin1String(tabela), QStringLiteral("ID"), id);
    for (const char* tabela : {"MEDIDAS", "ESTATISTICAS", "MEDIAHORARIA"})
        r << Linhas(conexao, QLatin1String(tabela), QStringLiteral("IDEXAME"), id);
    return r;
}

// The first row that differs and its columns that differ, for a readable
// failure.
inline QString Diferenca(const QStringList& antes, const QStringList& depois)
{
    if (antes.size() != depois.size())
        return QStringLiteral("%1 linhas antes, %2 depois").arg(antes.size()).arg(depois.size());
    for (int i = 0; i < antes.size(); ++i) {
        if (antes.at(i) == depois.at(i))
            continue;
        const QStringList a = antes.at(i).split(QStringLiteral("; ")), d = depois.at(i).split(QStringLiteral("; "));
        QStringList r{antes.at(i).section(QLatin1Char(':'), 0, 0)};
        for (int c = 0; c < std::max(a.size(), d.size()); ++c)
            if (a.value(c) != d.value(c))
                r << QStringLiteral("  %1  ->  %2").arg(a.value(c), d.value(c));
        return r.join(QLatin1Char('\n'));
    }
    return QString();
}

} // namespace linhasgravadas
