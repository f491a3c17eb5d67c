/*
 * Keeps one running instance per folder with a lock file, and lets a second start ask the first,
 * over a local socket, to hand over its user and close. The lock holder listens and reads one
 * framed request per connection; its reply is four bytes, and an accepting reply counts only once
 * the asker has sent a confirmation byte back. On the asking side PedeRepasse records how far the
 * exchange got and DecideSegundaInstancia turns that into a decision. AguardaLiberacao then waits
 * for the lock and starts listening in its turn.
 */
#include "shell/instanciaunica.h"

#include "platform/mensagens.h"
#include "platform/processolocal.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtEndian>

#include <stdexcept>

namespace repasse {

// Packs the user id and three flags into one reply. An id outside 1 to MascaraUsuario becomes 0,
// because masking it on the other side would yield a different user's id.
qint32 CodificaResposta(const TDados& dados)
{
    if (dados.idUsuario <= 0 || quint32(dados.idUsuario) > MascaraUsuario)
        return 0;
    quint32 v = quint32(dados.idUsuario);
    if (dados.vwkarai)
        v |= BitVwkarai;
    if (dados.remota)
        v |= BitRemota;
    if (dados.central)
        v |= BitCentral;
    return qint32(v);
}

// A refusal is not recognised here: compare with Recusado before decoding, or its bits are read as
// a user and flags.
TDados DecodificaResposta(qint32 resposta)
{
    const quint32 v = quint32(resposta);
    TDados d;
    d.idUsuario = int(v & MascaraUsuario);
    d.vwkarai = v & BitVwkarai;
    d.remota = v & BitRemota;
    d.central = v & BitCentral;
    return d;
}

int IdUsuario(qint32 resposta) { return int(quint32(resposta) & MascaraUsuario); }

} // namespace repasse

namespace {

const QString kTrava = QStringLiteral("Pressoria.lock");
const QString kSocket = QStringLiteral("Pressoria.sock");
constexpr int kTamanhoMaximoDados = 4096;
constexpr int kPrazoPedidoMs = 5000;
// The asker confirms an accepting reply with this byte as soon as it reads it.
constexpr char kConfirmacao = 'A';
constexpr int kPrazoConfirmacaoMs = 5000;

// Frame layout: type in bytes 0 to 3, data length in bytes 4 to 7, both little-endian, then the
// data. Type 1 with the data "1" gives nine bytes: 01 00 00 00 01 00 00 00 31.
QByteArray MontaPedido(quint32 tipo, const QByteArray& dados)
{
    QByteArray r(8, '\0');
    qToLittleEndian<quint32>(tipo, r.data());
    qToLittleEndian<quint32>(quint32(dados.size()), r.data() + 4);
    return r + dados;
}

} // namespace

// Throws with a message meant for the user when the folder cannot be used, so callers must be
// ready to catch it.
QString TInstanciaUnica::PastaPadrao()
{
    const TPastaExecucao p = PastaExecucaoUsuario();
    if (!p.motivo.isEmpty())
        throw std::runtime_error(
            QStringLiteral("O Pressoria não pode ser iniciado: a pasta %1, onde ele garante uma só execução por "
                           "usuário, %2.\nRemova essa pasta (ou defina a variável XDG_RUNTIME_DIR) e inicie o "
                           "Pressoria de novo.")
                .arg(p.pasta, p.motivo)
                .toStdString());
    return p.pasta;
}

TInstanciaUnica::TInstanciaUnica(QString pasta, QObject* pai)
    : QObject(pai), m_pasta(std::move(pasta)),
      m_trava(std::make_unique<QLockFile>(m_pasta + u'/' + kTrava))
{
    // The lock lives as long as the program: only a dead owner makes it stale.
    m_trava->setStaleLockTime(0);
}

TInstanciaUnica::~TInstanciaUnica() { Libera(); }

QString TInstanciaUnica::CaminhoSocket() const { return m_pasta + u'/' + kSocket; }

bool TInstanciaUnica::Travado() const { return m_trava->isLocked(); }

bool TInstanciaUnica::TentaTravar()
{
    if (!m_trava->tryLock(0))
        return false;
    Escuta();
    return true;
}

bool TInstanciaUnica::AguardaLiberacao(int prazoMs)
{
    if (!m_trava->tryLock(prazoMs))
        return false;
    Escuta();
    return true;
}

