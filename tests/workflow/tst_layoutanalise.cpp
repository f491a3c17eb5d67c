// Layout numbers of the analysis pages, page buttons, the key table and
// the primary-hypertension question.
#include "mensagensteste.h"
#include "workflow/layoutanalise.h"

#include <QtTest>

// Checks the pure layout functions and the decision functions of the analysis pages against worked
// numbers, without opening a window. Sizes go in as plain integers and rectangles come back, so
// each expected value can be redone by hand. The key, page and question tests pass in a small
// state and compare the decision that comes back. The tests share no state and can run in any
// order. The declaration here lets the action enum be a column type of the key table, which
// QFETCH() reads back.
Q_DECLARE_METATYPE(TAcaoTecla::Tipo)

class TstLayoutAnalise : public QObject {
    Q_OBJECT
private slots:
    void barras();
    // Qt Test pairs slots by name: this one fills the table, and miniaturasInferiores() then runs
    // once for each row. Renaming one of the two without the other breaks the pair.
    void miniaturasInferiores_data();
    void miniaturasInferiores();
    void miniaturasSuperioresEPaginas();
    void rotulosDosQuadrantes();
    void mediaHorariaEmBloco();
    void paginaIARA();
    void voltarProximo_data();
    void voltarProximo();
    void trocaDeAba();
    void teclas_data();
    void teclas();
    void perguntaHipertensaoUmaVez();
    void movimentoEPopup();
};

void TstLayoutAnalise::barras()
{
    // The buttons are centred on 1/8, 3/8, 5/8 and 7/8 of the width. For 800 these are 100, 300,
    // 500 and 700; the first two buttons are 80 wide and give 60 and 260, the last two are 90 wide
    // and give 455 and 655.
    QCOMPARE(LeiauteBarraExame(800, 80, 90), (std::array<int, 4>{60, 260, 455, 655}));
    // 1024 wide: still centred on the eighths.
    QCOMPARE(LeiauteBarraExame(1024, 80, 90), (std::array<int, 4>{88, 344, 595, 851}));
    // Here the free space is shared equally: 900 less three buttons of 100 leaves 600, four gaps
    // of 150. The buttons then start at 150, 400 and 650.
    QCOMPARE(LeiauteBarraLaudo(900, 100), (std::array<int, 3>{150, 400, 650}));
    // The middle button is centred, (800 - 120) / 2 = 340. The outer two mirror each other: 40 is
    // free on the left, and 670 + 90 = 760 leaves 40 on the right.
    const TBarraPaciente p = LeiauteBarraPaciente(800, 120, 90);
    QCOMPARE(p.ok, 40);
    QCOMPARE(p.okNovoExame, 340);
    QCOMPARE(p.cancelar, 670);
    // One centred button: (801 - 75) / 2 = 363.
    QCOMPARE(LeiauteBarraCadastro(801, 75), 363);
}

void TstLayoutAnalise::miniaturasInferiores_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QList<int>>("esquerdas");
    QTest::addColumn<QList<int>>("larguras");
    // Nine thumbnails in groups that start at 3, 249, 504 and 750. Inside a group the next one
    // starts a pixel after the last ends: 3 + 81 + 1 = 85, then 85 + 81 + 1 = 167.
    QTest::newRow("MAPA") << 0 << QList<int>{3, 85, 167, 249, 334, 419, 504, 627, 750}
                          << QList<int>{81, 81, 81, 84, 84, 84, 122, 122, 248};
    // Kind 21 must give the same strip as kind 0, so the function has to treat both as MAPA.
    QTest::newRow("MAPA TC") << 21 << QList<int>{3, 85, 167, 249, 334, 419, 504, 627, 750}
                             << QList<int>{81, 81, 81, 84, 84, 84, 122, 122, 248};
    // Other kinds: unit 498, twice as wide.
    QTest::newRow("ITB") << 2 << QList<int>{3, 168, 333, 498, 666, 834, 1002, 1250, 1498}
                         << QList<int>{164, 164, 164, 167, 167, 167, 247, 247, 498};
}

void TstLayoutAnalise::miniaturasInferiores()
{
    QFETCH(int, tipo);
    QFETCH(QList<int>, esquerdas);
    QFETCH(QList<int>, larguras);
    const auto r = LeiauteMiniaturasInferiores(1000, 100, tipo);
    QList<int> e, l;
    for (const QRect& q : r) {
        e << q.left();
        l << q.width();
        // A margin of 3 above and below: 100 - 2 * 3 = 94.
        QCOMPARE(q.top(), 3);
        QCOMPARE(q.height(), 94);
    }
    QCOMPARE(e, esquerdas);
    QCOMPARE(l, larguras);
}

