/*
 * Turns the signals of the integration component into answers for the client, lines on the status
 * panel and exam orders for the receptor. Status requests and orders pass through Recusando, so an
 * exception in their handling ends in "NOK" and a panel line. Two flags are shared by these paths:
 * m_pedidoEmCurso runs from an order's acceptance until Cumpre has finished with it, and
 * m_recusaAberta covers a refusal box from its queueing to its closing. Pronto reads both, which
 * keeps the program answering "NOK" meanwhile. Work that may wait on a person is queued to run
 * after the socket's event.
 */
#include "exchange/integradoreventos.h"

#include "platform/guarda.h"
#include "platform/mensagens.h"
#include "store/configuracao.h"

#include <QPointer>
#include <QTcpSocket>
#include <exception>

QString TextoStatusIntegrador(TAvisoIntegrador aviso, const QString& host, const QString& mensagem, int numero)
{
    const QString prefixo = QStringLiteral(" Status Integrador : ");
    switch (aviso) {
    case TAvisoIntegrador::VerificandoStatus:
        return prefixo + QStringLiteral("Cliente ") + host + QStringLiteral(" verificando status do software.");
    case TAvisoIntegrador::AguardandoConexao:
        return prefixo + QStringLiteral("Aguardando conexão.");
    case TAvisoIntegrador::RecebendoDados:
        return prefixo + QStringLiteral("Recebendo dados.");
    case TAvisoIntegrador::NovoExame:
        return prefixo + QStringLiteral("Cliente ") + host + QStringLiteral(" solicitou novo exame.");
    case TAvisoIntegrador::DevolvendoLaudo:
        return prefixo + QStringLiteral("Devolvendo laudo para Servidor");
    case TAvisoIntegrador::DevolvendoStatus:
        return prefixo + QStringLiteral("Devolvendo status para Servidor");
    case TAvisoIntegrador::ClienteConectado:
        return prefixo + QStringLiteral("Cliente ") + host + QStringLiteral(" conectado.");
    case TAvisoIntegrador::PedidoRecusado:
        return prefixo + mensagem;
    case TAvisoIntegrador::Erro:
        break;
    }
    // Shared by Erro and by a value outside the enumeration. The number follows the message with
    // nothing between them: "Falha " with 5 gives " Status Integrador : Falha 5", so a separator
    // has to come with the message.
    return prefixo + mensagem + QString::number(numero);
}

TEventosIntegrador::TEventosIntegrador(TJanelaIntegrador& janela, QObject* pai)
    : QObject(pai), m_janela(janela)
{
    // The ports and the address hold until AbreIntegrador replaces them from the settings; the
    // application name is not touched there.
    m_integrador.AjustaAplicativo(QStringLiteral("Pressoria"));
    m_integrador.AlteraPortaServer(12340);
    m_integrador.AlteraPortaLocal(12341);
    m_integrador.AlteraIPServer(QStringLiteral("127.0.0.1"));
    // Both request signals are wrapped in Recusando because Qt does not support an exception
    // leaving a slot. It calls the inner lambda before returning, so capturing the socket pointer
    // by value is enough.
    connect(&m_integrador, &TIntegrador::Status, this,
            [this](int, QTcpSocket* cliente) { Recusando(cliente, [this, cliente] { pIntegradorStatus(cliente); }); });
    connect(&m_integrador, &TIntegrador::Exame, this,
            [this](QTcpSocket* cliente) { Recusando(cliente, [this, cliente] { pIntegradorExame(cliente); }); });
    connect(&m_integrador, &TIntegrador::MensagemRecebida, this, [this] { pIntegradorMensagemRecebida(); });
    connect(&m_integrador, &TIntegrador::ClientConnected, this, [this] { pIntegradorClientConnected(); });
    connect(&m_integrador, &TIntegrador::ServerConnected, this,
            [this](const QString& host) { pIntegradorServerConnected(host); });
    connect(&m_integrador, &TIntegrador::ErrorServer, this, &TEventosIntegrador::pIntegradorErrorServer);
    connect(&m_integrador, &TIntegrador::ErrorClient, this, &TEventosIntegrador::pIntegradorErrorClient);
}

