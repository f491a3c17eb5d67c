/*
 * Holds one blood-pressure exam: its readings, the periods of the day with their statistics, and
 * hourly means per calendar day. Edits to readings or periods raise m_precisaRecalcular, and
 * Recalcula later does the work once and lowers it. The calculations expect the whole-day total at
 * index 0 of m_periodos, so loops over the real periods start at 1. They also expect readings
 * sorted by time, since some steps look at neighbours or stop at the first late reading. Removed
 * children with a database row wait behind the live ones until the save, which is why some loops
 * use PegaQuantidade and others PegaQuantidadeTotal.
 */
#include "exam/examemrpa.h"

#include "store/configuracao.h"
#include "store/medida.h"
#include "store/periodo.h"
#include "store/periodoprotocolo.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "exam/variaveis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TConfiguracao* Configuracao() { return ConfiguracaoAtual(); }

// Live periods of a protocol, in its order.
std::vector<TPeriodo*> PeriodosDoProtocolo(TProtocoloMRPA* protocolo)
{
    std::vector<TPeriodo*> r;
    // No protocol gives an empty list, so callers can loop without a test of their own; links
    // without a period are skipped below.
    if (!protocolo)
        return r;
    const TColecaoDeObjetosPersistentes& periodos = protocolo->PegaPeriodos();
    for (int i = 0; i < periodos.PegaQuantidade(); ++i)
        if (TPeriodo* p = periodos.Item<TPeriodoProtocolo>(i)->PegaPeriodo())
            r.push_back(p);
    return r;
}

} // namespace

// The base class is built before this class's members, so its constructor may keep the pointer but
// must not read exam data through it.
TExameMRPA::TExameMRPA() : TExameMRPAPersistente(this) {}

TExameMRPA::~TExameMRPA()
{
    // The exam owns its children. Counting with PegaQuantidadeTotal also frees the removed ones
    // that still wait for a save.
    for (auto* c : {&m_medidas, &m_mediasHorarias, &m_periodos})
        for (int i = 0; i < c->PegaQuantidadeTotal(); ++i)
            delete c->PegaItem(i);
}

TMedida* TExameMRPA::PegaMedida(int i) const { return static_cast<TMedida*>(m_medidas.PegaItem(i)); }
TMediaMedidas* TExameMRPA::PegaPeriodo(int i) const { return static_cast<TMediaMedidas*>(m_periodos.PegaItem(i)); }
TMediaHoraria* TExameMRPA::PegaMediaHoraria(int i) const
{
    return static_cast<TMediaHoraria*>(m_mediasHorarias.PegaItem(i));
}

uint8_t TExameMRPA::PegaEstadoDosFilhos() const
{
    // The state of the first live child not stored (0 new, 1 modified), in
    // the order measurements, period statistics, hourly means.
    for (const auto* c : {&m_medidas, &m_periodos, &m_mediasHorarias})
        for (int i = 0; i < c->PegaQuantidade(); ++i)
            if (const uint8_t estado = c->PegaItem(i)->PegaEstado(); estado != Gravado)
                return estado;
    return Gravado;
}

// ------------------------------------------------------------ values

TDateTime TExameMRPA::Arredonda(TDateTime t) { return datahora::Arredonda9(t); }

void TExameMRPA::AjustaDataExame(TDateTime t)
{
    // Compared after rounding, so a difference lost in the rounding does not mark the exam as
    // modified. The value is stored unrounded.
    if (Arredonda(t) != Arredonda(m_dataExame)) {
        m_dataExame = t;
        AjustaEstado(Modificado);
    }
}

TDateTime TExameMRPA::FimPeloProtocolo(TDateTime inicio) const
{
    if (!m_protocolo)
        return inicio;
    const TDateTime fim = m_protocolo->CalculaFimExame(inicio);
    // For this type of exam with duration type 0, the end becomes 23:59 of the day before the
    // calculated one: an end on the 10th at 08:00 gives the 9th at 23:59. Without a protocol the
    // end equals the start.
    if (m_tipoExame == ExameMRPA && m_protocolo->PegaTipoDuracao() == 0)
        return datahora::Data(fim) - 1 + datahora::CodificaHora(23, 59);
    return fim;
}

void TExameMRPA::AjustaDataFinalExame(TDateTime t)
{
    // The day-before rule of a home exam belongs to an end worked out from
    // the protocol (FimPeloProtocolo): applied here it moved a stored end
    // back one day at every load.
    if (Arredonda(t) != Arredonda(m_dataFinalExame)) {
        // Must be set before the loop, because EstaDentroDoExame reads it. The loop then decides
        // again for each reading, removed ones included, whether it enters the statistics: its
        // values must be valid and its time inside the new window. Whatever the flag held before
        // is replaced.
        m_dataFinalExame = t;
        if (m_medidas.PegaQuantidade() > 0) {
            for (int i = 0; i < m_medidas.PegaQuantidadeTotal(); ++i) {
                TMedida* m = PegaMedida(i);
                m->AjustaEstatisticas(!EhMedidaInvalida(m->PegaPAS(), m->PegaPAD(), m->PegaPP(), m->PegaObs()) &&
                                      EstaDentroDoExame(m->PegaDataHora()));
            }
            AjustaPrecisaRecalcular(true);
        }
    }
    AjustaEstado(Modificado);
}

