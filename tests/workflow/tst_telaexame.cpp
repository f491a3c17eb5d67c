// The exam screen on the embedded database: layouts by exam kind, the
// measurements and period grids as texts, the cell marks, pick lists, the
// protocol change, the measurement operations and row commands, the ITB
// and AFR results and the wave-form menu.
#include "ambientefluxo.h"
#include "exameamostra.h"

#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "store/medida.h"
#include "store/perfil.h"
#include "store/protocolo.h"
#include "store/usuario.h"
#include "workflow/formulariomedida.h"
#include "workflow/grademedidas.h"
#include "workflow/ui/frmmedida.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Stands in for the measurements screen. What the controller pushes is kept in public fields for
// the tests to read, while selecao and obs run the other way: a test sets them before giving a
// command, and the controller fetches them through PegaSelecao and PegaObsMedida. TJanelaTela
// hands this object out by page name, so no real widget is involved.
class TTelaMedidasFalsa : public TTelaMedidas {
public:
    TConteudoGrade grade;
    QString legenda;
    TBotoesMedidas botoes;
    // Rows count from 1, as in the grid under its heading row: {3, 5, 3} covers the third to the
    // fifth measurement, and the default selects the first one.
    TSelecaoGrade selecao{1, 1, 1};
    QString obs;
    QStringList notas;
    // Counts the refills, since an unchanged grid filled again could not be told from one left
    // alone by its content. menuOnda depends on it.
    int preenchimentos = 0;
    void MostraGradeMedidas(const TConteudoGrade& g, const TLeiauteGradeMedidas&) override
    {
        grade = g;
        ++preenchimentos;
    }
    void MostraLegendaTipoMedida(const QString& l) override { legenda = l; }
    void AjustaBotoesMedidas(const TBotoesMedidas& b) override { botoes = b; }
    TSelecaoGrade PegaSelecao() const override { return selecao; }
    QString PegaObsMedida() const override { return obs; }
    void AjustaListaObsMedida(const QStringList& n) override { notas = n; }
};

// Keeps the phrase lists by group number; a later push for the same group replaces the earlier
// one.
class TTelaDadosFrases : public TTelaDadosExameFalsa {
public:
    QHash<int, QStringList> frases;
    void AjustaListaFrases(int grupo, const QStringList& titulos) override { frases[grupo] = titulos; }
};

// Takes both the ITB measurements interface and the layout interface in one object, so that
// resultadoITB can read the method caption the controller chose when it opened the exam.
class TTelaITBLeiaute : public TTelaMedidasITBFalsa, public TTelaLeiaute {
public:
    TLeiauteTela leiaute;
    void AjustaLeiauteTela(const TLeiauteTela& l) override { leiaute = l; }
};

class TJanelaTela : public TJanelaFluxoFalsa {
public:
    TTelaMedidasFalsa medidas;
    TTelaDadosFrases dadosFrases;
    TTelaITBLeiaute itb;
    // Answers the three pages these tests look into with the recording screens above and leaves
    // other names to the base window.
    TTelaFluxo* Tela(const QString& nome) const override
    {
        // The interface is const but returns a screen the controller writes to. The cast is well
        // defined because init creates the window as a non-const object.
        auto* self = const_cast<TJanelaTela*>(this);
        if (nome == QLatin1String(paginas::Medidas))
            return &self->medidas;
        if (nome == QLatin1String(paginas::DadosExame))
            return &self->dadosFrases;
        if (nome == QLatin1String(paginas::MedidasITB))
            return &self->itb;
        return TJanelaFluxoFalsa::Tela(nome);
    }
};

using amostra::Em;

// Flattens the column headings into a list, so that one comparison checks their number, order and
// text.
QStringList Titulos(const TLeiauteGradeMedidas& g)
{
    QStringList r;
    for (const auto& c : g.colunas)
        r << c.titulo;
    return r;
}

// The widths in column order, kept apart from the titles so that a failure shows which of the two
// differs.
QList<int> Larguras(const TLeiauteGradeMedidas& g)
{
    QList<int> r;
    for (const auto& c : g.colunas)
        r << c.largura;
    return r;
}

// The scripted dialog: each show answers the next result, filling the
// fields with a valid reading first.
struct TDialogoRoteiro {
    // One result for each show, in order. Once the list runs out the answer is FormularioCancelar,
    // which ends a loop of "OK and another" even when the script is too short.
    QList<int> resultados;
    int exibicoes = 0;
    // Base time of the readings; show n is dated n minutes after it.
    TDateTime quando = 0;
    int operator()(TFormularioMedida& f)
    {
        ++exibicoes;
        const int r = resultados.value(exibicoes - 1, FormularioCancelar);
        // A cancelled show leaves the form as it was received.
        if (r != FormularioCancelar) {
            // TDateTime counts in days, so 1/1440 is one minute. With a base of 14:00 the first
            // three shows give 14:01, 14:02 and 14:03, distinct times that keep the new readings
            // apart.
            const TDateTime t = quando + exibicoes / 1440.0;
            f.data = datahora::FormataData(t);
            f.hora = datahora::FormataHora(t);
            f.pas = QStringLiteral("120");
            f.pad = QStringLiteral("80");
            f.fc = QStringLiteral("70");
            // Fills the derived fields as the dialog would: from 120 and 80 come PP 40 and PAM 93.
            f.CalculaDerivados();
        }
        return r;
    }
};

} // namespace

// Each test gets a fresh environment, fake window and exam from init. It then opens an exam
// through AbreExame or directly on the controller, issues commands through C(), and compares the
// controller's state with what reached the fake screens. Qt Test runs init and cleanup around each
// data row too, so nothing carries over from row to row.
class TstTelaExame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leiautePorTipo_data();
    void leiautePorTipo();
    void calculaIMC_data();
    void calculaIMC();
    void gradeMedidasPorTipo();
    void gradesPeriodos();
    void marcasDasCelulas();
    void corMediaHoraria();
    void popupResumoEntreTipos();
    void listasEProtocolo();
    void excluiErrosESelecionadas();
    void insereNotaSoNasValidas();
    void resultadoITB();
    void resultadoAFR_data();
    void resultadoAFR();
    void menuOnda_data();
    void menuOnda();
    void comandosDeLinha();
    void novaMedidaOkEOutra();
    void editaMedida();
    void formularioValida();
    void dialogoMedida();

private:
    TExameMRPA* AbreMAPA(int tipo = ExameMAPA);
    TExameMRPA* AbreExame(amostra::TExameAmostra a);
    // Goes through m_amb, so it may be used only between init and the reset of m_amb in cleanup.
    TControladorExame& C() { return m_amb->Exames(); }

    std::unique_ptr<TAmbienteFluxo> m_amb;
    std::unique_ptr<TJanelaTela> m_janela;
    // Keeps the exam alive while the controller works on it through a raw pointer.
    amostra::TExameAmostra m_exame;
    // Holds the ITB or AFR exam, which AbreExame does not handle; m_paciente holds the patient
    // that exam points to.
    std::unique_ptr<TExame> m_outro;
    std::unique_ptr<TPaciente> m_paciente;
};

