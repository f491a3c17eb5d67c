#pragma once
// INI files as Windows reads them: section and key names without regard to
// case, values kept verbatim (backslashes included), order preserved.
// The file is single-byte code page 1252 text; a file that starts with the
// UTF-8 byte-order mark is read as UTF-8. Reading is linear in the file's
// size, and a file larger than kTamanhoMaximo is not read at all.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TArquivoIni {
public:
    // A connection file holds a few lines; anything this large is not one.
    static constexpr qint64 kTamanhoMaximo = 1024 * 1024;

    explicit TArquivoIni(const QString& caminho);
    // Re-reads the file; a missing file is an empty one. False (and the
    // reason in Erro()) when the file exists but cannot be read or is too
    // large.
    bool Carrega();
    // Why the last Carrega failed, in words for the user; empty when it did not.
    QString Erro() const { return m_erro; }
    // Writes the file; false when it cannot be written.
    bool Grava() const;

    QString LeTexto(const QString& secao, const QString& chave, const QString& padrao = QString()) const;
    bool TemChave(const QString& secao, const QString& chave) const;
    void EscreveTexto(const QString& secao, const QString& chave, const QString& valor);
    QString Caminho() const { return m_caminho; }

private:
    struct Linha { QString chave, valor; };
    struct Secao {
        QString nome;
        std::vector<Linha> linhas;
        QHash<QString, std::size_t> indice; // folded key name -> line
    };
    Secao* AchaSecao(const QString& nome);
    const Secao* AchaSecao(const QString& nome) const;
    const Linha* AchaLinha(const QString& secao, const QString& chave) const;
    Secao& Acrescenta(const QString& nome);

    QString m_caminho;
    QString m_erro;
    std::vector<Secao> m_secoes;
    QHash<QString, std::size_t> m_indice; // folded section name -> section
};
