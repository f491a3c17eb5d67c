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
#include "shell/ui/apresentadormensagem.h"
#include "workflow/controladorexame.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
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
    // The test order for 'nome', of kind 'tipo' (empty: none given).
    static QByteArray PedidoDe(const QByteArray& nome, const QByteArray& tipo)
    {
        QByteArray doc = Pedido();
        doc.replace("Jos\xc3\xa9 Pereira", nome);
        doc.replace("<tipoExame>0</tipoExame>", tipo.isEmpty() ? QByteArray() : "<tipoExame>" + tipo + "</tipoExame>");
        return doc;
    }
    // An order carried out: "OK" back, the exam of the order open.
    void AbreExameDoPedido()
    {
        QCOMPARE(Conversa(m_porta, {Pedido()}), QByteArray("OK"));
        QVERIFY(pControladorExame && pControladorExame->Exame);
        QTRY_COMPARE_WITH_TIMEOUT(m_servidor->documentos.size(), 1, 10000);
    }

private slots:
    void initTestCase() { qRegisterMetaType<QTcpSocket*>(); }
    // Integration turned on in the settings store, as a clinic does: the
    // start opens the listener.
    void init()
    {
        m_servidor = std::make_unique<TServidorTeste>();
        m_porta = PortaLivre();
        TProgramaTeste::TOpcoes opcoes;
        opcoes.antesDoInicio = [this](TProgramaTeste&) {
            TRegistro r;
            r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Integrador"), true);
            r.EscreveTexto(QStringLiteral("Ativado"), QStringLiteral("1"));
            r.EscreveTexto(QStringLiteral("PortaServidorLocal"), QString::number(m_porta));
            r.EscreveTexto(QStringLiteral("PortaServidorRemoto"), QString::number(m_servidor->Porta()));
            r.Sincroniza();
        };
        // The program's own exam-kind chooser, driven by the test.
        opcoes.tipoExameEscolhido = TProgramaTeste::kSeletorReal;
        m_j = std::make_unique<TProgramaTeste>(opcoes);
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

    // The listener never waits on a person, and an order is carried out only
    // for a client that waits for its answer. Each row: an order (with its
    // kind, or leaving it to the user), how its client behaves, what the
    // user picks in the chooser, what the client reads, any "Erro" box, and
    // what is left; a row that ends home then takes a good order, answered
    // "OK" with its exam open.
    void ouvinte_nunca_espera_data()
    {
        QTest::addColumn<QByteArray>("tipo"); // empty: no "tipoExame"
        QTest::addColumn<int>("saida");       // -1: the client waits; else how it leaves
        QTest::addColumn<bool>("meioDocumento");
        QTest::addColumn<QString>("escolha"); // what is clicked in the chooser; empty: no chooser
        QTest::addColumn<bool>("semProtocoloMAPA");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<int>("tipoAberto"); // kind of the exam left open; -1 none
        QTest::addColumn<QString>("caixa");  // start of the "Erro" box; empty: none
        const int fica = -1;
        const int fimEnvio = int(TCliente::TSaida::MeioFechamento);
        const int fecha = int(TCliente::TSaida::Fechamento);
        const int reinicia = int(TCliente::TSaida::Reinicio);
        const QString semProtocolo = QStringLiteral("Não há protocolo padrão de MAPA nas configurações.");
        QTest::newRow("sem tipo, ITB escolhido") << QByteArray() << fica << false << "pBotaoITB" << false
                                                << QByteArray("OK") << 2 << "";
        // The user's own cancel: nothing made, and no box about it.
        QTest::newRow("sem tipo, seletor fechado")
            << QByteArray() << fica << false << "LabelX" << false << QByteArray("OK") << -1 << "";
        QTest::newRow("sem tipo, seletor fechado com Escape")
            << QByteArray() << fica << false << "Escape" << false << QByteArray("OK") << -1 << "";
        QTest::newRow("sem tipo, MAPA sem protocolo padrão")
            << QByteArray() << fica << false << "pBotaoMAPA" << true << QByteArray("OK") << -1 << semProtocolo;
        QTest::newRow("MAPA sem protocolo padrão")
            << QByteArray("0") << fica << false << "" << true << QByteArray("NOK") << -1 << semProtocolo;
        QTest::newRow("documento inteiro, fim do envio")
            << QByteArray("2") << fimEnvio << false << "" << false << QByteArray("NOK") << -1 << "";
        QTest::newRow("documento inteiro, fechado")
            << QByteArray("2") << fecha << false << "" << false << QByteArray() << -1 << "";
        QTest::newRow("documento inteiro, reinício")
            << QByteArray("2") << reinicia << false << "" << false << QByteArray() << -1 << "";
        QTest::newRow("sem tipo, documento inteiro, fim do envio")
            << QByteArray() << fimEnvio << false << "" << false << QByteArray("NOK") << -1 << "";
        QTest::newRow("sem tipo, documento inteiro, reinício")
            << QByteArray() << reinicia << false << "" << false << QByteArray() << -1 << "";
        QTest::newRow("meio documento, fim do envio")
            << QByteArray("2") << fimEnvio << true << "" << false << QByteArray("NOK") << -1 << "";
        QTest::newRow("meio documento, fechado")
            << QByteArray("2") << fecha << true << "" << false << QByteArray() << -1 << "";
        QTest::newRow("meio documento, reinício")
            << QByteArray("2") << reinicia << true << "" << false << QByteArray() << -1 << "";
    }
    void ouvinte_nunca_espera()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(int, saida);
        QFETCH(bool, meioDocumento);
        QFETCH(QString, escolha);
        QFETCH(bool, semProtocoloMAPA);
        QFETCH(QByteArray, resposta);
        QFETCH(int, tipoAberto);
        QFETCH(QString, caixa);
        const int idProtocoloMAPA = pSolvira->PegaConfiguracao()->PegaIDProtocoloPadraoMAPA();
        if (semProtocoloMAPA)
            pSolvira->PegaConfiguracao()->AjustaIDProtocoloPadraoMAPA(0);
        const auto exames = [this] {
            return m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES"))
                + m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMESITB"))
                + m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMESAFR"));
        };
        const auto pacientes = [this] { return m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")); };

        QSignalSpy conectados(&Janela().pIntegrador(), &TIntegrador::ServerConnected);
        QSignalSpy pedidos(&Janela().pIntegrador(), &TIntegrador::Exame);
        TCliente c(m_porta);
        QVERIFY(c.Conectado());
        // Taken by the program, so that the document meets its socket.
        QTRY_COMPARE(conectados.count(), 1);

        // While the chooser is open: what the client had read, what a second
        // order and a status request get, and what is stored.
        struct {
            QByteArray resposta = "?", outroPedido = "?", status = "?";
            int pacientes = -1, estado = -1;
        } noSeletor;
        if (!escolha.isEmpty()) {
            m_j->modais.Espera([&](QWidget& seletor) {
                (void)QTest::qWaitFor([&] { return !c.recebido.isEmpty(); }, 30000);
                noSeletor.resposta = c.recebido;
                noSeletor.outroPedido = Conversa(m_porta, {PedidoDe("Outra Pessoa", "2")});
                noSeletor.status = Conversa(m_porta, {kStatus});
                noSeletor.pacientes = pacientes();
                noSeletor.estado = Janela().EstadoTela();
                if (escolha == QLatin1String("Escape"))
                    QTest::keyClick(&seletor, Qt::Key_Escape);
                else if (auto* b = seletor.findChild<QAbstractButton*>(escolha))
                    QTest::mouseClick(b, Qt::LeftButton);
                else if (auto* x = seletor.findChild<QWidget*>(escolha))
                    QTest::mouseClick(x, Qt::LeftButton);
            });
        }
        // While a box is open (a SIGTERM then ends the program where it
        // stands): what is stored, what the client had read, and what a
        // second order and a status request get.
        struct {
            QByteArray resposta = "?", outroPedido = "?", status = "?";
            int pacientes = -1;
        } naCaixa;
        m_j->mensagens.AoApresentar([&](const TMensagemRegistrada&) {
            (void)QTest::qWaitFor([&] { return !c.recebido.isEmpty() || !c.socket.isOpen(); }, 30000);
            naCaixa.resposta = c.recebido;
            naCaixa.outroPedido = Conversa(m_porta, {PedidoDe("Outra Pessoa", "2")});
            naCaixa.status = Conversa(m_porta, {kStatus});
            naCaixa.pacientes = pacientes();
        });

        const QByteArray doc = PedidoDe("José Pereira", tipo);
        c.Envia({meioDocumento ? doc.left(doc.size() / 2) : doc});
        if (saida >= 0)
            c.Sai(TCliente::TSaida(saida));
        QVERIFY(c.Encerrado());
        QCOMPARE(c.recebido, resposta);
        if (!meioDocumento)
            QTRY_VERIFY(!pedidos.isEmpty());
        QTRY_VERIFY(m_j->modais.Concluido());
        QTest::qWait(200);
        QCOMPARE(m_j->modais.Inesperadas(), QStringList());

        if (!escolha.isEmpty()) {
            QCOMPARE(noSeletor.resposta, QByteArray("OK"));
            QCOMPARE(noSeletor.outroPedido, QByteArray("NOK"));
            QCOMPARE(noSeletor.status, QByteArray("NOK"));
            QCOMPARE(noSeletor.pacientes, 0);
            QCOMPARE(noSeletor.estado, int(estados::SelecaoTipoExame));
        }
        if (caixa.isEmpty()) {
            QCOMPARE(m_j->mensagens.Quantidade(), 0);
        } else {
            QTRY_COMPARE(m_j->mensagens.Quantidade(), 1);
            QVERIFY2(m_j->mensagens.Textos().first().startsWith("Erro: " + caixa),
                     qPrintable(m_j->mensagens.Textos().first()));
            QCOMPARE(naCaixa.resposta, resposta);
            QCOMPARE(naCaixa.outroPedido, QByteArray("NOK"));
            QCOMPARE(naCaixa.status, QByteArray("NOK"));
            QCOMPARE(naCaixa.pacientes, 0);
        }
        QCOMPARE(exames(), 0);
        if (tipoAberto >= 0) {
            // The order carried out: its patient, its exam open, status 1.
            QCOMPARE(pacientes(), 1);
            QVERIFY(pControladorExame && pControladorExame->Exame);
            QCOMPARE(pControladorExame->Exame->PegaTipoExame(), tipoAberto);
            QCOMPARE(pControladorExame->Exame->PegaIdIntegrador(), 4711);
            QTRY_COMPARE_WITH_TIMEOUT(m_servidor->documentos.size(), 1, 10000);
            QCOMPARE(Texto(m_servidor->documentos.first(), QStringLiteral("status")), QStringLiteral("1"));
            QVERIFY(ItemEnviarLaudo()->isEnabled());
            return;
        }
        // Nothing stored, opened or sent; home, listening.
        QCOMPARE(pacientes(), 0);
        QVERIFY(!pControladorExame || !pControladorExame->Exame);
        QVERIFY(m_servidor->documentos.isEmpty());
        QCOMPARE(Janela().EstadoTela(), 0);
        QVERIFY(Janela().pIntegrador().Escutando());

        pSolvira->PegaConfiguracao()->AjustaIDProtocoloPadraoMAPA(idProtocoloMAPA);
        QCOMPARE(Conversa(m_porta, {PedidoDe("José Pereira", "2")}), QByteArray("OK"));
        QVERIFY(pControladorExame && pControladorExame->Exame);
        QCOMPARE(pControladorExame->Exame->PegaTipoExame(), 2);
        QCOMPARE(pacientes(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_servidor->documentos.size(), 1, 10000);
    }

    // Names the database does not take, and blank ones: each order gets
    // "NOK" and its reason in the "Erro" box as the window shows it, over
    // the main window, naming an invisible character by its code; nothing
    // is stored. A document that is not well-formed gets "NOK" alone.
    void nomes_recusados_data()
    {
        QTest::addColumn<QByteArray>("nome");
        QTest::addColumn<QString>("caixa"); // empty: no box
        const auto invisivel = [](int codigo) {
            return QStringLiteral("O campo \"Nome\" do paciente contém um caractere invisível (código %1), que a "
                                  "base de dados não aceita.")
                .arg(codigo);
        };
        const auto visivel = [](const QString& c) {
            return QStringLiteral("O campo \"Nome\" do paciente contém o caractere \"%1\", que a base de dados não "
                                  "aceita.")
                .arg(c);
        };
        const QString emBranco = QStringLiteral("O campo \"Nome\" do paciente não pode ficar em branco.");
        QTest::newRow("U+202E") << QByteArray("Ana \u202e Souza") << invisivel(0x202E);
        QTest::newRow("U+200E") << QByteArray("Ana\u200eSouza") << invisivel(0x200E);
        QTest::newRow("U+2066") << QByteArray("Ana \u2066Souza") << invisivel(0x2066);
        QTest::newRow("U+200B") << QByteArray("Ana\u200bSouza") << invisivel(0x200B);
        QTest::newRow("U+FEFF") << QByteArray("Ana\ufeffSouza") << invisivel(0xFEFF);
        QTest::newRow("U+2028") << QByteArray("Ana\u2028Souza") << invisivel(0x2028);
        QTest::newRow("U+2029") << QByteArray("Ana\u2029Souza") << invisivel(0x2029);
        QTest::newRow("U+E0001") << QByteArray("Ana\U000e0001Souza") << invisivel(0xE0001);
        QTest::newRow("Ł") << QByteArray("\u0141ukasz") << visivel(QStringLiteral("Ł"));
        QTest::newRow("U+1F600") << QByteArray("Ana \U0001f600") << visivel(QStringLiteral("\U0001f600"));
        QTest::newRow("tabulação") << QByteArray("Ana\tSouza")
                                   << QStringLiteral("O campo \"Nome\" do paciente contém um caractere de controle "
                                                     "(código 9), que não é aceito.");
        QTest::newRow("só brancos") << QByteArray(" \t \xc2\xa0 ") << emBranco;
        QTest::newRow("vazio") << QByteArray() << emBranco;
        QTest::newRow("&#1;") << QByteArray("Ana&#1;Souza") << QString();
        QTest::newRow("&#xD800;") << QByteArray("Ana&#xD800;Souza") << QString();
    }
    void nomes_recusados()
    {
        QFETCH(QByteArray, nome);
        QFETCH(QString, caixa);
        // The program's own boxes, read from the screen.
        InstalaApresentadorMensagem();
        QString lida, titulo;
        QWidget* dona = nullptr;
        if (!caixa.isEmpty())
            m_j->modais.Espera([&](QWidget& janela) {
                auto* box = qobject_cast<QMessageBox*>(&janela);
                QVERIFY(box);
                lida = box->text();
                titulo = box->windowTitle();
                dona = box->parentWidget();
                box->accept();
            });
        QCOMPARE(Conversa(m_porta, {PedidoDe(nome, "2")}), QByteArray("NOK"));
        QTRY_VERIFY(m_j->modais.Concluido());
        QCOMPARE(lida, caixa);
        if (!caixa.isEmpty()) {
            QCOMPARE(titulo, QStringLiteral("Erro"));
            QCOMPARE(dona, static_cast<QWidget*>(&Janela()));
        }
        // No box left open (the next request would get "NOK"), nothing stored.
        QTRY_COMPARE(Conversa(m_porta, {kStatus}), QByteArray("OK"));
        QCOMPARE(m_j->modais.Inesperadas(), QStringList());
        QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")), 0);
        QCOMPARE(Janela().EstadoTela(), 0);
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
