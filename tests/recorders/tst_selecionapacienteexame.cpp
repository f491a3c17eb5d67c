// "Selecionar Paciente/Exame" over the data module's real patient and exam
// lists: each refusal of "&Ok", the remote-point exam taken for a MAPA
// reading, the close box ignored, the title-click sorting, the exam-kind
// colours, and the whole choice as a download runs it.
#include "ambientegravador.h"
#include "recorders/destinogravador.h"
#include "recorders/selecionapacienteexame.h"
#include "recorders/ui/frmselecionapacienteexame.h"
#include "recorders/ui/janelasgravador.h"
#include "store/datamodule.h"
#include "store/tipoexame.h"

#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
// The expected texts start with "Pressoria: " because Textos() gives back each recorded message
// with that prefix, so a comparison covers the prefix along with the wording.
const QString kSemExames =
    QStringLiteral("Pressoria: Este paciente não possui exames. Selecione outro paciente com exame.");
const QString kOutroMAPA = QStringLiteral("Pressoria: Selecione um paciente com exame de MAPA ou cadastre um novo exame "
                                          "de MAPA e depois repita o procedimento.");
const QString kOutroMRPA = QStringLiteral("Pressoria: Selecione um paciente com exame de MRPA ou cadastre um novo exame "
                                          "de MRPA e depois repita o procedimento.");
const QString kFinalizado = QStringLiteral(
    "Pressoria: Não é possível importar medidas para um exame já finalizado.\nCrie um novo exame e/ou selecione um que "
    "ainda não tenha medidas importadas do gravador.");

// Walks the rows from the top and gives the first whose ID matches, or -1 when the id is not in
// the list as it is loaded at that moment. The result is a row number for this list and goes stale
// once the list is reopened or sorted.
int Linha(const TModeloConsulta& m, int id)
{
    for (int i = 0; i < m.Quantidade(); ++i)
        if (m.Valor(i, QStringLiteral("ID")).toInt() == id)
            return i;
    return -1;
}

// Reads through data() with the default display role, so the tests compare what a user would see
// in the grid and not the raw field values.
QStringList Coluna(const QAbstractItemModel* m, int coluna)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->data(m->index(i, coluna)).toString();
    return r;
}

QStringList Cabecalhos(const QAbstractItemModel* m)
{
    QStringList r;
    for (int i = 0; i < m->columnCount(); ++i)
        r << m->headerData(i, Qt::Horizontal).toString();
    return r;
}
} // namespace

// Qt Test runs init() before and cleanup() after each data row, so rows share no patients,
// messages or current row. The slots ending in _data feed the table of the test with the same
// name.
class TstSelecionaPacienteExame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void confirma_data();
    void confirma();
    void fechaSoPelosBotoes();
    void ordenaPacientes();
    void coresDosTipos_data();
    void coresDosTipos();
    void escolhaDeUmaLeitura();

private:
    int NovoPaciente(const QString& nome, const QString& prontuario);
    int NovoExame(int idPaciente, int tipo, int status);
    void Seleciona(int idPaciente, int idExame);

    // Held by pointer so that it can be thrown away and rebuilt between rows. NovoExame() takes
    // the user and the protocol from it, so it has to exist before any exam is made.
    std::unique_ptr<TAmbienteGravador> m_amb;
    // Ids by short label, patients and exams in one map, since the ids are known only after saving
    // while the data tables need fixed names. A misspelt label does not fail here: operator[] adds
    // it with id 0.
    QMap<QString, int> m_ids;
};

// Three patients cover the cases: José is the fixture's own with its MAPA exam, Ana has no exam,
// and Bruno has four exams of different kinds and statuses.
void TstSelecionaPacienteExame::init()
{
    m_amb = std::make_unique<TAmbienteGravador>();
    m_ids.clear();
    m_ids[QStringLiteral("José")] = m_amb->paciente->PegaID();
    m_ids[QStringLiteral("MAPA")] = m_amb->idExame;
    m_ids[QStringLiteral("Ana")] = NovoPaciente(QStringLiteral("Ana Sem Exames"), QStringLiteral("300"));
    const int bruno = NovoPaciente(QStringLiteral("Bruno Costa"), QStringLiteral("100"));
    m_ids[QStringLiteral("Bruno")] = bruno;
    m_ids[QStringLiteral("MAPA TR")] = NovoExame(bruno, ExameMAPATR, 0);
    m_ids[QStringLiteral("MAPA TC")] = NovoExame(bruno, ExameMAPATC, 0);
    m_ids[QStringLiteral("MRPA")] = NovoExame(bruno, ExameMRPA, 1);
    // Same kind as José's exam but with status 2, which is what earns the "já finalizado" refusal.
    // Bruno's other exams, with status 0 or 1, can be accepted.
    m_ids[QStringLiteral("MAPA lido")] = NovoExame(bruno, ExameMAPA, 2);
    // Comes after all the saves, so that the lists are opened with the new patients and exams
    // already stored.
    pDataModule->AbreDataSets();
}

