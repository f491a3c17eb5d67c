// The exam summary pop-up ("Resumo do exame") of the assembled window never
// covers the field being typed in: the mouse rests on the total means at
// the field's height, where the pop-up would open over it, and it opens
// beside the field, inside the screen, the keyboard left where it was (at
// 1024 in a smaller type, as no side has room for it whole). On a 1366 and
// a 1024 pixel wide screen (offscreen, two screens side by side).
#include "exameamostra.h"
#include "programateste.h"

#include "shell/ui/popups.h"
#include "workflow/controladorexame.h"
#include "workflow/estatisticaspagina.h"
#include "workflow/ui/gradetexto.h"

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QtTest>

class TstResumoAoLado : public QObject {
    Q_OBJECT
private slots:
    void longeDoCampoComFoco_data();
    void longeDoCampoComFoco();
};

void TstResumoAoLado::longeDoCampoComFoco_data()
{
    QTest::addColumn<int>("largura");
    QTest::newRow("1366") << 1366;
    QTest::newRow("1024") << 1024;
}

void TstResumoAoLado::longeDoCampoComFoco()
{
    QFETCH(int, largura);
    QScreen* tela = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().width() == largura)
            tela = s;
    QVERIFY2(tela, "sem a tela dessa largura");
    const QRect area = tela->availableGeometry();

    TProgramaTeste j;
    TpFrmPrincipal& w = *j.janela;
    w.setGeometry(area);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    j.NovoPaciente(QStringLiteral("Maria Souza"), QStringLiteral("14/03/1961"));
    j.Cadastro()->pBotaoNovoExame->click();
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    QVERIFY(exame);
    for (int i = 0; i < 12; ++i)
        amostra::Leitura(*exame, exame->PegaDataExame() + (i + 1) / 24.0, 120 + i, 75, 70, 1);
    exame->AjustaStatusExame(2);
    pControladorExame->AtualizaExame();
    QVERIFY(pFrmPopupResumo && pPopupResumoFluxo);
    QVERIFY(w.pGroupMediaTotal->isVisible());
    const QRect grupo(w.pGroupMediaTotal->mapToGlobal(QPoint(0, 0)), w.pGroupMediaTotal->size());

    // The editable field nearest to the right of the side group: where the
    // pop-up, beside the mouse, would open.
    QLineEdit* campo = nullptr;
    QRect retCampo;
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        const QRect r(e->mapToGlobal(QPoint(0, 0)), e->size());
        if (e->isVisible() && !e->isReadOnly() && e->isEnabled() && r.left() > grupo.right() &&
            (!campo || r.left() < retCampo.left())) {
            campo = e;
            retCampo = r;
        }
    }
    QVERIFY2(campo, "nenhum campo à direita do grupo");
    campo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(campo));
    QTest::keyClicks(campo, QStringLiteral("7"));

    // On the group, at the field's height (inside the group).
    const QPoint mouse(grupo.right() - 4,
                       std::clamp(retCampo.center().y(), grupo.top() + 4, grupo.bottom() - 4));
    const QRect aoLadoDoMouse(mouse + QPoint(24, -pFrmPopupResumo->height() / 2), pFrmPopupResumo->size());
    QVERIFY2(aoLadoDoMouse.intersects(retCampo), "o campo não fica onde o pop-up abriria");
    QCursor::setPos(mouse);
    pControladorExame->MostraResumoExame();
    QTRY_VERIFY(pFrmPopupResumo->isVisible());
    const QRect popup = pFrmPopupResumo->frameGeometry();
    QVERIFY2(!popup.intersects(retCampo), qPrintable(QStringLiteral("pop-up %1,%2 %3x%4 sobre o campo %5 %6,%7")
                                                         .arg(popup.x())
                                                         .arg(popup.y())
                                                         .arg(popup.width())
                                                         .arg(popup.height())
                                                         .arg(campo->objectName())
                                                         .arg(retCampo.x())
                                                         .arg(retCampo.y())));
    QVERIFY2(area.contains(popup), "o pop-up sai da tela");
    // In the desktop's type where the screen has room for it beside the
    // field; at 1024 no side has, and a smaller type (not below 70 %) makes
    // it fit, every grid still whole.
    const double escala = pFrmPopupResumo->font().pointSizeF() / QApplication::font().pointSizeF();
    if (largura == 1366)
        QCOMPARE(escala, 1.0);
    QVERIFY2(escala >= 0.69, qPrintable(QString::number(escala)));
    for (const QTableWidget* g : pFrmPopupResumo->findChildren<QTableWidget*>())
        QVERIFY2(!g->isVisible() || g->size() == TamanhoConteudoGrade(g), qPrintable(g->objectName()));
    // Typing goes on in the field.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(campo));
    const QString antes = campo->text();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
    QCOMPARE(campo->text().size(), antes.size() + 1);
    pFrmPopupResumo->hide();
}

int main(int argc, char** argv)
{
    // Two screens side by side, the widths the program is used at.
    QTemporaryFile telas;
    if (!telas.open())
        return 2;
    telas.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false, "screens": [
        {"name": "1366", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "1024", "x": 1366, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    telas.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + telas.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TstResumoAoLado t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_resumoaolado.moc"
