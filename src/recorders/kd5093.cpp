/*
 * Drives the recorder as a chain of timer and line events instead of a blocking loop. Conectar
 * runs the wake-up through PassoConexao; the other operations send a command with EnviaMensagem,
 * which sets the state, and then start a read with LerMensagem. Bytes gather in BytesChegaram
 * until ConcluiLeitura queues the completion, where OnReadCompletion uses the state to judge the
 * reply and, for block reads, to ask for the next one. When no new read was started, m_aoTerminar
 * finishes the operation. m_geracao lets Desconectar void completions that are still queued.
 */
#include "recorders/kd5093.h"

#include "recorders/kd5093linha.h"

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <utility>

using namespace kd5093;

namespace {
const QByteArray kPrefixo = QByteArrayLiteral("ZAVO.");

QTimer* NovoTimer(QObject* dono)
{
    auto* t = new QTimer(dono);
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    return t;
}
} // namespace

TKD5093::TKD5093(QObject* dono) : TKD5093(new TLinhaSerialKD5093, dono) {}

TKD5093::TKD5093(TLinhaKD5093* linha, QObject* dono)
    : QObject(dono), m_linha(linha), m_espera(NovoTimer(this)), m_prazoTotal(NovoTimer(this)),
      m_prazoIntervalo(NovoTimer(this))
{
    m_linha->setParent(this);
    connect(m_linha, &TLinhaKD5093::BytesChegaram, this, &TKD5093::BytesChegaram);
    connect(m_espera, &QTimer::timeout, this, [this] {
        // Emptied before the call, because the continuation may itself call Espera; clearing
        // afterwards would wipe the step it had just stored.
        if (auto depois = std::exchange(m_depoisEspera, nullptr))
            depois();
    });
    connect(m_prazoTotal, &QTimer::timeout, this, [this] { PrazoEsgotado(false); });
    connect(m_prazoIntervalo, &QTimer::timeout, this, [this] { PrazoEsgotado(true); });
}

// Runs while the child timers and the line still exist; QObject deletes them after this body.
TKD5093::~TKD5093() { Desconectar(); }

// m_conectando covers the moments of the wake-up when neither the timer nor a read is active, such
// as while its completion is queued.
bool TKD5093::Ocupado() const { return m_leitura.ativa || m_espera->isActive() || m_conectando; }

std::span<uint8_t, kTamanhoProgramacao> TKD5093::Programacao()
{
    // A window into m_dados, not a buffer of its own: filling it changes the data block last read,
    // and LerExame overwrites it in turn.
    return std::span<uint8_t, kTamanhoProgramacao>(m_dados.data() + kInicioProgramacao, kTamanhoProgramacao);
}

std::span<const uint8_t, kTamanhoProgramacao> TKD5093::PegaProgramacao() const
{
    return std::span<const uint8_t, kTamanhoProgramacao>(m_dados.data() + kInicioProgramacao, kTamanhoProgramacao);
}

std::span<const uint8_t> TKD5093::PegaOndas() const
{
    // The buffer is sized for all wave blocks up front, so it is cut to those that arrived: with 2
    // of 5 read, the view holds 16384 bytes.
    return std::span<const uint8_t>(m_ondas.data(), std::min(m_ondas.size(), size_t(m_blocosOndaLidos) * kTamanhoBloco));
}

// -------------------------------------------------------------------- port

void TKD5093::AlteraPorta(const QString& porta)
{
    if (porta == m_porta)
        return;
    if (m_linha->Aberta()) {
        m_linha->Descarta();
        Desconectar();
    }
    m_porta = porta;
}

void TKD5093::Espera(int ms, std::function<void()> depois)
{
    // There is one slot and one timer, so a second Espera replaces the first. Callers check
    // Ocupado or run from the previous continuation.
    m_depoisEspera = std::move(depois);
    m_espera->start(std::max(0, ms));
}

bool TKD5093::Conectar()
{
    // The state stays EstadoFechado during the wake-up, so m_conectando is what stops a second
    // call. A failure here is told by the return value alone; later ones raise OnConectado(false).
    if (m_estado != EstadoFechado || m_conectando)
        return false;
    if (!m_linha->Abre(m_porta, kBaudInicial))
        return false;
    m_conectando = true;
    m_erro = 0;
    if (!m_linha->AjustaRTS(true)) {
        Desconectar();
        return false;
    }
    Espera(m_tempos.rtsLigadoMs, [this] { PassoConexao(1); });
    return true;
}

