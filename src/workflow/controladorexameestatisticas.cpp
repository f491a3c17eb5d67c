// The statistics page of the open exam, the editing of its periods and the
// summary pop-up. Each page is built whole as texts (estatisticaspagina.h)
// on every call, so nothing of an exam shown before survives on it.
#include "workflow/controladorexame.h"

#include "exam/examemrpa.h"
#include "platform/formato.h"
#include "platform/mensagens.h"
#include "settings/controladorconfiguracao.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/intervalos.h"
#include "store/periodo.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/tipoexame.h"
#include "store/tipoperiodo.h"
#include "workflow/janelasfluxo.h"

#include <array>
#include <cmath>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// Stands for a value that does not exist: no valid readings, a dip that was not computed, or a
// period without a reading.
const QString& kNada = kSemValorPagina;

// Looks the page up on every call and gives null when there is no main window. Callers test the
// result, so the content kept by the controller can be built without a page to show it.
template <class T>
T* Pagina(const char* nome)
{
    return pJanelaFluxo ? pJanelaFluxo->Tela<T>(nome) : nullptr;
}

QString Inteiro(int v) { return QString::number(v); }
// The value is not scaled: 12.5 means 12.5 percent and is shown with two decimals, not multiplied
// by 100.
QString Percentual(double v) { return formato::FormataNumero(v, QStringLiteral("0.00")) + QLatin1Char('%'); }
// Time first, then date, joined into one phrase for the edits that tell when an extreme was read.
QString Momento(TDateTime t)
{
    return QStringLiteral("às ") + datahora::FormataHora(t) + QStringLiteral(" de ") + datahora::FormataData(t);
}
// The five groups of the dipping and the morning surge.
const char* const kGruposDescenso[] = {"pGroupBoxDescensoSono", "pGroupBoxAscesaoMatinal", "pGroupDescenso",
                                       "pGroupAscensao", "pGroupQualidade"};

// One line of the table of extremes: the two text keys and what goes under them. The names are
// used as keys of the page's text map, so they must match the names the page looks up.
struct TExtremo {
    const char* edit;
    const char* hora;
    int valor;
    TDateTime momento;
};

// Rows 1 and 2 of the dipping grid (page and pop-up).
void LinhasDescenso(TConteudoGrade& g, const QStringList& descenso, const QStringList& ascensao)
{
    // Replaces whatever rows the grid had. Each list must hold four entries, since the row label
    // already takes the first of the five titled columns.
    g.linhas = {QStringList{QStringLiteral("Descenso de Sono")} + descenso,
                QStringList{QStringLiteral("Ascensão Matinal")} + ascensao};
}
// A list of n equal cells, used to fill the columns that have no value so that a row keeps its
// full width.
QStringList Vazios(int n, const QString& texto = kNada) { return QStringList(QList<QString>(n, texto)); }

// Dips are percentages shown with two decimals; the surge is a pressure in whole mmHg.
const QString kMascaraDescenso = QStringLiteral("0.00");
const QString kMascaraAscensao = QStringLiteral("0");

// The order PAS, PAD, PAM, FC is a contract: the columns of kTitulosDescenso and the two key
// arrays in MostraEstatisticas are matched to it by index alone. Changing it here would put values
// under the wrong names without any error.
std::array<float, 4> Descensos(const TExameMRPA& e)
{
    return {e.PegaDescensoPAS(), e.PegaDescensoPAD(), e.PegaDescensoPAM(), e.PegaDescensoFC()};
}

// Rows 1 and 2 of the dipping grid of an exam that has them computed.
void LinhasDescensoDoExame(TConteudoGrade& g, const TExameMRPA& e)
{
    // One cell per dip, in the order of Descensos. FormataCalculado gets the unit as a suffix, so
    // it is not appended here by hand.
    QStringList dips;
    for (float v : Descensos(e))
        dips << FormataCalculado(v, kMascaraDescenso, QStringLiteral("%"));
    // The surge has a value for PAS only; three placeholders fill the PAD, PAM and FP columns.
    LinhasDescenso(g, dips,
                   QStringList{FormataCalculado(e.PegaAscensaoPAS(), kMascaraAscensao, QStringLiteral(" mmHg"))} +
                       Vazios(3));
}

// The first title is empty because that column holds the row labels.
const QStringList kTitulosDescenso{QString(), QStringLiteral("PAS"), QStringLiteral("PAD"), QStringLiteral("PAM"),
                                   QStringLiteral("FP")};
// The headings used while there are no hourly means. MostraEstatisticas swaps them for a shorter
// set once there are days to list.
const QStringList kTitulosHorariaVazia{QStringLiteral("Dia"),       QStringLiteral("Hora"),
                                       QStringLiteral("Média PAS"), QStringLiteral("Classificação PAS"),
                                       QStringLiteral("Média PAD"), QStringLiteral("Classificação PAD")};

// Whether the protocol has the dip computed for this exam.
bool ComDescenso(const TExameMRPA& e)
{
    // A home exam never counts as a dip exam, whatever its protocol says, and an exam without a
    // protocol counts as having none. The pointer is tested before it is used, so the order of the
    // terms matters.
    return e.PegaTipoExame() != ExameMRPA && e.PegaProtocolo() && e.PegaProtocolo()->PegaEfetuarDesenco();
}

