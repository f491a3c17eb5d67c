// The recorder windows over their rules: the ABPM dialog bound to its
// controller (through the fake recorder), the model chooser's placements
// and results, the port list over a given port source, the registrations,
// and the registered windows tied to and centred on the main window.
#include "ambientegravador.h"
#include "companheiro58317falso.h"
#include "platform/ui/donojanela.h"
#include "recorders/abpm04.h"
#include "recorders/dialogosgravador.h"
#include "recorders/syncmonitor58317.h"
#include "recorders/syncmonitormapa.h"
#include "recorders/ui/comboboxportas.h"
#include "recorders/ui/frmselecaogravador.h"
#include "recorders/ui/frmsyncmonitor58317.h"
#include "recorders/ui/frmsyncmonitormapa.h"
#include "recorders/selecaogravador.h"
#include "recorders/ui/janelasgravador.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
using TVisiveis = std::array<bool, 4>;
using TPosicoes = std::array<int, 4>;

// Returns the item texts in display order, so comparing the result checks the sorting as well as
// the content; an empty box gives an empty list.
QStringList Itens(const QComboBox& c)
{
    QStringList r;
    for (int i = 0; i < c.count(); ++i)
        r << c.itemText(i);
    return r;
}
} // namespace

// Needed before the arrays can be test data columns. The aliases keep the comma of
// std::array<bool, 4> out of the macro argument, and the declarations must stand at global scope.
Q_DECLARE_METATYPE(TVisiveis)
Q_DECLARE_METATYPE(TPosicoes)

class TstJanelasGravador : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void dialogoAcompanhaALeitura();
    void fecharAntesDaSegundaEtapa();
    void dialogo58317AcompanhaALeitura();
    void dialogo58317FechaAQualquerMomento();
    void posicoesDoSeletor_data();
    void posicoesDoSeletor();
    void escolhaDoSeletor_data();
    void escolhaDoSeletor();
    void listaDePortas();
    void registros();
    void sobreAJanelaPrincipal_data();
    void sobreAJanelaPrincipal();

private:
    std::unique_ptr<TpFrmSyncMonitorMapa> NovoDialogo(TAmbienteGravador& amb);
};

// Qt Test calls this after each test function and each data row, also after a failure. It drops
// the port source of listaDePortas, whose lambda refers to a local list that is gone by then.
void TstJanelasGravador::cleanup() { AjustaFontePortas({}); }

// Builds a reading dialog for the RIVO-04 kind with its timings replaced, and leaves show() to the
// caller. The dialog is given the address of amb.destino, so amb must outlive it; the callers
// declare amb first.
std::unique_ptr<TpFrmSyncMonitorMapa> TstJanelasGravador::NovoDialogo(TAmbienteGravador& amb)
{
    auto d = std::make_unique<TpFrmSyncMonitorMapa>();
    d->PegaControle()->AjustaTempos({50, 30});
    d->pMonitor->AjustaTempos({300, 500, 30});
    d->AjustaDestino(&amb.destino);
    d->AjustaOperacao(TSyncMonitorMapa::ModoLeitura, 0, 0, false, 0, 0, 0, GravadorRIVO04);
    return d;
}

