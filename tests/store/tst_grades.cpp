// The data module's grids on a test database: the exams of a patient with
// their kind texts in date order, the responsible user's look-up, the
// in-progress worklist exams, the patient and exam buttons by the rights,
// the phrase list with its identifier rule and the report rows.
#include "bancoteste.h"
#include "store/janelagrades.h"
#include "store/paciente.h"
#include "store/permissoes.h"
#include "store/solvira.h"

#include <QTest>
#include <memory>

namespace {

// The rights a login controller would answer.
struct TDireitos {
    // The defaults take these three rights away, so assigning {} in init() starts each test with
    // none of them. The field order matters too: botoes() and semPacientes() fill the struct by
    // position, as in {excluirPacientes, iniciarExames, excluirExames}.
    bool excluirPacientes = false, iniciarExames = false, excluirExames = false;
};
// Global because the login controller is built by a factory registered elsewhere and the tests
// hold no pointer to it. A test changes the rights by writing here, even after the controller
// exists.
TDireitos g_direitos;

// Serves both as the controller registered for the Login role and as a source of permissions. It
// stores nothing itself and reads g_direitos at each call, so a change of rights shows the next
// time the permissions are asked for.
class TLoginFalso : public TControlador, public TFontePermissoes {
public:
    TPermissoes PegaPermissoes() const override
    {
        // Starts from the permission set for privileges -1 and overwrites three rights. The others
        // keep what DosPrivilegios(-1) gives, so only these three vary between cases.
        TPermissoes p = TPermissoes::DosPrivilegios(-1);
        p.ExcluirPacientes = g_direitos.excluirPacientes;
        p.IniciarExames = g_direitos.iniciarExames;
        p.ExcluirExames = g_direitos.excluirExames;
        return p;
    }
};

// Records what the data module tells the window instead of drawing it: the last button state and
// how often each notification came. The counters let a test tell one notification from none or
// from several.
class TJanelaFalsa : public TJanelaGrades {
public:
    void AjustaBotoesPacientesExames(const TBotoesPacientesExames& b) override
    {
        botoes = b;
        ++vezesBotoes;
    }
    void AtualizaBotoesWorklist() override { ++vezesWorklist; }
    TBotoesPacientesExames botoes;
    int vezesBotoes = 0;
    int vezesWorklist = 0;
};

// Run in this order by init(), with users and patients ahead of the exams that name them. Patient
// 101 has seven exams spread over EXAMES, EXAMESAFR and EXAMESITB, 102 has none and 103 has one.
// The exam dates do not follow the IDs: 302 is from January, 303 from February and 301 from March,
// so a list sorted by ID would fail the date order check. The last statement sets the phrase
// counter to 40, which frases() relies on.
const char* const kDados[] = {
    "INSERT INTO USUARIOS (ID, NOME, CRM, IDENT) VALUES (201, 'Dr. Caio', 'CRM-123', 'caio')",
    "INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, PRONTUARIO) VALUES (101, 'Ana Lima', '1950-02-03', 'P-1')",
    "INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, PRONTUARIO) VALUES (102, 'Bruno Reis', '1961-07-08', 'P-2')",
    "INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, PRONTUARIO) VALUES (103, 'Carla Dias', '1972-11-12', 'P-3')",
    "INSERT INTO EXAMES (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME, DCM_EXAMEDICOM, DCM_STATUSEXAME, "
    "DCM_PATIENTID, DCM_STUDYINSTANCEUID) VALUES (301, 101, 201, '2026-03-05 10:00:00', 0, 1, 0, 'PID-1', '1.2.301')",
    "INSERT INTO EXAMESAFR (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME) "
    "VALUES (302, 101, 201, '2026-01-10 09:00:00', 3)",
    "INSERT INTO EXAMESITB (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME) "
    "VALUES (303, 101, 201, '2026-02-01 08:00:00', 2)",
    "INSERT INTO EXAMES (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME, DCM_EXAMEDICOM, DCM_STATUSEXAME) "
    "VALUES (304, 101, NULL, '2026-04-01 07:30:00', 7, 1, 1)",
    "INSERT INTO EXAMES (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME, DCM_EXAMEDICOM, DCM_STATUSEXAME) "
    "VALUES (305, 101, 201, '2026-05-01 07:30:00', 20, 1, 2)",
    "INSERT INTO EXAMES (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME, DCM_EXAMEDICOM, DCM_STATUSEXAME) "
    "VALUES (306, 101, 201, '2026-06-01 07:30:00', 21, 0, 0)",
    "INSERT INTO EXAMES (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME, DCM_EXAMEDICOM, DCM_STATUSEXAME) "
    "VALUES (307, 101, 201, '2026-07-01 07:30:00', 1, 1, 5)",
    "INSERT INTO EXAMES (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME, DCM_EXAMEDICOM, DCM_STATUSEXAME) "
    "VALUES (308, 103, 201, '2026-01-02 07:30:00', 0, 1, 0)",
    "UPDATE OR INSERT INTO BASEID (ID, CLASSE) VALUES (40, 'FRASES') MATCHING (CLASSE)",
};

} // namespace

