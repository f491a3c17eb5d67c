/*
 * Builds the skin chooser and keeps it in step with the TEscolhaPele it was given. Clicks go
 * straight to m_escolha, whose AoMudar hook runs Mostra, and Mostra redraws the radio group, the
 * file line and the preview from m_escolha alone. The constructor plugs this window's callbacks
 * into m_escolha and the destructor takes them out, so the object serves one open chooser at a
 * time.
 */
#include "settings/ui/frmmudarpele.h"

#include "platform/mensagens.h"
#include "settings/pele.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

TpFrmMudarPele* pFrmMudarPele = nullptr;

TpFrmMudarPele::TpFrmMudarPele(TEscolhaPele& escolha, QWidget* pai) : QDialog(pai), m_escolha(escolha)
{
    // The first window takes the global pointer and a second one leaves it alone; the destructor
    // clears it only when it still points to the window being destroyed.
    if (!pFrmMudarPele)
        pFrmMudarPele = this;
    setObjectName(QStringLiteral("TpFrmMudarPele"));
    setWindowTitle(QStringLiteral("Estilo da Interface"));

    RadioGroupSkin = new QGroupBox(QStringLiteral("Skin"), this);
    RadioGroupSkin->setObjectName(QStringLiteral("RadioGroupSkin"));
    GrupoItens = new QButtonGroup(this);
    auto* itens = new QVBoxLayout(RadioGroupSkin);
    const QStringList nomes = NomesEstilosInterface();
    for (int i = 0; i < nomes.size(); ++i) {
        auto* r = new QRadioButton(nomes[i], RadioGroupSkin);
        r->setObjectName(QStringLiteral("RadioSkin%1").arg(i));
        // The button id is the style's index in NomesEstilosInterface, so idClicked hands
        // ClicaItem a style number and Mostra can compare ids with PegaItem directly.
        GrupoItens->addButton(r, i);
        itens->addWidget(r);
        if (i == EstiloArquivoExterno) {
            // The file of "Externo" sits under its item.
            EditArquivoSkin = new QLineEdit(RadioGroupSkin);
            EditArquivoSkin->setObjectName(QStringLiteral("EditArquivoSkin"));
            EditArquivoSkin->setReadOnly(true);
            ButtonAlterarSkin = new QPushButton(QStringLiteral("..."), RadioGroupSkin);
            ButtonAlterarSkin->setObjectName(QStringLiteral("ButtonAlterarSkin"));
            auto* arquivo = new QHBoxLayout;
            arquivo->addWidget(EditArquivoSkin, 1);
            arquivo->addWidget(ButtonAlterarSkin);
            itens->addLayout(arquivo);
        }
    }
    pBotaoOk = new QPushButton(QStringLiteral("&Ok"), this);
    pBotaoOk->setObjectName(QStringLiteral("pBotaoOk"));
    pBotaoCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    pBotaoCancel->setObjectName(QStringLiteral("pBotaoCancel"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pBotaoOk);
    botoes->addWidget(pBotaoCancel);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(RadioGroupSkin);
    tudo->addLayout(botoes);

    // A picker that was set beforehand stays in place. m_seletorProprio records that this window
    // installed its own, which tells the destructor whether to remove it.
    if (!m_escolha.EscolheArquivo) {
        m_seletorProprio = true;
        m_escolha.EscolheArquivo = [this] {
            return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), QString(),
                                                QStringLiteral("Arquivos de estilo (*.qss)"));
        };
    }
    m_escolha.AoMudar = [this] { Mostra(); };
    connect(GrupoItens, &QButtonGroup::idClicked, this, [this](int item) { m_escolha.ClicaItem(item); });
    connect(ButtonAlterarSkin, &QPushButton::clicked, this, [this] { m_escolha.ClicaAlterarArquivo(); });
    connect(pBotaoOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(pBotaoCancel, &QPushButton::clicked, this, &QDialog::reject);
    Mostra();
}

TpFrmMudarPele::~TpFrmMudarPele()
{
    // The lambdas capture this window while m_escolha lives on, so they must be cleared here or a
    // later call would reach a destroyed window.
    m_escolha.AoMudar = nullptr;
    if (m_seletorProprio)
        m_escolha.EscolheArquivo = nullptr;
    if (pFrmMudarPele == this)
        pFrmMudarPele = nullptr;
}

void TpFrmMudarPele::Mostra()
{
    const int item = m_escolha.PegaItem();
    // No item checked is possible only with the group not exclusive.
    GrupoItens->setExclusive(false);
    // setChecked does not emit idClicked, so redrawing the group does not come back as a call to
    // ClicaItem.
    for (QAbstractButton* b : GrupoItens->buttons())
        b->setChecked(GrupoItens->id(b) == item);
    GrupoItens->setExclusive(true);
    EditArquivoSkin->setText(m_escolha.PegaTextoArquivo());
    ButtonAlterarSkin->setEnabled(m_escolha.PegaAlterarHabilitado());
    // The chooser previews its own style.
    QString folha;
    try {
        folha = FolhaDeEstilo(m_escolha.PegaEstilo(), m_escolha.PegaArquivo());
    } catch (const std::runtime_error& e) {
        MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Atenção"), TIconeMensagem::Exclamacao);
    }
    // If FolhaDeEstilo threw, folha is still empty here, so the previous preview is dropped and
    // the chooser returns to the style it inherits.
    setStyleSheet(folha);
}