void TstJanelasGravador::dialogoAcompanhaALeitura()
{
    TAmbienteGravador amb;
    amb.CarregaMemoria(QStringLiteral("pressoes.txt"), 240);
    auto d = NovoDialogo(amb);
    QCOMPARE(pFrmSyncMonitorMapa, d.get());
    d->show();
    QCOMPARE(d->windowTitle(), QStringLiteral(".:: Pressoria MAPA ::.."));
    QCOMPARE(d->Label1->text(), QStringLiteral("VELANTIS RIVO-04/05"));
    QCOMPARE(d->pLabelStatusComunicacao->text(), QStringLiteral("Iniciando a comunicação. Aguarde ..."));
    QCOMPARE(d->pBotaoCancelar->text(), QStringLiteral("Fechar"));
    // The checks that follow run without waiting, so the reading cannot move on to its end between
    // this stage and the refused close.
    QTRY_VERIFY(d->pRadioButtonTarefas->isChecked());
    // From the second stage on the button is off and the close box refused.
    QVERIFY(!d->pBotaoCancelar->isEnabled());
    QVERIFY(!d->close());
    QVERIFY(d->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(d->pLabelInformacao->text(), QStringLiteral("Os dados foram importados com sucesso."),
                              60000);
    QVERIFY(d->pRadioButtonConectado->isChecked());
    QVERIFY(d->pRadioButtonConcluido->isChecked());
    QCOMPARE(d->pLabelStatusComunicacao->text(), QString());
    // The value is compared with the bar's own maximum, so the check does not depend on how many
    // readings the memory file holds.
    QCOMPARE(d->pProgressBar->value(), d->pProgressBar->maximum());
    QCOMPARE(d->pBotaoCancelar->text(), QStringLiteral("&OK"));
    QVERIFY(d->pBotaoCancelar->isEnabled());
    QTest::mouseClick(d->pBotaoCancelar, Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(d->PegaOperacaoConcluida());
    // The dialog is destroyed here, ahead of the end of the test, so that the clearing of the
    // global pointer can be seen.
    d.reset();
    QCOMPARE(pFrmSyncMonitorMapa, nullptr);
}

void TstJanelasGravador::fecharAntesDaSegundaEtapa()
{
    TAmbienteGravador amb;
    TGravadorFalso::TComportamento silencio;
    // A recorder that stays silent holds the exchange before its second stage, the only time the
    // button can close the dialog without an ending.
    silencio.silencio = true;
    amb.gravador.AjustaComportamento(silencio);
    auto d = NovoDialogo(amb);
    d->show();
    QVERIFY(!d->close()); // the close box waits for an ending
    QVERIFY(d->pBotaoCancelar->isEnabled());
    QTest::mouseClick(d->pBotaoCancelar, Qt::LeftButton); // the button closes at once
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(!d->PegaOperacaoConcluida());
}

void TstJanelasGravador::dialogo58317AcompanhaALeitura()
{
    TAmbienteGravador amb;
    TMedidaFalsa58317 medida;
    TCompanheiro58317Falso falso(
        TCompanheiro58317Falso::RoteiroLeitura(amb.paciente->PegaID(), amb.idExame, {medida, medida}));
    // The launcher is shared by the whole process, so it is set just around the construction of
    // the monitor and cleared at once. The exchange still reaches the fake after that, which means
    // the monitor takes the launcher while it is being built.
    canal58317::AjustaLancador(falso.Lancador());
    auto d = std::make_unique<TpFrmSyncMonitor58317>(nullptr, new TSyncMonitor58317(nullptr, {0, 2000}));
    canal58317::AjustaLancador({});
    QCOMPARE(pFrmSyncMonitor58317, d.get());
    d->AjustaDestino(&amb.destino);
    d->AjustaOperacao(TSyncMonitor58317::ModoLeitura, 0, 0, false, 0);
    d->show();
    QCOMPARE(d->windowTitle(), QStringLiteral(".:: Pressoria MAPA ::.."));
    QCOMPARE(d->Label1->text(), QStringLiteral("VELANTIS 58317"));
    QCOMPARE(d->SpeedButton1->text(), QStringLiteral("Fechar"));
    QTRY_COMPARE_WITH_TIMEOUT(d->pLabelStatus->text(), QStringLiteral("Importação Concluída"), 60000);
    QCOMPARE(d->pLabelStatuscomunicacao->text(), QStringLiteral("Os dados foram importados com sucesso do gravador."));
    QVERIFY(d->pRadioButtonConectado->isChecked() && d->pRadioButtonTarefas->isChecked() &&
            d->pRadioButtonConcluido->isChecked());
    // The maximum equals the two scripted readings, so here the bar counts readings: 2 of 2 at the
    // end.
    QCOMPARE(d->pProgressBar->maximum(), 2);
    QCOMPARE(d->pProgressBar->value(), 2);
    QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(d->PegaOperacaoConcluida());
    QCOMPARE(amb.destino.Exame()->PegaMedidas().PegaQuantidade(), 2);
    d.reset();
    QCOMPARE(pFrmSyncMonitor58317, nullptr);
}

void TstJanelasGravador::dialogo58317FechaAQualquerMomento()
{
    TAmbienteGravador amb;
    // The recorder never answers the synchronisation: the exchange stalls.
    TCompanheiro58317Falso::TRoteiro roteiro = TCompanheiro58317Falso::RoteiroBase(false);
    // Without a reply to 1531 the exchange stays open at that message, which gives the test a
    // fixed moment at which to close the window.
    roteiro.respostas.remove(1531);
    TCompanheiro58317Falso falso(roteiro);
    canal58317::AjustaLancador(falso.Lancador());
    TpFrmSyncMonitor58317 d(nullptr, new TSyncMonitor58317(nullptr, {0, 2000}));
    canal58317::AjustaLancador({});
    d.AjustaOperacao(TSyncMonitor58317::ModoLeitura, 0, 0, false, 0);
    d.show();
    // Closing earlier could end the dialog before the exchange had begun, and the message expected
    // below would then prove little.
    QTRY_VERIFY(falso.Numeros().contains(1531));
    QVERIFY(d.close()); // the close box ends the exchange
    // Message 1554 must be the last one the fake receives. It is awaited because it may arrive
    // only after close() has returned.
    QTRY_COMPARE(falso.Numeros().last(), 1554);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.PegaOperacaoConcluida());
}

// Both arrays follow the order RIVO-04/05, ZozaDO-05, 58317, KD5093. The expected left edges
// average 320 in each row: (195 + 445) / 2, (95 + 245 + 395 + 545) / 4, and 320 alone. Four
// buttons stand 150 apart and two stand 250 apart, whichever two they are.
void TstJanelasGravador::posicoesDoSeletor_data()
{
    QTest::addColumn<TVisiveis>("visiveis");
    QTest::addColumn<TPosicoes>("esperadas"); // -1: hidden
    QTest::newRow("RIVO-04/05 e KD5093") << TVisiveis{true, false, false, true} << TPosicoes{195, -1, -1, 445};
    QTest::newRow("os quatro") << TVisiveis{true, true, true, true} << TPosicoes{95, 245, 395, 545};
    QTest::newRow("ZozaDO-05 e 58317") << TVisiveis{false, true, true, false} << TPosicoes{-1, 195, 445, -1};
    QTest::newRow("só um") << TVisiveis{false, false, true, false} << TPosicoes{-1, -1, 320, -1};
}

void TstJanelasGravador::posicoesDoSeletor()
{
    QFETCH(TVisiveis, visiveis);
    QFETCH(TPosicoes, esperadas);
    TpFrmSelecaoGravador s;
    // The order must match the columns of posicoesDoSeletor_data, because one index serves the
    // buttons, the visibilities and the positions.
    QToolButton* botoes[4] = {s.pBotaoMAPA, s.pBotaoBlueBP05, s.pBotao58317, s.pBotaoKD5093};
    for (int i = 0; i < 4; ++i)
        botoes[i]->setVisible(visiveis[size_t(i)]);
    s.show();
    QCOMPARE(s.windowTitle(), QStringLiteral("Selecione o Gravador"));
    QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
    for (int i = 0; i < 4; ++i) {
        // Checked after show(), since a child reports itself visible only when its window is.
        // Hidden buttons have no position to compare.
        QCOMPARE(botoes[i]->isVisible(), visiveis[size_t(i)]);
        if (visiveis[size_t(i)])
            QCOMPARE(botoes[i]->x(), esperadas[size_t(i)]);
    }
    // None visible: nothing moves.
    const TPosicoes antes{1, 2, 3, 4};
    QCOMPARE(PosicoesBotoesGravador(750, 111, TVisiveis{}, antes), antes);
}

// The first column holds object names, which escolhaDoSeletor looks up with findChild, so renaming
// a control breaks its row. The results are the values the chooser reports, not button positions:
// 0, 3, 1 and 4, with -1 for leaving without a choice.
void TstJanelasGravador::escolhaDoSeletor_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("resultado");
    QTest::newRow("RIVO-04/05") << "pBotaoMAPA" << 0;
    QTest::newRow("ZozaDO-05") << "pBotaoBlueBP05" << 3;
    QTest::newRow("58317") << "pBotao58317" << 1;
    QTest::newRow("KD5093") << "pBotaoKD5093" << 4;
    QTest::newRow("X") << "LabelX" << -1;
}