// Qt Test calls init() and cleanup() around each test function and around each data row of
// botoes(), so no case sees rows, rights or counters left by another.
class TstGrades : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void examesDoPaciente();
    void botoes_data();
    void botoes();
    void semPacientes();
    void emAndamento();
    void frases();
    void frasesAlteracaoPerdida();
    void dadosRelatorio();

private:
    // Follows the global pointer without a check, so it may be called only while a data module
    // exists.
    TpDataModule& Dm() { return *pDataModule; }
    // Runs SQL straight on the test connection, past the data module's models. The models
    // therefore know nothing of the change until they are reopened or refreshed, which the tests
    // use to imitate changes made elsewhere.
    void Executa(const QString& sql)
    {
        db::TConsulta q(m_banco->Conexao(), sql);
        q.Executa();
    }
    // The column of every row.
    QStringList Coluna(const TModeloConsulta& m, const QString& campo, int papel = Qt::EditRole)
    {
        QStringList r;
        // indexOf gives -1 for a name the model lacks, so campo has to match an entry of Campos()
        // exactly.
        const int c = m.Campos().indexOf(campo);
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.data(m.index(i, c), papel).toString();
        return r;
    }

    // The three objects build on one another in this order: the database is created from the
    // environment, and TSolvira is created once the database exists. cleanup() releases them in
    // reverse.
    std::unique_ptr<TAmbienteTeste> m_amb;
    std::unique_ptr<TBancoTeste> m_banco;
    std::unique_ptr<TSolvira> m_solvira;
    TJanelaFalsa m_janela;
};

void TstGrades::init()
{
    // Rights and window counters outlive a single test, because g_direitos is global and m_janela
    // is a member of the one test object. Both are put back to their defaults before anything can
    // notify the window.
    g_direitos = {};
    m_janela = {};
    // Registered before TSolvira is constructed; semPacientes() likewise rebuilds TSolvira after
    // each change of this registration.
    RegistraControlador(TPapelControlador::Login, [] { return std::make_unique<TLoginFalso>(); });
    m_amb = std::make_unique<TAmbienteTeste>();
    m_banco = std::make_unique<TBancoTeste>(*m_amb);
    m_solvira = std::make_unique<TSolvira>();
    for (const char* sql : kDados)
        Executa(QString::fromUtf8(sql));
    // The rows are already in place, and the window is attached before the data sets open. The
    // button state from the opening can then reach it, and emAndamento() can check that opening
    // counts no worklist refresh.
    Dm().AjustaJanelaGrades(&m_janela);
    Dm().AbreDataSets();
}

void TstGrades::cleanup()
{
    // Reverse order of init(), so the database goes while its environment still exists.
    m_solvira.reset();
    m_banco.reset();
    m_amb.reset();
    // An empty factory takes the login controller out of the global registry, so it does not stay
    // behind after the test.
    RegistraControlador(TPapelControlador::Login, {});
}

