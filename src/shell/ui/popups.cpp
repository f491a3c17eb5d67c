/*
 * Implements two pop-ups and the cell painter of the summary grid. The reading pop-up can lie
 * under the pointer, so a transparent label covers it, catches the mouse and either passes events
 * on to the chart below or closes the pop-up. The summary pop-up only builds empty grids and
 * labels; its size is settled by AjustaTamanho once they are filled. The first live instance of
 * each pop-up is reachable through a global pointer.
 */
#include "shell/ui/popups.h"

#include "workflow/layoutanalise.h"
#include "workflow/ui/gradetexto.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// Makes a read-only grid without headers. Mind the order of the numbers: columns come before rows
// here, while QTableWidget takes rows first, so 3, 4 means 3 columns and 4 rows.
QTableWidget* Grade(QWidget* pai, const char* nome, int colunas, int linhas)
{
    auto* g = new QTableWidget(linhas, colunas, pai);
    g->setObjectName(QLatin1String(nome));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

QLabel* Rotulo(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

// Each pointer is set by the first instance built while it is null and cleared by that same
// instance's destructor; further instances leave it alone.
TpFrmPopupGraficoMedidas* pFrmPopupGraficoMedidas = nullptr;
TpFrmPopupResumo* pFrmPopupResumo = nullptr;

TpFrmPopupGraficoMedidas::TpFrmPopupGraficoMedidas(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // Showing the pop-up must not activate it, or the window being worked in would lose the
    // keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (!pFrmPopupGraficoMedidas)
        pFrmPopupGraficoMedidas = this;
    setObjectName(QStringLiteral("TpFrmPopupGraficoMedidas"));
    // The size is fixed before the covering label is made below, because that label copies rect()
    // once and is in no layout to follow later changes.
    setFixedSize(134, 109);
    setWindowOpacity(220.0 / 255.0);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(0);
    pLabelDataHora = Rotulo(this, "pLabelDataHora");
    pLabelPAS = Rotulo(this, "pLabelPAS");
    pLabelPAD = Rotulo(this, "pLabelPAD");
    pLabelPP = Rotulo(this, "pLabelPP");
    pLabelMAP = Rotulo(this, "pLabelMAP");
    pLabelFC = Rotulo(this, "pLabelFC");
    Nota = Rotulo(this, "Nota");
    for (QLabel* l : {pLabelDataHora, pLabelPAS, pLabelPAD, pLabelPP, pLabelMAP, pLabelFC, Nota})
        layout->addWidget(l);
    // This label covers the whole pop-up and is raised above the others, so it is the one that
    // gets the mouse. Tracking makes moves arrive without a button held, and the filter handles
    // them in eventFilter.
    close = Rotulo(this, "close");
    close->setGeometry(rect());
    close->setAttribute(Qt::WA_TranslucentBackground);
    close->setMouseTracking(true);
    close->raise();
    close->installEventFilter(this);
}

void TpFrmPopupGraficoMedidas::closeClick() { hide(); }

// Call this before each showing: it sets the chart that receives forwarded events and the reading
// that presses are matched against.
void TpFrmPopupGraficoMedidas::SobreGrafico(QWidget* grafico, QPoint leitura)
{
    m_grafico = grafico;
    m_leitura = leitura;
    // Appearing under a resting pointer can produce a move event. With the position noted here,
    // eventFilter sees that nothing moved and does not forward it.
    m_ponteiro = QCursor::pos();
}

void TpFrmPopupGraficoMedidas::Repassa(QEvent::Type tipo, QPoint global, Qt::MouseButton botao,
                                       Qt::MouseButtons botoes, Qt::KeyboardModifiers modificadores)
{
    QWidget* grafico = m_grafico;
    // Without a chart, or with a hidden one, the event is dropped.
    if (!grafico || !grafico->isVisible())
        return;
    // The chart expects its own coordinates, so the global point is mapped into it. sendEvent
    // delivers before returning, which is why the event can live on the stack.
    QMouseEvent e(tipo, grafico->mapFromGlobal(QPointF(global)), QPointF(global), botao, botoes, modificadores);
    QCoreApplication::sendEvent(grafico, &e);
}

bool TpFrmPopupGraficoMedidas::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only the covering label's events are treated specially.
    if (objeto != close)
        return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(evento);
        const QPoint global = m->globalPosition().toPoint();
        // Only a real change of position is forwarded; the event is consumed either way.
        if (global != m_ponteiro) {
            m_ponteiro = global;
            Repassa(QEvent::MouseMove, global, Qt::NoButton, m->buttons(), m->modifiers());
        }
        return true;
    }
    // A double click counts as a press and is forwarded as a plain one, so the second of two quick
    // clicks is treated like the first.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* m = static_cast<QMouseEvent*>(evento);
        // Only the right and middle buttons, pressed near the reading, go to the chart. The flag
        // remembers this for the matching release.
        m_pressaoRepassada = (m->button() == Qt::RightButton || m->button() == Qt::MiddleButton) &&
                             PertoDoPonto(m->globalPosition(), m_leitura);
        // On the reading itself: the chart takes it for that reading and
        // no other.
        if (m_pressaoRepassada)
            Repassa(QEvent::MouseButtonPress, m_leitura, m->button(), m->buttons(), m->modifiers());
        return true;
    }
    // The flag is read and cleared in one step. After a forwarded press the release is swallowed
    // and the pop-up is not closed here; after any other press, such as a left click, it closes.
    case QEvent::MouseButtonRelease:
        if (!std::exchange(m_pressaoRepassada, false))
            closeClick();
        return true;
    default:
        return QWidget::eventFilter(objeto, evento);
    }
}

