#pragma once
// The main window's side of the integration, over no widget: its seven
// handlers of the component's events. Status requests and orders are
// answered by the window's state; an order is stored (patient, then its
// exam) by the exam workflow before "OK" goes back; the pending report or
// status goes out when the outgoing connection comes up; the window's
// integration status panel follows every event. The main window owns one
// and binds its panel and state to it.
#include "exchange/integrador.h"

#include <QString>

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
    // Stores a new patient from these values, creates its exam of the kind
    // (-1: the user is asked for it) with the integration id, and sends
    // status 1 back through the component. True when the exam is open at
    // the end. Failures (patient refused, database, kind chooser closed)
    // raise with their message.
    virtual bool CriaPacienteExameDoIntegrador(const QString& nome, const QString& sexo, TDateTime nascimento,
                                               int prontuario, int idIntegrador, int tipoExame) = 0;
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
    // The readiness rule: the home state, and no order under way.
    bool Pronto() const;

    // The handlers of the component's events.
    void pIntegradorStatus(QTcpSocket* cliente);
    void pIntegradorExame(QTcpSocket* cliente);
    void pIntegradorMensagemRecebida();
    void pIntegradorClientConnected();
    void pIntegradorServerConnected(const QString& host);
    void pIntegradorErrorServer(const QString& mensagem, int erro);
    void pIntegradorErrorClient(const QString& mensagem, int erro);

private:
    void Aviso(TAvisoIntegrador aviso, const QString& host = {}, const QString& mensagem = {}, int numero = 0);
    // "OK" or "NOK" (while the client is connected), the close, and the
    // listening side open again.
    void Responde(QTcpSocket* cliente, bool aceito);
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
