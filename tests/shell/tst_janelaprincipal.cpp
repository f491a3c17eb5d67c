#include "ambiente.h"
#include "platform/arquivoini.h"
#include "bancoteste.h"
#include "store/configuracao.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/controladorlogin.h"
#include "store/datamodule.h"
#include "shell/ui/frmlocalbasedados.h"
#include "shell/ui/frmprincipal.h"
#include "platform/mensagens.h"
#include "store/solvira.h"
#include "store/usuario.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

struct TMensagem {
    QString texto, titulo;
};
QList<TMensagem> g_mensagens;
int g_resposta = BotaoOk;

// Closes the database location dialog whenever one opens, while it lives.
class TFechaDialogoLocal {
public:
    TFechaDialogoLocal()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<TpFrmLocalBaseDados*>(QApplication::activeModalWidget())) {
                ++aberturas;
                d->reject();
            }
        });
        m_timer.start(5);
    }
    int aberturas = 0;

private:
    QTimer m_timer;
};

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

class TstJanelaPrincipal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void legendas_data();
    void legendas();
    void abasDaAnalise();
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
};

void TstJanelaPrincipal::init()
{
    // A request to end the program left by the previous case is spent here.
    QCoreApplication::processEvents();
    g_mensagens.clear();
    g_resposta = BotaoOk;
    AjustaTerminoSolicitado(false);
    AjustaApresentadorMensagem([](const QString& t, const QString& c, TIconeMensagem, int) {
        g_mensagens.append({t, c});
        return g_resposta;
    });
}

void TstJanelaPrincipal::legendas_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("legenda");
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
    for (const auto& l : tabela)
        QTest::newRow(l[0]) << QString::fromUtf8(l[0]) << QString::fromUtf8(l[1]);
}

void TstJanelaPrincipal::legendas()
{
    QFETCH(QString, nome);
    QFETCH(QString, legenda);
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    QCOMPARE(Texto(j, nome), legenda);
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
    QVERIFY(abas.contains(QStringLiteral("Períodos e Configurações")));
    QCOMPARE(j.pPageControlGraficos->tabText(2), QStringLiteral("Média Horária"));
    QCOMPARE(j.suiPageControlResumo->tabText(4), QStringLiteral("Média Horária"));
}

void TstJanelaPrincipal::itensNaoConstruidosDesabilitados()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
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
    j.LigaAcao(ctl::pMenuItemCadastro, [&] { ++cliques; });
    QVERIFY(j.Acao(QStringLiteral("pMenuItemCadastro"))->isEnabled());
    j.Acao(QStringLiteral("pMenuItemCadastro"))->trigger();
    QCOMPARE(cliques, 1);
    // The machine still decides: outside the home state it is off again.
    TFechaDialogoLocal fecha;
    j.AjustaEstadoTela(EstadoSemBase);
    QCOMPARE(fecha.aberturas, 1);
    QVERIFY(!j.Acao(QStringLiteral("pMenuItemCadastro"))->isEnabled());
}

void TstJanelaPrincipal::modeloAplicadoNosWidgets()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    TExameNaTela e;
    e.aberto = true;
    e.tipo = 20;
    e.status = 2;
    e.temMedidasValidas = true;
    j.Ganchos.exame = [&e] { return e; };
    int graficos = 0;
    j.Ganchos.mostraGraficos = [&] { ++graficos; };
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
    QCOMPARE(graficos, 0);

    e = TExameNaTela{};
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
    TpFrmPrincipal j;
    pSolvira->PegaConfiguracao()->AjustaMostrarListaVariaveisExame(false);
    TExameNaTela e;
    e.aberto = true;
    e.tipo = 0;
    j.Ganchos.exame = [&e] { return e; };
    int variaveis = 0;
    j.Ganchos.carregaVariaveis = [&] { ++variaveis; };
    j.AjustaEstadoTela(EstadoLaudo);
    QVERIFY(j.pListaVariaveis->isHidden());
    QCOMPARE(j.pLabelListaVariaveis->text(), QStringLiteral("Clique na seta para mostrar a lista de variáveis."));
    QCOMPARE(variaveis, 1);
    QVERIFY(!j.suiPanelLaudo->isHidden());
}

void TstJanelaPrincipal::rodaDoMouseNasGrades()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    QStandardItemModel modelo(5, 2);
    j.pDBGridPacientes->setModel(&modelo);
    j.suiPanelCadastro->show();
    j.show();
    QVERIFY(QTest::qWaitForWindowActive(&j));
    j.pDBGridPacientes->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.pDBGridPacientes));
    j.pDBGridPacientes->setCurrentIndex(modelo.index(2, 0));

    auto roda = [&](int delta) {
        const QPointF p(10, 10);
        QWheelEvent ev(p, j.pDBGridPacientes->viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(j.pDBGridPacientes->viewport(), &ev);
    };
    roda(-120); // one notch down: one row down
    QCOMPARE(j.pDBGridPacientes->currentIndex().row(), 3);
    roda(240);
    QCOMPARE(j.pDBGridPacientes->currentIndex().row(), 1);
    roda(600);
    QCOMPARE(j.pDBGridPacientes->currentIndex().row(), 0);
    roda(60); // less than a notch moves nothing
    QCOMPARE(j.pDBGridPacientes->currentIndex().row(), 0);
    j.pDBGridPacientes->setModel(nullptr);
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
    QTRY_COMPARE(j.pImagemLogoTipo->x(),
                 (c->width() + j.suiSideChannel->width()) / 2 - j.pImagemLogoTipo->width() / 2);
    QCOMPARE(j.pImagemLogoTipo->y(), c->height() / 2 - 5 - j.pImagemLogoTipo->height() / 2);
    j.resize(1200, 900);
    QTRY_COMPARE(j.pImagemLogoTipo->y(), c->height() / 2 - 5 - j.pImagemLogoTipo->height() / 2);
}