void TstJanelasGravador::escolhaDoSeletor()
{
    QFETCH(QString, controle);
    QFETCH(int, resultado);
    TpFrmSelecaoGravador s;
    QCOMPARE(pFrmSelecaoGravador, &s);
    // click() works on a button that is not yet on screen, so a choice of 0 can be planted before
    // the first showing. Without the reset in show(), the closing row would report 0 instead of
    // -1.
    s.pBotaoMAPA->click(); // a choice from an earlier showing...
    QCOMPARE(s.PegaGravadorSelecionado(), 0);
    s.show(); // ...is forgotten when shown again
    QCOMPARE(s.PegaGravadorSelecionado(), -1);
    QWidget* w = s.findChild<QWidget*>(controle);
    QVERIFY(w);
    // A mouse event is sent because w is a plain QWidget, which has no click(); it serves the
    // buttons and LabelX alike.
    QTest::mouseClick(w, Qt::LeftButton);
    QCOMPARE(s.PegaGravadorSelecionado(), resultado);
    QVERIFY(!s.isVisible());
    QCOMPARE(s.LabelX->toolTip(), QStringLiteral("Fechar"));
    QCOMPARE(s.pLabelMensagem->text(), QStringLiteral("Selecione o modelo do gravador que será conectado."));
}

void TstJanelasGravador::listaDePortas()
{
    QList<TPortaSistema> presentes = {{QStringLiteral("/dev/ttyS2"), TPortaSistema::Serial},
                                      {QStringLiteral("/dev/ttyUSB0"), TPortaSistema::Serial},
                                      {QStringLiteral("/dev/lp0"), TPortaSistema::Paralela},
                                      {QStringLiteral("/dev/ttyS10"), TPortaSistema::Serial},
                                      {QStringLiteral("/dev/rfcomm0"), TPortaSistema::Serial}};
    // The lambda refers to presentes itself, so a port appended later in the test is found the
    // next time the source is read.
    AjustaFontePortas([&] { return presentes; });
    TComboBoxPortas c;
    QVERIFY(Itens(c).isEmpty()); // empty until a property is set
    QCOMPARE(c.PegaTipoPesquisa(), tpAPI);
    QVERIFY(!c.isEditable());
    c.DeterminaPortas(tpSeriais);
    // Text order puts ttyS10 before ttyS2, because the character 1 sorts before 2.
    const QStringList seriais{"/dev/rfcomm0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyUSB0"}; // sorted as text
    QCOMPARE(Itens(c), seriais);
    c.DeterminaPortas(tpParalelas);
    QCOMPARE(Itens(c), QStringList({"/dev/lp0"}));
    c.DeterminaPortas(tpSeriaisParalelas);
    // Four serial ports and one parallel port make five.
    QCOMPARE(Itens(c).size(), 5);
    c.DeterminaPortas(tpNenhuma);
    QVERIFY(Itens(c).isEmpty());
    // The serial-port map lists the serial ports whatever the kind...
    c.AlteraTipoLocalizacao(tpRegistro);
    QCOMPARE(Itens(c), seriais);
    // ...and back to the system's list the kind set applies again.
    c.DeterminaPortas(tpParalelas);
    // The new kind is remembered but changes nothing while the serial-port map is the source; it
    // takes effect at the switch back to tpAPI.
    QCOMPARE(Itens(c), seriais);
    // The port is added before the switch, so finding it in the list proves that the switch reads
    // the source again rather than reusing an earlier result.
    presentes.append({QStringLiteral("/dev/parport0"), TPortaSistema::Paralela});
    c.AlteraTipoLocalizacao(tpAPI);
    QCOMPARE(Itens(c), QStringList({"/dev/lp0", "/dev/parport0"}));
    // The machine's own list answers without devices too.
    AjustaFontePortas({});
    // With the source cleared, PortasDoSistema asks the machine. The loop accepts an empty answer
    // and checks only the form of the names it gets.
    for (const TPortaSistema& p : PortasDoSistema())
        QVERIFY(p.nome.startsWith(QStringLiteral("/dev/")));
}

