#include "settings/ui/frmselecaotipoexame.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TpFrmSelecaoTipoExame* pFrmSelecaoTipoExame = nullptr;

namespace {
using namespace selecaotipoexame;

constexpr int kLargura = 690, kAltura = 263;

// A kind's picture: a card with a cuff-and-gauge mark and the kind's name;
// brighter while the mouse is over it.
QPixmap DesenhoTipo(const QString& nome, const QColor& cor, bool sobre)
{
    QPixmap p(LarguraBotao, AlturaBotao);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor fundo = sobre ? cor.lighter(125) : cor;
    g.setPen(QPen(fundo.darker(140), 2));
    g.setBrush(fundo);
    g.drawRoundedRect(QRectF(1, 1, LarguraBotao - 2, AlturaBotao - 2), 10, 10);
    g.setPen(QPen(Qt::white, 3));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QRectF(40, 10, 30, 30));
    g.drawLine(QPointF(55, 25), QPointF(64, 16));
    QFont f = g.font();
    f.setPixelSize(22);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRectF(0, 44, LarguraBotao, 36), Qt::AlignCenter, nome);
    return p;
}

// The title picture: the window's question in a band.
QPixmap DesenhoTitulo()
{
    QPixmap p(kLargura - 60, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(0x1a, 0x4f, 0x8b));
    QFont f = g.font();
    f.setPixelSize(26);
    f.setBold(true);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Selecione o Tipo de Exame"));
    return p;
}

// The small picture in the prompt's gap: MAPA and MRPA side by side.
QPixmap DesenhoOu(int largura)
{
    QPixmap p(largura, 20);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QFont f = g.font();
    f.setPixelSize(13);
    f.setBold(true);
    g.setFont(f);
    g.setPen(QColor(0xc0, 0x25, 0x25));
    g.drawText(QRectF(0, 0, largura / 2.0, 20), Qt::AlignCenter, QStringLiteral("MAPA"));
    g.setPen(QColor(0x1a, 0x4f, 0x8b));
    g.drawText(QRectF(largura / 2.0, 0, largura / 2.0, 20), Qt::AlignCenter, QStringLiteral("MRPA"));
    return p;
}
} // namespace

TBotaoImagem::TBotaoImagem(const QPixmap& normal, const QPixmap& sobre, QWidget* pai)
    : QAbstractButton(pai), m_normal(normal), m_sobre(sobre)
{
    setFixedSize(m_normal.size());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TBotaoImagem::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.drawPixmap(0, 0, underMouse() ? m_sobre : m_normal);
}

void TBotaoImagem::enterEvent(QEnterEvent* evento)
{
    QAbstractButton::enterEvent(evento);
    update();
}

void TBotaoImagem::leaveEvent(QEvent* evento)
{
    QAbstractButton::leaveEvent(evento);
    update();
}

