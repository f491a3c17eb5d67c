#pragma once
// What the program checks and takes before any window exists.
#include <QString>
#include <QStringList>

// The exam file named on the command line: the arguments joined by blanks,
// without the double quotes around the whole. Empty when there is none.
QString CaminhoExameLinhaComando(const QStringList& argumentos);

// The desktop checks: a screen at least 1024 pixels wide, then a short
// date format of "DD/MM/YYYY" (upper-cased). Only the first failing check
// answers its message.
struct TVerificacaoInicio {
    bool aprovado = true;
    QString mensagem;
    QString titulo;
};
TVerificacaoInicio VerificaAmbienteInicio(int larguraTela, const QString& formatoDataCurta);