void TstJanelasGravador::registros()
{
    RegistraJanelasGravador();
    QVERIFY(DialogoGravadorRegistrado(GravadorRIVO04));
    QVERIFY(DialogoGravadorRegistrado(GravadorZozaDO05));
    QVERIFY(DialogoGravadorRegistrado(Gravador58317));
    QVERIFY(DialogoGravadorRegistrado(GravadorMRPA));
    QVERIFY(DialogoGravadorRegistrado(GravadorKD5093));
    QVERIFY(!DialogoGravadorRegistrado(7));
    TOperacaoGravador op;
    op.tipoGravador = 7;
    // An unregistered kind gives false, the same answer as a dialog that was cancelled, so callers
    // cannot tell the two apart by the result.
    QVERIFY(!ExecutaDialogoGravador(op));
    // Programming a KD5093 without its exam record or its two periods opens nothing.
    op.tipoGravador = GravadorKD5093;
    op.modo = TOperacaoGravador::Programar;
    // Only the kind and the mode were changed on op, so the exam record and the periods are still
    // unset, and false must come back without a dialog waiting for the user.
    QVERIFY(!ExecutaDialogoGravador(op));
}

// The kinds go through ExecutaDialogoGravador and -1 goes through SelecionaGravador, which lets
// one test hold every window to the same placement rule.
void TstJanelasGravador::sobreAJanelaPrincipal_data()
{
    QTest::addColumn<int>("tipo"); // -1: the model chooser
    QTest::newRow("RIVO-04/05") << int(GravadorRIVO04);
    QTest::newRow("gravador domiciliar") << int(GravadorMRPA);
    QTest::newRow("KD5093") << int(GravadorKD5093);
    QTest::newRow("escolha do modelo") << -1;
}

