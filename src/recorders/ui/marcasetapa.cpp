/*
 * Builds the three stage buttons as children of the given widget and lines them up in a row, in
 * stage order. The row itself has no parent yet, so the caller must add it to a layout.
 */
#include "recorders/ui/marcasetapa.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace {
QRadioButton* Marca(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    // Left on, auto-exclusion would let siblings uncheck each other, and code could not clear a
    // checked mark.
    r->setAutoExclusive(false);
    r->setFocusPolicy(Qt::NoFocus);
    r->setAttribute(Qt::WA_TransparentForMouseEvents); // marks, not choices
    return r;
}
} // namespace

TMarcasEtapa CriaMarcasEtapa(QWidget* pai)
{
    TMarcasEtapa m;
    m.conectado = Marca(QStringLiteral("Conectando"), QStringLiteral("pRadioButtonConectado"), pai);
    m.tarefas = Marca(QStringLiteral("Executando Tarefas"), QStringLiteral("pRadioButtonTarefas"), pai);
    m.concluido = Marca(QStringLiteral("Concluído"), QStringLiteral("pRadioButtonConcluido"), pai);
    m.linha = new QHBoxLayout;
    m.linha->addWidget(m.conectado);
    m.linha->addWidget(m.tarefas);
    m.linha->addWidget(m.concluido);
    return m;
}
