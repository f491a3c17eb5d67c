// The main window as a frame: captions, the exam sheets and work panels as
// plug-in points filled by registered pages, the screen-state model put on
// the widgets, the not-built mask, the wheel over the grids, the logo, the
// hand-over, the close query, and the start sequence on the real window.
#include "ambiente.h"
#include "bancoteste.h"
#include "mensagensteste.h"
#include "roteirojanelas.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/controladorlogin.h"
#include "shell/ui/frmlocalbasedados.h"
#include "shell/ui/frmprincipal.h"
#include "app/programa.h"
#include "reports/ui/painellaudo.h"
#include "workflow/ui/paginacadastro.h"
#include "workflow/ui/paginapaciente.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/solvira.h"
#include "store/usuario.h"

#include <QAction>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// The exam workflow's and the report text's side, as a test sets them.
struct TTelaExameFalsa : TTelaExame {
    // Read again at each PegaExame call, so a case can change the exam between two screen states
    // without putting in a new object.
    TExameNaTela exame;
    bool permiteFechar = true;
    int graficos = 0;
    TExameNaTela PegaExame() const override { return exame; }
    // Stands for the user's answer to closing the exam: false makes the window refuse to close, as
    // fechamentoCanceladoPeloExame needs.
    bool FechaExame() override { return permiteFechar; }
    void MostraGraficos() override { ++graficos; }
};

struct TTelaLaudoFalsa : TTelaLaudo {
    int variaveis = 0;
    QList<int> fechamentos;
    void CarregaVariaveis() override { ++variaveis; }
    void FechaLaudo(int estado) override { fechamentos << estado; }
};

// A window whose dialogs the test runs (the database location dialog
// cancelled, by default) instead of a modal loop.
class TJanelaRoteirizada : public TpFrmPrincipal {
public:
    TRoteiroJanelas roteiro{{}};
    QStringList dialogos;

protected:
    // Takes the place of the modal loop, which would hang a test with nobody to press a button.
    // Each dialog is noted as "class: title" before the script runs, so a case can check which
    // dialogs came up and in which order, or that none did.
    bool ExibeDialogo(QDialog& d) override
    {
        dialogos << d.metaObject()->className() + QStringLiteral(": ") + d.windowTitle();
        return roteiro.Executa(d);
    }
};

// Sets just the open flag and the type; the other fields keep their defaults, and a case that
// needs a status or valid measurements adds them itself.
TExameNaTela ExameAberto(int tipo)
{
    TExameNaTela e;
    e.aberto = true;
    e.tipo = tipo;
    return e;
}

// Gives null both for an unknown name and for a control of another class. The callers use the
// result directly, so a renamed control ends the test run with a crash, not with a failed
// comparison.
template <class T>
T* Controle(const TpFrmPrincipal& j, const char* nome)
{
    return qobject_cast<T*>(j.Widget(QLatin1String(nome)));
}

// Tries an action first, then a button, then a group box, since the caption table mixes all three.
// A name that fits none gives "?", which no row expects, so the comparison fails with a readable
// text.
QString Texto(const TpFrmPrincipal& j, const QString& nome)
{
    if (QAction* a = j.Acao(nome))
        return a->text();
    if (auto* b = qobject_cast<QPushButton*>(j.Widget(nome)))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(j.Widget(nome)))
        return g->title();
    return QStringLiteral("?");
}

} // namespace

// Most cases build their own environment, data module and window, in that order, so that
// destruction runs the other way round and the window goes first. Shared between cases are the
// page factories, the request to end the program and the global objects, which is why init() and
// some cases put things back.
class TstJanelaPrincipal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void legendas_data();
    void legendas();
    void abasDaAnalise();
    void paginasEncaixadas();
    void itensNaoConstruidosDesabilitados();
    void modeloAplicadoNosWidgets();
    void editorRecolheVariaveis();
    void rodaDoMouseNasGrades();
    void logoCentralizado();
    void repasseSemExame();
    void repasseComExameRecusado();
    void fechamentoCanceladoPeloExame();
    void semArquivoDeConexaoTermina();
    void semBaseAbreLocalizacao_data();
    void semBaseAbreLocalizacao();
    void inicioCompletoEntraAutomaticamente();
    void erroNoInicioNaoChegaAoLaco();

