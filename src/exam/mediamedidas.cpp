/*
 * Accumulates the statistics of one period, reading by reading. The definition (window, type,
 * limits) comes first, because each reading is judged against the limits at the moment it is
 * added. AdicionaMedida then keeps counts, sums, means and extremes current. Band percentages and
 * loads are derived from those counts in two closing steps, once the last reading is in. When a
 * saved period is loaded, the setters restore the results instead, starting with the number of
 * readings.
 */
#include "exam/mediamedidas.h"

#include "store/medida.h"
#include "store/periodo.h"
#include "store/tipoperiodo.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

TMediaMedidas::TMediaMedidas(TExameMRPA* exame) : TMediaMedidasPersistente(exame) { Zera(true); }

// Replaces the definition only; statistics already gathered stay until Zera is called.
void TMediaMedidas::Inicializa(const QString& nome, const QString& horaInicial, const QString& horaFinal,
                               const TLimites& limites, int intervalo, int tipoPeriodo, bool bip)
{
    m_nome = nome;
    m_horaInicial = horaInicial;
    m_horaFinal = horaFinal;
    m_limites = limites;
    m_intervalo = intervalo;
    m_tipoPeriodo = tipoPeriodo;
    m_bip = bip;
    AjustaEstado(Modificado);
}

void TMediaMedidas::AjustaPeloPeriodo(const TPeriodo& periodo)
{
    m_nome = periodo.PegaNome();
    m_horaInicial = periodo.PegaHoraInicial();
    m_horaFinal = periodo.PegaHoraFinal();
    m_intervalo = periodo.PegaIntervalo();
    m_bip = periodo.PegaBip();
    // A period without a type leaves the current type and limits as they are.
    if (const TTipoPeriodo* tipo = periodo.PegaTipoPeriodo()) {
        m_tipoPeriodo = tipo->PegaTipo();
        m_limites = tipo->PegaLimites();
    }
    AjustaEstado(Modificado);
}

// Window, type, limits, interval and beep survive in both modes; comNome decides only about the
// name.
void TMediaMedidas::Zera(bool comNome)
{
    if (comNome)
        m_nome.clear();
    m_maiorPAS = m_maiorPAD = m_maiorFC = m_maiorMAP = 0;
    // With highs at 0 and lows at 300, a first reading strictly between them replaces both.
    m_menorPAS = m_menorPAD = m_menorFC = m_menorMAP = 300;
    m_somaPAS = m_somaFC = m_somaPAD = m_somaMAP = m_somaPP = 0;
    m_mediaPAS = m_mediaPAD = m_mediaFC = m_mediaMAP = m_mediaPP = 0;
    m_mediaPASAlta = m_mediaPADAlta = m_mediaFCAlta = 0;
    m_mediaPASBaixa = m_mediaPADBaixa = m_mediaFCBaixa = 0;
    m_nroDeMedidas = m_nroConsultorio = m_nroArritmia = m_nroMAM = 0;
    m_nroPASNormal = m_nroPASAlta = m_nroPASBaixa = 0;
    m_nroPADNormal = m_nroPADAlta = m_nroPADBaixa = 0;
    m_nroFCNormal = m_nroFCAlta = m_nroFCBaixa = 0;
    m_cargaPAS = m_cargaPAD = m_cargaFC = 0;
    m_cargaPASAlta = m_cargaPADAlta = m_cargaFCAlta = 0;
    m_cargaPASBaixa = m_cargaPADBaixa = m_cargaFCBaixa = 0;
    m_fcPorFaixas.fill(0);
    m_pasPorFaixas.fill(0);
    m_padPorFaixas.fill(0);
    m_horaMaiorPAS = m_horaMenorPAS = m_horaMaiorPAD = m_horaMenorPAD = 0;
    m_horaMaiorFC = m_horaMenorFC = m_horaMaiorMAP = m_horaMenorMAP = 0;
}

// Bands are 20 wide from 40, and the last one is open: 40 to 59 is band 0, 139 is 99 / 20 = 4, 240
// and above is 10.
int TMediaMedidas::FaixaPAS(int v)
{
    if (v < 40)
        return -1;
    return std::min((v - 40) / 20, 10);
}

