/*
 * Builds the report of the open exam in one shared engine, pFastReport, and previews, prints,
 * designs or sends it. Visualiza and Imprime open the data sets, call MontaRelatorio and pass the
 * engine to a window callback, while a scope guard closes the data sets on every way out.
 * MontaRelatorio clears the engine, loads the template of the exam kind, fills its variables and
 * then adds the charts. What is printed follows the dialog state in pOpcoesRelatorio, which
 * AjustaOpcoesRelatorio lays out and CarregaOpcoesPadrao ticks from the settings. The two send
 * methods save the exam through pControladorExame and report the outcome to the user.
 */
#include "reports/controladorrelatorio.h"

#include "exam/dicomexame.h"
#include "exam/exame.h"
#include "exam/examemrpa.h"
#include "platform/cor.h"
#include "platform/datahora.h"
#include "platform/mensagens.h"
#include "platform/report/erro.h"
#include "platform/report/exportacao.h"
#include "platform/report/modelosrelatorio.h"
#include "platform/rtf/rtf.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/paciente.h"
#include "store/solvira.h"
#include "store/usuario.h"
#include "workflow/controladorexame.h"
#include "workflow/estatisticaspagina.h"
#include "workflow/janelasfluxo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cmath>
#include <stdexcept>

TControladorRelatorio* pControladorRelatorio = nullptr;
// May be null: Opcoes then answers with default options, and AjustaOpcoesRelatorio and
// CarregaOpcoesPadrao return at once.
TOpcoesRelatorio* pOpcoesRelatorio = nullptr;

namespace {

// These numbers must equal what PegaTipoExame returns, since the switches below compare them
// directly. kNenhum matches no template, so "no exam" falls into the default branches.
enum : int { kMAPA = 0, kMRPA = 1, kITB = 2, kAFR = 3, kMAPATR = 20, kMAPATC = 21, kNenhum = -1 };

// The kinds that share the same three templates, the charts and the settings' print defaults. kITB
// and kAFR take their own shorter paths.
bool Ambulatorial(int tipo)
{
    return tipo == kMAPA || tipo == kMRPA || tipo == kMAPATR || tipo == kMAPATC;
}

TExame* ExameAberto()
{
    return pControladorExame ? pControladorExame->Exame : nullptr;
}

int TipoDoExame()
{
    // This is the kind of the exam object the exam controller holds; TipoExameAtual asks the
    // context instead. The two can differ, as when a send method sets the context to kNenhum while
    // the controller still holds its exam.
    const TExame* exame = ExameAberto();
    return exame ? exame->PegaTipoExame() : kNenhum;
}

// The kind the application context names as open (-1: none).
int TipoExameAtual()
{
    // The context's answer wins even when it is -1; the controller's exam is asked only when there
    // is no context.
    if (pSolvira)
        return pSolvira->PegaTipoExameAtual();
    return TipoDoExame();
}

const TConfiguracao* Configuracao()
{
    return pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
}

// Undoes a step when the scope ends, also on an error.
template <class F>
struct TAoSair {
    F f;
    // Runs on a normal return and while an exception unwinds. Destructors are noexcept by default,
    // so an 'f' that throws would end the program.
    ~TAoSair() { f(); }
};
// Lets a guard be written as TAoSair fim{[...] {...}} without naming the lambda's type, which has
// no name to write.
template <class F>
TAoSair(F) -> TAoSair<F>;

// Without the right to print the dialog keeps only the sends and
// "Cancelar": nothing that shows the report, nor the defaults of what it
// shows.
void RetiraSaidasDoRelatorio(TOpcoesRelatorio& o)
{
    // With the right present nothing is changed, so this can only take buttons away and never
    // shows one.
    if (TControladorRelatorio::PermiteMostrarRelatorio())
        return;
    // Assigning the whole state drops both flags, whatever the code before it chose. That is why
    // the callers run this after setting their buttons.
    for (TEstadoBotao* b : {&o.pBtn_Visualizar, &o.pBotaoUmaPagina, &o.pBtn_Imprimir, &o.pBotaoRelatorioPadrao})
        *b = TEstadoBotao{false, false};
}

void ExigeDireitoDeImprimir()
{
    // Throws instead of returning false, so an output stops before it opens data sets or changes
    // UmaPagina. toStdString yields UTF-8, which the catcher must decode as such to keep the
    // accents.
    if (!TControladorRelatorio::PermiteMostrarRelatorio())
        throw std::runtime_error(
            QStringLiteral("O usuário não tem permissão para visualizar ou imprimir o relatório.").toStdString());
}

} // namespace

bool TControladorRelatorio::PermiteMostrarRelatorio()
{
    // No context counts as no permission.
    return pSolvira && pSolvira->PegaPermissoes().Imprimir;
}

TControladorRelatorio::TControladorRelatorio()
{
    // The functions registered below belong to the engine, so they are in place before any
    // template that calls them by name is loaded.
    pControladorRelatorio = this;
    // The limit a reading is compared with in the measurement list: the
    // period of the open exam that holds its time.
    const auto limite = [](bool pas) {
        // 'pas' is captured by value because the returned function outlives the constructor's
        // local variables; it fixes which of the two limits is asked for.
        return [pas](const QVariantList& args) -> QVariant {
            // Without an argument or an exam controller the limit is 0.
            if (args.isEmpty() || !pControladorExame)
                return 0;
            const QVariant& v = args.first();
            TDateTime t = 0;
            // A reading's time can reach this as date and time, as a bare date, or as a number
            // counted in days, where 45000.5 is noon of day 45000. All three become a TDateTime
            // before the limit is looked up.
            if (v.metaType().id() == QMetaType::QDateTime)
                t = datahora::DeQDateTime(v.toDateTime());
            else if (v.metaType().id() == QMetaType::QDate)
                t = datahora::DeQDate(v.toDate());
            else
                t = v.toDouble();
            return pControladorExame->PegaLimitePorHorario(t, pas);
        };
    };
    pFastReport.RegistraFuncao(QStringLiteral("pegalimitepas"), limite(true));
    pFastReport.RegistraFuncao(QStringLiteral("pegalimitepad"), limite(false));
    // formatacalculado(value, mask, suffix): the dipping and the surge as
    // the statistics page shows them, " -- " where the exam could not
    // compute them.
    pFastReport.RegistraFuncao(QStringLiteral("formatacalculado"), [](const QVariantList& args) -> QVariant {
        if (args.isEmpty() || args.first().isNull())
            return QString();
        return FormataCalculado(args.first().toDouble(), args.value(1).toString(), args.value(2).toString());
    });
}

