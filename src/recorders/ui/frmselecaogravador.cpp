/*
 * Draws and runs the borderless recorder chooser. The constructor builds the background, the
 * closing X and four picture buttons, stacked at the left edge. Each show clears the last choice
 * and spreads the buttons according to which ones are hidden, so hiding has to be done before
 * showing. A button click stores its recorder code and accepts the dialog, while the X rejects it
 * and leaves -1.
 */
#include "recorders/ui/frmselecaogravador.h"

#include "recorders/dialogosgravador.h"
#include "recorders/selecaogravador.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

TpFrmSelecaoGravador* pFrmSelecaoGravador = nullptr;

namespace {
constexpr int kAlturaFundo = 250;
constexpr int kTopoBotoes = 80;
constexpr int kAlturaBotao = 140;

QPixmap Fundo()
{
    QPixmap p(TpFrmSelecaoGravador::kLarguraFundo, kAlturaFundo);
    QPainter g(&p);
    QLinearGradient grad(0, 0, 0, kAlturaFundo);
    grad.setColorAt(0, QColor(232, 240, 250));
    grad.setColorAt(1, QColor(190, 210, 235));
    g.fillRect(p.rect(), grad);
    g.setPen(QPen(QColor(16, 58, 110), 3));
    // The 3-pixel pen is centred on the line it draws, so the rectangle is inset to keep the whole
    // frame inside the pixmap. At 750 pixels wide the sides are drawn at 1 and 748 and cover
    // columns 0 to 749.
    g.drawRect(p.rect().adjusted(1, 1, -2, -2));
    return p;
}

// A drawn recorder: a rounded case with a display and a button.
QIcon Aparelho(const QColor& cor)
{
    QPixmap p(72, 88);
    // A new pixmap holds undefined pixels; without this fill the corners outside the rounded case
    // would show them.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(cor.darker(160), 2));
    g.setBrush(cor);
    g.drawRoundedRect(QRectF(4, 4, 64, 80), 12, 12);
    g.setBrush(QColor(210, 230, 210));
    g.drawRoundedRect(QRectF(14, 14, 44, 26), 4, 4);
    g.setBrush(QColor(240, 240, 240));
    g.drawEllipse(QPointF(36, 62), 9, 9);
    return QIcon(p);
}

QToolButton* Botao(const QString& nome, const QString& texto, const QString& dica, const QColor& cor, QWidget* pai)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setIcon(Aparelho(cor));
    b->setIconSize(QSize(72, 88));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // The x of 0 is provisional: the buttons lie on top of each other until FormShow moves them.
    // The y and the size are final.
    b->setGeometry(0, kTopoBotoes, TpFrmSelecaoGravador::kLarguraBotao, kAlturaBotao);
    return b;
}
} // namespace

