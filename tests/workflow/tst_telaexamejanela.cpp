// The exam screen as a user meets it, in the program as main() assembles
// it (offscreen, embedded database): exams opened, looked at and saved again
// without a change of any stored column; the reading pop-up of the charts,
// which hands the click on its reading to the chart, and the summary pop-up
// of the side channel, shown only from the group the user sees, both gone
// when the screen changes; the recorder question of a new exam; the
// wave dialog from the readings grid; the new-period button of a protocol
// that unifies its periods; the ITB pictures and the trend legend; the
// hourly means as coloured blocks; grids whose titles show whole.
#include "gravadorfalso.h"
#include "kd5093imagem.h"
#include "fotografiaexame.h"
#include "programateste.h"
#include "relogioteste.h"

#include "exam/examemrpa.h"
#include "platform/chart/visaografico.h"
#include "recorders/ui/frmsyncmonitormapa.h"
#include "shell/ui/frmprincipal.h"
#include "shell/ui/popupresumoprincipal.h"
#include "shell/ui/popups.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/medida.h"
#include "store/perfil.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/usuario.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"

#include <QGroupBox>
#include <QStackedWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {

TExameMRPA* Mrpa() { return pControladorExame ? dynamic_cast<TExameMRPA*>(pControladorExame->Exame) : nullptr; }

// Readings every hour from an hour after the exam's start, one of them at
// the office (a home exam's office mark), with a wave when one is given.
void Leituras(int n, const QByteArray& onda = QByteArray())
{
    TExameMRPA* e = Mrpa();
    QVERIFY(e);
    for (int i = 0; i < n; ++i)
        e->AdicionaMedida(e->PegaDataExame() + (i + 1) / 24.0 + 0.3 / 24, 118 + (i * 7) % 30, 72 + (i * 5) % 17,
                          68 + i % 11, 90 + i % 9, 46, false, i == 2, false, true, QString(), QStringLiteral("M"),
                          onda);
    pControladorExame->AtualizaExame();
}

// A right (or left) click where the window system would deliver it: to the
// topmost window under the point that takes mouse input.
void ClicaNaTela(QPoint global, Qt::MouseButton botao)
{
    QWidget* alvo = nullptr;
    for (int pop = 1; pop >= 0 && !alvo; --pop)
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const bool emCima = w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup;
            if (w->isVisible() && emCima == bool(pop) && w->frameGeometry().contains(global) &&
                !w->windowFlags().testFlag(Qt::WindowTransparentForInput)) {
                alvo = w;
                break;
            }
        }
    QVERIFY(alvo);
    QWidget* filho = alvo->childAt(alvo->mapFromGlobal(global));
    QWidget* quem = filho ? filho : alvo;
    // Sent as they are (QTest takes a click at 0,0 for one at the centre).
    const QPointF local = quem->mapFromGlobal(QPointF(global));
    QMouseEvent pressao(QEvent::MouseButtonPress, local, QPointF(global), botao, botao, Qt::NoModifier);
    QApplication::sendEvent(quem, &pressao);
    QMouseEvent soltura(QEvent::MouseButtonRelease, local, QPointF(global), botao, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(quem, &soltura);
}

QPoint Centro(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// The layouts asked for so far done, as after the screen's next paint.
void Assenta()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TstTelaExameJanela : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void abrirESalvarGuardaOExame_data();
    void abrirESalvarGuardaOExame();
    void popupDaLeituraDeixaPassarOClique();
    void popupsSaemComATela_data();
    void popupsSaemComATela();
    void resumoSoNaAreaDoGrupo();
    void resumoSoDoGrupoAVista_data();
    void resumoSoDoGrupoAVista();
    void gruposLateraisNoMesmoLugar();
    void perguntaDoGravador_data();
    void perguntaDoGravador();
    void gravadorProgramadoPelaPergunta();
    void ondaPelaGradeDeMedidas();
    void novoPeriodoPeloProtocolo_data();
    void novoPeriodoPeloProtocolo();
    void imagensITBELegenda_data();
    void imagensITBELegenda();
    void mediaHorariaEmBlocos();
    void gradesMostramTitulosInteiros();

private:
    // A new patient and a new exam of 'tipo' from the register.
    void NovoExame(int tipo, const QString& paciente = QStringLiteral("Lara Moura"));
    void Salva() { QVERIFY(m_j->Clica("pBotaoSalvarExame")); }
    void Fecha() { QVERIFY(m_j->Clica("pBotaoFecharExame")); }
    // The exam opened from the register's exams grid.
    void AbreDaGrade(int idExame);
    // Every tab of the analysis pages and of their inner page controls.
    void PercorreAbas();
    // Every field of the exam's own pages left, as tabbing through them.
    void SaiDosCampos();
    // The reading pop-up shown by resting on a point of the pressure trend.
    QPoint MostraPopupDaTendencia();
    // A new ambulatory exam with readings, saved, its charts on screen and
    // the pop-up of one reading shown; where the pointer rests.
    QPoint ExameComPopupDaLeitura();
    QWidget* Abas(const char* nome) const { return m_j->janela->findChild<QTabWidget*>(QLatin1String(nome)); }
    QTabWidget* Analise() const { return m_j->janela->suiPageControlAnalise; }
    void MostraAba(const char* folha);

    std::unique_ptr<TRelogioTeste> m_relogio;
    std::unique_ptr<TProgramaTeste> m_j;
};