TControladorRelatorio::~TControladorRelatorio()
{
    // A newer controller that has taken over the pointer keeps it when this one goes.
    if (pControladorRelatorio == this)
        pControladorRelatorio = nullptr;
}

QString TControladorRelatorio::PastaModelos() const
{
    // EditaModelo joins this folder and the template name without adding anything between them, so
    // a folder set in m_pasta must end with its separator.
    return m_pasta.isEmpty() ? modelos::PastaPadrao() : m_pasta;
}

// ------------------------------------------------------------ templates

QString TControladorRelatorio::ModeloPorTipo(int tipoExame, bool umaPagina, bool telemedicina)
{
    // The one-page choice outranks telemedicine: kMAPATC with both flags true gives kSimples, with
    // telemedicine alone kTelemedicina, with neither kPrincipal. kITB and kAFR ignore both flags.
    switch (tipoExame) {
    case kITB: return modelos::kITB;
    case kAFR: return modelos::kAFR;
    case kMAPA:
    case kMRPA:
    case kMAPATR:
    case kMAPATC:
        if (umaPagina)
            return modelos::kSimples;
        return telemedicina ? modelos::kTelemedicina : modelos::kPrincipal;
    // An empty name means "no template"; MontaRelatorio and EditaModelo test for it before
    // loading.
    default: return {};
    }
}

QString TControladorRelatorio::ModeloDoExame(bool paraDesigner) const
{
    // Telemedicine is judged by the main window's two flags, not by the exam's kind; without a
    // window it is false.
    const bool telemedicina =
        pJanelaFluxo && (pJanelaFluxo->PegaTelemedicinaCentral() || pJanelaFluxo->PegaTelemedicinaRemota());
    // The designer gets the full template even when the last preview was the one-page report,
    // since UmaPagina keeps its value between calls.
    return ModeloPorTipo(TipoDoExame(), UmaPagina && !paraDesigner, telemedicina);
}

// ------------------------------------------------------------ helpers

void TControladorRelatorio::Legenda(TPainelProgresso* progresso, const QString& texto)
{
    if (progresso)
        progresso->AjustaLegenda(texto);
    // The build runs in the interface thread, so without this the new caption would not be painted
    // until the end. Other waiting events are delivered as well, so slots may run between two
    // steps of a build.
    QCoreApplication::processEvents();
}

const TOpcoesRelatorio& TControladorRelatorio::Opcoes() const
{
    // Static because a reference is returned: a local object would be gone when the caller reads
    // it.
    static const TOpcoesRelatorio padrao;
    return pOpcoesRelatorio ? *pOpcoesRelatorio : padrao;
}

void TControladorRelatorio::AbreConjuntos(bool soConfiguracao)
{
    if (!pDataModule)
        return;
    // With 'soConfiguracao' the open exam is ignored and both ids go out as 0, the same as when no
    // exam is open.
    const TExame* exame = soConfiguracao ? nullptr : ExameAberto();
    pDataModule->SelecionaDadosRelatorio(exame ? exame->PegaIdPaciente() : 0, exame ? exame->PegaID() : 0,
                                         exame ? exame->PegaTipoExame() : kMAPA, 0);
    // The engine is linked after the selection, so the template loaded next finds its data sets in
    // place.
    pDataModule->LigaConjuntosRelatorio(pFastReport);
}

void TControladorRelatorio::FechaConjuntos()
{
    // Called from the scope guards, so it also runs after a failed build, and it must cope with a
    // missing data module as AbreConjuntos does.
    if (pDataModule)
        pDataModule->SelecionaDadosRelatorio(0, 0, 0, 1);
}

void TControladorRelatorio::LigaProgresso(bool ligar)
{
    // The handlers hold 'this' and write to the dialog's panel; an empty set detaches them once an
    // output is over.
    if (!ligar) {
        pFastReport.AjustaEventosProgresso({});
        return;
    }
    // The middle handler drops its number, so its caption stays at 97% however often it is called.
    pFastReport.AjustaEventosProgresso(
        {[this] { MostraProgressoInicio(); }, [this](int) { MostraProgresso(); }, [this] { MostraProgressoFim(); }});
}

void TControladorRelatorio::AjustaPapel()
{
    // The page is looked up in the loaded template, so this must follow Carrega. A template
    // without it keeps its own paper.
    auto* pagina = pFastReport.Procura<TPagina>(QStringLiteral("FrpPrincipal"));
    if (!pagina)
        return;
    // A function set in m_papelImpressora replaces the question to the default printer.
    const auto daImpressora = m_papelImpressora ? m_papelImpressora() : exportacao::PapelDaImpressoraPadrao();
    // When no paper matches the printer's, the template's paper stays.
    if (const auto papel = exportacao::PapelParaImpressora(daImpressora))
        pagina->AjustaPapel(*papel);
}

void TControladorRelatorio::MostraProgressoInicio()
{
    // Continues from the 75% at which MontaRelatorio stops: the engine's own events take the
    // caption to 85, 97 and 100%.
    Legenda(Opcoes().Pnl_Aguarde, QStringLiteral("Aguarde. Carregando... 85%"));
}

void TControladorRelatorio::MostraProgresso()
{
    Legenda(Opcoes().Pnl_Aguarde, QStringLiteral("Aguarde. Carregando... 97%"));
}

