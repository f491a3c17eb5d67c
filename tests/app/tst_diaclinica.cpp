// A clinic's day in the program as main() assembles it, on a database made
// as the run script makes it: the first start (users, settings), a login
// with the new password, a patient, a MAPA exam programmed and read from
// the recorder (a fake on a pseudo-terminal), its statistics and charts,
// its report text with a phrase of the shipped library, save, close and
// reopen. The steps run in order on one program.
#include "fotografiaexame.h"
#include "gravadorfalso.h"
#include "imagemgravador.h"
#include "programateste.h"
#include "relogioteste.h"

#include "exam/examemrpa.h"
#include "store/tipoexame.h"
#include "recorders/portas.h"
#include "recorders/ui/frmsyncmonitormapa.h"
#include "platform/report/visualizador.h"
#include "reports/ui/frmconfiguracoesrelatorio.h"
#include "reports/ui/painellaudo.h"
#include "settings/ui/frmambiente.h"
#include "settings/ui/frmselecaotipoexame.h"
#include "settings/ui/frmusuarios.h"
#include "shell/ui/frminformacaoexame.h"
#include "store/configuracao.h"
#include "store/solvira.h"

#include <QCheckBox>
#include <QLabel>
#include <QFileDialog>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString kSenha = QStringLiteral("Pressao2024"); // eleven characters

void Clica(QWidget& w, const char* nome) { TProgramaTeste::ClicaEm(w, nome); }
void Digita(QWidget& w, const char* nome, const QString& texto) { TProgramaTeste::Digita(w, nome, texto); }

// The clinic's limits: upper and lower of PAS, PAD and heart rate.
constexpr int kLimites[4][6] = {
    {135, 90, 85, 50, 100, 50}, // awake
    {120, 80, 70, 40, 100, 50}, // asleep
    {130, 90, 80, 50, 100, 50}, // 24 h
    {135, 90, 85, 50, 100, 50}, // home
};

// The recorder dialog runs on its own once shown; the user closes it when
// it says it is done.
void FechaGravadorAoConcluir(QWidget& w)
{
    auto* d = qobject_cast<TpFrmSyncMonitorMapa*>(&w);
    QVERIFY(d);
    QTRY_VERIFY_WITH_TIMEOUT(d->pRadioButtonConcluido->isChecked() && d->pBotaoCancelar->isEnabled(), 120000);
    QTest::mouseClick(d->pBotaoCancelar, Qt::LeftButton);
}

void EscolheTipo(QWidget& w, const char* botao)
{
    QVERIFY(qobject_cast<TpFrmSelecaoTipoExame*>(&w));
    auto* b = w.findChild<QToolButton*>(QLatin1String(botao));
    QVERIFY2(b && b->isVisible() && b->isEnabled(), botao);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TstDiaClinica : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void primeiroInicio();
    void loginComANovaSenha();
    void exameProgramadoNoGravador();
    void medidasLidasDoGravador();
    void laudoComFraseDaBiblioteca();
    void salvaFechaEReabre();
    void relatorioEmPdf();
    void relatoriosDaPaginaDoLaudo();
    void resultadosItbEAfr();

private:
    TpFrmPrincipal& Janela() { return *m_p->janela; }
    void VerificaNenhumaJanelaInesperada()
    {
        QCOMPARE(m_p->modais.Inesperadas(), QStringList());
        QVERIFY(m_p->modais.Concluido());
    }

    QTemporaryDir m_pasta;
    std::unique_ptr<TRelogioTeste> m_relogio;
    std::unique_ptr<TGravadorFalso> m_gravador;
    std::unique_ptr<TProgramaTeste> m_p;
    int m_idPaciente = 0;
    int m_idExame = 0;
    TFotografiaExame m_gravado;
};

