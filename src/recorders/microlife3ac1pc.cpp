/*
 * Runs the conversation with the recorder as a chain of commands and replies. A command is written
 * report by report, and the character last sent decides how incoming payloads, gathered in
 * m_resposta, are interpreted. Handlers decode a complete reply, emit the result and may send the
 * next command, with the m_passo flags carrying an operation across those replies. Everything
 * except ReadUSB runs on the object's own thread. Pauses and queued actions share one timer and
 * one queue, so neither writes nor payload handling overtake a wait in progress.
 */
#include "recorders/microlife3ac1pc.h"

#include "platform/vlttimer.h"
#include "recorders/microlife3ac1pctransporte.h"

#include <QMetaMethod>
#include <QTimer>
#include <stdexcept>
#include <utility>

using namespace microlife;

namespace {
// Counts the first try as well: 5 means one send and at most four repeats.
constexpr int kTentativasEnvio = 5;
// An identifier write that wrote nothing sends '#' again, this many times.
constexpr int kReenviosGravaId = 2;
const QString kVersao = QStringLiteral("5.0.1.1");
} // namespace

// The transport exists before any timer can fire, since the timeout handlers use it without a
// check. The timers are children of this object, so Qt frees them.
TMICROLIFE3AC1PC::TMICROLIFE3AC1PC(QObject* dono, std::unique_ptr<TTransporteMicrolife> transporte)
    : QObject(dono),
      m_transporte(transporte ? std::move(transporte) : CriaTransporteMicrolife()),
      m_conexao(new QTimer(this)),
      m_presenca(new TVltTimer(this)),
      m_tickLeitura(new TVltTimer(this)),
      m_prazo(new TVltTimer(this)),
      m_espera(new QTimer(this))
{
    connect(m_conexao, &QTimer::timeout, this, &TMICROLIFE3AC1PC::pTimerConexaoTimer);
    connect(m_presenca, &TVltTimer::OnTimer, this, &TMICROLIFE3AC1PC::pTimerVerStatusConexaoTimer);
    connect(m_tickLeitura, &TVltTimer::OnTimer, this, &TMICROLIFE3AC1PC::pTimerThreadTick);
    connect(m_prazo, &TVltTimer::OnTimer, this, &TMICROLIFE3AC1PC::pTimerRespostaTimer);
    // One Espera is one timeout; a repeating timer would run the handler again with no wait
    // pending.
    m_espera->setSingleShot(true);
    // Qt's default coarse timers may be off by about 5 percent; the pauses between reports ask for
    // millisecond accuracy.
    m_espera->setTimerType(Qt::PreciseTimer);
    connect(m_espera, &QTimer::timeout, this, [this] {
        m_ocupado = false;
        // The callback moves to a local first because it may itself call Espera or Abandona, which
        // overwrite m_depoisEspera while it is still running.
        auto depois = std::exchange(m_depoisEspera, nullptr);
        if (depois)
            depois();
        // Queued work goes on only after the callback. If the callback began another wait, as
        // between two reports of one message, m_ocupado is true again and the queue stays put, so
        // nothing slips in between.
        Prossegue();
    });
    // Hands the default intervals to the timers, which have none until then.
    AjustaTempos(m_tempos);
    Inicializa();
}

// Shutdown order matters: m_lendo goes false first so the reader's loop can end, the join follows,
// and only then is the transport closed, because the reader uses it. Destroying a std::thread that
// is still joinable would terminate the program. Calls the reader had already posted are discarded
// by Qt along with this object.
TMICROLIFE3AC1PC::~TMICROLIFE3AC1PC()
{
    m_lendo = false;
    m_tickLeitura->AjustarFbHabilitado(false);
    m_conexao->stop();
    m_presenca->AjustarFbHabilitado(false);
    m_prazo->AjustarFbHabilitado(false);
    // The read thread ends within one read wait; the device closes after it.
    if (m_leitor.joinable())
        m_leitor.join();
    m_transporte->Fecha();
}

