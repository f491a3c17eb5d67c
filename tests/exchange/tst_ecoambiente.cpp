// The settings dialog's "Testar" on the real DICOM layer: a store and a
// worklist peer answer, a closed port does not, and a listener that never
// speaks is "off" within the test's deadline while events keep running.
#include "exchange/ecodicomrede.h"
#include "servidoresdicom.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>
#include <memory>

class TstEcoAmbiente : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegistraEcoDicom(); }
    void cleanupTestCase() { AjustaEcoDicom({}); }
    void testar_data();
    void testar();
};

void TstEcoAmbiente::testar_data()
{
    QTest::addColumn<QString>("par");
    QTest::addColumn<bool>("ligado");
    QTest::newRow("storescp") << "storescp" << true;
    QTest::newRow("worklist") << "worklist" << true;
    QTest::newRow("porta fechada") << "fechada" << false;
    QTest::newRow("ouvinte mudo") << "mudo" << false;
}

void TstEcoAmbiente::testar()
{
    QFETCH(QString, par);
    QFETCH(bool, ligado);
    std::unique_ptr<TServidorDicomTeste> peer;
    QTcpServer mudo;
    int porta = 0;
    QString ae = QStringLiteral("QUALQUER");
    if (par == u"storescp")
        peer = std::make_unique<TArmazenamentoTeste>();
    else if (par == u"worklist")
        peer = std::make_unique<TWorklistTeste>(QStringList{});
    if (peer) {
        porta = peer->Porta();
        ae = peer->Ae();
    } else {
        QVERIFY(mudo.listen(QHostAddress::LocalHost, 0));
        porta = mudo.serverPort();
        if (par == u"fechada")
            mudo.close();
    }

    TTesteEco teste;
    QVERIFY(teste.Disponivel());
    teste.Prazo = 1000;
    int batidas = 0;
    QTimer relogio;
    connect(&relogio, &QTimer::timeout, this, [&batidas] { ++batidas; });
    relogio.start(20);
    QSignalSpy concluido(&teste, &TTesteEco::Concluido);
    QElapsedTimer t;
    t.start();
    teste.Inicia(QStringLiteral("127.0.0.1"), QString::number(porta), QStringLiteral("PRESSORIA"), ae);
    QTRY_COMPARE_WITH_TIMEOUT(concluido.size(), 1, 10000);
    QCOMPARE(concluido[0][0].toBool(), ligado);
    if (par == u"mudo") {
        // within the deadline and its margin, the window painting meanwhile
        QVERIFY2(t.elapsed() < 3500, qPrintable(QString::number(t.elapsed())));
        QVERIFY(batidas > 20);
    }
}

QTEST_GUILESS_MAIN(TstEcoAmbiente)
#include "tst_ecoambiente.moc"
