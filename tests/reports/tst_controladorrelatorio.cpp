// The report controller on a real database and the real templates: which
// template each exam takes, the variables and texts it fills, the captions
// of a build, the paper, the diary, the options' layout and defaults, the
// designer's access, and the PDFs of the four exam kinds and of the diary.
#include "ambienterelatorio.h"
#include "conferenciapdf.h"
#include "exam/mediamedidas.h"
#include "platform/cor.h"
#include "platform/formato.h"
#include "platform/report/erro.h"
#include "platform/report/exportacao.h"
#include "platform/report/modelosrelatorio.h"
#include "platform/report/visualizador.h"
#include "platform/senhas.h"
#include "reports/acessodesigner.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using relatorioteste::Em;

// Every variable the controller may write, each declared with the value
// "x", and every named object it fills: what is left as "x" or "-" was not
// written.
const char* const kVariaveis[] = {
    "pCheckExame", "pCheckLaudo", "IdadePaciente", "pCheckExamesITB", "pMetodoMedidaITB", "pCheckMedidas",
    "pCheckEstatisticas", "pCheckEstatisticasTotalEPeriodos", "pCheckEstatisticaResumida", "pCheckSoEstatisticas",
    "pCheckTodasMedidas", "pCheckResumoExame", "pCheckDescenso", "pCheckMediaHoraria", "pCheckEvolucao",
    "pCheckIARA", "pCheckAbaixoLimites", "pCheckTendencias"};

// Builds a template that carries every item the tests read back, each with a placeholder. The
// placeholders are what make a write visible: a test sees that the controller reached an item
// because its value is no longer the one given here. The paper is a parameter so that papel() can
// start from a known size.
QByteArray ModeloCompleto(const char* papel = "A5")
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<relatorio versao=\"1\">\n<variaveis>\n";
    // The inner quotes make the initial value the text x rather than a name to evaluate.
    // Escritas() compares with exactly that text, so the two must change together.
    for (const char* v : kVariaveis)
        xml += QByteArray("<variavel nome=\"") + v + "\" valor=\"'x'\"/>\n";
    // The page name matters: papel() looks the page up as FrpPrincipal to read the paper chosen
    // for it.
    xml += QByteArray("</variaveis>\n<pagina nome=\"FrpPrincipal\" papel=\"") + papel + "\">\n"
           "<banda nome=\"B\" tipo=\"mestre\" topo=\"0\" altura=\"200\">\n";
    // The two quadrant labels match the entries textosDoExame() fills: LabelQuadrante1 takes index
    // 0 and LabelQuadranteAnterior4 takes index 3, so the labels count from 1 and the arrays from
    // 0. With expressoes off, the "-" stays plain text until something replaces it.
    for (const char* m : {"Anamnese", "IndicacaoClinica", "Medicamentos", "MemoDataLaudo", "MemoDuracao",
                          "LabelQuadrante1", "LabelQuadranteAnterior4"})
        xml += QByteArray("<memo nome=\"") + m + "\" x=\"0\" y=\"0\" largura=\"100\" altura=\"18\" "
                                                 "expressoes=\"false\">-</memo>\n";
    // The fill starts as black, so the colour that textosDoExame() configures can only be there if
    // the build applied it.
    xml += "<forma nome=\"pShapeMediaHorariaAcima\" x=\"0\" y=\"0\" largura=\"10\" altura=\"10\" fundo=\"#000000\"/>\n"
           "</banda>\n</pagina>\n</relatorio>\n";
    return xml;
}

// Only what every template must carry.
const QByteArray kModeloMinimo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<relatorio versao=\"1\"><variaveis>"
                                 "<variavel nome=\"pCheckExame\" valor=\"True\"/>"
                                 "<variavel nome=\"pCheckLaudo\" valor=\"True\"/>"
                                 "<variavel nome=\"IdadePaciente\" valor=\"0\"/>"
                                 "<variavel nome=\"pCheckTendencias\" valor=\"True\"/></variaveis>"
                                 "<pagina nome=\"Outra\" papel=\"A4\"><banda nome=\"B\" tipo=\"mestre\" topo=\"0\" "
                                 "altura=\"20\"><memo nome=\"M\" x=\"0\" y=\"0\" largura=\"100\" altura=\"18\">"
                                 "[IdadePaciente]</memo></banda></pagina></relatorio>\n";

// Returns the names in the order of kVariaveis, not in the order the controller wrote them, so the
// expected lists in the data must follow that order too. A name the template does not declare is
// skipped, and a variable written with the text "x" would count as not written.
QStringList Escritas(const TRelatorio& r)
{
    QStringList escritas;
    for (const char* v : kVariaveis) {
        const QString n = QString::fromLatin1(v);
        if (r.ExisteVariavel(n) && r.Variavel(n).toString() != QLatin1String("x"))
            escritas << n;
    }
    return escritas;
}

// A missing memo gives a marker text instead of a null pointer, so a comparison fails with a
// readable value rather than crashing the run.
QString Texto(const TRelatorio& r, const char* nome)
{
    auto* m = r.Procura<TMemo>(QString::fromLatin1(nome));
    return m ? m->Texto() : QStringLiteral("(ausente)");
}

// The text of a PDF, its lines joined by blanks.
QString TextoPdf(const QString& arquivo)
{
    // The final "-" sends the text to standard output, and -layout keeps items printed side by
    // side on one line. simplified() then turns each run of blanks and line breaks into one blank,
    // which is why the expected lines in the tests are written with single blanks.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Unlike TextoPdf(), this keeps the line breaks. It serves for the document's properties, such as
// the title and the paper size, which are not part of the page text.
QString InfoPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {arquivo});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a test with its data by the _data
// suffix, so renaming one means renaming the other. The class has no fields: the tests that need
// an exam create their own TAmbienteRelatorio, and its destructor runs before the next test
// starts.
class TstControladorRelatorio : public QObject {
    Q_OBJECT
private slots:
    void modeloPorTipo_data();
    void modeloPorTipo();
    void substituiQuebrasDeLinha_data();
    void substituiQuebrasDeLinha();
    void variaveisELegendasPorTipo_data();
    void variaveisELegendasPorTipo();
    void textosDoExame();
    void duracao_data();
    void duracao();
    void papel_data();
    void papel();
    void diario_data();
    void diario();
    void funcaoLimiteEmQualquerCaixa();
    void modeloSemItensOpcionaisMonta();
    void modeloAusenteDaOErroDoMotor();
    void leiautePorTipo_data();
    void leiautePorTipo();
    void padroesPorFamilia();
    void exportacaoSemDialogo_data();
    void exportacaoSemDialogo();
    void iaraSegueAPermissao();
    void laudoSemTextoFicaDesmarcado();
    void assinaturaSoComResponsavelEImagem();
    void botoesDeEnvio_data();
    void botoesDeEnvio();
    void designerSoComOParCerto();
    void parDoDesignerPeloTerminalSemEco();
    void pdfCompletoDoMAPA();
    void pdfsDosOutrosTipos();
    void descensoEAscensaoEmCadaModelo_data();
    void descensoEAscensaoEmCadaModelo();
    void modelosImprimemDescensoEAscensaoFormatados();
};

// The rows state the precedence. For types 0, 1, 20 and 21 the one-page summary wins over
// telemedicine, so both flags together still give kSimples. Types 2 and 3 have one template each
// and ignore both flags, and a type that is not known gives an empty name.
void TstControladorRelatorio::modeloPorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("umaPagina");
    QTest::addColumn<bool>("telemedicina");
    QTest::addColumn<QString>("modelo");
    for (int tipo : {0, 1, 20, 21}) {
        const QByteArray t = QByteArray::number(tipo);
        QTest::newRow(t + " completo") << tipo << false << false << modelos::kPrincipal;
        QTest::newRow(t + " telemedicina") << tipo << false << true << modelos::kTelemedicina;
        QTest::newRow(t + " resumo") << tipo << true << false << modelos::kSimples;
        QTest::newRow(t + " resumo em telemedicina") << tipo << true << true << modelos::kSimples;
    }
    // The remaining types go through the four combinations of flags, which shows that neither flag
    // changes their result.
    for (bool umaPagina : {false, true})
        for (bool tele : {false, true}) {
            // The suffix keeps the row names distinct: the four passes give an empty suffix, "
            // tele", " resumo" and " resumo tele".
            const QByteArray s = QByteArray(umaPagina ? " resumo" : "") + (tele ? " tele" : "");
            QTest::newRow("ITB" + s) << 2 << umaPagina << tele << modelos::kITB;
            QTest::newRow("AFR" + s) << 3 << umaPagina << tele << modelos::kAFR;
            QTest::newRow("desconhecido" + s) << 7 << umaPagina << tele << QString();
        }
}