void TExameMRPA::AjustaLaudo(const QByteArray& laudo)
{
    m_laudo = laudo;
    AjustaEstado(Modificado);
}

void TExameMRPA::AjustaIARA(float indice, float r2)
{
    // Not-a-number compares neither above nor below zero.
    m_iara = (indice > 0 || indice < 0) ? indice : 0.0f;
    m_iaraR2 = (r2 > 0 || r2 < 0) ? r2 : 0.0f;
}

void TExameMRPA::AjustaPrecisaRecalcular(bool precisa)
{
    // Lowering the flag marks the exam as modified just as raising it does.
    m_precisaRecalcular = precisa;
    AjustaEstado(Modificado);
}

// ------------------------------------------------------------ protocol

void TExameMRPA::AjustaProtocolo(TProtocoloMRPA* protocolo)
{
    // Choosing the same protocol again changes nothing, so periods edited by hand are not rebuilt.
    // Clearing it, below, keeps the type, end and periods already in place.
    if (protocolo == m_protocolo)
        return;
    m_protocolo = protocolo;
    if (!protocolo)
        return;
    // Two exam types keep their own type whatever the protocol says. This step has to come before
    // the end date and the periods are worked out, since FimPeloProtocolo and MontaPeriodos both
    // read m_tipoExame.
    if (m_tipoExame != ExameMAPATR && m_tipoExame != ExameMAPATC)
        AjustaTipoExame(protocolo->PegaTipo());
    AjustaTempoMonitorizacao(protocolo->PegaDuracao());
    AjustaDataFinalExame(FimPeloProtocolo(m_dataExame));
    AjustaObsExame(protocolo->PegaObservacoes());
    MontaPeriodos();
    AjustaEstado(Modificado);
}

void TExameMRPA::AjustaInicioFimPelasMedidas()
{
    const int n = m_medidas.PegaQuantidade();
    if (n == 0)
        return;
    TDateTime s = PegaMedida(0)->PegaDataHora();
    // A first reading three or more whole days before the second is taken as a stray, and the exam
    // starts at the second. Relies on the list being in time order.
    if (n >= 2 && std::trunc(PegaMedida(1)->PegaDataHora() - s) > 2)
        s = PegaMedida(1)->PegaDataHora();
    // The start goes in before the end, because AjustaDataFinalExame tests the readings against
    // both limits and must see the new start.
    AjustaDataExame(s);
    TDateTime fim = PegaMedida(0)->PegaDataHora();
    if (n >= 2) {
        // Walks back from the last reading to the first one lying zero to two whole days after the
        // start. With readings on days 0, 10, 10.5, 11 and 40 the start is day 10; day 40 is 30
        // days away and is passed over, so the end is day 11. If none fits, the second reading
        // gives the end.
        int i = n - 1;
        for (; i > 1; --i) {
            const double dias = std::trunc(PegaMedida(i)->PegaDataHora() - s);
            if (dias >= 0 && dias <= 2)
                break;
        }
        fim = PegaMedida(i)->PegaDataHora();
    }
    AjustaDataFinalExame(fim);
}

// ------------------------------------------------------------ readings

void TExameMRPA::OrdenaMedidas()
{
    m_medidas.Ordena([](TObjetoPersistente* a, TObjetoPersistente* b) {
        const TDateTime ta = static_cast<TMedida*>(a)->PegaDataHora();
        const TDateTime tb = static_cast<TMedida*>(b)->PegaDataHora();
        return ta == tb ? 0 : (ta > tb ? 1 : -1);
    });
}

namespace {
// Shared by adding and editing. It leaves the type and the waveform alone, so an edited reading
// keeps those it had.
void PreencheMedida(TMedida& m, TDateTime dataHora, int pas, int pad, int fc, int map, int pp, bool mam,
                    bool consultorio, bool arritmia, bool estatisticas, const QString& obs)
{
    m.AjustaDataHora(dataHora);
    m.AjustaPAS(pas);
    m.AjustaPAD(pad);
    m.AjustaFC(fc);
    m.AjustaMAP(map);
    m.AjustaPP(pp);
    m.AjustaMAM(mam);
    m.AjustaConsultorio(consultorio);
    m.AjustaArritmia(arritmia);
    m.AjustaEstatisticas(estatisticas);
    m.AjustaObs(obs);
}
}

bool TExameMRPA::AdicionaMedida(TDateTime dataHora, int pas, int pad, int fc, int map, int pp, bool mam,
                                bool consultorio, bool arritmia, bool estatisticas, const QString& obs,
                                const QString& tipo, const QByteArray& formaDeOnda)
{
    auto* m = new TMedida(this);
    PreencheMedida(*m, dataHora, pas, pad, fc, map, pp, mam, consultorio, arritmia, estatisticas, obs);
    m->AjustaTipo(tipo);
    if (!formaDeOnda.isEmpty())
        m->AjustaFormaDeOnda(formaDeOnda);
    const int n = m_medidas.PegaQuantidade();
    // Readings that arrive in time order skip the sort. An equal time does not count as out of
    // order. The statistics flag is taken as the caller gives it; the value ranges are not checked
    // here.
    const bool foraDeOrdem = n > 0 && PegaMedida(n - 1)->PegaDataHora() > dataHora;
    m_medidas.Adiciona(m);
    if (foraDeOrdem)
        OrdenaMedidas();
    AjustaPrecisaRecalcular(true);
    return true;
}

