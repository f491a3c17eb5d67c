// The management report on a real database: which exams a range selects,
// the orderings, the count and the per-insurer count, the printed report
// and the window's search, close and errors.
#include "apoio.h"
#include "bancoteste.h"
#include "mensagensteste.h"
#include "platform/report/exportacao.h"
#include "platform/report/modelosrelatorio.h"
#include "relogioteste.h"
#include "reports/relatoriogerencial.h"
#include "reports/ui/frmrelatoriogerencial.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {
// Names a day of March 2026, the month that holds every exam inserted below; Dia(9) is 2026-03-09.
QDate Dia(int d) { return QDate(2026, 3, d); }
} // namespace

// One database is filled once and shared by all the tests. The searches leave their rows in the
// queries of pDataModule, so a test runs its own search before it reads them.
class TstRelatorioGerencial : public QObject {
    Q_OBJECT

private:
    // m_banco is built from *m_amb, so it is declared after it and goes first on destruction;
    // cleanupTestCase keeps the same order.
    std::unique_ptr<TAmbienteTeste> m_amb;
    std::unique_ptr<TBancoTeste> m_banco;

    // Keeps the row order of the query, so one comparison checks both the selection and the
    // ordering.
    QList<int> Ids(const TModeloConsulta& q) const
    {
        QList<int> l;
        for (int i = 0; i < q.Quantidade(); ++i)
            l.append(q.Valor(i, QStringLiteral("ID")).toInt());
        return l;
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<TAmbienteTeste>();
        m_banco = std::make_unique<TBancoTeste>(*m_amb);
        m_banco->Executa(QStringLiteral("INSERT INTO PACIENTES (ID, NOME) VALUES (1, 'Ana Souza')"));
        m_banco->Executa(QStringLiteral("INSERT INTO PACIENTES (ID, NOME) VALUES (2, 'Bruno Lima')"));
        // 11: a day before; 12: late on the 9th; 13 and 14: the 10th, the
        // later one at 23:50 with an empty insurer, the other with none;
        // 15: midnight of the 11th.
        const char* const exames[] = {
            "(11, 1, 0, '2026-03-08 23:59:00', 'Unimed')", "(12, 2, 0, '2026-03-09 10:00:00', 'Unimed')",
            "(13, 1, 1, '2026-03-10 23:50:00', '')",       "(14, 2, 20, '2026-03-10 08:00:00', NULL)",
            "(15, 1, 21, '2026-03-11 00:00:00', 'Amil')"};
        for (const char* e : exames)
            m_banco->Executa(QStringLiteral("INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME, DATAEXAME, CONVENIO) "
                                            "VALUES ") + QLatin1String(e));
        // Ankle-brachial and renal-function exams are not part of it.
        m_banco->Executa(QStringLiteral("INSERT INTO EXAMESITB (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME, "
                                        "CONVENIO) VALUES (16, 1, 1, '2026-03-10 09:00:00', 2, 'Amil')"));
        // Exams 16 and 17 fall on the 10th with insurer Amil, inside the searched ranges. If a
        // search took them in, they would show as extra ids and Amil would count 3 instead of 1.
        m_banco->Executa(QStringLiteral("INSERT INTO EXAMESAFR (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME, "
                                        "CONVENIO) VALUES (17, 2, 1, '2026-03-10 09:00:00', 3, 'Amil')"));
    }
    void cleanupTestCase()
    {
        m_banco.reset();
        m_amb.reset();
    }

    void Selecao_data()
    {
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QList<int>>("ids");
        // The final day counts whole: 12 (9th), 14 (10th, 08:00) and 13 (10th, 23:50) come in,
        // while 15, ten minutes after 13, stays out.
        QTest::newRow("the final day to its last minutes") << Dia(9) << Dia(10) << int(TRelatorioGerencial::PorData)
                                                            << QList<int>{12, 14, 13};
        // An exam at exactly 00:00:00 belongs to the day that begins, so 15 is found on the 11th
        // and not on the 10th.
        QTest::newRow("one day, at midnight") << Dia(11) << Dia(11) << int(TRelatorioGerencial::PorData)
                                              << QList<int>{15};
        // A reversed range is no error: it selects nothing, and Selecao still expects a count of 0
        // and an enabled source.
        QTest::newRow("initial after final") << Dia(11) << Dia(8) << int(TRelatorioGerencial::PorData) << QList<int>{};
        // No insurer and an empty one come first, then by name and date.
        QTest::newRow("by insurer") << Dia(8) << Dia(11) << int(TRelatorioGerencial::PorConvenio)
                                    << QList<int>{14, 13, 15, 11, 12};
    }
    void Selecao()
    {
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(int, ordem);
        QFETCH(QList<int>, ids);
        TRelatorioGerencial g(*pDataModule);
        // The order travels through the data table as an int and becomes the enum again here.
        g.Busca(inicial, final, TRelatorioGerencial::TOrdem(ordem));
        QCOMPARE(Ids(pDataModule->pSQLClientDataSetPorData), ids);
        QCOMPARE(g.PegaQuantidade(), ids.size());
        QVERIFY(g.FonteHabilitada());
        // The count query has exactly one row, for the empty range too, and repeats the two bounds
        // as text in the dotted form of TextoData.
        const TModeloConsulta& qtd = pDataModule->pSQLQtdPorData;
        QCOMPARE(qtd.Quantidade(), 1);
        QCOMPARE(qtd.Valor(0, QStringLiteral("DATAINICIAL")).toString(), TRelatorioGerencial::TextoData(inicial));
        QCOMPARE(qtd.Valor(0, QStringLiteral("DATAFINAL")).toString(), TRelatorioGerencial::TextoData(final));
    }

