/*
 * Turns a bare dialog into the recorder panel in two stages: it first creates the controls as
 * children of the dialog and stores their pointers in the panel struct, then nests the layouts
 * that place them. The dialog owns the controls, so the stored pointers do not outlive it. No
 * signal is connected and no mark is checked here; the caller does both afterwards.
 */
#include "recorders/ui/painelgravador.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QRadioButton* Marca(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    // Turned off so that several stages can stay checked at once and code can clear each of them.
    r->setAutoExclusive(false);
    r->setFocusPolicy(Qt::NoFocus);
    r->setAttribute(Qt::WA_TransparentForMouseEvents); // marks, not choices
    return r;
}
} // namespace

void MontaPainelGravador(QDialog* dialogo, TPainelGravador& p, const QPixmap& cabecalho, const QString& modelo)
{
    dialogo->setWindowTitle(QStringLiteral(".:: Pressoria MAPA ::.."));
    // This replaces the whole set of flags and hides a window already on screen, so the panel is
    // built before the dialog is shown.
    dialogo->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
    // A null pixmap has width 0, so the header picture must be loaded by now.
    dialogo->setFixedWidth(cabecalho.width());
    p.Image1 = new QLabel(dialogo);
    p.Image1->setObjectName(QStringLiteral("Image1"));
    p.Image1->setPixmap(cabecalho);
    p.Label1 = new QLabel(modelo, dialogo);
    p.Label1->setObjectName(QStringLiteral("Label1"));
    // font() answers a copy; the change reaches the label only through setFont. A 9 point font
    // becomes 11 points.
    QFont negrito = p.Label1->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() + 2);
    p.Label1->setFont(negrito);

    p.pRadioButtonConectado = Marca(QStringLiteral("Conectando"), QStringLiteral("pRadioButtonConectado"), dialogo);
    p.pRadioButtonTarefas = Marca(QStringLiteral("Executando Tarefas"), QStringLiteral("pRadioButtonTarefas"), dialogo);
    p.pRadioButtonConcluido = Marca(QStringLiteral("Concluído"), QStringLiteral("pRadioButtonConcluido"), dialogo);

    p.pLabelStatusComunicacao = new QLabel(dialogo);
    p.pLabelStatusComunicacao->setObjectName(QStringLiteral("pLabelStatusComunicacao"));
    p.pLabelStatusComunicacao->setWordWrap(true);
    p.pLabelInformacao = new QLabel(dialogo);
    p.pLabelInformacao->setObjectName(QStringLiteral("pLabelInformacao"));
    p.pLabelInformacao->setWordWrap(true);
    // Keeps room for the information text even while it is empty, so that short messages do not
    // shift the button.
    p.pLabelInformacao->setMinimumHeight(64);
    QFont grande = p.pLabelInformacao->font();
    grande.setPointSizeF(grande.pointSizeF() + 3);
    p.pLabelInformacao->setFont(grande);
    p.pProgressBar = new QProgressBar(dialogo);
    p.pProgressBar->setObjectName(QStringLiteral("pProgressBar"));
    p.pProgressBar->setTextVisible(false);
    p.pBotaoCancelar = new QPushButton(QStringLiteral("Fechar"), dialogo);
    p.pBotaoCancelar->setObjectName(QStringLiteral("pBotaoCancelar"));
    p.pBotaoCancelar->setFlat(true);
    p.pBotaoCancelar->setMinimumWidth(96);

    // Created without a parent: addLayout below hands the row to the body.
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(p.pRadioButtonConectado);
    marcas->addWidget(p.pRadioButtonTarefas);
    marcas->addWidget(p.pRadioButtonConcluido);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(14, 8, 14, 12);
    corpo->addWidget(p.Label1);
    corpo->addLayout(marcas);
    corpo->addSpacing(6);
    corpo->addWidget(p.pLabelStatusComunicacao);
    corpo->addWidget(p.pProgressBar);
    corpo->addWidget(p.pLabelInformacao);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(p.pBotaoCancelar);
    corpo->addLayout(botoes);
    // Given the dialog, this becomes its top-level layout. Its zero margins let the picture touch
    // the edges, while the body keeps its own.
    auto* tudo = new QVBoxLayout(dialogo);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->setSpacing(0);
    tudo->addWidget(p.Image1);
    tudo->addLayout(corpo);
}
