// The statistics page, the period editing and the summary pop-up of the
// exam controller, on the embedded database (interval table, period
// library), with exams whose statistics are known.
#include "ambientefluxo.h"
#include "exameamostra.h"
#include "moldurafalsa.h"

#include "store/periodo.h"
#include "store/protocolo.h"
#include "workflow/estatisticaspagina.h"
#include "workflow/ui/paginaestatisticas.h"
#include "workflow/ui/paginaperiodos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <QtTest>
#include <list>

namespace {

using amostra::Em;

// Stands in for two screen interfaces at once. The last contents shown are kept whole for the
// tests to read. The period grids are dropped here, because the tests read them from the
// controller's own GradesPeriodos.
class TTelaEstatisticasFalsa : public TTelaEstatisticas, public TTelaGradesPeriodos {
public:
    TConteudoEstatisticas conteudo;
    // Counts the redraws. Tests save it before an action and compare it afterwards to tell whether
    // the controller showed the statistics again.
    int vezes = 0;
    void MostraEstatisticas(const TConteudoEstatisticas& c) override
    {
        conteudo = c;
        ++vezes;
    }
    void MostraGradesPeriodos(const TGradesPeriodos&) override {}
};

// Works as a round trip: the controller fills the editor, a test changes a field as a user would,
// and AtualizaPeriodo reads the changed copy back.
class TTelaPeriodosFalsa : public TTelaPeriodos {
public:
    TEditorPeriodo editor;
    TListasPeriodos listas;
    // A grid row with the title row counted as 0, so row 1 is the total period and row n holds the
    // period of index n - 1. MostraPeriodo and PegaPeriodo take the index, not this row.
    int linha = 1;
    void MostraEditorPeriodo(const TEditorPeriodo& e) override { editor = e; }
    TEditorPeriodo PegaEditorPeriodo() const override { return editor; }
    void AjustaListasPeriodos(const TListasPeriodos& l) override { listas = l; }
    int PegaLinhaPeriodo() const override { return linha; }
};

// Keeps what the controller put in the pop-up and whether it is up, so contents and visibility can
// be checked without a widget.
class TPopupResumoFalso : public TPopupResumoFluxo {
public:
    TConteudoResumo conteudo;
    bool visivel = false;
    void Preenche(const TConteudoResumo& c) override { conteudo = c; }
    void Mostra() override { visivel = true; }
    void Esconde() override { visivel = false; }
};

// Serves the fakes for the two pages under test and leaves other page names to the base window.
class TJanelaEstatisticas : public TJanelaFluxoFalsa {
public:
    TTelaEstatisticasFalsa estatisticas;
    TTelaPeriodosFalsa periodos;
    TTelaFluxo* Tela(const QString& nome) const override
    {
        // Tela is const but has to hand out screens that can be written to. The cast is well
        // defined because the windows in these tests are created as non-const objects.
        auto* self = const_cast<TJanelaEstatisticas*>(this);
        if (nome == QLatin1String(paginas::Estatisticas))
            return &self->estatisticas;
        if (nome == QLatin1String(paginas::Periodos))
            return &self->periodos;
        return TJanelaFluxoFalsa::Tela(nome);
    }
};

// The real statistics and periods pages in their places.
class TJanelaComPaginas : public TJanelaFluxoFalsa {
public:
    // Must stay declared before the two pages: members are built in this order and both pages
    // receive the frame in their constructors. Destruction runs the other way, so the frame
    // outlives them.
    TMolduraFalsa moldura;
    TPaginaEstatisticas estatisticas{moldura};
    TPaginaPeriodos periodos{moldura};
    TTelaFluxo* Tela(const QString& nome) const override
    {
        auto* self = const_cast<TJanelaComPaginas*>(this);
        if (nome == QLatin1String(paginas::Estatisticas))
            return &self->estatisticas;
        if (nome == QLatin1String(paginas::Periodos))
            return &self->periodos;
        return TJanelaFluxoFalsa::Tela(nome);
    }
};

// Adds a period after those the exam already has, and the order of the calls sets the indices the
// tests use. The limits run highest then lowest for PAS, PAD and FP, so the default means PAS
// 135/90, PAD 85/50 and FP 100/50. A tipo of 0 is awake and 1 asleep.
TMediaMedidas* Periodo(TExameMRPA& e, const QString& nome, const QString& inicio, const QString& fim, int tipo,
                       TLimites limites = {135, 90, 85, 50, 100, 50})
{
    auto* p = new TMediaMedidas(&e);
    // The 15 is the interval between readings in minutes; the editor later shows it as "15
    // minutos".
    p->Inicializa(nome, inicio, fim, limites, 15, tipo, false);
    e.PegaPeriodos().Adiciona(p);
    return p;
}

} // namespace

// Qt Test runs init before and cleanup after each test, and again for each row of a _data
// function, so no exam or database state passes from one row to the next.
class TstEstatisticas : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void paginaAmbulatorial();
    void paginaSemDescensoOuSemValidas_data();
    void paginaSemDescensoOuSemValidas();
    void tempoGravacao_data();
    void tempoGravacao();
    void gradesENadaDoExameAnterior();
    void ajustaVizinhos();
    void atualizaRecusa_data();
    void atualizaRecusa();
    void periodoTotalESemMudanca();
    void adicionaEExclui();
    void unificadosDoMRPA();
    void popupResumo();
    void limitePorHorario();
    void areaPopupResumo_data();
    void areaPopupResumo();
    void paginaEstatisticas();
    void paginaPeriodos();

