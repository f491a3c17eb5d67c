// The previous exam of the evolution chart, read from the database: the
// patient's exam of the same kind stored just before the open one.
#include "../store/ambienteentidades.h"
#include "exam/examemrpa.h"
#include "store/medida.h"
#include "store/paciente.h"
#include "workflow/graficosexame.h"

#include <QtTest>

// Each test gets a fresh entity environment with one user and two patients, since QtTest runs
// init() and cleanup() around every slot. Grava() stores an exam with four readings, and the tests
// then ask for the exam before a given one, first straight from the loader and then through the
// evolution chart.
class TstExameAnterior : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void anteriorDoMesmoTipo();
    void evolucaoComOAnteriorGravado();

private:
    std::unique_ptr<TExameMRPA> Grava(TPaciente& paciente, int tipo, int dia, int pasBase);
    std::unique_ptr<TAmbienteEntidades> m_amb;
    std::unique_ptr<TPaciente> m_paciente, m_outro;
    TUsuario* m_usuario = nullptr;
};

void TstExameAnterior::init()
{
    m_amb = std::make_unique<TAmbienteEntidades>();
    m_amb->CarregaListas();
    m_usuario = new TUsuario;
    m_usuario->AjustaNome(QStringLiteral("Dra. Ana"));
    m_usuario->AjustaIdent(QStringLiteral("ana"));
    m_usuario->Grava();
    m_amb->Config()->Usuarios.Adiciona(m_usuario);
    int n = 0;
    // The counter n is 0 for m_paciente and 1 for m_outro, so the first becomes José da Silva and
    // the second Outro Paciente.
    for (auto* p : {&m_paciente, &m_outro}) {
        *p = std::make_unique<TPaciente>();
        (*p)->AjustaNome(n++ ? QStringLiteral("Outro Paciente") : QStringLiteral("José da Silva"));
        (*p)->AjustaSexo(QStringLiteral("M"));
        (*p)->AjustaDataNascimento(datahora::CodificaData(1960, 5, 1));
        (*p)->Grava();
    }
}

// The patients go before the environment, the reverse of the order in which init() made them.
void TstExameAnterior::cleanup()
{
    m_paciente.reset();
    m_outro.reset();
    m_amb.reset();
}

// The patient must be stored already, since its id is copied into the exam. With pasBase 120 the
// readings at 10:00, 11:00, 12:00 and 13:00 have PAS 120 to 123, PAD 80 and pulse pressure 40 to
// 43.
std::unique_ptr<TExameMRPA> TstExameAnterior::Grava(TPaciente& paciente, int tipo, int dia, int pasBase)
{
    auto e = std::make_unique<TExameMRPA>();
    e->AjustaTipoExame(tipo);
    e->AjustaPaciente(&paciente);
    e->AjustaIdPaciente(paciente.PegaID());
    e->AjustaResponsavel(m_usuario);
    e->AjustaDataExame(datahora::CodificaData(2026, 12, dia) + datahora::CodificaHora(9, 0));
    e->AjustaProtocolo(m_amb->Config()->PegaProtocoloPorId(2));
    e->AjustaTipoExame(tipo);
    for (int h = 0; h < 4; ++h)
        e->AdicionaMedida(datahora::CodificaData(2026, 12, dia) + datahora::CodificaHora(10 + h, 0), pasBase + h, 80,
                          70, 95, pasBase + h - 80, false, false, false, true, QString(), QStringLiteral("M"));
    e->Recalcula();
    e->Grava();
    return e;
}

void TstExameAnterior::anteriorDoMesmoTipo()
{
    // Another patient's exam and a home exam are stored between the two ambulatory ones, so a
    // search that ignored the patient or the type would return one of them instead of primeiro.
    auto primeiro = Grava(*m_paciente, ExameMAPA, 1, 120);
    auto doOutro = Grava(*m_outro, ExameMAPA, 2, 130);
    auto domiciliar = Grava(*m_paciente, ExameMRPA, 3, 140);
    auto segundo = Grava(*m_paciente, ExameMAPA, 4, 150);
    QVERIFY(primeiro->PegaID() < doOutro->PegaID() && domiciliar->PegaID() < segundo->PegaID());

    auto anterior = CarregaExameAnteriorDoBanco(*segundo);
    QVERIFY(anterior);
    QCOMPARE(anterior->PegaID(), primeiro->PegaID());
    QCOMPARE(anterior->PegaMedidas().PegaQuantidade(), 4);
    QCOMPARE(anterior->PegaMedida(0)->PegaPAS(), 120);
    QVERIFY(!CarregaExameAnteriorDoBanco(*primeiro));
    // Two exams come before this one, but one is of another kind and the other belongs to another
    // patient.
    QVERIFY(!CarregaExameAnteriorDoBanco(*domiciliar));
}

void TstExameAnterior::evolucaoComOAnteriorGravado()
{
    auto primeiro = Grava(*m_paciente, ExameMAPA, 1, 120);
    auto segundo = Grava(*m_paciente, ExameMAPA, 4, 150);
    TGraficosExame g;
    g.AjustaConfiguracao(m_amb->Config());
    // No loader is set on g, so the previous exam has to come from the database by its default
    // route.
    g.AjustaExame(segundo.get());
    QVERIFY(g.MostraGraficos(0) >= 0);
    QCOMPARE(g.pChartEvolucao.Serie(3).Quantidade(), 4);
    QCOMPARE(g.pChartEvolucao.Serie(3).titulo, QStringLiteral("01/12/2026"));
    QVERIFY(g.RotulosQuadranteAnterior[0].endsWith(QLatin1String(")")));
    QVERIFY(g.RotulosQuadrante[0].endsWith(QLatin1String(") /")));
}

QTEST_MAIN(TstExameAnterior)
#include "tst_exameanterior.moc"
