/*
 * Lays out the protocol library window and ties it to its controller. The outer stack holds a
 * browsing page and an editing page, and each of these has an inner stack with one page for MAPA
 * and one for MRPA, so Tela carries separate page numbers for the three stacks. Input goes through
 * Le into m_form.Tela, the handlers change that state, and Mostra writes it to both pages. The
 * browsing widgets repeat the editing ones under names with "Informa" and, except for the protocol
 * list, are output only.
 */
#include "settings/ui/frmprotocolos.h"

#include "settings/ui/controlesconfiguracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace controles;

namespace {

// Shared by the browsing and the editing grid, so both show the same three columns; the rows that
// Mostra passes on must follow this order.
const QStringList kCabecalho = {QStringLiteral("Período"), QStringLiteral("Hora Inicial"),
                                QStringLiteral("Hora Final")};

// The "Tipo de Protocolo" picture: a calendar for home, a clock for ambulatory.
QIcon IconeTipo()
{
    QIcon icone;
    // One icon carries both variants as its Normal and Disabled pixmaps. Qt picks between them by
    // the button's enabled state, so Mostra switches the picture with setEnabled alone, and
    // supplying the Disabled one keeps Qt from greying the Normal one.
    for (bool mrpa : {true, false}) {
        QPixmap p(32, 32);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        // The colour is what sets the two variants apart: green for MRPA, blue for MAPA. The
        // shapes drawn below are the same for both.
        const QColor cor = mrpa ? QColor(0x2e, 0x8b, 0x57) : QColor(0x1a, 0x6f, 0xb0);
        g.setPen(QPen(cor, 2));
        g.setBrush(Qt::white);
        // The circle runs from 3 to 29 both ways, so its centre is 3 + 26 / 2 = 16. Both hands
        // start at that point, one going straight up and the other down to the right.
        g.drawEllipse(QRectF(3, 3, 26, 26));
        g.drawLine(QPointF(16, 16), QPointF(16, 8));
        g.drawLine(QPointF(16, 16), QPointF(22, 19));
        icone.addPixmap(p, mrpa ? QIcon::Normal : QIcon::Disabled);
    }
    return icone;
}

// Makes the type indicator that both pages carry. Its icon size equals the 32 by 32 pixmaps, so
// the picture is shown unscaled.
QToolButton* BotaoTipo(QWidget* pai, const char* nome)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(QStringLiteral("Tipo de Protocolo"));
    b->setIcon(IconeTipo());
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    return b;
}

// Puts the widgets side by side, packed to the left by the final stretch. Adding them to the
// layout makes them children of the new row widget, whatever parent they were created with, so
// disabling or hiding the row would affect all of them.
QWidget* Linha(QWidget* pai, std::initializer_list<QWidget*> widgets)
{
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets)
        l->addWidget(x);
    l->addStretch();
    return w;
}

} // namespace