// The wake-up after RTS went on: each step sets the line, then waits.
void TKD5093::PassoConexao(int passo)
{
    // With the default times the steps wait 500, 50, 500, 50 and 50 ms, so the one-byte read
    // starts about 1150 ms after Conectar. That read may take 1001 ms more when nothing answers.
    bool ok = true;
    int ms = 0;
    switch (passo) {
    case 1:
        ok = m_linha->AjustaDTR(false);
        ms = m_tempos.dtrDesligadoMs;
        break;
    case 2:
        ok = m_linha->AjustaDTR(true);
        ms = m_tempos.dtrLigadoMs;
        break;
    case 3:
        ok = m_linha->AjustaRTS(false);
        ms = m_tempos.rtsDesligadoMs;
        break;
    case 4:
        m_ultimoComando = QByteArray(1, char(kByteDespertar));
        ok = m_linha->Escreve(m_ultimoComando, m_prazos.constanteEscritaMs + 1);
        ms = m_tempos.despertarMs;
        break;
    // The speed changes after the wake byte has gone out at kBaudInicial and its pause has passed;
    // changing it sooner would send that byte at the wrong rate.
    default:
        // Whatever the one-byte read gives, the line is then in use.
        if (!m_linha->AjustaRTS(true) || !m_linha->AjustaVelocidade(kBaudRapido) ||
            !LerMensagem(&m_byteDespertar, 1, true))
            FalhaConexao();
        return;
    }
    if (!ok) {
        FalhaConexao();
        return;
    }
    Espera(ms, [this, passo] { PassoConexao(passo + 1); });
}

void TKD5093::FalhaConexao()
{
    // Closed before the signal, so a slot finds EstadoFechado and may call Conectar again at once.
    Desconectar();
    emit OnConectado(false);
}

void TKD5093::Desconectar()
{
    // A completion already queued cannot be taken back by stopping timers; the new number makes it
    // drop itself. The data read so far is kept.
    ++m_geracao;
    m_estado = EstadoFechado;
    m_conectando = false;
    m_leitura.ativa = false;
    m_espera->stop();
    m_prazoTotal->stop();
    m_prazoIntervalo->stop();
    m_depoisEspera = nullptr;
    m_aoTerminar = nullptr;
    m_linha->Fecha();
}

// ---------------------------------------------------------------- messages

bool TKD5093::EnviaMensagem(int codigo)
{
    QByteArray bytes;
    // Held locally until the write succeeds, so a failed command leaves m_estado as it was.
    int estado = m_estado;
    switch (codigo) {
    case ComandoIdentificar:
        bytes = kPrefixo + QByteArrayLiteral("\x02\x62\x01");
        estado = EstadoIdentificacao;
        break;
    case ComandoFirmware:
        bytes = kPrefixo + QByteArrayLiteral("\x07\x67\x01");
        estado = EstadoFirmware;
        break;
    case ComandoProgramacao:
        bytes = QByteArray(reinterpret_cast<const char*>(PegaProgramacao().data()), kTamanhoProgramacao);
        // No reply is read after the block, so the line is idle as soon as it is written.
        estado = EstadoOcioso;
        break;
    case ComandoLerDados:
        bytes = kPrefixo + QByteArrayLiteral("\x01\x61\x01");
        estado = EstadoDados;
        m_contadorBlocos = 0;
        break;
    // Keeps EstadoFirmware, which the reply read after it needs in order to be judged as firmware.
    case ComandoConfirmaFirmware: bytes = QByteArrayLiteral("\x13"); break;
    default: return false;
    }
    m_ultimoComando = bytes;
    // The limit grows with the length: an 8-byte command, prefix plus three bytes, gets 1008 ms
    // with the default times.
    if (!m_linha->Aberta() || !m_linha->Escreve(bytes, m_prazos.constanteEscritaMs + int(bytes.size()))) {
        m_erro = ErroComunicacao;
        if (codigo != ComandoConfirmaFirmware)
            emit OnErro(ErroComunicacao);
        return false;
    }
    m_estado = estado;
    return true;
}

