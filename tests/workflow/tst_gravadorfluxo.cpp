// The exam controller's recorder flows over a real database: programming
// (choice, summary, checks before any save, the two saves, status 1) and
// reading (the call-backs, validity flags, office readings kept, status 2,
// the exam kind, the sheet shown, a failed read closing the exam). The
// recorder dialogs are scripted stand-ins registered by kind.
#include "ambientefluxo.h"
#include "exam/examemrpa.h"
#include "exam/mediamedidas.h"
#include "recorders/destinogravador.h"
#include "recorders/dialogosgravador.h"
#include "relogioteste.h"
#include "settings/selecaotipoexame.h"
#include "store/medida.h"
#include "store/tipoexame.h"
#include "workflow/programacaogravador.h"

#include <QTest>
#include <functional>
#include <memory>
#include <vector>

namespace {
// Date-times here count in days, so a minute is 1/1440 of one: 20 * kMinuto is about 0.0139.
constexpr double kMinuto = 1.0 / 1440;

// One reading for the scripted recorder to deliver. A non-empty obs such as "Er 3" is expected to
// keep the reading out of the statistics even when its pressures are ordinary.
struct TLeitura {
    double minutos; // from the exam's start
    int pas, pad;
    QString obs;
};
} // namespace

// Each data row starts from a new environment made by init, and registers a lambda in place of the
// recorder dialog before calling InicializaGravador or ImportaMedidas. The lambda drives the exam
// through op.destino as a real dialog would, and its return value tells the controller whether the
// operation succeeded. The checks then compare the exam in memory, the database row, the window's
// states and the messages.
class TstGravadorFluxo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void programacao_data();
    void programacao();
    void leitura_data();
    void leitura();
    void leituraQueFalhaFechaOExame_data();
    void leituraQueFalhaFechaOExame();

private:
    // A saved-or-not ambulatory exam of a new patient.
    TExameMRPA* NovoExameMAPA(bool grava);
    int StatusNoBanco(int idExame);
    void Registra(int tipo, TDialogoGravador dialogo);

    // Comes before m_amb so that the environment is destroyed while the fixed clock still exists;
    // cleanup keeps the same order.
    std::unique_ptr<TRelogioTeste> m_relogio;
    std::unique_ptr<TAmbienteFluxo> m_amb;
    QString m_abaMostrada;
    // Counted apart from the name, because the remote row expects a call with an empty name, which
    // the name alone could not tell from no call.
    int m_abasMostradas = 0;
    int m_resumos = 0;
    // Looked up when the summary hook runs, so a test can still set it to false after init.
    bool m_confirmaResumo = true;
    TResumoExame m_resumo;
};

void TstGravadorFluxo::init()
{
    m_relogio = std::make_unique<TRelogioTeste>(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    m_amb = std::make_unique<TAmbienteFluxo>();
    // Clears every kind, so a dialog runs only if the current test registered it.
    for (int t = 0; t < kQuantidadeTiposGravador; ++t)
        RegistraDialogoGravador(t, {});
    TConfiguracao* c = m_amb->Config();
    // The common starting point is one enabled recorder. The rows "nenhum" and "kd5093" depart
    // from it.
    c->AjustaABPM04Habilitado(true);
    c->AjustaBlueBP05Habilitado(false);
    c->Ajusta58317Habilitado(false);
    c->AjustaKD5093Habilitado(false);
    c->AjustaImprimirDiarioMAPA(false);
    c->AjustaImprimirDiarioMRPA(false);
    m_abaMostrada.clear();
    m_abasMostradas = 0;
    m_resumos = 0;
    m_confirmaResumo = true;
    // Both hooks capture this and stay registered globally until cleanup replaces them with empty
    // ones.
    AjustaConfirmaResumoExame([this](const TResumoExame& r) {
        ++m_resumos;
        m_resumo = r;
        return m_confirmaResumo;
    });
    AjustaMostraAbaAnalise([this](const QString& aba) {
        ++m_abasMostradas;
        m_abaMostrada = aba;
    });
}

void TstGravadorFluxo::cleanup()
{
    // The registered dialogs captured locals of the test function by reference, and those are gone
    // by now. They are dropped, along with the hooks, before the environment is torn down.
    for (int t = 0; t < kQuantidadeTiposGravador; ++t)
        RegistraDialogoGravador(t, {});
    AjustaConfirmaResumoExame({});
    AjustaMostraAbaAnalise({});
    AjustaEscolheTipoExame({});
    m_amb.reset();
    m_relogio.reset();
}

void TstGravadorFluxo::Registra(int tipo, TDialogoGravador dialogo) { RegistraDialogoGravador(tipo, std::move(dialogo)); }

// An ExameMAPA exam is handled through TExameMRPA too. The result is null if the current exam is
// of another class, so callers check it first. Without grava the exam keeps id 0.
TExameMRPA* TstGravadorFluxo::NovoExameMAPA(bool grava)
{
    m_amb->NovoPaciente(QStringLiteral("Rita Souza"));
    m_amb->Pacientes().NovoExame(ExameMAPA);
    auto* e = dynamic_cast<TExameMRPA*>(m_amb->Pacientes().PegaExameAtual());
    if (e && grava)
        m_amb->Exames().GravaExame();
    return e;
}

int TstGravadorFluxo::StatusNoBanco(int idExame)
{
    // Each status value counted separately: fixed statements only.
    for (int s = 0; s <= 2; ++s)
        if (m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES WHERE ID = %1 AND STATUSEXAME = %2")
                                     .arg(idExame)
                                     .arg(s)) == 1)
            return s;
    return -1;
}

