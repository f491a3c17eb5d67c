/*
 * Prepares an exam for a recorder: it chooses the model, builds the summary to confirm, and
 * derives the reading times or period data to be programmed. Period entries are read from index 1
 * on, entry 0 being skipped throughout. The checking functions tell the user what is wrong and
 * return false, so they belong before the functions that build the data, which substitute or clamp
 * bad values silently. The confirmation and the tab display are callbacks held in static storage
 * and must be set before they can have an effect.
 */
#include "workflow/programacaogravador.h"

#include "exam/examemrpa.h"
#include "platform/mensagens.h"
#include "store/configuracao.h"
#include "store/paciente.h"
#include "store/protocolo.h"
#include "store/tipoexame.h"
#include "store/usuario.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
constexpr int kMinutosDia = 1440;

void Avisa(const QString& texto) { MostraMensagem(texto, kAtencao, TIconeMensagem::Informacao); }

QString SimNao(bool v) { return v ? QStringLiteral("SIM") : QStringLiteral("NÃO"); }

// "hh:mm" → minutes of the day; -1 when the text is not a time.
int MinutosDoTexto(const QString& hhmm)
{
    // Exactly two parts are required, so "08:30:00" is refused, as is "24:00" by the range test
    // below. Leading zeros are not needed here: "7:5" gives 425.
    const QStringList partes = hhmm.trimmed().split(u':');
    if (partes.size() != 2)
        return -1;
    bool okH = false, okM = false;
    const int h = partes[0].toInt(&okH);
    const int m = partes[1].toInt(&okM);
    if (!okH || !okM || h < 0 || h > 23 || m < 0 || m > 59)
        return -1;
    return h * 60 + m;
}

QString TextoMinutos(int minutoDoDia)
{
    // The zero padding matters because IntervaloNoMinuto compares times as text: 485 must become
    // "08:05".
    return QStringLiteral("%1:%2").arg(minutoDoDia / 60, 2, 10, QChar(u'0')).arg(minutoDoDia % 60, 2, 10, QChar(u'0'));
}

// Minutes to the next reading from a minute of the day.
int IntervaloNoMinuto(const std::vector<TPeriodoAgenda>& periodos, int minutoDoDia)
{
    // Text order equals clock order only when both sides are written "hh:mm"; a period starting at
    // "7:00" would sort after "10:00".
    const QString t = TextoMinutos(minutoDoDia);
    for (const TPeriodoAgenda& p : periodos) {
        const QString& s = p.horaInicial;
        const QString& e = p.horaFinal;
        // Equal start and end mean a period that covers the whole day.
        if (s == e)
            return p.intervalo;
        // A start before the end is an ordinary span; otherwise the period crosses midnight, so
        // 22:00 to 07:00 takes both 23:30 and 06:00. Both ends are included, so at a shared limit
        // the first period in the list decides: with 07:00-22:00 listed first, it also governs
        // 22:00.
        if (s < e) {
            if (s <= t && t <= e)
                return p.intervalo;
        } else if ((s <= t && t <= QLatin1String("23:59")) || (QLatin1String("00:00") <= t && t <= e)) {
            return p.intervalo;
        }
    }
    // In a gap: on to the next start that day, else the next day's first.
    int proximo = -1, primeiro = -1;
    for (const TPeriodoAgenda& p : periodos) {
        const int s = MinutosDoTexto(p.horaInicial);
        // Starts that cannot be read take no part in the search for the next one.
        if (s < 0)
            continue;
        if (primeiro < 0 || s < primeiro)
            primeiro = s;
        if (s > minutoDoDia && (proximo < 0 || s < proximo))
            proximo = s;
    }
    // At 13:00 with the next start at 14:00 this gives 60.
    if (proximo >= 0)
        return proximo - minutoDoDia;
    // Past the last start of the day the count runs through midnight: at 23:00 with a first start
    // at 07:00, 1440 - 1380 + 420 = 480 minutes.
    if (primeiro >= 0)
        return kMinutosDia - minutoDoDia + primeiro;
    // No period has a readable start. The schedule loop raises this 0 to 1 so that it still
    // advances.
    return 0;
}

// A TDateTime at a whole minute, as minutes since the base date.
qint64 EmMinutos(TDateTime t) { return qint64(std::llround(t * kMinutosDia)); }

