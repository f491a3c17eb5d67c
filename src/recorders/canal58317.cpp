/*
 * Carries messages between the dialog and one companion process over a local socket. Inicia
 * listens and then launches; AceitaConexoes keeps the one peer whose process matches, and Le cuts
 * its bytes into frames. Results go to the send that is waiting in Envia, while other messages
 * join m_fila and reach the handler later through Trata. Once m_semCompanheiro is set and no peer
 * is connected, sends answer 0 without waiting.
 */
#include "recorders/canal58317.h"

#include "platform/pastas.h"
#include "platform/processolocal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QScopedValueRollback>
#include <QtEndian>

#include <algorithm>
#include <atomic>

namespace canal58317 {

namespace {
TLancador& Lancador()
{
    static TLancador lancador;
    return lancador;
}
} // namespace

QByteArray Codifica(const TQuadro58317& quadro)
{
    // The cut counts UTF-8 bytes, the same unit as the length field, so an encoded frame never
    // exceeds the limit Decodifica enforces.
    const QByteArray texto = quadro.texto.toUtf8().left(kMaiorTexto);
    QByteArray r(kTamanhoCabecalho, '\0');
    qToLittleEndian<qint32>(quadro.numero, r.data());
    qToLittleEndian<qint32>(quadro.wParam, r.data() + 4);
    qToLittleEndian<qint32>(quadro.lParam, r.data() + 8);
    qToLittleEndian<quint32>(quint32(texto.size()), r.data() + 12);
    return r + texto;
}

// Frames decoded before an oversized one stay in 'quadros' even when the answer is false, so the
// caller can still handle them.
bool Decodifica(QByteArray& buffer, QList<TQuadro58317>& quadros)
{
    while (buffer.size() >= kTamanhoCabecalho) {
        // The length is read unsigned and checked before any conversion to int, so a negative
        // value counts as huge and is refused.
        const quint32 tamanho = qFromLittleEndian<quint32>(buffer.constData() + 12);
        if (tamanho > quint32(kMaiorTexto))
            return false;
        // An incomplete frame stays in the buffer for the next read: a text of 5 bytes needs 21 in
        // all, so with 20 present nothing is removed.
        if (buffer.size() < kTamanhoCabecalho + int(tamanho))
            break;
        TQuadro58317 q;
        q.numero = qFromLittleEndian<qint32>(buffer.constData());
        q.wParam = qFromLittleEndian<qint32>(buffer.constData() + 4);
        q.lParam = qFromLittleEndian<qint32>(buffer.constData() + 8);
        q.texto = QString::fromUtf8(buffer.constData() + kTamanhoCabecalho, int(tamanho));
        quadros.append(q);
        buffer.remove(0, kTamanhoCabecalho + int(tamanho));
    }
    return true;
}

qint64 LancaCompanheiro(const QString& pasta, const QString& canal)
{
    if (!QDir::isAbsolutePath(pasta))
        return 0;
    const QString programa = QDir(pasta).filePath(kPrograma);
    const QFileInfo info(programa);
    if (!info.isFile() || !info.isExecutable())
        return 0;
    qint64 pid = 0;
    // A program and its argument list: no shell reads them.
    if (!QProcess::startDetached(programa, {canal}, pasta, &pid))
        return 0;
    return pid;
}

void AjustaLancador(TLancador lancador) { Lancador() = std::move(lancador); }

} // namespace canal58317

using namespace canal58317;

TCanal58317::TCanal58317(QObject* pai) : QObject(pai) {}

TCanal58317::~TCanal58317()
{
    if (m_socket)
        m_socket->abort();
    if (m_servidor)
        m_servidor->close();
}

bool TCanal58317::Inicia()
{
    // Process id plus this counter gives each channel of the program its own path, so two dialogs
    // do not share a socket.
    static std::atomic<int> contador{0};
    const TPastaExecucao pasta = PastaExecucaoUsuario();
    // A folder others could reach would expose the channel: no companion.
    if (!pasta.motivo.isEmpty()) {
        m_semCompanheiro = true;
        return false;
    }
    m_caminho = pasta.pasta + QStringLiteral("/Pressoria58317-%1-%2.sock")
                                             .arg(QCoreApplication::applicationPid())
                                .arg(++contador);
    // A socket file left behind under the same name would make listen fail.
    QLocalServer::removeServer(m_caminho);
    m_servidor = new QLocalServer(this);
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_servidor, &QLocalServer::newConnection, this, &TCanal58317::AceitaConexoes);
    if (!m_servidor->listen(m_caminho)) {
        m_semCompanheiro = true;
        return false;
    }
    const TLancador& lancador = Lancador();
    // Launching comes after listen, so the socket exists by the time the companion tries to
    // connect. The pid kept here is the one AceitaConexoes demands of a peer.
    m_pid = lancador ? lancador(m_caminho) : LancaCompanheiro(pastas::PastaPrograma(), m_caminho);
    if (m_pid <= 0) {
        m_pid = 0;
        m_semCompanheiro = true;
        return false;
    }
    return true;
}

bool TCanal58317::Conectado() const { return m_socket && m_saudou; }

