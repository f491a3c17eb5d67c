#pragma once
// TMICROLIFE3AC1PC: starts a home exam on the Microlife BP3AC1PC recorder
// and reads its measurements, over the recorder's USB bridge (a HID device).
// Its owner calls an operation and goes on from the signals; an operation
// that needs the recorder's identification and data block fetches it first
// and then goes on by itself (serial-number step → identification read →
// measurement read).
//
// Threads: a read thread waits for input reports (100 ms at a time while
// reading is on) and hands each payload to the main thread in order; reply
// assembly, decoding and every signal run there.
//
// Waits never block the main thread: the pauses after each report written,
// after the identifier write and after an absence are timer continuations,
// and payloads that arrive meanwhile are handled after them, in order.
// Every awaited reply has a deadline: silence for respostaMs, or reply text
// past the largest block, ends the conversation through Desconectar.
#include "platform/datahora.h"
#include "recorders/microlife3ac1pcprotocolo.h"
#include "recorders/microlife3ac1pctransporte.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QTimer;
class TVltTimer;

class TMICROLIFE3AC1PC : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Version READ PegaVersao WRITE AlteraVersao)
public:
    // The link's waits; tests may shorten them.
    struct TTempos {
        int conexaoMs = 300;       // connect poll
        int presencaMs = 500;      // presence watch
        int leituraMs = 100;       // read tick before the read thread starts
        int aposAusenciaMs = 3000; // before opening a recorder plugged in late
        int aposRelatorioMs = 50;  // after each report written
        int aposGravaIdMs = 200;   // after the identifier write
        int respostaMs = 5000;     // an awaited reply's silence
    };
    enum TEstadoResposta { RespostaOcioso = 0, RespostaNaoEnviada = 2, RespostaRecebendo = 4 };

    // Without a transport it uses hidapi.
    explicit TMICROLIFE3AC1PC(QObject* dono = nullptr, std::unique_ptr<TTransporteMicrolife> transporte = nullptr);
    ~TMICROLIFE3AC1PC() override;

    QString PegaVersao() const { return m_versao; }
    // Whatever is written, the version stays "5.0.1.1".
    void AlteraVersao(const QString&) {}
    void AjustaTempos(const TTempos& tempos);
    const TTempos& PegaTempos() const { return m_tempos; }

    // -------------------------------------------------------------- link
    // Starts the connect poll; DriverMonitorNaoInstalado when the HID
    // support is missing.
    void Conectar();
    // Reading off, message state cleared, StatusComunicacao(5).
    void Desconectar();
    // Polls and watch stopped, reading off, StatusComunicacao(-3).
    void CancelarConexao();
    bool PegaMonitorConectado();
    // Opens the recorder and sets its serial line (feature report).
    bool OpenDeviceHandle();
    // A command (comprimento 0: dados[0] is its character) or the first
    // 'comprimento' bytes of a message as chunk reports, each followed by
    // the pause; 'depois' gets the count of the last report written (0 when
    // none, -1 on an error). A count sets the reply state to receiving.
    void WriteUSB(const QByteArray& dados, int comprimento, std::function<void(int)> depois = {});
    // One command by its code, up to five attempts; none written (or an
    // error): reply state 2 and Desconectar. An absent recorder gets
    // nothing and MonitorDesconectadoRepentinamente. 'depois' runs once the
    // command went out.
    void Enviar_Mensagem_Monitor(int codigo, std::function<void()> depois = {});

    // ---------------------------------------------------------- messages
    void Inicializa();
    // One payload (1 to 7 bytes) from the read thread.
    void ProcessaMensagemRecebida(const QByteArray& carga);

    // -------------------------------------------------------- operations
    // Raises std::out_of_range, before anything is written, for an id that
    // does not fit four base-62 digits.
    void IniciarNovoExame(int idPaciente, int idExame, int parametro);
    void InicializarMonitor();
    void ResetMonitorMRPA(int parametro);
    void LerNroSerieMonitor();
    void LerIdentificacaoPacienteExame();
    void LerMedidasExame();
    // True when the block read back holds the ids just written.
    bool VerificaStatusResetMonitor(bool dispara);
    void LerParametrosMonitor();
    void PegaVersaoFirmware();
    void PegaSerialNumber();

    // ------------------------------------------------------------- state
    int PegaEstadoResposta() const { return m_estadoResposta; }
    QByteArray PegaResposta() const { return m_resposta; }
    QByteArray PegaUltimaMensagem() const { return m_ultimaMensagem; }
    int PegaUltimoComando() const { return m_ultimoComando; }
    bool PegaDadosLidos() const { return m_dadosLidos; }
    bool PegaLendo() const { return m_lendo.load(); }
    bool PegaAguardaResposta() const { return m_aguardaResposta; }
    microlife::TIdentificacao PegaIdentificacao() const { return {m_idPaciente, m_idExame, m_terceiroId}; }
    int PegaParametro() const { return m_parametro; }
    const microlife::TBloco& PegaBloco() const { return m_bloco; }

