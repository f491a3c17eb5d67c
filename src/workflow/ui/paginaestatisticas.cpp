/*
 * Builds the exam statistics page and fills it with texts prepared elsewhere. While the widgets
 * are built, each one that shows a value is registered under a name in m_controles, and that name
 * later serves as the key to its text, so names here and in the content must match exactly.
 * Choosing a period calls the exam controller, which is handed the index of the chosen entry.
 * Values of the chosen period arrive through MostraEstatisticas, while the period list, the
 * per-period grids and the total means arrive through MostraGradesPeriodos. Some labels live in
 * groups owned by the main window, yet they are filled through the same map.
 */
#include "workflow/ui/paginaestatisticas.h"

#include "platform/guarda.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/gradetexto.h"
#include "workflow/ui/moldurafluxo.h"

#include <QComboBox>
#include <QPainter>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <utility>
#include <vector>

namespace {
// One row of a value table: the caption, the registered name of the value and, for extremes, the
// registered name of its time. A null 'hora' gives a row without a third cell.
struct TLinha {
    const char* legenda;
    const char* campo;
    const char* hora = nullptr;
};

// Caption, edit and (optionally) the time label of each line, in a grid.
void Linhas(QGridLayout* l, QWidget* pai, const std::vector<TLinha>& linhas,
            const std::function<QWidget*(QWidget*, const char*, bool)>& campo, int coluna = 0)
{
    // An empty grid layout still answers one row.
    int r = l->count() == 0 ? 0 : l->rowCount();
    // The flag handed to 'campo' asks for an edit (false) or a plain label (true). "Maior PAS"
    // thus gets its caption in column 0, the edit pEditMaiorPASExame in column 1 and the label
    // pEditHoraMaiorPASExame in column 2. Rows go below whatever the grid already holds, so a
    // layout that is in use can be extended.
    for (const TLinha& x : linhas) {
        l->addWidget(new QLabel(QString::fromUtf8(x.legenda), pai), r, coluna);
        l->addWidget(campo(pai, x.campo, false), r, coluna + 1);
        if (x.hora)
            l->addWidget(campo(pai, x.hora, true), r, coluna + 2);
        ++r;
    }
}
// The hourly-means grid: below its title row the class columns (3, PAS
// and 5, PAD) are solid blocks of their class colour; the class text is
// covered, as is the " ----- " of an hour without readings (white).
class TDelegadoMediaHoraria : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Row 0 holds the titles and is drawn as ordinary text, even in columns 3 and 5.
    static bool Bloco(const QModelIndex& i) { return i.row() > 0 && (i.column() == 3 || i.column() == 5); }
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        if (!Bloco(indice)) {
            QStyledItemDelegate::paint(pintor, opcao, indice);
            return;
        }
        // The colour is derived from the cell's own text, so the class text must stay in the grid
        // although it is not seen. The base paint is not called for these cells, so no selection
        // or focus mark appears on them either.
        pintor->fillRect(opcao.rect, CorClasseMediaHoraria(indice.data().toString()));
    }
};
} // namespace

