/*
 * Builds a fixed-size dialog with a grid of scheduled procedures above a grid of exams in
 * progress, and passes clicks, double clicks and typed filters on to TExamesWorklist. The
 * constructor creates the wait box, then the model, then the controls, and connects the model's
 * signals last, so that no slot meets a null control. Filter edits write straight into
 * m_modelo->Filtros, and MostraFiltros carries values the other way once, after the first show has
 * run Inicia. The slots for model signals take no data from them: they read the current state
 * again and set the controls from it. Double clicks yield a result code, which Encerra turns into
 * closing the dialog or staying.
 */
#include "exchange/ui/frmexamesworklist.h"

#include "exchange/ui/frmaguardeworklist.h"
#include "platform/guarda.h"
#include "store/configuracao.h"
#include "store/modelos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Points to the first dialog alive. A second one opened meanwhile is not registered, and does not
// take over when the first is destroyed.
TpFrmExamesWorklist* pFrmExamesWorklist = nullptr;

namespace {

// Pixel widths in the model's column order. They add up to 902 and have to fit the 953-pixel
// window, because ConfiguraGrade turns the horizontal scroll bar off. If kColunasVisiveis grows
// without a new entry here, the added column gets width 0.
const int kLargurasWorklist[TExamesWorklist::kColunasVisiveis] = {140, 53, 108, 179, 89, 45, 83, 71, 134};

struct TColunaAndamento {
    const char* campo;
    // Holds accented UTF-8 text, hence fromUtf8 in headerData; the field names are plain ASCII and
    // are compared as Latin-1.
    const char* titulo;
    int largura;
};
// The order here is the order on screen, whatever order the query returns. Fields not listed stay
// hidden, and the widths add up to 898 pixels.
const TColunaAndamento kColunasAndamento[] = {
    {"NOME", "Nome", 207},
    {"DATANASCIMENTO", "Data Nascimento", 92},
    {"DCM_STUDYINSTANCEUID", "Study Instance UID", 169},
    {"DCM_PATIENTID", "Registro Clínico", 135},
    {"DATAEXAME", "Data e hora do Exame", 148},
    {"DCM_STATUSEXAME", "Status Exame", 147},
};

// The in-progress list's columns under the grid's own titles, its names
// as the worklist gave them.
class TTitulosAndamento : public QIdentityProxyModel {
public:
    TTitulosAndamento(TModeloConsulta& andamento, QObject* pai) : QIdentityProxyModel(pai), m_andamento(andamento)
    {
        setSourceModel(&andamento);
    }
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        // An identity proxy keeps rows and columns one to one with its source, so the index can be
        // used on m_andamento without mapping. Only the displayed text is replaced; other roles
        // still give the source's own value.
        if (papel == Qt::DisplayRole && indice.isValid()
            && m_andamento.Campos().value(indice.column()).compare(QLatin1String("NOME"), Qt::CaseInsensitive) == 0)
            return TExamesWorklist::NomeEmAndamento(m_andamento, indice.row());
        return QIdentityProxyModel::data(indice, papel);
    }
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole) {
            // The source's header text is the field name, and it picks the title: "datanascimento"
            // gives "Data Nascimento". A field missing from the table keeps its own name as
            // heading.
            const QString campo = sourceModel()->headerData(secao, orientacao, papel).toString();
            for (const TColunaAndamento& c : kColunasAndamento)
                if (campo.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0)
                    return QString::fromUtf8(c.titulo);
        }
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }

private:
    // The same object as sourceModel(), kept under its own type because Campos() is not part of
    // QAbstractItemModel. It must outlive this proxy.
    const TModeloConsulta& m_andamento;
};

QPixmap Sinal(const QColor& cor)
{
    QPixmap p(16, 16);
    // A new pixmap's contents are undefined, so without this the corners around the disc could
    // show garbage.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(cor.darker(150));
    g.setBrush(cor);
    // The circle runs from 1 to 15, which leaves room inside the 16 pixels for the half of the rim
    // drawn outside it.
    g.drawEllipse(1, 1, 14, 14);
    return p;
}

// "Status do Servidor:" with its two overlapping pictures, on and off.
QHBoxLayout* LinhaStatus(QWidget* pai, QLabel*& rotulo, QLabel*& ligado, QLabel*& desligado)
{
    // Created without a parent: it belongs to nobody until the caller adds it to another layout.
    auto* linha = new QHBoxLayout;
    rotulo = new QLabel(QStringLiteral("Status do Servidor:"), pai);
    ligado = new QLabel(pai);
    ligado->setPixmap(Sinal(QColor(40, 180, 60)));
    desligado = new QLabel(pai);
    desligado->setPixmap(Sinal(QColor(210, 40, 40)));
    linha->addWidget(rotulo);
    linha->addWidget(ligado);
    // A layout gives no room to a hidden widget. MostraStatus shows just one of the two pictures,
    // so both appear at the same spot.
    linha->addWidget(desligado);
    linha->addStretch();
    return linha;
}