TpFrmProtocolos::TpFrmProtocolos(QWidget* owner) : TJanelaFormulario(owner)
{
    setObjectName(QStringLiteral("TpFrmProtocolos"));
    setWindowTitle(QStringLiteral("Protocolos"));
    pNoteBook = new QStackedWidget(this);
    pNoteBook->setObjectName(QStringLiteral("pNoteBook"));
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(pNoteBook);

    // ---------------------------------------------------- browsing page
    auto* pagina0 = new QWidget(pNoteBook);
    auto* l0 = new QGridLayout(pagina0);
    pComboBoxProtocolos = Lista(pagina0, "pComboBoxProtocolos");
    pComboBoxProtocolos->setMinimumWidth(300);
    // The library row spans both grid columns; the rows under it leave column 1 to the buttons.
    l0->addWidget(Linha(pagina0, {new QLabel(QStringLiteral("Biblioteca de Protocolos : "), pagina0),
                                  pComboBoxProtocolos}),
                  0, 0, 1, 2);
    auto* grupoObs = new QGroupBox(QStringLiteral("Observações sobre o Protocolo"), pagina0);
    auto* lo = new QVBoxLayout(grupoObs);
    pMemoInformaObservacoes = Memo(grupoObs, "pMemoInformaObservacoes", 300);
    pMemoInformaObservacoes->setReadOnly(true);
    // The height limit leaves the room gained by enlarging the window to the period grid.
    pMemoInformaObservacoes->setMaximumHeight(70);
    lo->addWidget(pMemoInformaObservacoes);
    l0->addWidget(grupoObs, 1, 0);
    auto* grupoPer = new QGroupBox(QStringLiteral("Períodos"), pagina0);
    auto* lp = new QVBoxLayout(grupoPer);
    pStringGridInformaPeriodos = Grade(grupoPer, "pStringGridInformaPeriodos", kCabecalho);
    lp->addWidget(pStringGridInformaPeriodos);
    l0->addWidget(grupoPer, 2, 0);
    // The inner stack shows the settings of the protocol's type: page 0 is MAPA and page 1 MRPA,
    // by the order of the addWidget calls at the end of the block. Tela.PaginaInformaTipo relies
    // on those numbers.
    pNoteBookInformaTipoProduto = new QStackedWidget(pagina0);
    pNoteBookInformaTipoProduto->setObjectName(QStringLiteral("pNoteBookInformaTipoProduto"));
    {
        // The braces limit these short names to the block, which lets the editing page use mapa,
        // mrpa, lm and lr again for its own stack.
        auto* mapa = new QWidget(pNoteBookInformaTipoProduto);
        auto* lm = new QVBoxLayout(mapa);
        // The durations come from a fixed list and are loaded once, here. Later calls only move
        // the index, so the stored duration is a position in DuracoesMAPA.
        pComboBoxInformaDuracao = Lista(mapa, "pComboBoxInformaDuracao", TTelaProtocolos::DuracoesMAPA());
        pComboBoxInformaDuracao->setEnabled(false);
        pCheckBoxInformaMAPATradicional =
            Marca(mapa, "pCheckBoxInformaMAPATradicional",
                  QStringLiteral("MAPA  com 1 período  de vigília e 1 período de sono."));
        pCheckBoxInformaEfetuarDesenco =
            Marca(mapa, "pCheckBoxInformaEfetuarDesenco",
                  QStringLiteral("Efetuar cálculo de descenso do sono e da ascensão matinal."));
        // The check boxes have no read-only mode, so they are disabled; Mostra can still set their
        // marks from code.
        pCheckBoxInformaMAPATradicional->setEnabled(false);
        pCheckBoxInformaEfetuarDesenco->setEnabled(false);
        lm->addWidget(Linha(mapa, {new QLabel(QStringLiteral("Duração : "), mapa), pComboBoxInformaDuracao}));
        lm->addWidget(pCheckBoxInformaMAPATradicional);
        lm->addWidget(pCheckBoxInformaEfetuarDesenco);
        lm->addStretch();
        auto* mrpa = new QWidget(pNoteBookInformaTipoProduto);
        auto* lr = new QVBoxLayout(mrpa);
        pEditInformaDuracao = Campo(mrpa, "pEditInformaDuracao", 2);
        pEditInformaDuracao->setFixedWidth(40);
        pComboBoxInformaTipoDuracao = Lista(mrpa, "pComboBoxInformaTipoDuracao", TTelaProtocolos::TiposDuracao());
        pEditInformaDuracaoDescarte = Campo(mrpa, "pEditInformaDuracaoDescarte", 2);
        pEditInformaDuracaoDescarte->setFixedWidth(40);
        pComboBoxInformaTipoDuracaoDescarte =
            Lista(mrpa, "pComboBoxInformaTipoDuracaoDescarte", TTelaProtocolos::TiposDescarte());
        pCheckBoxInformaMRPATradicional = Marca(mrpa, "pCheckBoxInformaMRPATradicional",
                                                QStringLiteral("Utilizar limites da configuração padrão"));
        // The type of the list is spelled out because the widgets are of different classes, and a
        // plain braced list could not deduce a common element type.
        for (QWidget* w : std::initializer_list<QWidget*>{pEditInformaDuracao, pComboBoxInformaTipoDuracao,
                                                          pEditInformaDuracaoDescarte,
                                                          pComboBoxInformaTipoDuracaoDescarte,
                                                          pCheckBoxInformaMRPATradicional})
            w->setEnabled(false);
        lr->addWidget(Linha(mrpa, {new QLabel(QStringLiteral("Duração : "), mrpa), pEditInformaDuracao,
                                   pComboBoxInformaTipoDuracao}));
        lr->addWidget(new QLabel(QStringLiteral("Medidas a serem descartadas :"), mrpa));
        lr->addWidget(Linha(mrpa, {pEditInformaDuracaoDescarte, pComboBoxInformaTipoDuracaoDescarte}));
        lr->addWidget(pCheckBoxInformaMRPATradicional);
        lr->addStretch();
        pNoteBookInformaTipoProduto->addWidget(mapa);
        pNoteBookInformaTipoProduto->addWidget(mrpa);
    }
    l0->addWidget(pNoteBookInformaTipoProduto, 3, 0);
    auto* botoes0 = new QVBoxLayout;
    pBotaoNovo = Botao(pagina0, "pBotaoNovo", QStringLiteral("&Novo"));
    pBotaoAlterar = Botao(pagina0, "pBotaoAlterar", QStringLiteral("&Alterar"));
    pBotaoExcluir = Botao(pagina0, "pBotaoExcluir", QStringLiteral("&Excluir"));
    pBotaoOK = Botao(pagina0, "pBotaoOK", QStringLiteral("&Ok"));
    // The indicator sits below the stretch, apart from the buttons. The constructor gives it no
    // handler: it displays the type and does not change it.
    pMostraTipoProtocoloMRPAOUMAPA = BotaoTipo(pagina0, "pMostraTipoProtocoloMRPAOUMAPA");
    for (QWidget* b : std::initializer_list<QWidget*>{pBotaoNovo, pBotaoAlterar, pBotaoExcluir, pBotaoOK})
        botoes0->addWidget(b);
    botoes0->addStretch();
    botoes0->addWidget(pMostraTipoProtocoloMRPAOUMAPA, 0, Qt::AlignHCenter);
    // Starts at row 1, below the library row, and spans the three rows for notes, periods and type
    // settings.
    l0->addLayout(botoes0, 1, 1, 3, 1);
    pNoteBook->addWidget(pagina0);

    // ----------------------------------------------------- editing page
    auto* pagina1 = new QWidget(pNoteBook);
    auto* l1 = new QGridLayout(pagina1);
    pEditNomeProtocolo = Campo(pagina1, "pEditNomeProtocolo", 40);
    pEditNomeProtocolo->setMinimumWidth(300);
    l1->addWidget(Linha(pagina1, {new QLabel(QStringLiteral("Nome do Protocolo : "), pagina1), pEditNomeProtocolo}),
                  0, 0, 1, 2);
    auto* grupoObs1 = new QGroupBox(QStringLiteral("Observações sobre o Protocolo"), pagina1);
    auto* lo1 = new QVBoxLayout(grupoObs1);
    // The same 300 is passed for the browsing memo, so the two should be changed together.
    pMemoObservacoes = Memo(grupoObs1, "pMemoObservacoes", 300);
    pMemoObservacoes->setMaximumHeight(70);
    lo1->addWidget(pMemoObservacoes);
    l1->addWidget(grupoObs1, 1, 0);
    auto* grupoPer1 = new QGroupBox(QStringLiteral("Períodos"), pagina1);
    auto* lp1 = new QVBoxLayout(grupoPer1);
    // The list offers the periods that can be added, while the grid below holds those already in
    // the protocol; the two buttons between them work on the list's selection and on the grid's
    // current row.
    pComboBoxListaPeriodos = Lista(grupoPer1, "pComboBoxListaPeriodos");
    pComboBoxListaPeriodos->setMinimumWidth(200);
    pBotaoAdicionaPeriodo = Botao(grupoPer1, "pBotaoAdicionaPeriodo", QStringLiteral("+"));
    pBotaoAdicionaPeriodo->setToolTip(QStringLiteral("Inserir novo período no protocolo"));
    pBotaoExcluirPeriodo = Botao(grupoPer1, "pBotaoExcluirPeriodo", QStringLiteral("&Excluir Período"));
    lp1->addWidget(Linha(grupoPer1, {pComboBoxListaPeriodos, pBotaoAdicionaPeriodo, pBotaoExcluirPeriodo}));
    pStringGridPeriodos = Grade(grupoPer1, "pStringGridPeriodos", kCabecalho);
    lp1->addWidget(pStringGridPeriodos);
    l1->addWidget(grupoPer1, 2, 0);
    // Has the same page order as the browsing stack, MAPA first, but its own page number in
    // Tela.PaginaTipo, so the type being edited can differ from the one last displayed.
    pNoteBookTipoProduto = new QStackedWidget(pagina1);
    pNoteBookTipoProduto->setObjectName(QStringLiteral("pNoteBookTipoProduto"));
    {
        auto* mapa = new QWidget(pNoteBookTipoProduto);
        auto* lm = new QVBoxLayout(mapa);
        pComboBoxDuracao = Lista(mapa, "pComboBoxDuracao", TTelaProtocolos::DuracoesMAPA());
        pCheckBoxMAPATradicional = Marca(mapa, "pCheckBoxMAPATradicional",
                                         QStringLiteral("MAPA  com 1 período  de vigília e 1 período de sono."));
        pCheckBoxMAPATradicional->setToolTip(QStringLiteral("Não será possível utilizar mais de dois períodos no protocolo."));
        pCheckBoxEfetuarDesenco = Marca(mapa, "pCheckBoxEfetuarDesenco",
                                        QStringLiteral("Efetuar cálculo de descenso do sono e da ascensão matinal."));
        lm->addWidget(Linha(mapa, {new QLabel(QStringLiteral("Duração : "), mapa), pComboBoxDuracao}));
        lm->addWidget(pCheckBoxMAPATradicional);
        lm->addWidget(pCheckBoxEfetuarDesenco);
        lm->addStretch();
        auto* mrpa = new QWidget(pNoteBookTipoProduto);
        auto* lr = new QVBoxLayout(mrpa);
        // These two fields use CampoNumerico, unlike their disabled counterparts on the browsing
        // page, because here the user types the value.
        pEditDuracaoProtocolo = CampoNumerico(mrpa, "pEditDuracaoProtocolo", 2);
        pEditDuracaoProtocolo->setFixedWidth(40);
        // Uses the same fixed lists as the browsing page, so an index means the same entry on both
        // pages.
        pComboBoxTipoDuracaoProtocolo = Lista(mrpa, "pComboBoxTipoDuracaoProtocolo", TTelaProtocolos::TiposDuracao());
        pEditDuracaoDescarte = CampoNumerico(mrpa, "pEditDuracaoDescarte", 2);
        pEditDuracaoDescarte->setFixedWidth(40);
        pComboBoxTipoDuracaoDescarte = Lista(mrpa, "pComboBoxTipoDuracaoDescarte", TTelaProtocolos::TiposDescarte());
        pCheckBoxMRPATradicional =
            Marca(mrpa, "pCheckBoxMRPATradicional", QStringLiteral("Utilizar limites da configuração padrão"));
        lr->addWidget(Linha(mrpa, {new QLabel(QStringLiteral("Duração : "), mrpa), pEditDuracaoProtocolo,
                                   pComboBoxTipoDuracaoProtocolo}));
        lr->addWidget(new QLabel(QStringLiteral("Medidas a serem descartadas :"), mrpa));
        lr->addWidget(Linha(mrpa, {pEditDuracaoDescarte, pComboBoxTipoDuracaoDescarte}));
        lr->addWidget(pCheckBoxMRPATradicional);
        lr->addStretch();
        pNoteBookTipoProduto->addWidget(mapa);
        pNoteBookTipoProduto->addWidget(mrpa);
    }
    l1->addWidget(pNoteBookTipoProduto, 3, 0);
    auto* botoes1 = new QVBoxLayout;
    pBotaoOkEdicao = Botao(pagina1, "pBotaoOkEdicao", QStringLiteral("&Ok"));
    pBotaoCancelarEdicao = Botao(pagina1, "pBotaoCancelarEdicao", QStringLiteral("&Cancelar"));
    pMostraTipoProtocoloMRPAOUMAPA2 = BotaoTipo(pagina1, "pMostraTipoProtocoloMRPAOUMAPA2");
    botoes1->addWidget(pBotaoOkEdicao);
    botoes1->addWidget(pBotaoCancelarEdicao);
    botoes1->addStretch();
    botoes1->addWidget(pMostraTipoProtocoloMRPAOUMAPA2, 0, Qt::AlignHCenter);
    l1->addLayout(botoes1, 1, 1, 3, 1);
    pNoteBook->addWidget(pagina1);

    // ----------------------------------------------------------- handlers
    Liga(pComboBoxProtocolos, [this](int i) { m_form.pComboBoxProtocolosChange(i); });
    Liga(pBotaoNovo, [this] { m_form.pBotaoNovoClick(); });
    Liga(pBotaoAlterar, [this] { m_form.pBotaoAlterarClick(); });
    Liga(pBotaoExcluir, [this] { m_form.pBotaoExcluirClick(); });
    Liga(pBotaoOkEdicao, [this] { m_form.pBotaoOkEdicaoClick(); });
    Liga(pBotaoCancelarEdicao, [this] { m_form.pBotaoCancelarEdicaoClick(); });
    Liga(pBotaoAdicionaPeriodo, [this] { m_form.pBotaoAdicionaPeriodoClick(); });
    Liga(pBotaoExcluirPeriodo, [this] { m_form.pBotaoExcluirPeriodoClick(); });
    // Uses clicked and not toggled: clicked comes from the user, while the setChecked of a redraw
    // would also fire toggled and run the handler again. The new mark is passed along as an
    // argument, so the handler gets it directly.
    connect(pCheckBoxMAPATradicional, &QCheckBox::clicked, this,
            [this](bool marcado) { Trata([this, marcado] { m_form.pCheckBoxMAPATradicionalClick(marcado); }); });
    // This handler also returns a result, which is why it goes through TrataOk; the other buttons
    // have nothing to report.
    connect(pBotaoOK, &QPushButton::clicked, this, [this] { TrataOk([this] { return m_form.pBotaoOKClick(); }); });
    resize(640, 520);
}

