// The template expressions: what they compute, what they refuse, and how
// memo texts split and print their values.
#include "platform/report/erro.h"
#include "platform/report/expressao.h"
#include "platform/report/textomemo.h"

#include <QDateTime>
#include <QTest>

namespace {

// Stands in for the report with a few fixed values. Unknown variables and fields throw, which is
// how the tests can tell whether a name was looked up at all.
class TContexto : public IContextoExpressao {
public:
    QVariant Variavel(const QString& nome) const override
    {
        // The keys are in lower case because the lookup lowers the name first, so a new entry must
        // be written in lower case or it will not be found.
        static const QVariantMap vars{{QStringLiteral("pcheckexame"), true},
                                      {QStringLiteral("pchecklaudo"), false},
                                      {QStringLiteral("pchecksoestatisticas"), 0},
                                      {QStringLiteral("idade"), 42},
                                      {QStringLiteral("nome"), QStringLiteral("Ana")}};
        if (!vars.contains(nome.toLower()))
            throw ERelatorio(QStringLiteral("variável ") + nome);
        return vars.value(nome.toLower());
    }
    QVariant Campo(const QString& conjunto, const QString& campo) const override
    {
        // Datasets and fields, unlike variables, are compared here with their exact case.
        if (conjunto == QLatin1String("Medidas") && campo == QLatin1String("PAS"))
            return 150;
        if (conjunto == QLatin1String("Medidas") && campo == QLatin1String("DATAHORA"))
            return QDateTime(QDate(2024, 3, 15), QTime(8, 30));
        if (conjunto == QLatin1String("Medidas") && campo == QLatin1String("OBS"))
            return QVariant();
        throw ERelatorio(QStringLiteral("campo ") + conjunto + u'.' + campo);
    }
    QVariant Funcao(const QString& nome, const QVariantList& args) const override
    {
        chamadas.append(nome);
        // The time in DATAHORA is 08:30, before noon, so the limit is 135. Ignoring case here lets
        // the mixed-case row through.
        if (nome.compare(QLatin1String("pegalimitepas"), Qt::CaseInsensitive) == 0)
            return args.value(0).toDateTime().time().hour() < 12 ? 135 : 120;
        // Any other function is accepted and gives 0, so expressions with names such as f and g
        // can be evaluated.
        return 0;
    }
    mutable QStringList chamadas;
};

} // namespace

// Each data function lists cases for the test of the same name: results, refusals, depth limits,
// the splitting of memo texts and the printing of values. No report or template is loaded, as
// TContexto supplies the values.
class TstRelatorioExpressao : public QObject {
    Q_OBJECT
private slots:
    void avalia_data();
    void avalia();
    void recusa_data();
    void recusa();
    void aninhamento_data();
    void aninhamento();
    void eOuCurtoCircuitam();
    void trechosDoMemo_data();
    void trechosDoMemo();
    void textoDoValor_data();
    void textoDoValor();
};

void TstRelatorioExpressao::avalia_data()
{
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QVariant>("esperado");
    QTest::newRow("número") << "42" << QVariant(42);
    QTest::newRow("negativo") << "-1.5" << QVariant(-1.5);
    // Inside a quoted text two quotes stand for one, so the result has a single apostrophe.
    QTest::newRow("texto com aspas dobradas") << "'d''Ávila'" << QVariant(QStringLiteral("d'Ávila"));
    QTest::newRow("variável sem caixa") << "PCHECKEXAME" << QVariant(true);
    QTest::newRow("campo entre aspas") << "Medidas.\"PAS\"" << QVariant(150);
    QTest::newRow("campo sem aspas") << "Medidas.PAS" << QVariant(150);
    QTest::newRow("função com campo") << "pegalimitepas(Medidas.\"DATAHORA\")" << QVariant(135);
    QTest::newRow("função em caixa mista") << "PegaLimitePAS(Medidas.\"DATAHORA\")" << QVariant(135);
    // Compares a field with a function result: 150 > 135.
    QTest::newRow("comparação com função") << "Medidas.\"PAS\" > pegalimitepas(Medidas.\"DATAHORA\")" << QVariant(true);
    QTest::newRow("igual inteiro") << "pCheckSoEstatisticas = 0" << QVariant(true);
    QTest::newRow("diferente") << "pCheckSoEstatisticas <> 0" << QVariant(false);
    QTest::newRow("menor ou igual") << "idade <= 42" << QVariant(true);
    QTest::newRow("maior ou igual") << "idade >= 43" << QVariant(false);
    QTest::newRow("texto") << "nome = 'Ana'" << QVariant(true);
    // A text that holds a number is equal to that number, whichever side it is on.
    QTest::newRow("texto e número") << "'42' = idade" << QVariant(true);
    QTest::newRow("nulo vale zero") << "Medidas.OBS = 0" << QVariant(true);
    QTest::newRow("nulo é falso") << "not Medidas.OBS" << QVariant(true);
    // The three values are false, true and true. With "and" first this is (false and true) or
    // true, which is true; grouping the "or" first would give false, as the next row does with
    // parentheses.
    QTest::newRow("and antes de or") << "pCheckLaudo and pCheckExame or pCheckExame" << QVariant(true);
    QTest::newRow("parênteses") << "pCheckLaudo and (pCheckExame or pCheckExame)" << QVariant(false);
    QTest::newRow("not") << "not pCheckLaudo and pCheckExame" << QVariant(true);
    QTest::newRow("not de comparação") << "not idade > 40" << QVariant(false);
    // The left side is false, as the variable is 0, so the result comes from 150 >= 150 and also
    // checks the equal case.
    QTest::newRow("filtro de medidas válidas") << "pCheckSoEstatisticas <> 0 or Medidas.\"PAS\" >= 150" << QVariant(true);
    // Both sides are the same moment, so a strict comparison must be false.
    QTest::newRow("datas") << "Medidas.DATAHORA < Medidas.DATAHORA" << QVariant(false);
}

