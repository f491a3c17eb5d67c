// The statistics and periods pages in the real main window (offscreen):
// their places in the exam sheets, the highlighted cells of the summary
// grid, the period buttons wired, the summary timer following the mouse,
// and a morning surge that could not be computed on the page, the pop-up
// and the report.
#include "conferenciapdf.h"
#include "exameamostra.h"
#include "programateste.h"

#include "exam/examemrpa.h"
#include "platform/formato.h"
#include "platform/report/visualizador.h"
#include "shell/estadotela.h"
#include "shell/ui/popupresumoprincipal.h"
#include "shell/ui/popups.h"
#include "store/configuracao.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/paginaestatisticas.h"
#include "workflow/ui/paginaperiodos.h"

#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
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
QStringList Linha(const QTableWidget* g, int linha)
{
    QStringList l;
    for (int c = 0; c < g->columnCount(); ++c)
        l << (g->item(linha, c) ? g->item(linha, c)->text() : QString());
    return l;
}
} // namespace

class TstEstatisticasJanela : public QObject {
    Q_OBJECT
private slots:
    void paginasNaJanela();
    void ascensaoSemLeiturasDaManha();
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

void TstEstatisticasJanela::ascensaoSemLeiturasDaManha()
{
    // A MAPA exam on the stock protocol (awake from 07:00, asleep from
    // 23:00) read from its recorder: evening and night readings, none from
    // waking to two hours later. The dip is computed, the surge is not.
    TProgramaTeste j;
    TpFrmPrincipal& w = *j.janela;
    j.NovoPaciente(QStringLiteral("Maria Souza"), QStringLiteral("14/03/1961"));
    j.Cadastro()->pBotaoNovoExame->click();
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    QVERIFY(exame);
    const TDateTime dia = std::floor(exame->PegaDataExame());
    for (int i = 0; i < 9; ++i) // 18:00 to 22:00
        amostra::Leitura(*exame, dia + (18 + i / 2.0) / 24, 138 + i % 3, 86, 72, 1);
    for (int i = 0; i < 14; ++i) // 23:30 to 06:00
        amostra::Leitura(*exame, dia + (23.5 + i / 2.0) / 24, 112 + i % 5, 68, 60, 1);
    for (int i = 0; i < 3; ++i) // 09:30 to 10:30, after the morning window
        amostra::Leitura(*exame, dia + 1 + (9.5 + i / 2.0) / 24, 150, 90, 75, 1);
    exame->AjustaStatusExame(2);
    pControladorExame->AtualizaExame();
    QCOMPARE(exame->PegaAscensaoPAS(), TExameMRPA::kNaoCalculavel);
    const QString descenso = formato::FormataNumero(exame->PegaDescensoPAS(), QStringLiteral("0.00"));
    QVERIFY2(exame->PegaDescensoPAS() > 5 && exame->PegaDescensoPAS() < 30, qPrintable(descenso));

    // The page: the side group, the "Exame" tab's edit and its grid.
    auto* estat = j.Pagina<TPaginaEstatisticas>("pTabSheetEstatisticas");
    auto* lateral = w.findChild<QLabel*>(QStringLiteral("MostraPASAscensao"));
    QVERIFY(lateral);
    QCOMPARE(lateral->text(), QStringLiteral(" -- "));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("MostraPASDescenso"))->text(), descenso);
    QCOMPARE(estat->Texto(QStringLiteral("pEditAscensaoPAS")), QStringLiteral(" -- "));
    QCOMPARE(Linha(estat->pGridDescensoAcenso, 1).at(1), descenso + u'%');
    QCOMPARE(Linha(estat->pGridDescensoAcenso, 2), (QStringList{"Ascensão Matinal"} + QStringList(4, " -- ")));

    // The summary pop-up.
    pControladorExame->MostraResumoExame();
    QVERIFY(pFrmPopupResumo && pFrmPopupResumo->isVisible());
    QCOMPARE(Linha(pFrmPopupResumo->pGridDescensoAcenso, 1).at(1), descenso + u'%');
    QCOMPARE(Linha(pFrmPopupResumo->pGridDescensoAcenso, 2),
             (QStringList{"Ascensão Matinal"} + QStringList(4, " -- ")));
    pFrmPopupResumo->hide();

    // The report, saved first, with its dipping block, on a PDF.
    QVERIFY(j.Clica(ctl::pBotaoSalvarExame));
    pSolvira->PegaConfiguracao()->AjustaImprimeDescensoAscensoMAPA(true);
    const auto previa = j.VisualizaRelatorio();
    QVERIFY(previa);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
    QVERIFY(previa->Exporta(TProgramaTeste::FiltroPdf(), pdf));
    const QString texto = conferencia::TextoDoPdf(pdf);
    const QString numero = formato::FormataNumero(exame->PegaDescensoPAS(), QStringLiteral("0.0"));
    QVERIFY2(texto.contains(QStringLiteral("Descenso noturno da PAS: ") + numero + u'%'), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Ascensão matinal da PAS: --")), qPrintable(texto));
    QVERIFY2(!texto.contains(QStringLiteral("-999")), qPrintable(texto));
}

QTEST_MAIN(TstEstatisticasJanela)
#include "tst_estatisticasjanela.moc"
