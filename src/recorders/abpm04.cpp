/*
 * Drives a serial recorder from events: a sequence call returns at once and its result arrives as
 * a signal. Executa, Espera and Prossegue share one busy flag, one timer and one queue, which hold
 * back received bytes and queued actions until a wait ends. Reads and the clock update first send
 * a wake-up with the real command parked in m_comandoPendente; the "OK" answer releases it, and
 * its reply is judged by m_ultimoComando. m_paginas holds either pages read or the schedule to be
 * written, so the order of calls matters.
 */
#include "recorders/abpm04.h"

#include "platform/vlttimer.h"
#include "recorders/abpm04protocolo.h"

#include <QSerialPort>
#include <QTimer>
#include <algorithm>
#include <utility>

using namespace abpm04;

namespace {
// A recorder that keeps sending bytes that never form a reply must still
// reach the time-out: a frame's time-out restarts at most this many times.
constexpr int kMaximoReinicios = 40;
// The wake-up answer is only looked at from its start.
constexpr int kMaximoRespostaDespertar = 64;
} // namespace

TABPM04::TABPM04(QObject* dono)
    : QObject(dono), m_porta(new QSerialPort(this)), m_timeOut(new TVltTimer(this)), m_espera(new QTimer(this))
{
    m_porta->setBaudRate(QSerialPort::Baud9600);
    m_porta->setDataBits(QSerialPort::Data8);
    m_porta->setParity(QSerialPort::NoParity);
    m_porta->setStopBits(QSerialPort::OneStop);
    m_porta->setFlowControl(QSerialPort::NoFlowControl);
    connect(m_porta, &QSerialPort::readyRead, this, &TABPM04::pComunicadorRxChar);

    m_timeOut->AjustarFiIntervalo(m_tempos.respostaMs);
    connect(m_timeOut, &TVltTimer::OnTimer, this, &TABPM04::pTimeOutTimer);

    m_espera->setSingleShot(true);
    m_espera->setTimerType(Qt::PreciseTimer);
    // Flag and continuation are cleared before the continuation runs, because it may call Espera
    // and set both again. This happens after opening: the end of the first wait sends the wake-up,
    // which starts the second.
    connect(m_espera, &QTimer::timeout, this, [this] {
        m_ocupado = false;
        auto depois = std::exchange(m_depoisEspera, nullptr);
        if (depois)
            depois();
        Prossegue();
    });
}

TABPM04::~TABPM04()
{
    m_espera->stop();
    m_fila.clear();
    Desconectar();
}

void TABPM04::AjustaTempos(const TTempos& tempos)
{
    m_tempos = tempos;
    m_timeOut->AjustarFiIntervalo(m_tempos.respostaMs);
}

// ------------------------------------------------------------------- waits

void TABPM04::Executa(std::function<void()> acao)
{
    if (m_ocupado)
        m_fila.push_back(std::move(acao));
    else
        acao();
}

void TABPM04::Espera(int ms, std::function<void()> depois)
{
    // There is one timer and one continuation slot, so a second request queues itself. Its
    // milliseconds count from its turn, not from the call.
    if (m_ocupado) {
        m_fila.push_back([this, ms, depois = std::move(depois)]() mutable { Espera(ms, std::move(depois)); });
        return;
    }
    m_ocupado = true;
    m_depoisEspera = std::move(depois);
    m_espera->start(std::max(0, ms));
}

void TABPM04::Aguarda(int ms, std::function<void()> depois)
{
    Executa([this, ms, depois = std::move(depois)]() mutable { Espera(ms, std::move(depois)); });
}

void TABPM04::Prossegue()
{
    if (m_prosseguindo)
        return; // the outer loop picks up what arrived
    m_prosseguindo = true;
    // Clears the flag on an exception too; left set, it would stop all later processing.
    struct TFim {
        bool& f;
        ~TFim() { f = false; }
    } fim{m_prosseguindo};
    while (!m_ocupado) {
        // Received bytes go before queued actions, so a reply is handled before the next action
        // can change m_ultimoComando, by which it is judged.
        if (LeUmBloco())
            continue;
        if (m_fila.empty())
            break;
        auto acao = std::move(m_fila.front());
        m_fila.pop_front();
        acao();
    }
}

bool TABPM04::LeUmBloco()
{
    if (!m_porta->isOpen() || m_porta->bytesAvailable() <= 0)
        return false;
    uint8_t bloco[kTamanhoBufferResposta];
    const qint64 n = m_porta->read(reinterpret_cast<char*>(bloco), kTamanhoBufferResposta);
    if (n <= 0)
        return false;
    ProcessaMensagemRecebida(bloco, int(n));
    return true;
}

