/*
 * Builds the byte frames sent to the recorder and checks the sums that close its replies.
 * PrefixoResposta supplies the four bytes that QuadroLeitura sends and that Checa_Checksum later
 * adds to the reply, so a reply to another page does not match the sum. Write frames are padded
 * with zeros and closed by a sum over everything before it. No state is kept between calls.
 */
#include "recorders/abpm04protocolo.h"

#include <climits>
#include <stdexcept>

namespace abpm04 {

uint8_t Calcula_Checksum(const uint8_t* bytes, int n)
{
    unsigned soma = 0;
    for (int i = 0; i < n; ++i)
        soma += bytes[i];
    return uint8_t(soma & 0xFF);
}

uint8_t Calcula_Checksum(const QByteArray& bytes)
{
    return Calcula_Checksum(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
}

bool Checa_Checksum(const uint8_t* prefixo, int tamanhoPrefixo, const uint8_t* resposta, int tamanhoResposta)
{
    // An empty reply has no sum byte to compare, so it fails here before the index tamanhoResposta
    // - 1 could become -1.
    if (tamanhoResposta < 1)
        return false;
    // Both partial sums are already modulo 256, and masking their total gives the same result as
    // one running sum: 0xF0 + 0x20 = 0x110, which leaves 0x10.
    const unsigned soma = unsigned(Calcula_Checksum(prefixo, tamanhoPrefixo)) +
                          Calcula_Checksum(resposta, tamanhoResposta - 1);
    return uint8_t(soma & 0xFF) == resposta[tamanhoResposta - 1];
}

bool Checa_Checksum(const QByteArray& prefixo, const QByteArray& resposta)
{
    return Checa_Checksum(reinterpret_cast<const uint8_t*>(prefixo.constData()), int(prefixo.size()),
                          reinterpret_cast<const uint8_t*>(resposta.constData()), int(resposta.size()));
}

QByteArray QuadroDespertar() { return QByteArray(26, 'U') + QByteArray("A??"); }

QByteArray PrefixoResposta(int comando, int pagina)
{
    switch (comando) {
    case ComandoDadosSistema: return QByteArray::fromHex("52590000");
    case ComandoNumeroSerie: return QByteArray::fromHex("52590001");
    case ComandoConfiguracao: return QByteArray::fromHex("52440000");
    case ComandoIdentificacao: return QByteArray::fromHex("52440001");
    case ComandoPagina: return QByteArray::fromHex("524400") + char(uint8_t(pagina));
    default: return QByteArray();
    }
}

QByteArray QuadroLeitura(int comando, int pagina)
{
    switch (comando) {
    case ComandoDadosSistema:
    case ComandoPagina: return PrefixoResposta(comando, pagina);
    // These three codes send the prefix plus a zero byte, five bytes in all; codes 1 and 6 send
    // just the four of the prefix.
    case ComandoNumeroSerie:
    case ComandoConfiguracao:
    case ComandoIdentificacao: return PrefixoResposta(comando) + char(0);
    default: return QByteArray();
    }
}

QByteArray QuadroDataHora(const QByteArray& dataHora6)
{
    // 2 + 12 + 6 bytes make 20, so with a full clock text the padding below adds nothing and the
    // sum lands as byte 21. A shorter text is filled with zeros to keep that length.
    QByteArray q = QByteArray("WY") + QByteArray(12, '\0') + dataHora6.left(6);
    q.append(QByteArray(kTamanhoEscrita - 1 - q.size(), '\0'));
    q.append(char(Calcula_Checksum(q)));
    return q;
}

QByteArray QuadroEscrita(int pagina, const QByteArray& dados16)
{
    QByteArray q = QByteArray("WR") + char(0) + char(uint8_t(pagina)) + dados16.left(16);
    q.append(QByteArray(kTamanhoEscrita - 1 - q.size(), '\0'));
    q.append(char(Calcula_Checksum(q)));
    return q;
}

int HexToInt(const QString& texto)
{
    if (texto.isEmpty())
        throw std::invalid_argument("texto hexadecimal vazio");
    qint64 valor = 0;
    for (const QChar c : texto) {
        int d;
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else
            throw std::invalid_argument("'" + texto.toStdString() + "' não é um valor hexadecimal válido");
        // The 64-bit total is tested after each digit, so it cannot overflow before the limit is
        // noticed: "7FFFFFFF" passes, "80000000" is refused at its last digit.
        valor = valor * 16 + d;
        if (valor > INT_MAX)
            throw std::invalid_argument("'" + texto.toStdString() + "' é grande demais");
    }
    return int(valor);
}

} // namespace abpm04
