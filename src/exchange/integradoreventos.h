#pragma once
// The main window's side of the integration, over no widget: its seven
// handlers of the component's events. Status requests and orders are
// answered at once, by the window's state: the listener never waits on a
// person. An order that names its kind is stored (patient, then its exam)
// by the exam workflow before "OK" goes back, and undone when its client
// has gone by then; an order that leaves the kind to the user is checked,
// answered "OK", and its exam made once the socket's event is over. The
// pending report or status goes out when the outgoing connection comes up;
// the window's integration status panel follows every event. The main
// window owns one and binds its panel and state to it.
#include "exchange/integrador.h"

#include <QString>
#include <functional>

class QTcpSocket;
class TConfiguracao;

// What the main window gives.
class TJanelaIntegrador {
public:
    virtual ~TJanelaIntegrador() = default;
    virtual int EstadoTela() const = 0;
    virtual void AjustaPainelStatus(int painel, const QString& texto) = 0;
};

// What the exam workflow does with an order; implemented there.
class TReceptorIntegrador {
public:
    virtual ~TReceptorIntegrador() = default;
    // The order's checks, made before anything is stored or anyone asked;
    // a refusal raises with its message. True when the user is to pick the
    // exam's kind.
    virtual bool ConferePedidoDoIntegrador(const QString& nome, const QString& sexo, TDateTime nascimento,
                                           int prontuario, int tipoExame) = 0;
    // Stores a new patient from these values and creates its exam of the
    // kind (-1: the user is asked for it) with the integration id. Once the
    // exam is open, 'aceito' (when given) answers the client: false undoes
    // the order (nothing stays stored) and the result is false; otherwise
    // status 1 goes back through the component and the result is true.
    // False too when the user closed the kind chooser: nothing is made.
    // Failures (patient refused, database) raise with their message.
    virtual bool CriaPacienteExameDoIntegrador(const QString& nome, const QString& sexo, TDateTime nascimento,
                                               int prontuario, int idIntegrador, int tipoExame,
                                               const std::function<bool()>& aceito) = 0;
};

// The texts of the status panel.
enum class TAvisoIntegrador {
    VerificandoStatus,
    AguardandoConexao,
    RecebendoDados,
    NovoExame,
    DevolvendoLaudo,
    DevolvendoStatus,
    ClienteConectado,
    Erro,
    PedidoRecusado, // the reason an order was refused, while a box shows another
};
QString TextoStatusIntegrador(TAvisoIntegrador aviso, const QString& host = {}, const QString& mensagem = {},
                              int numero = 0);

class TEventosIntegrador : public QObject {
    Q_OBJECT
public:
    static constexpr int PainelStatus = 2;

    // The component as the main window has it: "Pressoria", server port
    // 12340, local port 12341, server "127.0.0.1".
    explicit TEventosIntegrador(TJanelaIntegrador& janela, QObject* pai = nullptr);
    ~TEventosIntegrador() override;

    TIntegrador& Integrador() { return m_integrador; }
    // Without a receptor every order is refused.
    void AjustaReceptor(TReceptorIntegrador* receptor) { m_receptor = receptor; }

    // What the exam workflow last asked to send: 1 the report, 2 a status,
    // -1 nothing. The documents themselves wait in the component's queue,
    // each with its kind, so a second request never replaces the first.
    int TipoEnvioIntegrador = -1;

    // At start, when integration is enabled: the local port, the server's
    // address and port from the settings, then the listening side.
    void AbreIntegrador(const TConfiguracao& configuracao);
    // The readiness rule: the home state, no order under way and no box of
    // an order open (the user has not seen it yet).
    bool Pronto() const;

    // The handlers of the component's events.
    void pIntegradorStatus(QTcpSocket* cliente);
    void pIntegradorExame(QTcpSocket* cliente);
    void pIntegradorMensagemRecebida();
    void pIntegradorClientConnected();
    void pIntegradorServerConnected(const QString& host);
    void pIntegradorErrorServer(const QString& mensagem, int erro);
    void pIntegradorErrorClient(const QString& mensagem, int erro);

signals:
    // An accepted order was carried out or dropped: its exam is open now,
    // with its integration id, or there is none.
    void PedidoConcluido();
    // The exam of an order whose kind the user picked is open.
    void ExameEscolhidoAberto();

private:
    void Aviso(TAvisoIntegrador aviso, const QString& host = {}, const QString& mensagem = {}, int numero = 0);
    // "OK" or "NOK" (a client that has gone gets "NOK" or nothing), the
    // close, and the listening side open again. True when "OK" reached a
    // client that waits for it: only then is an order accepted.
    bool Responde(QTcpSocket* cliente, bool aceito);
    // The accepted order's patient and exam; 'aceito' as the receptor takes it.
    void Cumpre(const TCamposIntegrador& pedido, const std::function<bool()>& aceito);
    // A request whose handling fails in any way is refused: "NOK" to its
    // client and the reason on the status panel (no box inside a socket's
    // event).
    void Recusando(QTcpSocket* cliente, const std::function<void()>& trata);
    // Why an order was refused: an "Erro" box shown once the socket's event
    // is over, one at a time; while it is open, further reasons go to the
    // status panel. Any peer can send orders, so they never pile up boxes.
    void MostraRecusa(const QString& motivo);

    TJanelaIntegrador& m_janela;
    TReceptorIntegrador* m_receptor = nullptr;
    TIntegrador m_integrador;
    bool m_pedidoEmCurso = false;
    bool m_recusaAberta = false;
};