void TABPM04::pComunicadorRxChar() { Prossegue(); }

// -------------------------------------------------------------------- link

bool TABPM04::AbrirConexao(int)
{
    m_respostaEsperada = "OK";
    if (m_porta->isOpen())
        m_porta->close();
    m_porta->setPortName(m_nomePorta);
    if (m_nomePorta.isEmpty() || !m_porta->open(QIODevice::ReadWrite)) {
        m_estado = EstadoFalhaAbertura;
        m_porta->clearError();
        return false;
    }
    // A pseudo-terminal or a Bluetooth link has no modem lines.
    m_porta->setDataTerminalReady(true);
    m_porta->setRequestToSend(true);
    m_porta->clearError();
    m_estado = EstadoPortaAberta;
    // Consumed by the first accepted serial-number reply, so only that one is reported with
    // InicioComunicacao true.
    m_inicioConexao = true;
    // A sequence called right after this is queued until the wake-up's own wait has ended, about
    // 300 + 500 = 800 ms later with the default times.
    Aguarda(m_tempos.aberturaMs, [this] { EnviaMensagem(ComandoDespertar); });
    return true;
}

void TABPM04::Desconectar()
{
    ParaTimeOut();
    if (m_porta->isOpen()) {
        m_porta->close();
        m_porta->clearError();
    }
}

void TABPM04::AlteraPorta(const QString& porta)
{
    if (m_porta->isOpen() && m_estado != 1001)
        Desconectar();
    m_nomePorta = porta;
}

void TABPM04::AjustaMaquinaEstados(int estado)
{
    if (estado >= 1001 && estado <= 1006)
        m_estado = estado;
}

// Building the wake-up also marks the link as asleep, so the bytes that follow go to
// m_respostaDespertar. Other frames use the members as they are now. An unknown code gives an
// empty frame, which is not written.
QByteArray TABPM04::MontaQuadro(int codigo)
{
    switch (codigo) {
    case ComandoDespertar:
        m_acordado = false;
        m_respostaDespertar.clear();
        return QuadroDespertar();
    case ComandoDadosSistema:
    case ComandoNumeroSerie:
    case ComandoConfiguracao:
    case ComandoIdentificacao: return QuadroLeitura(codigo);
    case ComandoPagina: return QuadroLeitura(codigo, m_paginaLeitura);
    // The clock is read when the frame is built, after the wake-up exchange, so the time sent does
    // not lag by the waits.
    case ComandoDataHora: return QuadroDataHora(FormataAnoParaMonitor(datahora::Agora()));
    case ComandoGravaConfiguracao:
        return QuadroEscrita(0, QByteArray(reinterpret_cast<const char*>(m_configuracao.data()), 16));
    case ComandoGravaIdentificacao:
        return QuadroEscrita(1, QByteArray(reinterpret_cast<const char*>(m_identificacao.data()), 16));
    case ComandoGravaPagina: {
        const int slot = std::clamp(m_slotGravacao, 0, kSlotsPaginas - 1);
        return QuadroEscrita(m_paginaGravacao, QByteArray(reinterpret_cast<const char*>(m_paginas[size_t(slot)].data()), 16));
    }
    default: return QByteArray();
    }
}

bool TABPM04::EnviaMensagem(int codigo)
{
    const QByteArray quadro = MontaQuadro(codigo);
    m_ultimoQuadro = quadro;
    m_ultimoComando = codigo;
    if (quadro.isEmpty() || !m_porta->isOpen() || m_porta->write(quadro) != quadro.size())
        return true; // a closed port takes nothing: no state, no time-out
    m_estado = EstadoQuadroEnviado;
    auto armaTimeOut = [this] {
        m_reinicios = 0;
        m_timeOut->AjustarFbHabilitado(true);
        m_byteRecebido = false;
    };
    // Nothing is read during the wake-up's wait, so the time-out is armed only at its end; with
    // the defaults, silence is reported after 500 + 2500 = 3000 ms. Arming comes before the held
    // bytes are read, so an early "OK" finds the time-out running and stops it.
    if (codigo == ComandoDespertar)
        Espera(m_tempos.despertarMs, armaTimeOut);
    else
        armaTimeOut();
    return true;
}