TEventosIntegrador::~TEventosIntegrador() = default;

void TEventosIntegrador::AbreIntegrador(const TConfiguracao& configuracao)
{
    m_integrador.AlteraPortaLocal(configuracao.PegaPortaServidorLocal());
    m_integrador.AlteraIPServer(configuracao.PegaIPServidorRemoto());
    m_integrador.AlteraPortaServer(configuracao.PegaPortaServidorRemoto());
    m_integrador.OpenConnection(true);
}

bool TEventosIntegrador::Pronto() const
{
    return m_janela.EstadoTela() == 0 && !m_pedidoEmCurso && !m_recusaAberta;
}

void TEventosIntegrador::Aviso(TAvisoIntegrador aviso, const QString& host, const QString& mensagem, int numero)
{
    m_janela.AjustaPainelStatus(PainelStatus, TextoStatusIntegrador(aviso, host, mensagem, numero));
}

// The result joins delivery and acceptance: a delivered "NOK" gives false just as an undelivered
// "OK" does. Callers can therefore take true as the one sign that the order stands.
bool TEventosIntegrador::Responde(QTcpSocket* cliente, bool aceito)
{
    const bool recebido =
        m_integrador.RespondeCliente(cliente, aceito ? QByteArrayLiteral("OK") : QByteArrayLiteral("NOK"));
    // Done after each answer, even when the client had gone, so that the next request finds the
    // program listening.
    m_integrador.OpenConnection(true);
    return recebido && aceito;
}

void TEventosIntegrador::pIntegradorStatus(QTcpSocket* cliente)
{
    // The host is read before Responde, which ends the connection it is read from.
    Aviso(TAvisoIntegrador::VerificandoStatus, m_integrador.HostCliente(cliente));
    Responde(cliente, Pronto());
    Aviso(TAvisoIntegrador::AguardandoConexao);
}

// Passes an order through refusal by state, the receptor's checks, a second state test and then
// one of two ways of carrying it out. The QPointer becomes null if the socket is destroyed during
// any of these calls, so later answers never use a dangling pointer.
void TEventosIntegrador::pIntegradorExame(QTcpSocket* cliente)
{
    QPointer<QTcpSocket> guarda(cliente);
    Aviso(TAvisoIntegrador::NovoExame, m_integrador.HostCliente(cliente));
    // An open refusal box is deliberately not tested here; Pronto covers it after the receptor's
    // checks.
    if (m_janela.EstadoTela() != 0 || m_pedidoEmCurso || !m_receptor) {
        Responde(guarda, false);
        return;
    }
    // Copied out of the component because the queued Cumpre runs later, when another document may
    // already have been read into its fields.
    const TCamposIntegrador pedido = m_integrador;
    bool usuarioEscolhe = false;
    try {
        usuarioEscolhe = m_receptor->ConferePedidoDoIntegrador(pedido.Nome, pedido.Sexo, pedido.DataNascimento,
                                                               pedido.PacientId, pedido.TipoExame);
    } catch (const std::exception& e) {
        // The client is answered before the box is queued. Exceptions not derived from
        // std::exception skip this handler and reach Recusando, which reports them on the panel
        // with no box.
        Responde(guarda, false);
        MostraRecusa(QString::fromStdString(e.what()));
        return;
    }
    // The box of an earlier order is open: refused (after its own checks,
    // whose reasons still reach the status panel).
    if (!Pronto()) {
        Responde(guarda, false);
        return;
    }
    // Set before the answer, so a request handled while Cumpre is pending or running finds the
    // program busy. Cumpre clears it; when "OK" does not reach the client no Cumpre is queued, and
    // the flag is cleared right here instead.
    m_pedidoEmCurso = true;
    if (usuarioEscolhe) {
        // The kind is the user's to pick: the order is accepted now and its
        // exam made once this event is over, so that no client waits on a
        // person (every request meanwhile is answered "NOK" at once).
        if (Responde(guarda, true))
            QMetaObject::invokeMethod(this, [this, pedido] { Cumpre(pedido, {}); }, Qt::QueuedConnection);
        else
            m_pedidoEmCurso = false;
        return;
    }
    // "OK" once the exam is open, given from inside its creation; a client
    // that has gone by then has its order undone.
    Cumpre(pedido, [this, guarda] { return Responde(guarda, true); });
    // Not answered there: refused.
    Responde(guarda, false);
}

