#pragma once
// The ordering application's two ends over real sockets on this machine:
// its client (status requests and orders) and its server (reports and
// status codes), with the documents it sends and a look at those it gets.
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <sys/socket.h>

namespace ponta {

inline quint16 PortaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// The ordering application's client: one connection, the parts written
// with a pause between them, everything received until the connection ends.
class TCliente {
public:
    explicit TCliente(quint16 porta, const QHostAddress& destino = QHostAddress(QHostAddress::LocalHost),
                      const QHostAddress& origem = QHostAddress())
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { recebido += socket.readAll(); });
        if (!origem.isNull())
            socket.bind(origem);
        socket.connectToHost(destino, porta);
    }
    bool Conectado()
    {
        (void)QTest::qWaitFor(
            [this] {
                const auto e = socket.state();
                return e != QAbstractSocket::HostLookupState && e != QAbstractSocket::ConnectingState;
            },
            30000);
        return socket.state() == QAbstractSocket::ConnectedState;
    }
    void Envia(const QList<QByteArray>& partes, int pausaMs = 0)
    {
        for (int i = 0; i < partes.size(); ++i) {
            if (i > 0 && pausaMs > 0)
                QTest::qWait(pausaMs);
            socket.write(partes[i]);
            socket.flush();
        }
    }
    // Our side closed for writing: the document ends here.
    void FechaEscrita() { ::shutdown(int(socket.socketDescriptor()), SHUT_WR); }
    // A client that gives up: its end of stream only (it still reads), the
    // connection closed whole, or reset (no lingering).
    enum class TSaida { MeioFechamento, Fechamento, Reinicio };
    void Sai(TSaida saida)
    {
        switch (saida) {
        case TSaida::MeioFechamento:
            FechaEscrita();
            break;
        case TSaida::Fechamento:
            socket.disconnectFromHost();
            break;
        case TSaida::Reinicio: {
            const linger semEspera{1, 0};
            ::setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &semEspera, sizeof semEspera);
            socket.abort();
            break;
        }
        }
    }
    bool Encerrado(int ms = 15000)
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, ms);
    }
    QTcpSocket socket;
    QByteArray recebido;
};

inline QByteArray Conversa(quint16 porta, const QList<QByteArray>& partes, int pausaMs = 0)
{
    TCliente c(porta);
    if (!c.Conectado())
        return "sem conexão";
    c.Envia(partes, pausaMs);
    if (!c.Encerrado())
        return "não encerrou";
    return c.recebido;
}

// The same for one document in one write, driven by the socket's own
// signals rather than by polling: for the batteries of many orders.
inline QByteArray ConversaDireta(quint16 porta, const QByteArray& documento, int prazoMs = 15000)
{
    QTcpSocket s;
    QByteArray recebido;
    QEventLoop laco;
    QObject::connect(&s, &QTcpSocket::connected, [&] { s.write(documento); });
    QObject::connect(&s, &QTcpSocket::readyRead, [&] { recebido += s.readAll(); });
    QObject::connect(&s, &QTcpSocket::disconnected, &laco, &QEventLoop::quit);
    QObject::connect(&s, &QTcpSocket::errorOccurred, [&](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError)
            laco.quit();
    });
    QTimer::singleShot(prazoMs, &laco, &QEventLoop::quit);
    s.connectToHost(QHostAddress::LocalHost, porta);
    laco.exec();
    recebido += s.readAll();
    return s.state() == QAbstractSocket::UnconnectedState ? recebido : QByteArray("não encerrou");
}

// The ordering application's server: what each connection brought, in the
// order the connections ended.
class TServidorTeste {
public:
    TServidorTeste()
    {
        servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                auto* dados = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, [s, dados] { *dados += s->readAll(); });
                QObject::connect(s, &QTcpSocket::disconnected, [this, s, dados] {
                    *dados += s->readAll();
                    documentos << *dados;
                    delete dados;
                    s->deleteLater();
                });
            }
        });
    }
    quint16 Porta() const { return servidor.serverPort(); }
    QTcpServer servidor;
    QList<QByteArray> documentos;
};

// The text of a child of the root.
inline QString Texto(const QByteArray& doc, const QString& elemento)
{
    QXmlStreamReader r(doc);
    if (r.readNextStartElement()) {
        while (r.readNextStartElement()) {
            if (r.name() == elemento)
                return r.readElementText();
            r.skipCurrentElement();
        }
    }
    return QStringLiteral("<ausente>");
}

inline QString Raiz(const QByteArray& doc)
{
    QXmlStreamReader r(doc);
    return r.readNextStartElement() ? r.name().toString() : QString();
}

inline const QByteArray kStatus = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><STATUS></STATUS>";

inline QByteArray Pedido(const QByteArray& pacientId = "77", const QByteArray& extra = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<EXAME>\r\n <nome>Jos\xc3\xa9 Pereira</nome>\r\n"
           " <dataNascimento>02/01/1980</dataNascimento>\r\n <sexo>M</sexo>\r\n"
           " <accessionNumber>4711</accessionNumber>\r\n <tipoExame>0</tipoExame>\r\n <pacientId>"
        + pacientId + "</pacientId>\r\n <peso>80</peso>\r\n <altura>175</altura>\r\n" + extra + "</EXAME>\r\n";
}

} // namespace ponta