// Checks the master-detail link: moving the current row of the patient grid reloads the exam grid,
// with no call on the exam model itself.
void TstGrades::examesDoPaciente()
{
    TModeloConsulta& pacientes = Dm().pSQLClientDataSetPacientes;
    TModeloConsulta& exames = Dm().pSQLClientDataSetExames;
    QCOMPARE(Coluna(pacientes, QStringLiteral("NOME")), QStringList({"Ana Lima", "Bruno Reis", "Carla Dias"}));
    // The display role gives day/month/year, so '1950-02-03' reads 03/02/1950. The other columns
    // are read with the edit role, which Coluna() uses by default.
    QCOMPARE(Coluna(pacientes, QStringLiteral("DATANASCIMENTO"), Qt::DisplayRole),
             QStringList({"03/02/1950", "08/07/1961", "12/11/1972"}));
    QCOMPARE(pacientes.PegaLinhaAtual(), 0);

    // Ana is current from the opening: her exams of every table, by date.
    QCOMPARE(Coluna(exames, QStringLiteral("ID")), QStringList({"302", "303", "301", "304", "305", "306", "307"}));
    // Follows the ID order just checked: 302 has type 3 and reads AFR, 303 has type 2 and reads
    // ITB, 301 has type 0 and reads MAPA. Type 7, on exam 304, has no name of its own and reads
    // INDISPONIVEL.
    QCOMPARE(Coluna(exames, QStringLiteral("TIPO_DE_EXAME")),
             QStringList({"AFR", "ITB", "MAPA", "INDISPONIVEL", "MAPA TR", "MAPA TC", "MRPA"}));
    QCOMPARE(Coluna(exames, QStringLiteral("TIPOEXAME")), QStringList({"3", "2", "0", "7", "20", "21", "1"}));
    // Index 2 is exam 301 of '2026-03-05 10:00:00'; the time is left out of the displayed text.
    QCOMPARE(Coluna(exames, QStringLiteral("DATAEXAME"), Qt::DisplayRole)[2], QStringLiteral("05/03/2026"));
    // Exam 304 has a NULL IDRESPONSAVEL. It must stay in the list with an empty name, so the
    // look-up may not drop rows that find no user.
    QCOMPARE(Coluna(exames, QStringLiteral("RESPONSAVEL")),
             QStringList({"Dr. Caio", "Dr. Caio", "Dr. Caio", "", "Dr. Caio", "Dr. Caio", "Dr. Caio"}));
    QCOMPARE(Coluna(exames, QStringLiteral("CRM"))[0], QStringLiteral("CRM-123"));
    QCOMPARE(exames.headerData(exames.Campos().indexOf(QStringLiteral("RESPONSAVEL")), Qt::Horizontal).toString(),
             QStringLiteral("RESPONSAVEL"));

    // Row 1 is Bruno, who has no exams, and the list must empty rather than keep Ana's. Row 2 is
    // Carla, whose only exam is 308.
    pacientes.AjustaLinhaAtual(1);
    QCOMPARE(exames.Quantidade(), 0);
    pacientes.AjustaLinhaAtual(2);
    QCOMPARE(Coluna(exames, QStringLiteral("ID")), QStringList({"308"}));
    QCOMPARE(pacientes.Campo(QStringLiteral("PRONTUARIO")).ComoTexto(), QStringLiteral("P-3"));
}

// Each row takes away one thing and shows which buttons go out. Without the right to delete
// patients only the second digit falls, giving 10111. With no rights 10010 remains, since editing
// a patient or an exam needs none of the three. Bruno holds the rights but has no exam to edit or
// delete, giving 11100.
void TstGrades::botoes_data()
{
    QTest::addColumn<int>("paciente"); // 0 Ana (exams), 1 Bruno (none)
    QTest::addColumn<bool>("excluirPacientes");
    QTest::addColumn<bool>("iniciarExames");
    QTest::addColumn<bool>("excluirExames");
    QTest::addColumn<QString>("esperado"); // edit patient, delete patient, new exam, edit exam, delete exam
    QTest::newRow("todos os direitos") << 0 << true << true << true << "11111";
    QTest::newRow("sem excluir pacientes") << 0 << false << true << true << "10111";
    QTest::newRow("sem iniciar exames") << 0 << true << false << true << "11011";
    QTest::newRow("sem excluir exames") << 0 << true << true << false << "11110";
    QTest::newRow("nenhum direito") << 0 << false << false << false << "10010";
    QTest::newRow("paciente sem exames") << 1 << true << true << true << "11100";
}