void TstTelaExameJanela::init()
{
    m_relogio = std::make_unique<TRelogioTeste>(QDateTime(QDate(2026, 12, 15), QTime(10, 50)));
    m_j = std::make_unique<TProgramaTeste>();
    m_j->janela->resize(1024, 768);
    // The recorder question and the save prompts: "Não" unless a test says.
    m_j->mensagens.RespostaPadrao(BotaoNao);
}

void TstTelaExameJanela::cleanup()
{
    AjustaEscolheTipoExame({});
    m_j.reset();
    m_relogio.reset();
}

void TstTelaExameJanela::NovoExame(int tipo, const QString& paciente)
{
    m_j->NovoPaciente(paciente, QStringLiteral("14/03/1961"));
    AjustaEscolheTipoExame([tipo](int) { return tipo; });
    QVERIFY(m_j->Clica("pBotaoNovoExame"));
    QVERIFY(pControladorExame->Exame);
}

void TstTelaExameJanela::AbreDaGrade(int idExame)
{
    if (m_j->janela->EstadoTela() != estados::Cadastro)
        QVERIFY(m_j->Clica("pBotaoPacientes"));
    // The exam's patient in the patients grid, then the exam in its exams.
    int idPaciente = 0;
    for (const char* tabela : {"EXAMES", "EXAMESITB", "EXAMESAFR"}) {
        db::TConsulta q(m_j->Banco().Conexao(),
                        QStringLiteral("SELECT IDPACIENTE FROM %1 WHERE ID = :ID").arg(QLatin1String(tabela)));
        q.Param(QStringLiteral("ID")).AjustaInteiro(idExame);
        q.Abre();
        if (!q.Vazia())
            idPaciente = int(q.Campo(0).ComoInteiro());
    }
    TModeloConsulta& pacientes = pDataModule->pSQLClientDataSetPacientes;
    QVERIFY(pacientes.Localiza(QStringLiteral("ID"), idPaciente) >= 0);
    m_j->Cadastro()->pDBGridPacientes->setCurrentIndex(pacientes.index(pacientes.PegaLinhaAtual(), 1));
    TModeloConsulta& exames = pDataModule->pSQLClientDataSetExames;
    QVERIFY(exames.Localiza(QStringLiteral("ID"), idExame) >= 0);
    QTableView* grade = m_j->Cadastro()->pGridExames;
    grade->setCurrentIndex(exames.index(exames.PegaLinhaAtual(), 0));
    QVERIFY(m_j->Cadastro()->pBotaoEditarExame->isEnabled());
    m_j->Cadastro()->pBotaoEditarExame->click();
    QVERIFY(pControladorExame->Exame);
    QCOMPARE(pControladorExame->Exame->PegaID(), idExame);
}

void TstTelaExameJanela::PercorreAbas()
{
    QTabWidget* analise = Analise();
    for (int i = 0; i < analise->count(); ++i) {
        if (!analise->isTabVisible(i))
            continue;
        analise->setCurrentIndex(i);
        for (auto* interna : analise->widget(i)->findChildren<QTabWidget*>())
            for (int k = 0; k < interna->count(); ++k)
                if (interna->isTabVisible(k))
                    interna->setCurrentIndex(k);
        QCoreApplication::processEvents();
    }
    analise->setCurrentIndex(0);
}

void TstTelaExameJanela::SaiDosCampos()
{
    for (const char* pagina : {"pTabSheetExame", "pTabSheetMedidasITB", "pTabSheetAFR"}) {
        QWidget* p = m_j->janela->Pagina(QLatin1String(pagina));
        if (!p || !p->isVisibleTo(m_j->janela))
            continue;
        for (QWidget* w : p->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                 qobject_cast<QRadioButton*>(w)) &&
                w->isEnabled() && w->isVisibleTo(p))
                TProgramaTeste::Sai(w);
    }
}

void TstTelaExameJanela::MostraAba(const char* folha)
{
    QWidget* f = m_j->janela->findChild<QWidget*>(QLatin1String(folha));
    QVERIFY(f);
    auto* abas = qobject_cast<QTabWidget*>(f->parentWidget()->parentWidget());
    QVERIFY(abas);
    abas->setCurrentWidget(f);
    QCoreApplication::processEvents();
}