void TstDiaClinica::initTestCase()
{
    // The recorder's sample day is in March 2024; the clinic works then.
    m_relogio = std::make_unique<TRelogioTeste>(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    m_gravador = std::make_unique<TGravadorFalso>();
    // The database as the run script makes it: the same tool, the same call.
    const QString banco = m_pasta.filePath(QStringLiteral("Pressoria.GDB"));
    QProcess cria;
    cria.start(QStringLiteral(PRESSORIA_CRIABANCO), {banco});
    QVERIFY(cria.waitForFinished(120000));
    QCOMPARE(cria.exitCode(), 0);

    TProgramaTeste::TOpcoes opcoes;
    opcoes.bancoModelo = banco;
    opcoes.primeiraExecucao = true;
    opcoes.tipoExameEscolhido = TProgramaTeste::kSeletorReal;
    const QString porta = m_gravador->Porta();
    opcoes.substitutos.portas = [porta] { return QList<TPortaSistema>{{porta, TPortaSistema::Serial}}; };
    opcoes.antesDoInicio = [porta](TProgramaTeste& p) {
        // "Esta é a primeira vez...": Sim.
        p.mensagens.Responde(BotaoSim);
        p.modais.Espera([](QWidget& j) { // "Usuários": the administrator's own password
            auto& u = dynamic_cast<TpFrmUsuarios&>(j);
            QCOMPARE(u.pComboBoxUsuarios->currentText(), QStringLiteral("Usuário default"));
            Clica(j, "pBotaoAlterarUsuario");
            Digita(j, "pEditSenha", kSenha);
            Digita(j, "pEditConfirmacaoSenha", kSenha);
            Clica(j, "pBotaoUsuarioOk");
            Clica(j, "pBotaoOkUsuarios");
        });
        p.modais.Espera([porta](QWidget& j) { // "Ambiente"
            auto& a = dynamic_cast<TpFrmAmbiente&>(j);
            a.pCheckBoxAutoLogin->setChecked(false);
            a.pCheckBoxImprimirDiarioMAPA->setChecked(false);
            for (int g = 0; g < 4; ++g)
                for (int k = 0; k < 6; ++k)
                    a.Limites[size_t(g)][size_t(k)]->setText(QString::number(kLimites[g][k]));
            for (size_t g = 0; g < a.pCheckBoxGravador.size(); ++g)
                a.pCheckBoxGravador[g]->setChecked(g == 0);
            QComboBox* portaABPM = a.pComboBoxPorta[0];
            QVERIFY(portaABPM->findText(porta) >= 0);
            portaABPM->setCurrentIndex(portaABPM->findText(porta));
            Clica(j, "pBotaoOk");
        });
    };
    m_p = std::make_unique<TProgramaTeste>(opcoes);
}

void TstDiaClinica::cleanupTestCase()
{
    m_p.reset();
    m_gravador.reset();
    m_relogio.reset();
}

void TstDiaClinica::primeiroInicio()
{
    VerificaNenhumaJanelaInesperada();
    QCOMPARE(m_p->mensagens.Textos().value(0).left(40),
             QStringLiteral("Atenção: Esta é a primeira vez que o Pre"));
    QCOMPARE(Janela().EstadoTela(), 0);
    // What "Ambiente" kept.
    TConfiguracao* c = pSolvira->PegaConfiguracao();
    QVERIFY(!c->PegaAutoLogin());
    QVERIFY(c->PegaABPM04Habilitado());
    QCOMPARE(c->PegaPortaComABPM04(), m_gravador->Porta());
    QCOMPARE(m_p->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE AUTOLOGIN = 0")), 1);
}

void TstDiaClinica::loginComANovaSenha()
{
    m_p->mensagens.Limpa();
    m_p->modais.Espera([](QWidget& j) {
        Digita(j, "pEditSenha", kSenha);
        Clica(j, "pBotaoOK");
    });
    QVERIFY(m_p->Clica(ctl::MenuItemNovoLogin));
    VerificaNenhumaJanelaInesperada();
    QCOMPARE(m_p->mensagens.Textos(), QStringList());
    QVERIFY(Janela().isVisible());
    QCOMPARE(Janela().EstadoTela(), 0);
    QVERIFY(Janela().PainelStatus(0).endsWith(QStringLiteral("Usuário default")));
}

void TstDiaClinica::exameProgramadoNoGravador()
{
    m_p->NovoPaciente(QStringLiteral("Joana Prado"), QStringLiteral("12/08/1961"));
    QCOMPARE(m_p->mensagens.Textos(), QStringList());
    m_p->modais.Espera([](QWidget& j) { EscolheTipo(j, "pBotaoMAPA"); });
    QTest::mouseClick(m_p->Cadastro()->pBotaoNovoExame, Qt::LeftButton);
    VerificaNenhumaJanelaInesperada();
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    QVERIFY(exame);
    QCOMPARE(exame->PegaTipoExame(), 0);
    TPaginaDadosExame* d = m_p->Dados();
    d->pEditPeso->setText(QStringLiteral("68"));
    TProgramaTeste::Sai(d->pEditPeso);
    d->pEditAltura->setText(QStringLiteral("162"));
    TProgramaTeste::Sai(d->pEditAltura);

    // "Inicializar Gravador": the exam summary confirmed, the recorder
    // programmed; the exam saved with status 1.
    m_p->modais.Espera([](QWidget& j) {
        QVERIFY(qobject_cast<TpFrmInformacaoExame*>(&j));
        Clica(j, "pBotaoOk");
    });
    m_p->modais.Espera(FechaGravadorAoConcluir);
    QVERIFY(m_p->Clica(ctl::pBotaoInicializarMonitor));
    VerificaNenhumaJanelaInesperada();
    QCOMPARE(m_p->mensagens.Textos(), QStringList());
    m_idExame = exame->PegaID();
    m_idPaciente = exame->PegaIdPaciente();
    QVERIFY(m_idExame > 0);
    QCOMPARE(m_p->Banco().Conta(QStringLiteral("SELECT STATUSEXAME FROM EXAMES WHERE ID = %1").arg(m_idExame)), 1);
    QVERIFY(m_gravador->ContaQuadros("WR") > 0);
    QVERIFY(m_p->Clica(ctl::pBotaoFecharExame));
    QCOMPARE(Janela().EstadoTela(), int(EstadoInicial));
}

void TstDiaClinica::medidasLidasDoGravador()
{
    m_gravador->CarregaImagem(
        TImagemGravador::LeDados(QStringLiteral("exame_24h.txt")).Posicionada(4, m_idPaciente, m_idExame, 2024));
    m_p->mensagens.Limpa();
    m_p->modais.Espera([](QWidget& j) { EscolheTipo(j, "pBotaoMAPA"); });
    m_p->modais.Espera(FechaGravadorAoConcluir);
    QVERIFY(m_p->Clica(ctl::pBotaoImportarMedidas));
    VerificaNenhumaJanelaInesperada();
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    QVERIFY(exame);
    QCOMPARE(exame->PegaID(), m_idExame);
    QCOMPARE(exame->PegaStatusExame(), 2);
    const int medidas = exame->PegaMedidas().PegaQuantidade();
    QVERIFY(medidas > 40);
    // The exam on screen: its charts, its statistics, "Relatórios" on.
    QCOMPARE(Janela().suiPageControlAnalise->currentIndex(), int(PaginaGraficos));
    auto* estat = m_p->Pagina<TPaginaEstatisticas>("pTabSheetEstatisticas");
    QCOMPARE(estat->Texto(QStringLiteral("pEditTotalMedidas")), QString::number(exame->PegaTotalMedidas()));
    QVERIFY(Janela().pBotaoImprimir->isEnabled());
}

void TstDiaClinica::laudoComFraseDaBiblioteca()
{
    QVERIFY(m_p->Clica(ctl::pBotaoLaudo));
    QCOMPARE(Janela().EstadoTela(), int(EstadoLaudo));
    auto* laudo = m_p->Pagina<TPainelLaudo>("suiPanelLaudo");
    // The shipped library: groups with their phrases.
    QTreeWidget* arvore = laudo->pArvoreFrases;
    QVERIFY(arvore->topLevelItemCount() > 0);
    QTreeWidgetItem* frase = nullptr;
    for (int i = 0; i < arvore->topLevelItemCount() && !frase; ++i)
        if (arvore->topLevelItem(i)->childCount() > 0)
            frase = arvore->topLevelItem(i)->child(0);
    QVERIFY(frase);
    arvore->setCurrentItem(frase);
    laudo->pMenuItemInserirFraseNoTexto->trigger();
    const QString texto = laudo->pRichEditLaudo->toPlainText().trimmed();
    QVERIFY(!texto.isEmpty());
    QTest::mouseClick(laudo->pBotaoOkLaudo, Qt::LeftButton);
    QCOMPARE(Janela().EstadoTela(), int(EstadoAnalise));
    QVERIFY(pControladorExame->Exame->PegaLaudo().startsWith("{\\rtf1"));
}

void TstDiaClinica::salvaFechaEReabre()
{
    m_p->mensagens.Limpa();
    QVERIFY(m_p->Clica(ctl::pBotaoSalvarExame));
    QCOMPARE(m_p->mensagens.Textos(), QStringList());
    QVERIFY(pControladorExame->ExameEstaSalvo());
    m_gravado = FotografaExame(m_p->Banco().Conexao(), m_idExame);
    const TFotografiaExame& gravado = m_gravado;
    QVERIFY(gravado.contains(QStringLiteral("MEDIDAS[0].PAS")));
    QVERIFY(m_p->Clica(ctl::pBotaoFecharExame));
    QCOMPARE(m_p->mensagens.Textos(), QStringList());

    // Opened again from the register, looked at page by page, closed: the
    // question comes (an opened exam is recomputed), "Não" keeps what is
    // stored as it was.
    QVERIFY(m_p->Clica(ctl::pBotaoPacientes));
    QVERIFY(pControladorPacientesExames->AbreExamePorId(m_idExame));
    for (int i = 0; i < Janela().suiPageControlAnalise->count(); ++i)
        if (Janela().suiPageControlAnalise->isTabVisible(i))
            Janela().suiPageControlAnalise->setCurrentIndex(i);
    m_p->mensagens.Responde(BotaoNao);
    QVERIFY(m_p->Clica(ctl::pBotaoFecharExame));
    QCOMPARE(m_p->mensagens.Textos().size(), 1);
    QVERIFY(m_p->mensagens.Textos().first().contains(QStringLiteral("O exame foi alterado")));
    const TFotografiaExame depois = FotografaExame(m_p->Banco().Conexao(), m_idExame);
    QVERIFY2(depois == gravado, qPrintable(DiferencasExame(gravado, depois)));
}

void TstDiaClinica::relatorioEmPdf()
{
    // The exam opened again; "Relatórios" on the side: the options for its
    // kind, "Visualizar" shows the full report, "Exportar" writes the PDF.
    QVERIFY(pControladorPacientesExames->AbreExamePorId(m_idExame));
    QVERIFY(Janela().pBotaoImprimir->isEnabled());
    m_p->mensagens.Limpa();
    m_p->modais.Espera([](QWidget& j) {
        QVERIFY(qobject_cast<TpFrmConfiguracoesRelatorio*>(&j));
        QCOMPARE(j.windowTitle(), QStringLiteral("Configuração do Relatório"));
        Clica(j, "pBtn_Visualizar");
    });
    QVERIFY(m_p->Clica(ctl::pBotaoImprimir));
    VerificaNenhumaJanelaInesperada();
    TJanelaVisualizacao* previa = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<TJanelaVisualizacao*>(w); v && v->isVisible())
            previa = v;
    QVERIFY(previa);
    QVERIFY(previa->TotalPaginas() >= 2);
    const QString pdf = m_pasta.filePath(QStringLiteral("relatorio.pdf"));
    m_p->modais.Espera([pdf](QWidget& j) {
        auto* d = qobject_cast<QFileDialog*>(&j);
        QVERIFY(d);
        d->selectNameFilter(QStringLiteral("Arquivo PDF (*.pdf)"));
        d->selectFile(pdf);
        QMetaObject::invokeMethod(d, "accept");
    });
    previa->Exporta();
    VerificaNenhumaJanelaInesperada();
    QVERIFY(QFileInfo(pdf).size() > 0);
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(texto.waitForFinished(60000));
    const QString conteudo = QString::fromUtf8(texto.readAllStandardOutput());
    QVERIFY(conteudo.contains(QStringLiteral("Joana Prado")));
    previa->close();
    delete previa;
    // The reopened exam was recomputed: saved first, on the user's "Sim",
    // as it was read.
    QCOMPARE(m_p->mensagens.Textos(),
             QStringList{QStringLiteral("Atenção: O exame foi alterado.\nDeseja salvar as alterações?")});
    const TFotografiaExame depois = FotografaExame(m_p->Banco().Conexao(), m_idExame);
    QVERIFY2(depois == m_gravado, qPrintable(DiferencasExame(m_gravado, depois)));
}

void TstDiaClinica::relatoriosDaPaginaDoLaudo()
{
    // The report-text page's own "Relatórios" does what the side button does.
    m_p->mensagens.Limpa();
    QVERIFY(m_p->Clica(ctl::pBotaoLaudo));
    auto* laudo = m_p->Pagina<TPainelLaudo>("suiPanelLaudo");
    m_p->modais.Espera([](QWidget& j) {
        QVERIFY(qobject_cast<TpFrmConfiguracoesRelatorio*>(&j));
        Clica(j, "pBtn_Cancelar");
    });
    QTest::mouseClick(laudo->pBotaoAtalhoImprimir, Qt::LeftButton);
    VerificaNenhumaJanelaInesperada();
    QCOMPARE(Janela().EstadoTela(), int(EstadoAnalise));
    QCOMPARE(m_p->mensagens.Textos(), QStringList());
}

// Shows the exam sheet that holds 'pagina' (its fields answer only when
// they are on screen).
void MostraFolha(TpFrmPrincipal& j, QWidget* pagina)
{
    QTabWidget* abas = j.suiPageControlAnalise;
    for (int i = 0; i < abas->count(); ++i)
        if (abas->widget(i)->isAncestorOf(pagina))
            abas->setCurrentIndex(i);
    QVERIFY(pagina->isVisible());
}

void Preenche(QLineEdit* campo, const QString& texto)
{
    campo->setText(texto);
    TProgramaTeste::Sai(campo);
}

void TstDiaClinica::resultadosItbEAfr()
{
    QVERIFY(m_p->Clica(ctl::pBotaoFecharExame));
    m_p->mensagens.Limpa();
    // An ankle-brachial index of the same patient.
    QVERIFY(m_p->Clica(ctl::pBotaoPacientes));
    m_p->modais.Espera([](QWidget& j) { EscolheTipo(j, "pBotaoITB"); });
    QTest::mouseClick(m_p->Cadastro()->pBotaoNovoExame, Qt::LeftButton);
    VerificaNenhumaJanelaInesperada();
    QCOMPARE(pControladorExame->Exame->PegaTipoExame(), int(ExameITB));
    auto* itb = m_p->Pagina<TPaginaMedidasITB>(paginas::MedidasITB);
    MostraFolha(Janela(), itb);
    Preenche(itb->pEditPASBraDir, QStringLiteral("140"));
    Preenche(itb->pEditPASBraEsq, QStringLiteral("130"));
    for (auto [d, e] : {std::pair{itb->pEditPASTibDir, itb->pEditPASTibEsq}, std::pair{itb->pEditPASPedDir, itb->pEditPASPedEsq},
                        std::pair{itb->pEditPASTorDir, itb->pEditPASTorEsq}})
        if (d->isVisible()) {
            Preenche(d, QStringLiteral("126"));
            Preenche(e, QStringLiteral("98"));
        }
    auto* resultado = m_p->Pagina<TPaginaResultadosITB>(paginas::ResultadosITB);
    // The higher arm pressure is the reference: 126/140 and 98/140.
    QCOMPARE(resultado->pEditITBDireito->text(), QStringLiteral("0,90"));
    QCOMPARE(resultado->pEditITBEsquerdo->text(), QStringLiteral("0,70"));
    QVERIFY(Janela().pBotaoImprimir->isEnabled());
    QVERIFY(m_p->Clica(ctl::pBotaoSalvarExame));
    QCOMPARE(m_p->mensagens.Textos(), QStringList());
    QCOMPARE(m_p->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMESITB WHERE IDPACIENTE = %1").arg(m_idPaciente)),
             1);
    QVERIFY(m_p->Clica(ctl::pBotaoFecharExame));

    // A renal-function exam: creatinine and albumin typed, the rates shown.
    QVERIFY(m_p->Clica(ctl::pBotaoPacientes));
    m_p->modais.Espera([](QWidget& j) { EscolheTipo(j, "pBotaoAFR"); });
    QTest::mouseClick(m_p->Cadastro()->pBotaoNovoExame, Qt::LeftButton);
    VerificaNenhumaJanelaInesperada();
    QCOMPARE(pControladorExame->Exame->PegaTipoExame(), int(ExameAFR));
    TPaginaDadosExame* d = m_p->Dados();
    MostraFolha(Janela(), d);
    Preenche(d->pEditPeso, QStringLiteral("68"));
    Preenche(d->pEditAltura, QStringLiteral("162"));
    auto* afr = m_p->Pagina<TPaginaAFR>(paginas::AFR);
    MostraFolha(Janela(), afr);
    afr->pComboBoxRaca->setCurrentIndex(1);
    Preenche(afr->pEditCreatinina, QStringLiteral("1,1"));
    Preenche(afr->pEditAlbumina, QStringLiteral("4"));
    QVERIFY(!afr->pLabelResultadoMDRD->text().isEmpty());
    QVERIFY(m_p->Clica(ctl::pBotaoSalvarExame));
    QCOMPARE(m_p->mensagens.Textos(), QStringList());
    QCOMPARE(m_p->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMESAFR WHERE IDPACIENTE = %1").arg(m_idPaciente)),
             1);
    QVERIFY(Janela().pBotaoImprimir->isEnabled());
}

QTEST_MAIN(TstDiaClinica)
#include "tst_diaclinica.moc"
