/*
 * Assembles and starts the whole program on a copied database, then operates its window as a user
 * would. The constructor prepares the application, the connection settings and the first-run
 * answer before Inicia builds the program, and Reinicia repeats only that last part on the same
 * files. The helpers find pages, actions and buttons by name. Windows opened by a click are
 * handled through modais, whose steps must be queued before the click.
 */
#include "programateste.h"

#include "platform/mensagens.h"
#include "platform/registro.h"
#include "platform/report/exportacao.h"
#include "platform/report/visualizador.h"
#include "reports/ui/frmconfiguracoesrelatorio.h"
#include "shell/estadotela.h"
#include "settings/selecaotipoexame.h"
#include "workflow/ui/paginacadastro.h"
#include "workflow/ui/paginadadosexame.h"
#include "workflow/ui/paginapaciente.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// m_amb is declared before m_banco, so the data folder exists when the template is copied into it.
// No data module is made here, because the assembled program brings its own.
TProgramaTeste::TProgramaTeste(TOpcoes opcoes)
    : m_banco(std::make_unique<TBancoTeste>(m_amb, false, opcoes.bancoModelo))
{
    PreparaAplicacao(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    m_banco->GravaDbcIni();
    // Has to be stored before Inicia, so that the start finds the question already answered.
    if (!opcoes.primeiraExecucao) {
        TRegistro r;
        r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Geral"), true);
        r.EscreveTexto(QStringLiteral("PrimeiraExecucao"), QStringLiteral("0"));
        r.Sincroniza();
    }
    Inicia(opcoes);
}

void TProgramaTeste::Inicia(const TOpcoes& opcoes)
{
    m_programa = MontaPrograma(opcoes.substitutos);
    janela = &m_programa->Janela();
    // The hook can already use janela, which is set but not yet shown.
    if (opcoes.antesDoInicio)
        opcoes.antesDoInicio(*this);
    janela->show();
    m_programa->Inicia();
    const int tipo = opcoes.tipoExameEscolhido;
    // The kind is captured by value, since the chooser outlives opcoes. With kSeletorReal nothing
    // is replaced.
    if (tipo != kSeletorReal)
        AjustaEscolheTipoExame([tipo](int) { return tipo; });
}

void TProgramaTeste::Reinicia(TOpcoes opcoes)
{
    // janela points into the program and does not own it, so it is cleared before the program is
    // destroyed.
    janela = nullptr;
    m_programa.reset();
    // What the closed program asked of the event loop (its end) is spent.
    QCoreApplication::processEvents();
    // This state lies outside the program object and would carry over into the next start.
    AjustaTerminoSolicitado(false);
    Inicia(opcoes);
}

TProgramaTeste::~TProgramaTeste()
{
    // The program goes first, while its database and the message and window handlers still exist.
    janela = nullptr;
    m_programa.reset();
}

TPaginaPaciente* TProgramaTeste::Paciente() const { return Pagina<TPaginaPaciente>("suiPanelPaciente"); }
TPaginaCadastro* TProgramaTeste::Cadastro() const { return Pagina<TPaginaCadastro>("suiPanelCadastro"); }
TPaginaDadosExame* TProgramaTeste::Dados() const { return Pagina<TPaginaDadosExame>("pTabSheetExame"); }

bool TProgramaTeste::Clica(const char* nome)
{
    const QString n = QLatin1String(nome);
    // An action takes precedence over a button of the same name; if it is disabled or hidden, the
    // button is not tried.
    if (QAction* a = janela->Acao(n)) {
        if (!a->isEnabled() || !a->isVisible())
            return false;
        a->trigger();
        return true;
    }
    auto* b = qobject_cast<QPushButton*>(janela->Widget(n));
    if (!b || !b->isEnabled() || !b->isVisible())
        return false;
    b->click();
    return true;
}

void TProgramaTeste::NovoPaciente(const QString& nome, const QString& nascimento, const QString& sexo)
{
    // Triggered directly, without the checks Clica makes. The record number is the same for each
    // patient created here.
    janela->Acao(QStringLiteral("pMenuItemNovo"))->trigger();
    TPaginaPaciente* p = Paciente();
    p->pEditNomeDoPaciente->setText(nome);
    p->pMaskEditDataNasc->setText(nascimento);
    p->pComboBoxSexo->setCurrentText(sexo);
    p->pEditNroProntuario->setText(QStringLiteral("10"));
    p->pBotaoOkPaciente->click();
}

void TProgramaTeste::Sai(QWidget* campo)
{
    // Only the event is delivered, synchronously: the exit handler has run on return, but the
    // application's focus widget is unchanged.
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(campo, &saida);
}

void TProgramaTeste::ClicaEm(QWidget& janela, const char* nome)
{
    auto* b = janela.findChild<QAbstractButton*>(QLatin1String(nome));
    // On failure QVERIFY2 returns from this function only; the caller carries on.
    QVERIFY2(b && b->isEnabled() && b->isVisible(), nome);
    QTest::mouseClick(b, Qt::LeftButton);
}

std::unique_ptr<TJanelaVisualizacao> TProgramaTeste::VisualizaRelatorio()
{
    bool opcoes = false;
    // The step runs inside the window's own event loop, while Clica below has not yet returned. A
    // failed check leaves only the lambda, so the flag carries out whether the expected window
    // appeared.
    modais.Espera([&opcoes](QWidget& d) {
        opcoes = qobject_cast<TpFrmConfiguracoesRelatorio*>(&d) != nullptr;
        QVERIFY(opcoes);
        QCOMPARE(d.windowTitle(), QStringLiteral("Configuração do Relatório"));
        ClicaEm(d, "pBtn_Visualizar");
    });
    if (!Clica(ctl::pBotaoImprimir) || !opcoes)
        return nullptr;
    return PreviaNaTela();
}

std::unique_ptr<TJanelaVisualizacao> TProgramaTeste::PreviaNaTela()
{
    TJanelaVisualizacao* previa = nullptr;
    // If several previews are visible, the last one in the list is taken. The caller becomes its
    // owner and destroys the window with the pointer, so a second call while the first result is
    // held would give it two owners.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<TJanelaVisualizacao*>(w); v && v->isVisible())
            previa = v;
    return std::unique_ptr<TJanelaVisualizacao>(previa);
}

int TProgramaTeste::FiltroPdf()
{
    const auto& filtros = exportacao::Filtros();
    for (int i = 0; i < filtros.size(); ++i)
        if (filtros[i].extensao == QLatin1String(".pdf"))
            return i;
    // No PDF filter is on offer.
    return -1;
}

void TProgramaTeste::Digita(QWidget& janela, const char* nome, const QString& texto)
{
    auto* e = janela.findChild<QLineEdit*>(QLatin1String(nome));
    QVERIFY2(e && e->isVisible(), nome);
    e->setFocus();
    // With everything selected, the first key replaces the old text. Real key events pass through
    // the field's validator and edit signals, which setText would bypass; an empty texto sends no
    // key.
    e->selectAll();
    QTest::keyClicks(e, texto);
}
