#pragma once
// Memory of the RIVO-04/05 and ZozaDO-05 recorders: the configuration block
// (page 0), the identification block (page 1) and the 16-byte pages from
// page 4 on, three 5-byte entries each. Builds the schedule pages written
// before an exam and decodes the pages read back after it.
#include "platform/datahora.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

// One planned reading of the schedule the exam controller fills.
struct TMedidaAgendada {
    TDateTime DataHora = 0; // only its year and month are used
    int Dia = 0;
    int Hora = 0;
    int Minuto = 0;
};

namespace abpm04 {

using TPagina = std::array<uint8_t, 16>;

constexpr int kMaximoAgenda = 612;        // schedule entries the component holds
constexpr int kPaginasAgenda = 243;       // pages GeraMedidasMonitor builds
constexpr int kSlotsPaginas = 247;        // page slots of the component
constexpr int kPrimeiraPaginaMedidas = 4; // first page of the measurement area
constexpr int kUltimaPaginaLida = 243;    // last page a read asks for
// Largest identifier the six hexadecimal digits of the block hold.
constexpr int kMaiorIdentificador = 0xFFFFFF;

// Binary-coded decimal of 0-99 (12 -> 0x12) and back (two-digit values).
uint8_t ParaBCD(int valor);
int DeBCD(uint8_t valor);

// The date-time word, high byte first: day bits 15-11, hour 10-6, minute 5-0.
void ConverteDateTimeParaDateTimeMonitor(int dia, int hora, int minuto, uint8_t& alto, uint8_t& baixo);
void ConverteDateTimeMonitorParaDateTime(int alto, int baixo, int& dia, int& hora, int& minuto);
// Marker byte: year modulo 4 in bits 5-4, month in bits 3-0.
int ConverteAnoMesMedida(int ano, int mes);
void ConverteAnoMesMonitor(int marcador, int& topo, int& anoMod4, int& mes);
// Systolic = PAD + PP as a whole number (never reduced to 8 bits).
void FormataDadosPressoricos(int pad, int pp, int pulso, int& pas, int& diastolica, int& frequencia);
// The six clock bytes of the clock write: year mod 4, month, day, hour,
// minute, second, each in binary-coded decimal.
QByteArray FormataAnoParaMonitor(TDateTime agora);

// Schedule pages for the first n entries (0 to 612): 243 pages, a year/month
// marker ahead of the first entry of every month. Raises
// std::invalid_argument for n outside 0..min(612, lista.size()).
std::vector<TPagina> GeraPaginasAgenda(std::span<const TMedidaAgendada> lista, int n);
// Configuration byte 3's count: n div 3 + 3.
int PaginasDaAgenda(int n);

// Identification block: patient and exam as six upper-case hexadecimal
// digits around "X", then "W" and the start year in binary-coded decimal.
// Raises std::out_of_range for an identifier outside 0..16777215.
TPagina BlocoIdentificacao(int idPaciente, int idExame, TDateTime inicio);
struct TIdentificacaoLida {
    QString paciente = QStringLiteral("0"); // decimal texts, "0" and "0" when unreadable
    QString exame = QStringLiteral("0");
    QString ano;                            // four characters from bytes 14 and 15
};
TIdentificacaoLida LeBlocoIdentificacao(const TPagina& bloco);

// The configuration block to write: the one last read (zeros when none)
// with byte 1 = 4, byte 3 = 4 + schedule pages, byte 4 show readings,
// byte 6 cuff type and byte 7 = pressure in mmHg - 50 held in 0..255.
TPagina BlocoConfiguracao(const TPagina& lido, int paginasAgenda, bool mostraMedidas, int pressaoMaximaMmHg,
                          int tipoManguito);

// Bytes 12, 13 and 14 of the serial-number reply as two hex digits each.
QString NumeroSerie(const uint8_t* bloco16);
// System data: bytes 0, 1, 4, 5, 6 and 9-15 read as BCD, 2, 3, 7, 8 plain.
std::array<int, 16> DadosSistema(const uint8_t* bloco16);

QString NotaErro(int codigo);
QString NotaEvento(int codigo);
extern const QString kNotaMedidaManual;

// One decoded entry of the pages read.
struct TRegistroLido {
    int pagina = 0; // index among the pages decoded, from 0
    TDateTime dataHora = 0;
    int pas = 0, pad = 0, pulso = 0, pp = 0, pam = 0;
    QString nota;
    QString tipo; // "M" reading or error, "E" event
};
struct TDecodificacao {
    std::vector<TRegistroLido> registros;
    // Entries whose month, day, hour or minute make no real date-time.
    int dataInvalida = 0;
};
// Decodes the first 'paginas.size()' pages read (the measurement area from
// configuration byte 1 on). 'anoBase' is the identification block's year,
// 'anoAtual' the computer's, used when a marker fits neither.
TDecodificacao DecodificaPaginas(std::span<const TPagina> paginas, int anoBase, int byte1, int byte3, int anoAtual);

} // namespace abpm04
