/*
 * Builds three pages: the systolic pressures, the two ankle-brachial indices with the choice of a
 * side, and the renal function data with its results. The pages calculate nothing. Leaving a field
 * or choosing an option runs a shared command, and the Pega and Mostra methods carry the contents
 * between the widgets and plain structures. The commands start from user events (loss of focus, a
 * click, an activated item) that setting a value from code does not cause, so showing results does
 * not start another command. The pressure and renal pages each hold a busy flag that keeps a
 * handler from starting inside itself.
 */
#include "workflow/ui/paginasitbafr.h"

#include "platform/guarda.h"
#include "workflow/comandosprincipal.h"
#include "workflow/ui/moldurafluxo.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// An edit that takes only what 'padrao' allows (typed or pasted).
QLineEdit* Campo(TMolduraFluxo& moldura, QWidget* pai, const char* nome, const QString& padrao, int limite)
{
    auto* e = new QLineEdit(pai);
    moldura.RegistraControle(nome, e);
    // The pattern must fit the whole text, and its star lets a field be emptied. The validator
    // acts on the user's input only: setText, as the Mostra methods use it, puts in text that the
    // pattern would refuse.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), e));
    // A limit of 0 leaves the edit's default maximum length.
    if (limite > 0)
        e->setMaxLength(limite);
    return e;
}

// A field handler run once at a time; errors shown.
void Trata(bool& ocupada, const std::function<void()>& acao)
{
    // A command that opens a message box takes the focus from the field, and that sends another
    // FocusOut while the first is still being handled. The flag belongs to the page and is passed
    // by reference, so this second call ends here instead of running the command again.
    if (ocupada)
        return;
    ocupada = true;
    ExecutaComando(acao);
    // Reached only when ExecutaComando returns normally. Until then the page's handlers stay off.
    ocupada = false;
}
} // namespace

// ------------------------------------------------------------------ ITB pressures

TPaginaMedidasITB::TPaginaMedidasITB(TMolduraFluxo& moldura, QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("TPaginaMedidasITB"));
    auto* l = new QVBoxLayout(this);
    pLabelMetodo = new QLabel(this);
    moldura.RegistraControle("pLabelMetodo", pLabelMetodo);
    l->addWidget(pLabelMetodo);
    auto* g = new QGroupBox(QStringLiteral("Pressões sistólicas (mmHg)"), this);
    auto* lg = new QGridLayout(g);
    lg->addWidget(new QLabel(QStringLiteral("Direito"), g), 0, 1);
    lg->addWidget(new QLabel(QStringLiteral("Esquerdo"), g), 0, 2);
    const QString digitos = QStringLiteral("[0-9]*");
    // Indexed by the grid row: 0 is the heading and 1 the brachial row, whose label needs no
    // member because it is never hidden. Rows 2 to 4 keep theirs for AjustaLeiauteTela.
    QLabel** rotulos[] = {nullptr, nullptr, &pLabelTibial, &pLabelPediosa, &pLabelTornozelo};
    auto linha = [&](int n, const QString& rotulo, const char* nomeDir, const char* nomeEsq) {
        auto* r = new QLabel(rotulo, g);
        if (rotulos[n])
            *rotulos[n] = r;
        lg->addWidget(r, n, 0);
        // Three digits at most, so a pressure goes up to 999.
        QLineEdit* d = Campo(moldura, g, nomeDir, digitos, 3);
        QLineEdit* e = Campo(moldura, g, nomeEsq, digitos, 3);
        lg->addWidget(d, n, 1);
        lg->addWidget(e, n, 2);
        // The page itself is the filter, so the eventFilter below sees each of the eight fields
        // lose the focus.
        for (QLineEdit* c : {d, e})
            c->installEventFilter(this);
        return std::make_pair(d, e);
    };
    std::tie(pEditPASBraDir, pEditPASBraEsq) = linha(1, QStringLiteral("Braquial"), "pEditPASBraDir", "pEditPASBraEsq");
    std::tie(pEditPASTibDir, pEditPASTibEsq) =
        linha(2, QStringLiteral("Tibial posterior"), "pEditPASTibDir", "pEditPASTibEsq");
    std::tie(pEditPASPedDir, pEditPASPedEsq) = linha(3, QStringLiteral("Pediosa"), "pEditPASPedDir", "pEditPASPedEsq");
    std::tie(pEditPASTorDir, pEditPASTorEsq) = linha(4, QStringLiteral("Tornozelo"), "pEditPASTorDir", "pEditPASTorEsq");
    l->addWidget(g);
    l->addStretch();
}