// The global pJanelaFluxo is the link between the controller and the fake screens, so it has to be
// set before a test opens an exam.
void TstTelaExame::init()
{
    m_amb = std::make_unique<TAmbienteFluxo>();
    m_janela = std::make_unique<TJanelaTela>();
    pJanelaFluxo = m_janela.get();
}

// Clears the raw pointers first and destroys afterwards, so that the environment is taken down
// without reference to an exam about to go.
void TstTelaExame::cleanup()
{
    // Has to come before m_amb.reset(), as C() dereferences m_amb.
    C().Exame = nullptr;
    C().MedidaAtual = nullptr;
    // The lambda menuOnda installs here captures a local of that test by reference, so it must not
    // outlive the test.
    C().ExibeOnda = nullptr;
    if (pSolvira)
        pSolvira->AjustaExameAtual(nullptr);
    m_amb.reset();
    m_janela.reset();
    // The exams go after the environment, and m_paciente goes last because the exam in m_outro
    // points to it.
    m_exame = {};
    m_outro.reset();
    m_paciente.reset();
}

// Opens an exam already filled with periods and readings. The move into m_exame comes first, so
// that the raw pointer given to the controller and returned to the test has an owner beyond this
// call. A second call in the same test replaces the first exam.
TExameMRPA* TstTelaExame::AbreExame(amostra::TExameAmostra a)
{
    m_exame = std::move(a);
    m_exame->AjustaStatusExame(2);
    C().AbreExame(m_exame.exame.get());
    return m_exame.exame.get();
}

// Awake and sleep periods; readings at 10:00, 12:00, 23:30 and 02:00 (the
// last two in the sleep period across midnight), one not counted.
TExameMRPA* TstTelaExame::AbreMAPA(int tipo)
{
    // The exam runs from 10:00 on the 10th to 09:00 on the 11th, so the periods set next include
    // one whole night.
    auto a = amostra::Exame(tipo, Em(10, 10, 0), Em(11, 9, 0));
    amostra::PeriodosVigiliaSono(*a);
    // 135/85 sits exactly on the awake limits and the next reading, 136/86, one above them.
    // marcasDasCelulas depends on these values, and gradeMedidasPorTipo on the first reading and
    // on the order of the four.
    amostra::Leitura(*a, Em(10, 10, 0), 135, 85, 70, 1);
    amostra::Leitura(*a, Em(10, 12, 0), 136, 86, 71, 1);
    amostra::Leitura(*a, Em(10, 23, 30), 121, 71, 60, 1);
    // The final 0 leaves the reading out of the statistics; it stays in the exam and in the grid,
    // with Válida unticked.
    amostra::Leitura(*a, Em(11, 2, 0), 110, 60, 55, 0);
    return AbreExame(std::move(a));
}

// ------------------------------------------------------------------ layouts

void TstTelaExame::leiautePorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("tornozelo");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QList<int>>("larguras");
    QTest::addColumn<QString>("dataInicial");
    QTest::addColumn<bool>("protocolo");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("metodo");
    // The empty title at the end belongs to the marker column, which has width 0 and carries the
    // sleep or office mark of the row.
    const QStringList mapa{"Dia", "Hora", "PAS", "PAD", "PAM", "PP", "FP", "Válida", "Nota", ""};
    const QList<int> lMapa{-1, 38, 35, 35, 35, 35, 35, -1, 300, 0};
    const QString sono = QStringLiteral("Medida feita no período de SONO");
    // Kinds 0 and 21 share the whole grid and differ here in the protocol alone, which is locked
    // for 21.
    QTest::newRow("MAPA") << 0 << false << mapa << lMapa << "Data Inicial :" << true << sono << "";
    QTest::newRow("MAPA TC") << 21 << false << mapa << lMapa << "Data Inicial :" << false << sono << "";
    // Kind 20 drops the five value columns, which moves Válida from column 7 to column 2. The cell
    // marks and row commands have to follow that shift.
    QTest::newRow("MAPA TR") << 20 << false << QStringList{"Dia", "Hora", "Válida", "Nota", ""}
                             << QList<int>{-1, 38, -1, 300, 0} << "Data Inicial :" << true << sono << "";
    // The home exam puts MAM and Arritmia before Válida, moving it to column 9, and narrows Nota
    // from 300 to 290.
    QTest::newRow("MRPA") << 1 << false
                          << QStringList{"Dia", "Hora", "PAS", "PAD", "PAM", "PP", "FP", "MAM", "Arritmia", "Válida",
                                         "Nota", ""}
                          << QList<int>{-1, 38, 35, 35, 35, 35, 35, 35, 40, -1, 290, 0} << "Data Inicial :" << true
                          << "Medida feita no consultório" << "";
    // Kind 2 has no grid in this layout; the tornozelo flag decides the method caption and nothing
    // else that is checked here.
    QTest::newRow("ITB tornozelo") << 2 << true << QStringList{} << QList<int>{} << "Data :" << true << ""
                                   << "Método MAM";
    QTest::newRow("ITB doppler") << 2 << false << QStringList{} << QList<int>{} << "Data :" << true << ""
                                 << "Método Doppler";
    QTest::newRow("AFR") << 3 << false << QStringList{} << QList<int>{} << "Data :" << true << "" << "";
}

void TstTelaExame::leiautePorTipo()
{
    QFETCH(int, tipo);
    QFETCH(bool, tornozelo);
    QFETCH(QStringList, titulos);
    QFETCH(QList<int>, larguras);
    QFETCH(QString, dataInicial);
    QFETCH(bool, protocolo);
    QFETCH(QString, legenda);
    QFETCH(QString, metodo);
    // The second argument says whether the protocol unifies the periods; it is false here and true
    // in the last check of this test.
    const TLeiauteTela l = LeiauteTelaPorTipo(tipo, false, tornozelo);
    QCOMPARE(Titulos(l.grade), titulos);
    QCOMPARE(Larguras(l.grade), larguras);
    QCOMPARE(l.legendaDataInicial, dataInicial);
    QCOMPARE(l.protocoloHabilitado, protocolo);
    QCOMPARE(l.legendaTipoMedida, legenda);
    QCOMPARE(l.legendaMetodo, metodo);
    // The ITB and AFR rows expect no grid, so there is no marker column to look for.
    if (!titulos.isEmpty()) {
        // The marker is the last column, width 0.
        QCOMPARE(l.grade.colunaMarcador, int(titulos.size()) - 1);
        // A name column plus 13 values, the same 14 cells that gradesPeriodos expects for a period
        // without readings.
        QCOMPARE(l.titulosResumo.size(), 14);
    }
    // A unified protocol locks the new-period button of ambulatory exams only.
    QCOMPARE(LeiauteTelaPorTipo(tipo, true, tornozelo).novoPeriodoHabilitado, tipo == 1);
}

