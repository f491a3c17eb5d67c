#pragma once
// A scripted home recorder behind the USB transport (no HID device can be
// made here): it decodes the command and chunk reports written to it,
// records the feature report, keeps an identification and data block, and
// answers ACK + text in F1..F7 input reports, as Linux reads them (no
// report-id byte). It can be unplugged, kept silent, answer NAK or garbage,
// refuse to be opened or to store the ids, and pace its answers at a baud
// rate. Thread-safe: the component reads on its own thread.
#include "recorders/microlife3ac1pcprotocolo.h"
#include "recorders/microlife3ac1pctransporte.h"

#include <QByteArray>
#include <QList>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class TMicrolifeFalso : public std::enable_shared_from_this<TMicrolifeFalso> {
public:
    struct TComportamento {
        bool silencio = false;        // answers nothing
        bool nak = false;             // answers every command with NAK
        bool nakInicializacao = false; // NAK to the initialisation only
        bool lixo = false;            // answers '"' with endless text that is no block
        bool naoGuardaId = false;     // acknowledges the id write but keeps the old ids
        bool confirmaMensagens = false; // acknowledges the id write and the initialisation once written, too
        bool escritasVazias = false;  // every write writes nothing
        int baud = 0;                 // 0: answers at once
    };

    // One reading as the recorder stores it.
    struct TEntrada {
        int ano = 24, mes = 3, dia = 15, hora = 10, minuto = 0;
        char bandeira = '0';
        int fc = 70, pad = 80, pas = 120;
        bool curta = false; // 31 characters, the rate from offset 16
    };

    static std::shared_ptr<TMicrolifeFalso> Cria() { return std::shared_ptr<TMicrolifeFalso>(new TMicrolifeFalso); }
    // A transport on this recorder, for one component.
    std::unique_ptr<TTransporteMicrolife> Transporte();

    // ----------------------------------------------------------- blocks
    static QByteArray Entrada(const TEntrada& e);
    // n full readings from 15/03/2024 10:00, one every 30 minutes.
    static QList<TEntrada> Entradas(int n);
    // Header (ids of the block), the entries and the checksum.
    static QByteArray MontaBloco(int idPaciente, int idExame, const QList<TEntrada>& entradas);
    // A block file of tests/data/recorders/microlife3ac1pc (hex text).
    static QByteArray LeBloco(const QString& nome);

    void AjustaBloco(const QByteArray& bloco);
    QByteArray Bloco() const;
    void AjustaComportamento(const TComportamento& c);

    // -------------------------------------------------------------- link
    void AjustaDisponivel(bool v);
    void AjustaAbrivel(bool v);
    void Desconecta();
    void Conecta();
    bool Aberto() const;

    // -------------------------------------------------------- what came
    QList<QByteArray> Features() const;
    QList<QByteArray> Relatorios() const;
    // Command characters in the order written.
    QByteArray Comandos() const;
    // Messages completed after '#' (65 bytes) and '\'' (89 bytes).
    QList<QByteArray> Mensagens() const;
    // Every write asked of the transport, written or not.
    int Escritas() const;
    // Answer bytes queued so far (ACK included), for the pacing sums.
    qint64 BytesRespondidos() const;

private:
    friend class TTransporteMicrolifeFalso;
    TMicrolifeFalso() = default;

    using TRelogio = std::chrono::steady_clock;
    struct TRelatorioEntrada {
        TRelogio::time_point quando;
        QByteArray bytes;
    };

    bool Presente();
    bool Abre();
    bool EnviaFeature(const QByteArray& r);
    int Escreve(const QByteArray& r);
    QByteArray Le(int prazoMs, bool& erro);
    void Fecha();

    // Under the lock.
    void Comando(char c);
    void MensagemCompleta(const QByteArray& m);
    void Responde(const QByteArray& bytes);
    void Relatorio(const QByteArray& bytes);

    mutable std::mutex m_trava;
    std::condition_variable m_chegou;
    TComportamento m_comportamento;
    bool m_disponivel = true;
    bool m_presente = true;
    bool m_abrivel = true;
    bool m_aberto = false;
    QByteArray m_bloco;
    QList<QByteArray> m_features;
    QList<QByteArray> m_relatorios;
    QByteArray m_comandos;
    QList<QByteArray> m_mensagens;
    QByteArray m_mensagemPendente;
    int m_esperaMensagem = 0;
    int m_escritas = 0;
    char m_comandoMensagem = 0;
    std::deque<TRelatorioEntrada> m_entrada;
    TRelogio::time_point m_ultimaEntrega{};
    qint64 m_bytesRespondidos = 0;
};