void TstJanelaPrincipal::repasseSemExame()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    auto* j = new TpFrmPrincipal;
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
    QCOMPARE(respostas, QList<qint32>{qint32(0xA0000007u)});
    QVERIFY2(g_mensagens.isEmpty(), qPrintable(g_mensagens.value(0).texto)); // no question without an exam
    QVERIFY(!j->isVisible());       // closed through its normal path
    pSolvira->AjustaUsuarioLogado(nullptr);
    delete j;
}

void TstJanelaPrincipal::repasseComExameRecusado()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    j.show();
    TExameNaTela e;
    e.aberto = true;
    e.tipo = 2;
    j.Ganchos.exame = [&e] { return e; };
    j.AjustaEstadoTela(EstadoExameAberto);
    g_resposta = BotaoNao;
    QList<qint32> respostas;
    j.TrataCopyData(1, QByteArray("1"), [&](qint32 v) {
        respostas << v;
        return true;
    });
    QCOMPARE(respostas, QList<qint32>{-1});
    QCOMPARE(g_mensagens.size(), 1);
    QCOMPARE(g_mensagens[0].texto, QStringLiteral("Deseja fechar o exame atual?"));
    QVERIFY(j.isVisible());
    QCOMPARE(j.EstadoTela(), int(EstadoExameAberto));
}

void TstJanelaPrincipal::fechamentoCanceladoPeloExame()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    j.show();
    TExameNaTela e;
    e.aberto = true;
    e.tipo = 0;
    j.Ganchos.exame = [&e] { return e; };
    j.AjustaEstadoTela(EstadoAnalise);
    bool permite = false;
    j.Ganchos.fechaExame = [&] { return permite; };
    QVERIFY(!j.close());
    QVERIFY(j.isVisible());
    // The analysis state was left for the exam-chosen state first.
    QCOMPARE(j.EstadoTela(), int(EstadoExameEscolhido));
    permite = true;
    QVERIFY(j.close());
}

void TstJanelaPrincipal::semArquivoDeConexaoTermina()
{
    TAmbienteTeste amb;
    TpDataModule dm;
    TpFrmPrincipal j;
    j.show();
    TFechaDialogoLocal fecha;
    j.FormShow();
    QVERIFY(TerminoSolicitado());
    QVERIFY(!j.isVisible());
    QCOMPARE(fecha.aberturas, 0);
    QVERIFY(QFile::exists(amb.PastaDados() + QStringLiteral("DBC.INI")));
    QCOMPARE(g_mensagens.size(), 1);
    QVERIFY(g_mensagens[0].texto.startsWith(QStringLiteral("O Pressoria não poderá ser executado")));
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
    TArquivoIni ini(amb.PastaDados() + QStringLiteral("DBC.INI"));
    ini.EscreveTexto(QStringLiteral("DataBase"), QStringLiteral("Tipo"), QStringLiteral("Local"));
    ini.EscreveTexto(QStringLiteral("DataBase"), QStringLiteral("Local"), QStringLiteral("DB\\Falta.GDB"));
    QVERIFY(ini.Grava());
    TpDataModule dm;
    TpFrmPrincipal j;
    j.Repassado = repassado;
    int esperas = 0;
    j.AguardaInstanciaAnterior = [&] {
        ++esperas;
        return false;
    };
    j.show();
    TFechaDialogoLocal fecha;
    j.FormShow();
    QCOMPARE(esperas, repassado ? 1 : 0);
    QVERIFY(g_mensagens.size() >= 1);
    QVERIFY(g_mensagens[0].texto.startsWith(QStringLiteral("Erro ao conectar à base de dados: ")));
    if (repassado) {
        QVERIFY(!j.isVisible());
        QCOMPARE(fecha.aberturas, 0);
    } else {
        QVERIFY(j.isVisible());
        QCOMPARE(fecha.aberturas, 1);
        QCOMPARE(j.EstadoTela(), int(EstadoSemBase));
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
        TBancoTeste banco(amb);
        banco.GravaDbcIni();
    }
    RegistraControladoresConfiguracao();
    TpDataModule dm;
    TpFrmPrincipal j;
    QVERIFY(pControladorDeLogin);
    pControladorDeLogin->IdUsuarioRepassado = qint32(0x80000000u); // mode bits only
    j.show();
    j.FormShow();
    QVERIFY2(j.isVisible(), qPrintable(g_mensagens.value(0).texto));
    QCOMPARE(j.EstadoTela(), int(EstadoInicial));
    QCOMPARE(pControladorDeLogin->IdUsuarioRepassado, 0);
    QVERIFY(j.PainelStatus(0).startsWith(QStringLiteral(" Usuário Logado : ")));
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

QTEST_MAIN(TstJanelaPrincipal)
#include "tst_janelaprincipal.moc"