// ------------------------------------------------------------ programming

void TstGravadorFluxo::programacao_data()
{
    // The test branches on caso; the row's name is only a label. An empty mensagem means that no
    // message at all may appear.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("dialogoRoda");
    QTest::addColumn<int>("statusFinal"); // -1: the exam was never saved
    QTest::addColumn<QString>("mensagem");

    QTest::newRow("programado") << "ok" << true << 1 << QString();
    // The first save comes before the dialog and the second follows only a success, so a failure
    // leaves the exam stored with status 0.
    QTest::newRow("diálogo falha") << "falha" << true << 0 << QString();
    // The summary is asked for before anything is stored, so refusing it leaves the exam without
    // an id.
    QTest::newRow("resumo cancelado") << "resumo" << false << -1 << QString();
    QTest::newRow("nenhum gravador") << "nenhum" << false << -1
                                     << "Nenhum gravador está habilitado nas configurações do sistema.";
    // The %1 stays open here; the test fills in the name of the period it spoils.
    QTest::newRow("intervalo inválido") << "intervalo" << false << -1
                                        << "O período %1 não tem um intervalo de medidas válido.";
    // The statuses 2 here and 1 in the next row are stored by the test's own setup, and must come
    // out unchanged.
    QTest::newRow("já lido") << "lido" << false << 2 << "Já foi realizada a leitura do gravador para este exame.";
    QTest::newRow("já programado, não") << "programadoNao" << false << 1
                                        << "O gravador já foi inicializado.\nIsto fará com que os dados contidos "
                                           "nele sejam perdidos!\nDeseja inicializar novamente?";
    QTest::newRow("KD5093 sem dois períodos") << "kd5093" << false << -1
                                              << "O gravador Velantis 5093 precisa de dois períodos com intervalo "
                                                 "válido.";
    QTest::newRow("casa sem gravador") << "casa" << false << -1
                                       << "Gravador de MRPA ainda não disponível nesta versão.";
}

