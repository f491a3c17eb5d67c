#pragma once
// The channel to the telemedicine companion program (PressoriaX): one text
// command per TCP connection on the loopback address, one reply line.
// The companion is not part of this system; when it is not installed the
// channel neither starts it nor connects.
#include <QString>
#include <functional>
#include <stdexcept>

class ECanalAuxiliar : public std::runtime_error {
public:
    explicit ECanalAuxiliar(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString Mensagem() const { return QString::fromStdString(what()); }
};

struct TConfiguracaoCanal {
    QString host = QStringLiteral("127.0.0.1");
    quint16 porta = 12350;
    int prazoConexaoMs = 3000;
    int prazoEscritaMs = 50000;
    int prazoRespostaMs = 50000;
    int tamanhoResposta = 1000;
    int tentativas = 10;
    int intervaloTentativasMs = 3000;
};

// The reply cut into its pieces at every ";" (empty pieces skipped).
struct TPecasResposta {
    QString primeira;
    QString segunda;
};
TPecasResposta PecasResposta(const QString& resposta);
// The leading decimal digits of a piece; 0 without any (or too large).
int NumeroDaPeca(const QString& peca);
// What the user is told of a reply that is not "OK": its second piece when
// that is readable text, else a sentence saying what came (never an empty
// box for a reply without a message or with junk).
QString MensagemDaResposta(const QString& resposta);

// The companion's installation, from the folder named by
// VELANTIS_APP_PRESSORIA: its Java runtime and its jar.
struct TProgramaAuxiliar {
    QString programa;
    QString jar;
    bool instalado = false;
};
TProgramaAuxiliar LocalizaProgramaAuxiliar();
// Starts the companion without a shell and without waiting for it; does
// nothing when it is not installed. Answers whether it was started.
bool IniciaProgramaAuxiliar();

class TCanalAuxiliar {
public:
    // Seams: whether the companion is installed, how it is started, how the
    // channel waits between connection attempts.
    struct TOperacoes {
        std::function<bool()> instalado;
        std::function<void()> inicia;
        std::function<void(int ms)> espera;
    };
    static TOperacoes OperacoesPadrao();

    explicit TCanalAuxiliar(TConfiguracaoCanal configuracao = {}, TOperacoes operacoes = OperacoesPadrao());

    // One exchange: the reply line without its line end, empty when nothing
    // came in time. Raises ECanalAuxiliar when the command cannot be written.
    QString EnviaComando(const QString& comando);

    // "ATUALIZAR_BD;": shows the companion's refusal or the channel's
    // failure; silent when the companion is not installed.
    void SolicitaAtualizacaoBD();
    // "ENVIAR;" / "ENVIAR_MANUAL;": raises ECanalAuxiliar with the
    // companion's message unless the reply is "OK". 'aposEnvio' runs after a
    // successful send to the central (sets the exam's sent flag and saves it).
    void EnviaExame(const QString& alvo, int idExame, bool manual, const std::function<void()>& aposEnvio = {});
    // "RECEBER;": the id of the imported exam, 0 on any failure (reported).
    int RecebeExame(const QString& arquivo);
    // "CONVERTER_PDF;": the number of pages, 0 on any failure (not reported).
    int ConvertePdf(int idExame, const QString& nomeBase);

    static QString RespostaSemConexao();

private:
    TConfiguracaoCanal m_cfg;
    TOperacoes m_op;
};

// Shared-data base (no trailing "/") and the telemedicine folder tree below
// it ("Velantis/Telemedicina" with Exames, Laudos, Recebidos, Enviados),
// created one level at a time; raises ECanalAuxiliar naming the first
// folder that cannot be made.
QString PegaDiretorioPublico();
QString PegaDiretorioTelemedicina();

// Proposed export file name with the characters file names cannot hold
// replaced by "-".
QString NomeArquivoExportacaoValido(const QString& nome);
