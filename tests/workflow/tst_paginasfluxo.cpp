// The workflow's pages in the real main window (offscreen) on the embedded
// database: the birth-date check, sorting and finding patients, the exam
// kind colours, deleting an exam, the exam data page (recording spans,
// weight, height and body-mass index, the calendar, the physician's save),
// and which of the frame's commands the workflow wires.
#include "programateste.h"
#include "relogioteste.h"

#include "exam/examemrpa.h"
#include "settings/controladoresconfiguracao.h"
#include "shell/ui/frmprincipal.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/perfil.h"
#include "store/solvira.h"
#include "store/usuario.h"
#include "workflow/comandosprincipal.h"
#include "workflow/controladoresfluxo.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/ui/bibliotecafluxo.h"
#include "workflow/ui/frmmedida.h"
#include "workflow/ui/paginasfluxo.h"
#include "reports/bibliotecatextos.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Qt runs init and cleanup around each data row and reuses this one object for the whole run. The
// program under test is therefore rebuilt for each row, while a plain member such as the list of
// opened kinds keeps its contents until a test clears it.
class TstPaginasFluxo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // Qt calls this after a failed row too. Dropping the old program here also means that it is
    // gone before init builds the next one, because an assignment from make_unique alone would
    // construct the new object first and destroy the old one afterwards.
    void cleanup() { m_j.reset(); }
    void dataDeNascimento_data();
    void dataDeNascimento();
    void ordenaELocalizaPacientes();
    void editaEExcluiPaciente();
    void corDoTipoDeExame_data();
    void corDoTipoDeExame();
    void ultimoExameExcluidoMantemPaciente();
    void pesoAlturaEIndice_data();
    void pesoAlturaEIndice();
    void temposDeMonitorizacao();
    void calendarioSemMedidasValidas();
    void salvarDoMedicoTomaResponsavel_data();
    void salvarDoMedicoTomaResponsavel();
    void comandosLigados();
    void bibliotecasDeTextos_data();
    void bibliotecasDeTextos();

private:
    // Owns the running program with its window, database and recorded messages. Page and exam
    // pointers taken from it in a test must not outlive that test.
    std::unique_ptr<TProgramaTeste> m_j;
    // Library kinds in the order they were opened, appended by the hook that init installs.
    // Nothing empties it between rows, so a test clears it just before the click it wants to
    // observe.
    QList<int> m_tiposAbertos;
};

// Left empty because no state is shared by the whole run; init builds what a row needs.
void TstPaginasFluxo::initTestCase() {}

void TstPaginasFluxo::init()
{
    // The program is created before the hook is installed, and the hook is installed again for
    // each row.
    m_j = std::make_unique<TProgramaTeste>();
    // Stands for the user in the library dialog: one stock text added and
    // confirmed through the same rows the dialog edits.
    bibliotecafluxo::AjustaAbertura([this](int tipo, QWidget*) {
        // Recorded before the library is touched, so the opening is known to the test even if a
        // later step fails.
        m_tiposAbertos << tipo;
        // The global is dereferenced when the button is clicked, not when the hook is installed,
        // so the library works on the data module of that moment.
        TBibliotecaTextos b(*pDataModule);
        b.AjustaTipo(tipo);
        b.Nova();
        // Nova must come first, because the text goes to whichever row is current. The kind is
        // part of the text, for example "Texto novo 3", so an entry added under another kind would
        // not be found by the test.
        b.AjustaTexto(b.PegaLinhaAtual(), QStringLiteral("Texto novo %1").arg(tipo));
        // In a lambda QVERIFY returns from the lambda alone. The row is marked as failed, but the
        // test that clicked the button carries on.
        QVERIFY(b.Ok());
    });
}

void TstPaginasFluxo::dataDeNascimento_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("aceita");
    // Both limits are tried from both sides: 31/12/1899 is refused and 01/01/1900 accepted, today
    // is accepted and tomorrow refused. Today is computed at run time, so these rows do not age.
    const QDate hoje = QDate::currentDate();
    QTest::newRow("31/12/1899") << "31/12/1899" << false;
    QTest::newRow("amanhã") << hoje.addDays(1).toString(QStringLiteral("dd/MM/yyyy")) << false;
    QTest::newRow("01/01/1900") << "01/01/1900" << true;
    QTest::newRow("hoje") << hoje.toString(QStringLiteral("dd/MM/yyyy")) << true;
    // Day and month without a year, as a half-filled masked field would give.
    QTest::newRow("incompleta") << "12/04/" << false;
}