void TstGrades::botoes()
{
    QFETCH(int, paciente);
    QFETCH(bool, excluirPacientes);
    QFETCH(bool, iniciarExames);
    QFETCH(bool, excluirExames);
    QFETCH(QString, esperado);
    g_direitos = {excluirPacientes, iniciarExames, excluirExames};
    // Move away and back so the rule runs with these rights.
    Dm().pSQLClientDataSetPacientes.AjustaLinhaAtual(paciente == 0 ? 2 : 0);
    // init() left row 0 current. For Ana the detour is therefore row 2 and back to 0; for Bruno it
    // is row 0 and then 1. The buttons checked come from this second move.
    Dm().pSQLClientDataSetPacientes.AjustaLinhaAtual(paciente);
    const TBotoesPacientesExames& b = m_janela.botoes;
    QString obtido;
    // The order of this list has to match the digit order of the "esperado" column.
    for (bool v : {b.editarPaciente, b.excluirPaciente, b.novoExame, b.editarExame, b.excluirExame})
        obtido += v ? u'1' : u'0';
    QCOMPARE(obtido, esperado);
}

void TstGrades::semPacientes()
{
    TModeloConsulta& pacientes = Dm().pSQLClientDataSetPacientes;
    // A reference, not a copy: the checks below read whatever the data module sent last.
    const TBotoesPacientesExames& b = m_janela.botoes;
    // Without a logged-in user's rights nothing that needs one is enabled.
    m_solvira.reset();
    RegistraControlador(TPapelControlador::Login, {});
    m_solvira = std::make_unique<TSolvira>();
    // Reopening runs the button rule again with no login controller registered. Ana is there and
    // has exams, so the result is the same as for a user without rights, 10010.
    pacientes.Abre();
    QVERIFY(b.editarPaciente && !b.excluirPaciente && !b.novoExame && b.editarExame && !b.excluirExame);

    // The three rights are given back, so in the second half only the lack of patients can turn
    // the buttons off.
    g_direitos = {true, true, true};
    m_solvira.reset();
    RegistraControlador(TPapelControlador::Login, [] { return std::make_unique<TLoginFalso>(); });
    m_solvira = std::make_unique<TSolvira>();
    Executa(QStringLiteral("DELETE FROM PACIENTES"));
    // Cleared just before the opening, so the count of 1 below means one notification for the
    // whole reopening and not one per grid.
    m_janela.vezesBotoes = 0;
    pacientes.Abre();
    QCOMPARE(m_janela.vezesBotoes, 1);
    // With no current patient the exam model stays open and empty; it is not closed.
    QVERIFY(Dm().pSQLClientDataSetExames.Ativo());
    QCOMPARE(Dm().pSQLClientDataSetExames.Quantidade(), 0);
    QVERIFY(!b.editarPaciente && !b.excluirPaciente && !b.novoExame && !b.editarExame && !b.excluirExame);
}

