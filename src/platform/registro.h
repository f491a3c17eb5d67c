#pragma once
// The per-user settings store in place of the registry key
// "Software\Velantis\Pressoria": an INI file under the user's config folder
// (XDG_CONFIG_HOME), same key paths, every value a string.
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

class TRegistro {
public:
    TRegistro();
    ~TRegistro();
    // Key path below the root, e.g. "Software\\Velantis\\Pressoria\\Relatorio".
    // False when 'criar' is false and the key does not exist.
    bool AbreChave(const QString& chave, bool criar);
    void FechaChave();
    bool ValorExiste(const QString& nome) const;
    QString LeTexto(const QString& nome) const;
    void EscreveTexto(const QString& nome, const QString& valor);
    void ApagaValor(const QString& nome);
    QStringList Valores() const;
    void Sincroniza();
    static QString CaminhoArquivo();

private:
    QString Chave(const QString& nome) const;
    std::unique_ptr<QSettings> m_s;
    QString m_chave;
};