TMedidaAgendada Entrada(qint64 minutos)
{
    // Splits the total into whole days and the minute of the day, which needs a non-negative
    // total: 1445 is day 1 at 00:05. The date and time are rebuilt from these integers, so errors
    // do not add up from one reading to the next.
    const qint64 dia = minutos / kMinutosDia;
    const int doDia = int(minutos % kMinutosDia);
    TMedidaAgendada m;
    m.DataHora = double(dia) + datahora::CodificaHora(doDia / 60, doDia % 60);
    m.Dia = datahora::ParaQDate(double(dia)).day();
    m.Hora = doDia / 60;
    m.Minuto = doDia % 60;
    return m;
}

const TMediaMedidas* Periodo(const TExameMRPA& exame, int i) { return exame.PegaPeriodo(i); }
// The count includes entry 0, so an exam with two usable periods has a count of 3.
int QuantidadePeriodos(const TExameMRPA& exame) { return exame.PegaPeriodos().PegaQuantidade(); }
} // namespace

// ------------------------------------------------------------ option items

const QStringList& ItensTipoManguito()
{
    // The position in this list is the value kept in the exam, so reordering the items would
    // change what existing exams show.
    static const QStringList itens{QStringLiteral("Automático"), QStringLiteral("Normal"), QStringLiteral("Grande"),
                                   QStringLiteral("Infantil")};
    return itens;
}

const QStringList& ItensPressaoMaxima()
{
    // Must stay in step with PressaoMaximaMmHg, which computes the value from the position:
    // position 3 is 260 in both.
    static const QStringList itens{QStringLiteral("200 mmHg"), QStringLiteral("220 mmHg"), QStringLiteral("240 mmHg"),
                                   QStringLiteral("260 mmHg"), QStringLiteral("280 mmHg"), QStringLiteral("300 mmHg")};
    return itens;
}

// Positions out of range go to the nearest end: -1 gives 200 and 9 gives 300.
int PressaoMaximaMmHg(int posicao) { return 200 + 20 * std::clamp(posicao, 0, 5); }

// ---------------------------------------------------------- recorder choice

std::array<bool, 4> GravadoresAmbulatoriaisHabilitados(const TConfiguracao& config)
{
    // A model whose dialog is not in this build counts as not enabled.
    return {config.PegaABPM04Habilitado() && DialogoGravadorRegistrado(GravadorRIVO04),
            config.PegaBlueBP05Habilitado() && DialogoGravadorRegistrado(GravadorZozaDO05),
            config.Pega58317Habilitado() && DialogoGravadorRegistrado(Gravador58317),
            config.PegaKD5093Habilitado() && DialogoGravadorRegistrado(GravadorKD5093)};
}

TEscolhaGravador AnalisaGravadores(int tipoExame, const std::array<bool, 4>& habilitados)
{
    TEscolhaGravador r;
    if (!EhTipoAmbulatorial(tipoExame)) {
        r.caso = TEscolhaGravador::Unico;
        r.tipoGravador = GravadorMRPA;
        return r;
    }
    // Must follow the order of the flags returned by GravadoresAmbulatoriaisHabilitados, since a
    // position there selects the type here.
    static constexpr int kTipos[4] = {GravadorRIVO04, GravadorZozaDO05, Gravador58317, GravadorKD5093};
    const int n = int(std::count(habilitados.begin(), habilitados.end(), true));
    if (n == 0)
        return r;
    if (n == 1) {
        r.caso = TEscolhaGravador::Unico;
        // The offset of the only true flag is the index: {false, false, true, false} gives 2, that
        // is Gravador58317.
        r.tipoGravador = kTipos[std::find(habilitados.begin(), habilitados.end(), true) - habilitados.begin()];
        return r;
    }
    r.caso = TEscolhaGravador::Varios;
    r.modelos = habilitados;
    return r;
}