TpFrmSelecaoGravador::TpFrmSelecaoGravador(QWidget* pai) : QDialog(pai, Qt::Dialog | Qt::FramelessWindowHint)
{
    // The first chooser alive owns the global pointer; a second one leaves it alone, and the
    // destructor clears it only for its owner.
    if (!pFrmSelecaoGravador)
        pFrmSelecaoGravador = this;
    setObjectName(QStringLiteral("TpFrmSelecaoGravador"));
    setWindowTitle(QStringLiteral("Selecione o Gravador"));
    setFixedSize(749, kAlturaFundo);

    ImageFundo = new QLabel(this);
    ImageFundo->setObjectName(QStringLiteral("ImageFundo"));
    ImageFundo->setPixmap(Fundo());
    ImageFundo->setGeometry(0, 0, kLarguraFundo, kAlturaFundo);

    pLabelMensagem = new QLabel(QStringLiteral("Selecione o modelo do gravador que será conectado."), this);
    pLabelMensagem->setObjectName(QStringLiteral("pLabelMensagem"));
    QFont f = pLabelMensagem->font();
    f.setBold(true);
    f.setPixelSize(16);
    pLabelMensagem->setFont(f);
    pLabelMensagem->setGeometry(24, 24, 640, 28);

    LabelX = new QLabel(QStringLiteral("X"), this);
    LabelX->setObjectName(QStringLiteral("LabelX"));
    LabelX->setToolTip(QStringLiteral("Fechar"));
    QFont fx = LabelX->font();
    fx.setBold(true);
    fx.setItalic(true);
    fx.setPixelSize(18);
    LabelX->setFont(fx);
    LabelX->setStyleSheet(QStringLiteral("color: red;"));
    LabelX->setCursor(Qt::PointingHandCursor);
    // Starts at 719 and is 20 wide, so it ends 10 pixels before the dialog's right edge.
    LabelX->setGeometry(749 - 30, 8, 20, 24);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
    LabelX->installEventFilter(this);

    pBotaoMAPA = Botao(QStringLiteral("pBotaoMAPA"), QStringLiteral("RIVO-04/05"),
                       QStringLiteral("Gravador Velantis RIVO-04"), QColor(60, 110, 170), this);
    pBotaoBlueBP05 = Botao(QStringLiteral("pBotaoBlueBP05"), QStringLiteral("ZozaDO-05"),
                           QStringLiteral("Gravador Velantis RIVO-04"), QColor(40, 90, 200), this);
    pBotao58317 = Botao(QStringLiteral("pBotao58317"), QStringLiteral("58317"),
                        QStringLiteral("Gravador Velantis 58317"), QColor(120, 120, 130), this);
    pBotaoKD5093 = Botao(QStringLiteral("pBotaoKD5093"), QStringLiteral("KD5093"),
                         QStringLiteral("Gravador Velantis KD5093"), QColor(70, 140, 110), this);

    connect(pBotaoMAPA, &QToolButton::clicked, this, &TpFrmSelecaoGravador::pBotaoMAPAClick);
    connect(pBotaoBlueBP05, &QToolButton::clicked, this, &TpFrmSelecaoGravador::pBotaoBlueBP05Click);
    connect(pBotao58317, &QToolButton::clicked, this, &TpFrmSelecaoGravador::pBotao58317Click);
    connect(pBotaoKD5093, &QToolButton::clicked, this, &TpFrmSelecaoGravador::pBotaoKD5093Click);
}

TpFrmSelecaoGravador::~TpFrmSelecaoGravador()
{
    if (pFrmSelecaoGravador == this)
        pFrmSelecaoGravador = nullptr;
}

void TpFrmSelecaoGravador::showEvent(QShowEvent* evento)
{
    // Runs before the base handler, and on every show, so a chooser used again is laid out afresh.
    FormShow();
    QDialog::showEvent(evento);
}

void TpFrmSelecaoGravador::FormShow()
{
    // Without this, closing a reused chooser by the X would still report the earlier choice.
    m_resultado = -1;
    // This order is the index into visiveis, atuais and x alike, so the three arrays have to
    // follow it.
    QToolButton* const botoes[4] = {pBotaoMAPA, pBotaoBlueBP05, pBotao58317, pBotaoKD5093};
    std::array<bool, 4> visiveis{};
    std::array<int, 4> atuais{};
    for (size_t i = 0; i < 4; ++i) {
        // isHidden tells only whether the button itself was hidden; isVisible would also depend on
        // the dialog being on screen.
        visiveis[i] = !botoes[i]->isHidden();
        atuais[i] = botoes[i]->x();
    }
    // Spaced by the background, with the RIVO-04/05 button's width.
    const std::array<int, 4> x = PosicoesBotoesGravador(ImageFundo->width(), pBotaoMAPA->width(), visiveis, atuais);
    // Hidden buttons are moved too, to whatever place was returned for them; only x changes.
    for (size_t i = 0; i < 4; ++i)
        botoes[i]->move(x[i], botoes[i]->y());
}

void TpFrmSelecaoGravador::Escolhe(int tipo)
{
    // Stored before accept(), because whoever reacts to the dialog ending may read the choice at
    // once.
    m_resultado = tipo;
    accept();
}

void TpFrmSelecaoGravador::pBotaoMAPAClick() { Escolhe(GravadorRIVO04); }
void TpFrmSelecaoGravador::pBotao58317Click() { Escolhe(Gravador58317); }
void TpFrmSelecaoGravador::pBotaoBlueBP05Click() { Escolhe(GravadorZozaDO05); }
void TpFrmSelecaoGravador::pBotaoKD5093Click() { Escolhe(GravadorKD5093); }
void TpFrmSelecaoGravador::LabelXClick() { reject(); }

bool TpFrmSelecaoGravador::eventFilter(QObject* objeto, QEvent* evento)
{
    // The type is tested before the cast, which is valid only for a mouse event. Other buttons and
    // other events fall through to the base class.
    if (objeto == LabelX && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        LabelXClick();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
