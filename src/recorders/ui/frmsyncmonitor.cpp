/*
 * Shows the state that a TSyncMonitor keeps and passes the user's actions on to it. The
 * constructor builds the widgets and draws the state once; after that each Mudou signal redraws
 * all of it through Atualiza. The first show starts the communication, so the operation and the
 * destination have to be set before it. Closing, whether asked for by the controller or by the
 * user, needs FormCloseQuery to agree, and the dialog's result tells whether the operation was
 * completed.
 */
#include "recorders/ui/frmsyncmonitor.h"

#include "recorders/microlife3ac1pctransporte.h"
#include "recorders/syncmonitor.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TpFrmSyncMonitor* pFrmSyncMonitor = nullptr;

namespace {
// The header band: a green band with a house and a cuff gauge, for the
// readings taken at home.
QPixmap Cabecalho(int largura, int altura)
{
    QPixmap imagem(largura, altura);
    imagem.fill(QColor(22, 110, 92));
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor(255, 255, 255, 200), 2));
    // The drawing hangs on the right and bottom edges. For 480 by 56, base is 44 and x is 384: the
    // house spans 384 to 424 with its roof at 6, and the gauge is a circle of radius 14 around
    // (450, 28).
    const int base = altura - 12, x = largura - 96;
    QPainterPath casa;
    casa.moveTo(x, base);
    casa.lineTo(x, base - 22);
    casa.lineTo(x + 20, base - 38);
    casa.lineTo(x + 40, base - 22);
    casa.lineTo(x + 40, base);
    casa.closeSubpath();
    pintor.drawPath(casa);
    pintor.drawEllipse(QPointF(x + 66, base - 16), 14, 14);
    // The needle goes 8 right and 9 up, about 12 long, so it stays inside the radius of 14.
    pintor.drawLine(QPointF(x + 66, base - 16), QPointF(x + 74, base - 25));
    QFont fonte = pintor.font();
    fonte.setBold(true);
    fonte.setPointSize(14);
    pintor.setFont(fonte);
    pintor.setPen(Qt::white);
    pintor.drawText(imagem.rect().adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Pressoria MRPA"));
    return imagem;
}

// A stage mark: shows progress, takes no clicks.
QRadioButton* Etapa(QWidget* pai, const char* nome, const QString& texto)
{
    auto* marca = new QRadioButton(texto, pai);
    marca->setObjectName(QLatin1String(nome));
    // Radio buttons with the same parent normally uncheck each other. The controller keeps a
    // separate flag for each stage, so several marks may be on at once.
    marca->setAutoExclusive(false);
    // Keeps the marks out of the Tab order; the attribute below does the same for the mouse.
    marca->setFocusPolicy(Qt::NoFocus);
    marca->setAttribute(Qt::WA_TransparentForMouseEvents);
    return marca;
}
} // namespace

