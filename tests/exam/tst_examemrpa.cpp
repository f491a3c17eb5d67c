/*
 * Checks the pressure exam, above all its recalculation: readings go into an exam with periods,
 * Recalcula runs, and the period statistics, extremes, night dip, morning rise and hourly means
 * are read back. TExameTeste builds such an exam with the whole-day period at index 0, and the
 * tests add their own periods after it. Other tests cover rules that stand apart from it, such as
 * the validity of a reading, membership in a period, start and end of an exam, the patient's age
 * and the stored state. The limits set in initTestCase stay in force for the whole run.
 */
#include "ambiente.h"
#include "store/configuracao.h"
#include "exam/examemrpa.h"
#include "platform/formato.h"
#include "store/medida.h"
#include "store/paciente.h"
#include "store/protocolo.h"
#include "store/solvira.h"

#include <QTest>

namespace {

// A date counts days and holds the time as a fraction, so the two parts are simply added. The
// dates made here all fall in December 2026.
TDateTime Em(int dia, int hora, int minuto, int segundo = 0)
{
    return datahora::CodificaData(2026, 12, dia) + datahora::CodificaHora(hora, minuto, segundo);
}

// An ambulatory exam from 10/12 10:00 to 11/12 10:00 with the given periods.
struct TExameTeste {
    TExameMRPA exame;
    explicit TExameTeste(int tipo = ExameMAPA)
    {
        exame.AjustaTipoExame(tipo);
        exame.AjustaDataExame(Em(10, 10, 0));
        exame.AjustaDataFinalExame(Em(11, 10, 0));
        // The whole-day period goes in first and keeps index 0, so the first one a test adds is
        // index 1. Its PAS limits are 0 here, and periodoTotalSomaOsOutros depends on readings not
        // being judged by them.
        Periodo(QStringLiteral("Período Total"), QStringLiteral("00:00"), QStringLiteral("23:59"), TTipoPeriodo::SemTipo,
                0, 0);
    }
    TMediaMedidas* Periodo(const QString& nome, const QString& inicio, const QString& fim, int tipo, int maiorPAS,
                           int menorPAS)
    {
        // The exam's list receives the raw pointer and nothing here deletes it. It is also
        // returned, so that a test can still reach the period.
        auto* p = new TMediaMedidas(&exame);
        p->Inicializa(nome, inicio, fim, {maiorPAS, menorPAS, 85, 50, 100, 50}, 15, tipo, false);
        exame.PegaPeriodos().Adiciona(p);
        return p;
    }
    void Vigilia(int maiorPAS = 135, int menorPAS = 90)
    {
        Periodo(QStringLiteral("Vigília"), QStringLiteral("07:00"), QStringLiteral("22:59"), TTipoPeriodo::Vigilia,
                maiorPAS, menorPAS);
    }
    void Sono()
    {
        Periodo(QStringLiteral("Sono"), QStringLiteral("23:00"), QStringLiteral("06:59"), TTipoPeriodo::Sono, 120, 80);
    }
    // Derives the last two numbers from the pressures: 120 over 80 gives (120 + 160) / 3 = 93, cut
    // to a whole number, and 120 - 80 = 40. With estatisticas false the reading is listed but left
    // out of the statistics.
    void Leitura(TDateTime t, int pas, int pad = 80, const QString& obs = QString(), bool estatisticas = true)
    {
        exame.AdicionaMedida(t, pas, pad, 70, (pas + 2 * pad) / 3, pas - pad, false, false, false, estatisticas, obs,
                             QStringLiteral("M"));
    }
    // Raises the flag on each call, so a second pass over unchanged data is requested like the
    // first, which trocaDeBaterias needs.
    void Recalcula()
    {
        exame.AjustaPrecisaRecalcular(true);
        exame.Recalcula();
    }
};

QString Dois(double v) { return formato::FormataNumero(v, QStringLiteral("0.00")); }

// Upper PAS, lower PAS, upper PAD, lower PAD, upper FC, lower FC.
TLimites Limites(const QList<int>& v) { return {v[0], v[1], v[2], v[3], v[4], v[5]}; }

} // namespace

class TstExameMRPA : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void validade_data();
    void validade();
    void noPeriodo_data();
    void noPeriodo();
    void periodosUnificadosAmbulatorio();
    void alteraPeriodo_data();
    void alteraPeriodo();
    void cargasEFaixas();
    void mediasArredondadas();
    void periodoTotalSomaOsOutros();
    void extremosDoExame();
    void descenso();
    void descensoNaoCalculavel();
    void ascensaoMatinal_data();
    void ascensaoMatinal();
    void ascensaoSemMedidasSuficientes();
    void mediasHorarias();
    void classesHorarias();
    void exameDomiciliarNaoCalculaDescenso();
    void trocaDeBaterias();
    void totais();
    void fimDoExameDomiciliar();
    void inicioFimPelasMedidas();
    void idade_data();
    void idade();
    void idadeSemPaciente();
    void estadoDosFilhos_data();
    void estadoDosFilhos();

