/*
 * Catches what escapes an event's delivery and turns it into a message box, or a stderr line while
 * one is up.
 */
#include "app/aplicacao.h"

#include "platform/guarda.h"
#include "platform/mensagens.h"

#include <cstdio>
#include <exception>

bool TAplicacao::notify(QObject* destino, QEvent* evento)
{
    try {
        return QApplication::notify(destino, evento);
    } catch (...) {
        const QString texto = TextoExcecao(std::current_exception());
        if (m_mostrando) {
            std::fprintf(stderr, "Pressoria: %s\n", qPrintable(texto));
            return false;
        }
        // Set before the box opens, because its events come back through notify.
        m_mostrando = true;
        MostraMensagem(texto, QStringLiteral("Pressoria"), TIconeMensagem::Erro);
        m_mostrando = false;
        return false;
    }
}
