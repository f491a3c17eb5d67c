// A clinic's day in the program as main() assembles it, on a database made
// as the run script makes it: the first start (users, settings), a login
// with the new password, a patient, a MAPA exam programmed and read from
// the recorder (a fake on a pseudo-terminal), its statistics, a reading
// excluded on its chart, its report text with a phrase of the shipped
// library, save, close and reopen, its PDF; ITB and AFR results, the
// management report, a worklist exam sent to an archive and an ordering
// application's exam answered. The steps run in order on one program.
#include "conferenciapdf.h"
#include "fotografiaexame.h"
#include "gravadorfalso.h"
#include "imagemgravador.h"
#include "programateste.h"
#include "servidoresdicom.h"
#include "../exchange/pontaintegrador.h"
#include "relogioteste.h"

#include "exam/examemrpa.h"
#include "store/tipoexame.h"
#include "recorders/portas.h"
#include "recorders/ui/frmsyncmonitormapa.h"
#include "platform/chart/visaografico.h"
#include "platform/report/visualizador.h"
#include "reports/ui/frmconfiguracoesrelatorio.h"
#include "reports/ui/painellaudo.h"
#include "reports/ui/frmrelatoriogerencial.h"
#include "exchange/ui/frmexamesworklist.h"
#include "platform/registro.h"
#include "settings/ui/frmambiente.h"
#include "settings/ui/frmselecaotipoexame.h"
#include "settings/ui/frmusuarios.h"
#include "shell/ui/frminformacaoexame.h"
#include "shell/ui/popups.h"
#include "store/medida.h"
#include "workflow/ui/paginagraficos.h"
#include "store/configuracao.h"
#include "store/solvira.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTableView>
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
    void leituraExcluidaNoGrafico();
    void laudoComFraseDaBiblioteca();
    void salvaFechaEReabre();
    void relatorioEmPdf();
    void relatoriosDaPaginaDoLaudo();
    void resultadosItbEAfr();
    void relatorioGerencial();
    void exameDaWorklistEnviadoAoArquivo();
    void pedidoDoIntegradorELaudoDeVolta();

private:
    TpFrmPrincipal& Janela() { return *m_p->janela; }
    // The open exam's full report exported as 'nome' in the test's folder;
    // empty when it could not be made.
    QString RelatorioEmPdf(const QString& nome);
    void VerificaNenhumaJanelaInesperada()
    {
        QCOMPARE(m_p->modais.Inesperadas(), QStringList());
        QVERIFY(m_p->modais.Concluido());
    }

    QTemporaryDir m_pasta;
    std::unique_ptr<TWorklistTeste> m_worklist;
    std::unique_ptr<TArmazenamentoTeste> m_arquivo;
    std::unique_ptr<ponta::TServidorTeste> m_integrador;
    quint16 m_portaIntegrador = 0;
    std::unique_ptr<TRelogioTeste> m_relogio;
    std::unique_ptr<TGravadorFalso> m_gravador;
    std::unique_ptr<TProgramaTeste> m_p;
    int m_idPaciente = 0;
    int m_idExame = 0;
    TFotografiaExame m_gravado;
    int m_excluidas = -1; // readings left out of the statistics, as on screen
};