private:
    // Members are destroyed in reverse order of declaration, so m_solvira goes before the
    // environment it was created in.
    std::unique_ptr<TAmbienteTeste> m_amb;
    std::unique_ptr<TSolvira> m_solvira;
};

void TstExameMRPA::initTestCase()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    m_solvira = std::make_unique<TSolvira>();
    // periodosUnificadosAmbulatorio finds these limits again in the periods built from a protocol:
    // 130 for the whole day, 135 awake and 80 as the lower limit asleep.
    TConfiguracao* c = m_solvira->PegaConfiguracao();
    c->AjustaMaiorLimPASVG(135);
    c->AjustaMenorLimPASVG(90);
    c->AjustaMaiorLimPASSN(120);
    c->AjustaMenorLimPASSN(80);
    c->AjustaMaiorLimPASTOT(130);
    c->AjustaMaiorLimPASPT(135);
}

void TstExameMRPA::validade_data()
{
    QTest::addColumn<int>("pas");
    QTest::addColumn<int>("pad");
    QTest::addColumn<int>("pp");
    QTest::addColumn<QString>("obs");
    QTest::addColumn<bool>("invalida");
    // The bounds are inclusive: PAS from 60 to 250 and PP from 20 are accepted, and the rows for
    // 251, 59 and 19 step past them by one.
    QTest::newRow("limites inferiores") << 60 << 30 << 20 << "" << false;
    QTest::newRow("limites superiores") << 250 << 140 << 100 << "" << false;
    QTest::newRow("PAS 251") << 251 << 80 << 100 << "" << true;
    QTest::newRow("PAS 59") << 59 << 30 << 29 << "" << true;
    QTest::newRow("PP 19") << 100 << 81 << 19 << "" << true;
    // The marker is found anywhere in the text, but its case matters: "xErro" counts and "erro" in
    // the next row does not.
    QTest::newRow("Er no meio") << 120 << 80 << 40 << "xErro" << true;
    QTest::newRow("er minusculo") << 120 << 80 << 40 << "erro" << false;
    QTest::newRow("Falha") << 120 << 80 << 40 << "Falha" << true;
    QTest::newRow("Cancelada") << 120 << 80 << 40 << "Cancelada" << true;
    QTest::newRow("EC") << 120 << 80 << 40 << "EC 3" << true;
}

void TstExameMRPA::validade()
{
    QFETCH(int, pas);
    QFETCH(int, pad);
    QFETCH(int, pp);
    QFETCH(QString, obs);
    QFETCH(bool, invalida);
    QCOMPARE(TExameMRPA::EhMedidaInvalida(pas, pad, pp, obs), invalida);
}

void TstExameMRPA::noPeriodo_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<double>("t");
    QTest::addColumn<bool>("dentro");
    // A start later than the end means that the period runs over midnight, so 23:30 and 05:00 are
    // both inside.
    QTest::newRow("sono 23:30") << "23:00" << "06:59" << Em(10, 23, 30) << true;
    QTest::newRow("sono 05:00 dia seguinte") << "23:00" << "06:59" << Em(11, 5, 0) << true;
    QTest::newRow("sono 07:00") << "23:00" << "06:59" << Em(11, 7, 0) << false;
    // Times are compared by the minute: 06:59:30 still belongs to a period ending at 06:59, so a
    // next period from 07:00 leaves no gap between them.
    QTest::newRow("sono 06:59:30") << "23:00" << "06:59" << Em(11, 6, 59, 30) << true;
    QTest::newRow("vigilia 22:59:30") << "07:00" << "22:59" << Em(10, 22, 59, 30) << true;
    QTest::newRow("vigilia 23:00") << "07:00" << "22:59" << Em(10, 23, 0) << false;
    QTest::newRow("total 23:59:30") << "00:00" << "23:59" << Em(10, 23, 59, 30) << true;
    QTest::newRow("total 00:00") << "00:00" << "23:59" << Em(10, 0, 0) << true;
}

void TstExameMRPA::noPeriodo()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(double, t);
    QFETCH(bool, dentro);
    QCOMPARE(TExameMRPA::EstaNoPeriodo(inicio, fim, t), dentro);
}

