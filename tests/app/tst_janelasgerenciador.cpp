// The program's windows under a real window manager (openbox on an Xvfb of
// the test's own), read through the hints the manager publishes and driven
// with real input (XTest): the maximised main window restored by the
// manager keeps its title bar on the screen; an order whose kind is the
// user's to pick arrives while another program is in front, its chooser
// is owned by the main window, and after the click the new exam is in
// front with the keyboard; the report preview fits the screen with its
// frame and belongs to the main window without holding it. The program is
// the assembled one (MontaPrograma) in a child process; it tells what only
// it knows on request.
#include "../exchange/pontaintegrador.h"
#include "gerenciadorjanelas.h"
#include "programateste.h"
#include "servidorx.h"
#include "filhocomandado.h"
#include "processofilho.h"

#include "exam/examemrpa.h"
#include "platform/registro.h"
#include "platform/report/visualizador.h"
#include "store/tipoexame.h"
#include "workflow/controladorexame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWindow>
#include <QtTest>


namespace {

const QRegularExpression kPrincipal(QStringLiteral("^Pressoria"));
const QRect kTela(0, 0, 1366, 768);

// ------------------------------------------------------------------ the child

using filho::Escreve;

QString Bool(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// A report to preview: a day of readings in the open exam, saved.
void PreparaPrevia(TProgramaTeste& j)
{
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame ? pControladorExame->Exame : nullptr);
    if (!exame)
        return;
    for (int i = 0; i < 24; ++i)
        exame->AdicionaMedida(exame->PegaDataExame() + (i + 1) / 24.0, 118 + (i * 7) % 30, 72 + (i * 5) % 17,
                              68 + i % 11, 90 + i % 9, 46, false, false, false, true, QString(), QStringLiteral("M"),
                              QByteArray());
    // As after a recorder's readings came in.
    exame->AjustaStatusExame(2);
    pControladorExame->AtualizaExame();
    j.Clica("pBotaoSalvarExame");
}

int Filho(int argc, char** argv)
{
    QApplication app(argc, argv);
    TProgramaTeste::TOpcoes opcoes;
    opcoes.antesDoInicio = [](TProgramaTeste&) {
        TRegistro r;
        r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Integrador"), true);
        r.EscreveTexto(QStringLiteral("Ativado"), QStringLiteral("1"));
        r.EscreveTexto(QStringLiteral("PortaServidorLocal"), qEnvironmentVariable("PRESSORIA_TESTE_PORTA"));
        r.EscreveTexto(QStringLiteral("PortaServidorRemoto"), qEnvironmentVariable("PRESSORIA_TESTE_PORTA_SERVIDOR"));
        r.Sincroniza();
    };
    opcoes.tipoExameEscolhido = TProgramaTeste::kSeletorReal;
    TProgramaTeste j(opcoes);
    j.mensagens.RespostaPadrao(BotaoNao);
    // The chooser is the user's, on the screen, not a test step's.
    qApp->removeEventFilter(&j.modais);
    j.janela->MostraMaximizada();
    if (!QTest::qWaitForWindowExposed(j.janela))
        return 3;

    filho::TComandos comandos([&](const QStringList& comando) {
        if (comando.value(0) == QLatin1String("PRINCIPAL")) {
            Escreve(QStringLiteral("PRINCIPAL %1").arg(j.janela->winId()));
        } else if (comando.value(0) == QLatin1String("BOTAO")) {
            // The centre of a button of the modal window in front, in
            // that window: where the window is, the X server says (the
            // program learns the manager's placement later).
            QWidget* modal = QApplication::activeModalWidget();
            auto* b = modal ? modal->findChild<QAbstractButton*>(comando.value(1)) : nullptr;
            if (b && b->isVisible()) {
                const QPoint c = b->mapTo(modal, b->rect().center());
                Escreve(QStringLiteral("BOTAO %1 %2 %3").arg(modal->winId()).arg(c.x()).arg(c.y()));
            }
        } else if (comando.value(0) == QLatin1String("EXAME")) {
            const TExame* e = pControladorExame ? pControladorExame->Exame : nullptr;
            const bool foco = QGuiApplication::focusWindow() == j.janela->windowHandle();
            Escreve(QStringLiteral("EXAME %1 %2 %3")
                        .arg(e ? e->PegaTipoExame() : -1)
                        .arg(e ? e->PegaIdIntegrador() : 0)
                        .arg(Bool(foco)));
        } else if (comando.value(0) == QLatin1String("PREVIA")) {
            PreparaPrevia(j);
            qApp->installEventFilter(&j.modais);
            TJanelaVisualizacao* previa = j.VisualizaRelatorio().release();
            qApp->removeEventFilter(&j.modais);
            if (previa)
                Escreve(QStringLiteral("PREVIA %1 %2 %3")
                            .arg(previa->winId())
                            .arg(Bool(previa->parentWidget() == j.janela))
                            .arg(Bool(previa->isModal())));
        } else if (comando.value(0) == QLatin1String("SAI")) {
            app.quit();
        }
    });
    Escreve(QStringLiteral("PRONTO"));
    return app.exec();
}

// ------------------------------------------------------------------ the test

QString Descreve(const TGerenciadorJanelas::TCliente& c)
{
    const QRect& m = c.moldura;
    return QStringLiteral("%1 moldura %2,%3 %4x%5%6")
        .arg(c.titulo)
        .arg(m.x())
        .arg(m.y())
        .arg(m.width())
        .arg(m.height())
        .arg(c.maximizada ? QStringLiteral(" maximizada") : QString());
}

} // namespace