private:
    // Goes through m_amb, so it works only between init and cleanup.
    TControladorExame& C() { return m_amb->Exames(); }
    // Takes over the sample and opens it in the controller, which also fills the screens. The
    // returned pointer stays good until cleanup, even after another exam is opened.
    TExameMRPA* Abre(amostra::TExameAmostra a, bool descenso = true);
    // MAPA of 15/12 10:00 to 16/12 09:30 with two awake periods (means 131
    // and 128) and one asleep (110); 8 readings, 7 valid; the highest PAS
    // (134) at 14:05 of 15/12.
    TExameMRPA* AbreMAPA(bool descenso = true);
    // Looks in the fake page's latest contents, so it follows each new MostraEstatisticas. It sees
    // nothing of the tests that put TJanelaComPaginas in place.
    const QString& T(const char* nome) { return m_janela->estatisticas.conteudo.textos[QLatin1String(nome)]; }

    std::unique_ptr<TAmbienteFluxo> m_amb;
    std::unique_ptr<TJanelaEstatisticas> m_janela;
    // Exams and their protocols are kept until cleanup because the controller and the exams hold
    // plain pointers to them. A test may open several in a row.
    std::list<amostra::TExameAmostra> m_exames;
    std::list<std::unique_ptr<TProtocoloMRPA>> m_protocolos;
    // Lives as long as the test object, unlike the environment and the window, so cleanup has to
    // empty it by hand.
    TPopupResumoFalso m_popup;
};

void TstEstatisticas::init()
{
    m_amb = std::make_unique<TAmbienteFluxo>();
    m_janela = std::make_unique<TJanelaEstatisticas>();
    // The controller finds its screens through this global, so it must point to a live window
    // before any exam is opened.
    pJanelaFluxo = m_janela.get();
    pPopupResumoFluxo = &m_popup;
}

void TstEstatisticas::cleanup()
{
    // The order matters here: the controller and pSolvira let go of the exam first, then the
    // environment goes, and only then the exams it was using.
    C().Exame = nullptr;
    if (pSolvira)
        pSolvira->AjustaExameAtual(nullptr);
    pPopupResumoFluxo = nullptr;
    m_amb.reset();
    m_janela.reset();
    // Exams go before protocols, since each exam was given a plain pointer to its protocol.
    m_exames.clear();
    m_protocolos.clear();
    m_popup.conteudo = {};
    m_popup.visivel = false;
}

TExameMRPA* TstEstatisticas::Abre(amostra::TExameAmostra a, bool descenso)
{
    // The protocol is assigned before the exam is opened because opening already computes and
    // shows the page, and the dip groups depend on this flag.
    auto p = std::make_unique<TProtocoloMRPA>();
    p->AjustaEfetuarDesenco(descenso);
    a->AtribuiProtocolo(p.get());
    a->AjustaStatusExame(2);
    m_protocolos.push_back(std::move(p));
    // From here on the parameter is empty, so the exam is reached through the list. Storing it
    // first means the controller never receives a pointer to something about to be destroyed.
    m_exames.push_back(std::move(a));
    C().AbreExame(m_exames.back().exame.get());
    return m_exames.back().exame.get();
}

// Indices after opening: 0 total, 1 Manhã, 2 Tarde, 3 Sono. The PAS means are (131 + 131) / 2 =
// 131, (134 + 122) / 2 = 128 and 110. Over the seven valid readings the sum is 848, and 848 / 7 =
// 121.1 gives the 121 the page shows.
TExameMRPA* TstEstatisticas::AbreMAPA(bool descenso)
{
    auto a = amostra::Exame(ExameMAPA, Em(15, 10, 0), Em(16, 9, 30));
    Periodo(*a, QStringLiteral("Manhã"), QStringLiteral("07:00"), QStringLiteral("12:59"), 0);
    Periodo(*a, QStringLiteral("Tarde"), QStringLiteral("13:00"), QStringLiteral("22:59"), 0);
    // Crosses midnight, and its limits are lower than the awake ones, so a test can tell from a
    // limit which period was used.
    Periodo(*a, QStringLiteral("Sono"), QStringLiteral("23:00"), QStringLiteral("06:59"), 1, {120, 80, 70, 40, 100, 50});
    amostra::Leitura(*a, Em(15, 10, 0), 131, 80, 70, 1);
    amostra::Leitura(*a, Em(15, 11, 0), 131, 80, 70, 1);
    amostra::Leitura(*a, Em(15, 14, 5), 134, 82, 72, 1);
    amostra::Leitura(*a, Em(15, 16, 0), 122, 76, 70, 1);
    amostra::Leitura(*a, Em(16, 1, 0), 110, 65, 60, 1);
    amostra::Leitura(*a, Em(16, 2, 0), 110, 65, 60, 1);
    amostra::Leitura(*a, Em(16, 3, 0), 110, 65, 60, 1);
    // The last argument marks this reading as invalid. Its PAS of 90 would be the lowest of the
    // exam, so a minimum of 110 proves that invalid readings are left out.
    amostra::Leitura(*a, Em(16, 5, 0), 90, 60, 60, 0);
    return Abre(std::move(a), descenso);
}

// ------------------------------------------------------------------ the page

