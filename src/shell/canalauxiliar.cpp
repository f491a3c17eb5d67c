/*
 * Carries out each companion command as one blocking exchange: EnviaComando connects, starting the
 * companion and retrying if needed, writes the command and returns the decoded reply line. The
 * operations above it build the command text, cut the reply with PecasResposta and turn a refusal
 * into a message box, an exception or a 0. A failed connection comes back as an ordinary "NOK"
 * reply, while a failed write throws, so callers have to handle both. The folder helpers at the
 * end prepare the tree that RecebeExame needs.
 */
#include "shell/canalauxiliar.h"

#include "platform/cp1252.h"
#include "platform/mensagens.h"
#include "platform/pastas.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <limits>

namespace {

// The hourglass while an exchange blocks the window, back on every path.
class TCursorEspera {
public:
    TCursorEspera()
        : m_ativo(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_ativo)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TCursorEspera()
    {
        if (m_ativo)
            QGuiApplication::restoreOverrideCursor();
    }
    // Qt stacks override cursors, so a copy would restore once too often.
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;

private:
    bool m_ativo;
};

const QString kFimDeLinha = QStringLiteral("\r\n");

} // namespace

TPecasResposta PecasResposta(const QString& resposta)
{
    // Skipping empty pieces shifts the later ones: "OK;;12" gives "OK" and "12", and ";OK" has
    // "OK" as its first piece.
    const QStringList pecas = resposta.split(u';', Qt::SkipEmptyParts);
    TPecasResposta r;
    if (!pecas.isEmpty())
        r.primeira = pecas.at(0);
    if (pecas.size() > 1)
        r.segunda = pecas.at(1);
    return r;
}

int NumeroDaPeca(const QString& peca)
{
    // 64 bits leave room for one more digit past the int limit before the check: "2147483647" is
    // accepted, "2147483648" gives 0, and "12abc" stops at 12.
    qint64 n = 0;
    for (const QChar c : peca) {
        if (c < u'0' || c > u'9')
            break;
        n = n * 10 + (c.unicode() - u'0');
        if (n > std::numeric_limits<int>::max())
            return 0;
    }
    return int(n);
}

QString MensagemDaResposta(const QString& resposta)
{
    auto legivel = [](const QString& t) {
        // Readable means no control characters and at least one letter, so the "42" of "NOK;42" is
        // not shown alone but inside the full sentence below.
        bool letra = false;
        for (const QChar c : t) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return false;
            letra = letra || c.isLetter();
        }
        return letra;
    };
    const QString segunda = PecasResposta(resposta).segunda.trimmed();
    if (legivel(segunda))
        return segunda;
    if (resposta.trimmed().isEmpty())
        return QStringLiteral("O PressoriaX não respondeu.");
    // At most 80 characters are quoted, with control characters turned into "?", so that a junk
    // reply cannot break up or swamp the message box.
    QString mostrada = resposta.left(80);
    for (QChar& c : mostrada)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'?';
    return QStringLiteral("O PressoriaX enviou uma resposta que o Pressoria não entende: \"%1\".").arg(mostrada);
}

TProgramaAuxiliar LocalizaProgramaAuxiliar()
{
    TProgramaAuxiliar p;
    const QString pasta = qEnvironmentVariable("VELANTIS_APP_PRESSORIA");
    if (pasta.isEmpty())
        return p;
    const QString base = QDir::fromNativeSeparators(pasta);
    p.programa = base + QStringLiteral("/Java/jre7/bin/java");
    p.jar = base + QStringLiteral("/PressoriaX/PressoriaX.jar");
    // Both parts must be there: a runtime without the jar, or the reverse, counts as not
    // installed.
    p.instalado = QFileInfo(p.programa).isExecutable() && QFileInfo::exists(p.jar);
    return p;
}

bool IniciaProgramaAuxiliar()
{
    const TProgramaAuxiliar p = LocalizaProgramaAuxiliar();
    if (!p.instalado)
        return false;
    // True means only that the process was launched; it may not be listening yet, which is why
    // EnviaComando keeps trying to connect.
    return QProcess::startDetached(p.programa, {QStringLiteral("-jar"), p.jar});
}

TCanalAuxiliar::TOperacoes TCanalAuxiliar::OperacoesPadrao()
{
    TOperacoes op;
    op.instalado = [] { return LocalizaProgramaAuxiliar().instalado; };
    op.inicia = [] { IniciaProgramaAuxiliar(); };
    op.espera = [](int ms) { QThread::msleep(ulong(ms)); };
    return op;
}