void TABPM04::ReiniciaTimeOut()
{
    // With the default 2500 ms, one start plus 40 restarts limits a noisy exchange to 41 x 2500
    // ms, about 102 s.
    if (!m_timeOut->PegaHabilitado() || m_reinicios >= kMaximoReinicios)
        return;
    ++m_reinicios;
    m_timeOut->AjustarFbHabilitado(false);
    m_timeOut->AjustarFbHabilitado(true);
}

void TABPM04::ParaTimeOut() { m_timeOut->AjustarFbHabilitado(false); }

void TABPM04::pTimeOutTimer()
{
    ParaTimeOut();
    // The exchange is over: a late reply must not continue the sequence
    // after the failure was reported.
    m_comandoPendente = ComandoNenhum;
    m_ultimoComando = ComandoNenhum;
    emit OEV0_MonitorNaoResponde(false);
}

// While awake, a chunk is appended to the reply buffer; after a wake-up it is searched for the
// "OK"; otherwise it is dropped. A reply may span several chunks.
void TABPM04::ProcessaMensagemRecebida(const uint8_t* bytes, int quantidade)
{
    const bool acordadoNaEntrada = m_acordado;
    if (m_acordado) {
        ReiniciaTimeOut();
        m_byteRecebido = true;
        // The first chunk of the next reply empties the buffer, not the acceptance of the last
        // one. Bytes past its end are dropped.
        if (m_reiniciaResposta) {
            m_reiniciaResposta = false;
            m_tamanhoResposta = 0;
            m_resposta.fill(0);
        }
        for (int i = 0; i < quantidade && m_tamanhoResposta < kTamanhoBufferResposta; ++i)
            m_resposta[size_t(m_tamanhoResposta++)] = bytes[i];
    } else if (m_ultimoComando == ComandoDespertar) {
        ReiniciaTimeOut();
        for (int i = 0; i < quantidade; ++i) {
            // Zero bytes are skipped so they cannot push the answer away from the start: 00 'O'
            // 'K' still counts as "OK".
            if (bytes[i] == 0 || m_respostaDespertar.size() >= kMaximoRespostaDespertar)
                continue;
            m_respostaDespertar.append(char(bytes[i]));
            // A late answer to an earlier write.
            if (m_respostaDespertar.startsWith("WA") || m_respostaDespertar.startsWith("WB"))
                m_respostaDespertar.clear();
        }
    }

    if (m_ultimoComando == ComandoDespertar && m_estado == EstadoQuadroEnviado &&
        m_respostaDespertar.left(2) == m_respostaEsperada) {
        m_byteRecebido = true;
        // The time-out is stopped and the link marked awake before the parked command goes out,
        // because EnviaMensagem arms a new time-out and its reply is collected only while awake.
        ParaTimeOut();
        m_acordado = true;
        m_reiniciaResposta = true;
        m_respostaDespertar.clear();
        if (m_comandoPendente != ComandoNenhum) {
            const int comando = std::exchange(m_comandoPendente, int(ComandoNenhum));
            EnviaMensagem(comando);
        }
    }

    // Only bytes taken as reply bytes can complete a reply: the chunk that
    // woke the link holds none for the command it released.
    if (acordadoNaEntrada && m_estado == EstadoQuadroEnviado && m_acordado && m_ultimoComando != ComandoDespertar)
        TrataResposta();
}

void TABPM04::TrataResposta()
{
    switch (m_ultimoComando) {
    case ComandoDadosSistema:
    case ComandoNumeroSerie:
    case ComandoConfiguracao:
    case ComandoIdentificacao:
    case ComandoPagina: TrataRespostaLeitura(); break;
    case ComandoDataHora:
    case ComandoGravaConfiguracao:
    case ComandoGravaIdentificacao:
    case ComandoGravaPagina: TrataRespostaEscrita(); break;
    default: break;
    }
}