void TKD5093::Erro(int codigo)
{
    m_erro = codigo;
    emit OnErro(codigo);
}

// ------------------------------------------------------------------- reads

bool TKD5093::LerMensagem(uint8_t* destino, int n, bool despertar)
{
    // The wake-up read ignores m_cancelar, which an earlier CancelarOperacao may have left set;
    // IniciaOperacao is what clears it.
    if (m_cancelar && !despertar)
        return false;
    if (!m_linha->Aberta()) {
        Erro(ErroComunicacao);
        return false;
    }
    m_leitura = TLeitura{destino, n, 0, true, despertar};
    // Counted even if the waiting bytes complete it at once, since ReadCompletionRoutine compares
    // this number to learn whether another read follows.
    ++m_leiturasIniciadas;
    m_prazoIntervalo->stop();
    // By default a 50-byte reply has 1050 ms and an 8192-byte block has 9192 ms. The gap timer is
    // left stopped until a first byte comes.
    m_prazoTotal->start(n + m_prazos.constanteLeituraMs);
    BytesChegaram(); // what already waits in the port
    return true;
}

void TKD5093::BytesChegaram()
{
    // A write's wait may deliver bytes: the outer call takes them.
    if (!m_leitura.ativa || m_lendoLinha)
        return;
    m_lendoLinha = true;
    bool chegou = false;
    while (m_leitura.ativa && m_linha->Disponiveis() > 0) {
        // Asks for no more than is still lacking, which keeps the copy inside the destination and
        // leaves surplus bytes for the next read.
        const QByteArray b = m_linha->Le(m_leitura.tamanho - m_leitura.recebidos);
        if (b.isEmpty())
            break;
        std::memcpy(m_leitura.destino + m_leitura.recebidos, b.constData(), size_t(b.size()));
        m_leitura.recebidos += int(b.size());
        chegou = true;
        if (m_leitura.recebidos >= m_leitura.tamanho)
            ConcluiLeitura();
    }
    // Restarted on each arrival. If 20 of 50 bytes come and then 100 ms of silence, the read ends
    // with 20 and the length check rejects it.
    if (chegou && m_leitura.ativa)
        m_prazoIntervalo->start(m_prazos.intervaloLeituraMs);
    m_lendoLinha = false;
}

// A busy event loop may see the deadline before bytes that arrived in
// time: those are taken first, and a gap between bytes ends the read only
// when none waits.
void TKD5093::PrazoEsgotado(bool intervalo)
{
    BytesChegaram();
    // BytesChegaram restarts the gap timer when it takes bytes and more are due, so an active
    // timer here means the line was not silent. The total deadline ends the read regardless.
    if (!intervalo || !m_prazoIntervalo->isActive())
        ConcluiLeitura();
}

void TKD5093::ConcluiLeitura()
{
    if (!m_leitura.ativa)
        return;
    m_leitura.ativa = false;
    m_prazoTotal->stop();
    m_prazoIntervalo->stop();
    // Copied because m_leitura may describe another read by the time the queued call runs.
    const TLeitura leitura = m_leitura;
    const quint64 geracao = m_geracao;
    // Handled from the event loop, never inside the call that ended it.
    QMetaObject::invokeMethod(
        this,
        [this, leitura, geracao] {
            if (geracao == m_geracao)
                ReadCompletionRoutine(leitura);
        },
        Qt::QueuedConnection);
}

void TKD5093::ReadCompletionRoutine(const TLeitura& leitura)
{
    // Even zero bytes count as connected here, so this path skips OnReadCompletion, which would
    // raise an error for them.
    if (leitura.despertar) {
        m_conectando = false;
        m_estado = EstadoOcioso;
        emit OnConectado(true);
        return;
    }
    const quint64 geracao = m_geracao;
    const quint64 leituras = m_leiturasIniciadas;
    OnReadCompletion(0, leitura.recebidos);
    // A read started here (even one already complete, its bytes having been
    // waiting) ends the operation from its own completion.
    if (geracao != m_geracao || m_leiturasIniciadas != leituras)
        return;
    // Taken out before the call, so that the finishing step can store a new one for a following
    // operation.
    if (auto fim = std::exchange(m_aoTerminar, nullptr))
        fim();
}

