/*
 * Builds the grid of periods and the editor below it, and passes the user's actions on to the exam
 * controller. Row 0 of the grid is the heading, so grid row n stands for the controller's period n
 * - 1. A change of the current row asks the controller for that period, while MostraEditorPeriodo
 * and PegaEditorPeriodo carry the editor's contents in and out. Signals are blocked where this
 * code trims the grid, moves its current row or refills a list, so that these steps are not taken
 * for a choice by the user.
 */
#include "workflow/ui/paginaperiodos.h"

#include "platform/guarda.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/gradetexto.h"
#include "workflow/ui/moldurafluxo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TPaginaPeriodos::TPaginaPeriodos(TMolduraFluxo& moldura, QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("TPaginaPeriodos"));
    auto* l = new QVBoxLayout(this);
    pStringGridPeriodos = CriaGradeTexto(this, "pStringGridPeriodos");
    moldura.RegistraControle("pStringGridPeriodos", pStringGridPeriodos);
    pStringGridPeriodos->setSelectionBehavior(QAbstractItemView::SelectRows);
    pStringGridPeriodos->setSelectionMode(QAbstractItemView::SingleSelection);
    l->addWidget(pStringGridPeriodos, 1);

    auto* editor = new QGroupBox(QStringLiteral("Período"), this);
    auto* le = new QGridLayout(editor);
    // One filter, owned by the page, serves the two hour fields and the six limits. The name field
    // goes without it and takes free text.
    auto* filtro = new TFiltroDigitos(this);
    auto edit = [&](const char* nome, int largura) {
        auto* e = new QLineEdit(editor);
        moldura.RegistraControle(nome, e);
        e->setMaximumWidth(largura);
        return e;
    };
    auto numero = [&](const char* nome) {
        QLineEdit* e = edit(nome, 60);
        e->installEventFilter(filtro);
        return e;
    };
    auto hora = [&](const char* nome) {
        QLineEdit* e = edit(nome, 60);
        // The colon is part of the mask: only the digits are typed.
        e->setInputMask(QStringLiteral("99:99"));
        e->installEventFilter(filtro);
        return e;
    };
    pEditNomePeriodo = edit("pEditNomePeriodo", 260);
    pEditHoraInicial = hora("pEditHoraInicial");
    pEditHoraFinal = hora("pEditHoraFinal");
    pEditInformaLimiteMaiorPAS = numero("pEditInformaLimiteMaiorPAS");
    pEditInformaLimiteMenorPAS = numero("pEditInformaLimiteMenorPAS");
    pEditInformaLimiteMaiorPAD = numero("pEditInformaLimiteMaiorPAD");
    pEditInformaLimiteMenorPAD = numero("pEditInformaLimiteMenorPAD");
    pEditInformaLimiteMaiorFC = numero("pEditInformaLimiteMaiorFC");
    pEditInformaLimiteMenorFC = numero("pEditInformaLimiteMenorFC");
    // Stays empty until AjustaListasPeriodos fills it.
    pComboIntervalos = new QComboBox(editor);
    moldura.RegistraControle("pComboIntervalos", pComboIntervalos);
    pComboBoxTipoPeriodo = new QComboBox(editor);
    moldura.RegistraControle("pComboBoxTipoPeriodo", pComboBoxTipoPeriodo);
    // The order of the items is the meaning of TEditorPeriodo's tipo, which is used directly as
    // the index: 0 is Vigília, 1 is Sono. Reordering them would change the type of the periods
    // shown.
    pComboBoxTipoPeriodo->addItems({QStringLiteral("Vigília"), QStringLiteral("Sono")});
    pBipPeriodo = new QCheckBox(QStringLiteral("Bip"), editor);
    moldura.RegistraControle("pBipPeriodo", pBipPeriodo);

    auto rotulo = [&](const char* texto) { return new QLabel(QString::fromUtf8(texto), editor); };
    le->addWidget(rotulo("Nome"), 0, 0);
    le->addWidget(pEditNomePeriodo, 0, 1, 1, 3);
    le->addWidget(rotulo("Hora Inicial"), 1, 0);
    le->addWidget(pEditHoraInicial, 1, 1);
    le->addWidget(rotulo("Hora Final"), 1, 2);
    le->addWidget(pEditHoraFinal, 1, 3);
    le->addWidget(rotulo("Intervalo"), 2, 0);
    le->addWidget(pComboIntervalos, 2, 1);
    le->addWidget(rotulo("Tipo"), 2, 2);
    le->addWidget(pComboBoxTipoPeriodo, 2, 3);
    le->addWidget(pBipPeriodo, 3, 1);
    le->addWidget(rotulo("Limites"), 0, 4);
    le->addWidget(rotulo("Maior"), 0, 5);
    le->addWidget(rotulo("Menor"), 0, 6);
    // One row for each pair of limits, under the headings of row 0: PAS goes to row 1, PAD to row
    // 2 and FP to row 3. The caption FP belongs to the fields whose names end in FC.
    const struct {
        const char* legenda;
        QLineEdit* maior;
        QLineEdit* menor;
    } limites[] = {{"PAS", pEditInformaLimiteMaiorPAS, pEditInformaLimiteMenorPAS},
                   {"PAD", pEditInformaLimiteMaiorPAD, pEditInformaLimiteMenorPAD},
                   {"FP", pEditInformaLimiteMaiorFC, pEditInformaLimiteMenorFC}};
    int r = 1;
    for (const auto& x : limites) {
        le->addWidget(rotulo(x.legenda), r, 4);
        le->addWidget(x.maior, r, 5);
        le->addWidget(x.menor, r, 6);
        ++r;
    }
    // Column 7 holds no widget. It takes the spare width, which keeps the fields together on the
    // left.
    le->setColumnStretch(7, 1);
    l->addWidget(editor);

    auto* barra = new QHBoxLayout;
    auto botao = [&](const char* nome, const QString& legenda) {
        auto* b = new QPushButton(legenda, this);
        moldura.RegistraControle(nome, b);
        barra->addWidget(b);
        return b;
    };
    pBotaoAtualizarPeriodo = botao("pBotaoAtualizarPeriodo", QStringLiteral("Atualizar Período "));
    pBotaoExcluirPeriodo = botao("pBotaoExcluirPeriodo", QStringLiteral("Excluir Período "));
    barra->addSpacing(24);
    pComboBoxSelecionaNovoPeriodo = new QComboBox(this);
    moldura.RegistraControle("pComboBoxSelecionaNovoPeriodo", pComboBoxSelecionaNovoPeriodo);
    pComboBoxSelecionaNovoPeriodo->setMinimumWidth(220);
    barra->addWidget(pComboBoxSelecionaNovoPeriodo);
    pBotao_Novo_Periodo = botao("pBotao_Novo_Periodo", QStringLiteral("Inserir período no exame"));
    barra->addStretch();
    l->addLayout(barra);

    connect(pBotaoAtualizarPeriodo, &QPushButton::clicked, this, SobGuarda([this] { pBotaoAtualizarPeriodoClick(); }));
    connect(pBotaoExcluirPeriodo, &QPushButton::clicked, this, SobGuarda([this] { pBotaoExcluirPeriodoClick(); }));
    connect(pBotao_Novo_Periodo, &QPushButton::clicked, this, SobGuarda([this] { pBotao_Novo_PeriodoClick(); }));
    // Only the signal's first argument, the new current row, is taken. The signal also comes when
    // just the column changes, so the same period can be asked for twice in a row.
    connect(pStringGridPeriodos, &QTableWidget::currentCellChanged, this, [this](int linha) {
        ExecutaComando([this, linha] { pStringGridPeriodosSelectCell(linha); });
    });
    // Starts with the contents of a default TEditorPeriodo. This has to come after the editor's
    // widgets are made, since it writes to each of them.
    MostraEditorPeriodo({});
}

