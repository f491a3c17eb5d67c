// The KD5093 wave: the chart's series from a reading's waveform (the last
// sample, seconds, axes, marks), what is not drawn, the include/exclude
// toggle, and the dialog the exam screen opens through its registration.
#include "kd5093imagem.h"
#include "recorders/kd5093onda.h"
#include "recorders/ui/janelasgravador.h"
#include "recorders/ui/kd5093frmonda.h"
#include "store/medida.h"

#include <QPushButton>
#include <QtTest>

using namespace kd5093;

namespace {
// Base 70; systolic, mean and diastolic points at samples 600, 700, 800.
QByteArray FormaDeOnda(int amostras)
{
    // QByteArray::fromHex skips the spaces, so this is a 16-byte record with the wave right behind
    // it. The base is the byte at offset 7 (46 hex is 70). The three sample numbers follow from
    // offset 8, low byte first: 58 02 is 0x0258, or 600.
    return QByteArray::fromHex("000037170A480046 5802BC022003 0000") + TImagemKD5093::Onda(amostras);
}

void Preenche(TMedida& m, int amostras, const QString& obs = QString())
{
    m.AjustaPAS(125);
    m.AjustaPAD(80);
    m.AjustaMAP(93);
    m.AjustaFC(72);
    m.AjustaObs(obs);
    m.AjustaEstatisticas(true);
    m.AjustaFormaDeOnda(FormaDeOnda(amostras));
}

// The pulse bytes start after two bytes per pressure sample, hence the offset of 2 *
// kAmostrasOnda. The cast to uint8_t keeps a byte above 127 from turning negative where char is
// signed.
int Pulso(int amostras, int k) { return uint8_t(TImagemKD5093::Onda(amostras)[2 * kAmostrasOnda + k]); }
} // namespace

// The cases go from the inside out: the series function alone, the chart built from a reading, the
// toggle, the window, and last the registration that lets other code open the window.
class TstKD5093Onda : public QObject {
    Q_OBJECT
private slots:
    void serie_data();
    void serie();
    void semOndaNadaSeDesenha();
    void grafico();
    void alternaDuasVezes();
    void janela();
    void registro();
};

// One or two samples are all plotted, so the last is the count less 1. In the rows with three or
// more, the last plotted sample is the count less 3: 3 gives 0, 500 gives 497, 1024 gives 1021.
void TstKD5093Onda::serie_data()
{
    QTest::addColumn<int>("amostras");
    QTest::addColumn<int>("ultima");
    QTest::newRow("só a amostra 0") << 1 << 0;
    QTest::newRow("duas amostras") << 2 << 1;
    QTest::newRow("três amostras") << 3 << 0;
    QTest::newRow("500 amostras") << 500 << 497;
    QTest::newRow("cheia") << 1024 << 1021;
}

void TstKD5093Onda::serie()
{
    QFETCH(int, amostras);
    QFETCH(int, ultima);
    TOndaKD5093 o;
    QVERIFY(MontaOndaKD5093(FormaDeOnda(amostras), 125, 93, 80, 72, o));
    QCOMPARE(o.titulo, QStringLiteral("Sis: 125 mmHg  - Pam: 93 mmHg - Dia: 80 mmHg - fp: 72 ppm"));
    QCOMPARE(o.ultimaAmostra, ultima);
    QCOMPARE(int(o.pressao.size()), ultima + 1);
    QCOMPARE(int(o.pulso.size()), ultima + 1);
    // Time runs from the last sample back to sample 0.
    QCOMPARE(o.pressao.front().x(), 0.0);
    // Thirty samples make a second, so sample 0 of a full wave lands at 1021 / 30 = 34.03 s.
    QCOMPARE(o.pressao.back().x(), ultima / 30.0);
    QCOMPARE(o.pressao.back().y(), 1229 * 300.0 / 2048.0); // sample 0: 180 mmHg
    // The pulse has no scale of its own: its raw byte is added to the record's base of 70, so it
    // shares the pressure axis.
    QCOMPARE(o.pulso.back().y(), 70.0 + Pulso(amostras, 0));
    QCOMPARE(o.pulso.front().y(), 70.0 + Pulso(amostras, ultima));
    QCOMPARE(o.eixoXMaximo, ultima / 30.0);
    QCOMPARE(o.eixoYMinimo, 0.0);
    QCOMPARE(o.eixoYMaximo, 70.0 + Pulso(amostras, ultima) + 20);
    // Marks use the same reversed time as the points: with 1021 as the last sample, sample 600
    // falls at 421 / 30 = 14.03 s. A short wave gives a negative time, such as -20 s when the last
    // sample is 0, and that value is expected as it is.
    QCOMPARE(o.marcaPAS, (ultima - 600) / 30.0);
    QCOMPARE(o.marcaPAM, (ultima - 700) / 30.0);
    QCOMPARE(o.marcaPAD, (ultima - 800) / 30.0);
    if (amostras == 1024)
        QVERIFY(qAbs(o.eixoXMaximo - 34.03) < 0.01);
}

