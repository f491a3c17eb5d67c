/*
 * Translates between the recorder's raw bytes and the values the program works with.
 * PreencheProgramacao writes an exam into the programming block; the Pega functions read the same
 * fields and the readings back from the data block, checking its size or its declared counts
 * before they cut a slice. PegaMedida joins both areas: it finds a record, decodes it and attaches
 * the wave of the same index. Spans handed back point into the caller's buffers, which must
 * outlive them.
 */
#include "recorders/kd5093memoria.h"

#include "platform/cp1252.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>

namespace kd5093 {
namespace {
// Low byte first: 0x34 0x12 gives 0x1234. A pair not wholly inside the span gives 0.
uint16_t Le16(std::span<const uint8_t> b, size_t i)
{
    return i + 1 < b.size() ? uint16_t(b[i] | (b[i + 1] << 8)) : 0;
}

uint8_t Le8(std::span<const uint8_t> b, size_t i) { return i < b.size() ? b[i] : 0; }

// Does not check i, which must leave room for two bytes; the callers pass constant offsets. The
// year 2024 (0x07E8) is stored as 0xE8 0x07.
void Poe16(TBlocoProgramacao bloco, size_t i, uint16_t v)
{
    bloco[i] = uint8_t(v & 0xFF);
    bloco[i + 1] = uint8_t(v >> 8);
}

// Decimal text and its zero byte, cut to the field.
void PoeTexto(TBlocoProgramacao bloco, int inicio, int fim, int32_t valor)
{
    const QByteArray texto = QByteArray::number(valor);
    int i = inicio;
    for (char c : texto) {
        // The field's last byte is kept for the zero. The exam id field, 80 to 97, so holds up to
        // 17 characters, more than the 11 a 32-bit number can need.
        if (i >= fim - 1)
            break;
        bloco[size_t(i++)] = uint8_t(c);
    }
    // Bytes after this zero keep their old content, which is why TextoNoCampo stops at the first
    // zero.
    bloco[size_t(i)] = 0;
}

// The time of day of a date-time, to the second.
void PoeHora(TBlocoProgramacao bloco, size_t i, TDateTime v)
{
    const QTime t = datahora::ParaQTime(v);
    bloco[i] = uint8_t(t.hour());
    bloco[i + 1] = uint8_t(t.minute());
    bloco[i + 2] = uint8_t(t.second());
}

// Trims zeros and control bytes as well as spaces, since all of them are <= ' '; a field of
// nothing else gives an empty text.
QString Aparado(std::span<const uint8_t> bytes)
{
    size_t ini = 0, fim = bytes.size();
    while (ini < fim && bytes[ini] <= ' ')
        ++ini;
    while (fim > ini && bytes[fim - 1] <= ' ')
        --fim;
    return cp1252::Decodifica(QByteArray(reinterpret_cast<const char*>(bytes.data()) + ini, qsizetype(fim - ini)));
}

QString TextoNoCampo(TDados dados, int inicio, int fim)
{
    if (dados.size() < size_t(kTamanhoDados))
        return QString();
    // The programming block starts at 512 in the data block, so the patient id is read from byte
    // 555 up to, not including, 576.
    const auto campo = dados.subspan(size_t(kInicioProgramacao + inicio), size_t(fim - inicio));
    // Without a zero the search ends at the field's end and the whole field is taken.
    const auto zero = std::find(campo.begin(), campo.end(), uint8_t(0));
    return Aparado(campo.first(size_t(zero - campo.begin())));
}

// Digits beyond the int range also fail the conversion and give 0, the same answer as a stored id
// of 0.
int ComoNumero(const QString& texto)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    return ok ? v : 0;
}

bool DadosCompletos(TDados dados) { return dados.size() >= size_t(kTamanhoDados); }

constexpr std::array<uint8_t, kTamanhoFirmware> kFirmware = {
    'D', 'E', 'V', 'E', 'D', '-', 'A', '1', '-', '5', '1', '2', 'K', '-', '0',
    '0', '-', '0', '0', '0', '0', '-', '1', '8', '0', 'S', 0x00, 0x05, 0xBD};
} // namespace

