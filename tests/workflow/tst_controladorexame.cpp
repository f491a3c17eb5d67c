// The exam controller's life cycle on the embedded database: the start of a
// new ambulatory exam from the clock, the start date picked on the calendar
// (a first reading just after midnight included), the panel captions, the
// save prompt of a close and of the report, an exam opened by a recorder
// over a modified one, and a failed save.
#include "ambientefluxo.h"
#include "relogioteste.h"

#include "exam/exameafr.h"
#include "exam/examemrpa.h"
#include "store/medida.h"
#include "store/protocolo.h"

#include <QtTest>

namespace {
// Fake report side handed to the exam controller. It counts the requests for the report options
// and does nothing on a diary print, so a test can tell whether AbreRelatorios got past the save
// prompt.
struct TRelatoriosFalsos : TRelatoriosFluxo {
    int opcoes = 0;
    void ImprimeDiario(int, const QByteArray&) override {}
    void AbreOpcoesRelatorio() override { ++opcoes; }
};

// Takes the day first, while CodificaData wants year, month, day. The result counts in days with
// the time as a fraction, so an hour is 1.0 / 24 and 07:45 adds 7.75 / 24 to the date.
TDateTime Quando(int dia, int mes, int ano, int hora, int minuto)
{
    return datahora::CodificaData(ano, mes, dia) + datahora::CodificaHora(hora, minuto);
}
} // namespace

// Qt Test calls init and cleanup around each test and each data row, so every case starts on a new
// environment with the clock at the same minute. The tests write into the fake window's fields,
// call a controller, then compare the exam, the window and the tables.
class TstControladorExame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void novoMapaComecaQuinzeMinutosAntes();
    void dataDeInicioEscolhida_data();
    void dataDeInicioEscolhida();
    void legendasDoPainel();
    void perguntaAoFechar_data();
    void perguntaAoFechar();
    void relatorioRecusadoNaoAbreOpcoes();
    void gravadorAbreOutroExameSobreUmModificado();
    void gravacaoQueFalhaMantemModificado();
    void semProtocoloPadraoNaoCriaExame();
    void horaDeInicioInvalidaNaoMudaNada();
    void valoresDoAFR_data();
    void valoresDoAFR();

private:
    TExameMRPA* NovoMapa();
    // Null when no exam is open or when the open one is of another class; the cast on a null
    // pointer gives null too.
    TExameMRPA* Mapa() const { return dynamic_cast<TExameMRPA*>(m_amb->Pacientes().PegaExameAtual()); }

    // Declared before the environment so that even the implicit destruction, which runs in reverse
    // order, drops the environment first.
    std::unique_ptr<TRelogioTeste> m_relogio;
    std::unique_ptr<TAmbienteFluxo> m_amb;
};

void TstControladorExame::init()
{
    // The clock is fixed before the environment is built, so nothing made there reads the real
    // time. 10:50 is the base of the expected times below.
    m_relogio = std::make_unique<TRelogioTeste>(Quando(15, 12, 2026, 10, 50));
    m_amb = std::make_unique<TAmbienteFluxo>();
}

void TstControladorExame::cleanup()
{
    // Same order as the members' own destruction: the environment goes while the fixed clock is
    // still in place.
    m_amb.reset();
    m_relogio.reset();
}

// Registers a patient first, as the exam is made for the current patient. MAPA exams are
// TExameMRPA objects, hence the cast in Mapa; a null result means no exam was made.
TExameMRPA* TstControladorExame::NovoMapa()
{
    m_amb->NovoPaciente(QStringLiteral("Lia Matos"));
    m_amb->Pacientes().NovoExame(ExameMAPA);
    return Mapa();
}

void TstControladorExame::novoMapaComecaQuinzeMinutosAntes()
{
    TExameMRPA* e = NovoMapa();
    QVERIFY(e);
    // First reading fifteen minutes after the clock: 10:50 + 0:15 = 11:05. The exam itself starts
    // at 10:50.
    QCOMPARE(e->PegaHoraInicialMonitorizacao(), QStringLiteral("11:05"));
    QCOMPARE(m_amb->janela.dados.campos.horaInicioMonitorizacao, QStringLiteral("11:05"));
    // The first copy of the page: today at 10:50, one protocol long.
    QCOMPARE(TExameMRPA::Arredonda(e->PegaDataExame()), TExameMRPA::Arredonda(Quando(15, 12, 2026, 10, 50)));
    QVERIFY(e->PegaProtocolo());
    // The end is whatever the protocol computes from the start. Both sides pass through Arredonda
    // because day fractions reached by different sums may differ in their last bits.
    QCOMPARE(TExameMRPA::Arredonda(e->PegaDataFinalExame()),
             TExameMRPA::Arredonda(e->PegaProtocolo()->CalculaFimExame(e->PegaDataExame())));
    QVERIFY(e->PegaDataFinalExame() > e->PegaDataExame());
    QCOMPARE(m_amb->janela.dados.dataInicioExame, QStringLiteral("15/12/2026"));
    QCOMPARE(m_amb->janela.estado, int(estados::NovoExame));
}