void TstExameMRPA::periodosUnificadosAmbulatorio()
{
    TProtocoloMRPA protocolo;
    protocolo.AjustaTipo(ExameMAPA);
    protocolo.AjustaDuracao(24);
    protocolo.AjustaTipoDuracao(1);
    protocolo.AjustaUnificarPeriodos(true);
    TExameMRPA exame;
    exame.AjustaDataExame(Em(10, 10, 0));
    // The start is already set at this point, and the end checked below follows from it and the
    // protocol: 10/12 10:00 plus 24 hours is 11/12 10:00. The call also builds the whole-day,
    // awake and asleep periods, in that order.
    exame.AjustaProtocolo(&protocolo);
    QCOMPARE(exame.PegaPeriodos().PegaQuantidade(), 3);
    QCOMPARE(exame.PegaPeriodo(0)->PegaHoraInicial(), QStringLiteral("00:00"));
    QCOMPARE(exame.PegaPeriodo(0)->PegaMaiorLimitePAS(), 130);
    QCOMPARE(exame.PegaPeriodo(1)->PegaNome(), QStringLiteral("Período de Vigília"));
    QCOMPARE(exame.PegaPeriodo(1)->PegaMaiorLimitePAS(), 135);
    QCOMPARE(exame.PegaPeriodo(2)->PegaNome(), QStringLiteral("Período de Sono"));
    QCOMPARE(exame.PegaPeriodo(2)->PegaIntervalo(), 30);
    QCOMPARE(exame.PegaPeriodo(2)->PegaMenorLimitePAS(), 80);
    QCOMPARE(datahora::FormataDataHora(exame.PegaDataFinalExame()), QStringLiteral("11/12/2026 10:00"));
    QVERIFY(exame.PegaPrecisaRecalcular());
}

void TstExameMRPA::alteraPeriodo_data()
{
    QTest::addColumn<int>("tipoExame");
    QTest::addColumn<bool>("unifica");
    QTest::addColumn<QList<int>>("novos"); // the changed period's limits
    QTest::addColumn<QList<int>>("total"); // the total's limits afterwards
    const QList<int> antes{135, 90, 85, 50, 100, 50};
    const QList<int> largos{150, 80, 95, 40, 110, 45};
    const QList<int> estreitos{120, 95, 80, 55, 90, 60};
    // In a home exam each upper limit of the total becomes the larger, and each lower limit the
    // smaller, of old and new, so the total still encloses the changed period.
    QTest::newRow("domiciliar alarga o total") << int(ExameMRPA) << false << largos << largos;
    QTest::newRow("domiciliar nunca estreita") << int(ExameMRPA) << false << estreitos << antes;
    // The rule works limit by limit: 150 and 40 widen the total and are taken, while 95, 80 and 60
    // would narrow it and are ignored.
    QTest::newRow("domiciliar misto") << int(ExameMRPA) << false << QList<int>{150, 95, 80, 40, 100, 60}
                                      << QList<int>{150, 90, 85, 40, 100, 50};
    QTest::newRow("domiciliar unificado") << int(ExameMRPA) << true << largos << antes;
    QTest::newRow("ambulatorial") << int(ExameMAPA) << false << largos << antes;
}

void TstExameMRPA::alteraPeriodo()
{
    QFETCH(int, tipoExame);
    QFETCH(bool, unifica);
    QFETCH(QList<int>, novos);
    QFETCH(QList<int>, total);
    TProtocoloMRPA protocolo;
    protocolo.AjustaTipo(tipoExame);
    protocolo.AjustaUnificarPeriodos(unifica);
    TExameMRPA exame;
    exame.AjustaDataExame(Em(10, 10, 0));
    exame.AjustaProtocolo(&protocolo);
    // These are the numbers of antes in the data function; rows that expect no change compare the
    // total against them.
    exame.PegaPeriodo(0)->AjustaLimites({135, 90, 85, 50, 100, 50});
    auto* manha = new TMediaMedidas(&exame);
    manha->Inicializa(QStringLiteral("Manhã"), QStringLiteral("08:00"), QStringLiteral("09:59"),
                      {135, 90, 85, 50, 100, 50}, 15, TTipoPeriodo::Vigilia, false);
    exame.PegaPeriodos().Adiciona(manha);
    // Cleared so that the last check passes only if AlteraPeriodo raises the flag again.
    exame.AjustaPrecisaRecalcular(false);

    // The index is that of manha, the period just added at the end. The call puts the list in
    // start order, so the index may be stale afterwards and the checks go on with the pointer.
    exame.AlteraPeriodo(exame.PegaPeriodos().PegaQuantidade() - 1, QStringLiteral("Cedo"), QStringLiteral("05:00"),
                        QStringLiteral("06:59"), Limites(novos), 30, TTipoPeriodo::Sono, true);
    QVERIFY(exame.PegaPeriodoSelecionado() == manha);
    QCOMPARE(manha->PegaNome(), QStringLiteral("Cedo"));
    QVERIFY(manha->PegaLimites() == Limites(novos));
    QCOMPARE(manha->PegaIntervalo(), 30);
    QCOMPARE(manha->PegaTipoPeriodo(), int(TTipoPeriodo::Sono));
    QVERIFY(manha->PegaBip());
    QVERIFY(exame.PegaPeriodo(0)->PegaLimites() == Limites(total));
    QCOMPARE(exame.PegaPeriodo(1), manha); // in start order: "05:00" right after the total
    QVERIFY(exame.PegaPrecisaRecalcular());
}