void TstControladorRelatorio::modeloPorTipo()
{
    QFETCH(int, tipo);
    QFETCH(bool, umaPagina);
    QFETCH(bool, telemedicina);
    QFETCH(QString, modelo);
    QCOMPARE(TControladorRelatorio::ModeloPorTipo(tipo, umaPagina, telemedicina), modelo);
}

// Only the CR LF pair counts as a line break. A CR or an LF alone must come through unchanged.
void TstControladorRelatorio::substituiQuebrasDeLinha_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("três linhas") << "a\r\nb\r\nc" << "a, b, c";
    QTest::newRow("LF sozinho fica") << "a\nb" << "a\nb";
    QTest::newRow("CR sozinho fica") << "a\rb" << "a\rb";
    // The first CR does not belong to a pair, so it stays, and only the CR LF after it becomes the
    // separator.
    QTest::newRow("CR antes do par") << "a\r\r\nb" << "a\r, b";
    // The separator is not trimmed at the end: a text that ends in a line break ends in ", ".
    QTest::newRow("par no fim") << "a\r\n" << "a, ";
    QTest::newRow("vazio") << "" << "";
}

void TstControladorRelatorio::substituiQuebrasDeLinha()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(TControladorRelatorio::SubstituiQuebrasDeLinha(texto, QStringLiteral(", ")), esperado);
}

// Gives for each exam type the variables that the build must write and the exact run of progress
// captions.
void TstControladorRelatorio::variaveisELegendasPorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("variaveis");
    QTest::addColumn<QStringList>("legendas");
    // Turns percentages into the panel's captions, so that c({15, 20}) gives "Aguarde.
    // Carregando... 15%" and then the same text with 20%.
    const auto c = [](const QList<int>& ps) {
        QStringList l;
        for (int p : ps)
            l << QStringLiteral("Aguarde. Carregando... %1%").arg(p);
        return l;
    };
    // These are the names of kVariaveis, in the same order, without the two ITB ones and without
    // pCheckTendencias, which the test removes before comparing. A new variable has to be inserted
    // at the matching position in both lists.
    const QStringList ambulatorial = {"pCheckExame", "pCheckLaudo", "IdadePaciente", "pCheckMedidas",
                                      "pCheckEstatisticas", "pCheckEstatisticasTotalEPeriodos",
                                      "pCheckEstatisticaResumida", "pCheckSoEstatisticas", "pCheckTodasMedidas",
                                      "pCheckResumoExame", "pCheckDescenso", "pCheckMediaHoraria", "pCheckEvolucao",
                                      "pCheckIARA", "pCheckAbaixoLimites"};
    // The chart steps write their own variables and captions after these.
    const QStringList legendasAmbulatorial = c({15, 20, 25, 30, 30, 35, 40, 45, 50, 57, 68, 75});
    QTest::newRow("MAPA") << 0 << ambulatorial << legendasAmbulatorial;
    QTest::newRow("MRPA") << 1 << ambulatorial << legendasAmbulatorial;
    QTest::newRow("MAPA TC") << 21 << ambulatorial << legendasAmbulatorial;
    // ITB writes two variables of its own and shows a 45% step, while AFR goes from 30% straight
    // to 50%.
    QTest::newRow("ITB") << 2
                         << QStringList{"pCheckExame", "pCheckLaudo", "IdadePaciente", "pCheckExamesITB",
                                        "pMetodoMedidaITB"}
                         << c({15, 20, 25, 30, 45, 50});
    QTest::newRow("AFR") << 3 << QStringList{"pCheckExame", "pCheckLaudo", "IdadePaciente"}
                         << c({15, 20, 25, 30, 50});
}

// Builds the report from templates full of placeholders and then checks what was replaced and
// which captions the panel received.
void TstControladorRelatorio::variaveisELegendasPorTipo()
{
    QFETCH(int, tipo);
    QFETCH(QStringList, variaveis);
    QFETCH(QStringList, legendas);
    TAmbienteRelatorio amb;
    if (tipo == 2)
        amb.AbreITB();
    else if (tipo == 3)
        amb.AbreAFR();
    else
        amb.AbreMRPA(tipo);
    // Every template is written, so the one the controller picks for the type carries the
    // placeholders whichever it is.
    for (const QString& m : modelos::Todos())
        amb.EscreveModelo(m, ModeloCompleto());
    // The folder has to be set before the build, since the build loads its template from there.
    amb.Relatorio().AjustaPastaModelos(amb.PastaModelos());
    amb.Relatorio().MontaRelatorio(&amb.painel);
    // This is a reference to the controller's own report, not a copy, so what is read below is the
    // state that the build just left.
    const TRelatorio& r = amb.Relatorio().pFastReport;
    // pCheckTendencias belongs to the chart steps.
    QStringList escritas = Escritas(r);
    escritas.removeAll(QStringLiteral("pCheckTendencias"));
    QCOMPARE(escritas, variaveis);
    QCOMPARE(amb.painel.legendas, legendas);
    // The expected age comes from the open exam itself, so the test does not depend on the date on
    // which it runs.
    QCOMPARE(r.Variavel(QStringLiteral("IdadePaciente")).toInt(), pControladorExame->Exame->PegaIdadePaciente());
}

// Covers the free texts, the quadrant labels, a configured colour and the report date, first
// without a date and then with one.
void TstControladorRelatorio::textosDoExame()
{
    TAmbienteRelatorio amb;
    TExameMRPA& e = amb.AbreMRPA(0);
    // The CR LF pairs in this field must reach the memo as ", ", giving "a, b, c". The single LF
    // in the indication below must stay as it is.
    e.AjustaObsPaciente(QStringLiteral("a\r\nb\r\nc"));
    e.AjustaIndicacao(QStringLiteral("hipertensão\nlábil"));
    e.AjustaMedicamentosEmUso(QStringLiteral("[nenhum]"));
    amb.EscreveModelo(modelos::kPrincipal, ModeloCompleto());
    amb.Relatorio().AjustaPastaModelos(amb.PastaModelos());
    // The labels are put straight into the chart data, so the test checks only that they are
    // carried to the right memos, not how they are computed.
    pControladorExame->Graficos.RotulosQuadrante[0] = QStringLiteral("Q1: 12%");
    pControladorExame->Graficos.RotulosQuadranteAnterior[3] = QStringLiteral("Q4 anterior: 3%");
    // The configuration holds the colour as a number, and the assertion below converts it with
    // cor::ParaQColor instead of reading it as a QColor value.
    pSolvira->PegaConfiguracao()->AjustaCorAcimaNormalMAPA(0x0000FF);

    // A null panel is accepted: the build then runs without progress captions.
    amb.Relatorio().MontaRelatorio(nullptr);
    const TRelatorio& r = amb.Relatorio().pFastReport;
    QCOMPARE(Texto(r, "Anamnese"), QStringLiteral("a, b, c"));
    QCOMPARE(Texto(r, "IndicacaoClinica"), QStringLiteral("hipertensão\nlábil"));
    // Free text: a bracket typed by the user is not an expression.
    QCOMPARE(Texto(r, "Medicamentos"), QStringLiteral("[nenhum]"));
    QVERIFY(!r.Procura<TMemo>(QStringLiteral("Medicamentos"))->UsaExpressoes());
    // An exam without a report date gives " - " with blanks around the dash. The placeholder is
    // "-" without them, so the two cannot be mistaken for each other.
    QCOMPARE(Texto(r, "MemoDataLaudo"), QStringLiteral(" - "));
    QCOMPARE(Texto(r, "LabelQuadrante1"), QStringLiteral("Q1: 12%"));
    QCOMPARE(Texto(r, "LabelQuadranteAnterior4"), QStringLiteral("Q4 anterior: 3%"));
    QCOMPARE(r.Procura<TForma>(QStringLiteral("pShapeMediaHorariaAcima"))->CorFundo(), cor::ParaQColor(0x0000FF));

    // Em takes day, hour and minute, as the expected text 11/03/2026 09:05 shows. The second build
    // must replace the text left by the first.
    e.AjustaDataLaudo(Em(11, 9, 5));
    amb.Relatorio().MontaRelatorio(nullptr);
    QCOMPARE(Texto(amb.Relatorio().pFastReport, "MemoDataLaudo"), QStringLiteral("11/03/2026 09:05"));
}

