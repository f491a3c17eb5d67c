// The exam panel's bottom bar in the real main window: under the pages and
// laid out on the eighths of its width, "Voltar"/"Próximo" (buttons and
// Alt+arrows) over hidden pages with a beep each, a hidden page never left
// on screen, and F8 pressing the report editor's "Ok_F8" only in the editor.
#include "exameamostra.h"
#include "programateste.h"

#include "exam/examemrpa.h"
#include "reports/ui/painellaudo.h"
#include "shell/estadotela.h"
#include "store/configuracao.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/barraexame.h"

#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

class TstBarraExame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void barraSobAsPaginas();
    void voltarProximoPulamOcultas();
    void paginaOcultaNaoFica();
    void medidasFicamNaFrente();
    void f8SoNoEditor();

private:
    TBarraExame* Barra() const { return m_j->Pagina<TBarraExame>(paginas::BarraExame); }
    QTabWidget* Abas() const { return m_j->janela->suiPageControlAnalise; }
    // Only the tabs in 'visiveis' shown.
    void MostraSo(std::initializer_list<int> visiveis)
    {
        for (int i = 0; i < Abas()->count(); ++i)
            Abas()->setTabVisible(i, std::find(visiveis.begin(), visiveis.end(), i) != visiveis.end());
    }

    // Pages of suiPageControlAnalise.
    static constexpr int kGraficos = 1;
    static constexpr int kIARA = 3;
    static constexpr int kMedidas = 5;
    std::unique_ptr<TProgramaTeste> m_j;
    int m_bipes = 0;
};

void TstBarraExame::init()
{
    m_j = std::make_unique<TProgramaTeste>();
    m_bipes = 0;
    BipePaginaAnalise() = [this] { ++m_bipes; };
    m_j->janela->resize(1200, 900);
    m_j->NovoPaciente(QStringLiteral("Rita Lopes"), QStringLiteral("02/02/1970"));
    m_j->Cadastro()->pBotaoNovoExame->click();
    QVERIFY(m_j->janela->Widget(QStringLiteral("suiPanelMedidas"))->isVisible());
}

void TstBarraExame::cleanup()
{
    m_j.reset();
    BipePaginaAnalise() = [] { QApplication::beep(); };
}

void TstBarraExame::barraSobAsPaginas()
{
    TBarraExame* b = Barra();
    QVERIFY(b);
    QVERIFY(b->isVisible());
    QVERIFY(m_j->janela->Widget(QStringLiteral("suiPanelMedidas"))->isAncestorOf(b));
    QVERIFY(b->mapTo(m_j->janela, QPoint()).y() >= Abas()->mapTo(m_j->janela, QPoint(0, Abas()->height())).y());
    QCOMPARE(b->pBotaoVoltar->text(), QStringLiteral("Voltar"));
    QCOMPARE(b->pBotaoOkExame->text(), QStringLiteral("Ok"));
    QCOMPARE(b->pBotaoCancelarExame->text(), QStringLiteral("Cancelar"));
    QCOMPARE(b->pBotaoProximo->text(), QStringLiteral("Próximo"));
    for (const char* nome : {"pBotaoVoltar", "pBotaoProximo", "pBotaoOkExame", "pBotaoCancelarExame"})
        QVERIFY2(m_j->janela->AcaoLigada(QLatin1String(nome)), nome);
    // At the window's width each button is centred on its eighth.
    const int w = b->width();
    int k = 1;
    for (QPushButton* botao : {b->pBotaoVoltar, b->pBotaoOkExame, b->pBotaoCancelarExame, b->pBotaoProximo}) {
        QVERIFY(qAbs(botao->x() + botao->width() / 2 - k * w / 8) <= 1);
        k += 2;
    }
    b->resize(800, b->height());
    QCOMPARE(b->pBotaoVoltar->x(), 60);
    QCOMPARE(b->pBotaoOkExame->x(), 260);
    QCOMPARE(b->pBotaoCancelarExame->x(), 455);
    QCOMPARE(b->pBotaoProximo->x(), 655);
}