void TstExameMRPA::cargasEFaixas()
{
    TExameTeste t;
    t.Vigilia(135, 90);
    for (int pas : {100, 125, 130, 150})
        t.Leitura(Em(10, 12, pas), pas);
    t.Recalcula();
    const TMediaMedidas* v = t.exame.PegaPeriodo(1);
    QCOMPARE(v->PegaNroDeMedidas(), 4);
    // 100, 125 and 130 lie within 90 to 135 and make 3 / 4 = 75 %; 150 is the one above and makes
    // the other 25 %.
    QCOMPARE(v->PegaNroDeMedidasPASNormal(), 3);
    QCOMPARE(v->PegaNroDeMedidasPASAlta(), 1);
    QCOMPARE(v->PegaNroDeMedidasPASBaixa(), 0);
    QCOMPARE(v->PegaCargaPAS(), 75.0f);
    QCOMPARE(v->PegaCargaPASAlta(), 25.0f);
    QCOMPARE(v->PegaCargaPASBaixa(), 0.0f);
    QCOMPARE(v->PegaMediaPAS(), 126); // 505 / 4 = 126.25
    const auto& f = v->PegaPASPorFaixas();
    // Each of the four readings is worth 25 %: 100 falls in band 3, 125 and 130 share band 4, and
    // 150 falls in band 5.
    QCOMPARE(f[3], 25.0f);
    QCOMPARE(f[4], 50.0f);
    QCOMPARE(f[5], 25.0f);
    // A PAS of 39 lies below the first band and gives -1, so the result must be checked before it
    // is used as an index.
    QCOMPARE(TMediaMedidas::FaixaPAS(39), -1);
    QCOMPARE(TMediaMedidas::FaixaFC(0), 0);
    QCOMPARE(TMediaMedidas::FaixaPAD(200), 10);
    QCOMPARE(TMediaMedidas::FaixaPAS(135), 4);
}

void TstExameMRPA::mediasArredondadas()
{
    TMediaMedidas p(nullptr);
    p.Inicializa(QStringLiteral("x"), QStringLiteral("00:00"), QStringLiteral("23:59"), {135, 90, 85, 50, 100, 50}, 15,
                 TTipoPeriodo::Vigilia, false);
    TMedida m;
    m.AjustaPAS(120);
    // The same TMedida is changed and added again below, so the period has to take its values at
    // the call and not follow the object later.
    p.AdicionaMedida(m);
    m.AjustaPAS(121);
    p.AdicionaMedida(m);
    // The mean of 120 and 121 is 120.5 and goes up to 121; three readings summing to 361 give
    // 120.33 and go down to 120.
    QCOMPARE(p.PegaMediaPAS(), 121);
    TMediaMedidas q(nullptr);
    for (int v : {120, 120, 121}) {
        m.AjustaPAS(v);
        q.AdicionaMedida(m);
    }
    QCOMPARE(q.PegaMediaPAS(), 120);
    // Without readings the mean is 0 instead of a division by zero, and the lowest PAS reads 300,
    // above any valid reading, although 120 had been added before.
    q.AjustaNroDeMedidas(0);
    QCOMPARE(q.PegaMediaPAS(), 0);
    QCOMPARE(q.PegaMenorPAS(), 300);
    QCOMPARE(q.PegaNome(), QString());
}

// The total adds up the counts of the other periods, each judged by its own limits: 125 would be
// normal awake but is above 120 asleep. Judged by the total's own upper limit of 0, all four
// readings would be high.
void TstExameMRPA::periodoTotalSomaOsOutros()
{
    TExameTeste t;
    t.Vigilia();
    t.Sono();
    t.Leitura(Em(10, 12, 0), 140);
    t.Leitura(Em(10, 13, 0), 120);
    t.Leitura(Em(10, 23, 30), 125);
    t.Leitura(Em(11, 2, 0), 110);
    t.Recalcula();
    const TMediaMedidas* total = t.exame.PegaPeriodo(0);
    QCOMPARE(total->PegaNroDeMedidas(), 4);
    QCOMPARE(total->PegaNroDeMedidasPASAlta(), 2); // 140 awake, 125 asleep
    QCOMPARE(total->PegaNroDeMedidasPASNormal(), 2);
    QCOMPARE(total->PegaCargaPASAlta(), 50.0f);
    QCOMPARE(total->PegaMediaPAS(), 124); // 495 / 4 = 123.75
    QCOMPARE(t.exame.PegaPeriodoSelecionado(), total);
}

void TstExameMRPA::extremosDoExame()
{
    TExameTeste t;
    t.Vigilia();
    // Only the PAD of this reading is left out of the exam's extremes. Its PAS still counts, and
    // being the first of two equal values it gives the hour of the maximum.
    t.Leitura(Em(10, 12, 0), 150, 0);
    t.Leitura(Em(10, 13, 0), 150, 90);
    t.Leitura(Em(10, 14, 0), 100, 70);
    t.Recalcula();
    QCOMPARE(t.exame.PegaMaiorPASDoExame(), 150);
    QCOMPARE(datahora::FormataHora(t.exame.PegaHoraMaiorPASExame()), QStringLiteral("12:00")); // first of equals
    QCOMPARE(t.exame.PegaMenorPADDoExame(), 70); // PAD 0 never an extreme of the exam
    QCOMPARE(t.exame.PegaPeriodo(1)->PegaMenorPAD(), 0); // but it is in the period
}