void TABPM04::TrataRespostaLeitura()
{
    const int comando = m_ultimoComando;
    // A reply in pieces waits here for more bytes. The serial number is tried from 16 bytes on,
    // again with each longer buffer; the other reads need the exact length.
    const bool tamanhoCerto = comando == ComandoNumeroSerie ? m_tamanhoResposta >= 16
                                                            : m_tamanhoResposta == kTamanhoRespostaLeitura;
    if (!tamanhoCerto)
        return;
    // The check also takes a prefix that is not in the buffer. For a page it is the first four
    // bytes of the request, so m_ultimoQuadro must still hold that request.
    const QByteArray prefixo = comando == ComandoPagina ? m_ultimoQuadro.left(4) : PrefixoResposta(comando);
    if (!Checa_Checksum(reinterpret_cast<const uint8_t*>(prefixo.constData()), int(prefixo.size()), m_resposta.data(),
                        m_tamanhoResposta))
        return; // stays in the buffer; the next bytes are appended
    // Both steps come before the signals below: a slot may start the next command at once, and
    // stopping later would end that command's time-out.
    m_reiniciaResposta = true;
    ParaTimeOut();
    TPagina dados{};
    std::copy_n(m_resposta.begin(), 16, dados.begin());
    switch (comando) {
    case ComandoDadosSistema: m_dadosSistema = DadosSistema(dados.data()); break;
    case ComandoNumeroSerie: {
        m_numeroSerie = NumeroSerie(dados.data());
        const bool inicio = std::exchange(m_inicioConexao, false);
        emit OEV2_NumeroSerieMonitor(m_numeroSerie, inicio);
        break;
    }
    // LerMedidasAutomaticas starts at the page and slot set here, so it has to follow this reply.
    // A page holds three entries, so 10 pages announce at most 30 measurements.
    case ComandoConfiguracao:
        m_configuracao = dados;
        m_slotLeitura = 0;
        m_primeiraPagina = dados[1];
        m_paginaLeitura = m_primeiraPagina;
        // A first page past the last one leaves nothing to decode.
        m_paginasDecodificar = std::clamp(kUltimaPaginaLida - m_primeiraPagina, 0, kSlotsPaginas);
        m_ultimaPaginaLeitura = kUltimaPaginaLida;
        emit LEV2_ProntoPraLerMedidas(true, 3 * m_paginasDecodificar, m_paginasDecodificar);
        break;
    case ComandoIdentificacao: {
        m_identificacao = dados;
        const TIdentificacaoLida id = LeBlocoIdentificacao(dados);
        m_idPaciente = id.paciente;
        m_idExame = id.exame;
        m_ano = id.ano;
        emit LEV1_IdentidadeExame(m_idPaciente, m_idExame);
        break;
    }
    case ComandoPagina:
        if (m_slotLeitura < kSlotsPaginas)
            m_paginas[size_t(m_slotLeitura)] = dados;
        ++m_slotLeitura;
        if (m_paginaLeitura < m_ultimaPaginaLeitura) {
            emit IncrementaProgresso();
            ++m_paginaLeitura;
            EnviaMensagem(ComandoPagina);
        } else {
            emit LEV3_TemMedidasPronta(true);
        }
        break;
    default: break;
    }
}

void TABPM04::TrataRespostaEscrita()
{
    if (m_tamanhoResposta < 2 || m_resposta[0] != 'W')
        return;
    if (m_resposta[1] == 'A') {
        m_reiniciaResposta = true;
        ParaTimeOut();
        m_wbSeguidos = 0;
        switch (m_ultimoComando) {
        case ComandoDataHora: emit EV1_DataAtualizada(true); break;
        case ComandoGravaConfiguracao: emit EV3_HistoricoAtualizado(true); break;
        case ComandoGravaIdentificacao: emit EV2_EscreveuPacienteExame(true); break;
        case ComandoGravaPagina:
            if (m_slotGravacao < m_paginasGravar) {
                ++m_slotGravacao;
                ++m_paginaGravacao;
                emit IncrementaProgresso();
                EnviaMensagem(ComandoGravaPagina);
            } else {
                emit EV4_MedidaIncluida(true);
            }
            break;
        default: break;
        }
    } else if (m_resposta[1] == 'B') {
        m_reiniciaResposta = true;
        ParaTimeOut();
        // A recorder that keeps refusing a write ends the start.
        if (++m_wbSeguidos >= 3) {
            // The third refusal in a row gives up, after two retries. EV4_MedidaIncluida(false) is
            // raised for whichever write was refused, the clock included.
            m_comandoPendente = ComandoNenhum;
            m_ultimoComando = ComandoNenhum;
            emit EV4_MedidaIncluida(false);
            return;
        }
        // Saved first because sending the wake-up overwrites m_ultimoComando. Parking it after the
        // send is in time, since the answer is not read before the wake-up's wait ends.
        const int comando = m_ultimoComando;
        EnviaMensagem(ComandoDespertar);
        m_comandoPendente = comando;
    }
}

// --------------------------------------------------------------- sequences

void TABPM04::DespertaECom(int comando)
{
    m_wbSeguidos = 0;
    EnviaMensagem(ComandoDespertar);
    m_comandoPendente = comando;
}