void TstJanelasGravador::sobreAJanelaPrincipal()
{
    QFETCH(int, tipo);
    TAmbienteGravador amb;
    QWidget principal;
    // Inside the offscreen screen (800 x 600), which a dialog never passes.
    principal.setGeometry(10, 5, 780, 590);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    // The owner is set before any dialog is opened, so that each one can take it as parent and
    // centre on it.
    AjustaJanelaPrincipalDona(&principal);
    RegistraJanelasGravador();

    QWidget* pai = nullptr;
    QPoint centro;
    QTimer vigia;
    vigia.setInterval(20);
    // The dialogs run modally and block the test, so the timer inspects them from within.
    // activeModalWidget() finds any of them without knowing its class.
    connect(&vigia, &QTimer::timeout, this, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        vigia.stop();
        // Parent and centre are read while the dialog is alive. Afterwards pai is only compared as
        // an address.
        pai = d->parentWidget();
        centro = d->geometry().center();
        // done() ends the dialog without going through its close handler, which in some of these
        // windows refuses to close.
        d->done(QDialog::Rejected);
    });
    vigia.start();
    QObject limite; // a dialog never met ends here, not in a later test
    // If the watcher never matches, this ends the modal loop and pai stays null, so the parent
    // check fails instead of the run hanging.
    QTimer::singleShot(10000, &limite, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->done(QDialog::Rejected);
    });
    if (tipo < 0) {
        // All four models are offered, and a rejected chooser reports -1.
        QCOMPARE(SelecionaGravador({true, true, true, true}), -1);
    } else {
        TOperacaoGravador op;
        op.tipoGravador = tipo;
        op.destino = &amb.destino;
        QVERIFY(!ExecutaDialogoGravador(op));
    }
    // Cleared ahead of the comparisons, which leave the test as soon as one fails. The main window
    // is a local, and a pointer to it kept as owner would reach the next row after its
    // destruction.
    AjustaJanelaPrincipalDona(nullptr);
    QCOMPARE(pai, &principal);
    // The main window spans x 10 to 789 and y 5 to 594, so its centre is (399, 299) after integer
    // division. The margin of 2 allows for such rounding: a dialog centred at x 397 to 401 and y
    // 297 to 301 passes.
    const QPoint desvio = centro - principal.geometry().center();
    QVERIFY2(qAbs(desvio.x()) <= 2 && qAbs(desvio.y()) <= 2, qPrintable(QStringLiteral("%1,%2").arg(desvio.x()).arg(desvio.y())));
}

QTEST_MAIN(TstJanelasGravador)
#include "tst_janelasgravador.moc"