void TstExameMRPA::descenso()
{
    TExameTeste t;
    // The awake time is split over two periods, so the dip has to draw on both: 131 and 128 give
    // 129.5, which is cut to 129. Uncut, the result would be 15,06, and rounded up to 130 it would
    // be 15,38.
    t.Periodo(QStringLiteral("Manhã"), QStringLiteral("07:00"), QStringLiteral("14:59"), 0, 135, 90);
    t.Periodo(QStringLiteral("Tarde"), QStringLiteral("15:00"), QStringLiteral("22:59"), 0, 135, 90);
    t.Sono();
    t.Leitura(Em(10, 11, 0), 131);
    t.Leitura(Em(10, 16, 0), 128);
    t.Leitura(Em(11, 1, 0), 110);
    t.Recalcula();
    QCOMPARE(Dois(t.exame.PegaDescensoPAS()), QStringLiteral("14,73")); // (129 - 110) / 129
    // PAD is 80 day and night, so this 0 is a computed result and not the same as kNaoCalculavel.
    QCOMPARE(t.exame.PegaDescensoPAD(), 0.0f);
}

void TstExameMRPA::descensoNaoCalculavel()
{
    // Without an asleep period there is nothing to compare with, so the marker comes back; a 0
    // would read as a real absence of a dip.
    TExameTeste semSono;
    semSono.Vigilia();
    semSono.Leitura(Em(10, 11, 0), 131);
    semSono.Recalcula();
    QCOMPARE(semSono.exame.PegaDescensoPAS(), TExameMRPA::kNaoCalculavel);
    QCOMPARE(semSono.exame.PegaDescensoFC(), TExameMRPA::kNaoCalculavel);

    TExameTeste sonoVazio; // an asleep period without readings is no 100 % dip
    sonoVazio.Vigilia();
    sonoVazio.Sono();
    sonoVazio.Leitura(Em(10, 11, 0), 131);
    sonoVazio.Recalcula();
    QCOMPARE(sonoVazio.exame.PegaDescensoPAS(), TExameMRPA::kNaoCalculavel);
}

void TstExameMRPA::ascensaoMatinal_data()
{
    QTest::addColumn<QList<int>>("sono");
    QTest::addColumn<QList<int>>("manha");
    QTest::addColumn<bool>("manhaConta");
    QTest::addColumn<QString>("esperado");
    // Asleep readings from 00:00 hourly; morning readings at 07:00 and 08:00
    // (waking 07:00, window to 09:00).
    const QList<int> manha{130, 140}; // mean 135
    const QList<int> sono{110, 105, 100, 104, 112};
    // The lowest asleep reading is averaged with its neighbours on both sides, and the rise is the
    // morning mean less that: 135 - 103 = 32. At either end of the night, as in the next two rows,
    // the two readings on the inner side are used.
    QTest::newRow("menor no meio") << sono << manha << true << "32,00"; // (100+105+104)/3
    QTest::newRow("menor no fim") << QList<int>{110, 105, 103, 104, 100} << manha << true << "32,67"; // (100+104+103)/3
    QTest::newRow("menor no inicio") << QList<int>{100, 105, 103, 104, 110} << manha << true << "32,33"; // (100+105+103)/3
    // Nothing to rise to: not computable (not the negative of the lowest mean).
    QTest::newRow("nenhuma leitura na manha") << sono << QList<int>{} << true << "-9999,00";
    // The morning readings are those of the first row, but with their flag off they count as
    // absent.
    QTest::newRow("leituras da manha fora das estatisticas") << sono << manha << false << "-9999,00";
}

void TstExameMRPA::ascensaoMatinal()
{
    QFETCH(QList<int>, sono);
    QFETCH(QList<int>, manha);
    QFETCH(bool, manhaConta);
    QFETCH(QString, esperado);
    TExameTeste t;
    t.exame.AjustaDataExame(Em(11, 0, 0));
    t.Vigilia();
    t.Sono();
    // One reading per hour from 00:00, so the position in the list is also the hour; all five fall
    // in the asleep period.
    for (int i = 0; i < sono.size(); ++i)
        t.Leitura(Em(11, i, 0), sono[i]);
    for (int i = 0; i < manha.size(); ++i)
        t.Leitura(Em(11, 7 + i, 0), manha[i], 80, QString(), manhaConta);
    // Counted in, 200 would lift the morning mean from 135 to 156.67. In the rows without usable
    // morning readings it must not stand in for them either.
    t.Leitura(Em(11, 9, 30), 200); // after the two-hour window
    t.Recalcula();
    QCOMPARE(Dois(t.exame.PegaAscensaoPAS()), esperado);
}

