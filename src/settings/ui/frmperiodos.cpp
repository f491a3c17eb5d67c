/*
 * Lays out the two library windows and moves their data to and from the controllers. Each window
 * stacks a browsing page (0) and an editing page (1), and its buttons only forward to m_form. Le
 * copies what the user can change into m_form.Tela, the handlers work on that state, and Mostra
 * copies it back into the widgets, page number included. A new editable field therefore needs a
 * line in both Le and Mostra, or its value is lost on one of the two ways.
 */
#include "settings/ui/frmperiodos.h"

#include "settings/ui/controlesconfiguracao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace controles;

namespace {

// Stacks the buttons in the given order; the stretch at the end keeps them at the top when the
// window grows. The layout has no parent until the caller adds it to the page's grid.
QVBoxLayout* ColunaBotoes(std::initializer_list<QWidget*> botoes)
{
    auto* l = new QVBoxLayout;
    for (QWidget* b : botoes)
        l->addWidget(b);
    l->addStretch();
    return l;
}

// Builds the type box with id 0 for waking and id 1 for "Sono"; these ids are the numbers that
// Tela keeps as the type. The caller gives the first label because the two pages do not use the
// same text. The button group comes back through 'grupo' and is a child of the box, so it goes
// away with it.
QGroupBox* GrupoTipo(QWidget* pai, const char* nome, const QString& vigilia, QButtonGroup*& grupo)
{
    auto* g = new QGroupBox(QStringLiteral("Tipo"), pai);
    g->setObjectName(QLatin1String(nome));
    auto* l = new QHBoxLayout(g);
    grupo = new QButtonGroup(g);
    const QString itens[] = {vigilia, QStringLiteral("Sono")};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(itens[i], g);
        grupo->addButton(r, i);
        l->addWidget(r);
    }
    return g;
}

void MostraTipo(QButtonGroup* grupo, int tipo)
{
    // None ticked is a state too (an empty library).
    grupo->setExclusive(false);
    // button(tipo) is null for an id the group does not have, so a tipo of -1 matches no button
    // and leaves both clear. With tipo 1, button 0 is cleared and button 1 ticked. The group has
    // to be non-exclusive meanwhile, since Qt refuses to uncheck the checked button of an
    // exclusive group.
    for (QAbstractButton* b : grupo->buttons()) {
        // Keeps the buttons from announcing a change that comes from the state and not from the
        // user.
        const QSignalBlocker bloqueio(b);
        b->setChecked(b == grupo->button(tipo));
    }
    grupo->setExclusive(true);
}

} // namespace

// ============================================================ periods