private:
    std::unique_ptr<TMensagensTeste> m_mensagens;
};

void TstJanelaPrincipal::initTestCase() {}

void TstJanelaPrincipal::init()
{
    // A request to end the program left by the previous case is spent here.
    QCoreApplication::processEvents();
    // Must come after the events are handled: an old request delivered later would set the flag
    // again and end the new case.
    AjustaTerminoSolicitado(false);
    // A new recorder for each case starts the message count at zero, which the cases comparing
    // Quantidade() with 1 rely on.
    m_mensagens = std::make_unique<TMensagensTeste>();
}

void TstJanelaPrincipal::cleanup() { m_mensagens.reset(); }

void TstJanelaPrincipal::legendas_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("legenda");
    // Each pair is an object name and its caption, and the name doubles as the row title, so a
    // failure names the control. The ampersand marks the keyboard mnemonic and belongs to the
    // compared text.
    const char* const tabela[][2] = {
        {"pMenuItemNovo", "&Novo"}, {"pMenuItemCadastro", "&Abrir"}, {"MenuItemNovoLogin", "Novo &Login"},
        {"MenuItemSair", "&Sair"}, {"pMenuItemExames", "Exames"}, {"pMenuItemVisualizarMedidas", "E&xame"},
        {"pMenuItemLaudo", "&Emitir Laudo"}, {"pMenuItemInicializarMonitor", "Inicializar &Monitor"},
        {"pMenuItemImportarDados", "&Importar Medidas"}, {"pMenuItemImportarExame", "Importar Exame"},
        {"pMenuItemExportarExame", "Exportar Exame"}, {"pMenuItemSalvarExame", "&Salvar"},
        {"pMenuItemFecharExame", "&Fechar"}, {"pMenuItemRelatorio", "Relatórios"},
        {"pMenuItemDiarioMapa", "Diário de MAPA"}, {"pMenuItemDiarioMrpa", "Diário de MRPA"},
        {"pMenuItemVisualizarImpressao", "Relatórios"}, {"Gerencial1", "Gerencial"},
        {"pMenuItemConfiguracao", "Configuração"}, {"pMenuAmbiente", "Ambiente"},
        {"MenuItemConfigAparencia", "&Aparência"}, {"MenuItemBasedeDados", "&Base de Dados"},
        {"pMenuItemLocalizaoBD", "Localização"}, {"pMenuItemConfigProtocolos", "&Protocolos"},
        {"pMenuItemTiposdePerodos", "Biblioteca de Tipos de Períodos"},
        {"pMenuItemPeriodos", "Biblioteca de Períodos"}, {"pMenuItemProtocolos", "Biblioteca de Protocolos"},
        {"pMenuItemConfigUsuarios", "&Usuários"}, {"pMenuItemIdioma", "&Idioma"}, {"MenuItemSobre", "&Sobre"},
        {"pBotaoPacientes", "Pacientes"}, {"pBotaoNovoPaciente", "Novo Paciente"}, {"pBotaoWorklist", "Worklist"},
        {"pBotaoEnviarDicom", "Enviar DICOM"}, {"pBotaoInicializarMonitor", "Inicializar Gravador"},
        {"pBotaoImportarMedidas", "Importar Medidas"}, {"pBotaoAnalisarExame", "Exame"},
        {"pBotaoLaudo", "Laudo"}, {"pBotaoImprimeDiario", "Diário"}, {"pBotaoImprimir", "Relatórios"},
        {"pBotaoSalvarExame", "Salvar Exame"}, {"pBotaoFecharExame", "Fechar Exame"},
        {"pBotaoAdicionarPaciente", "Novo Paciente"}, {"pBotaoExcluirPaciente", "Excluir Paciente"},
        {"pBotaoNovoExame", "Novo Exame"}, {"pBotaoExcluirExame", "Excluir Exame"},
        {"suiPanelPaciente", "Novo Paciente"}, {"suiPanelCadastro", "Cadastro de Pacientes e Exames"},
        {"suiPanelMedidas", "Exame"}, {"suiPanelLaudo", "Preenchimento do Laudo"},
        {"pGroupMediaTotal", "Médias do Período Total"},
    };
    // The captions contain accented letters, so they are converted as UTF-8; reading them as
    // Latin-1 would give wrong characters in "Relatórios" and the like.
    for (const auto& l : tabela)
        QTest::newRow(l[0]) << QString::fromUtf8(l[0]) << QString::fromUtf8(l[1]);
}

