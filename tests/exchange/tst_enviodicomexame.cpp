// A stored exam sent to the DICOM store by its id, as "Enviar todos" does,
// on a test database with the real workflow controllers: the report
// options made and freed around the send, an exam without worklist item
// given a UID of its own or held back, the status 2 only after a success,
// and no exam left open.
#include "../workflow/ambientefluxo.h"
#include "exam/examemrpa.h"
#include "workflow/enviodicomfluxo.h"

#include <QtTest>

namespace {

// The report production's side: records the calls and answers the send.
class TEnvioDicomTeste : public TEnvioDicomFluxo {
public:
    QStringList chamadas;
    bool sucesso = true;
    QString uidNoEnvio;
    void PreparaOpcoesRelatorio() override { chamadas << QStringLiteral("prepara"); }
    bool EnviaDicom() override
    {
        chamadas << QStringLiteral("envia");
        // The exam being sent is the open one, stored before the send.
        if (auto* e = dynamic_cast<TExameMRPA*>(pControladorExame->Exame))
            uidNoEnvio = e->PegaDcmStudyInstanceUID();
        if (pControladorExame->Exame->PegaEstado() != TObjetoPersistente::Gravado)
            chamadas << QStringLiteral("nao gravado");
        return sucesso;
    }
    void LiberaOpcoesRelatorio() override { chamadas << QStringLiteral("libera"); }
};

} // namespace

class TstEnvioDicomExame : public QObject {
    Q_OBJECT
private slots:
    void envia_data();
    void envia();
    void semDicomNadaAcontece();
};

void TstEnvioDicomExame::envia_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("associar");
    QTest::addColumn<bool>("sucesso");
    QTest::addColumn<QStringList>("chamadas");
    QTest::addColumn<int>("status");
    const QStringList completo{"prepara", "envia", "libera"};
    QTest::newRow("com worklist") << "1.2.826.0.1.3680043.10.543.101" << true << true << completo << 2;
    QTest::newRow("com worklist, envio falha") << "1.2.826.0.1.3680043.10.543.101" << false << false << completo
                                               << 1;
    QTest::newRow("sem worklist, associacao nao exigida: UID novo") << "Exame sem worklist" << false << true
                                                                    << completo << 2;
    QTest::newRow("sem worklist, associacao exigida: nao envia")
        << "EXAME SEM WORKLIST" << true << true << QStringList{"prepara", "libera"} << 1;
}

void TstEnvioDicomExame::envia()
{
    QFETCH(QString, uid);
    QFETCH(bool, associar);
    QFETCH(bool, sucesso);
    QFETCH(QStringList, chamadas);
    QFETCH(int, status);
    TAmbienteFluxo amb;
    TEnvioDicomTeste envio;
    envio.sucesso = sucesso;
    pEnvioDicomFluxo = &envio;
    amb.Config()->DicomDisponivel = true;
    amb.Config()->AjustaAssociarWorklist(associar);
    amb.NovoPaciente(QStringLiteral("Ana Souza"));
    amb.Pacientes().NovoExame(ExameMAPA);
    auto* aberto = dynamic_cast<TExameMRPA*>(amb.Pacientes().PegaExameAtual());
    QVERIFY(aberto);
    aberto->AjustaDcmStudyInstanceUID(uid);
    aberto->AjustaDcmStatusExame(1);
    amb.Exames().GravaExame();
    const int id = aberto->PegaID();
    QVERIFY(amb.Pacientes().FechaExame());

    const bool enviado = amb.Pacientes().EnviaExameDicom(id);
    pEnvioDicomFluxo = nullptr;

    QCOMPARE(enviado, status == 2);
    QCOMPARE(envio.chamadas, chamadas);
    TExameMRPA gravado;
    gravado.Recupera(id);
    QCOMPARE(gravado.PegaDcmStatusExame(), status);
    if (uid == u"Exame sem worklist" && !associar) {
        // A UID of its own before the send, kept afterwards.
        QVERIFY(!gravado.PegaDcmStudyInstanceUID().isEmpty());
        QVERIFY(gravado.PegaDcmStudyInstanceUID().toUpper() != u"EXAME SEM WORKLIST");
        QCOMPARE(envio.uidNoEnvio, gravado.PegaDcmStudyInstanceUID());
    } else {
        QCOMPARE(gravado.PegaDcmStudyInstanceUID(), uid);
    }
    // Nothing stays open, and no save prompt was asked.
    QVERIFY(!pControladorExame->Exame);
    QVERIFY(!pSolvira->PegaExameAtual());
    QCOMPARE(pSolvira->PegaTipoExameAtual(), -1);
    QVERIFY(!amb.Pacientes().PegaExameAtual());
    QCOMPARE(amb.mensagens.Quantidade(), 0);
}

void TstEnvioDicomExame::semDicomNadaAcontece()
{
    TAmbienteFluxo amb;
    TEnvioDicomTeste envio;
    pEnvioDicomFluxo = &envio;
    amb.Config()->DicomDisponivel = false;
    amb.NovoPaciente(QStringLiteral("Ana Souza"));
    amb.Pacientes().NovoExame(ExameMAPA);
    auto* aberto = dynamic_cast<TExameMRPA*>(amb.Pacientes().PegaExameAtual());
    aberto->AjustaDcmStudyInstanceUID(QStringLiteral("1.2.3"));
    aberto->AjustaDcmStatusExame(1);
    amb.Exames().GravaExame();
    const int id = aberto->PegaID();
    QVERIFY(amb.Pacientes().FechaExame());
    QVERIFY(!amb.Pacientes().EnviaExameDicom(id));
    pEnvioDicomFluxo = nullptr;
    QVERIFY(envio.chamadas.isEmpty());
    // A missing exam raises (the worklist's loop skips it).
    QVERIFY_THROWS_EXCEPTION(std::exception, amb.Pacientes().EnviaExameDicom(987654));
}

QTEST_MAIN(TstEnvioDicomExame)
#include "tst_enviodicomexame.moc"