// Types 0 and 21 get a computed duration. Types 1 and 20 must leave the memo alone, which shows as
// the "-" of the template.
void TstControladorRelatorio::duracao_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("inicio");
    QTest::addColumn<double>("fim");
    QTest::addColumn<QString>("texto");
    // From day 10 at 08:00 to day 11 at 08:15 is one day and a quarter of an hour, hence 24 hs 15
    // min.
    QTest::newRow("24 h 15") << 0 << Em(10, 8, 0) << Em(11, 8, 15) << "24 hs 15 min";
    QTest::newRow("MAPA TC") << 21 << Em(10, 8, 0) << Em(11, 8, 15) << "24 hs 15 min";
    // 23 h 59 min 40 s: whole minutes first, never "23 hs 60 min".
    QTest::newRow("quase 24 h") << 0 << Em(10, 8, 0) << Em(11, 7, 59) + 40.0 / 86400 << "24 hs 0 min";
    // The same two moments swapped give the same text: the length does not depend on their order
    // and never comes out negative.
    QTest::newRow("fim antes do início") << 0 << Em(11, 8, 15) << Em(10, 8, 0) << "24 hs 15 min";
    QTest::newRow("MRPA guarda o do modelo") << 1 << Em(10, 8, 0) << Em(11, 8, 15) << "-";
    QTest::newRow("MAPA TR guarda o do modelo") << 20 << Em(10, 8, 0) << Em(11, 8, 15) << "-";
}

void TstControladorRelatorio::duracao()
{
    QFETCH(int, tipo);
    QFETCH(double, inicio);
    QFETCH(double, fim);
    QFETCH(QString, texto);
    TAmbienteRelatorio amb;
    TExameMRPA& e = amb.AbreMRPA(tipo, 6);
    // The dates are set after the exam is opened, so they replace whatever AbreMRPA gave it.
    e.AjustaDataExame(inicio);
    e.AjustaDataFinalExame(fim);
    // Both full templates are written, so MemoDuracao is there whichever of the two the controller
    // takes.
    amb.EscreveModelo(modelos::kPrincipal, ModeloCompleto());
    amb.EscreveModelo(modelos::kTelemedicina, ModeloCompleto());
    amb.Relatorio().AjustaPastaModelos(amb.PastaModelos());
    amb.Relatorio().MontaRelatorio(nullptr);
    QCOMPARE(Texto(amb.Relatorio().pFastReport, "MemoDuracao"), texto);
}

// The template of this test asks for A5. With no paper reported it keeps A5, A4 and Letter are
// followed, and Legal falls back to Letter.
void TstControladorRelatorio::papel_data()
{
    QTest::addColumn<int>("daImpressora"); // -1: the printer tells none
    QTest::addColumn<int>("esperado");
    QTest::newRow("sem papel informado") << -1 << int(QPageSize::A5);
    QTest::newRow("A4") << int(QPageSize::A4) << int(QPageSize::A4);
    QTest::newRow("Carta") << int(QPageSize::Letter) << int(QPageSize::Letter);
    QTest::newRow("outro vira Carta") << int(QPageSize::Legal) << int(QPageSize::Letter);
}

void TstControladorRelatorio::papel()
{
    QFETCH(int, daImpressora);
    QFETCH(int, esperado);
    TAmbienteRelatorio amb;
    amb.AbreAFR();
    amb.EscreveModelo(modelos::kAFR, ModeloCompleto("A5"));
    amb.Relatorio().AjustaPastaModelos(amb.PastaModelos());
    // Stands in for the question to the printer, so the result does not depend on the machine. The
    // negative number in the data becomes an empty optional, which no page size id can be confused
    // with because the ids are not negative.
    amb.Relatorio().AjustaPapelImpressora([daImpressora]() -> std::optional<QPageSize::PageSizeId> {
        if (daImpressora < 0)
            return std::nullopt;
        return QPageSize::PageSizeId(daImpressora);
    });
    amb.Relatorio().MontaRelatorio(nullptr);
    QCOMPARE(int(amb.Relatorio().pFastReport.Procura<TPagina>(QStringLiteral("FrpPrincipal"))->Papel()), esperado);
}

// Without an exam the diary prints its labels with room to fill in by hand, and with one it prints
// the patient's data.
void TstControladorRelatorio::diario_data()
{
    QTest::addColumn<bool>("comExame");
    QTest::addColumn<bool>("mapa");
    QTest::addColumn<QString>("paciente");
    QTest::addColumn<QString>("nascimento");
    // The blanks between the slashes are part of the comparison, because Texto() reads the memo
    // directly and does not collapse them as TextoPdf() does.
    const QString emBranco = QStringLiteral("Data Nasc.:      /      /          ");
    QTest::newRow("sem exame, MAPA") << false << true << "Paciente:" << emBranco;
    QTest::newRow("sem exame, MRPA") << false << false << "Paciente:" << emBranco;
    QTest::newRow("com exame") << true << true << "Paciente: Maria Aparecida Souza" << "Data Nasc.: 14/07/1958";
}

// Prints the diary through the preview seam and checks the variable, the two header memos and the
// user's text on the prepared pages.
void TstControladorRelatorio::diario()
{
    QFETCH(bool, comExame);
    QFETCH(bool, mapa);
    QFETCH(QString, paciente);
    QFETCH(QString, nascimento);
    TAmbienteRelatorio amb;
    if (comExame)
        amb.AbreMRPA(0, 6);
    // Shown with the stock template; the preview seam keeps what it got.
    QString texto;
    // Starts as the opposite of the expected value, so the comparison after the call also fails if
    // the preview is never reached.
    bool mapaNoModelo = !mapa;
    TJanelasRelatorio janelas;
    // A QCOMPARE that fails in here returns only from the lambda. The failure is still recorded
    // for the test, but the code after ImprimeDiario goes on running.
    janelas.Visualiza = [&](const TRelatorio& r, const TPadroesExportacao&) {
        mapaNoModelo = r.Variavel(QStringLiteral("MAPA")).toBool();
        QCOMPARE(Texto(r, "Paciente"), paciente);
        QCOMPARE(Texto(r, "Nascimento"), nascimento);
        // The instructions arrive as RTF, so they are looked for in the items of the prepared
        // document, where they appear as the plain text that will be printed.
        const TDocumentoPronto d = r.Prepara();
        for (const auto& p : d.paginas)
            for (const auto& i : p.itens)
                texto += i.texto + u'\n';
    };
    amb.Relatorio().AjustaJanelas(janelas);
    amb.Relatorio().ImprimeDiario(mapa, QByteArrayLiteral("{\\rtf1\\ansi Anote o que fez.}"));
    QCOMPARE(mapaNoModelo, mapa);
    QVERIFY2(texto.contains(QStringLiteral("Anote o que fez.")), qPrintable(texto));
    // The datasets are closed again.
    QVERIFY(!pDataModule->pSQLSelecionaConfig.Ativo());
}

