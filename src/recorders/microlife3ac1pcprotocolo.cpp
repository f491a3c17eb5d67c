/*
 * Translates between values and the recorder's mostly hexadecimal text, keeping no state between
 * calls. Outgoing messages get their checksum and are cut into reports; incoming reports pass
 * through CargaRelatorio and AcrescentaCarga, which grow a reply the caller owns. TentaBloco can
 * be asked again as that reply grows: it tests length, then checksum, then lets ProcessaMensagem
 * walk the entries with LeEntrada.
 */
#include "recorders/microlife3ac1pcprotocolo.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace microlife {

namespace {
// The recorder's fixed settings written by every initialisation.
constexpr char kParametrosInicializacao[] = "011803010107000000000000FA3C96A01E64960A01010101010004000000000000";
// With the 18 bytes before it, two checksum digits and three zero bytes, this text makes the 89 of
// kTamanhoInicializacao.
static_assert(sizeof(kParametrosInicializacao) - 1 == 66);

constexpr int kInicioEntradas = 32;
constexpr int kEntradaCompleta = 32;
constexpr int kEntradaCurta = 31;

int DigitoHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Two decimal digits; -1 otherwise.
int Decimal2(const QByteArray& texto, int pos)
{
    if (pos + 2 > texto.size())
        return -1;
    const char a = texto[pos], b = texto[pos + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0');
}

QByteArray Dois(int v) { return QByteArray::number(v).rightJustified(2, '0'); }

// One entry from 'pos'; answers its length (31 or 32).
int LeEntrada(const QByteArray& m, int pos, TMedidaBloco& medida)
{
    const char bandeira = m[pos + 10];
    // A short entry lacks one character ahead of the values, so they start at 16 instead of 17.
    // The raw 0x01 flag rules the short form out, whatever stands at 16.
    const bool curta = m[pos + 16] != '0' && bandeira != 0x01;
    const int base = curta ? pos + 16 : pos + 17;
    medida.mam = bandeira == '1' || bandeira == 0x01;
    medida.arritmia = curta || bandeira == 0x01;
    medida.fc = HexToInt(m.mid(base, 2));
    // These three digits hold four times pad: "140" is 320, giving 80. With "78", 120, as pas, pp
    // is 40 and map is floor(80 + 13.33 + 0.5) = 93.
    const int pad4 = HexToInt(m.mid(base + 2, 3));
    medida.pas = HexToInt(m.mid(base + 5, 2));
    medida.pad = pad4 < 0 ? -1 : pad4 / 4;
    medida.pp = medida.pas - medida.pad;
    medida.map = int(std::floor(medida.pad + medida.pp / 3.0 + 0.5));

    const int ano = Decimal2(m, pos), mes = Decimal2(m, pos + 2), dia = Decimal2(m, pos + 4);
    const int hora = Decimal2(m, pos + 6), minuto = Decimal2(m, pos + 8);
    const QDate data(2000 + ano, mes, dia);
    // An unreadable year is -1 and would make the valid year 1999, hence its own test; a -1 in the
    // other fields is already refused by QDate or QTime.
    const bool real = ano >= 0 && data.isValid() && QTime::isValid(hora, minuto, 0);
    medida.dataHora = real ? datahora::CodificaData(2000 + ano, mes, dia) + datahora::CodificaHora(hora, minuto) : 0;
    medida.valida = real && medida.fc >= 0 && pad4 >= 0 && medida.pas >= 0;
    return curta ? kEntradaCurta : kEntradaCompleta;
}
} // namespace

char CaracterComando(int codigo)
{
    switch (codigo) {
    case ComandoNumeroSerie: return '>';
    case ComandoFim: return '!';
    case ComandoBloco: return '"';
    case ComandoGravaId: return '#';
    case ComandoFirmware: return '$';
    case ComandoParametros: return '&';
    case ComandoInicializacao: return '\'';
    default: return 0;
    }
}

QByteArray RelatorioComando(char comando)
{
    QByteArray r(kTamanhoRelatorio, '\0');
    r[1] = 0x04;
    r[2] = 0x12;
    r[3] = 0x16;
    r[4] = 0x18;
    r[5] = comando;
    return r;
}

QList<QByteArray> RelatoriosMensagem(const QByteArray& mensagem)
{
    QList<QByteArray> relatorios;
    QByteArray pedaco(kBytesPorPedaco, '\0');
    for (int pos = 0; pos < mensagem.size(); pos += kBytesPorPedaco) {
        const qsizetype n = std::min<qsizetype>(kBytesPorPedaco, mensagem.size() - pos);
        // Only the bytes left replace the previous chunk's.
        pedaco.replace(0, n, QByteArrayView(mensagem.constData() + pos, n));
        relatorios.append(QByteArray(2, '\0') + pedaco);
        relatorios.last()[1] = kBytesPorPedaco;
    }
    return relatorios;
}

QByteArray RelatorioFeature() { return QByteArray("\x00\x80\x25\x00\x00\x03", 6); }

QByteArray CargaRelatorio(const QByteArray& relatorio)
{
    if (relatorio.isEmpty())
        return {};
    // Unsigned first: where char is signed, 0xF3 would be negative and fail the range test. F3
    // then yields three bytes, or fewer if the report ends sooner.
    const auto marca = uint8_t(relatorio[0]);
    if (marca < 0xF1 || marca > 0xF7)
        return {};
    return relatorio.mid(1, marca - 0xF0);
}

void AcrescentaCarga(QByteArray& resposta, const QByteArray& carga)
{
    if (carga.isEmpty())
        return;
    const char primeiro = carga[0];
    if (primeiro == kNAK || primeiro == kETB)
        return;
    // Judged by the payload's first byte alone: 06 41 00 42 adds "AB", while a payload without a
    // leading ACK keeps a later 06, 15 or 17. A raw 0x01 survives, as LeEntrada needs.
    const bool ack = primeiro == kACK;
    for (char c : carga) {
        if (c == 0 || (ack && (c == kACK || c == kNAK || c == kETB)))
            continue;
        resposta.append(c);
    }
}

QByteArray Calcula_Checksum(const QByteArray& texto)
{
    // Codes add as unsigned bytes: "AB" gives 65 + 66 = 131, "83". A small sum is padded, since
    // the check compares exactly two digits.
    unsigned soma = 0;
    for (char c : texto)
        soma += uint8_t(c);
    return QByteArray::number(soma % 256, 16).toUpper().rightJustified(2, '0');
}

bool Checa_Checksum_Mensagem(const QByteArray& mensagem)
{
    if (mensagem.size() < 2)
        return false;
    return mensagem.right(2) == Calcula_Checksum(mensagem.left(mensagem.size() - 2));
}

int HexToInt(const QByteArray& texto)
{
    // Seven digits reach at most 268435455; an eighth could overflow the int.
    if (texto.isEmpty() || texto.size() > 7)
        return -1;
    int v = 0;
    for (char c : texto) {
        const int d = DigitoHex(c);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

int Valida_Valor(const QByteArray& texto, int base)
{
    if (base != 2 && base != 8 && base != 16)
        return -1;
    for (char c : texto) {
        const int d = DigitoHex(c);
        if (d < 0 || d >= base)
            return -1;
    }
    return 0;
}

QByteArray CaracterToAscii(const QByteArray& texto) { return texto.toHex().toUpper(); }

QByteArray AsciiToCaracter(const QByteArray& par)
{
    const int v = par.size() == 2 ? HexToInt(par) : -1;
    return v < 0 ? QByteArray("-1") : QByteArray(1, char(v));
}

QByteArray IntToBase62(int valor, int largura)
{
    static constexpr char kDigitos[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray r;
    // Zero and negative values produce no digit and end up as padding. A value too big for the
    // width is not cut: 14776336 in four gives "10000", which would shift the fields of
    // ConstroiID.
    for (unsigned v = unsigned(std::max(0, valor)); v > 0; v /= 62)
        r.prepend(kDigitos[v % 62]);
    return r.rightJustified(largura, '0');
}

namespace {
bool DigitoBase62(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
} // namespace

int Base62ToInt(const QByteArray& texto)
{
    long long v = 0;
    for (char c : texto) {
        const int codigo = uint8_t(c);
        // Digits weigh 0 to 9, capitals 10 to 35, small letters 36 to 61; "zz" is 61 * 62 + 61 =
        // 3843. Other characters are not refused here, so callers sift them first.
        const int digito = codigo > 96 ? codigo - 61 : codigo <= 64 ? codigo - 48 : codigo - 55;
        v = v * 62 + digito;
    }
    return int(v);
}

QByteArray ConstroiID(const TIdentificacao& id)
{
    const QByteArray texto = IntToBase62(id.paciente, 4) + IntToBase62(id.exame, 4) + IntToBase62(id.terceiro, 2);
    return "00" + CaracterToAscii(texto) + "00";
}

TIdentificacao ReconstroiIDPacienteExameMonitor(const QByteArray& mensagem)
{
    QByteArray texto;
    for (int i = 0; i < 10; ++i) {
        // The pairs start at 10, as in the identifier write: 8 parameter characters, then "00". A
        // message that ends early gives -1 ids.
        const QByteArray c = AsciiToCaracter(mensagem.mid(10 + 2 * i, 2));
        // Any other character would still weigh as some digit and name
        // another patient's exam. The 62 digits themselves, whatever the
        // process locale takes for a letter.
        if (c.size() != 1 || !DigitoBase62(c[0]))
            return {-1, -1, -1};
        texto += c;
    }
    return {Base62ToInt(texto.left(4)), Base62ToInt(texto.mid(4, 4)), Base62ToInt(texto.mid(8, 2))};
}

bool IdentificacaoCabe(int idPaciente, int idExame)
{
    return idPaciente >= 0 && idPaciente <= kMaiorIdentificador && idExame >= 0 && idExame <= kMaiorIdentificador;
}

QByteArray MensagemGravaId(int parametro, const TIdentificacao& id)
{
    QByteArray m = parametro == kParametroApagar   ? QByteArray("00000001")
                   : parametro == kParametroManter ? QByteArray("00010001")
                                                   : QByteArray();
    m += ConstroiID(id);
    m += QByteArray(32, '0');
    return m + Calcula_Checksum(m);
}

QByteArray MensagemInicializacao(TDateTime agora)
{
    const QDateTime t = datahora::ParaQDateTime(agora);
    const QDate d = t.date();
    const QTime h = t.time();
    QByteArray m = Dois(d.month()) + Dois(d.day()) + Dois(d.year() % 100) + "20" + Dois(h.hour()) + Dois(h.minute()) +
                   Dois(h.second()) + "000";
    m += char(0x1D);
    m += kParametrosInicializacao;
    m += Calcula_Checksum(m);
    return m + QByteArray(3, '\0');
}

bool ProcessaMensagem(const QByteArray& mensagem, TBloco& bloco)
{
    // Cleared first, so a reused block keeps no earlier reading. After a false return, the count
    // and the entries decoded so far remain.
    bloco.medidas.fill(TMedidaBloco{});
    const int n = HexToInt(mensagem.mid(2, 2));
    bloco.quantidade = std::max(0, n);
    if (n < 0 || ReconstroiIDPacienteExameMonitor(mensagem).paciente < 0)
        return false;
    // More entries than the slots: only the header is of use.
    const bool guarda = n <= kMaximoMedidas;
    const int fim = int(mensagem.size()) - 2; // the checksum
    int pos = kInicioEntradas;
    TMedidaBloco descartada;
    for (int i = 0; i < n; ++i) {
        // Requiring the shortest form first keeps LeEntrada's indexes inside the message; the real
        // length is tested afterwards. An entry with an impossible date still counts as complete,
        // only not valid.
        if (pos + kEntradaCurta > fim)
            return false;
        const int tamanho = LeEntrada(mensagem, pos, guarda ? bloco.medidas[size_t(i)] : descartada);
        if (pos + tamanho > fim)
            return false;
        pos += tamanho;
    }
    return true;
}

TEstadoBloco TentaBloco(const QByteArray& resposta, TBloco& bloco)
{
    if (resposta.size() < 33)
        return TEstadoBloco::Incompleto;
    const int n = HexToInt(resposta.mid(2, 2));
    // The minimum takes every entry as short. Two full entries need 98 characters, yet trying
    // begins at 96: the checksum or the walk then refuses and the caller goes on waiting.
    if (n < 0 || resposta.size() < 31 * n + 32 + 2)
        return TEstadoBloco::Incompleto;
    if (!Checa_Checksum_Mensagem(resposta) || !ProcessaMensagem(resposta, bloco))
        return TEstadoBloco::Incompleto;
    return TEstadoBloco::Tomado;
}

int ContagemIdentificacao(const QByteArray& mensagem)
{
    if (mensagem.size() <= 9)
        return 0;
    const int a = HexToInt(mensagem.mid(0, 2)), b = HexToInt(mensagem.mid(2, 2));
    if (a < 0 || b < 0)
        return 0;
    // Joined as text, not added: bytes 1 and 10 give 110.
    return (QByteArray::number(a) + QByteArray::number(b)).toInt();
}

std::optional<QByteArray> NumeroSerie(const QByteArray& resposta)
{
    QByteArray r;
    const int fim = int(resposta.size()) - 2;
    // Values are joined without padding, "0A1F" giving "1031". An odd character left before the
    // checksum is skipped, and a reply with no pair gives an empty text, not nullopt.
    for (int i = 0; i + 2 <= fim; i += 2) {
        const int v = HexToInt(resposta.mid(i, 2));
        if (v < 0)
            return std::nullopt;
        r += QByteArray::number(v);
    }
    return r;
}

} // namespace microlife
