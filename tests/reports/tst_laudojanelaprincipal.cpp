// The report-text page as the program puts it into the main window: the
// page in its panel, "Laudo" and "&Emitir Laudo" wired, and the page's
// bottom bar driving the window's screen states.
#include "programateste.h"

#include "reports/controladorlaudo.h"
#include "reports/ui/painellaudo.h"
#include "shell/estadotela.h"
#include "workflow/ui/paginacadastro.h"

#include <QAction>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

class TstLaudoJanelaPrincipal : public QObject {
    Q_OBJECT
private slots:
    void paginaLigadaAJanela();
};

void TstLaudoJanelaPrincipal::paginaLigadaAJanela()
{
    TProgramaTeste j;
    auto* p = j.Pagina<TPainelLaudo>("suiPanelLaudo");
    QVERIFY(p);
    QCOMPARE(p->Controlador(), pControladorLaudo);
    QCOMPARE(j.janela->Servicos.laudo, static_cast<TTelaLaudo*>(p));
    QCOMPARE(j.janela->Widget(QStringLiteral("pRichEditLaudo")), p->pRichEditLaudo);
    QVERIFY(j.janela->AcaoLigada(QStringLiteral("pBotaoLaudo")));
    QVERIFY(j.janela->AcaoLigada(QStringLiteral("pMenuItemLaudo")));

    // A new exam of a new patient: "Emitir Laudo" opens the page, its
    // "Cancelar" leaves it for the exam chosen.
    j.NovoPaciente(QStringLiteral("Lia Prado"), QStringLiteral("01/02/1960"));
    j.Cadastro()->pBotaoNovoExame->click();
    QVERIFY(!j.janela->suiPanelMedidas->isHidden());
    QVERIFY(j.Clica(ctl::pMenuItemLaudo));
    QCOMPARE(j.janela->EstadoTela(), int(EstadoLaudo));
    QVERIFY(!j.janela->suiPanelLaudo->isHidden());
    p->pBotaoCancelarLaudo->click();
    QCOMPARE(j.janela->EstadoTela(), int(EstadoExameEscolhido));
}

QTEST_MAIN(TstLaudoJanelaPrincipal)
#include "tst_laudojanelaprincipal.moc"
