/*
 * Edits one kind of stock text in a grid that works on the rows held by TBibliotecaTextos.
 * TModeloTextos sits between the two, lets edits into the title column alone and hands them to
 * AjustaTexto. The current row is known to both the grid and the library: currentRowChanged
 * carries it down, and MostraLinhaAtual brings it back up after the library has moved it.
 * AjustaTipo chooses the kind before the dialog is shown, and each button handler ends an open
 * cell edit before it touches the rows.
 */
#include "reports/ui/frmbiblioteca.h"

#include "platform/guarda.h"
#include "store/datamodule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The data module's phrase rows as the grid shows them: the TITULO column
// alone, editable, its edits going through the stock-text rules.
class TModeloTextos : public QIdentityProxyModel {
public:
    // The model keeps a reference, so the library has to exist first; TpFrmBiblioteca declares
    // m_biblioteca before m_modelo, which fixes that order.
    TModeloTextos(TBibliotecaTextos& biblioteca, QObject* pai)
        : QIdentityProxyModel(pai), m_biblioteca(biblioteca)
    {
        setSourceModel(&biblioteca.Modelo());
    }

    // Looked up by name on each call, so it follows whatever fields the rows have at that moment.
    int ColunaTitulo() const { return int(m_biblioteca.Modelo().Campos().indexOf(QStringLiteral("TITULO"))); }
    void AjustaTitulo(const QString& titulo) { m_titulo = titulo; }

    Qt::ItemFlags flags(const QModelIndex& indice) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(indice);
        return indice.column() == ColunaTitulo() ? f | Qt::ItemIsEditable : f;
    }
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        // The cell editor asks for EditRole; answering with the display value makes it open with
        // the text the grid shows.
        if (papel == Qt::EditRole)
            papel = Qt::DisplayRole;
        return QIdentityProxyModel::data(indice, papel);
    }
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override
    {
        if (papel != Qt::EditRole || indice.column() != ColunaTitulo())
            return false;
        // The row number goes straight to the library because an identity proxy keeps the source's
        // rows and columns in place.
        m_biblioteca.AjustaTexto(indice.row(), valor.toString());
        return true;
    }
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        // The same title answers for each column, which is enough because the modelReset handler
        // hides the others.
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole)
            return m_titulo;
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }

private:
    TBibliotecaTextos& m_biblioteca;
    QString m_titulo;
};

TpFrmBiblioteca::TpFrmBiblioteca(TpDataModule& dm, QWidget* pai)
    : QDialog(pai), m_biblioteca(dm), m_modelo(new TModeloTextos(m_biblioteca, this))
{
    setObjectName(QStringLiteral("pFrmBiblioteca"));
    setWindowTitle(QStringLiteral("Biblioteca de Frases"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(523, 272);
    auto* l = new QHBoxLayout(this);
    pDBGridIndicacoes = new QTableView(this);
    pDBGridIndicacoes->setObjectName(QStringLiteral("pDBGridIndicacoes"));
    pDBGridIndicacoes->setModel(m_modelo);
    pDBGridIndicacoes->setFrameShape(QFrame::NoFrame);
    pDBGridIndicacoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    pDBGridIndicacoes->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a row opens its editor, as do a double click and the platform's edit key;
    // selecting a row does not.
    pDBGridIndicacoes->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed);
    pDBGridIndicacoes->verticalHeader()->setDefaultSectionSize(21);
    pDBGridIndicacoes->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pDBGridIndicacoes->installEventFilter(this);
    l->addWidget(pDBGridIndicacoes, 1);
    auto* botoes = new QVBoxLayout;
    auto botao = [this, botoes](const char* nome, const QString& legenda) {
        auto* b = new QPushButton(legenda, this);
        b->setObjectName(QLatin1String(nome));
        // Push buttons in a QDialog are auto-default unless told otherwise; with this off, Enter
        // in the grid does not press one.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    pBotaoNova = botao("pBotaoNova", QStringLiteral("&Nova"));
    pBotaoAlterar = botao("pBotaoAlterar", QStringLiteral("&Alterar"));
    pBotaoExcluir = botao("pBotaoExcluir", QStringLiteral("&Excluir"));
    botoes->addStretch(1);
    pBotaoOk = botao("pBotaoOk", QStringLiteral("&Ok"));
    l->addLayout(botoes);

    // A new row takes its identifier from the database.
    connect(pBotaoNova, &QPushButton::clicked, this, SobGuarda([this] { pBotaoNovaClick(); }));
    connect(pBotaoAlterar, &QPushButton::clicked, this, SobGuarda([this] { pBotaoAlterarClick(); }));
    connect(pBotaoExcluir, &QPushButton::clicked, this, SobGuarda([this] { pBotaoExcluirClick(); }));
    connect(pBotaoOk, &QPushButton::clicked, this, &TpFrmBiblioteca::pBotaoOkClick);
    // Enter (or leaving the cell) posts the row being typed.
    connect(pDBGridIndicacoes->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint dica) {
                // Escape closes the editor with RevertModelCache, so a cancelled edit is not
                // posted. On Enter the delegate commits the text through setData before closing,
                // so Posta finds it in the row.
                if (dica != QAbstractItemDelegate::RevertModelCache)
                    m_biblioteca.Posta();
            });
    // An invalid index has row -1, and that value is passed on when no row is current.
    connect(pDBGridIndicacoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { m_biblioteca.AjustaLinhaAtual(atual.row()); });
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        // Connected after setModel, so the view has handled the reset itself before its columns
        // are hidden and sized again.
        for (int c = 0; c < m_modelo->columnCount(); ++c)
            pDBGridIndicacoes->setColumnHidden(c, c != m_modelo->ColunaTitulo());
        pDBGridIndicacoes->setColumnWidth(m_modelo->ColunaTitulo(), 392);
    });
}

