#pragma once
// The KD5093 recorder's memory as the program moves it: the exam record the
// exam workflow fills for programming, the 256-byte programming block, the
// 32 KB data block with its 16-byte readings, and the 3072-byte pressure
// waves that may follow it. Numbers are little-endian. Pure functions over
// byte buffers: nothing here reads or writes outside the buffer it is given.
#include "platform/datahora.h"

#include <QString>
#include <cstdint>
#include <span>

// What the exam workflow hands to the programming of a new exam.
struct KD5093_DADOS_EXAME {
    int32_t IDPaciente = 0;
    int32_t IDExame = 0;
    TDateTime Inicio = 0;          // the start of the recording (now)
    TDateTime InicioPeriodo1 = 0;  // only the time of day is used
    uint8_t IntervaloPeriodo1 = 0; // minutes between readings
    TDateTime InicioPeriodo2 = 0;
    uint8_t IntervaloPeriodo2 = 0;
    uint16_t PressaoMaxima = 0; // mmHg: 200 + 20 x the exam's step (0 to 5)
};

// One 16-byte reading record of the data block, decoded.
struct KD5093_BP_DATA {
    uint8_t Horas = 0;   // added to the exam start
    uint8_t Minutos = 0; // added to the exam start
    uint8_t DeltaPAS = 0;
    uint8_t DeltaPAM = 0;
    uint8_t DeltaPAD = 0;
    uint8_t FC = 0;
    uint8_t Flags = 0; // 0x10 manual, 0x01 cancelled, 0x02 failed
    uint8_t Base = 0;  // mmHg the three pressures are counted from
    uint16_t IndicePAS = 0; // wave samples of the three points
    uint16_t IndicePAM = 0;
    uint16_t IndicePAD = 0;

    // From the record's 16 bytes (a shorter span gives zeros).
    static KD5093_BP_DATA De(std::span<const uint8_t> registro);
};

// One stored pressure wave: 1024 cuff-pressure samples (16-bit, 0xFFFF: no
// sample), then 1024 pulse samples (8-bit); 30 samples a second.
struct KD5093_WAVE_DATA {
    std::span<const uint8_t> Bytes; // 3072 bytes

    // Zero for an index outside 0..1023.
    uint16_t Pressao(int k) const;
    uint8_t Pulso(int k) const;
};

// A reading decoded from its record, with references into the buffers.
struct KD5093_MEDIDA {
    uint8_t Horas = 0;
    uint8_t Minutos = 0;
    uint16_t PAS = 0;
    uint16_t MAP = 0;
    uint16_t PAD = 0;
    int PP = 0; // PAS - PAD, negative for a corrupt record
    uint8_t FC = 0;
    uint8_t Flags = 0;
    std::span<const uint8_t> Registro; // its 16 bytes
    std::span<const uint8_t> Onda;     // its 3072 bytes, empty when it was not read
};

namespace kd5093 {
constexpr int kTamanhoBloco = 8192;
constexpr int kBlocosDados = 4;
constexpr int kTamanhoDados = kBlocosDados * kTamanhoBloco;
constexpr int kInicioProgramacao = 512;
constexpr int kTamanhoProgramacao = 256;
constexpr int kInicioRegistros = 0x6010;
constexpr int kTamanhoRegistro = 16;
constexpr int kTamanhoOnda = 3072;
constexpr int kAmostrasOnda = 1024;
constexpr uint16_t kSemAmostra = 0xFFFF;
// A reading's waveform bytes as the exam keeps them: record + wave.
constexpr int kTamanhoFormaDeOnda = kTamanhoRegistro + kTamanhoOnda;
// Readings past this many are imported without their wave.
constexpr int kMaximoOndasImportadas = 160;

// Fields of the programming block (offsets from its start). The id texts
// end with a zero byte inside their field.
constexpr int kIdPaciente = 43;
constexpr int kFimIdPaciente = 64;
constexpr int kIdExame = 80;
constexpr int kFimIdExame = 98;
constexpr int kAnoInicio = 98;

// Offsets in the data block.
constexpr int kBlocosOnda = 0;
constexpr int kOndasArmazenadas = 259;
constexpr int kQuantidadeMedidas = 260;

using TBlocoProgramacao = std::span<uint8_t, kTamanhoProgramacao>;
using TDados = std::span<const uint8_t>;

// Writes the exam into the programming block: ids as decimal text ended by
// a zero, the start (to the second), the two periods and the maximum
// pressure, and the fixed bytes. Bytes not named stay as they are.
void PreencheProgramacao(TBlocoProgramacao bloco, const KD5093_DADOS_EXAME& dados);

// Counts the data block declares (0 for a block shorter than 32 KB).
int BlocosOnda(TDados dados);
int OndasArmazenadas(TDados dados);
int QuantidadeMedidas(TDados dados);

// Record i: false unless 0 <= i < N.
bool PegaRegistro(TDados dados, int i, std::span<const uint8_t>& registro);
// Wave i of the wave area read: false unless i < the stored waves and the
// wave lies wholly inside 'ondas'.
bool PegaOnda(TDados dados, TDados ondas, int i, std::span<const uint8_t>& onda);
// Reading i decoded; false unless 0 <= i < N. Its wave is empty when
// PegaOnda gives none.
bool PegaMedida(TDados dados, TDados ondas, int i, KD5093_MEDIDA& medida);

// The id texts of the programming block inside the data block, read up to
// their zero byte inside their field and trimmed.
QString PegaTextoIDPaciente(TDados dados);
QString PegaTextoIDExame(TDados dados);
// The same as numbers; 0 when the text is not a number.
int PegaIDPaciente(TDados dados);
int PegaIDExame(TDados dados);

// The exam start the programming block holds.
struct TInicioExame {
    int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
    // A real date and time of the years 2000 to 2099.
    bool Valido() const;
    TDateTime DataHora() const; // only when Valido()
};
TInicioExame PegaInicio(TDados dados);

// The reading's status text from its flags: "Medida manual", then
// "-Cancelada" and "-Falha na medida " when those bits are set.
QString TextoDaMedida(uint8_t flags);
// Neither cancelled nor failed.
bool MedidaValida(uint8_t flags);

// Identification and firmware replies.
constexpr int kTamanhoIdentificacao = 50;
constexpr int kTamanhoFirmware = 29;
// The 16-bit little-endian number in the last two bytes equals the 16-bit
// sum of the bytes before them.
bool Checa_Checksum(std::span<const uint8_t> dados);
// The 8-bit sum.
uint8_t Calcula_Checksum(std::span<const uint8_t> dados);
// The firmware reply the program accepts.
std::span<const uint8_t, kTamanhoFirmware> FirmwareEsperado();
// Serial number: bytes 0-8 trimmed followed by bytes 16-31 trimmed.
QString NumeroSerie(std::span<const uint8_t> identificacao);
// Firmware version: bytes 32-47 trimmed.
QString VersaoFirmware(std::span<const uint8_t> identificacao);
} // namespace kd5093
