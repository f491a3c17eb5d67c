#pragma once
// A RIVO-04/05 recorder on the master end of a pseudo-terminal, on a thread
// of its own. The program opens the slave end (Porta()) as its serial port.
// The fake keeps pages 0 to 247 and answers every frame byte-exact, paced at
// 9600 baud: a chunk of its answer is written when its last byte would have
// arrived on the line, never before the request itself went over the wire.
// At every frame it checks from the master that the port is set to 9600 8N1.
#include "imagemgravador.h"
#include "pseudoterminal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <thread>

class TConfiguracao;

class TGravadorFalso {
public:
    // How the recorder misbehaves.
    struct TComportamento {
        bool silencio = false;         // answers nothing at all
        int responderQuadros = -1;     // answers only the first N frames (-1: all)
        bool byteEstranho = false;     // a non-zero byte before "OK"
        bool divideRespostas = false;  // every answer in two chunks (10 + 7, "O" + "K", "W" + "A")
        int somaErradaPagina = -1;     // page whose read reply has its sum off by one
        bool somasErradas = false;     // every read reply with its sum off by one
        int wbComando = -1;            // write code (7, 8, 9, 17) answered "WB"...
        int wbPagina = -1;             // ...for this page (code 17)...
        int wbVezes = 0;               // ...this many times, then "WA"
        QByteArray lixoFinal;          // appended to every read reply, in the same chunk
        bool serie16 = false;          // serial-number reply of 16 bytes
    };

    TGravadorFalso();
    ~TGravadorFalso();
    TGravadorFalso(const TGravadorFalso&) = delete;
    TGravadorFalso& operator=(const TGravadorFalso&) = delete;

    // The device name the program opens.
    QString Porta() const { return m_pty.Porta(); }

    void AjustaComportamento(const TComportamento& c);
    void CarregaImagem(const TImagemGravador& imagem);
    void AjustaPagina(int pagina, const abpm04::TPagina& dados);
    abpm04::TPagina Pagina(int pagina) const;
    void AjustaIdentificacao(int idPaciente, int idExame, int ano);
    // The settings with this recorder, a RIVO-04/05 on Porta(), the only
    // ambulatory recorder enabled (and no diary printed after programming).
    void HabilitaSozinho(TConfiguracao& configuracao) const;

    // Every frame received, in order.
    QList<QByteArray> Quadros() const;
    // Frames of one first byte pattern ("WR" pages, "RD" reads...).
    int ContaQuadros(const QByteArray& inicio) const;
    // The clock bytes of the last clock write.
    QByteArray Relogio() const;
    // Termios found wrong at some frame (empty when 9600 8N1 always held).
    QStringList ErrosTermios() const;
    // Time from the first wake-up to the last answer byte, in seconds.
    double Duracao() const;

private:
    void Laco();
    void TrataQuadro(const QByteArray& quadro, double inicioSegundos);
    void Envia(const QList<QByteArray>& partes, int bytesPedido, double inicioSegundos);
    QByteArray RespostaLeitura(const QByteArray& prefixo, const QByteArray& dados, int pagina);
    void VerificaTermios();

    TPseudoTerminal m_pty;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    TComportamento m_comp;
    TImagemGravador m_imagem;
    QList<QByteArray> m_quadros;
    QByteArray m_relogio;
    QStringList m_errosTermios;
    int m_wbDados = 0;
    double m_primeiroDespertar = -1;
    double m_ultimaResposta = 0;
};