// Only the four periodic or deadline timers need their interval set here; the three pauses are
// read from m_tempos when each wait starts.
void TMICROLIFE3AC1PC::AjustaTempos(const TTempos& tempos)
{
    m_tempos = tempos;
    m_conexao->setInterval(m_tempos.conexaoMs);
    m_presenca->AjustarFiIntervalo(m_tempos.presencaMs);
    m_tickLeitura->AjustarFiIntervalo(m_tempos.leituraMs);
    m_prazo->AjustarFiIntervalo(m_tempos.respostaMs);
}

// ------------------------------------------------------------ continuations

void TMICROLIFE3AC1PC::Executa(std::function<void()> acao)
{
    // Checking the queue as well as m_ocupado keeps arrival order: with older actions still
    // queued, a new one must not run ahead of them.
    if (m_ocupado || !m_fila.empty())
        m_fila.push_back(std::move(acao));
    else
        acao();
}

void TMICROLIFE3AC1PC::Espera(int ms, std::function<void()> depois)
{
    if (m_ocupado) {
        // There is a single wait timer, so a second wait cannot overlap the first. It is queued
        // whole and its time starts counting only when its turn comes.
        m_fila.push_back([this, ms, depois = std::move(depois)]() mutable { Espera(ms, std::move(depois)); });
        return;
    }
    m_ocupado = true;
    m_depoisEspera = std::move(depois);
    m_espera->start(std::max(0, ms));
}

// Drains the queue until it is empty or an action starts a new wait, in which case the rest stays
// for the next timeout.
void TMICROLIFE3AC1PC::Prossegue()
{
    if (m_prosseguindo)
        return; // the outer loop takes what was queued
    m_prosseguindo = true;
    while (!m_ocupado && !m_fila.empty()) {
        // The action leaves the queue before it runs, since it may append to the queue or clear it
        // through Abandona.
        auto acao = std::move(m_fila.front());
        m_fila.pop_front();
        acao();
    }
    m_prosseguindo = false;
}

// Stopping the timer and dropping its callback go together with freeing m_ocupado; with the flag
// left set, each later action would be queued with no timeout coming to release it.
void TMICROLIFE3AC1PC::Abandona()
{
    m_espera->stop();
    m_depoisEspera = nullptr;
    m_fila.clear();
    m_ocupado = false;
}

// --------------------------------------------------------------------- link

void TMICROLIFE3AC1PC::Conectar()
{
    if (!m_transporte->Disponivel()) {
        emit DriverMonitorNaoInstalado();
        return;
    }
    // Each connection starts as if no absence was seen, so a recorder already plugged in at the
    // first poll is opened without the settling pause.
    m_ausenciaVista = false;
    m_conexao->start();
}

// Continuations are dropped before the state is cleared, so no leftover step acts on the emptied
// fields. The signal comes last, and its receivers find the state already reset.
void TMICROLIFE3AC1PC::Desconectar()
{
    LeituraDesligada();
    Abandona();
    Inicializa();
    emit StatusComunicacao(5);
}

void TMICROLIFE3AC1PC::CancelarConexao()
{
    m_presenca->AjustarFbHabilitado(false);
    m_conexao->stop();
    LeituraDesligada();
    Abandona();
    emit StatusComunicacao(-3);
}

// Turning m_lendo off has two effects: the read thread leaves its loop after its current read, and
// payloads already handed over are ignored by ProcessaMensagemRecebida.
void TMICROLIFE3AC1PC::LeituraDesligada()
{
    m_lendo = false;
    m_tickLeitura->AjustarFbHabilitado(false);
    ParaPrazo();
}

bool TMICROLIFE3AC1PC::PegaMonitorConectado() { return m_transporte->Presente(); }

// The feature report is sent only if the open succeeded; failure of either one counts as failure
// to open.
bool TMICROLIFE3AC1PC::OpenDeviceHandle() { return m_transporte->Abre() && m_transporte->EnviaFeature(RelatorioFeature()); }

