// The worklist window driven as a user would, over a real worklist server
// and a test database: what it shows when opened, the filters bound to the
// model, Enter and "Pesquisar", the in-progress grid and its buttons, and
// the double clicks that close it with a result.
#include "bancoteste.h"
#include "exchange/ui/frmaguardeworklist.h"
#include "exchange/ui/frmexamesworklist.h"
#include "mensagensteste.h"
#include "pacientesexamesteste.h"
#include "relogioteste.h"
#include "servidoresdicom.h"
#include "store/configuracao.h"
#include "store/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// The window tests count on this exact set: four rows when it opens on BPM, two for the name
// "silva", one for 16 March 2024, and MARIA CONCEIÇÃO in row 3. A dump added, dropped or redated
// here moves those numbers.
const QStringList kItens{QStringLiteral("latin1_silva.dump"), QStringLiteral("latin1_conceicao.dump"),
                         QStringLiteral("utf8_avila.dump"), QStringLiteral("latin1_silva_anterior.dump")};

// Members are destroyed in reverse order and before the base, so the window goes first, while the
// worklist server and the database it was built on are still alive. Keep janela declared last.
struct TCenarioJanela : TBaseWorklistTeste {
    TWorklistTeste worklist{kItens};
    std::unique_ptr<TpFrmExamesWorklist> janela;

    // Points the settings at the worklist server alone, which is why the send status shows as off.
    // The window is not built here, so a test can still change the settings or insert rows before
    // Abre.
    TCenarioJanela()
    {
        ApontaServidoresDicom(configuracao, &worklist);
    }
    // Builds a new window at each call. The new one is constructed before the assignment destroys
    // the old, so a test that opens twice resets janela first, or two windows would exist for a
    // moment.
    void Abre()
    {
        janela = std::make_unique<TpFrmExamesWorklist>(configuracao, banco.Conexao(),
                                                       pDataModule->pSQLClientDataSetAndamento, pacientes);
        janela->show();
    }
};

} // namespace

class TstJanelaWorklist : public QObject {
    Q_OBJECT
private slots:
    void aoAbrir();
    void filtrosEPesquisa();
    void gradeEmAndamento();
    void duploCliqueFechaComResultado();
};