QPoint TstTelaExameJanela::MostraPopupDaTendencia()
{
    auto* pagina = m_j->Pagina<TPaginaGraficos>("pTabSheetGraficos");
    auto* v = static_cast<TVisaoGrafico*>(pagina->ViewDe(pControladorExame->Graficos.ChartTendenciaPA_MAPA));
    if (!v || !v->isVisible())
        return {};
    const QPoint ponto = v->Geometria().PosicaoPonto(0, 5).toPoint();
    // From elsewhere first: a pointer already there moves nowhere.
    QTest::mouseMove(v, ponto + QPoint(40, 40));
    QTest::mouseMove(v, ponto);
    if (!QTest::qWaitFor([] { return pFrmPopupGraficoMedidas->isVisible(); }, 30000))
        return {};
    return v->mapToGlobal(ponto);
}

QPoint TstTelaExameJanela::ExameComPopupDaLeitura()
{
    NovoExame(ExameMAPA);
    Leituras(20);
    Salva();
    MostraAba("pTabSheetGraficos");
    return MostraPopupDaTendencia();
}

// ------------------------------------------------------------------ stored data

void TstTelaExameJanela::abrirESalvarGuardaOExame_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("fim");
    QTest::newRow("MAPA") << int(ExameMAPA) << QStringLiteral("16/12/2026 10:50");
    // Three days from 15/12: 23:59 of the day before the protocol's end.
    QTest::newRow("MRPA") << int(ExameMRPA) << QStringLiteral("17/12/2026 23:59");
    QTest::newRow("ITB") << int(ExameITB) << QString();
    QTest::newRow("AFR") << int(ExameAFR) << QString();
}

void TstTelaExameJanela::abrirESalvarGuardaOExame()
{
    QFETCH(int, tipo);
    QFETCH(QString, fim);
    NovoExame(tipo);
    TPaginaDadosExame* d = m_j->Dados();
    d->pEditPeso->setText(QStringLiteral("72,5"));
    TProgramaTeste::Sai(d->pEditPeso);
    d->pEditAltura->setText(QStringLiteral("170"));
    TProgramaTeste::Sai(d->pEditAltura);
    d->pMemoIndicacao->setPlainText(QStringLiteral("Hipertensão do avental branco"));
    TProgramaTeste::Sai(d->pMemoIndicacao);
    if (tipo == ExameITB) {
        auto* itb = m_j->Pagina<TPaginaMedidasITB>("pTabSheetMedidasITB");
        const QList<QLineEdit*> campos{itb->pEditPASBraDir, itb->pEditPASBraEsq, itb->pEditPASTibDir,
                                       itb->pEditPASTibEsq, itb->pEditPASPedDir, itb->pEditPASPedEsq,
                                       itb->pEditPASTorDir, itb->pEditPASTorEsq};
        const int pressoes[] = {130, 128, 110, 104, 112, 106, 118, 116};
        for (int i = 0; i < campos.size(); ++i) {
            campos[i]->setText(QString::number(pressoes[i]));
            TProgramaTeste::Sai(campos[i]);
        }
    }
    if (tipo == ExameAFR) {
        auto* afr = m_j->Pagina<TPaginaAFR>("pTabSheetAFR");
        afr->pComboBoxRaca->setCurrentIndex(0);
        afr->pEditCreatinina->setText(QStringLiteral("1,20"));
        afr->pEditAlbumina->setText(QStringLiteral("4,10"));
        for (QWidget* w : std::initializer_list<QWidget*>{afr->pComboBoxRaca, afr->pEditCreatinina, afr->pEditAlbumina})
            TProgramaTeste::Sai(w);
    }
    if (TExameMRPA* e = Mrpa()) {
        Leituras(30);
        e->PegaMedida(5)->AjustaEstatisticas(false);
        pControladorExame->AtualizaExame();
        QCOMPARE(datahora::FormataDataHora(e->PegaDataFinalExame()), fim);
    }
    Salva();
    const int id = pControladorExame->Exame->PegaID();
    const TFotografiaExame gravado = FotografaExame(m_j->Banco().Conexao(), id);
    QVERIFY(!gravado.isEmpty());
    Fecha();

    for (int ciclo = 1; ciclo <= 5; ++ciclo) {
        AbreDaGrade(id);
        PercorreAbas();
        SaiDosCampos();
        // Saved when anything is to be saved (an opened ambulatory or home
        // exam is recomputed, which leaves it modified).
        if (!pControladorExame->ExameEstaSalvo())
            Salva();
        const TFotografiaExame depois = FotografaExame(m_j->Banco().Conexao(), id);
        QVERIFY2(depois == gravado,
                 qPrintable(QStringLiteral("ciclo %1\n").arg(ciclo) + DiferencasExame(gravado, depois)));
        if (!fim.isEmpty())
            QCOMPARE(m_j->Dados()->pEditDataFinal->text(), fim.left(10));
        Fecha();
        QVERIFY(!pControladorExame->Exame);
    }
}

