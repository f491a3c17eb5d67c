// The telemedicine settings in the real program: the settings dialog
// "Ambiente" of the started main window, its telemedicine window on
// Shift+F11, and what the main window shows once both are confirmed.
#include "programateste.h"

#include "exchange/ui/frmconfigtelemedicina.h"
#include "settings/ui/frmambiente.h"
#include "store/configuracao.h"
#include "store/solvira.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

class TstTelemedicinaJanela : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegistraJanelaConfigTelemedicina(); }

    // The station made a telemedicine central and confirmed: the DICOM
    // buttons leave at the next home state; a cancelled settings dialog
    // keeps the mode it had.
    void central_confirmada_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("confirmada") << true;
        QTest::newRow("dialogo cancelado") << false;
    }
    void central_confirmada()
    {
        QFETCH(bool, confirma);
        TProgramaTeste j;
        TpFrmPrincipal& w = *j.janela;
        TpFrmAmbiente ambiente(&w);
        QVERIFY(w.pBotaoWorklist->isVisible());
        QVERIFY(w.pBotaoEnviarDicom->isVisible());
        bool telemedicinaVista = false;
        QTimer::singleShot(0, &ambiente, [&] {
            QTimer::singleShot(0, [&] {
                auto* t = qobject_cast<TpFrmConfigTelemedicina*>(QApplication::activeModalWidget());
                telemedicinaVista = t;
                if (!t)
                    return;
                t->RadioButtonTelemCentral->click();
                t->pBotaoOk->click();
            });
            QTest::keyClick(&ambiente, Qt::Key_F11, Qt::ShiftModifier);
            (confirma ? ambiente.pBotaoOk : ambiente.pBotaoCalcelar)->click();
        });
        w.Acao(QStringLiteral("pMenuAmbiente"))->trigger();
        QVERIFY(telemedicinaVista);
        QVERIFY(!ambiente.isVisible());

        QCOMPARE(pSolvira->PegaConfiguracao()->PegaTelemedicina(), confirma ? 1 : 0);
        w.AjustaEstadoTela(5);
        w.AjustaEstadoTela(0);
        QCOMPARE(w.pBotaoWorklist->isVisible(), !confirma);
        QCOMPARE(w.pBotaoEnviarDicom->isVisible(), !confirma);
    }
};

QTEST_MAIN(TstTelemedicinaJanela)
#include "tst_telemedicinajanela.moc"
