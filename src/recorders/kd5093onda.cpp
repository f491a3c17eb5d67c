/*
 * Turns a reading's stored record and wave into a chart and lets the user switch the reading in or
 * out of the statistics. MontaOndaKD5093 converts the bytes into points in seconds and mmHg, and
 * TOndaMedidaKD5093 copies these into its chart series and keeps the button text in step with the
 * reading. The dialog is a function held in one slot for the whole process; it must be installed
 * before MostraOndaMedidaKD5093 can show anything.
 */
#include "recorders/kd5093onda.h"

#include "recorders/kd5093memoria.h"
#include "store/medida.h"

#include <span>

using namespace kd5093;

namespace {
constexpr double kAmostrasPorSegundo = 30.0;

// The static inside the function is built at first use, so installing a dialog does not depend on
// the order in which globals are initialised.
TDialogoOndaKD5093& Dialogo()
{
    static TDialogoOndaKD5093 dialogo;
    return dialogo;
}

// Draws a vertical line: two points at the same x, from the bottom to the top of the axis. The
// limits in 'onda' must already be set.
void PoeMarca(TSerieGrafico& serie, double x, const TOndaKD5093& onda)
{
    serie.Limpa();
    serie.AdicionaXY(x, onda.eixoYMinimo, {}, serie.cor);
    serie.AdicionaXY(x, onda.eixoYMaximo, {}, serie.cor);
}
} // namespace

bool MontaOndaKD5093(const QByteArray& formaDeOnda, int pas, int pam, int pad, int fc, TOndaKD5093& onda)
{
    if (formaDeOnda.size() < kTamanhoFormaDeOnda)
        return false;
    // A longer array is accepted, but only its first 3088 bytes (16 + 3072) are used.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(formaDeOnda.constData()),
                                         size_t(kTamanhoFormaDeOnda));
    const KD5093_BP_DATA registro = KD5093_BP_DATA::De(bytes.first(size_t(kTamanhoRegistro)));
    const KD5093_WAVE_DATA amostras{bytes.subspan(size_t(kTamanhoRegistro))};

    // Starting from a fresh value drops the points of an earlier call; the loop below only
    // appends.
    onda = TOndaKD5093();
    onda.titulo = QStringLiteral("Sis: %1 mmHg  - Pam: %2 mmHg - Dia: %3 mmHg - fp: %4 ppm")
                      .arg(pas)
                      .arg(pam)
                      .arg(pad)
                      .arg(fc);
    // The last sample: the trailing samples without a value are left out,
    // and the two before the last one that has a value.
    int l = kAmostrasOnda - 1;
    // If samples 900 to 1023 have no value, l stops at 899 and then becomes 897. With no values at
    // all it stops at 0.
    while (l > 0 && amostras.Pressao(l) == kSemAmostra)
        --l;
    if (l > 1)
        l -= 2;
    onda.ultimaAmostra = l;
    const int base = registro.Base;
    for (int k = l; k >= 0; --k) {
        // Time runs backwards through the samples: sample l is drawn at 0 s and sample 0 at l /
        // 30, which is 29.9 s for l = 897.
        const double x = (l - k) / kAmostrasPorSegundo;
        // A raw value of 1024 gives 150 mmHg.
        onda.pressao.emplace_back(x, amostras.Pressao(k) * 300.0 / 2048.0);
        onda.pulso.emplace_back(x, double(base + amostras.Pulso(k)));
    }
    onda.eixoXMaximo = l / kAmostrasPorSegundo;
    onda.eixoYMinimo = 0;
    // The top follows the pulse at sample l alone: base 60 and pulse 40 give 120.
    onda.eixoYMaximo = base + amostras.Pulso(l) + 20;
    // The marks use the same reversed time: with l = 897, index 297 lies at 20 s. An index past l
    // gives a negative time, left of the axis start.
    onda.marcaPAS = (l - int(registro.IndicePAS)) / kAmostrasPorSegundo;
    onda.marcaPAD = (l - int(registro.IndicePAD)) / kAmostrasPorSegundo;
    onda.marcaPAM = (l - int(registro.IndicePAM)) / kAmostrasPorSegundo;
    return true;
}