TpFrmPeriodos::TpFrmPeriodos(QWidget* owner) : TJanelaFormulario(owner)
{
    setObjectName(QStringLiteral("TpFrmPeriodos"));
    setWindowTitle(QStringLiteral("Períodos"));
    pNoteBook = new QStackedWidget(this);
    pNoteBook->setObjectName(QStringLiteral("pNoteBook"));
    (new QVBoxLayout(this))->addWidget(pNoteBook);

    // Page 0 browses the library. Apart from the list, its data widgets only display the selected
    // period, and Le does not read them back.
    auto* pagina0 = new QWidget(pNoteBook);
    auto* l0 = new QGridLayout(pagina0);
    pComboBoxListaPeriodos = Lista(pagina0, "pComboBoxListaPeriodos");
    pComboBoxListaPeriodos->setMinimumWidth(260);
    auto* f0 = new QFormLayout;
    f0->addRow(QStringLiteral("Biblioteca de Períodos : "), pComboBoxListaPeriodos);
    pComboBoxInformaTipoPeriodo = Lista(pagina0, "pComboBoxInformaTipoPeriodo");
    // A combo box has no read-only mode, so it is disabled instead. The line edits below are made
    // read-only, which still lets their text be selected and copied.
    pComboBoxInformaTipoPeriodo->setEnabled(false);
    f0->addRow(QStringLiteral("Tipo de Período : "), pComboBoxInformaTipoPeriodo);
    pEditInformaHoraInicial = CampoHorario(pagina0, "pEditInformaHoraInicial");
    pEditInformaHoraFinal = CampoHorario(pagina0, "pEditInformaHoraFinal");
    pEditInformaIntervalo = Campo(pagina0, "pEditInformaIntervalo");
    for (QLineEdit* e : {pEditInformaHoraInicial, pEditInformaHoraFinal, pEditInformaIntervalo})
        e->setReadOnly(true);
    pEditInformaHoraInicial->setFixedWidth(60);
    pEditInformaHoraFinal->setFixedWidth(60);
    f0->addRow(QStringLiteral("Hora Inicial : "), pEditInformaHoraInicial);
    f0->addRow(QStringLiteral("Hora Final : "), pEditInformaHoraFinal);
    f0->addRow(QStringLiteral("Intervalo Entre Medidas (MAPA) "), pEditInformaIntervalo);
    pInformaBipPeriodo = Marca(pagina0, "pInformaBipPeriodo", QStringLiteral("Bip a cada Medida"));
    pInformaBipPeriodo->setEnabled(false);
    f0->addRow(QString(), pInformaBipPeriodo);
    l0->addLayout(f0, 0, 0);
    pBotaoNovo = Botao(pagina0, "pBotaoNovo", QStringLiteral("&Novo"));
    pBotaoAlterar = Botao(pagina0, "pBotaoAlterar", QStringLiteral("&Alterar"));
    pBotaoExcluir = Botao(pagina0, "pBotaoExcluir", QStringLiteral("&Excluir"));
    pBotaoOK = Botao(pagina0, "pBotaoOK", QStringLiteral("&Ok"));
    l0->addLayout(ColunaBotoes({pBotaoNovo, pBotaoAlterar, pBotaoExcluir, pBotaoOK}), 0, 1);
    pNoteBook->addWidget(pagina0);

    // Page 1 edits one period. The order of the two addWidget calls on pNoteBook is what gives the
    // pages the numbers used in Tela.Pagina, so a page inserted before this one would shift them.
    auto* pagina1 = new QWidget(pNoteBook);
    auto* l1 = new QGridLayout(pagina1);
    auto* f1 = new QFormLayout;
    pEditNomePeriodo = Campo(pagina1, "pEditNomePeriodo", 30);
    f1->addRow(QStringLiteral("Nome do Período : "), pEditNomePeriodo);
    pComboBoxTipoPeriodo = Lista(pagina1, "pComboBoxTipoPeriodo");
    pBotaoEditaTiposPeriodos = Botao(pagina1, "pBotaoEditaTiposPeriodos", QStringLiteral("..."));
    pBotaoEditaTiposPeriodos->setToolTip(QStringLiteral("Cadastrar Tipos de Períodos"));
    pBotaoEditaTiposPeriodos->setFixedWidth(32);
    // The type list and its "..." button share one form row; the stretch factor of 1 gives the
    // spare width to the list.
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(pComboBoxTipoPeriodo, 1);
    tipo->addWidget(pBotaoEditaTiposPeriodos);
    f1->addRow(QStringLiteral("Tipo de Período : "), tipo);
    pEditHoraInicial = CampoHorario(pagina1, "pEditHoraInicial");
    pEditHoraFinal = CampoHorario(pagina1, "pEditHoraFinal");
    pEditHoraInicial->setFixedWidth(60);
    pEditHoraFinal->setFixedWidth(60);
    f1->addRow(QStringLiteral("Hora Inicial : "), pEditHoraInicial);
    f1->addRow(QStringLiteral("Hora Final : "), pEditHoraFinal);
    pComboIntervalo = Lista(pagina1, "pComboIntervalo");
    f1->addRow(QStringLiteral("Intervalo Entre Medidas (MAPA) "), pComboIntervalo);
    pBipPeriodo = Marca(pagina1, "pBipPeriodo", QStringLiteral("Bip a cada Medida"));
    f1->addRow(QString(), pBipPeriodo);
    l1->addLayout(f1, 0, 0);
    pBotaoOkEdicao = Botao(pagina1, "pBotaoOkEdicao", QStringLiteral("&Ok"));
    pBotaoCancelarEdicao = Botao(pagina1, "pBotaoCancelarEdicao", QStringLiteral("&Cancelar"));
    l1->addLayout(ColunaBotoes({pBotaoOkEdicao, pBotaoCancelarEdicao}), 0, 1);
    pNoteBook->addWidget(pagina1);

    // The editing fields have no handlers of their own: what is typed there reaches the controller
    // through Le.
    Liga(pComboBoxListaPeriodos, [this](int i) { m_form.pComboBoxListaPeriodosChange(i); });
    Liga(pBotaoNovo, [this] { m_form.pBotaoNovoClick(); });
    Liga(pBotaoAlterar, [this] { m_form.pBotaoAlterarClick(); });
    Liga(pBotaoExcluir, [this] { m_form.pBotaoExcluirClick(); });
    Liga(pBotaoOkEdicao, [this] { m_form.pBotaoOkEdicaoClick(); });
    Liga(pBotaoCancelarEdicao, [this] { m_form.pBotaoCancelarEdicaoClick(); });
    Liga(pBotaoEditaTiposPeriodos, [this] { m_form.pBotaoEditaTiposPeriodosClick(); });
    // The closing button is connected apart from the others because its handler returns a result,
    // which TrataOk receives; the edit page's own Ok is an ordinary handler.
    connect(pBotaoOK, &QPushButton::clicked, this, [this] { TrataOk([this] { return m_form.pBotaoOKClick(); }); });
}