// Order matters in here: the tab widgets must exist before the Constroi methods fill them, and
// ConstroiGruposLaterais comes last because its fallback adds to the layout that ConstroiResumo
// creates on the first tab.
TPaginaEstatisticas::TPaginaEstatisticas(TMolduraFluxo& moldura, QWidget* pai) : QWidget(pai), m_moldura(moldura)
{
    setObjectName(QStringLiteral("TPaginaEstatisticas"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 0);
    // The cast holds because Campo creates a QLabel when its last argument is true. Being
    // registered, the label gets its text in MostraEstatisticas like the value fields.
    pLabelMostraPeriodoEstatistica = static_cast<QLabel*>(Campo(this, "pLabelMostraPeriodoEstatistica", true));
    QFont f = pLabelMostraPeriodoEstatistica->font();
    f.setBold(true);
    pLabelMostraPeriodoEstatistica->setFont(f);
    l->addWidget(pLabelMostraPeriodoEstatistica, 1);
    l->addWidget(new QLabel(QStringLiteral("Período:"), this));
    pComboBoxPeriodoEstatistica = new QComboBox(this);
    pComboBoxPeriodoEstatistica->setMinimumWidth(200);
    Registra("pComboBoxPeriodoEstatistica", pComboBoxPeriodoEstatistica);
    l->addWidget(pComboBoxPeriodoEstatistica);
    // 'activated' is emitted when the user picks an entry, also when it is the current one again,
    // but not when code sets the index. Refilling the list therefore does not run the command.
    connect(pComboBoxPeriodoEstatistica, &QComboBox::activated, this,
            [this](int i) { ExecutaComando([this, i] { pComboBoxPeriodoEstatisticaChange(i); }); });

    // The tab contents are children of this page but are not in its layout. Left visible, they
    // would appear over the page's top left corner as soon as it is shown, hence the hide().
    for (size_t i = 0; i < kAbas.size(); ++i) {
        m_abas[i] = new QWidget(this);
        m_abas[i]->setObjectName(QLatin1String(kAbas[i]) + QStringLiteral("Conteudo"));
        m_abas[i]->hide();
    }
    ConstroiResumo(m_abas[0]);
    ConstroiExame(m_abas[1]);
    ConstroiPeriodo(m_abas[2]);
    auto* lt = new QVBoxLayout(m_abas[3]);
    pStringGridEstatisticaPrincipal = CriaGradeTexto(m_abas[3], "pStringGridEstatisticaPrincipal");
    Registra("pStringGridEstatisticaPrincipal", pStringGridEstatisticaPrincipal);
    lt->addWidget(pStringGridEstatisticaPrincipal);
    auto* lh = new QVBoxLayout(m_abas[4]);
    pStringGridMediaHoraria = CriaGradeTexto(m_abas[4], "pStringGridMediaHoraria");
    // A view does not take ownership of its delegate; the grid is passed as parent so that both
    // are destroyed together.
    pStringGridMediaHoraria->setItemDelegate(new TDelegadoMediaHoraria(pStringGridMediaHoraria));
    Registra("pStringGridMediaHoraria", pStringGridMediaHoraria);
    lh->addWidget(pStringGridMediaHoraria);
    ConstroiGruposLaterais();
}

// Gives the widget one name for both uses: the Qt object name and the key in m_controles. Names
// must be unique, since a second widget under the same name would replace the first in the map and
// the first would no longer be filled.
QWidget* TPaginaEstatisticas::Registra(const char* nome, QWidget* w)
{
    w->setObjectName(QLatin1String(nome));
    m_controles.insert(QLatin1String(nome), w);
    return w;
}

// Creates a registered value field, either a label or a read-only edit. ClickFocus keeps the edits
// out of the Tab order while their text can still be selected and copied with the mouse.
QWidget* TPaginaEstatisticas::Campo(QWidget* pai, const char* nome, bool rotulo)
{
    if (rotulo)
        return Registra(nome, new QLabel(pai));
    auto* e = new QLineEdit(pai);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setMaximumWidth(130);
    return Registra(nome, e);
}

// A registered group gets no text, but its name can be used in 'visiveis' to show or hide it with
// everything inside.
QGroupBox* TPaginaEstatisticas::Grupo(QWidget* pai, const char* nome, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, pai);
    Registra(nome, g);
    return g;
}

