#pragma once
// The channel between the 58317 dialog and its companion program
// "PRESSV.EXE", which owns the recorder's serial protocol. The dialog
// listens on a private local socket in the user's runtime folder (owner
// access only) and starts the companion from the program's folder with the
// socket's path as its only argument. Only the process it started may
// connect, and it must greet first.
//
// Frames, both ways: number, WParam, LParam and the text's length (32-bit
// little-endian each), then the text in UTF-8. The companion's first frame
// is the greeting (number 0, text "Pressoria 16"); each message of the
// dialog is answered by a result frame (number 1, the result in LParam);
// anything else the companion sends is one of its messages to the dialog.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

struct TQuadro58317 {
    qint32 numero = 0;
    qint32 wParam = 0;
    qint32 lParam = 0;
    QString texto;
};

namespace canal58317 {
inline constexpr qint32 kSaudacao = 0;
inline constexpr qint32 kResultado = 1;
inline const QString kTituloCompanheiro = QStringLiteral("Pressoria 16");
inline const QString kPrograma = QStringLiteral("PRESSV.EXE");
inline constexpr int kTamanhoCabecalho = 16;
inline constexpr int kMaiorTexto = 4096;
inline constexpr int kPrazoEnvioMs = 5000;

QByteArray Codifica(const TQuadro58317& quadro);
// Takes every complete frame off the front of 'buffer'. False when a frame
// announces a text longer than kMaiorTexto (the peer is then dropped).
bool Decodifica(QByteArray& buffer, QList<TQuadro58317>& quadros);

// Starts 'pasta' + "PRESSV.EXE" detached, without a shell, with 'canal' as
// its argument, when that path is absolute and names an executable file.
// Answers the started process's id, 0 when nothing was started.
qint64 LancaCompanheiro(const QString& pasta, const QString& canal);

// Starts the companion for a channel and answers the pid that may connect
// (0: none started). The program installs nothing: the default starts
// "PRESSV.EXE" from the program's folder. Tests put their fake here.
using TLancador = std::function<qint64(const QString& canal)>;
void AjustaLancador(TLancador lancador);
} // namespace canal58317

class TCanal58317 : public QObject {
    Q_OBJECT
public:
    using TTratador = std::function<void(const TQuadro58317&)>;

    explicit TCanal58317(QObject* pai = nullptr);
    ~TCanal58317() override;

    // Listens and starts the companion. False when nothing could be started
    // (every send then answers 0 at once).
    bool Inicia();
    QString CaminhoCanal() const { return m_caminho; }
    qint64 PidCompanheiro() const { return m_pid; }

    // The companion's messages, one at a time and in their order: one that
    // arrives while a handler runs (or while a send waits) is handled after
    // that handler returns.
    void AjustaTratador(TTratador tratador) { m_tratador = std::move(tratador); }
    // Bound of one send, connection included.
    void AjustaPrazo(int prazoMs) { m_prazoMs = prazoMs; }

    // Sends a message and waits for its result; 0 when the companion is not
    // there or does not answer in time.
    qint32 Envia(qint32 numero, qint32 wParam, qint32 lParam, const QString& texto = QString());

    bool Conectado() const;
    // Connections refused (another process, a bad greeting, a second peer).
    int Recusados() const { return m_recusados; }

private:
    void AceitaConexoes();
    void Le();
    void Desconecta();
    void AgendaTratamento();
    void Trata();

    QLocalServer* m_servidor = nullptr;
    QLocalSocket* m_socket = nullptr; // the accepted peer
    QString m_caminho;
    QByteArray m_buffer;
    QList<TQuadro58317> m_fila;
    TTratador m_tratador;
    qint64 m_pid = 0;
    int m_prazoMs = canal58317::kPrazoEnvioMs;
    int m_recusados = 0;
    bool m_saudou = false;
    bool m_semCompanheiro = false; // it never came within a send's bound
    bool m_tratando = false;
    bool m_tratamentoAgendado = false;
    bool m_aguardandoResultado = false;
    bool m_temResultado = false;
    qint32 m_resultado = 0;
};
