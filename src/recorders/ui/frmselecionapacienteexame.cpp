/*
 * Runs the patient and exam chooser on two lists that belong to the data module. A column model
 * over each list picks some fields by name and relays the list's resets, insertions and removals
 * to its grid. Selection goes both ways: a row chosen in a grid becomes the list's current row,
 * and a move of the list's row is shown in the grid. Ok, Cancel, Esc and the close box go through
 * m_regras. The data module has to exist before the dialog is built.
 */
#include "recorders/ui/frmselecionapacienteexame.h"

#include "platform/guarda.h"
#include "recorders/ui/gradepacientes.h"
#include "store/datamodule.h"
#include "store/modelopacientes.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// Some columns of a data-module list, in a given order and with their grid
// titles; one of them may be the exam kind, drawn bold in its colour.
class TColunasGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    // campo is the field name looked up in the source's Campos(); titulo is only the heading
    // shown.
    struct TColuna {
        QString campo;
        QString titulo;
    };

    // The source is held by reference, so it has to outlive this model. Rows match the source's
    // one to one; only columns are chosen and reordered, which is why row signals can be relayed
    // with their numbers unchanged.
    TColunasGrade(TModeloConsulta& fonte, QList<TColuna> colunas, QString campoTipo, QObject* pai)
        : QAbstractTableModel(pai), m_fonte(fonte), m_colunas(std::move(colunas)), m_campoTipo(std::move(campoTipo))
    {
        // Qt requires the begin call before the data changes and the end call after it, so each
        // half hangs on the matching signal of the source.
        auto inicio = [this] { beginResetModel(); };
        // A reset drops the grid's current index. The signal comes after endResetModel() so that
        // Liga's handler can select the row again on a grid that is already reset.
        auto fim = [this] {
            endResetModel();
            emit linhaAtualMudou();
        };
        connect(&m_fonte, &QAbstractItemModel::modelAboutToBeReset, this, inicio);
        connect(&m_fonte, &QAbstractItemModel::modelReset, this, fim);
        // Rows read further on as the grid reaches them come in as they are.
        connect(&m_fonte, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int primeira, int ultima) { beginInsertRows({}, primeira, ultima); });
        connect(&m_fonte, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(&m_fonte, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int primeira, int ultima) { beginRemoveRows({}, primeira, ultima); });
        connect(&m_fonte, &QAbstractItemModel::rowsRemoved, this, [this] {
            endRemoveRows();
            emit linhaAtualMudou();
        });
        // The source's column numbers do not fit this model's, so the changed range is not
        // translated: the whole grid is reported as changed. With no rows there is no valid corner
        // index to report, hence the test.
        connect(&m_fonte, &QAbstractItemModel::dataChanged, this, [this] {
            if (rowCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        });
        // These two signals touch no cell here; they only make the grid look up the current row
        // again.
        connect(&m_fonte, &TModeloConsulta::Rolou, this, &TColunasGrade::linhaAtualMudou);
        connect(&m_fonte, &TModeloConsulta::Atualizado, this, &TColunasGrade::linhaAtualMudou);
    }

    TModeloConsulta& Fonte() const { return m_fonte; }
    // value() gives an empty entry for a column out of range, such as -1 or 3 in a list of three,
    // where operator[] would be invalid.
    QString Campo(int coluna) const { return m_colunas.value(coluna).campo; }

    bool canFetchMore(const QModelIndex& pai) const override { return !pai.isValid() && m_fonte.canFetchMore({}); }
    void fetchMore(const QModelIndex& pai) override
    {
        // No beginInsertRows here: the rows read are announced by the source's own insert signals,
        // which the constructor already relays.
        if (!pai.isValid())
            m_fonte.fetchMore({});
    }
    int rowCount(const QModelIndex& pai = QModelIndex()) const override
    {
        // A source that is not active counts as empty and is not asked for its quantity. A valid
        // parent gives 0 because the rows form a flat table.
        return pai.isValid() || !m_fonte.Ativo() ? 0 : m_fonte.Quantidade();
    }
    int columnCount(const QModelIndex& pai = QModelIndex()) const override
    {
        return pai.isValid() ? 0 : int(m_colunas.size());
    }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        if (!i.isValid())
            return QVariant();
        const QString& campo = m_colunas[i.column()].campo;
        // Looked up by name on each call, so the order of the source's fields does not matter.
        // TIPO_DE_EXAME is column 1 in the exam grid wherever the source has it, and a field the
        // source lacks gives empty cells.
        const int coluna = m_fonte.Campos().indexOf(campo);
        if (coluna < 0)
            return QVariant();
        const QModelIndex origem = m_fonte.index(i.row(), coluna);
        const bool tipo = campo == m_campoTipo;
        switch (papel) {
        case Qt::DisplayRole:
            return m_fonte.data(origem, Qt::DisplayRole);
        case Qt::ForegroundRole:
            if (tipo) {
                // An invalid colour is handed in and tested for on return; in that case no colour
                // is given and the grid keeps its normal text colour.
                const QColor cor = TSelecionaPacienteExame::CorTipoExame(m_fonte.data(origem).toString(), QColor());
                if (cor.isValid())
                    return cor;
            }
            return QVariant();
        case Qt::FontRole:
            if (tipo) {
                // Only the weight is set; Qt's item delegate takes the family and size from the
                // grid's font.
                QFont f;
                f.setBold(true);
                return f;
            }
            return QVariant();
        default:
            return QVariant();
        }
    }
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        // Anything but a known column's title goes to the base class, which numbers the sections.
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < m_colunas.size())
            return m_colunas[secao].titulo;
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    }

    // The grid follows the list's current row (and moves it).
    void Liga(QTableView* grade)
    {
        // Has to come first: setModel gives the grid a new selection model, and the connection
        // below needs that one.
        grade->setModel(this);
        auto mostra = [this, grade] {
            const int linha = m_fonte.PegaLinhaAtual();
            // The row comparison ends the loop between grid and list. If the user picks row 5, the
            // list is set to 5, and when it signals back with row 5 nothing more is done. The
            // current column is kept; with no current cell it is -1, so max makes it 0.
            if (linha >= 0 && linha < rowCount() && grade->currentIndex().row() != linha)
                grade->setCurrentIndex(index(linha, std::max(0, grade->currentIndex().column())));
        };
        // The grid is the context object, so the connection ends with it and the captured pointer
        // is not used afterwards.
        connect(this, &TColunasGrade::linhaAtualMudou, grade, mostra);
        // A patient chosen reads its exams.
        connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                SobGuarda([this](const QModelIndex& atual) {
                    // A reset leaves the grid without a current index; that must not reach the
                    // list as row -1.
                    if (atual.isValid())
                        m_fonte.AjustaLinhaAtual(atual.row());
                }));
        // Shows the row the list is already on, since no signal may come before the user acts.
        mostra();
    }