void TMICROLIFE3AC1PC::pTimerConexaoTimer()
{
    if (!m_transporte->Presente()) {
        m_ausenciaVista = true;
        emit MonitorConectadoUSB(false);
        return; // the poll goes on
    }
    // The poll stops before the settling pause; otherwise it would fire about ten times during the
    // default 3000 ms and queue an opening each time.
    m_conexao->stop();
    // A recorder plugged in late is given time to settle.
    if (m_ausenciaVista)
        Espera(m_tempos.aposAusenciaMs, [this] { AbreDispositivo(); });
    else
        AbreDispositivo();
}

void TMICROLIFE3AC1PC::AbreDispositivo()
{
    if (OpenDeviceHandle()) {
        // Reading does not start here: the tick starts the read thread once, leituraMs later.
        m_tickLeitura->AjustarFbHabilitado(true);
        m_presenca->AjustarFbHabilitado(true);
        emit MonitorConectadoUSB(true);
        return;
    }
    // The open may have worked and only the feature report failed, so the device is closed before
    // another attempt.
    m_transporte->Fecha();
    // Makes the next successful poll wait aposAusenciaMs before opening again.
    m_ausenciaVista = true;
    emit MonitorConectadoUSB(false);
    if (!m_transporte->Presente()) {
        m_conexao->start(); // gone again: wait for it as before
        return;
    }
    // Present but not ours to open: say so instead of waiting forever.
    emit MonitorEstaSendoUsado();
}

void TMICROLIFE3AC1PC::pTimerVerStatusConexaoTimer()
{
    if (m_transporte->Presente())
        return;
    // Desconectar leaves this watch running, so it is stopped here; otherwise the same loss would
    // be reported again at each interval.
    m_presenca->AjustarFbHabilitado(false);
    Desconectar();
    emit MonitorDesconectadoRepentinamente();
}

void TMICROLIFE3AC1PC::pTimerThreadTick()
{
    // The tick is used as a one-shot, so it turns itself off before anything else.
    m_tickLeitura->AjustarFbHabilitado(false);
    // Assigning to a std::thread that is still joinable terminates the program, hence the check.
    if (!m_lendo || m_leitor.joinable())
        return;
    m_leitor = std::thread([this] { ReadUSB(); });
}

// Runs on the read thread. It touches only the atomic m_lendo and the transport; the rest of the
// state belongs to the object's thread, which receives its own copy of the payload through a
// queued call. Queued calls keep their order, and Executa then holds them back while a write or
// pause is in progress.
void TMICROLIFE3AC1PC::ReadUSB()
{
    while (m_lendo.load()) {
        bool erro = false;
        const QByteArray relatorio = m_transporte->Le(100, erro);
        if (erro)
            return; // the device is gone: the presence watch ends the conversation
        const QByteArray carga = CargaRelatorio(relatorio);
        if (carga.isEmpty())
            continue;
        QMetaObject::invokeMethod(
            this, [this, carga] { Executa([this, carga] { ProcessaMensagemRecebida(carga); }); },
            Qt::QueuedConnection);
    }
}

// A zero length selects the command form, where only the first byte counts and empty data sends a
// zero character. Any other length cuts the message to that many bytes before it is split into
// reports.
void TMICROLIFE3AC1PC::WriteUSB(const QByteArray& dados, int comprimento, std::function<void(int)> depois)
{
    const QList<QByteArray> relatorios = comprimento == 0
                                             ? QList<QByteArray>{RelatorioComando(dados.isEmpty() ? '\0' : dados[0])}
                                             : RelatoriosMensagem(dados.left(comprimento));
    EscreveRelatorios(relatorios, 0, std::move(depois));
}