QString TempoGravacao(const TExameMRPA& e)
{
    // A home exam runs over days, so its length is a count of days; the other types show the time
    // between the first and the last date of the exam.
    if (e.PegaTipoExame() == ExameMRPA)
        return QString::number(e.PegaTempoMonitorizacao()) + QStringLiteral(" Dias");
    return TextoTempoGravacao(e.PegaDataExame(), e.PegaDataFinalExame());
}

// The order of the tests matters: each pointer is checked before the connection behind it is
// asked. AtualizaPeriodo needs this before it looks an interval up.
bool ComBanco() { return pControladorConfiguracao && pDataModule && pDataModule->pSQLConnection.Aberta(); }

// "hh:mm" one minute before or after.
QString UmMinuto(const QString& hhmm, int passo)
{
    // A whole day is added before the remainder because % keeps the sign of a negative number in
    // C++. So "00:00" with -1 gives 1439, "23:59", and "23:59" with 1 wraps to "00:00".
    const int m = (MinutoDoTexto(hhmm) + passo + 1440) % 1440;
    return QString::asprintf("%02d:%02d", m / 60, m % 60);
}

// Spaces around the number are accepted. On failure v is still written, with 0, so the result must
// be tested before v is used.
bool LeInteiro(const QString& texto, int& v)
{
    bool ok = false;
    v = texto.trimmed().toInt(&ok);
    return ok;
}

} // namespace

// ------------------------------------------------------------------ statistics page

