/*
 * Stores patients through TPaciente and checks the outcome on two sides: the object's identifier
 * and state, and the rows read with plain SQL through the test environment. A typical test sets
 * fields, calls Grava, then either counts and selects in PACIENTES or loads the row into a second
 * object. The states Novo, Gravado and Modificado decide what a save does, so many checks look at
 * the state before and after it. Name, sex and birth date together identify a person, and several
 * tests probe where a save is refused on that ground. The environment is rebuilt around each test,
 * which is why whole-table counts are exact.
 */
#include "ambienteentidades.h"
#include "store/paciente.h"

#include <QTest>
#include <memory>

using datahora::CodificaData;
using datahora::CodificaHora;

// Qt Test runs the private slots as tests, calling init and cleanup around each one and around
// each data row. A slot ending in _data supplies the rows for the slot of the same name. GravaJose
// is kept out of the slots section so that it is not run as a test.
class TstPaciente : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gravaERecupera();
    void recuperaSemLinha();
    void atualizaSoQuandoModificado();
    void duplicado_data();
    void duplicado();
    void duplicadoViraAtualizacao();
    void atualizacaoQueDuplica();
    void atualizaEntreCopiasAntigas_data();
    void atualizaEntreCopiasAntigas();
    void exclui();
    void excluiComExames();
    void valorQueNaoCabe_data();
    void valorQueNaoCabe();

private:
    // A stored patient "José da Silva", male, born 10/05/1950.
    int GravaJose();
    // Built in init rather than in a constructor, because one TstPaciente object serves all the
    // tests.
    std::unique_ptr<TAmbienteEntidades> m_amb;
};

// Tests rely on starting with no patients: after one GravaJose they expect a count of exactly 1.
void TstPaciente::init()
{
    m_amb = std::make_unique<TAmbienteEntidades>();
}
// The exam handlers are registered on the class, not on an object, so they would outlive the test
// that set them. Those of excluiComExames hold a reference to a local map, and a later Apaga must
// not reach them. Qt Test calls this after a failed test too.
void TstPaciente::cleanup()
{
    TPacientePersistente::RegistraExclusaoDeExames(QStringLiteral("EXAMES"), nullptr);
    TPacientePersistente::RegistraExclusaoDeExames(QStringLiteral("EXAMESITB"), nullptr);
    m_amb.reset();
}

// The object dies here, so callers work from the stored row through the returned identifier. A
// second call in the same test would throw EPacienteExistente, since the three identifying fields
// are the same.
int TstPaciente::GravaJose()
{
    TPaciente p;
    p.AjustaNome(QStringLiteral("José da Silva"));
    p.AjustaSexo(QStringLiteral("M"));
    p.AjustaDataNascimento(CodificaData(1950, 5, 10));
    p.Grava();
    return p.PegaID();
}