void TstPaginasFluxo::dataDeNascimento()
{
    QFETCH(QString, data);
    QFETCH(bool, aceita);
    m_j->NovoPaciente(QStringLiteral("Bia Torres"), data);
    // Counted in the database itself, so a refused date must leave no row behind, not merely an
    // unchanged grid.
    QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), aceita ? 1 : 0);
    if (aceita) {
        QCOMPARE(m_j->mensagens.Quantidade(), 0);
        QCOMPARE(m_j->janela->EstadoTela(), int(estados::Cadastro));
    } else {
        // The whole list is compared, so a second message would fail the row as well.
        QCOMPARE(m_j->mensagens.Textos(), QStringList{QStringLiteral("Atenção: Data de nascimento inválida.")});
        QCOMPARE(m_j->mensagens.Mensagens().first().icone, TIconeMensagem::Erro);
        // After a refusal the screen state is 17 and not Cadastro, so the user is not sent back to
        // the patient list.
        QCOMPARE(m_j->janela->EstadoTela(), 17);
    }
}

void TstPaginasFluxo::ordenaELocalizaPacientes()
{
    m_j->NovoPaciente(QStringLiteral("Silvia Mota"), QStringLiteral("02/02/1990"));
    m_j->NovoPaciente(QStringLiteral("Carla Silva"), QStringLiteral("03/03/1950"));
    m_j->NovoPaciente(QStringLiteral("Silas Rocha"), QStringLiteral("04/04/1970"));
    TPaginaCadastro* c = m_j->Cadastro();
    TModeloConsulta& pacientes = pDataModule->pSQLClientDataSetPacientes;
    // The header reports a column number, so the field is looked up by name instead of fixing its
    // position. A missing field gives -1, which the next check catches before the number is used.
    const int coluna = pacientes.Campos().indexOf(QStringLiteral("DATANASCIMENTO"));
    QVERIFY(coluna >= 0);
    // Emitting the header's own signal replaces a mouse click and needs no pixel position.
    emit c->pDBGridPacientes->horizontalHeader()->sectionClicked(coluna);
    // The full text is compared: sorting changes the order clause and must keep the same four
    // fields.
    QCOMPARE(pacientes.PegaSql(),
             QStringLiteral("select ID, NOME, DATANASCIMENTO, PRONTUARIO from PACIENTES order by DATANASCIMENTO"));
    // Oldest first: Carla 1950, Silas 1970, Silvia 1990. The search below depends on this order,
    // since both Silas and Silvia start with "sil" and Silas now comes first. Carla Silva has
    // those letters only in her surname and is passed over.
    QCOMPARE(pacientes.Valor(0, QStringLiteral("NOME")).toString(), QStringLiteral("Carla Silva"));
    // "sil" finds the first name starting so in the current order.
    QTest::keyClicks(c->pEditLocalizarNomePaciente, QStringLiteral("sil"));
    QCOMPARE(pacientes.Campo(QStringLiteral("NOME")).ComoTexto(), QStringLiteral("Silas Rocha"));
    // The search moves the model's current row, and the grid's selection has to follow it.
    QCOMPARE(c->pDBGridPacientes->currentIndex().row(), pacientes.PegaLinhaAtual());
    // In a masked field typing starts at the cursor, so it is put at the beginning. The mask
    // supplies the slashes, which is why eight digits are enough: 02021990 becomes 02/02/1990.
    c->pMaskEditLocalizarPacienteDataNasc->setCursorPosition(0);
    QTest::keyClicks(c->pMaskEditLocalizarPacienteDataNasc, QStringLiteral("02021990"));
    QCOMPARE(pacientes.Campo(QStringLiteral("NOME")).ComoTexto(), QStringLiteral("Silvia Mota"));
}

