/*
 * Builds and fills table widgets whose title row is the ordinary row 0, measures them, and keeps a
 * title grid lined up over a statistics grid. A grid is created, then filled, and only then sized
 * to its content, because the size is summed from the column widths and row heights that the
 * filling leaves behind. In the alignment, widths and scroll position flow one way, from the
 * statistics grid to the title grid. A separate event filter drops typed characters that are not
 * digits.
 */
#include "workflow/ui/gradetexto.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

namespace {
// What a cell takes beside its text: the margins the item view draws.
constexpr int kFolgaCelula = 12;
} // namespace

QTableWidget* CriaGradeTexto(QWidget* pai, const char* nome)
{
    auto* g = new QTableWidget(pai);
    g->setObjectName(QLatin1String(nome));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

void PreencheGradeTexto(QTableWidget* g, const TConteudoGrade& c)
{
    // Silences the table widget's own signals until the function returns; its model and headers
    // are separate objects and still report their changes.
    const QSignalBlocker bloqueio(g);
    qsizetype colunas = c.titulos.size();
    // A line may be longer than the titles: three titles and a line of five values give five
    // columns.
    for (const QStringList& l : c.linhas)
        colunas = std::max(colunas, l.size());
    g->clearContents();
    g->setColumnCount(int(colunas));
    g->setRowCount(int(c.linhas.size()) + 1);
    QFont negrito = g->font();
    negrito.setBold(true);
    for (int col = 0; col < c.titulos.size(); ++col) {
        auto* item = new QTableWidgetItem(c.titulos.at(col));
        item->setFont(negrito);
        g->setItem(0, col, item);
    }
    for (int r = 0; r < c.linhas.size(); ++r)
        for (int col = 0; col < c.linhas.at(r).size(); ++col)
            g->setItem(r + 1, col, new QTableWidgetItem(c.linhas.at(r).at(col)));
    // Every title and value shows whole; a width given is the least one.
    // Measured with the fonts (the view's own measure lays each cell out).
    const QFontMetrics fm(g->font()), fmNegrito(negrito);
    // Values repeat (" ----- ", the day, the classes): each text is measured once.
    QHash<QString, int> medidas;
    // The cache is keyed by text alone, so it holds widths in the normal font only; the bold
    // titles are measured outside it.
    auto mede = [&](const QString& t) {
        auto it = medidas.constFind(t);
        if (it == medidas.cend())
            it = medidas.insert(t, fm.horizontalAdvance(t));
        return *it;
    };
    for (int col = 0; col < colunas; ++col) {
        int largura = fmNegrito.horizontalAdvance(c.titulos.value(col));
        for (const QStringList& l : c.linhas)
            largura = std::max(largura, mede(l.value(col)));
        // value() gives 0 where no width was given. A text 50 wide needs 62; with 80 given, the
        // column gets 80.
        g->setColumnWidth(col, std::max(largura + kFolgaCelula, c.larguras.value(col)));
    }
}

QSize TamanhoConteudoGrade(const QTableWidget* g)
{
    int largura = 2 * g->frameWidth(), altura = 2 * g->frameWidth();
    // isVisibleTo asks whether the header would show inside the grid, so the sum is right even
    // before the window is on screen.
    if (g->verticalHeader()->isVisibleTo(g))
        largura += g->verticalHeader()->sizeHint().width();
    if (g->horizontalHeader()->isVisibleTo(g))
        altura += g->horizontalHeader()->sizeHint().height();
    for (int c = 0; c < g->columnCount(); ++c)
        if (!g->isColumnHidden(c))
            largura += g->columnWidth(c);
    for (int r = 0; r < g->rowCount(); ++r)
        if (!g->isRowHidden(r))
            altura += g->rowHeight(r);
    return {largura, altura};
}

void AjustaGradeAoConteudo(QTableWidget* g)
{
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A fixed size does not follow later changes, so this has to run again after the grid is
    // refilled.
    g->setFixedSize(TamanhoConteudoGrade(g));
}

void AlinhaTituloEstatisticas(QTableWidget* t, const QTableWidget* e)
{
    if (t->columnCount() != 6 || e->columnCount() != 14)
        return;
    t->setColumnWidth(0, e->columnWidth(0));
    // Column k covers three columns: k = 1 sums 1, 2 and 3, and k = 4 sums 10, 11 and 12.
    for (int k = 1; k <= 4; ++k)
        t->setColumnWidth(k, e->columnWidth(3 * k - 2) + e->columnWidth(3 * k - 1) + e->columnWidth(3 * k));
    t->setColumnWidth(5, e->columnWidth(13));
    for (int k = 0; k < 6 && t->rowCount() > 0; ++k)
        if (QTableWidgetItem* item = t->item(0, k))
            item->setTextAlignment(Qt::AlignCenter);
}

void AcompanhaTituloEstatisticas(QTableWidget* t, QTableWidget* e)
{
    auto alinha = [t, e] { AlinhaTituloEstatisticas(t, e); };
    QObject::connect(e->horizontalHeader(), &QHeaderView::sectionResized, t, alinha);
    // A period grid still without its 14 columns makes the alignment return at once; this
    // connection repeats it when they arrive.
    QObject::connect(e->model(), &QAbstractItemModel::columnsInserted, t, alinha);
    QObject::connect(e->horizontalScrollBar(), &QScrollBar::valueChanged, t->horizontalScrollBar(),
                     &QScrollBar::setValue);
    alinha();
}

bool TFiltroDigitos::Aceita(const QString& texto)
{
    for (QChar c : texto)
        if (!(c >= u'0' && c <= u'9') && c != u'\b')
            return false;
    return true;
}

// Returning true swallows the key press, so the watched edit never sees it.
bool TFiltroDigitos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Control characters (Ctrl+C, Ctrl+A) are no typed text: they pass.
        const QString texto = tecla->text();
        if (!texto.isEmpty() && texto.at(0).isPrint() && !Aceita(texto))
            return true;
    }
    return QObject::eventFilter(objeto, evento);
}