// Row 0 is never highlighted; below it every third column is, counting from column 2. In a grid of
// 14 columns these are 2, 5, 8 and 11.
bool CelulaResumoDestacada(int linha, int coluna) { return linha > 0 && coluna % 3 == 2; }

void TDelegadoResumo::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    // Ordinary cells keep the standard painting.
    if (!CelulaResumoDestacada(indice.row(), indice.column())) {
        QStyledItemDelegate::paint(pintor, opcao, indice);
        return;
    }
    // The view uses the same painter for other cells, so the font and pen changed here must be
    // restored. This branch bypasses the standard painting, so a highlighted cell shows no
    // selection or focus mark.
    pintor->save();
    pintor->fillRect(opcao.rect, QColor(192, 220, 192));
    QFont f = opcao.font;
    f.setBold(true);
    pintor->setFont(f);
    pintor->setPen(opcao.palette.color(QPalette::Text));
    pintor->drawText(opcao.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, indice.data().toString());
    pintor->restore();
}

TpFrmPopupGraficoMedidas::~TpFrmPopupGraficoMedidas()
{
    // The check keeps a later instance from clearing the pointer while the registered one is still
    // alive.
    if (pFrmPopupGraficoMedidas == this)
        pFrmPopupGraficoMedidas = nullptr;
}

