/*
 * Spreads the readings of a day over 24 hourly slots and keeps a count, running sums and means for
 * each. The minute of the day decides the slot, and a mean is renewed with each reading added.
 * Sums are not part of the byte vectors that go to and from storage, so means are computed by
 * adding readings to a fresh object, whose results AssumeValores can copy into an existing one.
 */
#include "exam/mediahoraria.h"

#include "store/medida.h"

#include <QtEndian>
#include <cmath>

int MinutoDoDia(TDateTime t)
{
    // Using floor keeps the fraction between 0 and 1 for negative dates too.
    const double fracao = t - std::floor(t);
    // Rounding to whole milliseconds first keeps a time held a hair below 10:00 from being cut to
    // 09:59. A fraction of 0.5 gives 43200000 ms, minute 720.
    qint64 ms = qint64(std::llround(fracao * 86400000.0));
    // A fraction just under 1 can round up to a full day; the cap keeps the result at 1439.
    if (ms >= 86400000)
        ms = 86400000 - 1;
    return int(ms / 60000);
}

// Looks at the first five characters only: "08:30" gives 8 * 60 + 30 = 510, and so does
// "08:30:00".
int MinutoDoTexto(const QString& hhmm)
{
    // Parsed by hand: the recalculation asks this for every reading and period.
    if (hhmm.size() < 5 || hhmm[2] != u':')
        return -1;
    int d[4];
    const int pos[4] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        const char16_t c = hhmm[pos[i]].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        d[i] = c - u'0';
    }
    const int h = d[0] * 10 + d[1];
    const int m = d[2] * 10 + d[3];
    if (h > 23 || m > 59)
        return -1;
    return h * 60 + m;
}

TMediaHoraria::TMediaHoraria(TExameMRPA* exame) : TMediaHorariaPersistente(exame)
{
    for (int h = 0; h < kHoras; ++h) {
        // Two digits are needed because MinutoDoTexto expects the colon at index 2: hour 7 gives
        // 07:00 to 07:59.
        const QString hh = QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
        m_horarios[h] = {hh + QStringLiteral(":00"), hh + QStringLiteral(":59")};
    }
}

void TMediaHoraria::AjustaDia(TDateTime dia) { Muda(m_dia, dia); }

void TMediaHoraria::AjustaClassificacaoPAS(int h, int classe) { Muda(m_classePAS[h], qint32(classe)); }
void TMediaHoraria::AjustaClassificacaoPAD(int h, int classe) { Muda(m_classePAD[h], qint32(classe)); }

// Both ends are included. A malformed text gives false, and a start later than its end matches no
// time.
bool TMediaHoraria::EstaNoHorario(const QString& inicio, const QString& fim, TDateTime t)
{
    const int m = MinutoDoDia(t);
    const int i = MinutoDoTexto(inicio);
    const int f = MinutoDoTexto(fim);
    return i >= 0 && f >= 0 && m >= i && m <= f;
}

void TMediaHoraria::AdicionaMedida(const TMedida& medida)
{
    // The slots are whole hours, so the hour of the reading's minute is its slot.
    const int h = MinutoDoDia(medida.PegaDataHora()) / 60;
    // Raised before the divisions, so the divisor is at least 1. Integer division truncates: 120
    // and 125 sum to 245 and give 122.
    m_nroMedidas[h] += 1;
    m_somaPAS[h] += medida.PegaPAS();
    m_mediaPAS[h] = m_somaPAS[h] / m_nroMedidas[h];
    m_somaPAD[h] += medida.PegaPAD();
    m_mediaPAD[h] = m_somaPAD[h] / m_nroMedidas[h];
}

void TMediaHoraria::AssumeValores(const TMediaHoraria& o)
{
    AjustaDia(o.m_dia);
    // Compared before the copies below, which would make both sides equal. The sums are left out
    // because no column stores them.
    const bool muda = m_nroMedidas != o.m_nroMedidas || m_mediaPAS != o.m_mediaPAS || m_classePAS != o.m_classePAS ||
                      m_mediaPAD != o.m_mediaPAD || m_classePAD != o.m_classePAD;
    m_nroMedidas = o.m_nroMedidas;
    m_somaPAS = o.m_somaPAS;
    m_mediaPAS = o.m_mediaPAS;
    m_classePAS = o.m_classePAS;
    m_somaPAD = o.m_somaPAD;
    m_mediaPAD = o.m_mediaPAD;
    m_classePAD = o.m_classePAD;
    m_horarios = o.m_horarios;
    if (muda)
        AjustaEstado(Modificado);
}

void TMediaHoraria::CarregaVetor(TVetor& vetor, const QByteArray& dados)
{
    // An element counts only if all its 4 bytes are there: 10 bytes fill slots 0 and 1 and leave
    // the rest at 0.
    for (int i = 0; i < kHoras; ++i)
        vetor[i] = (i + 1) * 4 <= dados.size() ? qFromLittleEndian<qint32>(dados.constData() + i * 4) : 0;
    AjustaEstado(Modificado);
}

void TMediaHoraria::CarregaNroMedidas(const QByteArray& d) { CarregaVetor(m_nroMedidas, d); }
void TMediaHoraria::CarregaMediasPAS(const QByteArray& d) { CarregaVetor(m_mediaPAS, d); }
void TMediaHoraria::CarregaClassificacoesPAS(const QByteArray& d) { CarregaVetor(m_classePAS, d); }
void TMediaHoraria::CarregaMediasPAD(const QByteArray& d) { CarregaVetor(m_mediaPAD, d); }
void TMediaHoraria::CarregaClassificacoesPAD(const QByteArray& d) { CarregaVetor(m_classePAD, d); }

QByteArray TMediaHoraria::VetorParaBytes(const TVetor& vetor)
{
    QByteArray r(kHoras * 4, '\0');
    for (int i = 0; i < kHoras; ++i)
        qToLittleEndian<qint32>(vetor[i], r.data() + i * 4);
    return r;
}
