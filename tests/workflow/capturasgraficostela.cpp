// Not a test: the charts of an open MAPA and MRPA exam in the real main
// window, with thumbnails on and off, each chart group, the IARA layouts,
// the reading pop-up and the exam panel's bottom bar, saved as pictures for
// a person to look at:
// capturas_graficos_tela <pasta de saída> (under xvfb-run, with
// PRESSORIA_TEMPLATE_DB pointing at the template database of the tests).
#include "capturastela.h"
#include "exameamostra.h"
#include "programateste.h"

#include "exam/examemrpa.h"
#include "platform/chart/visaografico.h"
#include "shell/ui/popupgraficofluxo.h"
#include "shell/ui/popups.h"
#include "store/configuracao.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/graficosexame.h"
#include "workflow/ui/barraexame.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <cmath>

namespace {
QString g_pasta;

void Espera(int ms = 0) { capturas::Espera(ms); }

capturas::TCapturas& Capturador()
{
    static capturas::TCapturas c(g_pasta);
    return c;
}

void Captura(QWidget* w, const QString& nome) { Capturador()(w, nome); }

// Readings over the open exam's window, following the time of day.
void PreencheExame(bool domiciliar)
{
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    capturas::LeiturasDeAmostra(*exame, domiciliar, false);
    amostra::Recalcula(*exame);
    // As after a recorder's reading: the grid, the tabs and the charts.
    pControladorExame->MostraExame();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    g_pasta = capturas::PastaSaida(argc, argv, "capturas_graficos_tela");
    if (g_pasta.isEmpty())
        return 2;
    TProgramaTeste j;
    j.mensagens.RespostaPadrao(BotaoSim);
    TpFrmPrincipal& w = *j.janela;
    w.resize(1280, 960);
    TpFrmPopupGraficoMedidas popup;
    TPopupGraficoMedidasFluxo popupFluxo(popup);
    pPopupGraficoFluxo = &popupFluxo;
    auto* abas = w.findChild<QTabWidget*>(QStringLiteral("suiPageControlAnalise"));
    auto* pagina = dynamic_cast<TPaginaGraficos*>(w.Pagina(QLatin1String(paginas::Graficos)));

    // The whole-exam limits a clinic sets in its settings (a new database
    // has none), so the total period's charts have their limit lines.
    const TLimites limites{.maiorPAS = 130, .menorPAS = 100, .maiorPAD = 80, .menorPAD = 60, .maiorFC = 100,
                           .menorFC = 50};
    pSolvira->PegaConfiguracao()->AjustaLimitesTOT(limites);
    pSolvira->PegaConfiguracao()->AjustaLimitesPT(limites);
    for (const bool domiciliar : {false, true}) {
        const QString tipo = domiciliar ? QStringLiteral("mrpa") : QStringLiteral("mapa");
        AjustaEscolheTipoExame([domiciliar](int) { return int(domiciliar ? ExameMRPA : ExameMAPA); });
        j.NovoPaciente(domiciliar ? QStringLiteral("João Pedro Souza") : QStringLiteral("Maria das Graças Oliveira"),
                       QStringLiteral("14/03/1961"));
        j.Cadastro()->pBotaoNovoExame->click();
        pSolvira->PegaConfiguracao()->AjustaMostrarGraficosThumb(true);
        PreencheExame(domiciliar);
        w.Acao(QStringLiteral("pMenuItemVisualizarMedidas"))->trigger();
        abas->setCurrentIndex(PaginaGraficos);
        for (int n : {1, 2, 3, 4, 5}) {
            if (domiciliar && n == 5)
                continue;
            w.MostraGrafico(n);
            Captura(&w, tipo + QStringLiteral("_miniaturas_grupo%1").arg(n));
        }
        if (!domiciliar) {
            // The hover pop-up over the fourth reading of the pressure trend.
            w.MostraGrafico(1);
            Espera();
            TGraficosExame& g = pControladorExame->Graficos;
            auto* v = static_cast<TVisaoGrafico*>(pagina->ViewDe(g.ChartTendenciaPA_MAPA));
            const QPointF ponto = v->Geometria().PosicaoPonto(0, 3);
            QCursor::setPos(v->mapToGlobal(ponto.toPoint()));
            TEventoMouse ev;
            ev.posicao = ponto;
            g.ChartTendenciaPA_MAPA.eventos.aoMoverMouse(v->Geometria(), ev);
            Espera(700);
            Captura(&popup, QStringLiteral("popup"));
            // The pop-up drawn over the window, where the user sees it.
            QPixmap quadro = w.grab();
            {
                QPainter p(&quadro);
                p.drawPixmap(w.mapFromGlobal(popup.pos()), popup.grab());
            }
            Capturador().Salva(quadro, QStringLiteral("janela_com_popup"));
            popup.hide();
            // IARA: both layouts.
            j.mensagens.Responde(BotaoSim);
            pagina->pTabSheetIARAShow();
            w.MostraGrafico(6);
            Captura(&w, QStringLiteral("iara_dois_graficos"));
            TCamposExame campos = j.Dados()->PegaCamposExame();
            campos.hipertensoPrimario = 0;
            j.Dados()->MostraCamposExame(campos);
            pagina->pTabSheetIARAShow();
            w.MostraGrafico(6);
            Captura(&w, QStringLiteral("iara_um_grafico"));
            // The bottom bar under the exam data page, and alone.
            abas->setCurrentIndex(PaginaAnamnese);
            Captura(&w, QStringLiteral("anamnese_com_barra"));
            Captura(j.Pagina<TBarraExame>(paginas::BarraExame), QStringLiteral("barra_exame"));
            abas->setCurrentIndex(PaginaGraficos);
        }
        pSolvira->PegaConfiguracao()->AjustaMostrarGraficosThumb(false);
        pControladorExame->MostraGraficos();
        abas->setCurrentIndex(PaginaGraficos);
        w.MostraGrafico(1);
        Captura(&w, tipo + QStringLiteral("_sem_miniaturas_tendencias"));
        if (!domiciliar) {
            w.MostraGrafico(2);
            Captura(&w, tipo + QStringLiteral("_sem_miniaturas_correlacao"));
            // A new exam shows its evolution once reopened; shown here at once.
            w.MostraAba(QStringLiteral("pTabSheetEvolucao"), true);
            abas->setCurrentIndex(4); // "Evolução"
            Captura(&w, QStringLiteral("evolucao"));
        }
        w.Acao(QStringLiteral("pMenuItemFecharExame"))->trigger();
        w.Acao(QStringLiteral("pMenuItemCadastro"))->trigger();
    }
    pPopupGraficoFluxo = nullptr;
    for (const QString& m : j.mensagens.Textos())
        QTextStream(stdout) << "mensagem: " << m << "\n";
    return 0;
}
