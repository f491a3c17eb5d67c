#pragma once
// The integration component: another application orders exams from this one
// and receives their reports and status over TCP, in small XML documents.
// It listens for "STATUS" requests and "EXAME" orders, and connects to the
// ordering application's server to deliver each "laudo" or "status"
// document. It does the sockets, the exchange files and the XML and decides
// nothing: its owner answers requests from its signals.
//
// Incoming: only the configured server's host and loopback are served (the
// listening side binds to loopback alone when that host is loopback); a
// document is read until its root element closes, within a size and a time
// limit, each piece scanned once; a peer that stops sending before that is
// answered "NOK". A peer waits for its answer with its connection open: one
// whose end of stream or reset arrived before the answer has gone ("NOK" to
// the first, nothing to the second, never "OK"). Outgoing: documents wait in
// a queue and go out in order, one per connection, every byte written before
// the close.
#include "exchange/integradordocumentos.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>

class QHostInfo;
class QTcpServer;
class QTcpSocket;

class TIntegrador : public QObject, public TCamposIntegrador {
    Q_OBJECT
public:
    explicit TIntegrador(QObject* owner = nullptr);
    ~TIntegrador() override;

    QString Version() const { return m_version; }
    // The version is fixed: whatever is given, it stays "1.0.1.7".
    void AlteraVersao(const QString& versao);
    // Folder of the exchange files and the "app" element of a status.
    QString Aplicativo() const { return m_aplicativo; }
    void AjustaAplicativo(const QString& aplicativo);
    // The setters ignore ports outside 1..65535, an empty address and
    // unchanged values.
    int PortaLocal() const { return m_portaLocal; }
    void AlteraPortaLocal(int porta);
    QString IPServer() const { return m_ipServer; }
    void AlteraIPServer(const QString& ip);
    int PortaServer() const { return m_portaServer; }
    void AlteraPortaServer(int porta);

    // true: (re)opens the listening side on PortaLocal (kept open, and
    // accepting again, when it already listens there). false: connects to
    // IPServer:PortaServer for the first queued document, unless a
    // connection is already under way.
    void OpenConnection(bool escutar);
    // Build the document from the fields, store it ("laudo.xml",
    // "status.xml") and queue it for the server.
    void EnviaLaudo(const QByteArray& laudo);
    void EnviaStatus(int status);
    // Send the queued document of that kind on the connection that just came
    // up (from the ClientConnected handler); otherwise nothing.
    void EnviaLaudo();
    void EnviaStatus();
    // Full path of an exchange file; the folder is created when missing.
    QString ArquivoXML(const QString& arquivo) const;
    // Reads a received file: 1 status request, 2 order (its fields now
    // hold it), 3 anything else.
    int TrataXML(const QString& caminho);

    // Where a peer stands when its answer is due: still connected with
    // nothing after its document (Aguarda), its end of stream arrived
    // (Fechou), reset, closed or already answered (Caiu).
    enum class TSituacaoCliente { Aguarda, Fechou, Caiu };
    TSituacaoCliente SituacaoCliente(QTcpSocket* cliente) const;
    // The answer to a peer, then the connection closes once every byte went
    // out (empty: just closes). A peer that has gone gets "NOK" when its end
    // of stream arrived and nothing after a reset. True only when
    // 'resposta' itself went to a peer that waits for it.
    bool RespondeCliente(QTcpSocket* cliente, const QByteArray& resposta);
    // The peer's host name from the reverse look-up; empty when none.
    QString HostCliente(QTcpSocket* cliente) const;
    bool Escutando() const;
    // Kind of the document waiting for the outgoing connection: 1 report,
    // 2 status, -1 none.
    int TipoPendente() const;
    int DocumentosNaFila() const { return int(m_fila.size()); }
    // Bytes of incoming documents scanned since the start: each arriving
    // byte once, however the peer cuts its document.
    qint64 BytesExaminados() const { return m_bytesExaminados; }