void TstControladorExame::dataDeInicioEscolhida_data()
{
    QTest::addColumn<QString>("hora");
    QTest::addColumn<double>("inicio");
    // The plain case: 08:00 less 15 minutes is 07:45, still on the picked day, the 20th.
    QTest::newRow("08:00") << "08:00" << Quando(20, 12, 2026, 7, 45);
    // 15 minutes before a first reading at 00:10 lies on the day before,
    // and stays there at every later exit.
    QTest::newRow("00:10") << "00:10" << Quando(19, 12, 2026, 23, 55);
}

void TstControladorExame::dataDeInicioEscolhida()
{
    QFETCH(QString, hora);
    QFETCH(double, inicio);
    TExameMRPA* e = NovoMapa();
    // The hour goes into the exam through AtualizaExame before the date is picked, because the
    // start is worked out from both: picked day plus first reading, less 15 minutes.
    m_amb->janela.dados.campos.horaInicioMonitorizacao = hora;
    m_amb->Exames().AtualizaExame();
    m_amb->Exames().AlteraDataInicio(datahora::CodificaData(2026, 12, 20));
    QCOMPARE(TExameMRPA::Arredonda(e->PegaDataExame()), TExameMRPA::Arredonda(inicio));
    // The window shows the date of the computed start, not the picked one: for a first reading at
    // 00:10 that is the 19th, although the 20th was chosen.
    QCOMPARE(m_amb->janela.dados.campos.dataInicial, datahora::FormataData(inicio));
    const TDateTime fim = e->PegaDataFinalExame();
    QCOMPARE(TExameMRPA::Arredonda(fim), TExameMRPA::Arredonda(e->PegaProtocolo()->CalculaFimExame(inicio)));

    // A reading excluded by hand stays excluded while the fields are left.
    QVERIFY(e->AdicionaMedida(inicio + 1.0 / 24, 120, 80, 70, 93, 40, false, false, false, true, QString(),
                              QStringLiteral("M")));
    e->PegaMedida(0)->AjustaEstatisticas(false);
    // Each AtualizaExame copies the same fields again. Taking the 15 minutes off anew each time
    // would carry the 00:10 case from the 19th back to the 18th, so start and end must come out
    // unchanged after three passes.
    for (int i = 0; i < 3; ++i)
        m_amb->Exames().AtualizaExame();
    QCOMPARE(TExameMRPA::Arredonda(e->PegaDataExame()), TExameMRPA::Arredonda(inicio));
    QCOMPARE(TExameMRPA::Arredonda(e->PegaDataFinalExame()), TExameMRPA::Arredonda(fim));
    QVERIFY(!e->PegaMedida(0)->PegaEstatisticas());
}

void TstControladorExame::legendasDoPainel()
{
    NovoMapa();
    // The caption goes through three forms: a notice while the exam is unsaved, "n.º" with a small
    // n after saving, and "N.º" with a capital after opening from the database. The comparisons
    // are case sensitive.
    QCOMPARE(m_amb->janela.legendaPainel, QStringLiteral("O exame ainda não foi salvo"));
    m_amb->Exames().GravaExame();
    const int id = Mapa()->PegaID();
    QVERIFY(id > 0);
    QCOMPARE(m_amb->janela.legendaPainel, QStringLiteral("Exame n.º %1").arg(id));
    m_amb->mensagens.RespostaPadrao(BotaoNao);
    QVERIFY(m_amb->Pacientes().FechaExame());
    QVERIFY(m_amb->Pacientes().AbreExamePorId(id));
    QCOMPARE(m_amb->janela.legendaPainel, QStringLiteral("Exame N.º %1").arg(id));
}

void TstControladorExame::perguntaAoFechar_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("fechado");
    QTest::addColumn<int>("gravados");
    // Yes saves one row and closes, No closes without a row, Cancel keeps the exam open and also
    // writes nothing.
    QTest::newRow("Sim") << int(BotaoSim) << true << 1;
    QTest::newRow("Não") << int(BotaoNao) << true << 0;
    QTest::newRow("Cancelar") << int(BotaoCancelar) << false << 0;
}

