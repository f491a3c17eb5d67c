// The home recorder window over its rules: its controls as the dialog
// starts, a download followed to its end through the scripted recorder, the
// closing rule, and its registration as the dialog of recorder kind 2: a
// start runs operation 333, a download 222.
#include "ambientegravador.h"
#include "microlife3ac1pcfalso.h"
#include "recorders/dialogosgravador.h"
#include "recorders/microlife3ac1pc.h"
#include "recorders/syncmonitor.h"
#include "recorders/ui/frmsyncmonitor.h"
#include "recorders/ui/janelasgravador.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

// The fake recorder drives the first three tests; registro instead goes through the registered
// dialog. The dialog publishes itself in the global pFrmSyncMonitor and the pointer is null again
// once it is gone, so only one may exist at a time.
class TstFrmSyncMonitor : public QObject {
    Q_OBJECT
private slots:
    void controlesIniciais();
    void acompanhaADescarga();
    void fechaSoPeloBotao();
    void registro_data();
    void registro();
};

void TstFrmSyncMonitor::controlesIniciais()
{
    auto gravador = TMicrolifeFalso::Cria();
    // The fake is declared before the dialog and so is destroyed after it, which keeps the
    // transport's source alive for the dialog's whole life.
    TpFrmSyncMonitor d(nullptr, gravador->Transporte());
    QCOMPARE(pFrmSyncMonitor, &d);
    QCOMPARE(d.windowTitle(), QStringLiteral(".:: Pressoria ::.."));
    QCOMPARE(d.Label1->text(), QStringLiteral("MICROLIFE BP3AC1PC - USB "));
    QCOMPARE(d.pRadioButtonConectado->text(), QStringLiteral("Conectando"));
    QCOMPARE(d.pRadioButtonTarefas->text(), QStringLiteral("Executando Tarefas"));
    QCOMPARE(d.pRadioButtonConcluido->text(), QStringLiteral("Concluído"));
    QCOMPARE(d.pLabelStatusComunicacao->text(), QStringLiteral("Monitor de Pressão Arterial"));
    QCOMPARE(d.pLabelInformacao->text(), QStringLiteral("NÃO REMOVA O CABO DO GRAVADOR !!!!"));
    QCOMPARE(d.pBotaoCancelar->text(), QStringLiteral("&Cancelar"));
    QCOMPARE(d.pMonitor->PegaVersao(), QStringLiteral("5.0.1.1"));
    QVERIFY(!d.pRadioButtonConectado->isChecked());
}

