// The bitmap button: the picture each state draws, the focus rectangle and
// its size rule, the grey picture in whole numbers, transparency on the key
// colour, clicks (none when the mouse is released outside), and the events
// a user of the button connects to, fired by mouse, keys and focus.
#include "shell/botaobitmap.h"
#include "shell/ui/botaobitmapvelantis.h"

#include <QKeySequence>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
using I = TImagemBotao;

// Gives a 50 x 20 picture of one colour. Its bottom-left pixel has the same colour as the rest, so
// the whole picture counts as key colour; cinzaAutomatico depends on this.
QPixmap Cor(const QColor& c)
{
    QPixmap p(50, 20);
    p.fill(c);
    return p;
}
} // namespace

// The table columns store their values as QVariant, so the list type has to be known to Qt's type
// system before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(QList<TImagemBotao>)

class TstBotaoBitmap : public QObject {
    Q_OBJECT
private slots:
    void tabelaDeEstados_data();
    void tabelaDeEstados();
    void tamanhoAutoFocus_data();
    void tamanhoAutoFocus();
    void retanguloDeFoco();
    void cinza();
    void transparencia();
    void soImagemNormal();
    void cinzaAutomatico();
    void clique();
    void eventos();
};

// Each row gives the five state flags, then the pictures the state may draw in order of
// preference, then whether the focus rectangle applies. The list ends in Normal in every row;
// soImagemNormal shows that it is drawn when the earlier ones were not given.
void TstBotaoBitmap::tabelaDeEstados_data()
{
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<bool>("focado");
    QTest::addColumn<bool>("sobre");
    QTest::addColumn<bool>("apertado");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QList<TImagemBotao>>("imagens");
    QTest::addColumn<bool>("foco");
    // Disabled wins over everything: focus, pointer and press are all true here, yet only two
    // pictures are candidates and no focus is drawn.
    QTest::newRow("desabilitado") << false << true << true << true << false << QList<I>{I::Desabilitado, I::Normal} << false;
    // A mouse press without the pointer over the button changes nothing, so apertado is true and
    // the answer is still Normal.
    QTest::newRow("fora") << true << false << false << true << false << QList<I>{I::Normal} << false;
    QTest::newRow("sobre") << true << false << true << false << false << QList<I>{I::Sobre, I::Normal} << false;
    QTest::newRow("sobre apertado") << true << false << true << true << false
                                    << QList<I>{I::Pressionado, I::Sobre, I::Normal} << false;
    // Enter held on a focused button goes from Pressionado straight to Normal: the Foco picture is
    // not tried in between, unlike the row without Enter.
    QTest::newRow("focado com Enter, fora") << true << true << false << false << true
                                            << QList<I>{I::Pressionado, I::Normal} << true;
    QTest::newRow("focado com Enter, sobre") << true << true << true << false << true
                                             << QList<I>{I::Pressionado, I::Sobre, I::Normal} << true;
    QTest::newRow("focado fora") << true << true << false << false << false << QList<I>{I::Foco, I::Normal} << true;
    QTest::newRow("focado sobre") << true << true << true << false << false
                                  << QList<I>{I::SobreFoco, I::Sobre, I::Normal} << true;
    // With the mouse the fallback passes through SobreFoco, while with Enter, two rows above the
    // plain focus one, it goes from Pressionado to Sobre. The two ways of pressing therefore have
    // separate lists.
    QTest::newRow("focado sobre apertado") << true << true << true << true << false
                                           << QList<I>{I::Pressionado, I::SobreFoco, I::Sobre, I::Normal} << true;
}

void TstBotaoBitmap::tabelaDeEstados()
{
    QFETCH(bool, habilitado);
    QFETCH(bool, focado);
    QFETCH(bool, sobre);
    QFETCH(bool, apertado);
    QFETCH(bool, enter);
    QFETCH(QList<TImagemBotao>, imagens);
    QFETCH(bool, foco);
    // The braces fill the state by position, so the five values must stay in the order of the
    // struct's fields; all are bool, and a swapped pair would still compile.
    const TDesenhoBotao d = DesenhoDoEstado({habilitado, focado, sobre, apertado, enter});
    QCOMPARE(d.imagens, imagens);
    QCOMPARE(d.foco, foco);
}