// Templates may spell the function names in any case, so three spellings are looked up. The
// results must agree with the limit the exam gives for the same time.
void TstControladorRelatorio::funcaoLimiteEmQualquerCaixa()
{
    TAmbienteRelatorio amb;
    TExameMRPA& e = amb.AbreMRPA(0, 6);
    const TDateTime t = Em(10, 9, 0);
    const TFuncaoRelatorio* minusculas = amb.Relatorio().pFastReport.Funcao(QStringLiteral("pegalimitepas"));
    const TFuncaoRelatorio* mista = amb.Relatorio().pFastReport.Funcao(QStringLiteral("PegaLimitePAS"));
    const TFuncaoRelatorio* pad = amb.Relatorio().pFastReport.Funcao(QStringLiteral("PEGALIMITEPAD"));
    // The lookup gives a pointer, and the calls below dereference it, so the three must be checked
    // first.
    QVERIFY(minusculas && mista && pad);
    const QVariantList args{datahora::ParaQDateTime(t)};
    // The second argument of PegaLimitePorHorario separates the two functions: true matches
    // PegaLimitePAS and false matches PegaLimitePAD.
    QCOMPARE((*mista)(args).toInt(), e.PegaLimitePorHorario(t, true));
    QCOMPARE((*mista)(args).toInt(), (*minusculas)(args).toInt());
    QCOMPARE((*pad)(args).toInt(), e.PegaLimitePorHorario(t, false));
    // Without this the comparisons above could agree on zero and prove nothing.
    QVERIFY(e.PegaLimitePorHorario(t, true) > 0);
}

// The minimal template has none of the memos or the shape the controller fills, and its page is
// called Outra instead of FrpPrincipal. The build must pass over what is absent and still give a
// printable page.
void TstControladorRelatorio::modeloSemItensOpcionaisMonta()
{
    TAmbienteRelatorio amb;
    amb.AbreMRPA(0, 6);
    amb.EscreveModelo(modelos::kPrincipal, kModeloMinimo);
    amb.Relatorio().AjustaPastaModelos(amb.PastaModelos());
    amb.Relatorio().MontaRelatorio(&amb.painel);
    const TDocumentoPronto d = amb.Relatorio().pFastReport.Prepara();
    QCOMPARE(d.paginas.size(), size_t(1));
    // 75% is the last caption of a full ambulatory build, so reaching it shows that no missing
    // item cut the steps short.
    QCOMPARE(amb.painel.legendas.last(), QStringLiteral("Aguarde. Carregando... 75%"));
}

// A template that cannot be loaded must end in ERelatorio before any preview opens, with a message
// that names the template.
void TstControladorRelatorio::modeloAusenteDaOErroDoMotor()
{
    TAmbienteRelatorio amb;
    amb.AbreMRPA(0, 6);
    amb.Relatorio().AjustaPastaModelos(amb.PastaModelos()); // empty folder
    bool mostrado = false;
    TJanelasRelatorio janelas;
    janelas.Visualiza = [&](const TRelatorio&, const TPadroesExportacao&) { mostrado = true; };
    amb.Relatorio().AjustaJanelas(janelas);
    try {
        amb.Relatorio().Visualiza(false);
        QFAIL("sem erro");
    } catch (const ERelatorio& e) {
        QVERIFY2(e.Mensagem().contains(modelos::kPrincipal), qPrintable(e.Mensagem()));
    }
    QVERIFY(!mostrado);
    // The error leaves Visualiza by exception, and the exam's query must be closed on that path as
    // well.
    QVERIFY(!pDataModule->pSQLSelecionaExame.Ativo());
}

// A height of 0 stands for the ambulatory types and also tells the test to skip the checks of the
// compact layout. 306 is the height of the reduced dialog that ITB and AFR share.
void TstControladorRelatorio::leiautePorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("altura");
    QTest::addColumn<bool>("graficos");
    QTest::addColumn<bool>("iara");
    QTest::addColumn<bool>("resumo"); // the six ambulatory boxes and "Visualizar Resumo"
    QTest::addColumn<bool>("medidas");
    QTest::addColumn<QString>("legendaMedidas");
    QTest::newRow("MAPA") << 0 << 0 << true << true << true << true << "Medidas";
    QTest::newRow("MAPA TR") << 20 << 0 << true << true << true << true << "Medidas";
    QTest::newRow("MAPA TC") << 21 << 0 << true << true << true << true << "Medidas";
    // MRPA differs from the MAPA types only in the IARA box, which it does not show.
    QTest::newRow("MRPA") << 1 << 0 << true << false << true << true << "Medidas";
    // ITB and AFR share the reduced layout and its caption, but only ITB shows the measurements
    // box.
    QTest::newRow("ITB") << 2 << 306 << false << false << false << true << "Medidas/Resultado";
    QTest::newRow("AFR") << 3 << 306 << false << false << false << false << "Medidas/Resultado";
}

void TstControladorRelatorio::leiautePorTipo()
{
    QFETCH(int, tipo);
    QFETCH(int, altura);
    QFETCH(bool, graficos);
    QFETCH(bool, iara);
    QFETCH(bool, resumo);
    QFETCH(bool, medidas);
    QFETCH(QString, legendaMedidas);
    TAmbienteRelatorio amb;
    if (tipo == 2)
        amb.AbreITB();
    else if (tipo == 3)
        amb.AbreAFR();
    else
        amb.AbreMRPA(tipo, 6);
    // Takes no argument and fills the options held by the environment, which are read just below.
    // IniciaOpcoesRelatorio, used in other tests, fills the object it is given.
    amb.Relatorio().AjustaOpcoesRelatorio();
    const TOpcoesRelatorio& o = amb.opcoes;
    QCOMPARE(o.AlturaDialogo, altura);
    QCOMPARE(o.pGroupBoxGraficosVisivel, graficos);
    QCOMPARE(o.pRadioGroupTodasMedidas.visivel, graficos);
    QCOMPARE(o.pRadioGroupGraficosHachurados.visivel, graficos);
    QCOMPARE(o.pCheckBoxImprimeEstatisticasTotal.visivel, graficos);
    QCOMPARE(o.pCheckBoxIARA.visivel, iara);
    for (const TEstadoCaixa* c : {&o.pCheckBoxResumo, &o.pCheckBoxEvolucao, &o.pCheckBoxImprimeEstatisticasResumida,
                                  &o.pCheckBoxDescenso, &o.pCheckBoxMediaHoraria})
        QCOMPARE(c->visivel, resumo);
    QCOMPARE(o.pBotaoUmaPagina.visivel, resumo);
    QCOMPARE(o.Shape1Visivel, resumo);
    QCOMPARE(o.pCheckBoxImprimeMedidas.visivel, medidas);
    QCOMPARE(o.LegendaMedidas, legendaMedidas);
    // Only the reduced dialog is rearranged. The three boxes share y = 34 and must go from left to
    // right, so their x values are compared with each other and not with fixed numbers.
    if (altura) {
        // One row: "Dados do Exame", "Laudo", "Medidas/Resultado", all ticked.
        QCOMPARE(o.AlturaGrupoItens, 126);
        QCOMPARE(o.LegendaGrupoDadosExame, QString());
        QCOMPARE(o.PosicaoDadosExame.y, 34);
        QCOMPARE(o.PosicaoLaudo.y, 34);
        QCOMPARE(o.PosicaoMedidas.y, 34);
        QVERIFY(o.PosicaoDadosExame.x < o.PosicaoLaudo.x && o.PosicaoLaudo.x < o.PosicaoMedidas.x);
        QVERIFY(o.pCheckBoxImprimeDadosExame.marcada && o.pCheckBoxImprimeMedidas.marcada);
        QVERIFY(o.pCheckBoxImprimeAssinatura.marcada);
    }
}