void TstEstatisticas::paginaAmbulatorial()
{
    TExameMRPA* e = AbreMAPA();
    // Worked values: 7 of 8 valid is 87.5 %, shown rounded as "88 %" and with one decimal as
    // "87,5%". The lowest PAS, 110, occurs at 01:00, 02:00 and 03:00, and the first time is
    // reported. The dip of 14,73% matches (129 - 110) / 129, with the awake mean as the whole
    // number 129; 129.5 would give 15,06%. The awake span ends at 23:00, where sleep starts,
    // though the last awake period is entered as 22:59.
    const QList<QPair<const char*, QString>> esperado{
        {"pEditMaiorPASExame", "134"},
        {"pEditHoraMaiorPASExame", "às 14:05 de 15/12/2026"},
        {"pEditMenorPASExame", "110"},
        {"pEditHoraMenorPASExame", "às 01:00 de 16/12/2026"},
        {"pEditTotalMedidas", "8"},
        {"pEditTotalMedidasResumo", "8"},
        {"LabelMedidasValidas", "7"},
        {"pEditTotalMedidasInvalidas", "1"},
        {"pEditPercentualMedidasValidas", "88 %"},
        {"LabelPercentualDeValidas", "87,5%"},
        {"pEditTempoGravacao", "23 hs 30 min."},
        {"pEditInicioGravacao", "15/12/2026 10:00"},
        {"pEditFinalGravacao", "16/12/2026 09:30"},
        {"pEditInicioVigilia", "07:00"},
        {"pEditFinalVigilia", "23:00"},
        {"pEditDescensoPAS", "14,73%"},
        {"MostraPASDescenso", "14,73"},
        {"pEditNroMedidas", "7"},
        {"pEditMediaPAS", "121"},
        {"pLabelMostraPeriodoEstatistica", "Estatísticas do Período: Período Total"},
        {"pEditHoraMaiorPASPeriodo", "às 14:05 de 15/12/2026"},
    };
    // The field name goes into the failure message, since the line number is the same for every
    // entry of the table.
    for (const auto& [nome, texto] : esperado)
        QVERIFY2(T(nome) == texto, qPrintable(QLatin1String(nome) + QStringLiteral(": ") + T(nome)));
    const TConteudoEstatisticas& c = m_janela->estatisticas.conteudo;
    QCOMPARE(c.descenso.linhas.at(0).at(0), QStringLiteral("Descenso de Sono"));
    QCOMPARE(c.descenso.linhas.at(0).at(1), QStringLiteral("14,73%"));
    for (const char* g : {"pGroupBoxDescensoSono", "pGroupBoxAscesaoMatinal", "pGroupDescenso"})
        QCOMPARE(c.visiveis.value(QLatin1String(g)), true);

    // The morning surge as computed, and one that could not be.
    e->AjustaAscensaoPAS(23);
    // Showing again is needed because the setter changes only the exam. The page repeats the
    // stored value and does not recompute it, otherwise the 23 would be lost.
    C().MostraEstatisticas(0);
    QCOMPARE(T("pEditAscensaoPAS"), QStringLiteral("23"));
    QCOMPARE(T("MostraPASAscensao"), QStringLiteral("23"));
    QCOMPARE(m_janela->estatisticas.conteudo.descenso.linhas.at(1),
             (QStringList{"Ascensão Matinal", "23 mmHg", " -- ", " -- ", " -- "}));
    // -9999 marks a value that could not be computed; the page must turn it into the "no value"
    // text and never print the number.
    e->AjustaAscensaoPAS(-9999);
    e->AjustaDescensoPAD(-9999);
    C().MostraEstatisticas(0);
    QCOMPARE(T("pEditAscensaoPAS"), kSemValorPagina);
    QCOMPARE(T("pEditDescensoPAD"), kSemValorPagina);
    QCOMPARE(T("MostraPADDescenso"), kSemValorPagina);
    QCOMPARE(m_janela->estatisticas.conteudo.descenso.linhas.at(1), (QStringList{"Ascensão Matinal"} + QStringList(4, " -- ")));

    // Another period chosen: its block.
    C().MostraEstatisticas(3);
    QCOMPARE(T("pLabelMostraPeriodoEstatistica"), QStringLiteral("Estatísticas do Período: Sono"));
    QCOMPARE(T("pEditMediaPAS"), QStringLiteral("110"));
    // Three, not four: the invalid reading at 05:00 lies inside the sleep period but is not
    // counted.
    QCOMPARE(T("pEditNroMedidas"), QStringLiteral("3"));
}

// An empty dip text goes with hidden groups, when no dip is wanted. " -- " goes with visible
// groups, when a dip is wanted but has no value.
void TstEstatisticas::paginaSemDescensoOuSemValidas_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<bool>("grupos");
    QTest::addColumn<QString>("descenso");
    QTest::newRow("MRPA") << 0 << "3 Dias" << false << "";
    QTest::newRow("protocolo sem descenso") << 1 << "23 hs 30 min." << false << "";
    // With the percentage at 0 the recording time is still shown; in the next row, with no valid
    // reading counted, the time is lost as well.
    QTest::newRow("0 % válidas") << 2 << "23 hs 30 min." << true << " -- ";
    QTest::newRow("nenhuma válida") << 3 << " -- " << true << " -- ";
}

void TstEstatisticas::paginaSemDescensoOuSemValidas()
{
    QFETCH(int, caso);
    QFETCH(QString, tempo);
    QFETCH(bool, grupos);
    QFETCH(QString, descenso);
    if (caso == 0) {
        auto a = amostra::ExameMRPA(3, 4);
        // The recording time of a home exam comes from this number of days, not from the start and
        // end times, hence "3 Dias".
        a->AjustaTempoMonitorizacao(3);
        Abre(std::move(a));
    } else {
        // Cases 2 and 3 start from a normal exam and overwrite one total after the calculation, so
        // each condition is tested apart from the other. Case 1 differs only in its protocol.
        TExameMRPA* e = AbreMAPA(caso != 1);
        if (caso == 2)
            e->AjustaPercentualMedidasValidas(0);
        if (caso == 3)
            e->AjustaTotalMedidasValidas(0);
        C().MostraEstatisticas(0);
    }
    QCOMPARE(T("pEditTempoGravacao"), tempo);
    QCOMPARE(T("pEditDescensoPAS"), descenso);
    QCOMPARE(T("MostraFCDescenso"), descenso);
    for (const char* g : {"pGroupBoxDescensoSono", "pGroupBoxAscesaoMatinal", "pGroupDescenso", "pGroupAscensao",
                          "pGroupQualidade"})
        QCOMPARE(m_janela->estatisticas.conteudo.visiveis.value(QLatin1String(g)), grupos);
    // The extremes were computed when the exam was opened and are still stored, so this shows that
    // the page hides them once the valid total is zero.
    if (caso == 3) {
        QCOMPARE(T("pEditMaiorPASExame"), kSemValorPagina);
        QCOMPARE(T("pEditHoraMaiorPASExame"), kSemValorPagina);
        QCOMPARE(T("LabelTotalDeMedidas"), kSemValorPagina);
    }
}

