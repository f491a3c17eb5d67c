// The main window's integration end to end: the test plays the ordering
// application over real sockets on this machine (its client asks for the
// status and orders exams, its server receives status codes and reports)
// against the real database and the workflow wired as at start.
#include "programateste.h"
#include "../exchange/pontaintegrador.h"

#include "exam/exame.h"
#include "platform/registro.h"
#include "store/configuracao.h"
#include "store/paciente.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"

#include <QMenu>
#include <QTest>
#include <stdexcept>

using namespace ponta;

class TstIntegradorJanela : public QObject {
    Q_OBJECT

    std::unique_ptr<TProgramaTeste> m_j;
    std::unique_ptr<TServidorTeste> m_servidor;
    quint16 m_porta = 0;

    TpFrmPrincipal& Janela() { return *m_j->janela; }
    QAction* ItemEnviarLaudo() { return Janela().Acao(QStringLiteral("pMenuItemEnviarLaudoIntegrador")); }
    int PacientesDoPedido()
    {
        return m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES WHERE NOME = 'José Pereira'"));
    }
    // An order carried out: "OK" back, the exam of the order open.
    void AbreExameDoPedido()
    {
        QCOMPARE(Conversa(m_porta, {Pedido()}), QByteArray("OK"));
        QVERIFY(pControladorExame && pControladorExame->Exame);
        QTRY_COMPARE_WITH_TIMEOUT(m_servidor->documentos.size(), 1, 10000);
    }

private slots:
    // Integration turned on in the settings store, as a clinic does: the
    // start opens the listener.
    void init()
    {
        m_servidor = std::make_unique<TServidorTeste>();
        m_porta = PortaLivre();
        m_j = std::make_unique<TProgramaTeste>([this](TProgramaTeste&) {
            TRegistro r;
            r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Integrador"), true);
            r.EscreveTexto(QStringLiteral("Ativado"), QStringLiteral("1"));
            r.EscreveTexto(QStringLiteral("PortaServidorLocal"), QString::number(m_porta));
            r.EscreveTexto(QStringLiteral("PortaServidorRemoto"), QString::number(m_servidor->Porta()));
            r.Sincroniza();
        });
        QCOMPARE(Janela().PainelStatus(1), QStringLiteral(" Integrador : Ativado."));
        QVERIFY(Janela().pIntegrador().Escutando());
        QCOMPARE(Janela().EstadoTela(), 0);
    }
    void cleanup()
    {
        m_j.reset();
        m_servidor.reset();
    }