int EscolheGravador(int tipoExame, const TConfiguracao& config)
{
    const TEscolhaGravador e = AnalisaGravadores(tipoExame, GravadoresAmbulatoriaisHabilitados(config));
    switch (e.caso) {
    case TEscolhaGravador::Nenhum:
        Avisa(QStringLiteral("Nenhum gravador está habilitado nas configurações do sistema."));
        return GravadorNenhum;
    case TEscolhaGravador::Varios:
        // Only this case leaves the choice to the user; a single enabled model is taken without
        // asking.
        return SelecionaGravador(e.modelos);
    case TEscolhaGravador::Unico:
        break;
    }
    // The ambulatory models were already filtered by registered dialog, but AnalisaGravadores
    // picks GravadorMRPA without looking, so its dialog is checked here.
    if (e.tipoGravador == GravadorMRPA && !DialogoGravadorRegistrado(GravadorMRPA)) {
        Avisa(QStringLiteral("Gravador de MRPA ainda não disponível nesta versão."));
        return GravadorNenhum;
    }
    return e.tipoGravador;
}

// ------------------------------------------------------------- the summary

TResumoExame MontaResumoExame(const TExameMRPA& exame, int tipoGravador,
                              const std::function<QString(int)>& descricaoIntervalo)
{
    TResumoExame r;
    // A missing patient, protocol or responsible user leaves the matching fields at their
    // defaults.
    if (const TPaciente* p = exame.PegaPaciente()) {
        r.nome = p->PegaNome();
        r.nascimento = datahora::FormataData(p->PegaDataNascimento());
        r.rg = p->PegaRG();
        r.cpf = p->PegaCPF();
        r.prontuario = p->PegaProntuario();
    }
    if (const TProtocoloMRPA* protocolo = exame.PegaProtocolo())
        r.protocolo = protocolo->PegaNome();
    if (const TUsuario* u = exame.PegaResponsavel())
        r.responsavel = u->PegaNome();
    const TDateTime data = exame.PegaDataExame();
    // The small threshold keeps rounding noise in the date value from showing up as a time of day.
    r.dataInicial = datahora::Hora(data) > 1e-9 ? datahora::FormataDataHora(data) : datahora::FormataData(data);

    const bool ambulatorial = EhTipoAmbulatorial(exame.PegaTipoExame());
    r.titulo = ambulatorial ? QStringLiteral("Resumo do Exame de MAPA") : QStringLiteral("Resumo do Exame de MRPA");
    // QStringList::value returns an empty string for a position out of range, so an unexpected
    // stored value leaves a blank instead of failing.
    const QString manguito = ItensTipoManguito().value(exame.PegaTipoManguito());
    const QString pressao = ItensPressaoMaxima().value(exame.PegaPressaoMaxima());
    // Each model fills in only the settings listed for it; the other fields keep their defaults.
    switch (tipoGravador) {
    case GravadorRIVO04:
    case GravadorZozaDO05:
        r.monitor = tipoGravador == GravadorRIVO04 ? QStringLiteral("REROVURU RIVO-04/05")
                                                    : QStringLiteral("REROVURU ZOZADO-05");
        r.mostraInicio = true;
        r.manguito = QStringLiteral("Manguito: ") + manguito;
        r.pressaoMaxima = QStringLiteral("Pressão Máxima: ") + pressao;
        r.mostrarMedidas = QStringLiteral("Mostrar Medidas e Emitir Bip: ") + SimNao(exame.PegaMostraMedidas());
        break;
    case Gravador58317:
        r.monitor = QStringLiteral("VELANTIS 58317");
        r.mostrarMedidas = QStringLiteral("Mostrar Medidas: ") + SimNao(exame.PegaMostraMedidas());
        break;
    case GravadorMRPA:
        r.monitor = QStringLiteral("MICROLIFE BP3AC1 - 1PC");
        break;
    case GravadorKD5093:
        r.monitor = QStringLiteral("Velantis 5093");
        r.mostraInicio = true;
        r.pressaoMaxima = QStringLiteral("Pressão inicial: ") + pressao;
        break;
    default:
        break;
    }
    // The readings start on the first reading's date, which a start of
    // 00:00-00:14 puts on the day after the exam's start.
    if (r.mostraInicio)
        r.inicioMonitorizacao =
            datahora::FormataData(PrimeiraMedidaDoExame(exame)) + u' ' + exame.PegaHoraInicialMonitorizacao();

    r.cabecalhos = {QStringLiteral("Período"), QStringLiteral("Hora Inicial"), QStringLiteral("Hora Final")};
    // The optional columns are added under the same conditions and in the same order in the
    // headers and in each row below; change both together. Gravador58317 has five columns,
    // GravadorMRPA three.
    const bool intervalo = tipoGravador != GravadorMRPA;
    if (intervalo)
        r.cabecalhos << QStringLiteral("Intervalo");
    if (tipoGravador == Gravador58317)
        r.cabecalhos << QStringLiteral("Bip");
    for (int i = 1; i < QuantidadePeriodos(exame); ++i) {
        const TMediaMedidas* p = Periodo(exame, i);
        QStringList linha{p->PegaNome(), p->PegaHoraInicial(), p->PegaHoraFinal()};
        // Without a description function the cell is still added, empty, so that the row keeps its
        // number of columns.
        if (intervalo)
            linha << (descricaoIntervalo ? descricaoIntervalo(p->PegaIntervalo()) : QString());
        if (tipoGravador == Gravador58317)
            linha << SimNao(p->PegaBip());
        r.linhas << linha;
    }
    return r;
}