void TstDiaClinica::initTestCase()
{
    // The recorder's sample day is in March 2024; the clinic works then.
    m_relogio = std::make_unique<TRelogioTeste>(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    m_gravador = std::make_unique<TGravadorFalso>();
    m_worklist = std::make_unique<TWorklistTeste>(QStringList{QStringLiteral("latin1_conceicao.dump")});
    m_arquivo = std::make_unique<TArmazenamentoTeste>();
    m_integrador = std::make_unique<ponta::TServidorTeste>();
    m_portaIntegrador = ponta::PortaLivre();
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
    const quint16 local = m_portaIntegrador, remota = m_integrador->Porta();
    opcoes.antesDoInicio = [porta, local, remota](TProgramaTeste& p) {
        // The ordering application's ports, as the README tells a clinic to
        // set them (the settings dialog has no page for them).
        TRegistro r;
        r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Integrador"), true);
        r.EscreveTexto(QStringLiteral("Ativado"), QStringLiteral("1"));
        r.EscreveTexto(QStringLiteral("PortaServidorLocal"), QString::number(local));
        r.EscreveTexto(QStringLiteral("PortaServidorRemoto"), QString::number(remota));
        r.Sincroniza();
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
    m_integrador.reset();
    m_arquivo.reset();
    m_worklist.reset();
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

// How many of the open exam's readings are left out of the statistics.
int ExcluidasNoExame()
{
    int n = 0;
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    for (int i = 0; exame && i < exame->PegaMedidas().PegaQuantidade(); ++i)
        n += exame->PegaMedida(i)->PegaEstatisticas() ? 0 : 1;
    return n;
}

void TstDiaClinica::leituraExcluidaNoGrafico()
{
    // A reading hovered on the trend chart (its pop-up shows) and excluded
    // with the right button: it leaves the statistics at once.
    auto* pagina = m_p->Pagina<TPaginaGraficos>("pTabSheetGraficos");
    auto* v = static_cast<TVisaoGrafico*>(pagina->ViewDe(pControladorExame->Graficos.ChartTendenciaPA_MAPA));
    QVERIFY(v && v->isVisible());
    const QPoint ponto = v->Geometria().PosicaoPonto(0, 5).toPoint();
    QTest::mouseMove(v, ponto + QPoint(40, 40));
    QTest::mouseMove(v, ponto);
    QTRY_VERIFY_WITH_TIMEOUT(pFrmPopupGraficoMedidas->isVisible(), 30000);
    TMedida* medida = pControladorExame->Graficos.MedidaDoIndice(pagina->IndiceMedidaGrafico, false);
    QVERIFY(medida && medida->PegaEstatisticas());
    const int validas = pControladorExame->PegaTotalMedidasValidas();
    const int excluidas = ExcluidasNoExame();
    QTest::mouseClick(v, Qt::RightButton, Qt::NoModifier, ponto);
    QTRY_VERIFY_WITH_TIMEOUT(!medida->PegaEstatisticas(), 30000);
    QCOMPARE(pControladorExame->PegaTotalMedidasValidas(), validas - 1);
    QCOMPARE(ExcluidasNoExame(), excluidas + 1);
    m_excluidas = excluidas + 1;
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
    // The exclusion made on the chart is stored.
    int guardadas = 0;
    for (auto it = gravado.cbegin(); it != gravado.cend(); ++it)
        if (it.key().startsWith(QLatin1String("MEDIDAS[")) && it.key().endsWith(QLatin1String("].ESTATISTICAS")))
            guardadas += it.value() == QLatin1String("0") ? 1 : 0;
    QCOMPARE(guardadas, m_excluidas);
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

QString TstDiaClinica::RelatorioEmPdf(const QString& nome)
{
    // "Relatórios" on the side: the options for the exam's kind, "Visualizar"
    // shows the full report, "Exportar" writes the PDF.
    const auto previa = m_p->VisualizaRelatorio();
    if (!previa)
        return {};
    const QString pdf = m_pasta.filePath(nome);
    m_p->modais.Espera([pdf](QWidget& j) {
        auto* d = qobject_cast<QFileDialog*>(&j);
        QVERIFY(d);
        d->selectNameFilter(QStringLiteral("Arquivo PDF (*.pdf)"));
        d->selectFile(pdf);
        QMetaObject::invokeMethod(d, "accept");
    });
    previa->Exporta();
    previa->close();
    return QFileInfo(pdf).size() > 0 ? pdf : QString();
}

void TstDiaClinica::relatorioEmPdf()
{
    // The exam opened again: its report, with the numbers the exam model
    // gives, on a PDF.
    QVERIFY(pControladorPacientesExames->AbreExamePorId(m_idExame));
    QVERIFY(Janela().pBotaoImprimir->isEnabled());
    m_p->mensagens.Limpa();
    const QString pdf = RelatorioEmPdf(QStringLiteral("relatorio.pdf"));
    VerificaNenhumaJanelaInesperada();
    QVERIFY(!pdf.isEmpty());
    const QStringList faltam = conferencia::FaltamNoPdf(pdf, *pControladorExame->Exame);
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u'\n')));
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
    const QString pdfItb = RelatorioEmPdf(QStringLiteral("itb.pdf"));
    QVERIFY(!pdfItb.isEmpty());
    QStringList faltam = conferencia::FaltamNoPdf(pdfItb, *pControladorExame->Exame);
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u'\n')));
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
    const QString pdfAfr = RelatorioEmPdf(QStringLiteral("afr.pdf"));
    QVERIFY(!pdfAfr.isEmpty());
    faltam = conferencia::FaltamNoPdf(pdfAfr, *pControladorExame->Exame);
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u'\n')));
    QCOMPARE(m_p->mensagens.Textos(), QStringList());
}