// ------------------------------------------------------------------ pop-ups

void TstTelaExameJanela::popupDaLeituraDeixaPassarOClique()
{
    const QPoint ponteiro = ExameComPopupDaLeitura();
    QVERIFY(!ponteiro.isNull());
    // The pop-up's corner lies under the pointer: it hands the right click
    // on its reading to the chart.
    TpFrmPopupGraficoMedidas* popup = pFrmPopupGraficoMedidas;
    QVERIFY(popup->frameGeometry().contains(ponteiro));
    auto* pagina = m_j->Pagina<TPaginaGraficos>("pTabSheetGraficos");
    TMedida* medida = pControladorExame->Graficos.MedidaDoIndice(pagina->IndiceMedidaGrafico, false);
    QVERIFY(medida && medida->PegaEstatisticas());
    QCOMPARE(popup->pLabelPAS->text(), QStringLiteral("PAS: %1 mmHg").arg(medida->PegaPAS()));
    const int validas = pControladorExame->PegaTotalMedidasValidas();

    ClicaNaTela(ponteiro, Qt::RightButton);
    QTRY_VERIFY_WITH_TIMEOUT(!medida->PegaEstatisticas(), 30000);
    QCOMPARE(pControladorExame->PegaTotalMedidasValidas(), validas - 1);
    QVERIFY(!popup->isVisible());
}

void TstTelaExameJanela::popupsSaemComATela_data()
{
    QTest::addColumn<QString>("acao");
    QTest::newRow("outra aba") << "aba";
    QTest::newRow("Fechar Exame") << "fechar";
    QTest::newRow("cadastro") << "cadastro";
    QTest::newRow("próximo exame") << "proximo";
}

void TstTelaExameJanela::popupsSaemComATela()
{
    QFETCH(QString, acao);
    NovoExame(ExameITB, QStringLiteral("Otávio Reis"));
    Salva();
    const int outro = pControladorExame->Exame->PegaID();
    Fecha();
    const QPoint ponteiro = ExameComPopupDaLeitura();
    QVERIFY(!ponteiro.isNull());
    // The summary pop-up too, while the mouse rests on the total means.
    QGroupBox* grupo = m_j->janela->pGroupMediaTotal;
    QVERIFY(grupo->isVisible());
    QCursor::setPos(Centro(grupo));
    TimerPopupResumoTimer(*m_j->janela);
    QVERIFY(pFrmPopupResumo->isVisible());

    if (acao == QLatin1String("aba")) {
        Analise()->setCurrentIndex(0);
    } else {
        Fecha();
        if (acao != QLatin1String("fechar"))
            QVERIFY(m_j->Clica("pBotaoPacientes"));
        if (acao == QLatin1String("proximo")) {
            AbreDaGrade(outro);
            QCOMPARE(Analise()->currentIndex(), 0);
        }
    }
    QCoreApplication::processEvents();
    QVERIFY(!pFrmPopupGraficoMedidas->isVisible());
    if (acao != QLatin1String("aba")) {
        // The mouse still where the group was: no group, no summary.
        QVERIFY(!grupo->isVisible());
        TimerPopupResumoTimer(*m_j->janela);
        QVERIFY(!pFrmPopupResumo->isVisible());
    }
    // Nothing pending brings the reading pop-up back.
    QVERIFY(!m_j->Pagina<TPaginaGraficos>("pTabSheetGraficos")->pTimerMostraPopupGrafico->isActive());
}

