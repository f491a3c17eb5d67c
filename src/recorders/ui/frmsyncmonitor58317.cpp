/*
 * Shows the exchange with the recorder that a TSyncMonitor58317 controls: stage marks, two status
 * texts and a progress bar. The Ajusta methods hand the settings to the controller and belong
 * before the first show, which starts it through FormShow. Each Mudou signal then redraws
 * everything in Atualiza. All ways of closing meet in done(), which ends the exchange once and
 * takes the result from the operation's outcome.
 */
#include "recorders/ui/frmsyncmonitor58317.h"

#include "recorders/syncmonitor58317.h"
#include "recorders/ui/marcasetapa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TpFrmSyncMonitor58317* pFrmSyncMonitor58317 = nullptr;

TpFrmSyncMonitor58317::TpFrmSyncMonitor58317(QWidget* pai, TSyncMonitor58317* controle)
    : QDialog(pai), m_controle(controle ? controle : new TSyncMonitor58317)
{
    // The dialog takes over the controller, also one passed in by the caller, and deletes it with
    // itself.
    m_controle->setParent(this);
    // The first dialog alive holds the global pointer; the destructor clears it only if it is its
    // own.
    if (!pFrmSyncMonitor58317)
        pFrmSyncMonitor58317 = this;
    setObjectName(QStringLiteral("TpFrmSyncMonitor58317"));
    setWindowTitle(QStringLiteral(".:: Pressoria MAPA ::.."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedWidth(480);

    Label1 = new QLabel(QStringLiteral("VELANTIS 58317"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont modelo = Label1->font();
    modelo.setBold(true);
    modelo.setPointSizeF(modelo.pointSizeF() + 4);
    Label1->setFont(modelo);

    // The marks come with their own row layout, marcas.linha, which is placed in the dialog's
    // column below.
    const TMarcasEtapa marcas = CriaMarcasEtapa(this);
    pRadioButtonConectado = marcas.conectado;
    pRadioButtonTarefas = marcas.tarefas;
    pRadioButtonConcluido = marcas.concluido;

    pLabelStatus = new QLabel(this);
    pLabelStatus->setObjectName(QStringLiteral("pLabelStatus"));
    pLabelStatus->setWordWrap(true);
    QFont titulo = pLabelStatus->font();
    titulo.setBold(true);
    titulo.setItalic(true);
    titulo.setPointSizeF(titulo.pointSizeF() + 5);
    pLabelStatus->setFont(titulo);
    pLabelStatuscomunicacao = new QLabel(this);
    pLabelStatuscomunicacao->setObjectName(QStringLiteral("pLabelStatuscomunicacao"));
    pLabelStatuscomunicacao->setWordWrap(true);
    // Keeps room for the text, so the progress bar does not move when it is empty or short.
    pLabelStatuscomunicacao->setMinimumHeight(40);
    QFont detalhe = pLabelStatuscomunicacao->font();
    detalhe.setBold(true);
    pLabelStatuscomunicacao->setFont(detalhe);
    pProgressBar = new QProgressBar(this);
    pProgressBar->setObjectName(QStringLiteral("pProgressBar"));
    pProgressBar->setTextVisible(false);
    SpeedButton1 = new QPushButton(QStringLiteral("Fechar"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setMinimumWidth(96);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SpeedButton1);
    auto* tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(16, 12, 16, 12);
    tudo->addWidget(Label1);
    tudo->addLayout(marcas.linha);
    tudo->addSpacing(8);
    tudo->addWidget(pLabelStatus);
    tudo->addWidget(pLabelStatuscomunicacao);
    tudo->addWidget(pProgressBar);
    tudo->addLayout(botoes);

    connect(m_controle, &TSyncMonitor58317::Mudou, this, &TpFrmSyncMonitor58317::Atualiza);
    // Rejected is only the default here: done() turns it into Accepted when the operation was
    // completed.
    connect(m_controle, &TSyncMonitor58317::Fechar, this, [this] { done(QDialog::Rejected); });
    // The button does not close the dialog itself; the controller is told, and its Fechar signal
    // does the closing.
    connect(SpeedButton1, &QPushButton::clicked, m_controle, &TSyncMonitor58317::SpeedButton1Click);
    Atualiza();
}

TpFrmSyncMonitor58317::~TpFrmSyncMonitor58317()
{
    if (pFrmSyncMonitor58317 == this)
        pFrmSyncMonitor58317 = nullptr;
}

void TpFrmSyncMonitor58317::AjustaOperacao(int modo, int idPaciente, int idExame, bool mostraMedidas,
                                           int quantidadePeriodos)
{
    m_controle->AjustaOperacao(modo, idPaciente, idExame, mostraMedidas, quantidadePeriodos);
}

void TpFrmSyncMonitor58317::AjustaPeriodo(int indice, int horaInicial, int intervalo, bool bip)
{
    m_controle->AjustaPeriodo(indice, horaInicial, intervalo, bip);
}

void TpFrmSyncMonitor58317::AjustaDestino(TDestinoGravador* destino) { m_controle->AjustaDestino(destino); }

bool TpFrmSyncMonitor58317::PegaOperacaoConcluida() const { return m_controle->PegaOperacaoConcluida(); }

void TpFrmSyncMonitor58317::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A dialog hidden and shown again gets another show event, which must not start the exchange a
    // second time.
    if (!m_mostrado) {
        m_mostrado = true;
        m_controle->FormShow();
    }
}

void TpFrmSyncMonitor58317::done(int resultado)
{
    // Every way out (button, close box, Esc) ends the companion's exchange.
    if (!m_fechado) {
        // Set before FormClose(), so that a Fechar signal sent from inside it would come back here
        // without calling it again.
        m_fechado = true;
        m_controle->FormClose();
    }
    // The outcome is read after FormClose() and wins over the argument: Esc after a completed
    // operation still returns Accepted.
    QDialog::done(m_controle->PegaOperacaoConcluida() ? QDialog::Accepted : resultado);
}

void TpFrmSyncMonitor58317::Atualiza()
{
    const TTela58317& t = m_controle->Tela();
    // Compared before the labels are set, as afterwards they would equal the new texts. A change
    // in progress alone does not count as a step.
    const bool novoPasso = pLabelStatus->text() != t.status || pLabelStatuscomunicacao->text() != t.comunicacao;
    pRadioButtonConectado->setChecked(t.conectado);
    pRadioButtonTarefas->setChecked(t.tarefas);
    pRadioButtonConcluido->setChecked(t.concluido);
    pLabelStatus->setText(t.status);
    pLabelStatuscomunicacao->setText(t.comunicacao);
    // At least 1, because a bar with minimum and maximum both 0 shows Qt's busy animation. The
    // maximum goes before the value, since setValue ignores a value outside the range: going from
    // 10 to 100 with progress 50, the opposite order would lose the 50.
    pProgressBar->setMaximum(std::max(1, t.progressoMaximo));
    // Clamped for the same reason: progress 120 of 100 shows 100, and progress 5 with a maximum of
    // 0 shows 1 of 1.
    pProgressBar->setValue(std::clamp(t.progresso, 0, std::max(1, t.progressoMaximo)));
    // A step's texts are on screen while the step runs, also when it blocks
    // (opening the exam, checking its readings).
    if (novoPasso) {
        // repaint() draws at once, while the update that setText asks for waits for the event
        // loop, which a blocking step holds up.
        pLabelStatus->repaint();
        pLabelStatuscomunicacao->repaint();
    }
}
