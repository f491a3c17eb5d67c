#pragma once
// One running instance per user. The first instance holds a lock file and
// listens on a local socket in a per-user folder; a second one started with
// an exam file asks it to close and takes over its logged-in user.
#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// The hand-over reply: -1 refused; otherwise the logged-in user's
// identifier in bits 0-27, the IARA permission in bit 29 and the
// telemedicine modes in bits 30 (remote point) and 31 (central).
namespace repasse {
inline constexpr qint32 Recusado = -1;
inline constexpr quint32 MascaraUsuario = 0x0FFFFFFFu;
inline constexpr quint32 BitVwkarai = 1u << 29;
inline constexpr quint32 BitRemota = 1u << 30;
inline constexpr quint32 BitCentral = 1u << 31;

struct TDados {
    int idUsuario = 0;
    bool central = false;
    bool remota = false;
    bool vwkarai = false;
};
// 0 when nobody is logged in (or the identifier does not fit its bits).
qint32 CodificaResposta(const TDados& dados);
TDados DecodificaResposta(qint32 resposta);
// The user identifier the new instance logs in with (bits 0-27).
int IdUsuario(qint32 resposta);
} // namespace repasse

class TInstanciaUnica : public QObject {
    Q_OBJECT
public:
    // $XDG_RUNTIME_DIR, else "pressoria-<uid>" in the temporary folder,
    // made with mode 0700. That folder is used only when it is a folder of
    // this user with mode 0700: another user who could write into it could
    // remove the lock and the socket. Otherwise raises std::runtime_error
    // with a message for the user.
    static QString PastaPadrao();

    explicit TInstanciaUnica(QString pasta = PastaPadrao(), QObject* pai = nullptr);
    ~TInstanciaUnica() override;

    // First instance: takes the lock and listens. False when another
    // instance holds the lock.
    bool TentaTravar();
    // After a hand-over: waits (bounded) for the old instance to end, then
    // takes its place. False when it did not end in time.
    bool AguardaLiberacao(int prazoMs);
    void Libera();
    bool Travado() const;

    struct TResultadoPedido {
        bool janela = false;        // a running instance answered the connection
        bool respondeu = false;     // and replied in time
        qint32 resposta = 0;
        bool mesmoPrograma = false; // it runs this program file, as this OS user
    };
    // Second instance: sends the request (the data block of the message)
    // and waits up to 'prazoMs' for the reply.
    TResultadoPedido PedeRepasse(quint32 tipo, const QByteArray& dados, int prazoMs) const;

    // Running side: called for each request of a process of the same user
    // and program file. 'responde' sends the reply at once (the caller goes
    // on while this side still closes); a request left unanswered gets 0.
    // For an accepting reply it answers whether the asker confirmed it,
    // that is, was still connected and goes on: only then may this side
    // close. A refusal needs no confirmation (true).
    using TResponde = std::function<bool(qint32)>;
    using TTratador = std::function<void(quint32 tipo, const QByteArray& dados, const TResponde& responde)>;
    void AjustaTratador(TTratador tratador) { m_tratador = std::move(tratador); }

    QString CaminhoSocket() const;

private:
    bool Escuta();
    void NovaConexao();
    void LePedido(QLocalSocket* socket);

    QString m_pasta;
    std::unique_ptr<QLockFile> m_trava;
    QLocalServer* m_servidor = nullptr;
    TTratador m_tratador;
};

// The running instance's answer to a request (the main window's handler).
class TRepasse {
public:
    struct TOperacoes {
        std::function<int()> estadoTela;
        std::function<qint32()> respostaUsuario; // the coded reply for who is logged in
        std::function<void()> maximiza;
        std::function<void()> fechaLogin;
        std::function<void()> fechaJanela;
    };
    explicit TRepasse(TOperacoes operacoes) : m_op(std::move(operacoes)) {}
    void TrataPedido(quint32 tipo, const TInstanciaUnica::TResponde& responde);
    bool EmAndamento() const { return m_emAndamento; }

private:
    TOperacoes m_op;
    bool m_emAndamento = false;
};

// What a second instance does with the answer it got.
struct TDecisaoSegundaInstancia {
    bool prossegue = false;
    qint32 repassado = 0;          // the reply to keep for the login (0: ask as usual)
    bool aguardaLiberacao = false; // the running instance is closing: wait for its lock
};
// The running copy of another program file never hands over its user and
// may refuse to talk at all: then the start goes on to the login as usual.
TDecisaoSegundaInstancia DecideSegundaInstancia(bool temArquivo, const TInstanciaUnica::TResultadoPedido& r);
// The whole second-instance step: no exam file, no running instance, no
// reply in time from this program or a refusal end the program (prossegue
// false).
TDecisaoSegundaInstancia ExecutaSegundaInstancia(const TInstanciaUnica& instancia, const QString& arquivoExame,
                                                 int prazoMs);