// Fills each field once and reads the row back by both routes, by identifier and from an open
// query, with the same checks on each.
void TstPaciente::gravaERecupera()
{
    TPaciente p;
    p.AjustaNome(QStringLiteral("Conceição Araújo"));
    p.AjustaProntuario(QStringLiteral("PR-77"));
    // Long, accented and with a line break, so that a cut, a wrong character conversion or a
    // changed line end would show in the comparison.
    p.AjustaObservacoes(QString(5000, u'ç') + QStringLiteral("\r\nfim"));
    // The time part is dropped: the row holds the date at 00:00.
    p.AjustaDataNascimento(CodificaData(1961, 2, 28) + CodificaHora(17, 45));
    p.AjustaSexo(QStringLiteral("F"));
    p.AjustaRG(QStringLiteral("12.345.678-9"));
    p.AjustaCPF(QStringLiteral("123.456.789-00"));
    p.AjustaEndereco(QStringLiteral("Rua das Acácias, 10"));
    p.AjustaCidade(QStringLiteral("São Paulo"));
    p.AjustaUF(QStringLiteral("SP"));
    p.AjustaCEP(QStringLiteral("01234-000"));
    p.AjustaFoneTrab(QStringLiteral("11 3333-4444"));
    p.AjustaFoneResidencia(QStringLiteral("11 5555-6666"));
    p.Grava();
    QVERIFY(p.PegaID() > 0);
    QCOMPARE(p.PegaEstado(), TObjetoPersistente::Gravado);
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT DATANASCIMENTO FROM PACIENTES")).toDateTime(),
             QDateTime(QDate(1961, 2, 28), QTime(0, 0)));

    // Texts are trimmed when read.
    m_amb->Executa(QStringLiteral("UPDATE PACIENTES SET CIDADE = '  São Paulo  '"));
    // A failed QCOMPARE returns from this lambda only, so the second route is still checked when
    // the first one fails.
    auto confere = [&](const TPaciente& c) {
        QCOMPARE(c.PegaID(), p.PegaID());
        QCOMPARE(c.PegaEstado(), TObjetoPersistente::Gravado);
        QCOMPARE(c.PegaNome(), p.PegaNome());
        QCOMPARE(c.PegaProntuario(), p.PegaProntuario());
        QCOMPARE(c.PegaObservacoes(), p.PegaObservacoes());
        // Compared with the plain date and not with p, because p was given 17:45 as well, about
        // 0.74 of a day.
        QCOMPARE(c.PegaDataNascimento(), CodificaData(1961, 2, 28));
        QCOMPARE(c.PegaSexo(), QStringLiteral("F"));
        QCOMPARE(c.PegaRG(), p.PegaRG());
        QCOMPARE(c.PegaCPF(), p.PegaCPF());
        QCOMPARE(c.PegaEndereco(), p.PegaEndereco());
        // The row was padded with blanks after p was saved, so the literal is the trimmed value
        // expected from the read.
        QCOMPARE(c.PegaCidade(), QStringLiteral("São Paulo"));
        QCOMPARE(c.PegaUF(), p.PegaUF());
        QCOMPARE(c.PegaCEP(), p.PegaCEP());
        QCOMPARE(c.PegaFoneTrab(), p.PegaFoneTrab());
        QCOMPARE(c.PegaFoneResidencia(), p.PegaFoneResidencia());
    };
    TPaciente porId;
    porId.Recupera(p.PegaID());
    confere(porId);

    // RecuperaDoDataSet takes the identifier from the row as well, so the query has to be open and
    // standing on a row first.
    db::TConsulta q(m_amb->Conexao(), QStringLiteral("SELECT * FROM PACIENTES"));
    q.Abre();
    TPaciente daLinha;
    daLinha.RecuperaDoDataSet(q);
    confere(daLinha);
}

// Loading an identifier that has no row is not an error. The object keeps the identifier and
// reports Gravado, so a caller cannot tell a missing patient by the state; only the empty fields
// show it, with 0.0 as the absent birth date.
void TstPaciente::recuperaSemLinha()
{
    TPaciente p;
    p.Recupera(4321);
    QCOMPARE(p.PegaID(), 4321);
    QCOMPARE(p.PegaEstado(), TObjetoPersistente::Gravado);
    QVERIFY(p.PegaNome().isEmpty());
    QCOMPARE(p.PegaDataNascimento(), 0.0);
}

// Setters compare before they mark: giving a field the value it already has leaves the state at
// Gravado, and a save in that state leaves the row alone.
void TstPaciente::atualizaSoQuandoModificado()
{
    const int id = GravaJose();
    TPaciente p;
    p.Recupera(id);
    p.AjustaNome(QStringLiteral("José da Silva"));
    p.AjustaDataNascimento(CodificaData(1950, 5, 10));
    QCOMPARE(p.PegaEstado(), TObjetoPersistente::Gravado);
    // Unchanged: the save writes nothing over a row changed meanwhile.
    m_amb->Executa(QStringLiteral("UPDATE PACIENTES SET CIDADE = 'Outra'"));
    // GravaJose sets no city, so an UPDATE carrying p's own empty city would wipe out 'Outra' and
    // be noticed.
    p.Grava();
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT CIDADE FROM PACIENTES")).toString(), QStringLiteral("Outra"));

    // Updating without touching name, birth date or sex is allowed.
    p.AjustaCidade(QStringLiteral("Recife"));
    QCOMPARE(p.PegaEstado(), TObjetoPersistente::Modificado);
    // The row found by the duplicate check here is the patient's own, with the same name, sex and
    // date, and it must not count as a duplicate.
    p.Grava();
    QCOMPARE(p.PegaEstado(), TObjetoPersistente::Gravado);
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT CIDADE FROM PACIENTES")).toString(), QStringLiteral("Recife"));
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 1);
}

