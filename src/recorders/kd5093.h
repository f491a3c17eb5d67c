#pragma once
// TKD5093: wakes the KD5093 ambulatory recorder on its serial line, moves
// the line to 57600 baud, identifies it, checks its firmware, writes the
// programming block of a new exam and reads its 32 KB data block and, on
// request, its stored pressure waves.
//
// Everything runs on the owner's (main) thread and nothing blocks: the
// fixed waits are timer continuations, and a read of n bytes ends as the
// port's time-outs would end it: at n bytes, 100 ms after the last byte
// once one arrived, or n + 1000 ms after it started. Each read's
// completion is handled from the event loop and may start the next read,
// so reads never nest. Desconectar ends every wait at once, silently.
#include "recorders/kd5093memoria.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QTimer;
class TLinhaKD5093;

class TKD5093 : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Versao READ PegaVersao)
public:
    enum TEstado {
        EstadoFechado = 1010,
        EstadoOcioso = 1020,
        EstadoIdentificacao = 1030,
        EstadoFirmware = 1035,
        EstadoDados = 1040,
        EstadoOndas = 1050,
    };
    enum TErro {
        ErroComunicacao = 32,  // write failed, or a read ended with nothing
        ErroIdentificacao = 48,
        ErroFirmware = 64,
        ErroLeitura = 80,      // a block read gave other than 8192 bytes
        ErroExamePendente = 96, // no firmware reply: an exam not yet read
    };
    enum TComando {
        ComandoIdentificar = 32,
        ComandoFirmware = 48,
        ComandoProgramacao = 64,
        ComandoLerDados = 80,
        ComandoConfirmaFirmware = 128,
    };
    // The fixed waits. Tests of failures may shorten them.
    struct TTempos {
        int rtsLigadoMs = 500;
        int dtrDesligadoMs = 50;
        int dtrLigadoMs = 500;
        int rtsDesligadoMs = 50;
        int despertarMs = 50; // after the wake byte, before 57600 baud
        int pausaMs = 100;    // before the firmware confirmation and the block
    };
    // The port's time-outs. Tests on a busy machine may lengthen them.
    struct TPrazos {
        int intervaloLeituraMs = 100;  // between two bytes, once one came
        int constanteLeituraMs = 1000; // a whole read: this plus 1 ms a byte
        int constanteEscritaMs = 1000; // a whole write: this plus 1 ms a byte
    };
    static constexpr int kBaudInicial = 9600;
    static constexpr int kBaudRapido = 57600;
    static constexpr uint8_t kByteDespertar = 0x51; // 0x50 + 1: 57600 baud

    // Over the serial port of the device named by AlteraPorta.
    explicit TKD5093(QObject* dono = nullptr);
    // Over the given line (taken as a child).
    explicit TKD5093(TLinhaKD5093* linha, QObject* dono = nullptr);
    ~TKD5093() override;

    QString PegaVersao() const { return QStringLiteral("1.0.0.0"); }
    // The device name ("/dev/ttyUSB0"). Another name closes an open port
    // first, dropping what waits in it.
    void AlteraPorta(const QString& porta);
    QString PegaPortaCom() const { return m_porta; }
    void AjustaTempos(const TTempos& tempos) { m_tempos = tempos; }
    void AjustaPrazos(const TPrazos& prazos) { m_prazos = prazos; }
    const TPrazos& PegaPrazos() const { return m_prazos; }
    TLinhaKD5093* PegaLinha() const { return m_linha; }

    int PegaEstado() const { return m_estado; }
    int PegaErro() const { return m_erro; }
    bool PegaLerOndas() const { return m_lerOndas; }
    void AlteraLerOndas(bool ler) { m_lerOndas = ler; }
    int PegaContadorBlocos() const { return m_contadorBlocos; }
    // A read, a wait or a wake-up is under way.
    bool Ocupado() const;

    // From state 1010: opens the port at 9600 8N2 and starts the wake-up
    // (modem lines, the wake byte, 57600 baud, a one-byte read whatever it
    // gives). False when the port cannot be opened or its lines set; else
    // OnConectado tells how it ended (state 1020 on success).
    bool Conectar();
    void Desconectar();
    // Identification: sends 32 and reads the 50-byte reply; OnIdentificado
    // or OnErro follow. False when nothing was started.
    bool LerDados();
    // Programming, from state 1020: fills the block, checks the firmware
    // and writes the block; OnExameIniciado or OnErro follow.
    void IniciarExame(const KD5093_DADOS_EXAME* dados);
    // Reading, from state 1020: the data block and, when asked and the
    // recorder holds any, its wave blocks; OnExameLido or OnErro follow.
    void LerExame(bool lerOndas);
    // Stops the waits and further reads; nothing more is raised for them.
    void CancelarOperacao();

    // Writes a command's bytes (waiting until they left) and enters its
    // state; a failed write sets error 32 (raised, except for 128).
    bool EnviaMensagem(int codigo);
    // The completion of a read of 'bytes' bytes (erro: the line's error).
    void OnReadCompletion(int erro, int bytes);

    // What the recorder answered.
    QString PegaNroSerie() const;
    QString PegaVersaoFirmware() const;
    QString PegaTextoIDPaciente() const;
    QString PegaTextoIDExame() const;
    int PegaIDPaciente() const;
    int PegaIDExame() const;
    bool PegaMedida(KD5093_MEDIDA* medida, int i) const;
    bool PegaMedida(KD5093_BP_DATA& registro, int i) const;
    bool PegaOnda(KD5093_WAVE_DATA& onda, int i) const;
    int PegaQuantidadeMedidas() const;

    std::span<const uint8_t> PegaDados() const { return m_dados; }
    // The wave blocks read in the last reading.
    std::span<const uint8_t> PegaOndas() const;
    std::span<const uint8_t> PegaIdentificacao() const { return m_identificacao; }
    std::span<const uint8_t> PegaRespostaFirmware() const { return m_firmware; }
    std::span<const uint8_t, kd5093::kTamanhoProgramacao> PegaProgramacao() const;
    QByteArray PegaUltimoComando() const { return m_ultimoComando; }