QLabel* Legenda(const QString& texto, const QColor& cor, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(100, 22);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this a child label leaves its background to its parent, and the colour set below
    // would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, cor);
    // Set explicitly because the fill does not follow the desktop theme, whose own text colour
    // might be unreadable on it.
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

void ConfiguraGrade(QTableView* grade)
{
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keeps a double click from opening a cell editor; in both grids it acts on the exam instead.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setWordWrap(false); // a UID has no blanks: cut at its end, not after "1."
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(20);
    grade->horizontalHeader()->setHighlightSections(false);
}

} // namespace

TpFrmExamesWorklist::TpFrmExamesWorklist(const TConfiguracao& configuracao, db::TConexao& conexao,
                                         TModeloConsulta& andamento, TPacientesExamesWorklist& pacientes,
                                         QWidget* parent)
    : QDialog(parent), m_configuracao(configuracao), m_andamento(andamento)
{
    if (!pFrmExamesWorklist)
        pFrmExamesWorklist = this;
    // The dialog itself is not on screen yet, so the box gets the caller's window when there is
    // one.
    m_aguarde = std::make_unique<TpFrmAguardeWorklist>(parent ? parent : this);
    m_aguarde->Mostra();
    m_modelo = std::make_unique<TExamesWorklist>(conexao, andamento, pacientes);
    // The callback uses m_aguarde, which is declared before m_modelo and therefore destroyed after
    // it. Swapping the two members would let the model outlive the box it calls.
    m_modelo->MostraAguarde = [this](bool visivel) {
        if (visivel)
            m_aguarde->Mostra();
        else
            m_aguarde->hide();
    };
    // Needs m_modelo, for the grid's model and the filter bindings, and must come before the
    // connections below, whose slots use the controls.
    MontaTela();
    connect(m_modelo.get(), &TExamesWorklist::ServidoresTestados, this, &TpFrmExamesWorklist::MostraStatus);
    connect(m_modelo.get(), &TExamesWorklist::ModalidadesAlteradas, this, &TpFrmExamesWorklist::MostraModalidades);
    // Connected after MontaTela gave the model to the grid, so on a reset the grid's own handler
    // runs first. The other way round, the grid would clear the current cell that AposConsulta had
    // just set.
    connect(m_modelo.get(), &QAbstractItemModel::modelReset, this, &TpFrmExamesWorklist::AposConsulta);
    connect(&m_andamento, &QAbstractItemModel::modelReset, this, &TpFrmExamesWorklist::AtualizaBotoesAndamento);
    connect(&m_andamento, &TModeloConsulta::Atualizado, this, &TpFrmExamesWorklist::AtualizaBotoesAndamento);
    connect(&m_andamento, &TModeloConsulta::Rolou, this, &TpFrmExamesWorklist::AtualizaBotoesAndamento);
    // Nothing has been signalled through these connections yet, so the first state is put on
    // screen by hand.
    MostraStatus();
    AposConsulta();
    AtualizaBotoesAndamento();
}

TpFrmExamesWorklist::~TpFrmExamesWorklist()
{
    if (pFrmExamesWorklist == this)
        pFrmExamesWorklist = nullptr;
}

