#include "exchange/integrador.h"

#include "platform/datahora.h"
#include "platform/pastas.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int PortaMaxima = 65535;
const QByteArray RespostaNok = QByteArrayLiteral("NOK");

QHostAddress EnderecoNormal(const QHostAddress& endereco)
{
    bool ok = false;
    const quint32 v4 = endereco.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : endereco;
}

// The name of a reverse look-up; empty when it found none (Qt answers the
// address itself then).
QString NomeConsultado(const QHostInfo& info)
{
    if (info.error() != QHostInfo::NoError)
        return {};
    const QString nome = info.hostName();
    return QHostAddress(nome).isNull() ? nome : QString();
}

} // namespace

// A peer's connection: read until its document is framed, the look-up of
// its name (bounded), then the events and the answer.
//
// Qt closes a socket as soon as it reads the peer's end of sending, so an
// answer could no longer go out to a peer that half-closed. Two things keep
// it possible: once the document is whole one byte is left in the socket's
// buffer and the buffer is declared full, so that end is never read; and a
// second descriptor of the connection ("reserva") carries the refusal of an
// incomplete document whose peer stopped sending.
struct TIntegrador::TConexaoEntrada {
    enum class TFase { Lendo, Pronta, Entregue };
    ~TConexaoEntrada() { FechaReserva(); }
    void FechaReserva();
    int id = 0;
    QTcpSocket* socket = nullptr;
    TFase fase = TFase::Lendo;
    bool respondida = false;
    bool iniciada = false;
    bool retido = false;         // the socket's buffer holds one byte already scanned
    bool fechadoPeloPar = false; // Qt closed its descriptor: only the reserve is left
    int reserva = -1;
    integrador::TQuadroIncremental quadro;
    QString host;
    int consulta = -1;
    QTimer prazo;
    QTimer prazoConsulta;
};

void TIntegrador::TConexaoEntrada::FechaReserva()
{
    if (reserva < 0)
        return;
    // What the peer sent and nobody read would turn the close into a reset,
    // which can overtake the answer.
    char descarte[4096];
    for (int i = 0; i < 64 && ::recv(reserva, descarte, sizeof descarte, MSG_DONTWAIT) > 0; ++i) {
    }
    ::close(reserva);
    reserva = -1;
}

TIntegrador::TIntegrador(QObject* owner) : QObject(owner), m_servidor(new QTcpServer(this))
{
    connect(m_servidor, &QTcpServer::newConnection, this, &TIntegrador::ServerConnect);
    connect(m_servidor, &QTcpServer::acceptError, this, &TIntegrador::ServerError);
    m_prazoConexao.setSingleShot(true);
    m_prazoEnvio.setSingleShot(true);
    m_prazoConsultaSaida.setSingleShot(true);
    connect(&m_prazoConexao, &QTimer::timeout, this, [this] {
        if (m_faseSaida == TFaseSaida::Conectando)
            FalhaSaida(TTipoErro::Conexao, int(QAbstractSocket::SocketTimeoutError));
    });
    // A server that stops reading: the bytes cannot all go out, so the
    // connection is given up and the failure reported.
    connect(&m_prazoEnvio, &QTimer::timeout, this, [this] {
        if (m_faseSaida == TFaseSaida::Enviando)
            FalhaSaida(TTipoErro::Envio, int(QAbstractSocket::SocketTimeoutError));
    });
    connect(&m_prazoConsultaSaida, &QTimer::timeout, this,
            [this] { ConsultaSaidaTerminou(m_serieSaida, QString()); });
}

TIntegrador::~TIntegrador()
{
    for (auto& [s, c] : m_entradas) {
        if (c->consulta >= 0)
            QHostInfo::abortHostLookup(c->consulta);
        s->disconnect(this);
    }
    if (m_consultaSaida >= 0)
        QHostInfo::abortHostLookup(m_consultaSaida);
    if (m_consultaPermitido >= 0)
        QHostInfo::abortHostLookup(m_consultaPermitido);
    if (m_cliente)
        m_cliente->disconnect(this);
}

// ------------------------------------------------------------ properties

void TIntegrador::AlteraVersao(const QString&)
{
    m_version = QStringLiteral("1.0.1.7");
}