void TstLayoutAnalise::miniaturasSuperioresEPaginas()
{
    // Three across, one pixel apart: 3 + 373 + 1 = 377 and 377 + 373 + 1 = 751. The last takes
    // what remains, up to 751 + 248 = 999.
    const auto s = LeiauteMiniaturasSuperiores(1000, 120);
    QCOMPARE(s[0], QRect(3, 3, 373, 114));
    QCOMPARE(s[1], QRect(377, 3, 373, 114));
    QCOMPARE(s[2], QRect(751, 3, 248, 114));
    // Odd sizes on purpose, to fix the rounding: 607 / 5 = 121.4 gives 121, and 501 / 2 = 250.5
    // gives 250. Both are cut down, not rounded to the nearest.
    QCOMPARE(AlturaFaixaMiniaturas(607), 121);
    QCOMPARE(AlturaGrupoTendencia(501), 250);
    const auto c = LeiauteCargas(QSize(900, 400));
    // Thirds of 900 start at 0, 300 and 600; each is one pixel short of its third, 299, which
    // leaves a gap before the next.
    QCOMPARE(c[0], QRect(0, 0, 299, 400));
    QCOMPARE(c[1].left(), 300);
    QCOMPARE(c[2].left(), 600);
    QCOMPARE(LarguraHistogramaLateral(901), 300);
    QCOMPARE(GrupoGrafico(4).painel, QStringLiteral("pPanelGraficosCargasPressoricas"));
    // The same group has two homes, chosen by the flag: a sheet of its own, or the centre panel. A
    // number without a destination, such as 7, gives an empty name.
    QCOMPARE(DestinoGrupoGrafico(5, false), QStringLiteral("pTabShetMediaHoraria_Graficos"));
    QCOMPARE(DestinoGrupoGrafico(5, true), QStringLiteral("pPanelGraficosCentro"));
    QCOMPARE(DestinoGrupoGrafico(7, true), QString());
}

void TstLayoutAnalise::rotulosDosQuadrantes()
{
    const QRectF area(50, 20, 400, 300); // x0 50, x1 450, y0 20, y1 320
    const std::array<QSize, 4> t{QSize(100, 15), QSize(110, 15), QSize(90, 15), QSize(120, 15)};
    // Captions are indexed clockwise from the bottom left: normal, PAS high, both high, PAD high.
    // Each sits in its corner by its own size, so the right-hand ones start at 450 - 90 = 360 and
    // 450 - 120 = 330, and the lower ones at 320 - 15 = 305.
    const auto c = LeiauteRotulosCorrelacao(area, t);
    QCOMPARE(c[0].topLeft(), QPoint(50, 305));  // normal, bottom left
    QCOMPARE(c[1].topLeft(), QPoint(50, 20));   // PAS high, top left
    QCOMPARE(c[2].topLeft(), QPoint(360, 20));  // both high, top right
    QCOMPARE(c[3].topLeft(), QPoint(330, 305)); // PAD high, bottom right

    const std::array<QSize, 4> v{QSize(60, 13), QSize(61, 13), QSize(62, 13), QSize(63, 13)};
    const std::array<QSize, 4> p{QSize(40, 13), QSize(41, 13), QSize(42, 13), QSize(43, 13)};
    // Values follow the quadrant order, not the caption order: value 1 belongs to caption 3 and
    // value 2 to caption 1. Mixing up the two orders puts a number under the wrong caption.
    const TRotulosQuadrantes e = LeiauteRotulosEvolucao(area, t, v, p);
    // The captions move inward here: the lower one ends 40 above the area's bottom, 320 - 40 - 15
    // = 265, and the upper one starts 20 below its top, at 40.
    QCOMPARE(e.legendas[0].topLeft(), QPoint(50, 265));
    QCOMPARE(e.legendas[1].topLeft(), QPoint(50, 40));
    // Quadrant 1: above "PAS e PAD normais", previous 7 to the right.
    QCOMPARE(e.valores[0].topLeft(), QPoint(50, 265 - 13 - 5));
    QCOMPARE(e.anteriores[0].topLeft(), QPoint(50 + 60 + 7, 247));
    // Quadrant 2 (PAD high): previous right-aligned above its caption.
    QCOMPARE(e.anteriores[1].right(), e.legendas[3].right());
    QCOMPARE(e.anteriores[1].top(), e.legendas[3].top() - 13 - 5);
    QCOMPARE(e.valores[1].left(), e.anteriores[1].left() - 7 - 61);
    // Quadrant 3 (PAS high): below its caption.
    QCOMPARE(e.valores[2].topLeft(), QPoint(50, 40 + 15 + 5));
    QCOMPARE(e.anteriores[2].left(), 50 + 62 + 7);
    // Quadrant 4 (both high): below, right-aligned.
    QCOMPARE(e.anteriores[3].right(), e.legendas[2].right());
    // Still a gap of 7: QRect::right() is the last pixel inside the rectangle, so the 7 free
    // pixels after it make the next left edge 8 away.
    QCOMPARE(e.valores[3].right(), e.anteriores[3].left() - 8);
}

