#pragma once
// One-way protection of passwords: Argon2id in libsodium's text form
// ("$argon2id$v=19$m=…,t=…,p=1$salt$hash"). The text carries the cost it
// was made with, so a stored hash is checked the same whatever cost new
// hashes are made with now.
#include <QByteArray>
#include <QString>
#include <cstddef>

namespace senhas {

// Cost of a new hash: passes over the memory, and the memory in bytes.
struct TCusto {
    unsigned long long passes;
    std::size_t memoria;
};

// libsodium's interactive cost, the one the program uses.
TCusto CustoPadrao();
// The least cost libsodium accepts. Only for hashes that protect nothing,
// as the tests' own.
TCusto CustoMinimo();
// The cost of the hashes made from now on (CustoPadrao until changed; only
// the test support changes it).
void AjustaCusto(const TCusto& custo);

// A new hash of 'senha' with a random salt. Throws std::runtime_error when
// the library cannot start or the memory the cost asks is not there.
QString Protege(const QByteArray& senha);
// The cost a stored hash may ask for: a hash edited to ask for more (a
// minute of work and gigabytes of memory at each login) is refused without
// being run. Ours ask for 64 MiB and 2 passes.
inline constexpr unsigned long long kMemoriaMaximaKiB = 256 * 1024;
inline constexpr unsigned long long kPassadasMaximas = 4;
// True when 'hash' is an Argon2id hash within that bound.
bool CustoAceito(const QString& hash);

// Whether 'senha' is the one 'hash' was made from; false for a text that is
// not a hash of this form or that asks for more than the bound.
bool Confere(const QString& hash, const QByteArray& senha);

} // namespace senhas
