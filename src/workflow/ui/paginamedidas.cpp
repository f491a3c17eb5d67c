/*
 * Builds the page that lists the open exam's readings in a table, with buttons, a context menu and
 * a combo for notes. Content and button states are pushed in from outside; content that comes
 * while the page is hidden in a shown window is held until the page is shown. User actions go
 * either to the command object or straight to pControladorExame, and the table's selection is
 * handed over in 1-based rows, with 0 meaning no current row. Selecting rows recomputes the alter,
 * delete and wave states, within the limits the controller keeps in BotoesMedidas.
 */
#include "workflow/ui/paginamedidas.h"

#include "platform/guarda.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/frmmedida.h"
#include "workflow/ui/moldurafluxo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

// ------------------------------------------------------------------ cell painting

void TDelegadoGradeMedidas::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // The controller takes the column first and counts rows from 1, so view row 0 is asked for as
    // row 1. Without a controller the default decision is used.
    const TDecisaoCelula d = pControladorExame ? pControladorExame->DecideCelulaMedida(index.column(), index.row() + 1)
                                               : TDecisaoCelula{};
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    // The green goes down before the item is drawn, since the style paints the text over it.
    // Selected cells skip it and keep the highlight colour.
    if (d.fundoVerde && !(o.state & QStyle::State_Selected))
        painter->fillRect(o.rect, QColor(0xC0, 0xDC, 0xC0));
    if (d.vermelho) {
        o.font.setBold(true);
        o.palette.setColor(QPalette::Text, QColor(0xFF, 0x00, 0x00));
        // Selected text uses its own palette role; without this line a red reading would lose its
        // colour once its row is selected.
        o.palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0x00, 0x00));
    }
    // The text is emptied before the style draws the item, so that the box painted afterwards does
    // not lie over it.
    if (d.caixa)
        o.text.clear();
    const QWidget* w = o.widget;
    QStyle* estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    if (d.caixa) {
        // The box at the cell's top, centred.
        QStyleOptionButton caixa;
        const int lado = estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
        // With a cell starting at x = 100, 60 wide, and a 16-pixel indicator, the box starts at
        // 100 + 30 - 8 = 122.
        caixa.rect = QRect(o.rect.left() + o.rect.width() / 2 - lado / 2, o.rect.top(), lado, lado);
        caixa.state = QStyle::State_Enabled | (d.marcada ? QStyle::State_On : QStyle::State_Off);
        estilo->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, painter, w);
    }
}

// ------------------------------------------------------------------ the page