TCanalAuxiliar::TCanalAuxiliar(TConfiguracaoCanal configuracao, TOperacoes operacoes)
    : m_cfg(std::move(configuracao)), m_op(std::move(operacoes))
{
}

QString TCanalAuxiliar::RespostaSemConexao()
{
    return QStringLiteral("NOK;Ocorreu um problema na configuração do socket com o PressoriaX!;");
}

QString TCanalAuxiliar::EnviaComando(const QString& comando)
{
    // Checked before any socket work, so without the companion the caller gets the "NOK" text at
    // once instead of waiting through the retries.
    if (!m_op.instalado())
        return RespostaSemConexao();
    TCursorEspera cursor;
    QTcpSocket socket;
    auto conecta = [&] {
        // A socket still busy with the last attempt refuses a new connectToHost; abort() resets it
        // and is harmless on the first call.
        socket.abort();
        socket.connectToHost(m_cfg.host, m_cfg.porta);
        return socket.waitForConnected(m_cfg.prazoConexaoMs);
    };
    bool conectado = conecta();
    if (!conectado) {
        m_op.inicia();
        // The companion is started once and then given time. With the defaults each round waits 3
        // s and tries for up to 3 s, so the worst case is 3 + 10 × 6 = 63 s before giving up.
        for (int i = 0; i < m_cfg.tentativas && !conectado; ++i) {
            m_op.espera(m_cfg.intervaloTentativasMs);
            conectado = conecta();
        }
    }
    if (!conectado)
        return RespostaSemConexao();

    const QByteArray bytes = cp1252::Codifica(comando);
    // write() only queues the bytes; waitForBytesWritten sends them without an event loop. Either
    // failing leaves the command unsent or in doubt, hence the exception.
    if (socket.write(bytes) != bytes.size() || !socket.waitForBytesWritten(m_cfg.prazoEscritaMs))
        throw ECanalAuxiliar(QStringLiteral("Não foi possível enviar o comando ao PressoriaX: ") +
                             socket.errorString());

    // The reply ends at the line end, when the companion closes, or at the
    // buffer's size, whichever comes first; parts are put together.
    QByteArray resposta;
    // One deadline covers the whole reply, so a reply arriving in small parts does not renew the
    // time.
    const QDeadlineTimer prazo(m_cfg.prazoRespostaMs);
    const QByteArray fim("\r\n");
    while (true) {
        // Reading only the room that is left keeps the reply within tamanhoResposta, however much
        // is sent.
        resposta += socket.read(m_cfg.tamanhoResposta - resposta.size());
        if (resposta.contains(fim) || resposta.size() >= m_cfg.tamanhoResposta)
            break;
        // A closed connection ends the loop only once its buffer is empty, so bytes sent just
        // before closing still get read.
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        if (prazo.hasExpired() || !socket.waitForReadyRead(int(prazo.remainingTime()))) {
            // The wait also fails when the companion closes, so whatever arrived meanwhile is
            // taken before leaving.
            resposta += socket.read(m_cfg.tamanhoResposta - resposta.size());
            break;
        }
    }
    socket.abort();
    // The text ends at the first zero byte or line end, whichever comes earlier: "OK\r\nabc"
    // becomes "OK".
    const int nulo = resposta.indexOf('\0');
    if (nulo >= 0)
        resposta.truncate(nulo);
    const int linha = resposta.indexOf(fim);
    if (linha >= 0)
        resposta.truncate(linha);
    return cp1252::Decodifica(resposta);
}

void TCanalAuxiliar::SolicitaAtualizacaoBD()
{
    // Without this test EnviaComando would answer "NOK" and the user would get a warning about a
    // program that is not there.
    if (!m_op.instalado())
        return;
    try {
        const QString resposta = EnviaComando(QStringLiteral("ATUALIZAR_BD;") + kFimDeLinha);
        const TPecasResposta p = PecasResposta(resposta);
        // An empty reply is accepted silently here, unlike in RecebeExame, which reports it.
        if (resposta.isEmpty() || p.primeira == QLatin1String("OK"))
            return;
        MostraMensagem(MensagemDaResposta(resposta), QStringLiteral("Atenção"), TIconeMensagem::Exclamacao);
    } catch (const std::exception&) {
        MostraMensagem(QStringLiteral("Erro na comunicação com PressoriaX"), QStringLiteral("Atenção"),
                       TIconeMensagem::Exclamacao);
    }
}

