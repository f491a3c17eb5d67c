/*
 * Plays the recorder's side of the link, with all its state behind one mutex. A test sets the data
 * block, the plug state and the misbehaviour, while the component reaches the same object through
 * a transport that forwards to it. What is written passes from Escreve to Comando or
 * MensagemCompleta; their answers go through Responde and Relatorio into a queue of reports with a
 * due time, and Le takes them out when due. A condition variable wakes a waiting Le when a report
 * comes or the link is lost.
 */
#include "microlife3ac1pcfalso.h"

#include "ambiente.h"

#include <QFile>
#include <stdexcept>

using namespace microlife;

// Shares ownership of the recorder, so the recorder outlives the test's own pointer while a
// component still holds its transport.
class TTransporteMicrolifeFalso : public TTransporteMicrolife {
public:
    explicit TTransporteMicrolifeFalso(std::shared_ptr<TMicrolifeFalso> g) : m_g(std::move(g)) {}
    bool Disponivel() const override
    {
        std::lock_guard l(m_g->m_trava);
        return m_g->m_disponivel;
    }
    bool Presente() override { return m_g->Presente(); }
    bool Abre() override { return m_g->Abre(); }
    bool EnviaFeature(const QByteArray& r) override { return m_g->EnviaFeature(r); }
    int Escreve(const QByteArray& r) override { return m_g->Escreve(r); }
    QByteArray Le(int prazoMs, bool& erro) override { return m_g->Le(prazoMs, erro); }
    void Fecha() override { m_g->Fecha(); }

private:
    std::shared_ptr<TMicrolifeFalso> m_g;
};

namespace {
// Pads but does not cut: 5 gives "05", while 100 would give three characters and shift every field
// after it.
QByteArray Dec2(int v) { return QByteArray::number(v).rightJustified(2, '0'); }
QByteArray Hex(int v, int largura) { return QByteArray::number(v, 16).toUpper().rightJustified(largura, '0'); }
QByteArray ComChecksum(const QByteArray& texto) { return texto + Calcula_Checksum(texto); }
} // namespace

std::unique_ptr<TTransporteMicrolife> TMicrolifeFalso::Transporte()
{
    // shared_from_this needs an object already owned by a shared_ptr, which is why the constructor
    // is private and Cria makes the recorders.
    return std::make_unique<TTransporteMicrolifeFalso>(shared_from_this());
}

// ------------------------------------------------------------------- blocks

QByteArray TMicrolifeFalso::Entrada(const TEntrada& e)
{
    // Ten date digits, the flag and five zeros make 16 characters, so the rate starts at offset 16
    // in a short entry and at 17 in a full one of 32.
    QByteArray r = Dec2(e.ano) + Dec2(e.mes) + Dec2(e.dia) + Dec2(e.hora) + Dec2(e.minuto);
    r += e.bandeira;
    r += "00000";
    if (!e.curta)
        r += '0';
    // The diastolic goes out times four in three hex digits. The default reading of rate 70 and
    // 120/80 gives "46", "140" (320) and "78".
    r += Hex(e.fc, 2) + Hex(e.pad * 4, 3) + Hex(e.pas, 2) + "00000000";
    return r;
}

QList<TMicrolifeFalso::TEntrada> TMicrolifeFalso::Entradas(int n)
{
    QList<TEntrada> r;
    for (int i = 0; i < n; ++i) {
        TEntrada e;
        // Minutes counted from midnight of the 15th: entry 28 is 600 + 840 = 1440, which is the
        // 16th at 00:00.
        const int minutos = 10 * 60 + 30 * i;
        e.dia = 15 + minutos / (24 * 60);
        e.hora = minutos / 60 % 24;
        e.minuto = minutos % 60;
        e.pas = 110 + i % 40;
        e.pad = 70 + i % 20;
        e.fc = 60 + i % 30;
        r.append(e);
    }
    return r;
}

QByteArray TMicrolifeFalso::MontaBloco(int idPaciente, int idExame, const QList<TEntrada>& entradas)
{
    // The entry count takes two hex digits, 30 entries giving "1E", so a block holds at most 255
    // before the ids shift.
    QByteArray texto = "00" + Hex(int(entradas.size()), 2) + "0000" + ConstroiID({idPaciente, idExame});
    for (const TEntrada& e : entradas)
        texto += Entrada(e);
    return ComChecksum(texto);
}