void TKD5093::OnReadCompletion(int erro, int bytes)
{
    // The state is not reset. After a silent identification it stays EstadoIdentificacao, and
    // LerExame and IniciarExame refuse until a LerDados succeeds.
    if (erro != 0 || bytes == 0) {
        Erro(ErroComunicacao);
        return;
    }
    m_erro = 0;
    if (m_cancelar)
        return;
    const quint64 geracao = m_geracao;
    switch (m_estado) {
    case EstadoIdentificacao:
        // Both the length and the checksum must hold. The state turns idle before the signal so
        // that a slot can start LerExame directly.
        if (bytes == kTamanhoIdentificacao && Checa_Checksum(m_identificacao)) {
            m_estado = EstadoOcioso;
            emit OnIdentificado();
        } else {
            m_erro = ErroIdentificacao;
        }
        break;
    case EstadoFirmware:
        // A short reply is as wrong as a different one.
        if (bytes == kTamanhoFirmware && std::equal(m_firmware.begin(), m_firmware.end(), FirmwareEsperado().begin()))
            m_estado = EstadoOcioso;
        else
            m_erro = ErroFirmware;
        break;
    case EstadoDados:
        if (bytes != kTamanhoBloco) {
            m_erro = ErroLeitura;
            break;
        }
        ++m_contadorBlocos;
        emit OnProgresso(25 * m_contadorBlocos);
        // A slot of OnProgresso may have disconnected; going on would then ask a closed line for a
        // block and raise an error.
        if (geracao != m_geracao)
            return;
        if (m_contadorBlocos < kBlocosDados) {
            LerMensagem(m_dados.data() + size_t(m_contadorBlocos) * kTamanhoBloco, kTamanhoBloco);
            return;
        }
        m_contadorBlocos = 0;
        m_blocosOnda = BlocosOnda(m_dados);
        if (m_lerOndas && m_blocosOnda > 0) {
            // Sized in full before the first read, because reads write through raw pointers into
            // it and growing it later could move the storage.
            m_ondas.assign(size_t(m_blocosOnda) * kTamanhoBloco, 0);
            m_blocosOndaLidos = 0;
            m_estado = EstadoOndas;
            LerMensagem(m_ondas.data(), kTamanhoBloco);
        } else {
            m_estado = EstadoOcioso;
        }
        return;
    case EstadoOndas:
        if (bytes != kTamanhoBloco) {
            m_erro = ErroLeitura;
            break;
        }
        ++m_contadorBlocos;
        m_blocosOndaLidos = m_contadorBlocos;
        // The divisor is above zero, since this state is entered with at least one wave block. The
        // first of 3 blocks gives 33.
        emit OnProgresso(m_contadorBlocos * 100 / m_blocosOnda);
        if (geracao != m_geracao)
            return;
        if (m_contadorBlocos >= m_blocosOnda)
            m_estado = EstadoOcioso;
        else
            LerMensagem(m_ondas.data() + size_t(m_contadorBlocos) * kTamanhoBloco, kTamanhoBloco);
        return;
    default: break;
    }
    if (m_erro != 0)
        emit OnErro(m_erro);
}

// -------------------------------------------------------------- operations

void TKD5093::IniciaOperacao(std::function<void()> aoTerminar)
{
    m_cancelar = false;
    m_erro = 0;
    m_aoTerminar = std::move(aoTerminar);
}

bool TKD5093::LerDados()
{
    if (m_estado == EstadoFechado || Ocupado())
        return false;
    IniciaOperacao(nullptr);
    if (!EnviaMensagem(ComandoIdentificar))
        return false;
    // Wipes the previous reply, so a short answer cannot be completed by old bytes.
    m_identificacao.fill(0);
    return LerMensagem(m_identificacao.data(), kTamanhoIdentificacao);
}

