#include "shell/ui/paginastrabalho.h"

#include "shell/estadotela.h"
#include "shell/ui/frmprincipal.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TPaginaPaciente::TPaginaPaciente(TpFrmPrincipal& janela)
{
    setObjectName(QStringLiteral("TPaginaPaciente"));
    auto* f = new QFormLayout(this);
    f->setContentsMargins(0, 0, 0, 0);
    auto edita = [&](const char* nome) {
        auto* e = new QLineEdit(this);
        janela.RegistraControle(nome, e);
        return e;
    };
    pEditNomeDoPaciente = edita(ctl::pEditNomeDoPaciente);
    pMaskEditDataNasc = edita(ctl::pMaskEditDataNasc);
    pMaskEditDataNasc->setInputMask(QStringLiteral("99/99/9999;_"));
    pComboBoxSexo = new QComboBox(this);
    janela.RegistraControle(ctl::pComboBoxSexo, pComboBoxSexo);
    pComboBoxSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    pEditNroProntuario = edita(ctl::pEditNroProntuario);
    pEditRG = edita(ctl::pEditRG);
    pEditCPF = edita(ctl::pEditCPF);
    f->addRow(QStringLiteral("Nome"), pEditNomeDoPaciente);
    f->addRow(QStringLiteral("Data de Nasc."), pMaskEditDataNasc);
    f->addRow(QStringLiteral("Sexo"), pComboBoxSexo);
    f->addRow(QStringLiteral("Nº do Prontuário"), pEditNroProntuario);
    f->addRow(QStringLiteral("RG"), pEditRG);
    f->addRow(QStringLiteral("CPF"), pEditCPF);
}

TPaginaCadastro::TPaginaCadastro(TpFrmPrincipal& janela)
{
    setObjectName(QStringLiteral("TPaginaCadastro"));
    auto* l = new QGridLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto busca = [&](const char* nome) {
        auto* e = new QLineEdit(this);
        janela.RegistraControle(nome, e);
        return e;
    };
    pEditLocalizarNomePaciente = busca(ctl::pEditLocalizarNomePaciente);
    pMaskEditLocalizarPacienteDataNasc = busca(ctl::pMaskEditLocalizarPacienteDataNasc);
    pMaskEditLocalizarPacienteDataNasc->setInputMask(QStringLiteral("99/99/9999;_"));
    pEditLocalizarPacienteProntuario = busca(ctl::pEditLocalizarPacienteProntuario);
    l->addWidget(pEditLocalizarNomePaciente, 0, 0);
    l->addWidget(pMaskEditLocalizarPacienteDataNasc, 0, 1);
    l->addWidget(pEditLocalizarPacienteProntuario, 0, 2);

    auto grade = [&](const char* nome) {
        auto* g = new QTableView(this);
        janela.RegistraControle(nome, g);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        // The mouse wheel moves the current row of these grids.
        g->setProperty("gradeDados", true);
        return g;
    };
    pDBGridPacientes = grade("pDBGridPacientes");
    pGridExames = grade("pGridExames");
    l->addWidget(pDBGridPacientes, 1, 0, 1, 3);
    auto linha = [&](int posicao, std::initializer_list<QPushButton*> botoes) {
        auto* h = new QHBoxLayout;
        for (QPushButton* b : botoes)
            h->addWidget(b);
        l->addLayout(h, posicao, 0, 1, 3);
    };
    pBotaoAdicionarPaciente = janela.CriaBotao(this, ctl::pBotaoAdicionarPaciente, QStringLiteral("Novo Paciente"));
    pBotaoEditarPaciente = janela.CriaBotao(this, "pBotaoEditarPaciente", QStringLiteral("Editar Paciente"));
    pBotaoExcluirPaciente = janela.CriaBotao(this, ctl::pBotaoExcluirPaciente, QStringLiteral("Excluir Paciente"));
    linha(2, {pBotaoAdicionarPaciente, pBotaoEditarPaciente, pBotaoExcluirPaciente});
    l->addWidget(pGridExames, 3, 0, 1, 3);
    pBotaoNovoExame = janela.CriaBotao(this, ctl::pBotaoNovoExame, QStringLiteral("Novo Exame"));
    pBotaoEditarExame = janela.CriaBotao(this, "pBotaoEditarExame", QStringLiteral("Editar Exame"));
    pBotaoExcluirExame = janela.CriaBotao(this, ctl::pBotaoExcluirExame, QStringLiteral("Excluir Exame"));
    linha(4, {pBotaoNovoExame, pBotaoEditarExame, pBotaoExcluirExame});
}