void TControladorExame::MostraEstatisticas(int indicePeriodo)
{
    // Without an open exam of this kind the page and the stored content stay as they were.
    TExameMRPA* mrpa = PegaExameMRPA();
    if (!mrpa)
        return;
    const int periodos = mrpa->PegaPeriodos().PegaQuantidade();
    // An index outside the list changes nothing. With no periods at all the index is not looked
    // at, and the period block further down gets placeholders.
    if (periodos > 0 && (indicePeriodo < 0 || indicePeriodo >= periodos))
        return;
    // Everything is gathered in this local first and stored at the end, so an early return or an
    // exception leaves the previous content whole.
    TConteudoEstatisticas c;
    // Visibility is the one part taken over from the previous content. Only the branch with valid
    // readings decides the dip groups again; the other one leaves them as they were.
    c.visiveis = Estatisticas.visiveis;
    c.principal.titulos = {QStringLiteral("Periodos")};
    // One empty row under the headings, which stays when the exam has no periods to list.
    c.principal.linhas = {QStringList()};
    c.descenso.titulos = kTitulosDescenso;
    c.mediaHoraria.titulos = kTitulosHorariaVazia;
    c.mediaHoraria.linhas = {QStringList()};
    auto& t = c.textos;
    const TExameMRPA& e = *mrpa;

    // Pairs each extreme with its keys, so that the branches with and without valid readings walk
    // the same table and cannot fill different sets of edits.
    const TExtremo extremos[] = {
        {"pEditMaiorPASExame", "pEditHoraMaiorPASExame", e.PegaMaiorPASDoExame(), e.PegaHoraMaiorPASExame()},
        {"pEditMenorPASExame", "pEditHoraMenorPASExame", e.PegaMenorPASDoExame(), e.PegaHoraMenorPASExame()},
        {"pEditMaiorPADExame", "pEditHoraMaiorPADExame", e.PegaMaiorPADDoExame(), e.PegaHoraMaiorPADExame()},
        {"pEditMenorPADExame", "pEditHoraMenorPADExame", e.PegaMenorPADDoExame(), e.PegaHoraMenorPADExame()},
        {"pEditMaiorFCExame", "pEditHoraMaiorFCExame", e.PegaMaiorFCDoExame(), e.PegaHoraMaiorFCExame()},
        {"pEditMenorFCExame", "pEditHoraMenorFCExame", e.PegaMenorFCDoExame(), e.PegaHoraMenorFCExame()},
        {"pEditMaiorPAMExame", "pEditHoraMaiorPAMExame", e.PegaMaiorMAPDoExame(), e.PegaHoraMaiorMAPExame()},
        {"pEditMenorPAMExame", "pEditHoraMenorPAMExame", e.PegaMenorMAPDoExame(), e.PegaHoraMenorMAPExame()},
    };
    // Index i here, in rotulosDescenso and in the result of Descensos must mean the same quantity.
    const char* const descensos[] = {"pEditDescensoPAS", "pEditDescensoPAD", "pEditDescensoPAM", "pEditDescensoFC"};
    const char* const rotulosDescenso[] = {"MostraPASDescenso", "MostraPADDescenso", "MostraPAMDescenso",
                                           "MostraFCDescenso"};
    // Puts placeholders in all the dip and surge texts and in both grid rows. It serves two cases:
    // an exam without valid readings, and a dip exam whose share of valid readings is zero.
    auto semDescenso = [&] {
        for (int i = 0; i < 4; ++i)
            t[QLatin1String(descensos[i])] = t[QLatin1String(rotulosDescenso[i])] = kNada;
        t[QStringLiteral("pEditAscensaoPAS")] = t[QStringLiteral("MostraPASAscensao")] = kNada;
        LinhasDescenso(c.descenso, Vazios(4), Vazios(4));
    };

    // The whole-exam block. Texts set in this branch need their placeholder in the else branch
    // too, or the page would lack that key when the exam has no valid readings.
    if (TemMedidasValidas()) {
        for (const TExtremo& x : extremos) {
            t[QLatin1String(x.edit)] = Inteiro(x.valor);
            t[QLatin1String(x.hora)] = Momento(x.momento);
        }
        // The same figure goes to several edits and labels, so it is formatted once and stored
        // under each key.
        const QString total = Inteiro(e.PegaTotalMedidas());
        const QString percentual =
            formato::FormataNumero(e.PegaPercentualMedidasValidas(), QStringLiteral("0")) + QStringLiteral(" %");
        for (const char* n : {"pEditTotalMedidas", "pEditTotalMedidasResumo", "LabelTotalDeMedidas"})
            t[QLatin1String(n)] = total;
        t[QStringLiteral("pEditTotalMedidasValidas")] = t[QStringLiteral("LabelMedidasValidas")] =
            Inteiro(e.PegaTotalMedidasValidas());
        t[QStringLiteral("pEditTotalMedidasInvalidas")] = t[QStringLiteral("LabelMedidasInvalidas")] =
            Inteiro(e.PegaTotalMedidasInvalidas());
        t[QStringLiteral("pEditPercentualMedidasValidas")] = t[QStringLiteral("pEditPercentualMedidasValidasResumo")] =
            percentual;
        // This label has its own format, one decimal and no space before the sign, while the edits
        // above show a whole number followed by " %".
        t[QStringLiteral("LabelPercentualDeValidas")] =
            formato::FormataNumero(e.PegaPercentualMedidasValidas(), QStringLiteral("0.0")) + QLatin1Char('%');
        t[QStringLiteral("pEditTempoGravacao")] = t[QStringLiteral("pEditTempoGravacaoResumo")] = TempoGravacao(e);
        t[QStringLiteral("pEditInicioGravacao")] = datahora::FormataDataHora(e.PegaDataExame());
        t[QStringLiteral("pEditFinalGravacao")] = datahora::FormataDataHora(e.PegaDataFinalExame());

        // The awake window: the earliest awake start, the start of the
        // (last) sleep period.
        QString inicioVigilia, finalVigilia;
        // Starts at 1 because period 0 is the total one, which is neither awake nor asleep.
        for (int i = 1; i < periodos; ++i) {
            const TMediaMedidas* p = e.PegaPeriodo(i);
            // The start times are compared as texts, which follows the clock only for two-digit
            // hours: "07:00" sorts before "22:00", but "7:00" would sort after it. An awake period
            // that is not earlier reaches the second test and fails it, so it changes nothing.
            if (p->PegaTipoPeriodo() == TTipoPeriodo::Vigilia &&
                (inicioVigilia.isEmpty() || p->PegaHoraInicial() < inicioVigilia))
                inicioVigilia = p->PegaHoraInicial();
            else if (p->PegaTipoPeriodo() == TTipoPeriodo::Sono)
                finalVigilia = p->PegaHoraInicial();
        }
        // Without an awake period this is an empty text and not the placeholder; the same goes for
        // the end of the window when there is no sleep period.
        t[QStringLiteral("pEditInicioVigilia")] = inicioVigilia;
        t[QStringLiteral("pEditFinalVigilia")] = finalVigilia;

        // Three outcomes follow: a dip exam with valid readings shows its values, a dip exam with
        // a zero share shows placeholders, and any other exam only has the groups hidden, with no
        // dip text set.
        const bool descenso = ComDescenso(e);
        // A dip exam shows the five groups again (a home exam shown before
        // would have left them hidden).
        for (const char* g : kGruposDescenso)
            c.visiveis[QLatin1String(g)] = descenso;
        if (descenso && e.PegaPercentualMedidasValidas() > 0) {
            const std::array<float, 4> dips = Descensos(e);
            for (size_t i = 0; i < dips.size(); ++i) {
                // The edit carries the percent sign, the label below gets the same number without
                // it.
                t[QLatin1String(descensos[i])] = FormataCalculado(dips[i], kMascaraDescenso, QStringLiteral("%"));
                t[QLatin1String(rotulosDescenso[i])] = FormataCalculado(dips[i], kMascaraDescenso);
            }
            t[QStringLiteral("pEditAscensaoPAS")] = t[QStringLiteral("MostraPASAscensao")] =
                FormataCalculado(e.PegaAscensaoPAS(), kMascaraAscensao);
            LinhasDescensoDoExame(c.descenso, e);
        } else if (descenso) {
            semDescenso();
        }
    } else {
        // Same keys as the filled branch, value and time alike.
        for (const TExtremo& x : extremos)
            t[QLatin1String(x.edit)] = t[QLatin1String(x.hora)] = kNada;
        for (const char* n :
             {"LabelTotalDeMedidas", "LabelMedidasValidas", "LabelMedidasInvalidas", "LabelPercentualDeValidas",
              "pEditTotalMedidas", "pEditTotalMedidasResumo", "pEditTotalMedidasValidas", "pEditTotalMedidasInvalidas",
              "pEditPercentualMedidasValidas", "pEditPercentualMedidasValidasResumo", "pEditTempoGravacao",
              "pEditTempoGravacaoResumo", "pEditInicioGravacao", "pEditFinalGravacao", "pEditInicioVigilia",
              "pEditFinalVigilia"})
            t[QLatin1String(n)] = kNada;
        semDescenso();
    }

    // The chosen period's block.
    const TMediaMedidas* p = periodos > 0 ? e.PegaPeriodo(indicePeriodo) : nullptr;
    // From here on vazio covers both a missing period and one without a reading, so p may be used
    // only where vazio is false.
    const bool vazio = !p || p->PegaNroDeMedidas() < 1;
    // The value comes as a lambda and not as a text because an argument would be worked out before
    // vazio is tested, and p may be null. The lambda runs only for a period that has readings.
    auto bloco = [&](const char* nome, auto valor) { t[QLatin1String(nome)] = vazio ? kNada : valor(); };
    bloco("pEditNroMedidas", [&] { return Inteiro(p->PegaNroDeMedidas()); });
    bloco("pEditNroArritmias", [&] { return Inteiro(p->PegaNroDeMedidasArritmia()); });
    bloco("pEditMediaPAS", [&] { return Inteiro(p->PegaMediaPAS()); });
    bloco("pEditMediaPAD", [&] { return Inteiro(p->PegaMediaPAD()); });
    bloco("pEditMediaPAM", [&] { return Inteiro(p->PegaMediaMAP()); });
    bloco("pEditMediaPP", [&] { return Inteiro(p->PegaMediaPP()); });
    bloco("pEditMediaFC", [&] { return Inteiro(p->PegaMediaFC()); });
    // Low, normal and high shares come from separate getters; the normal one has no suffix in its
    // name, as in PegaCargaPAS.
    bloco("pEditCargaBaixaPAS", [&] { return Percentual(p->PegaCargaPASBaixa()); });
    bloco("pEditCargaBaixaPAD", [&] { return Percentual(p->PegaCargaPADBaixa()); });
    bloco("pEditCargaBaixaFC", [&] { return Percentual(p->PegaCargaFCBaixa()); });
    bloco("pEditCargaNormalPAS", [&] { return Percentual(p->PegaCargaPAS()); });
    bloco("pEditCargaNormalPAD", [&] { return Percentual(p->PegaCargaPAD()); });
    bloco("pEditCargaNormalFC", [&] { return Percentual(p->PegaCargaFC()); });
    bloco("pEditCargaAltaPAS", [&] { return Percentual(p->PegaCargaPASAlta()); });
    bloco("pEditCargaAltaPAD", [&] { return Percentual(p->PegaCargaPADAlta()); });
    bloco("pEditCargaAltaFC", [&] { return Percentual(p->PegaCargaFCAlta()); });
    bloco("pEditMaiorPASPeriodo", [&] { return Inteiro(p->PegaMaiorPAS()); });
    bloco("pEditMenorPASPeriodo", [&] { return Inteiro(p->PegaMenorPAS()); });
    bloco("pEditMaiorPADPeriodo", [&] { return Inteiro(p->PegaMaiorPAD()); });
    bloco("pEditMenorPADPeriodo", [&] { return Inteiro(p->PegaMenorPAD()); });
    bloco("pEditMaiorFCPeriodo", [&] { return Inteiro(p->PegaMaiorFC()); });
    bloco("pEditMenorFCPeriodo", [&] { return Inteiro(p->PegaMenorFC()); });
    bloco("pEditMaiorPAMPeriodo", [&] { return Inteiro(p->PegaMaiorMAP()); });
    bloco("pEditMenorPAMPeriodo", [&] { return Inteiro(p->PegaMenorMAP()); });
    bloco("pEditHoraMaiorPASPeriodo", [&] { return Momento(p->PegaHoraMaiorPAS()); });
    bloco("pEditHoraMenorPASPeriodo", [&] { return Momento(p->PegaHoraMenorPAS()); });
    bloco("pEditHoraMaiorPADPeriodo", [&] { return Momento(p->PegaHoraMaiorPAD()); });
    bloco("pEditHoraMenorPADPeriodo", [&] { return Momento(p->PegaHoraMenorPAD()); });
    bloco("pEditHoraMaiorPAMPeriodo", [&] { return Momento(p->PegaHoraMaiorMAP()); });
    bloco("pEditHoraMenorPAMPeriodo", [&] { return Momento(p->PegaHoraMenorMAP()); });
    bloco("pEditHoraMaiorFCPeriodo", [&] { return Momento(p->PegaHoraMaiorFC()); });
    bloco("pEditHoraMenorFCPeriodo", [&] { return Momento(p->PegaHoraMenorFC()); });

    // Depends on there being a period, not on its readings: the title and the side-by-side grid
    // appear even when the chosen period is empty.
    if (p) {
        t[QStringLiteral("pLabelMostraPeriodoEstatistica")] = QStringLiteral("Estatísticas do Período: ") + p->PegaNome();
        // Every period side by side.
        const QStringList titulos{
            "Nro de Medidas", "Maior PAS", "Menor PAS", "Maior PAD", "Menor PAD", "Maior FP", "Menor FP",
            "Média PAS", "Média PAD", "Média FP", "Média PAM", "Média PP", "Dist. de Perct. PAS Normal",
            "Dist. de Perct. PAS Baixa", "Dist. de Perct. PAS Alta", "Dist. de Perct. PAD Normal",
            "Dist. de Perct. PAD Baixa", "Dist. de Perct. PAD Alta", "Dist. de Perct. FP Normal",
            "Dist. de Perct. FP Baixa", "Dist. de Perct. FP Alta"};
        // The grid lies on its side: a row per figure and a column per period. The rows are
        // created first with their titles, then each period appends one cell to every row.
        TConteudoGrade& g = c.principal;
        // The first width belongs to the column of row titles; each period adds its own below, so
        // titles and widths keep the same length.
        g.larguras = {130};
        g.linhas.clear();
        for (const QString& titulo : titulos)
            g.linhas << QStringList{titulo};
        for (int i = 0; i < periodos; ++i) {
            const TMediaMedidas* q = e.PegaPeriodo(i);
            g.titulos << q->PegaNome();
            g.larguras << 100;
            // A period without readings gets the placeholder in all its rows, including the count,
            // so no zero passes for a measured value.
            const bool semLeitura = q->PegaNroDeMedidas() < 1;
            // The order must follow the row titles: 12 whole numbers for the first 12 titles, then
            // the 9 shares for the rest, 21 rows in all. A figure added to one list needs its
            // title at the same place.
            const int inteiros[] = {q->PegaNroDeMedidas(), q->PegaMaiorPAS(), q->PegaMenorPAS(), q->PegaMaiorPAD(),
                                    q->PegaMenorPAD(),     q->PegaMaiorFC(),  q->PegaMenorFC(),  q->PegaMediaPAS(),
                                    q->PegaMediaPAD(),     q->PegaMediaFC(),  q->PegaMediaMAP(), q->PegaMediaPP()};
            const float cargas[] = {q->PegaCargaPAS(),      q->PegaCargaPASBaixa(), q->PegaCargaPASAlta(),
                                    q->PegaCargaPAD(),      q->PegaCargaPADBaixa(), q->PegaCargaPADAlta(),
                                    q->PegaCargaFC(),       q->PegaCargaFCBaixa(),  q->PegaCargaFCAlta()};
            // Runs on through both loops, so the whole numbers fill rows 0 to 11 and the shares
            // rows 12 to 20.
            int linha = 0;
            for (int v : inteiros)
                g.linhas[linha++] << (semLeitura ? kNada : Inteiro(v));
            for (float v : cargas)
                g.linhas[linha++] << (semLeitura ? kNada : Percentual(v));
        }

        // The hourly means, day by day.
        const int dias = mrpa->PegaMediasHorarias().PegaQuantidade();
        // With no days the long headings and the single empty row set at the top stay.
        if (dias > 0) {
            TConteudoGrade& h = c.mediaHoraria;
            h.titulos = {QStringLiteral("Dia"), QStringLiteral("Hora"), QStringLiteral("Média PAS"),
                         QStringLiteral("PAS"), QStringLiteral("Média PAD"), QStringLiteral("PAD")};
            h.linhas.clear();
            for (int d = 0; d < dias; ++d) {
                const TMediaHoraria* m = mrpa->PegaMediaHoraria(d);
                // Every hour slot gets a row, even one without readings, so each day takes exactly
                // kHoras rows.
                for (int hora = 0; hora < TMediaHoraria::kHoras; ++hora) {
                    QStringList l{datahora::FormataData(m->PegaDia()),
                                  m->PegaInicioHorario(hora) + QStringLiteral(" - ") + m->PegaFimHorario(hora)};
                    // The text and three dashes make four cells, which with day and hour fill the
                    // six columns just as a row with values does.
                    if (m->PegaNroMedidas(hora) == 0)
                        l << QStringLiteral(" Não Houve Medidas ") << Vazios(3, QStringLiteral(" ----- "));
                    else
                        l << Inteiro(m->PegaMediaPAS(hora)) << Inteiro(m->PegaClassificacaoPAS(hora))
                          << Inteiro(m->PegaMediaPAD(hora)) << Inteiro(m->PegaClassificacaoPAD(hora));
                    h.linhas << l;
                }
            }
        }
    }
    // Stored before the page is looked up, so the content is current even when there is no page,
    // and the next call can take the visibility from it.
    Estatisticas = c;
    if (auto* tela = Pagina<TTelaEstatisticas>(paginas::Estatisticas))
        tela->MostraEstatisticas(Estatisticas);
}