void TIntegrador::AjustaAplicativo(const QString& aplicativo)
{
    m_aplicativo = aplicativo;
}

void TIntegrador::AlteraPortaLocal(int porta)
{
    if (porta > 0 && porta <= PortaMaxima)
        m_portaLocal = porta;
}

void TIntegrador::AlteraIPServer(const QString& ip)
{
    if (!ip.isEmpty())
        m_ipServer = ip;
}

void TIntegrador::AlteraPortaServer(int porta)
{
    if (porta > 0 && porta <= PortaMaxima)
        m_portaServer = porta;
}

void TIntegrador::AjustaLimitesRecepcao(qint64 bytes, int ms)
{
    m_limiteBytes = bytes;
    m_limiteMs = ms;
}

// ------------------------------------------------------------ errors

TIntegrador::TTipoErro TIntegrador::ClassificaErro(QAbstractSocket::SocketError erro, TFaseSocket fase)
{
    switch (erro) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::SocketTimeoutError:
        return TTipoErro::Conexao;
    case QAbstractSocket::HostNotFoundError:
        return TTipoErro::Consulta;
    case QAbstractSocket::RemoteHostClosedError:
        return TTipoErro::Desconexao;
    default:
        break;
    }
    switch (fase) {
    case TFaseSocket::Enviando:
        return TTipoErro::Envio;
    case TFaseSocket::Recebendo:
        return TTipoErro::Recepcao;
    case TFaseSocket::Outra:
        break;
    }
    return TTipoErro::Geral;
}

QString TIntegrador::MensagemErro(TTipoErro tipo, bool cliente)
{
    switch (tipo) {
    case TTipoErro::Geral:
        return QStringLiteral("Erro desconhecido.");
    case TTipoErro::Envio:
        return cliente ? QStringLiteral("Erro ao enviar dados para o servidor.")
                       : QStringLiteral("Erro ao enviar dados para o cliente.");
    case TTipoErro::Recepcao:
        return cliente ? QStringLiteral("Erro ao receber dados do Servidor.")
                       : QStringLiteral("Erro ao receber dados do cliente.");
    case TTipoErro::Conexao:
        return cliente ? QStringLiteral("Erro ao efetuar conexão com servidor.")
                       : QStringLiteral("Erro ao efetuar conexão com cliente.");
    case TTipoErro::Desconexao:
        return cliente ? QStringLiteral("Erro ao desconectar do servidor.")
                       : QStringLiteral("Erro ao desconectar o cliente.");
    case TTipoErro::Aceitacao:
        return cliente ? QStringLiteral("Servidor rejeitou conexão.") : QStringLiteral("Cliente rejeitou conexão.");
    case TTipoErro::Consulta:
        break;
    }
    return {};
}

bool TIntegrador::PeerPermitido(const QHostAddress& peer, const QList<QHostAddress>& permitidos)
{
    const QHostAddress p = EnderecoNormal(peer);
    if (p.isNull())
        return false;
    if (p.isLoopback())
        return true;
    for (const QHostAddress& a : permitidos) {
        if (EnderecoNormal(a) == p)
            return true;
    }
    return false;
}

// ------------------------------------------------------------ files and XML

QString TIntegrador::ArquivoXML(const QString& arquivo) const
{
    const QString pasta =
        QDir::cleanPath(pastas::DiretorioPublico() + QStringLiteral("/Velantis/") + m_aplicativo
                        + QStringLiteral("/Integrador"))
        + u'/';
    QDir().mkpath(pasta);
    return pasta + arquivo;
}

