// The right to print holds on every way into "Configuração do Relatório":
// users of three profiles open a worklist exam whose report may be sent
// and go in by the side button, the menu, "Enviar DICOM" and the
// report-text page's "Relatórios"; the table gives which of the dialog's
// buttons they are offered and whether a preview of the report opens.
#include "exameamostra.h"
#include "programateste.h"

#include "exam/examemrpa.h"
#include "platform/mensagens.h"
#include "platform/report/visualizador.h"
#include "reports/ui/frmconfiguracoesrelatorio.h"
#include "reports/ui/painellaudo.h"
#include "settings/ui/frmlogin.h"
#include "store/permissoes.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Starts the whole program once, stores one exam that may be sent, then replays a table of logins
// and paths against that same running program. Each row logs in, reopens the stored exam by its
// ID, tests whether the path can be taken and, if so, works the modal dialog through a step queued
// before the click. What the dialog offered, the preview window and the last message are then
// compared with the row. Rows share the program, so the cleanup after each one has to bring it
// back to the home state.
const QString kSenha = QStringLiteral("abcd");
// Ten rights, one per bit 0 to 9: 1023 is 2^10 - 1. The two masks below clear single bits of it.
constexpr int kTodos = 1023;
constexpr int kSemImprimirNemMedidas = kTodos & ~(1 << PrivilegioImprimir) & ~(1 << PrivilegioVisualizarMedidas);
constexpr int kImprimeSemMedidas = kTodos & ~(1 << PrivilegioVisualizarMedidas);

// The three profiles and a user of each, stored before the first start.
void GravaUsuarios(TBancoTeste& b)
{
    const struct {
        int id;
        const char* perfil;
        int privilegios;
        const char* nome;
        const char* login;
    } usuarios[] = {{101, "Todos", kTodos, "Tania Reis", "todos"},
                    {102, "Recepcao", kSemImprimirNemMedidas, "Rita Souza", "restrito"},
                    {103, "Impressao", kImprimeSemMedidas, "Igor Lima", "imprime"}};
    for (const auto& u : usuarios) {
        // The profile takes the same ID as its user, which is why the second insert can use %1 for
        // both ID and IDPERFIL.
        b.Executa(QStringLiteral("INSERT INTO PERFUSUARIOS (ID, DESIGNACAO, PRIVILEGIOS) VALUES (%1, '%2', %3)")
                      .arg(u.id).arg(QLatin1String(u.perfil)).arg(u.privilegios));
        b.Executa(QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) "
                                 "VALUES (%1, '%2', '%3', '%4', %1)")
                      .arg(u.id).arg(QLatin1String(u.nome), QLatin1String(u.login), kSenha));
    }
    // Moves both ID counters to the highest ID inserted above, 103, so they agree with the rows
    // stored by hand.
    b.Executa(QStringLiteral("UPDATE BASEID SET ID = 103 WHERE CLASSE IN ('USUARIOS', 'PERFUSUARIOS')"));
}

// The dialog's buttons a user can press, in their order.
QStringList BotoesOferecidos(QWidget& dialogo)
{
    // isVisible() is false for a child of a hidden window, so this works only while the dialog is
    // on screen. A button that is not found is passed over. Seven names are looked up but the
    // fullest expected list has six captions, so a button wrongly shown makes a row fail too.
    QStringList r;
    for (const char* nome : {"pBtn_Visualizar", "pBotaoUmaPagina", "pBotaoRelatorioPadrao", "pBtn_Imprimir",
                             "pBtn_Cancelar", "pBotaoEnviaTelemedicina", "pButtonEnviaDicom"}) {
        auto* b = dialogo.findChild<QPushButton*>(QLatin1String(nome));
        if (b && b->isVisible() && b->isEnabled())
            r << b->text();
    }
    return r;
}

TJanelaVisualizacao* PreviaAberta()
{
    // Gives the first visible preview, or null. The caller deletes it, or the next row would find
    // it again.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<TJanelaVisualizacao*>(w); v && v->isVisible())
            return v;
    return nullptr;
}

} // namespace

class TstDireitosRelatorio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void caminhosAoRelatorio_data();
    void caminhosAoRelatorio();
    void cleanup();

private:
    void Entra(const QString& login);

    // One program for all the rows, made in initTestCase and released in cleanupTestCase.
    std::unique_ptr<TProgramaTeste> m_p;
    int m_idExame = 0;
};

