#pragma once
// The home recorder's (Microlife BP3AC1PC) messages as pure functions: the
// HID reports that carry them over its USB-to-serial bridge, the reply
// checksum, hexadecimal text and base-62 identifiers, the identification and
// data block with its measurement entries, and the two messages the program
// writes (identifier write, initialisation). Texts are bytes: the recorder
// speaks ASCII hexadecimal, with a raw 0x01 or 0x1D here and there.
#include "platform/datahora.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <optional>

namespace microlife {

constexpr unsigned short kFabricante = 0x04B4;
constexpr unsigned short kProduto = 0x5500;
// An output report with its report-id byte (always 0) first.
constexpr int kTamanhoRelatorio = 9;
// Message bytes per chunk report; input payloads hold 1 to 7.
constexpr int kBytesPorPedaco = 7;
constexpr int kMaximoMedidas = 99;
// "zz": the third identifier field after every reset and in every write.
constexpr int kTerceiroIdPadrao = 3843;
// "zzzz": the largest id four base-62 digits hold.
constexpr int kMaiorIdentificador = 14776335;
// The count byte may announce up to 255 entries; the largest block is
// then its header, 255 full entries and the checksum.
constexpr int kMaiorQuantidadeBloco = 255;
constexpr int kMaiorResposta = 32 + kMaiorQuantidadeBloco * 32 + 2;
// Of the 66 characters of the identifier write, 65 go out.
constexpr int kTamanhoGravaId = 65;
constexpr int kTamanhoInicializacao = 89;
// Parameter codes of the identifier write: 15 erases the recorder's
// readings, 25 keeps them.
constexpr int kParametroApagar = 15;
constexpr int kParametroManter = 25;

constexpr char kACK = 0x06;
constexpr char kNAK = 0x15;
constexpr char kETB = 0x17;

enum TCodigoComando : int {
    ComandoNumeroSerie = 3,    // '>'
    ComandoFim = 21,           // '!'
    ComandoBloco = 22,         // '"'
    ComandoGravaId = 23,       // '#'
    ComandoFirmware = 24,      // '$'
    ComandoParametros = 26,    // '&'
    ComandoInicializacao = 27, // '\''
};
// The character a command code sends; 0 for a code with none.
char CaracterComando(int codigo);

// ------------------------------------------------------------------ reports
// 00 04 12 16 18 c 00 00 00.
QByteArray RelatorioComando(char comando);
// ceil(L/7) chunk reports "00 07" + seven bytes. A last chunk with fewer
// than seven bytes left keeps the previous chunk's bytes after them (zeros
// when the whole message is shorter than seven bytes).
QList<QByteArray> RelatoriosMensagem(const QByteArray& mensagem);
// 00 80 25 00 00 03: report 0, 9600 as 32-bit little-endian, format 3.
QByteArray RelatorioFeature();
// An input report as Linux reads it (no report-id byte): byte 0 of F1..F7
// carries that many payload bytes after it; anything else carries none.
QByteArray CargaRelatorio(const QByteArray& relatorio);
// The reply text grows by a payload: after ACK every byte but 00, 06, 15 and
// 17; after NAK or 17 nothing; otherwise every byte but 00.
void AcrescentaCarga(QByteArray& resposta, const QByteArray& carga);

// -------------------------------------------------------------- conversions
// Sum of the codes modulo 256 as two upper-case hexadecimal digits.
QByteArray Calcula_Checksum(const QByteArray& texto);
// The last two characters are the checksum of all before them.
bool Checa_Checksum_Mensagem(const QByteArray& mensagem);
// Hexadecimal in either case; -1 for an empty or non-hexadecimal text.
int HexToInt(const QByteArray& texto);
// 0 when every character is a digit of base 2, 8 or 16, else -1.
int Valida_Valor(const QByteArray& texto, int base);
// Each character as two upper-case hexadecimal digits of its code.
QByteArray CaracterToAscii(const QByteArray& texto);
// The character of a hexadecimal pair, or "-1" when it is not one.
QByteArray AsciiToCaracter(const QByteArray& par);
// Most significant digit first, padded with '0' on the left to the width.
QByteArray IntToBase62(int valor, int largura);
int Base62ToInt(const QByteArray& texto);

// ------------------------------------------------------------- identifiers
struct TIdentificacao {
    int paciente = 0;
    int exame = 0;
    int terceiro = kTerceiroIdPadrao;
    bool operator==(const TIdentificacao&) const = default;
};
// "00" + the ten characters of patient (4), exam (4) and third field (2) in
// base 62, each as two hexadecimal digits + "00": 24 characters.
QByteArray ConstroiID(const TIdentificacao& id);
// The ids of a block (characters 11 to 30); -1 each when they are not
// hexadecimal pairs of base-62 digits (0-9, A-Z, a-z).
TIdentificacao ReconstroiIDPacienteExameMonitor(const QByteArray& mensagem);
// Whether both ids fit four base-62 digits.
bool IdentificacaoCabe(int idPaciente, int idExame);

// The identifier write: parameter text, identifier field, 32 '0' and the
// checksum (66 characters, of which the first 65 are written).
QByteArray MensagemGravaId(int parametro, const TIdentificacao& id);
// The initialisation at 'agora': MMDDYY "20" hhnnss "000" 0x1D, the fixed
// parameters and the checksum (86 characters), then three zero bytes.
QByteArray MensagemInicializacao(TDateTime agora);

// ------------------------------------------------------------------- block
struct TMedidaBloco {
    TDateTime dataHora = 0;
    int pas = 0;
    int pad = 0;
    int fc = 0;
    int pp = 0;
    int map = 0;
    bool mam = false;
    bool arritmia = false;
    // False when the entry's date or time or a value is not real: such an
    // entry is never delivered.
    bool valida = false;
};

struct TBloco {
    int quantidade = 0;
    std::array<TMedidaBloco, kMaximoMedidas> medidas{};
};

// Decodes a checked block: the count at characters 3-4, then its entries
// of 32 characters (31 for a short one) from character 33. True when the
// identifier field holds base-62 digits and the count is 0 or every entry
// lay complete before the checksum. A count above 99 takes the header
// alone: no reading is decoded, and a download refuses the block.
bool ProcessaMensagem(const QByteArray& mensagem, TBloco& bloco);

enum class TEstadoBloco {
    Incompleto, // wait for more payloads
    Tomado,     // checked and decoded into the block
};
// The reply to '"' as it stands: taken once it reaches 31N + 34 characters,
// its checksum checks and it decodes.
TEstadoBloco TentaBloco(const QByteArray& resposta, TBloco& bloco);

// The identification read's count: the decimal texts of the block's first
// two bytes joined (0 and 5 give 5); 0 for a message of 9 characters or
// fewer or one that does not begin with two hexadecimal pairs.
int ContagemIdentificacao(const QByteArray& mensagem);

// A serial-number reply: every hexadecimal pair before the checksum as its
// decimal value, joined; nothing when a pair is not hexadecimal.
std::optional<QByteArray> NumeroSerie(const QByteArray& resposta);

} // namespace microlife
