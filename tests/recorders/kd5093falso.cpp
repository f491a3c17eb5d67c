/*
 * Plays the recorder's side of the serial conversation in real time. Laco gathers bytes on the
 * fake's thread and hands them to TrataPendente, which consumes one command at a time, moves the
 * state flags and lets Envia pace the answer. The test's thread sets the behaviour and reads the
 * records under m_mutex, while the state flags belong to the fake's thread alone. The mutex is not
 * held while an answer is being paced, so a test can follow a long read as it runs.
 */
#include "kd5093falso.h"

#include <termios.h>

using namespace kd5093;

namespace {
// About 0.19 ms a byte, so a full piece of 256 bytes takes about 49 ms.
constexpr double kSegundosPorByte = 11.0 / 57600.0; // start, 8 data and 2 stop bits
constexpr int kPedaco = 256;                        // bytes written at a time
const QByteArray kPrefixo = QByteArrayLiteral("ZAVO.");
const QByteArray kIdentificar = QByteArrayLiteral("\x02\x62\x01");
const QByteArray kFirmware = QByteArrayLiteral("\x07\x67\x01");
const QByteArray kLer = QByteArrayLiteral("\x01\x61\x01");
} // namespace

TKD5093Falso::TKD5093Falso()
{
    // Started in the body, when every member is initialised: the state flags are declared after
    // m_thread, and a thread started in the initialiser list could run before they are set.
    m_thread = std::thread([this] { Laco(); });
}

TKD5093Falso::~TKD5093Falso()
{
    // Has to come before the join: with nothing pending, Laco waits in Le without a time limit.
    m_pty.Para();
    if (m_thread.joinable())
        m_thread.join();
}

void TKD5093Falso::AjustaComportamento(const TComportamento& c)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_comp = c;
}

void TKD5093Falso::CarregaImagem(const TImagemKD5093& imagem)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_imagem = imagem;
}

QByteArray TKD5093Falso::Identificacao()
{
    QByteArray r(kTamanhoIdentificacao, ' ');
    r.replace(0, 9, "KD5093   ");
    r.replace(9, 7, "\x01\x02\x03\x04\x05\x06\x07");
    r.replace(16, 16, QByteArray("000123").leftJustified(16, '\0'));
    r.replace(32, 16, QByteArray("V2.05").leftJustified(16, ' '));
    // The sum covers the first 48 bytes and is stored low byte first in the last two.
    uint16_t soma = 0;
    for (int i = 0; i < kTamanhoIdentificacao - 2; ++i)
        soma = uint16_t(soma + uint8_t(r[i]));
    r[48] = char(soma & 0xFF);
    r[49] = char(soma >> 8);
    return r;
}

QList<QByteArray> TKD5093Falso::Comandos() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_comandos;
}

QByteArray TKD5093Falso::Programacao() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_programacao;
}

QStringList TKD5093Falso::ErrosTermios() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_errosTermios;
}

qint64 TKD5093Falso::BytesEnviados() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_enviados;
}

double TKD5093Falso::Duracao() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    // A negative m_despertar means no wake byte has arrived yet.
    return m_despertar < 0 ? 0 : m_ultimaResposta - m_despertar;
}

void TKD5093Falso::VerificaTermios(bool rapido)
{
    termios t{};
    QString erro;
    if (!m_pty.Termios(t)) {
        erro = QStringLiteral("tcgetattr falhou");
    } else {
        const speed_t esperada = rapido ? B57600 : B9600;
        if (cfgetospeed(&t) != esperada || cfgetispeed(&t) != esperada)
            erro += QStringLiteral("velocidade não é %1; ").arg(rapido ? 57600 : 9600);
        if ((t.c_cflag & CSIZE) != CS8)
            erro += QStringLiteral("não são 8 bits; ");
        if (t.c_cflag & PARENB)
            erro += QStringLiteral("com paridade; ");
        if (!(t.c_cflag & CSTOPB))
            erro += QStringLiteral("um bit de parada; ");
    }
    if (!erro.isEmpty()) {
        // Takes the mutex itself, and it is not recursive, so callers must not hold it. The same
        // goes for registra in TrataPendente.
        std::lock_guard<std::mutex> l(m_mutex);
        m_errosTermios << erro;
    }
}

void TKD5093Falso::Laco()
{
    QByteArray pendente;
    double inicio = 0;
    for (;;) {
        const bool vazio = pendente.isEmpty();
        // An incomplete command waits at most 300 ms for the rest.
        const int r = m_pty.Le(pendente, vazio ? -1 : 300);
        if (r == TPseudoTerminal::LeuParado)
            break;
        if (r == TPseudoTerminal::LeuDesligado)
            continue;
        if (r == TPseudoTerminal::LeuNada) {
            pendente.clear(); // a torn command is dropped
            continue;
        }
        // Stamped only when a new command begins. Later chunks of the same command leave it alone,
        // so the answer is timed from the first byte.
        if (vazio)
            inicio = m_pty.Agora();
        // One read may bring several commands; each further one gets a fresh start time.
        while (!pendente.isEmpty() && TrataPendente(pendente, inicio))
            inicio = m_pty.Agora();
    }
}