void TKD5093::IniciarExame(const KD5093_DADOS_EXAME* dados)
{
    if (m_estado != EstadoOcioso || Ocupado() || !dados)
        return;
    PreencheProgramacao(Programacao(), *dados);
    IniciaOperacao(nullptr);
    if (!EnviaMensagem(ComandoFirmware) || m_erro != 0)
        return;
    const quint64 geracao = m_geracao;
    Espera(m_tempos.pausaMs, [this, geracao] {
        if (geracao != m_geracao || m_cancelar)
            return;
        EnviaMensagem(ComandoConfirmaFirmware);
        m_firmware.fill(0);
        // Stored once the pause is over, so it runs after the firmware read. If that read cannot
        // start, it is called directly below to report the outcome.
        m_aoTerminar = [this] { FirmwareRespondido(); };
        if (!LerMensagem(m_firmware.data(), kTamanhoFirmware))
            std::exchange(m_aoTerminar, nullptr)();
    });
}

void TKD5093::FirmwareRespondido()
{
    // Silence here means the recorder still holds an exam not read.
    if (m_erro == ErroComunicacao) {
        emit OnErro(ErroExamePendente);
        return;
    }
    // EstadoOcioso at this point proves the firmware matched; a mismatch leaves EstadoFirmware and
    // the programming block is not sent.
    if (m_erro != 0 || m_cancelar || m_estado != EstadoOcioso || !m_linha->Aberta())
        return;
    const quint64 geracao = m_geracao;
    Espera(m_tempos.pausaMs, [this, geracao] {
        if (geracao != m_geracao || m_cancelar)
            return;
        if (EnviaMensagem(ComandoProgramacao) && m_erro == 0)
            emit OnExameIniciado();
    });
}

void TKD5093::LerExame(bool lerOndas)
{
    m_lerOndas = lerOndas;
    if (m_estado != EstadoOcioso || Ocupado())
        return;
    // Old waves go first, so PegaOndas is empty until this reading brings blocks.
    m_ondas.clear();
    m_blocosOnda = 0;
    m_blocosOndaLidos = 0;
    // Runs after the last block, data or wave. An idle state with no error means everything asked
    // for arrived.
    IniciaOperacao([this] {
        if (m_erro == 0 && !m_cancelar && m_estado == EstadoOcioso)
            emit OnExameLido();
    });
    if (!EnviaMensagem(ComandoLerDados) || !LerMensagem(m_dados.data(), kTamanhoBloco))
        m_aoTerminar = nullptr;
}

void TKD5093::CancelarOperacao()
{
    m_cancelar = true;
    m_espera->stop();
    m_depoisEspera = nullptr;
    m_aoTerminar = nullptr;
    // A wake-up read is left running, so that OnConectado still tells how the connection ended.
    if (m_leitura.ativa && !m_leitura.despertar) {
        m_leitura.ativa = false;
        m_prazoTotal->stop();
        m_prazoIntervalo->stop();
    }
}

// --------------------------------------------------------------- accessors

QString TKD5093::PegaNroSerie() const { return NumeroSerie(m_identificacao); }
QString TKD5093::PegaVersaoFirmware() const { return VersaoFirmware(m_identificacao); }
// The qualifier is needed: inside the class the bare name finds this member, which hides the
// namespace function.
QString TKD5093::PegaTextoIDPaciente() const { return kd5093::PegaTextoIDPaciente(m_dados); }
QString TKD5093::PegaTextoIDExame() const { return kd5093::PegaTextoIDExame(m_dados); }
int TKD5093::PegaIDPaciente() const { return kd5093::PegaIDPaciente(m_dados); }
int TKD5093::PegaIDExame() const { return kd5093::PegaIDExame(m_dados); }
int TKD5093::PegaQuantidadeMedidas() const { return QuantidadeMedidas(m_dados); }

bool TKD5093::PegaMedida(KD5093_MEDIDA* medida, int i) const
{
    // A null pointer gives false. The wave is looked up in the blocks actually read.
    return medida && kd5093::PegaMedida(m_dados, PegaOndas(), i, *medida);
}

bool TKD5093::PegaMedida(KD5093_BP_DATA& registro, int i) const
{
    std::span<const uint8_t> bytes;
    if (!PegaRegistro(m_dados, i, bytes))
        return false;
    registro = KD5093_BP_DATA::De(bytes);
    return true;
}

bool TKD5093::PegaOnda(KD5093_WAVE_DATA& onda, int i) const
{
    return kd5093::PegaOnda(m_dados, PegaOndas(), i, onda.Bytes);
}