namespace {
// A static inside the function is built on first use, so the callback can be set even during the
// start-up of other static objects.
TConfirmaResumoExame& Confirmacao()
{
    static TConfirmaResumoExame confirma;
    return confirma;
}
TMostraAbaAnalise& AbaAnalise()
{
    static TMostraAbaAnalise mostra;
    return mostra;
}
} // namespace

void AjustaConfirmaResumoExame(TConfirmaResumoExame confirma) { Confirmacao() = std::move(confirma); }
// With no callback set the answer is false, so the summary counts as not confirmed.
bool ConfirmaResumoExame(const TResumoExame& resumo) { return Confirmacao() && Confirmacao()(resumo); }
void AjustaMostraAbaAnalise(TMostraAbaAnalise mostra) { AbaAnalise() = std::move(mostra); }
void MostraAbaAnalise(const QString& aba)
{
    if (AbaAnalise())
        AbaAnalise()(aba);
}

// ------------------------------------------------------------ ABPM schedule

std::vector<TPeriodoAgenda> PeriodosDaAgenda(const TExameMRPA& exame)
{
    std::vector<TPeriodoAgenda> r;
    for (int i = 1; i < QuantidadePeriodos(exame); ++i) {
        const TMediaMedidas* p = Periodo(exame, i);
        r.push_back({p->PegaNome(), p->PegaHoraInicial(), p->PegaHoraFinal(), p->PegaIntervalo(), p->PegaBip()});
    }
    // The order decides which period wins at a shared limit in IntervaloNoMinuto. The stable sort
    // keeps the exam's own order for periods with equal starts, and the text comparison again
    // needs "hh:mm".
    std::stable_sort(r.begin(), r.end(),
                     [](const TPeriodoAgenda& a, const TPeriodoAgenda& b) { return a.horaInicial < b.horaInicial; });
    return r;
}

TDateTime PrimeiraMedidaDoExame(const TExameMRPA& exame)
{
    // The same 15 minute offset begins the loop in MontaAgendaMedidasABPM; the two must change
    // together. An exam starting at 23:50 has its first reading at 00:05 on the next day.
    return double(EmMinutos(exame.PegaDataExame()) + 15) / kMinutosDia;
}

int PegaIntervaloNoHorario(const std::vector<TPeriodoAgenda>& periodos, TDateTime t)
{
    const QTime hora = datahora::ParaQTime(t);
    return IntervaloNoMinuto(periodos, hora.hour() * 60 + hora.minute());
}

int MontaAgendaMedidasABPM(const TExameMRPA& exame, std::span<TMedidaAgendada> lista)
{
    // Only entry 0, or nothing, is present, so there is no period to schedule.
    if (QuantidadePeriodos(exame) < 2)
        return 0;
    const std::vector<TPeriodoAgenda> periodos = PeriodosDaAgenda(exame);
    // Whole minutes, so no rounding creeps into the times or the end test.
    const qint64 fim = qint64(std::floor(exame.PegaDataFinalExame() * kMinutosDia + 1e-6));
    int n = 0;
    // The limit is tested with <= so that the count can reach kMaiorAgendaABPM + 1, which is how
    // ConfereAgendaABPM recognises a schedule that is too long. A reading exactly at the final
    // minute is included.
    for (qint64 t = EmMinutos(exame.PegaDataExame()) + 15; t <= fim && n <= kMaiorAgendaABPM;) {
        // Readings beyond the end of 'lista' are counted but not stored, so an empty span just
        // counts. The result can therefore be larger than the list, and callers must not use it as
        // an index limit without checking.
        if (size_t(n) < lista.size())
            lista[size_t(n)] = Entrada(t);
        ++n;
        // The loop always moves on, whatever the periods say.
        t += std::max(1, IntervaloNoMinuto(periodos, int(t % kMinutosDia)));
    }
    return n;
}