void TstExameMRPA::ascensaoSemMedidasSuficientes()
{
    TExameTeste t;
    t.exame.AjustaDataExame(Em(10, 23, 0));
    t.Vigilia();
    t.Sono();
    for (int i = 0; i < 3; ++i) // exactly 3: not computable
        t.Leitura(Em(11, i, 0), 100 + i);
    // The morning has its reading, so only the number of asleep readings can make the rise not
    // computable.
    t.Leitura(Em(11, 7, 0), 130);
    t.Recalcula();
    QCOMPARE(t.exame.PegaAscensaoPAS(), TExameMRPA::kNaoCalculavel);
}

void TstExameMRPA::mediasHorarias()
{
    TExameTeste t;
    t.exame.AjustaDataExame(Em(10, 14, 0));
    t.exame.AjustaDataFinalExame(Em(11, 13, 59));
    t.Vigilia();
    t.Sono();
    t.Leitura(Em(10, 14, 5), 121, 81);
    t.Leitura(Em(10, 14, 35), 124, 82);
    t.Leitura(Em(10, 15, 59, 30), 150); // seconds dropped: slot 15
    t.Leitura(Em(10, 16, 0), 170, 80, QString(), false); // excluded from the statistics
    t.Recalcula();
    // There is one entry per calendar day from start to end, so the second day has one although
    // all readings fall on the first.
    QCOMPARE(t.exame.PegaMediasHorarias().PegaQuantidade(), 2);
    const TMediaHoraria* d = t.exame.PegaMediaHoraria(0);
    QCOMPARE(datahora::FormataData(d->PegaDia()), QStringLiteral("10/12/2026"));
    QCOMPARE(d->PegaNroMedidas(14), 2);
    QCOMPARE(d->PegaMediaPAS(14), 122); // truncated from 122.5
    QCOMPARE(d->PegaMediaPAD(14), 81);
    QCOMPARE(d->PegaNroMedidas(15), 1);
    // The reading at 16:00 is in the list, but its flag is off and the slot stays empty.
    QCOMPARE(d->PegaNroMedidas(16), 0);
    QCOMPARE(d->PegaInicioHorario(0), QStringLiteral("00:00"));
    QCOMPARE(d->PegaFimHorario(23), QStringLiteral("23:59"));
}

void TstExameMRPA::classesHorarias()
{
    TExameTeste t;
    t.Periodo(QStringLiteral("Dia"), QStringLiteral("06:45"), QStringLiteral("22:59"), 0, 135, 90);
    t.Sono();
    t.Leitura(Em(10, 12, 0), 140);  // above the awake limit
    t.Leitura(Em(10, 23, 10), 100); // within the asleep limits
    t.Leitura(Em(11, 3, 0), 70);    // below the asleep lower limit
    t.Leitura(Em(11, 6, 50), 100);  // slot 06: the day period starts at 06:59 here, so the asleep one covers it
    t.Recalcula();
    const TMediaHoraria* d0 = t.exame.PegaMediaHoraria(0);
    const TMediaHoraria* d1 = t.exame.PegaMediaHoraria(1);
    // A slot is judged by the limits of the period that covers its hour: 140 is above 135 awake,
    // 100 lies within 80 to 120 asleep, and 70 at 03:00 is below 80.
    QCOMPARE(d0->PegaClassificacaoPAS(12), int(TMediaHoraria::Acima));
    QCOMPARE(d0->PegaClassificacaoPAS(23), int(TMediaHoraria::Normal));
    QCOMPARE(d1->PegaClassificacaoPAS(3), int(TMediaHoraria::Abaixo));
    QCOMPARE(d1->PegaClassificacaoPAS(6), int(TMediaHoraria::Normal));
    // A slot without readings gets no class; taking its empty mean for a value would put it below
    // the limit.
    QCOMPARE(d1->PegaClassificacaoPAS(9), int(TMediaHoraria::NaoClassificado));
}

void TstExameMRPA::exameDomiciliarNaoCalculaDescenso()
{
    TExameTeste t(ExameMRPA);
    t.Vigilia();
    t.Sono();
    t.Leitura(Em(10, 12, 0), 140);
    t.Leitura(Em(11, 1, 0), 100);
    t.Recalcula();
    // A home exam leaves dip and rise at 0, not at kNaoCalculavel, because they are not attempted
    // at all. The counts of the total period are still filled, as the last check shows.
    QCOMPARE(t.exame.PegaDescensoPAS(), 0.0f);
    QCOMPARE(t.exame.PegaAscensaoPAS(), 0.0f);
    QCOMPARE(t.exame.PegaMediasHorarias().PegaQuantidadeTotal(), 0);
    QCOMPARE(t.exame.PegaPeriodo(0)->PegaNroDeMedidas(), 2);
}