void TstTelaExame::calculaIMC_data()
{
    QTest::addColumn<float>("peso");
    QTest::addColumn<float>("altura");
    QTest::addColumn<float>("imc");
    // The height is in centimetres: 70 / 1.75² = 22.857, expected as 22.86.
    QTest::newRow("70/175") << 70.0f << 175.0f << 22.86f;
    QTest::newRow("80/180") << 80.0f << 180.0f << 24.69f;
    QTest::newRow("peso 0") << 0.0f << 175.0f << 0.0f;
    // A height of 0 has to give 0 instead of a division by zero.
    QTest::newRow("altura 0") << 70.0f << 0.0f << 0.0f;
}

void TstTelaExame::calculaIMC()
{
    QFETCH(float, peso);
    QFETCH(float, altura);
    QFETCH(float, imc);
    // QCOMPARE on floats tolerates a relative difference of about 0.00001, so an unrounded 22.857
    // would fail against 22.86: the rounding to two decimals is part of what is checked.
    QCOMPARE(TControladorExame::CalculaIMC(peso, altura), imc);
}

// ------------------------------------------------------------------ grids

void TstTelaExame::gradeMedidasPorTipo()
{
    AbreMAPA();
    // A reference, so after a command it would show the new grid. The next line checks that the
    // screen received the same rows the controller keeps.
    const TConteudoGrade& g = C().GradeMedidas;
    QCOMPARE(m_janela->medidas.grade.linhas, g.linhas);
    QCOMPARE(g.linhas.size(), 4);
    // PP is 135 - 85 = 50 and PAM 85 + 50/3 = 101.67, shown as 101 with the fraction dropped. The
    // flag cells hold nothing but spaces: one under Válida for a counted reading, two in the
    // marker for a reading outside the sleep period.
    QCOMPARE(g.linhas.at(0), (QStringList{"10/12/2026", "10:00", "135", "85", "101", "50", "70", " ", "", "  "}));
    // The sleep period crosses midnight: 23:30 and 02:00 are marked.
    QCOMPARE(g.linhas.at(1).last(), kCelulaNao);
    QCOMPARE(g.linhas.at(2).last(), kCelulaSim);
    QCOMPARE(g.linhas.at(3).last(), kCelulaSim);
    // The 02:00 reading is not counted but still listed: its marker says sleep while its Válida
    // cell says no.
    QCOMPARE(g.linhas.at(3).at(7), kCelulaNao);
    QCOMPARE(m_janela->medidas.legenda, QStringLiteral("Medida feita no período de SONO"));
    QVERIFY(C().BotoesMedidas.novaVisivel && C().BotoesMedidas.alterarHabilitado);

    // Kind 20: no values; kind 1: MAM, arrhythmia and the office marker.
    AbreMAPA(ExameMAPATR);
    QCOMPARE(C().GradeMedidas.linhas.at(0), (QStringList{"10/12/2026", "10:00", " ", "", "  "}));
    auto a = amostra::Exame(ExameMRPA, Em(10, 0, 0), Em(12, 23, 59));
    // MAM is set, arrhythmia is not, and the reading counts and was taken at the office; the row
    // expected below shows these as one space, two spaces, one space and one space.
    a->AdicionaMedida(Em(10, 8, 0), 130, 80, 70, 96, 50, true, true, false, true, QStringLiteral("x"),
                      QStringLiteral("M"));
    AbreExame(std::move(a));
    QCOMPARE(C().GradeMedidas.linhas.at(0),
             (QStringList{"10/12/2026", "08:00", "130", "80", "96", "50", "70", " ", "  ", " ", "x", " "}));
    QCOMPARE(m_janela->medidas.legenda, QStringLiteral("Medida feita no consultório"));

    // No readings: one empty row, no edit or delete.
    auto vazio = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    AbreExame(std::move(vazio));
    // Ten null cells, one for each MAPA column, so that the grid keeps a row to select although
    // the exam has no measurement behind it.
    QCOMPARE(C().GradeMedidas.linhas, (QList<QStringList>{QStringList(QList<QString>(10))}));
    QVERIFY(C().BotoesMedidas.novaVisivel);
    QVERIFY(!C().BotoesMedidas.alterarHabilitado && !C().BotoesMedidas.excluirHabilitado);
    // The default of true makes the check fail if the controller never set the tab, instead of
    // passing on a missing entry.
    QCOMPARE(m_janela->abas.value(QStringLiteral("pTabSheetEstatisticas"), true), false);
}

void TstTelaExame::gradesPeriodos()
{
    // Eight daytime readings, one above the limits: loads of 12,50%; the
    // sleep period has none.
    auto a = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    amostra::PeriodosVigiliaSono(*a);
    // The readings run hourly from 10:00 to 17:00, all before the sleep period. Only the first,
    // 150/95, exceeds the limits: 1 of 8 is 12,50% for both PAS and PAD.
    for (int i = 0; i < 8; ++i)
        amostra::Leitura(*a, Em(10, 10 + i, 0), i == 0 ? 150 : 120, i == 0 ? 95 : 75, 70, 1);
    AbreExame(std::move(a));
    const TGradesPeriodos& g = C().GradesPeriodos;
    QCOMPARE(g.nomes.size(), 3);
    QCOMPARE(g.periodos.titulos, (QStringList{"Período", "Hora Inicial", "Hora Final", "Intervalo"}));
    // Index 2 is the sleep period, after the total and the awake one. mid leaves the interval
    // column out of the comparison.
    QCOMPARE(g.periodos.linhas.at(2).mid(0, 3), (QStringList{"Período de Sono", "23:00", "06:59"}));
    QCOMPARE(g.cargas.linhas.at(0), (QStringList{"Período Total", "12,50%", "12,50%"}));
    QCOMPARE(g.resumo.linhas.at(0).at(1), QStringLiteral("150"));
    // A period without readings shows the placeholder in its 13 value cells, so that missing data
    // is not read as zero.
    QCOMPARE(g.resumo.linhas.at(2), QStringList{"Período de Sono"} + QStringList(QList<QString>(13, kSemValor)));
    QCOMPARE(g.cargas.linhas.at(2), (QStringList{"Período de Sono", kSemValor, kSemValor}));
    // (150 + 7 × 120) / 8 = 123.75, rounded to the nearest whole number, unlike the PAM in the
    // measurements grid.
    QCOMPARE(g.pasMediaTotal, QStringLiteral("124"));
}