signals:
    void linhaAtualMudou();

private:
    TModeloConsulta& m_fonte;
    QList<TColuna> m_colunas;
    QString m_campoTipo;
};

TpFrmSelecionaPacienteExame::TpFrmSelecionaPacienteExame(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("TpFrmSelecionaPacienteExame"));
    setWindowTitle(QStringLiteral("Selecionar Paciente/Exame"));
    resize(640, 520);

    auto grade = [this](const char* nome) {
        auto* g = new QTableView(this);
        g->setObjectName(QLatin1String(nome));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    GroupBoxPacientes = new QGroupBox(QStringLiteral("Pacientes"), this);
    pDBGridPacientes = grade("pDBGridPacientes");
    auto* lp = new QVBoxLayout(GroupBoxPacientes);
    lp->addWidget(pDBGridPacientes);
    GroupBoxExames = new QGroupBox(QStringLiteral("Exames do Paciente"), this);
    pGridExames = grade("pGridExames");
    auto* le = new QVBoxLayout(GroupBoxExames);
    le->addWidget(pGridExames);

    suiButtonOk = new QPushButton(QStringLiteral("&Ok"), this);
    suiButtonOk->setObjectName(QStringLiteral("suiButtonOk"));
    // Enter presses this button.
    suiButtonOk->setDefault(true);
    suiButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    suiButtonCancelar->setObjectName(QStringLiteral("suiButtonCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(suiButtonOk);
    botoes->addWidget(suiButtonCancelar);

    auto* tudo = new QVBoxLayout(this);
    // The stretch factors share spare height 3 to 2 between patients and exams.
    tudo->addWidget(GroupBoxPacientes, 3);
    tudo->addWidget(GroupBoxExames, 2);
    tudo->addLayout(botoes);

    // These are the data module's own lists, not copies, so a row chosen or an order set here also
    // holds for whatever else uses them.
    m_pacientes = new TColunasGrade(pDataModule->pSQLClientDataSetPacientes,
                                    {{QStringLiteral("NOME"), QStringLiteral("Nome")},
                                     {QStringLiteral("DATANASCIMENTO"), QStringLiteral("Data Nasc.")},
                                     {QStringLiteral("PRONTUARIO"), QStringLiteral("Prontuário")}},
                                    QString(), this);
    // The last field name marks the column that data() draws bold and coloured.
    m_exames = new TColunasGrade(pDataModule->pSQLClientDataSetExames,
                                 {{QStringLiteral("ID"), QStringLiteral("Exame")},
                                  {QStringLiteral("TIPO_DE_EXAME"), QStringLiteral("Tipo Exame")},
                                  {QStringLiteral("DATAEXAME"), QStringLiteral("Data")}},
                                 QStringLiteral("TIPO_DE_EXAME"), this);
    m_pacientes->Liga(pDBGridPacientes);
    m_exames->Liga(pGridExames);
    LigaGradePacientes(pDBGridPacientes, &pDataModule->pSQLClientDataSetPacientes);
    // Works only after Liga: before a model is set the grid has no column 0 to size.
    pDBGridPacientes->setColumnWidth(0, 300);

    connect(suiButtonOk, &QPushButton::clicked, this, SobGuarda([this] { suiButtonOkClick(); }));
    connect(suiButtonCancelar, &QPushButton::clicked, this, &TpFrmSelecionaPacienteExame::suiButtonCancelarClick);
    // sectionClicked carries the model's column number, not the position on screen, so Campo()
    // finds the right field.
    connect(pDBGridPacientes->horizontalHeader(), &QHeaderView::sectionClicked, this,
            SobGuarda([this](int coluna) { pDBGridPacientesTitleClick(coluna); }));
}

TpFrmSelecionaPacienteExame::~TpFrmSelecionaPacienteExame() = default;

void TpFrmSelecionaPacienteExame::suiButtonOkClick()
{
    // When Confirma() returns false the dialog stays open with the selection as it is.
    if (m_regras.Confirma())
        accept();
}

void TpFrmSelecionaPacienteExame::suiButtonCancelarClick()
{
    // Calls the base reject() directly, so that PodeFechar() is not asked after an explicit
    // cancel.
    m_regras.Cancela();
    QDialog::reject();
}

void TpFrmSelecionaPacienteExame::pDBGridPacientesTitleClick(int coluna)
{
    // Turns the grid column into its field name: a click on the second title, column 1, sorts by
    // DATANASCIMENTO.
    TSelecionaPacienteExame::OrdenaPacientes(m_pacientes->Campo(coluna));
}

void TpFrmSelecionaPacienteExame::reject()
{
    // When the rules say no, Esc does nothing and the dialog stays.
    if (m_regras.PodeFechar())
        QDialog::reject();
}

void TpFrmSelecionaPacienteExame::closeEvent(QCloseEvent* evento)
{
    // The base handler calls the virtual reject() on a visible dialog, so PodeFechar() is asked a
    // second time on this path and has to give the same answer.
    if (m_regras.PodeFechar())
        QDialog::closeEvent(evento);
    else
        evento->ignore();
}

#include "frmselecionapacienteexame.moc"