// The widgets are children of the window or of its pages, so Qt deletes them and the raw pointers
// need no clean-up.
TpFrmPeriodos::~TpFrmPeriodos() = default;

// Takes in the list position and the editing page's fields. An index is -1 when its list has
// nothing selected, so the controller has to expect that value. The Informa fields of Tela are
// left out, being output only.
void TpFrmPeriodos::Le()
{
    TTelaPeriodos& t = m_form.Tela;
    t.IndicePeriodo = pComboBoxListaPeriodos->currentIndex();
    t.NomePeriodo = pEditNomePeriodo->text();
    t.IndiceTipo = pComboBoxTipoPeriodo->currentIndex();
    t.HoraInicial = pEditHoraInicial->text();
    t.HoraFinal = pEditHoraFinal->text();
    t.IndiceIntervalo = pComboIntervalo->currentIndex();
    t.Bip = pBipPeriodo->isChecked();
}

// Rewrites both pages whichever one is showing, so the hidden page is already up to date when
// Pagina changes.
void TpFrmPeriodos::Mostra()
{
    TTelaPeriodos& t = m_form.Tela;
    pNoteBook->setCurrentIndex(t.Pagina);
    // The items and the index go together: the library may have gained or lost an entry since the
    // last call, and an index has a meaning only within the list it was made for.
    MostraLista(pComboBoxListaPeriodos, t.Periodos, t.IndicePeriodo);
    pBotaoAlterar->setEnabled(t.AlterarHabilitado);
    pBotaoExcluir->setEnabled(t.ExcluirHabilitado);
    MostraLista(pComboBoxInformaTipoPeriodo, t.InformaTipos, t.InformaIndiceTipo);
    MostraTexto(pEditInformaHoraInicial, t.InformaHoraInicial);
    MostraTexto(pEditInformaHoraFinal, t.InformaHoraFinal);
    MostraTexto(pEditInformaIntervalo, t.InformaIntervalo);
    MostraMarca(pInformaBipPeriodo, t.InformaBip);
    MostraTexto(pEditNomePeriodo, t.NomePeriodo);
    MostraLista(pComboBoxTipoPeriodo, t.Tipos, t.IndiceTipo);
    MostraTexto(pEditHoraInicial, t.HoraInicial);
    MostraTexto(pEditHoraFinal, t.HoraFinal);
    MostraLista(pComboIntervalo, t.Intervalos, t.IndiceIntervalo);
    MostraMarca(pBipPeriodo, t.Bip);
    // Comes last because Qt gives no focus to a disabled widget, so the page and the enabled
    // states must be settled first. Clearing Foco afterwards keeps the next Mostra from pulling
    // the focus back.
    Foca(this, t.Foco);
    t.Foco.clear();
}

// ======================================================= period types