// The two families get opposite settings, so a value read from the wrong one shows up as an
// inverted box. Type 21 stands for MAPA and type 1 for MRPA.
void TstControladorRelatorio::padroesPorFamilia()
{
    TAmbienteRelatorio amb;
    TConfiguracao& c = *amb.Config();
    // MAPA and MRPA set opposite ways: each family reads its own section.
    c.AjustaImprimeMedidasMAPA(true);
    c.AjustaImprimeMedidasMRPA(false);
    c.AjustaImprimeTendenciasTotalMAPA(false);
    c.AjustaImprimeTendenciasTotalMRPA(true);
    c.AjustaImprimeCargasPressoricasTotalEPeriodosMAPA(false);
    c.AjustaImprimeCargasPressoricasTotalEPeriodosMRPA(true);
    c.AjustaImprimeDescensoAscensoMAPA(true);
    c.AjustaImprimeTodasMedidasMAPA(false);
    c.AjustaImprimeTodasMedidasMRPA(true);
    c.AjustaImprimeHachuradosMAPA(true);
    c.AjustaImprimeHachuradosMRPA(false);
    c.AjustaImprimeAbaixoDosLimitesMAPA(true);
    c.AjustaImprimeAbaixoDosLimitesMRPA(false);

    amb.AbreMRPA(21, 6);
    amb.Relatorio().AjustaOpcoesRelatorio();
    QVERIFY(amb.opcoes.pCheckBoxImprimeMedidas.marcada);
    QVERIFY(!amb.opcoes.pCheckBoxImprimeTendenciasTotal.marcada);
    QVERIFY(!amb.opcoes.pCheckBoxImprimeCargasPressoricasTotalEPeriodos.marcada);
    QVERIFY(amb.opcoes.pCheckBoxDescenso.marcada);
    // The radio groups hold an index instead of a tick: 0 for a setting that is off and 1 for one
    // that is on.
    QCOMPARE(amb.opcoes.pRadioGroupTodasMedidas.indice, 0);
    QCOMPARE(amb.opcoes.pRadioGroupGraficosHachurados.indice, 1);
    QCOMPARE(amb.opcoes.pRadioImprimirAbaixoLimites.indice, 1);

    // Fresh options remove what the first exam ticked. They also lose the pointer to the waiting
    // panel, which is why it is assigned again on the next line.
    amb.opcoes = TOpcoesRelatorio();
    amb.opcoes.Pnl_Aguarde = &amb.painel;
    amb.AbreMRPA(1, 6);
    amb.Relatorio().AjustaOpcoesRelatorio();
    QVERIFY(!amb.opcoes.pCheckBoxImprimeMedidas.marcada);
    QVERIFY(amb.opcoes.pCheckBoxImprimeTendenciasTotal.marcada);
    QVERIFY(amb.opcoes.pCheckBoxImprimeCargasPressoricasTotalEPeriodos.marcada);
    // The home family has no dipping setting: the form's state stays.
    QVERIFY(!amb.opcoes.pCheckBoxDescenso.marcada);
    QCOMPARE(amb.opcoes.pRadioGroupTodasMedidas.indice, 1);
    QCOMPARE(amb.opcoes.pRadioGroupGraficosHachurados.indice, 0);
    QCOMPARE(amb.opcoes.pRadioImprimirAbaixoLimites.indice, 0);
}

void TstControladorRelatorio::exportacaoSemDialogo_data()
{
    // The patient's name as it reaches the preview's export with the save
    // dialog off: a file inside the export folder, or a clear error and no
    // file at all.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("arquivo"); // empty: refused
    QTest::addColumn<QString>("erro");
    QTest::newRow("comum") << "Ana Souza" << "Ana Souza.pdf" << "";
    // The separators and the leading dots are dropped, so the name can no longer climb out of the
    // folder and only "x" is left.
    QTest::newRow("subida de pastas") << "../../x" << "x.pdf" << "";
    // A slash is removed and not replaced, so the two letters end up together.
    QTest::newRow("barra") << "a/b" << "ab.pdf" << "";
    QTest::newRow("só pontos") << ".." << "" << "O nome do arquivo \".pdf\" está em branco.";
    // The blanks stay in the quoted name, so the message shows what was actually refused.
    QTest::newRow("só brancos") << "   " << "" << "O nome do arquivo \"   .pdf\" está em branco.";
    // Only the control characters go, including the line feed at the end. The "[2J" after the
    // escape character is printable and stays in the name.
    QTest::newRow("controles") << QStringLiteral("An\x01\x1b[2Ja\n") << "An[2Ja.pdf" << "";
    // Each ã takes two bytes in UTF-8, so 300 of them make 600 bytes, above the 255 that common
    // file systems allow for a name. The message quotes only the first 40 characters.
    QTest::newRow("longo demais") << QString(300, u'ã') << ""
                                  << QStringLiteral("O nome do arquivo \"%1...\" é longo demais para o sistema de "
                                                    "arquivos.")
                                         .arg(QString(40, u'ã'));
}