void TControladorRelatorio::MostraProgressoFim()
{
    Legenda(Opcoes().Pnl_Aguarde, QStringLiteral("Aguarde. Carregando... 100%"));
}

// Replaces each CR LF pair by the separator: "a\r\nb" with ", " gives "a, b". A CR or LF standing
// alone is copied unchanged, and two pairs in a row give two separators.
QString TControladorRelatorio::SubstituiQuebrasDeLinha(const QString& texto, const QString& separador)
{
    QString r;
    // With the two-character separator used here each pair is swapped for as many characters, so
    // the reserved size is exactly enough.
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') {
            r += separador;
            // Steps over the LF, which the separator has already replaced.
            ++i;
        } else {
            r += texto[i];
        }
    }
    return r;
}

// ------------------------------------------------------------ build

void TControladorRelatorio::MontaRelatorio(TPainelProgresso* progresso)
{
    // The engine is reused by all outputs, so objects and charts of the former report have to go
    // before the next template comes in.
    pFastReport.Limpa();
    const QString modelo = ModeloDoExame();
    // An unknown kind loads nothing; a missing file raises the engine's
    // error, which the caller shows.
    if (!modelo.isEmpty())
        pFastReport.Carrega(PastaModelos(), modelo);
    // Works on the page just loaded, so it has to come after Carrega and before the charts are
    // placed.
    AjustaPapel();
    Legenda(progresso, QStringLiteral("Aguarde. Carregando... 15%"));
    // Variables are set while the template is still without charts, and for every kind; only the
    // ambulatory kinds go on past the tests below.
    PreencheVariaveis(progresso);

    const int tipo = TipoDoExame();
    if (tipo == kITB || tipo == kAFR) {
        Legenda(progresso, QStringLiteral("Aguarde. Carregando... 50%"));
        return;
    }
    if (!Ambulatorial(tipo))
        return;

    // The report's charts are drawn from the window's, so the hatched look is switched on before
    // any of them is inserted.
    AjustaGraficosHachurados(true);
    // The window's charts take their screen look back whatever happens.
    TAoSair solidos{[this] { AjustaGraficosHachurados(false); }};
    // The one-page report takes trend charts alone and consults none of the dialog's chart boxes.
    if (UmaPagina) {
        InsereGraficosTendencia(true, false);
        return;
    }
    const TOpcoesRelatorio& o = Opcoes();
    // Each pair holds the total first and the periods second: total ticked and periods not gives
    // (true, false).
    const auto par = [](const TEstadoCaixa& total, const TEstadoCaixa& periodos) {
        return std::pair(total.marcada, periodos.marcada);
    };
    TPedidoGraficos pedido;
    pedido.tendencias = par(o.pCheckBoxImprimeTendenciasTotal, o.pCheckBoxImprimeTendenciasTotalEPeriodos);
    pedido.correlacao = par(o.pCheckBoxImprimeCorrelacaoTotal, o.pCheckBoxImprimeCorrelacaoTotalEPeriodos);
    pedido.histogramas = par(o.pCheckBoxImprimeHistogramasTotal, o.pCheckBoxImprimeHistogramasTotalEPeriodos);
    pedido.distribuicao =
        par(o.pCheckBoxImprimeCargasPressoricasTotal, o.pCheckBoxImprimeCargasPressoricasTotalEPeriodos);
    // The three MAPA kinds ask for these charts; kMRPA, the other kind that gets this far, does
    // not.
    pedido.mediaHorariaEIARA = tipo == kMAPA || tipo == kMAPATR || tipo == kMAPATC;
    // Captures by reference, which holds because 'pedido' is used by InsereGraficos within this
    // same scope. It must not be kept for later.
    pedido.aoTotal = [&] {
        Legenda(progresso, QStringLiteral("Aguarde. Carregando... 50%"));
        Legenda(progresso, QStringLiteral("Aguarde. Carregando... 57%"));
    };
    InsereGraficos(pedido);
    Legenda(progresso, QStringLiteral("Aguarde. Carregando... 68%"));
    Legenda(progresso, QStringLiteral("Aguarde. Carregando... 75%"));
}

