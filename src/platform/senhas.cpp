#include "platform/senhas.h"

#include <sodium.h>
#include <stdexcept>

namespace senhas {

namespace {

TCusto g_custo{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};

void IniciaSodium()
{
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

bool Confere(const QString& hash, const QByteArray& senha)
{
    IniciaSodium();
    const QByteArray h = hash.toLatin1();
    // The library reads the text up to its fixed size, terminator included.
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(h.constData(), senha.constData(), static_cast<unsigned long long>(senha.size()))
        == 0;
}

} // namespace senhas