TpFrmSelecaoTipoExame::TpFrmSelecaoTipoExame(QWidget* pai)
    : QDialog(pai ? pai : QApplication::activeWindow())
{
    if (!pFrmSelecaoTipoExame)
        pFrmSelecaoTipoExame = this;
    setObjectName(QStringLiteral("TpFrmSelecaoTipoExame"));
    setWindowTitle(QStringLiteral("Selecione o Tipo de Exame"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kLargura, kAltura);

    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(DesenhoTitulo());
    Image3->setGeometry(24, 16, kLargura - 60, 48);

    LabelX = new QLabel(QStringLiteral("X"), this);
    LabelX->setObjectName(QStringLiteral("LabelX"));
    LabelX->setToolTip(QStringLiteral("Fechar"));
    LabelX->setCursor(Qt::PointingHandCursor);
    QFont fx = LabelX->font();
    fx.setPixelSize(18);
    fx.setBold(true);
    LabelX->setFont(fx);
    LabelX->setGeometry(kLargura - 30, 8, 20, 24);
    LabelX->installEventFilter(this);

    pLabelMensagem = new QLabel(this);
    pLabelMensagem->setObjectName(QStringLiteral("pLabelMensagem"));
    QFont fm = pLabelMensagem->font();
    fm.setPixelSize(15);
    pLabelMensagem->setFont(fm);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));

    struct {
        TBotaoImagem** botao;
        const char* nome;
        const char* legenda;
        QColor cor;
        int tipo;
    } const botoes[] = {
        {&pBotaoMAPA, "pBotaoMAPA", "MAPA", QColor(0xc0, 0x25, 0x25), 0},
        {&pBotaoMRPA, "pBotaoMRPA", "MRPA", QColor(0x1a, 0x4f, 0x8b), 1},
        {&pBotaoITB, "pBotaoITB", "ITB", QColor(0x00, 0x80, 0x80), 2},
        {&pBotaoAFR, "pBotaoAFR", "AFR", QColor(0x00, 0x80, 0x00), 3},
    };
    for (const auto& b : botoes) {
        const QString legenda = QString::fromLatin1(b.legenda);
        *b.botao = new TBotaoImagem(DesenhoTipo(legenda, b.cor, false), DesenhoTipo(legenda, b.cor, true), this);
        (*b.botao)->setObjectName(QString::fromLatin1(b.nome));
        (*b.botao)->setToolTip(legenda);
        const int tipo = b.tipo;
        connect(*b.botao, &QAbstractButton::clicked, this, [this, tipo] { Escolhe(tipo); });
    }
    AjustaModo(ModoNovoExame);
}

TpFrmSelecaoTipoExame::~TpFrmSelecaoTipoExame()
{
    if (pFrmSelecaoTipoExame == this)
        pFrmSelecaoTipoExame = nullptr;
}

void TpFrmSelecaoTipoExame::AjustaModo(int modo)
{
    const TLeiauteSelecaoTipoExame l = LeiauteSelecaoTipoExame(modo);
    pLabelMensagem->setText(l.mensagem);
    pLabelMensagem->adjustSize();
    pLabelMensagem->move(l.esquerdaMensagem, 120);
    // The picture sits in the blanks after "Escolha entre ".
    const QFontMetrics fm(pLabelMensagem->font());
    const int inicio = fm.horizontalAdvance(QStringLiteral("Escolha entre "));
    const int largura = fm.horizontalAdvance(QString(27, QLatin1Char(' ')));
    Image1->setPixmap(DesenhoOu(largura));
    Image1->setGeometry(l.esquerdaMensagem + inicio, 120 + (pLabelMensagem->height() - 20) / 2, largura, 20);
    Image1->setVisible(l.mostraImagemMensagem);
    pBotaoMAPA->move(l.esquerdaMAPA, TopoBotoes);
    pBotaoMRPA->move(l.esquerdaMRPA, TopoBotoes);
    pBotaoITB->move(l.esquerdaITB, TopoBotoes);
    pBotaoAFR->move(l.esquerdaAFR, TopoBotoes);
    pBotaoITB->setVisible(l.mostraITBeAFR);
    pBotaoAFR->setVisible(l.mostraITBeAFR);
}

int TpFrmSelecaoTipoExame::Executa()
{
    // Centred on the window it belongs to.
    if (QWidget* dono = parentWidget())
        move(dono->geometry().center() - rect().center());
    exec();
    return m_tipo;
}

void TpFrmSelecaoTipoExame::Escolhe(int tipo)
{
    m_tipo = tipo;
    accept();
}

void TpFrmSelecaoTipoExame::paintEvent(QPaintEvent*)
{
    // The background picture: a light panel with a band behind the title.
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(rect(), QColor(0xf4, 0xf7, 0xfb));
    g.fillRect(QRect(0, 0, width(), 72), QColor(0xdd, 0xe7, 0xf3));
    g.setPen(QPen(QColor(0x1a, 0x4f, 0x8b), 2));
    g.drawRect(rect().adjusted(1, 1, -1, -1));
}

bool TpFrmSelecaoTipoExame::eventFilter(QObject* objeto, QEvent* evento)
{
    // "X" closes without a choice.
    if (objeto == LabelX && evento->type() == QEvent::MouseButtonRelease) {
        reject();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
