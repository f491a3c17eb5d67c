/*
 * Builds the patient register page and ties its two grids to the data module's lists. The
 * constructor creates and registers the controls, wires the buttons to their commands, and last of
 * all attaches the models. From then on a row chosen in a grid moves the list's current row, and a
 * row moved in the list moves the grid, with a comparison of rows that stops the echo. Column
 * widths are measured anew when a list is reset and only grow when rows are added to it. Commands
 * that are not started by a button go through a guard or through ExecutaComando.
 */
#include "workflow/ui/paginacadastro.h"

#include "platform/guarda.h"
#include "recorders/ui/gradepacientes.h"
#include "store/datamodule.h"
#include "store/modelopacientes.h"
#include "workflow/comandosprincipal.h"
#include "workflow/layoutanalise.h"
#include "workflow/ui/barrabotoes.h"
#include "workflow/ui/moldurafluxo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {
// Draws the kind column of the exams grid in the kind's colour.
class TDelegadoTipoExame : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class runs first because it fills the palette itself and would overwrite the
    // colour. HighlightedText is set as well, so a selected row keeps it. The choice goes by the
    // cell's text, in whichever column it stands.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const QColor cor = CorTipoExame(indice.data(Qt::DisplayRole).toString());
        if (cor.isValid()) {
            opcao->palette.setColor(QPalette::Text, cor);
            opcao->palette.setColor(QPalette::HighlightedText, cor);
        }
    }
};
} // namespace

// The comparison is case-sensitive: " MAPA " gives red, while "mapa" gives the invalid colour,
// which makes the delegate leave the normal one.
QColor CorTipoExame(const QString& tipo)
{
    const QString t = tipo.trimmed();
    if (t == QLatin1String("MAPA") || t == QLatin1String("MAPA TR") || t == QLatin1String("MAPA TC"))
        return QColor(0xFF, 0, 0);
    if (t == QLatin1String("MRPA"))
        return QColor(0, 0, 0xFF);
    if (t == QLatin1String("ITB"))
        return QColor(0, 0x80, 0x80);
    if (t == QLatin1String("AFR"))
        return QColor(0, 0x80, 0);
    return QColor();
}