// The server closes before the lock is released: the next holder listens on the same path, and a
// later close could remove its socket file. A repeated call finds no server and no lock and does
// nothing.
void TInstanciaUnica::Libera()
{
    if (m_servidor) {
        // May run inside the handler of one of the server's own sockets.
        m_servidor->close();
        m_servidor->deleteLater();
        m_servidor = nullptr;
    }
    if (m_trava->isLocked())
        m_trava->unlock();
}

bool TInstanciaUnica::Escuta()
{
    // Holding the lock, any socket file left there belongs to a dead instance.
    QLocalServer::removeServer(CaminhoSocket());
    m_servidor = new QLocalServer(this);
    // Must come before listen, which applies the access option while creating the socket.
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_servidor, &QLocalServer::newConnection, this, &TInstanciaUnica::NovaConexao);
    return m_servidor->listen(CaminhoSocket());
}

void TInstanciaUnica::NovaConexao()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* s = m_servidor->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        if (!PeerMesmoUsuarioEPrograma(s->socketDescriptor())) {
            s->abort();
            s->deleteLater();
            continue;
        }
        LePedido(s);
    }
}

// The request may arrive in pieces, so the shared buffer grows over several readyRead signals
// until header and data are complete.
void TInstanciaUnica::LePedido(QLocalSocket* socket)
{
    auto buffer = std::make_shared<QByteArray>();
    QPointer<QLocalSocket> s(socket);
    // A peer that never completes its request is dropped.
    QTimer::singleShot(kPrazoPedidoMs, socket, [s] {
        if (s && s->property("pressoria_tratado").isNull())
            s->abort();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, s, buffer] {
        if (!s || !s->property("pressoria_tratado").isNull())
            return;
        *buffer += s->readAll();
        if (buffer->size() < 8)
            return;
        const quint32 tipo = qFromLittleEndian<quint32>(buffer->constData());
        const quint32 tamanho = qFromLittleEndian<quint32>(buffer->constData() + 4);
        // Checked before the length is used, so the sum below stays at most 8 + 4096 and fits an
        // int.
        if (tamanho > quint32(kTamanhoMaximoDados)) {
            s->abort();
            return;
        }
        if (buffer->size() < int(8 + tamanho))
            return;
        // Set before the handler runs, since a dialog there keeps events flowing. The mark stops
        // the timer from aborting the socket and keeps this slot from swallowing the confirmation
        // byte, which the responder has to read itself.
        s->setProperty("pressoria_tratado", true);
        const QByteArray dados = buffer->mid(8, int(tamanho));
        auto respondido = std::make_shared<bool>(false);
        // Answers at most once and returns whether the reply took effect. A refusal needs no
        // confirmation and succeeds even if the asker is gone; other values fail in that case.
        const TResponde responde = [s, respondido](qint32 valor) {
            if (*respondido)
                return false;
            *respondido = true;
            if (!s || s->state() != QLocalSocket::ConnectedState)
                return valor == repasse::Recusado;
            char bytes[4];
            qToLittleEndian<qint32>(valor, bytes);
            s->write(bytes, 4);
            s->flush();
            bool confirmado = valor == repasse::Recusado;
            if (!confirmado) {
                // The asker may have given up waiting (its user answered
                // late): without its confirmation this side stays.
                const QDeadlineTimer prazo(kPrazoConfirmacaoMs);
                // The socket can vanish or disconnect during each wait, so pointer and state are
                // tested again every round.
                while (s && s->bytesAvailable() < 1 && s->state() == QLocalSocket::ConnectedState &&
                       !prazo.hasExpired())
                    s->waitForReadyRead(int(prazo.remainingTime()));
                char c = 0;
                confirmado = s && s->bytesAvailable() > 0 && s->getChar(&c) && c == kConfirmacao;
            }
            if (s)
                s->disconnectFromServer();
            return confirmado;
        };
        if (m_tratador)
            m_tratador(tipo, dados, responde);
        // Answers for a handler that is absent or gave no reply; after an earlier reply this call
        // does nothing.
        responde(0);
    });
    // Bytes that came in before the connect above have already raised their signal, so it is
    // raised again by hand.
    if (socket->bytesAvailable() > 0)
        emit socket->readyRead();
}