bool ConfereAgendaABPM(const TExameMRPA& exame)
{
    // Intervals are checked first because the schedule loop would turn an interval of 0 into a
    // reading every minute.
    for (const TPeriodoAgenda& p : PeriodosDaAgenda(exame))
        if (p.intervalo < 1) {
            Avisa(QStringLiteral("O período %1 não tem um intervalo de medidas válido.").arg(p.nome));
            return false;
        }
    // Counts without storing. A 24 hour exam with readings every 2 minutes would give 1425 / 2 + 1
    // = 713 and be refused.
    if (MontaAgendaMedidasABPM(exame, {}) > kMaiorAgendaABPM) {
        Avisa(QStringLiteral("O exame gera mais de 612 medidas; o gravador não pode ser programado."));
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ 58317

std::vector<TPeriodoGravador> PeriodosGravador58317(const TExameMRPA& exame)
{
    std::vector<TPeriodoGravador> r;
    for (int i = 1; i < QuantidadePeriodos(exame); ++i) {
        const TMediaMedidas* p = Periodo(exame, i);
        // Only the first two characters of the start are used, so the hour must have two digits:
        // "22:00" gives 22. The periods keep the exam's order and are not sorted.
        r.push_back({p->PegaHoraInicial().left(2).toInt(), p->PegaIntervalo(), p->PegaBip()});
    }
    return r;
}

// ----------------------------------------------------------------- KD5093

bool ConfereProgramacaoKD5093(const TExameMRPA& exame)
{
    bool valido = QuantidadePeriodos(exame) >= 3;
    // Testing 'valido' first keeps the loop from reading periods that do not exist and stops it at
    // the first bad one.
    for (int i = 1; valido && i <= 2; ++i) {
        const TMediaMedidas* p = Periodo(exame, i);
        // The upper limit of 255 is what fits the single byte used for the interval in
        // MontaDadosExameKD5093.
        valido = p->PegaIntervalo() >= 1 && p->PegaIntervalo() <= 255 && MinutosDoTexto(p->PegaHoraInicial()) >= 0;
    }
    if (!valido)
        Avisa(QStringLiteral("O gravador Velantis 5093 precisa de dois períodos com intervalo válido."));
    return valido;
}

TDadosProgramacaoKD5093 MontaDadosExameKD5093(const TExameMRPA& exame, TDateTime agora)
{
    TDadosProgramacaoKD5093 d;
    d.idPaciente = exame.PegaIdPaciente();
    d.idExame = exame.PegaID();
    d.programacao = agora;
    auto inicio = [&exame](int i) {
        const int m = MinutosDoTexto(Periodo(exame, i)->PegaHoraInicial());
        // An unreadable start becomes 0.0, the same as a real 00:00, so the two can be told apart
        // only by running ConfereProgramacaoKD5093 beforehand.
        return m < 0 ? 0.0 : datahora::CodificaHora(m / 60, m % 60);
    };
    // Clamped before narrowing: 300 becomes 255, where a bare conversion to a byte would wrap it
    // to 44.
    auto intervalo = [&exame](int i) { return uint8_t(std::clamp(Periodo(exame, i)->PegaIntervalo(), 0, 255)); };
    // With fewer than two periods after entry 0, the four period fields keep their defaults.
    if (QuantidadePeriodos(exame) >= 3) {
        d.inicioPrimeiroPeriodo = inicio(1);
        d.intervaloPrimeiroPeriodo = intervalo(1);
        d.inicioSegundoPeriodo = inicio(2);
        d.intervaloSegundoPeriodo = intervalo(2);
    }
    // The exam holds a list position, not a pressure: position 2 is sent as 240.
    d.pressaoMaxima = uint16_t(PressaoMaximaMmHg(exame.PegaPressaoMaxima()));
    return d;
}
