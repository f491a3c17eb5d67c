// Not a test: puts sample exams on the real exam pages (measurements grid
// of kinds 0, 20 and 1, the measurement dialog, ITB and AFR results) and
// writes each page to a PNG for a person to look at:
//   capturas_telaexame <pasta de saída>
// Runs on a fresh test database (PRESSORIA_TEMPLATE_DB as for the tests).
#include "ambientefluxo.h"
#include "exameamostra.h"

#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "workflow/ui/frmmedida.h"
#include "workflow/ui/moldurafluxo.h"
#include "workflow/ui/paginamedidas.h"
#include "workflow/ui/paginasitbafr.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Gives the real pages just enough of a frame to be built: controls get their object names and
// buttons exist, but actions are dropped, so a click does nothing.
class TMolduraSimples : public TMolduraFluxo {
public:
    void RegistraControle(const char* nome, QWidget* w) override { w->setObjectName(QLatin1String(nome)); }
    QPushButton* CriaBotao(QWidget* pai, const char* nome, const QString& legenda, bool) override
    {
        // The parent widget owns the button and deletes it.
        auto* b = new QPushButton(legenda, pai);
        b->setObjectName(QLatin1String(nome));
        return b;
    }
    void LigaAcao(const char*, std::function<void()>) override {}
    QWidget* Widget(const QString&) const override { return nullptr; }
};

// Swaps in real pages for the ones to be photographed and leaves the patient and exam data pages
// to the fakes of the base class. A pointer not yet set answers null, not the base's fake.
class TJanelaCaptura : public TJanelaFluxoFalsa {
public:
    TPaginaMedidas* medidasReal = nullptr;
    TPaginaMedidasITB* itbReal = nullptr;
    TPaginaResultadosITB* resultadosReal = nullptr;
    TPaginaAFR* afrReal = nullptr;
    TTelaFluxo* Tela(const QString& nome) const override
    {
        if (nome == QLatin1String(paginas::Medidas))
            return medidasReal;
        if (nome == QLatin1String(paginas::MedidasITB))
            return itbReal;
        if (nome == QLatin1String(paginas::ResultadosITB))
            return resultadosReal;
        if (nome == QLatin1String(paginas::AFR))
            return afrReal;
        return TJanelaFluxoFalsa::Tela(nome);
    }
};

void Grava(QWidget& w, const QString& arquivo)
{
    // Showing the widget and running the pending events lets layout and delayed updates finish
    // before the picture is taken.
    w.show();
    QApplication::processEvents();
    w.grab().save(arquivo);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Set before any page exists, because a default locale reaches only the QLocale objects made
    // after it.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QDir pasta(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    pasta.mkpath(QStringLiteral("."));
    // Declared first, so it is destroyed after the pages, and its constructor points pJanelaFluxo
    // at its own fake window until that is replaced below.
    TAmbienteFluxo amb;
    TMolduraSimples moldura;
    TJanelaCaptura janela;
    TPaginaMedidas medidas(moldura);
    TPaginaMedidasITB itb(moldura);
    TPaginaResultadosITB resultados(moldura);
    TPaginaAFR afr(moldura);
    janela.medidasReal = &medidas;
    janela.itbReal = &itb;
    janela.resultadosReal = &resultados;
    janela.afrReal = &afr;
    // Done once the four page pointers are filled, so the controllers do not meet a null page.
    pJanelaFluxo = &janela;
    TControladorExame& c = amb.Exames();
    medidas.resize(900, 560);

    // Each entry builds its exam anew; lambdas without captures convert to the plain function
    // pointer.
    const struct {
        const char* arquivo;
        amostra::TExameAmostra (*faz)();
    } grades[] = {
        {"grade_mapa.png", [] { return amostra::ExameMAPA(40, 1800); }},
        {"grade_mapa_tr.png",
         [] {
             auto a = amostra::ExameMAPA(40, 1800);
             // Same sample as the first grid with only the type changed, before the exam is
             // opened.
             a->AjustaTipoExame(ExameMAPATR);
             return a;
         }},
        {"grade_mrpa.png", [] { return amostra::ExameMRPA(3, 6); }},
    };
    for (const auto& g : grades) {
        amostra::TExameAmostra a = g.faz();
        a->AjustaStatusExame(2);
        c.AbreExame(a.exame.get());
        medidas.pStringGridMedidas->selectRow(3);
        Grava(medidas, pasta.filePath(QLatin1String(g.arquivo)));
        // The exam dies at the end of this pass, so the controller and the context must both drop
        // their pointers to it first.
        c.Exame = nullptr;
        pSolvira->AjustaExameAtual(nullptr);
    }

    {
        amostra::TExameAmostra a = amostra::ExameMRPA(3, 6);
        c.AbreExame(a.exame.get());
        TFormularioMedida f;
        c.MostraMedidaNoFormulario(2, f);
        // Changed after the form is filled, which could overwrite it, and before Mostra hands the
        // form to the dialog.
        f.okEOutraVisivel = false;
        TpFrmMedida d;
        d.Mostra(f);
        Grava(d, pasta.filePath(QStringLiteral("dialogo_medida.png")));
        c.Exame = nullptr;
        pSolvira->AjustaExameAtual(nullptr);
    }

    // Declared outside the blocks because the ITB and the AFR exam both point to it and must not
    // outlive it.
    TPaciente paciente;
    paciente.AjustaNome(QStringLiteral("José Lima"));
    paciente.AjustaSexo(QStringLiteral("M"));
    paciente.AjustaDataNascimento(datahora::CodificaData(1966, 1, 1));
    {
        TExameITB e;
        e.AjustaPaciente(&paciente);
        c.AbreExame(&e);
        // Typed after AbreExame, since opening an exam may rewrite the page, and before the update
        // and calculation that work from these values. The last two fields stay empty on purpose
        // of showing a partly filled page.
        itb.MostraCamposITB({"120", "130", "110", "140", "118", "90", "", ""});
        c.AtualizaExame();
        c.CalculaResultadoITB();
        itb.resize(600, 300);
        resultados.resize(600, 240);
        Grava(itb, pasta.filePath(QStringLiteral("itb_medidas.png")));
        Grava(resultados, pasta.filePath(QStringLiteral("itb_resultados.png")));
        // The exam is a local of this block, so both pointers are cleared before it goes.
        c.Exame = nullptr;
        pSolvira->AjustaExameAtual(nullptr);
    }
    {
        // Switched on before the exam is opened; they stay on afterwards, which affects no other
        // picture because this block is the last.
        amb.Config()->AjustaMostrarCockoft(true);
        amb.Config()->AjustaMostrarSanaka(true);
        TExameAFR e;
        e.AjustaPaciente(&paciente);
        // A fixed date keeps the patient at 60 years (2026 less 1966, birthday already past) on
        // whatever day the program runs.
        e.AjustaDataExame(datahora::CodificaData(2026, 12, 10));
        c.AbreExame(&e);
        // The weight goes into the fake exam data page, which Tela still answers for that name;
        // the decimals below use the comma of the Brazilian locale.
        janela.dados.campos.peso = QStringLiteral("70");
        afr.MostraCamposAFR({0, QStringLiteral("1,00"), QStringLiteral("4,00")});
        c.AtualizaExame();
        afr.resize(700, 360);
        Grava(afr, pasta.filePath(QStringLiteral("afr.png")));
        c.Exame = nullptr;
        pSolvira->AjustaExameAtual(nullptr);
    }
    // janela is destroyed before amb, whose destructor takes down the context before clearing this
    // pointer; clearing it here keeps that teardown from reaching a dead window.
    pJanelaFluxo = nullptr;
    return 0;
}