void TstPaginasFluxo::editaEExcluiPaciente()
{
    m_j->NovoPaciente(QStringLiteral("Rosa Lima"), QStringLiteral("05/05/1975"));
    TPaginaCadastro* c = m_j->Cadastro();
    c->pBotaoEditarPaciente->click();
    // Editing has its own screen state, 20, different from the 17 seen when a new patient is
    // refused.
    QCOMPARE(m_j->janela->EstadoTela(), 20);
    TPaginaPaciente* p = m_j->Paciente();
    QCOMPARE(p->pEditNomeDoPaciente->text(), QStringLiteral("Rosa Lima"));
    // This test never chooses a sex; the value is the one stored when the patient was created,
    // read back into the form.
    QCOMPARE(p->pComboBoxSexo->currentText(), QStringLiteral("Feminino"));
    // Editing never requires the record number.
    p->pEditNomeDoPaciente->setText(QStringLiteral("Rosa Lima Prado"));
    p->pEditNroProntuario->clear();
    p->pBotaoOkPaciente->click();
    QCOMPARE(m_j->mensagens.Quantidade(), 0);
    QCOMPARE(m_j->janela->EstadoTela(), int(estados::Cadastro));
    QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES WHERE NOME = 'Rosa Lima Prado'")), 1);
    // Together with the count by the new name, a total of one shows that the row was changed in
    // place and not inserted a second time.
    QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 1);

    // The answer is prepared before the click, because the question is asked and answered while
    // click() is still running. Answering no must leave the patient where it was.
    m_j->mensagens.Responde(BotaoNao);
    c->pBotaoExcluirPaciente->click();
    QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 1);
    m_j->mensagens.Responde(BotaoSim);
    c->pBotaoExcluirPaciente->click();
    QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 0);
    // The list on screen is checked apart from the database, since it could still hold the deleted
    // row.
    QCOMPARE(pDataModule->pSQLClientDataSetPacientes.Quantidade(), 0);
}

void TstPaginasFluxo::corDoTipoDeExame_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QColor>("cor");
    QTest::newRow("MAPA TR") << "MAPA TR" << QColor(Qt::red);
    // Spaces around the name do not count, so a padded field still gets its colour.
    QTest::newRow(" MRPA ") << " MRPA " << QColor(Qt::blue);
    QTest::newRow("ITB") << "ITB" << QColor(0, 0x80, 0x80);
    QTest::newRow("AFR") << "AFR" << QColor(0, 0x80, 0);
    // An unlisted kind gives a default QColor, which is invalid. "MAP" is also the beginning of
    // "MAPA TR", so the row shows that a partial name does not match.
    QTest::newRow("outro") << "MAP" << QColor();
}

void TstPaginasFluxo::corDoTipoDeExame()
{
    QFETCH(QString, tipo);
    QFETCH(QColor, cor);
    QCOMPARE(CorTipoExame(tipo), cor);
}

void TstPaginasFluxo::ultimoExameExcluidoMantemPaciente()
{
    m_j->NovoPaciente(QStringLiteral("Ana Lopes"), QStringLiteral("01/01/1980"));
    m_j->NovoPaciente(QStringLiteral("Bruno Dias"), QStringLiteral("01/01/1981"));
    TModeloConsulta& pacientes = pDataModule->pSQLClientDataSetPacientes;
    // Remembers the patient that is current after both insertions, because the new exam is created
    // for that one.
    const int id = int(pacientes.Campo(QStringLiteral("ID")).ComoInteiro());
    pControladorPacientesExames->NovoExame(ExameITB);
    // A standing answer for whatever the save, close and delete steps ask; without it each
    // question would need its own prepared reply.
    m_j->mensagens.RespostaPadrao(BotaoSim);
    m_j->janela->Acao(QStringLiteral("pMenuItemSalvarExame"))->trigger();
    m_j->janela->Acao(QStringLiteral("pMenuItemFecharExame"))->trigger();
    m_j->janela->Acao(QStringLiteral("pMenuItemCadastro"))->trigger();
    // Going back to the patient list may leave another row current, so the exam's owner is
    // selected again by its identifier before the exam list is read.
    pacientes.Localiza(QStringLiteral("ID"), id);
    QCOMPARE(pDataModule->pSQLClientDataSetExames.Quantidade(), 1);
    m_j->Cadastro()->pBotaoExcluirExame->click();
    QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMESITB")), 0);
    // Deleting the last exam refreshes the lists; the same patient must stay current, now with no
    // exams, and neither patient may disappear.
    QCOMPARE(int(pacientes.Campo(QStringLiteral("ID")).ComoInteiro()), id);
    QCOMPARE(pDataModule->pSQLClientDataSetExames.Quantidade(), 0);
    QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 2);
}

