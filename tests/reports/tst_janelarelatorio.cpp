// "Configuração do Relatório" driven as the user would: the layout of each
// kind on the real widgets, "Relatório Padrão", F12 with a wrong pair, and
// a missing template shown in a box.
#include "ambienterelatorio.h"
#include "platform/report/modelosrelatorio.h"
#include "reports/ui/frmconfiguracoesrelatorio.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

// Checks the settings dialog through its real widgets, with a fresh TAmbienteRelatorio in each
// test. The order is the same throughout: open an exam, construct the dialog, call
// AjustaOpcoesRelatorio on the global controller, then MostraTela. The dialog has to exist before
// the controller call, because pOpcoesRelatorio points at the dialog's own options while it lives.
class TstJanelaRelatorio : public QObject {
    Q_OBJECT
private slots:
    void leiauteITB();
    void relatorioPadraoMantemLaudoDesabilitado();
    void f12ComParErradoNaoFazNada();
    void modeloAusenteNumaCaixa();
};

void TstJanelaRelatorio::leiauteITB()
{
    TAmbienteRelatorio amb;
    amb.AbreITB();
    TpFrmConfiguracoesRelatorio d;
    pControladorRelatorio->AjustaOpcoesRelatorio();
    d.MostraTela();
    QCOMPARE(d.windowTitle(), QStringLiteral("Configuração do Relatório"));
    QCOMPARE(d.height(), 306);
    QCOMPARE(d.pGroupBoxItensDoRelatorio->height(), 126);
    QCOMPARE(d.pGroupBoxDadosDoExame->title(), QString());
    QCOMPARE(d.pCheckBoxImprimeMedidas->text(), QStringLiteral("Medidas/Resultado"));
    QCOMPARE(d.pCheckBoxImprimeLaudo->pos(), QPoint(240, 34));
    QCOMPARE(d.pCheckBoxImprimeMedidas->pos(), QPoint(416, 34));
    QVERIFY(d.pCheckBoxImprimeDadosExame->isChecked() && d.pCheckBoxImprimeMedidas->isChecked());
    // isHidden() tells whether the widget itself was hidden, so these checks do not depend on the
    // dialog being on the screen.
    QVERIFY(d.pGroupBoxGraficos->isHidden());
    QVERIFY(d.pCheckBoxImprimeEstatisticasTotal->isHidden());
    QVERIFY(d.pBotaoUmaPagina->isHidden());
    // The dialog's model is the one the controller reads while it exists.
    QCOMPARE(pOpcoesRelatorio, &d.Opcoes());
}

void TstJanelaRelatorio::relatorioPadraoMantemLaudoDesabilitado()
{
    TAmbienteRelatorio amb;
    // With both options on in the configuration, the cleared and disabled report-text box below
    // cannot come from a stored false.
    amb.Config()->AjustaImprimeLaudoMAPA(true);
    amb.Config()->AjustaImprimeMedidasMAPA(true);
    amb.AbreMRPA(0, 6);
    TpFrmConfiguracoesRelatorio d;
    pControladorRelatorio->AjustaOpcoesRelatorio();
    d.MostraTela();
    QVERIFY(!d.pCheckBoxImprimeLaudo->isChecked() && !d.pCheckBoxImprimeLaudo->isEnabled());
    // Cleared first so that the default button has something to restore; otherwise the check after
    // the click would pass even if the click did nothing.
    d.pCheckBoxImprimeMedidas->setChecked(false);
    d.pBotaoRelatorioPadrao->click();
    QVERIFY(d.pCheckBoxImprimeMedidas->isChecked());
    QVERIFY(!d.pCheckBoxImprimeLaudo->isChecked() && !d.pCheckBoxImprimeLaudo->isEnabled());
}

void TstJanelaRelatorio::f12ComParErradoNaoFazNada()
{
    TAmbienteRelatorio amb;
    amb.AbreMRPA(0, 6);
    TAcessoDesignerMemoria acesso;
    acesso.Grava(QStringLiteral("Admin Relat"), QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$AAAAAAAAAAAAAAAAAAAAAA$"
                                                                "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
    pControladorRelatorio->AjustaAcessoDesigner(&acesso);
    bool aberto = false;
    int pedidos = 0;
    TJanelasRelatorio janelas;
    // Hands back the user name it is given with a fixed password and counts the requests. It
    // captures by reference, as does AbreDesigner, so both locals must outlive the controller's
    // use of them.
    janelas.PedeAcessoDesigner = [&](const QString& usuario) {
        ++pedidos;
        return std::optional<std::pair<QString, QString>>(std::pair{usuario, QStringLiteral("errada")});
    };
    janelas.AbreDesigner = [&](TRelatorio&, const QString&) { aberto = true; };
    pControladorRelatorio->AjustaJanelas(janelas);
    TpFrmConfiguracoesRelatorio d;
    pControladorRelatorio->AjustaOpcoesRelatorio();
    d.MostraTela();
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.pCheckBoxImprimeMedidas->setFocus();
    // The key goes to a focused check box, not to the dialog, so F12 has to work from a child
    // widget.
    QTest::keyClick(d.pCheckBoxImprimeMedidas, Qt::Key_F12);
    // One request proves that the key arrived; without this count the checks that follow would
    // also pass if F12 were ignored.
    QCOMPARE(pedidos, 1);
    QVERIFY(!aberto);
    QVERIFY(d.isVisible());
    QCOMPARE(amb.mensagens.Quantidade(), 0);
}

void TstJanelaRelatorio::modeloAusenteNumaCaixa()
{
    TAmbienteRelatorio amb;
    amb.AbreMRPA(0, 6);
    pControladorRelatorio->AjustaPastaModelos(amb.PastaModelos());
    TpFrmConfiguracoesRelatorio d;
    pControladorRelatorio->AjustaOpcoesRelatorio();
    d.MostraTela();
    d.pBtn_Visualizar->click();
    QCOMPARE(amb.mensagens.Quantidade(), 1);
    // The message has to name the template, and its full text is printed when the check fails.
    QVERIFY2(amb.mensagens.UltimoTexto().contains(modelos::kPrincipal), qPrintable(amb.mensagens.UltimoTexto()));
    // The dialog stays, as the build left it.
    QCOMPARE(d.result(), 0);
    QVERIFY(!d.pBtn_Visualizar->isEnabled());
}

QTEST_MAIN(TstJanelaRelatorio)
#include "tst_janelarelatorio.moc"