void TstDiaClinica::relatorioGerencial()
{
    QVERIFY(m_p->Clica(ctl::pBotaoFecharExame));
    QCOMPARE(Janela().EstadoTela(), int(EstadoInicial));
    int paginas = 0;
    m_p->modais.Espera([&paginas](QWidget& j) {
        auto* g = qobject_cast<TpFrmRelatorioGerencial*>(&j);
        QVERIFY(g);
        g->pMonthDataInicial->setSelectedDate(QDate(2024, 3, 1));
        g->pMonthDataFinal->setSelectedDate(QDate(2024, 3, 15));
        QTest::mouseClick(g->pBotaoBuscar, Qt::LeftButton);
        // The MAPA exam of the day (the last day counts whole); ITB and AFR
        // are not ambulatory or home exams.
        QCOMPARE(g->pDBMemoQtd->text(), QStringLiteral("1"));
        // The preview belongs to the window, which is closed after it.
        QTest::mouseClick(g->pBotaoExportar, Qt::LeftButton);
        for (auto* v : g->findChildren<TJanelaVisualizacao*>())
            if (v->isVisible())
                paginas = v->TotalPaginas();
        g->reject();
    });
    QVERIFY(m_p->Clica(ctl::Gerencial1));
    VerificaNenhumaJanelaInesperada();
    QVERIFY(paginas >= 1);
}

void TstDiaClinica::exameDaWorklistEnviadoAoArquivo()
{
    // The clinic's DICOM servers in "Ambiente".
    m_p->modais.Espera([this](QWidget& j) {
        auto& a = dynamic_cast<TpFrmAmbiente&>(j);
        a.pDBEditServidorWorklist->setText(QStringLiteral("127.0.0.1"));
        a.pDBEditPortaWorklist->setText(QString::number(m_worklist->Porta()));
        a.pDBEditLocalAEWorklist->setText(QStringLiteral("PRESSORIA"));
        a.pDBEditTargetAEWorklist->setText(m_worklist->Ae());
        a.pDBEditServidorEnvio->setText(QStringLiteral("127.0.0.1"));
        a.pDBEditPortaEnvio->setText(QString::number(m_arquivo->Porta()));
        a.pDBEditLocalAEEnvio->setText(QStringLiteral("PRESSORIA"));
        a.pDBEditTargetAEEnvio->setText(m_arquivo->Ae());
        Clica(j, "pBotaoOk");
    });
    QVERIFY(m_p->Clica(ctl::pMenuAmbiente));
    VerificaNenhumaJanelaInesperada();
    QCOMPARE(pSolvira->PegaConfiguracao()->PegaPortaWorklist(), m_worklist->Porta());
    QCOMPARE(pSolvira->PegaConfiguracao()->PegaTargetAEWorklist(), m_worklist->Ae());

    // The item of a patient not registered: her page filled from it, "Ok e
    // Novo Exame" registers her and starts the item's MAPA exam.
    m_p->modais.Espera([](QWidget& j) {
        auto* d = qobject_cast<TpFrmExamesWorklist*>(&j);
        QVERIFY(d);
        // The station asks for its own modality ("MAPA"); this worklist books
        // the exam as "BPM" for tomorrow.
        QCOMPARE(d->Modelo().Celula(0, TExamesWorklist::ColAccession), QString());
        d->pComboSearchModality->setEditText(QStringLiteral("BPM"));
        d->pCheckSearchStartDate->setChecked(true);
        d->pEditSearchStartDate->setDate(QDate(2024, 3, 16));
        QTest::mouseClick(d->pButtonWorklistAtualizar, Qt::LeftButton);
        QTRY_COMPARE(d->Modelo().Celula(0, TExamesWorklist::ColAccession), QStringLiteral("XYZ789"));
        d->pStringGridWorklist->setCurrentIndex(d->Modelo().index(0, 0));
        d->pStringGridWorklistDblClick();
    });
    QVERIFY(m_p->Clica(ctl::pBotaoWorklist));
    QCOMPARE(m_p->mensagens.Textos(), QStringList());
    VerificaNenhumaJanelaInesperada();
    TPaginaPaciente* paciente = m_p->Paciente();
    QCOMPARE(paciente->pEditNomeDoPaciente->text(), QStringLiteral("MARIA CONCEIÇÃO"));
    QTest::mouseClick(paciente->pBotaoOKeNovoExame, Qt::LeftButton);
    VerificaNenhumaJanelaInesperada();
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    QVERIFY(exame);
    QCOMPARE(exame->PegaDcmAccessionNumber(), QStringLiteral("XYZ789"));

    // Programmed and read like the first, then its report sent to the archive.
    m_p->modais.Espera([](QWidget& j) { Clica(j, "pBotaoOk"); });
    m_p->modais.Espera(FechaGravadorAoConcluir);
    QVERIFY(m_p->Clica(ctl::pBotaoInicializarMonitor));
    const int id = exame->PegaID(), idPaciente = exame->PegaIdPaciente();
    QVERIFY(m_p->Clica(ctl::pBotaoFecharExame));
    m_gravador->CarregaImagem(
        TImagemGravador::LeDados(QStringLiteral("exame_24h.txt")).Posicionada(4, idPaciente, id, 2024));
    m_p->modais.Espera([](QWidget& j) { EscolheTipo(j, "pBotaoMAPA"); });
    m_p->modais.Espera(FechaGravadorAoConcluir);
    QVERIFY(m_p->Clica(ctl::pBotaoImportarMedidas));
    VerificaNenhumaJanelaInesperada();
    QCOMPARE(pControladorExame->Exame->PegaID(), id);
    QVERIFY(m_p->Clica(ctl::pBotaoSalvarExame));
    m_p->mensagens.Limpa();
    m_p->modais.Espera([](QWidget& j) { Clica(j, "pButtonEnviaDicom"); });
    QVERIFY(m_p->Clica(ctl::pBotaoEnviarDicom));
    VerificaNenhumaJanelaInesperada();
    QTRY_VERIFY_WITH_TIMEOUT(!m_arquivo->Recebidos().isEmpty(), 30000);
    const QString recebido = dicomteste::Dump(m_arquivo->Recebidos().first());
    QCOMPARE(dicomteste::Valor(recebido, QStringLiteral("AccessionNumber")), QStringLiteral("XYZ789"));
    QCOMPARE(dicomteste::Valor(recebido, QStringLiteral("StudyInstanceUID")),
             QStringLiteral("1.2.826.0.1.3680043.10.543.102"));
    QVERIFY(dicomteste::Valor(recebido, QStringLiteral("PatientName")).startsWith(QStringLiteral("CONCEI")));
    QCOMPARE(dynamic_cast<TExameMRPA*>(pControladorExame->Exame)->PegaDcmStatusExame(), 2);
}