void TstBarraExame::voltarProximoPulamOcultas()
{
    // Pages the moves themselves leave alone ("Medidas" refills its grid
    // and sets which tabs show).
    MostraSo({0, 3, 4, 6, 8});
    Abas()->setCurrentIndex(3);
    Barra()->pBotaoProximo->click();
    QCOMPARE(Abas()->currentIndex(), 4);
    QTest::keyClick(m_j->janela, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(Abas()->currentIndex(), 6);
    Barra()->pBotaoProximo->click();
    QCOMPARE(Abas()->currentIndex(), 8);
    Barra()->pBotaoProximo->click(); // the last: stays
    QCOMPARE(Abas()->currentIndex(), 8);
    Barra()->pBotaoVoltar->click();
    QCOMPARE(Abas()->currentIndex(), 6);
    QTest::keyClick(m_j->janela, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(Abas()->currentIndex(), 4);
    Abas()->setCurrentIndex(0);
    Barra()->pBotaoVoltar->click(); // the first: stays
    QCOMPARE(Abas()->currentIndex(), 0);
    QCOMPARE(m_bipes, 7);
    // Alt with another key held is no page move.
    QTest::keyClick(m_j->janela, Qt::Key_Right, Qt::AltModifier | Qt::ControlModifier);
    QCOMPARE(Abas()->currentIndex(), 0);
    QCOMPARE(m_bipes, 7);
}

void TstBarraExame::paginaOcultaNaoFica()
{
    MostraSo({0, 5, 6});
    auto* graficos = Abas()->findChild<QTabWidget*>(QStringLiteral("pPageControlGraficos"));
    QVERIFY(graficos);
    graficos->setCurrentIndex(2);
    // Asked for the hidden charts page (a recorder read, a state change):
    // the first page instead, with "Tendências" chosen for next time.
    Abas()->setCurrentIndex(kGraficos);
    QCOMPARE(Abas()->currentIndex(), 0);
    QCOMPARE(graficos->currentIndex(), 0);
    Abas()->setCurrentIndex(kMedidas);
    QCOMPARE(Abas()->currentIndex(), kMedidas);
}

void TstBarraExame::medidasFicamNaFrente()
{
    // Readings enough for IARA; each chart group in its own sheet.
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    QVERIFY(exame);
    for (int i = 0; i < 8; ++i)
        amostra::Leitura(*exame, exame->PegaDataExame() + (i + 1) / 48.0, 120 + 3 * i, 78 + i);
    amostra::Recalcula(*exame);
    pSolvira->PegaConfiguracao()->AjustaMostrarGraficosThumb(false);
    pControladorExame->IARAPermitido = true;
    pControladorExame->MostraExame();
    QVERIFY(Abas()->isTabVisible(kMedidas));
    QVERIFY(Abas()->isTabVisible(kIARA));
    // The grid refilled on the way in asks for the IARA group too: the
    // measurements stay in front.
    Abas()->setCurrentIndex(kMedidas);
    QCOMPARE(Abas()->currentIndex(), kMedidas);
}

void TstBarraExame::f8SoNoEditor()
{
    pSolvira->PegaConfiguracao()->AjustaMostrarGraficosThumb(true);
    TpFrmPrincipal& w = *m_j->janela;
    auto* laudo = qobject_cast<TPainelLaudo*>(w.Pagina(QStringLiteral("suiPanelLaudo")));
    QVERIFY(laudo);
    QCOMPARE(w.Widget(QStringLiteral("pBotaoOkLaudo")), laudo->pBotaoOkLaudo);
    w.AjustaEstadoTela(EstadoAnalise);
    QSignalSpy ok(laudo->pBotaoOkLaudo, &QPushButton::clicked);
    // Outside the editor F8 presses nothing.
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(ok.count(), 0);
    QCOMPARE(w.EstadoTela(), int(EstadoAnalise));
    // F9 opens the editor, F8 there is its "Ok_F8": back to the analysis.
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(w.EstadoTela(), int(EstadoLaudo));
    laudo->pRichEditLaudo->setPlainText(QStringLiteral("Exame normal."));
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(ok.count(), 1);
    QCOMPARE(w.EstadoTela(), int(EstadoAnalise));
    // Without thumbnails the chart keys, F8 among them, do nothing.
    pSolvira->PegaConfiguracao()->AjustaMostrarGraficosThumb(false);
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(w.EstadoTela(), int(EstadoLaudo));
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(ok.count(), 1);
    QCOMPARE(w.EstadoTela(), int(EstadoLaudo));
}

QTEST_MAIN(TstBarraExame)
#include "tst_barraexame.moc"