bool TIntegrador::GravaArquivo(const QString& nome, const QByteArray& bytes) const
{
    QSaveFile f(ArquivoXML(nome));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

int TIntegrador::TrataXML(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return integrador::DocumentoOutro;
    TCamposIntegrador pedido;
    const integrador::TTipoDocumento tipo = integrador::LeDocumento(f.readAll(), pedido);
    if (tipo == integrador::DocumentoExame)
        static_cast<TCamposIntegrador&>(*this) = pedido;
    return tipo;
}

// ------------------------------------------------------------ listening side

void TIntegrador::OpenConnection(bool escutar)
{
    if (!escutar) {
        if (m_cliente)
            return;
        m_cliente = new QTcpSocket(this);
        connect(m_cliente, &QTcpSocket::connected, this, &TIntegrador::ClientConnect);
        connect(m_cliente, &QTcpSocket::errorOccurred, this, &TIntegrador::ClientError);
        connect(m_cliente, &QTcpSocket::disconnected, this, &TIntegrador::FimSaida);
        m_faseSaida = TFaseSaida::Conectando;
        m_prazoConexao.start(m_msConexao);
        m_cliente->connectToHost(m_ipServer, quint16(m_portaServer));
        return;
    }

    // Only the server's host and loopback may connect; when the server is
    // this machine nobody else can even reach the port.
    const QString ip = m_ipServer.trimmed();
    const QHostAddress alvo(ip);
    const bool local = ip.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || (!alvo.isNull() && EnderecoNormal(alvo).isLoopback());
    const QHostAddress endereco = local ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::Any);
    m_permitidos.clear();
    if (m_consultaPermitido >= 0) {
        QHostInfo::abortHostLookup(m_consultaPermitido);
        m_consultaPermitido = -1;
    }
    if (!alvo.isNull())
        m_permitidos << alvo;
    else if (!local)
        ResolvePermitido(ip);

    // Clients waiting in the queue of a listening port are kept.
    if (m_servidor->isListening() && m_servidor->serverAddress() == endereco
        && m_servidor->serverPort() == m_portaLocal) {
        m_servidor->resumeAccepting();
        return;
    }
    m_servidor->close();
    if (!m_servidor->listen(endereco, quint16(m_portaLocal))) {
        const QAbstractSocket::SocketError erro = m_servidor->serverError();
        emit ErrorServer(MensagemErro(ClassificaErro(erro, TFaseSocket::Outra), false), int(erro));
    }
}

void TIntegrador::ResolvePermitido(const QString& nome)
{
    auto* prazo = new QTimer(this);
    prazo->setSingleShot(true);
    m_consultaPermitido = QHostInfo::lookupHost(nome, this, [this, prazo](const QHostInfo& info) {
        m_consultaPermitido = -1;
        prazo->deleteLater();
        if (info.error() == QHostInfo::NoError)
            m_permitidos << info.addresses();
    });
    const int id = m_consultaPermitido;
    connect(prazo, &QTimer::timeout, this, [this, prazo, id] {
        if (m_consultaPermitido == id) {
            QHostInfo::abortHostLookup(id);
            m_consultaPermitido = -1;
        }
        prazo->deleteLater();
    });
    prazo->start(PrazoConsultaMs);
}

bool TIntegrador::Escutando() const
{
    return m_servidor->isListening();
}

void TIntegrador::ServerError(QAbstractSocket::SocketError erro)
{
    emit ErrorServer(MensagemErro(TTipoErro::Aceitacao, false), int(erro));
}

TIntegrador::TConexaoEntrada* TIntegrador::Entrada(QTcpSocket* s) const
{
    const auto it = m_entradas.find(s);
    return it == m_entradas.end() ? nullptr : it->second.get();
}

void TIntegrador::ServerConnect()
{
    while (QTcpSocket* s = m_servidor->nextPendingConnection()) {
        if (!PeerPermitido(s->peerAddress(), m_permitidos)) {
            // Nothing read, answered or raised.
            s->abort();
            s->deleteLater();
            continue;
        }
        s->setParent(this);
        auto conexao = std::make_unique<TConexaoEntrada>();
        TConexaoEntrada* c = conexao.get();
        c->id = ++m_serie;
        c->socket = s;
        c->reserva = ::fcntl(int(s->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
        m_entradas.emplace(s, std::move(conexao));
        // Qt reads no further than one byte past the limit.
        s->setReadBufferSize(m_limiteBytes + 1);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { Receive(s); });
        connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) { ErroEntrada(s, e); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { FimEntrada(s); });
        c->prazo.setSingleShot(true);
        connect(&c->prazo, &QTimer::timeout, this, [this, s] {
            if (TConexaoEntrada* e = Entrada(s))
                RecusaDocumento(s, e->quadro.Documento());
        });
        // A peer that sends nothing does not hold its connection either.
        c->prazo.start(m_limiteMs);
        const int id = c->id;
        c->prazoConsulta.setSingleShot(true);
        connect(&c->prazoConsulta, &QTimer::timeout, this, [this, s, id] { ConsultaEntradaTerminou(s, id, QString()); });
        c->prazoConsulta.start(PrazoConsultaMs);
        c->consulta = QHostInfo::lookupHost(EnderecoNormal(s->peerAddress()).toString(), this,
                                            [this, s, id](const QHostInfo& info) {
                                                ConsultaEntradaTerminou(s, id, NomeConsultado(info));
                                            });
        if (s->bytesAvailable() > 0)
            Receive(s);
    }
}