void TstControladorRelatorio::exportacaoSemDialogo()
{
    QFETCH(QString, nome);
    QFETCH(QString, arquivo);
    QFETCH(QString, erro);
    TAmbienteRelatorio amb;
    amb.AbreAFR();
    amb.Paciente().AjustaNome(nome);
    QTemporaryDir raiz;
    // The export folder lies three levels below the temporary root. A name such as "../../x" taken
    // literally would land in the folder a, still under the root, where the search below finds it.
    const QString pasta = raiz.filePath(QStringLiteral("a/b/exportados"));
    QVERIFY(QDir().mkpath(pasta));
    amb.Config()->AjustaCaminhoExportacao(pasta);
    // The placeholder makes the file name depend on the patient's name alone, which is the value
    // under test.
    amb.Config()->AjustaNomeArquivoExportacao(QStringLiteral("<PACIENTE>"));
    amb.Config()->ExportacaoMostraDialogo = false;
    amb.Relatorio().AjustaOpcoesRelatorio();
    // The defaults are built from the configuration and the open exam, so this must come after the
    // settings above and before Visualiza passes them to the preview.
    amb.Relatorio().PadroesExportacao = TControladorRelatorio::MontaPadroesExportacao();
    bool exportado = false;
    TJanelasRelatorio janelas;
    janelas.Visualiza = [&](const TRelatorio& r, const TPadroesExportacao& p) {
        // Uses the real preview window, with the defaults it is given, so the cleaning of the name
        // is tested where the file is written.
        TJanelaVisualizacao previa(r.Prepara());
        previa.AjustaPadroesExportacao(p.pasta, p.nome, p.mostraDialogo);
        exportado = previa.ExportaPadrao(0);
    };
    amb.Relatorio().AjustaJanelas(janelas);
    amb.Relatorio().Visualiza(false);

    // Searches from the root and not from the export folder, to catch a file written outside it.
    // Hidden files are included because a name reduced to ".pdf" would be one.
    QDirIterator tudo(raiz.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList escritos;
    while (tudo.hasNext())
        escritos << QDir(pasta).relativeFilePath(tudo.next());
    QCOMPARE(exportado, !arquivo.isEmpty());
    QCOMPARE(escritos, arquivo.isEmpty() ? QStringList() : QStringList{arquivo});
    // A success must show no message at all, and a refusal exactly one.
    QCOMPARE(amb.mensagens.Textos(), erro.isEmpty() ? QStringList() : QStringList{QStringLiteral("Erro: ") + erro});
}

// The box needs both the permission and the setting. The permission decides whether it is enabled,
// and the setting can tick it only when the permission is there.
void TstControladorRelatorio::iaraSegueAPermissao()
{
    TAmbienteRelatorio amb;
    amb.Config()->AjustaImprimeIARAMAPA(true);
    amb.AbreMRPA(0, 6);
    // Going from denied to allowed also shows that a box disabled by one load is enabled again by
    // the next.
    for (bool permitido : {false, true}) {
        pControladorExame->IARAPermitido = permitido;
        amb.Relatorio().CarregaOpcoesPadrao();
        QCOMPARE(amb.opcoes.pCheckBoxIARA.habilitada, permitido);
        QCOMPARE(amb.opcoes.pCheckBoxIARA.marcada, permitido);
    }
    // The permission is still true after the loop, so this is the remaining case: the box is
    // available but not ticked.
    amb.Config()->AjustaImprimeIARAMAPA(false);
    amb.Relatorio().CarregaOpcoesPadrao();
    QVERIFY(amb.opcoes.pCheckBoxIARA.habilitada && !amb.opcoes.pCheckBoxIARA.marcada);
}

// The setting asks for the report text, but an exam without any must leave the box unticked and
// disabled, both on opening the options and on reloading the defaults.
void TstControladorRelatorio::laudoSemTextoFicaDesmarcado()
{
    TAmbienteRelatorio amb;
    amb.Config()->AjustaImprimeLaudoMAPA(true);
    amb.AbreMRPA(0, 6);
    amb.Relatorio().AjustaOpcoesRelatorio();
    QVERIFY(!amb.opcoes.pCheckBoxImprimeLaudo.marcada);
    QVERIFY(!amb.opcoes.pCheckBoxImprimeLaudo.habilitada);
    // "Relatório Padrão" over a user's tick.
    amb.opcoes.pCheckBoxImprimeLaudo.marcada = true;
    amb.Relatorio().CarregaOpcoesPadrao();
    QVERIFY(!amb.opcoes.pCheckBoxImprimeLaudo.marcada);
    QVERIFY(!amb.opcoes.pCheckBoxImprimeLaudo.habilitada);
    // An ITB exam without text too.
    amb.opcoes = TOpcoesRelatorio();
    amb.AbreITB();
    amb.Relatorio().AjustaOpcoesRelatorio();
    QVERIFY(!amb.opcoes.pCheckBoxImprimeLaudo.marcada && !amb.opcoes.pCheckBoxImprimeLaudo.habilitada);

    amb.opcoes = TOpcoesRelatorio();
    // With a text in the exam the same setting takes effect, which shows that the missing text was
    // the only thing holding the box back.
    amb.AbreMRPA(0, 6).AjustaLaudo(QByteArrayLiteral("{\\rtf1\\ansi Normotenso.}"));
    amb.Relatorio().AjustaOpcoesRelatorio();
    QVERIFY(amb.opcoes.pCheckBoxImprimeLaudo.marcada && amb.opcoes.pCheckBoxImprimeLaudo.habilitada);
}

// The box needs a type that allows it, a responsible user and a signature image. Each refused case
// lacks just one of these.
void TstControladorRelatorio::assinaturaSoComResponsavelEImagem()
{
    TAmbienteRelatorio amb;
    // These few bytes are not a complete image. They are enough here because the options only need
    // the signature to be present, and nothing is printed.
    pSolvira->PegaUsuarioAtual()->AjustaAssinatura(QByteArrayLiteral("\x89PNG"));
    // The second case keeps the user and the image and still expects a disabled box, so type 20
    // alone is enough to refuse the signature.
    const struct {
        int tipo;
        bool comResponsavel;
        bool habilitada;
    } casos[] = {{0, true, true}, {20, true, false}, {0, false, false}};
    for (const auto& c : casos) {
        TExameMRPA& e = amb.AbreMRPA(c.tipo, 6);
        if (!c.comResponsavel)
            e.AjustaResponsavel(nullptr);
        TOpcoesRelatorio o;
        amb.Relatorio().IniciaOpcoesRelatorio(o);
        QCOMPARE(o.pCheckBoxImprimeAssinatura.habilitada, c.habilitada);
        if (!c.habilitada)
            QVERIFY(!o.pCheckBoxImprimeAssinatura.marcada);
    }
    // A user without a scanned signature.
    TUsuario semAssinatura;
    amb.AbreMRPA(0, 6).AjustaResponsavel(&semAssinatura);
    TOpcoesRelatorio o;
    amb.Relatorio().IniciaOpcoesRelatorio(o);
    QVERIFY(!o.pCheckBoxImprimeAssinatura.habilitada);
    // The local user is destroyed before the environment, since locals go in reverse order of
    // declaration. The exam has to let go of it first so that it is not left with the address of a
    // dead object.
    pControladorExame->Exame->AjustaResponsavel(nullptr);
}

// The telemedicine button shows only for type 21 at the central and is disabled once the report
// was sent. The DICOM button needs DICOM on and a nonzero exameDicom to show, and status 2 instead
// of 1 to be enabled.
void TstControladorRelatorio::botoesDeEnvio_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("central");
    QTest::addColumn<bool>("laudoEnviado");
    QTest::addColumn<bool>("dicom");
    QTest::addColumn<int>("exameDicom");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("esperado"); // "Enviar", "Enviar DICOM": visible/enabled as "vh"
    QTest::newRow("central, MAPA TC") << 21 << true << false << false << 0 << 2 << "vh -h";
    QTest::newRow("central, laudo já enviado") << 21 << true << true << false << 0 << 2 << "v- -h";
    QTest::newRow("central, MAPA") << 0 << true << false << false << 0 << 2 << "-h -h";
    QTest::newRow("fora da central") << 21 << false << false << false << 0 << 2 << "-h -h";
    QTest::newRow("DICOM, medidas lidas") << 0 << false << false << true << 1 << 2 << "-h vh";
    QTest::newRow("DICOM, sem medidas") << 0 << false << false << true << 1 << 1 << "-h v-";
    QTest::newRow("DICOM, sem worklist") << 0 << false << false << true << 0 << 2 << "-h -h";
    QTest::newRow("DICOM desligado") << 0 << false << false << false << 1 << 2 << "-h -h";
}

void TstControladorRelatorio::botoesDeEnvio()
{
    QFETCH(int, tipo);
    QFETCH(bool, central);
    QFETCH(bool, laudoEnviado);
    QFETCH(bool, dicom);
    QFETCH(int, exameDicom);
    QFETCH(int, status);
    QFETCH(QString, esperado);
    TAmbienteRelatorio amb;
    amb.janela.central = central;
    amb.Config()->DicomDisponivel = dicom;
    TExameMRPA& e = amb.AbreMRPA(tipo, 6);
    e.AjustaLaudoEnviado(laudoEnviado);
    e.AjustaDcmExameDicom(exameDicom);
    e.AjustaStatusExame(status);
    TOpcoesRelatorio o;
    amb.Relatorio().IniciaOpcoesRelatorio(o);
    const auto estado = [](const TEstadoBotao& b) {
        // Starting from a QString makes the plus join characters. Two bare character literals
        // would be added as numbers.
        return QString(b.visivel ? u'v' : u'-') + (b.habilitado ? u'h' : u'-');
    };
    QCOMPARE(estado(o.pBotaoEnviaTelemedicina) + u' ' + estado(o.pButtonEnviaDicom), esperado);
}

// Goes through the locked state, two wrong pairs, a cancelled request and the right pair, counting
// how often the user is asked and which templates open.
void TstControladorRelatorio::designerSoComOParCerto()
{
    TAmbienteRelatorio amb;
    amb.AbreMRPA(0, 6);
    // The lowest cost keeps the password hashing quick, as several checks run in this test.
    senhas::AjustaCusto(senhas::CustoMinimo());
    TAcessoDesignerInstalacao acesso(amb.PastaModelos() + QStringLiteral("Designer.ini"));
    amb.Relatorio().AjustaAcessoDesigner(&acesso);
    // Holds what the simulated dialog will return. An empty optional stands for a cancelled
    // dialog.
    std::optional<std::pair<QString, QString>> digitado;
    int pedidos = 0;
    QStringList abertos;
    TJanelasRelatorio janelas;
    janelas.PedeAcessoDesigner = [&](const QString&) {
        ++pedidos;
        return digitado;
    };
    janelas.AbreDesigner = [&](TRelatorio&, const QString& caminho) { abertos << caminho; };
    amb.Relatorio().AjustaJanelas(janelas);

    // Nothing set: locked, not even asked.
    amb.Relatorio().EditaModelo();
    QCOMPARE(pedidos, 0);
    TRegrasDesigner(acesso).DefineAcesso(QStringLiteral("Admin Relat"), QStringLiteral("s3nh4-l0ng"));
    QFile ini(acesso.Arquivo());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The file must not contain the password as typed, not even the beginning of it.
    QVERIFY(!ini.readAll().contains("s3nh4"));
    // A wrong password and a user name in another case are both refused, so the name is compared
    // with regard to case.
    for (const auto& [u, s] : {std::pair{"Admin Relat", "errada"}, std::pair{"admin relat", "s3nh4-l0ng"}}) {
        digitado = std::pair{QString::fromUtf8(u), QString::fromUtf8(s)};
        amb.Relatorio().EditaModelo();
    }
    digitado.reset(); // cancelled
    amb.Relatorio().EditaModelo();
    // Two wrong pairs and one cancelled request make three. The first call, made with nothing set,
    // never asked.
    QCOMPARE(pedidos, 3);
    QVERIFY(abertos.isEmpty());
    digitado = std::pair{QStringLiteral("Admin Relat"), QStringLiteral("s3nh4-l0ng")};
    amb.Relatorio().EditaModelo();
    // The list holds one path, so the earlier attempts opened nothing. An exam of type 0 leads to
    // the main template in the standard folder.
    QCOMPARE(abertos, QStringList{modelos::PastaPadrao() + modelos::kPrincipal});
}