class TstJanelasGerenciador : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void restauraMaximizada();
    void pedidoComOutroProgramaNaFrente();
    void previaNaTela();

private:
    QStringList Comando(const QByteArray& comando);
    QString Clientes() const;

    std::unique_ptr<TServidorX> m_x;
    std::unique_ptr<TGerenciadorJanelas> m_wm;
    QProcess m_filho;
    QProcess m_outro;
    quint16 m_porta = 0;
    unsigned long m_principal = 0;
};

void TstJanelasGerenciador::initTestCase()
{
    m_x = std::make_unique<TServidorX>(kTela.size());
    QVERIFY2(m_x->Ativo(), qPrintable(m_x->Erro()));
    m_wm = std::make_unique<TGerenciadorJanelas>(*m_x);
    QVERIFY2(m_wm->Ativo(), qPrintable(m_wm->Erro()));
    m_porta = ponta::PortaLivre();
    QProcessEnvironment e = m_x->Ambiente();
    e.insert(QStringLiteral("PRESSORIA_TESTE_PORTA"), QString::number(m_porta));
    e.insert(QStringLiteral("PRESSORIA_TESTE_PORTA_SERVIDOR"), QString::number(ponta::PortaLivre()));
    m_filho.setProcessEnvironment(e);
    m_filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    PrendeAoTeste(m_filho);
    m_filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--filho")});
    QVERIFY(m_filho.waitForStarted());
    QVERIFY2(filho::EsperaPronto(m_filho, 60000),
             qPrintable(QStringLiteral("o programa não ficou pronto (%1)").arg(m_filho.exitCode())));
    const QStringList principal = Comando("PRINCIPAL").value(0).split(u' ');
    m_principal = principal.value(1).toULong();
    QVERIFY(m_principal != 0);
    // Managed, maximised as the program opens it.
    QVERIFY2(m_wm->EsperaCliente([this](const auto& c) { return c.id == m_principal && c.maximizada; }),
             qPrintable(Clientes()));
}

void TstJanelasGerenciador::cleanupTestCase()
{
    if (m_filho.state() == QProcess::Running) {
        Comando("SAI");
        if (!m_filho.waitForFinished(10000))
            m_filho.kill();
        m_filho.waitForFinished(5000);
    }
    if (m_outro.state() != QProcess::NotRunning) {
        m_outro.kill();
        m_outro.waitForFinished(5000);
    }
    m_wm.reset();
    m_x.reset();
}

QStringList TstJanelasGerenciador::Comando(const QByteArray& comando)
{
    return filho::Comanda(m_filho, comando, 60000);
}

QString TstJanelasGerenciador::Clientes() const
{
    QStringList r;
    for (const auto& c : m_wm->Clientes())
        r << Descreve(c);
    return r.join(QStringLiteral(" | "));
}

void TstJanelasGerenciador::restauraMaximizada()
{
    // As the title bar's button or a taskbar asks it.
    m_wm->Restaura(m_principal);
    const auto restaurada = m_wm->EsperaCliente(
        [this](const auto& c) { return c.id == m_principal && !c.maximizada && kTela.contains(c.moldura); }, 10000);
    QVERIFY2(restaurada, qPrintable(Clientes()));
    // A real size, not a sliver.
    QVERIFY2(restaurada->interior.width() >= 820 && restaurada->interior.height() >= 620,
             qPrintable(Descreve(*restaurada)));
}