void TstRelatorioExpressao::avalia()
{
    QFETCH(QString, expressao);
    QFETCH(QVariant, esperado);
    // Compiling needs no context; names get their values only in Avalia, so one compiled
    // expression can be evaluated against different contexts.
    const QVariant v = TExpressao::Compila(expressao).Avalia(TContexto());
    QCOMPARE(v, esperado);
}

// The language only reads and compares. Assignment, a second statement and arithmetic are refused,
// and comparisons do not chain.
void TstRelatorioExpressao::recusa_data()
{
    QTest::addColumn<QString>("expressao");
    QTest::newRow("vazia") << "";
    QTest::newRow("operador sem lado") << "idade >";
    QTest::newRow("parêntese aberto") << "(idade > 1";
    QTest::newRow("texto sem fim") << "'abc";
    QTest::newRow("código") << "idade := 1";
    QTest::newRow("ponto e vírgula") << "idade; apaga()";
    QTest::newRow("aritmética") << "idade + 1";
    QTest::newRow("duas comparações") << "1 < 2 < 3";
    QTest::newRow("campo sem nome") << "Medidas.";
    QTest::newRow("and sozinho") << "and";
}

void TstRelatorioExpressao::recusa()
{
    QFETCH(QString, expressao);
    try {
        // Only compilation is called, so the refusal has to come from there and not wait for
        // evaluation. QFAIL leaves the test at once if the text is accepted, and an exception of
        // another type is not caught.
        TExpressao::Compila(expressao);
        QFAIL("a expressão foi aceita");
    } catch (const ERelatorio& e) {
        QVERIFY(e.Mensagem().startsWith(QStringLiteral("Expressão inválida")));
    }
}

void TstRelatorioExpressao::aninhamento_data()
{
    // Nesting is bounded so that no template can exhaust the stack; what
    // a template really writes stays far below the bound.
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("30 000 parenteses") << QString(30000, u'(') + u'1' + QString(30000, u')') << false;
    QTest::newRow("100 000 not") << QStringLiteral("not ").repeated(100000) + u'1' << false;
    // A flat chain counts towards the limit as well, although it opens no parenthesis.
    QTest::newRow("20 000 or em cadeia") << QStringLiteral("1 or ").repeated(20000) + u'1' << false;
    QTest::newRow("funcoes aninhadas") << QStringLiteral("f(").repeated(5000) + u'1' + QString(5000, u')') << false;
    QTest::newRow("50 parenteses") << QString(50, u'(') + u'1' + QString(50, u')') << true;
    QTest::newRow("40 not") << QStringLiteral("not ").repeated(40) + u'1' << true;
}

void TstRelatorioExpressao::aninhamento()
{
    QFETCH(QString, expressao);
    QFETCH(bool, aceita);
    QString erro;
    try {
        const TExpressao e = TExpressao::Compila(expressao);
        // Evaluation is inside the try too, so the accepted rows show that their depth can be both
        // compiled and walked.
        e.Avalia(TContexto());
    } catch (const ERelatorio& x) {
        erro = x.Mensagem();
    }
    if (aceita) {
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        return;
    }
    // Both the general opening and the exact reason are asked for, so a text refused as a plain
    // syntax error does not pass for a depth refusal.
    QVERIFY2(erro.startsWith(QStringLiteral("Expressão inválida")) &&
                 erro.contains(QStringLiteral("aninhamento com mais de 100 níveis")),
             qPrintable(erro.left(300)));
    // The first row alone is 60 001 characters long; an error that quoted it whole would be
    // useless on screen.
    QVERIFY(erro.size() < 300); // the expression is shown by its start only
}