// Bands are 20 wide from 0: 85 falls in band 4, and 200 and above in band 10.
int TMediaMedidas::FaixaPAD(int v)
{
    if (v < 0)
        return -1;
    return std::min(v / 20, 10);
}

// Everything from 0 to 39 shares band 0, then bands are 10 wide: 40 is band 1, 72 is 42 / 10 = 4,
// 130 and above is 10.
int TMediaMedidas::FaixaFC(int v)
{
    if (v < 0)
        return -1;
    if (v < 40)
        return 0;
    return std::min((v - 30) / 10, 10);
}

namespace {
// Rounds halves up: 245 over 2 is 122.5 and gives 123. The count must not be 0.
int MediaArredondada(int soma, int n) { return int(std::trunc(double(soma) / n + 0.5)); }

// The strict comparisons keep the time of the first reading added when a later one ties with it.
void Extremos(int v, TDateTime t, int& maior, TDateTime& horaMaior, int& menor, TDateTime& horaMenor)
{
    if (v > maior) {
        maior = v;
        horaMaior = t;
    }
    if (v < menor) {
        menor = v;
        horaMenor = t;
    }
}

// A value equal to a limit is normal: with limits 140 and 90, 140 and 90 are normal, 141 is high
// and 89 is low.
void ContraLimites(int v, int maior, int menor, int& alta, int& baixa, int& normal)
{
    if (v > maior)
        ++alta;
    else if (v < menor)
        ++baixa;
    else
        ++normal;
}
}

void TMediaMedidas::AdicionaMedida(const TMedida& medida)
{
    // Raised first, because the means below divide by it.
    const int n = ++m_nroDeMedidas;
    const TDateTime t = medida.PegaDataHora();
    const int pas = medida.PegaPAS(), pad = medida.PegaPAD(), fc = medida.PegaFC(), map = medida.PegaMAP();
    m_somaPAS += pas;
    m_mediaPAS = MediaArredondada(m_somaPAS, n);
    m_somaFC += fc;
    m_mediaFC = MediaArredondada(m_somaFC, n);
    m_somaPAD += pad;
    m_mediaPAD = MediaArredondada(m_somaPAD, n);
    m_somaMAP += map;
    m_mediaMAP = MediaArredondada(m_somaMAP, n);
    // Difference of the two rounded means, so it can be 1 away from the rounded mean of the
    // individual differences.
    m_mediaPP = m_mediaPAS - m_mediaPAD;

    Extremos(pas, t, m_maiorPAS, m_horaMaiorPAS, m_menorPAS, m_horaMenorPAS);
    Extremos(pad, t, m_maiorPAD, m_horaMaiorPAD, m_menorPAD, m_horaMenorPAD);
    Extremos(fc, t, m_maiorFC, m_horaMaiorFC, m_menorFC, m_horaMenorFC);
    Extremos(map, t, m_maiorMAP, m_horaMaiorMAP, m_menorMAP, m_horaMenorMAP);

    // A period without a type has no limits to compare with, so its high, low and normal counts do
    // not move.
    if (m_tipoPeriodo != TTipoPeriodo::SemTipo) {
        ContraLimites(pas, m_limites.maiorPAS, m_limites.menorPAS, m_nroPASAlta, m_nroPASBaixa, m_nroPASNormal);
        ContraLimites(pad, m_limites.maiorPAD, m_limites.menorPAD, m_nroPADAlta, m_nroPADBaixa, m_nroPADNormal);
        ContraLimites(fc, m_limites.maiorFC, m_limites.menorFC, m_nroFCAlta, m_nroFCBaixa, m_nroFCNormal);
    }

    // The band arrays hold plain counts while readings are being added. The test keeps -1 from
    // being used as an index.
    if (const int f = FaixaFC(fc); f >= 0)
        m_fcPorFaixas[f] += 1;
    if (const int f = FaixaPAS(pas); f >= 0)
        m_pasPorFaixas[f] += 1;
    if (const int f = FaixaPAD(pad); f >= 0)
        m_padPorFaixas[f] += 1;

    if (medida.PegaArritmia())
        ++m_nroArritmia;
    if (medida.PegaConsultorio())
        ++m_nroConsultorio;
    if (medida.PegaMAM())
        ++m_nroMAM;
    AjustaEstado(Modificado);
}