// The arguments of DecideCelulaMedida are column and row, both as shown in the grid: row 0 is the
// heading and row n the measurement of index n - 1. Columns 2 and 3 are PAS and PAD except in kind
// 20.
void TstTelaExame::marcasDasCelulas()
{
    AbreMAPA();
    // Row 1 at 10:00: PAS 135 equals the awake limit, PAD 85 too; row 2 at
    // 12:00: 136 and 86, one above.
    QVERIFY(!C().DecideCelulaMedida(2, 1).vermelho);
    QVERIFY(!C().DecideCelulaMedida(3, 1).vermelho);
    // The comparison is strict: 136 against a limit of 135 turns red, while the 135 of the row
    // above does not.
    QVERIFY(C().DecideCelulaMedida(2, 2).vermelho);
    QVERIFY(C().DecideCelulaMedida(3, 2).vermelho);
    // PAM is not painted, even in a row whose PAS and PAD are both over.
    QVERIFY(!C().DecideCelulaMedida(4, 2).vermelho);
    // Row 3 is the 23:30 reading; the green background marks the sleep period.
    QVERIFY(C().DecideCelulaMedida(0, 3).fundoVerde);
    QVERIFY(!C().DecideCelulaMedida(0, 1).fundoVerde);
    const TDecisaoCelula caixa = C().DecideCelulaMedida(7, 1);
    QVERIFY(caixa.caixa && caixa.marcada);
    // An excluded reading keeps its check box, unticked, so that it can be counted again. Row 0,
    // the heading, gets no box.
    QVERIFY(C().DecideCelulaMedida(7, 4).caixa && !C().DecideCelulaMedida(7, 4).marcada);
    QVERIFY(!C().DecideCelulaMedida(7, 0).caixa);

    // Kind 20 has no values to paint red; its check boxes are column 2.
    AbreMAPA(ExameMAPATR);
    C().RecalculaExame();
    QVERIFY(!C().DecideCelulaMedida(2, 2).vermelho);
    QVERIFY(C().DecideCelulaMedida(2, 2).caixa);

    // A home exam with 06:00-09:59 and 18:00-21:59: a reading at 12:00 lies
    // in no period but the total one and meets the limit 0.
    auto a = amostra::Exame(ExameMRPA, Em(10, 0, 0), Em(12, 23, 59));
    for (const auto& [nome, ini, fim] : {std::tuple{"Manhã", "06:00", "09:59"}, std::tuple{"Noite", "18:00", "21:59"}}) {
        auto* p = new TMediaMedidas(a.exame.get());
        // The period name needs fromUtf8 because of the accent in "Manhã"; the times are plain
        // ASCII.
        p->Inicializa(QString::fromUtf8(nome), QLatin1String(ini), QLatin1String(fim), TLimites{135, 90, 85, 50, 100, 50},
                      15, 0, false);
        a->PegaPeriodos().Adiciona(p);
    }
    // 08:00 falls in the morning period, where 120 is under the limit of 135. The 12:00 reading is
    // lower, 100, yet turns red, because it is compared with 0.
    amostra::Leitura(*a, Em(10, 8, 0), 120, 70, 70, 1);
    amostra::Leitura(*a, Em(10, 12, 0), 100, 60, 70, 1);
    AbreExame(std::move(a));
    QVERIFY(!C().DecideCelulaMedida(2, 1).vermelho);
    QVERIFY(C().DecideCelulaMedida(2, 2).vermelho);
    // In the home exam the boxes are in columns 7 to 9, MAM, Arritmia and Válida; column 10, Nota,
    // is text.
    QCOMPARE(QList<bool>({C().DecideCelulaMedida(7, 1).caixa, C().DecideCelulaMedida(8, 1).caixa,
                          C().DecideCelulaMedida(9, 1).caixa, C().DecideCelulaMedida(10, 1).caixa}),
             QList<bool>({true, true, true, false}));

    // Every reading excluded: no marks at all.
    auto b = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    amostra::PeriodosVigiliaSono(*b);
    // 200/120 at 23:30 would earn both the red and the green mark if it counted. Unlike the
    // excluded reading of AbreMAPA, which has counted ones beside it, this one loses its check box
    // as well.
    amostra::Leitura(*b, Em(10, 23, 30), 200, 120, 70, 0);
    AbreExame(std::move(b));
    const TDecisaoCelula nada = C().DecideCelulaMedida(2, 1);
    QVERIFY(!nada.vermelho && !nada.fundoVerde && !nada.caixa);
    QVERIFY(!C().DecideCelulaMedida(7, 1).caixa);
}

void TstTelaExame::corMediaHoraria()
{
    QCOMPARE(CorClasseMediaHoraria(QStringLiteral("1")), QColor(0xFF, 0, 0));
    QCOMPARE(CorClasseMediaHoraria(QStringLiteral("2")), QColor(0, 0, 0xFF));
    QCOMPARE(CorClasseMediaHoraria(QStringLiteral("3")), QColor(0, 0x80, 0));
    // An empty class and one outside 1 to 3 both fall back to white.
    QCOMPARE(CorClasseMediaHoraria(QString()), QColor(Qt::white));
    QCOMPARE(CorClasseMediaHoraria(QStringLiteral("4")), QColor(Qt::white));
}

void TstTelaExame::popupResumoEntreTipos()
{
    AbreMAPA();
    QCOMPARE(C().LeiauteTela.alturaPopup, 516);
    QCOMPARE(C().LeiauteTela.topoCargasPopup, 349);
    QVERIFY(C().LeiauteTela.descensoPopupVisivel);
    // The home exam has no sleep dip to show: the block disappears, the pop-up shrinks by its
    // height and the loads move up to where the block began.
    AbreExame(amostra::Exame(ExameMRPA, Em(10, 0, 0), Em(12, 23, 59)));
    QVERIFY(!C().LeiauteTela.descensoPopupVisivel);
    QCOMPARE(C().LeiauteTela.alturaPopup, 516 - kAlturaDescensoPopup);
    QCOMPARE(C().LeiauteTela.topoCargasPopup, kTopoDescensoPopup);
    // Going back must restore the full 516. A height adjusted from the previous exam's value
    // instead of set afresh would drift with each change of kind.
    AbreMAPA();
    QCOMPARE(C().LeiauteTela.alturaPopup, 516);
    QCOMPARE(m_janela->abas.value(QStringLiteral("pTabSheetEvolucao")), true);
}

// ------------------------------------------------------------------ pick lists and protocol

