// The main window's side of the worklist and the DICOM send, on the real
// main window over a test database and a real worklist server: the
// recorder label, "Enviar DICOM" with and without the association rule,
// and the worklist dialog opened by "Worklist" whose items reach the
// patient register and the exams.
#include "exameamostra.h"
#include "programateste.h"
#include "exam/examemrpa.h"
#include "exchange/ui/frmexamesworklist.h"
#include "pacientesexamesteste.h"
#include "servidoresdicom.h"
#include "shell/ui/worklistprincipal.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/paciente.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "reports/ui/frmconfiguracoesrelatorio.h"
#include "workflow/ui/paginapaciente.h"

#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Served in every scenario; tests that need a name outside the database's code page append
// utf8_dvorak.dump. itemDePacienteNovo() counts on at least these three rows in the dialog.
const QStringList kItens{QStringLiteral("latin1_silva.dump"), QStringLiteral("latin1_conceicao.dump"),
                         QStringLiteral("utf8_avila.dump")};
// Study UID of the item with accession XYZ789. Finding it on an exam proves that the exam took its
// data from that item and not from another row.
const QString kUidConceicao = QStringLiteral("1.2.826.0.1.3680043.10.543.102");

// Takes the place of the report flow while "Enviar DICOM" is tested: opening the report options
// only raises a counter, so no dialog appears and the test can tell whether the send was let
// through.
struct TRelatoriosContados : TRelatoriosFluxo {
    int opcoes = 0;
    void ImprimeDiario(int, const QByteArray&) override {}
    void AbreOpcoesRelatorio() override { ++opcoes; }
};

// The real window with its worklist side, DICOM on, the servers pointed
// at a worklist peer of the fixture.
struct TCenario : TProgramaTeste {
    // The base class is constructed before this member, so the main window already exists when the
    // constructor body asks it for its worklist side.
    TWorklistTeste worklist;
    TWorklistPrincipal* lado = nullptr;
    explicit TCenario(const QStringList& itens = kItens) : worklist(itens)
    {
        lado = &Programa().Worklist();
        // Only the worklist server is given here. A test that also stores objects calls this again
        // with an archive.
        ApontaServidoresDicom(*Config(), &worklist);
        Config()->DicomDisponivel = true;
    }
    TConfiguracao* Config() { return pSolvira->PegaConfiguracao(); }
    // "Worklist" clicked, 'acao' run on its dialog, which is then closed.
    void NaWorklist(const std::function<void(TpFrmExamesWorklist&)>& acao)
    {
        // The handler is registered before the click because the dialog opens during the click,
        // and the handler is what works on it and closes it.
        modais.Espera([acao](QWidget& w) {
            auto* d = qobject_cast<TpFrmExamesWorklist*>(&w);
            QVERIFY(d && d == pFrmExamesWorklist);
            acao(*d);
            // 'acao' may already have closed the dialog, for example by double-clicking an item,
            // so it is rejected only while still visible.
            if (d->isVisible())
                d->reject();
        });
        qobject_cast<QPushButton*>(janela->Widget(QStringLiteral("pBotaoWorklist")))->click();
        // Without this check, a dialog that never opened would leave the checks inside 'acao'
        // unrun and the test would still pass.
        QVERIFY(modais.Concluido());
    }
    // Finds the row by accession number, so tests don't depend on the order in which the server
    // returns items. With no match the current row stays as it was; with duplicates the last one
    // wins.
    static void SelecionaItem(TpFrmExamesWorklist& d, const QString& accession)
    {
        TExamesWorklist& m = d.Modelo();
        for (int i = 0; i < m.Linhas(); ++i)
            if (m.Celula(i, TExamesWorklist::ColAccession) == accession)
                d.pStringGridWorklist->setCurrentIndex(m.index(i, 0));
    }
    // A new MAPA exam of a new patient, made without worklist item and saved.
    int ExameSemWorklist()
    {
        NovoPaciente(QStringLiteral("Fulano de Tal"), QStringLiteral("05/05/1975"));
        pControladorPacientesExames->NovoExame(ExameMAPA);
        auto* e = dynamic_cast<TExameMRPA*>(pControladorPacientesExames->PegaExameAtual());
        // Weight 70 and height 175 differ from the 58.5 and 160 of item XYZ789, so the association
        // test can see that the item's values replaced these.
        e->AjustaPeso(70);
        e->AjustaAltura(175);
        pControladorExame->GravaExame();
        return e->PegaID();
    }
};

} // namespace