void TstGravadorFluxo::programacao()
{
    QFETCH(QString, caso);
    QFETCH(bool, dialogoRoda);
    QFETCH(int, statusFinal);
    QFETCH(QString, mensagem);

    // These locals are filled by the lambda while the controller runs and are checked after it
    // returns.
    int chamadas = 0;
    int quantidadeAgenda = -1;
    int statusDuranteDialogo = -1;
    std::vector<TMedidaAgendada> agenda(kMaiorAgendaABPM);
    TOperacaoGravador recebida;
    // The operation is copied so that its fields can be compared later. The status is read from
    // the database at this moment to prove that the exam was stored before the recorder was given
    // its ids.
    auto dialogo = [&](const TOperacaoGravador& op) {
        ++chamadas;
        recebida = op;
        statusDuranteDialogo = StatusNoBanco(op.idExame);
        quantidadeAgenda = op.destino->ProgramaHorariosABPM(agenda);
        return caso != QLatin1String("falha");
    };
    Registra(GravadorRIVO04, dialogo);

    TExameMRPA* e = nullptr;
    if (caso == QLatin1String("casa")) {
        m_amb->NovoPaciente(QStringLiteral("Rita Souza"));
        m_amb->Pacientes().NovoExame(ExameMRPA);
        e = dynamic_cast<TExameMRPA*>(m_amb->Pacientes().PegaExameAtual());
    } else {
        // Only these two rows need an exam already in the database. The others start unsaved, so
        // that id 0 can later show that nothing was stored.
        e = NovoExameMAPA(caso == QLatin1String("lido") || caso == QLatin1String("programadoNao"));
    }
    QVERIFY(e);
    if (caso == QLatin1String("resumo"))
        m_confirmaResumo = false;
    if (caso == QLatin1String("nenhum"))
        m_amb->Config()->AjustaABPM04Habilitado(false);
    if (caso == QLatin1String("intervalo")) {
        // Guards the access to index 1 below. An interval of 0 is the invalid value under test.
        QVERIFY(e->PegaPeriodos().PegaQuantidade() >= 2);
        e->PegaPeriodo(1)->AjustaIntervalo(0);
        mensagem = mensagem.arg(e->PegaPeriodo(1)->PegaNome());
    }
    // The changed status needs a save of its own to reach the database. The notice setting is
    // turned on because the "programadoNao" row expects the question about losing the recorder's
    // data.
    if (caso == QLatin1String("lido") || caso == QLatin1String("programadoNao")) {
        e->AjustaStatusExame(caso == QLatin1String("lido") ? 2 : 1);
        m_amb->Exames().GravaExame();
        m_amb->Config()->AjustaAvisoMonitorIniciadoMAPA(true);
    }
    // The other recorder is switched off so that the KD5093 is the one in use, and its dialog is
    // registered so that an unwanted call would be counted. Spoiling index 2 is expected to be
    // enough for the refusal, although indexes 0 and 1 are left alone.
    if (caso == QLatin1String("kd5093")) {
        m_amb->Config()->AjustaABPM04Habilitado(false);
        m_amb->Config()->AjustaKD5093Habilitado(true);
        Registra(GravadorKD5093, dialogo);
        QVERIFY(e->PegaPeriodos().PegaQuantidade() >= 3);
        e->PegaPeriodo(2)->AjustaIntervalo(0);
    }
    // Saves made by the setup have already been recorded in the window's states, so only the
    // difference counts later. The messages are cleared for the same reason.
    const int saidasAntes = int(m_amb->janela.estados.count(estados::ExameSalvo));
    m_amb->mensagens.Limpa();
    if (caso == QLatin1String("programadoNao"))
        m_amb->mensagens.Responde(BotaoNao);

    m_amb->Exames().InicializaGravador();

    // A refused operation must not reach the dialog at all, and an accepted one must reach it
    // exactly once.
    QCOMPARE(chamadas, dialogoRoda ? 1 : 0);
    if (mensagem.isEmpty())
        QCOMPARE(m_amb->mensagens.Textos(), QStringList());
    else
        QCOMPARE(m_amb->mensagens.UltimoTexto(), mensagem);
    // An exam that was never stored has no row to look up, so its id is checked instead of its
    // status.
    if (statusFinal < 0) {
        QCOMPARE(e->PegaID(), 0); // nothing saved
        return;
    }
    QCOMPARE(StatusNoBanco(e->PegaID()), statusFinal);
    // The remaining checks use what the dialog received, so the refused rows end here.
    if (!dialogoRoda)
        return;
    QCOMPARE(m_resumos, 1);
    QCOMPARE(m_resumo.monitor, QStringLiteral("REROVURU RIVO-04/05"));
    // The ids exist before the recorder gets them.
    QCOMPARE(statusDuranteDialogo, 0);
    QCOMPARE(recebida.modo, TOperacaoGravador::Programar);
    QCOMPARE(recebida.idExame, e->PegaID());
    QCOMPARE(recebida.idPaciente, e->PegaIdPaciente());
    // The schedule from the start + 15 minutes to the end, on the pages.
    QVERIFY(quantidadeAgenda > 1 && quantidadeAgenda <= kMaiorAgendaABPM);
    // The entries past quantidadeAgenda are unused buffer, so the last real one is at
    // quantidadeAgenda - 1. The 1e-9 is in days, under a tenth of a millisecond, and only absorbs
    // rounding in the floating-point dates.
    QCOMPARE(agenda[0].DataHora, PrimeiraMedidaDoExame(*e));
    QVERIFY(agenda[size_t(quantidadeAgenda - 1)].DataHora <= e->PegaDataFinalExame() + 1e-9);
    const int salvas = int(m_amb->janela.estados.count(estados::ExameSalvo)) - saidasAntes;
    // One save before the dialog and one after it gives 2 for "ok"; "falha" stops at 1. In both
    // rows the exam must end with no unsaved change.
    QCOMPARE(salvas, statusFinal == 1 ? 2 : 1);
    QVERIFY(e->PegaEstado() == TObjetoPersistente::Gravado);
}

