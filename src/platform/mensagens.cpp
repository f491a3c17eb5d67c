/*
 * Sends message boxes through one replaceable presenter and keeps the flag that says the
 * application was asked to end; both are state of the whole process.
 */
#include "platform/mensagens.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>

namespace {
TApresentadorMensagem g_apresentador;
bool g_termino = false;
}

int MostraMensagem(const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes, int padrao)
{
    if (g_apresentador)
        return g_apresentador(texto, titulo, icone, botoes, padrao);
    std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
    // With Sim | Nao offered, 'padrao' 8 answers Nao here, while 0 goes on to the next line and
    // answers Sim.
    if (padrao & botoes)
        return padrao;
    return botoes & BotaoOk ? BotaoOk : (botoes & BotaoSim ? BotaoSim : botoes);
}

void AjustaApresentadorMensagem(TApresentadorMensagem apresentador) { g_apresentador = std::move(apresentador); }

void MostraExcecao(const std::exception& e)
{
    MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Pressoria"), TIconeMensagem::Erro);
}

void SolicitaTerminoAplicacao()
{
    g_termino = true;
    // Queued, so the quit waits for the event loop; with no application object only the flag is
    // set.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool TerminoSolicitado() { return g_termino; }
void AjustaTerminoSolicitado(bool valor) { g_termino = valor; }