QByteArray TMicrolifeFalso::LeBloco(const QString& nome)
{
    QFile f(PastaDadosTeste() + QStringLiteral("/recorders/microlife3ac1pc/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("bloco de teste ausente: " + nome.toStdString());
    // The line end of the file must go, or it would be sent as part of the block.
    return f.readAll().trimmed();
}

// The text is kept as given, checksum included, so a test can also serve a damaged block. An empty
// one makes the recorder answer with a block of no entries.
void TMicrolifeFalso::AjustaBloco(const QByteArray& bloco)
{
    std::lock_guard l(m_trava);
    m_bloco = bloco;
}

QByteArray TMicrolifeFalso::Bloco() const
{
    std::lock_guard l(m_trava);
    return m_bloco;
}

void TMicrolifeFalso::AjustaComportamento(const TComportamento& c)
{
    std::lock_guard l(m_trava);
    m_comportamento = c;
}

// --------------------------------------------------------------------- link

void TMicrolifeFalso::AjustaDisponivel(bool v)
{
    // A link already open stays usable, since Escreve and Le look at the plug and the open state
    // and not at this flag.
    std::lock_guard l(m_trava);
    m_disponivel = v;
}

void TMicrolifeFalso::AjustaAbrivel(bool v)
{
    std::lock_guard l(m_trava);
    m_abrivel = v;
}

// Reports still queued are lost with the plug, and a waiting Le is woken to return its error.
// Conecta does not reopen the link: Abre must follow.
void TMicrolifeFalso::Desconecta()
{
    {
        std::lock_guard l(m_trava);
        m_presente = false;
        m_aberto = false;
        m_entrada.clear();
    }
    m_chegou.notify_all();
}

void TMicrolifeFalso::Conecta()
{
    std::lock_guard l(m_trava);
    m_presente = true;
}

bool TMicrolifeFalso::Aberto() const
{
    std::lock_guard l(m_trava);
    return m_aberto;
}

bool TMicrolifeFalso::Presente()
{
    std::lock_guard l(m_trava);
    return m_disponivel && m_presente;
}

bool TMicrolifeFalso::Abre()
{
    std::lock_guard l(m_trava);
    m_aberto = m_disponivel && m_presente && m_abrivel;
    return m_aberto;
}

bool TMicrolifeFalso::EnviaFeature(const QByteArray& r)
{
    std::lock_guard l(m_trava);
    // Kept before the open state is looked at, so a refused feature report is in the list too.
    m_features.append(r);
    return m_aberto;
}

void TMicrolifeFalso::Fecha()
{
    {
        std::lock_guard l(m_trava);
        m_aberto = false;
    }
    m_chegou.notify_all();
}

QList<QByteArray> TMicrolifeFalso::Features() const
{
    std::lock_guard l(m_trava);
    return m_features;
}

QList<QByteArray> TMicrolifeFalso::Relatorios() const
{
    std::lock_guard l(m_trava);
    return m_relatorios;
}

QByteArray TMicrolifeFalso::Comandos() const
{
    std::lock_guard l(m_trava);
    return m_comandos;
}

QList<QByteArray> TMicrolifeFalso::Mensagens() const
{
    std::lock_guard l(m_trava);
    return m_mensagens;
}

int TMicrolifeFalso::Escritas() const
{
    std::lock_guard l(m_trava);
    return m_escritas;
}

qint64 TMicrolifeFalso::BytesRespondidos() const
{
    std::lock_guard l(m_trava);
    return m_bytesRespondidos;
}

// ------------------------------------------------------------ the recorder

int TMicrolifeFalso::Escreve(const QByteArray& r)
{
    std::unique_lock l(m_trava);
    // Counted before any refusal, whereas m_relatorios gets just the writes that went through.
    ++m_escritas;
    if (!m_presente || !m_aberto)
        return -1;
    if (m_comportamento.escritasVazias)
        return 0;
    m_relatorios.append(r);
    // The size is tested first, so the indexes that follow stay inside the report.
    if (r.size() == kTamanhoRelatorio && r[1] == 0x04 && r[2] == 0x12 && r[3] == 0x16 && r[4] == 0x18) {
        Comando(r[5]);
    } else if (r.size() == kTamanhoRelatorio && r[1] == kBytesPorPedaco && m_esperaMensagem > 0) {
        m_mensagemPendente += r.mid(2);
        // The last chunk carries padding: with 7 bytes a chunk, a 65-byte message ends in the
        // tenth with 2 bytes of its own, and left() drops the rest.
        if (m_mensagemPendente.size() >= m_esperaMensagem)
            MensagemCompleta(m_mensagemPendente.left(m_esperaMensagem));
    }
    l.unlock();
    m_chegou.notify_all();
    return int(r.size());
}

void TMicrolifeFalso::Comando(char c)
{
    m_comandos += c;
    // A new command abandons a message that was still being collected.
    m_esperaMensagem = 0;
    m_mensagemPendente.clear();
    if (m_comportamento.silencio)
        return;
    // Returns before a message length is set, so chunks sent after a NAK are logged but not
    // collected.
    if (m_comportamento.nak || (c == '\'' && m_comportamento.nakInicializacao)) {
        Responde(QByteArray(1, kNAK));
        return;
    }
    const QByteArray ack(1, kACK);
    switch (c) {
    case '"':
        if (m_comportamento.lixo) {
            // Never a block: the reply only grows, with stray reports among it.
            Relatorio(QByteArray("\xF0\x06\x06\x06\x06\x06\x06\x06", 8));
            Responde(ack + QByteArray(kMaiorResposta + 200, 'Z'));
            Relatorio(QByteArray("\xF9zzzzzzz", 8));
            return;
        }
        Responde(ack + (m_bloco.isEmpty() ? MontaBloco(0, 0, {}) : m_bloco));
        break;
    case '#':
    case '\'':
        m_esperaMensagem = c == '#' ? kTamanhoGravaId : kTamanhoInicializacao;
        m_comandoMensagem = c;
        Responde(ack);
        break;
    case '!': Responde(ack); break;
    // A serial-number reply is taken only past 10 characters.
    case '>': Responde(ack + ComChecksum("0A141E28323C")); break;
    case '$': Responde(ack + ComChecksum(QByteArray(23, '0') + "V1.05")); break;
    case '&': Responde(ack + ComChecksum("00112233")); break;
    default: break;
    }
}

void TMicrolifeFalso::MensagemCompleta(const QByteArray& m)
{
    m_mensagens.append(m);
    m_esperaMensagem = 0;
    m_mensagemPendente.clear();
    if (m_comportamento.confirmaMensagens)
        Responde(QByteArray(1, kACK));
    if (m_comandoMensagem != '#' || m_comportamento.naoGuardaId)
        return;
    // An id write on an unset block creates a real one without entries, which Bloco then returns.
    QByteArray texto = m_bloco.isEmpty() ? MontaBloco(0, 0, {}) : m_bloco;
    // The old checksum covers the old ids, so it is cut here and worked out again at the end.
    texto.chop(2);
    texto.replace(10, 20, m.mid(10, 20));
    // Keeps the 32-character header with the new ids, sets the count to "00" and drops the
    // entries.
    if (m.startsWith("00000001")) // erase the readings
        texto = texto.left(2) + "00" + texto.mid(4, 28);
    m_bloco = ComChecksum(texto);
}

// Cuts the answer into reports whose first byte is F0 plus the payload size: 15 bytes leave as F7,
// F7 and F1. Unused bytes stay zero.
void TMicrolifeFalso::Responde(const QByteArray& bytes)
{
    m_bytesRespondidos += bytes.size();
    for (int pos = 0; pos < bytes.size(); pos += kBytesPorPedaco) {
        const QByteArray carga = bytes.mid(pos, kBytesPorPedaco);
        QByteArray relatorio(8, '\0');
        relatorio[0] = char(0xF0 + carga.size());
        relatorio.replace(1, int(carga.size()), carga);
        Relatorio(relatorio);
    }
}

void TMicrolifeFalso::Relatorio(const QByteArray& bytes)
{
    const auto marca = uint8_t(bytes[0]);
    const int carga = marca >= 0xF1 && marca <= 0xF7 ? marca - 0xF0 : 0;
    // Starting from the last delivery puts the reports one behind the other and keeps the queue in
    // time order, which Le relies on when it looks at the front alone.
    TRelogio::time_point quando = std::max(TRelogio::now(), m_ultimaEntrega);
    // Ten line bits a byte: 7 bytes at 9600 baud take 7291 microseconds. Reports marked outside
    // F1..F7 take no time.
    if (m_comportamento.baud > 0)
        quando += std::chrono::microseconds(qint64(carga) * 10 * 1000000 / m_comportamento.baud);
    m_ultimaEntrega = quando;
    m_entrada.push_back({quando, bytes});
}

QByteArray TMicrolifeFalso::Le(int prazoMs, bool& erro)
{
    erro = false;
    std::unique_lock l(m_trava);
    const auto limite = TRelogio::now() + std::chrono::milliseconds(prazoMs);
    for (;;) {
        if (!m_presente || !m_aberto) {
            erro = true;
            return {};
        }
        const auto agora = TRelogio::now();
        // Looked at before the deadline, so a call with a deadline of 0 still gets a report that
        // is due.
        if (!m_entrada.empty() && m_entrada.front().quando <= agora) {
            QByteArray r = m_entrada.front().bytes;
            m_entrada.pop_front();
            return r;
        }
        if (agora >= limite)
            return {};
        // Sleeps to the deadline or to the due time of the next report, whichever is first; the
        // wait frees the lock, so Escreve can queue meanwhile.
        auto ate = limite;
        if (!m_entrada.empty())
            ate = std::min(ate, m_entrada.front().quando);
        m_chegou.wait_until(l, ate);
    }
}