    void TextoData()
    {
        // Day and month are padded to two digits: 9 March gives 09.03, not 9.3.
        QCOMPARE(TRelatorioGerencial::TextoData(QDate(2026, 3, 9)), QStringLiteral("09.03.2026"));
        QCOMPARE(TRelatorioGerencial::TextoData(QDate(1999, 12, 31)), QStringLiteral("31.12.1999"));
    }

    // The printed report: the range and count, every exam listed, and the
    // per-insurer block without the exams that have none.
    void RelatorioImpresso()
    {
        TRelatorioGerencial g(*pDataModule);
        TRelatorio r;
        // No Busca comes before this: MontaRelatorio fills the queries for the range by itself.
        g.MontaRelatorio(Dia(8), Dia(11), TRelatorioGerencial::PorData, r, modelos::PastaPadrao());
        const TModeloConsulta& porConvenio = pDataModule->pSQLQtdPorConvenio;
        // Of the five exams, 11 and 12 are Unimed and 15 is Amil; 13 (empty) and 14 (NULL) get no
        // row. The totals here therefore add up to 3 while the report prints 5 for the period.
        QCOMPARE(porConvenio.Quantidade(), 2);
        QCOMPARE(porConvenio.Valor(0, QStringLiteral("CONVENIO")).toString(), QStringLiteral("Amil"));
        QCOMPARE(porConvenio.Valor(0, QStringLiteral("TOTAL")).toInt(), 1);
        QCOMPARE(porConvenio.Valor(1, QStringLiteral("CONVENIO")).toString(), QStringLiteral("Unimed"));
        QCOMPARE(porConvenio.Valor(1, QStringLiteral("TOTAL")).toInt(), 2);

        const QString pdf = m_amb->Arquivo(QStringLiteral("gerencial.pdf"));
        exportacao::Pdf(r.Prepara(), pdf);
        // simplified() turns runs of spaces and line breaks into one space, so a name and its
        // total read as "Amil 1" whatever gap the layout puts between them.
        const QString texto = TextoPdf(pdf, 1).simplified();
        for (const char* parte :
             {"RELATÓRIO GERENCIAL", "Período: 08.03.2026 a 11.03.2026", "Total de exames no período: 5",
              "EXAMES DO PERÍODO", "Ana Souza", "Bruno Lima", "10/03/2026", "EXAMES POR CONVÊNIO", "Amil 1",
              "Unimed 2"})
            QVERIFY2(texto.contains(QString::fromUtf8(parte)), parte);
    }

    void Janela()
    {
        TMensagensTeste mensagens;
        // The clock has to be fixed before the window is built, because both calendars are
        // expected to open on its date, the 10th.
        TRelogioTeste relogio(QDateTime(Dia(10), QTime(15, 0)));
        TpFrmRelatorioGerencial janela(*pDataModule);
        QCOMPARE(janela.pMonthDataInicial->selectedDate(), Dia(10));
        QCOMPARE(janela.pMonthDataFinal->selectedDate(), Dia(10));
        QVERIFY(janela.pRadioPorExame->isChecked());
        // Opening does not search: the grid is empty even after the earlier tests have used the
        // same data module.
        QCOMPARE(janela.pGridResultadoExames->model()->rowCount(), 0);

        janela.show();
        janela.pMonthDataInicial->setSelectedDate(Dia(9));
        janela.pBotaoBuscar->click();
        // From the 9th to the 10th, by exam date, the rows are 12, 14 and 13. Row 2 is therefore
        // exam 13, whose date is checked below.
        QCOMPARE(janela.pGridResultadoExames->model()->rowCount(), 3);
        QCOMPARE(janela.pGridResultadoExames->model()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("Convênio"));
        QCOMPARE(janela.pGridResultadoExames->model()->index(2, 2).data().toString(), QStringLiteral("10/03/2026"));
        QCOMPARE(janela.pDBMemoQtd->text(), QStringLiteral("3"));

        // A template that cannot be read: the box, and the window stays.
        janela.AjustaPastaModelos(m_amb->Arquivo(QStringLiteral("sem-modelos")));
        janela.pBotaoExportar->click();
        QCOMPARE(mensagens.Quantidade(), 1);
        QVERIFY(janela.isVisible());

        // Closing also empties the grid and the count. The window is a local object that outlives
        // its closing, so both can still be read.
        janela.Button2->click();
        QVERIFY(!janela.isVisible());
        QCOMPARE(janela.pGridResultadoExames->model()->rowCount(), 0);
        QVERIFY(janela.pDBMemoQtd->text().isEmpty());
    }
};

// The window test needs a full QApplication, which QTEST_MAIN provides.
QTEST_MAIN(TstRelatorioGerencial)
#include "tst_relatoriogerencial.moc"