void TstPaginasFluxo::pesoAlturaEIndice_data()
{
    QTest::addColumn<QString>("peso");
    QTest::addColumn<QString>("altura");
    QTest::addColumn<QString>("pesoMostrado");
    QTest::addColumn<QString>("imc");
    QTest::addColumn<QString>("mensagem");
    // The index is weight over height in metres squared: 72.5 / (1.70 x 1.70) = 72.5 / 2.89 =
    // 25.087, shown as 25,09. The weight is rewritten without its trailing zero.
    QTest::newRow("72,50 e 170") << "72,50" << "170" << "72,5" << "25,09" << "";
    // 72 / 2.89 = 24.913, shown as 24,91.
    QTest::newRow("72 e 170") << "72" << "170" << "72" << "24,91" << "";
    // A zero weight is accepted without a message but yields no index; an empty one behaves the
    // same way and stays empty.
    QTest::newRow("peso 0") << "0" << "170" << "0" << "" << "";
    QTest::newRow("peso vazio") << "" << "170" << "" << "" << "";
    // Text that is not a number is left as typed, so the user can correct it, and the index stays
    // empty.
    QTest::newRow("duas vírgulas") << "7,,2" << "170" << "7,,2" << ""
                                   << "Atenção: O peso informado não é um valor válido.";
}

void TstPaginasFluxo::pesoAlturaEIndice()
{
    QFETCH(QString, peso);
    QFETCH(QString, altura);
    QFETCH(QString, pesoMostrado);
    QFETCH(QString, imc);
    QFETCH(QString, mensagem);
    m_j->NovoPaciente(QStringLiteral("Caio Reis"), QStringLiteral("01/01/1960"));
    pControladorPacientesExames->NovoExame(ExameAFR);
    TPaginaDadosExame* d = m_j->Dados();
    d->pEditAltura->setText(altura);
    // Setting text from code does not leave the field, so Sai plays the part of moving out of it.
    // Height goes first, and leaving the weight then finds both values present.
    TProgramaTeste::Sai(d->pEditAltura);
    d->pEditPeso->setText(peso);
    TProgramaTeste::Sai(d->pEditPeso);
    QCOMPARE(d->pEditPeso->text(), pesoMostrado);
    QCOMPARE(d->pEditIMC->text(), imc);
    // Joining turns no message into an empty string, which is how the table writes it, and would
    // show a second message after a bar.
    QCOMPARE(m_j->mensagens.Textos().join(QLatin1Char('|')), mensagem);
    TExame* e = pControladorExame->Exame;
    // With a refused weight only the field, the index and the message are checked; the exam's own
    // values are compared in the valid rows.
    if (mensagem.isEmpty()) {
        QCOMPARE(e->PegaAltura(), 170.0f);
        // The exam must agree with the page: it has an index above zero exactly when the page
        // shows one.
        QCOMPARE(e->PegaIMC() > 0, !imc.isEmpty());
    }
    // Clearing the height clears the index and reaches the exam.
    d->pEditAltura->clear();
    TProgramaTeste::Sai(d->pEditAltura);
    if (mensagem.isEmpty()) {
        QCOMPARE(d->pEditIMC->text(), QString());
        QCOMPARE(e->PegaAltura(), 0.0f);
        QCOMPARE(e->PegaIMC(), 0.0f);
    }
}

void TstPaginasFluxo::temposDeMonitorizacao()
{
    m_j->NovoPaciente(QStringLiteral("Davi Luz"), QStringLiteral("01/01/1960"));
    pControladorPacientesExames->NovoExame(ExameMAPA);
    QComboBox* tempos = m_j->Dados()->pComboBoxTempoMonitorizacao;
    QStringList itens;
    for (int i = 0; i < tempos->count(); ++i)
        itens << tempos->itemText(i);
    QCOMPARE(itens, (QStringList{QStringLiteral("24 Horas"), QStringLiteral("27 Horas"), QStringLiteral("48 Horas"),
                                 QStringLiteral("51 Horas")}));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. Index 2 is "48 Horas", and the exam must receive 48, not the
    // index.
    tempos->setCurrentIndex(2);
    emit tempos->activated(2);
    // An ambulatory exam is held in TExameMRPA as well, which is why the cast works for ExameMAPA.
    QCOMPARE(dynamic_cast<TExameMRPA*>(pControladorExame->Exame)->PegaTempoMonitorizacao(), 48);
    // isHidden tells whether the group itself was hidden; isVisible would also depend on its
    // parents being shown.
    QVERIFY(!m_j->Dados()->pGroupBoxConfiguracoesMAPA->isHidden());
    QCOMPARE(m_j->janela->EstadoTela(), int(estados::NovoExame));
}

