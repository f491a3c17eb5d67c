/*
 * Paints and runs a small borderless picker for the exam kind, drawing its button cards and
 * background in code. The constructor builds the widgets and applies one mode; AjustaModo can then
 * rearrange them for another. Each show passes through FormShow, which sets the final height, and
 * then centres the dialog over its parent's window. A click on a card goes to Escolhe, which
 * stores the kind's number and accepts, while the "X" rejects and leaves the number alone.
 */
#include "settings/ui/frmselecaotipoexame.h"

#include "settings/selecaotipoexame.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

// The constructor fills this only while it is null and the destructor clears it only for the
// instance it points at, so a second dialog neither replaces the first nor wipes its pointer.
TpFrmSelecaoTipoExame* pFrmSelecaoTipoExame = nullptr;

namespace {

const int kAlturaBotao = 87, kLarguraBotao = 111, kTopoBotoes = 168;

// A kind's picture: its name on a card of its colour; 'sobre' the
// mouse-over look.
QPixmap Cartao(const QString& nome, const QColor& cor, bool sobre)
{
    QPixmap p(kLarguraBotao, kAlturaBotao);
    // A new pixmap holds undefined pixels; without this fill the corners outside the rounded card
    // would show them.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, kAlturaBotao);
    fundo.setColorAt(0, sobre ? cor.lighter(150) : cor.lighter(120));
    fundo.setColorAt(1, cor);
    g.setBrush(fundo);
    g.setPen(QPen(cor.darker(140), 2));
    // The 2-pixel pen straddles the edge, so the inset keeps the outline whole: the rectangle runs
    // from 2 to 109 across and the line covers 1 to 110 of the 111 pixels.
    g.drawRoundedRect(QRectF(2, 2, kLarguraBotao - 4, kAlturaBotao - 4), 10, 10);
    QFont f = g.font();
    f.setPixelSize(24);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(p.rect(), Qt::AlignCenter, nome);
    return p;
}

// Painted anew for each height because the gradient's end and the bottom border depend on it; a
// cropped taller picture would lose that border. The width must match the dialog's 690.
QPixmap Fundo(int altura)
{
    QPixmap p(690, altura);
    QPainter g(&p);
    QLinearGradient fundo(0, 0, 0, altura);
    fundo.setColorAt(0, QColor(0xf4, 0xf7, 0xfb));
    fundo.setColorAt(1, QColor(0xd6, 0xe2, 0xf0));
    g.fillRect(p.rect(), fundo);
    g.setPen(QPen(QColor(0x1a, 0x4f, 0x8b), 2));
    g.drawRect(p.rect().adjusted(1, 1, -1, -1));
    return p;
}

} // namespace

