#include "recorders/ui/frmsyncmonitormapa.h"

#include "recorders/syncmonitormapa.h"
#include "recorders/ui/painelgravador.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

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
    MontaPainelGravador(this, *this, Faixa(520, 56), QStringLiteral("VELANTIS RIVO-04/05"));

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