TPaginaCadastro::TPaginaCadastro(TMolduraFluxo& moldura, QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("TPaginaCadastro"));
    auto* l = new QGridLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Puts the label in row 0 and its edit below it in row 1 of the same column, and returns the
    // edit so that the caller can keep it.
    auto busca = [&](const char* nome, const QString& rotulo, int coluna) {
        auto* e = new QLineEdit(this);
        moldura.RegistraControle(nome, e);
        auto* r = new QLabel(rotulo, this);
        r->setBuddy(e);
        l->addWidget(r, 0, coluna);
        l->addWidget(e, 1, coluna);
        return e;
    };
    pEditLocalizarNomePaciente = busca("pEditLocalizarNomePaciente", QStringLiteral("Localizar por nome"), 0);
    pMaskEditLocalizarPacienteDataNasc =
        busca("pMaskEditLocalizarPacienteDataNasc", QStringLiteral("Data de nascimento"), 1);
    // With this mask the separators are part of the text: an edit with nothing typed reads "//"
    // and not an empty string.
    pMaskEditLocalizarPacienteDataNasc->setInputMask(QStringLiteral("99/99/9999"));
    pEditLocalizarPacienteProntuario = busca("pEditLocalizarPacienteProntuario", QStringLiteral("Prontuário"), 2);
    // textEdited is sent for the user's typing only, so a text set by the program starts no
    // search.
    connect(pEditLocalizarNomePaciente, &QLineEdit::textEdited, this, SobGuarda(&comandos::LocalizaPorNome));
    connect(pMaskEditLocalizarPacienteDataNasc, &QLineEdit::textEdited, this,
            SobGuarda(&comandos::LocalizaPorNascimento));
    connect(pEditLocalizarPacienteProntuario, &QLineEdit::textEdited, this, SobGuarda(&comandos::LocalizaPorProntuario));

    auto grade = [&](const char* nome) {
        auto* g = new QTableView(this);
        moldura.RegistraControle(nome, g);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
        // The mouse wheel moves the current row of these grids.
        g->setProperty("gradeDados", true);
        return g;
    };
    pDBGridPacientes = grade("pDBGridPacientes");
    pGridExames = grade("pGridExames");
    // A view does not take ownership of its delegate; the grid as parent is what frees it.
    pGridExames->setItemDelegate(new TDelegadoTipoExame(pGridExames));
    l->addWidget(pDBGridPacientes, 2, 0, 1, 3);
    // Lays a set of buttons side by side in one grid row that spans the three search columns.
    auto linha = [&](int posicao, std::initializer_list<QPushButton*> botoes) {
        auto* h = new QHBoxLayout;
        for (QPushButton* b : botoes)
            h->addWidget(b);
        l->addLayout(h, posicao, 0, 1, 3);
    };
    pBotaoAdicionarPaciente = moldura.CriaBotao(this, "pBotaoAdicionarPaciente", QStringLiteral("Novo Paciente"), true);
    pBotaoEditarPaciente = moldura.CriaBotao(this, "pBotaoEditarPaciente", QStringLiteral("Editar Paciente"), true);
    pBotaoExcluirPaciente = moldura.CriaBotao(this, "pBotaoExcluirPaciente", QStringLiteral("Excluir Paciente"), true);
    linha(3, {pBotaoAdicionarPaciente, pBotaoEditarPaciente, pBotaoExcluirPaciente});
    l->addWidget(pGridExames, 4, 0, 1, 3);
    pBotaoNovoExame = moldura.CriaBotao(this, "pBotaoNovoExame", QStringLiteral("Novo Exame"), true);
    pBotaoEditarExame = moldura.CriaBotao(this, "pBotaoEditarExame", QStringLiteral("Editar Exame"), true);
    pBotaoExcluirExame = moldura.CriaBotao(this, "pBotaoExcluirExame", QStringLiteral("Excluir Exame"), true);
    linha(5, {pBotaoNovoExame, pBotaoEditarExame, pBotaoExcluirExame});
    // Ok centred on the bar at every width.
    auto* barra = new TBarraBotoes(QStringLiteral("pPanelBaseCadastro"), this);
    suiButtonOkCadastro = moldura.CriaBotao(barra, "suiButtonOkCadastro", QStringLiteral("Ok"), true);
    barra->Acrescenta(suiButtonOkCadastro);
    // Only the horizontal place is computed from the bar's width; the button keeps the height at
    // which the bar put it.
    barra->AjustaLeiaute([this](int largura) {
        suiButtonOkCadastro->move(LeiauteBarraCadastro(largura, suiButtonOkCadastro->width()), suiButtonOkCadastro->y());
    });
    l->addWidget(barra, 6, 0, 1, 3);

    // The buttons exist by now but stay disabled until an action is wired to their names.
    moldura.LigaAcao("pBotaoAdicionarPaciente", comandos::NovoPaciente);
    moldura.LigaAcao("pBotaoEditarPaciente", comandos::EditarPaciente);
    moldura.LigaAcao("pBotaoExcluirPaciente", comandos::ExcluirPaciente);
    moldura.LigaAcao("pBotaoNovoExame", comandos::NovoExame);
    moldura.LigaAcao("pBotaoEditarExame", comandos::EditarExame);
    moldura.LigaAcao("pBotaoExcluirExame", comandos::ExcluirExame);
    moldura.LigaAcao("suiButtonOkCadastro", comandos::OkCadastro);
    // Double clicks do what the edit buttons do, while those are enabled.
    connect(pDBGridPacientes, &QTableView::doubleClicked, this, [this] {
        if (pBotaoEditarPaciente->isEnabled())
            pBotaoEditarPaciente->click();
    });
    connect(pGridExames, &QTableView::doubleClicked, this, [this] {
        // The exams grid has a double-click command of its own and does not click the button, so
        // the command needs ExecutaComando to report a failure.
        if (pBotaoEditarExame->isEnabled())
            ExecutaComando(comandos::ExamesDuploClique);
    });
    // coluna is the logical column, which matches the position in Campos() even if the columns are
    // shown in another order.
    connect(pDBGridPacientes->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (auto* m = qobject_cast<TModeloConsulta*>(pDBGridPacientes->model()))
            ExecutaComando([&] { comandos::OrdenaPacientes(m->Campos().value(coluna)); });
    });

    // Without a data module the page is still built, with grids that have no model.
    if (pDataModule) {
        LigaGrade(pDBGridPacientes, &pDataModule->pSQLClientDataSetPacientes);
        LigaGrade(pGridExames, &pDataModule->pSQLClientDataSetExames);
    }
}

namespace {
void AlargaColunas(QTableView* grade, const TModeloConsulta* modelo, int primeira, int ultima);

// Titles and values whole (measured with the fonts, over the first rows: the
// view's own measure may not run while the model resets); the patient's
// name takes the room left, or else the last column.
void AjustaLargurasGrade(QTableView* grade, const TModeloConsulta* modelo)
{
    // Limits the work of a reset on a long list: with 1200 rows, only rows 0 to 499 are measured.
    constexpr int kLinhasMedidas = 500;
    QHeaderView* cabecalho = grade->horizontalHeader();
    const QFontMetrics fmCabecalho(cabecalho->font());
    // -1 when the list has no such field; then no column equals it and the last one takes the
    // spare room.
    const int nome = int(modelo->Campos().indexOf(QStringLiteral("NOME")));
    cabecalho->setStretchLastSection(nome < 0);
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (grade->isColumnHidden(c))
            continue;
        cabecalho->setSectionResizeMode(c, c == nome ? QHeaderView::Stretch : QHeaderView::Interactive);
        // Starts from the title alone, so a reset can also narrow a column; the call after the
        // loop widens it to fit the values.
        if (c != nome)
            grade->setColumnWidth(c, fmCabecalho.horizontalAdvance(modelo->headerData(c, Qt::Horizontal).toString()) + 24);
    }
    // For an empty list the last row is -1, and the measuring loop does not run.
    AlargaColunas(grade, modelo, 0, std::min(modelo->rowCount(), kLinhasMedidas) - 1);
}

