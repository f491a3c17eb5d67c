// The statistics and periods pages in the real main window (offscreen):
// their places in the exam sheets, the highlighted cells of the summary
// grid, the period buttons wired, and the summary timer following the mouse.
#include "exameamostra.h"
#include "programateste.h"

#include "exam/examemrpa.h"
#include "shell/ui/popupresumoprincipal.h"
#include "shell/ui/popups.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/paginaestatisticas.h"
#include "workflow/ui/paginaperiodos.h"

#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QTableWidget>
#include <QtTest>

namespace {
class TPopupResumoFalso : public TPopupResumoFluxo {
public:
    int preenchimentos = 0;
    bool visivel = false;
    void Preenche(const TConteudoResumo&) override { ++preenchimentos; }
    void Mostra() override { visivel = true; }
    void Esconde() override { visivel = false; }
};
} // namespace

class TstEstatisticasJanela : public QObject {
    Q_OBJECT
private slots:
    void paginasNaJanela();
};

void TstEstatisticasJanela::paginasNaJanela()
{
    TProgramaTeste j;
    TpFrmPrincipal& w = *j.janela;
    TPopupResumoFalso popup;
    pPopupResumoFluxo = &popup;
    LigaGradeResumoPrincipal(w);

    // Each tab's content in its inner sheet; the summary grid highlighted.
    auto* todos = w.findChild<QWidget*>(QStringLiteral("suiTabSheetTodosPeriodos"));
    QVERIFY(todos && todos->findChild<QTableWidget*>(QStringLiteral("pStringGridEstatisticaPrincipal")));
    auto* horaria = w.findChild<QWidget*>(QStringLiteral("pTabShetMediaHoraria_Estatisticas"));
    QVERIFY(horaria && horaria->findChild<QTableWidget*>(QStringLiteral("pStringGridMediaHoraria")));
    auto* resumo = qobject_cast<QTableWidget*>(w.Widget(QStringLiteral("pGridEstatisticasResumo")));
    QVERIFY(resumo && dynamic_cast<TDelegadoResumo*>(resumo->itemDelegate()));

    j.NovoPaciente(QStringLiteral("Maria Souza"), QStringLiteral("14/03/1961"));
    j.Cadastro()->pBotaoNovoExame->click();
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    QVERIFY(exame);
    for (int i = 0; i < 12; ++i)
        amostra::Leitura(*exame, exame->PegaDataExame() + (i + 1) / 24.0, 120 + i, 75, 70, 1);
    pControladorExame->AtualizaExame();
    auto* estat = j.Pagina<TPaginaEstatisticas>("pTabSheetEstatisticas");
    QCOMPARE(estat->Texto(QStringLiteral("pEditTotalMedidas")), QStringLiteral("12"));
    QVERIFY(resumo->rowCount() > 1);
    auto* periodos = j.Pagina<TPaginaPeriodos>("pTabSheetPeriodos");
    QVERIFY(periodos->pStringGridPeriodos->rowCount() > 2);
    QVERIFY(periodos->pBotaoAtualizarPeriodo->isEnabled() && periodos->pBotao_Novo_Periodo->isEnabled());

    // The summary follows the mouse over the total means.
    const TAreaResumo area =
        AreaPopupResumo(QRect(w.pGroupMediaTotal->mapToGlobal(QPoint(0, 0)), w.pGroupMediaTotal->size()));
    QCursor::setPos((area.esquerda + area.direita) / 2, (area.topo + area.base) / 2);
    TimerPopupResumoTimer(w);
    QVERIFY(popup.visivel);
    QCOMPARE(popup.preenchimentos, 1);
    QCursor::setPos(area.direita + 5, area.base + 5);
    TimerPopupResumoTimer(w);
    QVERIFY(!popup.visivel);
    // Not for an ankle-brachial index.
    pSolvira->AjustaTipoExameAtual(ExameITB);
    QCursor::setPos((area.esquerda + area.direita) / 2, (area.topo + area.base) / 2);
    TimerPopupResumoTimer(w);
    QVERIFY(!popup.visivel);
    pPopupResumoFluxo = nullptr;
}

QTEST_MAIN(TstEstatisticasJanela)
#include "tst_estatisticasjanela.moc"