    void status_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("resposta");
        QTest::newRow("início") << 0 << QByteArray("OK");
        QTest::newRow("cadastro de pacientes") << 5 << QByteArray("NOK");
    }
    void status()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, resposta);
        Janela().AjustaEstadoTela(estado);
        QCOMPARE(Conversa(m_porta, {kStatus}), resposta);
        QCOMPARE(Janela().PainelStatus(2), QStringLiteral(" Status Integrador : Aguardando conexão."));
    }

    // Patient stored and exam open before "OK"; status 1 reaches the server;
    // the report item then sends the report.
    void pedido_abre_exame_e_envia_laudo()
    {
        QCOMPARE(Janela().TipoEnvioIntegrador(), -1);
        QVERIFY(ItemEnviarLaudo()->isVisible());
        QVERIFY(!ItemEnviarLaudo()->isEnabled());
        AbreExameDoPedido();
        QCOMPARE(PacientesDoPedido(), 1);
        QCOMPARE(pControladorExame->Exame->PegaIdIntegrador(), 4711);
        QVERIFY(Janela().EstadoTela() != 0);
        const QByteArray status = m_servidor->documentos.first();
        QCOMPARE(Raiz(status), QStringLiteral("status"));
        QCOMPARE(Texto(status, QStringLiteral("app")), QStringLiteral("pressoria"));
        QCOMPARE(Texto(status, QStringLiteral("status")), QStringLiteral("1"));
        QCOMPARE(Texto(status, QStringLiteral("pacientId")), QStringLiteral("77"));
        QCOMPARE(Janela().TipoEnvioIntegrador(), -1);

        // Last in "Relatórios", enabled for an exam that came from an order.
        QCOMPARE(Janela().pMenuItemRelatorio->actions().last(), ItemEnviarLaudo());
        QVERIFY(ItemEnviarLaudo()->isEnabled());
        ItemEnviarLaudo()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_servidor->documentos.size(), 2, 10000);
        const QByteArray laudo = m_servidor->documentos.at(1);
        QCOMPARE(Raiz(laudo), QStringLiteral("laudo"));
        QCOMPARE(Texto(laudo, QStringLiteral("accessionNumber")), QStringLiteral("4711"));
        QCOMPARE(Texto(laudo, QStringLiteral("nome")), QStringLiteral("José Pereira"));

        // Another order while the exam is open: refused, nothing created.
        QCOMPARE(Conversa(m_porta, {Pedido("78")}), QByteArray("NOK"));
        QCOMPARE(PacientesDoPedido(), 1);
    }

    // A patient the database refuses: "NOK", its message shown, nothing
    // stored, and the window ready again.
    void pedido_recusado()
    {
        const QByteArray nome(300, 'A');
        const QByteArray doc = Pedido().replace("Jos\xc3\xa9 Pereira", nome);
        QCOMPARE(Conversa(m_porta, {doc}), QByteArray("NOK"));
        QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 0);
        QVERIFY(!m_j->mensagens.Textos().isEmpty());
        QTRY_VERIFY(Janela().pIntegrador().Escutando());
        // Back home: the next request is served.
        QCOMPARE(Janela().EstadoTela(), 0);
        QCOMPARE(Conversa(m_porta, {kStatus}), QByteArray("OK"));
    }

    // Any process on this machine can send orders. 10,000 refused in a row
    // while the first refusal's box stays open (its event loop running
    // under it) get their "NOK" and their reason in the status panel, and
    // open no further box; the program then carries out the next good order.
    void dez_mil_pedidos_recusados()
    {
        constexpr int kRecusas = 10000;
        const QByteArray recusado = Pedido().replace("Jos\xc3\xa9 Pereira", QByteArray(300, 'A'));
        int recusas = 0;
        m_j->mensagens.AoApresentar([&](const TMensagemRegistrada&) {
            if (m_j->mensagens.Quantidade() > 1)
                return;
            for (int i = 0; i < kRecusas; ++i)
                recusas += ConversaDireta(m_porta, recusado) == "NOK";
        });
        QCOMPARE(Conversa(m_porta, {recusado}), QByteArray("NOK"));
        QTRY_COMPARE(m_j->mensagens.Quantidade(), 1);
        QCOMPARE(recusas, kRecusas);
        QCOMPARE(m_j->mensagens.Mensagens().first().titulo, QStringLiteral("Erro"));
        QVERIFY(Janela().PainelStatus(2).contains(QStringLiteral("aceita no máximo 100 caracteres")));
        QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 0);
        AbreExameDoPedido();
        QCOMPARE(PacientesDoPedido(), 1);
        QCOMPARE(m_j->mensagens.Quantidade(), 1);
    }

    void laudo_nao_enviado_data()
    {
        QTest::addColumn<int>("idIntegrador");
        QTest::addColumn<QString>("prontuario");
        QTest::addColumn<bool>("levanta");
        QTest::newRow("sem id de integração") << 0 << QStringLiteral("77") << false;
        QTest::newRow("prontuário não numérico") << 4711 << QStringLiteral("12A") << true;
    }
    void laudo_nao_enviado()
    {
        QFETCH(int, idIntegrador);
        QFETCH(QString, prontuario);
        QFETCH(bool, levanta);
        AbreExameDoPedido();
        TExame* exame = pControladorExame->Exame;
        exame->AjustaIdIntegrador(idIntegrador);
        exame->PegaPaciente()->AjustaProntuario(prontuario);
        if (levanta)
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, pControladorExame->EnviaLaudoIntegrador());
        else
            pControladorExame->EnviaLaudoIntegrador();
        QCOMPARE(Janela().pIntegrador().DocumentosNaFila(), 0);
        QTest::qWait(200);
        QCOMPARE(m_servidor->documentos.size(), 1);
    }
};

QTEST_MAIN(TstIntegradorJanela)
#include "tst_integradorjanela.moc"