// Each test that needs the window builds its own TCenario on the stack, so patients, exams and
// messages don't carry over between tests or data rows. Qt Test calls a "_data" slot first and
// then runs the matching test once per row.
class TstWorklistPrincipal : public QObject {
    Q_OBJECT
private slots:
    void textoGravador_data();
    void textoGravador();
    void botoesELegendaDoGravador();
    void enviarDicom_data();
    void enviarDicom();
    void itemDePacienteNovo();
    void associaComPacienteCadastradoNaHora();
    void nomeForaDaBaseDeDados();
    void nomeChegaAoArquivoComoVeio_data();
    void nomeChegaAoArquivoComoVeio();
    void okENovoExameDepoisDeAssociar_data();
    void okENovoExameDepoisDeAssociar();
};

// The first character of the recorder field selects the model and the rest is the serial number.
// Codes 0 and 4 give a label; codes 1, 2 and 3 give an empty text, as does an empty field.
void TstWorklistPrincipal::textoGravador_data()
{
    QTest::addColumn<QString>("gravador");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("texto");
    QTest::newRow("vazio") << "" << "" << "";
    // The leading 0 is dropped, leaving 123456. The firmware "x" is given but must not show up in
    // this model's label.
    QTest::newRow("ABPM") << "0123456" << "x" << "Gravador ABPM-4 (SN: 123456)";
    // After the leading 0 come eight digits, 12345678, of which only the first six are shown.
    QTest::newRow("ABPM, serie longa") << "012345678" << "" << "Gravador ABPM-4 (SN: 123456)";
    // A serial shorter than six digits is shown as it is, without padding.
    QTest::newRow("ABPM, serie curta") << "012" << "" << "Gravador ABPM-4 (SN: 12)";
    // After the leading 4 come 22 digits, cut to the first 19. This is the model whose label also
    // carries the firmware.
    QTest::newRow("KD5093") << "41234567890123456789012" << "V1.2"
                            << "Gravador KD-5093 (SN: 1234567890123456789, FW: V1.2)";
    QTest::newRow("58317") << "1" << "" << "";
    QTest::newRow("residencial") << "2" << "" << "";
    QTest::newRow("ZozaDO-05") << "3123456" << "" << "";
}

void TstWorklistPrincipal::textoGravador()
{
    QFETCH(QString, gravador);
    QFETCH(QString, firmware);
    QFETCH(QString, texto);
    QCOMPARE(TextoGravadorExame(gravador, firmware), texto);
}

void TstWorklistPrincipal::botoesELegendaDoGravador()
{
    TCenario c;
    QVERIFY(c.janela->AcaoLigada(QStringLiteral("pBotaoWorklist")));
    QVERIFY(c.janela->AcaoLigada(QStringLiteral("pBotaoEnviarDicom")));
    QLabel* rotulo = c.lado->lblGravador();
    QVERIFY(rotulo);
    QVERIFY(c.Dados()->isAncestorOf(rotulo));
    c.ExameSemWorklist();
    auto* e = dynamic_cast<TExameMRPA*>(pControladorPacientesExames->PegaExameAtual());
    // The recorder is set before the screen state changes, since the label is expected to show it
    // after that change. 0654321 loses its model digit and reads 654321.
    e->AjustaGravador(QStringLiteral("0654321"));
    c.janela->AjustaEstadoTela(EstadoExameAberto);
    QCOMPARE(rotulo->text(), QStringLiteral("Gravador ABPM-4 (SN: 654321)"));
}

// A study UID field may hold a text meaning "no worklist item" instead of a UID. Sending is
// refused only when that text meets the association rule; either one alone still opens the report
// options once.
void TstWorklistPrincipal::enviarDicom_data()
{
    QTest::addColumn<bool>("associar");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("opcoes");
    QTest::addColumn<QString>("mensagem");
    // The text is in mixed case here, and the exam must still count as having no worklist item.
    QTest::newRow("associacao exigida, sem worklist")
        << true << "exame sem WORKLIST" << 0
        << "Atenção!: O exame não está associado a um item da worklist.\nPor favor faça a associação antes de "
           "tentar enviar.";
    QTest::newRow("associacao nao exigida") << false << "Exame sem worklist" << 1 << "";
    QTest::newRow("com worklist") << true << "1.2.3.4" << 1 << "";
}

