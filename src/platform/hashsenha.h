#pragma once
// Password hashes (Argon2id, in libsodium's text form
// "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$salt$hash"), shared by the
// users' passwords and the report designer's lock.
#include <QByteArray>
#include <QString>

namespace hashsenha {

// The cost a stored hash may ask for: a hash edited to ask for more (a
// minute of work and gigabytes of memory) is refused without being run.
inline constexpr qint64 kMemoriaMaximaKiB = 256 * 1024;
inline constexpr qint64 kPassadasMaximas = 4;

// A new hash of 'senha' at the interactive cost; raises std::runtime_error
// when there is not memory for it.
QString Gera(const QByteArray& senha);
// True when 'hash' is an Argon2id hash within the cost bound.
bool CustoAceito(const QString& hash);
// True when 'hash' is an Argon2id hash within the cost bound and 'senha'
// is its password.
bool Confere(const QString& hash, const QByteArray& senha);

} // namespace hashsenha