// Writes one report, waits, then calls itself for the next index. With the default 50 ms, a
// message of three reports reaches 'depois' after 150 ms. A write error ends the sequence at once,
// without a pause.
void TMICROLIFE3AC1PC::EscreveRelatorios(const QList<QByteArray>& relatorios, int indice,
                                         std::function<void(int)> depois)
{
    if (indice >= relatorios.size()) {
        if (depois)
            depois(0);
        return;
    }
    const int escritos = m_transporte->Escreve(relatorios[indice]);
    if (escritos < 0) {
        if (depois)
            depois(-1);
        return;
    }
    Espera(m_tempos.aposRelatorioMs, [this, relatorios, indice, escritos, depois = std::move(depois)]() mutable {
        if (indice + 1 < relatorios.size()) {
            EscreveRelatorios(relatorios, indice + 1, std::move(depois));
            return;
        }
        // The state changes only after the last pause. Payloads that arrived meanwhile were
        // queued, so they are handled with the state already set to receiving and are not lost
        // from m_resposta.
        if (escritos > 0)
            m_estadoResposta = RespostaRecebendo;
        if (depois)
            depois(escritos);
    });
}

void TMICROLIFE3AC1PC::Enviar_Mensagem_Monitor(int codigo, std::function<void()> depois)
{
    // Never in the middle of another write.
    Executa([this, codigo, depois = std::move(depois)]() mutable { EnviaAgora(codigo, std::move(depois)); });
}

void TMICROLIFE3AC1PC::EnviaAgora(int codigo, std::function<void()> depois)
{
    const char comando = CaracterComando(codigo);
    // A code with no character is ignored, and 'depois' is not called.
    if (!comando)
        return;
    // Set before the write because the reply is dispatched by this character.
    m_ultimoComando = comando;
    // Arms exactly one data write for this command; the handler clears the flag when it takes the
    // acknowledgement.
    if (comando == '#')
        m_gravaIdArmada = true;
    if (comando == '\'')
        m_inicializacaoArmada = true;
    if (!m_transporte->Presente()) {
        emit MonitorDesconectadoRepentinamente();
        return;
    }
    Tentativa(comando, 1, std::move(depois));
}

// Calls itself again while nothing was written: attempts 1 to 4 lead to another, the fifth gives
// up. An error, reported as -1, gives up at once. Each empty attempt still goes through the pause
// after a report.
void TMICROLIFE3AC1PC::Tentativa(char comando, int tentativa, std::function<void()> depois)
{
    WriteUSB(QByteArray(1, comando), 0, [this, comando, tentativa, depois = std::move(depois)](int escritos) mutable {
        if (escritos > 0) {
            // The end of the conversation awaits nothing.
            if (comando != '!')
                ArmaPrazo();
            // Called when the command has gone out, not when its reply arrives.
            if (depois)
                depois();
        } else if (escritos == 0 && tentativa < kTentativasEnvio) {
            Tentativa(comando, tentativa + 1, std::move(depois));
        } else {
            m_estadoResposta = RespostaNaoEnviada;
            Desconectar();
        }
    });
}

void TMICROLIFE3AC1PC::ArmaPrazo()
{
    m_aguardaResposta = true;
    // Off and then on, so the count starts anew with each payload and the deadline measures
    // silence, not the length of the whole reply.
    m_prazo->AjustarFbHabilitado(false);
    m_prazo->AjustarFbHabilitado(true);
}

void TMICROLIFE3AC1PC::ParaPrazo()
{
    m_aguardaResposta = false;
    m_prazo->AjustarFbHabilitado(false);
}

void TMICROLIFE3AC1PC::pTimerRespostaTimer()
{
    // ParaPrazo clears the flag, so its value is taken first.
    const bool aguardava = m_aguardaResposta;
    ParaPrazo();
    if (aguardava && m_lendo)
        Desconectar();
}

// ----------------------------------------------------------------- messages

void TMICROLIFE3AC1PC::Inicializa()
{
    m_resposta.clear();
    m_ultimaMensagem.clear();
    m_versao = kVersao;
    m_dadosLidos = false;
    m_gravaIdArmada = false;
    m_inicializacaoArmada = false;
    m_passoNumeroSerie = false;
    m_passoMedidas = false;
    m_passoIdentificacao = false;
    m_idPaciente = 0;
    m_idExame = 0;
    m_parametro = 0;
    m_bloco.quantidade = 0;
    m_ultimoComando = 0;
    m_estadoResposta = RespostaOcioso;
    m_terceiroId = kTerceiroIdPadrao;
}