// Whatever is still pending goes with the dialog.
TpFrmBiblioteca::~TpFrmBiblioteca() { m_biblioteca.Descarta(); }

void TpFrmBiblioteca::AjustaTipo(int tipo)
{
    // AjustaTitulo only stores the string and signals nothing to the view, so it is set before the
    // library changes its rows.
    m_modelo->AjustaTitulo(TBibliotecaTextos::TituloColuna(tipo));
    setWindowTitle(TBibliotecaTextos::Legenda(tipo));
    m_biblioteca.AjustaTipo(tipo);
    pBotaoExcluir->setEnabled(m_biblioteca.ExcluirHabilitado());
    MostraLinhaAtual();
}

void TpFrmBiblioteca::MostraLinhaAtual()
{
    // A negative row means there is none to show, and the grid is left alone. Otherwise
    // setCurrentIndex reports the same row back to the library through currentRowChanged.
    const int linha = m_biblioteca.PegaLinhaAtual();
    if (linha >= 0)
        pDBGridIndicacoes->setCurrentIndex(m_modelo->index(linha, m_modelo->ColunaTitulo()));
}

void TpFrmBiblioteca::EditaLinhaAtual()
{
    MostraLinhaAtual();
    pDBGridIndicacoes->setFocus();
    pDBGridIndicacoes->edit(pDBGridIndicacoes->currentIndex());
}

void TpFrmBiblioteca::FechaEdicao()
{
    // The grid's editor gives its text to the model when it loses the focus.
    if (QWidget* foco = focusWidget(); foco && pDBGridIndicacoes->isAncestorOf(foco))
        pBotaoOk->setFocus();
}

void TpFrmBiblioteca::pBotaoNovaClick()
{
    FechaEdicao();
    m_biblioteca.Nova();
    EditaLinhaAtual();
}

void TpFrmBiblioteca::pBotaoAlterarClick()
{
    FechaEdicao();
    m_biblioteca.Alterar();
    EditaLinhaAtual();
}

void TpFrmBiblioteca::pBotaoExcluirClick()
{
    FechaEdicao();
    m_biblioteca.Exclui();
    pBotaoExcluir->setEnabled(m_biblioteca.ExcluirHabilitado());
    MostraLinhaAtual();
}

void TpFrmBiblioteca::pBotaoOkClick()
{
    FechaEdicao();
    // A failed apply keeps the dialog open with its pending rows.
    if (m_biblioteca.Ok())
        accept();
}

bool TpFrmBiblioteca::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == pDBGridIndicacoes && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Down) {
            // Never a new row below the last one.
            m_biblioteca.Proximo();
            // The library moves first and the grid follows; returning true keeps the table's own
            // Down handling from moving one row more.
            MostraLinhaAtual();
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            m_biblioteca.Posta();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Escape and the window's close button arrive here through reject(), so one test covers them;
// Accepted comes from pBotaoOkClick once Ok() has succeeded.
void TpFrmBiblioteca::done(int resultado)
{
    // Closed any other way than by "&Ok": nothing pending is kept.
    if (resultado != QDialog::Accepted)
        m_biblioteca.Descarta();
    QDialog::done(resultado);
}

int AbreBiblioteca(int tipo, QWidget* pai, const std::function<int(QDialog&)>& executa)
{
    // The global data module is dereferenced, so it must exist by now. The dialog lives on the
    // stack: 'executa' must not keep its reference after returning.
    TpFrmBiblioteca janela(*pDataModule, pai);
    janela.AjustaTipo(tipo);
    return executa ? executa(janela) : janela.exec();
}