void TstWorklistPrincipal::enviarDicom()
{
    QFETCH(bool, associar);
    QFETCH(QString, uid);
    QFETCH(int, opcoes);
    QFETCH(QString, mensagem);
    TCenario c;
    TRelatoriosContados relatorios;
    pControladorExame->AjustaRelatorios(&relatorios);
    c.Config()->AjustaAssociarWorklist(associar);
    c.ExameSemWorklist();
    auto* e = dynamic_cast<TExameMRPA*>(pControladorPacientesExames->PegaExameAtual());
    e->AjustaDcmStudyInstanceUID(uid);
    pControladorExame->GravaExame();
    // Drops whatever was reported while the exam was being made, so the final comparison sees only
    // what the send says.
    c.mensagens.Limpa();
    c.lado->pBotaoEnviarDicomClick();
    // The controller holds a pointer to a local object. It is cleared before the comparisons
    // because a failing QCOMPARE returns at once and would skip the reset.
    pControladorExame->AjustaRelatorios(nullptr);
    QCOMPARE(relatorios.opcoes, opcoes);
    // Joining all texts makes an unexpected extra message fail the comparison too; an empty
    // expected text means that nothing may be shown.
    QCOMPARE(c.mensagens.Textos().join(u'|'), mensagem);
}

void TstWorklistPrincipal::itemDePacienteNovo()
{
    TCenario c;
    c.NaWorklist([](TpFrmExamesWorklist& d) {
        QVERIFY(d.Modelo().Linhas() >= 3);
        TCenario::SelecionaItem(d, QStringLiteral("XYZ789"));
        d.pStringGridWorklistDblClick();
    });
    QCOMPARE(c.janela->ModeloEstadoTela().EstadoTela(), int(EstadoWorklist));
    TPaginaPaciente* p = c.Paciente();
    QCOMPARE(p->pEditNomeDoPaciente->text(), QStringLiteral("MARIA CONCEIÇÃO"));
    QCOMPARE(p->pEditNroProntuario->text(), QStringLiteral("P002"));
    // Day first: this is 2 January 1980, the date the association test looks up with
    // CodificaData(1980, 1, 2).
    QCOMPARE(p->pMaskEditDataNasc->text(), QStringLiteral("02/01/1980"));
    QCOMPARE(p->pComboBoxSexo->currentText(), QStringLiteral("Feminino"));
    QVERIFY(!p->pEditNomeDoPaciente->isEnabled()); // the item's fields stay as received

    // "Ok e Novo Exame" registers the patient and starts the item's exam.
    p->pBotaoOKeNovoExame->click();
    auto* e = dynamic_cast<TExameMRPA*>(pControladorPacientesExames->PegaExameAtual());
    QVERIFY(e);
    QCOMPARE(e->PegaDcmStudyInstanceUID(), kUidConceicao);
    QCOMPARE(e->PegaDcmAccessionNumber(), QStringLiteral("XYZ789"));
    // No height is typed in this test, so 160 can only have come from the worklist item.
    QCOMPARE(e->PegaAltura(), 160.0f);
    QCOMPARE(e->PegaPaciente()->PegaNome(), QStringLiteral("MARIA CONCEIÇÃO"));
}