void TPaginaPeriodos::MostraEditorPeriodo(const TEditorPeriodo& e)
{
    // With no periods the grid is cut down to its heading: 4 rows become 1, and the minimum keeps
    // a grid of 0 rows from gaining one. The blocker stops the loss of the current row from
    // counting as a selection.
    if (e.semPeriodos) {
        const QSignalBlocker bloqueio(pStringGridPeriodos);
        pStringGridPeriodos->setRowCount(std::min(pStringGridPeriodos->rowCount(), 1));
    }
    pEditNomePeriodo->setText(e.nome);
    pEditHoraInicial->setText(e.horaInicial);
    pEditHoraFinal->setText(e.horaFinal);
    pEditInformaLimiteMaiorPAS->setText(e.maiorPAS);
    pEditInformaLimiteMenorPAS->setText(e.menorPAS);
    pEditInformaLimiteMaiorPAD->setText(e.maiorPAD);
    pEditInformaLimiteMenorPAD->setText(e.menorPAD);
    pEditInformaLimiteMaiorFC->setText(e.maiorFC);
    pEditInformaLimiteMenorFC->setText(e.menorFC);
    // The interval is found by its text, so AjustaListasPeriodos must have filled the list before.
    // A text that is not in it leaves nothing selected, and PegaEditorPeriodo then gives an empty
    // interval.
    pComboIntervalos->setCurrentIndex(pComboIntervalos->findText(e.intervalo));
    // With two items, 0 and 1 are selected as given. Another value, such as 2, shows no type and
    // reads back as -1.
    pComboBoxTipoPeriodo->setCurrentIndex(e.tipo >= 0 && e.tipo < pComboBoxTipoPeriodo->count() ? e.tipo : -1);
    pBipPeriodo->setChecked(e.bip);
    // The six limit fields are left out on purpose of this loop's effect: habilitado does not
    // change whether they can be edited.
    for (QWidget* w : std::initializer_list<QWidget*>{pEditNomePeriodo, pEditHoraInicial, pEditHoraFinal,
                                                      pComboIntervalos, pComboBoxTipoPeriodo, pBipPeriodo})
        w->setEnabled(e.habilitado);
}

