#pragma once
// Every stored column of one exam: its row (EXAMES, EXAMESITB or EXAMESAFR)
// and the rows that hang on it (readings, period statistics, hourly means),
// as "TABELA[linha].COLUNA" -> text (rows in identifier order), to compare
// an exam before and after it was opened, looked at and saved.
#include <QMap>
#include <QString>

namespace db { class TConexao; }

using TFotografiaExame = QMap<QString, QString>;

TFotografiaExame FotografaExame(db::TConexao& conexao, int idExame);

// The keys whose values differ (or that only one side has), for a message.
QString DiferencasExame(const TFotografiaExame& antes, const TFotografiaExame& depois);