void PreencheProgramacao(TBlocoProgramacao bloco, const KD5093_DADOS_EXAME& dados)
{
    PoeTexto(bloco, kIdPaciente, kFimIdPaciente, dados.IDPaciente);
    PoeTexto(bloco, kIdExame, kFimIdExame, dados.IDExame);
    // Milliseconds are dropped, not rounded into the next second.
    const QDateTime inicio = datahora::ParaQDateTime(dados.Inicio);
    // The year fills bytes 98 and 99, so the month follows at 100. PegaInicio reads these same
    // offsets; change both together.
    Poe16(bloco, kAnoInicio, uint16_t(inicio.date().year()));
    bloco[100] = uint8_t(inicio.date().month());
    bloco[101] = uint8_t(inicio.date().day());
    bloco[102] = uint8_t(inicio.time().hour());
    bloco[103] = uint8_t(inicio.time().minute());
    bloco[104] = uint8_t(inicio.time().second());
    std::fill_n(bloco.begin() + 105, 4, uint8_t(0));
    // Each period takes four bytes, three for the time and one for the interval: 109 to 112 and
    // 113 to 116. The 0xFF fill covers 117 to 124, right up to the pressure at 125 and 126.
    PoeHora(bloco, 109, dados.InicioPeriodo1);
    bloco[112] = dados.IntervaloPeriodo1;
    PoeHora(bloco, 113, dados.InicioPeriodo2);
    bloco[116] = dados.IntervaloPeriodo2;
    std::fill_n(bloco.begin() + 117, 8, uint8_t(0xFF));
    Poe16(bloco, 125, dados.PressaoMaxima);
    bloco[127] = 0x73;
    bloco[128] = 0xAE;
}

int BlocosOnda(TDados dados) { return DadosCompletos(dados) ? dados[kBlocosOnda] : 0; }
int OndasArmazenadas(TDados dados) { return DadosCompletos(dados) ? dados[kOndasArmazenadas] : 0; }
int QuantidadeMedidas(TDados dados) { return DadosCompletos(dados) ? dados[kQuantidadeMedidas] : 0; }

bool PegaRegistro(TDados dados, int i, std::span<const uint8_t>& registro)
{
    registro = {};
    if (i < 0 || i >= QuantidadeMedidas(dados))
        return false;
    // No size check is needed: the count is one byte, so at most 255 records end at 0x6010 + 255 x
    // 16 = 28672, inside the 32768 bytes that a nonzero count guarantees.
    registro = dados.subspan(size_t(kInicioRegistros + i * kTamanhoRegistro), size_t(kTamanhoRegistro));
    return true;
}

bool PegaOnda(TDados dados, TDados ondas, int i, std::span<const uint8_t>& onda)
{
    onda = {};
    // The declared count alone is not enough, as fewer waves may have been read: with 6144 bytes
    // in 'ondas', waves 0 and 1 pass and wave 2 does not.
    if (i < 0 || i >= OndasArmazenadas(dados) || size_t(i + 1) * kTamanhoOnda > ondas.size())
        return false;
    onda = ondas.subspan(size_t(i) * kTamanhoOnda, size_t(kTamanhoOnda));
    return true;
}

bool PegaMedida(TDados dados, TDados ondas, int i, KD5093_MEDIDA& medida)
{
    std::span<const uint8_t> registro;
    if (!PegaRegistro(dados, i, registro))
        return false;
    const KD5093_BP_DATA r = KD5093_BP_DATA::De(registro);
    medida = KD5093_MEDIDA();
    medida.Horas = r.Horas;
    medida.Minutos = r.Minutos;
    // Base 60 with a delta of 70 gives 130 mmHg. Two bytes can add up to 510, hence the 16-bit
    // result.
    medida.PAS = uint16_t(r.Base + r.DeltaPAS);
    medida.MAP = uint16_t(r.Base + r.DeltaPAM);
    medida.PAD = uint16_t(r.Base + r.DeltaPAD);
    medida.PP = int(medida.PAS) - int(medida.PAD);
    medida.FC = r.FC;
    medida.Flags = r.Flags;
    medida.Registro = registro;
    // The answer is ignored on purpose: PegaOnda empties the span before it checks, and a reading
    // without a wave still counts.
    PegaOnda(dados, ondas, i, medida.Onda);
    return true;
}

QString PegaTextoIDPaciente(TDados dados) { return TextoNoCampo(dados, kIdPaciente, kFimIdPaciente); }
QString PegaTextoIDExame(TDados dados) { return TextoNoCampo(dados, kIdExame, kFimIdExame); }
int PegaIDPaciente(TDados dados) { return ComoNumero(PegaTextoIDPaciente(dados)); }
int PegaIDExame(TDados dados) { return ComoNumero(PegaTextoIDExame(dados)); }