void TstTelaExame::listasEProtocolo()
{
    // Writes one phrase for each group, with IDs 100 to 105. %2 appears twice in the text and the
    // second arg fills both places.
    for (int grupo = 0; grupo <= 5; ++grupo)
        m_amb->Banco().Executa(QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (%1, 0, %2, "
                                              "'Frase %2')")
                                   .arg(100 + grupo)
                                   .arg(grupo));
    // Same group number 0 but another super-group: the phrase must stay out of the exam's list for
    // group 0, which is compared whole below.
    m_amb->Banco().Executa(
        QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (200, 1, 0, 'Do laudo')"));
    // A responsible who is no longer a physician.
    TUsuario antigo;
    antigo.AjustaNome(QStringLiteral("Dr. Antigo"));
    auto a = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    // The protocol part of this test needs a protocol in place, as it compares against its name
    // and puts it back at the end.
    a->AjustaProtocolo(m_amb->Config()->PegaProtocoloPadraoMAPA());
    a->AjustaResponsavel(&antigo);
    TExameMRPA* e = AbreExame(std::move(a));
    // Groups 0 to 3 and 5 go to the exam data screen, group 4 to the notes list of the
    // measurements screen.
    for (int grupo = 0; grupo <= 3; ++grupo)
        QCOMPARE(m_janela->dadosFrases.frases.value(grupo), QStringList{QStringLiteral("Frase %1").arg(grupo)});
    QCOMPARE(m_janela->dadosFrases.frases.value(5), QStringList{QStringLiteral("Frase 5")});
    QCOMPARE(m_janela->medidas.notas, QStringList{QStringLiteral("Frase 4")});
    // The name is added to the choices although the user is not registered; otherwise the combo
    // could not show who is responsible for an older exam.
    QVERIFY(m_janela->dadosFrases.responsaveis.contains(QStringLiteral("Dr. Antigo")));
    QCOMPARE(m_janela->dadosFrases.campos.responsavel, QStringLiteral("Dr. Antigo"));

    // The same protocol asks nothing; No puts the combo back.
    TProtocoloMRPA* padrao = e->PegaProtocolo();
    auto* outro = new TProtocoloMRPA;
    outro->AjustaID(99);
    outro->AjustaNome(QStringLiteral("Protocolo 48 horas"));
    outro->AjustaDuracao(48);
    outro->AjustaTipoDuracao(1);
    outro->AjustaUnificarPeriodos(true);
    // AlteraProtocolo gets just a name, so the protocol has to be in the configuration's list
    // before the call.
    m_amb->Config()->Protocolos.Adiciona(outro);
    m_amb->mensagens.Limpa();
    C().AlteraProtocolo(padrao->PegaNome());
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);
    // Imitates the user's pick: the combo already shows the new name when the question comes, and
    // a refusal has to undo that.
    m_janela->dadosFrases.campos.protocolo = outro->PegaNome();
    // The answer is queued before the call, because the question is raised and answered inside it.
    m_amb->mensagens.Responde(BotaoNao);
    C().AlteraProtocolo(outro->PegaNome());
    QCOMPARE(m_amb->mensagens.Quantidade(), 1);
    QVERIFY(m_amb->mensagens.UltimoTexto().startsWith(QStringLiteral("A alteração de protocolo refletirá")));
    QCOMPARE(m_janela->dadosFrases.campos.protocolo, padrao->PegaNome());
    QCOMPARE(e->PegaProtocolo(), padrao);
    m_amb->mensagens.Responde(BotaoSim);
    C().AlteraProtocolo(outro->PegaNome());
    QCOMPARE(e->PegaProtocolo(), outro);
    // The new protocol unifies the periods, which locks the new-period button for this ambulatory
    // exam.
    QVERIFY(!C().LeiauteTela.novoPeriodoHabilitado);
    QCOMPARE(m_janela->dadosFrases.campos.dataFinal, datahora::FormataData(e->PegaDataFinalExame()));
    // The exam has to let go of the added protocol before it is deleted on the next line.
    e->AjustaProtocolo(padrao);
    // Retira takes the last entry, the one added above, out of the list and returns it, so
    // deleting it is left to the caller.
    delete m_amb->Config()->Protocolos.Retira(m_amb->Config()->Protocolos.PegaQuantidade() - 1);
}

// ------------------------------------------------------------------ measurement operations

void TstTelaExame::excluiErrosESelecionadas()
{
    auto a = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    // The first three readings probe what counts as an error. The all-zero one of type "M" is
    // deleted; the all-zero one of type "E" and the one with a PAS of 1 both stay.
    a->AdicionaMedida(Em(10, 10, 0), 0, 0, 0, 0, 0, false, false, false, false, QString(), QStringLiteral("M"));
    a->AdicionaMedida(Em(10, 10, 15), 0, 0, 0, 0, 0, false, false, false, false, QString(), QStringLiteral("E"));
    a->AdicionaMedida(Em(10, 10, 30), 1, 0, 60, 0, 1, false, false, false, false, QString(), QStringLiteral("M"));
    for (int i = 0; i < 4; ++i)
        amostra::Leitura(*a, Em(10, 11 + i, 0), 120 + i, 80, 70, 1);
    TExameMRPA* e = AbreExame(std::move(a));
    // Lists the remaining readings by time, which shows which ones were deleted and not just how
    // many.
    auto horas = [e] {
        QStringList r;
        for (int i = 0; i < e->PegaMedidas().PegaQuantidade(); ++i)
            r << datahora::FormataHora(e->PegaMedida(i)->PegaDataHora());
        return r;
    };
    m_amb->mensagens.Responde(BotaoNao);
    C().ExcluiMedidasComErro();
    QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("Deseja excluir todos os erros agora?"));
    QCOMPARE(e->PegaMedidas().PegaQuantidade(), 7);
    // With no answer queued the scripted message box accepts, so this second call deletes: 10:00
    // goes and six readings remain.
    C().ExcluiMedidasComErro();
    QCOMPARE(horas(), (QStringList{"10:15", "10:30", "11:00", "12:00", "13:00", "14:00"}));

    // Rows 3 to 5 (11:00, 12:00, 13:00).
    m_janela->medidas.selecao = {3, 5, 3};
    m_amb->mensagens.Responde(BotaoNao);
    C().ExcluiMedidasSelecionadas();
    QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("Deseja excluir todas as medidas selecionadas?"));
    QCOMPARE(e->PegaMedidas().PegaQuantidade(), 6);
    C().ExcluiMedidasSelecionadas();
    QCOMPARE(horas(), (QStringList{"10:15", "10:30", "14:00"}));
    // After the deletion row 3 is the 14:00 reading. A selection of one row is asked about in the
    // singular.
    m_janela->medidas.selecao = {3, 3, 3};
    C().ExcluiMedidasSelecionadas();
    QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("Deseja excluir a medida selecionada?"));
    QCOMPARE(horas(), (QStringList{"10:15", "10:30"}));
    QCOMPARE(C().GradeMedidas.linhas.size(), 2);
    // Without a current measurement nothing happens.
    C().MedidaAtual = nullptr;
    // Both commands act on MedidaAtual, so with none set they must leave the exam untouched
    // instead of following a null pointer.
    C().RemoveMedidaSelecionada();
    C().AlteraMedidaSelecionada(Em(10, 9, 0), 1, 1, 1, 1, 1, false, false, false, true, QString());
    QCOMPARE(horas(), (QStringList{"10:15", "10:30"}));
}