// A size that reaches half of the smaller side, in whole numbers, comes back as 1: 10 reaches 20 /
// 2, 9 does not and is kept, and 3 reaches 7 / 2 = 3. A negative size becomes 0.
void TstBotaoBitmap::tamanhoAutoFocus_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("altura");
    QTest::addColumn<int>("resultado");
    QTest::newRow("10 em 50 x 20") << 10 << 50 << 20 << 1;
    QTest::newRow("9 em 50 x 20") << 9 << 50 << 20 << 9;
    QTest::newRow("zero") << 0 << 50 << 20 << 0;
    QTest::newRow("negativo") << -4 << 50 << 20 << 0;
    QTest::newRow("largura pequena") << 3 << 7 << 20 << 1;
}

// The same row is checked twice, on the free function and through the button's setter and getter,
// so the two cannot drift apart.
void TstBotaoBitmap::tamanhoAutoFocus()
{
    QFETCH(int, n);
    QFETCH(int, largura);
    QFETCH(int, altura);
    QFETCH(int, resultado);
    QCOMPARE(AjustaTamanhoAutoFocus(n, largura, altura), resultado);
    TBotaoBitmapVELANTIS b;
    // The button takes the row's size before the setting, so the rule is applied to 7 x 20 in the
    // last row and not to the 50 x 20 a new button starts with.
    b.resize(largura, altura);
    b.SetTamanhoAutoFocus(n);
    QCOMPARE(b.GetTamanhoAutoFocus(), resultado);
}

void TstBotaoBitmap::retanguloDeFoco()
{
    TEstadoBotaoBitmap e;
    e.focado = true;
    // A QRect made from two points includes both corners, so (1, 1) to (49, 19) is 49 wide and 19
    // high.
    QCOMPARE(RetanguloAutoFocus(2, 50, 20, e, true), QRect(QPoint(1, 1), QPoint(49, 19)));
    // A size of zero, or false as the last argument, gives a null rectangle even though the button
    // has the focus.
    QVERIFY(RetanguloAutoFocus(0, 50, 20, e, true).isNull());
    QVERIFY(RetanguloAutoFocus(2, 50, 20, e, false).isNull());
    e.mouseApertado = true;
    QVERIFY(RetanguloAutoFocus(2, 50, 20, e, true).isNull());
    // The mouse flag is put back so that Enter alone has to suppress the rectangle in the last
    // check.
    e.mouseApertado = false;
    e.enterApertado = true;
    QVERIFY(RetanguloAutoFocus(2, 50, 20, e, true).isNull());
}

// The grey value is (3 * red + 6 * green + blue) / 10 with the remainder dropped. The weights add
// up to 10, so white stays 255.
void TstBotaoBitmap::cinza()
{
    QImage img(3, 2, QImage::Format_RGB32);
    const QRgb chave = qRgb(255, 0, 255);
    // Filling with the key first leaves (0, 1) and (2, 1) in that colour. Converted, it would be
    // (765 + 0 + 255) / 10 = 102, so a key pixel that was not spared would show.
    img.fill(chave);
    img.setPixel(0, 0, qRgb(10, 20, 30));   // (30 + 120 + 30) / 10 = 18
    img.setPixel(1, 0, qRgb(255, 255, 255)); // 255
    img.setPixel(2, 0, qRgb(1, 1, 2));       // (3 + 6 + 2) / 10 = 1
    // This pixel tells truncation from rounding: 29.7 has to give 29, not 30.
    img.setPixel(1, 1, qRgb(99, 0, 0));      // 297 / 10 = 29
    const QImage g = ConverteParaCinza(img);
    QCOMPARE(g.pixel(0, 0), qRgb(18, 18, 18));
    QCOMPARE(g.pixel(1, 0), qRgb(255, 255, 255));
    QCOMPARE(g.pixel(2, 0), qRgb(1, 1, 1));
    QCOMPARE(g.pixel(1, 1), qRgb(29, 29, 29));
    // The key colour (bottom-left pixel) stays.
    QCOMPARE(g.pixel(0, 1), chave);
    QCOMPARE(g.pixel(2, 1), chave);
}

