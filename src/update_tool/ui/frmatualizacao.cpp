/*
 * Runs the update tool's window from start-up to the closing click. The first show queues
 * FormShow, which reads the settings, shows the database path, connects and, in an automatic run,
 * starts the update itself. A manual run waits for the start button or for another file picked
 * with SpeedButton1. The work is done by m_atualizacao, whose output lines come back through a
 * callback into pMemo. The caption of btnConfirma holds the phase: until it reads "&OK" a click
 * runs the update, afterwards it closes the window.
 */
#include "update_tool/ui/frmatualizacao.h"

#include "platform/mensagens.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace atualizador {

TpFrmPrincipal* pFrmPrincipal = nullptr;

namespace {
const QString kCaptionOk = QStringLiteral("&OK");

// The window's picture: a database drum.
QPixmap DesenhoBanco()
{
    // A new QPixmap holds undefined pixels, so it is made transparent before painting.
    QPixmap p(72, 80);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(30, 70, 130), 2));
    const QRectF corpo(8, 12, 56, 56);
    g.setBrush(QColor(70, 130, 200));
    g.drawRect(corpo.adjusted(0, 0, 0, -2));
    // Three discs from the bottom up, with tops at y = 44, 24 and 4; only the last, i = 0, takes
    // the lighter colour.
    for (int i = 2; i >= 0; --i) {
        g.setBrush(i == 0 ? QColor(140, 190, 240) : QColor(70, 130, 200));
        g.drawEllipse(QRectF(8, 4 + i * 20, 56, 16));
    }
    return p;
}
}

// CustomizeWindowHint drops the default title bar buttons, so only the hints listed here remain:
// title, system menu and close.
TpFrmPrincipal::TpFrmPrincipal(bool automatico, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_automatico(automatico)
{
    setWindowTitle(QStringLiteral("Pressoria UPDATE"));
    setFixedSize(631, 434);

    Image1 = new QLabel(this);
    Image1->setGeometry(16, 16, 96, 96);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(DesenhoBanco());
    Label1 = new QLabel(QStringLiteral("Update 3.10"), this);
    Label1->setGeometry(16, 116, 96, 20);
    Label1->setAlignment(Qt::AlignCenter);

    // The path is shown, never typed: its panel is disabled.
    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(128, 16, 451, 26);
    Panel1->setEnabled(false);
    EdtLocalGDB = new QLineEdit(Panel1);
    EdtLocalGDB->setFrame(false);
    EdtLocalGDB->setGeometry(3, 3, 445, 20);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Permite selecionar outro banco de dados"));
    SpeedButton1->setGeometry(585, 16, 30, 26);

    Panel2 = new QFrame(this);
    Panel2->setGeometry(128, 52, 487, 326);
    auto* layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    pMemo = new QPlainTextEdit(Panel2);
    pMemo->setReadOnly(true);
    pMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(pMemo);

    btnConfirma = new QPushButton(QStringLiteral("Iniciar"), this);
    btnConfirma->setGeometry(515, 394, 100, 26);
    // Stays disabled until EdtLocalGDBChange sees a path.
    btnConfirma->setEnabled(false);

    connect(SpeedButton1, &QToolButton::clicked, this, &TpFrmPrincipal::SpeedButton1Click);
    connect(EdtLocalGDB, &QLineEdit::textChanged, this, &TpFrmPrincipal::EdtLocalGDBChange);
    connect(btnConfirma, &QPushButton::clicked, this, &TpFrmPrincipal::btnConfirmaClick);
    // The callback captures this; it is held by the member m_atualizacao, so it goes with the
    // window. AposCadaLinha is tested because calling an empty std::function throws.
    m_atualizacao.AjustaSaida([this](const QString& linha) {
        pMemo->appendPlainText(linha);
        if (AposCadaLinha)
            AposCadaLinha();
    });
}

TpFrmPrincipal::~TpFrmPrincipal()
{
    // Clears the global only when it points here, so destroying a second window leaves the first
    // one reachable.
    if (pFrmPrincipal == this)
        pFrmPrincipal = nullptr;
}

void TpFrmPrincipal::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_mostrada)
        return;
    // Show events also come when the window is hidden and shown again; the flag keeps the start-up
    // to the first.
    m_mostrada = true;
    // Centred on the screen, then the start-up work once the window is up.
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    // Queued, so FormShow and its message boxes run from the event loop, after this event has
    // returned.
    QMetaObject::invokeMethod(this, &TpFrmPrincipal::FormShow, Qt::QueuedConnection);
}

void TpFrmPrincipal::FormShow()
{
    if (!m_atualizacao.LeArquivoConfiguracao()) {
        const QString erro = m_atualizacao.ErroArquivoConfiguracao();
        MostraMensagem(erro.isEmpty() ? QStringLiteral("Nao foi possivel localizar o arquivo de configuracao.") : erro,
                       QString::fromUtf16(u"Erro de inicialização"), TIconeMensagem::Exclamacao);
        SolicitaTerminoAplicacao();
    }
    // Setting a path that is not empty fires textChanged, which enables the start button.
    EdtLocalGDB->setText(m_atualizacao.PegaBanco());
    if (m_atualizacao.PegaBanco().isEmpty())
        return;
    if (!m_atualizacao.ConectaBancoDeDados()) {
        // Nobody waits at an automatic run: it ends after the box.
        if (m_automatico)
            close();
        return;
    }
    btnConfirma->setFocus();
    if (m_automatico)
        btnConfirmaClick();
}

void TpFrmPrincipal::SpeedButton1Click()
{
    // A cancelled dialog gives an empty path: the current one is kept and the connection is tried
    // again with it.
    const QString arquivo = m_escolheArquivo ? m_escolheArquivo() : QFileDialog::getOpenFileName(this);
    if (!arquivo.isEmpty()) {
        EdtLocalGDB->setText(arquivo);
        m_atualizacao.AjustaBanco(arquivo);
    }
    if (m_atualizacao.ConectaBancoDeDados()) {
        btnConfirma->setFocus();
    } else {
        btnConfirma->setEnabled(false);
        // The textChanged this fires carries an empty text, which EdtLocalGDBChange ignores, so
        // the button stays disabled.
        EdtLocalGDB->clear();
    }
}

void TpFrmPrincipal::EdtLocalGDBChange(const QString& texto)
{
    if (!texto.isEmpty())
        btnConfirma->setEnabled(true);
}

void TpFrmPrincipal::btnConfirmaClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (btnConfirma->text() != kCaptionOk) {
        m_atualizacao.IniciaExecucao();
        // Cleared before the run, since the callback only appends.
        pMemo->clear();
        AtualizaBancoDeDados();
        m_atualizacao.ConcluiExecucao();
    } else {
        close();
    }
    try {
        // The log is written after both branches; close() does not destroy the window, so its
        // members are still usable here.
        m_atualizacao.GravaLog();
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromStdString(e.what()), windowTitle(), TIconeMensagem::Erro);
    }
    QApplication::restoreOverrideCursor();
}

void TpFrmPrincipal::AtualizaBancoDeDados()
{
    m_atualizacao.AtualizaBancoDeDados();
    btnConfirma->setText(kCaptionOk);
    if (m_automatico) {
        // Override cursors form a stack. The wait cursor is taken off for the message box and put
        // back, so the final restore in btnConfirmaClick has one to remove.
        QApplication::restoreOverrideCursor();
        MostraMensagem(QString::fromUtf16(u"Procedimento de atualização realizado."), QStringLiteral("Update"),
                       TIconeMensagem::Informacao);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        close();
    }
}

} // namespace atualizador