void TstWorklistPrincipal::associaComPacienteCadastradoNaHora()
{
    TCenario c;
    const int id = c.ExameSemWorklist();
    // The exam is closed and the in-progress query refreshed before the dialog opens, so that the
    // exam is listed there and can be picked.
    QVERIFY(pControladorPacientesExames->FechaExame());
    pDataModule->pSQLClientDataSetAndamento.Atualiza();
    // The answer is queued in advance, because the question is asked while the dialog's own
    // handler is still running.
    c.mensagens.Responde(BotaoSim);
    c.NaWorklist([id](TpFrmExamesWorklist& d) {
        TModeloConsulta& andamento = pDataModule->pSQLClientDataSetAndamento;
        QCOMPARE(andamento.Quantidade(), 1);
        QVERIFY(d.pButtonAssociarWorklist->isEnabled());
        // The association joins two selections: the current row of the in-progress query and the
        // current item of the worklist grid. Both must be set before the button's slot is called.
        andamento.AjustaLinhaAtual(0);
        QCOMPARE(int(andamento.Campo(QStringLiteral("ID")).ComoInteiro()), id);
        TCenario::SelecionaItem(d, QStringLiteral("XYZ789"));
        d.pButtonAssociarWorklistClick();
    });
    QCOMPARE(c.mensagens.Textos(),
             QStringList{QStringLiteral("Atenção!: Deseja realmente associar Fulano de Tal com MARIA CONCEIÇÃO?")});
    // The item's patient was registered through the patient page.
    const int paciente = pControladorPacientesExames->PegaIdPacientePorNomeNascimento(
        QStringLiteral("MARIA CONCEIÇÃO"), datahora::CodificaData(1980, 1, 2));
    QVERIFY(paciente > 0);
    // A fresh object loaded by ID, so the checks below see what was stored and not what an open
    // exam holds in memory.
    TExameMRPA e;
    e.Recupera(id);
    QCOMPARE(e.PegaIdPaciente(), paciente);
    QCOMPARE(e.PegaDcmStudyInstanceUID(), kUidConceicao);
    QCOMPARE(e.PegaAltura(), 160.0f);
    QCOMPARE(e.PegaPeso(), 58.5f);
}

void TstWorklistPrincipal::nomeForaDaBaseDeDados()
{
    // An item whose name the database's code page cannot hold ("Ř"): the
    // name field alone opens, so the exam can still start; nothing is
    // stored while the name is one the database refuses.
    TCenario c(kItens + QStringList{QStringLiteral("utf8_dvorak.dump")});
    c.NaWorklist([](TpFrmExamesWorklist& d) {
        TCenario::SelecionaItem(d, QStringLiteral("CZ0001"));
        d.pStringGridWorklistDblClick();
    });
    TPaginaPaciente* p = c.Paciente();
    QCOMPARE(p->pEditNomeDoPaciente->text(), QStringLiteral("ANTONÍN DVOŘÁK"));
    // Only the name opens for correction. Birth date, sex and record number stay locked as
    // received, while RG, which is not locked, can be filled in as usual.
    QVERIFY(p->pEditNomeDoPaciente->isEnabled());
    QVERIFY(!p->pMaskEditDataNasc->isEnabled());
    QVERIFY(!p->pComboBoxSexo->isEnabled());
    QVERIFY(!p->pEditNroProntuario->isEnabled());
    QVERIFY(p->pEditRG->isEnabled());

    const QString pacientes = QStringLiteral("SELECT COUNT(*) FROM PACIENTES");
    // The baseline is taken before the first attempt: the refused name must leave the count
    // unchanged, and the corrected one must add exactly one patient.
    const int antes = c.Banco().Conta(pacientes);
    c.mensagens.Limpa();
    p->pBotaoOKeNovoExame->click();
    QCOMPARE(c.Banco().Conta(pacientes), antes);
    QVERIFY2(c.mensagens.UltimoTexto().contains(QStringLiteral("contém o caractere \"Ř\"")),
             qPrintable(c.mensagens.UltimoTexto()));
    QVERIFY(!pControladorPacientesExames->PegaExameAtual());

    // Written in letters the database stores: the patient, then the item's exam.
    p->pEditNomeDoPaciente->setText(QStringLiteral("ANTONÍN DVORÁK"));
    p->pBotaoOKeNovoExame->click();
    QCOMPARE(c.Banco().Conta(pacientes), antes + 1);
    auto* e = dynamic_cast<TExameMRPA*>(pControladorPacientesExames->PegaExameAtual());
    QVERIFY(e);
    // Correcting the name does not detach the page from its item: the exam still gets the item's
    // UID and patient ID, while the register keeps the corrected name.
    QCOMPARE(e->PegaDcmStudyInstanceUID(), QStringLiteral("1.2.826.0.1.3680043.10.543.104"));
    QCOMPARE(e->PegaDcmPatientId(), QStringLiteral("P004"));
    QCOMPARE(e->PegaPaciente()->PegaNome(), QStringLiteral("ANTONÍN DVORÁK"));
}