// Each row is a candidate compared with the patient of GravaJose. Surrounding blanks, letter case
// and the time of day make no difference; an accent, the sex or the day does.
void TstPaciente::duplicado_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<double>("nascimento");
    QTest::addColumn<bool>("duplicado");
    // Dates are day numbers with the time as a fraction, so dia + 1 is 11/05/1950 and adding 09:30
    // adds about 0.396.
    const double dia = CodificaData(1950, 5, 10);
    QTest::newRow("mesmo nome") << "José da Silva"
                                << "M" << dia << true;
    QTest::newRow("minúsculas e brancos") << "  josé da silva  "
                                          << "M" << dia << true;
    // É against é: folding only the ASCII letters would miss this pair.
    QTest::newRow("maiúsculas acentuadas") << "JOSÉ DA SILVA"
                                           << "M" << dia << true;
    QTest::newRow("nascimento com hora") << "José da Silva"
                                         << "M" << dia + CodificaHora(9, 30) << true;
    QTest::newRow("sem acento é outro nome") << "Jose da Silva"
                                             << "M" << dia << false;
    QTest::newRow("outro sexo") << "José da Silva"
                                << "F" << dia << false;
    QTest::newRow("outro nascimento") << "José da Silva"
                                      << "M" << dia + 1 << false;
}

// Runs one candidate against one stored patient; the flag chooses between a refused save and a
// second row.
void TstPaciente::duplicado()
{
    QFETCH(QString, nome);
    QFETCH(QString, sexo);
    QFETCH(double, nascimento);
    QFETCH(bool, duplicado);
    const int existente = GravaJose();
    TPaciente p;
    p.AjustaNome(nome);
    p.AjustaSexo(sexo);
    p.AjustaDataNascimento(nascimento);
    if (duplicado) {
        QVERIFY_THROWS_EXCEPTION(EPacienteExistente, p.Grava());
        // The caller gets the stored patient's identifier; nothing is inserted.
        QCOMPARE(p.PegaID(), existente);
        // The object now has an identifier but is still Novo: the state, not the identifier, tells
        // whether it has been stored.
        QCOMPARE(p.PegaEstado(), TObjetoPersistente::Novo);
        QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 1);
    } else {
        p.Grava();
        QVERIFY(p.PegaID() != existente);
        QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 2);
    }
}

// Follows a refused insert turned into an update. The exception leaves the existing identifier in
// p, so once the state is changed the same object overwrites that row with its own fields.
void TstPaciente::duplicadoViraAtualizacao()
{
    const int existente = GravaJose();
    TPaciente p;
    p.AjustaNome(QStringLiteral("JOSÉ DA SILVA"));
    p.AjustaSexo(QStringLiteral("M"));
    p.AjustaDataNascimento(CodificaData(1950, 5, 10));
    p.AjustaCidade(QStringLiteral("Natal"));
    try {
        p.Grava();
        // QFAIL records the failure and returns from the test; it is not caught below.
        QFAIL("duplicado aceito");
    } catch (const EPacienteExistente& e) {
        // The text reaches the user, so it is compared whole. The bytes from what() are UTF-8,
        // hence the conversion before comparing accents.
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("Já existe um paciente com os mesmos nome, sexo e data de nascimento cadastrado."));
    }
    // What the patients controller does when the user agrees.
    p.AjustaEstado(TObjetoPersistente::Gravado);
    // Two steps are needed because a new object ignores a direct change to Modificado; it has to
    // count as stored first.
    p.AjustaEstado(TObjetoPersistente::Modificado);
    p.Grava();
    QCOMPARE(p.PegaID(), existente);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 1);
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT CIDADE FROM PACIENTES")).toString(), QStringLiteral("Natal"));
}