bool TInicioExame::Valido() const
{
    // The recorder's clock runs in this century: another year is damage.
    return ano >= 2000 && ano <= 2099 && QDate::isValid(ano, mes, dia) && QTime::isValid(hora, minuto, segundo);
}

TDateTime TInicioExame::DataHora() const
{
    return datahora::CodificaData(ano, mes, dia) + datahora::CodificaHora(hora, minuto, segundo);
}

TInicioExame PegaInicio(TDados dados)
{
    TInicioExame r;
    // The zeros of a short block carry year 0, which Valido refuses.
    if (!DadosCompletos(dados))
        return r;
    const auto b = dados.subspan(size_t(kInicioProgramacao), size_t(kTamanhoProgramacao));
    r.ano = Le16(b, kAnoInicio);
    r.mes = b[100];
    r.dia = b[101];
    r.hora = b[102];
    r.minuto = b[103];
    r.segundo = b[104];
    return r;
}

// 0x11 gives "Medida manual-Cancelada"; 0x01 alone gives a text that starts with the hyphen. Bits
// 0x04 and 0x08 add no text.
QString TextoDaMedida(uint8_t flags)
{
    QString texto;
    if (flags & 0x10)
        texto = QStringLiteral("Medida manual");
    if (flags & 0x0F) {
        if (flags & 0x01)
            texto += QStringLiteral("-Cancelada");
        if (flags & 0x02)
            texto += QStringLiteral("-Falha na medida ");
    }
    return texto;
}

// The manual bit plays no part: 0x10 is valid, 0x12 is not.
bool MedidaValida(uint8_t flags) { return (flags & 0x03) == 0; }

bool Checa_Checksum(std::span<const uint8_t> dados)
{
    if (dados.size() < 2)
        return false;
    uint16_t soma = 0;
    // Stops before the two checksum bytes. The sum wraps at 65536, as the stored 16-bit number
    // requires.
    for (size_t i = 0; i + 2 < dados.size(); ++i)
        soma = uint16_t(soma + dados[i]);
    return soma == Le16(dados, dados.size() - 2);
}

uint8_t Calcula_Checksum(std::span<const uint8_t> dados)
{
    uint8_t soma = 0;
    for (uint8_t b : dados)
        soma = uint8_t(soma + b);
    return soma;
}

std::span<const uint8_t, kTamanhoFirmware> FirmwareEsperado() { return kFirmware; }

QString NumeroSerie(std::span<const uint8_t> identificacao)
{
    if (identificacao.size() < size_t(kTamanhoIdentificacao))
        return QString();
    // Each part is trimmed before joining, so padding at the end of the first does not land in the
    // middle of the number.
    return Aparado(identificacao.subspan(0, 9)) + Aparado(identificacao.subspan(16, 16));
}

QString VersaoFirmware(std::span<const uint8_t> identificacao)
{
    if (identificacao.size() < size_t(kTamanhoIdentificacao))
        return QString();
    return Aparado(identificacao.subspan(32, 16));
}
} // namespace kd5093

// Eight single bytes at 0 to 7, then three 16-bit sample indices at 8, 10 and 12; bytes 14 and 15
// are not read.
KD5093_BP_DATA KD5093_BP_DATA::De(std::span<const uint8_t> registro)
{
    using kd5093::Le8;
    KD5093_BP_DATA r;
    r.Horas = Le8(registro, 0);
    r.Minutos = Le8(registro, 1);
    r.DeltaPAS = Le8(registro, 2);
    r.DeltaPAM = Le8(registro, 3);
    r.DeltaPAD = Le8(registro, 4);
    r.FC = Le8(registro, 5);
    r.Flags = Le8(registro, 6);
    r.Base = Le8(registro, 7);
    r.IndicePAS = kd5093::Le16(registro, 8);
    r.IndicePAM = kd5093::Le16(registro, 10);
    r.IndicePAD = kd5093::Le16(registro, 12);
    return r;
}

// Sample k lies at byte 2k. The no-sample value 0xFFFF is returned as it is, so callers must
// compare with kSemAmostra.
uint16_t KD5093_WAVE_DATA::Pressao(int k) const
{
    return k >= 0 && k < kd5093::kAmostrasOnda ? kd5093::Le16(Bytes, size_t(2 * k)) : 0;
}

// The pulse samples start after the 2048 pressure bytes: sample 5 is byte 2053.
uint8_t KD5093_WAVE_DATA::Pulso(int k) const
{
    return k >= 0 && k < kd5093::kAmostrasOnda ? kd5093::Le8(Bytes, size_t(2 * kd5093::kAmostrasOnda + k)) : 0;
}