void TstDireitosRelatorio::initTestCase()
{
    TProgramaTeste::TOpcoes o;
    // The users must be in the database before the program starts, hence the callback instead of
    // inserts after construction.
    o.antesDoInicio = [](TProgramaTeste& t) { GravaUsuarios(t.Banco()); };
    m_p = std::make_unique<TProgramaTeste>(o);
    QCOMPARE(m_p->janela->EstadoTela(), int(EstadoInicial));

    // A MAPA exam of a worklist item, read and reported: "Enviar DICOM" is
    // on for it whatever the user's rights.
    m_p->NovoPaciente(QStringLiteral("Ana Prado"), QStringLiteral("12/03/1961"));
    pControladorPacientesExames->NovoExame(0);
    auto* e = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    QVERIFY(e);
    e->AjustaGravador(QStringLiteral("0123456"));
    // Times are in days, so the readings fall one hour apart: the first 1/24 after the exam's
    // date, the twelfth 12/24, with first values from 120 to 131.
    for (int i = 0; i < 12; ++i)
        amostra::Leitura(*e, e->PegaDataExame() + (i + 1) / 24.0, 120 + i, 75, 70, 1);
    pControladorExame->AtualizaExame();
    e->AjustaStatusExame(2);
    e->AjustaDcmExameDicom(1);
    e->AjustaDcmAccessionNumber(QStringLiteral("ACC100"));
    e->AjustaDcmStudyInstanceUID(QStringLiteral("1.2.826.0.1.3680043.10.543.900"));
    e->AjustaDcmStatusExame(1);
    pControladorExame->GravaExame();
    // The ID is read while the exam is still open, because e points to the controller's current
    // exam.
    m_idExame = e->PegaID();
    QVERIFY(pControladorPacientesExames->FechaExame());
    m_p->janela->AjustaEstadoTela(EstadoInicial);
}

void TstDireitosRelatorio::cleanupTestCase() { m_p.reset(); }

void TstDireitosRelatorio::Entra(const QString& login)
{
    // The answer is queued before the click, since the login window is modal and has to be
    // answered while it is open.
    m_p->modais.Espera([login](QWidget& w) {
        auto* janela = qobject_cast<TpFrmLogin*>(&w);
        QVERIFY(janela);
        janela->pComboBoxUsuarios->setCurrentIndex(janela->pComboBoxUsuarios->findText(login));
        janela->pEditSenha->setText(kSenha);
        janela->pBotaoOK->click();
    });
    QVERIFY(m_p->Clica("MenuItemNovoLogin"));
    QVERIFY(m_p->modais.Concluido());
}

void TstDireitosRelatorio::caminhosAoRelatorio_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<bool>("clicavel");
    QTest::addColumn<QStringList>("botoes");
    QTest::addColumn<bool>("previa");
    const QStringList completo{QStringLiteral("Visualizar"), QStringLiteral("Visualizar Resumo"),
                               QStringLiteral("Relatório Padrão"), QStringLiteral("Imprimir"),
                               QStringLiteral("Cancelar"), QStringLiteral("Enviar DICOM")};
    const QStringList soEnvio{QStringLiteral("Cancelar"), QStringLiteral("Enviar DICOM")};
    const char* caminhos[] = {"lateral", "menu", "Enviar DICOM", "página do laudo"};
    // Four paths by three users give twelve rows.
    for (const char* c : caminhos) {
        const QString caminho = QString::fromUtf8(c);
        QTest::addRow("todos os direitos, %s", c) << QStringLiteral("todos") << caminho << true << completo << true;
        // The report shows the readings: printing, not viewing them, decides.
        QTest::addRow("imprime sem ver medidas, %s", c)
            << QStringLiteral("imprime") << caminho << true << completo << true;
        // For the user without printing, the side button and the menu must be disabled or hidden,
        // so no dialog opens and the button list stays empty. The other two paths still open it,
        // with only "Cancelar" and "Enviar DICOM".
        const bool pelaJanela = caminho == QLatin1String("lateral") || caminho == QLatin1String("menu");
        QTest::addRow("sem imprimir nem ver medidas, %s", c)
            << QStringLiteral("restrito") << caminho << !pelaJanela << (pelaJanela ? QStringList() : soEnvio)
            << false;
    }
}