void TPaginaEstatisticas::ConstroiResumo(QWidget* aba)
{
    // Narrow margins: the fourteen columns of the period grid show whole
    // on a 1024-pixel screen.
    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(0, 0, 0, 0);
    auto campo = [this](QWidget* p, const char* n, bool r) { return Campo(p, n, r); };
    auto* dados = new QGroupBox(QStringLiteral("Dados da Gravação"), aba);
    auto* ld = new QGridLayout(dados);
    Linhas(ld, dados,
           {{"Total de Medidas", "pEditTotalMedidasResumo"},
            {"Percentual de Válidas", "pEditPercentualMedidasValidasResumo"},
            {"Tempo de Gravação", "pEditTempoGravacaoResumo"}},
           campo);
    // Linhas fills columns 0 and 1 only; the empty column 2 takes the spare width, so the edits
    // stay beside their captions.
    ld->setColumnStretch(2, 1);
    l->addWidget(dados);
    auto* estat = new QGroupBox(QStringLiteral("Máximos, médias e mínimos por período"), aba);
    auto* le = new QVBoxLayout(estat);
    le->setContentsMargins(4, 4, 4, 4);
    le->setSpacing(0);
    // Which triple is which value: one row of names over the grid's columns.
    pGridTituloEstatisticas = CriaGradeTexto(estat, "pGridTituloEstatisticas");
    Registra("pGridTituloEstatisticas", pGridTituloEstatisticas);
    m_moldura.RegistraControle("pGridTituloEstatisticas", pGridTituloEstatisticas);
    pGridTituloEstatisticas->setRowCount(1);
    pGridTituloEstatisticas->setColumnCount(6);
    pGridTituloEstatisticas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pGridTituloEstatisticas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pGridTituloEstatisticas->setFocusPolicy(Qt::NoFocus);
    pGridTituloEstatisticas->setSelectionMode(QAbstractItemView::NoSelection);
    // The height is taken from the grid's content, so it is fixed after the row and column counts
    // are set. With both scroll bars off, a row that did not fit could not be reached.
    pGridTituloEstatisticas->setFixedHeight(TamanhoConteudoGrade(pGridTituloEstatisticas).height());
    le->addWidget(pGridTituloEstatisticas);
    pGridEstatisticasResumo = CriaGradeTexto(estat, "pGridEstatisticasResumo");
    Registra("pGridEstatisticasResumo", pGridEstatisticasResumo);
    // Known to the main window, which paints its highlighted cells.
    m_moldura.RegistraControle("pGridEstatisticasResumo", pGridEstatisticasResumo);
    le->addWidget(pGridEstatisticasResumo);
    // Links the title row to the grid below it, so both grids must exist by now.
    AcompanhaTituloEstatisticas(pGridTituloEstatisticas, pGridEstatisticasResumo);
    // This group and the pressure loads below have stretch 1 each and share the spare height; the
    // recording data above keeps its natural height.
    l->addWidget(estat, 1);
    auto* cargas = new QGroupBox(QStringLiteral("Cargas Pressóricas"), aba);
    auto* lc = new QVBoxLayout(cargas);
    lc->setContentsMargins(4, 4, 4, 4);
    pGridCargaPressorica = CriaGradeTexto(cargas, "pGridCargaPressorica");
    Registra("pGridCargaPressorica", pGridCargaPressorica);
    lc->addWidget(pGridCargaPressorica);
    l->addWidget(cargas, 1);
}

void TPaginaEstatisticas::ConstroiExame(QWidget* aba)
{
    auto campo = [this](QWidget* p, const char* n, bool r) { return Campo(p, n, r); };
    auto* l = new QGridLayout(aba);
    auto* extremos = new QGroupBox(QStringLiteral("Extremos do Exame"), aba);
    auto* lx = new QGridLayout(extremos);
    Linhas(lx, extremos,
           {{"Maior PAS", "pEditMaiorPASExame", "pEditHoraMaiorPASExame"},
            {"Menor PAS", "pEditMenorPASExame", "pEditHoraMenorPASExame"},
            {"Maior PAD", "pEditMaiorPADExame", "pEditHoraMaiorPADExame"},
            {"Menor PAD", "pEditMenorPADExame", "pEditHoraMenorPADExame"},
            {"Maior FP", "pEditMaiorFCExame", "pEditHoraMaiorFCExame"},
            {"Menor FP", "pEditMenorFCExame", "pEditHoraMenorFCExame"},
            {"Maior PAM", "pEditMaiorPAMExame", "pEditHoraMaiorPAMExame"},
            {"Menor PAM", "pEditMenorPAMExame", "pEditHoraMenorPAMExame"}},
           campo);
    l->addWidget(extremos, 0, 0);
    auto* gravacao = new QGroupBox(QStringLiteral("Dados da Gravação"), aba);
    auto* lg = new QGridLayout(gravacao);
    Linhas(lg, gravacao,
           {{"Total de Medidas", "pEditTotalMedidas"},
            {"Medidas Válidas", "pEditTotalMedidasValidas"},
            {"Medidas Inválidas", "pEditTotalMedidasInvalidas"},
            {"Percentual de Válidas", "pEditPercentualMedidasValidas"},
            {"Tempo de Gravação", "pEditTempoGravacao"},
            {"Início da Gravação", "pEditInicioGravacao"},
            {"Final da Gravação", "pEditFinalGravacao"},
            {"Início da Vigília", "pEditInicioVigilia"},
            {"Final da Vigília", "pEditFinalVigilia"}},
           campo);
    l->addWidget(gravacao, 0, 1);
    QGroupBox* descenso = Grupo(aba, "pGroupBoxDescensoSono", QStringLiteral("Descenso de Sono"));
    auto* ld = new QGridLayout(descenso);
    Linhas(ld, descenso,
           {{"PAS", "pEditDescensoPAS"}, {"PAD", "pEditDescensoPAD"}, {"PAM", "pEditDescensoPAM"},
            {"FP", "pEditDescensoFC"}},
           campo);
    pGridDescensoAcenso = CriaGradeTexto(descenso, "pGridDescensoAcenso");
    Registra("pGridDescensoAcenso", pGridDescensoAcenso);
    // The four lines above occupy rows 0 to 3, so rowCount() answers 4 and the grid goes below
    // them, across the caption, value and spare columns.
    ld->addWidget(pGridDescensoAcenso, ld->rowCount(), 0, 1, 3);
    ld->setColumnStretch(2, 1);
    l->addWidget(descenso, 1, 0);
    QGroupBox* ascensao = Grupo(aba, "pGroupBoxAscesaoMatinal", QStringLiteral("Ascensão Matinal"));
    auto* la = new QGridLayout(ascensao);
    Linhas(la, ascensao, {{"PAS (mmHg)", "pEditAscensaoPAS"}}, campo);
    // The single line is in row 0, so the stretch goes to the empty row 1 and keeps the line at
    // the top of its group.
    la->setRowStretch(la->rowCount(), 1);
    l->addWidget(ascensao, 1, 1);
    l->setRowStretch(2, 1);
}