void TstLayoutAnalise::mediaHorariaEmBloco()
{
    const auto r = LeiauteMediaHoraria(QSize(900, 700), 5, {300, 300, 300, 300});
    // The two columns meet around the middle, 450, with 10 between them, so the left one starts at
    // 450 - 300 = 150. The second row starts 20 below the first: 5 + 650 + 20 = 675.
    QCOMPARE(r[0], QRect(150, 5, 300, 650));
    QCOMPARE(r[0].left() + r[0].width(), 450); // the left column ends on the middle
    QCOMPARE(r[1].left(), 460);
    QCOMPARE(r[2].topLeft(), QPoint(150, 675));
    QCOMPARE(r[3].topLeft(), QPoint(460, 675));
}

void TstLayoutAnalise::paginaIARA()
{
    const TLeiauteIARA dois = LeiautePaginaIARA(QSize(1000, 600), 200, true);
    // The width left of the side column is 1000 - 200 - 1 = 799. Below, two charts of 399 and the
    // pixel between them fill the same 799.
    QCOMPARE(dois.iara, QRect(0, 0, 799, 300));
    QCOMPARE(dois.grafico1, QRect(0, 301, 399, 300));
    QCOMPARE(dois.grafico2, QRect(400, 301, 399, 300));
    QVERIFY(dois.grafico2Visivel);
    const TLeiauteIARA um = LeiautePaginaIARA(QSize(1000, 600), 200, false);
    // With one chart it takes the whole 799, and the second is reported as not visible.
    QCOMPARE(um.grafico1.width(), 799);
    QVERIFY(!um.grafico2Visivel);
}

void TstLayoutAnalise::voltarProximo_data()
{
    QTest::addColumn<int>("ativa");
    QTest::addColumn<int>("anterior");
    QTest::addColumn<int>("proxima");
    // Pages 0..6, with 3 (IARA) and 4 (evolution) hidden.
    QTest::newRow("pula as ocultas") << 2 << 1 << 5;
    // With nothing visible in the direction asked for, the page stays where it is; the caller can
    // use the result without checking for an invalid index.
    QTest::newRow("primeira fica") << 0 << 0 << 1;
    QTest::newRow("ultima fica") << 6 << 5 << 6;
    QTest::newRow("de volta sobre as ocultas") << 5 << 2 << 6;
}

void TstLayoutAnalise::voltarProximo()
{
    QFETCH(int, ativa);
    QFETCH(int, anterior);
    QFETCH(int, proxima);
    // Pages 7 to 9 are hidden as well, so from 6 the search runs to the end of the list, finds
    // nothing and returns 6.
    const std::vector<bool> visiveis{true, true, true, false, false, true, true, false, false, false};
    QCOMPARE(PaginaAnterior(ativa, visiveis), anterior);
    QCOMPARE(PaginaProxima(ativa, visiveis), proxima);
}

void TstLayoutAnalise::trocaDeAba()
{
    const TTrocaAba medidas = AoTrocarAba(PaginaMedidas, true);
    QVERIFY(medidas.preencheMedidas && medidas.selecionaTendencias && !medidas.ativaPaginaZero);
    const TTrocaAba graficos = AoTrocarAba(PaginaGraficos, true);
    QVERIFY(!graficos.selecionaTendencias && !graficos.preencheMedidas);
    QVERIFY(AoTrocarAba(PaginaIARA, false).ativaPaginaZero);
}

