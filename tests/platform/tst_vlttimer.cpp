// The millisecond timer of the recorder links: start and stop rules, a new
// period, a handler that stops it, destruction. Phases are compared with a
// reference timer (which fires first), never with the wall clock.
#include "platform/vlttimer.h"

#include <QtTest>

class TstVltTimer : public QObject {
    Q_OBJECT
private slots:
    void intervaloInvalido_data();
    void intervaloInvalido();
    void habilitarDeNovoNaoReinicia();
    void novoIntervalo();
    void tratadorQueDesabilita();
    void destruidoNaoDisparaMais();
    void construtorComTratador();
};

void TstVltTimer::intervaloInvalido_data()
{
    QTest::addColumn<int>("intervalo");
    QTest::newRow("zero") << 0;
    QTest::newRow("negativo") << -5;
}

void TstVltTimer::intervaloInvalido()
{
    QFETCH(int, intervalo);
    TVltTimer t;
    QCOMPARE(t.PegaIntervalo(), 1000);
    t.AjustarFiIntervalo(intervalo);
    t.AjustarFbHabilitado(true);
    QVERIFY(!t.PegaHabilitado());
    QVERIFY(!t.Habilitar());
    QVERIFY(!t.Desabilitar());
}

void TstVltTimer::habilitarDeNovoNaoReinicia()
{
    TVltTimer t;
    t.AjustarFiIntervalo(300);
    QStringList ordem;
    connect(&t, &TVltTimer::OnTimer, this, [&](TVltTimer* s) {
        QCOMPARE(s, &t);
        ordem << QStringLiteral("tique");
        t.AjustarFbHabilitado(false);
    });
    t.AjustarFbHabilitado(true);
    QVERIFY(t.PegaHabilitado());
    QTimer::singleShot(150, this, [&] {
        QVERIFY(!t.Habilitar()); // refused: it runs
        t.AjustarFbHabilitado(true);
    });
    // A restart at 150 ms would tick at 450, after this reference.
    QTimer::singleShot(400, Qt::PreciseTimer, this, [&] { ordem << QStringLiteral("referência"); });
    QTRY_COMPARE(ordem.size(), 2);
    QCOMPARE(ordem, QStringList({"tique", "referência"}));
}

void TstVltTimer::novoIntervalo()
{
    TVltTimer t;
    // Stopped: the period is only kept.
    t.AjustarFiIntervalo(50);
    QVERIFY(!t.PegaHabilitado());
    QCOMPARE(t.PegaIntervalo(), 50);

    t.AjustarFiIntervalo(5000);
    QStringList ordem;
    connect(&t, &TVltTimer::OnTimer, this, [&] {
        ordem << QStringLiteral("tique");
        t.AjustarFbHabilitado(false);
    });
    t.AjustarFbHabilitado(true);
    // Running: restarts with the new period.
    t.AjustarFiIntervalo(50);
    QVERIFY(t.PegaHabilitado());
    QTimer::singleShot(1000, Qt::PreciseTimer, this, [&] { ordem << QStringLiteral("referência"); });
    QTRY_COMPARE(ordem.size(), 2);
    QCOMPARE(ordem.first(), QStringLiteral("tique"));
}

void TstVltTimer::tratadorQueDesabilita()
{
    TVltTimer t;
    t.AjustarFiIntervalo(10);
    int tiques = 0;
    connect(&t, &TVltTimer::OnTimer, this, [&] {
        ++tiques;
        t.AjustarFbHabilitado(false);
    });
    t.AjustarFbHabilitado(true);
    QTRY_COMPARE(tiques, 1);
    QTest::qWait(100);
    QCOMPARE(tiques, 1);
    QVERIFY(!t.PegaHabilitado());
}

void TstVltTimer::destruidoNaoDisparaMais()
{
    int tiques = 0;
    auto* t = new TVltTimer(nullptr, 10, [&](TVltTimer*) { ++tiques; });
    t->AjustarFbHabilitado(true);
    QTRY_VERIFY(tiques >= 2); // periodic
    delete t;
    const int n = tiques;
    QTest::qWait(60);
    QCOMPARE(tiques, n);
}

void TstVltTimer::construtorComTratador()
{
    QObject dono;
    TVltTimer* recebido = nullptr;
    auto* t = new TVltTimer(&dono, 20, [&](TVltTimer* s) {
        recebido = s;
        s->AjustarFbHabilitado(false);
    });
    QCOMPARE(t->parent(), &dono);
    QCOMPARE(t->property("Intervalo").toInt(), 20);
    QVERIFY(t->setProperty("Habilitado", true));
    QVERIFY(t->property("Habilitado").toBool());
    QTRY_COMPARE(recebido, t);
    QVERIFY(!t->property("Habilitado").toBool());
    // Without a handler the form with a handler is the plain one.
    TVltTimer semTratador(nullptr, 30, {});
    QCOMPARE(semTratador.PegaIntervalo(), 30);
}

QTEST_GUILESS_MAIN(TstVltTimer)
#include "tst_vlttimer.moc"