// The duplicate check also guards updates. Maria already shares sex and birth date with José, so
// changing the name alone makes all three fields match.
void TstPaciente::atualizacaoQueDuplica()
{
    GravaJose();
    TPaciente maria;
    maria.AjustaNome(QStringLiteral("Maria"));
    maria.AjustaSexo(QStringLiteral("M"));
    maria.AjustaDataNascimento(CodificaData(1950, 5, 10));
    maria.Grava();
    maria.AjustaNome(QStringLiteral("josé da silva"));
    QVERIFY_THROWS_EXCEPTION(EPacienteExistente, maria.Grava());
    // Still Modificado, so the change remains pending in the object while the row keeps the old
    // name.
    QCOMPARE(maria.PegaEstado(), TObjetoPersistente::Modificado);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES WHERE NOME = 'Maria'")), 1);
}

void TstPaciente::atualizaEntreCopiasAntigas_data()
{
    // Two copies of one person left by an older station: the duplicate
    // check looks at the first row it finds only.
    QTest::addColumn<int>("editado");
    QTest::addColumn<bool>("aceito");
    // The first row found is 50. Editing 50 finds itself and passes; editing 60 finds 50, a
    // different identifier, and is refused.
    QTest::newRow("primeira copia") << 50 << true;
    QTest::newRow("segunda copia") << 60 << false;
}

void TstPaciente::atualizaEntreCopiasAntigas()
{
    QFETCH(int, editado);
    QFETCH(bool, aceito);
    // Inserted with SQL because Grava would refuse the second copy.
    for (int id : {50, 60})
        m_amb->Executa(QStringLiteral("INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, SEXO) "
                                      "VALUES (%1, 'Ana Souza', '1970-03-02', 'F')")
                           .arg(id));
    TPaciente p;
    p.Recupera(editado);
    p.AjustaFoneResidencia(QStringLiteral("3222-1000"));
    if (aceito) {
        p.Grava();
        QCOMPARE(m_amb->Valor(QStringLiteral("SELECT FONERESIDENCIA FROM PACIENTES WHERE ID = %1").arg(editado))
                     .toString(),
                 QStringLiteral("3222-1000"));
    } else {
        QVERIFY_THROWS_EXCEPTION(EPacienteExistente, p.Grava());
        // Null and empty both count as no phone, so the check does not depend on how an empty text
        // is stored.
        QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES WHERE FONERESIDENCIA IS NOT NULL "
                                             "AND FONERESIDENCIA <> ''")),
                 0);
    }
}

void TstPaciente::exclui()
{
    const int id = GravaJose();
    // Run on the spot, so only the row and its identifier remain. It also shows that a name
    // without sex or birth date is enough to insert.
    const int outro = [] {
        TPaciente p;
        p.AjustaNome(QStringLiteral("Outro"));
        p.Grava();
        return p.PegaID();
    }();
    TPaciente p;
    p.Recupera(id);
    p.Apaga();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 1);
    // The count alone would not tell which patient is gone; this shows that it was the right one.
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT ID FROM PACIENTES")).toInt(), outro);
    // The object stays alive with its identifier.
    QCOMPARE(p.PegaID(), id);
}

// Deleting a patient hands its exam identifiers to the handler registered for each exam table. The
// test first tries it with no handler, then with handlers that only record what they get.
void TstPaciente::excluiComExames()
{
    const int id = GravaJose();
    // Two exams in EXAMES, one in EXAMESITB and none in EXAMESAFR, so the tables can be told apart
    // in the result.
    for (const char* sql : {"INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME) VALUES (101, %1, 0)",
                            "INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME) VALUES (102, %1, 0)",
                            "INSERT INTO EXAMESITB (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME) "
                            "VALUES (103, %1, 1, '2024-01-01', 2)"})
        m_amb->Executa(QString::fromLatin1(sql).arg(id));
    TPaciente p;
    p.Recupera(id);
    // No exam storage to delete them with: the patient stays, with its exams.
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, p.Apaga());
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 1);

    QMap<QString, QList<int>> excluidos;
    // The lambda copies tabela, as the loop variable is gone when Apaga calls it, but refers to
    // excluidos to collect the identifiers. Using += joins them even if they come in several
    // calls.
    for (const QString& tabela : {QStringLiteral("EXAMES"), QStringLiteral("EXAMESITB"), QStringLiteral("EXAMESAFR")})
        TPacientePersistente::RegistraExclusaoDeExames(
            tabela, [&excluidos, tabela](const QList<int>& ids) { excluidos[tabela] += ids; });
    // The same object can be deleted after a refused attempt, once handlers are in place.
    p.Apaga();
    QCOMPARE(excluidos.value(QStringLiteral("EXAMES")), (QList<int>{101, 102}));
    QCOMPARE(excluidos.value(QStringLiteral("EXAMESITB")), (QList<int>{103}));
    QVERIFY(!excluidos.contains(QStringLiteral("EXAMESAFR"))); // no AFR exam, no call
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 0);
    // cleanup resets the other two tables; this handler refers to the local map too, so it is
    // reset before the map goes.
    TPacientePersistente::RegistraExclusaoDeExames(QStringLiteral("EXAMESAFR"), nullptr);
}