TPaginaMedidas::TPaginaMedidas(TMolduraFluxo& moldura, QWidget* pai)
    : QWidget(pai), m_comandos(std::make_unique<TComandosMedidas>(MedidasDoControladorExame()))
{
    setObjectName(QStringLiteral("TPaginaMedidas"));
    auto* l = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    // Each call appends to the bar, so the order of the calls below is the order on screen. The
    // frame gets each button under the name given here.
    auto botao = [&](const char* nome, const QString& legenda) {
        auto* b = new QPushButton(legenda, this);
        moldura.RegistraControle(nome, b);
        barra->addWidget(b);
        return b;
    };
    pBotaoNovaMedida = botao("pBotaoNovaMedida", QStringLiteral("Nova Medida"));
    pBotaoAlterarMedida = botao("pBotaoAlterarMedida", QStringLiteral("Alterar Medida"));
    pBotaoExcluirMedida = botao("pBotaoExcluirMedida", QStringLiteral("Excluir Medida"));
    suiButton1 = botao("suiButton1", QStringLiteral("Excluir Erros"));
    barra->addSpacing(16);
    pComboObservacoesMedida = new QComboBox(this);
    pComboObservacoesMedida->setEditable(true);
    pComboObservacoesMedida->setMinimumWidth(220);
    moldura.RegistraControle("pComboObservacoesMedida", pComboObservacoesMedida);
    barra->addWidget(pComboObservacoesMedida);
    pBotao_InsereObsMedidas = botao("pBotao_InsereObsMedidas", QStringLiteral("Inserir Nota"));
    barra->addStretch();
    l->addLayout(barra);

    pStringGridMedidas = new QTableWidget(this);
    moldura.RegistraControle("pStringGridMedidas", pStringGridMedidas);
    // A view does not own its delegate; making the grid its parent is what gets it deleted.
    pStringGridMedidas->setItemDelegate(new TDelegadoGradeMedidas(pStringGridMedidas));
    pStringGridMedidas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Together with whole-row selection this keeps the selection to one block of rows, which
    // PegaSelecao relies on when it reads just the first range.
    pStringGridMedidas->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // In-place editing is off; a double click opens the alter command instead.
    pStringGridMedidas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pStringGridMedidas->verticalHeader()->hide();
    pStringGridMedidas->verticalHeader()->setDefaultSectionSize(20);
    pStringGridMedidas->horizontalHeader()->setStretchLastSection(false);
    pStringGridMedidas->setContextMenuPolicy(Qt::CustomContextMenu);
    l->addWidget(pStringGridMedidas, 1);

    auto* legenda = new QHBoxLayout;
    auto* amostra = new QFrame(this);
    amostra->setFixedSize(14, 14);
    amostra->setAutoFillBackground(true);
    amostra->setStyleSheet(QStringLiteral("background-color: #C0DCC0; border: 1px solid gray;"));
    legenda->addWidget(amostra);
    pLabelTipoMedida = new QLabel(this);
    moldura.RegistraControle("pLabelTipoMedida", pLabelTipoMedida);
    legenda->addWidget(pLabelTipoMedida);
    legenda->addStretch();
    l->addLayout(legenda);

    pPopupMenuMedidas = new QMenu(this);
    NovaMedida1 = pPopupMenuMedidas->addAction(QStringLiteral("Nova Medida"));
    pPopupAlterarMedida = pPopupMenuMedidas->addAction(QStringLiteral("Alterar Medida"));
    pPopupExcluirMedida = pPopupMenuMedidas->addAction(QStringLiteral("Excluir Medida"));
    pMenuItemOnda = pPopupMenuMedidas->addAction(QStringLiteral("Onda de pressão"));
    NovaMedida1->setObjectName(QStringLiteral("NovaMedida1"));
    pPopupAlterarMedida->setObjectName(QStringLiteral("pPopupAlterarMedida"));
    pPopupExcluirMedida->setObjectName(QStringLiteral("pPopupExcluirMedida"));
    pMenuItemOnda->setObjectName(QStringLiteral("pMenuItemOnda"));

    ExibeFormulario = [this](TFormularioMedida& f) { return TpFrmMedida::Executa(f, this); };
    // The command calls through the member rather than holding the first function, so assigning
    // another ExibeFormulario later takes effect without touching the command object.
    m_comandos->ExibeFormulario = [this](TFormularioMedida& f) { return ExibeFormulario(f); };
    m_comandos->Bipa = [] { QApplication::beep(); };

    connect(pBotaoNovaMedida, &QPushButton::clicked, this, SobGuarda([this] { pBotaoNovaMedidaClick(); }));
    connect(NovaMedida1, &QAction::triggered, this, SobGuarda([this] { pBotaoNovaMedidaClick(); }));
    connect(pBotaoAlterarMedida, &QPushButton::clicked, this, SobGuarda([this] { pBotaoAlterarMedidaClick(); }));
    connect(pPopupAlterarMedida, &QAction::triggered, this, SobGuarda([this] { pBotaoAlterarMedidaClick(); }));
    connect(pStringGridMedidas, &QTableWidget::cellDoubleClicked, this, SobGuarda([this] {
                // The grid reports double clicks whatever the button's state, so the state has to
                // be tested here to keep a disabled alter command from running.
                if (pBotaoAlterarMedida->isEnabled())
                    pBotaoAlterarMedidaClick();
            }));
    connect(pBotaoExcluirMedida, &QPushButton::clicked, this, SobGuarda([this] { pBotaoExcluirMedidaClick(); }));
    connect(pPopupExcluirMedida, &QAction::triggered, this, SobGuarda([this] { pBotaoExcluirMedidaClick(); }));
    connect(suiButton1, &QPushButton::clicked, this, SobGuarda([] { pControladorExame->ExcluiMedidasComErro(); }));
    connect(pBotao_InsereObsMedidas, &QPushButton::clicked, this,
            SobGuarda([] { pControladorExame->InsereObsMedidasSelecionadas(); }));
    connect(pMenuItemOnda, &QAction::triggered, this, SobGuarda([this] {
                // Row r of this grid is reading r (its titles are the header).
                pControladorExame->MostraOndaMedida(pStringGridMedidas->currentRow());
            }));
    connect(pStringGridMedidas, &QTableWidget::itemSelectionChanged, this, [this] { pStringGridMedidasSelectCell(); });
    // For a scrolling view the reported point is relative to the viewport, not to the grid's frame
    // or header, hence the mapping through viewport().
    connect(pStringGridMedidas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pPopupMenuMedidas->popup(pStringGridMedidas->viewport()->mapToGlobal(p)); });
    // Puts buttons and menu in the default state until real values are passed in.
    AjustaBotoesMedidas({});
}