void TEventosIntegrador::Recusando(QTcpSocket* cliente, const std::function<void()>& trata)
{
    // Taken before the handler runs, since the socket may be destroyed by the time an exception
    // arrives here.
    QPointer<QTcpSocket> guarda(cliente);
    try {
        trata();
    } catch (...) {
        Responde(guarda, false);
        Aviso(TAvisoIntegrador::PedidoRecusado, {}, TextoExcecao(std::current_exception()));
    }
}

// Runs an accepted order to its end and reports it, whatever the outcome. An empty 'aceito' marks
// the queued path, whose client already has its "OK"; a filled one lets the receptor answer once
// the exam is open.
void TEventosIntegrador::Cumpre(const TCamposIntegrador& pedido, const std::function<bool()>& aceito)
{
    bool aberto = false;
    try {
        // Tested again because a queued call may run after the receptor was taken away; 'aberto'
        // then stays false.
        if (m_receptor)
            aberto = m_receptor->CriaPacienteExameDoIntegrador(pedido.Nome, pedido.Sexo, pedido.DataNascimento,
                                                               pedido.PacientId, pedido.AccessionNumber,
                                                               pedido.TipoExame, aceito);
    } catch (...) {
        MostraRecusa(TextoExcecao(std::current_exception()));
    }
    // Reached on failure too, as the handler above catches everything. The flag is cleared before
    // the signal so that a slot asking Pronto no longer sees this order as under way.
    m_pedidoEmCurso = false;
    emit PedidoConcluido();
    // Made after the user's choice (no client waited): the user is at the
    // program, which may not have been the one in front when the order came.
    if (aberto && !aceito)
        emit ExameEscolhidoAberto();
}

void TEventosIntegrador::MostraRecusa(const QString& motivo)
{
    if (m_recusaAberta) {
        Aviso(TAvisoIntegrador::PedidoRecusado, {}, motivo);
        return;
    }
    // Set when the box is queued, not when it appears: a second refusal arriving in between
    // already goes to the panel. It is cleared after MostraMensagem returns. With 'this' as
    // context, Qt drops the queued call if the object is destroyed first.
    m_recusaAberta = true;
    QMetaObject::invokeMethod(
        this,
        [this, motivo] {
            MostraMensagem(motivo, QStringLiteral("Erro"), TIconeMensagem::Erro);
            m_recusaAberta = false;
        },
        Qt::QueuedConnection);
}

void TEventosIntegrador::pIntegradorMensagemRecebida()
{
    Aviso(TAvisoIntegrador::RecebendoDados);
}

void TEventosIntegrador::pIntegradorClientConnected()
{
    // The document waiting on this connection, whatever was asked after it.
    switch (m_integrador.TipoPendente()) {
    case 1:
        m_integrador.EnviaLaudo();
        Aviso(TAvisoIntegrador::DevolvendoLaudo);
        break;
    case 2:
        m_integrador.EnviaStatus();
        Aviso(TAvisoIntegrador::DevolvendoStatus);
        break;
    default:
        break;
    }
    // Reset for any pending kind, including none. The choice above comes from the component's
    // queue, so this loses no waiting document.
    TipoEnvioIntegrador = -1;
}

void TEventosIntegrador::pIntegradorServerConnected(const QString& host)
{
    Aviso(TAvisoIntegrador::ClienteConectado, host);
}

// Server and client errors produce the same panel text; only the message itself can tell the two
// sides apart.
void TEventosIntegrador::pIntegradorErrorServer(const QString& mensagem, int erro)
{
    Aviso(TAvisoIntegrador::Erro, {}, mensagem, erro);
}

void TEventosIntegrador::pIntegradorErrorClient(const QString& mensagem, int erro)
{
    Aviso(TAvisoIntegrador::Erro, {}, mensagem, erro);
}