void TstEstatisticas::tempoGravacao_data()
{
    QTest::addColumn<double>("horas");
    QTest::addColumn<QString>("texto");
    QTest::newRow("23h30") << 23.5 << "23 hs 30 min.";
    QTest::newRow("26,25h") << 26.25 << "26 hs 15 min.";
    // Seconds are rounded to the nearest minute and the carry reaches the hour: 2:59:45 becomes 3
    // hs 0 min., not 2 hs 60 min.
    QTest::newRow("2h59m45s") << 2 + 59 / 60.0 + 45 / 3600.0 << "3 hs 0 min.";
    // A sixtieth of an hour has no exact binary form, so cutting off the fraction could give 0
    // minutes here.
    QTest::newRow("1h01") << 1 + 1 / 60.0 << "1 hs 1 min.";
    // Hours run on past a day; 24 and 26 are not turned into days or wrapped to 0 and 2.
    QTest::newRow("24h") << 24.0 << "24 hs 0 min.";
}

void TstEstatisticas::tempoGravacao()
{
    QFETCH(double, horas);
    QFETCH(QString, texto);
    const TDateTime inicio = Em(15, 10, 0);
    // TDateTime counts in days, hence the division by 24.
    QCOMPARE(TextoTempoGravacao(inicio, inicio + horas / 24), texto);
    // With the two ends swapped the text is the same, so the length is taken without its sign.
    QCOMPARE(TextoTempoGravacao(inicio + horas / 24, inicio), texto);
}

void TstEstatisticas::gradesENadaDoExameAnterior()
{
    // Daytime readings only: the sleep column reads " -- ".
    auto a = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    amostra::PeriodosVigiliaSono(*a);
    for (int i = 0; i < 4; ++i)
        amostra::Leitura(*a, Em(10, 10 + i, 0), 120 + i, 75, 70, 1);
    Abre(std::move(a));
    // The fake copies new contents into the same object, so this reference shows the second exam
    // after the next Abre. The later checks rely on that.
    const TConteudoEstatisticas& c = m_janela->estatisticas.conteudo;
    // The rows do not include the titles; 21 rows and the title row make the 22 of the real grid.
    QCOMPARE(int(c.principal.linhas.size()) + 1, 22);
    QCOMPARE(c.principal.titulos, (QStringList{"Periodos", "Período Total", "Período de Vigília", "Período de Sono"}));
    QCOMPARE(c.principal.larguras, (QList<int>{130, 100, 100, 100}));
    QCOMPARE(c.principal.linhas.at(0).mid(0, 2), (QStringList{"Nro de Medidas", "4"}));
    QCOMPARE(c.principal.linhas.at(20).at(0), QStringLiteral("Dist. de Perct. FP Alta"));
    QCOMPARE(c.principal.linhas.at(12).at(1), QStringLiteral("100,00%"));
    for (const QStringList& l : c.principal.linhas)
        QCOMPARE(l.at(3), kSemValorPagina);
    QCOMPARE(c.mediaHoraria.titulos, (QStringList{"Dia", "Hora", "Média PAS", "PAS", "Média PAD", "PAD"}));
    // Each day is listed in full, 24 rows, including the hours without readings. Row 10 is
    // therefore 10:00 on the first day and row 0 its midnight hour.
    QCOMPARE(int(c.mediaHoraria.linhas.size()) % 24, 0);
    QCOMPARE(c.mediaHoraria.linhas.at(10), (QStringList{"10/12/2026", "10:00 - 10:59", "120", "3", "75", "3"}));
    QCOMPARE(c.mediaHoraria.linhas.at(0).mid(2),
             (QStringList{" Não Houve Medidas ", " ----- ", " ----- ", " ----- "}));
    // Comes from the period times, so it is filled although the sleep period has no readings.
    QCOMPARE(T("pEditFinalVigilia"), QStringLiteral("23:00"));

    // A home exam with the total and one awake period after it.
    auto b = amostra::Exame(ExameMRPA, Em(10, 0, 0), Em(12, 23, 59));
    Periodo(*b, QStringLiteral("Manhã"), QStringLiteral("06:00"), QStringLiteral("11:59"), 0);
    amostra::Leitura(*b, Em(10, 8, 0), 128, 82, 70, 1);
    Abre(std::move(b));
    QCOMPARE(T("pEditFinalVigilia"), QString());
    QCOMPARE(c.mediaHoraria.titulos.at(3), QStringLiteral("Classificação PAS"));
    // A single empty row replaces the hourly rows of the exam before; leftover rows would show up
    // here.
    QCOMPARE(c.mediaHoraria.linhas, QList<QStringList>{QStringList()});
    QCOMPARE(int(c.principal.titulos.size()), 3);
}

// ------------------------------------------------------------------ periods

void TstEstatisticas::ajustaVizinhos()
{
    AbreMAPA();
    TTelaPeriodosFalsa& t = m_janela->periodos;
    // The combo lists come from the database and are filled as soon as an exam is opened, before a
    // period is selected.
    QVERIFY(t.listas.intervalos.contains(QStringLiteral("15 minutos")));
    QVERIFY(t.listas.biblioteca.contains(QStringLiteral("Período de Sono (MAPA)")));
    C().MostraPeriodo(1);
    QCOMPARE(t.editor.nome, QStringLiteral("Manhã"));
    QCOMPARE(t.editor.intervalo, QStringLiteral("15 minutos"));
    QVERIFY(t.editor.habilitado);
    t.editor.horaFinal = QStringLiteral("13:29");
    // Row 2 is the same period as index 1 above. AtualizaPeriodo works on the selected row, so the
    // two must be kept in step by hand.
    t.linha = 2;
    C().AtualizaPeriodo(true);
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);
    TExameMRPA* e = dynamic_cast<TExameMRPA*>(C().Exame);
    QCOMPARE(e->PegaPeriodo(1)->PegaHoraFinal(), QStringLiteral("13:29"));
    // The neighbour is moved so that the periods neither overlap nor leave a gap: an end of 13:29
    // makes the next start 13:30.
    QCOMPARE(e->PegaPeriodo(2)->PegaHoraInicial(), QStringLiteral("13:30"));
    // These rows carry no title row, so here the row equals the period index and 2 is Tarde, with
    // its start in column 1.
    QCOMPARE(C().GradesPeriodos.periodos.linhas.at(2).at(1), QStringLiteral("13:30"));

    // A start across midnight: the period ending at 23:59 ends at 00:59.
    auto a = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    Periodo(*a, QStringLiteral("Madrugada"), QStringLiteral("00:00"), QStringLiteral("06:59"), 1);
    Periodo(*a, QStringLiteral("Dia"), QStringLiteral("07:00"), QStringLiteral("23:59"), 0);
    amostra::Leitura(*a, Em(10, 10, 0), 120, 75, 70, 1);
    e = Abre(std::move(a));
    C().MostraPeriodo(1);
    t.editor.horaInicial = QStringLiteral("01:00");
    t.linha = 2;
    C().AtualizaPeriodo(true);
    // The period before one that starts at 00:00 is the one that ends at 23:59. Its new end is one
    // minute before 01:00, which now lies after midnight.
    QCOMPARE(e->PegaPeriodo(1)->PegaHoraInicial(), QStringLiteral("01:00"));
    QCOMPARE(e->PegaPeriodo(2)->PegaHoraFinal(), QStringLiteral("00:59"));
}

