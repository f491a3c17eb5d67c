/*
 * Builds each small window on the stack, checks its texts and sizes, and closes it through its own
 * controls to see what it answers. Slots ending in _data fill a table, and Qt Test runs the slot
 * of the same name once per row. The message box tests work in reverse order: MostraCaixaMensagem
 * blocks until the box is answered, so the answer is queued on a timer beforehand and runs inside
 * the box's own event loop.
 */
#include "shell/ui/apresentadormensagem.h"
#include "shell/ui/customversao.h"
#include "shell/ui/frminformacaoexame.h"
#include "shell/ui/frmsobre.h"
#include "shell/ui/frmsplash.h"
#include "shell/ui/popups.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class TstJanelasPequenas : public QObject {
    Q_OBJECT
private slots:
    void popupGraficoFechaComClique();
    void celulaDestacada_data();
    void celulaDestacada();
    void popupResumo();
    void informacaoExame_data();
    void informacaoExame();
    void sobreESplash();
    void enterNoBotaoPadrao_data();
    void enterNoBotaoPadrao();
    void caixaDeMensagemEmPortugues_data();
    void caixaDeMensagemEmPortugues();
};

void TstJanelasPequenas::popupGraficoFechaComClique()
{
    TpFrmPopupGraficoMedidas p;
    // Constructing the popup must also publish it through the global pointer, which has to hold
    // this very instance.
    QCOMPARE(pFrmPopupGraficoMedidas, &p);
    QCOMPARE(p.size(), QSize(134, 109));
    // Opacity is a fraction in Qt, so 220 out of 255 is about 0.863; QCOMPARE compares doubles
    // with a tolerance.
    QCOMPARE(p.windowOpacity(), 220.0 / 255.0);
    p.pLabelPAS->setText(QStringLiteral("PAS: 120"));
    p.show();
    QVERIFY(p.isVisible());
    // The click lands on the cover label, over the reading's labels too.
    QCOMPARE(p.close->geometry(), p.rect());
    QTest::mouseClick(p.close, Qt::LeftButton, {}, p.pLabelPAS->geometry().center());
    QVERIFY(!p.isVisible());
}

// Row 0 is the title row and stays plain even in column 2, which is highlighted in row 1. Columns
// 0 and 3 show that being below the title is not enough.
void TstJanelasPequenas::celulaDestacada_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<bool>("destacada");
    QTest::newRow("titulo") << 0 << 2 << false;
    QTest::newRow("coluna 2") << 1 << 2 << true;
    QTest::newRow("coluna 5") << 3 << 5 << true;
    QTest::newRow("coluna 11") << 2 << 11 << true;
    QTest::newRow("coluna 3") << 1 << 3 << false;
    QTest::newRow("coluna 0") << 1 << 0 << false;
}

void TstJanelasPequenas::celulaDestacada()
{
    QFETCH(int, linha);
    QFETCH(int, coluna);
    QFETCH(bool, destacada);
    QCOMPARE(CelulaResumoDestacada(linha, coluna), destacada);
}

void TstJanelasPequenas::popupResumo()
{
    TpFrmPopupResumo r;
    QCOMPARE(pFrmPopupResumo, &r);
    QCOMPARE(r.windowTitle(), QStringLiteral("Resumo do exame"));
    QCOMPARE(r.pGridEstatisticasResumo->columnCount(), 14);
    QCOMPARE(r.pGridEstatisticasResumo->rowCount(), 4);
    QCOMPARE(r.pGridTituloEstatisticas->columnCount(), 6);
    QCOMPARE(r.pGridDescensoAcenso->columnCount(), 5);
    QCOMPARE(r.pGridDescensoAcenso->rowCount(), 3);
    QCOMPARE(r.pGridCargaPressorica->columnCount(), 3);
    // The cast gives null if the grid still has Qt's stock delegate, so this checks that the
    // custom one was installed.
    QVERIFY(dynamic_cast<TDelegadoResumo*>(r.pGridEstatisticasResumo->itemDelegate()));
}

void TstJanelasPequenas::informacaoExame_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("confirmado");
    QTest::newRow("Continuar") << "continuar" << true;
    QTest::newRow("Cancelar") << "cancelar" << false;
    QTest::newRow("fechado pela barra de titulo") << "fechar" << false;
}

// The dialog is opened with show(), which returns at once, so the clicks can follow directly
// without a timer. Closing by the title bar must count as a refusal, the same as Cancelar.
void TstJanelasPequenas::informacaoExame()
{
    QFETCH(QString, acao);
    QFETCH(bool, confirmado);
    TpFrmInformacaoExame d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Pressoria - Resumo Exame"));
    QCOMPARE(d.pLabelTitulo->text(), QStringLiteral("Resumo do Exame"));
    QCOMPARE(d.pBotaoOk->text(), QStringLiteral("Continuar"));
    QCOMPARE(d.pBotaoCancelar->text(), QStringLiteral("Cancelar"));
    d.show();
    if (acao == QLatin1String("continuar"))
        d.pBotaoOk->click();
    else if (acao == QLatin1String("cancelar"))
        d.pBotaoCancelar->click();
    else
        d.close();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.Confirmado(), confirmado);
}