void TCanal58317::AceitaConexoes()
{
    if (!m_servidor)
        return;
    while (QLocalSocket* s = m_servidor->nextPendingConnection()) {
        // Only the companion this dialog started, and one at a time.
        if (m_socket || !PeerMesmoUsuarioEProcesso(s->socketDescriptor(), m_pid)) {
            ++m_recusados;
            s->abort();
            s->deleteLater();
            continue;
        }
        m_socket = s;
        m_saudou = false;
        m_buffer.clear();
        connect(s, &QLocalSocket::readyRead, this, &TCanal58317::Le);
        connect(s, &QLocalSocket::disconnected, this, [this, s] {
            // A late signal from a socket that is no longer the current one must not drop its
            // successor.
            if (s == m_socket)
                Desconecta();
        });
        // Bytes may have arrived before readyRead was connected; without this read a greeting
        // already received could wait unnoticed.
        Le();
    }
}

void TCanal58317::Desconecta()
{
    if (!m_socket)
        return;
    // The member is cleared before abort, which can emit disconnected at once; a nested call then
    // finds no socket and returns.
    QLocalSocket* s = m_socket;
    m_socket = nullptr;
    // A companion that was talking and left does not come back.
    if (m_saudou)
        m_semCompanheiro = true;
    m_saudou = false;
    m_buffer.clear();
    s->disconnect(this);
    s->abort();
    s->deleteLater();
}

void TCanal58317::Le()
{
    if (!m_socket)
        return;
    m_buffer += m_socket->readAll();
    QList<TQuadro58317> quadros;
    const bool valido = Decodifica(m_buffer, quadros);
    for (const TQuadro58317& q : quadros) {
        if (!m_saudou) {
            // The first frame has to be the exact greeting. A peer dropped here has not set
            // m_saudou, so Desconecta leaves m_semCompanheiro alone and a send may still wait for
            // another connection.
            if (q.numero != kSaudacao || q.texto != kTituloCompanheiro) {
                ++m_recusados;
                Desconecta();
                return;
            }
            m_saudou = true;
            continue;
        }
        if (q.numero == kResultado) {
            // Only the first result during a send's wait is kept; one that arrives with no send
            // waiting is discarded.
            if (m_aguardandoResultado && !m_temResultado) {
                m_resultado = q.lParam;
                m_temResultado = true;
            }
            continue;
        }
        if (q.numero == kSaudacao)
            continue;
        m_fila.append(q);
    }
    if (!valido) {
        ++m_recusados;
        Desconecta();
    }
    // Runs even after a bad frame closed the connection, so the valid messages ahead of it still
    // reach the handler.
    if (!m_fila.isEmpty())
        AgendaTratamento();
}

// Inicia must have run first, because the connection loop uses m_servidor. One deadline covers
// both phases: if connecting takes 1200 of 5000 ms, 3800 remain for the result. Since 0 can also
// be a genuine result, callers cannot tell it from a failure.
qint32 TCanal58317::Envia(qint32 numero, qint32 wParam, qint32 lParam, const QString& texto)
{
    if (m_semCompanheiro && !Conectado())
        return 0;
    const QDeadlineTimer prazo(m_prazoMs);
    // Clamped at 0 because Qt takes a negative wait as one without limit.
    auto restante = [&prazo] { return int(std::max<qint64>(0, prazo.remainingTime())); };
    while (!Conectado()) {
        if (prazo.hasExpired()) {
            // Missing this deadline marks the companion as absent for later sends; missing the one
            // for a result does not.
            m_semCompanheiro = true;
            return 0;
        }
        if (!m_socket) {
            m_servidor->waitForNewConnection(restante());
            AceitaConexoes();
        } else {
            // Signals raised during the wait can run Le or Desconecta, so the socket is checked
            // again before it is used.
            QPointer<QLocalSocket> s(m_socket);
            s->waitForReadyRead(restante());
            if (s == m_socket)
                Le();
        }
    }
    // Both flags are set before writing, so that Le accepts the answer however soon it comes and
    // no earlier result is mistaken for it.
    m_aguardandoResultado = true;
    m_temResultado = false;
    QPointer<QLocalSocket> s(m_socket);
    s->write(Codifica({numero, wParam, lParam, texto}));
    s->flush();
    while (!m_temResultado && s && s == m_socket && !prazo.hasExpired()) {
        s->waitForReadyRead(restante());
        if (s && s == m_socket)
            Le();
    }
    m_aguardandoResultado = false;
    return m_temResultado ? m_resultado : 0;
}

// Posting to the event loop keeps the handler from running inside Le or a waiting Envia. Nothing
// is posted while Trata runs, since its loop also picks up frames added meanwhile.
void TCanal58317::AgendaTratamento()
{
    if (m_tratando || m_tratamentoAgendado)
        return;
    m_tratamentoAgendado = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_tratamentoAgendado = false;
            Trata();
        },
        Qt::QueuedConnection);
}

void TCanal58317::Trata()
{
    if (m_tratando)
        return;
    const QScopedValueRollback<bool> marca(m_tratando, true);
    while (!m_fila.isEmpty()) {
        // The frame leaves the queue before its handler runs, so a handler that calls Envia can
        // let new frames be appended without disturbing this one.
        const TQuadro58317 q = m_fila.takeFirst();
        if (m_tratador)
            m_tratador(q);
    }
}