void TstFrmSyncMonitor::acompanhaADescarga()
{
    TAmbienteGravador amb;
    auto gravador = TMicrolifeFalso::Cria();
    TMicrolifeFalso::TEntrada e;
    gravador->AjustaBloco(TMicrolifeFalso::MontaBloco(amb.paciente->PegaID(), amb.idExame, {e, e}));
    TpFrmSyncMonitor d(nullptr, gravador->Transporte());
    // Destination and operation are set before show(), because the exchange then advances by
    // itself as soon as events are processed.
    d.AjustaDestino(&amb.destino);
    d.AjustaOperacao(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
    QStringList status;
    // The label is sampled inside the signal, since a look afterwards would find only the last
    // text. It must already name the current reading when this lambda runs.
    connect(d.pMonitor, &TMICROLIFE3AC1PC::NovaMedida, this,
            [&] { status << d.pLabelStatusComunicacao->text(); });
    d.show();
    // No event has been processed since show(), so the opening text is still there; the waits
    // below let the exchange move on.
    QCOMPARE(d.pLabelStatusComunicacao->text(), QStringLiteral("Iniciando a comunicação..."));
    QTRY_VERIFY(d.pRadioButtonConectado->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(d.pLabelInformacao->text(),
                              QStringLiteral("A leitura das medidas foi realizada com sucesso."), 60000);
    QCOMPARE(status, QStringList({"Lendo medida n.º 1 de 2...", "Lendo medida n.º 2 de 2..."}));
    // Two steps are checked at once, so the radio buttons act as progress lights. Putting them in
    // one exclusive group would break this.
    QVERIFY(d.pRadioButtonTarefas->isChecked());
    QVERIFY(d.pRadioButtonConcluido->isChecked());
    // This has to come before the click: once the dialog is hidden, isVisible() is false for every
    // child and the check would prove nothing.
    QVERIFY(!d.pLabelStatusComunicacao->isVisible());
    QCOMPARE(d.pBotaoCancelar->text(), QStringLiteral("&Ok"));
    QVERIFY(d.pBotaoCancelar->isEnabled());
    QTest::mouseClick(d.pBotaoCancelar, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(d.PegaOperacaoConcluida());
    QCOMPARE(amb.destino.Exame()->PegaMedidas().PegaQuantidade(), 2);
}

void TstFrmSyncMonitor::fechaSoPeloBotao()
{
    auto gravador = TMicrolifeFalso::Cria();
    gravador->Desconecta(); // waiting for the recorder
    TpFrmSyncMonitor d(nullptr, gravador->Transporte());
    d.AjustaOperacao(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
    d.show();
    // The test waits for this message so that the refusals below are tried while the dialog is
    // really waiting for the recorder.
    QTRY_COMPARE(d.pLabelInformacao->text(), QStringLiteral("Conecte o gravador ao seu computador agora."));
    // The two routes differ: close() sends a close event, while Esc reaches QDialog's reject().
    // Both must leave the dialog open.
    QVERIFY(!d.close()); // the close box and Esc are refused
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    QTest::mouseClick(d.pBotaoCancelar, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.PegaOperacaoConcluida());
}

void TstFrmSyncMonitor::registro_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("informacao");
    // Ids too large for the recorder end a start at once; a download does
    // not check them and waits for the recorder (none on this machine).
    QTest::newRow("iniciar: 333") << int(TOperacaoGravador::Programar)
                                  << QStringLiteral("O número do paciente ou do exame é grande demais para este gravador.");
    QTest::newRow("importar: 222") << int(TOperacaoGravador::Ler)
                                   << QStringLiteral("Conecte o gravador ao seu computador agora.");
}

void TstFrmSyncMonitor::registro()
{
    QFETCH(int, modo);
    QFETCH(QString, informacao);
    RegistraJanelasGravador();
    QVERIFY(DialogoGravadorRegistrado(GravadorMRPA));
    QVERIFY(DialogoGravadorRegistrado(GravadorRIVO04));

    // The exam flows run the registered dialog on the real hidapi back end.
    TOperacaoGravador op;
    op.tipoGravador = GravadorMRPA;
    op.modo = TOperacaoGravador::TModo(modo);
    op.idPaciente = 7;
    // One above the largest accepted identifier: the programming row is refused for it, while the
    // download row carries it through to the controller unchanged.
    op.idExame = microlife::kMaiorIdentificador + 1;
    QString vista;
    int idExame = 0;
    QTimer vigia;
    vigia.setInterval(20);
    // ExecutaDialogoGravador blocks until the dialog ends, so this timer does the looking and
    // clicking from inside its event loop. It stops before the click so that it acts once.
    connect(&vigia, &QTimer::timeout, this, [&] {
        if (!pFrmSyncMonitor || !pFrmSyncMonitor->isVisible() || pFrmSyncMonitor->pLabelInformacao->text() != informacao)
            return;
        vigia.stop();
        // Text and exam id are copied out now because the dialog no longer exists when the call
        // returns.
        vista = pFrmSyncMonitor->pLabelInformacao->text();
        idExame = pFrmSyncMonitor->PegaControle()->PegaIdExame();
        QTest::mouseClick(pFrmSyncMonitor->pBotaoCancelar, Qt::LeftButton);
    });
    vigia.start();
    QObject limite; // a dialog never met ends here, not in a later test
    // On this path vista stays empty, so the comparison fails instead of the run hanging. With
    // limite as context, the shot is dropped when the test returns.
    QTimer::singleShot(10000, &limite, [] {
        if (pFrmSyncMonitor)
            pFrmSyncMonitor->PegaControle()->pBotaoCancelarClick();
    });
    QVERIFY(!ExecutaDialogoGravador(op));
    QCOMPARE(vista, informacao);
    QCOMPARE(idExame, op.idExame);
    QCOMPARE(pFrmSyncMonitor, nullptr);
}

QTEST_MAIN(TstFrmSyncMonitor)
#include "tst_frmsyncmonitor.moc"
