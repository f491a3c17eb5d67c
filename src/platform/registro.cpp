/*
 * Keeps settings in an INI file through QSettings, with registry keys as groups. AbreChave sets
 * the current key, which the value methods put before each name, so it has to succeed before they
 * are used; FechaChave writes pending changes and clears it. A group without entries does not
 * exist in an INI file, so a key created empty gets a ".chave" entry that Valores hides.
 */
#include "platform/registro.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString Normaliza(QString chave)
{
    // "\Software\Velantis\" becomes "Software/Velantis", so both spellings reach the same group.
    chave.replace(u'\\', u'/');
    while (chave.startsWith(u'/'))
        chave.remove(0, 1);
    while (chave.endsWith(u'/'))
        chave.chop(1);
    return chave;
}
}

QString TRegistro::CaminhoArquivo()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Velantis/Pressoria.ini");
}

TRegistro::TRegistro() : m_s(std::make_unique<QSettings>(CaminhoArquivo(), QSettings::IniFormat)) {}
// Defined here because unique_ptr needs the complete QSettings type to delete it, and the header
// only declares it.
TRegistro::~TRegistro() = default;

bool TRegistro::AbreChave(const QString& chave, bool criar)
{
    const QString c = Normaliza(chave);
    if (!criar) {
        // A key exists when it holds a value or a sub-key, or was created empty.
        m_s->beginGroup(c);
        const bool existe = !m_s->childKeys().isEmpty() || !m_s->childGroups().isEmpty();
        m_s->endGroup();
        const bool marcada = m_s->value(c + QStringLiteral("/.chave")).isValid();
        // On this return m_chave is unchanged: a key opened earlier stays the current one.
        if (!existe && !marcada)
            return false;
    } else {
        m_s->beginGroup(c);
        // Only a group with nothing in it gets the marker, so opening an existing key with 'criar'
        // writes nothing.
        const bool vazio = m_s->childKeys().isEmpty() && m_s->childGroups().isEmpty();
        m_s->endGroup();
        if (vazio)
            m_s->setValue(c + QStringLiteral("/.chave"), QString());
    }
    m_chave = c;
    return true;
}

void TRegistro::FechaChave()
{
    m_s->sync();
    m_chave.clear();
}

QString TRegistro::Chave(const QString& nome) const { return m_chave + u'/' + nome; }

bool TRegistro::ValorExiste(const QString& nome) const { return m_s->contains(Chave(nome)); }

QString TRegistro::LeTexto(const QString& nome) const { return m_s->value(Chave(nome)).toString(); }

void TRegistro::EscreveTexto(const QString& nome, const QString& valor) { m_s->setValue(Chave(nome), valor); }

void TRegistro::ApagaValor(const QString& nome) { m_s->remove(Chave(nome)); }

QStringList TRegistro::Valores() const
{
    m_s->beginGroup(m_chave);
    QStringList r = m_s->childKeys();
    // Each beginGroup needs its endGroup, or the full paths built by Chave would land below this
    // group.
    m_s->endGroup();
    r.removeAll(QStringLiteral(".chave"));
    return r;
}

void TRegistro::Sincroniza() { m_s->sync(); }