void TstJanelaPrincipal::legendas()
{
    QFETCH(QString, nome);
    QFETCH(QString, legenda);
    TAmbienteTeste amb;
    TpDataModule dm;
    // The register page's buttons are its page's: the program as assembled.
    const std::unique_ptr<TPrograma> programa = MontaPrograma();
    TpFrmPrincipal& j = programa->Janela();
    QCOMPARE(Texto(j, nome), legenda);
    // This is the title before any screen state is set. Once a state such as EstadoInicial is
    // applied it becomes plain "Pressoria", as other cases check.
    QCOMPARE(j.windowTitle(), QStringLiteral("Pressoria - Sistema de Gestão da Hipertensão"));
    QCOMPARE(j.minimumSize(), QSize(820, 620));
    QCOMPARE(j.pBotaoLaudo->toolTip(), QStringLiteral("Ir para o laudo do Exame - F9"));
}

void TstJanelaPrincipal::abasDaAnalise()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    QCOMPARE(j.suiPageControlAnalise->tabText(PaginaAnamnese), QStringLiteral("Anamnese"));
    QCOMPARE(j.suiPageControlAnalise->tabText(PaginaGraficos), QStringLiteral("Gráficos"));
    QStringList abas;
    for (int i = 0; i < j.suiPageControlAnalise->count(); ++i)
        abas << j.suiPageControlAnalise->tabText(i);
    // Looked for by its caption and not by index, so this sheet may move without breaking the
    // case, unlike the two above, whose positions are named constants.
    QVERIFY(abas.contains(QStringLiteral("Períodos e Configurações")));
    QCOMPARE(j.pPageControlGraficos->tabText(2), QStringLiteral("Média Horária"));
    QCOMPARE(j.suiPageControlResumo->tabText(4), QStringLiteral("Média Horária"));
    // Every sheet is an empty plug-in point until a page is registered for
    // it; a registered page sits in its sheet.
    for (const QString& nome : TpFrmPrincipal::PontosDeEncaixe()) {
        if (nome.startsWith(QLatin1String("suiPanel")))
            continue;
        if (QWidget* pagina = j.Pagina(nome)) {
            QCOMPARE(pagina->parentWidget()->objectName(), nome);
            continue;
        }
        // Only the inner page controls of the charts and the statistics.
        const bool interno =
            nome == QLatin1String("pTabSheetGraficos") || nome == QLatin1String("pTabSheetEstatisticas");
        QVERIFY2(j.findChild<QWidget*>(nome)->layout()->count() == (interno ? 1 : 0), qPrintable(nome));
    }
}

