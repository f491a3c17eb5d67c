// The report-text page as the program puts it into the main window: the
// registered page in its panel, "Laudo" and "&Emitir Laudo" wired, and the
// page's bottom bar driving the window's screen states.
#include "ambiente.h"
#include "app/paginalaudo.h"
#include "mensagensteste.h"
#include "reports/controladorlaudo.h"
#include "reports/ui/painellaudo.h"
#include "shell/estadotela.h"
#include "shell/ui/frmprincipal.h"
#include "store/datamodule.h"

#include <QAction>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

class TstLaudoJanelaPrincipal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegistraPaginaLaudo(); }
    void paginaLigadaAJanela();
};

void TstLaudoJanelaPrincipal::paginaLigadaAJanela()
{
    TAmbienteTeste amb;
    TMensagensTeste mensagens;
    TpDataModule dm;
    TpFrmPrincipal j;
    LigaPaginaLaudo(j);
    auto* p = qobject_cast<TPainelLaudo*>(j.Pagina(QStringLiteral("suiPanelLaudo")));
    QVERIFY(p);
    QCOMPARE(p->Controlador(), pControladorLaudo);
    QCOMPARE(j.Servicos.laudo, static_cast<TTelaLaudo*>(p));
    QCOMPARE(j.Widget(QStringLiteral("pRichEditLaudo")), p->pRichEditLaudo);
    // Out of the not-built mask.
    QVERIFY(j.AcaoLigada(QStringLiteral("pBotaoLaudo")));
    QVERIFY(j.AcaoLigada(QStringLiteral("pMenuItemLaudo")));

    j.Acao(QStringLiteral("pMenuItemLaudo"))->setEnabled(true);
    j.Acao(QStringLiteral("pMenuItemLaudo"))->trigger();
    QCOMPARE(j.EstadoTela(), int(EstadoLaudo));
    p->pBotaoCancelarLaudo->click();
    QCOMPARE(j.EstadoTela(), int(EstadoExameEscolhido));
}

QTEST_MAIN(TstLaudoJanelaPrincipal)
#include "tst_laudojanelaprincipal.moc"