void TstEstatisticas::atualizaRecusa_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    // Equal limits are refused too: the highest must be strictly above the lowest. The values 135,
    // 85 and 100 are the highest limits of the period Manhã.
    QTest::newRow("PAS igual") << "menorPAS" << "135" << "A maior PAS não pode ser menor ou igual à menor PAS.";
    QTest::newRow("PAD igual") << "menorPAD" << "85" << "A maior PAD não pode ser menor ou igual à menor PAD.";
    QTest::newRow("FP igual") << "menorFC" << "100" << "A maior FP não pode ser menor ou igual à menor FP.";
    QTest::newRow("hora inválida") << "horaInicial" << "25:00" << "Verifique os horários para o período.";
    // What an hour field with a mask holds when nothing was typed: only the separator.
    QTest::newRow("hora em branco") << "horaFinal" << "  :  " << "Verifique os horários para o período.";
    QTest::newRow("limite não inteiro") << "maiorPAD" << "8,5" << "Por favor verifique os limites de normalidade.";
    QTest::newRow("limite vazio") << "menorFC" << "" << "Por favor verifique os limites de normalidade.";
    QTest::newRow("intervalo fora da tabela")
        << "intervalo" << "7 minutos" << "Escolha um intervalo de medidas válido para o período.";
}

void TstEstatisticas::atualizaRecusa()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    TExameMRPA* e = AbreMAPA();
    TTelaPeriodosFalsa& t = m_janela->periodos;
    C().MostraPeriodo(1);
    // A copy, not a reference, because t.editor is changed below and the old values are needed for
    // the comparison.
    const TEditorPeriodo antes = t.editor;
    const TLimites limites = e->PegaPeriodo(1)->PegaLimites();
    // Leads from the field names in the data table to the editor fields. A name used there must
    // also be entered here, because value() returns null for an unknown key and the result is
    // dereferenced.
    QHash<QString, QString*> campos{{"menorPAS", &t.editor.menorPAS}, {"menorPAD", &t.editor.menorPAD},
                                    {"menorFC", &t.editor.menorFC},   {"maiorPAD", &t.editor.maiorPAD},
                                    {"horaInicial", &t.editor.horaInicial}, {"horaFinal", &t.editor.horaFinal},
                                    {"intervalo", &t.editor.intervalo}};
    *campos.value(campo) = valor;
    // A second, valid change must not slip through either.
    t.editor.nome = QStringLiteral("Outro nome");
    t.linha = 2;
    const int vezes = m_janela->estatisticas.vezes;
    C().AtualizaPeriodo(true);
    QCOMPARE(m_amb->mensagens.UltimoTexto(), mensagem);
    // Checking comes before storing. One bad field leaves the whole period as it was, including
    // the valid new name, and the statistics are not shown again.
    QCOMPARE(e->PegaPeriodo(1)->PegaNome(), antes.nome);
    QCOMPARE(e->PegaPeriodo(1)->PegaLimites(), limites);
    QCOMPARE(e->PegaPeriodo(1)->PegaHoraInicial(), antes.horaInicial);
    QCOMPARE(e->PegaPeriodo(1)->PegaIntervalo(), 15);
    QCOMPARE(m_janela->estatisticas.vezes, vezes);
}

void TstEstatisticas::periodoTotalESemMudanca()
{
    TExameMRPA* e = AbreMAPA();
    TTelaPeriodosFalsa& t = m_janela->periodos;
    // Unchanged: nothing recomputed or shown again.
    C().MostraPeriodo(2);
    // Row 3 is index 2, the period just shown, so the editor holds exactly what the exam already
    // has.
    t.linha = 3;
    int vezes = m_janela->estatisticas.vezes;
    C().AtualizaPeriodo(true);
    QCOMPARE(m_janela->estatisticas.vezes, vezes);
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);

    // The total period: only its limits; its type stays none.
    C().MostraPeriodo(0);
    QVERIFY(!t.editor.habilitado);
    QCOMPARE(t.editor.tipo, -1);
    t.editor.maiorPAS = QStringLiteral("140");
    // A period that can be edited needs an interval from the table. For the total period the blank
    // is ignored, and the stored 15 must survive.
    t.editor.intervalo.clear();
    t.linha = 1;
    C().AtualizaPeriodo(true);
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);
    QCOMPARE(e->PegaPeriodo(0)->PegaMaiorLimitePAS(), 140);
    QCOMPARE(e->PegaPeriodo(0)->PegaTipoPeriodo(), -1);
    QCOMPARE(e->PegaPeriodo(0)->PegaIntervalo(), 15);
    // New limits change the load figures, so the page has to be refreshed, unlike in the unchanged
    // case above.
    QVERIFY(m_janela->estatisticas.vezes > vezes);

    // Only the total period: nothing to select.
    auto a = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    amostra::Leitura(*a, Em(10, 10, 0), 120, 75, 70, 1);
    Abre(std::move(a));
    // The total period alone does not count as something to edit: the editor is left blank and an
    // update only brings a message.
    QVERIFY(t.editor.semPeriodos);
    QCOMPARE(t.editor.nome, QString());
    C().AtualizaPeriodo(true);
    QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("Nenhum período foi selecionado"));
}

