#include "recorders/ui/kd5093frmonda.h"

#include "platform/chart/visaografico.h"
#include "recorders/kd5093onda.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TpFrmOndaKD5093* pFrmOndaKD5093 = nullptr;

TpFrmOndaKD5093::TpFrmOndaKD5093(QWidget* pai) : QDialog(pai), m_controle(std::make_unique<TOndaMedidaKD5093>())
{
    if (!pFrmOndaKD5093)
        pFrmOndaKD5093 = this;
    setObjectName(QStringLiteral("TpFrmOndaKD5093"));
    setWindowTitle(QStringLiteral("Onda de medida da pressão"));
    // A dialog border without the title bar's buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(720, 480);

    ChartOnda = new TVisaoGrafico(m_controle->Grafico(), this);
    ChartOnda->setObjectName(QStringLiteral("ChartOnda"));
    pBotaoExcluirMedida = new QPushButton(m_controle->TextoBotao(), this);
    pBotaoExcluirMedida->setObjectName(QStringLiteral("pBotaoExcluirMedida"));
    pBotaoOk = new QPushButton(QStringLiteral("&Ok"), this);
    pBotaoOk->setObjectName(QStringLiteral("pBotaoOk"));
    pBotaoOk->setDefault(true);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(pBotaoExcluirMedida);
    botoes->addStretch();
    botoes->addWidget(pBotaoOk);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(ChartOnda, 1);
    tudo->addLayout(botoes);

    connect(pBotaoExcluirMedida, &QPushButton::clicked, this, &TpFrmOndaKD5093::pBotaoExcluirMedidaClick);
    connect(pBotaoOk, &QPushButton::clicked, this, &QDialog::accept);
    pBotaoOk->setFocus();
}

TpFrmOndaKD5093::~TpFrmOndaKD5093()
{
    if (pFrmOndaKD5093 == this)
        pFrmOndaKD5093 = nullptr;
}

bool TpFrmOndaKD5093::Carrega(TMedida* medida)
{
    if (!m_controle->Carrega(medida))
        return false;
    pBotaoExcluirMedida->setText(m_controle->TextoBotao());
    ChartOnda->Atualiza();
    return true;
}

int TpFrmOndaKD5093::MostraOnda(TMedida* medida)
{
    if (!Carrega(medida))
        return QDialog::Rejected;
    return exec();
}

void TpFrmOndaKD5093::pBotaoExcluirMedidaClick()
{
    m_controle->pBotaoExcluirMedidaClick();
    pBotaoExcluirMedida->setText(m_controle->TextoBotao());
}