void TstJanelaPrincipal::paginasEncaixadas()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    // An unknown sheet name is turned down at registration, even with an empty factory, so a
    // misspelt name shows up there and not as a page that silently stays away.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             TpFrmPrincipal::RegistraFabricaPagina(QStringLiteral("pTabSheetInexistente"), {}));
    // An exam page for a sheet, another above the charts' inner tabs, and a
    // patient page of a later part in place of today's.
    auto pagina = [](const char* nome) {
        return [nome](TpFrmPrincipal& j) {
            auto* p = new QLabel(QLatin1String(nome));
            p->setObjectName(QLatin1String(nome));
            j.RegistraControle(nome, p);
            return p;
        };
    };
    // Registration is static and comes before the window, because the pages are already in place
    // once the constructor is done. A factory registered later would not change a window that
    // exists.
    TpFrmPrincipal::RegistraFabricaPagina(QStringLiteral("pTabSheetIARA"), pagina("pPaginaIARA"));
    TpFrmPrincipal::RegistraFabricaPagina(QStringLiteral("pTabSheetGraficos"), pagina("pPaginaPeriodoGraficos"));
    TpFrmPrincipal::RegistraFabricaPagina(QStringLiteral("suiPanelPaciente"), pagina("pPaginaPacienteNova"));
    {
        TpFrmPrincipal j;
        QCOMPARE(j.Pagina(QStringLiteral("pTabSheetIARA")), j.Widget(QStringLiteral("pPaginaIARA")));
        QCOMPARE(j.Pagina(QStringLiteral("pTabSheetIARA"))->parentWidget()->objectName(),
                 QStringLiteral("pTabSheetIARA"));
        QWidget* graficos = j.Pagina(QStringLiteral("pTabSheetGraficos"));
        // The registered page goes above the inner tabs of the charts: index 0 is the page and
        // index 1 the page control that was there on its own before.
        QCOMPARE(graficos->parentWidget()->layout()->indexOf(graficos), 0);
        QCOMPARE(graficos->parentWidget()->layout()->indexOf(j.pPageControlGraficos), 1);
        QVERIFY(j.suiPanelPaciente->isAncestorOf(j.Widget(QStringLiteral("pPaginaPacienteNova"))));
        // The name edit belongs to the usual patient page, so its absence shows that the dummy
        // replaced that page and was not added beside it.
        QVERIFY(!j.Widget(QStringLiteral("pEditNomeDoPaciente")));
        // The screen states reach a page's control by its name.
        j.AjustaEstadoTela(EstadoNovoPaciente);
        QVERIFY(!j.suiPanelPaciente->isHidden());
    }
    // The factories outlive the window, and an empty one removes the entry. Without this the dummy
    // for pTabSheetIARA would still be there in the assembled program below, which expects no page
    // on that sheet.
    for (const char* nome : {"pTabSheetIARA", "pTabSheetGraficos", "suiPanelPaciente"})
        TpFrmPrincipal::RegistraFabricaPagina(QLatin1String(nome), {});
    // The program puts its own pages in, the report-text page among them.
    const std::unique_ptr<TPrograma> programa = MontaPrograma();
    TpFrmPrincipal& j = programa->Janela();
    QVERIFY(!j.Pagina(QStringLiteral("pTabSheetIARA")));
    QVERIFY(qobject_cast<TPaginaPaciente*>(j.Pagina(QStringLiteral("suiPanelPaciente"))));
    QVERIFY(qobject_cast<TPaginaCadastro*>(j.Pagina(QStringLiteral("suiPanelCadastro"))));
    QVERIFY(qobject_cast<TPainelLaudo*>(j.Pagina(QStringLiteral("suiPanelLaudo"))));
}

void TstJanelaPrincipal::itensNaoConstruidosDesabilitados()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TJanelaRoteirizada j;
    // The state model and the widgets are compared side by side: the model says enabled for the
    // register, yet the action stays off because nothing has been wired to it in this bare window.
    j.AjustaEstadoTela(EstadoInicial);
    // What the machine enables in the home state, but whose feature is not
    // built, stays disabled; what is built follows the machine.
    QVERIFY(j.ModeloEstadoTela().Habilitado(ctl::pMenuItemCadastro));
    QVERIFY(!j.Acao(QStringLiteral("pMenuItemCadastro"))->isEnabled());
    QVERIFY(j.ModeloEstadoTela().Habilitado(ctl::pBotaoPacientes));
    QVERIFY(!j.pBotaoPacientes->isEnabled());
    QVERIFY(j.Acao(QStringLiteral("MenuItemSair"))->isEnabled());
    QVERIFY(j.Acao(QStringLiteral("MenuItemSobre"))->isEnabled());
    QVERIFY(j.Acao(QStringLiteral("pMenuItemLocalizaoBD"))->isEnabled());
    // Every action the window offers is either wired or disabled.
    for (const QString& n : j.ControlesAcionaveis()) {
        const bool habilitado =
            j.Acao(n) ? j.Acao(n)->isEnabled() : (j.Widget(n) ? j.Widget(n)->isEnabled() : false);
        QVERIFY2(!habilitado || j.AcaoLigada(n), qPrintable(n));
    }

    int cliques = 0;
    // Wiring an action takes effect at once in the current state, without a new AjustaEstadoTela.
    // A screen state set later can still switch it off, as the end of the case shows.
    j.LigaAcao(ctl::pMenuItemCadastro, [&] { ++cliques; });
    QVERIFY(j.Acao(QStringLiteral("pMenuItemCadastro"))->isEnabled());
    j.Acao(QStringLiteral("pMenuItemCadastro"))->trigger();
    QCOMPARE(cliques, 1);
    // The machine still decides: outside the home state it is off again.
    j.AjustaEstadoTela(EstadoSemBase);
    QCOMPARE(j.dialogos, QStringList{QStringLiteral("TpFrmLocalBaseDados: Base de Dados")});
    QVERIFY(!j.Acao(QStringLiteral("pMenuItemCadastro"))->isEnabled());
}

