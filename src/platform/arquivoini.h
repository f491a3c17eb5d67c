#pragma once
// INI files as Windows reads them: section and key names without regard to
// case, values kept verbatim (backslashes included), order preserved.
// The file is single-byte code page 1252 text.
#include <QString>
#include <QStringList>
#include <vector>

class TArquivoIni {
public:
    explicit TArquivoIni(const QString& caminho);
    // Re-reads the file; a missing file is an empty one. False when the
    // file exists but cannot be read.
    bool Carrega();
    // Writes the file; false when it cannot be written.
    bool Grava() const;

    QString LeTexto(const QString& secao, const QString& chave, const QString& padrao = QString()) const;
    bool TemChave(const QString& secao, const QString& chave) const;
    void EscreveTexto(const QString& secao, const QString& chave, const QString& valor);
    QString Caminho() const { return m_caminho; }

private:
    struct Linha { QString chave, valor; };
    struct Secao { QString nome; std::vector<Linha> linhas; };
    Secao* AchaSecao(const QString& nome);
    const Secao* AchaSecao(const QString& nome) const;

    QString m_caminho;
    std::vector<Secao> m_secoes;
};