signals:
    void MonitorID(int iIDPaciente, int iIDExame);
    void NovaMedida(int _iNumeroMedida, TDateTime _dtDataHora, int _iPulse, int _iPad, int _iPas, int _iMap, int _iPp,
                    bool _bMam, bool _bArritmia, int _iTotalMedidas);
    void MensagemRecebida(const QString& Value);
    void NumeroSerieValido(bool Value);
    void StatusResetMonitor(bool Value);
    void MedidasForaDaLeitura();
    void MonitorEstaSendoUsado();
    void MonitorNaoPossuiMedidas();
    void MonitorConectadoUSB(bool Value);
    void DriverMonitorNaoInstalado();
    void MonitorDesconectadoRepentinamente();
    void StatusComunicacao(int erro);
    void Firmware(const QString& Value);
    void SerialNumber(const QString& Value);

private:
    void pTimerConexaoTimer();
    void pTimerVerStatusConexaoTimer();
    void pTimerThreadTick();
    void pTimerRespostaTimer();
    void AbreDispositivo();
    void ReadUSB();
    void EscreveRelatorios(const QList<QByteArray>& relatorios, int indice, std::function<void(int)> depois);
    void EnviaAgora(int codigo, std::function<void()> depois);
    void Tentativa(char comando, int tentativa, std::function<void()> depois);
    void LeituraDesligada();

    void TrataFim();
    void TrataBloco();
    void TrataGravaId(bool ack);
    void TrataFirmware();
    void TrataParametros();
    void TrataInicializacao(bool ack);
    void TrataNumeroSerie();

    // The block is fetched first; the serial-number step, then the steps
    // asked for, follow it.
    void PedeBloco(bool identificacao, bool medidas);
    // The ids of the last block become the component's.
    microlife::TIdentificacao TomaIdentificacao();

    void ArmaPrazo();
    void ParaPrazo();

    // Continuations: run now when idle, else after the wait in progress.
    void Executa(std::function<void()> acao);
    void Espera(int ms, std::function<void()> depois);
    void Prossegue();
    // The conversation ended: pending continuations are dropped.
    void Abandona();

    TTempos m_tempos;
    std::unique_ptr<TTransporteMicrolife> m_transporte;
    QTimer* m_conexao;
    TVltTimer* m_presenca;
    TVltTimer* m_tickLeitura;
    TVltTimer* m_prazo;
    QTimer* m_espera;
    std::function<void()> m_depoisEspera;
    std::deque<std::function<void()>> m_fila;
    bool m_ocupado = false;
    bool m_prosseguindo = false;

    std::thread m_leitor;
    std::atomic<bool> m_lendo{true};
    bool m_ausenciaVista = false;
    int m_estadoResposta = RespostaOcioso;
    bool m_aguardaResposta = false;

    // Message state.
    QString m_versao;
    QByteArray m_resposta;
    QByteArray m_ultimaMensagem;
    int m_ultimoComando = 0;
    bool m_dadosLidos = false;
    bool m_gravaIdArmada = false;
    bool m_inicializacaoArmada = false;
    bool m_passoNumeroSerie = false;
    bool m_passoIdentificacao = false;
    bool m_passoMedidas = false;
    bool m_passoVerificaReset = false;
    int m_idPaciente = 0;
    int m_idExame = 0;
    int m_terceiroId = microlife::kTerceiroIdPadrao;
    int m_parametro = 0;
    int m_reenviosGravaId = 0;
    std::optional<microlife::TIdentificacao> m_idGravada;
    microlife::TBloco m_bloco;
};