void TstSelecionaPacienteExame::cleanup()
{
    // The installed chooser is global and would outlive this test, so it is emptied before the
    // environment goes.
    AjustaEscolhaPacienteExame({});
    m_amb.reset();
}

// Saves a patient and returns the id the store gave it. The object itself is dropped; later steps
// find the record again through the data module's list. Sex and birth date are fixed because the
// tests here vary just the name and the record number.
int TstSelecionaPacienteExame::NovoPaciente(const QString& nome, const QString& prontuario)
{
    TPaciente p;
    p.AjustaNome(nome);
    p.AjustaSexo(QStringLiteral("F"));
    p.AjustaProntuario(prontuario);
    p.AjustaDataNascimento(datahora::CodificaData(1970, 1, 2));
    p.Grava();
    return p.PegaID();
}

// Saves an exam of any kind: the class is TExameMRPA throughout and AjustaTipoExame() sets what
// the exam counts as. The patient must have been saved first, as the exam is tied to it by id.
int TstSelecionaPacienteExame::NovoExame(int idPaciente, int tipo, int status)
{
    TExameMRPA e;
    e.AjustaIdPaciente(idPaciente);
    e.AjustaResponsavel(m_amb->usuario);
    e.AjustaProtocolo(m_amb->ent.Config()->PegaProtocoloPorId(2));
    e.AjustaTipoExame(tipo);
    e.AjustaStatusExame(status);
    e.AjustaDataExame(TAmbienteGravador::Inicio());
    // Dates count in days, so + 1 puts the end one day after the start.
    e.AjustaDataFinalExame(TAmbienteGravador::Inicio() + 1);
    e.Grava();
    return e.PegaID();
}

// Makes a patient current and then one of that patient's exams. The order matters: the exam list
// follows the current patient, so looking for the exam first would search the former patient's
// exams and find -1.
void TstSelecionaPacienteExame::Seleciona(int idPaciente, int idExame)
{
    TModeloConsulta& pacientes = pDataModule->pSQLClientDataSetPacientes;
    pacientes.AjustaLinhaAtual(Linha(pacientes, idPaciente));
    // Catches a patient missing from the list. Inside a helper a failed QCOMPARE leaves just the
    // helper, so the test is marked as failed but the caller carries on.
    QCOMPARE(pacientes.Campo(QStringLiteral("ID")).ComoInteiro(), idPaciente);
    TModeloConsulta& exames = pDataModule->pSQLClientDataSetExames;
    // An id of 0 means the patient has no exam to pick and leaves the exam list alone.
    if (idExame)
        exames.AjustaLinhaAtual(Linha(exames, idExame));
}

// An empty "recusa" means the choice is accepted. The kind match is not symmetric: a MAPA reading
// takes a MAPA or a MAPA TR exam, while a MAPA TR reading refuses a plain MAPA one.
void TstSelecionaPacienteExame::confirma_data()
{
    QTest::addColumn<QString>("paciente");
    QTest::addColumn<QString>("exame"); // empty: the patient has none
    QTest::addColumn<int>("tipoAtual");
    QTest::addColumn<QString>("recusa");
    QTest::newRow("sem exames") << "Ana" << "" << int(ExameMAPA) << kSemExames;
    QTest::newRow("MAPA para MAPA") << "José" << "MAPA" << int(ExameMAPA) << "";
    QTest::newRow("MAPA TR para MAPA") << "Bruno" << "MAPA TR" << int(ExameMAPA) << "";
    QTest::newRow("MAPA TC para MAPA") << "Bruno" << "MAPA TC" << int(ExameMAPA) << kOutroMAPA;
    QTest::newRow("MAPA para MAPA TR") << "José" << "MAPA" << int(ExameMAPATR) << kOutroMAPA;
    QTest::newRow("MAPA para MRPA") << "José" << "MAPA" << int(ExameMRPA) << kOutroMRPA;
    QTest::newRow("MRPA para MRPA") << "Bruno" << "MRPA" << int(ExameMRPA) << "";
    // The kind fits here, so the finished status is the one reason left for a refusal.
    QTest::newRow("já lido") << "Bruno" << "MAPA lido" << int(ExameMAPA) << kFinalizado;
}