void TstEstatisticas::adicionaEExclui()
{
    TExameMRPA* e = AbreMAPA();
    TTelaPeriodosFalsa& t = m_janela->periodos;
    // A name the library does not have is passed over, and the count stays at the total plus
    // three.
    C().AdicionaPeriodo(QStringLiteral("Nenhum com este nome"));
    QCOMPARE(e->PegaPeriodos().PegaQuantidade(), 4);
    C().AdicionaPeriodo(QStringLiteral("Período de Sono (MAPA)"));
    QCOMPARE(e->PegaPeriodos().PegaQuantidade(), 5);
    QVERIFY(C().GradesPeriodos.nomes.contains(QStringLiteral("Período de Sono (MAPA)")));

    // The header and the total period cannot go; "Não" keeps the period.
    for (int linha : {0, 1}) {
        t.linha = linha;
        C().ExcluiPeriodo();
        QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("Não é possível excluir o período selecionado."));
    }
    t.linha = 2;
    // The answer serves for one question only: the second ExcluiPeriodo below is given none and
    // goes through.
    m_amb->mensagens.Responde(BotaoNao);
    C().ExcluiPeriodo();
    QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("Deseja realmente excluir o período selecionado ?"));
    QCOMPARE(e->PegaPeriodos().PegaQuantidade(), 5);
    // Copied before the deletion, because the period it comes from is gone afterwards.
    const QString nome = e->PegaPeriodo(1)->PegaNome();
    C().ExcluiPeriodo();
    QCOMPARE(e->PegaPeriodos().PegaQuantidade(), 4);
    QVERIFY(!C().GradesPeriodos.nomes.contains(nome));
    // Four periods fill rows 1 to 4, so row 9 is past the end. That is ignored without a message,
    // unlike the rows of the title and the total period.
    t.linha = 9;
    const int n = m_amb->mensagens.Quantidade();
    C().ExcluiPeriodo();
    QCOMPARE(m_amb->mensagens.Quantidade(), n);

    // The total and one other period: that one stays.
    auto a = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    // An exam must keep at least one period besides the total, so row 2, which could be deleted
    // above, is refused here.
    Periodo(*a, QStringLiteral("Dia"), QStringLiteral("00:00"), QStringLiteral("23:59"), 0);
    e = Abre(std::move(a));
    t.linha = 2;
    C().ExcluiPeriodo();
    QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("Não é possível excluir o período selecionado."));
    QCOMPARE(e->PegaPeriodos().PegaQuantidade(), 2);
}

void TstEstatisticas::unificadosDoMRPA()
{
    auto a = amostra::ExameMRPA(3, 4);
    TExameMRPA* e = Abre(std::move(a));
    // Set after opening, through the protocol the exam already points to; the controller reads it
    // when a period is added or deleted.
    m_protocolos.back()->AjustaUnificarPeriodos(true);
    TConfiguracao* cfg = m_amb->Config();
    // Each value differs from the usual limits, so the comparison below shows that the new period
    // took these and not the library's 135.
    cfg->AjustaLimitesPT({141, 91, 88, 51, 99, 49});
    C().AdicionaPeriodo(QStringLiteral("Período da Manhã (MRPA)"));
    TMediaMedidas* novo = nullptr;
    // Searched by name, so the test does not depend on where in the list the new period was put.
    for (int i = 0; i < e->PegaPeriodos().PegaQuantidade(); ++i)
        if (e->PegaPeriodo(i)->PegaNome() == QStringLiteral("Período da Manhã (MRPA)"))
            novo = e->PegaPeriodo(i);
    QVERIFY(novo);
    QCOMPARE(novo->PegaLimites(), (TLimites{141, 91, 88, 51, 99, 49}));
    // The library's own period type keeps its limits.
    QCOMPARE(cfg->PegaPeriodoPorNome(QStringLiteral("Período da Manhã (MRPA)"))->PegaTipoPeriodo()->PegaLimiteMaiorPAS(),
             135);
    // Row 3 is index 2 and not the total period, yet with unified periods it gets the same
    // refusal.
    m_janela->periodos.linha = 3;
    C().ExcluiPeriodo();
    QCOMPARE(m_amb->mensagens.UltimoTexto(), QStringLiteral("Não é possível excluir o período selecionado."));
}

// ------------------------------------------------------------------ pop-up and limits