void TPaginaEstatisticas::ConstroiPeriodo(QWidget* aba)
{
    auto campo = [this](QWidget* p, const char* n, bool r) { return Campo(p, n, r); };
    auto* l = new QGridLayout(aba);
    auto* medias = new QGroupBox(QStringLiteral("Medidas e Médias"), aba);
    auto* lm = new QGridLayout(medias);
    Linhas(lm, medias,
           {{"Nro de Medidas", "pEditNroMedidas"},
            {"Nro de Arritmias", "pEditNroArritmias"},
            {"Média PAS", "pEditMediaPAS"},
            {"Média PAD", "pEditMediaPAD"},
            {"Média PAM", "pEditMediaPAM"},
            {"Média PP", "pEditMediaPP"},
            {"Média FP", "pEditMediaFC"}},
           campo);
    l->addWidget(medias, 0, 0);
    auto* cargas = new QGroupBox(QStringLiteral("Distribuição Percentual"), aba);
    auto* lc = new QGridLayout(cargas);
    const char* const colunas[] = {"Baixa", "Normal", "Alta"};
    // First index is the measure (the order of 'linhas'), second the band (the order of
    // 'colunas'). The three arrays must be kept in step, as captions and fields are matched by
    // position only.
    const char* const nomes[3][3] = {{"pEditCargaBaixaPAS", "pEditCargaNormalPAS", "pEditCargaAltaPAS"},
                                     {"pEditCargaBaixaPAD", "pEditCargaNormalPAD", "pEditCargaAltaPAD"},
                                     {"pEditCargaBaixaFC", "pEditCargaNormalFC", "pEditCargaAltaFC"}};
    const char* const linhas[] = {"PAS", "PAD", "FP"};
    for (int c = 0; c < 3; ++c)
        lc->addWidget(new QLabel(QLatin1String(colunas[c]), cargas), 0, c + 1);
    // Row 0 and column 0 hold the captions, so fields are shifted by one: nomes[1][2],
    // pEditCargaAltaPAD, lands in row 2, column 3, under "Alta" and beside "PAD".
    for (int r = 0; r < 3; ++r) {
        lc->addWidget(new QLabel(QLatin1String(linhas[r]), cargas), r + 1, 0);
        for (int c = 0; c < 3; ++c)
            lc->addWidget(Campo(cargas, nomes[r][c]), r + 1, c + 1);
    }
    lc->setRowStretch(4, 1);
    l->addWidget(cargas, 0, 1);
    auto* extremos = new QGroupBox(QStringLiteral("Extremos do Período"), aba);
    auto* lx = new QGridLayout(extremos);
    Linhas(lx, extremos,
           {{"Maior PAS", "pEditMaiorPASPeriodo", "pEditHoraMaiorPASPeriodo"},
            {"Menor PAS", "pEditMenorPASPeriodo", "pEditHoraMenorPASPeriodo"},
            {"Maior PAD", "pEditMaiorPADPeriodo", "pEditHoraMaiorPADPeriodo"},
            {"Menor PAD", "pEditMenorPADPeriodo", "pEditHoraMenorPADPeriodo"},
            {"Maior FP", "pEditMaiorFCPeriodo", "pEditHoraMaiorFCPeriodo"},
            {"Menor FP", "pEditMenorFCPeriodo", "pEditHoraMenorFCPeriodo"},
            {"Maior PAM", "pEditMaiorPAMPeriodo", "pEditHoraMaiorPAMPeriodo"},
            {"Menor PAM", "pEditMenorPAMPeriodo", "pEditHoraMenorPAMPeriodo"}},
           campo);
    l->addWidget(extremos, 1, 0, 1, 2);
    l->setRowStretch(2, 1);
}