TpFrmTiposPeriodos::TpFrmTiposPeriodos(QWidget* owner) : TJanelaFormulario(owner)
{
    setObjectName(QStringLiteral("TpFrmTiposPeriodos"));
    setWindowTitle(QStringLiteral("Tipos de Períodos"));
    pNoteBook = new QStackedWidget(this);
    pNoteBook->setObjectName(QStringLiteral("pNoteBook"));
    (new QVBoxLayout(this))->addWidget(pNoteBook);

    // The six limits (TLimites' order): "Menor" row above "Maior", one column per measure.
    auto limites = [](QWidget* pai, std::array<QLineEdit*, 6>& campos, const QString& prefixo, bool leitura) {
        auto* g = new QGroupBox(QStringLiteral("Limites de Normalidade"), pai);
        auto* l = new QGridLayout(g);
        l->addWidget(new QLabel(QStringLiteral("PAS"), g), 0, 1);
        l->addWidget(new QLabel(QStringLiteral("PAD"), g), 0, 2);
        l->addWidget(new QLabel(QStringLiteral("FC"), g), 0, 3);
        l->addWidget(new QLabel(QStringLiteral("Menor"), g), 1, 0);
        l->addWidget(new QLabel(QStringLiteral("Maior"), g), 2, 0);
        // The names stand in the order of TLimites::Campo(i), which Le and Mostra use with the
        // same i. Reordering them here alone would put each value under the wrong name and in the
        // wrong cell.
        static const char* const nomes[6] = {"MaiorPAS", "MenorPAS", "MaiorPAD", "MenorPAD", "MaiorFC", "MenorFC"};
        for (int i = 0; i < 6; ++i) {
            // The joined name is a temporary that lives until the end of this statement, so the
            // pointer from qPrintable is good only during the call.
            campos[size_t(i)] = CampoNumerico(g, qPrintable(prefixo + QLatin1String(nomes[i])), 3);
            campos[size_t(i)]->setFixedWidth(48);
            campos[size_t(i)]->setReadOnly(leitura);
            // Even indexes are the upper limits and go to row 2, odd ones are the lower limits and
            // go to row 1; each pair shares a column. So 0 (MaiorPAS) lands at row 2, column 1, 3
            // (MenorPAD) at row 1, column 2, and 5 (MenorFC) at row 1, column 3.
            l->addWidget(campos[size_t(i)], i % 2 == 0 ? 2 : 1, 1 + i / 2);
        }
        return g;
    };

    auto* pagina0 = new QWidget(pNoteBook);
    auto* l0 = new QGridLayout(pagina0);
    pComboBoxListaTiposPeriodos = Lista(pagina0, "pComboBoxListaTiposPeriodos");
    pComboBoxListaTiposPeriodos->setMinimumWidth(220);
    auto* f0 = new QFormLayout;
    f0->addRow(QStringLiteral("Biblioteca de Tipos de Períodos : "), pComboBoxListaTiposPeriodos);
    l0->addLayout(f0, 0, 0);
    // The same lambda fills both pages; the prefix keeps the object names of the two sets apart,
    // and the last argument makes this set read-only.
    l0->addWidget(limites(pagina0, pEditInformaLimites, QStringLiteral("pEditInformaLimite"), true), 1, 0);
    pGroupInformaTipo = GrupoTipo(pagina0, "pGroupInformaTipo", QStringLiteral("Vigilia"), pGrupoInformaTipo);
    // Disabling the box disables both radio buttons in it, while MostraTipo can still tick them
    // from code.
    pGroupInformaTipo->setEnabled(false);
    l0->addWidget(pGroupInformaTipo, 2, 0);
    pBotaoNovo = Botao(pagina0, "pBotaoNovo", QStringLiteral("&Novo"));
    pBotaoAlterar = Botao(pagina0, "pBotaoAlterar", QStringLiteral("&Alterar"));
    pBotaoExcluir = Botao(pagina0, "pBotaoExcluir", QStringLiteral("&Excluir"));
    pBotaoOK = Botao(pagina0, "pBotaoOK", QStringLiteral("&Ok"));
    // The button column starts at row 0 and spans three rows, beside the list, the limits and the
    // type box, so it does not stretch the first row.
    l0->addLayout(ColunaBotoes({pBotaoNovo, pBotaoAlterar, pBotaoExcluir, pBotaoOK}), 0, 1, 3, 1);
    pNoteBook->addWidget(pagina0);

    auto* pagina1 = new QWidget(pNoteBook);
    auto* l1 = new QGridLayout(pagina1);
    auto* f1 = new QFormLayout;
    pEditNomeTipoPeriodo = Campo(pagina1, "pEditNomeTipoPeriodo", 30);
    f1->addRow(QStringLiteral("Nome do Tipo de Período : "), pEditNomeTipoPeriodo);
    l1->addLayout(f1, 0, 0);
    l1->addWidget(limites(pagina1, pEditLimites, QStringLiteral("pEdit"), false), 1, 0);
    pGroupTipo = GrupoTipo(pagina1, "pGroupTipo", QStringLiteral("Vigília"), pGrupoTipo);
    l1->addWidget(pGroupTipo, 2, 0);
    pBotaoOkEdicao = Botao(pagina1, "pBotaoOkEdicao", QStringLiteral("&Ok"));
    pBotaoCancelarEdicao = Botao(pagina1, "pBotaoCancelarEdicao", QStringLiteral("&Cancelar"));
    l1->addLayout(ColunaBotoes({pBotaoOkEdicao, pBotaoCancelarEdicao}), 0, 1, 3, 1);
    pNoteBook->addWidget(pagina1);

    Liga(pComboBoxListaTiposPeriodos, [this](int i) { m_form.pComboBoxListaTiposPeriodosChange(i); });
    Liga(pBotaoNovo, [this] { m_form.pBotaoNovoClick(); });
    Liga(pBotaoAlterar, [this] { m_form.pBotaoAlterarClick(); });
    Liga(pBotaoExcluir, [this] { m_form.pBotaoExcluirClick(); });
    Liga(pBotaoOkEdicao, [this] { m_form.pBotaoOkEdicaoClick(); });
    Liga(pBotaoCancelarEdicao, [this] { m_form.pBotaoCancelarEdicaoClick(); });
    connect(pBotaoOK, &QPushButton::clicked, this, [this] { TrataOk([this] { return m_form.pBotaoOKClick(); }); });
}