// Rows that came into a list already shown widen the columns whose values
// they do not fit (columns never narrow under the user's eyes).
void AlargaColunas(QTableView* grade, const TModeloConsulta* modelo, int primeira, int ultima)
{
    const QFontMetrics fm(grade->font());
    const int nome = int(modelo->Campos().indexOf(QStringLiteral("NOME")));
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (grade->isColumnHidden(c) || c == nome)
            continue;
        // Starting from the present width is what keeps a column from narrowing: at 80 wide, a
        // text of 95 makes it 107 and a text of 60 changes nothing.
        int largura = grade->columnWidth(c);
        for (int r = primeira; r <= ultima; ++r)
            largura = std::max(largura, fm.horizontalAdvance(modelo->index(r, c).data().toString()) + 12);
        if (largura != grade->columnWidth(c))
            grade->setColumnWidth(c, largura);
    }
}
} // namespace

void TPaginaCadastro::LigaGrade(QTableView* grade, TModeloConsulta* modelo)
{
    // Has to come first: setting the model creates the selection model that is connected further
    // down.
    grade->setModel(modelo);
    // Brings the grid to the list's current row. It does nothing once the grid shows another
    // model. The row comparison ends the round trip in which the grid moves the list and the list
    // then reports back.
    auto segue = [grade, modelo] {
        const int linha = modelo->PegaLinhaAtual();
        if (grade->model() != modelo)
            return;
        if (linha < 0)
            grade->clearSelection();
        else if (grade->currentIndex().row() != linha)
            grade->setCurrentIndex(modelo->index(linha, std::max(0, grade->currentIndex().column())));
    };
    connect(modelo, &TModeloConsulta::Rolou, grade, segue);
    connect(modelo, &TModeloConsulta::Atualizado, grade, segue);
    // Connected after setModel, so the view and its header have already taken in the new columns
    // when this runs.
    connect(modelo, &QAbstractItemModel::modelReset, grade, [grade, modelo] {
        // Columns of the data the user does not need to see.
        const QStringList campos = modelo->Campos();
        // Hiding comes before the measuring, which skips hidden columns.
        for (int i = 0; i < campos.size(); ++i)
            grade->setColumnHidden(i, campos[i] == QLatin1String("IDPACIENTE") ||
                                          campos[i] == QLatin1String("IDRESPONSAVEL") ||
                                          campos[i] == QLatin1String("TIPOEXAME") || campos[i] == QLatin1String("CRM"));
        AjustaLargurasGrade(grade, modelo);
    });
    connect(modelo, &QAbstractItemModel::rowsInserted, grade,
            [grade, modelo](const QModelIndex&, int primeira, int ultima) {
                AlargaColunas(grade, modelo, primeira, ultima);
            });
    // A patient chosen reads its exams.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
            SobGuarda([modelo](const QModelIndex& atual) {
                // The current index becomes invalid when a selection is reset; that must not move
                // the list's row.
                if (atual.isValid())
                    modelo->AjustaLinhaAtual(atual.row());
            }));
    if (auto* pacientes = qobject_cast<TModeloPacientes*>(modelo))
        LigaGradePacientes(grade, pacientes);
}

// A menu item and its button get the same command, so both ways in behave alike. The names must be
// those under which the main window knows its controls.
void LigaAcoesFluxo(TMolduraFluxo& moldura)
{
    moldura.LigaAcao("pMenuItemNovo", comandos::NovoPaciente);
    moldura.LigaAcao("pBotaoNovoPaciente", comandos::NovoPaciente);
    moldura.LigaAcao("pMenuItemCadastro", comandos::Pacientes);
    moldura.LigaAcao("pBotaoPacientes", comandos::Pacientes);
    moldura.LigaAcao("pMenuItemSalvarExame", comandos::SalvarExame);
    moldura.LigaAcao("pBotaoSalvarExame", comandos::SalvarExame);
    moldura.LigaAcao("pMenuItemFecharExame", comandos::FecharExame);
    moldura.LigaAcao("pBotaoFecharExame", comandos::FecharExame);
    moldura.LigaAcao("pMenuItemEnviarLaudoIntegrador", comandos::EnviarLaudoIntegrador);
}
