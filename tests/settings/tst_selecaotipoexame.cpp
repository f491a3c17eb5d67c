// The exam-kind chooser: its layout per mode, a picture button's kind, and
// "X" answering -1, through the question its callers ask.
#include "settings/selecaotipoexame.h"
#include "settings/ui/frmselecaotipoexame.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

// Checks the form from two sides. leiaute builds it directly, sets a mode and reads the widgets
// back without showing them. escolha goes through EscolheTipoExame, which gets its form from the
// factory that initTestCase registers before the first row runs. The click reaches that form
// through the global pFrmSelecaoTipoExame, which has to be set while the question is open and null
// again once it is answered.
class TstSelecaoTipoExame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void leiaute_data();
    void leiaute();
    void escolha_data();
    void escolha();
};

void TstSelecaoTipoExame::initTestCase()
{
    AjustaFabricaSelecaoTipoExame([] { return std::make_unique<TpFrmSelecaoTipoExame>(); });
}

void TstSelecaoTipoExame::leiaute_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("todos");
    const QString lacuna(28, QLatin1Char(' '));
    QTest::newRow("novo exame") << 0 << "Escolha uma das opções abaixo:" << true;
    QTest::newRow("novo protocolo") << 1 << QStringLiteral("Escolha entre") + lacuna + "para um novo protocolo." << false;
    QTest::newRow("ler gravador") << 2 << QStringLiteral("Escolha entre") + lacuna + "para ler o gravador." << false;
}

void TstSelecaoTipoExame::leiaute()
{
    QFETCH(int, modo);
    QFETCH(QString, mensagem);
    QFETCH(bool, todos);
    TpFrmSelecaoTipoExame f;
    f.AjustaModo(modo);
    QCOMPARE(f.pLabelMensagem->text(), mensagem);
    QCOMPARE(f.windowTitle(), QStringLiteral("Selecione o Tipo de Exame"));
    QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
    // isVisibleTo tells whether the button would show if the form did. The form is never shown
    // here, so isVisible would be false in all three modes and prove nothing.
    QCOMPARE(f.pBotaoITB->isVisibleTo(&f), todos);
    QCOMPARE(f.pBotaoAFR->isVisibleTo(&f), todos);
    QCOMPARE(f.Image1->isVisibleTo(&f), !todos);
    QCOMPARE(f.pBotaoMAPA->x(), todos ? 23 : 200);
    QCOMPARE(f.pBotaoMRPA->x(), todos ? 199 : 395);
    QCOMPARE(f.pBotaoMAPA->y(), 168);
    QCOMPARE(f.pBotaoMAPA->size(), QSize(111, 87));
    QCOMPARE(f.LabelX->toolTip(), QStringLiteral("Fechar"));
}

void TstSelecaoTipoExame::escolha_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("tipo");
    QTest::newRow("MAPA") << "pBotaoMAPA" << 0;
    QTest::newRow("MRPA") << "pBotaoMRPA" << 1;
    QTest::newRow("ITB") << "pBotaoITB" << 2;
    QTest::newRow("AFR") << "pBotaoAFR" << 3;
    QTest::newRow("X") << "LabelX" << -1;
}

void TstSelecaoTipoExame::escolha()
{
    QFETCH(QString, controle);
    QFETCH(int, tipo);
    // Queued before the call below, because EscolheTipoExame returns only with an answer: the zero
    // timer fires in the event loop that runs while the form is open. A QVERIFY that fails in here
    // leaves just the lambda, not the test.
    QTimer::singleShot(0, [controle] {
        QVERIFY(pFrmSelecaoTipoExame);
        auto* w = pFrmSelecaoTipoExame->findChild<QWidget*>(controle);
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton);
    });
    QCOMPARE(EscolheTipoExame(selecaotipoexame::ModoNovoExame), tipo);
    QVERIFY(!pFrmSelecaoTipoExame);
}

QTEST_MAIN(TstSelecaoTipoExame)
#include "tst_selecaotipoexame.moc"
