// The main window's side of the worklist and the DICOM send, on the real
// main window over a test database and a real worklist server: the
// recorder label, "Enviar DICOM" with and without the association rule,
// and the worklist dialog opened by "Worklist" whose items reach the
// patient register and the exams.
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
#include "workflow/ui/paginapaciente.h"

#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

const QStringList kItens{QStringLiteral("latin1_silva.dump"), QStringLiteral("latin1_conceicao.dump"),
                         QStringLiteral("utf8_avila.dump")};
const QString kUidConceicao = QStringLiteral("1.2.826.0.1.3680043.10.543.102");

struct TRelatoriosContados : TRelatoriosFluxo {
    int opcoes = 0;
    void ImprimeDiario(int, const QByteArray&) override {}
    void AbreOpcoesRelatorio() override { ++opcoes; }
};

// The real window with its worklist side, DICOM on, the servers pointed
// at a worklist peer of the fixture.
struct TCenario : TProgramaTeste {
    TWorklistTeste worklist;
    TWorklistPrincipal* lado = nullptr;
    explicit TCenario(const QStringList& itens = kItens) : worklist(itens)
    {
        lado = &Programa().Worklist();
        ApontaServidoresDicom(*Config(), &worklist);
        Config()->DicomDisponivel = true;
    }
    TConfiguracao* Config() { return pSolvira->PegaConfiguracao(); }
    // "Worklist" clicked, 'acao' run on its dialog, which is then closed.
    void NaWorklist(const std::function<void(TpFrmExamesWorklist&)>& acao)
    {
        modais.Espera([acao](QWidget& w) {
            auto* d = qobject_cast<TpFrmExamesWorklist*>(&w);
            QVERIFY(d && d == pFrmExamesWorklist);
            acao(*d);
            if (d->isVisible())
                d->reject();
        });
        qobject_cast<QPushButton*>(janela->Widget(QStringLiteral("pBotaoWorklist")))->click();
        QVERIFY(modais.Concluido());
    }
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
        e->AjustaPeso(70);
        e->AjustaAltura(175);
        pControladorExame->GravaExame();
        return e->PegaID();
    }
};

} // namespace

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
};

void TstWorklistPrincipal::textoGravador_data()
{
    QTest::addColumn<QString>("gravador");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("texto");
    QTest::newRow("vazio") << "" << "" << "";
    QTest::newRow("ABPM") << "0123456" << "x" << "Gravador ABPM-4 (SN: 123456)";
    QTest::newRow("ABPM, serie longa") << "012345678" << "" << "Gravador ABPM-4 (SN: 123456)";
    QTest::newRow("ABPM, serie curta") << "012" << "" << "Gravador ABPM-4 (SN: 12)";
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
    e->AjustaGravador(QStringLiteral("0654321"));
    c.janela->AjustaEstadoTela(EstadoExameAberto);
    QCOMPARE(rotulo->text(), QStringLiteral("Gravador ABPM-4 (SN: 654321)"));
}

void TstWorklistPrincipal::enviarDicom_data()
{
    QTest::addColumn<bool>("associar");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("opcoes");
    QTest::addColumn<QString>("mensagem");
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
    c.mensagens.Limpa();
    c.lado->pBotaoEnviarDicomClick();
    pControladorExame->AjustaRelatorios(nullptr);
    QCOMPARE(relatorios.opcoes, opcoes);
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
    QCOMPARE(p->pMaskEditDataNasc->text(), QStringLiteral("02/01/1980"));
    QCOMPARE(p->pComboBoxSexo->currentText(), QStringLiteral("Feminino"));
    QVERIFY(!p->pEditNomeDoPaciente->isEnabled()); // the item's fields stay as received

    // "Ok e Novo Exame" registers the patient and starts the item's exam.
    p->pBotaoOKeNovoExame->click();
    auto* e = dynamic_cast<TExameMRPA*>(pControladorPacientesExames->PegaExameAtual());
    QVERIFY(e);
    QCOMPARE(e->PegaDcmStudyInstanceUID(), kUidConceicao);
    QCOMPARE(e->PegaDcmAccessionNumber(), QStringLiteral("XYZ789"));
    QCOMPARE(e->PegaAltura(), 160.0f);
    QCOMPARE(e->PegaPaciente()->PegaNome(), QStringLiteral("MARIA CONCEIÇÃO"));
}

void TstWorklistPrincipal::associaComPacienteCadastradoNaHora()
{
    TCenario c;
    const int id = c.ExameSemWorklist();
    QVERIFY(pControladorPacientesExames->FechaExame());
    pDataModule->pSQLClientDataSetAndamento.Atualiza();
    c.mensagens.Responde(BotaoSim);
    c.NaWorklist([id](TpFrmExamesWorklist& d) {
        TModeloConsulta& andamento = pDataModule->pSQLClientDataSetAndamento;
        QCOMPARE(andamento.Quantidade(), 1);
        QVERIFY(d.pButtonAssociarWorklist->isEnabled());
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
    QVERIFY(p->pEditNomeDoPaciente->isEnabled());
    QVERIFY(!p->pMaskEditDataNasc->isEnabled());
    QVERIFY(!p->pComboBoxSexo->isEnabled());
    QVERIFY(!p->pEditNroProntuario->isEnabled());
    QVERIFY(p->pEditRG->isEnabled());

    const QString pacientes = QStringLiteral("SELECT COUNT(*) FROM PACIENTES");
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
    QCOMPARE(e->PegaDcmStudyInstanceUID(), QStringLiteral("1.2.826.0.1.3680043.10.543.104"));
    QCOMPARE(e->PegaDcmPatientId(), QStringLiteral("P004"));
    QCOMPARE(e->PegaPaciente()->PegaNome(), QStringLiteral("ANTONÍN DVORÁK"));
}

QTEST_MAIN(TstWorklistPrincipal)
#include "tst_worklistprincipal.moc"