TpFrmProtocolos::~TpFrmProtocolos() = default;

// Takes in the protocol list, the editing page and the current grid row. Both the MAPA and the
// MRPA fields are read, whichever inner page is showing, so the controller has to choose the set
// that applies to the type.
void TpFrmProtocolos::Le()
{
    TTelaProtocolos& t = m_form.Tela;
    t.IndiceProtocolo = pComboBoxProtocolos->currentIndex();
    t.NomeProtocolo = pEditNomeProtocolo->text();
    t.Observacoes = pMemoObservacoes->toPlainText();
    t.IndiceListaPeriodos = pComboBoxListaPeriodos->currentIndex();
    // currentRow is -1 when the grid has no current row, for instance while the protocol has no
    // periods, so the value needs a check before it is used as an index.
    t.LinhaPeriodo = pStringGridPeriodos->currentRow();
    t.Duracao = pComboBoxDuracao->currentIndex();
    t.MAPATradicional = pCheckBoxMAPATradicional->isChecked();
    t.EfetuarDesenco = pCheckBoxEfetuarDesenco->isChecked();
    // The duration and the discard count stay text here and may be empty; the combo beside each
    // one supplies its unit as an index.
    t.DuracaoMRPA = pEditDuracaoProtocolo->text();
    t.TipoDuracao = pComboBoxTipoDuracaoProtocolo->currentIndex();
    t.Descarte = pEditDuracaoDescarte->text();
    t.TipoDescarte = pComboBoxTipoDuracaoDescarte->currentIndex();
    t.MRPATradicional = pCheckBoxMRPATradicional->isChecked();
}

