#pragma once
// Frames of the RIVO-04/05 and ZozaDO-05 serial link: command codes, the
// wake-up preamble, read and write frames, the 8-bit sums that check them.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace abpm04 {

// Codes of the frames (the last command of the link).
enum TComando : int {
    ComandoDadosSistema = 1,
    ComandoNumeroSerie = 2,
    ComandoConfiguracao = 3,
    ComandoIdentificacao = 4,
    ComandoPagina = 6,
    ComandoDataHora = 7,
    ComandoGravaConfiguracao = 8,
    ComandoGravaIdentificacao = 9,
    ComandoGravaPagina = 17,
    ComandoNenhum = 152,
    ComandoDespertar = 153,
};

// Link states.
enum TEstadoMaquina : int {
    EstadoInicial = 0,
    EstadoQuadroEnviado = 1004,
    EstadoPortaAberta = 1007,
    EstadoFalhaAbertura = 1008,
};

constexpr int kTamanhoDespertar = 29;
constexpr int kTamanhoEscrita = 21;
constexpr int kTamanhoRespostaLeitura = 17;
// The reply buffer keeps at most this many bytes, and the port is read in
// chunks of at most this size.
constexpr int kTamanhoBufferResposta = 20;

// Sum of n bytes modulo 256.
uint8_t Calcula_Checksum(const uint8_t* bytes, int n);
uint8_t Calcula_Checksum(const QByteArray& bytes);
// True when the sum of the prefix and of the reply without its last byte,
// modulo 256, equals that last byte.
bool Checa_Checksum(const uint8_t* prefixo, int tamanhoPrefixo, const uint8_t* resposta, int tamanhoResposta);
bool Checa_Checksum(const QByteArray& prefixo, const QByteArray& resposta);

// 26 "U" then "A??".
QByteArray QuadroDespertar();
// The read frame of code 1, 2, 3, 4 or 6 (page 'pagina' for code 6).
QByteArray QuadroLeitura(int comando, int pagina = 0);
// The four bytes a read reply's sum starts from.
QByteArray PrefixoResposta(int comando, int pagina = 0);
// "WY", 12 zero bytes, the six clock bytes, sum.
QByteArray QuadroDataHora(const QByteArray& dataHora6);
// "WR" 00 page, the 16 bytes, sum (configuration page 0, identification page 1).
QByteArray QuadroEscrita(int pagina, const QByteArray& dados16);

// Value of a hexadecimal text (either case); raises std::invalid_argument on
// an empty text, a character outside 0-9/A-F or a value above INT_MAX.
int HexToInt(const QString& texto);

} // namespace abpm04