// ---------------------------------------------------------------- reading

void TstGravadorFluxo::leitura_data()
{
    // In the remote row the final kind differs from the ExameMAPA that the chooser answers. When
    // no reading is valid, the sheet shown is expected to be the readings instead of the graphs.
    QTest::addColumn<bool>("remota");
    QTest::addColumn<bool>("todasInvalidas");
    QTest::addColumn<int>("tipoFinal");
    QTest::addColumn<QString>("aba");

    QTest::newRow("MAPA") << false << false << int(ExameMAPA) << "pTabSheetGraficos";
    QTest::newRow("ponto remoto") << true << false << int(ExameMAPATR) << QString();
    QTest::newRow("todas inválidas") << false << true << int(ExameMAPA) << "pTabSheetMedidas";
}

void TstGravadorFluxo::leitura()
{
    QFETCH(bool, remota);
    QFETCH(bool, todasInvalidas);
    QFETCH(int, tipoFinal);
    QFETCH(QString, aba);

    // Saved at once, because the scripted recorder later reopens the exam by its ids.
    TExameMRPA* e = NovoExameMAPA(true);
    QVERIFY(e);
    // Taken before the exam is closed, since the lambda builds its reading times from them
    // afterwards.
    const TDateTime inicio = e->PegaDataExame();
    const TDateTime fim = e->PegaDataFinalExame();
    // An office reading typed by hand, and an earlier recorder reading.
    e->AdicionaMedida(inicio + 5 * kMinuto, 130, 80, 70, 97, 50, false, true, false, false, QString(),
                      QStringLiteral("M"));
    // The flags tell the two apart: the office reading has the second of the four set, this one
    // the fourth. That difference decides which one survives ApagaMedidasDoGravador.
    e->AdicionaMedida(inicio + 20 * kMinuto, 120, 80, 70, 93, 40, false, false, false, true, QString(),
                      QStringLiteral("M"));
    m_amb->Exames().GravaExame();
    const int idPaciente = e->PegaIdPaciente(), idExame = e->PegaID();
    QVERIFY(m_amb->Pacientes().FechaExame());
    m_amb->janela.remota = remota;

    // The longer list has one valid reading and three that fail for different reasons: a pas of
    // 260, an obs of "Er 3", and a time one hour past the exam's end. For an exam of exactly one
    // day that last offset would be 1440 + 60 = 1500 minutes. The short list holds only the first
    // two faults.
    std::vector<TLeitura> leituras;
    if (todasInvalidas)
        leituras = {{60, 260, 80, QString()}, {90, 120, 80, QStringLiteral("Er 3")}};
    else
        leituras = {{60, 120, 80, QString()},
                    {90, 260, 80, QString()},
                    {120, 120, 80, QStringLiteral("Er 3")},
                    {(fim - inicio) / kMinuto + 60, 120, 80, QString()}};
    // The flags as the call-backs set them (the read's end later moves the
    // exam's end to its last reading, and the exam flags again by it).
    int consultorio = 0;
    // Holds the non-office readings only, in the exam's order, so it can be compared with the
    // scripted list position by position.
    QList<bool> estatisticas;
    Registra(GravadorRIVO04, [&](const TOperacaoGravador& op) {
        TDestinoGravador* d = op.destino;
        // The exam is opened only for a read, and a failed opening ends the operation as a failure
        // before any reading is delivered.
        if (op.modo != TOperacaoGravador::Ler || !d->AbreExameDoPaciente(idPaciente, idExame))
            return false;
        // Must come before the new readings are added, or they would be removed along with the old
        // ones.
        if (d->TemMedidas())
            d->ApagaMedidasDoGravador();
        // The difference of the two pressures is passed as well: 120 and 80 give 40.
        for (const TLeitura& l : leituras)
            d->AdicionaMedidaGravador(inicio + l.minutos * kMinuto, l.pas, l.pad, 70, 93, l.pas - l.pad, false, false,
                                      false, l.obs, QStringLiteral("M"), QByteArray());
        // The exam is fetched from the controller because the earlier pointer belongs to the exam
        // closed before the read. If none is open the loop is skipped and the comparisons below
        // fail.
        auto* aberto = dynamic_cast<TExameMRPA*>(m_amb->Exames().Exame);
        for (int i = 0; aberto && i < aberto->PegaMedidas().PegaQuantidade(); ++i) {
            const TMedida* m = aberto->PegaMedida(i);
            if (m->PegaConsultorio())
                ++consultorio;
            else
                estatisticas << m->PegaEstatisticas();
        }
        // The recorder's number and firmware are handed over while the read is still open; the
        // call that ends it comes last, after the flags were sampled.
        d->AjustaGravador(QStringLiteral("0123456"));
        d->AjustaFirmware(QStringLiteral("2.1"));
        d->TerminouLeituraGravador();
        return true;
    });
    // Answers only the question asked for reading a recorder; another mode gets -1.
    AjustaEscolheTipoExame([](int modo) { return modo == ModoLerGravador ? int(ExameMAPA) : -1; });

    m_amb->Exames().ImportaMedidas();

    auto* lido = dynamic_cast<TExameMRPA*>(m_amb->Pacientes().PegaExameAtual());
    QVERIFY(lido);
    QCOMPARE(lido->PegaID(), idExame);
    QCOMPARE(lido->PegaStatusExame(), 2);
    QCOMPARE(lido->PegaTipoExame(), tipoFinal);
    QCOMPARE(pSolvira->PegaTipoExameAtual(), tipoFinal);
    QCOMPARE(lido->PegaGravador(), QStringLiteral("0123456"));
    QCOMPARE(lido->PegaFirmware(), QStringLiteral("2.1"));
    // The office reading stays; the earlier recorder one is gone.
    QCOMPARE(lido->PegaMedidas().PegaQuantidade(), int(leituras.size()) + 1);
    // The total is 5 in the first two rows and 3 in the last. This count shows that the one extra
    // reading is the office one.
    QCOMPARE(consultorio, 1);
    // Follows the order of leituras: of the four, only the reading at 60 minutes enters the
    // statistics.
    const QList<bool> esperado = todasInvalidas ? QList<bool>{false, false} : QList<bool>{true, false, false, false};
    QCOMPARE(estatisticas, esperado);
    QCOMPARE(m_abasMostradas, 1);
    QCOMPARE(m_abaMostrada, aba);
    QVERIFY(m_amb->janela.estados.contains(estados::ExameModificado));
    // Not saved by the read.
    QVERIFY(lido->PegaEstado() != TObjetoPersistente::Gravado);
    // The row keeps the status from the setup's save, while the exam in memory already has 2.
    QCOMPARE(StatusNoBanco(idExame), 0);
}