void TstExameMRPA::trocaDeBaterias()
{
    TExameTeste t;
    t.Vigilia();
    t.Leitura(Em(10, 12, 0), 140);
    t.Leitura(Em(10, 13, 0), 120);
    // The statistics flag stays on here, so the event text alone keeps the entry out. Otherwise
    // 250 would become the exam's highest PAS and slot 14 would have readings.
    t.Leitura(Em(10, 14, 0), 250, 80, TExameMRPA::kEventoTrocaBaterias);
    t.Leitura(Em(10, 14, 1), 250, 80, TExameMRPA::kEventoTrocaBaterias);
    t.Recalcula();
    QCOMPARE(t.exame.PegaMedidas().PegaQuantidade(), 4); // the list still shows them
    QCOMPARE(t.exame.PegaPeriodo(1)->PegaNroDeMedidas(), 2);
    QCOMPARE(t.exame.PegaMaiorPASDoExame(), 140);
    QCOMPARE(t.exame.PegaTotalMedidas(), 2);
    QCOMPARE(t.exame.PegaMediaHoraria(0)->PegaNroMedidas(14), 0);
    t.Recalcula(); // a second pass skips them again, nothing lost
    QCOMPARE(t.exame.PegaMedidas().PegaQuantidade(), 4);
    QCOMPARE(t.exame.PegaPeriodo(1)->PegaNroDeMedidas(), 2);
}

void TstExameMRPA::totais()
{
    TExameTeste t;
    t.Vigilia();
    t.Leitura(Em(10, 12, 0), 140);
    t.Leitura(Em(10, 12, 15), 300, 80, QStringLiteral("Er 1"), false);
    t.Leitura(Em(10, 12, 30), 120, 80, QStringLiteral("NÂO MEDIU"));
    t.exame.AdicionaMedida(Em(10, 12, 45), 0, 0, 0, 0, 0, false, false, false, true, QStringLiteral("EVENTO"),
                           QStringLiteral("E"));
    t.Recalcula();
    // Two of the four entries drop out of the total altogether, so the one valid reading makes 1 /
    // 2 = 50 % and not 1 / 4 = 25 %.
    QCOMPARE(t.exame.PegaTotalMedidas(), 2);
    QCOMPARE(t.exame.PegaTotalMedidasValidas(), 1);
    QCOMPARE(t.exame.PegaTotalMedidasInvalidas(), 1);
    QCOMPARE(t.exame.PegaPercentualMedidasValidas(), 50.0f);
}

void TstExameMRPA::fimDoExameDomiciliar()
{
    TProtocoloMRPA dias;
    dias.AjustaTipo(ExameMRPA);
    dias.AjustaDuracao(3);
    // Type 0 counts the duration in days, so 3 is added to the date, while type 1 in
    // periodosUnificadosAmbulatorio counted hours.
    dias.AjustaTipoDuracao(0);
    // An end worked out from the protocol: a home exam ends the day before
    // at 23:59, an ambulatory one a whole protocol later.
    TExameMRPA mrpa;
    mrpa.AjustaTipoExame(ExameMRPA);
    mrpa.AtribuiProtocolo(&dias);
    QCOMPARE(datahora::FormataDataHora(mrpa.FimPeloProtocolo(Em(14, 9, 0))), QStringLiteral("16/12/2026 23:59"));
    // No type is set on this exam, so the expected end depends on a new exam behaving as an
    // ambulatory one.
    TExameMRPA mapa;
    mapa.AtribuiProtocolo(&dias);
    QCOMPARE(datahora::FormataDataHora(mapa.FimPeloProtocolo(Em(14, 9, 0))), QStringLiteral("17/12/2026 09:00"));
    // An end given (a stored one read back) is kept as it is, again and again.
    for (int i = 0; i < 3; ++i)
        mrpa.AjustaDataFinalExame(Em(19, 23, 59));
    QCOMPARE(datahora::FormataDataHora(mrpa.PegaDataFinalExame()), QStringLiteral("19/12/2026 23:59"));

    // Same end after rounding keeps manual exclusions; a new end recomputes the flags.
    TExameTeste t;
    t.Leitura(Em(10, 12, 0), 140, 80, QString(), false);
    // 1e-11 of a day is less than a microsecond, so this counts as the same end and the reading
    // excluded by hand stays excluded.
    t.exame.AjustaDataFinalExame(Em(11, 10, 0) + 1e-11);
    QVERIFY(!t.exame.PegaMedida(0)->PegaEstatisticas());
    t.exame.AjustaDataFinalExame(Em(11, 11, 0));
    QVERIFY(t.exame.PegaMedida(0)->PegaEstatisticas());
}

void TstExameMRPA::inicioFimPelasMedidas()
{
    TExameTeste t;
    t.Leitura(Em(1, 10, 0), 120);
    t.Leitura(Em(5, 8, 0), 120);
    t.Leitura(Em(6, 7, 0), 120);
    // The start is not simply the first reading: the one of 1/12 lies almost four days before the
    // next and is left out, while those of 5/12 and 6/12, 23 hours apart, form the exam.
    t.exame.AjustaInicioFimPelasMedidas();
    QCOMPARE(datahora::FormataDataHora(t.exame.PegaDataExame()), QStringLiteral("05/12/2026 08:00"));
    QCOMPARE(datahora::FormataDataHora(t.exame.PegaDataFinalExame()), QStringLiteral("06/12/2026 07:00"));
    // Later readings are earlier in the list order: they come sorted.
    TExameTeste u;
    u.Leitura(Em(10, 12, 0), 120);
    u.Leitura(Em(10, 11, 0), 130);
    QCOMPARE(u.exame.PegaMedida(0)->PegaPAS(), 130);
}