void TControladorRelatorio::PreencheVariaveis(TPainelProgresso* progresso)
{
    TRelatorio& r = pFastReport;
    const TOpcoesRelatorio& o = Opcoes();
    TExame* exame = ExameAberto();
    // Templates differ in the variables they declare, and setting an undeclared one raises an
    // error. The ones set through this helper are therefore looked for first.
    const auto opcional = [&r](const char* nome, const QVariant& valor) {
        const QString n = QString::fromLatin1(nome);
        if (r.ExisteVariavel(n))
            r.AjustaVariavel(n, valor);
    };
    // Fills a text object directly and skips a template that lacks it. Expressions are turned off
    // before the text is set, so that free text from the exam is printed as written and not
    // evaluated.
    const auto texto = [&r](const QString& nome, const QString& valor) {
        if (auto* memo = r.Procura<TMemo>(nome)) {
            memo->AjustaUsaExpressoes(false);
            memo->AjustaTexto(valor);
        }
    };

    // These three every template carries: a missing one stops the build
    // with the engine's message.
    r.AjustaVariavel(QStringLiteral("pCheckExame"), o.pCheckBoxImprimeDadosExame.marcada);
    Legenda(progresso, QStringLiteral("Aguarde. Carregando... 20%"));
    r.AjustaVariavel(QStringLiteral("pCheckLaudo"), o.pCheckBoxImprimeLaudo.marcada);
    Legenda(progresso, QStringLiteral("Aguarde. Carregando... 25%"));
    // Without an exam the age is 0, since the variable has to be set either way.
    r.AjustaVariavel(QStringLiteral("IdadePaciente"), exame ? exame->PegaIdadePaciente() : 0);
    Legenda(progresso, QStringLiteral("Aguarde. Carregando... 30%"));

    const int tipo = TipoDoExame();
    // The clinical texts: the ankle and renal templates carry them too, so
    // they are filled for every kind (else those reports print "-").
    if (exame && (Ambulatorial(tipo) || tipo == kITB || tipo == kAFR)) {
        // Notes typed on several lines are joined into one: "Dor" and "Tontura" on two lines print
        // as "Dor, Tontura".
        const QString separador = QStringLiteral(", ");
        texto(QStringLiteral("Anamnese"), SubstituiQuebrasDeLinha(exame->PegaObsPaciente(), separador));
        texto(QStringLiteral("IndicacaoClinica"), SubstituiQuebrasDeLinha(exame->PegaIndicacao(), separador));
        texto(QStringLiteral("Medicamentos"), SubstituiQuebrasDeLinha(exame->PegaMedicamentosEmUso(), separador));
    }
    if (tipo == kITB) {
        opcional("pCheckExamesITB", o.pCheckBoxImprimeMedidas.marcada);
        // Without an exam controller the variable becomes false.
        opcional("pMetodoMedidaITB", pControladorExame && pControladorExame->MetodoITBTornozelo());
        Legenda(progresso, QStringLiteral("Aguarde. Carregando... 45%"));
        return;
    }
    // kAFR leaves here, having only the general variables and the clinical texts.
    if (!Ambulatorial(tipo))
        return;

    // From here on just the ambulatory templates are meant, and each may declare only part of
    // these variables.
    opcional("pCheckMedidas", o.pCheckBoxImprimeMedidas.marcada);
    Legenda(progresso, QStringLiteral("Aguarde. Carregando... 30%"));
    opcional("pCheckEstatisticas", o.pCheckBoxImprimeEstatisticasTotal.marcada);
    opcional("pCheckEstatisticasTotalEPeriodos", o.pCheckBoxEstatisticasImprimeTotalEPeriodos.marcada);
    opcional("pCheckEstatisticaResumida", o.pCheckBoxImprimeEstatisticasResumida.marcada);
    Legenda(progresso, QStringLiteral("Aguarde. Carregando... 35%"));
    opcional("pCheckSoEstatisticas", o.pRadioGroupTodasMedidas.indice);
    Legenda(progresso, QStringLiteral("Aguarde. Carregando... 40%"));
    opcional("pCheckTodasMedidas", o.pRadioGroupTodasMedidas.indice);
    Legenda(progresso, QStringLiteral("Aguarde. Carregando... 45%"));
    opcional("pCheckResumoExame", o.pCheckBoxResumo.marcada);
    opcional("pCheckDescenso", o.pCheckBoxDescenso.marcada);
    opcional("pCheckMediaHoraria", o.pCheckBoxMediaHoraria.marcada);
    opcional("pCheckEvolucao", o.pCheckBoxEvolucao.marcada);
    opcional("pCheckIARA", o.pCheckBoxIARA.marcada);
    opcional("pCheckAbaixoLimites", o.pRadioImprimirAbaixoLimites.indice);

    const auto* mrpa = dynamic_cast<const TExameMRPA*>(exame);
    // An exam that is not a TExameMRPA is treated like one without a report date: 0, printed as "
    // - ".
    const TDateTime dataLaudo = mrpa ? mrpa->PegaDataLaudo() : 0;
    texto(QStringLiteral("MemoDataLaudo"),
          dataLaudo == 0 ? QStringLiteral(" - ") : datahora::FormataDataHora(dataLaudo));

    const int atual = TipoExameAtual();
    // The exam is not null here, because TipoDoExame answers -1 without one and the test above has
    // already returned. The dates count in days, so a difference of 0.96875 gives 0.96875 x 24 =
    // 23.25 hours; fabs keeps it positive whichever date is later. The other ambulatory kinds
    // leave the template's own text.
    if (atual == kMAPA || atual == kMAPATC) {
        // The same hours and minutes as the statistics page.
        const double horas = std::fabs(exame->PegaDataFinalExame() - exame->PegaDataExame()) * 24.0;
        // Both are filled by SeparaHorasCentesimos through its reference parameters.
        int inteiras = 0;
        int minutos = 0;
        TControladorExame::SeparaHorasCentesimos(horas, 2, inteiras, minutos);
        texto(QStringLiteral("MemoDuracao"), QStringLiteral("%1 hs %2 min").arg(inteiras).arg(minutos));
    }

    if (const TConfiguracao* c = Configuracao()) {
        // The shapes take the colours from the settings on every build, replacing those stored in
        // the template. Without settings the template's own colours stay.
        const std::pair<const char*, int> formas[] = {{"pShapeMediaHorariaNormal", c->PegaCorNormalMAPA()},
                                                      {"pShapeMediaHorariaAcima", c->PegaCorAcimaNormalMAPA()},
                                                      {"pShapeMediaHorariaAbaixo", c->PegaCorAbaixoNormalMAPA()}};
        for (const auto& [nome, valor] : formas)
            if (auto* forma = r.Procura<TForma>(QString::fromLatin1(nome)))
                forma->AjustaCorFundo(cor::ParaQColor(valor));
    }
    if (pControladorExame) {
        const TGraficosExame& g = pControladorExame->Graficos;
        // The template numbers its labels from 1 and the arrays from 0: LabelQuadrante1 takes
        // entry 0, LabelQuadrante4 entry 3.
        for (int i = 0; i < 4; ++i) {
            texto(QStringLiteral("LabelQuadrante%1").arg(i + 1), g.RotulosQuadrante[size_t(i)]);
            texto(QStringLiteral("LabelQuadranteAnterior%1").arg(i + 1), g.RotulosQuadranteAnterior[size_t(i)]);
        }
    }
}

// ------------------------------------------------------------ outputs