void TstEstatisticas::popupResumo()
{
    // Four daytime readings, one above the awake limits; the sleep period
    // has none.
    auto a = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    amostra::PeriodosVigiliaSono(*a);
    // Only the first reading, 150/95, is above 135/85. One of four gives the 25,00% load for both
    // PAS and PAD.
    for (int i = 0; i < 4; ++i)
        amostra::Leitura(*a, Em(10, 10 + i, 0), i == 0 ? 150 : 120, i == 0 ? 95 : 75, 70, 1);
    Abre(std::move(a));
    C().MostraResumoExame();
    QVERIFY(m_popup.visivel);
    const TConteudoResumo& r = m_popup.conteudo;
    QCOMPARE(r.titulos.titulos, (QStringList{"", "PAS", "PAD", "PAM", "FP", "PP"}));
    // PAS, PAD, PAM and FP have three columns each and PP only its mean. With the name column that
    // makes 14, which is why an empty period needs 13 fillers.
    QCOMPARE(r.estatisticas.titulos, (QStringList{"Períodos", "Max.", "Med.", "Min.", "Max.", "Med.", "Min.", "Max.",
                                                  "Med.", "Min.", "Max.", "Med.", "Min.", "Med."}));
    QCOMPARE(r.descenso.titulos, (QStringList{"", "PAS", "PAD", "PAM", "FP"}));
    QCOMPARE(r.cargas.titulos, (QStringList{"Períodos", "PAS", "PAD"}));
    QCOMPARE(r.cargas.linhas.at(1), (QStringList{"Período de Vigília", "25,00%", "25,00%"}));
    QCOMPARE(r.estatisticas.linhas.at(2), QStringList{"Período de Sono"} + QStringList(13, kSemValorResumo));
    QCOMPARE(r.cargas.linhas.at(2), (QStringList{"Período de Sono", kSemValorResumo, kSemValorResumo}));
    QCOMPARE(r.Texto(QStringLiteral("pEditTotalMedidasResumo")), QStringLiteral("4"));
    QCOMPARE(r.Texto(QStringLiteral("pEditPercentualMedidasValidasResumo")), QStringLiteral("100 %"));
    // Runs from the start to the end of the exam, 10:00 to 09:00 the next day, although the last
    // reading was at 13:00.
    QCOMPARE(r.Texto(QStringLiteral("pEditTempoGravacaoResumo")), QStringLiteral("23 hs 0 min."));
    // (150 + 3 × 120) / 4 = 127.5, rounded up to 128.
    QCOMPARE(r.Texto(QStringLiteral("PASMediaPeriodoTotal")), QStringLiteral("128"));
    // No sleep readings: the dip is not computed.
    QCOMPARE(r.descenso.linhas.at(0), QStringList{"Descenso de Sono"} + QStringList(4, " -- "));
    QVERIFY(r.descensoVisivel);

    // A home exam after it: no dip, nothing of the ambulatory one.
    Abre(amostra::ExameMRPA(3, 4));
    C().MostraResumoExame();
    QVERIFY(!m_popup.conteudo.descensoVisivel);
    // The rows are cleared even though the block is hidden, so no old numbers could appear if it
    // were shown later.
    QCOMPARE(m_popup.conteudo.descenso.linhas.at(0), QStringList{"Descenso de Sono"} + QStringList(4, " -- "));
}

// The limit comes from the period that covers the time: true asks for the highest PAS, false for
// the highest PAD. No readings are needed, as the exam here has none.
void TstEstatisticas::limitePorHorario()
{
    auto a = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    amostra::PeriodosVigiliaSono(*a);
    Abre(std::move(a));
    QCOMPARE(C().PegaLimitePorHorario(Em(10, 10, 0), true), 135);
    QCOMPARE(C().PegaLimitePorHorario(Em(10, 23, 30), true), 120);
    QCOMPARE(C().PegaLimitePorHorario(Em(10, 23, 30), false), 70);
    // 22:59:30 falls between the awake end of 22:59 and the sleep start of 23:00 and still counts
    // as awake, so the last minute belongs to its period in full. The .0 keeps the division from
    // becoming integer and giving 0.
    QCOMPARE(C().PegaLimitePorHorario(Em(10, 22, 59) + 30 / 86400.0, true), 135);
    auto b = amostra::Exame(ExameMAPA, Em(10, 10, 0), Em(11, 9, 0));
    Periodo(*b, QStringLiteral("Dia"), QStringLiteral("07:00"), QStringLiteral("22:59"), 0);
    Abre(std::move(b));
    // No period covers 03:00, since this exam has only the day one besides the total, and the
    // total is not used as a fallback; 0 means no limit.
    QCOMPARE(C().PegaLimitePorHorario(Em(10, 3, 0), true), 0);
}

// The rectangle starts at 108, 500 and measures 180 by 142, so its edges are at 288 and 642. All
// four edges count as outside: x runs from 109 to 287 and y from 501 to 641.
void TstEstatisticas::areaPopupResumo_data()
{
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<bool>("dentro");
    QTest::newRow("meio") << QPoint(200, 600) << true;
    QTest::newRow("borda esquerda") << QPoint(108, 600) << false;
    QTest::newRow("logo após a esquerda") << QPoint(109, 600) << true;
    QTest::newRow("borda direita") << QPoint(288, 600) << false;
    QTest::newRow("borda de cima") << QPoint(200, 500) << false;
    QTest::newRow("logo abaixo do topo") << QPoint(200, 501) << true;
    QTest::newRow("borda de baixo") << QPoint(200, 642) << false;
    QTest::newRow("logo acima da base") << QPoint(287, 641) << true;
}

void TstEstatisticas::areaPopupResumo()
{
    QFETCH(QPoint, mouse);
    QFETCH(bool, dentro);
    // QRect::right() gives 287 for this rectangle, so the area must be built from left plus width
    // for 287 to be inside and 288 outside.
    const TAreaResumo a = AreaPopupResumo(QRect(108, 500, 180, 142));
    QCOMPARE(a.Contem(mouse), dentro);
    QVERIFY(ResumoSegueMouse(0, true) && ResumoSegueMouse(1, true));
    // The flag decides for 21, while 2, 3 and 20 do not follow the mouse even with the flag off.
    QVERIFY(ResumoSegueMouse(21, false) && !ResumoSegueMouse(21, true));
    QVERIFY(!ResumoSegueMouse(2, false) && !ResumoSegueMouse(3, false) && !ResumoSegueMouse(20, false));
}

// ------------------------------------------------------------------ the widgets