void TstExameMRPA::idade_data()
{
    QTest::addColumn<QDate>("nascimento");
    QTest::addColumn<QDate>("exame");
    QTest::addColumn<int>("idade");
    QTest::newRow("aniversario") << QDate(1980, 6, 15) << QDate(2020, 6, 15) << 40;
    QTest::newRow("vespera") << QDate(1980, 6, 15) << QDate(2020, 6, 14) << 39;
    // The day of the month, 16, is past the birthday's 15, but the month is not reached yet, so
    // comparing days alone would give 40.
    QTest::newRow("mes antes") << QDate(1980, 6, 15) << QDate(2020, 5, 16) << 39;
    // In a year without 29 February the birthday counts from 1 March, so on 28 February the first
    // year is not complete.
    QTest::newRow("29/02 em 28/02") << QDate(2000, 2, 29) << QDate(2001, 2, 28) << 0;
    QTest::newRow("29/02 em 01/03") << QDate(2000, 2, 29) << QDate(2001, 3, 1) << 1;
    QTest::newRow("29/02 em ano bissexto") << QDate(2000, 2, 29) << QDate(2004, 2, 29) << 4;
}

void TstExameMRPA::idade()
{
    QFETCH(QDate, nascimento);
    QFETCH(QDate, exame);
    QFETCH(int, idade);
    TPaciente p;
    p.AjustaDataNascimento(datahora::DeQDate(nascimento));
    TExameMRPA e;
    e.AjustaPaciente(&p);
    // The exam is at 08:00 while the birth date has no time of day, so the age has to come from
    // the calendar dates.
    e.AjustaDataExame(datahora::DeQDate(exame) + datahora::CodificaHora(8, 0));
    QCOMPARE(e.PegaIdadePaciente(), idade);
}

void TstExameMRPA::idadeSemPaciente()
{
    TExameMRPA e;
    // Without a patient the age has no meaningful value, so the call throws instead of returning a
    // number that could enter a calculation.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, e.PegaIdadePaciente());
}

void TstExameMRPA::estadoDosFilhos_data()
{
    // The state of each child of a stored exam, in the order measurements,
    // period statistics, hourly means: 0 new, 1 modified, 2 stored.
    QTest::addColumn<int>("medida");
    QTest::addColumn<int>("periodo");
    QTest::addColumn<int>("horaria");
    QTest::addColumn<int>("estado");
    QTest::newRow("tudo gravado") << 2 << 2 << 2 << 2;
    QTest::newRow("medida nova") << 0 << 2 << 2 << 0;
    // The first child that is not stored decides, in the order above. The modified measurement
    // wins over the new period here; if "new" took precedence the result would be 0.
    QTest::newRow("medida alterada antes de periodo novo") << 1 << 0 << 2 << 1;
    QTest::newRow("periodo novo antes de media horaria alterada") << 2 << 0 << 1 << 0;
    QTest::newRow("media horaria nova") << 2 << 2 << 0 << 0;
    QTest::newRow("media horaria alterada") << 2 << 2 << 1 << 1;
}

void TstExameMRPA::estadoDosFilhos()
{
    QFETCH(int, medida);
    QFETCH(int, periodo);
    QFETCH(int, horaria);
    QFETCH(int, estado);
    TExameMRPA e;
    auto* m = new TMedida(&e);
    auto* p = new TMediaMedidas(&e);
    auto* h = new TMediaHoraria(&e);
    e.PegaMedidas().Adiciona(m);
    e.PegaPeriodos().Adiciona(p);
    e.PegaMediasHorarias().Adiciona(h);
    // The exam itself is marked stored, so a result other than 2 can only come from one of its
    // children.
    e.AjustaEstado(TObjetoPersistente::Gravado);
    // Only the first element names the pair type. The braced ones after it convert to the same
    // type, which brings the three different children to their common base pointer.
    for (auto [filho, valor] : {std::pair<TObjetoPersistente*, int>{m, medida}, {p, periodo}, {h, horaria}}) {
        // A child becomes modified only once it was stored.
        filho->AjustaEstado(valor == 0 ? TObjetoPersistente::Novo : TObjetoPersistente::Gravado);
        if (valor == 1)
            filho->AjustaEstado(TObjetoPersistente::Modificado);
    }
    QCOMPARE(int(e.PegaEstado()), estado);
}

// Supplies a main without a GUI application. The .moc include after it is needed because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TstExameMRPA)
#include "tst_examemrpa.moc"