void TstPaginasFluxo::calendarioSemMedidasValidas()
{
    m_j->NovoPaciente(QStringLiteral("Eva Sena"), QStringLiteral("01/01/1960"));
    pControladorPacientesExames->NovoExame(ExameMAPA);
    auto* e = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    TPaginaDadosExame* d = m_j->Dados();
    d->pEditHoraInicioMonitorizacao->setText(QStringLiteral("08:00"));
    TProgramaTeste::Sai(d->pEditHoraInicioMonitorizacao);
    // One reading, out of range: no valid reading in the new span.
    QVERIFY(e->AdicionaMedida(datahora::CodificaData(2026, 12, 20) + datahora::CodificaHora(9, 0), 300, 200, 70, 93,
                              100, false, false, false, true, QString(), QStringLiteral("M")));
    d->pBotaoAlterarDataInicialExame->click();
    QVERIFY(d->pCalendario->isVisible());
    d->pCalendario->setSelectedDate(QDate(2026, 12, 20));
    // Selecting a date from code does not emit clicked, so the choice is completed by sending the
    // signal. That is what closes the calendar and applies the date.
    emit d->pCalendario->clicked(QDate(2026, 12, 20));
    QVERIFY(!d->pCalendario->isVisible());
    QCOMPARE(d->pEditDataInicial->text(), QStringLiteral("20/12/2026"));
    // The exam starts 15 minutes before the first reading, so 08:00 gives 07:45 on the chosen day.
    // Date-times are fractions of a day, hence the rounding on both sides before comparing.
    QCOMPARE(TExameMRPA::Arredonda(e->PegaDataExame()),
             TExameMRPA::Arredonda(datahora::CodificaData(2026, 12, 20) + datahora::CodificaHora(7, 45)));
    // The message is a warning and not a refusal: the new date has already been checked as
    // applied.
    QCOMPARE(m_j->mensagens.Textos(),
             QStringList{QStringLiteral("Atenção: Não existem medidas válidas no exame para o período selecionado.")});
}

void TstPaginasFluxo::salvarDoMedicoTomaResponsavel_data()
{
    QTest::addColumn<bool>("remota");
    QTest::newRow("estação comum") << false;
    QTest::newRow("ponto remoto") << true;
}

void TstPaginasFluxo::salvarDoMedicoTomaResponsavel()
{
    QFETCH(bool, remota);
    TUsuario* logado = pSolvira->PegaUsuarioAtual();
    QVERIFY(logado && logado->PegaPerfil());
    // Precondition of the test: the logged-in user's profile must have the lowest privilege bit
    // set.
    QVERIFY(logado->PegaPerfil()->PegaPrivilegios() & 1);
    m_j->NovoPaciente(QStringLiteral("Gil Neves"), QStringLiteral("01/01/1960"));
    pControladorPacientesExames->NovoExame(ExameITB);
    m_j->janela->TelemedicinaRemota = remota;
    TExame* e = pControladorExame->Exame;
    // Starts without a responsible physician, so one found after saving can only have been taken
    // from the page.
    e->AjustaResponsavel(nullptr);
    m_j->Dados()->SelecionaResponsavel(logado->PegaNome());
    if (remota) {
        // Nobody is taken: the storage refuses an exam without one.
        QVERIFY_THROWS_EXCEPTION(std::exception, comandos::SalvarExame());
        QVERIFY(!e->PegaResponsavel());
    } else {
        // The command is called directly and not through its menu item, so an exception would
        // reach the test without crossing Qt's signal delivery.
        comandos::SalvarExame();
        QCOMPARE(e->PegaResponsavel(), logado);
    }
    QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMESITB")), remota ? 0 : 1);
    m_j->janela->TelemedicinaRemota = false;
}