void TstTelaExameJanela::resumoSoNaAreaDoGrupo()
{
    NovoExame(ExameMAPA);
    Leituras(20);
    Salva();
    const int id = pControladorExame->Exame->PegaID();
    TpFrmPrincipal& w = *m_j->janela;
    QVERIFY(w.pGroupMediaTotal->isVisible() && !w.pGroupQualidade->isVisible());
    // Over the side buttons nothing; over the group the summary.
    QCursor::setPos(Centro(w.pBotaoNovoPaciente));
    TimerPopupResumoTimer(w);
    QVERIFY(!pFrmPopupResumo->isVisible());
    QCursor::setPos(Centro(w.pGroupMediaTotal));
    TimerPopupResumoTimer(w);
    QVERIFY(pFrmPopupResumo->isVisible());
    // Every row of its small grids in sight: the pop-up leaves as the mouse
    // goes to it, so nothing in it can be scrolled.
    for (QTableWidget* g : {pFrmPopupResumo->pGridCargaPressorica, pFrmPopupResumo->pGridDescensoAcenso}) {
        const QRect ultima = g->visualRect(g->model()->index(g->rowCount() - 1, 0));
        QVERIFY2(g->rowCount() > 1 && ultima.bottom() < g->viewport()->height(),
                 qPrintable(QStringLiteral("%1: %2 linhas, a última em %3, área %4")
                                .arg(g->objectName()).arg(g->rowCount()).arg(ultima.bottom())
                                .arg(g->viewport()->height())));
    }
    const QPoint ondeEstava = Centro(w.pGroupMediaTotal);

    // "Estatísticas" opens on "Resumo" whatever tab was left.
    MostraAba("pTabSheetEstatisticas");
    auto* resumo = qobject_cast<QTabWidget*>(Abas("suiPageControlResumo"));
    resumo->setCurrentIndex(4);
    MostraAba("pTabSheetExame");
    MostraAba("pTabSheetEstatisticas");
    QCOMPARE(resumo->currentIndex(), 0);

    // A user who may not view readings: "Dados do Exame", no group, no summary.
    Fecha();
    TPerfilDeUsuario* perfil = pSolvira->PegaUsuarioAtual()->PegaPerfil();
    perfil->AjustaPrivilegios(perfil->PegaPrivilegios() & ~(1 << PrivilegioVisualizarMedidas));
    AbreDaGrade(id);
    QVERIFY(!w.pGroupMediaTotal->isVisible());
    QVERIFY(w.pGroupQualidade->isVisible());
    QCursor::setPos(ondeEstava);
    TimerPopupResumoTimer(w);
    QVERIFY(!pFrmPopupResumo->isVisible());
}

void TstTelaExameJanela::resumoSoDoGrupoAVista_data()
{
    QTest::addColumn<int>("leituras");
    QTest::addColumn<bool>("validas");
    QTest::addColumn<bool>("resumo");
    QTest::newRow("leituras válidas: o grupo das médias") << 20 << true << true;
    QTest::newRow("sem leituras: Dados do Exame") << 0 << false << false;
    QTest::newRow("leituras fora das estatísticas: Dados do Exame") << 6 << false << false;
}

void TstTelaExameJanela::resumoSoDoGrupoAVista()
{
    // The pointer rests on the group the user sees in the place of the
    // total means: the summary shows only for "Médias do Período Total",
    // never from under "Dados do Exame".
    QFETCH(int, leituras);
    QFETCH(bool, validas);
    QFETCH(bool, resumo);
    NovoExame(ExameMAPA);
    Leituras(leituras);
    for (int i = 0; !validas && i < leituras; ++i)
        Mrpa()->PegaMedida(i)->AjustaEstatisticas(false);
    pControladorExame->AtualizaExame();
    Salva();
    const int id = pControladorExame->Exame->PegaID();
    Fecha();
    AbreDaGrade(id);
    TpFrmPrincipal& w = *m_j->janela;
    QCOMPARE(w.pGroupQualidade->isVisible(), !validas);
    QVERIFY(w.pGroupMediaTotal->isVisible());
    QWidget* visto = validas ? w.pGroupMediaTotal : w.pGroupQualidade;
    QCursor::setPos(Centro(visto));
    TimerPopupResumoTimer(w);
    QCOMPARE(pFrmPopupResumo->isVisible(), resumo);
}

void TstTelaExameJanela::gruposLateraisNoMesmoLugar()
{
    // A stored ambulatory exam without readings shows "Dados do Exame" and,
    // for a user who may view readings, "Médias do Período Total": the two
    // share one place, the first on top; no side group squeezes another.
    NovoExame(ExameMAPA);
    Salva();
    const int id = pControladorExame->Exame->PegaID();
    Fecha();
    AbreDaGrade(id);
    TpFrmPrincipal& w = *m_j->janela;
    QVERIFY(w.pGroupQualidade->isVisible() && w.pGroupMediaTotal->isVisible());
    QCOMPARE(w.pGroupQualidade->geometry(), w.pGroupMediaTotal->geometry());
    QVERIFY(w.pGroupQualidade->autoFillBackground());
    const QList<QWidget*> lugares{w.pGroupQualidade, w.pGroupDescenso, w.pGroupAscensao,
                                  static_cast<QWidget*>(w.pNotebookMostraExame),
                                  static_cast<QWidget*>(w.pBotaoFecharExame)};
    for (QWidget* g : lugares) {
        QVERIFY2(g->isVisible(), qPrintable(g->objectName()));
        QVERIFY2(g->height() >= g->minimumSizeHint().height(), qPrintable(g->objectName()));
        for (QWidget* outro : lugares)
            QVERIFY2(g == outro || !g->geometry().intersects(outro->geometry()),
                     qPrintable(g->objectName() + QStringLiteral(" x ") + outro->objectName()));
    }
}

