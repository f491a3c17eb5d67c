#pragma once
// TABPM04: programs and reads the RIVO-04/05 and ZozaDO-05 ambulatory
// recorders over a serial port (9600 8N1). Its user calls one method at a
// time and continues from the events; every event may start the next step.
//
// The link never blocks: its fixed waits (300 ms after opening, 500 ms after
// a wake-up) and those of its user (Aguarda) are timer continuations run in
// the order they were asked for. Bytes that arrive during a wait are handled
// after it. A reply that never checks ends like silence: every received
// chunk restarts the reply time-out, only an accepted reply stops it, and
// when it fires OEV0_MonitorNaoResponde(false) is raised.
#include "platform/datahora.h"
#include "recorders/abpm04memoria.h"
#include "recorders/abpm04protocolo.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <deque>
#include <functional>
#include <span>

class QSerialPort;
class QTimer;
class TVltTimer;

class TABPM04 : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Version READ PegaVersao WRITE AlteraVersao)
public:
    // The link's fixed waits. Tests of failures may shorten them.
    struct TTempos {
        int respostaMs = 2500;   // reply time-out
        int despertarMs = 500;   // after the wake-up is written
        int aberturaMs = 300;    // after the port opens
    };

    explicit TABPM04(QObject* dono = nullptr);
    ~TABPM04() override;

    QString PegaVersao() const { return QStringLiteral("3.0.1.2"); }
    // Whatever is written, the version stays "3.0.1.2".
    void AlteraVersao(const QString&) {}

    void AjustaTempos(const TTempos& tempos);
    const TTempos& PegaTempos() const { return m_tempos; }

    // ---------------------------------------------------------------- link
    // Opens the port (state 1007) and, after 300 ms, sends the wake-up with
    // no command pending. False (state 1008) when the port cannot be opened.
    bool AbrirConexao(int = 0);
    void Desconectar();
    // The port's device name ("/dev/ttyUSB0"); closes an open port first.
    void AlteraPorta(const QString& porta);
    QString PegaPorta() const { return m_nomePorta; }
    int PegaMaquinaStatus() const { return m_estado; }
    // Takes only 1001 to 1006.
    void AjustaMaquinaEstados(int estado);
    // Builds and writes the frame of the code; always true.
    bool EnviaMensagem(int codigo);
    // The receiver: one chunk of at most 20 bytes as the port gave it.
    void ProcessaMensagemRecebida(const uint8_t* bytes, int quantidade);
    // Runs 'depois' after 'ms' milliseconds, in turn with the link's own
    // waits; bytes received meanwhile are handled after it.
    void Aguarda(int ms, std::function<void()> depois);

    // ----------------------------------------------------------- sequences
    bool LerNumeroSerie();
    bool LerIdentificacaoPacienteExame();
    bool LerHistoricoMedidasMonitor();
    bool LerMedidasAutomaticas();
    bool AtualizarDataHoraMonitor();
    bool LerDadosSistemaMonitor();
    // Writes the identification block; raises std::out_of_range for an id
    // that does not fit six hexadecimal digits.
    void IniciarNovoExame(int paciente, int exame, TDateTime inicio);
    // PressaoMaxima in mmHg; byte 7 is written as PressaoMaxima - 50.
    bool AtualizarHistoricoMonitor(bool MostraMedidas, int PressaoMaxima, int TipoManguito);
    bool GravarMedidas();

    // ------------------------------------------------------------- memory
    // Schedule pages from the first n entries; raises std::invalid_argument
    // for n outside 0..612.
    void GeraMedidasMonitor(std::span<const TMedidaAgendada> lista, int n);
    // Decodes the pages read: LEV4_NovaMedida per entry, IncrementaProgresso
    // per page, LEV5_TerminouTratarMedidas at the end. Answers the number of
    // entries raised.
    int ReceberMedidasAgora();

    // The schedule the exam controller fills.
    std::array<TMedidaAgendada, abpm04::kMaximoAgenda> ListaMedidas{};

    QString PegaNumeroSerie() const { return m_numeroSerie; }
    QString PegaIdPaciente() const { return m_idPaciente; }
    QString PegaIdExame() const { return m_idExame; }
    QString PegaAno() const { return m_ano; }
    int PegaPrimeiraPagina() const { return m_primeiraPagina; }
    int PegaPaginasDecodificar() const { return m_paginasDecodificar; }
    const std::array<int, 16>& PegaDadosSistema() const { return m_dadosSistema; }
    const abpm04::TPagina& PegaConfiguracao() const { return m_configuracao; }
    // Page slot i (the pages read or generated), i from 0.
    const abpm04::TPagina& PegaPagina(int i) const { return m_paginas[size_t(i)]; }
    QByteArray PegaUltimoQuadro() const { return m_ultimoQuadro; }
    int PegaUltimoComando() const { return m_ultimoComando; }
    // Entries the last decoding skipped for a date-time that does not exist.
    int PegaRegistrosDataInvalida() const { return m_registrosDataInvalida; }

