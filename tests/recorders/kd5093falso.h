#pragma once
// A KD5093 recorder on the master end of a pseudo-terminal, on a thread of
// its own. It sleeps until the wake byte 0x51, then answers the
// identification (50 bytes with their 16-bit sum), the firmware request
// once the 0x13 that follows it arrived (29 bytes), takes the 256-byte
// programming block, and answers the read with the 32 KB data block and
// its wave blocks. Answers are paced at 57600 baud, 11 bits a character,
// counted from the request's first byte. It checks from the master that
// the line is at 9600 8N2 when the wake byte arrives and at 57600 8N2 at
// every command after it.
#include "kd5093imagem.h"
#include "pseudoterminal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <thread>

class TKD5093Falso {
public:
    struct TComportamento {
        bool silencio = false;         // answers nothing at all
        bool somaErrada = false;       // identification with its sum off by one
        int tamanhoFirmware = 29;      // bytes of the firmware reply (0: none)
        bool firmwareDiferente = false; // 29 bytes, but not the expected ones
        int bytesDados = -1;           // sends only this many bytes of the read (-1: all)
    };

    TKD5093Falso();
    ~TKD5093Falso();
    TKD5093Falso(const TKD5093Falso&) = delete;
    TKD5093Falso& operator=(const TKD5093Falso&) = delete;

    QString Porta() const { return m_pty.Porta(); }
    void AjustaComportamento(const TComportamento& c);
    void CarregaImagem(const TImagemKD5093& imagem);

    // The identification reply it gives (with its sum).
    static QByteArray Identificacao();
    // What the program sent, one entry per command: the wake byte, each
    // "ZAVO." command, the 0x13, the programming block.
    QList<QByteArray> Comandos() const;
    // The last programming block received.
    QByteArray Programacao() const;
    // Termios found wrong (empty when the line was always as expected).
    QStringList ErrosTermios() const;
    // Bytes of the read sent so far.
    qint64 BytesEnviados() const;
    // From the wake byte to the last byte of the last answer, in seconds.
    double Duracao() const;

private:
    void Laco();
    // Handles the complete commands at the start of 'pendente'; false when
    // more bytes are needed.
    bool TrataPendente(QByteArray& pendente, double inicio);
    void VerificaTermios(bool rapido);
    void Envia(const QByteArray& resposta, int bytesPedido, double inicio);

    TPseudoTerminal m_pty;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    TComportamento m_comp;
    TImagemKD5093 m_imagem;
    QList<QByteArray> m_comandos;
    QByteArray m_programacao;
    QStringList m_errosTermios;
    qint64 m_enviados = 0;
    double m_despertar = -1;
    double m_ultimaResposta = 0;

    // Owned by the fake's thread.
    bool m_acordado = false;
    bool m_esperaConfirmacao = false;
    bool m_esperaBloco = false;
};