void TpFrmExamesWorklist::MontaTela()
{
    setWindowTitle(QStringLiteral("Exames Agendados"));
    setFixedSize(953, 645);
    auto* principal = new QVBoxLayout(this);

    // ---- scheduled procedures
    auto* grupoWorklist = new QGroupBox(QStringLiteral("Exames agendados"), this);
    auto* vw = new QVBoxLayout(grupoWorklist);
    pStringGridWorklist = new QTableView(grupoWorklist);
    ConfiguraGrade(pStringGridWorklist);
    // Must precede the loop: a header without a model has no sections to size or hide.
    pStringGridWorklist->setModel(m_modelo.get());
    for (int c = 0; c < TExamesWorklist::kColunas; ++c) {
        if (c < TExamesWorklist::kColunasVisiveis)
            pStringGridWorklist->setColumnWidth(c, kLargurasWorklist[c]);
        else
            pStringGridWorklist->setColumnHidden(c, true);
    }
    vw->addWidget(pStringGridWorklist, 1);

    auto* linhaBaixo = new QHBoxLayout;
    auto* grupoFiltros = new QGroupBox(QStringLiteral("Filtros"), grupoWorklist);
    auto* gf = new QGridLayout(grupoFiltros);
    pEditSearchName = new QLineEdit(grupoFiltros);
    pEditSearchRegClinico = new QLineEdit(grupoFiltros);
    pEditSearchStudyInstanceUID = new QLineEdit(grupoFiltros);
    pComboSearchModality = new QComboBox(grupoFiltros);
    pComboSearchModality->setEditable(true);
    // Typed text is only a filter value; pressing Enter must not add it to the list of modalities.
    pComboSearchModality->setInsertPolicy(QComboBox::NoInsert);
    pCheckSearchStartDate = new QCheckBox(grupoFiltros);
    pEditSearchStartDate = new QDateEdit(grupoFiltros);
    pEditSearchStartDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    pEditSearchStartDate->setCalendarPopup(true);
    pEditSearchAccessionNumber = new QLineEdit(grupoFiltros);
    pButtonWorklistAtualizar = new QPushButton(QStringLiteral("Pesquisar"), grupoFiltros);
    auto* linhaData = new QHBoxLayout;
    linhaData->addWidget(pCheckSearchStartDate);
    linhaData->addWidget(pEditSearchStartDate, 1);
    gf->addWidget(new QLabel(QStringLiteral("Nome:"), grupoFiltros), 0, 0);
    gf->addWidget(pEditSearchName, 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("Prontuário:"), grupoFiltros), 0, 2);
    gf->addWidget(pEditSearchRegClinico, 0, 3);
    gf->addWidget(new QLabel(QStringLiteral("Study Instance UID:"), grupoFiltros), 0, 4);
    gf->addWidget(pEditSearchStudyInstanceUID, 0, 5);
    gf->addWidget(new QLabel(QStringLiteral("Modality:"), grupoFiltros), 1, 0);
    gf->addWidget(pComboSearchModality, 1, 1);
    gf->addWidget(new QLabel(QStringLiteral("Start Date:"), grupoFiltros), 1, 2);
    gf->addLayout(linhaData, 1, 3);
    gf->addWidget(new QLabel(QStringLiteral("Accession Number:"), grupoFiltros), 1, 4);
    gf->addWidget(pEditSearchAccessionNumber, 1, 5);
    gf->addWidget(pButtonWorklistAtualizar, 0, 6, 2, 1);
    linhaBaixo->addWidget(grupoFiltros, 1);

    auto* lado = new QVBoxLayout;
    lado->addLayout(LinhaStatus(grupoWorklist, pLabelStatusWorklist, pImgStatusWorklistOn, pImgStatusWorklistOff));
    panelColorPendente = Legenda(QStringLiteral("A fazer"), TExamesWorklist::kCorPendente, grupoWorklist);
    panelColorEmAndamento = Legenda(QStringLiteral("Em andamento"), TExamesWorklist::kCorEmAndamento, grupoWorklist);
    panelColorRealizado = Legenda(QStringLiteral("Realizado"), TExamesWorklist::kCorRealizado, grupoWorklist);
    lado->addWidget(panelColorPendente);
    lado->addWidget(panelColorEmAndamento);
    lado->addWidget(panelColorRealizado);
    linhaBaixo->addLayout(lado);
    vw->addLayout(linhaBaixo);
    principal->addWidget(grupoWorklist, 3);

    // ---- exams in progress
    auto* grupoAndamento = new QGroupBox(QStringLiteral("Exames em andamento"), this);
    auto* va = new QVBoxLayout(grupoAndamento);
    va->addLayout(LinhaStatus(grupoAndamento, pLabelStatusEnvio, pImgStatusEnvioOn, pImgStatusEnvioOff));
    pDBGridAndamento = new QTableView(grupoAndamento);
    ConfiguraGrade(pDBGridAndamento);
    // A view does not own its model, so the grid is made the proxy's parent and frees it.
    auto* titulos = new TTitulosAndamento(m_andamento, pDBGridAndamento);
    pDBGridAndamento->setModel(titulos);
    va->addWidget(pDBGridAndamento, 1);
    auto* botoes = new QHBoxLayout;
    pButtonRetirarExameDaListaEmAndamento = new QPushButton(QStringLiteral("Retirar exame"), grupoAndamento);
    pButtonAssociarWorklist = new QPushButton(QStringLiteral("Associar exames"), grupoAndamento);
    pButtonEnviarTodos = new QPushButton(QStringLiteral("Enviar todos"), grupoAndamento);
    botoes->addStretch();
    botoes->addWidget(pButtonRetirarExameDaListaEmAndamento);
    botoes->addWidget(pButtonAssociarWorklist);
    botoes->addWidget(pButtonEnviarTodos);
    va->addLayout(botoes);
    principal->addWidget(grupoAndamento, 2);

    // Enter searches; no button is the dialog's default.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // ---- bindings
    TFiltrosWorklist& f = m_modelo->Filtros;
    // These lambdas hold a reference to the model's own Filtros, so m_modelo must not be replaced
    // once they are connected. Each keystroke updates the filter but starts no search.
    connect(pEditSearchName, &QLineEdit::textChanged, this, [&f](const QString& t) { f.nome = t; });
    connect(pEditSearchRegClinico, &QLineEdit::textChanged, this, [&f](const QString& t) { f.prontuario = t; });
    connect(pEditSearchStudyInstanceUID, &QLineEdit::textChanged, this,
            [&f](const QString& t) { f.studyInstanceUID = t; });
    connect(pEditSearchAccessionNumber, &QLineEdit::textChanged, this,
            [&f](const QString& t) { f.accessionNumber = t; });
    connect(pComboSearchModality, &QComboBox::currentTextChanged, this, [&f](const QString& t) { f.modality = t; });
    connect(pCheckSearchStartDate, &QCheckBox::toggled, this, [&f](bool v) { f.dataSelecionada = v; });
    connect(pEditSearchStartDate, &QDateEdit::dateChanged, this, [&f](const QDate& d) { f.data = d; });
    for (QLineEdit* e : {pEditSearchName, pEditSearchRegClinico, pEditSearchStudyInstanceUID,
                         pEditSearchAccessionNumber, pComboSearchModality->lineEdit()})
        connect(e, &QLineEdit::returnPressed, this, SobGuarda([this] { pButtonWorklistAtualizarClick(); }));
    // What reads the database or the worklist server runs in the guard.
    connect(pButtonWorklistAtualizar, &QPushButton::clicked, this,
            SobGuarda([this] { pButtonWorklistAtualizarClick(); }));
    connect(pStringGridWorklist, &QTableView::doubleClicked, this, SobGuarda([this] { pStringGridWorklistDblClick(); }));
    connect(pDBGridAndamento, &QTableView::doubleClicked, this, SobGuarda([this] { pDBGridAndamentoDblClick(); }));
    // The selection model was created by setModel above. Giving the grid another model later would
    // replace it and lose this connection.
    connect(pDBGridAndamento->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // The row is kept in step both ways: this moves the list to the grid's row, and
                // AtualizaBotoesAndamento moves the grid to the list's. The comparison on each
                // side stops them from calling each other without end.
                if (atual.isValid() && atual.row() != m_andamento.PegaLinhaAtual())
                    m_andamento.AjustaLinhaAtual(atual.row());
            });
    connect(pButtonAssociarWorklist, &QPushButton::clicked, this, SobGuarda([this] { pButtonAssociarWorklistClick(); }));
    connect(pButtonEnviarTodos, &QPushButton::clicked, this, SobGuarda([this] { pButtonEnviarTodosClick(); }));
    connect(pButtonRetirarExameDaListaEmAndamento, &QPushButton::clicked, this,
            SobGuarda([this] { pButtonRetirarExameDaListaEmAndamentoClick(); }));
}

