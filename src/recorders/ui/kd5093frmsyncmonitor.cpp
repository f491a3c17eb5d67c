#include "recorders/ui/kd5093frmsyncmonitor.h"

#include "recorders/kd5093syncmonitor.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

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
} // namespace

TpFrmSyncMonitorKD5093::TpFrmSyncMonitorKD5093(QWidget* pai) : QDialog(pai), m_controle(new TSyncMonitorKD5093(this))
{
    if (!pFrmSyncMonitorKD5093)
        pFrmSyncMonitorKD5093 = this;
    pGravador = m_controle->pGravador;
    setObjectName(QStringLiteral("TpFrmSyncMonitorKD5093"));
    MontaPainelGravador(this, *this, Cabecalho(500, 60), QStringLiteral("Gravador Velantis 5093"));
    pLabelInformacao->setMinimumHeight(72);
    pLabelInformacao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pProgressBar->setRange(0, 100);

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
