// The integration over real sockets on this machine: the test plays the
// ordering application, as the client that asks for the status and orders
// exams and as the server that receives reports and status codes.
#include "ambiente.h"
#include "exchange/integrador.h"
#include "exchange/integradoreventos.h"
#include "mensagensteste.h"
#include "platform/cp1252.h"
#include "pontaintegrador.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QXmlStreamReader>
#include <functional>
#include <stdexcept>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace ponta;

class TJanelaTeste : public TJanelaIntegrador {
public:
    int estado = 0;
    QStringList paineis;
    int EstadoTela() const override { return estado; }
    void AjustaPainelStatus(int painel, const QString& texto) override
    {
        if (painel == 2)
            paineis << texto;
    }
};

struct TPedidoRecebido {
    QString nome, sexo;
    TDateTime nascimento;
    int prontuario, id, tipo;
};

// The workflow's part as the component sees it: the checks (a refusal
// raises), then the creation, which asks 'aceito' once its exam is open and
// undoes the order when that says no.
class TReceptorTeste : public TReceptorIntegrador {
public:
    std::function<void()> confere;
    std::function<bool()> acao;
    int conferidos = 0;
    QList<TPedidoRecebido> pedidos;
    QList<bool> aceitos;
    bool ConferePedidoDoIntegrador(const QString&, const QString&, TDateTime, int, int tipoExame) override
    {
        ++conferidos;
        if (confere)
            confere();
        return tipoExame == -1;
    }
    bool CriaPacienteExameDoIntegrador(const QString& nome, const QString& sexo, TDateTime nascimento,
                                       int prontuario, int idIntegrador, int tipoExame,
                                       const std::function<bool()>& aceito) override
    {
        pedidos << TPedidoRecebido{nome, sexo, nascimento, prontuario, idIntegrador, tipoExame};
        if (acao && !acao())
            return false;
        const bool aceitou = !aceito || aceito();
        aceitos << aceitou;
        return aceitou;
    }
};

QString HostLocal()
{
    const QHostInfo info = QHostInfo::fromName(QStringLiteral("127.0.0.1"));
    const QString nome = info.hostName();
    return QHostAddress(nome).isNull() ? nome : QString();
}

QHostAddress EnderecoNaoLoopback()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a;
    }
    return {};
}

} // namespace

class TstIntegrador : public QObject {
    Q_OBJECT

    std::unique_ptr<TAmbienteTeste> m_amb;
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TJanelaTeste> m_janela;
    std::unique_ptr<TReceptorTeste> m_receptor;
    std::unique_ptr<TEventosIntegrador> m_eventos;
    std::unique_ptr<TServidorTeste> m_servidor;
    quint16 m_porta = 0;

    TIntegrador& Integ() { return m_eventos->Integrador(); }

private slots:
    void initTestCase() { qRegisterMetaType<QTcpSocket*>(); }
    void init()
    {
        m_amb = std::make_unique<TAmbienteTeste>();
        m_mensagens = std::make_unique<TMensagensTeste>();
        m_janela = std::make_unique<TJanelaTeste>();
        m_receptor = std::make_unique<TReceptorTeste>();
        m_eventos = std::make_unique<TEventosIntegrador>(*m_janela);
        m_eventos->AjustaReceptor(m_receptor.get());
        m_servidor = std::make_unique<TServidorTeste>();
        m_porta = PortaLivre();
        Integ().AlteraPortaLocal(m_porta);
        Integ().AlteraPortaServer(m_servidor->Porta());
        Integ().OpenConnection(true);
        QVERIFY(Integ().Escutando());
    }
    void cleanup()
    {
        m_eventos.reset();
        m_servidor.reset();
        m_receptor.reset();
        m_janela.reset();
        m_mensagens.reset();
        m_amb.reset();
    }