void TstLayoutAnalise::teclas_data()
{
    // Keys and modifiers travel as int, so the rows cast the Qt enums: the type streamed into a
    // row must match its column's type.
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<QString>("estado"); // changes to the usual state
    QTest::addColumn<TAcaoTecla::Tipo>("acao");
    QTest::addColumn<int>("grafico");
    // Usual state: exam panel shown, thumbnails on, may view readings,
    // MAPA in state 30 with IARA on and 10 valid readings.
    const int nada = Qt::NoModifier;
    // The chart number is not the key's number: F3 gives 4 and F4 gives 3.
    QTest::newRow("F1") << int(Qt::Key_F1) << nada << "" << TAcaoTecla::MostraGrafico << 1;
    QTest::newRow("F3 distribuicao") << int(Qt::Key_F3) << nada << "" << TAcaoTecla::MostraGrafico << 4;
    QTest::newRow("F4 histogramas") << int(Qt::Key_F4) << int(Qt::ShiftModifier) << "" << TAcaoTecla::MostraGrafico
                                    << 3;
    QTest::newRow("F5 MRPA") << int(Qt::Key_F5) << nada << "mrpa" << TAcaoTecla::Nenhuma << 0;
    QTest::newRow("F5") << int(Qt::Key_F5) << nada << "" << TAcaoTecla::MostraGrafico << 5;
    QTest::newRow("F6") << int(Qt::Key_F6) << nada << "" << TAcaoTecla::MostraIARA << 6;
    QTest::newRow("F6 com 3 validas") << int(Qt::Key_F6) << nada << "tres" << TAcaoTecla::Nenhuma << 0;
    QTest::newRow("F6 no editor") << int(Qt::Key_F6) << nada << "editor" << TAcaoTecla::Nenhuma << 0;
    QTest::newRow("F6 sem IARA") << int(Qt::Key_F6) << nada << "semIara" << TAcaoTecla::Nenhuma << 0;
    QTest::newRow("F1 sem miniaturas") << int(Qt::Key_F1) << nada << "semThumb" << TAcaoTecla::Nenhuma << 0;
    // F8 in the editor needs the thumbnails on, while F9 opens the editor even with them off, as
    // its row below shows.
    QTest::newRow("F8 sem miniaturas") << int(Qt::Key_F8) << nada << "semThumbEditor" << TAcaoTecla::Nenhuma << 0;
    QTest::newRow("F2 sem direito") << int(Qt::Key_F2) << nada << "semDireito" << TAcaoTecla::Nenhuma << 0;
    QTest::newRow("F2 ITB") << int(Qt::Key_F2) << nada << "itb" << TAcaoTecla::Nenhuma << 0;
    QTest::newRow("F8 fora do editor") << int(Qt::Key_F8) << nada << "" << TAcaoTecla::Nenhuma << 0;
    QTest::newRow("F8 no editor") << int(Qt::Key_F8) << nada << "editor" << TAcaoTecla::OkLaudo << 0;
    QTest::newRow("F7") << int(Qt::Key_F7) << nada << "" << TAcaoTecla::Nenhuma << 0;
    QTest::newRow("F9 no editor") << int(Qt::Key_F9) << nada << "editor" << TAcaoTecla::FechaLaudo << 0;
    QTest::newRow("F9 abre o editor") << int(Qt::Key_F9) << nada << "semThumb" << TAcaoTecla::AbreLaudo << 0;
    QTest::newRow("F9 sem exame") << int(Qt::Key_F9) << nada << "semExame" << TAcaoTecla::Nenhuma << 0;
    // The keypad flag, which some platforms add to the arrow keys, must not stop Alt+Left; Ctrl
    // together with Alt must, as the row further down shows.
    QTest::newRow("Alt+Esquerda") << int(Qt::Key_Left) << int((Qt::AltModifier | Qt::KeypadModifier).toInt()) << ""
                                  << TAcaoTecla::Voltar << 0;
    QTest::newRow("Alt+Direita") << int(Qt::Key_Right) << int(Qt::AltModifier) << "" << TAcaoTecla::Proximo << 0;
    QTest::newRow("Ctrl+Alt+Direita") << int(Qt::Key_Right) << int((Qt::AltModifier | Qt::ControlModifier).toInt()) << ""
                                      << TAcaoTecla::Nenhuma << 0;
    QTest::newRow("Alt+Direita sem painel") << int(Qt::Key_Right) << int(Qt::AltModifier) << "semPainel"
                                            << TAcaoTecla::Nenhuma << 0;
}