TpFrmSelecaoTipoExame::TpFrmSelecaoTipoExame(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    if (!pFrmSelecaoTipoExame)
        pFrmSelecaoTipoExame = this;
    setObjectName(QStringLiteral("TpFrmSelecaoTipoExame"));
    setWindowTitle(QStringLiteral("Selecione o Tipo de Exame"));
    setFixedSize(690, 365);

    // Created first on purpose: Qt stacks siblings in creation order, so the later widgets lie
    // above this background.
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, 690, 365);
    Image2->setPixmap(Fundo(365));
    Image3 = new QLabel(QStringLiteral("Selecione o Tipo de Exame"), this);
    Image3->setObjectName(QStringLiteral("Image3"));
    QFont titulo = font();
    titulo.setPixelSize(26);
    titulo.setBold(true);
    Image3->setFont(titulo);
    Image3->setStyleSheet(QStringLiteral("color: #1a4f8b;"));
    Image3->setGeometry(30, 30, 600, 50);
    LabelX = new QLabel(QStringLiteral("X"), this);
    LabelX->setObjectName(QStringLiteral("LabelX"));
    LabelX->setToolTip(QStringLiteral("Fechar"));
    LabelX->setGeometry(655, 8, 24, 24);
    LabelX->setAlignment(Qt::AlignCenter);
    LabelX->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the mouse release is caught in eventFilter.
    LabelX->installEventFilter(this);
    pLabelMensagem = new QLabel(this);
    pLabelMensagem->setObjectName(QStringLiteral("pLabelMensagem"));
    pLabelMensagem->setGeometry(155, 115, 520, 30);
    QFont mensagem = font();
    mensagem.setPixelSize(15);
    pLabelMensagem->setFont(mensagem);
    // The two kinds' picture, in the prompt's gap.
    Image1 = new QLabel(QStringLiteral("MAPA / MRPA"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStyleSheet(QStringLiteral("color: #1a4f8b; font-weight: bold;"));
    Image1->setGeometry(262, 115, 130, 30);
    Image1->setAlignment(Qt::AlignCenter);

    auto botao = [this](const char* nome, const QString& tipo, const QColor& cor, int k) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        // With auto-raise on, the style draws the icon's Active picture under the mouse, which is
        // what brings up the brighter card.
        b->setAutoRaise(true);
        b->setIconSize(QSize(kLarguraBotao, kAlturaBotao));
        QIcon icone;
        icone.addPixmap(Cartao(tipo, cor, false), QIcon::Normal, QIcon::Off);
        icone.addPixmap(Cartao(tipo, cor, true), QIcon::Active, QIcon::Off);
        b->setIcon(icone);
        // The left edge of 0 is provisional; AjustaModo sets the real one.
        b->setGeometry(0, kTopoBotoes, kLarguraBotao, kAlturaBotao);
        b->setToolTip(tipo);
        connect(b, &QToolButton::clicked, this, [this, k] { Escolhe(k); });
        return b;
    };
    // The last argument is the number PegaTipoEscolhido returns, 0 to 3 in this order, so
    // renumbering changes what callers receive.
    pBotaoMAPA = botao("pBotaoMAPA", QStringLiteral("MAPA"), QColor(0x1a, 0x6f, 0xb0), 0);
    pBotaoMRPA = botao("pBotaoMRPA", QStringLiteral("MRPA"), QColor(0x2e, 0x8b, 0x57), 1);
    pBotaoITB = botao("pBotaoITB", QStringLiteral("ITB"), QColor(0xb0, 0x6a, 0x1a), 2);
    pBotaoAFR = botao("pBotaoAFR", QStringLiteral("AFR"), QColor(0x8b, 0x2e, 0x5f), 3);
    pSegundaLinha = new QWidget(this);
    pSegundaLinha->setObjectName(QStringLiteral("pSegundaLinha"));
    pSegundaLinha->setGeometry(0, 270, 690, 90);
    pSegundaLinha->hide();
    // Must come last, since it touches nearly all the widgets made above.
    AjustaModo(ModoTodosExames);
}

TpFrmSelecaoTipoExame::~TpFrmSelecaoTipoExame()
{
    if (pFrmSelecaoTipoExame == this)
        pFrmSelecaoTipoExame = nullptr;
}

void TpFrmSelecaoTipoExame::AjustaModo(int modo)
{
    const TLayoutSelecaoTipoExame l = LayoutSelecaoTipoExame(modo);
    Image1->setVisible(l.imagemMensagemVisivel);
    pLabelMensagem->setText(l.mensagem);
    pLabelMensagem->move(l.esquerdaMensagem, pLabelMensagem->y());
    pBotaoMAPA->move(l.esquerdaMAPA, kTopoBotoes);
    pBotaoMRPA->move(l.esquerdaMRPA, kTopoBotoes);
    pBotaoITB->move(l.esquerdaITB, kTopoBotoes);
    pBotaoAFR->move(l.esquerdaAFR, kTopoBotoes);
    pBotaoITB->setVisible(l.itbVisivel);
    pBotaoAFR->setVisible(l.afrVisivel);
    // Holds only until the dialog is shown: FormShow then sets the height to 263 and hides the
    // second line whatever the mode says.
    Image2->setFixedHeight(l.alturaFundo);
    pSegundaLinha->setVisible(l.segundaLinhaVisivel);
    // The prompt's picture sits where the 28 blanks are.
    Image1->move(l.esquerdaMensagem + pLabelMensagem->fontMetrics().horizontalAdvance(QStringLiteral("Escolha entre ")),
                 pLabelMensagem->y());
}

void TpFrmSelecaoTipoExame::FormShow()
{
    Image2->setFixedHeight(263);
    Image2->setPixmap(Fundo(263));
    pSegundaLinha->hide();
    // The buttons end at 168 + 87 = 255, and 8 pixels of margin make 263, equal to the background;
    // taller buttons would make the dialog grow instead of cutting them.
    setFixedHeight(std::max(263, kTopoBotoes + kAlturaBotao + 8));
}

void TpFrmSelecaoTipoExame::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Has to precede the centring, which uses the final size. With a 690 x 263 dialog,
    // rect().center() is (344, 131), so a parent window centred at (800, 500) puts the corner at
    // (456, 369).
    FormShow();
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

bool TpFrmSelecaoTipoExame::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == LabelX && evento->type() == QEvent::MouseButtonRelease) {
        reject(); // the kind stays as it was
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TpFrmSelecaoTipoExame::Escolhe(int tipo)
{
    // Stored before accept(), because accepting ends a modal exec() and the caller may read the
    // number at once.
    m_tipo = tipo;
    accept();
}