bool TExameMRPA::AlteraMedida(TMedida* m, TDateTime dataHora, int pas, int pad, int fc, int map, int pp, bool mam,
                              bool consultorio, bool arritmia, bool estatisticas, const QString& obs)
{
    const bool mudouHora = m->PegaDataHora() != dataHora;
    PreencheMedida(*m, dataHora, pas, pad, fc, map, pp, mam, consultorio, arritmia, estatisticas, obs);
    // Only a changed time can disturb the order, so other edits skip the sort.
    if (mudouHora)
        OrdenaMedidas();
    AjustaPrecisaRecalcular(true);
    return true;
}

void TExameMRPA::RemoveMedida(TMedida* medida)
{
    m_medidas.Remove(medida);
    AjustaPrecisaRecalcular(true);
}

void TExameMRPA::RemoveMedidasExcetoConsultorio()
{
    for (int i = m_medidas.PegaQuantidade() - 1; i >= 0; --i)
        if (!PegaMedida(i)->PegaConsultorio())
            m_medidas.RemoveNaPosicao(i);
    // Removing from the end keeps the office readings in their order; the
    // removed ones stand in the tail in reverse, which only the save reads.
    AjustaPrecisaRecalcular(true);
}

bool TExameMRPA::EhMedidaInvalida(int pas, int pad, int pp, const QString& obs)
{
    // All ranges include their ends: 120/80 with a pulse pressure of 40 is valid, 120/105 with 15
    // is not. The markers are searched as case-sensitive fragments anywhere in the note, so a
    // longer word containing one also rules the reading out.
    const bool valida = pas >= 60 && pas <= 250 && pad >= 30 && pad <= 140 && pp >= 20 && pp <= 100 &&
                        !obs.contains(QStringLiteral("EC")) && !obs.contains(QStringLiteral("Er")) &&
                        !obs.contains(QStringLiteral("Cancel")) && !obs.contains(QStringLiteral("Fa"));
    return !valida;
}

bool TExameMRPA::EstaDentroDoExame(TDateTime t) const
{
    // Both ends belong to the exam. All three times are rounded alike, so a reading taken exactly
    // at the start or end is not lost to floating-point noise.
    const double r = Arredonda(t);
    return r >= Arredonda(m_dataExame) && r <= Arredonda(m_dataFinalExame);
}

bool TExameMRPA::EstaNoDescarte(TDateTime t) const
{
    if (!m_protocolo)
        return false;
    // A reading exactly at the end of the discard time already counts. Without a protocol nothing
    // is discarded.
    return t < m_protocolo->CalculaFimDescarte(m_dataExame);
}

// ------------------------------------------------------------ periods

int TExameMRPA::ComparaPeriodosPorHoraInicial(TObjetoPersistente* a, TObjetoPersistente* b)
{
    // Comparing text matches time order only while hours have two digits: "9:00" would sort after
    // "10:00". The total starts at "00:00", which puts it ahead of periods that start later.
    const QString sa = static_cast<TMediaMedidas*>(a)->PegaHoraInicial();
    const QString sb = static_cast<TMediaMedidas*>(b)->PegaHoraInicial();
    if (sa == sb)
        return 0;
    return sa > sb ? 1 : -1;
}

void TExameMRPA::OrdenaPeriodos() { m_periodos.Ordena(&TExameMRPA::ComparaPeriodosPorHoraInicial); }

namespace {
// Before a rebuild: children that never reached the database have no row to
// delete, so they are freed instead of waiting in the removed tail.
void DescartaNaoGravados(TColecaoDeObjetosPersistentes& colecao)
{
    for (int i = colecao.PegaQuantidadeTotal() - 1; i >= 0; --i)
        if (colecao.PegaItem(i)->PegaEstadoProprio() == TObjetoPersistente::Novo)
            delete colecao.Retira(i);
}
}

