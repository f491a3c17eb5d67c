// The patients-and-exams controller on the embedded database: required
// fields, duplicates (also from a worklist item), a new exam of each kind
// with its DICOM values, finding an exam by its identifier alone, the
// chooser and the remote point, integration orders, and the one routine
// that replaces an open exam.
#include "ambientefluxo.h"
#include "relogioteste.h"

#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "store/paciente.h"

#include "settings/selecaotipoexame.h"

#include <QtTest>

// Each test and data row gets a fresh environment from init. Tests fill the fake window's patient
// form or call the controller directly, queue the answers to its questions, then compare the
// messages, the window's states and the rows in the database.
class TstControladorPacientesExames : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void camposObrigatorios_data();
    void camposObrigatorios();
    void pacienteDuplicado();
    void duplicadoDaWorklistAtualizaECriaExame();
    void novoExameComValoresDicom();
    void novoExamePorTipo_data();
    void novoExamePorTipo();
    void seletorFechadoNaoCriaExame();
    void pontoRemotoNaoPergunta();
    void exameProcuradoNasTresTabelas();
    void exameInexistente();
    void pedidoDoIntegradorParaPacienteCadastrado();
    void pedidoRecusadoNaoDeixaPaciente_data();
    void pedidoRecusadoNaoDeixaPaciente();
    void exclusaoDoPacienteRecusadaNadaMuda();

private:
    std::unique_ptr<TAmbienteFluxo> m_amb;
    // Counts calls of the exam type chooser, to prove that an exam was made without asking.
    int m_perguntasTipo = 0;
};

void TstControladorPacientesExames::init()
{
    m_amb = std::make_unique<TAmbienteFluxo>();
    m_perguntasTipo = 0;
    // Replaces the chooser window by a function returning a type, or -1 for one closed without a
    // choice. Installing it on each init also undoes the choosers that single tests put in its
    // place.
    AjustaEscolheTipoExame([this](int modo) {
        ++m_perguntasTipo;
        return modo == 0 ? 0 : -1;
    });
}

void TstControladorPacientesExames::cleanup() { m_amb.reset(); }

void TstControladorPacientesExames::camposObrigatorios_data()
{
    QTest::addColumn<bool>("dicom");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<QString>("prontuario");
    QTest::addColumn<QString>("mensagem");
    // Which fields are required depends on DICOM: with it the record number joins name and sex,
    // and the message names three fields instead of two.
    const QString tres = QStringLiteral("Os campos Nome, Sexo e Prontuário não podem ficar em branco");
    const QString dois = QStringLiteral("Os campos Nome e Sexo não podem ficar em branco");
    QTest::newRow("dicom, sem prontuário") << true << "Ana" << "Feminino" << "" << tres;
    QTest::newRow("dicom, sem nome") << true << "" << "Feminino" << "12" << tres;
    QTest::newRow("dicom, completo") << true << "Ana" << "Feminino" << "12" << "";
    QTest::newRow("sem dicom, sem prontuário") << false << "Ana" << "Feminino" << "" << "";
    QTest::newRow("sem dicom, sem sexo") << false << "Ana" << "" << "12" << dois;
}