bool TPaginaMedidasITB::eventFilter(QObject* objeto, QEvent* evento)
{
    // Leaving a field counts as the end of its entry, whether or not the text changed. A loss of
    // focus while the page is not visible is left out. The event then goes on to the base class,
    // so the edit still handles it.
    if (evento->type() == QEvent::FocusOut && isVisible())
        Trata(m_ocupada, comandos::SaidaPressaoITB);
    return QWidget::eventFilter(objeto, evento);
}

TCamposITB TPaginaMedidasITB::PegaCamposITB() const
{
    // The values are matched to TCamposITB by position: brachial, tibial, pedal, ankle, each right
    // before left. They are all texts, so two in the wrong order would still compile.
    return {pEditPASBraDir->text(), pEditPASBraEsq->text(), pEditPASTibDir->text(), pEditPASTibEsq->text(),
            pEditPASPedDir->text(), pEditPASPedEsq->text(), pEditPASTorDir->text(), pEditPASTorEsq->text()};
}

void TPaginaMedidasITB::MostraCamposITB(const TCamposITB& c)
{
    pEditPASBraDir->setText(c.pasBraDir);
    pEditPASBraEsq->setText(c.pasBraEsq);
    pEditPASTibDir->setText(c.pasTibDir);
    pEditPASTibEsq->setText(c.pasTibEsq);
    pEditPASPedDir->setText(c.pasPedDir);
    pEditPASPedEsq->setText(c.pasPedEsq);
    pEditPASTorDir->setText(c.pasTorDir);
    pEditPASTorEsq->setText(c.pasTorEsq);
}

void TPaginaMedidasITB::AjustaLeiauteTela(const TLeiauteTela& leiaute)
{
    pLabelMetodo->setText(leiaute.legendaMetodo);
    // The ankle method shows row 4 alone, the other one shows rows 2 and 3; the brachial row stays
    // in both. Hidden fields keep their text, and PegaCamposITB still returns it.
    const bool t = leiaute.metodoTornozelo;
    for (QWidget* w : std::initializer_list<QWidget*>{pLabelTornozelo, pEditPASTorDir, pEditPASTorEsq})
        w->setVisible(t);
    for (QWidget* w : std::initializer_list<QWidget*>{pLabelTibial, pEditPASTibDir, pEditPASTibEsq, pLabelPediosa,
                                                      pEditPASPedDir, pEditPASPedEsq})
        w->setVisible(!t);
}

// ------------------------------------------------------------------ ITB results

TPaginaResultadosITB::TPaginaResultadosITB(TMolduraFluxo& moldura, QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("TPaginaResultadosITB"));
    auto* l = new QGridLayout(this);
    // The two indices are read-only: they are filled by MostraResultadoITB and cannot be typed.
    auto indice = [&](const char* nome) {
        auto* e = new QLineEdit(this);
        moldura.RegistraControle(nome, e);
        e->setReadOnly(true);
        return e;
    };
    pRadioButtonITBDireito = new QRadioButton(QStringLiteral("Índice Tornozelo-Braquial Direito"), this);
    moldura.RegistraControle("pRadioButtonITBDireito", pRadioButtonITBDireito);
    pRadioButtonITBEsquerdo = new QRadioButton(QStringLiteral("Índice Tornozelo-Braquial Esquerdo"), this);
    moldura.RegistraControle("pRadioButtonITBEsquerdo", pRadioButtonITBEsquerdo);
    pEditITBDireito = indice("pEditITBDireito");
    pEditITBEsquerdo = indice("pEditITBEsquerdo");
    l->addWidget(pRadioButtonITBDireito, 0, 0);
    l->addWidget(pEditITBDireito, 0, 1);
    l->addWidget(pRadioButtonITBEsquerdo, 1, 0);
    l->addWidget(pEditITBEsquerdo, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Selecione o ITB que desejar entre o Esquerdo ou o Direito."), this), 2, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Normalmente se seleciona o menor dos dois."), this), 3, 0, 1, 2);
    l->setRowStretch(4, 1);
    // clicked comes from the user's click and not from setChecked, so MostraResultadoITB can set
    // the sides without running the command.
    for (QRadioButton* r : {pRadioButtonITBDireito, pRadioButtonITBEsquerdo})
        connect(r, &QRadioButton::clicked, this, [] { ExecutaComando(comandos::LadoITB); });
}