void TstTelaExame::insereNotaSoNasValidas()
{
    TExameMRPA* e = AbreMAPA();
    // Selects all four rows, including the 02:00 reading that does not count; that one has to keep
    // its empty note.
    m_janela->medidas.selecao = {1, 4, 1};
    m_janela->medidas.obs = QStringLiteral("Dormindo");
    C().InsereObsMedidasSelecionadas();
    QCOMPARE(e->PegaMedida(0)->PegaObs(), QStringLiteral("Dormindo"));
    QCOMPARE(e->PegaMedida(2)->PegaObs(), QStringLiteral("Dormindo"));
    QCOMPARE(e->PegaMedida(3)->PegaObs(), QString());
    // The note also has to reach the grid, in column 8, without the exam being opened again.
    QCOMPARE(C().GradeMedidas.linhas.at(0).at(8), QStringLiteral("Dormindo"));
}

// ------------------------------------------------------------------ ITB and AFR

void TstTelaExame::resultadoITB()
{
    m_paciente = std::make_unique<TPaciente>();
    auto* itb = new TExameITB;
    m_outro.reset(itb);
    itb->AjustaPaciente(m_paciente.get());
    C().AbreExame(itb);
    QCOMPARE(m_janela->itb.leiaute.legendaMetodo, QStringLiteral("Método Doppler"));
    // A reference to the fake screen's fields, so an assignment to campos plays the part of the
    // user typing.
    auto& campos = m_janela->itb.campos;
    // AtualizaExame takes the pressures from the screen, then CalculaResultadoITB works out the
    // indexes. The result is returned as a copy, so r is not altered by later changes to the
    // screen.
    auto calcula = [this] {
        C().AtualizaExame();
        C().CalculaResultadoITB();
        return m_janela->resultadosItb.resultado;
    };
    // No brachial pressure: no index, the results tab hidden.
    campos.pasTibDir = QStringLiteral("110");
    TResultadoITB r = calcula();
    QVERIFY(r.itbDireito.isEmpty() && r.itbEsquerdo.isEmpty() && !r.direito && !r.esquerdo);
    QCOMPARE(m_janela->abas.value(QLatin1String(paginas::ResultadosITB)), false);

    // Each side takes its higher ankle pressure over the higher arm pressure, 130. Right: max(110,
    // 118) / 130 = 0.908, shown as 0,91. Left: max(140, 90) / 130 = 1.077, shown as 1,08. The side
    // with the lower index is chosen.
    campos = {"120", "130", "110", "140", "118", "90", "", ""};
    r = calcula();
    QCOMPARE(r.itbDireito, QStringLiteral("0,91"));
    QCOMPARE(r.itbEsquerdo, QStringLiteral("1,08"));
    QVERIFY(r.direito && !r.esquerdo);
    QCOMPARE(m_janela->abas.value(QLatin1String(paginas::ResultadosITB)), true);
    // The user picks the left side; any pressure change chooses again.
    m_janela->resultadosItb.resultado.direito = false;
    m_janela->resultadosItb.resultado.esquerdo = true;
    // Carries the side picked on the screen into the exam, where it holds until a pressure
    // changes.
    C().AjustaLadoITB();
    QCOMPARE(itb->PegaTipoResultado(), int(TExameITB::LadoEsquerdo));
    // 91 is still below the other left pressure, 140, so the indexes stay the same; the change of
    // input alone is enough to drop the user's choice and return to the right side.
    campos.pasPedEsq = QStringLiteral("91");
    r = calcula();
    QVERIFY(r.direito && !r.esquerdo);
    // Equal indexes: the left side.
    campos = {"130", "130", "118", "118", "", "", "", ""};
    r = calcula();
    QVERIFY(!r.direito && r.esquerdo);
}

void TstTelaExame::resultadoAFR_data()
{
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<QString>("peso");
    QTest::addColumn<int>("raca");
    QTest::addColumn<QString>("creatinina");
    QTest::addColumn<QString>("albumina");
    QTest::addColumn<QStringList>("resultados"); // Cockcroft, MDRD, Sanaka
    QTest::addColumn<int>("estagio");
    const QString n = QStringLiteral(" ------ ");
    // At 60 years: Cockcroft (140 - 60) × 70 / 72 = 77,8 and Sanaka 70 × (19 × 4 + 32) / 100 =
    // 75,6.
    QTest::newRow("homem") << "M" << "70" << 0 << "1" << "4" << QStringList{"77,8", "78,4", "75,6"} << 2;
    // 78,4 × 0,742 = 58,2, which is under 60 and so stage 3. The other two are blank because the
    // test switches them off for the woman.
    QTest::newRow("mulher") << "F" << "70" << 0 << "1" << "4" << QStringList{n, "58,2", n} << 3;
    // A weight of 0 blanks all three texts, MDRD included, but the stage remains 2. Without
    // creatinine or race the stage falls to 0 as well.
    QTest::newRow("peso 0") << "M" << "0" << 0 << "1" << "4" << QStringList{n, n, n} << 2;
    // Of the three formulas Sanaka alone uses albumin, so the other two keep their values.
    QTest::newRow("albumina 0") << "M" << "70" << 0 << "1" << "0" << QStringList{"77,8", "78,4", n} << 2;
    QTest::newRow("sem creatinina") << "M" << "70" << 0 << "" << "4" << QStringList{n, n, n} << 0;
    QTest::newRow("sem raça") << "M" << "70" << -1 << "1" << "4" << QStringList{n, n, n} << 0;
}

void TstTelaExame::resultadoAFR()
{
    QFETCH(QString, sexo);
    QFETCH(QString, peso);
    QFETCH(int, raca);
    QFETCH(QString, creatinina);
    QFETCH(QString, albumina);
    QFETCH(QStringList, resultados);
    QFETCH(int, estagio);
    // Both formulas shown for the men; neither for the woman.
    m_amb->Config()->AjustaMostrarCockoft(sexo == QLatin1String("M"));
    m_amb->Config()->AjustaMostrarSanaka(sexo == QLatin1String("M"));
    m_paciente = std::make_unique<TPaciente>();
    m_paciente->AjustaSexo(sexo);
    // With the exam date fixed below, the patient is 60 years old at the exam, the age behind the
    // expected numbers.
    m_paciente->AjustaDataNascimento(datahora::CodificaData(1966, 1, 1));
    auto* afr = new TExameAFR;
    m_outro.reset(afr);
    afr->AjustaPaciente(m_paciente.get());
    afr->AjustaDataExame(datahora::CodificaData(2026, 12, 10));
    C().AbreExame(afr);
    // First computed with every value, then the values of the row typed.
    m_janela->dadosFrases.campos.peso = QStringLiteral("70");
    // A complete first pass leaves results in the exam and on the screen, so a second pass that
    // failed to clear them would be noticed.
    m_janela->afr.campos = {0, QStringLiteral("1"), QStringLiteral("4")};
    C().AtualizaExame();
    m_janela->dadosFrases.campos.peso = peso;
    m_janela->afr.campos = {raca, creatinina, albumina};
    C().AtualizaExame();
    const TResultadoAFR r = m_janela->afr.resultado;
    QCOMPARE((QStringList{r.cockroft, r.mdrd, r.sanaka}), resultados);
    QCOMPARE(r.estagio, estagio);
    QCOMPARE(afr->PegaClassificacaoMDRD(), estagio);
    // At stage 0 the number stored in the exam has to be cleared too, not just the text on the
    // screen.
    if (estagio == 0)
        QCOMPARE(afr->PegaResultadoMDRD(), 0.0f);
}