TpFrmSyncMonitor::TpFrmSyncMonitor(QWidget* pai, std::unique_ptr<TTransporteMicrolife> transporte)
    : QDialog(pai), m_controle(new TSyncMonitor(this, std::move(transporte)))
{
    // Only the first dialog alive sets the global pointer, and only that one clears it when
    // destroyed.
    if (!pFrmSyncMonitor)
        pFrmSyncMonitor = this;
    // A borrowed pointer, valid as long as the controller is.
    pMonitor = m_controle->pMonitor;
    setObjectName(QStringLiteral("TpFrmSyncMonitor"));
    setWindowTitle(QStringLiteral(".:: Pressoria ::.."));
    // Replaces the whole set of flags, so what is not listed, such as a minimize button, is not
    // asked for. Done before showing because changing the flags hides a visible window.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Only the width is fixed; the height follows the layout. The band below repeats the 480 and
    // has to change with it.
    setFixedWidth(480);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Cabecalho(480, 56));
    Image1->setFixedSize(480, 56);
    Label1 = new QLabel(QStringLiteral("MICROLIFE BP3AC1PC - USB "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titulo = Label1->font();
    titulo.setBold(true);
    Label1->setFont(titulo);
    pRadioButtonConectado = Etapa(this, "pRadioButtonConectado", QStringLiteral("Conectando"));
    pRadioButtonTarefas = Etapa(this, "pRadioButtonTarefas", QStringLiteral("Executando Tarefas"));
    pRadioButtonConcluido = Etapa(this, "pRadioButtonConcluido", QStringLiteral("Concluído"));
    pLabelStatusComunicacao = new QLabel(this);
    pLabelStatusComunicacao->setObjectName(QStringLiteral("pLabelStatusComunicacao"));
    // Hiding the status keeps its room, so the dialog does not jump.
    QSizePolicy reserva = pLabelStatusComunicacao->sizePolicy();
    reserva.setRetainSizeWhenHidden(true);
    pLabelStatusComunicacao->setSizePolicy(reserva);
    pLabelInformacao = new QLabel(this);
    pLabelInformacao->setObjectName(QStringLiteral("pLabelInformacao"));
    pLabelInformacao->setWordWrap(true);
    pLabelInformacao->setAlignment(Qt::AlignCenter);
    QFont aviso = pLabelInformacao->font();
    aviso.setBold(true);
    aviso.setPointSizeF(aviso.pointSizeF() + 2);
    pLabelInformacao->setFont(aviso);
    // Room for the longest final text (four lines), so nothing is squeezed.
    pLabelInformacao->setMinimumHeight(4 * QFontMetrics(aviso).lineSpacing());
    // Made without a text: Atualiza gives it one from the controller's state, and enables or
    // disables it.
    pBotaoCancelar = new QPushButton(this);
    pBotaoCancelar->setObjectName(QStringLiteral("pBotaoCancelar"));
    pBotaoCancelar->setFlat(true);
    pBotaoCancelar->setMinimumWidth(96);

    // The header band edge to edge; below it the stages on the left, the
    // current step and the advice on the right.
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(Image1);
    coluna->addWidget(Label1, 0, Qt::AlignHCenter);
    auto* grade = new QGridLayout;
    grade->setContentsMargins(14, 4, 14, 12);
    grade->addWidget(pRadioButtonConectado, 0, 0);
    grade->addWidget(pRadioButtonTarefas, 1, 0);
    grade->addWidget(pRadioButtonConcluido, 2, 0);
    grade->addWidget(pLabelStatusComunicacao, 0, 1, 1, 2);
    // Starts beside the second stage and spans rows 1 to 3, one row below the last stage, which
    // leaves row 4 to the button.
    grade->addWidget(pLabelInformacao, 1, 1, 3, 2);
    grade->addWidget(pBotaoCancelar, 4, 2, Qt::AlignRight);
    grade->setColumnMinimumWidth(0, 150);
    // Column 1 takes the spare width, so the stages keep their 150 and the button stays at the
    // right.
    grade->setColumnStretch(1, 1);
    grade->setHorizontalSpacing(14);
    coluna->addLayout(grade);

    connect(m_controle, &TSyncMonitor::Mudou, this, &TpFrmSyncMonitor::Atualiza);
    // Fechar is a request: the same closing rule as for the user is asked before the dialog ends.
    connect(m_controle, &TSyncMonitor::Fechar, this, [this] {
        if (m_controle->FormCloseQuery())
            done(m_controle->PegaOperacaoConcluida() ? QDialog::Accepted : QDialog::Rejected);
    });
    connect(pBotaoCancelar, &QPushButton::clicked, m_controle, &TSyncMonitor::pBotaoCancelarClick);
    // The controller may already have a state that was set before the connection above, and the
    // labels are still empty.
    Atualiza();
}

TpFrmSyncMonitor::~TpFrmSyncMonitor()
{
    if (pFrmSyncMonitor == this)
        pFrmSyncMonitor = nullptr;
}

void TpFrmSyncMonitor::AjustaOperacao(int idPaciente, int idExame, int operacao)
{
    m_controle->AjustaOperacao(idPaciente, idExame, operacao);
}

void TpFrmSyncMonitor::AjustaDestino(TDestinoGravador* destino) { m_controle->AjustaDestino(destino); }

bool TpFrmSyncMonitor::PegaOperacaoConcluida() const { return m_controle->PegaOperacaoConcluida(); }

void TpFrmSyncMonitor::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Show events come again when the dialog is hidden and shown or restored; without the flag
    // each would start the communication anew.
    if (!m_mostrado) {
        m_mostrado = true;
        m_controle->IniciaComunicacao();
    }
}

void TpFrmSyncMonitor::reject()
{
    // Qt's close event handler calls reject() as well, so the close box arrives here like Esc.
    // Uses done() and not the base reject(), so that leaving after a completed operation still
    // gives Accepted. When refused, the dialog stays visible.
    if (m_controle->FormCloseQuery())
        done(m_controle->PegaOperacaoConcluida() ? QDialog::Accepted : QDialog::Rejected);
}

void TpFrmSyncMonitor::Atualiza()
{
    // All widgets are set from the one state, whatever changed, so no signal has to say which part
    // is new.
    const TTelaSyncMonitor& t = m_controle->Tela();
    pRadioButtonConectado->setChecked(t.conectado);
    pRadioButtonTarefas->setChecked(t.tarefas);
    pRadioButtonConcluido->setChecked(t.concluido);
    pLabelStatusComunicacao->setText(t.status);
    pLabelStatusComunicacao->setVisible(t.statusVisivel);
    pLabelInformacao->setText(t.informacao);
    pBotaoCancelar->setText(t.textoBotao);
    pBotaoCancelar->setEnabled(t.botaoHabilitado);
}