TEditorPeriodo TPaginaPeriodos::PegaEditorPeriodo() const
{
    TEditorPeriodo e;
    e.nome = pEditNomePeriodo->text();
    // A mask with no digits typed reads as its bare colon.
    e.horaInicial = pEditHoraInicial->text();
    e.horaFinal = pEditHoraFinal->text();
    e.maiorPAS = pEditInformaLimiteMaiorPAS->text();
    e.menorPAS = pEditInformaLimiteMenorPAS->text();
    e.maiorPAD = pEditInformaLimiteMaiorPAD->text();
    e.menorPAD = pEditInformaLimiteMenorPAD->text();
    e.maiorFC = pEditInformaLimiteMaiorFC->text();
    e.menorFC = pEditInformaLimiteMenorFC->text();
    e.intervalo = pComboIntervalos->currentIndex() >= 0 ? pComboIntervalos->currentText() : QString();
    e.tipo = pComboBoxTipoPeriodo->currentIndex();
    e.bip = pBipPeriodo->isChecked();
    // The name field answers for the six widgets that MostraEditorPeriodo switches together.
    e.habilitado = pEditNomePeriodo->isEnabled();
    // Fewer than two rows means the heading at most, hence no period.
    e.semPeriodos = pStringGridPeriodos->rowCount() < 2;
    return e;
}

void TPaginaPeriodos::AjustaListasPeriodos(const TListasPeriodos& listas)
{
    // Refills a list and keeps the selection by text, which must be read before the list is
    // cleared. With "30" selected, a new list of "15" and "30" gives index 1. If the text is gone,
    // findText gives -1, which also undoes the automatic selection of the first item. The blocker
    // hides these passing changes from listeners.
    auto repoe = [](QComboBox* c, const QStringList& itens) {
        const QSignalBlocker bloqueio(c);
        const QString atual = c->currentText();
        c->clear();
        c->addItems(itens);
        c->setCurrentIndex(c->findText(atual));
    };
    repoe(pComboIntervalos, listas.intervalos);
    repoe(pComboBoxSelecionaNovoPeriodo, listas.biblioteca);
}

// The grid's own row number, heading included: the first period is 1, and -1 means that there is
// no current cell. Unlike pStringGridPeriodosSelectCell, it takes nothing off.
int TPaginaPeriodos::PegaLinhaPeriodo() const { return pStringGridPeriodos->currentRow(); }

void TPaginaPeriodos::MostraGradesPeriodos(const TGradesPeriodos& g)
{
    PreencheGradeTexto(pStringGridPeriodos, g.periodos);
    // The controller shows the total period next: its row is the current one.
    const QSignalBlocker bloqueio(pStringGridPeriodos);
    // Row 1 is the first period, and a grid with only its heading is left alone. The blocker
    // covers this step, so the move does not send MostraPeriodo(0) back to the controller.
    if (pStringGridPeriodos->rowCount() > 1)
        pStringGridPeriodos->setCurrentCell(1, 0);
}

// Neither the heading (0) nor the absence of a current cell (-1) goes to the controller. Row 3
// asks for period 2.
void TPaginaPeriodos::pStringGridPeriodosSelectCell(int linha)
{
    if (linha >= 1 && pControladorExame)
        pControladorExame->MostraPeriodo(linha - 1);
}

// Like the other buttons, does nothing while there is no exam controller. It passes no field
// values: what was typed stays in the widgets, where PegaEditorPeriodo reads it.
void TPaginaPeriodos::pBotaoAtualizarPeriodoClick()
{
    if (pControladorExame)
        pControladorExame->AtualizaPeriodo(true);
}

// The call names no period. The current row can be had from PegaLinhaPeriodo.
void TPaginaPeriodos::pBotaoExcluirPeriodoClick()
{
    if (pControladorExame)
        pControladorExame->ExcluiPeriodo();
}

void TPaginaPeriodos::AjustaLeiauteTela(const TLeiauteTela& leiaute)
{
    pBotao_Novo_Periodo->setEnabled(leiaute.novoPeriodoHabilitado);
}

void TPaginaPeriodos::pBotao_Novo_PeriodoClick()
{
    // An index of -1 means that nothing is chosen in the list, and then no period is added. The
    // controller gets the chosen text, not its place in the list.
    if (pControladorExame && pComboBoxSelecionaNovoPeriodo->currentIndex() >= 0)
        pControladorExame->AdicionaPeriodo(pComboBoxSelecionaNovoPeriodo->currentText());
}