void TstWorklistPrincipal::nomeChegaAoArquivoComoVeio_data()
{
    // Items of new patients: one in Latin-1, one whose name the register's
    // code page cannot hold (the register takes it corrected).
    QTest::addColumn<QString>("accession");
    QTest::addColumn<QString>("nomeDicom");
    QTest::addColumn<QString>("nomeCadastro"); // empty: as the item gives it
    QTest::addColumn<QString>("conjunto");     // Specific Character Set of the stored objects
    // ISO_IR 100 is Latin-1, which can hold "Ç" and "Ã". The next row needs ISO_IR 192, UTF-8,
    // because Latin-1 has no "Ř".
    QTest::newRow("Latin-1") << "XYZ789" << QString::fromUtf8("CONCEIÇÃO^MARIA") << QString() << "ISO_IR 100";
    QTest::newRow("fora do código do banco")
        << "CZ0001" << QString::fromUtf8("DVOŘÁK^ANTONÍN") << QString::fromUtf8("ANTONÍN DVORÁK") << "ISO_IR 192";
}

void TstWorklistPrincipal::nomeChegaAoArquivoComoVeio()
{
    // The item's name stays the exam's DICOM name, whatever the register
    // could keep: stored, shown in the in-progress list, and on every
    // object "Enviar DICOM" stores in a real archive.
    QFETCH(QString, accession);
    QFETCH(QString, nomeDicom);
    QFETCH(QString, nomeCadastro);
    QFETCH(QString, conjunto);
    TCenario c(kItens + QStringList{QStringLiteral("utf8_dvorak.dump")});
    TArmazenamentoTeste arquivo;
    // Points the servers again, now with an archive too, so that the send at the end has somewhere
    // to store its objects.
    ApontaServidoresDicom(*c.Config(), &c.worklist, &arquivo);
    c.NaWorklist([accession](TpFrmExamesWorklist& d) {
        TCenario::SelecionaItem(d, accession);
        d.pStringGridWorklistDblClick();
    });
    TPaginaPaciente* p = c.Paciente();
    if (!nomeCadastro.isEmpty())
        p->pEditNomeDoPaciente->setText(nomeCadastro);
    p->pBotaoOKeNovoExame->click();
    auto* e = dynamic_cast<TExameMRPA*>(pControladorPacientesExames->PegaExameAtual());
    QVERIFY(e);
    QCOMPARE(e->PegaDcmPatientName(), nomeDicom);
    // Read and reported, saved.
    e->AjustaGravador(QStringLiteral("0123456"));
    // Twelve readings an hour apart. Dates count in days, so i = 0 falls 1/24 of a day after the
    // exam's start and i = 11 falls 12 hours after it.
    for (int i = 0; i < 12; ++i)
        amostra::Leitura(*e, e->PegaDataExame() + (i + 1) / 24.0, 120 + i, 75, 70, 1);
    pControladorExame->AtualizaExame();
    e->AjustaStatusExame(2);
    e->AjustaDcmStatusExame(1);
    pControladorExame->GravaExame();
    const int id = e->PegaID();
    QVERIFY(pControladorPacientesExames->FechaExame());
    c.janela->AjustaEstadoTela(EstadoInicial);
    {
        db::TConsulta q(c.Banco().Conexao(), QStringLiteral("SELECT DCM_PATIENTNAME FROM EXAMES WHERE ID = :ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Abre();
        // The column is read as raw bytes and decoded as UTF-8, which is how it can keep an "Ř"
        // that the patient register refuses.
        QCOMPARE(QString::fromUtf8(q.Campo(0).ComoBytes()), nomeDicom);
    }

    // The in-progress list names the exam as the worklist does.
    QString naLista;
    c.NaWorklist([&naLista, id](TpFrmExamesWorklist& d) {
        QAbstractItemModel* m = d.pDBGridAndamento->model();
        // Columns are found by their titles, so the test survives a change in column order. If the
        // exam is not listed, 'naLista' stays empty and the comparison after the dialog fails.
        int colunaNome = -1, colunaId = -1;
        for (int i = 0; i < m->columnCount(); ++i) {
            const QString titulo = m->headerData(i, Qt::Horizontal).toString();
            if (titulo == QLatin1String("Nome"))
                colunaNome = i;
            else if (titulo.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                colunaId = i;
        }
        QVERIFY(colunaNome >= 0 && colunaId >= 0);
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, colunaId).data().toInt() == id)
                naLista = m->index(r, colunaNome).data().toString();
    });
    QCOMPARE(naLista, TExamesWorklist::SeparaCampos(nomeDicom));

    // Opened again and sent from "Enviar DICOM".
    QVERIFY(pControladorPacientesExames->AbreExamePorId(id));
    c.mensagens.Limpa();
    c.modais.Espera([](QWidget& j) {
        QVERIFY(qobject_cast<TpFrmConfiguracoesRelatorio*>(&j));
        TProgramaTeste::ClicaEm(j, "pButtonEnviaDicom");
    });
    QVERIFY(c.Clica(ctl::pBotaoEnviarDicom));
    QVERIFY(c.modais.Concluido());
    QVERIFY2(c.mensagens.Textos().filter(QStringLiteral("enviado com sucesso")).size() == 1,
             qPrintable(c.mensagens.Textos().join(u'\n')));
    const QStringList recebidos = arquivo.Recebidos();
    // With nothing received, the loop below would check nothing and pass.
    QVERIFY(!recebidos.isEmpty());
    for (const QString& r : recebidos) {
        QCOMPARE(dicomteste::Valor(dicomteste::Dump(r), QStringLiteral("PatientName")), nomeDicom);
        QCOMPARE(dicomteste::Valor(dicomteste::Dump(r, false), QStringLiteral("SpecificCharacterSet")), conjunto);
        const QStringList erros = dicomteste::ErrosDciodvfy(r);
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    }
}

void TstWorklistPrincipal::okENovoExameDepoisDeAssociar_data()
{
    // The association registers the item's patient through the patient
    // page: saved, or refused (a name the database cannot hold, then M7).
    QTest::addColumn<QString>("accession");
    QTest::addColumn<bool>("cadastrado");
    QTest::newRow("paciente gravado") << "XYZ789" << true;
    QTest::newRow("paciente recusado") << "CZ0001" << false;
}

void TstWorklistPrincipal::okENovoExameDepoisDeAssociar()
{
    QFETCH(QString, accession);
    QFETCH(bool, cadastrado);
    TCenario c(kItens + QStringList{QStringLiteral("utf8_dvorak.dump")});
    c.ExameSemWorklist();
    QVERIFY(pControladorPacientesExames->FechaExame());
    pDataModule->pSQLClientDataSetAndamento.Atualiza();
    c.mensagens.Limpa();
    // With "No" as the answer the exam is not associated, yet the first row still expects the
    // patient in the register: registration comes before the question and is not undone by it.
    c.mensagens.RespostaPadrao(BotaoNao); // the association question, when it comes
    c.NaWorklist([accession](TpFrmExamesWorklist& d) {
        pDataModule->pSQLClientDataSetAndamento.AjustaLinhaAtual(0);
        TCenario::SelecionaItem(d, accession);
        d.pButtonAssociarWorklistClick();
    });
    // A refused patient must bring this message exactly once, and a saved one must not bring it at
    // all.
    QCOMPARE(c.mensagens.Textos().filter(QStringLiteral("É necessário cadastrar o paciente")).size(),
             cadastrado ? 0 : 1);
    QCOMPARE(pControladorPacientesExames->PegaIdPacientePorNomeNascimento(QStringLiteral("MARIA CONCEIÇÃO"),
                                                                           datahora::CodificaData(1980, 1, 2)) > 0,
             cadastrado);
    // Back to the initial screen, so that the button states checked next come from opening the
    // page anew and not from the association that has just run.
    c.janela->AjustaEstadoTela(EstadoInicial);

    // "Novo Paciente", then the new-patient page of a worklist item: "Ok e
    // Novo Exame" can be pressed on both.
    QVERIFY(c.Clica(ctl::pBotaoNovoPaciente));
    QVERIFY(c.Paciente()->pBotaoOKeNovoExame->isEnabled());
    c.janela->AjustaEstadoTela(EstadoInicial);
    c.NaWorklist([](TpFrmExamesWorklist& d) {
        // An item not used by the association above, so the page has to load a different patient.
        TCenario::SelecionaItem(d, QStringLiteral("ABC123"));
        d.pStringGridWorklistDblClick();
    });
    QCOMPARE(c.Paciente()->pEditNomeDoPaciente->text(), QStringLiteral("DR JOSE SILVA"));
    QVERIFY(c.Paciente()->pBotaoOKeNovoExame->isVisible());
    QVERIFY(c.Paciente()->pBotaoOKeNovoExame->isEnabled());
}

QTEST_MAIN(TstWorklistPrincipal)
#include "tst_worklistprincipal.moc"
