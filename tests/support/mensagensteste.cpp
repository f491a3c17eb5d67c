/*
 * One handler, installed for the object's lifetime, records each message box and works out its
 * answer at once.
 */
#include "mensagensteste.h"

TMensagensTeste::TMensagensTeste()
{
    AjustaApresentadorMensagem(
        [this](const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes, int padrao) {
            return Apresenta(texto, titulo, icone, botoes, padrao);
        });
}

// The handler captures this, so it has to be gone before the object is.
TMensagensTeste::~TMensagensTeste() { AjustaApresentadorMensagem({}); }

int TMensagensTeste::Apresenta(const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes,
                               int padrao)
{
    m_mensagens.append({texto, titulo, icone, botoes, padrao});
    if (m_aoApresentar) {
        const TMensagemRegistrada mostrada = m_mensagens.last(); // the action may show another box
        m_aoApresentar(mostrada);
    }
    // A queued answer wins over every other rule and is returned without a check against botoes.
    if (!m_respostas.isEmpty())
        return m_respostas.takeFirst();
    // A padrao of 0, or one the box does not offer, falls through to the rules below.
    if (m_enter && (padrao & botoes))
        return padrao;
    if (m_padrao != 0)
        return m_padrao;
    return (botoes & BotaoSim) ? int(BotaoSim) : int(BotaoOk);
}

QStringList TMensagensTeste::Textos() const
{
    QStringList r;
    for (const TMensagemRegistrada& m : m_mensagens)
        r << m.titulo + QStringLiteral(": ") + m.texto;
    return r;
}