void TExameMRPA::MontaPeriodos()
{
    // The next call frees periods that were never stored, so a selection pointing to one of them
    // would dangle. PegaPeriodoSelecionado picks a new one when asked.
    if (m_periodoSelecionado && m_periodoSelecionado->PegaEstadoProprio() == Novo)
        m_periodoSelecionado = nullptr;
    DescartaNaoGravados(m_periodos);
    m_periodos.Limpa();
    const TConfiguracao* cfg = Configuracao();
    auto* total = new TMediaMedidas(this);
    TLimites limitesTotal;
    if (cfg)
        limitesTotal = m_tipoExame == ExameMRPA ? cfg->PegaLimitesPT() : cfg->PegaLimitesTOT();
    // SemTipo is what CalculaPeriodo looks for to fill the counts from the other periods, and
    // 00:00 to 23:59 lets in readings of any hour.
    total->Inicializa(QStringLiteral("Período Total"), QStringLiteral("00:00"), QStringLiteral("23:59"), limitesTotal,
                      -1, TTipoPeriodo::SemTipo, false);
    m_periodos.Adiciona(total);

    // Three layouts follow. An ExameMRPA copies the protocol's periods and, when unified, gives
    // them the configured common limits. Other types, when unified, ignore the protocol's periods
    // and use two fixed ones, 07:00 to 22:59 and 23:00 to 06:59. Otherwise the protocol's periods
    // are copied unchanged, which is also what happens when there is no configuration.
    const bool unifica = m_protocolo && m_protocolo->PegaUnificarPeriodos();
    if (m_tipoExame == ExameMRPA) {
        for (TPeriodo* p : PeriodosDoProtocolo(m_protocolo)) {
            auto* mm = new TMediaMedidas(this);
            mm->AjustaPeloPeriodo(*p);
            if (unifica && cfg)
                mm->AjustaLimites(cfg->PegaLimitesPT());
            m_periodos.Adiciona(mm);
        }
    } else if (unifica && cfg) {
        auto* vigilia = new TMediaMedidas(this);
        vigilia->Inicializa(QStringLiteral("Período de Vigília"), QStringLiteral("07:00"), QStringLiteral("22:59"),
                            cfg->PegaLimitesVG(), 15, TTipoPeriodo::Vigilia, false);
        m_periodos.Adiciona(vigilia);
        auto* sono = new TMediaMedidas(this);
        sono->Inicializa(QStringLiteral("Período de Sono"), QStringLiteral("23:00"), QStringLiteral("06:59"),
                         cfg->PegaLimitesSN(), 30, TTipoPeriodo::Sono, false);
        m_periodos.Adiciona(sono);
    } else {
        for (TPeriodo* p : PeriodosDoProtocolo(m_protocolo)) {
            auto* mm = new TMediaMedidas(this);
            mm->AjustaPeloPeriodo(*p);
            m_periodos.Adiciona(mm);
        }
    }
    OrdenaPeriodos();
    AjustaPrecisaRecalcular(true);
    AjustaEstado(Modificado);
}

void TExameMRPA::AdicionaPeriodo(const TPeriodo& periodo)
{
    auto* mm = new TMediaMedidas(this);
    mm->AjustaPeloPeriodo(periodo);
    m_periodos.Adiciona(mm);
    OrdenaPeriodos();
    AjustaPrecisaRecalcular(true);
    AjustaEstado(Modificado);
}

void TExameMRPA::AlteraPeriodo(int indice, const QString& nome, const QString& horaInicial, const QString& horaFinal,
                               const TLimites& limites, int intervalo, int tipoPeriodo, bool bip)
{
    TMediaMedidas* p = PegaPeriodo(indice);
    // PegaPeriodo can also return a period from the removed tail, so a pointer alone does not
    // prove that the index is a live one.
    if (!p || indice >= m_periodos.PegaQuantidade())
        return;
    m_periodoSelecionado = p;
    p->AjustaNome(nome);
    p->AjustaHoraInicial(horaInicial);
    p->AjustaHoraFinal(horaFinal);
    p->AjustaLimites(limites);
    p->AjustaIntervalo(intervalo);
    p->AjustaBip(bip);
    p->AjustaTipoPeriodo(tipoPeriodo);
    if (m_tipoExame == ExameMRPA && !(m_protocolo && m_protocolo->PegaUnificarPeriodos())) {
        // The total only ever widens to cover the changed period.
        if (TMediaMedidas* total = PegaPeriodo(0))
            total->AjustaLimites(total->PegaLimites().Abrangendo(limites));
    }
    OrdenaPeriodos();
    AjustaPrecisaRecalcular(true);
    AjustaEstado(Modificado);
}

void TExameMRPA::RemovePeriodo(int indice)
{
    if (indice < 0 || indice >= m_periodos.PegaQuantidade())
        return;
    TMediaMedidas* p = PegaPeriodo(indice);
    // The removed period must not stay selected; the next request falls back to index 0.
    if (m_periodoSelecionado == p)
        m_periodoSelecionado = nullptr;
    m_periodos.RemoveNaPosicao(indice);
    OrdenaPeriodos();
    AjustaPrecisaRecalcular(true);
    AjustaEstado(Modificado);
}

TMediaMedidas* TExameMRPA::PegaPeriodoSelecionado()
{
    // Chosen on first use, so the range getters below work before anything has been selected or
    // recalculated.
    if (!m_periodoSelecionado)
        m_periodoSelecionado = PegaPeriodo(0);
    return m_periodoSelecionado;
}

namespace {
const TMediaMedidas::TFaixas& Faixas(TMediaMedidas* p, const TMediaMedidas::TFaixas& (TMediaMedidas::*f)() const)
{
    // The getters return references, so the empty result must outlive the call; a static one does.
    static const TMediaMedidas::TFaixas vazias{};
    return p ? (p->*f)() : vazias;
}
}

const TMediaMedidas::TFaixas& TExameMRPA::PegaFCPorFaixasDoPeriodo()
{
    return Faixas(PegaPeriodoSelecionado(), &TMediaMedidas::PegaFCPorFaixas);
}
const TMediaMedidas::TFaixas& TExameMRPA::PegaPASPorFaixasDoPeriodo()
{
    return Faixas(PegaPeriodoSelecionado(), &TMediaMedidas::PegaPASPorFaixas);
}
const TMediaMedidas::TFaixas& TExameMRPA::PegaPADPorFaixasDoPeriodo()
{
    return Faixas(PegaPeriodoSelecionado(), &TMediaMedidas::PegaPADPorFaixas);
}