void TstControladorPacientesExames::camposObrigatorios()
{
    QFETCH(bool, dicom);
    QFETCH(QString, nome);
    QFETCH(QString, sexo);
    QFETCH(QString, prontuario);
    QFETCH(QString, mensagem);
    // Set before the save, because the validation reads it to decide whether the record number is
    // required.
    m_amb->Config()->DicomDisponivel = dicom;
    // The tests of acceptance and refusal compare against this count, so they do not depend on how
    // many patients were there at the start.
    const int antes = m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES"));
    // The controller takes the patient from the window's form, so filling this structure is the
    // same as typing into the fields.
    m_amb->janela.paciente.dados = TAmbienteFluxo::Dados(nome, sexo, QStringLiteral("01/02/1980"), prontuario);
    m_amb->Pacientes().GravaNovoPaciente(false);
    const int depois = m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES"));
    if (mensagem.isEmpty()) {
        QCOMPARE(m_amb->mensagens.Quantidade(), 0);
        QCOMPARE(depois, antes + 1);
        QCOMPARE(m_amb->janela.estado, int(estados::Cadastro));
        // The new patient is the selected row of the register.
        QCOMPARE(pDataModule->pSQLClientDataSetPacientes.Campo(QStringLiteral("ID")).ComoInteiro(),
                 qint64(m_amb->Pacientes().PegaPacienteAtual()->PegaID()));
    } else {
        // Comparing the whole list also proves that a single message was shown. Its entries join
        // title and text with a colon.
        QCOMPARE(m_amb->mensagens.Textos(), QStringList{QStringLiteral("Atenção: ") + mensagem});
        QCOMPARE(m_amb->mensagens.Mensagens().first().icone, TIconeMensagem::Informacao);
        QCOMPARE(depois, antes);
    }
    // The record number is never required when editing.
    if (!mensagem.isEmpty() && !nome.isEmpty() && !sexo.isEmpty()) {
        // Just the row with DICOM and no record number gets here, having name and sex but an
        // expected message. The list is emptied so that UltimoTexto can hold nothing but what the
        // edit says.
        m_amb->mensagens.Limpa();
        m_amb->Pacientes().AtualizaPaciente(false);
        QVERIFY(!m_amb->mensagens.UltimoTexto().contains(QStringLiteral("não podem ficar em branco")));
    }
}

void TstControladorPacientesExames::pacienteDuplicado()
{
    // Name aside, both calls rely on the same default sex and birth date of NovoPaciente, so the
    // second differs in case and outer blanks alone.
    QVERIFY(m_amb->NovoPaciente(QStringLiteral("Maria Souza")) > 0);
    const int antes = m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES"));
    // Same name (other case and blanks), sex and birth date.
    m_amb->NovoPaciente(QStringLiteral("  maria souza "));
    QCOMPARE(m_amb->mensagens.UltimoTexto(),
             QStringLiteral("Já existe um paciente com os mesmos nome, sexo e data de nascimento cadastrado."));
    // The refusal leaves no current patient, not even the one registered before, so a following
    // exam cannot land on the wrong person.
    QVERIFY(!m_amb->Pacientes().PegaPacienteAtual());
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), antes);
}

void TstControladorPacientesExames::duplicadoDaWorklistAtualizaECriaExame()
{
    // The registered patient has the same name, sex and birth date as the worklist item below,
    // which is what makes the item a duplicate.
    const int id = m_amb->NovoPaciente(QStringLiteral("João Pereira"), QStringLiteral("Masculino"),
                                       QStringLiteral("05/06/1955"), QStringLiteral("77"));
    auto preparado = std::make_unique<TExameMRPA>();
    preparado->AjustaDcmAccessionNumber(QStringLiteral("ACC123"));
    preparado->AjustaDcmStudyInstanceUID(QStringLiteral("1.2.3.4"));
    preparado->AjustaDcmPatientId(QStringLiteral("77"));
    preparado->AjustaDcmPatientWeight(QStringLiteral("80"));
    preparado->AjustaDcmPatientSize(QStringLiteral("1.75"));
    preparado->AjustaDcmExameDicom(1);
    // Ownership passes to the controller. It has to happen before the patient is saved, because
    // that save goes on to create the exam and fills it from this prepared one.
    m_amb->Pacientes().AjustaExamePreparado(std::move(preparado));
    TDadosPaciente d = TAmbienteFluxo::Dados(QStringLiteral("João Pereira"), QStringLiteral("Masculino"),
                                             QStringLiteral("05/06/1955"), QStringLiteral("77"));
    // The RG is the one value not given at registration, so finding it in the row later proves
    // that the update took place.
    d.rg = QStringLiteral("RG-999");
    m_amb->janela.paciente.dados = d;
    // Answers the question whether to go on and update the registered patient.
    m_amb->mensagens.Responde(BotaoSim);
    m_amb->Pacientes().GravaPacienteDaWorklist(true);

    QCOMPARE(m_amb->mensagens.Mensagens().first().titulo, QStringLiteral("Atenção!"));
    QVERIFY(m_amb->mensagens.Mensagens().first().texto.endsWith(
        QStringLiteral("\nO paciente cadastrado terá seus dados atualizados.\nDeseja continuar?")));
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 1);
    // Reads the row into a new object, so the check is on what was stored and not on the patient
    // the controller holds in memory.
    TPaciente gravado;
    gravado.Recupera(id);
    QCOMPARE(gravado.PegaRG(), QStringLiteral("RG-999"));
    auto* exame = dynamic_cast<TExameMRPA*>(m_amb->Pacientes().PegaExameAtual());
    QVERIFY(exame);
    QCOMPARE(exame->PegaIdPaciente(), id);
    QCOMPARE(exame->PegaDcmAccessionNumber(), QStringLiteral("ACC123"));
    QCOMPARE(exame->PegaPeso(), 80.0f);
    // The DICOM size comes in metres and the exam keeps centimetres: 1.75 becomes 175. The weight
    // stays in kilograms.
    QCOMPARE(exame->PegaAltura(), 175.0f);
    QCOMPARE(m_amb->janela.estado, int(estados::NovoExame));
}