void TstControladorExame::perguntaAoFechar()
{
    QFETCH(int, resposta);
    QFETCH(bool, fechado);
    QFETCH(int, gravados);
    TExameMRPA* e = NovoMapa();
    const int estado = m_amb->janela.estado;
    // The answer has to be set beforehand, since the prompt is raised and answered inside
    // FechaExame.
    m_amb->mensagens.Responde(resposta);
    QCOMPARE(m_amb->Pacientes().FechaExame(), fechado);
    QCOMPARE(m_amb->mensagens.Textos(),
             QStringList{QStringLiteral("Atenção: O exame foi alterado.\nDeseja salvar as alterações?")});
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES")), gravados);
    // A close has to clear the exam in several places at once: both controllers, the global
    // current type and the window's state. One left behind would still point to an exam that is
    // gone.
    if (fechado) {
        QVERIFY(!m_amb->Pacientes().PegaExameAtual());
        QVERIFY(!m_amb->Exames().Exame);
        QCOMPARE(pSolvira->PegaTipoExameAtual(), int(ExameNenhum));
        QCOMPARE(m_amb->janela.estado, int(estados::Inicial));
    } else {
        // Cancel keeps the very same object, not a reloaded copy, and the state the window had
        // before the question.
        QCOMPARE(m_amb->Pacientes().PegaExameAtual(), e);
        QCOMPARE(m_amb->Exames().Exame, e);
        QCOMPARE(m_amb->janela.estado, estado);
    }
}

void TstControladorExame::relatorioRecusadoNaoAbreOpcoes()
{
    TRelatoriosFalsos relatorios;
    m_amb->Exames().AjustaRelatorios(&relatorios);
    NovoMapa();
    // No to the save prompt abandons the report: no options, no row. The exam stays open and
    // modified, which is why the second call asks again and can be answered Yes.
    m_amb->mensagens.Responde(BotaoNao);
    m_amb->Exames().AbreRelatorios();
    QCOMPARE(relatorios.opcoes, 0);
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES")), 0);
    m_amb->mensagens.Responde(BotaoSim);
    m_amb->Exames().AbreRelatorios();
    QCOMPARE(relatorios.opcoes, 1);
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES")), 1);
    QCOMPARE(m_amb->janela.estados.last(), int(estados::ExameSalvo));
    // The fake is a local object while the environment lives on until cleanup, so the controller's
    // pointer is taken back before the function returns.
    m_amb->Exames().AjustaRelatorios(nullptr);
}

void TstControladorExame::gravadorAbreOutroExameSobreUmModificado()
{
    // Prepares the target: a saved exam of another patient, whose identifier is kept in outro
    // before it is closed.
    const int idPaciente = m_amb->NovoPaciente(QStringLiteral("Ana Prado"));
    m_amb->Pacientes().NovoExame(ExameMRPA);
    m_amb->Exames().GravaExame();
    const int outro = m_amb->Pacientes().PegaExameAtual()->PegaID();
    m_amb->mensagens.Responde(BotaoNao);
    QVERIFY(m_amb->Pacientes().FechaExame());

    TExameMRPA* e = NovoMapa();
    m_amb->janela.dados.campos.obsExame = QStringLiteral("anotação não salva");
    // Copies the note from the window into the exam, which makes it modified and lets PegaObsExame
    // prove later that the text survived.
    m_amb->Exames().AtualizaExame();
    // Forgets the messages of the preparation, so the count of one below covers just the prompt of
    // the attempted switch.
    m_amb->mensagens.Limpa();
    m_amb->mensagens.Responde(BotaoCancelar);
    QVERIFY(!m_amb->Pacientes().AbreExameDoPaciente(idPaciente, outro));
    QCOMPARE(m_amb->mensagens.Quantidade(), 1);
    QCOMPARE(m_amb->Pacientes().PegaExameAtual(), e);
    QCOMPARE(e->PegaObsExame(), QStringLiteral("anotação não salva"));
    QCOMPARE(pSolvira->PegaExameAtual(), e);
    // Answered No, the other exam opens.
    m_amb->mensagens.Responde(BotaoNao);
    QVERIFY(m_amb->Pacientes().AbreExameDoPaciente(idPaciente, outro));
    QCOMPARE(m_amb->Pacientes().PegaExameAtual()->PegaID(), outro);
}

void TstControladorExame::gravacaoQueFalhaMantemModificado()
{
    TExameMRPA* e = NovoMapa();
    // The reading gives the failed save a second table to write, so the counts below show that
    // neither the exam nor its readings remain after the refusal.
    QVERIFY(e->AdicionaMedida(e->PegaDataExame() + 1.0 / 24, 120, 80, 70, 93, 40, false, false, false, true,
                              QString(), QStringLiteral("M")));
    // Longer than its column: the database refuses the row.
    e->AjustaConvenio(QString(5000, QLatin1Char('x')));
    QVERIFY_THROWS_EXCEPTION(std::exception, m_amb->Exames().GravaExame());
    QVERIFY(!m_amb->Exames().ExameEstaSalvo());
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES")), 0);
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")), 0);
    QCOMPARE(m_amb->janela.legendaPainel, QStringLiteral("O exame ainda não foi salvo"));
    // Mended, the same exam saves.
    e->AjustaConvenio(QStringLiteral("Plano"));
    // Uses the same object after the failure. One row in MEDIDAS shows the reading was still held
    // in memory and was written once.
    m_amb->Exames().GravaExame();
    QVERIFY(m_amb->Exames().ExameEstaSalvo());
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")), 1);
}