// Splits decimal hours into hours and minutes. Rounding to whole minutes comes before the split,
// so the minutes never reach 60: 1.999 hours is 119.94 minutes, rounded to 120, which gives 2 and
// 0. Splitting first would give 1 hour and 60 minutes.
void TControladorExame::SeparaHorasCentesimos(double horas, int /*casas*/, int& inteiras, int& minutos)
{
    const long long total = std::llround(horas * 60);
    inteiras = int(total / 60);
    minutos = int(total % 60);
}

// ------------------------------------------------------------------ periods

void TControladorExame::MostraPeriodo(int indice)
{
    TExameMRPA* mrpa = PegaExameMRPA();
    auto* tela = Pagina<TTelaPeriodos>(paginas::Periodos);
    if (!mrpa)
        return;
    // The choices are sent before the editor content, so that the interval and the library name
    // shown below have their lists in place.
    if (tela) {
        TListasPeriodos listas;
        listas.intervalos = ListaIntervalos();
        if (pSolvira)
            for (int i = 0; i < pSolvira->PegaConfiguracao()->Periodos.PegaQuantidade(); ++i)
                listas.biblioteca << pSolvira->PegaConfiguracao()->Periodos.Item<TPeriodo>(i)->PegaNome();
        tela->AjustaListasPeriodos(listas);
    }
    TEditorPeriodo ed;
    // With fewer than two periods there is at most the total one, nothing to edit, and the editor
    // is shown with its default content.
    if (mrpa->PegaPeriodos().PegaQuantidade() >= 2) {
        if (indice < 0 || indice >= mrpa->PegaPeriodos().PegaQuantidade())
            return;
        const TMediaMedidas* p = mrpa->PegaPeriodo(indice);
        ed.semPeriodos = false;
        ed.nome = p->PegaNome();
        const TLimites l = p->PegaLimites();
        ed.maiorPAS = Inteiro(l.maiorPAS);
        ed.menorPAS = Inteiro(l.menorPAS);
        ed.maiorPAD = Inteiro(l.maiorPAD);
        ed.menorPAD = Inteiro(l.menorPAD);
        ed.maiorFC = Inteiro(l.maiorFC);
        ed.menorFC = Inteiro(l.menorFC);
        ed.horaInicial = p->PegaHoraInicial();
        ed.horaFinal = p->PegaHoraFinal();
        ed.bip = p->PegaBip();
        // The editor shows the interval as its description; AtualizaPeriodo turns that text back
        // into minutes.
        ed.intervalo = DescricaoIntervalo(p->PegaIntervalo());
        // Index 0 is the total period: it has no type to choose, so -1 is passed, and the editor
        // is locked for it.
        ed.tipo = indice == 0 ? -1 : p->PegaTipoPeriodo();
        ed.habilitado = indice != 0;
    }
    EditorPeriodo = ed;
    if (tela)
        tela->MostraEditorPeriodo(EditorPeriodo);
}