void TIntegrador::ConsultaEntradaTerminou(QTcpSocket* s, int id, const QString& host)
{
    TConexaoEntrada* c = Entrada(s);
    if (!c || c->id != id || c->consulta < 0)
        return;
    QHostInfo::abortHostLookup(c->consulta);
    c->consulta = -1;
    c->prazoConsulta.stop();
    c->host = host;
    QPointer<QTcpSocket> guarda(s);
    emit ServerConnected(host, s);
    c = guarda ? Entrada(s) : nullptr;
    if (c && c->id == id && c->fase == TConexaoEntrada::TFase::Pronta)
        Processa(s);
}

QString TIntegrador::HostCliente(QTcpSocket* cliente) const
{
    const TConexaoEntrada* c = Entrada(cliente);
    return c ? c->host : QString();
}

void TIntegrador::Receive(QTcpSocket* s)
{
    TConexaoEntrada* c = Entrada(s);
    if (!c || c->fase != TConexaoEntrada::TFase::Lendo || c->respondida)
        return;
    const qint64 disponivel = s->bytesAvailable();
    if (disponivel - (c->retido ? 1 : 0) <= 0)
        return;
    if (!c->iniciada) {
        c->iniciada = true;
        c->prazo.start(m_limiteMs);
    }
    // Everything new is scanned once; its last byte stays in the buffer.
    QByteArray pedaco = s->read(disponivel - 1);
    if (c->retido)
        pedaco.remove(0, 1);
    pedaco += s->peek(1);
    c->retido = true;
    if (c->quadro.Documento().size() + pedaco.size() > m_limiteBytes) {
        RecusaDocumento(s, (c->quadro.Documento() + pedaco).left(m_limiteBytes));
        return;
    }
    const qint64 antes = c->quadro.Examinados();
    const integrador::TQuadro quadro = c->quadro.Acrescenta(pedaco);
    m_bytesExaminados += c->quadro.Examinados() - antes;
    switch (quadro) {
    case integrador::TQuadro::Incompleto:
        return;
    case integrador::TQuadro::Invalido:
        RecusaDocumento(s, c->quadro.Documento());
        return;
    case integrador::TQuadro::Completo:
        break;
    }
    // The document is whole: a full buffer stops further reads, so a peer
    // that closed its side after sending still gets the answer.
    s->setReadBufferSize(1);
    c->prazo.stop();
    c->fase = TConexaoEntrada::TFase::Pronta;
    if (c->consulta < 0)
        Processa(s);
}

void TIntegrador::RecusaDocumento(QTcpSocket* s, const QByteArray& recebido)
{
    TConexaoEntrada* c = Entrada(s);
    if (!c || c->respondida)
        return;
    c->fase = TConexaoEntrada::TFase::Entregue;
    if (!recebido.isEmpty())
        GravaArquivo(QStringLiteral("recebido.xml"), recebido);
    RespondeCliente(s, RespostaNok);
}

void TIntegrador::Processa(QTcpSocket* s)
{
    TConexaoEntrada* c = Entrada(s);
    if (!c)
        return;
    c->fase = TConexaoEntrada::TFase::Entregue;
    // Read back from the file only once the file holds this document.
    const int tipo = GravaArquivo(QStringLiteral("recebido.xml"), c->quadro.Documento())
        ? TrataXML(ArquivoXML(QStringLiteral("recebido.xml")))
        : int(integrador::DocumentoOutro);
    QPointer<QTcpSocket> guarda(s);
    switch (tipo) {
    case integrador::DocumentoStatusPedido:
        emit Status(1, s);
        break;
    case integrador::DocumentoExame:
        emit Exame(s);
        break;
    default:
        RespondeCliente(s, RespostaNok);
        return;
    }
    // A request nobody answered is not left open.
    if (guarda && Entrada(s))
        RespondeCliente(s, QByteArray());
}