// Runs the terminal dialogue over a pseudo-terminal: this thread runs the code under test on the
// slave side while a second thread types on the master side.
void TstControladorRelatorio::parDoDesignerPeloTerminalSemEco()
{
    QTemporaryDir pasta;
    senhas::AjustaCusto(senhas::CustoMinimo());
    // A new installation: the shared-data folder is made when the pair is saved.
    TAcessoDesignerInstalacao acesso(pasta.filePath(QStringLiteral("Velantis/Pressoria/Designer.ini")));
    int mestre = -1, escravo = -1;
    QVERIFY(::openpty(&mestre, &escravo, nullptr, nullptr, nullptr) == 0);
    // The stream gets its own duplicate of the descriptor, because fclose closes the one it holds.
    // The original stays valid for reading input and is closed separately.
    std::FILE* saida = ::fdopen(::dup(escravo), "w");
    // Only the typing thread touches this while it runs. The test reads it after the join, so no
    // lock is needed.
    QString tela; // what the terminal shows
    // The user types each line once the prompt is up and, for the
    // passwords, once the echo is off, as a person at the terminal would.
    std::thread usuario([&] {
        // Reads until the prompt has appeared in the text gathered so far and then, for passwords,
        // waits for the echo to go off. A password written sooner would be echoed into tela and
        // fail the check on its contents. One limit of 20 seconds covers both waits.
        const auto espera = [&](const char* prompt, bool semEco) {
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            char buf[256];
            while (!tela.contains(QString::fromUtf8(prompt)) && std::chrono::steady_clock::now() < limite) {
                const ssize_t n = ::read(mestre, buf, sizeof buf);
                if (n > 0)
                    tela += QString::fromUtf8(buf, int(n));
            }
            termios t{};
            while (semEco && ::tcgetattr(mestre, &t) == 0 && (t.c_lflag & ECHO) &&
                   std::chrono::steady_clock::now() < limite)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        espera("relatórios: ", false);
        (void)::write(mestre, "Admin Relat\n", 12);
        // The match respects case, so this prompt is not confused with "Repita a senha: ", which
        // has a small s.
        espera("Senha: ", true);
        (void)::write(mestre, "s3nh4-l0ng\n", 11);
        espera("Repita a senha: ", true);
        (void)::write(mestre, "s3nh4-l0ng\n", 11);
        espera("gravado", false);
    });
    // Blocks until the dialogue ends, so the typing thread must already be running.
    const int r = DefineAcessoDesigner(acesso, escravo, saida);
    // The join comes before the descriptors are closed, so the thread never reads from a closed
    // one, and before tela is examined.
    usuario.join();
    std::fclose(saida);
    ::close(escravo);
    ::close(mestre);
    QCOMPARE(r, 0);
    // The user name is typed with the echo on and must appear, which also proves that the capture
    // works. Otherwise the absence of the password below would mean little.
    QVERIFY2(tela.contains(QStringLiteral("Admin Relat")), qPrintable(tela));
    QVERIFY2(!tela.contains(QStringLiteral("s3nh4")), qPrintable(tela));
    QCOMPARE(acesso.Usuario(), QStringLiteral("Admin Relat"));
    QVERIFY(TRegrasDesigner(acesso).Libera(QStringLiteral("Admin Relat"), QStringLiteral("s3nh4-l0ng")));
}

// Exports a full MAPA report and compares its text with the exam, then alters the exam to show
// that the comparison does detect differences.
void TstControladorRelatorio::pdfCompletoDoMAPA()
{
    TAmbienteRelatorio amb;
    amb.Config()->AjustaImprimeDescensoAscensoMAPA(true);
    amb.Config()->AjustaImprimeEstatisticasTotalMAPA(true);
    TExameMRPA& e = amb.AbreMRPA(0, 576);
    QCOMPARE(e.PegaMedidas().PegaQuantidade(), 576);
    amb.Relatorio().AjustaOpcoesRelatorio();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("mapa.pdf"));
    TJanelasRelatorio janelas;
    // Takes the place of the preview window and writes the PDF from the same prepared report the
    // window would have shown.
    janelas.Visualiza = [&](const TRelatorio& r, const TPadroesExportacao&) { exportacao::Pdf(r.Prepara(), arquivo); };
    amb.Relatorio().AjustaJanelas(janelas);
    amb.Relatorio().AjustaPapelImpressora([] { return std::optional<QPageSize::PageSizeId>(QPageSize::A4); });
    amb.Relatorio().Visualiza(false);

    // The loads above the limits differ from the shares within them, so a
    // report printing the wrong ones cannot pass.
    auto* total = e.PegaPeriodo(0);
    QCOMPARE(total->PegaTipoPeriodo(), -1);
    QVERIFY(total->PegaCargaPASAlta() > 0 && total->PegaCargaPASAlta() != total->PegaCargaPAS());
    QVERIFY(e.PegaDescensoPAS() > 5);
    QStringList faltam = conferencia::FaltamNoPdf(arquivo, e);
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u'\n')));
    const QString info = InfoPdf(arquivo);
    QVERIFY2(info.contains(QStringLiteral("Relatório do Pressoria")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));

    // The check sees a load that is not the exam's, and a missing dipping.
    const float carga = total->PegaCargaPADAlta();
    // The PDF is already written, so changing the exam in memory makes exactly one value disagree
    // with it.
    total->AjustaCargaPADAlta(carga + 1);
    faltam = conferencia::FaltamNoPdf(arquivo, e);
    QCOMPARE(faltam.size(), 1);
    // The load is restored first, so that the next check reports only the dipping.
    total->AjustaCargaPADAlta(carga);
    e.AjustaDescensoPAD(e.PegaDescensoPAD() + 1);
    faltam = conferencia::FaltamNoPdf(arquivo, e);
    QCOMPARE(faltam.size(), 1);
    QVERIFY2(faltam.first().contains(QStringLiteral("Descenso noturno da PAD")), qPrintable(faltam.first()));
    // The dipping is still altered here. With the second flag off it is no longer looked for, so
    // nothing is missing.
    QVERIFY(conferencia::FaltamNoPdf(arquivo, e, {true, false}).isEmpty());
}