// Defined here because deleting the object held by m_comandos needs its complete type.
TPaginaMedidas::~TPaginaMedidas() = default;

void TPaginaMedidas::MostraGradeMedidas(const TConteudoGrade& grade, const TLeiauteGradeMedidas& /*leiaute*/)
{
    // Filling waits only when the page is hidden inside a visible window. A later call replaces
    // the held content, so just the newest one is drawn; until then the table keeps its previous
    // rows. If the window itself is not visible, the grid is filled at once.
    if (!isVisible() && window()->isVisible()) {
        m_pendente = grade;
        return;
    }
    PreencheGrade(grade);
}

void TPaginaMedidas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The content is moved out first because PreencheGrade resets m_pendente; passing a reference
    // into it would leave the function reading a destroyed object.
    if (m_pendente)
        PreencheGrade(*std::exchange(m_pendente, std::nullopt));
}

void TPaginaMedidas::PreencheGrade(const TConteudoGrade& grade)
{
    // A direct fill also drops older held content, which the next showEvent would otherwise put
    // over the newer rows.
    m_pendente.reset();
    QTableWidget* g = pStringGridMedidas;
    // Identical content leaves the table untouched, so its selection and scroll position survive a
    // repeated refresh.
    if (m_mostrada && *m_mostrada == grade)
        return;
    m_mostrada = grade;
    // Clearing and resizing can change the selection; with signals blocked,
    // pStringGridMedidasSelectCell does not run on a half-filled table.
    const QSignalBlocker bloqueio(g);
    g->clear();
    // Row 0 of the grid is its header row.
    g->setColumnCount(int(grade.titulos.size()));
    // Labels are applied only to columns that exist, so the column count must be set first.
    g->setHorizontalHeaderLabels(grade.titulos);
    g->setRowCount(int(grade.linhas.size()));
    for (int r = 0; r < grade.linhas.size(); ++r)
        for (int c = 0; c < grade.linhas.at(r).size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(grade.linhas.at(r).at(c)));
    for (int c = 0; c < grade.larguras.size(); ++c) {
        const int largura = grade.larguras.at(c);
        g->setColumnHidden(c, largura == 0);
        // A width of 50 becomes 62, and a negative one gives a visible column of 80. Zero hides
        // the column, so the 80 it gets here does not show.
        g->setColumnWidth(c, largura > 0 ? largura + 12 : 80);
    }
    // "Dia" as wide as its widest date (measured directly: the view's own
    // measure lays every cell's text out).
    int dia = g->horizontalHeader()->fontMetrics().horizontalAdvance(grade.titulos.value(0)) + 24;
    const QFontMetrics fm(g->font());
    for (const QStringList& l : grade.linhas)
        dia = std::max(dia, fm.horizontalAdvance(l.value(0)) + 12);
    // Replaces the width the loop gave column 0. With a title of 25 pixels and a widest date of
    // 60, the result is the larger of 49 and 72, so 72.
    g->setColumnWidth(0, dia);
}

void TPaginaMedidas::MostraLegendaTipoMedida(const QString& legenda) { pLabelTipoMedida->setText(legenda); }