// Reads the editor back and applies it to the selected period. All checks come before
// AlteraPeriodo, so a refused value leaves the exam untouched; only then are the neighbours moved
// and the exam recalculated.
void TControladorExame::AtualizaPeriodo(bool ajustaVizinhos)
{
    TExameMRPA* mrpa = PegaExameMRPA();
    auto* tela = Pagina<TTelaPeriodos>(paginas::Periodos);
    if (!mrpa || !tela)
        return;
    const int n = mrpa->PegaPeriodos().PegaQuantidade();
    if (n < 2) {
        MostraMensagem(QStringLiteral("Nenhum período foi selecionado"), kAtencao, TIconeMensagem::Informacao);
        return;
    }
    // Row 0 of the grid is the heading, so row 1 is period 0, the total one.
    const int i = tela->PegaLinhaPeriodo() - 1;
    if (i < 0 || i >= n)
        return;
    TMediaMedidas* p = mrpa->PegaPeriodo(i);
    const TEditorPeriodo ed = tela->PegaEditorPeriodo();
    // A negative minute marks a text that is not a time. It has to be refused here, because the
    // limits of the day are later worked out from these texts.
    if (MinutoDoTexto(ed.horaInicial) < 0 || MinutoDoTexto(ed.horaFinal) < 0) {
        MostraMensagem(QStringLiteral("Verifique os horários para o período."), kAtencao, TIconeMensagem::Erro);
        return;
    }
    TLimites l;
    // The first text that is not a whole number ends the test, and l may be half filled at that
    // point; it is dropped with the return.
    if (!LeInteiro(ed.maiorPAS, l.maiorPAS) || !LeInteiro(ed.menorPAS, l.menorPAS) ||
        !LeInteiro(ed.maiorPAD, l.maiorPAD) || !LeInteiro(ed.menorPAD, l.menorPAD) ||
        !LeInteiro(ed.maiorFC, l.maiorFC) || !LeInteiro(ed.menorFC, l.menorFC)) {
        MostraMensagem(QStringLiteral("Por favor verifique os limites de normalidade."), kAtencao,
                       TIconeMensagem::Informacao);
        return;
    }
    // Checked in this order, and only the first failure is reported. Equal limits are refused as
    // well: 135 and 135 would leave no normal range.
    const struct {
        bool falha;
        const char* texto;
    } checagens[] = {
        {l.maiorPAS <= l.menorPAS, "A maior PAS não pode ser menor ou igual à menor PAS."},
        {l.maiorPAD <= l.menorPAD, "A maior PAD não pode ser menor ou igual à menor PAD."},
        {l.maiorFC <= l.menorFC, "A maior FP não pode ser menor ou igual à menor FP."},
    };
    for (const auto& c : checagens)
        if (c.falha) {
            MostraMensagem(QString::fromUtf8(c.texto), kAtencao, TIconeMensagem::Informacao);
            return;
        }
    // The total period keeps its interval (its combo is locked); any other
    // needs one of the table, or the recorder's schedule would run with none.
    int intervalo = p->PegaIntervalo();
    if (i != 0) {
        // A closed database gives -1, which ends in the same message as an unknown interval, so a
        // period is not saved with an interval that could not be looked up.
        intervalo = ComBanco() ? pControladorConfiguracao->PegaMinutosIntervalo(ed.intervalo) : -1;
        if (intervalo < 1) {
            MostraMensagem(QStringLiteral("Escolha um intervalo de medidas válido para o período."), kAtencao,
                           TIconeMensagem::Informacao);
            return;
        }
    }
    // The old times are kept as copies because AlteraPeriodo overwrites them, and the neighbours
    // can be recognised only by the old boundaries.
    const QString inicioAntigo = p->PegaHoraInicial(), finalAntigo = p->PegaHoraFinal();
    // An unchanged editor stops here, which avoids recalculating the exam and sending the page
    // back to the total period.
    if (l == p->PegaLimites() && ed.horaInicial == inicioAntigo && ed.horaFinal == finalAntigo &&
        intervalo == p->PegaIntervalo() && ed.tipo == p->PegaTipoPeriodo() && ed.nome == p->PegaNome() &&
        ed.bip == p->PegaBip())
        return;
    // With a period of 07:00 to 22:59 changed to end at 23:29, aposOFinal is "23:00" and
    // novoAposOFinal "23:30": a period that began at 23:00 will begin at 23:30.
    const QString antesDoInicio = UmMinuto(inicioAntigo, -1), novoAntesDoInicio = UmMinuto(ed.horaInicial, -1);
    const QString aposOFinal = UmMinuto(finalAntigo, 1), novoAposOFinal = UmMinuto(ed.horaFinal, 1);
    mrpa->AlteraPeriodo(i, ed.nome, ed.horaInicial, ed.horaFinal, l, intervalo, ed.tipo, ed.bip);
    if (ajustaVizinhos) {
        // The neighbours follow the new boundaries: the day keeps no gap.
        for (int k = 1; k < mrpa->PegaPeriodos().PegaQuantidade(); ++k) {
            TMediaMedidas* q = mrpa->PegaPeriodo(k);
            // The edited period already has its new times; matching it against the old boundaries
            // could move it again.
            if (q == p)
                continue;
            // Only a neighbour that touched the old boundary to the minute is moved. One that
            // already left a gap or an overlap keeps its times.
            if (q->PegaHoraInicial() == aposOFinal)
                q->AjustaHoraInicial(novoAposOFinal);
            if (q->PegaHoraFinal() == antesDoInicio)
                q->AjustaHoraFinal(novoAntesDoInicio);
        }
    }
    // Recalculation comes first, since the grid, the statistics and the charts drawn after it read
    // the exam's figures.
    RecalculaExame();
    PreencheGradePeriodos();
    MostraEstatisticas(0);
    MostraGraficos();
}