void TpFrmExamesWorklist::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A show event comes each time the window is shown again, but the start-up belongs to the
    // first one only.
    if (m_iniciado)
        return;
    // Set before Inicia runs, so a show event that arrives meanwhile does not start it a second
    // time.
    m_iniciado = true;
    ExecutaComando([this] { m_modelo->Inicia(m_configuracao); });
    // Has to follow Inicia, so that the controls show the filters as it left them.
    MostraFiltros();
    pLabelStatusWorklist->setText(QStringLiteral("Status do Servidor:"));
}

void TpFrmExamesWorklist::MostraFiltros()
{
    // A copy, because each control set below fires its binding and writes into m_modelo->Filtros
    // while the rest is still being read.
    const TFiltrosWorklist f = m_modelo->Filtros;
    pEditSearchName->setText(f.nome);
    pEditSearchRegClinico->setText(f.prontuario);
    pEditSearchStudyInstanceUID->setText(f.studyInstanceUID);
    pEditSearchAccessionNumber->setText(f.accessionNumber);
    pCheckSearchStartDate->setChecked(f.dataSelecionada);
    pEditSearchStartDate->setDate(f.data);
    // The list goes in before the text, since refilling it puts back whatever the combo showed
    // until now, not f.modality.
    MostraModalidades();
    pComboSearchModality->setEditText(f.modality);
}