void TMICROLIFE3AC1PC::ProcessaMensagemRecebida(const QByteArray& carga)
{
    if (!m_lendo || carga.isEmpty())
        return; // left in the queue when reading stopped
    // Outside the receiving state a payload is not added to the reply, though it still reaches the
    // handler below.
    if (m_estadoResposta == RespostaRecebendo)
        AcrescentaCarga(m_resposta, carga);
    // The acknowledgement is looked for in the first byte of this payload, not of the accumulated
    // reply.
    const bool ack = carga[0] == kACK;
    if (m_aguardaResposta)
        ArmaPrazo();
    emit MensagemRecebida(QStringLiteral("DBG::") + QString::fromLatin1(m_resposta));
    // No reply is longer than the largest block: the rest is noise.
    if (m_resposta.size() > kMaiorResposta) {
        Desconectar();
        return;
    }
    switch (m_ultimoComando) {
    case '!': TrataFim(); break;
    case '"': TrataBloco(); break;
    case '#': TrataGravaId(ack); break;
    case '$': TrataFirmware(); break;
    case '&': TrataParametros(); break;
    case '\'': TrataInicializacao(ack); break;
    case '>': TrataNumeroSerie(); break;
    default: break;
    }
}

void TMICROLIFE3AC1PC::TrataFim()
{
    LeituraDesligada();
    m_resposta.clear();
}

// Called for each payload; an incomplete block just waits for more. Once the block is settled, it
// moves to m_ultimaMensagem and m_dadosLidos goes true, so the step called next uses it instead of
// requesting it again.
void TMICROLIFE3AC1PC::TrataBloco()
{
    if (TentaBloco(m_resposta, m_bloco) == TEstadoBloco::Incompleto)
        return;
    ParaPrazo();
    m_ultimaMensagem = m_resposta;
    m_dadosLidos = true;
    m_resposta.clear();
    emit MensagemRecebida(QString::fromLatin1(m_ultimaMensagem));
    if (m_passoNumeroSerie)
        LerNroSerieMonitor();
    else if (m_passoVerificaReset)
        VerificaStatusResetMonitor(true);
}

// Second half of the identifier write: after the recorder acknowledges '#', the ids are sent, and
// the block is then read back to compare them.
void TMICROLIFE3AC1PC::TrataGravaId(bool ack)
{
    m_dadosLidos = false;
    if (!ack || !m_gravaIdArmada)
        return;
    // One write per '#' sent: an acknowledgement of the write itself must
    // not start another.
    m_gravaIdArmada = false;
    ParaPrazo();
    // Kept apart from the current ids, because reading the block back replaces those with what the
    // recorder holds.
    m_idGravada = TIdentificacao{m_idPaciente, m_idExame, m_terceiroId};
    m_resposta = MensagemGravaId(m_parametro, *m_idGravada);
    WriteUSB(m_resposta, kTamanhoGravaId, [this](int escritos) {
        if (escritos > 0) {
            Espera(m_tempos.aposGravaIdMs, [this] {
                if (!m_transporte->Presente()) {
                    emit MonitorDesconectadoRepentinamente();
                    return;
                }
                // Leaves the check as the sole step, so TrataBloco goes to
                // VerificaStatusResetMonitor and not into the reading chain.
                m_passoVerificaReset = true;
                m_passoNumeroSerie = false;
                m_passoMedidas = false;
                m_passoIdentificacao = false;
                m_dadosLidos = false;
                m_ultimaMensagem.clear();
                m_resposta.clear();
                Enviar_Mensagem_Monitor(ComandoBloco); // read the ids back
            });
        } else if (escritos == 0 && m_reenviosGravaId++ < kReenviosGravaId) {
            Enviar_Mensagem_Monitor(ComandoGravaId);
        } else {
            m_estadoResposta = RespostaNaoEnviada;
            Desconectar();
        }
    });
}