void TstLayoutAnalise::teclas()
{
    QFETCH(int, tecla);
    QFETCH(int, modificadores);
    QFETCH(QString, estado);
    QFETCH(TAcaoTecla::Tipo, acao);
    QFETCH(int, grafico);
    // Each row starts from this full state and takes one or two things away, so a row that expects
    // nothing shows which condition blocked the key.
    TEstadoTeclas e;
    e.estadoTela = 30;
    e.painelExameVisivel = true;
    e.mostrarMiniaturas = true;
    e.podeVerMedidas = true;
    e.tipoExame = 0;
    e.iaraHabilitado = true;
    e.totalMedidasValidas = 10;
    // A name that matches none of these branches leaves the usual state, with no warning, so a new
    // state in the table needs its branch here.
    if (estado == u"mrpa")
        e.tipoExame = 1;
    else if (estado == u"tres")
        e.totalMedidasValidas = 3;
    else if (estado == u"editor")
        e.estadoTela = 40;
    else if (estado == u"semIara")
        e.iaraHabilitado = false;
    else if (estado == u"semThumb")
        e.mostrarMiniaturas = false;
    else if (estado == u"semThumbEditor") {
        e.mostrarMiniaturas = false;
        e.estadoTela = 40;
    } else if (estado == u"semDireito")
        e.podeVerMedidas = false;
    else if (estado == u"itb")
        e.tipoExame = 2;
    else if (estado == u"semExame")
        e.tipoExame = -1;
    else if (estado == u"semPainel")
        e.painelExameVisivel = false;
    const TAcaoTecla a = AcaoDaTecla(tecla, Qt::KeyboardModifiers::fromInt(modificadores), e);
    QCOMPARE(a.tipo, acao);
    // The number counts only for the two actions that open a chart; other rows carry 0, which is
    // not compared.
    if (acao == TAcaoTecla::MostraGrafico || acao == TAcaoTecla::MostraIARA)
        QCOMPARE(a.grafico, grafico);
}

void TstLayoutAnalise::perguntaHipertensaoUmaVez()
{
    TMensagensTeste caixas;
    caixas.Responde(BotaoNao);
    // -1 means not asked yet, 0 answered No and 1 answered Yes. The function writes the answer
    // back through the reference.
    int escolha = -1;
    const TPaginaIARA primeira = MostraPaginaIARA(escolha);
    QCOMPARE(caixas.Quantidade(), 1);
    QCOMPARE(caixas.Mensagens()[0].texto, QStringLiteral("Paciente com Hipertensão Primária?"));
    QCOMPARE(caixas.Mensagens()[0].titulo, QStringLiteral("Pressoria"));
    QCOMPARE(caixas.Mensagens()[0].icone, TIconeMensagem::Pergunta);
    QCOMPARE(escolha, 0);
    QVERIFY(!primeira.doisGraficos && primeira.atualizaExame);
    // With the answer already 0 there is no second box, so the count stays at 1, and the exam is
    // not marked for an update again.
    const TPaginaIARA segunda = MostraPaginaIARA(escolha);
    QCOMPARE(caixas.Quantidade(), 1);
    QVERIFY(!segunda.doisGraficos && !segunda.atualizaExame);
    // A fresh -1 asks again, this time with Yes, which brings the second chart.
    int sim = -1;
    caixas.Responde(BotaoSim);
    QVERIFY(MostraPaginaIARA(sim).doisGraficos);
    QCOMPARE(sim, 1);
}

void TstLayoutAnalise::movimentoEPopup()
{
    // Only Shift by itself with no button down is ignored; Ctrl added, or a button held, lets the
    // movement through.
    QVERIFY(IgnoraMovimentoComShift(Qt::ShiftModifier, Qt::NoButton));
    QVERIFY(!IgnoraMovimentoComShift(Qt::ShiftModifier | Qt::ControlModifier, Qt::NoButton));
    QVERIFY(!IgnoraMovimentoComShift(Qt::ShiftModifier, Qt::LeftButton));
    QVERIFY(!IgnoraMovimentoComShift(Qt::NoModifier, Qt::NoButton));
    QCOMPARE(PosicaoPopupGrafico(QPoint(100, 50), 200, 1000), QPoint(100, 50));
    // 900 + 200 = 1100 would pass 1000, so the pop-up moves left; at 720 it ends at 920. The
    // height of 50 is kept.
    QCOMPARE(PosicaoPopupGrafico(QPoint(900, 50), 200, 1000), QPoint(720, 50));
}

// The class is declared in a .cpp, so the code moc generates for Q_OBJECT has to be included below
// it, or the link fails.
QTEST_MAIN(TstLayoutAnalise)
#include "tst_layoutanalise.moc"