void TControladorExame::AdicionaPeriodo(const QString& nome)
{
    TExameMRPA* mrpa = PegaExameMRPA();
    const TConfiguracao* cfg = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
    // Null without an exam, without configuration or for a name the library does not know; in each
    // case nothing is added.
    const TPeriodo* biblioteca = mrpa && cfg ? cfg->PegaPeriodoPorNome(nome) : nullptr;
    if (!biblioteca)
        return;
    const TProtocoloMRPA* protocolo = mrpa->PegaProtocolo();
    // The limits are swapped on local copies, so the library entry keeps its own for the next
    // exam.
    if (mrpa->PegaTipoExame() == ExameMRPA && protocolo && protocolo->PegaUnificarPeriodos()) {
        // The whole-exam limits of the home exam in place of the type's.
        TTipoPeriodo tipo;
        // A library period without a type still gets the whole-exam limits, on a type that keeps
        // its default name and kind.
        if (const TTipoPeriodo* original = biblioteca->PegaTipoPeriodo()) {
            tipo.AjustaNome(original->PegaNome());
            tipo.AjustaTipo(original->PegaTipo());
        }
        tipo.AjustaLimites(cfg->PegaLimitesPT());
        TPeriodo copia;
        copia.AjustaNome(biblioteca->PegaNome());
        copia.AjustaHoraInicial(biblioteca->PegaHoraInicial());
        copia.AjustaHoraFinal(biblioteca->PegaHoraFinal());
        copia.AjustaIntervalo(biblioteca->PegaIntervalo());
        copia.AjustaBip(biblioteca->PegaBip());
        copia.AjustaTipoPeriodo(&tipo);
        mrpa->AdicionaPeriodo(copia);
    } else {
        mrpa->AdicionaPeriodo(*biblioteca);
    }
    PreencheGradePeriodos();
    MostraEstatisticas(0);
    MostraGraficos();
}

