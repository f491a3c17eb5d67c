/*
 * Builds a dialog of named, mostly empty labels in four groups, which the caller fills through the
 * public members. MostraPeriodos fills the grid and fits the dialog to it, so it is called before
 * the dialog is shown. The two buttons close the dialog and leave the answer in m_confirmado,
 * which Confirmado() returns.
 */
#include "shell/ui/frminformacaoexame.h"

#include "workflow/ui/gradetexto.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Makes an empty label whose object name equals the member that will hold it, so it can also be
// found by name.
QLabel* Valor(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}
} // namespace

// Creates every label and button up front, so the caller can set any of them as soon as the object
// exists.
TpFrmInformacaoExame::TpFrmInformacaoExame(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TpFrmInformacaoExame"));
    setWindowTitle(QStringLiteral("Pressoria - Resumo Exame"));
    auto* layout = new QVBoxLayout(this);
    pLabelTitulo = Valor(this, "pLabelTitulo");
    pLabelTitulo->setText(QStringLiteral("Resumo do Exame"));
    QFont f = pLabelTitulo->font();
    f.setBold(true);
    // Relative to the inherited font, so the title keeps its proportion: 10 points become 14.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    pLabelTitulo->setFont(f);
    layout->addWidget(pLabelTitulo);

    auto* paciente = new QGroupBox(QStringLiteral("Dados do Paciente"), this);
    auto* lp = new QFormLayout(paciente);
    pLabelNome = Valor(paciente, "pLabelNome");
    pLabelNascimento = Valor(paciente, "pLabelNascimento");
    pLabelProntuario = Valor(paciente, "pLabelProntuario");
    pLabelRG = Valor(paciente, "pLabelRG");
    pLabelCPF = Valor(paciente, "pLabelCPF");
    // A row with one widget spans both columns and has no caption, so whatever text the caller
    // sets here stands alone.
    lp->addRow(pLabelNome);
    lp->addRow(QStringLiteral("Data de Nasc."), pLabelNascimento);
    lp->addRow(QStringLiteral("Nº do Prontuário"), pLabelProntuario);
    lp->addRow(QStringLiteral("RG"), pLabelRG);
    lp->addRow(QStringLiteral("CPF"), pLabelCPF);
    layout->addWidget(paciente);

    auto* exame = new QGroupBox(QStringLiteral("Dados do Exame"), this);
    auto* le = new QFormLayout(exame);
    pLabelProtocolo = Valor(exame, "pLabelProtocolo");
    pLabelResponsavel = Valor(exame, "pLabelResponsavel");
    pLabelDataInicial = Valor(exame, "pLabelDataInicial");
    le->addRow(QStringLiteral("Protocolo"), pLabelProtocolo);
    le->addRow(QStringLiteral("Responsável"), pLabelResponsavel);
    le->addRow(QStringLiteral("Data do Exame"), pLabelDataInicial);
    layout->addWidget(exame);

    auto* gravador = new QGroupBox(QStringLiteral("Dados do Gravador"), this);
    auto* lg = new QFormLayout(gravador);
    pLabelMonitor = Valor(gravador, "pLabelMonitor");
    pLabelManquito = Valor(gravador, "pLabelManquito");
    pLabelPressaoMaxima = Valor(gravador, "pLabelPressaoMaxima");
    pLabelInformaInicioMonitorizacao = Valor(gravador, "pLabelInformaInicioMonitorizacao");
    pLabelInformaInicioMonitorizacao->setText(QStringLiteral("Inicio da Monitorização"));
    pLabelInicioMonitorizacao = Valor(gravador, "pLabelInicioMonitorizacao");
    pLabelMostrarMedidas = Valor(gravador, "pLabelMostrarMedidas");
    // These three rows also span both columns without a caption; their text must say by itself
    // what it is about.
    lg->addRow(pLabelMonitor);
    lg->addRow(pLabelManquito);
    lg->addRow(pLabelPressaoMaxima);
    // The caption is a label of its own rather than a string, so the caller can reach it as it
    // reaches the value.
    lg->addRow(pLabelInformaInicioMonitorizacao, pLabelInicioMonitorizacao);
    lg->addRow(QStringLiteral("Mostrar Medidas e Emitir Bips"), pLabelMostrarMedidas);
    layout->addWidget(gravador);

    auto* periodos = new QGroupBox(QStringLiteral("Períodos Exame"), this);
    auto* lper = new QVBoxLayout(periodos);
    pStringGridPeriodos = new QTableWidget(periodos);
    pStringGridPeriodos->setObjectName(QStringLiteral("pStringGridPeriodos"));
    // The grid only displays; without this a double click would open a cell for editing.
    pStringGridPeriodos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pStringGridPeriodos->verticalHeader()->hide();
    // Left alignment keeps the grid at its own width; without it the layout would stretch it
    // across the group.
    lper->addWidget(pStringGridPeriodos, 0, Qt::AlignLeft);
    layout->addWidget(periodos);

    auto* botoes = new QHBoxLayout;
    pBotaoOk = new QPushButton(QStringLiteral("Continuar"), this);
    pBotaoOk->setObjectName(QStringLiteral("pBotaoOk"));
    pBotaoCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    pBotaoCancelar->setObjectName(QStringLiteral("pBotaoCancelar"));
    botoes->addStretch();
    botoes->addWidget(pBotaoOk);
    botoes->addWidget(pBotaoCancelar);
    botoes->addStretch();
    layout->addLayout(botoes);
    connect(pBotaoOk, &QPushButton::clicked, this, &TpFrmInformacaoExame::pBotaoOkClick);
    connect(pBotaoCancelar, &QPushButton::clicked, this, &TpFrmInformacaoExame::pBotaoCancelarClick);
}

// Replaces the whole content, so it can be called again with other periods. Two headers and three
// lines give a grid of 2 columns and 3 rows below the title row.
void TpFrmInformacaoExame::MostraPeriodos(const QStringList& cabecalhos, const QList<QStringList>& linhas)
{
    QTableWidget* grade = pStringGridPeriodos;
    // clear() removes cells and headers but keeps the dimensions, which is why both counts are set
    // again below.
    grade->clear();
    grade->setColumnCount(int(cabecalhos.size()));
    // Labels are given only to existing columns, so the column count has to be set first.
    grade->setHorizontalHeaderLabels(cabecalhos);
    grade->setRowCount(int(linhas.size()));
    // Each line is read to its own length: a line shorter than the headers leaves its last cells
    // empty. The grid owns the items it is given.
    for (int i = 0; i < linhas.size(); ++i)
        for (int c = 0; c < linhas[i].size(); ++c)
            grade->setItem(i, c, new QTableWidgetItem(linhas[i][c]));
    // From the inside out: the columns take the width of their texts, then the grid is adjusted,
    // and the dialog last, since its size follows from the grid's.
    grade->resizeColumnsToContents();
    AjustaGradeAoConteudo(grade);
    adjustSize();
}

void TpFrmInformacaoExame::pBotaoOkClick()
{
    // Set before accept(), which ends a running exec(), so the caller finds the answer ready when
    // exec() returns.
    m_confirmado = true;
    accept();
}

void TpFrmInformacaoExame::pBotaoCancelarClick()
{
    // Written explicitly so that an earlier "Continuar" on the same object does not survive a
    // later cancel.
    m_confirmado = false;
    reject();
}
