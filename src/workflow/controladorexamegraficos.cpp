// The charts of the open exam (the chart models of TGraficosExame), the
// reading pop-up, the exclusion by click and the chart copies.
#include "workflow/controladorexame.h"

#include "exam/examemrpa.h"
#include "workflow/janelasfluxo.h"
#include "workflow/layoutanalise.h"

// May stay null: MostraPopupMedida then works out the texts and shows nothing.
TPopupGraficoFluxo* pPopupGraficoFluxo = nullptr;

namespace {
// The charts page and the evolution page share one view type and differ only in the name they are
// looked up by.
TTelaGraficos* TelaGraficos()
{
    return pJanelaFluxo ? pJanelaFluxo->Tela<TTelaGraficos>(paginas::Graficos) : nullptr;
}
TTelaGraficos* TelaEvolucao()
{
    return pJanelaFluxo ? pJanelaFluxo->Tela<TTelaGraficos>(paginas::Evolucao) : nullptr;
}
// Tells whether the pop-up was opened from the correlation chart, which decides how a reading
// index is understood. Without a page the answer is false.
bool PopupDaCorrelacao()
{
    const TTelaGraficos* tela = TelaGraficos();
    return tela && tela->PegaPopupDaCorrelacao();
}
} // namespace

void TControladorExame::MostraGraficos()
{
    // A one-time skip: the flag is cleared as it is used, so only the next call is left out and
    // the one after it draws again.
    if (m_graficosRecemMostrados) {
        m_graficosRecemMostrados = false;
        return;
    }
    TExameMRPA* exame = PegaExameMRPA();
    // Also called with null, so the charts let go of an exam that is no longer open.
    Graficos.AjustaExame(exame);
    TTelaGraficos* tela = TelaGraficos();
    QStringList nomes;
    for (int i = 0; exame && i < exame->PegaPeriodos().PegaQuantidade(); ++i)
        nomes << exame->PegaPeriodo(i)->PegaNome();
    if (tela)
        tela->AjustaPeriodosGraficos(nomes, tela->PegaIndicePeriodoGraficos());
    // Read again after the names were set, because a new list may change the page's choice.
    const int indice = tela ? tela->PegaIndicePeriodoGraficos() : 0;
    // Returns the index really used, which can differ from the one asked for; a negative result
    // leaves the combo alone.
    const int usado = Graficos.MostraGraficos(indice);
    // A combo without a choice takes the total period.
    if (tela && usado >= 0 && usado != indice)
        tela->AjustaPeriodosGraficos(nomes, usado);
    // Both pages draw from the same models, and either may be missing.
    for (TTelaGraficos* t : {tela, TelaEvolucao()})
        if (t)
            t->AtualizaGraficos(Graficos);
}

// This and the calls below only pass on to Graficos, which works on the exam last given to it by
// AjustaExame.
void TControladorExame::MontaGraficosTendencia() { Graficos.MontaGraficosTendencia(); }
void TControladorExame::MontaGraficoCorrelacaoIARA() { Graficos.MontaGraficoCorrelacaoIARA(); }
void TControladorExame::AdicionaMedidaTendencia(TMedida* medida, bool primeira)
{
    Graficos.AdicionaMedidaTendencia(medida, primeira);
}
void TControladorExame::AdicionaMedidaCorrelacao(TGrafico& grafico, TMedida* medida, bool primeira)
{
    Graficos.AdicionaMedidaCorrelacao(grafico, medida, primeira);
}
void TControladorExame::AdicionaMedidaIARA(TMedida* medida) { Graficos.AdicionaMedidaIARA(medida); }
void TControladorExame::MontaHistogramaPAS() { Graficos.MontaHistogramaPAS(); }
void TControladorExame::MontaHistogramaPAD() { Graficos.MontaHistogramaPAD(); }
void TControladorExame::MontaHistogramaFC() { Graficos.MontaHistogramaFC(); }
void TControladorExame::MontaGraficosCarga() { Graficos.MontaGraficosCarga(); }
void TControladorExame::MontaGraficosMediaHoraria() { Graficos.MontaGraficosMediaHoraria(); }
void TControladorExame::MontaGraficoMediaHorariaDia(TGrafico& grafico, int dia)
{
    Graficos.MontaGraficoMediaHorariaDia(grafico, dia);
}
void TControladorExame::MontaGraficoEvolucao() { Graficos.MontaGraficoEvolucao(); }
void TControladorExame::CarregaExameAnterior() { Graficos.CarregaExameAnterior(); }
void TControladorExame::AdicionaLinhaExameAnterior(TMedida* medida) { Graficos.AdicionaLinhaExameAnterior(medida); }
void TControladorExame::MostraPopupMedida(int indice)
{
    // No texts come back when the index has no reading to show, and the pop-up then keeps what it
    // had.
    const auto textos = Graficos.MostraPopupMedida(indice, PopupDaCorrelacao());
    if (textos && pPopupGraficoFluxo)
        pPopupGraficoFluxo->Preenche(*textos);
}

// The index counts within the chart the pop-up came from, hence the second argument. The exam is
// updated only after a reading was really excluded.
void TControladorExame::ExcluiMedidaDasEstatisticas(int indice)
{
    // A stale index (charts rebuilt since) does nothing.
    if (Graficos.ExcluiMedidaDasEstatisticas(indice, PopupDaCorrelacao()))
        AtualizaExame();
}

bool TControladorExame::MostraPaginaIARA()
{
    auto* dados = pJanelaFluxo ? pJanelaFluxo->Tela<TTelaDadosExame>(paginas::DadosExame) : nullptr;
    // The fields on the page win over the exam, since they may hold edits not yet stored; the exam
    // is asked only when there is no page.
    TCamposExame campos;
    if (dados)
        campos = dados->PegaCamposExame();
    else if (TExameMRPA* exame = PegaExameMRPA())
        campos.hipertensoPrimario = exame->PegaHipertensoPrimario();
    int escolha = campos.hipertensoPrimario;
    // escolha goes in as the current answer and comes back as the chosen one. The leading :: is
    // needed: without it the name would find this method, which takes no argument.
    const TPaginaIARA r = ::MostraPaginaIARA(escolha);
    if (r.atualizaExame) {
        // The answer is written back to where it was read from, and before AtualizaExame, so that
        // the update sees it.
        if (dados) {
            campos.hipertensoPrimario = escolha;
            dados->MostraCamposExame(campos);
        } else if (TExameMRPA* exame = PegaExameMRPA()) {
            exame->AjustaHipertensoPrimario(escolha);
        }
        AtualizaExame();
    }
    return r.doisGraficos;
}
// The leading :: reaches the free function; the plain name would call this method again without
// end.
void TControladorExame::LimpaGrafico(TGrafico& grafico) { ::LimpaGrafico(grafico); }
void TControladorExame::CopiaGrafico(const TGrafico& origem, TGrafico& destino, int altura, int largura,
                                     const TOpcoesCopiaGrafico& opcoes)
{
    ::CopiaGrafico(origem, destino, altura, largura, opcoes);
}