bool TABPM04::LerNumeroSerie()
{
    Executa([this] {
        m_numeroSerie.clear();
        DespertaECom(ComandoNumeroSerie);
    });
    return true;
}

bool TABPM04::LerIdentificacaoPacienteExame()
{
    Executa([this] { DespertaECom(ComandoIdentificacao); });
    return true;
}

bool TABPM04::LerHistoricoMedidasMonitor()
{
    Executa([this] { DespertaECom(ComandoConfiguracao); });
    return true;
}

bool TABPM04::LerMedidasAutomaticas()
{
    Executa([this] { DespertaECom(ComandoPagina); });
    return true;
}

bool TABPM04::AtualizarDataHoraMonitor()
{
    Executa([this] { DespertaECom(ComandoDataHora); });
    return true;
}

bool TABPM04::LerDadosSistemaMonitor()
{
    Executa([this] { DespertaECom(ComandoDadosSistema); });
    return true;
}

void TABPM04::IniciarNovoExame(int paciente, int exame, TDateTime inicio)
{
    const TPagina bloco = BlocoIdentificacao(paciente, exame, inicio); // raises before anything changes
    // The block is captured by value as the action may run later. No wake-up precedes the write,
    // so the link must already be awake: asleep, the reply bytes would be dropped and the exchange
    // would end by time-out.
    Executa([this, bloco] {
        m_identificacao = bloco;
        const QByteArray texto(reinterpret_cast<const char*>(bloco.data()), 14);
        m_idPaciente = QString::fromLatin1(texto.left(6));
        m_idExame = QString::fromLatin1(texto.mid(7, 6));
        m_ano = QString::asprintf("%02X%02X", bloco[14], bloco[15]);
        m_wbSeguidos = 0;
        EnviaMensagem(ComandoGravaIdentificacao);
    });
}

bool TABPM04::AtualizarHistoricoMonitor(bool MostraMedidas, int PressaoMaxima, int TipoManguito)
{
    Executa([=, this] {
        // Evaluated when its turn comes, from the configuration and schedule length held then, so
        // the configuration must be read and GeraMedidasMonitor called before it.
        m_configuracao = BlocoConfiguracao(m_configuracao, m_paginasAgenda, MostraMedidas, PressaoMaxima, TipoManguito);
        m_wbSeguidos = 0;
        EnviaMensagem(ComandoGravaConfiguracao);
    });
    return true;
}

bool TABPM04::GravarMedidas()
{
    Executa([this] {
        m_paginaGravacao = kPrimeiraPaginaMedidas;
        m_wbSeguidos = 0;
        EnviaMensagem(ComandoGravaPagina);
    });
    return true;
}

// ------------------------------------------------------------------ memory

void TABPM04::GeraMedidasMonitor(std::span<const TMedidaAgendada> lista, int n)
{
    // Raises before any member changes. The copy then overwrites pages read from the recorder, so
    // those have to be decoded first.
    const std::vector<TPagina> paginas = GeraPaginasAgenda(lista, n);
    std::copy(paginas.begin(), paginas.end(), m_paginas.begin());
    m_paginasGravar = kPaginasAgenda;
    m_paginasAgenda = PaginasDaAgenda(n);
}

int TABPM04::ReceberMedidasAgora()
{
    const int p = std::clamp(m_paginasDecodificar, 0, kSlotsPaginas);
    const int anoAtual = datahora::ParaQDate(datahora::Agora()).year();
    bool ok = false;
    int anoBase = m_ano.toInt(&ok);
    if (!ok)
        anoBase = anoAtual;
    const TDecodificacao d = DecodificaPaginas(std::span<const TPagina>(m_paginas.data(), size_t(p)), anoBase,
                                               m_configuracao[1], m_configuracao[3], anoAtual);
    m_registrosDataInvalida = d.dataInvalida;
    // The decoder returns entries in page order, so one index runs through them all and a page
    // without entries still counts as progress. The results are local, so a slot that changes
    // m_paginas does not disturb the loop.
    size_t r = 0;
    for (int k = 0; k < p; ++k) {
        for (; r < d.registros.size() && d.registros[r].pagina == k; ++r) {
            const TRegistroLido& m = d.registros[r];
            emit LEV4_NovaMedida(p, m.dataHora, m.pas, m.pad, m.pulso, m.pp, m.pam, m.nota, m.tipo);
        }
        emit IncrementaProgresso();
    }
    emit LEV5_TerminouTratarMedidas();
    return int(d.registros.size());
}