    // Limits: a document's size and its time from the first byte; the
    // outgoing connection's deadline and the time for its bytes to go out.
    void AjustaLimitesRecepcao(qint64 bytes, int ms);
    void AjustaPrazoConexao(int ms) { m_msConexao = ms; }
    void AjustaPrazoEnvio(int ms) { m_msEnvio = ms; }
    static constexpr qint64 LimiteBytesPadrao = 64 * 1024;
    static constexpr int LimiteMsPadrao = 10000;
    static constexpr int PrazoConsultaMs = 2000;

    // Error kinds and their texts on either side.
    enum class TTipoErro { Geral, Envio, Recepcao, Conexao, Desconexao, Aceitacao, Consulta };
    enum class TFaseSocket { Outra, Enviando, Recebendo };
    static TTipoErro ClassificaErro(QAbstractSocket::SocketError erro, TFaseSocket fase);
    static QString MensagemErro(TTipoErro tipo, bool cliente);
    // Loopback always; otherwise one of 'permitidos' (IPv4-mapped addresses
    // compare as IPv4).
    static bool PeerPermitido(const QHostAddress& peer, const QList<QHostAddress>& permitidos);

signals:
    // A "STATUS" document arrived; 'status' is always 1.
    void Status(int status, QTcpSocket* client);
    void ClientConnected(const QString& host, QTcpSocket* client);
    void ServerConnected(const QString& host, QTcpSocket* client);
    // An "EXAME" order was read into the fields.
    void Exame(QTcpSocket* client);
    // Never raised; kept for owners that bind every event.
    void MensagemRecebida(const QString& host, QTcpSocket* client);
    void ErrorClient(const QString& msg, int error);
    void ErrorServer(const QString& msg, int error);

private:
    struct TConexaoEntrada;
    struct TDocumentoSaida {
        int tipo;
        QByteArray bytes;
    };
    enum class TFaseSaida { Parada, Conectando, Consultando, Conectada, Enviando };

    // Listening side and peers' connections.
    void ServerConnect();
    void ServerError(QAbstractSocket::SocketError erro);
    void Receive(QTcpSocket* s);
    void ErroEntrada(QTcpSocket* s, QAbstractSocket::SocketError erro);
    void FimEntrada(QTcpSocket* s);
    void ConsultaEntradaTerminou(QTcpSocket* s, int id, const QString& host);
    void Processa(QTcpSocket* s);
    void RecusaDocumento(QTcpSocket* s, const QByteArray& recebido);
    TConexaoEntrada* Entrada(QTcpSocket* s) const;
    void ResolvePermitido(const QString& nome);

    // Outgoing side.
    void ClientConnect();
    void ClientError(QAbstractSocket::SocketError erro);
    void ConsultaSaidaTerminou(int id, const QString& host);
    void EnviaDocumento(int tipo);
    void FalhaSaida(TTipoErro tipo, int codigo);
    void FimSaida();
    void Enfileira(int tipo, const QByteArray& documento);

    bool GravaArquivo(const QString& nome, const QByteArray& bytes) const;

    QString m_version = QStringLiteral("1.0.1.7");
    QString m_aplicativo = QStringLiteral("seuaplicativo");
    int m_portaLocal = 12340;
    QString m_ipServer = QStringLiteral("127.0.0.1");
    int m_portaServer = 12340;

    qint64 m_limiteBytes = LimiteBytesPadrao;
    int m_limiteMs = LimiteMsPadrao;
    int m_msConexao = 10000;
    int m_msEnvio = 60000;

    QTcpServer* m_servidor = nullptr;
    QList<QHostAddress> m_permitidos;
    int m_consultaPermitido = -1;
    std::map<QTcpSocket*, std::unique_ptr<TConexaoEntrada>> m_entradas;
    int m_serie = 0;
    qint64 m_bytesExaminados = 0;

    std::deque<TDocumentoSaida> m_fila;
    QTcpSocket* m_cliente = nullptr;
    TFaseSaida m_faseSaida = TFaseSaida::Parada;
    QTimer m_prazoConexao;
    QTimer m_prazoEnvio;
    QTimer m_prazoConsultaSaida;
    int m_consultaSaida = -1;
    int m_serieSaida = 0;
};
