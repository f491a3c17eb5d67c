/*
 * Builds the plain controls of the settings windows and shows state in them. The makers name each
 * control and parent it to 'pai', which then deletes it, so the caller does not own the returned
 * pointer. The Mostra functions block the control's own signals while they write, so a refresh
 * from a model does not look like a user's edit. Foca goes back from a name to the control.
 */
#include "settings/ui/controlesconfiguracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>

namespace controles {

QPushButton* Botao(QWidget* pai, const char* nome, const QString& legenda)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QLatin1String(nome));
    // In a dialog a push button is auto-default; left so, Enter in a field could press it.
    b->setAutoDefault(false);
    return b;
}

QComboBox* Lista(QWidget* pai, const char* nome, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    // Filling an empty combo selects its first item; -1 leaves nothing chosen until a value is
    // shown.
    c->setCurrentIndex(-1);
    return c;
}

QLineEdit* Campo(QWidget* pai, const char* nome, int maximo)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

QLineEdit* CampoNumerico(QWidget* pai, const char* nome, int maximo)
{
    QLineEdit* e = Campo(pai, nome, maximo);
    // With 'maximo' 3 the pattern is [0-9]{0,3}; with 0 it allows 9 digits. The edit owns the
    // validator.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maximo > 0 ? maximo : 9)), e));
    return e;
}

QLineEdit* CampoHorario(QWidget* pai, const char* nome)
{
    QLineEdit* e = Campo(pai, nome);
    e->setInputMask(QStringLiteral("09:99;_"));
    return e;
}

QCheckBox* Marca(QWidget* pai, const char* nome, const QString& legenda)
{
    auto* c = new QCheckBox(legenda, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QPlainTextEdit* Memo(QWidget* pai, const char* nome, int maximo)
{
    auto* m = new QPlainTextEdit(pai);
    m->setObjectName(QLatin1String(nome));
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, maximo] {
        const QString t = m->toPlainText();
        if (t.size() > maximo) {
            // setPlainText emits textChanged again; the blocker keeps this handler from calling
            // itself.
            QSignalBlocker b(m);
            m->setPlainText(t.left(maximo));
            m->moveCursor(QTextCursor::End);
        }
    });
    return m;
}

QTableWidget* Grade(QWidget* pai, const char* nome, const QStringList& cabecalho)
{
    auto* g = new QTableWidget(0, int(cabecalho.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(cabecalho);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return g;
}

void MostraLista(QComboBox* lista, const QStringList& itens, int indice)
{
    QSignalBlocker b(lista);
    QStringList atuais;
    for (int i = 0; i < lista->count(); ++i)
        atuais << lista->itemText(i);
    // The items are rebuilt only when they differ; the index is set in both cases.
    if (atuais != itens) {
        lista->clear();
        lista->addItems(itens);
    }
    // An index outside the list, such as 4 among 4 items, shows no item.
    lista->setCurrentIndex(indice >= 0 && indice < itens.size() ? indice : -1);
}

void MostraIndice(QComboBox* lista, int indice)
{
    QSignalBlocker b(lista);
    lista->setCurrentIndex(indice >= 0 && indice < lista->count() ? indice : -1);
}

void MostraTexto(QLineEdit* campo, const QString& texto)
{
    // setText would move the cursor to the end, so equal text is left alone.
    if (campo->text() == texto)
        return;
    QSignalBlocker b(campo);
    campo->setText(texto);
}

void MostraTexto(QPlainTextEdit* memo, const QString& texto)
{
    if (memo->toPlainText() == texto)
        return;
    QSignalBlocker b(memo);
    memo->setPlainText(texto);
}

void MostraMarca(QAbstractButton* marca, bool marcado)
{
    QSignalBlocker b(marca);
    marca->setChecked(marcado);
}

void MostraLinhas(QTableWidget* grade, const QList<QStringList>& linhas, int atual)
{
    QSignalBlocker b(grade);
    grade->setRowCount(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < grade->columnCount(); ++c) {
            // A row shorter than the header gets blank cells, which also wipes text left from an
            // earlier fill.
            const QString texto = c < linhas[r].size() ? linhas[r][c] : QString();
            QTableWidgetItem* item = grade->item(r, c);
            if (!item)
                grade->setItem(r, c, new QTableWidgetItem(texto));
            else
                item->setText(texto);
        }
    if (atual >= 0 && atual < linhas.size())
        grade->selectRow(atual);
    else
        grade->clearSelection();
}

void Foca(QWidget* janela, const QString& nome)
{
    if (nome.isEmpty())
        return;
    // An unknown name, or a control that is hidden or disabled, leaves the focus where it is.
    if (auto* w = janela->findChild<QWidget*>(nome))
        if (w->isVisible() && w->isEnabled())
            w->setFocus();
}

} // namespace controles