TPaginaLaudo::TPaginaLaudo(TpFrmPrincipal& janela)
{
    setObjectName(QStringLiteral("TPaginaLaudo"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    pArvoreFrases = new QTreeWidget(this);
    janela.RegistraControle(ctl::pArvoreFrases, pArvoreFrases);
    pArvoreFrases->setHeaderHidden(true);
    pArvoreFrases->setMaximumWidth(260);
    l->addWidget(pArvoreFrases);
    pRichEditLaudo = new QTextEdit(this);
    janela.RegistraControle(ctl::pRichEditLaudo, pRichEditLaudo);
    l->addWidget(pRichEditLaudo, 1);

    pPanelListaVariaveis = new QFrame(this);
    janela.RegistraControle(ctl::pPanelListaVariaveis, pPanelListaVariaveis);
    pPanelListaVariaveis->setFrameShape(QFrame::StyledPanel);
    auto* lv = new QVBoxLayout(pPanelListaVariaveis);
    auto* topo = new QHBoxLayout;
    pBotaoSetaVariaveis = new QToolButton(pPanelListaVariaveis);
    pBotaoSetaVariaveis->setObjectName(QStringLiteral("pBotaoSetaVariaveis"));
    pLabelListaVariaveis = new QLabel(pPanelListaVariaveis);
    pLabelListaVariaveis->setObjectName(QStringLiteral("pLabelListaVariaveis"));
    pLabelListaVariaveis->setWordWrap(true);
    topo->addWidget(pBotaoSetaVariaveis);
    topo->addWidget(pLabelListaVariaveis, 1);
    lv->addLayout(topo);
    pListaVariaveis = new QListWidget(pPanelListaVariaveis);
    pListaVariaveis->setObjectName(QStringLiteral("pListaVariaveis"));
    lv->addWidget(pListaVariaveis, 1);
    l->addWidget(pPanelListaVariaveis);
    connect(pBotaoSetaVariaveis, &QToolButton::clicked, this, [this] {
        if (pListaVariaveis->isVisible())
            pPanelListaVariaveisPush();
        else
            pPanelListaVariaveisPop();
    });
    connect(&janela, &TpFrmPrincipal::RecolheListaVariaveis, this, &TPaginaLaudo::pPanelListaVariaveisPush);
    pPanelListaVariaveisPop();
}

void TPaginaLaudo::pPanelListaVariaveisPush()
{
    pListaVariaveis->hide();
    pBotaoSetaVariaveis->setArrowType(Qt::LeftArrow);
    pLabelListaVariaveis->setText(QStringLiteral("Clique na seta para mostrar a lista de variáveis."));
    pPanelListaVariaveis->setMaximumWidth(180);
}

void TPaginaLaudo::pPanelListaVariaveisPop()
{
    pListaVariaveis->show();
    pBotaoSetaVariaveis->setArrowType(Qt::RightArrow);
    pLabelListaVariaveis->setText(
        QStringLiteral("Lista de variáveis - Use o duplo clique para inserir o item selecionado."));
    pPanelListaVariaveis->setMaximumWidth(260);
}

void RegistraPaginasTrabalho()
{
    TpFrmPrincipal::RegistraFabricaPagina(QLatin1String(ctl::suiPanelPaciente),
                                          [](TpFrmPrincipal& j) { return new TPaginaPaciente(j); });
    TpFrmPrincipal::RegistraFabricaPagina(QLatin1String(ctl::suiPanelCadastro),
                                          [](TpFrmPrincipal& j) { return new TPaginaCadastro(j); });
    TpFrmPrincipal::RegistraFabricaPagina(QLatin1String(ctl::suiPanelLaudo),
                                          [](TpFrmPrincipal& j) { return new TPaginaLaudo(j); });
}