signals:
    void OEV0_MonitorNaoResponde(bool Value);
    void OEV2_NumeroSerieMonitor(const QString& Serial, bool InicioComunicacao);
    void LEV1_IdentidadeExame(const QString& Paciente, const QString& Exame);
    void LEV2_ProntoPraLerMedidas(bool Value, int iNroMedidas, int iNroDeBlocosMedidas);
    void LEV3_TemMedidasPronta(bool Value);
    void LEV4_NovaMedida(int QtdMedidas, TDateTime DataHora, int Pas, int Pad, int Pulse, int Pp, int Pam,
                         const QString& Nota, const QString& Tipo);
    void LEV5_TerminouTratarMedidas();
    void EV1_DataAtualizada(bool Value);
    void EV2_EscreveuPacienteExame(bool Value);
    void EV3_HistoricoAtualizado(bool Value);
    void EV4_MedidaIncluida(bool Value);
    void IncrementaProgresso();

private:
    void pComunicadorRxChar();
    void pTimeOutTimer();
    QByteArray MontaQuadro(int codigo);
    void DespertaECom(int comando);
    void TrataResposta();
    void TrataRespostaLeitura();
    void TrataRespostaEscrita();
    void ReiniciaTimeOut();
    void ParaTimeOut();
    // The continuation machinery: runs now when idle, else in turn.
    void Executa(std::function<void()> acao);
    void Espera(int ms, std::function<void()> depois);
    void Prossegue();
    bool LeUmBloco();

    TTempos m_tempos;
    QSerialPort* m_porta;
    TVltTimer* m_timeOut;
    QTimer* m_espera;
    std::function<void()> m_depoisEspera;
    std::deque<std::function<void()>> m_fila;
    bool m_ocupado = false;
    bool m_prosseguindo = false;
    QString m_nomePorta;

    // Link state.
    QByteArray m_ultimoQuadro;
    int m_ultimoComando = abpm04::ComandoNenhum;
    int m_comandoPendente = abpm04::ComandoNenhum;
    bool m_acordado = false;
    QByteArray m_respostaDespertar;
    QByteArray m_respostaEsperada = "OK";
    std::array<uint8_t, 20> m_resposta{};
    int m_tamanhoResposta = 0;
    bool m_reiniciaResposta = false;
    bool m_byteRecebido = false;
    bool m_inicioConexao = false;
    int m_estado = abpm04::EstadoInicial;
    int m_wbSeguidos = 0;
    int m_reinicios = 0;

    // Sequence state.
    QString m_idPaciente, m_idExame, m_ano, m_numeroSerie;
    int m_primeiraPagina = 0;
    int m_paginasDecodificar = 0;
    int m_paginaLeitura = 0;
    int m_ultimaPaginaLeitura = abpm04::kUltimaPaginaLida;
    int m_slotLeitura = 0;
    int m_paginasGravar = abpm04::kPaginasAgenda;
    int m_paginaGravacao = abpm04::kPrimeiraPaginaMedidas;
    int m_slotGravacao = 0;
    int m_paginasAgenda = 3;
    std::array<int, 16> m_dadosSistema{};
    abpm04::TPagina m_configuracao{};
    abpm04::TPagina m_identificacao{};
    std::array<abpm04::TPagina, abpm04::kSlotsPaginas> m_paginas{};
    int m_registrosDataInvalida = 0;
};