void TstKD5093Onda::semOndaNadaSeDesenha()
{
    TOndaKD5093 o;
    // A title set beforehand shows, further down, that a refused call leaves the caller's
    // structure untouched.
    o.titulo = QStringLiteral("antes");
    // Never past the end of a buffer shorter than record + wave.
    QVERIFY(!MontaOndaKD5093(FormaDeOnda(1024).left(kTamanhoFormaDeOnda - 1), 1, 2, 3, 4, o));
    QVERIFY(!MontaOndaKD5093(QByteArray(16, '\0'), 1, 2, 3, 4, o));
    QCOMPARE(o.titulo, QStringLiteral("antes"));
    TOndaMedidaKD5093 c;
    QVERIFY(!c.Carrega(nullptr));
    TMedida semOnda;
    QVERIFY(!c.Carrega(&semOnda));
    // A cancelled reading keeps only its 16-byte record.
    TMedida cancelada;
    Preenche(cancelada, 1024, QStringLiteral("-Cancelada"));
    QCOMPARE(cancelada.PegaFormaDeOnda()->size(), 16);
    QVERIFY(!c.Carrega(&cancelada));
    // After a refused load the series still exist but hold no points, and the title keeps its text
    // without values.
    QCOMPARE(c.Grafico().Serie(TOndaMedidaKD5093::SeriePressao).Quantidade(), 0);
    QCOMPARE(c.Grafico().titulo, QStringLiteral("Sis: mmHg Pam: mmHg Dia: mmHg FP: bpm"));
}

void TstKD5093Onda::grafico()
{
    TMedida m;
    Preenche(m, 1024);
    TOndaMedidaKD5093 c;
    QVERIFY(c.Carrega(&m));
    const TGrafico& g = c.Grafico();
    QCOMPARE(g.titulo, c.Onda().titulo);
    QVERIFY(!g.legendaVisivel);
    QVERIFY(!g.eixoInferior.grade && !g.eixoEsquerdo.grade);
    QCOMPARE(g.QuantidadeSeries(), 5);
    QCOMPARE(g.Serie(0).titulo, QStringLiteral("Pressão"));
    QCOMPARE(g.Serie(1).titulo, QStringLiteral("Pulso"));
    QCOMPARE(g.Serie(1).estilo, Qt::DotLine);
    QCOMPARE(g.Serie(0).cor, QColor(Qt::black));
    QCOMPARE(g.Serie(3).cor, QColor(Qt::blue));
    QCOMPARE(g.Serie(4).cor, QColor(255, 128, 0));
    // Samples 0 to 1021 are plotted, which makes 1022 points out of the 1024 stored.
    QCOMPARE(g.Serie(0).Quantidade(), 1022);
    QCOMPARE(g.eixoInferior.minimo, 0.0);
    QCOMPARE(g.eixoInferior.maximo, 1021 / 30.0);
    QCOMPARE(g.eixoEsquerdo.minimo, 0.0);
    QCOMPARE(g.eixoEsquerdo.maximo, c.Onda().eixoYMaximo);
    // Each mark is a line across the chart at its time.
    const TSerieGrafico& pas = g.Serie(TOndaMedidaKD5093::SerieMarcaPAS);
    QCOMPARE(pas.Quantidade(), 2);
    QCOMPARE(pas.Ponto(0).x, (1021 - 600) / 30.0);
    QCOMPARE(pas.Ponto(1).x, pas.Ponto(0).x);
    QCOMPARE(pas.Ponto(0).y, 0.0);
    QCOMPARE(pas.Ponto(1).y, c.Onda().eixoYMaximo);
    // Time runs backwards through the samples, so the later diastolic point lies nearer the left
    // edge: 221 / 30 = 7.37 s, against 14.03 s for the systolic one.
    QCOMPARE(g.Serie(TOndaMedidaKD5093::SerieMarcaPAD).Ponto(0).x, (1021 - 800) / 30.0);
    QCOMPARE(g.Serie(TOndaMedidaKD5093::SerieMarcaPAM).Ponto(0).x, (1021 - 700) / 30.0);
}