void TMICROLIFE3AC1PC::TrataFirmware()
{
    m_dadosLidos = false;
    if (m_resposta.size() <= 20 || !Checa_Checksum_Mensagem(m_resposta))
        return;
    ParaPrazo();
    const QByteArray versao = m_resposta.mid(23, 5);
    m_ultimaMensagem.clear();
    m_resposta.clear();
    emit Firmware(QString::fromLatin1(versao));
}

void TMICROLIFE3AC1PC::TrataParametros()
{
    m_dadosLidos = false;
    if (!Checa_Checksum_Mensagem(m_resposta))
        return;
    ParaPrazo();
    emit MensagemRecebida(QString::fromLatin1(m_resposta));
    // The signal goes out before the end command is sent, while the reply is still in m_resposta.
    Enviar_Mensagem_Monitor(ComandoFim);
}

void TMICROLIFE3AC1PC::TrataInicializacao(bool ack)
{
    m_dadosLidos = false;
    // One initialisation per '\'' sent: the recorder's acknowledgement of
    // the message itself must not write it again.
    if (!m_inicializacaoArmada)
        return;
    m_inicializacaoArmada = false;
    ParaPrazo();
    if (!ack) {
        // Refused: the conversation still ends, and the start is not done.
        Enviar_Mensagem_Monitor(ComandoFim, [this] { Desconectar(); });
        return;
    }
    // The clock is read here, after the acknowledgement, so the time spent waiting for the reply
    // does not make the message stale.
    WriteUSB(MensagemInicializacao(datahora::Agora()), kTamanhoInicializacao, [this](int escritos) {
        if (escritos <= 0) {
            m_estadoResposta = RespostaNaoEnviada;
            Desconectar();
            return;
        }
        emit StatusComunicacao(20);
        m_passoVerificaReset = false;
        Enviar_Mensagem_Monitor(ComandoFim);
    });
}

void TMICROLIFE3AC1PC::TrataNumeroSerie()
{
    if (m_resposta.size() <= 10 || !Checa_Checksum_Mensagem(m_resposta))
        return;
    // A reply that passes the checksum but yields no number leaves the deadline armed.
    const std::optional<QByteArray> numero = NumeroSerie(m_resposta);
    if (!numero)
        return;
    ParaPrazo();
    m_resposta.clear();
    m_ultimaMensagem.clear();
    m_dadosLidos = false;
    emit SerialNumber(QString::fromLatin1(*numero));
}

// --------------------------------------------------------------- operations

void TMICROLIFE3AC1PC::IniciarNovoExame(int idPaciente, int idExame, int parametro)
{
    // Checked before any field changes, so a refused call leaves the current ids and exam as they
    // were.
    if (!IdentificacaoCabe(idPaciente, idExame))
        throw std::out_of_range("O número do paciente ou do exame é grande demais para este gravador.");
    m_idPaciente = idPaciente;
    m_idExame = idExame;
    m_terceiroId = kTerceiroIdPadrao;
    m_parametro = parametro;
    m_reenviosGravaId = 0;
    Enviar_Mensagem_Monitor(ComandoGravaId);
}

void TMICROLIFE3AC1PC::InicializarMonitor() { Enviar_Mensagem_Monitor(ComandoInicializacao); }

// Uses the same write and read-back as a new exam, with the largest identifier as both patient and
// exam.
void TMICROLIFE3AC1PC::ResetMonitorMRPA(int parametro)
{
    m_idPaciente = kMaiorIdentificador;
    m_idExame = kMaiorIdentificador;
    m_terceiroId = kTerceiroIdPadrao;
    m_parametro = parametro;
    m_reenviosGravaId = 0;
    Enviar_Mensagem_Monitor(ComandoGravaId);
}

void TMICROLIFE3AC1PC::LerParametrosMonitor() { Enviar_Mensagem_Monitor(ComandoParametros); }

void TMICROLIFE3AC1PC::PegaVersaoFirmware() { Enviar_Mensagem_Monitor(ComandoFirmware); }

void TMICROLIFE3AC1PC::PegaSerialNumber() { Enviar_Mensagem_Monitor(ComandoNumeroSerie); }

