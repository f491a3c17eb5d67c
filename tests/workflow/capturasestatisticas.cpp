// Not a test: the statistics page (its five tabs), the periods page with
// its editor and the summary pop-up of an open MAPA and MRPA exam in the
// real main window, saved as pictures for a person to look at:
// capturas_estatisticas <pasta de saída> (under xvfb-run, with
// PRESSORIA_TEMPLATE_DB pointing at the template database of the tests).
#include "capturastela.h"
#include "exameamostra.h"
#include "programateste.h"

#include "exam/examemrpa.h"
#include "shell/ui/popupresumoprincipal.h"
#include "shell/ui/popups.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/paginaperiodos.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextStream>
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
    capturas::LeiturasDeAmostra(*exame, domiciliar, true);
    exame->AjustaTempoMonitorizacao(3);
    pControladorExame->RecalculaExame();
    // As after a recorder's reading: the grids, the tabs, the statistics
    // and the charts.
    pControladorExame->MostraExame();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    g_pasta = capturas::PastaSaida(argc, argv, "capturas_estatisticas");
    if (g_pasta.isEmpty())
        return 2;
    TProgramaTeste j;
    j.mensagens.RespostaPadrao(BotaoSim);
    TpFrmPrincipal& w = *j.janela;
    w.resize(1280, 960);
    TpFrmPopupResumo popup;
    TPopupResumoJanela popupFluxo(popup);
    pPopupResumoFluxo = &popupFluxo;
    LigaGradeResumoPrincipal(w);
    auto* abas = w.findChild<QTabWidget*>(QStringLiteral("suiPageControlAnalise"));
    auto* resumo = w.findChild<QTabWidget*>(QStringLiteral("suiPageControlResumo"));
    const char* const nomesAbas[] = {"resumo", "exame", "periodo", "todos_periodos", "media_horaria"};

    for (const bool domiciliar : {false, true}) {
        const QString tipo = domiciliar ? QStringLiteral("mrpa") : QStringLiteral("mapa");
        AjustaEscolheTipoExame([domiciliar](int) { return int(domiciliar ? ExameMRPA : ExameMAPA); });
        j.NovoPaciente(domiciliar ? QStringLiteral("João Pedro Souza") : QStringLiteral("Maria das Graças Oliveira"),
                       QStringLiteral("14/03/1961"));
        j.Cadastro()->pBotaoNovoExame->click();
        PreencheExame(domiciliar);
        w.Acao(QStringLiteral("pMenuItemVisualizarMedidas"))->trigger();
        // The analysis state again, now that the exam has valid readings.
        w.AjustaEstadoTela(estados::Analise);
        abas->setCurrentIndex(2);
        for (int i = 0; i < 5; ++i) {
            resumo->setCurrentIndex(i);
            Captura(&w, tipo + QStringLiteral("_estatisticas_") + QLatin1String(nomesAbas[i]));
        }
        abas->setCurrentIndex(6);
        auto* periodos = j.Pagina<TPaginaPeriodos>("pTabSheetPeriodos");
        periodos->pStringGridPeriodos->setCurrentCell(2, 0);
        Captura(&w, tipo + QStringLiteral("_periodos"));
        // The pop-up, as the timer shows it with the mouse on the total means.
        QCursor::setPos(w.pGroupMediaTotal->mapToGlobal(w.pGroupMediaTotal->rect().center()) + QPoint(0, 60));
        pControladorExame->MostraResumoExame();
        Espera(200);
        Captura(&popup, tipo + QStringLiteral("_popup_resumo"));
        popup.hide();
        w.Acao(QStringLiteral("pMenuItemFecharExame"))->trigger();
        w.Acao(QStringLiteral("pMenuItemCadastro"))->trigger();
    }
    pPopupResumoFluxo = nullptr;
    for (const QString& m : j.mensagens.Textos())
        QTextStream(stdout) << "mensagem: " << m << "\n";
    return 0;
}