// The worklist grid holds the exams with DCM_EXAMEDICOM = 1 whose status is not 2. Of the sample
// rows, 305 is left out for its status 2 and 306 for its DCM_EXAMEDICOM of 0, leaving 301, 304,
// 307 and 308.
void TstGrades::emAndamento()
{
    TModeloConsulta& andamento = Dm().pSQLClientDataSetAndamento;
    QCOMPARE(andamento.Campos(), QStringList({"ID", "IDPACIENTE", "NOME", "DATANASCIMENTO", "DCM_PATIENTID",
                                              "DCM_STUDYINSTANCEUID", "DCM_PATIENTNAME", "DCM_STATUSEXAME",
                                              "DATAEXAME"}));
    // By patient: Ana's three worklist exams not yet sent, then Carla's.
    QCOMPARE(Coluna(andamento, QStringLiteral("IDPACIENTE")), QStringList({"101", "101", "101", "103"}));
    // Keyed by ID because the order among Ana's three exams is not part of what is checked. Status
    // 0 reads Iniciado, 1 reads Laudado, and a value without a text, such as the 5 of exam 307,
    // reads empty.
    QMap<QString, QString> status;
    for (int i = 0; i < andamento.Quantidade(); ++i)
        status[andamento.Valor(i, QStringLiteral("ID")).toString()] =
            andamento.Valor(i, QStringLiteral("DCM_STATUSEXAME")).toString();
    QCOMPARE(status, (QMap<QString, QString>{{"301", "Iniciado"}, {"304", "Laudado"}, {"307", ""}, {"308", "Iniciado"}}));
    QCOMPARE(andamento.Valor(3, QStringLiteral("NOME")).toString(), QStringLiteral("Carla Dias"));
    QCOMPARE(m_janela.vezesWorklist, 0); // opening is not a refresh

    // Status 2 takes exam 301 off the worklist. The current row was 3 and only rows 0 to 2 remain
    // after the refresh, so the model has to find exam 308 again by its record and not by its old
    // row number.
    Executa(QStringLiteral("UPDATE EXAMES SET DCM_STATUSEXAME = 2 WHERE ID = 301"));
    andamento.AjustaLinhaAtual(3);
    andamento.Atualiza();
    QCOMPARE(m_janela.vezesWorklist, 1);
    QCOMPARE(andamento.Quantidade(), 3);
    QCOMPARE(andamento.Campo(QStringLiteral("ID")).ComoInteiro(), 308); // still on the same exam
}

void TstGrades::frases()
{
    TModeloFrases& frases = Dm().pClientDataSetFrases;
    // The two parameters choose which phrases the query reads and must be set before Abre().
    frases.Param(QStringLiteral("SUPERGRUPO")).AjustaInteiro(1);
    frases.Param(QStringLiteral("GRUPO")).AjustaInteiro(77);
    frases.Abre();
    QCOMPARE(frases.Quantidade(), 0);
    // Separate from the query parameters: these two values are what Insere() writes into
    // IDSUPERGRUPO and IDGRUPO of a new row.
    Dm().SuperGrupoFrases = 1;
    Dm().GrupoFrases = 77;

    // Insere() makes the new row current, returns its index and gives it an ID at once, before
    // anything is written to the table.
    const int linha = frases.Insere();
    QCOMPARE(frases.PegaLinhaAtual(), linha);
    QCOMPARE(frases.Campo(QStringLiteral("ID")).ComoInteiro(), 41); // the counter held 40
    QCOMPARE(frases.Campo(QStringLiteral("IDSUPERGRUPO")).ComoInteiro(), 1);
    QCOMPARE(frases.Campo(QStringLiteral("IDGRUPO")).ComoInteiro(), 77);
    frases.AjustaValor(linha, QStringLiteral("TITULO"), QStringLiteral("Normotensão"));
    frases.AjustaValor(linha, QStringLiteral("TEXTO"), QByteArray("{\\rtf1 texto}"));
    // The second phrase lands at index 1 and takes the next ID, 42. Both inserts wait in the model
    // until AplicaAtualizacoes().
    frases.Insere();
    frases.AjustaValor(1, QStringLiteral("TITULO"), QStringLiteral("Hipertensão"));
    QVERIFY(frases.PossuiAlteracoes());
    frases.AplicaAtualizacoes();
    QVERIFY(!frases.PossuiAlteracoes());
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDGRUPO = 77 AND IDSUPERGRUPO = 1")), 2);
    // The rows keep their IDs and contents after the apply, with no reopening.
    QCOMPARE(Coluna(frases, QStringLiteral("ID")), QStringList({"41", "42"}));
    QCOMPARE(frases.Valor(0, QStringLiteral("TEXTO")).toByteArray(), QByteArray("{\\rtf1 texto}"));

    // An edit and a deletion pending together, written by one apply.
    frases.AjustaValor(0, QStringLiteral("TITULO"), QStringLiteral("Normal"));
    frases.Exclui(1);
    frases.AplicaAtualizacoes();
    QCOMPARE(Coluna(frases, QStringLiteral("TITULO")), QStringList({"Normal"}));
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE ID = 42")), 0);
    // An inserted row taken out before the apply never reaches the database.
    frases.Insere();
    // Index 1 is the row just inserted, since only "Normal" remains at index 0.
    frases.Exclui(1);
    QVERIFY(!frases.PossuiAlteracoes());
}