void TstGravadorFluxo::leituraQueFalhaFechaOExame_data()
{
    // The combination of an opened exam and a success is left to the reading test. A success
    // reported without an opened exam must end just like a failure.
    QTest::addColumn<bool>("abre");
    QTest::addColumn<bool>("sucesso");
    QTest::newRow("falha depois de abrir") << true << false;
    QTest::newRow("sucesso sem exame") << false << true;
    QTest::newRow("falha sem exame") << false << false;
}

void TstGravadorFluxo::leituraQueFalhaFechaOExame()
{
    QFETCH(bool, abre);
    QFETCH(bool, sucesso);
    TExameMRPA* e = NovoExameMAPA(true);
    QVERIFY(e);
    const int idPaciente = e->PegaIdPaciente(), idExame = e->PegaID();
    QVERIFY(m_amb->Pacientes().FechaExame());
    // When the exam opens, a reading is added too, so the failure has unsaved data to discard.
    // Without an opening, the lambda touches nothing and just returns the row's result.
    Registra(GravadorRIVO04, [&](const TOperacaoGravador& op) {
        if (abre && op.destino->AbreExameDoPaciente(idPaciente, idExame))
            op.destino->AdicionaMedidaGravador(datahora::Agora(), 120, 80, 70, 93, 40, false, false, false, QString(),
                                               QStringLiteral("M"), QByteArray());
        return sucesso;
    });
    AjustaEscolheTipoExame([](int) { return int(ExameMAPA); });
    m_amb->mensagens.RespostaPadrao(BotaoNao); // no save prompt answer keeps anything

    m_amb->Exames().ImportaMedidas();

    // The patient side and the exam controller each expose the current exam, so both must be
    // empty, and the application's current kind must fall back to -1.
    QCOMPARE(m_amb->Pacientes().PegaExameAtual(), nullptr);
    QCOMPARE(m_amb->Exames().Exame, nullptr);
    QCOMPARE(pSolvira->PegaTipoExameAtual(), -1);
    // The window's return to its initial state is checked only where an exam had been opened.
    if (abre)
        QCOMPARE(m_amb->janela.estado, int(estados::Inicial));
    QCOMPARE(StatusNoBanco(idExame), 0);
    // The reading added before the failure must not have reached the database either.
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")), 0);
}

QTEST_MAIN(TstGravadorFluxo)
#include "tst_gravadorfluxo.moc"