void TstJanelasGerenciador::pedidoComOutroProgramaNaFrente()
{
    // Another program, clicked by the user: in front with the keyboard.
    m_outro.setProcessEnvironment(m_x->Ambiente());
    PrendeAoTeste(m_outro);
    m_outro.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("Outro programa"),
                                               QStringLiteral("-geometry"), QStringLiteral("+400+300"),
                                               QStringLiteral("Outro programa em uso")});
    QVERIFY2(m_outro.waitForStarted(), qPrintable(m_outro.errorString()));
    const auto outro = m_wm->EsperaCliente([](const auto& c) { return c.titulo == QLatin1String("Outro programa"); });
    QVERIFY2(outro, qPrintable(Clientes()));
    // Clicked once it is on top (the main window may still be coming up
    // from its restore), on its text, away from its button.
    const auto noTopo = [this, id = outro->id] {
        const auto clientes = m_wm->Clientes();
        return !clientes.isEmpty() && clientes.last().id == id;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(noTopo(), qPrintable(Clientes()), 20000);
    m_x->MoveEClica(outro->interior.topLeft() + QPoint(outro->interior.width() / 2, outro->interior.height() / 4), 1);
    QTRY_VERIFY2_WITH_TIMEOUT(m_wm->Ativa() == outro->id && m_wm->ComFoco() == outro->id, qPrintable(Clientes()),
                              20000);

    // An order that leaves the kind to the user: accepted, its chooser up,
    // owned by the main window.
    QByteArray pedido = ponta::Pedido();
    pedido.replace("<tipoExame>0</tipoExame>", "");
    QCOMPARE(ponta::Conversa(m_porta, {pedido}), QByteArray("OK"));
    const auto seletor =
        m_wm->EsperaCliente([](const auto& c) { return c.titulo == QLatin1String("Selecione o Tipo de Exame"); });
    QVERIFY2(seletor, qPrintable(Clientes()));
    QCOMPARE(seletor->dono, m_principal);

    // "MAPA" clicked where the screen shows it.
    QStringList botao;
    QTRY_VERIFY_WITH_TIMEOUT(!(botao = Comando("BOTAO pBotaoMAPA")).isEmpty(), 10000);
    const QStringList c = botao.first().split(u' ');
    QCOMPARE(c.value(1).toULong(), seletor->id);
    const auto agora = m_wm->Cliente(seletor->id);
    QVERIFY2(agora, qPrintable(Clientes()));
    m_x->MoveEClica(agora->interior.topLeft() + QPoint(c.value(2).toInt(), c.value(3).toInt()), 1);
    const auto seletorAberto = [this, id = seletor->id] {
        const auto clientes = m_wm->Clientes();
        return std::any_of(clientes.cbegin(), clientes.cend(), [id](const auto& k) { return k.id == id; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(!seletorAberto(), 10000);

    // The new exam in front of the other program, with the keyboard.
    const auto naFrente = [this, &outro] {
        const auto clientes = m_wm->Clientes();
        qsizetype principal = -1, outroPrograma = -1;
        for (qsizetype i = 0; i < clientes.size(); ++i) {
            if (clientes[i].id == m_principal)
                principal = i;
            if (clientes[i].id == outro->id)
                outroPrograma = i;
        }
        return principal > outroPrograma && m_wm->Ativa() == m_principal && m_wm->ComFoco() == m_principal;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(naFrente(), qPrintable(Clientes()), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(Comando("EXAME"), QStringList{QStringLiteral("EXAME 0 4711 1")}, 10000);
}

void TstJanelasGerenciador::previaNaTela()
{
    const QStringList r = Comando("PREVIA");
    QCOMPARE(r.size(), 1);
    const QStringList c = r.first().split(u' ');
    // Owned by the main window, and not modal.
    QCOMPARE(c.value(2), QStringLiteral("1"));
    QCOMPARE(c.value(3), QStringLiteral("0"));
    const unsigned long id = c.value(1).toULong();
    const auto previa = m_wm->EsperaCliente([id](const auto& k) { return k.id == id; });
    QVERIFY2(previa, qPrintable(Clientes()));
    QCOMPARE(previa->titulo, QStringLiteral("Visualização do Relatório"));
    QCOMPARE(previa->dono, m_principal);
    QVERIFY2(kTela.contains(previa->moldura), qPrintable(Descreve(*previa)));
}

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--filho") == 0)
        return Filho(argc, argv);
    QCoreApplication app(argc, argv);
    TstJanelasGerenciador t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_janelasgerenciador.moc"