void TstControladorExame::semProtocoloPadraoNaoCriaExame()
{
    m_amb->NovoPaciente(QStringLiteral("Edu Sales"));
    // An identifier of 0 means no default protocol. NovoExame then tells the user, makes nothing
    // and brings the window and the current type back to their idle values.
    m_amb->Config()->AjustaIDProtocoloPadraoMAPA(0);
    m_amb->Pacientes().NovoExame(ExameMAPA);
    QVERIFY(!m_amb->Pacientes().PegaExameAtual());
    QVERIFY(m_amb->mensagens.UltimoTexto().startsWith(QStringLiteral("Não há protocolo padrão de MAPA")));
    QCOMPARE(m_amb->janela.estado, int(estados::Inicial));
    QCOMPARE(pSolvira->PegaTipoExameAtual(), int(ExameNenhum));
}

void TstControladorExame::horaDeInicioInvalidaNaoMudaNada()
{
    TExameMRPA* e = NovoMapa();
    const TDateTime inicio = e->PegaDataExame();
    m_amb->janela.dados.campos.horaInicioMonitorizacao = QStringLiteral("25:10");
    // A valid weight beside the invalid hour: it must not reach the exam either, since the copy is
    // all or nothing. PegaPeso therefore stays at 0.
    m_amb->janela.dados.campos.peso = QStringLiteral("80");
    QVERIFY_THROWS_EXCEPTION(std::exception, m_amb->Exames().AtualizaExame());
    QCOMPARE(e->PegaHoraInicialMonitorizacao(), QStringLiteral("11:05"));
    // Compared without Arredonda, as the value must be untouched and not merely recomputed to the
    // same minute.
    QCOMPARE(e->PegaDataExame(), inicio);
    QCOMPARE(e->PegaPeso(), 0.0f);
}

void TstControladorExame::valoresDoAFR_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("mensagem");
    // The comma is the decimal mark and may come without a leading digit. Empty, zero and negative
    // texts all store 0 without a message.
    QTest::newRow(",5") << ",5" << 0.5 << "";
    QTest::newRow("1,2") << "1,2" << 1.2 << "";
    QTest::newRow("vazio") << "" << 0.0 << "";
    QTest::newRow("0") << "0" << 0.0 << "";
    QTest::newRow("-3") << "-3" << 0.0 << "";
    // The 0.8 is not read from the text: it is the creatinine the test sets beforehand, which a
    // refused copy leaves in place.
    QTest::newRow("duas vírgulas") << "1,,2" << 0.8 << "A creatinina informada não é um valor válido.";
}

void TstControladorExame::valoresDoAFR()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QFETCH(QString, mensagem);
    m_amb->NovoPaciente(QStringLiteral("Ivo Prates"));
    m_amb->Pacientes().NovoExame(ExameAFR);
    auto* e = dynamic_cast<TExameAFR*>(m_amb->Pacientes().PegaExameAtual());
    QVERIFY(e);
    // A starting value unlike the accepted results, so an empty text has to replace 0.8 with 0
    // rather than leave it.
    e->AjustaCreatinina(0.8f);
    // In order: race, creatinine text, albumin text. The checks below expect 1 and 4 back.
    m_amb->janela.afr.campos = {1, texto, QStringLiteral("4")};
    m_amb->janela.dados.campos.convenio = QStringLiteral("Plano");
    if (mensagem.isEmpty()) {
        m_amb->Exames().AtualizaExame();
        QCOMPARE(e->PegaAlbumina(), 4.0f);
        QCOMPARE(e->PegaRaca(), 1);
    } else {
        // A bad value stops the copy before anything changes.
        try {
            m_amb->Exames().AtualizaExame();
            // Reached just when nothing was thrown; QFAIL records the failure and returns from the
            // test.
            QFAIL("aceitou o valor");
        } catch (const std::exception& erro) {
            QCOMPARE(QString::fromUtf8(erro.what()), mensagem);
        }
        QCOMPARE(e->PegaConvenio(), QString());
    }
    // Holds for both branches. The expected double is narrowed to float first, because 1.2 as a
    // double differs from 1.2 stored as a float.
    QCOMPARE(e->PegaCreatinina(), float(valor));
}

// Runs on a core application without a GUI, which is enough because the controllers talk to the
// environment's fake window.
QTEST_GUILESS_MAIN(TstControladorExame)
#include "tst_controladorexame.moc"