void TstRelatorioExpressao::eOuCurtoCircuitam()
{
    // The right side is not evaluated: an unknown variable there is no error.
    TContexto ctx;
    QCOMPARE(TExpressao::Compila(QStringLiteral("pCheckLaudo and desconhecida")).Avalia(ctx), QVariant(false));
    QCOMPARE(TExpressao::Compila(QStringLiteral("pCheckExame or desconhecida")).Avalia(ctx), QVariant(true));
    // The counterpart of the two lines above: with true on the left the right side is needed, and
    // the same unknown name now throws.
    QVERIFY_THROWS_EXCEPTION(ERelatorio, TExpressao::Compila(QStringLiteral("pCheckExame and desconhecida")).Avalia(ctx));
    // Function names are not variables, and literals add none.
    QCOMPARE(TExpressao::Compila(QStringLiteral("f(1, 'a', g())")).Variaveis(), QStringList());
    // Names come in order of appearance and once each: "A" repeats "a", and the first spelling
    // stays.
    QCOMPARE(TExpressao::Compila(QStringLiteral("not a or b and A")).Variaveis(), (QStringList{"a", "b"}));
}

void TstRelatorioExpressao::trechosDoMemo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("trechos");  // "=" prefix marks an expression
    QTest::newRow("só texto") << "Laudo" << QStringList{"Laudo"};
    QTest::newRow("variável no meio") << "Idade: [IdadePaciente] anos" << QStringList{"Idade: ", "=IdadePaciente", " anos"};
    QTest::newRow("campo") << "[DBDatasetPacientes.\"NOME\"]" << QStringList{"=DBDatasetPacientes.\"NOME\""};
    // The bracket inside the quotes belongs to the text, so the expression ends at the second one.
    QTest::newRow("colchete em aspas") << "[f(']')]!" << QStringList{"=f(']')", "!"};
    // A bracket that is never closed is no error; the whole text stays literal, in one piece.
    QTest::newRow("sem fecho") << "a [b" << QStringList{"a [b"};
    // No empty piece appears between two expressions that touch.
    QTest::newRow("duas") << "[a][b]" << QStringList{"=a", "=b"};
}

void TstRelatorioExpressao::trechosDoMemo()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, trechos);
    QStringList obtidos;
    // The mark folds the kind of each piece into its text, so one list comparison checks order,
    // kind and content.
    for (const TTrechoMemo& t : textomemo::Trechos(texto))
        obtidos.append(t.expressao ? u'=' + t.texto : t.texto);
    QCOMPARE(obtidos, trechos);
}

void TstRelatorioExpressao::textoDoValor_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("texto");
    QTest::newRow("nulo") << QVariant() << "" << "";
    QTest::newRow("lógico") << QVariant(true) << "" << "Sim";
    QTest::newRow("real com vírgula") << QVariant(1.5) << "" << "1,5";
    // The mask is written with a point but the result has a comma, and the value is rounded to the
    // one decimal the mask asks for.
    QTest::newRow("real com máscara") << QVariant(72.456) << "0.0" << "72,5";
    QTest::newRow("inteiro") << QVariant(120) << "" << "120";
    // A time of exactly midnight is taken as a plain date and not printed; a format, as two rows
    // below, decides by itself what appears.
    QTest::newRow("data-hora à meia-noite") << QVariant(QDateTime(QDate(1950, 2, 3), QTime(0, 0))) << "" << "03/02/1950";
    QTest::newRow("data-hora") << QVariant(QDateTime(QDate(2024, 3, 15), QTime(8, 5))) << "" << "15/03/2024 08:05";
    QTest::newRow("data-hora com formato") << QVariant(QDateTime(QDate(2024, 3, 15), QTime(8, 5))) << "hh:mm" << "08:05";
    // The byte e3 is ã in code page 1252; read as UTF-8 it would not be valid text.
    QTest::newRow("bytes em 1252") << QVariant(QByteArray("Jo\xe3o")) << "" << "João";
}

void TstRelatorioExpressao::textoDoValor()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, formato);
    QFETCH(QString, texto);
    QCOMPARE(textomemo::TextoDoValor(valor, formato), texto);
}

// Nothing here opens a window, so the test runs with the core application object and needs no
// display.
QTEST_GUILESS_MAIN(TstRelatorioExpressao)
#include "tst_relatorio_expressao.moc"