void TstJanelaPrincipal::modeloAplicadoNosWidgets()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    TTelaExameFalsa tela;
    // Type 20 with status 2 and valid measurements is the combination for which printing turns
    // into sending: button, tooltip and menu entry all change to "Enviar".
    tela.exame = ExameAberto(20);
    tela.exame.status = 2;
    tela.exame.temMedidasValidas = true;
    j.Servicos.exame = &tela;
    j.AjustaEstadoTela(EstadoExameAberto);
    QCOMPARE(j.pBotaoImprimir->text(), QStringLiteral("Enviar"));
    QCOMPARE(j.pBotaoImprimir->toolTip(), QStringLiteral("Enviar o exame para a central"));
    QCOMPARE(j.Acao(QStringLiteral("pMenuItemVisualizarImpressao"))->text(), QStringLiteral("Enviar"));
    QVERIFY(!j.suiPanelMedidas->isHidden());
    QVERIFY(j.suiPanelCadastro->isHidden());
    QVERIFY(!j.pNotebookMostraExame->isHidden());
    QCOMPARE(j.pNotebookMostraExame->currentIndex(), 0);
    // No rights without a login: no charts page, the quality group instead.
    QVERIFY(!j.suiPageControlAnalise->isTabVisible(PaginaGraficos));
    QVERIFY(!j.pGroupQualidade->isHidden());
    QCOMPARE(j.suiPageControlAnalise->currentIndex(), int(PaginaAnamnese));
    QCOMPARE(tela.graficos, 0);

    // Going back to an empty exam and the home state must undo the changed captions and not merely
    // hide the panels. Otherwise "Enviar" would stay on the button for the next exam.
    tela.exame = TExameNaTela{};
    j.AjustaEstadoTela(EstadoInicial);
    QCOMPARE(j.pBotaoImprimir->text(), QStringLiteral("Relatórios"));
    QCOMPARE(j.windowTitle(), QStringLiteral("Pressoria"));
    QVERIFY(j.suiPanelMedidas->isHidden());
    QVERIFY(j.pNotebookMostraExame->isHidden());
}

void TstJanelaPrincipal::editorRecolheVariaveis()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    // A report-text page with only its editor.
    TpFrmPrincipal::RegistraFabricaPagina(QStringLiteral("suiPanelLaudo"), [](TpFrmPrincipal& janela) {
        auto* editor = new QTextEdit;
        janela.RegistraControle(ctl::pRichEditLaudo, editor);
        return editor;
    });
    TpFrmPrincipal j;
    // Removed as soon as the window exists: the window keeps its page, while the windows of later
    // cases must not receive this bare editor.
    TpFrmPrincipal::RegistraFabricaPagina(QStringLiteral("suiPanelLaudo"), {});
    // With the list of exam variables switched off in the configuration, entering the report state
    // must ask for the list to be folded, once. The variables are loaded all the same, so the
    // setting affects what is shown and not what is available.
    pSolvira->PegaConfiguracao()->AjustaMostrarListaVariaveisExame(false);
    TTelaExameFalsa tela;
    tela.exame = ExameAberto(0);
    TTelaLaudoFalsa laudo;
    j.Servicos.exame = &tela;
    j.Servicos.laudo = &laudo;
    // The spy has to exist before the state changes, because it records only signals sent after
    // its creation.
    QSignalSpy recolhe(&j, &TpFrmPrincipal::RecolheListaVariaveis);
    j.AjustaEstadoTela(EstadoLaudo);
    QCOMPARE(recolhe.count(), 1);
    QCOMPARE(laudo.variaveis, 1);
    QVERIFY(Controle<QTextEdit>(j, "pRichEditLaudo")->isEnabled());
    QVERIFY(!j.suiPanelLaudo->isHidden());
}