void TstEstatisticas::paginaEstatisticas()
{
    TJanelaComPaginas janela;
    // Replaces the fake window before the exam is opened, because opening fills whichever window
    // this global points to.
    pJanelaFluxo = &janela;
    TPaginaEstatisticas& p = janela.estatisticas;
    AbreMAPA();
    QCOMPARE(p.Texto(QStringLiteral("pEditTempoGravacao")), QStringLiteral("23 hs 30 min."));
    QCOMPARE(p.Texto(QStringLiteral("pEditHoraMaiorPASExame")), QStringLiteral("às 14:05 de 15/12/2026"));
    QCOMPARE(p.Texto(QStringLiteral("MostraPASDescenso")), QStringLiteral("14,73"));
    QCOMPARE(p.pStringGridEstatisticaPrincipal->rowCount(), 22);
    // One column of row titles and one for each of the four periods.
    QCOMPARE(p.pStringGridEstatisticaPrincipal->columnCount(), 5);
    // Row and column titles whole, never narrower than the widths given.
    QTableWidget* todos = p.pStringGridEstatisticaPrincipal;
    // 130 is the width the controller asks for; the page may widen a column to fit its text but
    // not go below that.
    QVERIFY(todos->columnWidth(0) >= 130);
    for (int col = 0; col < todos->columnCount(); ++col)
        for (int row = 0; row < todos->rowCount(); ++row)
            if (const QTableWidgetItem* item = todos->item(row, col))
                QVERIFY2(QFontMetrics(item->font().resolve(todos->font())).horizontalAdvance(item->text()) <
                             todos->columnWidth(col),
                         qPrintable(item->text()));
    QCOMPARE(p.pStringGridEstatisticaPrincipal->item(21, 0)->text(), QStringLiteral("Dist. de Perct. FP Alta"));
    QCOMPARE(p.pComboBoxPeriodoEstatistica->count(), 4);
    QCOMPARE(p.pGridEstatisticasResumo->item(0, 1)->text(), QStringLiteral("Max."));
    // isHidden is used because this test does not show the page: isVisible would be false for any
    // group, wanted or not.
    QVERIFY(!p.Controle(QStringLiteral("pGroupBoxDescensoSono"))->isHidden());

    // The period chooser: the chosen period's block.
    p.pComboBoxPeriodoEstatistica->setCurrentIndex(3);
    p.pComboBoxPeriodoEstatisticaChange(3);
    QCOMPARE(p.Texto(QStringLiteral("pLabelMostraPeriodoEstatistica")), QStringLiteral("Estatísticas do Período: Sono"));
    // A combo box reports -1 when nothing is selected. The page keeps the block it has, so the
    // mean of Sono is still 110 below.
    p.pComboBoxPeriodoEstatisticaChange(-1);
    QCOMPARE(p.Texto(QStringLiteral("pEditMediaPAS")), QStringLiteral("110"));

    // A home exam without a sleep period after it: nothing of the first stays.
    auto b = amostra::Exame(ExameMRPA, Em(10, 0, 0), Em(12, 23, 59));
    Periodo(*b, QStringLiteral("Manhã"), QStringLiteral("06:00"), QStringLiteral("11:59"), 0);
    amostra::Leitura(*b, Em(10, 8, 0), 128, 82, 70, 1);
    Abre(std::move(b));
    QCOMPARE(p.Texto(QStringLiteral("pEditFinalVigilia")), QString());
    QCOMPARE(p.Texto(QStringLiteral("pEditDescensoPAS")), QString());
    QVERIFY(p.Controle(QStringLiteral("pGroupBoxDescensoSono"))->isHidden());
    // The title row and the one empty row of a home exam.
    QCOMPARE(p.pStringGridMediaHoraria->rowCount(), 2);
    QCOMPARE(p.pStringGridMediaHoraria->item(0, 3)->text(), QStringLiteral("Classificação PAS"));
    // Put back before the local window is destroyed at the end of the function, so that cleanup
    // does not run with a pointer to a dead window.
    pJanelaFluxo = m_janela.get();
}

void TstEstatisticas::paginaPeriodos()
{
    TJanelaComPaginas janela;
    pJanelaFluxo = &janela;
    TPaginaPeriodos& p = janela.periodos;
    // The page is shown because this test types and clicks on it as a user would.
    p.show();
    TExameMRPA* e = AbreMAPA();
    // The title row and four periods, with the total period selected on opening.
    QCOMPARE(p.pStringGridPeriodos->rowCount(), 5);
    QCOMPARE(p.pEditNomePeriodo->text(), QStringLiteral("Período Total"));
    QVERIFY(!p.pEditNomePeriodo->isEnabled() && p.pEditInformaLimiteMaiorPAS->isEnabled());
    // Moving the current cell acts like a click on the row: the page turns grid row 2 into index 1
    // and fills the editor.
    p.pStringGridPeriodos->setCurrentCell(2, 0);
    QCOMPARE(p.pEditNomePeriodo->text(), QStringLiteral("Manhã"));
    QCOMPARE(p.pComboIntervalos->currentText(), QStringLiteral("15 minutos"));
    QCOMPARE(p.pComboBoxTipoPeriodo->currentIndex(), 0);

    // Only digits reach the limits; backspace still works.
    p.pEditInformaLimiteMenorPAS->clear();
    // The letters, the sign and the comma are dropped key by key, leaving 8 and 5. Backspace and
    // another 8 then make 88, still below the 135 the highest PAS needs.
    QTest::keyClicks(p.pEditInformaLimiteMenorPAS, QStringLiteral("a-8,5x"));
    QCOMPARE(p.pEditInformaLimiteMenorPAS->text(), QStringLiteral("85"));
    QTest::keyClick(p.pEditInformaLimiteMenorPAS, Qt::Key_Backspace);
    QTest::keyClicks(p.pEditInformaLimiteMenorPAS, QStringLiteral("8"));
    QCOMPARE(p.pEditInformaLimiteMenorPAS->text(), QStringLiteral("88"));
    // Both changes go in one click, and the neighbour rule works through the real page as it does
    // with the fake.
    p.pEditHoraFinal->setText(QStringLiteral("13:29"));
    QTest::mouseClick(p.pBotaoAtualizarPeriodo, Qt::LeftButton);
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);
    QCOMPARE(e->PegaPeriodo(1)->PegaMenorLimitePAS(), 88);
    QCOMPARE(e->PegaPeriodo(2)->PegaHoraInicial(), QStringLiteral("13:30"));

    // A library period added from the combo.
    p.pComboBoxSelecionaNovoPeriodo->setCurrentIndex(
        p.pComboBoxSelecionaNovoPeriodo->findText(QStringLiteral("Período de Vigília (MAPA)")));
    QTest::mouseClick(p.pBotao_Novo_Periodo, Qt::LeftButton);
    QCOMPARE(e->PegaPeriodos().PegaQuantidade(), 5);
    // The grid is filled again after the addition: five periods and the title row.
    QCOMPARE(p.pStringGridPeriodos->rowCount(), 6);
    pJanelaFluxo = m_janela.get();
}

// Supplies main with a QApplication, which the widget tests need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstEstatisticas)
#include "tst_estatisticas.moc"