// Puts the whole state on the screen, first the browsing page and then the editing page. The
// reference is const because displaying changes nothing in Tela except Foco, which is cleared at
// the end through m_form.
void TpFrmProtocolos::Mostra()
{
    const TTelaProtocolos& t = m_form.Tela;
    // The title comes from the state too, so the caption set in the constructor lasts only until
    // the first call.
    setWindowTitle(t.Legenda);
    pNoteBook->setCurrentIndex(t.Pagina);
    MostraLista(pComboBoxProtocolos, t.Protocolos, t.IndiceProtocolo);
    pBotaoAlterar->setEnabled(t.AlterarHabilitado);
    pBotaoExcluir->setEnabled(t.ExcluirHabilitado);
    MostraTexto(pMemoInformaObservacoes, t.InformaObservacoes);
    // No current row is passed for this grid, since Le takes none from it; the editing grid below
    // gets LinhaPeriodo so that the row the user was on is kept.
    MostraLinhas(pStringGridInformaPeriodos, t.InformaPeriodos);
    pNoteBookInformaTipoProduto->setCurrentIndex(t.PaginaInformaTipo);
    // MostraIndice is used where the items were loaded at construction and just the position
    // changes. MostraLista is for the protocol and period lists, whose items can change while the
    // window is open.
    MostraIndice(pComboBoxInformaDuracao, t.InformaDuracao);
    MostraMarca(pCheckBoxInformaMAPATradicional, t.InformaMAPATradicional);
    MostraMarca(pCheckBoxInformaEfetuarDesenco, t.InformaEfetuarDesenco);
    MostraTexto(pEditInformaDuracao, t.InformaDuracaoMRPA);
    MostraIndice(pComboBoxInformaTipoDuracao, t.InformaTipoDuracao);
    MostraTexto(pEditInformaDuracaoDescarte, t.InformaDescarte);
    MostraIndice(pComboBoxInformaTipoDuracaoDescarte, t.InformaTipoDescarte);
    MostraMarca(pCheckBoxInformaMRPATradicional, t.InformaMRPATradicional);
    // The enabled state chooses the picture: enabled shows the green MRPA icon, disabled the blue
    // MAPA one.
    pMostraTipoProtocoloMRPAOUMAPA->setEnabled(t.TipoHabilitado);

    MostraTexto(pEditNomeProtocolo, t.NomeProtocolo);
    MostraTexto(pMemoObservacoes, t.Observacoes);
    MostraLista(pComboBoxListaPeriodos, t.ListaPeriodos, t.IndiceListaPeriodos);
    MostraLinhas(pStringGridPeriodos, t.Periodos, t.LinhaPeriodo);
    pNoteBookTipoProduto->setCurrentIndex(t.PaginaTipo);
    MostraIndice(pComboBoxDuracao, t.Duracao);
    MostraMarca(pCheckBoxMAPATradicional, t.MAPATradicional);
    MostraMarca(pCheckBoxEfetuarDesenco, t.EfetuarDesenco);
    MostraTexto(pEditDuracaoProtocolo, t.DuracaoMRPA);
    MostraIndice(pComboBoxTipoDuracaoProtocolo, t.TipoDuracao);
    MostraTexto(pEditDuracaoDescarte, t.Descarte);
    MostraIndice(pComboBoxTipoDuracaoDescarte, t.TipoDescarte);
    MostraMarca(pCheckBoxMRPATradicional, t.MRPATradicional);
    // Both buttons follow flags worked out by the controller, so the limits on adding and removing
    // periods are not repeated in the window.
    pBotaoAdicionaPeriodo->setEnabled(t.AdicionaPeriodoHabilitado);
    pBotaoExcluirPeriodo->setEnabled(t.ExcluirPeriodoHabilitado);
    pMostraTipoProtocoloMRPAOUMAPA2->setEnabled(t.TipoEdicaoHabilitado);
    // The focus moves once, where the handler sent it.
    Foca(this, t.Foco);
    m_form.Tela.Foco.clear();
}