void TControladorRelatorio::Visualiza(bool umaPagina)
{
    // Comes first, so a refused user leaves UmaPagina, the progress handlers and the data sets
    // untouched.
    ExigeDireitoDeImprimir();
    // ModeloDoExame and MontaRelatorio both read this member, so it must be set before the build.
    UmaPagina = umaPagina;
    LigaProgresso(true);
    // Lives until the method returns, which is after the preview callback below; the data sets
    // therefore stay open while that callback runs. It is made before AbreConjuntos, so an error
    // while opening is cleaned up too.
    TAoSair fim{[this] {
        LigaProgresso(false);
        FechaConjuntos();
    }};
    AbreConjuntos();
    MontaRelatorio(Opcoes().Pnl_Aguarde);
    if (!umaPagina) {
        // The scanned signature only when asked for and there is a
        // physician to sign.
        auto* pagina = pFastReport.Procura<TPagina>(QStringLiteral("FrpPrincipal"));
        // Searched step by step, page, sub-report, picture, so that a Picture1 elsewhere in the
        // template is not taken by mistake. Any missing step leaves 'figura' null and the picture
        // as it is.
        auto* sub = pagina ? pagina->Procura(QStringLiteral("SBReportLaudo")) : nullptr;
        auto* figura = sub ? dynamic_cast<TFigura*>(sub->Procura(QStringLiteral("Picture1"))) : nullptr;
        if (figura) {
            const TExame* exame = ExameAberto();
            // Set in both directions, so the picture is hidden as well as shown by this one line.
            figura->AjustaVisivel(exame && exame->PegaResponsavel() && Opcoes().pCheckBoxImprimeAssinatura.marcada);
        }
    }
    if (m_janelas.Visualiza)
        m_janelas.Visualiza(pFastReport, PadroesExportacao);
}

void TControladorRelatorio::Imprime()
{
    ExigeDireitoDeImprimir();
    LigaProgresso(true);
    TAoSair fim{[this] {
        LigaProgresso(false);
        FechaConjuntos();
    }};
    AbreConjuntos();
    // Printing uses the full template even after a one-page preview, which leaves the member true.
    UmaPagina = false;
    MontaRelatorio(Opcoes().Pnl_Aguarde);
    // The callback runs while the guard still holds the data sets open and the progress handlers
    // attached.
    if (m_janelas.Imprime)
        m_janelas.Imprime(pFastReport);
}

void TControladorRelatorio::EditaModelo()
{
    // Both the access rules and a dialog to ask for the credentials are needed; without either the
    // designer stays closed.
    if (!m_acesso || !m_janelas.PedeAcessoDesigner)
        return;
    TRegrasDesigner regras(*m_acesso);
    // Asked before the dialog opens, so a blocked user is not prompted at all.
    if (regras.Bloqueado())
        return;
    const auto par = m_janelas.PedeAcessoDesigner(regras.UsuarioSugerido());
    // An empty 'par' means that the dialog gave no answer. Nothing has been opened or loaded so
    // far, so returning needs no clean-up.
    if (!par || !regras.Libera(par->first, par->second))
        return;
    const QString modelo = ModeloDoExame(true);
    if (modelo.isEmpty())
        return;
    TAoSair fim{[this] { FechaConjuntos(); }};
    AbreConjuntos();
    // The bare template is loaded, without MontaRelatorio, so the designer does not get this
    // exam's texts and charts and cannot save them into the template.
    pFastReport.Limpa();
    pFastReport.Carrega(PastaModelos(), modelo);
    if (m_janelas.AbreDesigner)
        m_janelas.AbreDesigner(pFastReport, PastaModelos() + modelo);
}

void TControladorRelatorio::ImprimeDiario(bool mapa, const QByteArray& diario)
{
    // Detaches the progress handlers, so the diary does not write report captions into the options
    // dialog.
    LigaProgresso(false);
    TAoSair fim{[this] { FechaConjuntos(); }};
    // Only the settings row: the diary names the patient itself.
    AbreConjuntos(true);
    CarregaModeloDiario(mapa);
    // An empty diary leaves the rich text object as the template has it.
    if (!diario.isEmpty()) {
        if (auto* rico = pFastReport.Procura<TTextoRico>(QStringLiteral("pRichDiario"))) {
            // The link to a data field is cleared before the content is set, so that the given
            // bytes are what prints and not the field's value.
            rico->AjustaCampo(QString());
            rico->AjustaConteudo(diario);
        }
    }
    // The diary's export names the exam open now (or none), not the one of
    // the last report shown.
    PadroesExportacao = MontaPadroesExportacao();
    if (m_janelas.Visualiza)
        m_janelas.Visualiza(pFastReport, PadroesExportacao);
}

// Fills the heading of the diary template for the open patient, or leaves it as a blank form to be
// completed by hand.
void TControladorRelatorio::CarregaModeloDiario(bool mapa)
{
    pFastReport.Limpa();
    pFastReport.Carrega(PastaModelos(), modelos::kDiario);
    pFastReport.AjustaVariavel(QStringLiteral("MAPA"), mapa);
    // Asks the context first: once it names no exam, the form stays blank even if the exam
    // controller still holds one.
    const TExame* exame = TipoExameAtual() == kNenhum ? nullptr : ExameAberto();
    const TPaciente* paciente = exame ? exame->PegaPaciente() : nullptr;
    // The lines for the blank form. The birth date keeps gaps of 6, 6 and 10 blanks between the
    // slashes for day, month and year.
    QString linhaPaciente = QStringLiteral("Paciente:");
    QString linhaNascimento = QStringLiteral("Data Nasc.:") + QString(6, u' ') + u'/' + QString(6, u' ') + u'/' +
                              QString(10, u' ');
    // An exam without a patient prints both labels with nothing after them, not the blank date
    // gaps.
    if (exame) {
        linhaPaciente = QStringLiteral("Paciente: ") + (paciente ? paciente->PegaNome() : QString());
        linhaNascimento =
            QStringLiteral("Data Nasc.: ") +
            (paciente ? datahora::FormataData(paciente->PegaDataNascimento()) : QString());
    }
    for (const auto& [nome, valor] : {std::pair{QStringLiteral("Paciente"), linhaPaciente},
                                      std::pair{QStringLiteral("Nascimento"), linhaNascimento}}) {
        if (auto* memo = pFastReport.Procura<TMemo>(nome)) {
            memo->AjustaUsaExpressoes(false);
            memo->AjustaTexto(valor);
        }
    }
}

