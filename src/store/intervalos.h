#pragma once
// The measurement intervals of the recorders: the read-only table
// INTERVALOS (MINUTOS, DESCRICAO) that comes with the database.
#include "store/db/banco.h"

#include <QString>
#include <QStringList>

// Every description, in the order the rows come.
QStringList PegaListaIntervalos(db::TConexao& conexao);
// The description of these minutes, or an empty text.
QString PegaDescricaoIntervalo(db::TConexao& conexao, int minutos);
// The minutes of this description, or -1.
int PegaMinutosIntervalo(db::TConexao& conexao, const QString& descricao);