TpFrmTiposPeriodos::~TpFrmTiposPeriodos() = default;

// Takes in the selected type and the whole editing page. The limits travel as text, so any check
// or conversion to numbers is left to the controller.
void TpFrmTiposPeriodos::Le()
{
    TTelaTiposPeriodos& t = m_form.Tela;
    t.IndiceTipo = pComboBoxListaTiposPeriodos->currentIndex();
    t.NomeTipo = pEditNomeTipoPeriodo->text();
    for (int i = 0; i < 6; ++i)
        t.Limites.Campo(i) = pEditLimites[size_t(i)]->text();
    // checkedId gives 0 or 1, or -1 when nothing is ticked. MostraTipo turns -1 back into an
    // unticked group, so the empty state survives the round trip.
    t.Tipo = pGrupoTipo->checkedId();
}

void TpFrmTiposPeriodos::Mostra()
{
    TTelaTiposPeriodos& t = m_form.Tela;
    pNoteBook->setCurrentIndex(t.Pagina);
    MostraLista(pComboBoxListaTiposPeriodos, t.Tipos, t.IndiceTipo);
    pBotaoAlterar->setEnabled(t.AlterarHabilitado);
    pBotaoExcluir->setEnabled(t.ExcluirHabilitado);
    // One loop serves the browsing and the editing limits, since both arrays and both TLimites use
    // the same six positions.
    for (int i = 0; i < 6; ++i) {
        MostraTexto(pEditInformaLimites[size_t(i)], t.InformaLimites.Campo(i));
        MostraTexto(pEditLimites[size_t(i)], t.Limites.Campo(i));
    }
    MostraTipo(pGrupoInformaTipo, t.InformaTipo);
    MostraTexto(pEditNomeTipoPeriodo, t.NomeTipo);
    MostraTipo(pGrupoTipo, t.Tipo);
    // The name and the type are locked together by one flag, while the limits stay editable in
    // either case.
    pEditNomeTipoPeriodo->setEnabled(t.NomeETipoHabilitados);
    pGroupTipo->setEnabled(t.NomeETipoHabilitados);
    Foca(this, t.Foco);
    t.Foco.clear();
}