void TCanalAuxiliar::EnviaExame(const QString& alvo, int idExame, bool manual,
                                const std::function<void()>& aposEnvio)
{
    const QString comando = (manual ? QStringLiteral("ENVIAR_MANUAL;") : QStringLiteral("ENVIAR;")) +
                            QString::number(idExame) + u';' + alvo + kFimDeLinha;
    const QString resposta = EnviaComando(comando);
    // The whole reply must be "OK", not just its first piece: "OK;1" raises the exception too.
    if (resposta != QLatin1String("OK"))
        throw ECanalAuxiliar(MensagemDaResposta(resposta));
    if (manual) {
        MostraMensagem(QStringLiteral("Exportação realizada com sucesso!"), QStringLiteral("Pressoria"),
                       TIconeMensagem::Exclamacao);
    } else {
        // Runs before the success message, so if it throws, the error goes to the caller and no
        // success is announced.
        if (aposEnvio)
            aposEnvio();
        MostraMensagem(QStringLiteral("Envio realizado com sucesso!"), QStringLiteral("Pressoria"),
                       TIconeMensagem::Exclamacao);
    }
}

int TCanalAuxiliar::RecebeExame(const QString& arquivo)
{
    QString erro;
    try {
        // Called for its side effect, creating the folders; its exception is reported by the catch
        // below and nothing is sent.
        PegaDiretorioTelemedicina();
        QString comando = QStringLiteral("RECEBER;") + arquivo;
        // Drops trailing blanks and control characters, so the line end added next directly
        // follows the file name.
        while (!comando.isEmpty() && comando.back() <= u' ')
            comando.chop(1);
        const QString resposta = EnviaComando(comando + kFimDeLinha);
        // A failed connection also lands here, since it comes back as "NOK" with a readable second
        // piece; only a truly empty reply reaches the message at the bottom.
        if (!resposta.isEmpty()) {
            const TPecasResposta p = PecasResposta(resposta);
            if (p.primeira == QLatin1String("OK"))
                return NumeroDaPeca(p.segunda);
            MostraMensagem(MensagemDaResposta(resposta), QStringLiteral("Atenção"), TIconeMensagem::Exclamacao);
            return 0;
        }
        erro = QStringLiteral("o PressoriaX não respondeu.");
    } catch (const std::exception& e) {
        erro = QString::fromStdString(e.what());
    }
    MostraMensagem(QStringLiteral("Erro na importação do exame (PressoriaX):\n") + erro, QStringLiteral("Atenção"),
                   TIconeMensagem::Exclamacao);
    return 0;
}

int TCanalAuxiliar::ConvertePdf(int idExame, const QString& nomeBase)
{
    try {
        const QString resposta =
            EnviaComando(QStringLiteral("CONVERTER_PDF;") + QString::number(idExame) + u';' + nomeBase + kFimDeLinha);
        const TPecasResposta p = PecasResposta(resposta);
        // A refusal, an exception and an "OK" without a number all end as 0, so the caller cannot
        // tell them apart.
        if (p.primeira == QLatin1String("OK"))
            return NumeroDaPeca(p.segunda);
    } catch (const std::exception&) {
    }
    return 0;
}

QString PegaDiretorioPublico()
{
    return pastas::DiretorioPublico();
}

QString PegaDiretorioTelemedicina()
{
    const QString base = PegaDiretorioPublico() + QStringLiteral("/Velantis/Telemedicina");
    const struct {
        QString pasta;
        const char* nome;
    } pastasTele[] = {
        {base, "Telemedicina"},
        {base + QStringLiteral("/Exames"), "Exames"},
        {base + QStringLiteral("/Laudos"), "Laudos"},
        {base + QStringLiteral("/Recebidos"), "Recebidos"},
        {base + QStringLiteral("/Enviados"), "Enviados"},
    };
    // mkdir makes a single level, so the base has to come before its subfolders, and the folder
    // above the base must already exist.
    for (const auto& p : pastasTele) {
        if (QFileInfo(p.pasta).isDir())
            continue;
        if (!QDir().mkdir(p.pasta))
            throw ECanalAuxiliar(QStringLiteral("Não foi possível criar o diretório ") + QLatin1String(p.nome));
    }
    return base;
}

QString NomeArquivoExportacaoValido(const QString& nome)
{
    QString r = nome;
    // Each character is replaced one for one, so the length stays: "12/05: MAPA" becomes "12-05-
    // MAPA".
    for (const QChar c : {u'/', u'\\', u'?', u':', u'*', u'"', u'<', u'>', u'|'})
        r.replace(c, u'-');
    return r;
}