TpFrmPopupResumo::TpFrmPopupResumo(QWidget* owner) : QWidget(owner, Qt::Dialog)
{
    // It shows while the pointer rests on a side group: the field being
    // typed in keeps the keys and is not left under the user's hands.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (!pFrmPopupResumo)
        pFrmPopupResumo = this;
    setObjectName(QStringLiteral("TpFrmPopupResumo"));
    setWindowTitle(QStringLiteral("Resumo do exame"));
    auto* layout = new QVBoxLayout(this);

    pGroupBoxCargaPressorica = new QGroupBox(QStringLiteral("Cargas Pressóricas"), this);
    pGroupBoxCargaPressorica->setObjectName(QStringLiteral("pGroupBoxCargaPressorica"));
    auto* lc = new QVBoxLayout(pGroupBoxCargaPressorica);
    pGridCargaPressorica = Grade(pGroupBoxCargaPressorica, "pGridCargaPressorica", 3, 4);
    lc->addWidget(pGridCargaPressorica);
    layout->addWidget(pGroupBoxCargaPressorica);

    auto* gravacao = new QGroupBox(QStringLiteral("Dados da Gravação"), this);
    gravacao->setObjectName(QStringLiteral("pGroupBoxDadosGravacao"));
    auto* lg = new QGridLayout(gravacao);
    pEditTotalMedidasResumo = Rotulo(gravacao, "pEditTotalMedidasResumo");
    pEditPercentualMedidasValidasResumo = Rotulo(gravacao, "pEditPercentualMedidasValidasResumo");
    pEditTempoGravacaoResumo = Rotulo(gravacao, "pEditTempoGravacaoResumo");
    lg->addWidget(new QLabel(QStringLiteral("Total de Medidas"), gravacao), 0, 0);
    lg->addWidget(pEditTotalMedidasResumo, 0, 1);
    lg->addWidget(new QLabel(QStringLiteral("Percentual Válido"), gravacao), 1, 0);
    lg->addWidget(pEditPercentualMedidasValidasResumo, 1, 1);
    lg->addWidget(new QLabel(QStringLiteral("Duração"), gravacao), 2, 0);
    lg->addWidget(pEditTempoGravacaoResumo, 2, 1);
    layout->addWidget(gravacao);

    auto* estat = new QGroupBox(QStringLiteral("Máximos, médias e mínimos da Pressão Arterial"), this);
    estat->setObjectName(QStringLiteral("pGroupBoxEstatisticas"));
    auto* le = new QGridLayout(estat);
    pGridTituloEstatisticas = Grade(estat, "pGridTituloEstatisticas", 6, 2);
    pGridEstatisticasResumo = Grade(estat, "pGridEstatisticasResumo", 14, 4);
    // The grid is the delegate's parent and so deletes it; setItemDelegate itself takes no
    // ownership.
    pGridEstatisticasResumo->setItemDelegate(new TDelegadoResumo(pGridEstatisticasResumo));
    le->addWidget(pGridTituloEstatisticas, 0, 0, 1, 3);
    le->addWidget(pGridEstatisticasResumo, 1, 0, 1, 3);
    PASMediaPeriodoTotal = Rotulo(estat, "PASMediaPeriodoTotal");
    PADMediaPeriodoTotal = Rotulo(estat, "PADMediaPeriodoTotal");
    PPMediaPeriodoTotal = Rotulo(estat, "PPMediaPeriodoTotal");
    const struct {
        const char* titulo;
        QLabel* valor;
    } medias[] = {{"PAS Média no período TOTAL", PASMediaPeriodoTotal},
                  {"PAD Média no período TOTAL", PADMediaPeriodoTotal},
                  {"PP Média no período TOTAL", PPMediaPeriodoTotal}};
    // The two grids take rows 0 and 1 across three columns, so the means fill rows 2, 3 and 4 as
    // caption, value and unit.
    int linha = 2;
    for (const auto& m : medias) {
        // The captions are narrow strings with accents, hence the explicit decoding from UTF-8.
        le->addWidget(new QLabel(QString::fromUtf8(m.titulo), estat), linha, 0);
        le->addWidget(m.valor, linha, 1);
        le->addWidget(new QLabel(QStringLiteral("mmHg"), estat), linha, 2);
        ++linha;
    }
    layout->addWidget(estat);

    pGroupBoxDescensoAscenso = new QGroupBox(QStringLiteral("Descenso de Sono e Ascensão Matinal"), this);
    pGroupBoxDescensoAscenso->setObjectName(QStringLiteral("pGroupBoxDescensoAscenso"));
    auto* ld = new QVBoxLayout(pGroupBoxDescensoAscenso);
    pGridDescensoAcenso = Grade(pGroupBoxDescensoAscenso, "pGridDescensoAcenso", 5, 3);
    ld->addWidget(pGridDescensoAcenso);
    layout->addWidget(pGroupBoxDescensoAscenso);
    // As large as what it shows: the pop-up goes when the mouse moves to
    // it, so nothing in it could be scrolled.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Call this after the grids are filled, and again after a change of font or contents. The title
// grid is matched to the statistics grid first, then each grid is fitted, and the window takes its
// size last because it depends on theirs.
void TpFrmPopupResumo::AjustaTamanho()
{
    AlinhaTituloEstatisticas(pGridTituloEstatisticas, pGridEstatisticasResumo);
    for (QTableWidget* g : {pGridTituloEstatisticas, pGridEstatisticasResumo, pGridDescensoAcenso, pGridCargaPressorica})
        AjustaGradeAoConteudo(g);
    adjustSize();
}

TpFrmPopupResumo::~TpFrmPopupResumo()
{
    // As with the other pop-up, only the registered instance clears the pointer.
    if (pFrmPopupResumo == this)
        pFrmPopupResumo = nullptr;
}