void TControladorExame::ExcluiPeriodo()
{
    TExameMRPA* mrpa = PegaExameMRPA();
    auto* tela = Pagina<TTelaPeriodos>(paginas::Periodos);
    if (!mrpa || !tela)
        return;
    // A grid row, with the heading as row 0: period 0 is in row 1 and the last period in row n.
    const int r = tela->PegaLinhaPeriodo();
    const int n = mrpa->PegaPeriodos().PegaQuantidade();
    if (r > n)
        return;
    const TProtocoloMRPA* protocolo = mrpa->PegaProtocolo();
    // Row 1 is the total period and cannot go, and at least one other must remain beside it. With
    // n = 3, rows 2 and 3 can be removed; with n = 2, none. Unified periods cannot be removed one
    // by one.
    if (n < 3 || (protocolo && protocolo->PegaUnificarPeriodos()) || r < 2) {
        MostraMensagem(QStringLiteral("Não é possível excluir o período selecionado."), kAtencao,
                       TIconeMensagem::Informacao);
        return;
    }
    // Only an explicit yes goes on; closing the message in another way counts as a no.
    if (MostraMensagem(QStringLiteral("Deseja realmente excluir o período selecionado ?"), kAtencao,
                       TIconeMensagem::Exclamacao, BotaoSim | BotaoNao) != BotaoSim)
        return;
    // From grid row to period index: row 2 removes period 1.
    mrpa->RemovePeriodo(r - 1);
    PreencheGradePeriodos();
    MostraEstatisticas(0);
    MostraGraficos();
}

