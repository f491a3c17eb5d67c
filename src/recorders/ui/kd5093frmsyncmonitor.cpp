#include "recorders/ui/kd5093frmsyncmonitor.h"

#include "recorders/kd5093syncmonitor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TpFrmSyncMonitorKD5093* pFrmSyncMonitorKD5093 = nullptr;

namespace {
// The header picture: the recorder's infrared window facing the reader.
QPixmap Cabecalho(int largura, int altura)
{
    QPixmap p(largura, altura);
    p.fill(QColor(28, 44, 64));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const int meio = altura / 2;
    g.setBrush(QColor(70, 140, 110));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(largura - 120, 10, 56, altura - 20), 6, 6);
    g.setBrush(QColor(170, 30, 40));
    g.drawEllipse(QPointF(largura - 64, meio), 7, 7);
    g.setPen(QPen(QColor(255, 120, 120, 160), 2, Qt::DashLine));
    for (int i = 1; i <= 3; ++i)
        g.drawArc(QRectF(largura - 64 - 12 * i, meio - 12 * i, 24 * i, 24 * i), 120 * 16, 120 * 16);
    QFont f = g.font();
    f.setBold(true);
    f.setPointSize(14);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(p.rect().adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pressoria MAPA"));
    return p;
}

QRadioButton* Etapa(const QString& texto, const char* nome, QWidget* pai)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(QString::fromLatin1(nome));
    r->setAutoExclusive(false);
    r->setFocusPolicy(Qt::NoFocus);
    r->setAttribute(Qt::WA_TransparentForMouseEvents); // stages shown, not chosen
    return r;
}
} // namespace

TpFrmSyncMonitorKD5093::TpFrmSyncMonitorKD5093(QWidget* pai) : QDialog(pai), m_controle(new TSyncMonitorKD5093(this))
{
    if (!pFrmSyncMonitorKD5093)
        pFrmSyncMonitorKD5093 = this;
    pGravador = m_controle->pGravador;
    setObjectName(QStringLiteral("TpFrmSyncMonitorKD5093"));
    setWindowTitle(QStringLiteral(".:: Pressoria MAPA ::.."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedWidth(500);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Cabecalho(500, 60));
    Label1 = new QLabel(QStringLiteral("Gravador Velantis 5093"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titulo = Label1->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() + 2);
    Label1->setFont(titulo);

    pRadioButtonConectado = Etapa(QStringLiteral("Conectando"), "pRadioButtonConectado", this);
    pRadioButtonTarefas = Etapa(QStringLiteral("Executando Tarefas"), "pRadioButtonTarefas", this);
    pRadioButtonConcluido = Etapa(QStringLiteral("Concluído"), "pRadioButtonConcluido", this);

    pLabelStatusComunicacao = new QLabel(this);
    pLabelStatusComunicacao->setObjectName(QStringLiteral("pLabelStatusComunicacao"));
    pLabelInformacao = new QLabel(this);
    pLabelInformacao->setObjectName(QStringLiteral("pLabelInformacao"));
    pLabelInformacao->setWordWrap(true);
    pLabelInformacao->setMinimumHeight(72);
    pLabelInformacao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont info = pLabelInformacao->font();
    info.setPointSizeF(info.pointSizeF() + 2);
    pLabelInformacao->setFont(info);
    pProgressBar = new QProgressBar(this);
    pProgressBar->setObjectName(QStringLiteral("pProgressBar"));
    pProgressBar->setRange(0, 100);
    pProgressBar->setTextVisible(false);
    pBotaoCancelar = new QPushButton(QStringLiteral("Fechar"), this);
    pBotaoCancelar->setObjectName(QStringLiteral("pBotaoCancelar"));
    pBotaoCancelar->setFlat(true);
    pBotaoCancelar->setMinimumWidth(96);

    auto* etapas = new QHBoxLayout;
    etapas->addWidget(pRadioButtonConectado);
    etapas->addWidget(pRadioButtonTarefas);
    etapas->addWidget(pRadioButtonConcluido);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(pBotaoCancelar);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(14, 8, 14, 12);
    corpo->addWidget(Label1);
    corpo->addLayout(etapas);
    corpo->addSpacing(6);
    corpo->addWidget(pLabelStatusComunicacao);
    corpo->addWidget(pProgressBar);
    corpo->addWidget(pLabelInformacao);
    corpo->addLayout(rodape);
    auto* tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->setSpacing(0);
    tudo->addWidget(Image1);
    tudo->addLayout(corpo);

    connect(m_controle, &TSyncMonitorKD5093::Mudou, this, &TpFrmSyncMonitorKD5093::Atualiza);
    connect(m_controle, &TSyncMonitorKD5093::Fechar, this, [this] {
        if (m_controle->FormCloseQuery())
            done(m_controle->PegaOperacaoConcluida() ? QDialog::Accepted : QDialog::Rejected);
    });
    connect(pBotaoCancelar, &QPushButton::clicked, m_controle, &TSyncMonitorKD5093::pBotaoCancelarClick);
    Atualiza();
}

TpFrmSyncMonitorKD5093::~TpFrmSyncMonitorKD5093()
{
    if (pFrmSyncMonitorKD5093 == this)
        pFrmSyncMonitorKD5093 = nullptr;
}

void TpFrmSyncMonitorKD5093::AjustaDestino(TDestinoGravador* destino) { m_controle->AjustaDestino(destino); }

bool TpFrmSyncMonitorKD5093::ProgramarGravador(const KD5093_DADOS_EXAME* dados)
{
    m_controle->ProgramarGravador(dados);
    exec();
    return m_controle->PegaOperacaoConcluida();
}

bool TpFrmSyncMonitorKD5093::LerGravador()
{
    m_controle->LerGravador();
    exec();
    return m_controle->PegaOperacaoConcluida();
}

bool TpFrmSyncMonitorKD5093::PegaOperacaoConcluida() const { return m_controle->PegaOperacaoConcluida(); }

void TpFrmSyncMonitorKD5093::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_mostrado) {
        m_mostrado = true;
        m_controle->FormShow();
    }
}

void TpFrmSyncMonitorKD5093::reject()
{
    if (m_controle->FormCloseQuery())
        QDialog::reject();
}

void TpFrmSyncMonitorKD5093::Atualiza()
{
    const TTelaSyncKD5093& t = m_controle->Tela();
    pRadioButtonConectado->setChecked(t.conectado);
    pRadioButtonTarefas->setChecked(t.tarefas);
    pRadioButtonConcluido->setChecked(t.concluido);
    pLabelStatusComunicacao->setText(t.status);
    pLabelStatusComunicacao->setVisible(t.statusVisivel);
    pLabelInformacao->setText(t.informacao);
    QString cor;
    if (t.corInformacao == TTelaSyncKD5093::CorCinza)
        cor = QStringLiteral("color: #606060;");
    else if (t.corInformacao == TTelaSyncKD5093::CorVermelha)
        cor = QStringLiteral("color: #c00000;");
    pLabelInformacao->setStyleSheet(cor);
    pProgressBar->setValue(qBound(0, t.progresso, 100));
    pBotaoCancelar->setText(t.textoBotao);
    pBotaoCancelar->setEnabled(t.botaoHabilitado);
}