void TstDiaClinica::pedidoDoIntegradorELaudoDeVolta()
{
    // The send went back home.
    QVERIFY(!Janela().pBotaoFecharExame->isEnabled() || m_p->Clica(ctl::pBotaoFecharExame));
    QCOMPARE(Janela().EstadoTela(), int(EstadoInicial));
    QCOMPARE(Janela().PainelStatus(1), QStringLiteral(" Integrador : Ativado."));
    m_p->mensagens.Limpa();
    // The ordering application orders an exam: its patient stored, the exam
    // open, status 1 sent back.
    m_p->modais.Espera([](QWidget& j) { EscolheTipo(j, "pBotaoMAPA"); });
    QCOMPARE(ponta::Conversa(m_portaIntegrador, {ponta::Pedido()}), QByteArray("OK"));
    QVERIFY(pControladorExame->Exame);
    QCOMPARE(pControladorExame->Exame->PegaIdIntegrador(), 4711);
    QTRY_COMPARE_WITH_TIMEOUT(m_integrador->documentos.size(), 1, 10000);
    QCOMPARE(ponta::Raiz(m_integrador->documentos.first()), QStringLiteral("status"));
    // Its report goes back from "Relatórios".
    QAction* enviar = Janela().Acao(QStringLiteral("pMenuItemEnviarLaudoIntegrador"));
    QVERIFY(enviar && enviar->isEnabled());
    enviar->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_integrador->documentos.size(), 2, 10000);
    const QByteArray laudo = m_integrador->documentos.at(1);
    QCOMPARE(ponta::Raiz(laudo), QStringLiteral("laudo"));
    QCOMPARE(ponta::Texto(laudo, QStringLiteral("accessionNumber")), QStringLiteral("4711"));
}

QTEST_MAIN(TstDiaClinica)
#include "tst_diaclinica.moc"