void TstJanelaWorklist::aoAbrir()
{
    TCenarioJanela c;
    c.Abre();
    TpFrmExamesWorklist& j = *c.janela;
    QCOMPARE(pFrmExamesWorklist, &j);
    QCOMPARE(j.windowTitle(), QStringLiteral("Exames Agendados"));
    QCOMPARE(j.size(), QSize(953, 645));
    // Nothing below waits for a signal: the opening query must be over, and its wait window gone,
    // by the time Abre returns.
    QVERIFY(!j.Aguarde()->isVisible());
    QVERIFY(j.pImgStatusWorklistOn->isVisible());
    QVERIFY(!j.pImgStatusWorklistOff->isVisible());
    QVERIFY(!j.pImgStatusEnvioOn->isVisible()); // no send server configured
    QVERIFY(j.pImgStatusEnvioOff->isVisible());
    QCOMPARE(j.pComboSearchModality->currentText(), QStringLiteral("BPM"));
    QVERIFY(!j.pCheckSearchStartDate->isChecked());
    QTableView* g = j.pStringGridWorklist;
    QVERIFY(g->isEnabled());
    QCOMPARE(g->model()->rowCount(), 4);
    // The item's DICOM name is ÁVILA^ÉLIO, family name first. The grid shows the given name first,
    // without the caret and with the accents kept.
    QCOMPARE(g->model()->index(0, 0).data().toString(), QStringLiteral("ÉLIO ÁVILA"));
    // Columns 0 to 8 stay in view, so "Accession Num." at index 8 is the last one shown; from 9 on
    // the columns exist in the model but are hidden.
    for (int col = 9; col < TExamesWorklist::kColunas; ++col)
        QVERIFY(g->isColumnHidden(col));
    QCOMPARE(g->columnWidth(3), 179);
    QCOMPARE(g->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Accession Num."));
    QCOMPARE(j.panelColorPendente->text(), QStringLiteral("A fazer"));
    QCOMPARE(j.panelColorPendente->palette().color(QPalette::Window), QColor(255, 187, 170));
    QCOMPARE(j.panelColorRealizado->palette().color(QPalette::Window), QColor(201, 255, 147));
}

void TstJanelaWorklist::filtrosEPesquisa()
{
    TCenarioJanela c;
    // Has to come before Abre, since the window takes its first modality from the settings when it
    // opens.
    c.configuracao.AjustaModalityDicom(QStringLiteral("ECG"));
    c.Abre();
    TpFrmExamesWorklist& j = *c.janela;
    QCOMPARE(j.pComboSearchModality->currentText(), QStringLiteral("ECG"));
    QVERIFY(!j.pStringGridWorklist->isEnabled()); // nothing scheduled for ECG

    // a modality that showed items joins the box's list
    j.pComboSearchModality->setEditText(QStringLiteral("BPM"));
    // Typing alone must reach the model's filter, so it is checked before Enter is pressed. The
    // lower case text then finds names stored in upper case.
    QTest::keyClicks(j.pEditSearchName, QStringLiteral("silva"));
    QCOMPARE(j.Modelo().Filtros.nome, QStringLiteral("silva"));
    QTest::keyClick(j.pEditSearchName, Qt::Key_Return);
    QVERIFY(j.pStringGridWorklist->isEnabled());
    QCOMPARE(j.pStringGridWorklist->model()->rowCount(), 2);
    QVERIFY(j.isVisible()); // Enter searched; it did not close the window
    QCOMPARE(j.pComboSearchModality->findText(QStringLiteral("BPM")), 1);
    QCOMPARE(j.pComboSearchModality->currentText(), QStringLiteral("BPM"));

    j.pEditSearchName->clear();
    j.pCheckSearchStartDate->setChecked(true);
    // With the name cleared, modality BPM and this day remain as filters, and one of the four
    // items falls on the 16th.
    j.pEditSearchStartDate->setDate(QDate(2024, 3, 16));
    QTest::mouseClick(j.pButtonWorklistAtualizar, Qt::LeftButton);
    QCOMPARE(j.pStringGridWorklist->model()->rowCount(), 1);
    QCOMPARE(j.pStringGridWorklist->model()->index(0, 0).data().toString(), QStringLiteral("MARIA CONCEIÇÃO"));

    // The name is already empty, so this leaves no filter set and the search answers with a
    // message. The list is compared whole, so a message shown by an earlier step would fail here
    // too.
    j.pCheckSearchStartDate->setChecked(false);
    j.pComboSearchModality->setEditText(QString());
    QTest::mouseClick(j.pButtonWorklistAtualizar, Qt::LeftButton);
    QCOMPARE(c.mensagens.Textos(), QStringList{"Atenção!: Preencha pelo menos um filtro."});
}

void TstJanelaWorklist::gradeEmAndamento()
{
    TCenarioJanela c;
    c.Abre();
    TpFrmExamesWorklist& j = *c.janela;
    QVERIFY(!j.pDBGridAndamento->isEnabled());
    QVERIFY(!j.pButtonEnviarTodos->isEnabled());
    // The first window goes before the rows are inserted; the second one loads them as it opens.
    c.janela.reset();

    TPacientesExamesTeste::InserePaciente(c.banco.Conexao(), 10, QStringLiteral("Fulano"),
                                          datahora::CodificaData(1970, 1, 2));
    TPacientesExamesTeste::InsereExame(c.banco.Conexao(), 501, 10, QStringLiteral("Exame sem worklist"), 1, 1);
    c.Abre();
    TpFrmExamesWorklist& k = *c.janela;
    QVERIFY(k.pDBGridAndamento->isEnabled());
    QVERIFY(k.pButtonRetirarExameDaListaEmAndamento->isEnabled());
    QVERIFY(k.pButtonAssociarWorklist->isEnabled());
    QVERIFY(k.pButtonEnviarTodos->isEnabled());
    // Walks the header by visual position and skips hidden sections, so the titles are compared in
    // the order the user sees them, not in the order of the model's columns.
    QHeaderView* cab = k.pDBGridAndamento->horizontalHeader();
    QStringList titulos;
    for (int v = 0; v < cab->count(); ++v)
        if (!cab->isSectionHidden(cab->logicalIndex(v)))
            titulos << k.pDBGridAndamento->model()->headerData(cab->logicalIndex(v), Qt::Horizontal).toString();
    QCOMPARE(titulos, (QStringList{"Nome", "Data Nascimento", "Study Instance UID", "Registro Clínico",
                                   "Data e hora do Exame", "Status Exame"}));
    QCOMPARE(pDataModule->pSQLClientDataSetAndamento.Valor(0, QStringLiteral("DCM_STATUSEXAME")).toString(),
             QStringLiteral("Laudado"));

    // withdrawn: the list is empty and its controls go off
    c.mensagens.Responde(BotaoSim);
    QTest::mouseClick(k.pButtonRetirarExameDaListaEmAndamento, Qt::LeftButton);
    QVERIFY(!k.pDBGridAndamento->isEnabled());
    QVERIFY(!k.pButtonAssociarWorklist->isEnabled());
}

void TstJanelaWorklist::duploCliqueFechaComResultado()
{
    TCenarioJanela c;
    c.Abre();
    TpFrmExamesWorklist& j = *c.janela;
    QTableView* g = j.pStringGridWorklist;
    g->setCurrentIndex(g->model()->index(3, 0)); // MARIA CONCEIÇÃO, not registered
    // The slot is called directly and takes its row from the current index set above, so no mouse
    // position has to be worked out.
    j.pStringGridWorklistDblClick();
    // The dialog's result carries one of the program's own codes instead of plain accepted or
    // rejected; the patient's data is left in pacientes for the caller.
    QCOMPARE(j.result(), int(TExamesWorklist::NovoPacienteDaWorklist));
    QVERIFY(!j.isVisible());
    QCOMPARE(c.pacientes.pacientePreparado.nome, QStringLiteral("MARIA CONCEIÇÃO"));
}

QTEST_MAIN(TstJanelaWorklist)
#include "tst_janelaworklist.moc"