TInstanciaUnica::TResultadoPedido TInstanciaUnica::PedeRepasse(quint32 tipo, const QByteArray& dados,
                                                               int prazoMs) const
{
    TResultadoPedido r;
    QLocalSocket s;
    s.connectToServer(CaminhoSocket());
    if (!s.waitForConnected(2000))
        return r;
    r.janela = true;
    r.mesmoPrograma = PeerMesmoUsuarioEPrograma(s.socketDescriptor());
    s.write(MontaPedido(tipo, dados));
    if (!s.waitForBytesWritten(2000))
        return r;
    QByteArray resposta;
    const QDeadlineTimer prazo(prazoMs);
    while (resposta.size() < 4) {
        resposta += s.read(4 - resposta.size());
        if (resposta.size() >= 4)
            break;
        // The other side disconnects after a refusal, so a wait can fail with reply bytes already
        // buffered; the last read collects them.
        if (prazo.hasExpired() || !s.waitForReadyRead(int(prazo.remainingTime()))) {
            resposta += s.read(4 - resposta.size());
            break;
        }
    }
    if (resposta.size() == 4) {
        r.respondeu = true;
        r.resposta = qFromLittleEndian<qint32>(resposta.constData());
        // Tells the running instance that this start goes on with it.
        if (r.resposta != repasse::Recusado) {
            s.write(&kConfirmacao, 1);
            s.waitForBytesWritten(2000);
        }
    }
    return r;
}

void TRepasse::TrataPedido(quint32 tipo, const TInstanciaUnica::TResponde& responde)
{
    if (tipo != 1)
        return;
    // The question below runs an event loop in which another request can arrive; it is refused
    // instead of opening a second question.
    if (m_emAndamento) {
        responde(repasse::Recusado);
        return;
    }
    // Clears the flag on every way out, including the early returns.
    struct TMarca {
        bool& f;
        explicit TMarca(bool& flag) : f(flag) { f = true; }
        ~TMarca() { f = false; }
    } marca(m_emAndamento);

    const int estado = m_op.estadoTela();
    // With one of these screen states showing, the user must agree before the window closes; in
    // other states the handover goes ahead unasked.
    if (estado == 25 || estado == 27 || estado == 30 || estado == 40) {
        const int r = MostraMensagem(QStringLiteral("Deseja fechar o exame atual?"), QStringLiteral("Atenção"),
                                     TIconeMensagem::Pergunta, BotaoSim | BotaoNao);
        if (r != BotaoSim) {
            m_op.maximiza();
            responde(repasse::Recusado);
            return;
        }
    }
    // The asker that no longer waits (it timed out while the question was
    // open) would take nothing over: this instance stays.
    if (!responde(m_op.respostaUsuario()))
        return;
    m_op.fechaLogin();
    m_op.fechaJanela();
}

// Without an exam file, without a listening instance or after a refusal, the default decision is
// returned. The refusal test comes before the program test, so it binds a different program file
// too. For example, the same program replying 5 gives prossegue with repassado 5 and a wait for
// the lock.
TDecisaoSegundaInstancia DecideSegundaInstancia(bool temArquivo, const TInstanciaUnica::TResultadoPedido& r)
{
    TDecisaoSegundaInstancia d;
    if (!temArquivo || !r.janela)
        return d;
    if (r.respondeu && r.resposta == repasse::Recusado)
        return d;
    if (!r.mesmoPrograma) {
        // Another program file (an older copy after an upgrade) hands over
        // no user and may not answer at all: log in as usual.
        d.prossegue = true;
        d.aguardaLiberacao = r.respondeu;
        return d;
    }
    // The same program kept silent, perhaps with its question still open, so this start does not
    // go on beside it.
    if (!r.respondeu)
        return d;
    d.prossegue = true;
    d.repassado = r.resposta;
    d.aguardaLiberacao = true;
    return d;
}

// Without an exam file the running instance is not contacted at all, so it is never asked to
// close. The request is type 1, the one TrataPedido acts on.
TDecisaoSegundaInstancia ExecutaSegundaInstancia(const TInstanciaUnica& instancia, const QString& arquivoExame,
                                                 int prazoMs)
{
    if (arquivoExame.isEmpty())
        return {};
    return DecideSegundaInstancia(true, instancia.PedeRepasse(1, QByteArrayLiteral("1"), prazoMs));
}