TResultadoITB TPaginaResultadosITB::PegaResultadoITB() const
{
    TResultadoITB r;
    r.itbDireito = pEditITBDireito->text();
    r.itbEsquerdo = pEditITBEsquerdo->text();
    // Both sides are false when none has been chosen.
    r.direito = pRadioButtonITBDireito->isChecked();
    r.esquerdo = pRadioButtonITBEsquerdo->isChecked();
    return r;
}

void TPaginaResultadosITB::MostraResultadoITB(const TResultadoITB& r)
{
    pEditITBDireito->setText(r.itbDireito);
    pEditITBEsquerdo->setText(r.itbEsquerdo);
    // Both may be unchecked.
    pRadioButtonITBDireito->setAutoExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is off on
    // both buttons while they are set. Otherwise a side chosen earlier would stay marked when the
    // new result has none.
    pRadioButtonITBEsquerdo->setAutoExclusive(false);
    pRadioButtonITBDireito->setChecked(r.direito);
    // With exclusivity off, nothing else prevents two marks. If both flags come in true, the right
    // side is marked and the left is not.
    pRadioButtonITBEsquerdo->setChecked(r.esquerdo && !r.direito);
    // Turned on again so that a click on one side clears the other.
    pRadioButtonITBDireito->setAutoExclusive(true);
    pRadioButtonITBEsquerdo->setAutoExclusive(true);
}

// ------------------------------------------------------------------ renal function