// Adds the value labels to four groups, taking each group from the main window when it has one by
// that name. The labels enter m_controles in both cases, so filling them does not depend on where
// the group sits.
void TPaginaEstatisticas::ConstroiGruposLaterais()
{
    // The main window's side-channel groups take the summary values; a
    // frame without them (tests) gets them on the summary tab.
    const struct {
        const char* grupo;
        const char* titulo;
        std::vector<TLinha> linhas;
    } grupos[] = {
        {"pGroupMediaTotal",
         "Médias do Período Total",
         {{"PAS", "PASMediaPeriodoTotal"}, {"PAD", "PADMediaPeriodoTotal"}, {"PP", "PPMediaPeriodoTotal"}}},
        {"pGroupDescenso",
         "Descenso de Sono",
         {{"PAS", "MostraPASDescenso"}, {"PAD", "MostraPADDescenso"}, {"PAM", "MostraPAMDescenso"},
          {"FP", "MostraFCDescenso"}}},
        {"pGroupAscensao", "Ascensão Matinal", {{"PAS", "MostraPASAscensao"}}},
        {"pGroupQualidade",
         "Dados do Exame",
         {{"Total de Medidas", "LabelTotalDeMedidas"},
          {"Válidas", "LabelMedidasValidas"},
          {"Inválidas", "LabelMedidasInvalidas"},
          {"Percentual", "LabelPercentualDeValidas"}}},
    };
    // Ignores the flag from Linhas: values in these groups are labels, not edits.
    auto rotulo = [this](QWidget* p, const char* n, bool) { return Campo(p, n, true); };
    for (const auto& g : grupos) {
        QWidget* caixa = m_moldura.Widget(QLatin1String(g.grupo));
        // A group created here goes through Grupo and so is in m_controles as well as in
        // m_gruposLaterais. One found in the main window is only in the latter, and
        // MostraEstatisticas treats the two differently.
        if (!caixa) {
            caixa = Grupo(m_abas[0], g.grupo, QString::fromUtf8(g.titulo));
            m_abas[0]->layout()->addWidget(caixa);
        }
        m_gruposLaterais.insert(QLatin1String(g.grupo), caixa);
        auto* l = qobject_cast<QGridLayout*>(caixa->layout());
        if (!l) {
            // A widget holds one layout at a time, so one of another kind has to go before the
            // grid can be installed. Deleting a layout leaves the widgets it arranged alive, and
            // deleting null does nothing. An existing grid layout is kept, and the new lines go
            // below its rows.
            delete caixa->layout();
            l = new QGridLayout(caixa);
            l->setContentsMargins(8, 4, 8, 4);
            l->setVerticalSpacing(0);
        }
        Linhas(l, caixa, g.linhas, rotulo);
    }
}

// Reads back what a field shows at the moment. An unknown name, or a registered widget that is
// neither edit nor label (a grid, a group, the combo box), gives an empty string.
QString TPaginaEstatisticas::Texto(const QString& nome) const
{
    const QWidget* w = m_controles.value(nome);
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* r = qobject_cast<const QLabel*>(w))
        return r->text();
    return QString();
}