void TpFrmExamesWorklist::MostraModalidades()
{
    const QString texto = pComboSearchModality->currentText();
    // Refilling changes the text on the way: with "CT" typed and a list of "MR" and "CT", clear()
    // leaves it empty, addItems() selects "MR" and setEditText() restores "CT". Unblocked, those
    // steps would overwrite the modality filter.
    const QSignalBlocker bloqueio(pComboSearchModality);
    pComboSearchModality->clear();
    pComboSearchModality->addItems(m_modelo->ListaModalidades());
    pComboSearchModality->setEditText(texto);
}

void TpFrmExamesWorklist::MostraStatus()
{
    pImgStatusWorklistOn->setVisible(m_modelo->WorklistAcessivel);
    pImgStatusWorklistOff->setVisible(!m_modelo->WorklistAcessivel);
    pImgStatusEnvioOn->setVisible(m_modelo->EnvioAcessivel);
    pImgStatusEnvioOff->setVisible(!m_modelo->EnvioAcessivel);
}

void TpFrmExamesWorklist::AposConsulta()
{
    pStringGridWorklist->setEnabled(m_modelo->GradeHabilitada());
    pStringGridWorklist->setCurrentIndex(m_modelo->index(0, 0));
}

// Runs on every reset, update or move of the in-progress list, so it must give the same result
// when repeated. Columns are worked out again each time because the list's fields may differ from
// the last call.
void TpFrmExamesWorklist::AtualizaBotoesAndamento()
{
    QHeaderView* cab = pDBGridAndamento->horizontalHeader();
    const QStringList campos = m_andamento.Campos();
    for (int c = 0; c < campos.size(); ++c)
        pDBGridAndamento->setColumnHidden(c, true);
    // Advances only for fields that were found, so a missing one leaves no gap. With fields ID,
    // DATAEXAME, NOME, first NOME moves to position 0, then DATAEXAME to 1, and ID ends hidden at
    // 2. moveSection counts on-screen positions, hence visualIndex.
    int posicao = 0;
    for (const TColunaAndamento& coluna : kColunasAndamento) {
        const int logica = int(campos.indexOf(QString::fromLatin1(coluna.campo), 0));
        // The name is tried as the table spells it, then in lower case; a field found neither way
        // is skipped.
        const int i = logica >= 0 ? logica : int(campos.indexOf(QString::fromLatin1(coluna.campo).toLower()));
        if (i < 0)
            continue;
        pDBGridAndamento->setColumnHidden(i, false);
        cab->moveSection(cab->visualIndex(i), posicao++);
        pDBGridAndamento->setColumnWidth(i, coluna.largura);
    }
    const int atual = m_andamento.PegaLinhaAtual();
    // Skipped when the row is already right, which keeps the user's current column. Otherwise the
    // cell chosen is in the leftmost column on screen, whose logical number can be any after the
    // moves above.
    if (atual >= 0 && pDBGridAndamento->currentIndex().row() != atual)
        pDBGridAndamento->setCurrentIndex(pDBGridAndamento->model()->index(atual, cab->logicalIndex(0)));
    const bool ha = m_andamento.Ativo() && !m_andamento.Vazio();
    pDBGridAndamento->setEnabled(ha);
    pButtonRetirarExameDaListaEmAndamento->setEnabled(ha);
    pButtonAssociarWorklist->setEnabled(ha);
    pButtonEnviarTodos->setEnabled(ha);
}

void TpFrmExamesWorklist::Encerra(int resultado)
{
    // Permanece keeps the window open; any other value becomes the dialog's result for whoever ran
    // it.
    if (resultado != TExamesWorklist::Permanece)
        done(resultado);
}

void TpFrmExamesWorklist::pButtonWorklistAtualizarClick() { m_modelo->Pesquisa(); }

void TpFrmExamesWorklist::pStringGridWorklistDblClick()
{
    // With no current cell the row is -1, and it is passed on like that: the check is left to the
    // model.
    Encerra(m_modelo->IniciaExameDoItem(pStringGridWorklist->currentIndex().row()));
}

// No row is passed, unlike in the worklist grid: the selection handler in MontaTela already keeps
// m_andamento on the grid's row.
void TpFrmExamesWorklist::pDBGridAndamentoDblClick() { Encerra(m_modelo->AbreExameEmAndamento()); }

void TpFrmExamesWorklist::pButtonAssociarWorklistClick()
{
    m_modelo->AssociaExame(pStringGridWorklist->currentIndex().row());
}

void TpFrmExamesWorklist::pButtonEnviarTodosClick() { m_modelo->EnviaTodos(); }

void TpFrmExamesWorklist::pButtonRetirarExameDaListaEmAndamentoClick() { m_modelo->RetiraExame(); }