TPaginaAFR::TPaginaAFR(TMolduraFluxo& moldura, QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("TPaginaAFR"));
    auto* l = new QGridLayout(this);
    pComboBoxRaca = new QComboBox(this);
    moldura.RegistraControle("pComboBoxRaca", pComboBoxRaca);
    pComboBoxRaca->addItems({QStringLiteral("Caucasiano"), QStringLiteral("Afrodescendente")});
    // No race is selected at first, and PegaCamposAFR then gives -1.
    pComboBoxRaca->setCurrentIndex(-1);
    // The comma is the only separator accepted: "1,2" can be typed, "1.2" cannot.
    const QString numero = QStringLiteral("[0-9,]*");
    pEditCreatinina = Campo(moldura, this, "pEditCreatinina", numero, 0);
    pEditCreatinina->setToolTip(QStringLiteral("Creatinina"));
    pEditAlbumina = Campo(moldura, this, "pEditAlbumina", numero, 0);
    pEditAlbumina->setToolTip(QStringLiteral("Albumina"));
    l->addWidget(new QLabel(QStringLiteral("Raça :"), this), 0, 0);
    l->addWidget(pComboBoxRaca, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Creatinina (mg/dL) :"), this), 1, 0);
    l->addWidget(pEditCreatinina, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Albumina (g/dL) :"), this), 2, 0);
    l->addWidget(pEditAlbumina, 2, 1);

    // Makes a result's caption and value in columns 2 and 3, beside the input fields of the same
    // rows. The dashes stand until MostraResultadoAFR writes a text.
    auto resultado = [&](const char* nome, const QString& rotulo, int linha) {
        auto* r = new QLabel(QStringLiteral(" ------ "), this);
        moldura.RegistraControle(nome, r);
        l->addWidget(new QLabel(rotulo, this), linha, 2);
        l->addWidget(r, linha, 3);
        return r;
    };
    pLabelResultadoCockroft = resultado("pLabelResultadoCockroft", QStringLiteral("Cockcroft ml/min"), 0);
    pLabelResultadoMDRD = resultado("pLabelResultadoMDRD", QStringLiteral("MDRD ml/min/1.73 m²"), 1);
    pLabelResultadoSanaka = resultado("pLabelResultadoSanaka", QStringLiteral("Sanaka ml/min"), 2);

    auto* tabela = new QGroupBox(QStringLiteral("Estágios da doença renal crônica (MDRD)"), this);
    auto* lt = new QGridLayout(tabela);
    // The ranges are captions only; which stage applies comes from TResultadoAFR. Entry 0 is stage
    // 1, and the object names count from 1 as well. The loops here and in MostraResultadoAFR both
    // run over these five.
    const char* const faixas[] = {">= 90", "60 - 89", "30 - 59", "15 - 29", "< 15 ou diálise"};
    for (int i = 0; i < 5; ++i) {
        auto* marca = new QLabel(QStringLiteral("Estágio %1").arg(i + 1), tabela);
        marca->setObjectName(QStringLiteral("pLabelMarcaClassificacao%1").arg(i + 1));
        // The stage's row is marked by a filled background.
        marca->setStyleSheet(QStringLiteral("background: transparent;"));
        pLabelMarcaClassificacao[size_t(i)] = marca;
        lt->addWidget(marca, i, 0);
        lt->addWidget(new QLabel(QString::fromUtf8(faixas[i]), tabela), i, 1);
    }
    l->addWidget(tabela, 3, 0, 1, 4);
    l->setRowStretch(4, 1);

    // activated comes only when the user picks an item, even the one already selected, so
    // MostraCamposAFR can set the index without starting the command.
    connect(pComboBoxRaca, &QComboBox::activated, this, [this] { Trata(m_ocupada, comandos::AtualizaExame); });
    for (QWidget* w : std::initializer_list<QWidget*>{pComboBoxRaca, pEditCreatinina, pEditAlbumina})
        w->installEventFilter(this);
}

bool TPaginaAFR::eventFilter(QObject* objeto, QEvent* evento)
{
    // Shares m_ocupada with the race list's handler above, so a loss of focus during that command
    // does not start it a second time.
    if (evento->type() == QEvent::FocusOut && isVisible())
        Trata(m_ocupada, comandos::AtualizaExame);
    return QWidget::eventFilter(objeto, evento);
}

TCamposAFR TPaginaAFR::PegaCamposAFR() const
{
    // By position, as TCamposAFR declares them. The race is the item's index: 0 for "Caucasiano",
    // 1 for "Afrodescendente", -1 for none.
    return {pComboBoxRaca->currentIndex(), pEditCreatinina->text(), pEditAlbumina->text()};
}

void TPaginaAFR::MostraCamposAFR(const TCamposAFR& c)
{
    pComboBoxRaca->setCurrentIndex(c.raca);
    pEditCreatinina->setText(c.creatinina);
    pEditAlbumina->setText(c.albumina);
}

void TPaginaAFR::MostraResultadoAFR(const TResultadoAFR& r)
{
    pLabelResultadoCockroft->setText(r.cockroft);
    pLabelResultadoMDRD->setText(r.mdrd);
    pLabelResultadoSanaka->setText(r.sanaka);
    // All five marks are rewritten each time, which clears the previous stage. Stage 3 fills the
    // label at index 2; a value outside 1 to 5 leaves every row unmarked.
    for (int i = 0; i < 5; ++i)
        pLabelMarcaClassificacao[size_t(i)]->setStyleSheet(
            r.estagio == i + 1 ? QStringLiteral("background: #FFFFE1;") : QStringLiteral("background: transparent;"));
}
