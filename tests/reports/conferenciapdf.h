#pragma once
// What the PDF of an exam's report must show, read back with pdftotext
// (its layout mode, blanks folded): the patient's name; for an ambulatory
// or home exam the total period's means and its loads above the limits in
// the statistics row, and the sleep dipping; for an ITB exam the two
// indexes; for an AFR exam the creatinine and the filtration estimates;
// each number formatted as the report prints the exam model's value.
//
// Use (the PDF exported through the window, the exam as the model holds
// it):
//     const QStringList faltam = conferencia::FaltamNoPdf(arquivo, exame);
//     QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u'\n')));
#include <QString>
#include <QStringList>

class TExame;

namespace conferencia {

struct TPartes {
    // The statistics table ("Estatísticas Total") and the dipping block
    // ("Descenso/Ascensão", printed for kinds 0 and 21 when ticked).
    bool estatisticas = true;
    bool descenso = true;
};

// The texts the report of 'exame' prints, as pdftotext gives them.
QStringList TextosEsperados(const TExame& exame, const TPartes& partes = {});
// The whole text of 'pdf' (every page, -layout), blanks folded.
QString TextoDoPdf(const QString& pdf);
// Each expected text missing from 'pdf', with a line saying what it is;
// empty when the PDF shows them all.
QStringList FaltamNoPdf(const QString& pdf, const TExame& exame, const TPartes& partes = {});

} // namespace conferencia