// The key is read from the bottom-left pixel, (0, 1) in this 2 x 2 picture. Pixels equal to it get
// alpha 0, and the one red pixel must keep its colour and full opacity.
void TstBotaoBitmap::transparencia()
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(qRgb(0, 255, 0));
    img.setPixel(1, 0, qRgb(200, 10, 10));
    const QImage t = GeraTransparencia(img);
    QCOMPARE(qAlpha(t.pixel(0, 1)), 0);
    QCOMPARE(qAlpha(t.pixel(0, 0)), 0);
    QCOMPARE(t.pixel(1, 0), qRgb(200, 10, 10));
    // A grey disabled picture keeps the key pixels, which become transparent.
    TBotaoBitmapVELANTIS b;
    b.SetPictureUp(QPixmap::fromImage(img));
    b.SetAutomaticDisabled(true);
    b.SetTransparencia(true);
    // The pictures are prepared here from the settings made above, so this call stands between the
    // setters and Preparada.
    b.AtualizaPicture();
    const QImage d = b.Preparada(I::Desabilitado).toImage();
    QCOMPARE(qAlpha(d.pixel(0, 1)), 0);
    // The expected grey is (600 + 60 + 10) / 10 = 67. qGray uses other weights, but for a pixel
    // with three equal channels it returns that channel.
    QCOMPARE(qGray(d.pixel(1, 0)), (3 * 200 + 6 * 10 + 10) / 10);
}

// With only the normal picture given, the disabled and pressed states have to fall back to it. The
// first check fixes the size of a new button, before it has a picture.
void TstBotaoBitmap::soImagemNormal()
{
    TBotaoBitmapVELANTIS b;
    QCOMPARE(b.size(), QSize(50, 20));
    b.SetPictureUp(Cor(Qt::red));
    b.show();
    b.AtualizaPicture();
    QCOMPARE(b.ImagemExibida(), I::Normal);
    b.setEnabled(false);
    QCOMPARE(b.ImagemExibida(), I::Normal);
    b.setEnabled(true);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(b.ImagemExibida(), I::Normal);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
}

void TstBotaoBitmap::cinzaAutomatico()
{
    TBotaoBitmapVELANTIS b;
    b.SetPictureUp(Cor(QColor(100, 150, 200)));
    b.SetPictureDisabled(Cor(Qt::blue));
    b.setEnabled(false);
    b.AtualizaPicture();
    // Without the automatic grey the picture given for the disabled state is used as it is.
    QCOMPARE(b.Preparada(I::Desabilitado).toImage().pixel(0, 0), qRgb(0, 0, 255));
    // The grey picture replaces the given one.
    b.SetAutomaticDisabled(true);
    // Prepared again after the setting changed. The result is (100, 150, 200), so it was made from
    // the normal picture and not from the blue one; as grey it would have been (300 + 900 + 200) /
    // 10 = 140.
    b.AtualizaPicture();
    QCOMPARE(b.ImagemExibida(), I::Desabilitado);
    // The whole picture is the key colour here: it stays.
    QCOMPARE(b.Preparada(I::Desabilitado).toImage().pixel(0, 0), qRgb(100, 150, 200));
}

void TstBotaoBitmap::clique()
{
    QWidget pai;
    pai.resize(200, 100);
    // The parent owns the button and deletes it at the end of the test.
    auto* b = new TBotaoBitmapVELANTIS(&pai);
    b->SetPictureUp(Cor(Qt::red));
    b->SetPictureDown(Cor(Qt::green));
    pai.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pai));
    QSignalSpy cliques(b, &TBotaoBitmapVELANTIS::OnClick);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(b->Estado().mouseApertado && b->Estado().focado);
    // The point is in the button's own coordinates, and (120, 60) lies beyond its 50 x 20 area.
    // The release reaches the button all the same, which is what a captured mouse does.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(120, 60)); // outside
    QCOMPARE(cliques.size(), 0);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(cliques.size(), 1);
    // Enter: pressed while held, a click when let go.
    QTest::keyPress(b, Qt::Key_Return);
    QVERIFY(b->Estado().enterApertado);
    QCOMPARE(cliques.size(), 1);
    QTest::keyRelease(b, Qt::Key_Return);
    QCOMPARE(cliques.size(), 2);
    // Hidden: no click.
    b->hide();
    // Clicar is called directly, without any input event, so the visibility check has to be in
    // Clicar itself.
    b->Clicar();
    QCOMPARE(cliques.size(), 2);
}