// campo selects the setter, valor is what it gets, and mensagem is a piece of the expected error,
// which must name the field as the user knows it.
void TstPaciente::valorQueNaoCabe_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    // One character over the limit of 100.
    QTest::newRow("nome longo") << "nome" << QString(101, u'A') << "\"Nome\" do paciente aceita no máximo 100";
    QTest::newRow("UF") << "uf"
                        << "SPX"
                        << "\"UF\" do paciente aceita no máximo 2";
    // ë is accepted and Ω is the character reported, so the limit is the column's character set
    // and not plain ASCII.
    QTest::newRow("fora da página") << "nome" << QStringLiteral("Zoë Ωmega")
                                    << "\"Nome\" do paciente contém o caractere \"Ω\"";
    QTest::newRow("observações") << "obs" << QStringLiteral("nota 😀") << "\"Observações\" do paciente contém";
    // The value is empty because the date is computed in the test itself.
    QTest::newRow("nascimento") << "nascimento"
                                << ""
                                << "\"Data de nascimento\" do paciente tem uma data fora";
}

// Tries each bad value twice, on a new patient and on a stored one, since the insert and the
// update must both refuse it.
void TstPaciente::valorQueNaoCabe()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    // The last branch serves "nascimento" and ignores valor: one day after 31/12/9999.
    auto ajusta = [&](TPaciente& p) {
        if (campo == QLatin1String("nome"))
            p.AjustaNome(valor);
        else if (campo == QLatin1String("uf"))
            p.AjustaUF(valor);
        else if (campo == QLatin1String("obs"))
            p.AjustaObservacoes(valor);
        else
            p.AjustaDataNascimento(CodificaData(9999, 12, 31) + 1);
    };
    // A new patient: nothing is inserted, no identifier is spent.
    TPaciente novo;
    // A valid name first, so that the value under test is the only thing wrong. In the name rows
    // ajusta then replaces it.
    novo.AjustaNome(QStringLiteral("Ana"));
    ajusta(novo);
    const QString erro = TAmbienteEntidades::ErroAoGravar(novo);
    QVERIFY2(erro.contains(mensagem), qPrintable(erro));
    QCOMPARE(novo.PegaEstado(), TObjetoPersistente::Novo);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 0);
    // The value is refused before an identifier is drawn, so the counter has no entry for
    // PACIENTES yet.
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'PACIENTES'")), 0);

    // A stored patient: the row stays as it was.
    const int id = GravaJose();
    TPaciente p;
    p.Recupera(id);
    ajusta(p);
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, p.Grava());
    QCOMPARE(p.PegaEstado(), TObjetoPersistente::Modificado);
    // Read into a fresh object, because p still holds the refused value.
    TPaciente lido;
    lido.Recupera(id);
    QCOMPARE(lido.PegaNome(), QStringLiteral("José da Silva"));
    QVERIFY(lido.PegaUF().isEmpty());
    QVERIFY(lido.PegaObservacoes().isEmpty());
    QCOMPARE(lido.PegaDataNascimento(), CodificaData(1950, 5, 10));
}

// Generates a main with a core application only, as no window is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstPaciente)
#include "tst_paciente.moc"