bool TExameMRPA::EstaNoPeriodo(const QString& horaInicial, const QString& horaFinal, TDateTime t)
{
    const int inicio = MinutoDoTexto(horaInicial);
    const int fim = MinutoDoTexto(horaFinal);
    // A negative minute stands for a time that could not be used, and such a window contains
    // nothing.
    if (inicio < 0 || fim < 0)
        return false;
    // Whole minutes: a window ends at the last second of its last minute.
    const qint64 dia = qint64(std::floor(t));
    const int minuto = MinutoDoDia(t);
    qint64 d0 = dia, d1 = dia;
    // A window that starts later than it ends runs past midnight. If the reading's minute lies
    // before the start, the window opened the day before is the one to test. For 23:00 to 06:59, a
    // reading at 02:00 is tested against yesterday 23:00 to today 06:59 and is inside; one at
    // 12:00 is tested against the same window and is outside.
    if (inicio > fim)
        d1 = d0 + 1;
    if (minuto < inicio) {
        d0 -= 1;
        d1 -= 1;
    }
    const qint64 m = dia * 1440 + minuto;
    return d0 * 1440 + inicio <= m && m <= d1 * 1440 + fim;
}

bool TExameMRPA::EstaNoPeriodo(const TMediaMedidas& periodo, const TMedida& medida) const
{
    return EstaNoPeriodo(periodo.PegaHoraInicial(), periodo.PegaHoraFinal(), medida.PegaDataHora());
}

int TExameMRPA::PegaLimitePorHorario(TDateTime t, bool pas) const
{
    // The total at index 0 is skipped because it would match any hour. If windows overlap, the
    // first in list order decides; 0 means that no period covers the time.
    for (int i = 1; i < m_periodos.PegaQuantidade(); ++i) {
        const TMediaMedidas* p = PegaPeriodo(i);
        if (EstaNoPeriodo(p->PegaHoraInicial(), p->PegaHoraFinal(), t))
            return pas ? p->PegaMaiorLimitePAS() : p->PegaMaiorLimitePAD();
    }
    return 0;
}

// ------------------------------------------------------------ recalculation

int TExameMRPA::QuantidadeConsiderada() const
{
    // Trailing battery-change events are not readings: every computation
    // stops before them, while the list (grid, report) keeps them.
    int n = m_medidas.PegaQuantidade();
    while (n > 0 && PegaMedida(n - 1)->PegaObs() == kEventoTrocaBaterias)
        --n;
    return n;
}

void TExameMRPA::Recalcula()
{
    if (!m_precisaRecalcular)
        return;
    const int n = QuantidadeConsiderada();
    if (n > 0 && m_periodos.PegaQuantidade() > 0) {
        // The starting values lie outside the expected readings, so the first positive value
        // replaces both. CalculaPeriodo updates these exam-wide extremes for each period in turn.
        m_maiorPAS = m_maiorPAD = m_maiorFC = m_maiorMAP = 0;
        m_menorPAS = m_menorPAD = m_menorFC = m_menorMAP = 300;
        // The real periods come first because the total at index 0 adds up their counts. The later
        // steps need those results too: CalculaDescenso reads the period means and
        // CalculaAscensaoMatinal the counts.
        for (int i = 1; i < m_periodos.PegaQuantidade(); ++i)
            CalculaPeriodo(i, n);
        CalculaPeriodo(0, n);
        if (EhTipoAmbulatorial(m_tipoExame)) {
            CalculaDescenso();
            CalculaAscensaoMatinal(n);
            CalculaMediasHorarias(n);
        }
        CalculaTotais(n);
        // CalculaPeriodo moves the selection to each period it handles, so it is put back on the
        // total here.
        m_periodoSelecionado = PegaPeriodo(0);
    }
    m_precisaRecalcular = false;
    AjustaEstado(Modificado);
}

