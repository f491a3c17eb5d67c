/*
 * Hashes passwords with Argon2id and checks them against stored hashes. Protege takes its cost
 * from g_custo, shared by the whole process; Confere takes it from the stored text, once
 * CustoAceito has found it within bounds.
 */
#include "platform/senhas.h"

#include <QRegularExpression>
#include <sodium.h>
#include <stdexcept>

namespace senhas {

namespace {

TCusto g_custo{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};

void IniciaSodium()
{
    // Runs once, even with several threads; the result is kept, so after a failure each later call
    // throws too.
    static const int iniciado = sodium_init();
    if (iniciado < 0)
        throw std::runtime_error("Não foi possível iniciar a biblioteca de criptografia.");
}

} // namespace

TCusto CustoPadrao() { return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE}; }

TCusto CustoMinimo() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

void AjustaCusto(const TCusto& custo) { g_custo = custo; }

QString Protege(const QByteArray& senha)
{
    IniciaSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, senha.constData(), static_cast<unsigned long long>(senha.size()), g_custo.passes,
                              g_custo.memoria, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("Não foi possível proteger a senha (memória insuficiente).");
    return QString::fromLatin1(hash);
}

bool CustoAceito(const QString& hash)
{
    // Checks only the header; salt and digest are left to the library. Ten digits at most always
    // fit the 64-bit conversion below.
    static const QRegularExpression formato(
        QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=(\\d{1,3})\\$"));
    const QRegularExpressionMatch m = formato.match(hash);
    if (!m.hasMatch())
        return false;
    const unsigned long long memoria = m.captured(1).toULongLong();
    const unsigned long long passadas = m.captured(2).toULongLong();
    // Memory is in KiB here: m=65536 (64 MiB) passes, m=1048576 (1 GiB) does not.
    return memoria >= 8 && memoria <= kMemoriaMaximaKiB && passadas >= 1 && passadas <= kPassadasMaximas &&
           m.captured(3) == QLatin1String("1");
}

bool Confere(const QString& hash, const QByteArray& senha)
{
    // Must come before the verification, which spends whatever the text asks for.
    if (!CustoAceito(hash))
        return false;
    IniciaSodium();
    const QByteArray h = hash.toLatin1();
    // The library reads the text up to its fixed size, terminator included.
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(h.constData(), senha.constData(), static_cast<unsigned long long>(senha.size()))
        == 0;
}

} // namespace senhas