// Turns the counts into percentages in place: 3 of 12 readings become 25. It must run once, after
// the last reading; a second run would take 25 for a count and give about 208.
void TMediaMedidas::CalculaPercentuaisPorFaixas()
{
    for (TFaixas* f : {&m_fcPorFaixas, &m_pasPorFaixas, &m_padPorFaixas})
        for (float& v : *f)
            v = m_nroDeMedidas <= 0 ? 0.0f : float(double(v) * 100.0 / m_nroDeMedidas);
}

// Works from the integer counts, which it leaves alone, so it can be repeated after more readings.
// Without readings every load is 0.
void TMediaMedidas::CalculaCargas()
{
    auto carga = [this](int contagem) {
        return m_nroDeMedidas <= 0 ? 0.0f : float(double(contagem) / m_nroDeMedidas * 100.0);
    };
    // The load without a suffix is the share of readings within the limits, not outside them.
    AjustaCargaPAS(carga(m_nroPASNormal));
    AjustaCargaPASAlta(carga(m_nroPASAlta));
    AjustaCargaPASBaixa(carga(m_nroPASBaixa));
    AjustaCargaPAD(carga(m_nroPADNormal));
    AjustaCargaPADAlta(carga(m_nroPADAlta));
    AjustaCargaPADBaixa(carga(m_nroPADBaixa));
    AjustaCargaFC(carga(m_nroFCNormal));
    AjustaCargaFCAlta(carga(m_nroFCAlta));
    AjustaCargaFCBaixa(carga(m_nroFCBaixa));
}

// Depends on m_nroDeMedidas, so the count must be set before any mean. The sum is rebuilt from the
// rounded mean: 123 with 2 readings gives 246 even if the readings summed to 245. An equal mean
// returns early and keeps the current sum.
void TMediaMedidas::AjustaMedia(int& media, int& soma, int v)
{
    if (media == v)
        return;
    media = v;
    soma = v * m_nroDeMedidas;
    AjustaEstado(Modificado);
}

void TMediaMedidas::AjustaMediaPAS(int v) { AjustaMedia(m_mediaPAS, m_somaPAS, v); }
void TMediaMedidas::AjustaMediaPAD(int v) { AjustaMedia(m_mediaPAD, m_somaPAD, v); }
void TMediaMedidas::AjustaMediaFC(int v) { AjustaMedia(m_mediaFC, m_somaFC, v); }
void TMediaMedidas::AjustaMediaMAP(int v) { AjustaMedia(m_mediaMAP, m_somaMAP, v); }
void TMediaMedidas::AjustaMediaPP(int v) { AjustaMedia(m_mediaPP, m_somaPP, v); }

void TMediaMedidas::AjustaNroDeMedidas(int v)
{
    m_nroDeMedidas = v;
    // Passing false keeps the name, which the row load has already set by then.
    if (v == 0)
        Zera(false);
    AjustaEstado(Modificado);
}

void TMediaMedidas::CarregaFaixas(TFaixas& faixas, const QByteArray& dados)
{
    for (int i = 0; i < kFaixas; ++i) {
        quint32 bits = 0;
        if ((i + 1) * 4 <= dados.size())
            bits = qFromLittleEndian<quint32>(dados.constData() + i * 4);
        float f;
        // Copying the bits through an integer fixes the byte order and avoids reading a float
        // through a pointer of another type.
        std::memcpy(&f, &bits, 4);
        faixas[i] = f;
    }
    AjustaEstado(Modificado);
}

void TMediaMedidas::CarregaPASPorFaixas(const QByteArray& dados) { CarregaFaixas(m_pasPorFaixas, dados); }
void TMediaMedidas::CarregaPADPorFaixas(const QByteArray& dados) { CarregaFaixas(m_padPorFaixas, dados); }
void TMediaMedidas::CarregaFCPorFaixas(const QByteArray& dados) { CarregaFaixas(m_fcPorFaixas, dados); }

// Produces exactly the layout that CarregaFaixas reads back, whatever the byte order of the
// machine.
QByteArray TMediaMedidas::FaixasParaBytes(const TFaixas& faixas)
{
    QByteArray r(kFaixas * 4, '\0');
    for (int i = 0; i < kFaixas; ++i) {
        quint32 bits;
        std::memcpy(&bits, &faixas[i], 4);
        qToLittleEndian<quint32>(bits, r.data() + i * 4);
    }
    return r;
}