// Records how far the operation must go before asking for the block. LerMedidasExame, for example,
// sets all three flags; when the block arrives, the serial-number step calls the identification
// step, which calls the measurement step.
void TMICROLIFE3AC1PC::PedeBloco(bool identificacao, bool medidas)
{
    m_passoNumeroSerie = true;
    m_passoIdentificacao = identificacao;
    m_passoMedidas = medidas;
    Enviar_Mensagem_Monitor(ComandoBloco);
}

TIdentificacao TMICROLIFE3AC1PC::TomaIdentificacao()
{
    const TIdentificacao id = ReconstroiIDPacienteExameMonitor(m_ultimaMensagem);
    m_idPaciente = id.paciente;
    m_idExame = id.exame;
    m_terceiroId = id.terceiro;
    return id;
}

void TMICROLIFE3AC1PC::LerNroSerieMonitor()
{
    // Each of the three reading methods is entered twice when no block is held: first to request
    // it, then from the chain with the data present.
    if (!m_dadosLidos) {
        PedeBloco(false, false);
        return;
    }
    const bool encontrados = m_ultimaMensagem.size() > 32;
    if (encontrados)
        TomaIdentificacao();
    emit NumeroSerieValido(encontrados);
    if (encontrados && m_passoIdentificacao) {
        LerIdentificacaoPacienteExame();
        // Cleared after use, so a later block does not repeat a step nobody asked for.
        m_passoIdentificacao = false;
    }
}

void TMICROLIFE3AC1PC::LerIdentificacaoPacienteExame()
{
    if (!m_dadosLidos) {
        PedeBloco(true, false);
        return;
    }
    if (ContagemIdentificacao(m_ultimaMensagem) <= 0) {
        LeituraDesligada();
        emit MonitorNaoPossuiMedidas();
        return;
    }
    if (m_ultimaMensagem.size() > 32) {
        TomaIdentificacao();
        emit MonitorID(m_idPaciente, m_idExame);
    }
    if (m_passoMedidas) {
        LerMedidasExame();
        m_passoMedidas = false;
    }
}

void TMICROLIFE3AC1PC::LerMedidasExame()
{
    if (!m_dadosLidos) {
        PedeBloco(true, true);
        return;
    }
    m_estadoResposta = RespostaOcioso;
    // Reading ends before the measurements are delivered; they come from the decoded m_bloco, and
    // late payloads are ignored.
    LeituraDesligada();
    const int total = m_bloco.quantidade;
    if (total <= 0) {
        emit MonitorNaoPossuiMedidas();
        return;
    }
    // More readings than the recorder holds: none of them is trusted.
    if (total > kMaximoMedidas) {
        emit MedidasForaDaLeitura();
        return;
    }
    // Readings are numbered as delivered: an entry that is not real leaves
    // the last number short of the total.
    int entregues = 0;
    // With no receiver connected the loop is skipped and the count stays at zero, so
    // MedidasForaDaLeitura follows below.
    if (isSignalConnected(QMetaMethod::fromSignal(&TMICROLIFE3AC1PC::NovaMedida))) {
        for (int i = 0; i < total; ++i) {
            const TMedidaBloco& m = m_bloco.medidas[size_t(i)];
            if (!m.valida)
                continue;
            // With three entries of which the second is not valid, the receiver gets numbers 1 and
            // 2 with a total of 3, and MedidasForaDaLeitura is then emitted.
            emit NovaMedida(++entregues, m.dataHora, m.fc, m.pad, m.pas, m.map, m.pp, m.mam, m.arritmia, total);
        }
    }
    if (entregues != total)
        emit MedidasForaDaLeitura();
}

// The comparison also makes the ids read back the current ones. Without a recorded write the
// result is false and the ids stay unchanged.
bool TMICROLIFE3AC1PC::VerificaStatusResetMonitor(bool dispara)
{
    bool resultado = m_ultimaMensagem.size() > 32;
    // Length alone would call a failed write a success.
    if (resultado)
        resultado = m_idGravada && TomaIdentificacao() == *m_idGravada;
    if (dispara)
        emit StatusResetMonitor(resultado);
    return resultado;
}