TOndaMedidaKD5093::TOndaMedidaKD5093()
{
    TGrafico& g = m_grafico;
    g.titulo = QStringLiteral("Sis: mmHg Pam: mmHg Dia: mmHg FP: bpm");
    g.tituloAEsquerda = true;
    g.legendaVisivel = false;
    g.fundo = Qt::white;
    g.eixoInferior.AjustaFaixa(0, 40);
    g.eixoInferior.incremento = 100;
    g.eixoInferior.grade = false;
    g.eixoInferior.tiquesMenores = 5;
    g.eixoEsquerdo.AjustaFaixa(-100, 200);
    g.eixoEsquerdo.grade = false;
    // The series must be created in the order of TSerie, because Carrega fetches them by that
    // number.
    g.NovaSerie(TTipoSerie::Linha, QStringLiteral("Pressão"), Qt::black);
    g.NovaSerie(TTipoSerie::Linha, QStringLiteral("Pulso"), Qt::black).estilo = Qt::DotLine;
    g.NovaSerie(TTipoSerie::Linha, QStringLiteral("MarcaPAS"), Qt::red);
    g.NovaSerie(TTipoSerie::Linha, QStringLiteral("MarcaPAD"), Qt::blue);
    g.NovaSerie(TTipoSerie::Linha, QStringLiteral("MarcaPAM"), QColor(255, 128, 0));
}

bool TOndaMedidaKD5093::Carrega(TMedida* medida)
{
    // Kept even when no wave can be drawn, so the button acts on this reading and not on the one
    // before. The reading must outlive its use here.
    m_medida = medida;
    // A cancelled or failed reading keeps only its record; a wave shorter
    // than its full size is not drawn at all.
    if (!medida || medida->PegaTamanhoFormaDeOnda() <= kTamanhoRegistro || !medida->PegaFormaDeOnda() ||
        !MontaOndaKD5093(*medida->PegaFormaDeOnda(), medida->PegaPAS(), medida->PegaMAP(), medida->PegaPAD(),
                         medida->PegaFC(), m_onda))
        return false;
    TGrafico& g = m_grafico;
    g.titulo = m_onda.titulo;
    TSerieGrafico& pressao = g.Serie(SeriePressao);
    TSerieGrafico& pulso = g.Serie(SeriePulso);
    pressao.Limpa();
    pulso.Limpa();
    for (const QPointF& p : m_onda.pressao)
        pressao.AdicionaXY(p.x(), p.y());
    for (const QPointF& p : m_onda.pulso)
        pulso.AdicionaXY(p.x(), p.y());
    g.eixoInferior.AjustaMaximo(m_onda.eixoXMaximo);
    g.eixoInferior.AjustaMinimo(0);
    g.eixoEsquerdo.AjustaMinimo(m_onda.eixoYMinimo);
    g.eixoEsquerdo.AjustaMaximo(m_onda.eixoYMaximo);
    PoeMarca(g.Serie(SerieMarcaPAS), m_onda.marcaPAS, m_onda);
    PoeMarca(g.Serie(SerieMarcaPAD), m_onda.marcaPAD, m_onda);
    PoeMarca(g.Serie(SerieMarcaPAM), m_onda.marcaPAM, m_onda);
    AtualizaBotao();
    return true;
}

// The text names what the next click will do, not the present state: a reading that counts shows
// "Excluir".
void TOndaMedidaKD5093::AtualizaBotao()
{
    m_textoBotao = m_medida && m_medida->PegaEstatisticas() ? QStringLiteral("Excluir das estatísticas")
                                                            : QStringLiteral("Incluir nas estatísticas");
}

void TOndaMedidaKD5093::pBotaoExcluirMedidaClick()
{
    if (!m_medida)
        return;
    m_medida->AjustaEstatisticas(!m_medida->PegaEstatisticas());
    AtualizaBotao();
}

// Replaces the dialog installed before; an empty function uninstalls it.
void AjustaDialogoOndaKD5093(TDialogoOndaKD5093 dialogo) { Dialogo() = std::move(dialogo); }

bool DialogoOndaKD5093Instalado() { return bool(Dialogo()); }

bool MostraOndaMedidaKD5093(TMedida& medida)
{
    if (!Dialogo())
        return false;
    const bool antes = medida.PegaEstatisticas();
    // The dialog's own result is not used. Comparing the flag instead means that switching it
    // twice counts as no change.
    Dialogo()(medida);
    return medida.PegaEstatisticas() != antes;
}