void TExameMRPA::CalculaPeriodo(int indice, int n)
{
    TMediaMedidas* p = PegaPeriodo(indice);
    m_periodoSelecionado = p;
    p->Zera(false);
    auto extremo = [](int v, TDateTime t, int& maior, TDateTime& horaMaior, int& menor, TDateTime& horaMenor) {
        // Zero and negative values count as absent. Strict comparison keeps the time of the first
        // reading met on a tie, and passing the same reading again for the total changes nothing.
        if (v > maior && v > 0) {
            maior = v;
            horaMaior = t;
        }
        if (v < menor && v > 0) {
            menor = v;
            horaMenor = t;
        }
    };
    for (int i = 0; i < n; ++i) {
        const TMedida* m = PegaMedida(i);
        const TDateTime t = m->PegaDataHora();
        // A reading must pass four tests: inside the exam, flagged for statistics, inside the
        // period's hours and past the discard time.
        if (!EstaDentroDoExame(t) || !m->PegaEstatisticas() || !EstaNoPeriodo(*p, *m) || EstaNoDescarte(t))
            continue;
        p->AdicionaMedida(*m);
        extremo(m->PegaPAS(), t, m_maiorPAS, m_horaMaiorPAS, m_menorPAS, m_horaMenorPAS);
        extremo(m->PegaPAD(), t, m_maiorPAD, m_horaMaiorPAD, m_menorPAD, m_horaMenorPAD);
        extremo(m->PegaFC(), t, m_maiorFC, m_horaMaiorFC, m_menorFC, m_horaMenorFC);
        extremo(m->PegaMAP(), t, m_maiorMAP, m_horaMaiorMAP, m_menorMAP, m_horaMenorMAP);
    }
    p->CalculaPercentuaisPorFaixas();
    // The total's counts are replaced by the sums over the real periods, so a reading outside them
    // all is not counted, though it can still set an extreme. One that falls in two overlapping
    // periods counts twice.
    if (p->PegaTipoPeriodo() == TTipoPeriodo::SemTipo) {
        int soma[9] = {};
        int nro = 0;
        for (int i = 1; i < m_periodos.PegaQuantidade(); ++i) {
            const TMediaMedidas* o = PegaPeriodo(i);
            // The order here must match the setters below, which pick the sums by position.
            const int v[9] = {o->PegaNroDeMedidasPASAlta(),  o->PegaNroDeMedidasPASBaixa(),
                              o->PegaNroDeMedidasPASNormal(), o->PegaNroDeMedidasPADAlta(),
                              o->PegaNroDeMedidasPADBaixa(),  o->PegaNroDeMedidasPADNormal(),
                              o->PegaNroDeMedidasFCAlta(),    o->PegaNroDeMedidasFCBaixa(),
                              o->PegaNroDeMedidasFCNormal()};
            for (int k = 0; k < 9; ++k)
                soma[k] += v[k];
            nro += o->PegaNroDeMedidas();
        }
        p->AjustaNroDeMedidasPASAlta(soma[0]);
        p->AjustaNroDeMedidasPASBaixa(soma[1]);
        p->AjustaNroDeMedidasPASNormal(soma[2]);
        p->AjustaNroDeMedidasPADAlta(soma[3]);
        p->AjustaNroDeMedidasPADBaixa(soma[4]);
        p->AjustaNroDeMedidasPADNormal(soma[5]);
        p->AjustaNroDeMedidasFCAlta(soma[6]);
        p->AjustaNroDeMedidasFCBaixa(soma[7]);
        p->AjustaNroDeMedidasFCNormal(soma[8]);
        p->AjustaNroDeMedidas(nro);
    }
    // Runs last, after the total has received its summed counts.
    p->CalculaCargas();
}

void TExameMRPA::CalculaDescenso()
{
    int sono[4] = {};
    int somaVigilia[4] = {};
    int nVigilia = 0;
    bool temSono = false;
    for (int i = 1; i < m_periodos.PegaQuantidade(); ++i) {
        const TMediaMedidas* p = PegaPeriodo(i);
        // A period without readings has no mean to compare.
        if (p->PegaNroDeMedidas() <= 0)
            continue;
        const int medias[4] = {p->PegaMediaPAS(), p->PegaMediaPAD(), p->PegaMediaMAP(), p->PegaMediaFC()};
        if (p->PegaTipoPeriodo() == TTipoPeriodo::Sono) {
            // If several sleep periods have readings, the last in the list is the one compared.
            // Awake periods are averaged instead, each with equal weight however many readings it
            // has.
            std::copy(medias, medias + 4, sono);
            temSono = true;
        } else if (p->PegaTipoPeriodo() == TTipoPeriodo::Vigilia) {
            for (int k = 0; k < 4; ++k)
                somaVigilia[k] += medias[k];
            ++nVigilia;
        }
    }
    float descenso[4];
    for (int k = 0; k < 4; ++k) {
        if (!temSono || nVigilia == 0) {
            descenso[k] = kNaoCalculavel;
            continue;
        }
        // Whole-number division drops the fraction. Awake means of 130 and 135 give 132; with a
        // sleep mean of 115 the fall is 17 / 132, about 12.9 percent. A higher mean in sleep gives
        // a negative result. The divisor below becomes 1 when the awake mean is 0, which avoids
        // dividing by zero.
        const int vigilia = somaVigilia[k] / nVigilia;
        const double d = vigilia == 0 ? 1.0 : double(vigilia);
        descenso[k] = float(double(vigilia - sono[k]) / d * 100.0);
    }
    AjustaDescensoPAS(descenso[0]);
    AjustaDescensoPAD(descenso[1]);
    AjustaDescensoPAM(descenso[2]);
    AjustaDescensoFC(descenso[3]);
}

