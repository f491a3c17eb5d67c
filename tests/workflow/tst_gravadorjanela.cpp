// The recorder windows in the assembled program: "Importar Medidas" opens
// the model chooser and then the chosen model's dialog, each tied to the
// main window and centred on it; the settings dialog lists the recorders'
// ports with the port drop-down.
#include "programateste.h"

#include "recorders/ui/comboboxportas.h"
#include "recorders/ui/frmselecaogravador.h"
#include "settings/ui/frmambiente.h"

#include <QDialog>
#include <QToolButton>
#include <QtTest>

class TstGravadorJanela : public QObject {
    Q_OBJECT
private slots:
    void dialogosSobreAJanela();
    void listasDePortas();
};

void TstGravadorJanela::dialogosSobreAJanela()
{
    TProgramaTeste p;
    // Inside the offscreen screen (800 x 600), which a dialog never passes.
    p.janela->showNormal();
    p.janela->setGeometry(10, 5, 780, 590);
    struct TVisto {
        QString classe;
        QWidget* pai = nullptr;
        QPoint desvio;
    };
    QList<TVisto> vistos;
    auto anota = [&](QWidget& w) {
        vistos.append({QString::fromLatin1(w.metaObject()->className()), w.parentWidget(),
                       w.geometry().center() - p.janela->geometry().center()});
    };
    p.modais.Espera([&](QWidget& w) {
        anota(w);
        QTest::mouseClick(static_cast<TpFrmSelecaoGravador&>(w).pBotaoMAPA, Qt::LeftButton);
    });
    p.modais.Espera([&](QWidget& w) {
        anota(w);
        static_cast<QDialog&>(w).done(QDialog::Rejected);
    });
    QVERIFY(p.Clica("pBotaoImportarMedidas"));
    QTRY_VERIFY(p.modais.Concluido());
    QTRY_COMPARE(vistos.size(), 2);
    QCOMPARE(vistos[0].classe, QStringLiteral("TpFrmSelecaoGravador"));
    QCOMPARE(vistos[1].classe, QStringLiteral("TpFrmSyncMonitorMapa"));
    for (const TVisto& v : vistos) {
        QCOMPARE(v.pai, static_cast<QWidget*>(p.janela));
        QVERIFY2(qAbs(v.desvio.x()) <= 2 && qAbs(v.desvio.y()) <= 2,
                 qPrintable(QStringLiteral("%1: %2,%3").arg(v.classe).arg(v.desvio.x()).arg(v.desvio.y())));
    }
}

void TstGravadorJanela::listasDePortas()
{
    TProgramaTeste p;
    for (QComboBox* lista : p.Programa().Ambiente().pComboBoxPorta) {
        auto* portas = qobject_cast<TComboBoxPortas*>(lista);
        QVERIFY(portas);
        QCOMPARE(portas->PegaTipoPortas(), tpSeriais);
        QCOMPARE(portas->PegaTipoPesquisa(), tpRegistro);
    }
}

QTEST_MAIN(TstGravadorJanela)
#include "tst_gravadorjanela.moc"
