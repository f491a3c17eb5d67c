#include "recorders/ui/frmsyncmonitormapa.h"

#include "recorders/syncmonitormapa.h"
#include "recorders/ui/marcasetapa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TpFrmSyncMonitorMapa* pFrmSyncMonitorMapa = nullptr;

namespace {
// The header band: a blue gradient with a pressure trace.
QPixmap Faixa(int largura, int altura)
{
    QPixmap p(largura, altura);
    QPainter g(&p);
    QLinearGradient fundo(0, 0, largura, 0);
    fundo.setColorAt(0, QColor(16, 58, 110));
    fundo.setColorAt(1, QColor(58, 130, 196));
    g.fillRect(p.rect(), fundo);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath traco;
    const int meio = altura * 2 / 3;
    traco.moveTo(0, meio);
    for (int x = 0; x < largura; x += 60) {
        traco.lineTo(x + 20, meio);
        traco.lineTo(x + 28, meio - altura / 3);
        traco.lineTo(x + 34, meio + altura / 6);
        traco.lineTo(x + 40, meio);
    }
    g.setPen(QPen(QColor(255, 255, 255, 90), 2));
    g.drawPath(traco);
    QFont f = g.font();
    f.setBold(true);
    f.setPointSize(14);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(p.rect().adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pressoria MAPA"));
    return p;
}

} // namespace

TpFrmSyncMonitorMapa::TpFrmSyncMonitorMapa(QWidget* pai) : QDialog(pai), m_controle(new TSyncMonitorMapa(this))
{
    if (!pFrmSyncMonitorMapa)
        pFrmSyncMonitorMapa = this;
    pMonitor = m_controle->pMonitor;
    setObjectName(QStringLiteral("TpFrmSyncMonitorMapa"));
    setWindowTitle(QStringLiteral(".:: Pressoria MAPA ::.."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedWidth(520);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Faixa(520, 56));
    Label1 = new QLabel(QStringLiteral("VELANTIS RIVO-04/05"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrito = Label1->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() + 2);
    Label1->setFont(negrito);

    const TMarcasEtapa marcas = CriaMarcasEtapa(this);
    pRadioButtonConectado = marcas.conectado;
    pRadioButtonTarefas = marcas.tarefas;
    pRadioButtonConcluido = marcas.concluido;

    pLabelStatusComunicacao = new QLabel(this);
    pLabelStatusComunicacao->setObjectName(QStringLiteral("pLabelStatusComunicacao"));
    pLabelStatusComunicacao->setWordWrap(true);
    pLabelInformacao = new QLabel(this);
    pLabelInformacao->setObjectName(QStringLiteral("pLabelInformacao"));
    pLabelInformacao->setWordWrap(true);
    pLabelInformacao->setMinimumHeight(64);
    QFont grande = pLabelInformacao->font();
    grande.setPointSizeF(grande.pointSizeF() + 3);
    pLabelInformacao->setFont(grande);
    pProgressBar = new QProgressBar(this);
    pProgressBar->setObjectName(QStringLiteral("pProgressBar"));
    pProgressBar->setTextVisible(false);
    pBotaoCancelar = new QPushButton(QStringLiteral("Fechar"), this);
    pBotaoCancelar->setObjectName(QStringLiteral("pBotaoCancelar"));
    pBotaoCancelar->setFlat(true);
    pBotaoCancelar->setMinimumWidth(96);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(14, 8, 14, 12);
    corpo->addWidget(Label1);
    corpo->addLayout(marcas.linha);
    corpo->addSpacing(6);
    corpo->addWidget(pLabelStatusComunicacao);
    corpo->addWidget(pProgressBar);
    corpo->addWidget(pLabelInformacao);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pBotaoCancelar);
    corpo->addLayout(botoes);
    auto* tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->setSpacing(0);
    tudo->addWidget(Image1);
    tudo->addLayout(corpo);

    connect(m_controle, &TSyncMonitorMapa::Mudou, this, &TpFrmSyncMonitorMapa::Atualiza);
    connect(m_controle, &TSyncMonitorMapa::Fechar, this, [this] {
        if (m_controle->FormCloseQuery())
            done(m_controle->PegaOperacaoConcluida() ? QDialog::Accepted : QDialog::Rejected);
    });
    connect(pBotaoCancelar, &QPushButton::clicked, m_controle, &TSyncMonitorMapa::pBotaoCancelarClick);
    Atualiza();
}

TpFrmSyncMonitorMapa::~TpFrmSyncMonitorMapa()
{
    if (pFrmSyncMonitorMapa == this)
        pFrmSyncMonitorMapa = nullptr;
}

void TpFrmSyncMonitorMapa::AjustaOperacao(int modo, int idPaciente, int idExame, bool mostraMedidas, int pressaoMaxima,
                                          int tipoManguito, TDateTime inicio, int tipoGravador)
{
    m_controle->AjustaOperacao(modo, idPaciente, idExame, mostraMedidas, pressaoMaxima, tipoManguito, inicio,
                               tipoGravador);
}

void TpFrmSyncMonitorMapa::AjustaDestino(TDestinoGravador* destino) { m_controle->AjustaDestino(destino); }

bool TpFrmSyncMonitorMapa::PegaOperacaoConcluida() const { return m_controle->PegaOperacaoConcluida(); }

void TpFrmSyncMonitorMapa::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_mostrado) {
        m_mostrado = true;
        m_controle->FormShow();
    }
}

void TpFrmSyncMonitorMapa::reject()
{
    if (m_controle->FormCloseQuery())
        QDialog::reject();
}

void TpFrmSyncMonitorMapa::Atualiza()
{
    const TTelaSyncMapa& t = m_controle->Tela();
    Label1->setText(t.modelo.isEmpty() ? QStringLiteral("VELANTIS RIVO-04/05") : t.modelo);
    pRadioButtonConectado->setChecked(t.conectado);
    pRadioButtonTarefas->setChecked(t.tarefas);
    pRadioButtonConcluido->setChecked(t.concluido);
    pLabelStatusComunicacao->setText(t.status);
    pLabelInformacao->setText(t.informacao);
    pProgressBar->setMaximum(qMax(1, t.progressoMaximo));
    pProgressBar->setValue(qBound(0, t.progresso, qMax(1, t.progressoMaximo)));
    pBotaoCancelar->setText(t.textoBotao);
    pBotaoCancelar->setEnabled(t.botaoHabilitado);
}