// ------------------------------------------------------------------ wave form

void TstTelaExame::menuOnda_data()
{
    // The same two readings are used in each row, so the visibility of the wave command turns on
    // the recorder's serial number alone.
    QTest::addColumn<QString>("gravador");
    QTest::addColumn<bool>("visivel");
    QTest::newRow("KD5093") << "4123456" << true;
    QTest::newRow("RIVO") << "0123456" << false;
    QTest::newRow("nenhum") << "" << false;
}

void TstTelaExame::menuOnda()
{
    QFETCH(QString, gravador);
    QFETCH(bool, visivel);
    auto a = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    a->AjustaGravador(gravador);
    // A cancelled reading keeps a 16-byte wave.
    a->AdicionaMedida(Em(10, 10, 0), 120, 80, 70, 93, 40, false, false, false, true, QStringLiteral("Cancelada"),
                      QStringLiteral("M"), QByteArray(16, '\1'));
    a->AdicionaMedida(Em(10, 10, 15), 120, 80, 70, 93, 40, false, false, false, true, QString(), QStringLiteral("M"),
                      QByteArray(3088, '\1'));
    AbreExame(std::move(a));
    QCOMPARE(C().BotoesMedidas.ondaVisivel, visivel);
    QCOMPARE(m_janela->medidas.botoes.ondaVisivel, visivel);
    // The index counts from 0 here, unlike the grid rows. Having some wave bytes is not enough:
    // the 16 of the cancelled reading do not make a wave to show, the 3088 of the other do. The
    // recorder plays no part in this answer.
    QVERIFY(!C().MedidaTemOnda(0));
    QVERIFY(C().MedidaTemOnda(1));
    // The dialog closed without a change recomputes nothing; a change does
    // (the exam's span first settled on its readings).
    C().AtualizaExame();
    bool muda = false;
    // Stands in for the wave dialog. muda is captured by reference, so the same lambda first
    // leaves the reading alone and later toggles whether it counts.
    C().ExibeOnda = [&muda](TMedida& m) {
        if (muda)
            m.AjustaEstatisticas(!m.PegaEstatisticas());
    };
    const int antes = m_janela->medidas.preenchimentos;
    C().MostraOndaMedida(1);
    QCOMPARE(m_janela->medidas.preenchimentos, antes);
    muda = true;
    C().MostraOndaMedida(1);
    // Exactly one more refill: the change is shown, and the grid is not filled twice for it.
    QCOMPARE(m_janela->medidas.preenchimentos, antes + 1);
    QCOMPARE(C().GradeMedidas.linhas.at(1).at(7), kCelulaNao);
}

// ------------------------------------------------------------------ row commands and the dialog

void TstTelaExame::comandosDeLinha()
{
    AbreMAPA();
    TComandosMedidas c(MedidasDoControladorExame());
    // Three rows selected: neither editing nor the wave applies to several readings, and the state
    // of the delete button is left as it was.
    TEstadoLinha e = c.SelecionaCelula(2, 1, 3, QStringLiteral("136"));
    QVERIFY(!e.alterar && !e.onda && !e.excluirMuda);
    e = c.SelecionaCelula(2, 2, 2, QStringLiteral("136"));
    QVERIFY(e.alterar && e.excluir);
    // A PAS of 0 marks a reading that cannot be edited; it can still be deleted.
    e = c.SelecionaCelula(2, 2, 2, QStringLiteral("0"));
    QVERIFY(!e.alterar && e.excluir);
    AbreMAPA(ExameMAPATR);
    // In kind 20 column 2 holds the Válida flag instead of a PAS, so the text passed is that
    // cell's. Editing is allowed, deleting is not.
    e = c.SelecionaCelula(2, 2, 2, kCelulaSim);
    QVERIFY(e.alterar && !e.excluir);
}

void TstTelaExame::novaMedidaOkEOutra()
{
    TExameMRPA* e = AbreMAPA();
    TComandosMedidas c(MedidasDoControladorExame());
    // Three accepted shows and one cancelled: four shows, and the 4 readings of the exam become 7.
    TDialogoRoteiro roteiro{{FormularioOkEOutra, FormularioOkEOutra, FormularioOkEOutra, FormularioCancelar}};
    roteiro.quando = Em(10, 14, 0);
    QList<TFormularioMedida> vistos;
    c.ExibeFormulario = [&](TFormularioMedida& f) {
        // The copy is taken before the script fills the form, so vistos holds what the user would
        // see at each opening.
        vistos << f;
        return roteiro(f);
    };
    c.NovaMedida();
    QCOMPARE(roteiro.exibicoes, 4);
    QCOMPARE(e->PegaMedidas().PegaQuantidade(), 7);
    QCOMPARE(C().GradeMedidas.linhas.size(), 7);
    // Each show starts empty; MAPA hides the flags; Consultório and Válida ticked.
    for (const TFormularioMedida& f : vistos)
        QVERIFY(f.pas.isEmpty() && f.data.isEmpty() && !f.flagsVisiveis && f.consultorio && f.valida);
    // The readings are kept in time order: 10:00 and 12:00 come first, so the first new one, at
    // 14:01, is at index 2 and not at the end.
    const TMedida* nova = e->PegaMedida(2);
    QCOMPARE(nova->PegaTipo(), QStringLiteral("M"));
    QCOMPARE((QList<int>{nova->PegaPAS(), nova->PegaPAD(), nova->PegaPP(), nova->PegaMAP()}), (QList<int>{120, 80, 40, 93}));
}

void TstTelaExame::editaMedida()
{
    TExameMRPA* e = AbreMAPA(ExameMAPATR);
    TComandosMedidas c(MedidasDoControladorExame());
    int bips = 0;
    // Replaces the beep with a counter the test can check.
    c.Bipa = [&bips] { ++bips; };
    TFormularioMedida visto;
    c.ExibeFormulario = [&visto](TFormularioMedida& f) {
        // Copied before the change, to keep the values the dialog was opened with.
        visto = f;
        f.fc = QStringLiteral("99");
        return int(FormularioOk);
    };
    // The text "0" stops the edit with a message before the dialog opens.
    c.AlteraMedida(2, QStringLiteral("0"));
    QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("Não é possível editar uma medida inválida"));
    c.AlteraMedida(2, kCelulaSim);
    QCOMPARE(visto.hora, QStringLiteral("12:00"));
    // Kind 20 hides the pressure values, and an edit offers no "OK and another", which belongs to
    // new readings.
    QVERIFY(!visto.valoresVisiveis && !visto.okEOutraVisivel);
    QCOMPARE(e->PegaMedida(1)->PegaFC(), 99);
    // A row with no measurement: a beep, no dialog.
    visto = {};
    // The exam has four readings, so row 9 has none behind it. The cleared visto shows afterwards
    // that the dialog was not opened.
    c.AlteraMedida(9, kCelulaSim);
    QCOMPARE(bips, 1);
    QVERIFY(visto.hora.isEmpty());
}