void TstControladorPacientesExames::novoExameComValoresDicom()
{
    // Fixes the time for this test alone; it is destroyed when the function returns, before
    // cleanup drops the environment.
    TRelogioTeste relogio(QDateTime(QDate(2026, 12, 15), QTime(14, 30, 5)));
    m_amb->Config()->DicomDisponivel = true;
    // The record number is needed here because DICOM is on, and it comes back below as the DICOM
    // patient identifier.
    m_amb->NovoPaciente(QStringLiteral("Clara Dias"), QStringLiteral("Feminino"), QStringLiteral("01/01/1990"),
                        QStringLiteral("4321"));
    m_amb->Pacientes().NovoExame(ExameMAPA);
    auto* e = dynamic_cast<TExameMRPA*>(m_amb->Pacientes().PegaExameAtual());
    QVERIFY(e);
    // Without a worklist the accession number is made from the clock as date, underscore and time:
    // 15/12/2026 14:30:05 gives 20261215_143005. The study identifier gets a fixed text instead.
    QCOMPARE(e->PegaDcmAccessionNumber(), QStringLiteral("20261215_143005"));
    QCOMPARE(e->PegaDcmStudyInstanceUID(), QStringLiteral("Exame sem worklist"));
    QCOMPARE(e->PegaDcmExameDicom(), 1);
    QCOMPARE(e->PegaDcmPatientName(), QStringLiteral("Clara Dias"));
    QCOMPARE(e->PegaDcmPatientId(), QStringLiteral("4321"));
    QCOMPARE(m_amb->janela.legenda, QStringLiteral("Pressoria - Clara Dias"));
    // Saved, the values reach the row.
    m_amb->Exames().GravaExame();
    // Queries the table itself, so the values are proven to be written by the save and not just
    // held by the object.
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES WHERE DCM_ACCESSIONNUMBER = "
                                                 "'20261215_143005' AND DCM_EXAMEDICOM = 1")),
             1);
}

void TstControladorPacientesExames::novoExamePorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("classe");
    // MAPA, MRPA and MAPA TC share one class and are told apart by their type number, so the test
    // checks both class and type.
    QTest::newRow("MAPA") << int(ExameMAPA) << "TExameMRPA";
    QTest::newRow("MRPA") << int(ExameMRPA) << "TExameMRPA";
    QTest::newRow("ITB") << int(ExameITB) << "TExameITB";
    QTest::newRow("AFR") << int(ExameAFR) << "TExameAFR";
    QTest::newRow("MAPA TC") << int(ExameMAPATC) << "TExameMRPA";
}

void TstControladorPacientesExames::novoExamePorTipo()
{
    QFETCH(int, tipo);
    QFETCH(QString, classe);
    m_amb->NovoPaciente(QStringLiteral("Paula Lima"));
    m_amb->Pacientes().NovoExame(tipo);
    TExame* e = m_amb->Pacientes().PegaExameAtual();
    QVERIFY(e);
    QCOMPARE(e->PegaTipoExame(), tipo);
    const QString nomeClasse = dynamic_cast<TExameMRPA*>(e)  ? QStringLiteral("TExameMRPA")
                               : dynamic_cast<TExameITB*>(e) ? QStringLiteral("TExameITB")
                                                             : QStringLiteral("TExameAFR");
    QCOMPARE(nomeClasse, classe);
    // Compares pointers: the exam refers to the controller's own patient object, not to a second
    // copy that could drift from it.
    QCOMPARE(e->PegaPaciente(), m_amb->Pacientes().PegaPacienteAtual());
    QCOMPARE(pSolvira->PegaTipoExameAtual(), tipo);
    QCOMPARE(m_amb->janela.estado, int(estados::NovoExame));
    QCOMPARE(m_amb->janela.legendaPainel, QStringLiteral("O exame ainda não foi salvo"));
    // A type given by the caller goes straight through; the chooser is for calls with -1.
    QCOMPARE(m_perguntasTipo, 0);
}