// ------------------------------------------------------------ options

void TControladorRelatorio::IniciaOpcoesRelatorio(TOpcoesRelatorio& o) const
{
    // Null for an exam of another class. 'base' holds the same exam for the questions that every
    // kind can answer.
    const auto* exame = dynamic_cast<const TExameMRPA*>(ExameAberto());
    const TExame* base = ExameAberto();
    const TUsuario* responsavel = base ? base->PegaResponsavel() : nullptr;
    // The signature can be chosen only with a responsible physician who has a stored signature and
    // for a kind other than kMAPATR. Failing one of these, the box is both unticked and disabled.
    if (!(responsavel && base->PegaTipoExame() != kMAPATR && !responsavel->PegaAssinatura().isEmpty())) {
        o.pCheckBoxImprimeAssinatura.marcada = false;
        o.pCheckBoxImprimeAssinatura.habilitada = false;
    }
    const bool central = pJanelaFluxo && pJanelaFluxo->PegaTelemedicinaCentral();
    o.pBotaoEnviaTelemedicina.visivel = central && base && base->PegaTipoExame() == kMAPATC;
    // An exam that is not a TExameMRPA counts as not yet sent. Once the report is marked as sent
    // the button stays visible but disabled.
    if (o.pBotaoEnviaTelemedicina.visivel)
        o.pBotaoEnviaTelemedicina.habilitado = !(exame && exame->PegaLaudoEnviado());
    const TConfiguracao* c = Configuracao();
    o.pButtonEnviaDicom.visivel = c && c->DicomDisponivel && exame && exame->PegaDcmExameDicom() != 0;
    // The button is visible only when 'exame' is not null, so it can be used here without a test.
    if (o.pButtonEnviaDicom.visivel)
        o.pButtonEnviaDicom.habilitado = exame->PegaStatusExame() == 2;
    RetiraSaidasDoRelatorio(o);
}

void TControladorRelatorio::AjustaOpcoesRelatorio()
{
    if (!pOpcoesRelatorio)
        return;
    TOpcoesRelatorio& o = *pOpcoesRelatorio;
    const int tipo = TipoDoExame();
    // Sets only what differs from the dialog's initial state. With no exam the default branch
    // leaves the layout alone, and the two calls after the switch still run.
    switch (tipo) {
    case kMAPA:
    case kMAPATR:
    case kMAPATC:
    case kMRPA: {
        o.Shape1Visivel = o.Shape2Visivel = true;
        for (TEstadoCaixa* c : {&o.pCheckBoxResumo, &o.pCheckBoxEvolucao, &o.pCheckBoxImprimeEstatisticasResumida,
                                &o.pCheckBoxDescenso, &o.pCheckBoxMediaHoraria})
            c->visivel = true;
        o.pBotaoUmaPagina.visivel = true;
        // Shown for the three MAPA kinds and hidden for kMRPA.
        o.pCheckBoxIARA.visivel = tipo != kMRPA;
        break;
    }
    case kITB:
    case kAFR:
        // These kinds have few items, so the dialog shrinks and the three remaining boxes stand in
        // one row: all at 34 from the top, at 15, 240 and 416 from the left.
        o.AlturaDialogo = 306;
        o.AlturaGrupoItens = 126;
        o.LarguraGrupoDadosExame = 600;
        o.AlturaGrupoDadosExame = 104;
        o.LegendaGrupoDadosExame.clear();
        o.PosicaoDadosExame = {15, 34};
        o.PosicaoLaudo = {240, 34};
        o.PosicaoMedidas = {416, 34};
        o.LegendaMedidas = QStringLiteral("Medidas/Resultado");
        // For kAFR the third place stays empty, leaving the exam data and the report text.
        if (tipo == kAFR)
            o.pCheckBoxImprimeMedidas.visivel = false;
        o.pCheckBoxImprimeEstatisticasTotal.visivel = false;
        o.pCheckBoxEstatisticasImprimeTotalEPeriodos.visivel = false;
        o.pGroupBoxGraficosVisivel = false;
        o.pRadioGroupTodasMedidas.visivel = false;
        o.pRadioGroupGraficosHachurados.visivel = false;
        break;
    default: break;
    }
    // Must follow the switch, which has just made the one-page button visible; run earlier, its
    // effect on that button would be lost.
    RetiraSaidasDoRelatorio(o);
    CarregaOpcoesPadrao();
}