    void status_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("resposta");
        QTest::newRow("início") << 0 << QByteArray("OK");
        QTest::newRow("cadastro de pacientes") << 5 << QByteArray("NOK");
        QTest::newRow("exame aberto") << 27 << QByteArray("NOK");
    }
    void status()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, resposta);
        m_janela->estado = estado;
        QCOMPARE(Conversa(m_porta, {kStatus}), resposta);
        const QString host = HostLocal();
        QCOMPARE(m_janela->paineis,
                 (QStringList{" Status Integrador : Cliente " + host + " conectado.",
                              " Status Integrador : Cliente " + host + " verificando status do software.",
                              " Status Integrador : Aguardando conexão."}));
        QVERIFY(m_receptor->pedidos.isEmpty());
        // The whole document is kept.
        QFile recebido(Integ().ArquivoXML(QStringLiteral("recebido.xml")));
        QVERIFY(recebido.open(QIODevice::ReadOnly));
        QCOMPARE(recebido.readAll(), kStatus);
        // Listening goes on.
        QCOMPARE(Conversa(m_porta, {kStatus}), resposta);
    }

    void cliente_que_saiu_data()
    {
        QTest::addColumn<bool>("durante");
        QTest::addColumn<TCliente::TSaida>("saida");
        QTest::addColumn<QByteArray>("resposta");
        using S = TCliente::TSaida;
        QTest::newRow("fim do envio logo após o pedido") << false << S::MeioFechamento << QByteArray("NOK");
        QTest::newRow("reinício logo após o pedido") << false << S::Reinicio << QByteArray();
        QTest::newRow("fim do envio durante a criação") << true << S::MeioFechamento << QByteArray("NOK");
        QTest::newRow("reinício durante a criação") << true << S::Reinicio << QByteArray();
    }
    // A client whose end of stream or reset arrived before its answer has
    // gone: the check is made when the answer is due (once the exam exists),
    // the order is undone, no status goes out; a half-closed client still
    // reads "NOK", a reset one gets nothing. Listening goes on.
    void cliente_que_saiu()
    {
        QFETCH(bool, durante);
        QFETCH(TCliente::TSaida, saida);
        QFETCH(QByteArray, resposta);
        QSignalSpy conectados(&Integ(), &TIntegrador::ServerConnected);
        TCliente c(m_porta);
        QVERIFY(c.Conectado());
        // Taken by the component, so that the document meets its socket.
        QTRY_COMPARE(conectados.count(), 1);
        m_receptor->acao = [&] {
            if (durante)
                c.Sai(saida);
            QTest::qWait(100);
            return true;
        };
        c.Envia({Pedido()});
        if (!durante)
            c.Sai(saida);
        QVERIFY(c.Encerrado());
        QTRY_COMPARE(m_receptor->aceitos, QList<bool>{false});
        QCOMPARE(c.recebido, resposta);
        QCOMPARE(Conversa(m_porta, {kStatus}), QByteArray("OK"));
        QTest::qWait(100);
        QVERIFY(m_servidor->documentos.isEmpty());
        QCOMPARE(m_mensagens->Quantidade(), 0);
    }

    // An order that leaves the kind to the user is checked, answered "OK"
    // and closed before its exam is made (once the socket's event is over):
    // no client waits on the person who picks the kind, and while that goes
    // on every request is answered "NOK" at once.
    void pedido_sem_tipo()
    {
        const QByteArray doc = Pedido().replace("<tipoExame>0</tipoExame>", "");
        TCliente c(m_porta);
        QVERIFY(c.Conectado());
        QByteArray respostaAntes = "?", pedidoDurante = "?", statusDurante = "?";
        m_receptor->acao = [&] {
            pedidoDurante = Conversa(m_porta, {Pedido()});
            statusDurante = Conversa(m_porta, {kStatus});
            respostaAntes = c.recebido;
            return true;
        };
        c.Envia({doc});
        QVERIFY(c.Encerrado());
        QCOMPARE(c.recebido, QByteArray("OK"));
        QTRY_COMPARE(m_receptor->pedidos.size(), 1);
        QCOMPARE(m_receptor->pedidos.first().tipo, -1);
        QCOMPARE(respostaAntes, QByteArray("OK"));
        QCOMPARE(pedidoDurante, QByteArray("NOK"));
        QCOMPARE(statusDurante, QByteArray("NOK"));
        QCOMPARE(m_receptor->conferidos, 1);
        QCOMPARE(m_receptor->aceitos, QList<bool>{true});
        // Served again afterwards.
        QCOMPARE(Conversa(m_porta, {kStatus}), QByteArray("OK"));
    }

    void pedido_data()
    {
        QTest::addColumn<int>("pausaMs");
        QTest::newRow("de uma vez") << 0;
        QTest::newRow("em duas escritas 300 ms apartadas") << 300;
    }
    // The patient and the exam exist before "OK" goes back; the workflow's
    // status 1 reaches the server.
    void pedido()
    {
        QFETCH(int, pausaMs);
        TCliente c(m_porta);
        QVERIFY(c.Conectado());
        bool respondidoAntes = true;
        m_receptor->acao = [&] {
            QTest::qWait(200);
            respondidoAntes = !c.recebido.isEmpty() || c.socket.state() != QAbstractSocket::ConnectedState;
            m_eventos->TipoEnvioIntegrador = 2;
            Integ().EnviaStatus(1);
            return true;
        };
        const QByteArray doc = Pedido();
        const int meio = int(doc.size() / 2);
        c.Envia({doc.left(meio), doc.mid(meio)}, pausaMs);
        QVERIFY(c.Encerrado());
        QCOMPARE(c.recebido, QByteArray("OK"));
        QVERIFY(!respondidoAntes);
        QCOMPARE(m_receptor->pedidos.size(), 1);
        const TPedidoRecebido p = m_receptor->pedidos.first();
        QCOMPARE(p.nome, QStringLiteral("José Pereira"));
        QCOMPARE(p.sexo, QStringLiteral("M"));
        QCOMPARE(datahora::ParaQDate(p.nascimento), QDate(1980, 1, 2));
        QCOMPARE(p.prontuario, 77);
        QCOMPARE(p.id, 4711);
        QCOMPARE(p.tipo, 0);
        QCOMPARE(Integ().Peso, 80);
        QCOMPARE(Integ().Altura, 175);

        QTRY_COMPARE_WITH_TIMEOUT(m_servidor->documentos.size(), 1, 10000);
        const QByteArray status = m_servidor->documentos.first();
        QCOMPARE(Raiz(status), QStringLiteral("status"));
        QCOMPARE(Texto(status, QStringLiteral("app")), QStringLiteral("pressoria"));
        QCOMPARE(Texto(status, QStringLiteral("status")), QStringLiteral("1"));
        QCOMPARE(Texto(status, QStringLiteral("accessionNumber")), QStringLiteral("4711"));
        QCOMPARE(m_eventos->TipoEnvioIntegrador, -1);
        QVERIFY(m_janela->paineis.contains(" Status Integrador : Cliente " + HostLocal() + " solicitou novo exame."));
        QVERIFY(m_janela->paineis.contains(QStringLiteral(" Status Integrador : Devolvendo status para Servidor")));
    }

    // While an order is being carried out any other request is answered
    // "NOK" at once.
    void outro_cliente_durante_o_pedido()
    {
        QByteArray recebidoDurante = "?";
        m_receptor->acao = [&] {
            recebidoDurante = Conversa(m_porta, {kStatus});
            return true;
        };
        QCOMPARE(Conversa(m_porta, {Pedido()}), QByteArray("OK"));
        QCOMPARE(recebidoDurante, QByteArray("NOK"));
        QCOMPARE(Conversa(m_porta, {kStatus}), QByteArray("OK"));
    }

    void recusas_data()
    {
        QTest::addColumn<QList<QByteArray>>("partes");
        QTest::addColumn<int>("estado");
        QByteArray grande = Pedido("77", "<obs>" + QByteArray(65 * 1024, 'a') + "</obs>");
        QTest::newRow("65 KiB") << QList<QByteArray>{grande} << 0;
        QTest::newRow("lixo") << QList<QByteArray>{"isto nao e um documento\r\n"} << 0;
        QTest::newRow("doctype") << QList<QByteArray>{"<?xml version=\"1.0\"?><!DOCTYPE EXAME SYSTEM "
                                                      "\"file:///etc/passwd\"><EXAME>&x;</EXAME>"}
                                 << 0;
        QTest::newRow("pacientId x") << QList<QByteArray>{Pedido("x")} << 0;
        QTest::newRow("outra raiz") << QList<QByteArray>{"<PEDIDO/>"} << 0;
        QTest::newRow("fora do estado inicial") << QList<QByteArray>{Pedido()} << 27;
    }
    // Refused with "NOK": nothing is created and no order raised.
    void recusas()
    {
        QFETCH(QList<QByteArray>, partes);
        QFETCH(int, estado);
        m_janela->estado = estado;
        QSignalSpy exames(&Integ(), &TIntegrador::Exame);
        QCOMPARE(Conversa(m_porta, partes), QByteArray("NOK"));
        QVERIFY(m_receptor->pedidos.isEmpty());
        if (estado == 0)
            QCOMPARE(exames.count(), 0);
        QCOMPARE(m_mensagens->Quantidade(), 0);
        // Nothing from a refused document reaches the fields.
        if (estado == 0)
            QVERIFY(Integ().Nome.isEmpty());
    }

    void meio_fechamento_antes_do_fim_data()
    {
        QTest::addColumn<int>("pausaMs");
        QTest::newRow("logo depois do pedaço") << 0;
        QTest::newRow("o pedaço lido antes do fim") << 200;
    }
    // A client that stops sending before its document is whole is answered
    // "NOK" as for a bad document, at once rather than at the deadline.
    void meio_fechamento_antes_do_fim()
    {
        QFETCH(int, pausaMs);
        Integ().AjustaLimitesRecepcao(TIntegrador::LimiteBytesPadrao, 60000);
        QSignalSpy exames(&Integ(), &TIntegrador::Exame);
        TCliente c(m_porta);
        QVERIFY(c.Conectado());
        c.Envia({Pedido().left(120)});
        if (pausaMs > 0)
            QTest::qWait(pausaMs);
        c.FechaEscrita();
        QVERIFY(c.Encerrado(10000));
        QCOMPARE(c.recebido, QByteArray("NOK"));
        QCOMPARE(exames.count(), 0);
        QVERIFY(m_receptor->pedidos.isEmpty());
        // Listening goes on.
        QCOMPARE(Conversa(m_porta, {kStatus}), QByteArray("OK"));
    }

    void gotejamento_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::newRow("20 KB") << 20000;
        QTest::newRow("60 KB") << 60000;
    }
    // An order written a byte at a time is carried out, and each byte costs
    // one look: the work grows with the document, not with its square.
    void gotejamento()
    {
        QFETCH(int, tamanho);
        // The bulk in a comment, where a reader that starts over on every
        // piece spends the most.
        QByteArray doc = Pedido("77", "<!-- ");
        const QByteArray fim = " --><obs/>\r\n";
        doc.insert(doc.lastIndexOf("</EXAME>"), QByteArray(tamanho - doc.size() - fim.size(), 'a') + fim);
        QCOMPARE(doc.size(), tamanho);
        const qint64 antes = Integ().BytesExaminados();
        TCliente c(m_porta);
        QVERIFY(c.Conectado());
        for (const char b : std::as_const(doc)) {
            c.socket.write(&b, 1);
            c.socket.flush();
            QCoreApplication::processEvents();
        }
        QVERIFY(c.Encerrado());
        QCOMPARE(c.recebido, QByteArray("OK"));
        QCOMPARE(m_receptor->pedidos.size(), 1);
        QCOMPARE(m_receptor->pedidos.first().nome, QStringLiteral("José Pereira"));
        // Up to the root's end; the line end after it is not looked at.
        QCOMPARE(Integ().BytesExaminados() - antes, qint64(doc.size() - 2));
    }

    // Refused orders show their reason in one box at a time, after the
    // socket's event: while it is open (its event loop running under it),
    // the reasons of further refusals go to the status panel, and a good
    // order or a status request is answered "NOK" (the user has not seen the
    // box yet). A flood of refused orders therefore never piles boxes up.
    void recusas_em_serie()
    {
        const QString motivo =
            QStringLiteral("O campo \"Nome\" do paciente aceita no máximo 100 caracteres; foram informados 300.");
        bool recusa = true;
        m_receptor->confere = [&] {
            if (recusa)
                throw std::runtime_error(motivo.toStdString());
        };
        QList<QByteArray> respostas;
        QByteArray pedidoBom = "?", status = "?";
        m_mensagens->AoApresentar([&](const TMensagemRegistrada&) {
            if (m_mensagens->Quantidade() > 1)
                return;
            for (int i = 0; i < 30; ++i)
                respostas << Conversa(m_porta, {Pedido()});
            recusa = false;
            pedidoBom = Conversa(m_porta, {Pedido()});
            status = Conversa(m_porta, {kStatus});
            recusa = true;
        });
        QCOMPARE(Conversa(m_porta, {Pedido()}), QByteArray("NOK"));
        QTRY_COMPARE(m_mensagens->Quantidade(), 1);
        QCOMPARE(m_mensagens->Textos(), QStringList{"Erro: " + motivo});
        QCOMPARE(respostas, QList<QByteArray>(30, "NOK"));
        QCOMPARE(m_janela->paineis.count(" Status Integrador : " + motivo), 30);
        QCOMPARE(pedidoBom, QByteArray("NOK"));
        QCOMPARE(status, QByteArray("NOK"));
        QVERIFY(m_receptor->pedidos.isEmpty());
        // The box closed: the next refusal has one of its own.
        QCOMPARE(Conversa(m_porta, {Pedido()}), QByteArray("NOK"));
        QTRY_COMPARE(m_mensagens->Quantidade(), 2);
        // And a good order is carried out.
        recusa = false;
        QCOMPARE(Conversa(m_porta, {Pedido()}), QByteArray("OK"));
        QCOMPARE(m_receptor->pedidos.size(), 1);
    }

    // A document that does not end within the time limit is refused.
    void prazo_de_recepcao()
    {
        Integ().AjustaLimitesRecepcao(TIntegrador::LimiteBytesPadrao, 400);
        QElapsedTimer t;
        t.start();
        QCOMPARE(Conversa(m_porta, {"<EXAME><nome>Jo"}), QByteArray("NOK"));
        QVERIFY(t.elapsed() >= 350);
        QVERIFY(m_receptor->pedidos.isEmpty());
        // Nor does a client that sends nothing keep its connection.
        TCliente mudo(m_porta);
        QVERIFY(mudo.Conectado());
        QVERIFY(mudo.Encerrado(3000));
    }

    void falha_do_fluxo_data()
    {
        QTest::addColumn<QString>("onde");
        QTest::addColumn<bool>("semTipo");
        QTest::newRow("exame não aberto") << "cria" << false;
        QTest::newRow("paciente recusado") << "cria lança" << false;
        QTest::newRow("pedido recusado na conferência") << "confere" << false;
        QTest::newRow("pedido sem tipo recusado na conferência") << "confere" << true;
    }
    // The workflow could not store the order: "NOK", then its message (a
    // refusal of the checks before anything was created).
    void falha_do_fluxo()
    {
        QFETCH(QString, onde);
        QFETCH(bool, semTipo);
        const std::string motivo = "Erro ao salvar os dados do paciente: nome longo demais";
        if (onde == u"confere")
            m_receptor->confere = [&] { throw std::runtime_error(motivo); };
        m_receptor->acao = [&]() -> bool {
            if (onde == u"cria lança")
                throw std::runtime_error(motivo);
            return false;
        };
        QByteArray doc = Pedido();
        if (semTipo)
            doc.replace("<tipoExame>0</tipoExame>", "");
        QCOMPARE(Conversa(m_porta, {doc}), QByteArray("NOK"));
        QCOMPARE(m_receptor->pedidos.size(), onde == u"confere" ? 0 : 1);
        if (onde != u"cria")
            QTRY_COMPARE(m_mensagens->Textos(), QStringList{"Erro: " + QString::fromStdString(motivo)});
        else
            QCOMPARE(m_mensagens->Quantidade(), 0);
        // Served again afterwards.
        QCOMPARE(Conversa(m_porta, {kStatus}), QByteArray("OK"));
    }

    // Only the server's host and loopback are served.
    void hosts_estrangeiros()
    {
        const QHostAddress local = EnderecoNaoLoopback();
        if (local.isNull())
            QSKIP("Esta máquina não tem endereço fora do loopback.");
        // With the server on loopback the port is not reachable from outside.
        {
            TCliente c(m_porta, local, local);
            QVERIFY(!c.Conectado());
        }
        // Server elsewhere: the port listens everywhere, but a peer that is
        // neither that server nor loopback is closed unanswered.
        QSignalSpy conectados(&Integ(), &TIntegrador::ServerConnected);
        QSignalSpy status(&Integ(), &TIntegrador::Status);
        Integ().AlteraIPServer(QStringLiteral("192.0.2.1"));
        Integ().OpenConnection(true);
        {
            TCliente c(m_porta, local, local);
            QVERIFY(c.Conectado());
            c.Envia({kStatus});
            QVERIFY(c.Encerrado());
            QCOMPARE(c.recebido, QByteArray());
        }
        QCOMPARE(Conversa(m_porta, {kStatus}), QByteArray("OK"));
        QCOMPARE(status.count(), 1);
        QCOMPARE(conectados.count(), 1);
        // That same address as the server: served.
        Integ().AlteraIPServer(local.toString());
        Integ().OpenConnection(true);
        {
            TCliente c(m_porta, local, local);
            QVERIFY(c.Conectado());
            c.Envia({kStatus});
            QVERIFY(c.Encerrado());
            QCOMPARE(c.recebido, QByteArray("OK"));
        }
    }

    // The report arrives byte for byte as stored in "laudo.xml" and parses
    // back to the text it was made from.
    void laudo()
    {
        const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252 Press\xe3o arterial normal.\\par\r\n"
                               "Segunda linha\n]]> e ]]]> no texto\\par}";
        Integ().Nome = QStringLiteral("José Pereira");
        Integ().AccessionNumber = 4711;
        Integ().PacientId = 77;
        Integ().TipoExame = 0;
        m_eventos->TipoEnvioIntegrador = 1;
        Integ().EnviaLaudo(rtf);
        QTRY_COMPARE_WITH_TIMEOUT(m_servidor->documentos.size(), 1, 10000);
        QFile arquivo(Integ().ArquivoXML(QStringLiteral("laudo.xml")));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QByteArray armazenado = arquivo.readAll();
        QCOMPARE(m_servidor->documentos.first(), armazenado);
        QCOMPARE(Texto(armazenado, QStringLiteral("conteudo")),
                 cp1252::Decodifica(rtf).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(armazenado.contains("\\par\r\nSegunda linha\n"));
        QCOMPARE(m_eventos->TipoEnvioIntegrador, -1);
        QCOMPARE(m_janela->paineis.last(), QStringLiteral(" Status Integrador : Devolvendo laudo para Servidor"));
    }

    void laudo_de_2_MB()
    {
        QByteArray rtf;
        rtf.reserve(2 * 1024 * 1024);
        for (int i = 0; rtf.size() < 2 * 1024 * 1024; ++i)
            rtf += "Linha " + QByteArray::number(i) + " do laudo com acentua\xe7\xe3o\\par\r\n";
        Integ().EnviaLaudo(rtf);
        QTRY_COMPARE_WITH_TIMEOUT(m_servidor->documentos.size(), 1, 30000);
        QFile arquivo(Integ().ArquivoXML(QStringLiteral("laudo.xml")));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QByteArray armazenado = arquivo.readAll();
        QVERIFY(armazenado.size() > 2 * 1024 * 1024);
        QVERIFY(m_servidor->documentos.first() == armazenado);
    }

    // Documents built while one waits for its connection go out after it,
    // each on a connection of its own.
    void envios_em_fila()
    {
        Integ().AccessionNumber = 1;
        Integ().EnviaStatus(1);
        Integ().AccessionNumber = 2;
        Integ().EnviaLaudo("{\\rtf1 primeiro}");
        Integ().AccessionNumber = 3;
        Integ().EnviaStatus(2);
        QCOMPARE(Integ().DocumentosNaFila(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(m_servidor->documentos.size(), 3, 10000);
        const auto& d = m_servidor->documentos;
        QCOMPARE(Raiz(d[0]), QStringLiteral("status"));
        QCOMPARE(Texto(d[0], QStringLiteral("accessionNumber")), QStringLiteral("1"));
        QCOMPARE(Raiz(d[1]), QStringLiteral("laudo"));
        QCOMPARE(Texto(d[1], QStringLiteral("accessionNumber")), QStringLiteral("2"));
        QCOMPARE(Raiz(d[2]), QStringLiteral("status"));
        QCOMPARE(Texto(d[2], QStringLiteral("status")), QStringLiteral("2"));
        QCOMPARE(Integ().DocumentosNaFila(), 0);
    }

    void porta_fechada()
    {
        QSignalSpy erros(&Integ(), &TIntegrador::ErrorClient);
        Integ().AlteraPortaServer(PortaLivre());
        Integ().EnviaStatus(1);
        QTRY_COMPARE_WITH_TIMEOUT(erros.count(), 1, 10000);
        QCOMPARE(erros.first().at(0).toString(), QStringLiteral("Erro ao efetuar conexão com servidor."));
        QCOMPARE(m_janela->paineis.last(), QStringLiteral(" Status Integrador : Erro ao efetuar conexão com servidor.0"));
        QCOMPARE(Integ().DocumentosNaFila(), 0);
        // The next document is not held back by the failed one.
        Integ().AlteraPortaServer(m_servidor->Porta());
        Integ().EnviaStatus(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_servidor->documentos.size(), 1, 10000);
    }

    // A server that never completes the connection: given up at the deadline.
    void prazo_de_conexao()
    {
        // A listening socket whose backlog is full drops further attempts.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_in end{};
        end.sin_family = AF_INET;
        end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tam = sizeof end;
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&end), tam), 0);
        QCOMPARE(::listen(fd, 0), 0);
        QCOMPARE(::getsockname(fd, reinterpret_cast<sockaddr*>(&end), &tam), 0);
        const quint16 porta = ntohs(end.sin_port);
        std::vector<std::unique_ptr<QTcpSocket>> enchimento;
        for (int i = 0; i < 4; ++i) {
            enchimento.push_back(std::make_unique<QTcpSocket>());
            enchimento.back()->connectToHost(QHostAddress::LocalHost, porta);
        }
        QTest::qWait(300);
        QSignalSpy erros(&Integ(), &TIntegrador::ErrorClient);
        Integ().AjustaPrazoConexao(500);
        Integ().AlteraPortaServer(porta);
        Integ().EnviaStatus(1);
        QTRY_COMPARE_WITH_TIMEOUT(erros.count(), 1, 30000);
        ::close(fd);
        QCOMPARE(erros.first().at(0).toString(), QStringLiteral("Erro ao efetuar conexão com servidor."));
        QCOMPARE(erros.first().at(1).toInt(), int(QAbstractSocket::SocketTimeoutError));
    }

    void porta_local_ocupada()
    {
        QTcpServer ocupante;
        QVERIFY(ocupante.listen(QHostAddress::LocalHost, 0));
        QSignalSpy erros(&Integ(), &TIntegrador::ErrorServer);
        Integ().AlteraPortaLocal(ocupante.serverPort());
        Integ().OpenConnection(true);
        QCOMPARE(erros.count(), 1);
        QCOMPARE(erros.first().at(0).toString(), QStringLiteral("Erro desconhecido."));
        QCOMPARE(m_janela->paineis.last(),
                 QStringLiteral(" Status Integrador : Erro desconhecido.%1").arg(int(QAbstractSocket::AddressInUseError)));
    }
};

QTEST_GUILESS_MAIN(TstIntegrador)
#include "tst_integrador.moc"