void TExameMRPA::CalculaAscensaoMatinal(int n)
{
    bool calculavel = false;
    float menorMedia = 0;
    int ultimo = -1;
    for (int pi = 1; pi < m_periodos.PegaQuantidade(); ++pi) {
        const TMediaMedidas* p = PegaPeriodo(pi);
        if (p->PegaTipoPeriodo() != TTipoPeriodo::Sono)
            continue;
        std::vector<int> c; // considered readings, in list order
        for (int i = 0; i < n; ++i)
            if (PegaMedida(i)->PegaEstatisticas() && EstaNoPeriodo(*p, *PegaMedida(i)))
                c.push_back(i);
        if (c.empty())
            continue;
        // Index in m_medidas of the last reading of this sleep period; the search for morning
        // readings starts there. A later sleep period replaces it.
        ultimo = c.back();
        size_t im = 0; // position in c of the lowest PAS
        // On equal values the earliest reading stays the lowest.
        for (size_t k = 1; k < c.size(); ++k)
            if (PegaMedida(c[k])->PegaPAS() < PegaMedida(c[im])->PegaPAS())
                im = k;
        if (p->PegaNroDeMedidas() <= 3)
            continue;
        // Picks two neighbours of the lowest reading, as positions in c: the two after it if it
        // comes first, the two before it if it comes last, otherwise one on each side. For 110,
        // 100, 105, 120 the lowest is 100, its neighbours are 110 and 105, and the mean is 105.
        // With more than three readings in c both neighbours exist, so the fixed divisor of 3
        // fits.
        int n1 = -1, n2 = -1;
        auto depois = [&](size_t k) { return k + 1 < c.size() ? int(k + 1) : -1; };
        // Lowest first (of the exam or of the period): the two after it.
        if (c[im] == 0 || im == 0) {
            n1 = depois(im);
            n2 = n1 >= 0 ? depois(size_t(n1)) : -1;
        } else {
            n1 = int(im) - 1;
            if (im == c.size() - 1)
                n2 = n1 >= 1 ? n1 - 1 : -1;
            else
                n2 = depois(im);
        }
        double soma = PegaMedida(c[im])->PegaPAS();
        if (n1 >= 0)
            soma += PegaMedida(c[size_t(n1)])->PegaPAS();
        if (n2 >= 0)
            soma += PegaMedida(c[size_t(n2)])->PegaPAS();
        menorMedia = float(soma / 3.0);
        calculavel = true;
    }
    // The waking time needs an awake period.
    const TMediaMedidas* vigilia = nullptr;
    // With several awake periods, the one with the earliest start gives the waking time.
    for (int pi = 1; pi < m_periodos.PegaQuantidade(); ++pi) {
        const TMediaMedidas* p = PegaPeriodo(pi);
        if (p->PegaTipoPeriodo() == TTipoPeriodo::Vigilia &&
            (!vigilia || p->PegaHoraInicial() < vigilia->PegaHoraInicial()))
            vigilia = p;
    }
    const int minutoAcordar = vigilia ? MinutoDoTexto(vigilia->PegaHoraInicial()) : -1;
    if (!calculavel || ultimo < 0 || minutoAcordar < 0) {
        AjustaAscensaoPAS(kNaoCalculavel);
        return;
    }
    // The waking time is placed on the calendar day of the last sleep reading, and the morning
    // lasts two hours from there, both ends included. With a last sleep reading at 06:40 and an
    // awake period from 07:00, readings from 07:00 to 09:00 count. If they average 135 and the
    // lowest mean is 105, the rise is 30.
    const TDateTime w = datahora::Data(PegaMedida(ultimo)->PegaDataHora()) + minutoAcordar / 1440.0;
    const double inicio = Arredonda(w);
    const double fim = Arredonda(w + 120.0 / 1440.0);
    double soma = 0;
    int conta = 0;
    for (int i = ultimo; i < n; ++i) {
        const TMedida* m = PegaMedida(i);
        const double t = Arredonda(m->PegaDataHora());
        // Stopping at the first later reading is correct only because the list is sorted by time.
        if (t > fim)
            break;
        if (t >= inicio && m->PegaEstatisticas()) {
            soma += m->PegaPAS();
            ++conta;
        }
    }
    // Without a morning reading there is no rise to measure (a mean of 0
    // would give the negative of the lowest mean).
    if (conta == 0) {
        AjustaAscensaoPAS(kNaoCalculavel);
        return;
    }
    AjustaAscensaoPAS(float(soma / conta - menorMedia));
}

void TExameMRPA::CalculaTotais(int n)
{
    int total = 0, validas = 0;
    for (int i = 0; i < n; ++i) {
        const TMedida* m = PegaMedida(i);
        if (m->PegaTipo() != QLatin1String("M") || m->PegaObs().contains(QStringLiteral("NÂO")))
            continue;
        ++total;
        if (m->PegaEstatisticas())
            ++validas;
    }
    AjustaTotalMedidas(total);
    AjustaTotalMedidasValidas(validas);
    AjustaTotalMedidasInvalidas(total - validas);
    // An exam without counted readings gets 0 instead of a division by zero; 45 valid out of 50
    // gives 90.
    AjustaPercentualMedidasValidas(total < 1 ? 0.0f : float(double(validas) / total * 100.0));
}