void TstControladorPacientesExames::seletorFechadoNaoCriaExame()
{
    m_amb->NovoPaciente(QStringLiteral("Rita Alves"));
    // Overrides the chooser from init with one that is closed without a choice, whatever mode it
    // is asked for.
    AjustaEscolheTipoExame([](int) { return -1; });
    m_amb->Pacientes().NovoExame(-1);
    QVERIFY(!m_amb->Pacientes().PegaExameAtual());
    // The window's history shows that the selection state was entered, while the current state
    // shows that it was left again for the initial one. Staying there would keep the user in a
    // selection that has ended.
    QVERIFY(m_amb->janela.estados.contains(int(estados::SelecaoTipoExame)));
    QCOMPARE(m_amb->janela.estado, int(estados::Inicial));
    QCOMPARE(pSolvira->PegaTipoExameAtual(), int(ExameNenhum));
}

void TstControladorPacientesExames::pontoRemotoNaoPergunta()
{
    // Set before any exam is made, as the remote point decides the type by itself: -1 brings no
    // question, and even an explicit MAPA further down turns into ExameMAPATR.
    m_amb->janela.remota = true;
    m_amb->NovoPaciente(QStringLiteral("Rui Costa"));
    m_amb->Pacientes().NovoExame(-1);
    QCOMPARE(m_perguntasTipo, 0);
    QVERIFY(m_amb->Pacientes().PegaExameAtual());
    QCOMPARE(m_amb->Pacientes().PegaExameAtual()->PegaTipoExame(), int(ExameMAPATR));
    QVERIFY(m_amb->Pacientes().FechaExame());
    m_amb->Pacientes().NovoExame(ExameMAPA);
    QCOMPARE(m_amb->Pacientes().PegaExameAtual()->PegaTipoExame(), int(ExameMAPATR));
}

void TstControladorPacientesExames::exameProcuradoNasTresTabelas()
{
    const int idPaciente = m_amb->NovoPaciente(QStringLiteral("Sara Nunes"));
    m_amb->Pacientes().NovoExame(ExameAFR);
    // Saved before the identifier is read, because the identifier used for the later search is the
    // one of the stored row.
    m_amb->Exames().GravaExame();
    const int idAfr = m_amb->Pacientes().PegaExameAtual()->PegaID();
    QVERIFY(m_amb->Pacientes().FechaExame());
    m_amb->Pacientes().NovoExame(ExameITB);
    m_amb->Exames().GravaExame();
    const int idItb = m_amb->Pacientes().PegaExameAtual()->PegaID();
    QVERIFY(m_amb->Pacientes().FechaExame());

    // Given just a number, the controller has to find the kind of exam as well as its patient. The
    // cast proves the kind, and the next check proves that the owner became current.
    QVERIFY(m_amb->Pacientes().AbreExamePorId(idAfr));
    QVERIFY(dynamic_cast<TExameAFR*>(m_amb->Pacientes().PegaExameAtual()));
    QCOMPARE(m_amb->Pacientes().PegaPacienteAtual()->PegaID(), idPaciente);
    QCOMPARE(m_amb->janela.legendaPainel, QStringLiteral("Exame N.º %1").arg(idAfr));
    QCOMPARE(m_amb->janela.estado, int(estados::ExameAberto));
    // The recorder's way: patient and exam; the open exam closes first.
    QVERIFY(m_amb->Pacientes().AbreExameDoPaciente(idPaciente, idItb));
    QVERIFY(dynamic_cast<TExameITB*>(m_amb->Pacientes().PegaExameAtual()));
    // The wrong patient finds nothing.
    QVERIFY(!m_amb->Pacientes().AbreExameDoPaciente(idPaciente + 1000, idItb));
}