// ------------------------------------------------------------------ recorder question

void TstTelaExameJanela::perguntaDoGravador_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<int>("estado");
    QTest::newRow("Ok") << "pBotaoOkExame" << int(estados::ExameEscolhido);
    QTest::newRow("Salvar") << "pBotaoSalvarExame" << int(estados::NovoExame);
    QTest::newRow("Fechar") << "pBotaoFecharExame" << int(estados::Inicial);
}

void TstTelaExameJanela::perguntaDoGravador()
{
    QFETCH(QString, comando);
    QFETCH(int, estado);
    NovoExame(ExameMAPA);
    m_j->mensagens.Limpa();
    QVERIFY(m_j->Clica(comando.toLatin1().constData()));
    const QString pergunta = QStringLiteral("Atenção: O gravador não inicializado.\nDeseja inicializá-lo agora?");
    QCOMPARE(m_j->mensagens.Textos().count(pergunta), 1);
    QCOMPARE(m_j->mensagens.Mensagens().first().botoes, BotaoSim | BotaoNao);
    // "Não" goes on with the command, and no recorder window opened.
    QCOMPARE(m_j->janela->EstadoTela(), estado);
    QVERIFY(m_j->modais.Vistas().isEmpty());
    // Asked only while the recorder is not programmed (status 0).
    if (comando != QLatin1String("pBotaoFecharExame")) {
        Mrpa()->AjustaStatusExame(1);
        m_j->mensagens.Limpa();
        QVERIFY(m_j->Clica("pBotaoSalvarExame") || m_j->Clica("pBotaoFecharExame"));
        QCOMPARE(m_j->mensagens.Textos().count(pergunta), 0);
    }
}