void TstDireitosRelatorio::caminhosAoRelatorio()
{
    QFETCH(QString, login);
    QFETCH(QString, caminho);
    QFETCH(bool, clicavel);
    QFETCH(QStringList, botoes);
    QFETCH(bool, previa);
    Entra(login);
    QVERIFY(pControladorPacientesExames->AbreExamePorId(m_idExame));
    QVERIFY(m_p->janela->Widget(QStringLiteral("pBotaoEnviarDicom"))->isEnabled());
    // Emptied here so that the message checked at the end comes from this path and not from the
    // login or the opening of the exam.
    m_p->mensagens.Limpa();
    m_p->modais.Limpa();

    // The way in, when the user can take it.
    QWidget* alvo = nullptr;
    if (caminho == QLatin1String("lateral"))
        alvo = m_p->janela->Widget(QLatin1String(ctl::pBotaoImprimir));
    else if (caminho == QLatin1String("Enviar DICOM"))
        alvo = m_p->janela->Widget(QLatin1String(ctl::pBotaoEnviarDicom));
    else if (caminho == QStringLiteral("página do laudo")) {
        // The report-text page has to be shown first: its shortcut button does not count as
        // visible until then.
        QVERIFY(m_p->Clica(ctl::pBotaoLaudo));
        alvo = m_p->Pagina<TPainelLaudo>("suiPanelLaudo")->pBotaoAtalhoImprimir;
    }
    QAction* menu = caminho == QLatin1String("menu") ? m_p->janela->Acao(QLatin1String(ctl::pMenuItemVisualizarImpressao))
                                                      : nullptr;
    // Exactly one of menu and alvo is set for the paths in the table; an unknown path would leave
    // both null and give false.
    const bool pode = menu ? menu->isEnabled() && menu->isVisible() : alvo && alvo->isEnabled() && alvo->isVisible();
    QCOMPARE(pode, clicavel);

    // In the dialog: the buttons offered, then "Visualizar" when it is, else
    // its handler run all the same (a way no window offers): no report then.
    QStringList oferecidos;
    if (pode) {
        m_p->modais.Espera([&oferecidos](QWidget& j) {
            auto* d = qobject_cast<TpFrmConfiguracoesRelatorio*>(&j);
            QVERIFY(d);
            oferecidos = BotoesOferecidos(j);
            if (d->pBtn_Visualizar->isVisible() && d->pBtn_Visualizar->isEnabled()) {
                QTest::mouseClick(d->pBtn_Visualizar, Qt::LeftButton);
                return;
            }
            // Called directly because a mouse click on a disabled or hidden button would not reach
            // the handler. "Cancelar" then closes the dialog, which would otherwise stay open.
            d->pBtn_VisualizarClick();
            QTest::mouseClick(d->pBtn_Cancelar, Qt::LeftButton);
        });
        if (menu)
            menu->trigger();
        else
            QTest::mouseClick(alvo, Qt::LeftButton);
        QVERIFY(m_p->modais.Concluido());
    }
    // When the path was closed to the user, oferecidos was never filled and must equal an empty
    // list.
    QCOMPARE(oferecidos, botoes);
    QVERIFY2(m_p->modais.Inesperadas().isEmpty(), qPrintable(m_p->modais.Inesperadas().join(u'\n')));
    TJanelaVisualizacao* aberta = PreviaAberta();
    QCOMPARE(aberta != nullptr, previa);
    delete aberta;
    // Only the restricted user's "Enviar DICOM" and report-text rows get here: the dialog opened,
    // but the preview was refused with a message about permission.
    if (pode && !previa)
        QVERIFY2(m_p->mensagens.UltimoTexto().contains(QStringLiteral("permissão")),
                 qPrintable(m_p->mensagens.Textos().join(u'\n')));
}

void TstDireitosRelatorio::cleanup()
{
    // Back home for the next user; the exam as it was stored.
    m_p->modais.Limpa();
    m_p->mensagens.Limpa();
    // Set before the exam is closed, so that a question about saving changes is answered with No.
    m_p->mensagens.Responde(BotaoNao);
    // A row can fail before its exam is opened, and cleanup runs even then.
    if (pControladorExame && pControladorExame->Exame)
        pControladorPacientesExames->FechaExame();
    m_p->janela->AjustaEstadoTela(EstadoInicial);
}

QTEST_MAIN(TstDireitosRelatorio)
#include "tst_direitosrelatorio.moc"