void TstControladorPacientesExames::exameInexistente()
{
    m_amb->NovoPaciente(QStringLiteral("Téo Brito"));
    // An identifier that was never stored. The call returns false after a single message and
    // leaves no exam open.
    QVERIFY(!m_amb->Pacientes().AbreExamePorId(987654));
    QCOMPARE(m_amb->mensagens.Textos(), QStringList{QStringLiteral("Atenção!: Exame não encontrado na base de dados!")});
    QVERIFY(!m_amb->Pacientes().PegaExameAtual());
}

void TstControladorPacientesExames::pedidoDoIntegradorParaPacienteCadastrado()
{
    const int id = m_amb->NovoPaciente(QStringLiteral("Vera Rocha"), QStringLiteral("Feminino"),
                                       QStringLiteral("02/02/1962"), QStringLiteral("55"));
    const int antes = m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES"));
    // The order carries the sex as a letter, the birth date as a number and the record number as
    // an integer, yet it has to match the patient typed in as "Feminino", "02/02/1962" and "55".
    QVERIFY(m_amb->Pacientes().CriaPacienteExameDoIntegrador(
        QStringLiteral("Vera Rocha"), QStringLiteral("F"), datahora::CodificaData(1962, 2, 2), 55, 9001, ExameMRPA));
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), antes);
    TExame* e = m_amb->Pacientes().PegaExameAtual();
    QVERIFY(e);
    QCOMPARE(e->PegaIdPaciente(), id);
    // The order's own number stays with the exam, so the result can be traced back to the order.
    QCOMPARE(e->PegaIdIntegrador(), 9001);
    QCOMPARE(e->PegaTipoExame(), int(ExameMRPA));
    QVERIFY(m_amb->janela.estados.contains(int(estados::PedidoIntegrador)));
}

void TstControladorPacientesExames::pedidoRecusadoNaoDeixaPaciente_data()
{
    // An order whose exam cannot be made, or that the register would not
    // take, fails (the integration side answers NOK) and stores nothing:
    // PACIENTES is as it was, for a new patient and a registered one alike.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QDate>("nascimento");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("erro");
    const QDate d(1980, 1, 1);
    const QString semExame = QStringLiteral("O exame do pedido não foi criado.");
    const QString data = QStringLiteral("Data de nascimento inválida.");
    const QString semProtocolo = QStringLiteral("Não há protocolo padrão de MRPA nas configurações.\n"
                                                "Escolha um protocolo padrão em Configuração > Ambiente antes de "
                                                "criar o exame.");
    // Each failure runs twice: for an unknown name, where a new row could be left behind, and for
    // the patient the test registers with this same birth date, whose row could be altered.
    for (const QString& quem : {QStringLiteral("Novo Pedido"), QStringLiteral("Ivo Cadastrado")}) {
        QTest::addRow("%s, tipo 9", qPrintable(quem)) << quem << d << 9 << "" << semExame;
        QTest::addRow("%s, tipo -5", qPrintable(quem)) << quem << d << -5 << "" << semExame;
        // The user's own cancel: nothing made, and nothing raised.
        QTest::addRow("%s, seletor fechado", qPrintable(quem)) << quem << d << -1 << "" << "";
        QTest::addRow("%s, sem protocolo padrão", qPrintable(quem)) << quem << d << int(ExameMRPA) << "sem protocolo"
                                                                    << semProtocolo;
    }
    // Birth dates too far ahead and too far back give the same message, before any row is written.
    QTest::newRow("nascido em 2090") << "Novo Pedido" << QDate(2090, 1, 1) << int(ExameMAPA) << "" << data;
    QTest::newRow("nascido em 1800") << "Novo Pedido" << QDate(1800, 1, 1) << int(ExameMAPA) << "" << data;
    QTest::newRow("nome de 300 caracteres")
        << QString(300, u'a') << d << int(ExameMAPA) << ""
        << "O campo \"Nome\" do paciente aceita no máximo 100 caracteres; foram informados 300.";
    // The name is refused rather than stored with a replaced letter, and the message names the
    // character at fault.
    QTest::newRow("nome fora do código de página")
        << QStringLiteral("DVOŘÁK ANTONÍN") << d << int(ExameMAPA) << ""
        << "O campo \"Nome\" do paciente contém o caractere \"Ř\", que a base de dados não aceita.";
    // Blanks and a tab only. It is reported as an empty name and not as a control character, so
    // the blank check comes first.
    QTest::newRow("nome em branco")
        << QStringLiteral(" \t ") << d << int(ExameMAPA) << ""
        << "O campo \"Nome\" do paciente não pode ficar em branco.";
    QTest::newRow("nome com tabulação")
        << QStringLiteral("Ana\tTab") << d << int(ExameMAPA) << ""
        << "O campo \"Nome\" do paciente contém um caractere de controle (código 9), que não é aceito.";
    QTest::newRow("nome com quebra de linha")
        << QStringLiteral("Ana\nLinha") << d << int(ExameMAPA) << ""
        << "O campo \"Nome\" do paciente contém um caractere de controle (código 10), que não é aceito.";
}