// All the events write into one list of texts, so a single comparison checks which came, with what
// values and in what order.
void TstBotaoBitmap::eventos()
{
    QWidget pai;
    pai.resize(200, 100);
    auto* b = new TBotaoBitmapVELANTIS(&pai);
    b->SetPictureUp(Cor(Qt::red));
    auto* outro = new QPushButton(QStringLiteral("outro"), &pai);
    outro->move(100, 50);
    pai.show();
    // Focus changes are delivered only within the active window, so being exposed is not enough
    // here as it is in clique.
    QVERIFY(QTest::qWaitForWindowActive(&pai));
    outro->setFocus(); // the window gave the button the focus when shown
    QStringList vistos;
    auto mouse = [&vistos](const char* nome) {
        return [&vistos, nome](Qt::MouseButton botao, Qt::KeyboardModifiers m, QPoint p) {
            // The arg with three strings fills %1 to %3 at once; each later arg takes the lowest
            // number left, so x goes to %4 and y to %5.
            vistos << QStringLiteral("%1 %2 %3 %4,%5")
                          .arg(QLatin1String(nome), botao == Qt::LeftButton ? "esquerdo" : "outro",
                               m == Qt::ShiftModifier ? "Shift" : "-")
                          .arg(p.x())
                          .arg(p.y());
        };
    };
    auto tecla = [&vistos](const char* nome) {
        return [&vistos, nome](int k, Qt::KeyboardModifiers) {
            vistos << QStringLiteral("%1 %2").arg(QLatin1String(nome), QKeySequence(k).toString());
        };
    };
    connect(b, &TBotaoBitmapVELANTIS::OnMouseDown, this, mouse("MouseDown"));
    connect(b, &TBotaoBitmapVELANTIS::OnMouseUp, this, mouse("MouseUp"));
    connect(b, &TBotaoBitmapVELANTIS::OnKeyDown, this, tecla("KeyDown"));
    connect(b, &TBotaoBitmapVELANTIS::OnKeyUp, this, tecla("KeyUp"));
    connect(b, &TBotaoBitmapVELANTIS::OnKeyPress, this,
            [&vistos](QChar c) { vistos << QStringLiteral("KeyPress %1").arg(c.unicode()); });
    connect(b, &TBotaoBitmapVELANTIS::OnEnter, this, [&vistos] { vistos << QStringLiteral("Enter"); });
    connect(b, &TBotaoBitmapVELANTIS::OnExit, this, [&vistos] { vistos << QStringLiteral("Exit"); });
    connect(b, &TBotaoBitmapVELANTIS::OnClick, this, [&vistos] { vistos << QStringLiteral("Click"); });

    // A press takes the focus first; the click comes after the release.
    QTest::mousePress(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));
    QTest::mouseRelease(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 6));
    QCOMPARE(vistos, QStringList({"Enter", "MouseDown esquerdo Shift 10,5", "MouseUp esquerdo Shift 12,6", "Click"}));
    vistos.clear();
    // Keys: down, the character typed, up; Enter clicks when let go.
    QTest::keyClick(b, Qt::Key_A);
    QTest::keyClick(b, Qt::Key_Return);
    // The typed character comes as its code: 97 is a small a, as no Shift is held, and 13 is the
    // carriage return. Only Return ends in a click, and that after its KeyUp.
    QCOMPARE(vistos, QStringList({"KeyDown A", "KeyPress 97", "KeyUp A", "KeyDown Return", "KeyPress 13",
                                  "KeyUp Return", "Click"}));
    vistos.clear();
    outro->setFocus();
    QCOMPARE(vistos, QStringList({"Exit"}));
}

// Widgets need the QApplication that this macro creates. The moc include after it is required
// because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TstBotaoBitmap)
#include "tst_botaobitmap.moc"
