// The telemedicine settings window, offscreen: what it shows, what "OK" and
// Enter store in the settings dialog's copy, and that Esc and "Cancelar"
// store nothing; the copy reaches the settings object only when applied.
#include "exchange/integradorconfigtelemedicina.h"
#include "exchange/ui/frmconfigtelemedicina.h"
#include "store/configuracao.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {
// The common starting point: remote mode, modality MAPA, association on and wave reading off. The
// two check boxes start in opposite states, so one click on each moves them in different
// directions.
TValoresTelemedicina Valores()
{
    TValoresTelemedicina v;
    v.Telemedicina = 2;
    v.ModalityDicom = QStringLiteral("MAPA");
    v.AssociarWorklist = true;
    v.LerOndas = false;
    return v;
}
} // namespace


// Most cases build the window over a local TValoresTelemedicina, work the controls as a user would
// and then inspect that same variable, which the window writes to on acceptance.
class TstConfigTelemedicina : public QObject {
    Q_OBJECT
private slots:
    void mostra_os_valores_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("marcado");
        QTest::newRow("normal") << 0 << "RadioButtonTelemNo";
        QTest::newRow("central") << 1 << "RadioButtonTelemCentral";
        QTest::newRow("ponto remoto") << 2 << "RadioButtonTelemRemoto";
        // A stored mode outside 0 to 2 must still leave one button checked, the one for normal
        // mode.
        QTest::newRow("modo desconhecido") << 7 << "RadioButtonTelemNo";
    }
    void mostra_os_valores()
    {
        QFETCH(int, modo);
        QFETCH(QString, marcado);
        TValoresTelemedicina v = Valores();
        v.Telemedicina = modo;
        TpFrmConfigTelemedicina janela(v);
        janela.show();
        QCOMPARE(janela.windowTitle(), QStringLiteral("Configurações da Telemedicina"));
        // Checks all three buttons, so a second one left checked fails as surely as the wrong one.
        for (QRadioButton* r : {janela.RadioButtonTelemNo, janela.RadioButtonTelemCentral, janela.RadioButtonTelemRemoto})
            QCOMPARE(r->isChecked(), r->objectName() == marcado);
        QCOMPARE(janela.pMaskEditModality->text(), QStringLiteral("MAPA"));
        QVERIFY(janela.pCheckBoxAssociarWorklist->isChecked());
        QVERIFY(!janela.checkLerOndas->isChecked());
    }

    void modality_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("minúsculas") << "bpm" << "BPM";
        // An empty modality is accepted and stored as empty; OK is not blocked by it.
        QTest::newRow("em branco") << "" << "";
        QTest::newRow("duas letras") << "xa" << "XA";
        // Digits are dropped as they are typed and the letters close up: a, 1, b, 2 leaves AB.
        QTest::newRow("algarismos não entram") << "a1b2" << "AB";
        QTest::newRow("no máximo quatro") << "ctmrx" << "CTMR";
    }
    void modality()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        TValoresTelemedicina v = Valores();
        TpFrmConfigTelemedicina janela(v);
        janela.show();
        janela.pMaskEditModality->setFocus();
        // The field opens holding MAPA, which already fills its four positions; it is emptied
        // first so that the typed keys alone decide the result.
        janela.pMaskEditModality->selectAll();
        QTest::keyClick(janela.pMaskEditModality, Qt::Key_Delete);
        QTest::keyClicks(janela.pMaskEditModality, digitado);
        QTest::mouseClick(janela.pBotaoOk, Qt::LeftButton);
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(v.ModalityDicom, gravado);
    }

    void ok_grava_cada_controle()
    {
        TValoresTelemedicina v = Valores();
        TpFrmConfigTelemedicina janela(v);
        janela.show();
        // Each click toggles from the starting values: association goes from true to false and
        // wave reading from false to true. The modality is not touched and must come through OK as
        // MAPA.
        janela.RadioButtonTelemCentral->click();
        janela.pCheckBoxAssociarWorklist->click();
        janela.checkLerOndas->click();
        QTest::mouseClick(janela.pBotaoOk, Qt::LeftButton);
        QCOMPARE(v.Telemedicina, 1);
        QCOMPARE(v.ModalityDicom, QStringLiteral("MAPA"));
        QVERIFY(!v.AssociarWorklist);
        QVERIFY(v.LerOndas);
    }

    void enter_grava_data()
    {
        QTest::addColumn<QString>("foco");
        QTest::newRow("no campo da modality") << "pMaskEditModality";
        // Enter has to accept the dialog even here, where a focused push button would normally
        // take the key and cancel.
        QTest::newRow("no botão Cancelar") << "pBotaoCancelar";
        QTest::newRow("numa caixa de marcar") << "checkLerOndas";
    }
    void enter_grava()
    {
        QFETCH(QString, foco);
        TValoresTelemedicina v = Valores();
        TpFrmConfigTelemedicina janela(v);
        janela.show();
        janela.RadioButtonTelemNo->click();
        // Lower case on purpose: the value must arrive as US whichever widget has the focus when
        // Enter is pressed.
        janela.pMaskEditModality->setText(QStringLiteral("us"));
        // Looked up by object name, so the names in the data rows must match those the window
        // gives its widgets; the check below stops the test on a null result.
        QWidget* w = janela.findChild<QWidget*>(foco);
        QVERIFY(w);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(v.Telemedicina, 0);
        QCOMPARE(v.ModalityDicom, QStringLiteral("US"));
    }

    void nada_muda_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("Esc") << 0;
        QTest::newRow("Cancelar") << 1;
        QTest::newRow("fechar a janela") << 2;
    }
    void nada_muda()
    {
        QFETCH(int, como);
        TValoresTelemedicina v = Valores();
        TpFrmConfigTelemedicina janela(v);
        janela.show();
        // Several controls are changed first, so that a wrongly stored edit would show up in the
        // comparison at the end.
        janela.RadioButtonTelemCentral->click();
        janela.pMaskEditModality->setText(QStringLiteral("ct"));
        janela.checkLerOndas->click();
        janela.pMaskEditModality->setFocus();
        if (como == 0)
            QTest::keyClick(janela.pMaskEditModality, Qt::Key_Escape);
        else if (como == 1)
            QTest::mouseClick(janela.pBotaoCancelar, Qt::LeftButton);
        else
            janela.close();
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        // Compared with a freshly built set of the starting values, so v must be equal to what the
        // window was opened with.
        QVERIFY(v == Valores());
    }

    void regras_sem_janela()
    {
        TValoresTelemedicina v = Valores();
        TConfigTelemedicina c(v);
        // Set before loading as a marker: v then holds -3, which is not a valid mode, and loading
        // must leave Operacao at 1 instead of copying it.
        c.Operacao = 1;
        v.Telemedicina = -3;
        c.CarregaConfiguracao();
        QCOMPARE(c.Operacao, 1);
        c.Modality = QStringLiteral("  mr ");
        // The opposite direction: an invalid 9 is stored as 0. Since v still held -3, the 0 can
        // only come from the store. The modality loses its surrounding spaces and turns to upper
        // case, from "  mr " to MR.
        c.Operacao = 9;
        c.GravaConfiguracao();
        QCOMPARE(v.ModalityDicom, QStringLiteral("MR"));
        QCOMPARE(v.Telemedicina, 0);
        // In a Qt input mask, > turns what follows into upper case, A is a letter that is required
        // and a one that is optional, which caps the field at four letters.
        QCOMPARE(TConfigTelemedicina::MascaraModality(), QStringLiteral(">AAaa"));
    }

    // Shift+F11 of the settings dialog: the registered window edits the
    // dialog's copy; the settings object changes only when the copy is applied.
    void pela_fabrica()
    {
        TConfiguracao cfg;
        cfg.AjustaModalityDicom(QStringLiteral("MAPA"));
        TValoresTelemedicina copia = TValoresTelemedicina::De(cfg);
        // Clears the opener, which is shared between tests; with none registered, the call must
        // return false and open nothing.
        AjustaAbreConfigTelemedicina({});
        QVERIFY(!AbreConfigTelemedicina(copia, nullptr));

        RegistraJanelaConfigTelemedicina();
        // Queued before the window opens, because AbreConfigTelemedicina blocks in a modal loop.
        // The timer fires inside that loop, when the window is the active modal widget, and its
        // Enter is what lets the call return.
        QTimer::singleShot(0, [] {
            auto* janela = qobject_cast<TpFrmConfigTelemedicina*>(QApplication::activeModalWidget());
            QVERIFY(janela);
            janela->RadioButtonTelemCentral->click();
            janela->pMaskEditModality->setText(QStringLiteral("bpm"));
            // The keypad's Enter, a different key code from the Return used in enter_grava; both
            // must accept.
            QTest::keyClick(janela->pMaskEditModality, Qt::Key_Enter);
        });
        QWidget dono;
        QVERIFY(AbreConfigTelemedicina(copia, &dono));
        QCOMPARE(copia.Telemedicina, 1);
        QCOMPARE(copia.ModalityDicom, QStringLiteral("BPM"));
        // The copy already holds 1 and BPM, yet the settings object must keep 0 and MAPA until
        // AplicaEm is called.
        QCOMPARE(cfg.PegaTelemedicina(), 0);
        QCOMPARE(cfg.PegaModalityDicom(), QStringLiteral("MAPA"));
        copia.AplicaEm(cfg);
        QCOMPARE(cfg.PegaTelemedicina(), 1);
        QCOMPARE(cfg.PegaModalityDicom(), QStringLiteral("BPM"));
        QVERIFY(TValoresTelemedicina::De(cfg) == copia);
        // Unregisters the window again, so the shared opener does not carry over into a later
        // test.
        AjustaAbreConfigTelemedicina({});
    }
};

QTEST_MAIN(TstConfigTelemedicina)
#include "tst_configtelemedicina.moc"
