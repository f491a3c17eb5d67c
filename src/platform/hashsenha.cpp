/*
 * Makes and checks Argon2id password hashes with libsodium. Gera and Confere both start the
 * library first, and Confere lets a stored hash reach the costly verification only after
 * CustoAceito has read its parameters and found them within bounds.
 */
#include "platform/hashsenha.h"

#include <QRegularExpression>
#include <sodium.h>
#include <stdexcept>

namespace hashsenha {

namespace {
void IniciaSodium()
{
    // A function-local static, so sodium_init runs once even when several threads arrive together;
    // the stored result is tested on each call.
    static const int iniciado = sodium_init();
    if (iniciado < 0)
        throw std::runtime_error("Não foi possível iniciar a biblioteca de criptografia.");
}
} // namespace

QString Gera(const QByteArray& senha)
{
    IniciaSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, senha.constData(), static_cast<unsigned long long>(senha.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("Não foi possível proteger a senha (memória insuficiente).");
    return QString::fromLatin1(hash);
}

bool CustoAceito(const QString& hash)
{
    static const QRegularExpression formato(
        QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=(\\d{1,3})\\$"));
    const QRegularExpressionMatch m = formato.match(hash);
    if (!m.hasMatch())
        return false;
    const qint64 memoria = m.captured(1).toLongLong();
    const qint64 passadas = m.captured(2).toLongLong();
    // "m=65536,t=2,p=1" passes; "m=262145" is one KiB above 256 * 1024 and fails.
    return memoria >= 8 && memoria <= kMemoriaMaximaKiB && passadas >= 1 && passadas <= kPassadasMaximas &&
           m.captured(3) == QLatin1String("1");
}

bool Confere(const QString& hash, const QByteArray& senha)
{
    // The text form with its final NUL fits in STRBYTES, so a longer text cannot be a hash of this
    // kind.
    if (hash.size() >= crypto_pwhash_STRBYTES || !CustoAceito(hash))
        return false;
    IniciaSodium();
    const QByteArray h = hash.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), senha.constData(), static_cast<unsigned long long>(senha.size())) ==
           0;
}

} // namespace hashsenha