void TstSelecionaPacienteExame::confirma()
{
    QFETCH(QString, paciente);
    QFETCH(QString, exame);
    QFETCH(int, tipoAtual);
    QFETCH(QString, recusa);
    // The kind of the reading under way is shared state that Confirma() compares with the exam, so
    // it is set before the call.
    pSolvira->AjustaTipoExameAtual(tipoAtual);
    Seleciona(m_ids[paciente], exame.isEmpty() ? 0 : m_ids[exame]);
    TSelecionaPacienteExame s;
    // The return value, the stored result and the permission to close must agree, so all three are
    // checked against the same condition.
    QCOMPARE(s.Confirma(), recusa.isEmpty());
    QCOMPARE(s.PegaResultado(), recusa.isEmpty());
    QCOMPARE(s.PodeFechar(), recusa.isEmpty());
    // Comparing the whole list also catches a second message after the first refusal, or any
    // message on an accepted choice.
    QCOMPARE(m_amb->mensagens.Textos(), recusa.isEmpty() ? QStringList() : QStringList{recusa});
    if (!recusa.isEmpty())
        QCOMPARE(m_amb->mensagens.Mensagens().first().icone, TIconeMensagem::Informacao);
    // The selection stays as it was.
    QCOMPARE(pDataModule->pSQLClientDataSetPacientes.Campo(QStringLiteral("ID")).ComoInteiro(), m_ids[paciente]);
}