void TstPaginasFluxo::comandosLigados()
{
    // This asks whether a handler is connected and runs none of them. The name serves as the
    // failure text, because the loop stops at the first command that is not wired.
    for (const char* nome : {"pMenuItemNovo", "pMenuItemCadastro", "pBotaoPacientes", "pBotaoNovoPaciente",
                             "pMenuItemSalvarExame", "pBotaoSalvarExame", "pMenuItemFecharExame", "pBotaoFecharExame",
                             "pBotaoAdicionarPaciente", "pBotaoEditarPaciente", "pBotaoExcluirPaciente",
                             "pBotaoNovoExame", "pBotaoEditarExame", "pBotaoExcluirExame", "suiButtonOkCadastro",
                             "pBotaoOkPaciente", "pBotaoOKeNovoExame", "pBotaoCancelarPaciente", "pBotaoOkExame",
                             "pBotaoCancelarExame", "pBotaoAlterarDataInicialExame", "pBotaoIndicacoes",
                             "pBotaoMedicamentoEmUso", "pBotao_MedicoSolicitante", "pBotao_Convenio",
                             "pBotao_IncluiFraseObsPaciente"})
        QVERIFY2(m_j->janela->AcaoLigada(QLatin1String(nome)), nome);
    // The reports come with the assembled program.
    for (const char* nome : {"pBotaoImprimir", "pMenuItemVisualizarImpressao", "pMenuItemDiarioMapa"})
        QVERIFY2(m_j->janela->AcaoLigada(QLatin1String(nome)), nome);
}

void TstPaginasFluxo::bibliotecasDeTextos_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<int>("tipo");
    // The kind numbers skip from 3 to 5 here; kind 4 belongs to the measurement dialog and is
    // tried at the end of the test.
    QTest::newRow("indicação") << "pBotaoIndicacoes" << "pComboBoxIndicacao" << 0;
    QTest::newRow("medicamentos") << "pBotaoMedicamentoEmUso" << "pComboBoxMedicamentosEmUso" << 1;
    QTest::newRow("solicitante") << "pBotao_MedicoSolicitante" << "pComboBoxMedicoSolicitante" << 2;
    QTest::newRow("anamnese") << "pBotao_IncluiFraseObsPaciente" << "pComboBoxObsPaciente" << 3;
    QTest::newRow("convênio") << "pBotao_Convenio" << "pComboBoxConvenio" << 5;
}

// Each "..." opens the library of its own kind; the pick list then holds
// what was added there and keeps the text being typed.
void TstPaginasFluxo::bibliotecasDeTextos()
{
    QFETCH(QString, botao);
    QFETCH(QString, lista);
    QFETCH(int, tipo);
    m_j->NovoPaciente(QStringLiteral("Lia Rocha"), QStringLiteral("01/01/1960"));
    pControladorPacientesExames->NovoExame(ExameMAPA);
    auto* combo = m_j->janela->findChild<QComboBox*>(lista);
    QVERIFY(combo);
    // Something must be in the edit field before the click, otherwise a reload of the list that
    // wiped it would go unnoticed.
    combo->setEditText(QStringLiteral("digitando"));
    m_tiposAbertos.clear();
    auto* b = m_j->janela->findChild<QPushButton*>(botao);
    QVERIFY(b && b->isEnabled());
    // The hook runs inside click(), so the text has been added and the list reloaded by the next
    // line.
    b->click();
    QCOMPARE(m_tiposAbertos, QList<int>{tipo});
    QVERIFY(combo->findText(QStringLiteral("Texto novo %1").arg(tipo)) >= 0);
    QCOMPARE(combo->currentText(), QStringLiteral("digitando"));

    // The measurement dialog's notes: kind 4, same rule.
    TpFrmMedida medida(m_j->janela);
    // The dialog is never shown; its button and list work on the object alone.
    medida.pComboBoxObsMedida->setEditText(QStringLiteral("nota"));
    m_tiposAbertos.clear();
    QVERIFY(medida.suiButton1->isEnabled());
    medida.suiButton1->click();
    QCOMPARE(m_tiposAbertos, QList<int>{4});
    QVERIFY(medida.pComboBoxObsMedida->findText(QStringLiteral("Texto novo 4")) >= 0);
    QCOMPARE(medida.pComboBoxObsMedida->currentText(), QStringLiteral("nota"));
}

// The pages are widgets, so a full QApplication is needed. The moc include below is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstPaginasFluxo)
#include "tst_paginasfluxo.moc"