void TstJanelaPrincipal::rodaDoMouseNasGrades()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    QStandardItemModel modelo(5, 2);
    auto* pacientes = Controle<QTableView>(j, "pDBGridPacientes");
    pacientes->setModel(&modelo);
    j.suiPanelCadastro->show();
    j.show();
    // Keyboard focus goes only to a widget of an active window, so the case waits for activation
    // before it gives focus to the grid. The panel around the grid is shown first for the same
    // reason: a hidden widget does not get focus.
    QVERIFY(QTest::qWaitForWindowActive(&j));
    pacientes->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pacientes));
    pacientes->setCurrentIndex(modelo.index(2, 0));

    // Sends a wheel event straight to the viewport, where a real one would arrive. The delta uses
    // Qt's angle units, 120 for one notch, and a positive value means up.
    auto roda = [&](int delta) {
        const QPointF p(10, 10);
        QWheelEvent ev(p, pacientes->viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pacientes->viewport(), &ev);
    };
    roda(-120); // one notch down: one row down
    QCOMPARE(pacientes->currentIndex().row(), 3);
    // 240 is two notches, so row 3 goes to row 1. The 600 that follows would be five rows up and
    // stops at row 0 instead of leaving the grid without a current row.
    roda(240);
    QCOMPARE(pacientes->currentIndex().row(), 1);
    roda(600);
    QCOMPARE(pacientes->currentIndex().row(), 0);
    roda(60); // less than a notch moves nothing
    QCOMPARE(pacientes->currentIndex().row(), 0);
    // The model is declared after the window and is therefore destroyed before it, so the grid
    // lets go of it here.
    pacientes->setModel(nullptr);
}

void TstJanelaPrincipal::logoCentralizado()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    j.resize(1000, 700);
    j.show();
    QVERIFY(QTest::qWaitForWindowExposed(&j));
    const QWidget* c = j.centralWidget();
    // Half of the total width plus the side channel is the middle of the space to the right of
    // that channel. With a width of 1000, a channel of 200 and a logo of 300, the middle is 600
    // and x is 450. The position is polled because the layout may settle after the window is
    // exposed.
    QTRY_COMPARE(j.pImagemLogoTipo->x(),
                 (c->width() + j.suiSideChannel->width()) / 2 - j.pImagemLogoTipo->width() / 2);
    // Vertically the logo sits 5 pixels above the middle, with integer halves as in the formula. A
    // changed rounding on either side shows up here as a difference of one pixel.
    QCOMPARE(j.pImagemLogoTipo->y(), c->height() / 2 - 5 - j.pImagemLogoTipo->height() / 2);
    j.resize(1200, 900);
    QTRY_COMPARE(j.pImagemLogoTipo->y(), c->height() / 2 - 5 - j.pImagemLogoTipo->height() / 2);
}

void TstJanelaPrincipal::repasseSemExame()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    auto* j = new TpFrmPrincipal;
    // The hand-over closes the window, and isVisible() is read after that. Deleting on close is
    // switched off so that the object still exists then; the case deletes it itself.
    j->setAttribute(Qt::WA_DeleteOnClose, false);
    j->show();
    TUsuario usuario;
    usuario.AjustaID(7);
    pSolvira->AjustaUsuarioLogado(&usuario);
    pSolvira->PegaConfiguracao()->AjustaVwkarai(true);
    j->TelemedicinaCentral = true;
    j->AjustaEstadoTela(EstadoCadastro);
    QList<qint32> respostas;
    j->TrataCopyData(1, QByteArray("1"), [&](qint32 v) {
        respostas << v;
        return true;
    });
    // User 7 with the central flag (bit 31) and vwkarai (bit 29): 0x80000000 + 0x20000000 + 7 =
    // 0xA0000007. It shows that the window gathers the parts from the logged user, its own mode
    // and the configuration.
    QCOMPARE(respostas, QList<qint32>{qint32(0xA0000007u)});
    QVERIFY2(m_mensagens->Mensagens().isEmpty(), qPrintable(m_mensagens->UltimoTexto())); // no question without an exam
    QVERIFY(!j->isVisible());       // closed through its normal path
    // The logged user is a local object, so the global reference to it is cleared before it goes
    // out of scope.
    pSolvira->AjustaUsuarioLogado(nullptr);
    delete j;
}