void TstSelecionaPacienteExame::fechaSoPelosBotoes()
{
    pSolvira->AjustaTipoExameAtual(ExameMAPA);
    TpFrmSelecionaPacienteExame d;
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Selecionar Paciente/Exame"));
    QCOMPARE(Cabecalhos(d.pDBGridPacientes->model()), (QStringList{"Nome", "Data Nasc.", "Prontuário"}));
    QCOMPARE(Cabecalhos(d.pGridExames->model()), (QStringList{"Exame", "Tipo Exame", "Data"}));
    // close() returns false when the window ignores the close event, which is the behaviour wanted
    // for the close box.
    QVERIFY(!d.close());
    // Escape is another way out of a dialog, so it is tried apart from close().
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    // A refused choice keeps it open too.
    Seleciona(m_ids[QStringLiteral("Ana")], 0);
    QTest::mouseClick(d.suiButtonOk, Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(m_amb->mensagens.Textos(), QStringList{kSemExames});
    // After a refusal the dialog must still answer to Cancel, which hides it and leaves the result
    // false.
    QTest::mouseClick(d.suiButtonCancelar, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QVERIFY(!d.PegaResultado());
}

void TstSelecionaPacienteExame::ordenaPacientes()
{
    TpFrmSelecionaPacienteExame d;
    d.show();
    const QAbstractItemModel* grade = d.pDBGridPacientes->model();
    // José, Ana and Bruno; with fewer rows the order checks below would prove little.
    QCOMPARE(Coluna(grade, 0).size(), 3);
    // By record number ("100", "300", and the fixture's patient without one first).
    d.pDBGridPacientes->horizontalHeader()->sectionClicked(2);
    QCOMPARE(pDataModule->pSQLClientDataSetPacientes.PegaSql(),
             QStringLiteral("select ID, NOME, DATANASCIMENTO, PRONTUARIO from PACIENTES order by PRONTUARIO"));
    // With three rows, mid(1) leaves the last two: "100" is Bruno and "300" is Ana, the reverse of
    // their order by name.
    QStringList prontuarios = Coluna(grade, 2);
    QCOMPARE(prontuarios.mid(prontuarios.size() - 2), (QStringList{"100", "300"}));
    // Calling the signal emits it directly, so no mouse position has to be worked out. Section 0
    // is "Nome".
    d.pDBGridPacientes->horizontalHeader()->sectionClicked(0);
    const QStringList nomes = Coluna(grade, 0);
    QVERIFY(std::is_sorted(nomes.begin(), nomes.end()));
    QVERIFY(pDataModule->pSQLClientDataSetPacientes.PegaSql().endsWith(QStringLiteral("order by NOME")));
    // The grid follows the reopened list's current row, and the exams follow it.
    QCOMPARE(d.pDBGridPacientes->currentIndex().row(), pDataModule->pSQLClientDataSetPacientes.PegaLinhaAtual());
    // Only the grid's own column names reach the statement.
    TSelecionaPacienteExame::OrdenaPacientes(QStringLiteral("NOME; DELETE FROM PACIENTES"));
    // ID is in the select list but is not a grid column, so it is turned down like the text above,
    // and the statement keeps the order of the last title click.
    TSelecionaPacienteExame::OrdenaPacientes(QStringLiteral("ID"));
    QVERIFY(pDataModule->pSQLClientDataSetPacientes.PegaSql().endsWith(QStringLiteral("order by NOME")));
}

void TstSelecionaPacienteExame::coresDosTipos_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QColor>("cor");
    QTest::newRow("MAPA") << "MAPA" << QColor(Qt::red);
    // The trailing blanks are deliberate: a padded kind name must get the same colour as a bare
    // one.
    QTest::newRow("MAPA TR") << "MAPA TR  " << QColor(Qt::red);
    QTest::newRow("MAPA TC") << "MAPA TC" << QColor(Qt::red);
    QTest::newRow("MRPA") << "MRPA" << QColor(Qt::blue);
    QTest::newRow("ITB") << "ITB" << QColor(0, 128, 128);
    // A kind without a colour of its own gets the default passed in by the caller.
    QTest::newRow("AFR") << "AFR" << QColor(Qt::darkGray);
}

void TstSelecionaPacienteExame::coresDosTipos()
{
    QFETCH(QString, tipo);
    QFETCH(QColor, cor);
    // Dark grey differs from the three kind colours, so a fall to the default cannot pass for a
    // match.
    QCOMPARE(TSelecionaPacienteExame::CorTipoExame(tipo, QColor(Qt::darkGray)), cor);
}

void TstSelecionaPacienteExame::escolhaDeUmaLeitura()
{
    // The chooser as the program installs it for a download.
    RegistraJanelasGravador();
    pSolvira->AjustaTipoExameAtual(ExameMAPA);
    // Carries the outcome of the checks out of the timer, since a QVERIFY inside the lambda would
    // leave just the lambda. It also stays false if the window was not found.
    bool viu = false;
    // Queued before the blocking call below and run by the modal window's own event loop, when the
    // dialog is already up.
    QTimer::singleShot(0, this, [&] {
        auto* d = qobject_cast<TpFrmSelecionaPacienteExame*>(QApplication::activeModalWidget());
        if (!d)
            return;
        // The user picks Bruno's remote-point exam in the grids.
        const int linhaBruno = Linha(pDataModule->pSQLClientDataSetPacientes, m_ids[QStringLiteral("Bruno")]);
        d->pDBGridPacientes->setCurrentIndex(d->pDBGridPacientes->model()->index(linhaBruno, 0));
        // Looked up after the patient has changed in the grid, because the exam list then holds
        // Bruno's exams.
        const int linhaExame = Linha(pDataModule->pSQLClientDataSetExames, m_ids[QStringLiteral("MAPA TR")]);
        QAbstractItemModel* exames = d->pGridExames->model();
        d->pGridExames->setCurrentIndex(exames->index(linhaExame, 0));
        const QModelIndex tipo = exames->index(linhaExame, 1);
        viu = exames->data(tipo).toString() == QLatin1String("MAPA TR") &&
              exames->data(tipo, Qt::ForegroundRole).value<QColor>() == QColor(Qt::red) &&
              exames->data(tipo, Qt::FontRole).value<QFont>().bold();
        // Accepting ends the modal loop, which lets EscolhePacienteExame() return.
        QTest::mouseClick(d->suiButtonOk, Qt::LeftButton);
    });
    // Should the window not be found, the test still ends.
    QTimer::singleShot(5000, this, [] {
        if (auto* d = qobject_cast<TpFrmSelecionaPacienteExame*>(QApplication::activeModalWidget()))
            d->suiButtonCancelar->click();
    });
    // Start at 0 so that the ids compared below can come only from the choice.
    int idPaciente = 0, idExame = 0;
    QVERIFY(EscolhePacienteExame(idPaciente, idExame));
    QVERIFY(viu);
    QCOMPARE(idPaciente, m_ids[QStringLiteral("Bruno")]);
    QCOMPARE(idExame, m_ids[QStringLiteral("MAPA TR")]);
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);
    // Left without a choice: no ids.
    idPaciente = idExame = 0;
    // The first argument runs the window and tells whether a choice was made. Returning false here
    // acts as a cancel without showing anything.
    QVERIFY(!TSelecionaPacienteExame::Escolhe([] { return false; }, idPaciente, idExame));
    QCOMPARE(idExame, 0);
}

// This macro creates a QApplication, which the widgets used above need.
QTEST_MAIN(TstSelecionaPacienteExame)
#include "tst_selecionapacienteexame.moc"