void TControladorRelatorio::CarregaOpcoesPadrao()
{
    if (!pOpcoesRelatorio)
        return;
    TOpcoesRelatorio& o = *pOpcoesRelatorio;
    const TExame* exame = ExameAberto();
    const int tipo = TipoDoExame();
    const TConfiguracao* c = Configuracao();
    // Without settings an ambulatory exam keeps the ticks the dialog already has; only the test
    // for an empty report text at the end still applies.
    if (c && Ambulatorial(tipo)) {
        const bool mapa = tipo != kMRPA;
        // Picks one of two settings by kind. All three MAPA kinds use the MAPA value: for kMAPATC
        // with MAPA true and MRPA false the box is ticked, for kMRPA it is not.
        const auto de = [mapa](bool vMAPA, bool vMRPA) { return mapa ? vMAPA : vMRPA; };
        o.pCheckBoxImprimeAssinatura.marcada =
            de(c->PegaImprimeAssinaturaDigitalizadaMAPA(), c->PegaImprimeAssinaturaDigitalizadaMRPA());
        o.pCheckBoxImprimeCargasPressoricasTotal.marcada =
            de(c->PegaImprimeCargasPressoricasTotalMAPA(), c->PegaImprimeCargasPressoricasTotalMRPA());
        o.pCheckBoxImprimeCargasPressoricasTotalEPeriodos.marcada = de(
            c->PegaImprimeCargasPressoricasTotalEPeriodosMAPA(), c->PegaImprimeCargasPressoricasTotalEPeriodosMRPA());
        o.pCheckBoxImprimeCorrelacaoTotal.marcada =
            de(c->PegaImprimeCorrelacaoTotalMAPA(), c->PegaImprimeCorrelacaoTotalMRPA());
        o.pCheckBoxImprimeCorrelacaoTotalEPeriodos.marcada =
            de(c->PegaImprimeCorrelacaoTotalEPeriodosMAPA(), c->PegaImprimeCorrelacaoTotalEPeriodosMRPA());
        o.pCheckBoxImprimeHistogramasTotal.marcada =
            de(c->PegaImprimeHistogramasTotalMAPA(), c->PegaImprimeHistogramasTotalMRPA());
        o.pCheckBoxImprimeHistogramasTotalEPeriodos.marcada =
            de(c->PegaImprimeHistogramasTotalEPeriodosMAPA(), c->PegaImprimeHistogramasTotalEPeriodosMRPA());
        o.pCheckBoxImprimeTendenciasTotal.marcada =
            de(c->PegaImprimeTendenciasTotalMAPA(), c->PegaImprimeTendenciasTotalMRPA());
        o.pCheckBoxImprimeTendenciasTotalEPeriodos.marcada =
            de(c->PegaImprimeTendenciasTotalEPeriodosMAPA(), c->PegaImprimeTendenciasTotalEPeriodosMRPA());
        o.pCheckBoxEstatisticasImprimeTotalEPeriodos.marcada =
            de(c->PegaImprimeEstatisticasTotalEPeriodosMAPA(), c->PegaImprimeEstatisticasTotalEPeriodosMRPA());
        o.pCheckBoxEvolucao.marcada = de(c->PegaImprimeEvolucaoMAPA(), c->PegaImprimeEvolucaoMRPA());
        o.pCheckBoxImprimeDadosExame.marcada = de(c->PegaImprimeDadosExameMAPA(), c->PegaImprimeDadosExameMRPA());
        o.pCheckBoxImprimeEstatisticasResumida.marcada =
            de(c->PegaImprimeResumoEstatisticaMAPA(), c->PegaImprimeResumoEstatisticaMRPA());
        o.pCheckBoxImprimeEstatisticasTotal.marcada =
            de(c->PegaImprimeEstatisticasTotalMAPA(), c->PegaImprimeEstatisticasTotalMRPA());
        o.pCheckBoxImprimeLaudo.marcada = de(c->PegaImprimeLaudoMAPA(), c->PegaImprimeLaudoMRPA());
        o.pCheckBoxImprimeMedidas.marcada = de(c->PegaImprimeMedidasMAPA(), c->PegaImprimeMedidasMRPA());
        o.pCheckBoxResumo.marcada = de(c->PegaImprimeResumoExameMAPA(), c->PegaImprimeResumoExameMRPA());
        // These options have a MAPA setting alone, so for kMRPA their boxes are not touched.
        if (mapa) {
            o.pCheckBoxDescenso.marcada = c->PegaImprimeDescensoAscensoMAPA();
            o.pCheckBoxMediaHoraria.marcada = c->PegaImprimeMediaHorariaMAPA();
            const bool iara = pControladorExame && pControladorExame->IARAPermitido;
            // When the exam controller does not permit it, the box is disabled and unticked,
            // whatever the settings say.
            o.pCheckBoxIARA.habilitada = iara;
            o.pCheckBoxIARA.marcada = iara && c->PegaImprimeIARAMAPA();
        }
        o.pRadioGroupTodasMedidas.indice = de(c->PegaImprimeTodasMedidasMAPA(), c->PegaImprimeTodasMedidasMRPA());
        o.pRadioGroupGraficosHachurados.indice =
            de(c->PegaImprimeHachuradosMAPA(), c->PegaImprimeHachuradosMRPA());
        o.pRadioImprimirAbaixoLimites.indice =
            de(c->PegaImprimeAbaixoDosLimitesMAPA(), c->PegaImprimeAbaixoDosLimitesMRPA()) ? 1 : 0;
    } else if (tipo == kITB || tipo == kAFR) {
        // These kinds have no print defaults in the settings, so their ticks are fixed. The
        // measurements are ticked for kITB alone, as AjustaOpcoesRelatorio hides that box for
        // kAFR.
        o.pCheckBoxImprimeAssinatura.marcada = true;
        o.pCheckBoxImprimeDadosExame.marcada = true;
        o.pCheckBoxImprimeLaudo.marcada = true;
        if (tipo == kITB)
            o.pCheckBoxImprimeMedidas.marcada = true;
    }
    // A report without text has no "Laudo" to print; a text of blanks
    // counts as none.
    if (!exame || rtf::TextoPuro(exame->PegaLaudo()).trimmed().isEmpty()) {
        // Applied after the defaults so that it overrides their tick. The plain text is what was
        // tested, because rich text with nothing written in it still holds control words.
        o.pCheckBoxImprimeLaudo.marcada = false;
        o.pCheckBoxImprimeLaudo.habilitada = false;
    }
}

void RegistraControladorRelatorio()
{
    // The controller is built when this factory is called, and its constructor then sets
    // pControladorRelatorio.
    RegistraControlador(TPapelControlador::Relatorio, [] { return std::make_unique<TControladorRelatorio>(); });
}

// ------------------------------------------------------------ sends