bool TKD5093Falso::TrataPendente(QByteArray& pendente, double inicio)
{
    auto registra = [this](const QByteArray& comando) {
        std::lock_guard<std::mutex> l(m_mutex);
        m_comandos << comando;
    };
    // A wake byte where a command would start wakes it again (a new link).
    if (m_acordado && !m_esperaBloco && !m_esperaConfirmacao && pendente[0] == char(0x51))
        m_acordado = false;
    if (!m_acordado) {
        // Asleep: everything but the wake byte is noise.
        const int i = pendente.indexOf(char(0x51));
        if (i < 0) {
            pendente.clear();
            return false;
        }
        // Drops the wake byte along with any noise before it: 00 51 5A leaves 5A for the next
        // pass.
        pendente.remove(0, i + 1);
        VerificaTermios(false);
        registra(QByteArray(1, char(0x51)));
        std::lock_guard<std::mutex> l(m_mutex);
        m_despertar = inicio;
        m_acordado = true;
        return true;
    }
    if (m_esperaConfirmacao) {
        // Anything before the 0x13 is discarded a byte at a time; returning true makes Laco try
        // again with the rest.
        if (pendente[0] != char(0x13)) {
            pendente.remove(0, 1);
            return true;
        }
        pendente.remove(0, 1);
        // Cleared before the silence check, so a fake that does not answer goes back to expecting
        // commands.
        m_esperaConfirmacao = false;
        VerificaTermios(true);
        registra(QByteArrayLiteral("\x13"));
        QByteArray resposta;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            if (m_comp.silencio || m_comp.tamanhoFirmware <= 0)
                return true;
            resposta = QByteArray(reinterpret_cast<const char*>(FirmwareEsperado().data()), kTamanhoFirmware);
            if (m_comp.firmwareDiferente)
                resposta[3] = 'X';
            resposta = resposta.left(m_comp.tamanhoFirmware);
            // The programming block is accepted only after a complete and correct firmware reply.
            m_esperaBloco = !m_comp.firmwareDiferente && m_comp.tamanhoFirmware == kTamanhoFirmware;
        }
        Envia(resposta, 1, inicio);
        return true;
    }
    // The block has no header, so it is recognised by not starting like "ZAVO.". While the bytes
    // so far could still be that prefix, such as a lone "Z", they are left to the command path
    // below, which waits for more.
    if (m_esperaBloco && !pendente.startsWith(kPrefixo.left(qMin<qsizetype>(pendente.size(), kPrefixo.size())))) {
        if (pendente.size() < kTamanhoProgramacao)
            return false;
        VerificaTermios(true);
        registra(pendente.left(kTamanhoProgramacao));
        std::lock_guard<std::mutex> l(m_mutex);
        m_programacao = pendente.left(kTamanhoProgramacao);
        pendente.remove(0, kTamanhoProgramacao);
        m_esperaBloco = false;
        return true;
    }
    // A command is the 5-byte prefix and 3 code bytes. A shorter buffer waits while it still
    // matches the prefix; otherwise its first byte is dropped to look for the next start.
    if (pendente.size() < kPrefixo.size() + 3) {
        if (kPrefixo.startsWith(pendente.left(kPrefixo.size())))
            return false;
        pendente.remove(0, 1);
        return true;
    }
    if (!pendente.startsWith(kPrefixo)) {
        pendente.remove(0, 1);
        return true;
    }
    const QByteArray comando = pendente.left(kPrefixo.size() + 3);
    pendente.remove(0, comando.size());
    VerificaTermios(true);
    registra(comando);
    const QByteArray codigo = comando.mid(kPrefixo.size());
    QByteArray resposta;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (codigo == kFirmware) {
            // The request itself gets no answer; the firmware text goes out when the 0x13 arrives.
            m_esperaConfirmacao = true;
            return true;
        }
        if (m_comp.silencio)
            return true;
        if (codigo == kIdentificar) {
            resposta = Identificacao();
            if (m_comp.somaErrada)
                resposta[48] = char(resposta[48] + 1);
        } else if (codigo == kLer) {
            // Data and waves form one stream, so the cut may fall in either: 40000 bytes are the
            // whole 32768-byte data block and 7232 bytes of waves.
            resposta = m_imagem.dados + m_imagem.ondas;
            if (m_comp.bytesDados >= 0)
                resposta = resposta.left(m_comp.bytesDados);
            // Zeroed before the first piece, so a poll does not see the count of an earlier
            // answer.
            m_enviados = 0;
        }
    }
    if (!resposta.isEmpty())
        Envia(resposta, int(comando.size()), inicio);
    return true;
}

void TKD5093Falso::Envia(const QByteArray& resposta, int bytesPedido, double inicio)
{
    // Each deadline counts from the start of the request, not from the previous piece, so small
    // delays do not add up. For an 8-byte command the first piece is due after 264 bytes, about
    // 50.4 ms. A failed wait or write abandons the rest.
    for (qsizetype feitos = 0; feitos < resposta.size(); feitos += kPedaco) {
        const qsizetype n = qMin<qsizetype>(kPedaco, resposta.size() - feitos);
        // A piece is written when its last byte would have arrived.
        if (!m_pty.EsperaAte(inicio + double(bytesPedido + feitos + n) * kSegundosPorByte) ||
            !m_pty.Escreve(resposta.constData() + feitos, n))
            return;
        std::lock_guard<std::mutex> l(m_mutex);
        m_enviados = feitos + n;
        m_ultimaResposta = m_pty.Agora();
    }
}