signals:
    void OnErro(int erro);
    void OnProgresso(int percentual);
    void OnIdentificado();
    void OnExameLido();
    void OnExameIniciado();
    // The end of Conectar's wake-up.
    void OnConectado(bool sucesso);

private:
    struct TLeitura {
        uint8_t* destino = nullptr;
        int tamanho = 0;
        int recebidos = 0;
        bool ativa = false;
        bool despertar = false;
    };

    // Starts a read of n bytes into 'destino'; false (error 32 raised) when
    // the port is closed, false silently when cancel is set.
    bool LerMensagem(uint8_t* destino, int n, bool despertar = false);
    void BytesChegaram();
    void PrazoEsgotado(bool intervalo);
    void ConcluiLeitura();
    void ReadCompletionRoutine(const TLeitura& leitura);
    void PassoConexao(int passo);
    void FalhaConexao();
    void Espera(int ms, std::function<void()> depois);
    void Erro(int codigo);
    void IniciaOperacao(std::function<void()> aoTerminar);
    void FirmwareRespondido();
    std::span<uint8_t, kd5093::kTamanhoProgramacao> Programacao();

    TLinhaKD5093* m_linha;
    QTimer* m_espera;
    QTimer* m_prazoTotal;
    QTimer* m_prazoIntervalo;
    std::function<void()> m_depoisEspera;
    // The rest of the operation once its reads end (the original waiting
    // loop after the read).
    std::function<void()> m_aoTerminar;
    TTempos m_tempos;
    TPrazos m_prazos;
    QString m_porta;
    int m_estado = EstadoFechado;
    int m_erro = 0;
    bool m_cancelar = false;
    bool m_lerOndas = false;
    bool m_conectando = false;
    bool m_lendoLinha = false;
    int m_contadorBlocos = 0;
    int m_blocosOnda = 0;
    int m_blocosOndaLidos = 0;
    // Raised by Desconectar: a queued completion of an earlier generation
    // is dropped.
    quint64 m_geracao = 0;
    quint64 m_leiturasIniciadas = 0;
    TLeitura m_leitura;
    uint8_t m_byteDespertar = 0;
    QByteArray m_ultimoComando;
    std::array<uint8_t, kd5093::kTamanhoIdentificacao> m_identificacao{};
    std::array<uint8_t, kd5093::kTamanhoFirmware> m_firmware{};
    std::array<uint8_t, kd5093::kTamanhoDados> m_dados{};
    std::vector<uint8_t> m_ondas;
};