void TstTelaExame::formularioValida()
{
    TExameMRPA* e = AbreMAPA();
    // Valida does not know the exam; it is given this function to ask whether a time falls inside
    // it.
    auto dentro = [](TDateTime t) { return MedidasDoControladorExame().DentroDoExame(t); };
    TFormularioMedida f;
    f.pas = QStringLiteral("120");
    f.pad = QStringLiteral("80");
    f.CalculaDerivados();
    QCOMPARE(f.pp, QStringLiteral("40"));
    QCOMPARE(f.map, QStringLiteral("93"));
    f.data = datahora::FormataData(Em(10, 15, 0));
    f.hora = QStringLiteral("15:00");
    // 20 is the lowest pulse accepted; the 19 tried next is refused.
    f.fc = QStringLiteral("20");
    QVERIFY(f.Valida(dentro));
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);

    f.fc = QStringLiteral("19");
    QString foco;
    // The second argument receives the name of the field to put the focus on.
    QVERIFY(!f.Valida(dentro, &foco));
    QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("A frequência de pulso não pode ser menor que 20"));
    QCOMPARE(foco, QStringLiteral("pEditFC"));
    f.fc = QStringLiteral("70");
    f.pas = QStringLiteral("80");
    f.pad = QStringLiteral("120");
    // The derived values are worked out even for swapped pressures, giving 80 - 120 = -40;
    // refusing them is left to Valida.
    f.CalculaDerivados();
    QCOMPARE(f.pp, QStringLiteral("-40"));
    QVERIFY(!f.Valida(dentro));
    QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("A PAD não pode ser maior que a PAS"));

    // Empty date and PAS: two messages in a row.
    m_amb->mensagens.Limpa();
    // The text of an untouched date mask: the separators remain, so the field is empty without its
    // string being empty.
    f.data = QStringLiteral("  /  /    ");
    f.pas.clear();
    QVERIFY(!f.Valida(dentro, &foco));
    QCOMPARE(m_amb->mensagens.Textos(),
             (QStringList{"Erro!:   /  /     não é uma data válida.",
                          "Pressoria: Os campos PAS, PAD, PAM, PP e FP não podem ficam vazios"}));
    // Both errors are reported, but the focus goes to the first one, the date.
    QCOMPARE(foco, QStringLiteral("pMaskEditData"));

    // A day after the exam, No: accepted, not counted.
    m_amb->mensagens.Limpa();
    f.pas = QStringLiteral("130");
    f.pad = QStringLiteral("80");
    f.CalculaDerivados();
    f.data = datahora::FormataData(e->PegaDataFinalExame() + 1);
    // No to the question keeps the date and accepts the form, at the price of unticking valida.
    // Yes, tried next, refuses the form and sends the user back to the date.
    m_amb->mensagens.Responde(BotaoNao);
    QVERIFY(f.Valida(dentro));
    QVERIFY(!f.valida);
    QVERIFY(m_amb->mensagens.UltimoTexto().startsWith(QStringLiteral("A data da medida ficou fora do período")));
    // Ticked again, because the No above cleared it and the next check should start from the same
    // state.
    f.valida = true;
    m_amb->mensagens.Responde(BotaoSim);
    QVERIFY(!f.Valida(dentro, &foco));
    QCOMPARE(foco, QStringLiteral("pMaskEditData"));

    QCOMPARE(TFormularioMedida::SoDigitos(QStringLiteral("1a-2")), QStringLiteral("12"));
    // Incomplete means partly filled: an untouched mask and a complete one both pass.
    QVERIFY(TFormularioMedida::MascaraIncompleta(QStringLiteral("12/0 /    ")));
    QVERIFY(!TFormularioMedida::MascaraIncompleta(QStringLiteral("  /  /    ")));
    QVERIFY(!TFormularioMedida::MascaraIncompleta(QStringLiteral("12:30")));
}

void TstTelaExame::dialogoMedida()
{
    AbreMAPA();
    TpFrmMedida d;
    TFormularioMedida f;
    f.Limpa();
    // The form is copied into the widgets before the dialog is shown, as the workflow would do.
    d.Mostra(f);
    d.show();
    d.activateWindow();
    // Widgets get focus events only in the active window, and the checks below rely on fields
    // being left.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Digits only in the value edits; leaving PAD works PP and PAM out.
    d.pEditPAS->setFocus();
    // The letter and the minus sign are dropped as they are typed, leaving 120.
    QTest::keyClicks(d.pEditPAS, QStringLiteral("1a-20"));
    QCOMPARE(d.pEditPAS->text(), QStringLiteral("120"));
    d.pEditPAD->setFocus();
    QTest::keyClicks(d.pEditPAD, QStringLiteral("80"));
    // Moving on from PAD is what triggers the calculation; before this PP and PAM are not expected
    // to be filled.
    d.pEditFC->setFocus();
    QCOMPARE(d.pEditPP->text(), QStringLiteral("40"));
    QCOMPARE(d.pEditMAP->text(), QStringLiteral("93"));
    // A date left half typed.
    d.pMaskEditData->setFocus();
    // The mask has fixed positions, so typing has to start at the first one for "123" to fill the
    // day and half of the month.
    d.pMaskEditData->setCursorPosition(0);
    QTest::keyClicks(d.pMaskEditData, QStringLiteral("123"));
    d.pEditFC->setFocus();
    QCOMPARE(m_amb->mensagens.Textos(), QStringList{QStringLiteral("Erro: Valor inválido.\nPressione ESC para desfazer.")});
    // Ok refused: the dialog stays open; Cancelar checks nothing.
    m_amb->mensagens.Limpa();
    d.pBotaoOk->click();
    QVERIFY(d.isVisible());
    // A lower bound, since several fields are wrong or empty at this point and the exact number of
    // messages is not what matters.
    QVERIFY(m_amb->mensagens.Quantidade() >= 2);
    m_amb->mensagens.Limpa();
    d.pBotaoCancelar->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(FormularioCancelar));
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);
    // The dialog by itself changes nothing in the exam; readings are added by the commands that
    // open it.
    QCOMPARE(m_exame->PegaMedidas().PegaQuantidade(), 4);
}

QTEST_MAIN(TstTelaExame)
#include "tst_telaexame.moc"