TPadroesExportacao TControladorRelatorio::MontaPadroesExportacao()
{
    TPadroesExportacao p;
    // Without a context the default values are returned, with neither folder nor file name filled
    // in here.
    if (!pSolvira)
        return p;
    p.pasta = pSolvira->MontaCaminhoExportacao();
    // "C:/laudos" becomes "C:/laudos/", ready for the name to follow. An empty folder stays empty,
    // since a lone slash would mean the root.
    if (!p.pasta.isEmpty() && !p.pasta.endsWith(u'/'))
        p.pasta += u'/';
    // The patient's text becomes a file name in that folder.
    p.nome = TSolvira::LimpaNomeArquivo(pSolvira->MontaNomeArquivoExportacao());
    if (const TConfiguracao* c = Configuracao()) {
        p.mostraDialogo = c->ExportacaoMostraDialogo;
        p.comprimido = c->ExportacaoComprimido;
        p.otimizado = c->ExportacaoOtimizado;
    }
    return p;
}

void TControladorRelatorio::EnviaLaudoTelemedicina(const std::function<void()>& fecha)
{
    auto* exame = dynamic_cast<TExameMRPA*>(ExameAberto());
    // Any other kind skips the send but still goes through the closing steps below.
    if (TipoExameAtual() == kMAPATC && exame) {
        // Success is told only once the PDF is made and the exam saved.
        try {
            // The order matters: when making the PDF fails, the exception skips the next two steps
            // and the exam is not marked as sent. pControladorExame is not null here, as the exam
            // was obtained from it.
            GeraPdfTelemedicina();
            exame->AjustaLaudoEnviado(true);
            pControladorExame->GravaExame();
            MostraMensagem(QStringLiteral("Laudo enviado com sucesso!"), QStringLiteral("Atenção"),
                           TIconeMensagem::Informacao);
        } catch (const std::exception&) {
            MostraMensagem(QStringLiteral("Erro no envio do laudo."), QStringLiteral("Erro"), TIconeMensagem::Erro);
        }
    }
    // Called after a successful send, a failed one and a skipped one alike, and before the
    // question about closing the exam.
    if (fecha)
        fecha();
    // Only "Sim" closes the exam; "Não" and "Cancelar" both leave it open.
    if (MostraMensagem(QStringLiteral("Deseja fechar o exame?"), QStringLiteral("Atenção"), TIconeMensagem::Exclamacao,
                       BotaoSim | BotaoNao | BotaoCancelar) == BotaoSim) {
        // The context forgets the exam kind before the window goes to its initial screen, so that
        // screen finds no exam named as open.
        if (pSolvira)
            pSolvira->AjustaTipoExameAtual(kNenhum);
        if (pJanelaFluxo)
            pJanelaFluxo->AjustaEstadoTela(estados::Inicial);
    }
}

void TControladorRelatorio::EnviaExameDicom(const std::function<void()>& fecha)
{
    const TConfiguracao* c = Configuracao();
    auto* exame = dynamic_cast<TExameMRPA*>(ExameAberto());
    // Leaves before the 'try' and also without calling 'fecha'; the other ways out reach the call
    // at the end.
    if (!c || !c->DicomDisponivel || !exame || !pControladorExame)
        return;
    const auto fechaExame = [] {
        if (pSolvira)
            pSolvira->AjustaTipoExameAtual(kNenhum);
        if (pJanelaFluxo)
            pJanelaFluxo->AjustaEstadoTela(estados::Inicial);
    };
    try {
        // Saved before anything is sent, so the send starts from the stored exam. If saving fails,
        // the catch below reports it and nothing goes out.
        pControladorExame->GravaExame();
        bool envia = true;
        // Status 2 is what a successful send sets further down, so a repeated send has to be
        // confirmed.
        if (exame->PegaDcmStatusExame() == 2) {
            envia = MostraMensagem(QStringLiteral("Este exame já foi enviado.\nDeseja enviar novamente?"),
                                   QStringLiteral("Atenção"), TIconeMensagem::Pergunta,
                                   BotaoSim | BotaoNao) == BotaoSim;
        } else if (exame->PegaDcmStudyInstanceUID().toUpper() == QStringLiteral("EXAME SEM WORKLIST")) {
            // With the setting on, an exam that has no worklist item is held back until it is
            // associated with one. With it off, the exam gets an identifier of its own and is
            // sent.
            if (c->PegaAssociarWorklist()) {
                MostraMensagem(
                    QStringLiteral("O exame deve ser associado a um item da worklist antes de ser enviado."),
                    QStringLiteral("Atenção!"), TIconeMensagem::Exclamacao);
                envia = false;
            } else {
                GeraStudyInstanceUID(*exame);
                // The new identifier is stored before sending, so the saved exam and the sent one
                // carry the same value even if the send then fails.
                pControladorExame->GravaExame();
            }
        }
        if (envia) {
            // A send that answers false gets the detailed message below; one that throws gets the
            // general message in the catch. Neither changes the status.
            if (EnviaDicom(Opcoes().Pnl_Aguarde)) {
                exame->AjustaDcmStatusExame(2);
                // Saved at once and before the question, so the status is kept whichever answer
                // the user gives.
                pControladorExame->GravaExame();
                if (MostraMensagem(QStringLiteral("O exame foi enviado com sucesso.\nDeseja fechar o exame?"),
                                   QStringLiteral("Atenção"), TIconeMensagem::Pergunta,
                                   BotaoSim | BotaoNao | BotaoCancelar) == BotaoSim)
                    fechaExame();
            } else {
                // The reason, when there is one, after the generic text.
                QString texto = QStringLiteral("Erro: O exame não foi enviado. Verifique suas configurações do módulo "
                                               "DICOM ou entre em contato com o administrador do sistema.");
                if (!MotivoFalhaDicom().isEmpty())
                    texto += u'\n' + MotivoFalhaDicom();
                MostraMensagem(texto, QStringLiteral("Pressoria"), TIconeMensagem::Erro);
            }
        }
    } catch (const std::exception&) {
        MostraMensagem(QStringLiteral("Erro no envio do exame!"), QStringLiteral("Erro"), TIconeMensagem::Erro);
    }
    // Reached after success, refusal and error, because the catch lets no standard exception pass.
    if (fecha)
        fecha();
}