void TstKD5093Onda::alternaDuasVezes()
{
    for (bool conta : {true, false}) {
        TMedida m;
        Preenche(m, 1024);
        m.AjustaEstatisticas(conta);
        // The button names what the next click will do, so a reading that counts offers to exclude
        // it.
        const QString primeiro =
            conta ? QStringLiteral("Excluir das estatísticas") : QStringLiteral("Incluir nas estatísticas");
        TOndaMedidaKD5093 c;
        // Before any reading is loaded the text is "Exclui", without the final r of the loaded
        // text. The two strings differ on purpose in this check.
        QCOMPARE(c.TextoBotao(), QStringLiteral("Exclui das estatísticas"));
        QVERIFY(c.Carrega(&m));
        QCOMPARE(c.TextoBotao(), primeiro);
        c.pBotaoExcluirMedidaClick();
        QCOMPARE(m.PegaEstatisticas(), !conta);
        QVERIFY(c.TextoBotao() != primeiro);
        c.pBotaoExcluirMedidaClick();
        QCOMPARE(m.PegaEstatisticas(), conta);
        QCOMPARE(c.TextoBotao(), primeiro);
    }
}

void TstKD5093Onda::janela()
{
    TMedida m;
    Preenche(m, 700);
    TpFrmOndaKD5093 d;
    // The constructor publishes the form in the global pointer, which the registration case uses
    // to reach the buttons.
    QCOMPARE(pFrmOndaKD5093, &d);
    QCOMPARE(d.windowTitle(), QStringLiteral("Onda de medida da pressão"));
    QVERIFY(d.Carrega(&m));
    QCOMPARE(d.pBotaoExcluirMedida->text(), QStringLiteral("Excluir das estatísticas"));
    QTest::mouseClick(d.pBotaoExcluirMedida, Qt::LeftButton);
    QVERIFY(!m.PegaEstatisticas());
    QCOMPARE(d.pBotaoExcluirMedida->text(), QStringLiteral("Incluir nas estatísticas"));
    // Without a wave nothing is shown: the answer comes at once.
    TMedida cancelada;
    Preenche(cancelada, 1024, QStringLiteral("-Falha na medida "));
    // MostraOnda has to return without entering its modal loop here: nothing in this case would
    // close the window, and the test would hang.
    QCOMPARE(d.MostraOnda(&cancelada), int(QDialog::Rejected));
    QVERIFY(!d.isVisible());
}

void TstKD5093Onda::registro()
{
    TMedida m;
    Preenche(m, 1024);
    // An empty function removes whatever dialog is registered, so the answer without one can be
    // checked before the real registration.
    AjustaDialogoOndaKD5093({});
    QVERIFY(!DialogoOndaKD5093Instalado());
    QVERIFY(!MostraOndaMedidaKD5093(m));
    RegistraJanelasGravador();
    QVERIFY(DialogoOndaKD5093Instalado());
    // Closed with Ok: the flag did not change, so the exam is not recomputed.
    QTimer::singleShot(0, this, [] { pFrmOndaKD5093->pBotaoOk->click(); });
    QVERIFY(!MostraOndaMedidaKD5093(m));
    QVERIFY(m.PegaEstatisticas());
    // Excluded, then Ok.
    QTimer::singleShot(0, this, [] {
        pFrmOndaKD5093->pBotaoExcluirMedida->click();
        pFrmOndaKD5093->pBotaoOk->click();
    });
    // True means that the flag differs from what it was on opening, which tells the exam screen to
    // recompute.
    QVERIFY(MostraOndaMedidaKD5093(m));
    QVERIFY(!m.PegaEstatisticas());
    // The form is gone once the call returns, and the global pointer is null again.
    QVERIFY(!pFrmOndaKD5093);
}

QTEST_MAIN(TstKD5093Onda)
#include "tst_kd5093onda.moc"