void TstJanelaPrincipal::repasseComExameRecusado()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    j.show();
    TTelaExameFalsa tela;
    tela.exame = ExameAberto(2);
    j.Servicos.exame = &tela;
    j.AjustaEstadoTela(EstadoExameAberto);
    // The answer is queued before the request, because the question is asked and answered inside
    // TrataCopyData. A "Nao" gives -1 and leaves both the window and its screen state as they
    // were.
    m_mensagens->Responde(BotaoNao);
    QList<qint32> respostas;
    j.TrataCopyData(1, QByteArray("1"), [&](qint32 v) {
        respostas << v;
        return true;
    });
    QCOMPARE(respostas, QList<qint32>{-1});
    QCOMPARE(m_mensagens->Textos(), QStringList{QStringLiteral("Atenção: Deseja fechar o exame atual?")});
    QVERIFY(j.isVisible());
    QCOMPARE(j.EstadoTela(), int(EstadoExameAberto));
}

void TstJanelaPrincipal::fechamentoCanceladoPeloExame()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    j.show();
    TTelaExameFalsa tela;
    tela.exame = ExameAberto(0);
    tela.permiteFechar = false;
    j.Servicos.exame = &tela;
    j.AjustaEstadoTela(EstadoAnalise);
    // close() returns false when the exam refuses. By then the state has already gone from
    // analysis to exam-chosen, so a refused close is not without effect and code that calls it
    // must not expect the old state back.
    QVERIFY(!j.close());
    QVERIFY(j.isVisible());
    // The analysis state was left for the exam-chosen state first.
    QCOMPARE(j.EstadoTela(), int(EstadoExameEscolhido));
    tela.permiteFechar = true;
    QVERIFY(j.close());
}

void TstJanelaPrincipal::semArquivoDeConexaoTermina()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TJanelaRoteirizada j;
    j.show();
    // Called directly, without the event loop. No connection file is written beforehand, unlike in
    // the cases below, so the start ends with a single message, the request to end the program and
    // no location dialog.
    j.FormShow();
    QVERIFY(TerminoSolicitado());
    QVERIFY(!j.isVisible());
    QVERIFY(j.dialogos.isEmpty());
    QVERIFY(QFile::exists(amb.PastaDados() + QStringLiteral("DBC.INI")));
    QCOMPARE(m_mensagens->Quantidade(), 1);
    QVERIFY(m_mensagens->UltimoTexto().startsWith(QStringLiteral("O Pressoria não poderá ser executado")));
}

void TstJanelaPrincipal::semBaseAbreLocalizacao_data()
{
    QTest::addColumn<bool>("repassado");
    QTest::newRow("primeira instancia: estado sem base") << false;
    QTest::newRow("depois de um repasse: base ocupada, termina") << true;
}

void TstJanelaPrincipal::semBaseAbreLocalizacao()
{
    QFETCH(bool, repassado);
    TAmbienteTeste amb;
    // The connection file is there but names a database that does not exist, so the start gets
    // past reading the file and fails at connecting.
    amb.GravaDbc(QStringLiteral("DB\\Falta.GDB"));
    TpDataModule dm;
    TJanelaRoteirizada j;
    j.Sequencia().Repassado = repassado;
    int esperas = 0;
    // Stands for waiting on the instance that handed over, and false means that it did not let go.
    // The counter shows that the wait takes place once after a hand-over and not at all in a first
    // start.
    j.Sequencia().AguardaInstanciaAnterior = [&] {
        ++esperas;
        return false;
    };
    j.show();
    j.FormShow();
    QCOMPARE(esperas, repassado ? 1 : 0);
    QVERIFY(m_mensagens->Quantidade() >= 1);
    QVERIFY(m_mensagens->Mensagens()[0].texto.startsWith(QStringLiteral("Erro ao conectar à base de dados: ")));
    // After a hand-over a failed connection ends the program, as the row title puts it down to a
    // database still in use. In a first start the user is instead offered the dialog to point to
    // another one.
    if (repassado) {
        QVERIFY(!j.isVisible());
        QVERIFY(j.dialogos.isEmpty());
    } else {
        QVERIFY(j.isVisible());
        QCOMPARE(j.dialogos, QStringList{QStringLiteral("TpFrmLocalBaseDados: Base de Dados")});
        QCOMPARE(j.roteiro.Execucoes(), 1);
        QCOMPARE(j.EstadoTela(), int(EstadoSemBase));
        // Without a database the menus that need one are off, while configuration and the database
        // menu stay on. Otherwise the user could not get back to choosing the location.
        QVERIFY(!j.pMenuItemRelatorio->menuAction()->isEnabled());
        QVERIFY(!j.pMenuItemExames->menuAction()->isEnabled());
        QVERIFY(j.pMenuItemConfiguracao->menuAction()->isEnabled());
        QVERIFY(j.MenuItemBasedeDados->menuAction()->isEnabled());
        QCOMPARE(j.windowTitle(), QStringLiteral("Pressoria"));
    }
}

