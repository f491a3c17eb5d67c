/*
 * Builds the modal logon dialog and hands back what was typed; the password is not checked here. A
 * caller fills the list with PreencheUsuarios, runs Executa, and on true reads UsuarioSelecionado
 * and Senha. The controls keep their contents between showings, so an old password stays in the
 * box until LimpaSenha is called.
 */
#include "settings/ui/frmlogin.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TpFrmLogin* pFrmLogin = nullptr;

namespace {
// The product's mark: a pressure gauge beside the name.
QPixmap DesenhoLogo()
{
    // The same 240 x 64 as the Logo label, which scales its contents: change one size alone and
    // the drawing is stretched.
    QPixmap p(240, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x1a, 0x4f, 0x8b), 4));
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(8, 8, 48, 48));
    g.setPen(QPen(QColor(0xc0, 0x25, 0x25), 3, Qt::SolidLine, Qt::RoundCap));
    // The needle starts at the dial's centre (8 + 48/2 = 32) and runs 14 right and 14 up, about 20
    // long, so it stays inside the radius of 24.
    g.drawLine(QPointF(32, 32), QPointF(46, 18));
    g.setPen(QColor(0x1a, 0x4f, 0x8b));
    QFont f = g.font();
    f.setPixelSize(30);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRectF(68, 0, 172, 64), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Pressoria"));
    return p;
}
} // namespace

TpFrmLogin::TpFrmLogin(QWidget* pai) : QDialog(pai)
{
    // Only the first living dialog takes the global pointer; a second one leaves it alone.
    if (!pFrmLogin)
        pFrmLogin = this;
    setObjectName(QStringLiteral("TpFrmLogin"));
    setWindowTitle(QStringLiteral("Logon no Pressoria"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Logo = new QLabel(this);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setPixmap(DesenhoLogo());
    Logo->setScaledContents(true);
    Logo->setFixedSize(240, 64);

    auto* rotuloUsuario = new QLabel(QStringLiteral("Usuário"), this);
    auto* rotuloSenha = new QLabel(QStringLiteral("Senha"), this);
    pComboBoxUsuarios = new QComboBox(this);
    pComboBoxUsuarios->setObjectName(QStringLiteral("pComboBoxUsuarios"));
    pComboBoxUsuarios->setEditable(false);
    pEditSenha = new QLineEdit(this);
    pEditSenha->setObjectName(QStringLiteral("pEditSenha"));
    pEditSenha->setEchoMode(QLineEdit::Password);
    pEditSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // "#"
    rotuloUsuario->setBuddy(pComboBoxUsuarios);
    rotuloSenha->setBuddy(pEditSenha);

    pBotaoOK = new QPushButton(QStringLiteral("&OK"), this);
    pBotaoOK->setObjectName(QStringLiteral("pBotaoOK"));
    pBotaoCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    pBotaoCancelar->setObjectName(QStringLiteral("pBotaoCancelar"));
    // Enter confirms from the password box only, never through a default button.
    for (QPushButton* b : {pBotaoOK, pBotaoCancelar}) {
        // Buttons in a QDialog are auto-default from the start, so clearing the default flag alone
        // would still let Enter press one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(pBotaoOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(pBotaoCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(pEditSenha, &QLineEdit::returnPressed, this, &QDialog::accept);

    auto* campos = new QGridLayout;
    campos->addWidget(rotuloUsuario, 0, 0);
    campos->addWidget(pComboBoxUsuarios, 0, 1);
    campos->addWidget(rotuloSenha, 1, 0);
    campos->addWidget(pEditSenha, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pBotaoOK);
    botoes->addWidget(pBotaoCancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(Logo, 0, Qt::AlignHCenter);
    tudo->addLayout(campos);
    tudo->addLayout(botoes);
    tudo->setSizeConstraint(QLayout::SetFixedSize);
}

TpFrmLogin::~TpFrmLogin()
{
    // Another instance may hold the pointer, so it is cleared only by its holder.
    if (pFrmLogin == this)
        pFrmLogin = nullptr;
}

void TpFrmLogin::PreencheUsuarios(const QStringList& logins, int selecionado)
{
    pComboBoxUsuarios->clear();
    pComboBoxUsuarios->addItems(logins);
    // Must follow addItems, since filling an empty list selects its first entry. With -1 nothing
    // is selected and UsuarioSelecionado returns an empty string.
    pComboBoxUsuarios->setCurrentIndex(selecionado);
}

void TpFrmLogin::LimpaSenha() { pEditSenha->clear(); }

bool TpFrmLogin::Executa() { return exec() == QDialog::Accepted; }

QString TpFrmLogin::UsuarioSelecionado() const { return pComboBoxUsuarios->currentText(); }

QString TpFrmLogin::Senha() const { return pEditSenha->text(); }

void TpFrmLogin::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Centres on the screen area free of taskbars at each showing: in 1920 x 1040 at the origin, a
    // 300 x 200 dialog goes to (959 - 149, 519 - 99) = (810, 420). The window frame is not
    // counted.
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    pComboBoxUsuarios->setFocus();
}