// Each command shared by a button and a menu entry is set on both, so they agree. These are the
// general limits; the next selection change can narrow alter and delete further.
void TPaginaMedidas::AjustaBotoesMedidas(const TBotoesMedidas& b)
{
    pBotaoNovaMedida->setVisible(b.novaVisivel);
    NovaMedida1->setVisible(b.novaVisivel);
    pBotaoAlterarMedida->setEnabled(b.alterarHabilitado);
    pPopupAlterarMedida->setEnabled(b.alterarHabilitado);
    pBotaoExcluirMedida->setEnabled(b.excluirHabilitado);
    pPopupExcluirMedida->setEnabled(b.excluirHabilitado);
    pMenuItemOnda->setVisible(b.ondaVisivel);
}

// Rows are returned counting from 1: view rows 2 to 4 give topo 3 and base 5. With no current row
// atual is 0, and with no selected range topo and base both take the value of atual.
TSelecaoGrade TPaginaMedidas::PegaSelecao() const
{
    TSelecaoGrade s;
    s.atual = pStringGridMedidas->currentRow() + 1;
    const QList<QTableWidgetSelectionRange> faixas = pStringGridMedidas->selectedRanges();
    if (faixas.isEmpty()) {
        s.topo = s.base = s.atual;
    } else {
        s.topo = faixas.first().topRow() + 1;
        s.base = faixas.first().bottomRow() + 1;
    }
    return s;
}

QString TPaginaMedidas::PegaObsMedida() const { return pComboObservacoesMedida->currentText(); }

void TPaginaMedidas::AjustaListaObsMedida(const QStringList& notas)
{
    // Clearing the combo and adding items to it overwrite its edit field, so the text being typed
    // is saved here and put back at the end, even if it is not in the list.
    const QString texto = pComboObservacoesMedida->currentText();
    pComboObservacoesMedida->clear();
    pComboObservacoesMedida->addItems(notas);
    pComboObservacoesMedida->setCurrentText(texto);
}

void TPaginaMedidas::RecarregaNotas()
{
    if (pControladorExame)
        AjustaListaObsMedida(pControladorExame->CarregaListaObsMedida());
}

void TPaginaMedidas::pStringGridMedidasSelectCell()
{
    if (!pControladorExame || !pControladorExame->Exame)
        return;
    const TSelecaoGrade s = PegaSelecao();
    // With no current row this asks for row -1, which yields no item, and the command then gets an
    // empty text.
    const QTableWidgetItem* terceira = pStringGridMedidas->item(s.atual - 1, 2);
    const TEstadoLinha e =
        m_comandos->SelecionaCelula(s.atual, s.topo, s.base, terceira ? terceira->text() : QString());
    // The selection can only restrict: alter is enabled when both the selected row and the
    // controller's general state allow it.
    const bool alterar = e.alterar && pControladorExame->BotoesMedidas.alterarHabilitado;
    pBotaoAlterarMedida->setEnabled(alterar);
    pPopupAlterarMedida->setEnabled(alterar);
    // The wave dialog comes with the KD5093 recorder: masked until it is there.
    pMenuItemOnda->setEnabled(e.onda && pControladorExame->OndaDisponivel());
    // When the command reports no change for delete, the button and menu entry keep the state they
    // had.
    if (e.excluirMuda) {
        const bool excluir = e.excluir && pControladorExame->BotoesMedidas.excluirHabilitado;
        pBotaoExcluirMedida->setEnabled(excluir);
        pPopupExcluirMedida->setEnabled(excluir);
    }
}

void TPaginaMedidas::pBotaoNovaMedidaClick()
{
    m_comandos->NovaMedida();
    // The note list is loaded again after the command, whether or not the form was confirmed.
    RecarregaNotas();
}

void TPaginaMedidas::pBotaoAlterarMedidaClick()
{
    const TSelecaoGrade s = PegaSelecao();
    const QTableWidgetItem* terceira = pStringGridMedidas->item(s.atual - 1, 2);
    // Refreshed before each alter command, so it holds the window's present answer; without a
    // window it is false.
    m_comandos->TelemedicinaRemota = pJanelaFluxo && pJanelaFluxo->PegaTelemedicinaRemota();
    m_comandos->AlteraMedida(s.atual, terceira ? terceira->text() : QString());
    RecarregaNotas();
}

void TPaginaMedidas::pBotaoExcluirMedidaClick() { pControladorExame->ExcluiMedidasSelecionadas(); }