void TstControladorRelatorio::pdfsDosOutrosTipos()
{
    TAmbienteRelatorio amb;
    QTemporaryDir pasta;
    QString arquivo;
    TJanelasRelatorio janelas;
    // Captures the path by reference, so each export goes to the file that gera() has set just
    // before.
    janelas.Visualiza = [&](const TRelatorio& r, const TPadroesExportacao&) { exportacao::Pdf(r.Prepara(), arquivo); };
    amb.Relatorio().AjustaJanelas(janelas);
    // Sets the target file, runs the action that prints and returns the text of the PDF. The path
    // must be set first because the export happens inside the action.
    const auto gera = [&](const QString& nome, const std::function<void()>& acao) {
        arquivo = pasta.filePath(nome);
        acao();
        return TextoPdf(arquivo);
    };

    TExameMRPA& mrpa = amb.AbreMRPA(1, 40);
    amb.Relatorio().AjustaOpcoesRelatorio();
    QString t = gera(QStringLiteral("mrpa.pdf"), [&] { amb.Relatorio().Visualiza(false); });
    QStringList faltam = conferencia::FaltamNoPdf(arquivo, mrpa);
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u'\n')));
    // The dipping belongs to the MAPA reports and must not appear for MRPA.
    QVERIFY(!t.contains(QStringLiteral("Descenso noturno")));

    TExameITB& itb = amb.AbreITB();
    // Checks on a real page what substituiQuebrasDeLinha() checks on plain strings: the line break
    // is printed as ", ".
    itb.AjustaObsPaciente(QStringLiteral("tabagista\r\nsedentário"));
    amb.opcoes = TOpcoesRelatorio();
    amb.Relatorio().AjustaOpcoesRelatorio();
    t = gera(QStringLiteral("itb.pdf"), [&] { amb.Relatorio().Visualiza(false); });
    QVERIFY2(t.contains(QStringLiteral("tabagista, sedentário")), qPrintable(t.left(600)));
    QVERIFY2(t.contains(QStringLiteral("MEDIDAS E RESULTADO")) && t.contains(QStringLiteral("130")), qPrintable(t));
    faltam = conferencia::FaltamNoPdf(arquivo, itb);
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u'\n')));
    // Half a unit is enough to change the printed figure, so the check must find one value
    // missing.
    itb.AjustaITBEsquerdo(itb.PegaITBEsquerdo() + 0.5f);
    QCOMPARE(conferencia::FaltamNoPdf(arquivo, itb).size(), 1);

    TExameAFR& afr = amb.AbreAFR();
    afr.AjustaCreatinina(1.3f);
    afr.AjustaAlbumina(4.1f);
    afr.AjustaPeso(68);
    // The results come from the values set above, so they are computed after them and before the
    // exam is saved.
    afr.CalculaRFG();
    afr.Grava();
    amb.opcoes = TOpcoesRelatorio();
    amb.Relatorio().AjustaOpcoesRelatorio();
    t = gera(QStringLiteral("afr.pdf"), [&] { amb.Relatorio().Visualiza(false); });
    QVERIFY2(t.contains(QStringLiteral("AVALIAÇÃO DA FUNÇÃO RENAL")), qPrintable(t.left(600)));
    faltam = conferencia::FaltamNoPdf(arquivo, afr);
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u'\n')));
    // Makes sure that there was a computed result to compare, and not just a zero on both sides.
    QVERIFY(afr.PegaResultadoMDRD() > 0);

    // With no exam open the diary is printed blank, and the false passed below must select the
    // MRPA wording.
    amb.FechaExame();
    t = gera(QStringLiteral("diario.pdf"), [&] { amb.Relatorio().ImprimeDiario(false, {}); });
    QVERIFY2(t.contains(QStringLiteral("Paciente:")), qPrintable(t.left(300)));
    QVERIFY2(t.contains(QStringLiteral("(MRPA)")) && !t.contains(QStringLiteral("(MAPA)")), qPrintable(t.left(300)));
}

// Crosses three templates with four pairs of values. Both -9999 and -999 mark a value that was not
// computed and must print as "--".
void TstControladorRelatorio::descensoEAscensaoEmCadaModelo_data()
{
    // The line of the dipping block as pdftotext gives it; empty for a
    // template without the block.
    QTest::addColumn<bool>("umaPagina");
    QTest::addColumn<bool>("telemedicina");
    QTest::addColumn<float>("descenso");
    QTest::addColumn<float>("ascensao");
    QTest::addColumn<QString>("linha");
    const struct {
        const char* nome;
        bool umaPagina, telemedicina, bloco;
    } modelos[] = {{"completo", false, false, true}, {"telemedicina", false, true, true}, {"resumo", true, false, false}};
    // One blank between the items matches what TextoPdf() gives after collapsing the layout.
    const QString vazios = QStringLiteral("Descenso noturno da PAS: -- Descenso noturno da PAD: -- "
                                          "Ascensão matinal da PAS: --");
    for (const auto& m : modelos) {
        // A template without the block gets an empty line, which tells the test to skip the search
        // for it.
        const auto linha = [&](const QString& l) { return m.bloco ? l : QString(); };
        const QByteArray n(m.nome);
        QTest::newRow(n + " -9999") << m.umaPagina << m.telemedicina << -9999.0f << -9999.0f << linha(vazios);
        QTest::newRow(n + " -999") << m.umaPagina << m.telemedicina << -999.0f << -999.0f << linha(vazios);
        // Values are rounded to one decimal and use a comma: 12.34 prints as 12,3 and 21.46 as
        // 21,5.
        QTest::newRow(n + " valores")
            << m.umaPagina << m.telemedicina << 12.34f << 21.46f
            << linha(QStringLiteral("Descenso noturno da PAS: 12,3% Descenso noturno da PAD: 12,3% "
                                    "Ascensão matinal da PAS: 21,5 mmHg"));
        // Each figure is judged by itself: a missing surge must not hide the dipping that was
        // computed.
        QTest::newRow(n + " so a ascensao -9999")
            << m.umaPagina << m.telemedicina << 12.34f << -9999.0f
            << linha(QStringLiteral("Descenso noturno da PAS: 12,3% Descenso noturno da PAD: 12,3% "
                                    "Ascensão matinal da PAS: --"));
    }
}

void TstControladorRelatorio::descensoEAscensaoEmCadaModelo()
{
    QFETCH(bool, umaPagina);
    QFETCH(bool, telemedicina);
    QFETCH(float, descenso);
    QFETCH(float, ascensao);
    QFETCH(QString, linha);
    TAmbienteRelatorio amb;
    amb.Config()->AjustaImprimeDescensoAscensoMAPA(true);
    // Working at the central is what makes the controller take the telemedicine template for the
    // full report.
    amb.janela.central = telemedicina;
    TExameMRPA& e = amb.AbreMRPA(0, 12);
    e.AjustaDescensoPAS(descenso);
    e.AjustaDescensoPAD(descenso);
    e.AjustaAscensaoPAS(ascensao);
    e.Grava();
    amb.Relatorio().AjustaOpcoesRelatorio();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("r.pdf"));
    TJanelasRelatorio janelas;
    janelas.Visualiza = [&](const TRelatorio& r, const TPadroesExportacao&) { exportacao::Pdf(r.Prepara(), arquivo); };
    amb.Relatorio().AjustaJanelas(janelas);
    amb.Relatorio().Visualiza(umaPagina);
    const QString texto = TextoPdf(arquivo);
    // Finding the patient's name proves that text was extracted. An empty text would otherwise
    // pass the check for "-999" at the end.
    QVERIFY2(texto.contains(QStringLiteral("Maria Aparecida Souza")), qPrintable(texto.left(300)));
    if (!linha.isEmpty())
        QVERIFY2(texto.contains(linha), qPrintable(texto));
    // Also catches -9999, which begins with the same characters, and runs for the summary too,
    // where no line is expected.
    QVERIFY2(!texto.contains(QStringLiteral("-999")), qPrintable(texto));
}

// Reads the stock templates as text, so a field that prints a raw figure is found even if no exam
// in these tests would reach it.
void TstControladorRelatorio::modelosImprimemDescensoEAscensaoFormatados()
{
    // Every field of every template that can carry the dipping or the
    // surge goes through the screen's rule.
    const QRegularExpression expressao(QStringLiteral("\\[([^\\]]*\"(DESCENSO|ASCENSAO)[A-Z]*\"[^\\]]*)\\]"),
                                       QRegularExpression::CaseInsensitiveOption);
    int campos = 0;
    for (const QString& modelo : modelos::Todos()) {
        QFile f(modelos::PastaPadrao() + modelo);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(modelo));
        const QString xml = QString::fromUtf8(f.readAll());
        for (auto it = expressao.globalMatch(xml); it.hasNext();) {
            // The captured part is what stands between the brackets. Checking its start requires
            // the formatting function to come first in the expression, not merely to appear
            // somewhere in it.
            const QString campo = it.next().captured(1).trimmed();
            QVERIFY2(campo.startsWith(QLatin1String("formatacalculado("), Qt::CaseInsensitive),
                     qPrintable(modelo + QStringLiteral(": ") + campo));
            ++campos;
        }
    }
    // The fixed count keeps the test from passing when the pattern finds nothing. Three fields in
    // each of two templates make six, so a field added or removed means changing this number.
    QCOMPARE(campos, 6); // PAS, PAD and the surge in the full and the telemedicine templates
}

QTEST_MAIN(TstControladorRelatorio)
#include "tst_controladorrelatorio.moc"
