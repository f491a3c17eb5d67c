// The reading pop-up of the pressure trend chart on a real X server, with
// real input (XTest): the pointer rests on a reading until its pop-up shows,
// then a click without moving. A right or middle click is the chart's click
// on that reading: it alone leaves the statistics; a left click only hides
// the pop-up, and so does a right click on the pop-up away from its reading,
// even where another reading lies beneath. After each click the exam is
// saved and every reading's stored ESTATISTICAS flag is compared. The program is the assembled one (MontaPrograma), a child
// process on an Xvfb of the test's own, driven only through the screen; it
// tells where its readings are drawn and what its database holds.
#include "filhocomandado.h"
#include "processofilho.h"
#include "programateste.h"
#include "servidorx.h"

#include "exam/examemrpa.h"
#include "platform/chart/visaografico.h"
#include "store/medida.h"
#include "store/tipoexame.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/paginagraficos.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>


namespace {

// ------------------------------------------------------------------ the child

using filho::Escreve;

TVisaoGrafico* VisaoTendencia(TProgramaTeste& j)
{
    auto* pagina = j.Pagina<TPaginaGraficos>(paginas::Graficos);
    return pagina ? static_cast<TVisaoGrafico*>(pagina->ViewDe(pControladorExame->Graficos.ChartTendenciaPA_MAPA))
                  : nullptr;
}

// "GRAFICO x y w h", then "PONTO id x y" for each plotted reading of the
// pressure trend (its systolic point, on the screen).
void EscrevePontos(TProgramaTeste& j)
{
    TVisaoGrafico* v = VisaoTendencia(j);
    if (!v || !v->isVisible())
        return;
    const QRect r(v->mapToGlobal(QPoint(0, 0)), v->size());
    Escreve(QStringLiteral("GRAFICO %1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    const TSerieGrafico& pas = pControladorExame->Graficos.ChartTendenciaPA_MAPA.Serie(0);
    for (int i = 0; i < pas.Quantidade(); ++i) {
        const int plotada = pas.IndicePlotado(i);
        TMedida* m = plotada >= 0 ? pControladorExame->Graficos.MedidaDoIndice(plotada, false) : nullptr;
        if (!m)
            continue;
        const QPoint p = v->mapToGlobal(v->Geometria().PosicaoPonto(0, i)).toPoint();
        Escreve(QStringLiteral("PONTO %1 %2 %3").arg(m->PegaID()).arg(p.x()).arg(p.y()));
    }
}

// Where the program last took a pointer move (on the screen). A busy
// machine may hand it a move away and a move back at once, and Qt keeps
// only the last: the test waits for each move it needs seen.
struct TUltimoMovimento : QObject {
    QPoint posicao;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove)
            posicao = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        return false;
    }
};

// "MEDIDA id estatisticas" for every stored reading of the exam.
void EscreveGravadas(TProgramaTeste& j)
{
    db::TConsulta q(j.Banco().Conexao(),
                    QStringLiteral("SELECT ID, ESTATISTICAS FROM MEDIDAS WHERE IDEXAME = :ID ORDER BY ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(pControladorExame->Exame->PegaID());
    q.Abre();
    for (; !q.Eof(); q.Proximo())
        Escreve(QStringLiteral("MEDIDA %1 %2").arg(q.Campo(0).ComoInteiro()).arg(q.Campo(1).ComoInteiro()));
}

int Filho(int argc, char** argv)
{
    QApplication app(argc, argv);
    TProgramaTeste j;
    j.mensagens.RespostaPadrao(BotaoNao);
    j.janela->MostraMaximizada();
    if (!QTest::qWaitForWindowExposed(j.janela))
        return 3;
    j.NovoPaciente(QStringLiteral("Lara Moura"), QStringLiteral("14/03/1961"));
    AjustaEscolheTipoExame([](int) { return int(ExameMAPA); });
    if (!j.Clica("pBotaoNovoExame"))
        return 4;
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    if (!exame)
        return 5;
    // A reading every hour for a day.
    for (int i = 0; i < 24; ++i)
        exame->AdicionaMedida(exame->PegaDataExame() + (i + 1) / 24.0, 118 + (i * 7) % 30, 72 + (i * 5) % 17,
                              68 + i % 11, 90 + i % 9, 46, false, false, false, true, QString(), QStringLiteral("M"),
                              QByteArray());
    pControladorExame->AtualizaExame();
    if (!j.Clica("pBotaoSalvarExame"))
        return 6;
    auto* folha = j.janela->findChild<QWidget*>(QLatin1String(paginas::Graficos));
    if (!folha)
        return 7;
    j.janela->suiPageControlAnalise->setCurrentWidget(folha);
    // Ready when the trend chart is on the screen.
    if (!QTest::qWaitFor(
            [&] {
                TVisaoGrafico* v = VisaoTendencia(j);
                return v && v->isVisible() && !v->visibleRegion().isEmpty() && j.janela->windowHandle()->isExposed();
            },
            60000))
        return 8;

    // One command a line on the standard input, each answered and ended
    // with "FIM".
    TUltimoMovimento ultimo;
    app.installEventFilter(&ultimo);
    filho::TComandos comandos([&](const QStringList& comando) {
        const QString c = comando.value(0);
        if (c == QLatin1String("PONTOS")) {
            EscrevePontos(j);
        } else if (c == QLatin1String("SALVA")) {
            j.Clica("pBotaoSalvarExame"); // nothing to save is nothing done
            EscreveGravadas(j);
        } else if (c == QLatin1String("PONTEIRO")) {
            Escreve(QStringLiteral("PONTEIRO %1 %2").arg(ultimo.posicao.x()).arg(ultimo.posicao.y()));
        } else if (c == QLatin1String("SAI")) {
            app.quit();
        }
    });
    Escreve(QStringLiteral("PRONTO"));
    return app.exec();
}

// ------------------------------------------------------------------ the test

struct TPonto {
    int id = 0;
    QPoint tela;
};

// Within the charts' click tolerance: less than 20 pixels across and down.
bool Perto(QPoint a, QPoint b) { return std::abs(a.x() - b.x()) < 20 && std::abs(a.y() - b.y()) < 20; }

} // namespace

class TstExclusaoNaTela : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cliqueComPopup_data();
    void cliqueComPopup();

private:
    QStringList Comando(const QByteArray& comando);
    QList<TPonto> Pontos();
    QMap<int, bool> Gravadas();
    // Where the program last took a pointer move.
    QPoint Ponteiro();

    std::unique_ptr<TServidorX> m_x;
    QProcess m_filho;
    QRect m_grafico;
};

void TstExclusaoNaTela::initTestCase()
{
    m_x = std::make_unique<TServidorX>();
    QVERIFY2(m_x->Ativo(), qPrintable(m_x->Erro()));
    m_filho.setProcessEnvironment(m_x->Ambiente());
    m_filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    PrendeAoTeste(m_filho);
    m_filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--filho")});
    QVERIFY(m_filho.waitForStarted());
    QVERIFY2(filho::EsperaPronto(m_filho, 60000),
             qPrintable(QStringLiteral("o programa não ficou pronto (%1)").arg(m_filho.exitCode())));
}

void TstExclusaoNaTela::cleanupTestCase()
{
    if (m_filho.state() == QProcess::Running) {
        Comando("SAI");
        if (!m_filho.waitForFinished(10000))
            m_filho.kill();
    }
    m_x.reset();
}

QStringList TstExclusaoNaTela::Comando(const QByteArray& comando)
{
    return filho::Comanda(m_filho, comando, 30000);
}

QList<TPonto> TstExclusaoNaTela::Pontos()
{
    QList<TPonto> r;
    for (const QString& l : Comando("PONTOS")) {
        const QStringList c = l.split(u' ');
        if (c.value(0) == QLatin1String("GRAFICO"))
            m_grafico = QRect(c.value(1).toInt(), c.value(2).toInt(), c.value(3).toInt(), c.value(4).toInt());
        else if (c.value(0) == QLatin1String("PONTO"))
            r.append({c.value(1).toInt(), QPoint(c.value(2).toInt(), c.value(3).toInt())});
    }
    return r;
}

QPoint TstExclusaoNaTela::Ponteiro()
{
    for (const QString& l : Comando("PONTEIRO")) {
        const QStringList c = l.split(u' ');
        if (c.value(0) == QLatin1String("PONTEIRO"))
            return QPoint(c.value(1).toInt(), c.value(2).toInt());
    }
    return {};
}

QMap<int, bool> TstExclusaoNaTela::Gravadas()
{
    QMap<int, bool> r;
    for (const QString& l : Comando("SALVA")) {
        const QStringList c = l.split(u' ');
        if (c.value(0) == QLatin1String("MEDIDA"))
            r.insert(c.value(1).toInt(), c.value(2).toInt() != 0);
    }
    return r;
}

void TstExclusaoNaTela::cliqueComPopup_data()
{
    QTest::addColumn<int>("botao"); // X buttons: 1 left, 2 middle, 3 right
    QTest::addColumn<bool>("longeDaLeitura");
    QTest::addColumn<bool>("exclui");
    QTest::newRow("direito sobre a leitura") << 3 << false << true;
    QTest::newRow("do meio sobre a leitura") << 2 << false << true;
    QTest::newRow("esquerdo sobre a leitura: só esconde") << 1 << false << false;
    QTest::newRow("direito sobre outra leitura, longe da sua: só esconde") << 3 << true << false;
}

void TstExclusaoNaTela::cliqueComPopup()
{
    QFETCH(int, botao);
    QFETCH(bool, longeDaLeitura);
    QFETCH(bool, exclui);
    const QMap<int, bool> antes = Gravadas();
    const QList<TPonto> pontos = Pontos();
    QVERIFY(pontos.size() > 10);
    QCOMPARE(antes.size(), 24);
    const TPonto alvo = pontos.at(pontos.size() / 2);
    QVERIFY(antes.value(alvo.id));

    // Resting on the reading (coming from elsewhere) until its pop-up shows.
    const auto ehPopup = [](const TServidorX::TJanela& j) { return j.sobreposta && j.retangulo.size() == QSize(134, 109); };
    const QPoint fora = alvo.tela + QPoint(30, 60);
    m_x->Move(fora);
    QTRY_COMPARE_WITH_TIMEOUT(Ponteiro(), fora, 60000);
    QVERIFY(m_x->EsperaSumir(ehPopup));
    m_x->Move(alvo.tela);
    const auto popup = m_x->EsperaJanela(ehPopup);
    QVERIFY2(popup, "o pop-up da leitura não apareceu");
    QVERIFY(popup->retangulo.contains(alvo.tela));
    const TLeituraPintura pintura = LePintura(m_x->Captura(popup->retangulo));
    QVERIFY2(pintura.Pintada(), qPrintable(pintura.Descricao()));

    if (longeDaLeitura) {
        // On the pop-up, within the tolerance of the next reading to the
        // right (beneath the pop-up) and away from the reading it shows.
        QPoint outra;
        for (const TPonto& o : pontos) {
            const QPoint p(o.tela.x(), std::max(o.tela.y(), popup->retangulo.top() + 5));
            if (outra.isNull() && o.tela.x() > alvo.tela.x() && Perto(p, o.tela) && !Perto(p, alvo.tela) &&
                popup->retangulo.contains(p) && m_grafico.contains(p))
                outra = p;
        }
        QVERIFY2(!outra.isNull(), "nenhuma outra leitura sob o pop-up");
        m_x->MoveEClica(outra, botao);
    } else {
        m_x->Clica(botao);
    }
    QVERIFY2(m_x->EsperaSumir(ehPopup), "o pop-up ficou");

    QMap<int, bool> esperadas = antes;
    if (exclui)
        esperadas[alvo.id] = false;
    QTRY_COMPARE_WITH_TIMEOUT(Gravadas(), esperadas, 60000);
}

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--filho") == 0)
        return Filho(argc, argv);
    QCoreApplication app(argc, argv);
    TstExclusaoNaTela t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_exclusaonatela.moc"