void TstJanelaPrincipal::inicioCompletoEntraAutomaticamente()
{
    TAmbienteTeste amb;
    {
        // The block ends the life of the test database object before the data module opens the
        // same file, leaving only the database and its connection file behind.
        TBancoTeste banco(amb);
        banco.GravaDbcIni();
    }
    RegistraControladoresConfiguracao();
    TpDataModule dm;
    TpFrmPrincipal j;
    QVERIFY(pControladorDeLogin);
    // The identifier bits are all zero, so there is a handed-over value but no user in it. The
    // start still has to log somebody in, and the central flag in bit 31 must not reach the
    // window, whose two telemedicine flags are expected to be false at the end.
    pControladorDeLogin->IdUsuarioRepassado = qint32(0x80000000u); // mode bits only
    j.show();
    j.FormShow();
    QVERIFY2(j.isVisible(), qPrintable(m_mensagens->UltimoTexto()));
    QCOMPARE(j.EstadoTela(), int(EstadoInicial));
    // The value is used up by the login. If it stayed, a later "Novo Login" could meet it again.
    QCOMPARE(pControladorDeLogin->IdUsuarioRepassado, 0);
    QVERIFY(j.PainelStatus(0).startsWith(QStringLiteral(" Usuário Logado : ")));
    // The prefix alone would also match a status line with an empty name, so the length is
    // compared as well to show that a user is really logged in.
    QVERIFY(j.PainelStatus(0).size() > QStringLiteral(" Usuário Logado : ").size());
    QCOMPARE(j.PainelStatus(1), QStringLiteral(" Integrador : Desativado."));
    QCOMPARE(j.PainelStatus(2), QStringLiteral(" Status Integrador : Parado"));
    QVERIFY(j.PainelStatus(3).startsWith(QStringLiteral("Versão: ") + QStringLiteral(PRESSORIA_VERSAO)));
    QVERIFY(pSolvira->PegaConfiguracao()->PegaVwkarai());
    QVERIFY(pSolvira->PegaConfiguracao()->DicomDisponivel);
    QVERIFY(!j.TelemedicinaCentral && !j.TelemedicinaRemota);
    QVERIFY(j.Acao(QStringLiteral("MenuItemNovoLogin"))->isEnabled());
    QVERIFY(j.close());
}

void TstJanelaPrincipal::erroNoInicioNaoChegaAoLaco()
{
    TAmbienteTeste amb;
    {
        TBancoTeste banco(amb);
        banco.GravaDbcIni();
        // Dropping one column leaves a database that opens but whose configuration cannot be read.
        // The error thus comes after a successful connection, a different path from the missing
        // database above.
        banco.Executa(QStringLiteral("ALTER TABLE CONFIG DROP VWKARAI"));
    }
    RegistraControladoresConfiguracao();
    TpDataModule dm;
    TpFrmPrincipal j;
    j.show();
    // As the program runs it: from the event loop, once the window shows.
    QTimer::singleShot(0, &j, &TpFrmPrincipal::FormShow);
    // Polling runs the event loop in which FormShow throws or fails. The error must end there as
    // one message naming the column, with the window closed; an exception leaving an event handler
    // is not supported by Qt.
    QTRY_VERIFY(!j.isVisible());
    QCOMPARE(m_mensagens->Quantidade(), 1);
    const TMensagemRegistrada& m = m_mensagens->Mensagens()[0];
    QCOMPARE(m.titulo, QStringLiteral("Pressoria"));
    QCOMPARE(m.icone, TIconeMensagem::Erro);
    QVERIFY2(m.texto.contains(QStringLiteral("VWKARAI")), qPrintable(m.texto));
    // The connection had been opened before the error, so closing the window is not enough: the
    // failed start must also give the database back.
    QVERIFY(!dm.pSQLConnection.Aberta());
}

QTEST_MAIN(TstJanelaPrincipal)
#include "tst_janelaprincipal.moc"