// ------------------------------------------------------------------ summary pop-up

void TControladorExame::MostraResumoExame()
{
    TExameMRPA* mrpa = PegaExameMRPA();
    if (!mrpa)
        return;
    const TExameMRPA& e = *mrpa;
    TConteudoResumo c;
    // The headings are those of ExameMAPA for every exam type; only the visibility of the dip grid
    // is taken from the type of the open exam.
    const TLeiauteTela leiaute = LeiauteTelaPorTipo(ExameMAPA, false, false);
    c.titulos.titulos = leiaute.titulosEstatisticas;
    c.estatisticas.titulos = leiaute.titulosResumo;
    c.descenso.titulos = leiaute.titulosDescenso;
    c.cargas.titulos = leiaute.titulosCarga;
    c.descensoVisivel = LeiauteTelaPorTipo(e.PegaTipoExame(), false, false).descensoPopupVisivel;
    // Placeholders first, overwritten below only for a dip exam with valid readings, so the grid
    // has its two rows in every case.
    LinhasDescenso(c.descenso, Vazios(4), Vazios(4));
    if (TemMedidasValidas()) {
        c.textos[QStringLiteral("pEditTotalMedidasResumo")] = Inteiro(e.PegaTotalMedidas());
        c.textos[QStringLiteral("pEditPercentualMedidasValidasResumo")] =
            formato::FormataNumero(e.PegaPercentualMedidasValidas(), QStringLiteral("0")) + QStringLiteral(" %");
        c.textos[QStringLiteral("pEditTempoGravacaoResumo")] = TempoGravacao(e);
        if (ComDescenso(e) && e.PegaPercentualMedidasValidas() > 0)
            LinhasDescensoDoExame(c.descenso, e);
    }
    // An exam opened without periods has them built here, and the periods grid, statistics and
    // charts are refreshed to match.
    if (e.PegaPeriodos().PegaQuantidade() == 0) {
        mrpa->MontaPeriodos();
        PreencheGradePeriodos();
        MostraEstatisticas(0);
        MostraGraficos();
    } else {
        const TGradesPeriodos g = MontaGradesResumo(e);
        c.estatisticas.linhas = g.resumo.linhas;
        c.cargas.linhas = g.cargas.linhas;
        c.textos[QStringLiteral("PASMediaPeriodoTotal")] = g.pasMediaTotal;
        c.textos[QStringLiteral("PADMediaPeriodoTotal")] = g.padMediaTotal;
        c.textos[QStringLiteral("PPMediaPeriodoTotal")] = g.ppMediaTotal;
    }
    // Kept in the controller even without a pop-up; when there is one, it is filled before it is
    // shown.
    Resumo = c;
    if (pPopupResumoFluxo) {
        pPopupResumoFluxo->Preenche(Resumo);
        pPopupResumoFluxo->Mostra();
    }
}

// Gives 0 when no such exam is open, so a caller must not take 0 for a real limit.
int TControladorExame::PegaLimitePorHorario(double horario, bool pas) const
{
    const TExameMRPA* mrpa = PegaExameMRPA();
    return mrpa ? mrpa->PegaLimitePorHorario(horario, pas) : 0;
}