void TExameMRPA::CalculaMediasHorarias(int n)
{
    const qint64 primeiro = qint64(std::floor(m_dataExame));
    // Counts calendar days, both ends included: an exam from 20:00 one day to 08:00 the next has
    // two. An end on an earlier day gives zero or less, and then no day is built.
    const qint64 dias = qint64(std::floor(m_dataFinalExame)) - primeiro + 1;
    DescartaNaoGravados(m_mediasHorarias);
    std::vector<TMediaHoraria*> anteriores;
    // Stored days are taken out of the collection but stay alive in this list, so the new days can
    // be built and classified on their own before the two sets are matched.
    while (m_mediasHorarias.PegaQuantidade() > 0)
        anteriores.push_back(static_cast<TMediaHoraria*>(m_mediasHorarias.Retira(0)));
    for (qint64 d = 0; d < dias; ++d) {
        auto* mh = new TMediaHoraria(this);
        m_mediasHorarias.Adiciona(mh);
        const TDateTime dia = double(primeiro + d);
        mh->AjustaDia(dia);
        for (int i = 0; i < n; ++i) {
            const TMedida* m = PegaMedida(i);
            if (m->PegaEstatisticas() && datahora::Data(m->PegaDataHora()) == dia)
                mh->AdicionaMedida(*m);
        }
    }
    // Done before the merge, so that stored days are compared with new days that already carry
    // their classes.
    ClassificaMediasHorarias();
    // A day already stored keeps its row and takes the new values (marked
    // modified only when they differ), so an exam opened and saved unchanged
    // writes what it read; stored days no longer in the exam are deleted at
    // the next save.
    std::vector<TMediaHoraria*> novas;
    while (m_mediasHorarias.PegaQuantidade() > 0)
        novas.push_back(static_cast<TMediaHoraria*>(m_mediasHorarias.Retira(0)));
    for (TMediaHoraria* nova : novas) {
        const auto antiga = std::find_if(anteriores.begin(), anteriores.end(),
                                         [nova](const TMediaHoraria* a) { return a->PegaDia() == nova->PegaDia(); });
        if (antiga == anteriores.end()) {
            m_mediasHorarias.Adiciona(nova);
            continue;
        }
        (*antiga)->AssumeValores(*nova);
        m_mediasHorarias.Adiciona(*antiga);
        // What remains in the list after this loop is the set of stored days that no new day
        // matched.
        anteriores.erase(antiga);
        delete nova;
    }
    for (TMediaHoraria* sobra : anteriores) {
        // Added back only to be removed at once: that puts the day in the removed tail, where the
        // next save finds the row to delete.
        m_mediasHorarias.Adiciona(sobra);
        m_mediasHorarias.Remove(sobra);
    }
}

void TExameMRPA::ClassificaMediasHorarias()
{
    if (m_mediasHorarias.PegaQuantidade() == 0 || m_periodos.PegaQuantidade() == 0)
        return;
    // A period's window in whole hours: minutes above 30 reach to hh:59.
    auto arredondaJanela = [](const QString& hhmm) {
        // Start and end go through the same rule: 06:59 stays, 22:45 becomes 22:59, while 22:30
        // becomes 22:00 because 30 itself is not above 30.
        const QString minutos = hhmm.mid(3, 2);
        return MinutoDoTexto(hhmm.left(3) + (minutos > QStringLiteral("30") ? QStringLiteral("59") : QStringLiteral("00")));
    };
    for (int d = 0; d < m_mediasHorarias.PegaQuantidade(); ++d) {
        TMediaHoraria* mh = PegaMediaHoraria(d);
        for (int h = 0; h < TMediaHoraria::kHoras; ++h) {
            if (mh->PegaNroMedidas(h) <= 0)
                continue;
            for (int pi = 1; pi < m_periodos.PegaQuantidade(); ++pi) {
                const TMediaMedidas* p = PegaPeriodo(pi);
                int ws = arredondaJanela(p->PegaHoraInicial());
                int we = arredondaJanela(p->PegaHoraFinal());
                if (ws < 0 || we < 0)
                    continue;
                const int ss = h * 60, se = h * 60 + 59;
                // For a window across midnight, one end is moved by a day to suit the hour tested.
                // With 23:00 to 06:59, hour 23 moves the end to 1859, and hour 2 moves the start
                // to -60; both then fit. Hour 12 also moves the end, but begins before 23:00 and
                // is left out.
                if (we < ws) {
                    if (se > we)
                        we += 1440;
                    else
                        ws -= 1440;
                }
                // The whole hour must lie in the window. The first period that holds it sets the
                // classes, and hours held by none are not classified here.
                if (!(ws <= ss && we >= se))
                    continue;
                auto classe = [](int media, int maior, int menor) {
                    // A mean equal to either limit is still Normal.
                    if (media > maior)
                        return int(TMediaHoraria::Acima);
                    if (media >= menor)
                        return int(TMediaHoraria::Normal);
                    return int(TMediaHoraria::Abaixo);
                };
                mh->AjustaClassificacaoPAS(h, classe(mh->PegaMediaPAS(h), p->PegaMaiorLimitePAS(), p->PegaMenorLimitePAS()));
                mh->AjustaClassificacaoPAD(h, classe(mh->PegaMediaPAD(h), p->PegaMaiorLimitePAD(), p->PegaMenorLimitePAD()));
                break;
            }
        }
    }
}

// The report-text variables of this exam: names, order and formats in variaveis.cpp.
QString TExameMRPA::PegaValorVariavel(const QString& marcador) { return variaveis::ValorMRPA(*this, marcador); }
void TExameMRPA::MontaListaVariaveis() { m_variaveis = variaveis::ListaMRPA(m_tipoExame); }

void TExameMRPA::GravaDataLaudo()
{
    // The base class stores the report date for this exam's id; the copy in memory is then set
    // separately.
    TExameMRPAPersistente::GravaDataLaudo(PegaID());
    // Cut down to the whole minute. The small addition, a ten-millionth of a minute, keeps a time
    // exactly on a minute from dropping to the one before through floating-point error.
    AjustaDataLaudo(std::floor(datahora::Agora() * 1440.0 + 1e-7) / 1440.0);
}