TIntegrador::TSituacaoCliente TIntegrador::SituacaoCliente(QTcpSocket* cliente) const
{
    const TConexaoEntrada* c = Entrada(cliente);
    if (!c || c->respondida)
        return TSituacaoCliente::Caiu;
    int descritor = c->reserva;
    if (!c->fechadoPeloPar) {
        if (cliente->state() != QAbstractSocket::ConnectedState)
            return TSituacaoCliente::Caiu;
        descritor = int(cliente->socketDescriptor());
    }
    if (descritor < 0)
        return TSituacaoCliente::Caiu;
    // Once a document is whole the socket reads no further, so what came
    // after it is asked of the connection itself, without reading it.
    pollfd p{descritor, POLLRDHUP, 0};
    int r = 0;
    do {
        r = ::poll(&p, 1, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        return TSituacaoCliente::Caiu;
    if (c->fechadoPeloPar || (p.revents & POLLRDHUP) != 0)
        return TSituacaoCliente::Fechou;
    return TSituacaoCliente::Aguarda;
}

bool TIntegrador::RespondeCliente(QTcpSocket* cliente, const QByteArray& resposta)
{
    TConexaoEntrada* c = Entrada(cliente);
    if (!c || c->respondida)
        return false;
    const TSituacaoCliente situacao = SituacaoCliente(cliente);
    c->respondida = true;
    c->prazo.stop();
    // A peer that has gone is never told "OK": what it asked is not done.
    QByteArray enviada = resposta;
    if (!resposta.isEmpty() && situacao != TSituacaoCliente::Aguarda)
        enviada = situacao == TSituacaoCliente::Fechou ? RespostaNok : QByteArray();
    if (c->fechadoPeloPar) {
        // Only the reserve is open: the answer, then the end of the connection.
        if (!enviada.isEmpty() && c->reserva >= 0)
            ::send(c->reserva, enviada.constData(), size_t(enviada.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        c->FechaReserva();
        return false;
    }
    if (situacao == TSituacaoCliente::Caiu) {
        // Reset: nothing reaches it. (The connection's entry goes with it.)
        cliente->abort();
        return false;
    }
    if (!enviada.isEmpty()) {
        cliente->write(enviada);
        cliente->flush();
    }
    // Pending bytes go out before the close.
    cliente->disconnectFromHost();
    return situacao == TSituacaoCliente::Aguarda && !resposta.isEmpty();
}

void TIntegrador::ErroEntrada(QTcpSocket* s, QAbstractSocket::SocketError erro)
{
    TConexaoEntrada* c = Entrada(s);
    if (!c)
        return;
    // A peer closing its side is how a connection ends, not a failure; one
    // that closes it before its document is whole is refused as for a bad
    // document.
    if (erro != QAbstractSocket::RemoteHostClosedError) {
        const TFaseSocket fase = c->respondida ? TFaseSocket::Enviando : TFaseSocket::Recebendo;
        emit ErrorServer(MensagemErro(ClassificaErro(erro, fase), false), int(erro));
    } else if (c->fase == TConexaoEntrada::TFase::Lendo && !c->respondida) {
        c->fechadoPeloPar = true;
        RecusaDocumento(s, c->quadro.Documento());
    }
    QPointer<QTcpSocket> guarda(s);
    QMetaObject::invokeMethod(
        this,
        [this, guarda] {
            if (guarda && guarda->state() == QAbstractSocket::UnconnectedState)
                FimEntrada(guarda);
        },
        Qt::QueuedConnection);
}

void TIntegrador::FimEntrada(QTcpSocket* s)
{
    const auto it = m_entradas.find(s);
    if (it == m_entradas.end())
        return;
    if (it->second->consulta >= 0)
        QHostInfo::abortHostLookup(it->second->consulta);
    m_entradas.erase(it);
    s->disconnect(this);
    s->deleteLater();
}

// ------------------------------------------------------------ outgoing side

void TIntegrador::EnviaLaudo(const QByteArray& laudo)
{
    const QByteArray documento = integrador::DocumentoLaudo(*this, laudo, datahora::Agora());
    GravaArquivo(QStringLiteral("laudo.xml"), documento);
    Enfileira(1, documento);
}

void TIntegrador::EnviaStatus(int status)
{
    const QByteArray documento = integrador::DocumentoStatus(*this, m_aplicativo, status, datahora::Agora());
    GravaArquivo(QStringLiteral("status.xml"), documento);
    Enfileira(2, documento);
}

void TIntegrador::Enfileira(int tipo, const QByteArray& documento)
{
    m_fila.push_back({tipo, documento});
    OpenConnection(false);
}

int TIntegrador::TipoPendente() const
{
    return m_fila.empty() ? -1 : m_fila.front().tipo;
}

void TIntegrador::ClientConnect()
{
    m_prazoConexao.stop();
    m_faseSaida = TFaseSaida::Consultando;
    const int serie = ++m_serieSaida;
    m_prazoConsultaSaida.start(PrazoConsultaMs);
    m_consultaSaida = QHostInfo::lookupHost(EnderecoNormal(m_cliente->peerAddress()).toString(), this,
                                            [this, serie](const QHostInfo& info) {
                                                ConsultaSaidaTerminou(serie, NomeConsultado(info));
                                            });
}

void TIntegrador::ConsultaSaidaTerminou(int id, const QString& host)
{
    if (id != m_serieSaida || m_faseSaida != TFaseSaida::Consultando)
        return;
    if (m_consultaSaida >= 0)
        QHostInfo::abortHostLookup(m_consultaSaida);
    m_consultaSaida = -1;
    m_prazoConsultaSaida.stop();
    m_faseSaida = TFaseSaida::Conectada;
    QPointer<QTcpSocket> cliente(m_cliente);
    emit ClientConnected(host, m_cliente);
    // Nobody sent on it: the connection closes and its document is dropped.
    if (cliente && cliente == m_cliente && m_faseSaida == TFaseSaida::Conectada)
        m_cliente->disconnectFromHost();
}

void TIntegrador::EnviaLaudo()
{
    EnviaDocumento(1);
}

void TIntegrador::EnviaStatus()
{
    EnviaDocumento(2);
}

void TIntegrador::EnviaDocumento(int tipo)
{
    if (!m_cliente || m_faseSaida != TFaseSaida::Conectada || m_fila.empty() || m_fila.front().tipo != tipo)
        return;
    m_faseSaida = TFaseSaida::Enviando;
    m_prazoEnvio.start(m_msEnvio);
    m_cliente->write(m_fila.front().bytes);
    // Closes once every byte went out.
    m_cliente->disconnectFromHost();
}

void TIntegrador::ClientError(QAbstractSocket::SocketError erro)
{
    if (!m_cliente)
        return;
    // The server closing after it got everything is the normal end.
    if (erro == QAbstractSocket::RemoteHostClosedError && m_faseSaida == TFaseSaida::Enviando
        && m_cliente->bytesToWrite() == 0)
        return;
    const TFaseSocket fase = m_faseSaida == TFaseSaida::Enviando ? TFaseSocket::Enviando : TFaseSocket::Outra;
    FalhaSaida(ClassificaErro(erro, fase), int(erro));
}

void TIntegrador::FalhaSaida(TTipoErro tipo, int codigo)
{
    if (!m_cliente)
        return;
    m_cliente->disconnect(this);
    // Only a failed connection is cut short; its document cannot be sent.
    m_cliente->abort();
    m_cliente->deleteLater();
    m_cliente = nullptr;
    emit ErrorClient(MensagemErro(tipo, true), codigo);
    FimSaida();
}

void TIntegrador::FimSaida()
{
    m_prazoConexao.stop();
    m_prazoEnvio.stop();
    m_prazoConsultaSaida.stop();
    if (m_consultaSaida >= 0)
        QHostInfo::abortHostLookup(m_consultaSaida);
    m_consultaSaida = -1;
    ++m_serieSaida;
    if (m_cliente) {
        m_cliente->disconnect(this);
        m_cliente->deleteLater();
        m_cliente = nullptr;
    }
    m_faseSaida = TFaseSaida::Parada;
    if (!m_fila.empty())
        m_fila.pop_front();
    // The next document on a connection of its own, after this event.
    if (!m_fila.empty())
        QMetaObject::invokeMethod(this, [this] { OpenConnection(false); }, Qt::QueuedConnection);
}