void TstGrades::frasesAlteracaoPerdida()
{
    TModeloFrases& frases = Dm().pClientDataSetFrases;
    // Written directly with fixed IDs, so the phrase counter plays no part here.
    Executa(QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (500, 1, 78, 'A')"));
    Executa(QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (501, 1, 78, 'B')"));
    frases.Param(QStringLiteral("SUPERGRUPO")).AjustaInteiro(1);
    frases.Param(QStringLiteral("GRUPO")).AjustaInteiro(78);
    frases.Abre();
    frases.AjustaValor(0, QStringLiteral("TITULO"), QStringLiteral("A2"));
    // Leaves two pending changes in one batch: an update of phrase 500 and a deletion of phrase
    // 501.
    frases.Exclui(1);
    // Another station removed the edited phrase meanwhile.
    Executa(QStringLiteral("DELETE FROM FRASES WHERE ID = 500"));
    // The update finds no row with ID 500, which has to be an error and not pass silently. Phrase
    // 501 must survive as well, so the batch is applied as a whole or not at all.
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, frases.AplicaAtualizacoes());
    // Nothing was written and the edits are still pending.
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE ID = 501")), 1);
    QVERIFY(frases.PossuiAlteracoes());
}

void TstGrades::dadosRelatorio()
{
    TpDataModule& dm = Dm();
    // The arguments are patient, exam, exam type and mode. The type decides the table: 303 is
    // found only in EXAMESITB, 302 below only in EXAMESAFR, and 305 of type 20 in EXAMES. Mode 0
    // selects.
    dm.SelecionaDadosRelatorio(101, 303, 2, 0);
    QVERIFY(dm.pSQLSelecionaConfig.Ativo());
    // The patient row is a record the entity reads.
    TPaciente p;
    p.RecuperaDoDataSet(dm.pSQLSelecionaPaciente);
    QCOMPARE(p.PegaNome(), QStringLiteral("Ana Lima"));
    QCOMPARE(p.PegaProntuario(), QStringLiteral("P-1"));
    QCOMPARE(dm.pSQLSelecionaExame.Quantidade(), 1);
    QCOMPARE(dm.pSQLSelecionaExame.Campo(QStringLiteral("ID")).ComoInteiro(), 303);

    dm.SelecionaDadosRelatorio(101, 302, 3, 0);
    QCOMPARE(dm.pSQLSelecionaExame.Campo(QStringLiteral("ID")).ComoInteiro(), 302);
    dm.SelecionaDadosRelatorio(101, 305, 20, 0);
    QCOMPARE(dm.pSQLSelecionaExame.Campo(QStringLiteral("TIPOEXAME")).ComoInteiro(), 20);
    // Another patient's exam is not selected.
    dm.SelecionaDadosRelatorio(102, 305, 20, 0);
    // Exam 305 belongs to patient 101, so asking for it with 102 finds nothing. The query matches
    // the patient as well as the exam, while the patient's own record still opens.
    QVERIFY(dm.pSQLSelecionaExame.Vazio());
    QVERIFY(dm.pSQLSelecionaPaciente.Ativo());

    dm.SelecionaDadosRelatorio(101, 301, 9, 5); // unknown mode: nothing
    // Still open from the previous call: mode 5 neither selects nor closes. Mode 1, next, closes
    // the three queries whatever the other arguments are.
    QVERIFY(dm.pSQLSelecionaExame.Ativo());
    dm.SelecionaDadosRelatorio(0, 0, 0, 1);
    QVERIFY(!dm.pSQLSelecionaConfig.Ativo() && !dm.pSQLSelecionaPaciente.Ativo() && !dm.pSQLSelecionaExame.Ativo());

    // Exam 304 exists, but its type 7 cannot be selected for a report, and that raises an error
    // instead of giving an empty result.
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, dm.SelecionaDadosRelatorio(101, 304, 7, 0));
}

QTEST_GUILESS_MAIN(TstGrades)
#include "tst_grades.moc"
