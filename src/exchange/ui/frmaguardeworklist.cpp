/*
 * Builds a frameless box with one label and centres it on its reference window, or on the primary
 * screen without one.
 */
#include "exchange/ui/frmaguardeworklist.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TpFrmAguardeWorklist* pFrmAguardeWorklist = nullptr;

namespace {
constexpr int kMoldura = 3;
}

TpFrmAguardeWorklist::TpFrmAguardeWorklist(QWidget* referencia)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_referencia(referencia)
{
    setWindowTitle(QStringLiteral("Aguarde..."));
    // The frame's width is added on both sides: 272 by 112 in all.
    setFixedSize(266 + 2 * kMoldura, 106 + 2 * kMoldura);
    auto* moldura = new QFrame(this);
    moldura->setFrameStyle(QFrame::Box | QFrame::Plain);
    moldura->setLineWidth(kMoldura);
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(moldura);
    pLabelCarregando = new QLabel(QStringLiteral("Carregando a lista..."), moldura);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(21);
    pLabelCarregando->setFont(fonte);
    pLabelCarregando->setAlignment(Qt::AlignCenter);
    auto* interno = new QVBoxLayout(moldura);
    interno->addWidget(pLabelCarregando);
    // Only the first live box takes the global pointer; the destructor clears it only for that
    // box.
    if (!pFrmAguardeWorklist)
        pFrmAguardeWorklist = this;
}

TpFrmAguardeWorklist::~TpFrmAguardeWorklist()
{
    if (pFrmAguardeWorklist == this)
        pFrmAguardeWorklist = nullptr;
}

void TpFrmAguardeWorklist::Mostra()
{
    QRect area;
    if (m_referencia)
        area = m_referencia->window()->frameGeometry();
    else if (QScreen* tela = QApplication::primaryScreen())
        area = tela->availableGeometry();
    // For an area of 800 by 600 at the origin, (399, 299) less (135, 55) puts the corner at (264,
    // 244).
    if (area.isValid())
        move(area.center() - rect().center());
    show();
    // Other pending events run here too, so callers must tolerate re-entry.
    QApplication::processEvents();
}