void TstTelaExameJanela::gravadorProgramadoPelaPergunta()
{
    // The RIVO-04/05 on a pseudo-terminal, the only recorder enabled.
    TGravadorFalso gravador;
    gravador.HabilitaSozinho(*pSolvira->PegaConfiguracao());
    NovoExame(ExameMAPA);
    // The exam summary: "Continuar"; the recorder window: closed once done.
    m_j->modais.Espera([](QWidget& resumo) {
        for (auto* b : resumo.findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Continuar"))
                b->click();
    });
    m_j->modais.Espera([](QWidget& w) {
        auto* d = qobject_cast<TpFrmSyncMonitorMapa*>(&w);
        QVERIFY(d);
        QTRY_VERIFY_WITH_TIMEOUT(d->pRadioButtonConcluido->isChecked() && d->pBotaoCancelar->isEnabled(), 20000);
        d->pBotaoCancelar->click();
    });
    m_j->mensagens.Responde(BotaoSim);
    QVERIFY(m_j->Clica("pBotaoOkExame"));
    QVERIFY(m_j->modais.Concluido());
    QVERIFY2(m_j->modais.Inesperadas().isEmpty(), qPrintable(m_j->modais.Inesperadas().join(u'|')));
    const int id = Mrpa()->PegaID();
    QVERIFY(id > 0);
    QCOMPARE(Mrpa()->PegaStatusExame(), 1);
    QCOMPARE(m_j->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES WHERE STATUSEXAME = 1")), 1);
    QVERIFY(gravador.ContaQuadros("WR") > 0);
}

// ------------------------------------------------------------------ wave

void TstTelaExameJanela::ondaPelaGradeDeMedidas()
{
    NovoExame(ExameMAPA);
    // Base 70; systolic, mean and diastolic points at samples 600, 700, 800.
    const QByteArray onda =
        QByteArray::fromHex("000037170A480046 5802BC022003 0000") + TImagemKD5093::Onda(1024);
    Leituras(6, onda);
    Mrpa()->AdicionaMedida(Mrpa()->PegaDataExame() + 8.0 / 24, 0, 0, 0, 0, 0, false, false, false, false,
                           QStringLiteral("Cancelada"), QStringLiteral("M"), QByteArray(16, '\0'));
    pControladorExame->AjustaGravador(QStringLiteral("41234"));
    pControladorExame->AtualizaExame();
    Salva();
    MostraAba("pTabSheetMedidas");
    auto* medidas = m_j->Pagina<TPaginaMedidas>("pTabSheetMedidas");
    QTableWidget* grade = medidas->pStringGridMedidas;
    QVERIFY(medidas->pMenuItemOnda->isVisible());
    // A cancelled reading (its 16-byte record only) has no wave.
    grade->setCurrentCell(grade->rowCount() - 1, 0);
    QVERIFY(!medidas->pMenuItemOnda->isEnabled());
    grade->setCurrentCell(1, 0);
    QVERIFY(medidas->pMenuItemOnda->isEnabled());
    TMedida* medida = Mrpa()->PegaMedida(1);
    QVERIFY(medida->PegaEstatisticas());
    const int validas = pControladorExame->PegaTotalMedidasValidas();
    QString titulo;
    m_j->modais.Espera([&titulo](QWidget& janela) {
        titulo = janela.windowTitle();
        for (auto* b : janela.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Excluir das estatísticas"))
                b->click();
        for (auto* b : janela.findChildren<QPushButton*>())
            if (b->text() == QLatin1String("&Ok"))
                b->click();
    });
    medidas->pMenuItemOnda->trigger();
    QCOMPARE(titulo, QStringLiteral("Onda de medida da pressão"));
    QVERIFY(!medida->PegaEstatisticas());
    QCOMPARE(pControladorExame->PegaTotalMedidasValidas(), validas - 1);

    // Another recorder: no wave item.
    pControladorExame->AjustaGravador(QStringLiteral("0777"));
    pControladorExame->AtualizaExame();
    QVERIFY(!medidas->pMenuItemOnda->isVisible());
}

// ------------------------------------------------------------------ layout by kind

void TstTelaExameJanela::novoPeriodoPeloProtocolo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("unifica");
    QTest::addColumn<bool>("habilitado");
    QTest::newRow("MAPA, períodos próprios") << int(ExameMAPA) << false << true;
    QTest::newRow("MAPA, protocolo unificado") << int(ExameMAPA) << true << false;
    QTest::newRow("MRPA, protocolo unificado") << int(ExameMRPA) << true << true;
}

void TstTelaExameJanela::novoPeriodoPeloProtocolo()
{
    QFETCH(int, tipo);
    QFETCH(bool, unifica);
    QFETCH(bool, habilitado);
    TConfiguracao* c = pSolvira->PegaConfiguracao();
    (tipo == ExameMRPA ? c->PegaProtocoloPadrao() : c->PegaProtocoloPadraoMAPA())->AjustaUnificarPeriodos(unifica);
    NovoExame(tipo);
    MostraAba("pTabSheetPeriodos");
    auto* periodos = m_j->Pagina<TPaginaPeriodos>("pTabSheetPeriodos");
    QCOMPARE(periodos->pBotao_Novo_Periodo->isEnabled(), habilitado);
    const int antes = Mrpa()->PegaPeriodos().PegaQuantidade();
    periodos->pComboBoxSelecionaNovoPeriodo->setCurrentIndex(0);
    periodos->pBotao_Novo_Periodo->click();
    QCOMPARE(Mrpa()->PegaPeriodos().PegaQuantidade() > antes, habilitado);
}

void TstTelaExameJanela::imagensITBELegenda_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("imagens");
    QTest::addColumn<QString>("legenda");
    QTest::newRow("MAPA") << int(ExameMAPA) << false << "Limite PAS";
    QTest::newRow("MRPA") << int(ExameMRPA) << false << "Limite PAS - PAD";
    QTest::newRow("ITB") << int(ExameITB) << true << QString();
}

void TstTelaExameJanela::imagensITBELegenda()
{
    QFETCH(int, tipo);
    QFETCH(bool, imagens);
    QFETCH(QString, legenda);
    NovoExame(tipo);
    QWidget* dados = m_j->Dados();
    QWidget* imagemDados = m_j->janela->Widget(QStringLiteral("pImageITBRelatorio"));
    QWidget* imagemLaudo = m_j->janela->Widget(QStringLiteral("pImageITBLaudo"));
    QVERIFY(imagemDados && imagemLaudo);
    QCOMPARE(imagemDados->isVisibleTo(dados), imagens);
    QCOMPARE(imagemLaudo->isVisibleTo(m_j->janela->Pagina(QStringLiteral("suiPanelLaudo"))), imagens);
    if (!Mrpa())
        return;
    Leituras(20);
    MostraAba("pTabSheetGraficos");
    auto* graficos = m_j->Pagina<TPaginaGraficos>("pTabSheetGraficos");
    QCOMPARE(graficos->pLabelLegendalimite->text(), legenda);
    QVERIFY(graficos->pLabelLegendalimite->isVisible() && graficos->pShapeLegendaLimitePAS->isVisible());
}

void TstTelaExameJanela::mediaHorariaEmBlocos()
{
    NovoExame(ExameMAPA);
    Leituras(20);
    MostraAba("pTabSheetEstatisticas");
    MostraAba("pTabShetMediaHoraria_Estatisticas");
    auto* grade = m_j->Pagina<TPaginaEstatisticas>("pTabSheetEstatisticas")->pStringGridMediaHoraria;
    QVERIFY(grade->isVisible());
    int comClasse = -1, semMedidas = -1;
    for (int r = 1; r < grade->rowCount(); ++r) {
        const QString pas = grade->item(r, 3)->text();
        if (comClasse < 0 && (pas == QLatin1String("1") || pas == QLatin1String("3")))
            comClasse = r;
        if (semMedidas < 0 && grade->item(r, 2)->text() == QStringLiteral(" Não Houve Medidas "))
            semMedidas = r;
    }
    QVERIFY(comClasse > 0 && semMedidas > 0);
    // A class cell is one block of its colour; an hour without readings a
    // white one: no text is drawn over either.
    auto bloco = [grade](int linha, int coluna) {
        grade->scrollToItem(grade->item(linha, coluna));
        const QRect celula = grade->visualItemRect(grade->item(linha, coluna)).adjusted(2, 2, -2, -2);
        const QImage img = grade->viewport()->grab().toImage();
        QSet<QRgb> cores;
        for (int y = celula.top(); y <= celula.bottom(); ++y)
            for (int x = celula.left(); x <= celula.right(); ++x)
                cores.insert(img.pixel(x * img.width() / grade->viewport()->width(),
                                       y * img.height() / grade->viewport()->height()));
        return cores;
    };
    const QSet<QRgb> classe = bloco(comClasse, 3);
    QCOMPARE(classe.size(), 1);
    QCOMPARE(QColor(*classe.begin()), CorClasseMediaHoraria(grade->item(comClasse, 3)->text()));
    QCOMPARE(bloco(semMedidas, 3), QSet<QRgb>{QColor(Qt::white).rgb()});
    QCOMPARE(bloco(semMedidas, 5), QSet<QRgb>{QColor(Qt::white).rgb()});
}

void TstTelaExameJanela::gradesMostramTitulosInteiros()
{
    // Every column of a grid as wide as its title and its values.
    auto inteira = [](QTableView* g) {
        QStringList cortados;
        const QFontMetrics fm(g->font());
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            QStringList textos{g->model()->headerData(c, Qt::Horizontal).toString()};
            for (int r = 0; r < g->model()->rowCount(); ++r)
                textos << g->model()->index(r, c).data().toString();
            for (const QString& t : textos)
                if (g->horizontalHeader()->isVisible() && QFontMetrics(g->horizontalHeader()->font()).horizontalAdvance(t) >
                                                              g->columnWidth(c) - 4)
                    cortados << t;
                else if (fm.horizontalAdvance(t) > g->columnWidth(c) - 4)
                    cortados << t;
        }
        return cortados;
    };
    m_j->NovoPaciente(QStringLiteral("Maria das Graças Oliveira dos Santos"), QStringLiteral("14/03/1961"));
    QCOMPARE(inteira(m_j->Cadastro()->pDBGridPacientes), QStringList());
    AjustaEscolheTipoExame([](int) { return int(ExameMAPA); });
    QVERIFY(m_j->Clica("pBotaoNovoExame"));
    Assenta();
    // The recorder options on the data page keep their buttons in sight.
    auto* mostra = m_j->Dados()->pRadioGroupMostraMedidas;
    QVERIFY(mostra->isVisible());
    QVERIFY(mostra->height() >= mostra->sizeHint().height());
    Leituras(20);
    Salva();
    MostraAba("pTabSheetEstatisticas");
    MostraAba("suiTabSheetTodosPeriodos");
    auto* estat = m_j->Pagina<TPaginaEstatisticas>("pTabSheetEstatisticas");
    QCOMPARE(inteira(estat->pStringGridEstatisticaPrincipal), QStringList());
    QCOMPARE(inteira(estat->pGridEstatisticasResumo), QStringList());
    MostraAba("pTabSheetMedidas");
    QCOMPARE(inteira(m_j->Pagina<TPaginaMedidas>("pTabSheetMedidas")->pStringGridMedidas), QStringList());
    Fecha();
    QVERIFY(m_j->Clica("pBotaoPacientes"));
    QTableView* exames = m_j->Cadastro()->pGridExames;
    QCOMPARE(inteira(exames), QStringList());
    // The patient's exam is there to see in its grid.
    Assenta();
    QCOMPARE(exames->model()->rowCount(), 1);
    const QRect linha = exames->visualRect(exames->model()->index(0, 2));
    QVERIFY(exames->viewport()->rect().contains(linha));
    // Drawn: its cells are not the grid's bare background.
    const QImage imagem = exames->viewport()->grab().toImage();
    const QRgb fundo = imagem.pixel(exames->viewport()->width() / 2, exames->viewport()->height() - 2);
    bool desenhada = false;
    for (int x = linha.left(); x < linha.right() && !desenhada; ++x)
        desenhada = imagem.pixel(x, linha.center().y()) != fundo;
    QVERIFY(desenhada);
}

QTEST_MAIN(TstTelaExameJanela)
#include "tst_telaexamejanela.moc"