void TstJanelasPequenas::sobreESplash()
{
    TpFrmSobre sobre;
    QCOMPARE(sobre.windowTitle(), QStringLiteral("Sobre o Pressoria"));
    QCOMPARE(sobre.LabelVersao->text(), QStringLiteral(PRESSORIA_VERSAO));
    // Alignment is a set of flags that may also hold a vertical part, so the bit is tested instead
    // of comparing the whole value.
    QVERIFY(sobre.LabelVersao->alignment() & Qt::AlignRight);
    sobre.show();
    sobre.Button1->click();
    QVERIFY(!sobre.isVisible());

    TpFrmSplash splash;
    QCOMPARE(splash.size(), QSize(600, 300));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash.LabelVersao->text(), QStringLiteral(PRESSORIA_VERSAO));
}

void TstJanelasPequenas::enterNoBotaoPadrao_data()
{
    QTest::addColumn<int>("botoes");
    QTest::addColumn<int>("padrao");
    QTest::addColumn<int>("resposta");
    QTest::newRow("Sim/Não, Não preselecionado") << int(BotaoSim | BotaoNao) << int(BotaoNao) << int(BotaoNao);
    // A default of 0 leaves the choice to the box, which must then take Sim, the opposite of the
    // row above with the same buttons.
    QTest::newRow("Sim/Não, escolha da caixa") << int(BotaoSim | BotaoNao) << 0 << int(BotaoSim);
    QTest::newRow("Sim/Não/Cancelar, Cancelar") << int(BotaoSim | BotaoNao | BotaoCancelar) << int(BotaoCancelar)
                                                << int(BotaoCancelar);
}

void TstJanelasPequenas::enterNoBotaoPadrao()
{
    QFETCH(int, botoes);
    QFETCH(int, padrao);
    QFETCH(int, resposta);
    // Queued before the call below because that call does not return while the box is open. The
    // zero delay makes it fire as soon as the box's event loop runs.
    QTimer::singleShot(0, [] {
        QWidget* caixa = QApplication::activeModalWidget();
        QVERIFY(caixa);
        // The key goes to the box itself and not to a button, so the answer shows which button is
        // the default.
        QTest::keyClick(caixa, Qt::Key_Return);
    });
    QCOMPARE(MostraCaixaMensagem(QStringLiteral("Pergunta?"), QStringLiteral("Atenção!"), TIconeMensagem::Nenhum,
                                 botoes, padrao),
             resposta);
}

// The last entry of textos is the button that gets clicked, so resposta must be the code of that
// last text. The "&" marks the shortcut letter and is part of what text() returns.
void TstJanelasPequenas::caixaDeMensagemEmPortugues_data()
{
    QTest::addColumn<int>("botoes");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<int>("resposta");
    QTest::newRow("Sim/Não") << int(BotaoSim | BotaoNao) << QStringList{"&Sim", "&Não"} << int(BotaoNao);
    QTest::newRow("Sim/Não/Cancelar") << int(BotaoSim | BotaoNao | BotaoCancelar)
                                      << QStringList{"&Sim", "&Não", "&Cancelar"} << int(BotaoCancelar);
    QTest::newRow("OK") << int(BotaoOk) << QStringList{"OK"} << int(BotaoOk);
}

void TstJanelasPequenas::caixaDeMensagemEmPortugues()
{
    // Machines without Qt's Portuguese translations still show Portuguese buttons.
    QFETCH(int, botoes);
    QFETCH(QStringList, textos);
    QFETCH(int, resposta);
    QStringList vistos;
    // Capturing by reference works because the locals outlive the blocking call that runs this
    // lambda.
    QTimer::singleShot(0, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(caixa);
        QAbstractButton* escolhido = nullptr;
        for (QAbstractButton* b : caixa->buttons()) {
            vistos << b->text();
            if (b->text() == textos.last())
                escolhido = b;
        }
        QVERIFY(escolhido);
        escolhido->click();
    });
    QCOMPARE(MostraCaixaMensagem(QStringLiteral("Pergunta?"), QStringLiteral("Pressoria"), TIconeMensagem::Pergunta,
                                 botoes),
             resposta);
    // The order of the buttons is left out of the comparison. Sorting has to wait until the box is
    // answered: sorted earlier, the three-button row would end in "&Sim" and the wrong button
    // would be clicked.
    vistos.sort();
    textos.sort();
    QCOMPARE(vistos, textos);
}

QTEST_MAIN(TstJanelasPequenas)
#include "tst_janelaspequenas.moc"