void TstControladorPacientesExames::pedidoRecusadoNaoDeixaPaciente()
{
    QFETCH(QString, nome);
    QFETCH(QDate, nascimento);
    QFETCH(int, tipo);
    QFETCH(QString, caso);
    QFETCH(QString, erro);
    // Registered for every row, so that PACIENTES is not empty and a change to an existing patient
    // would show up too.
    m_amb->NovoPaciente(QStringLiteral("Ivo Cadastrado"), QStringLiteral("Masculino"), QStringLiteral("01/01/1980"),
                        QStringLiteral("3"));
    AjustaEscolheTipoExame([](int) { return -1; });
    // Takes away the default protocol of MRPA, the type this case orders; it has to be done before
    // the order arrives.
    if (caso == u"sem protocolo")
        m_amb->Config()->AjustaIDProtocoloPadrao(0);
    // Reads the register afresh on each call, one text per patient in a fixed order. Comparing
    // contents and not just a count also catches an update of the registered patient.
    const auto pacientes = [&] {
        db::TConsulta q(m_amb->Banco().Conexao(),
                        QStringLiteral("SELECT ID, NOME, SEXO, DATANASCIMENTO, PRONTUARIO FROM PACIENTES ORDER BY ID"));
        QStringList linhas;
        for (q.Abre(); !q.Eof(); q.Proximo())
            linhas << QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(q.Campo(QStringLiteral("ID")).ComoTexto(), q.Campo(QStringLiteral("NOME")).ComoTexto(),
                               q.Campo(QStringLiteral("SEXO")).ComoTexto(),
                               q.Campo(QStringLiteral("DATANASCIMENTO")).ComoTexto(),
                               q.Campo(QStringLiteral("PRONTUARIO")).ComoTexto());
        return linhas;
    };
    const QStringList antes = pacientes();
    QString lancado;
    // Keeps the text of the exception instead of letting it end the test, because the register
    // must be compared after a failure as well.
    try {
        m_amb->Pacientes().CriaPacienteExameDoIntegrador(nome, QStringLiteral("M"), datahora::DeQDate(nascimento), 3,
                                                         1, tipo);
    } catch (const std::exception& e) {
        lancado = QString::fromUtf8(e.what());
    }
    // An empty expected text means nothing may be thrown. It needs its own branch, since every
    // string ends with an empty one and endsWith would accept any error.
    QVERIFY2(erro.isEmpty() ? lancado.isEmpty() : lancado.endsWith(erro), qPrintable(lancado));
    QCOMPARE(pacientes(), antes);
    QVERIFY(!m_amb->Pacientes().PegaExameAtual());
    // Back home, so the next order is served.
    QCOMPARE(m_amb->janela.estado, int(estados::Inicial));
}

void TstControladorPacientesExames::exclusaoDoPacienteRecusadaNadaMuda()
{
    const int id = m_amb->NovoPaciente(QStringLiteral("Ivo Reis"));
    // No leaves the row in place and makes the call return false. Yes then deletes it and also
    // clears the current patient, which would otherwise refer to a row that is gone.
    m_amb->mensagens.Responde(BotaoNao);
    QVERIFY(!m_amb->Pacientes().ExcluiPaciente(id));
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 1);
    m_amb->mensagens.Responde(BotaoSim);
    QVERIFY(m_amb->Pacientes().ExcluiPaciente(id));
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 0);
    QVERIFY(!m_amb->Pacientes().PegaPacienteAtual());
}

// No GUI application is needed: the window, the messages and the type chooser are all replaced by
// the test's own objects.
QTEST_GUILESS_MAIN(TstControladorPacientesExames)
#include "tst_controladorpacientesexames.moc"
