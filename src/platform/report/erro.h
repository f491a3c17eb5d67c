#pragma once
// Errors of the report engine: a template that cannot be read, a variable
// or dataset the report lacks, an expression that does not parse. The
// message is Portuguese and ready to show.
#include <QString>
#include <stdexcept>

class ERelatorio : public std::runtime_error {
public:
    explicit ERelatorio(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString& Mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};