// Goes through the registered widgets rather than the content, so each edit is rewritten on every
// call and no value of the previous period stays behind.
void TPaginaEstatisticas::MostraEstatisticas(const TConteudoEstatisticas& c)
{
    for (auto it = m_controles.cbegin(); it != m_controles.cend(); ++it) {
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            e->setText(c.Texto(it.key()));
            // setText leaves the cursor at the end; moving it back shows the start of a text wider
            // than the edit.
            e->setCursorPosition(0);
        } else if (auto* r = qobject_cast<QLabel*>(it.value())) {
            // The three total-period means do not belong to the chosen period.
            // MostraGradesPeriodos writes them, and overwriting them here would lose them at the
            // next change of period.
            if (!it.key().endsWith(QLatin1String("MediaPeriodoTotal")))
                r->setText(c.Texto(it.key()));
        }
    }
    // A registered widget follows the flag both ways. For a group owned by the main window, false
    // hides it and true changes nothing.
    for (auto it = c.visiveis.cbegin(); it != c.visiveis.cend(); ++it) {
        if (QWidget* w = m_controles.value(it.key()))
            w->setVisible(it.value());
        // The side channel's groups are shown by the screen states.
        else if (QWidget* lateral = m_gruposLaterais.value(it.key()); lateral && !it.value())
            lateral->hide();
    }
    PreencheGradeTexto(pStringGridEstatisticaPrincipal, c.principal);
    PreencheGradeTexto(pStringGridMediaHoraria, c.mediaHoraria);
    PreencheGradeTexto(pGridDescensoAcenso, c.descenso);
    // Its three rows and five columns in sight, whatever the values.
    AjustaGradeAoConteudo(pGridDescensoAcenso);
}

void TPaginaEstatisticas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Not when the window itself comes back (restored from the task bar).
    if (e->spontaneous())
        return;
    // Each time the program shows the page, the summary tabs go back to the first one. The control
    // is looked up by object name in the whole window, and nothing happens when there is none.
    if (auto* abas = window()->findChild<QTabWidget*>(QStringLiteral("suiPageControlResumo")))
        abas->setCurrentIndex(0);
}

void TPaginaEstatisticas::MostraGradesPeriodos(const TGradesPeriodos& g)
{
    // Clearing, adding and selecting would emit currentIndexChanged in half-filled states. Signals
    // blocked here are dropped, not delivered later.
    const QSignalBlocker bloqueio(pComboBoxPeriodoEstatistica);
    // The controller shows the total period after every refill.
    pComboBoxPeriodoEstatistica->clear();
    pComboBoxPeriodoEstatistica->addItems(g.nomes);
    // Position in the list is the period's index for the controller, so 'nomes' must be in the
    // controller's order. An empty list leaves no selection (-1), which
    // pComboBoxPeriodoEstatisticaChange ignores.
    pComboBoxPeriodoEstatistica->setCurrentIndex(g.nomes.isEmpty() ? -1 : 0);
    PreencheGradeTexto(pGridEstatisticasResumo, g.resumo);
    PreencheGradeTexto(pGridCargaPressorica, g.cargas);
    // The unit is added here: "128" is shown as "128 mmHg", while an empty value clears the label
    // instead of leaving a lone unit.
    for (auto [nome, valor] : {std::pair{"PASMediaPeriodoTotal", g.pasMediaTotal},
                               std::pair{"PADMediaPeriodoTotal", g.padMediaTotal},
                               std::pair{"PPMediaPeriodoTotal", g.ppMediaTotal}})
        if (auto* r = qobject_cast<QLabel*>(m_controles.value(QLatin1String(nome))))
            r->setText(valor.isEmpty() ? QString() : valor + QStringLiteral(" mmHg"));
}

void TPaginaEstatisticas::AjustaLeiauteTela(const TLeiauteTela& leiaute)
{
    // Exams without periods leave the row as it is (their page is hidden).
    if (leiaute.titulosEstatisticas.isEmpty())
        return;
    PreencheGradeTexto(pGridTituloEstatisticas, {leiaute.titulosEstatisticas, {}, {}});
    // Runs after the titles are in place, and again at each call, because new titles were just
    // written over the period grid's columns.
    AlinhaTituloEstatisticas(pGridTituloEstatisticas, pGridEstatisticasResumo);
}

void TPaginaEstatisticas::pComboBoxPeriodoEstatisticaChange(int indice)
{
    // No entry chosen: the page stays as it is.
    if (indice < 0 || !pControladorExame)
        return;
    // Only the first call receives the period's index; MostraGraficos takes none.
    pControladorExame->MostraEstatisticas(indice);
    pControladorExame->MostraGraficos();
}
