/*
 * Drives TTelemedicina with its three surroundings replaced: the exam and the window by in-memory
 * doubles that log what is asked of them, and the companion program by a TCompanheiroFalso that
 * answers with scripted lines. A test sets the fields of the doubles, calls one entry point, then
 * compares the boxes shown, the calls logged on the exam, the screen states requested and the
 * lines or connections the companion got. The message recorder is a file-wide pointer renewed
 * around each run. The doubles must outlive the TTelemedicina built on them, so they are declared
 * before it.
 */
#include "ambiente.h"
#include "mensagensteste.h"
#include "companheirofalso.h"
#include "shell/estadotela.h"
#include "platform/mensagens.h"
#include "shell/telemedicina.h"

#include <QTest>
#include <memory>

namespace {

// The boxes shown, answered in order (then Ok or Sim).
std::unique_ptr<TMensagensTeste> g_mensagens;

// The defaults describe an open, saved exam, not sent yet, that meets the conditions for being
// offered to the central. A test changes only the fields its case is about, so a change of default
// here alters the cases that leave that field alone.
struct TExameFalso : TExameTelemedicina {
    bool aberto = true;
    int id = 41;
    int tipo = 20;
    int tipoAtual = 20;
    int status = 2;
    bool enviado = false;
    bool laudoEnviado = false;
    bool laudoVazio = false;
    bool salvo = true;
    QStringList chamadas;
    // The sent flag as it stood at each GravaExame. The final value of enviado could not tell a
    // save made before the send from one made after it.
    QList<bool> enviadoAoGravar;

    bool ExameAberto() const override { return aberto; }
    int IdExame() const override { return id; }
    int TipoDoExame() const override { return tipo; }
    int TipoExameAtual() const override { return tipoAtual; }
    void AjustaTipoExameAtual(int t) override { tipoAtual = t; }
    int StatusExame() const override { return status; }
    bool ExameEnviado() const override { return enviado; }
    void AjustaExameEnviado(bool e) override { enviado = e; }
    bool LaudoEnviado() const override { return laudoEnviado; }
    bool LaudoVazio() const override { return laudoVazio; }
    bool ExameEstaSalvo() const override { return salvo; }
    void GravaExame() override
    {
        chamadas << QStringLiteral("grava");
        enviadoAoGravar << enviado;
        salvo = true;
    }
    void AbreRelatorios() override { chamadas << QStringLiteral("relatorios"); }
    // Releasing also closes the exam, so a later ExameAberto answers false, as the caller would
    // expect of a released one.
    void LiberaExame() override
    {
        chamadas << QStringLiteral("libera");
        aberto = false;
    }
    void FechaLaudo(int estado) override { chamadas << QStringLiteral("fechaLaudo %1").arg(estado); }
    QString NomeArquivoExportacao() const override { return QStringLiteral("Ana/Maria: 12"); }
    void AtualizaListas() override { chamadas << QStringLiteral("listas"); }
    void AbreExamePorId(int i) override { chamadas << QStringLiteral("abre %1").arg(i); }
};

struct TJanelaFalsa : TJanelaTelemedicina {
    // Must point at the exam double before anything can press Save: ClicaSalvar goes through it
    // without a null check.
    TExameFalso* exame = nullptr;
    int estado = 27;
    bool salvar = false;
    QStringList estados;
    QString proposto;
    QString escolha = QStringLiteral("/dados/saida.PMXML");
    int EstadoTela() const override { return estado; }
    // Logs each request but keeps the old state for 50 and 60. From 30, a request for 50 adds "50"
    // to estados and EstadoTela still answers 30.
    void AjustaEstadoTela(int e) override
    {
        estados << QString::number(e);
        if (e != 50 && e != 60)
            estado = e;
    }
    bool SalvarHabilitado() const override { return salvar; }
    void ClicaSalvar() override { exame->GravaExame(); }
    QString EscolheArquivoExportacao(const QString& p) override
    {
        proposto = p;
        return escolha;
    }
    QString EscolheArquivoImportacao() override { return escolha; }
};

QStringList Textos() { return g_mensagens->Textos(); }

} // namespace

class TstTelemedicina : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void perguntaEnviarExameCondicoes_data();
    void perguntaEnviarExameCondicoes();
    void enviaExameEFecha();
    void perguntaEnviarLaudo_data();
    void perguntaEnviarLaudo();
    void botaoImprimirOutrosTipos_data();
    void botaoImprimirOutrosTipos();
    void reenvioRecusadoNaoFazNada();
    void enviaPeloBotaoSalvandoAntes();
    void falhaNoEnvioPeloBotao();
    void exportaEImporta();
};

// Qt Test runs init and cleanup around each data row as well, so boxes and prepared answers do not
// pass from one row to the next.
void TstTelemedicina::init() { g_mensagens = std::make_unique<TMensagensTeste>(); }
void TstTelemedicina::cleanup() { g_mensagens.reset(); }

// The first row meets all the conditions and is asked about; the other three each break a single
// one (sent flag, status, current type), so a failing row points at the condition that was lost.
void TstTelemedicina::perguntaEnviarExameCondicoes_data()
{
    QTest::addColumn<bool>("enviado");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("tipoAtual");
    QTest::addColumn<bool>("pergunta");
    QTest::newRow("MAPA TR lido") << false << 2 << 20 << true;
    QTest::newRow("ja enviado") << true << 2 << 20 << false;
    QTest::newRow("sem leituras") << false << 1 << 20 << false;
    QTest::newRow("MAPA TC") << false << 2 << 21 << false;
}

void TstTelemedicina::perguntaEnviarExameCondicoes()
{
    QFETCH(bool, enviado);
    QFETCH(int, status);
    QFETCH(int, tipoAtual);
    QFETCH(bool, pergunta);
    TAmbienteTeste amb;
    TCompanheiroFalso falso({{{QByteArray("OK\r\n")}}});
    TCanalAuxiliar canal = CanalParaFalso(falso.Porta());
    TExameFalso exame;
    exame.enviado = enviado;
    exame.status = status;
    exame.tipoAtual = tipoAtual;
    TJanelaFalsa janela;
    janela.exame = &exame;
    TTelemedicina t(canal, janela, exame);
    // Answering no lets even the row that does ask end without a send, which is why zero
    // connections can be expected of all the rows below.
    g_mensagens->Responde(BotaoNao);
    t.PerguntaEnviarExame();
    QCOMPARE(Textos(), pergunta ? QStringList{QStringLiteral("Pressoria: Deseja enviar o exame para a central agora?")}
                                : QStringList{});
    QCOMPARE(falso.Conexoes(), 0);
}

void TstTelemedicina::enviaExameEFecha()
{
    TAmbienteTeste amb;
    TCompanheiroFalso falso({{{QByteArray("OK\r\n")}}});
    TCanalAuxiliar canal = CanalParaFalso(falso.Porta());
    TExameFalso exame;
    // Pending changes force a save before the send; with salvo left true the first "grava" would
    // have no reason to appear.
    exame.salvo = false;
    TJanelaFalsa janela;
    janela.exame = &exame;
    TTelemedicina t(canal, janela, exame);
    t.VerificaEnviosTelemedicina();
    const QString pasta = amb.Raiz() + QStringLiteral("/public/Velantis/Telemedicina/Exames");
    // The line carries the exam's identifier and the exchange folder, not the data: "ENVIAR;41;",
    // the folder, then CR LF.
    QCOMPARE(falso.Recebidos(), QList<QByteArray>{"ENVIAR;41;" + pasta.toUtf8() + "\r\n"});
    // Saved before the send (pending changes), then marked sent and saved.
    QCOMPARE(exame.chamadas, (QStringList{QStringLiteral("grava"), QStringLiteral("grava")}));
    QCOMPARE(exame.enviadoAoGravar, (QList<bool>{false, true}));
    QCOMPARE(Textos(), (QStringList{QStringLiteral("Pressoria: Deseja enviar o exame para a central agora?"),
                                    QStringLiteral("Pressoria: Envio realizado com sucesso!"),
                                    QStringLiteral("Pressoria: Deseja fechar o exame?")}));
    // Closing by this path clears the current type and asks for state 0. The exact call list above
    // also shows that LiberaExame is not called here, unlike when the send starts from the button.
    QCOMPARE(exame.tipoAtual, -1);
    QCOMPARE(janela.estados, QStringList{QStringLiteral("0")});
}

// Only the first row may ask: a type that takes part, a report that has text and one not sent
// before. The rows after it each undo one of these.
void TstTelemedicina::perguntaEnviarLaudo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("laudoVazio");
    QTest::addColumn<bool>("laudoEnviado");
    QTest::addColumn<bool>("pergunta");
    QTest::newRow("MAPA TC com laudo") << 21 << false << false << true;
    QTest::newRow("laudo vazio") << 21 << true << false << false;
    QTest::newRow("laudo ja enviado") << 21 << false << true << false;
    QTest::newRow("MAPA") << 0 << false << false << false;
}

void TstTelemedicina::perguntaEnviarLaudo()
{
    QFETCH(int, tipo);
    QFETCH(bool, laudoVazio);
    QFETCH(bool, laudoEnviado);
    QFETCH(bool, pergunta);
    TAmbienteTeste amb;
    TCompanheiroFalso falso({{{QByteArray("OK\r\n")}}});
    TCanalAuxiliar canal = CanalParaFalso(falso.Porta());
    TExameFalso exame;
    exame.tipo = tipo;
    exame.tipoAtual = tipo;
    exame.laudoVazio = laudoVazio;
    exame.laudoEnviado = laudoEnviado;
    // No answer is prepared, so the question gets yes. With the exam unsaved, the save has to come
    // before the reports open, and the order of the two calls is compared.
    exame.salvo = false;
    TJanelaFalsa janela;
    janela.exame = &exame;
    TTelemedicina t(canal, janela, exame);
    t.PerguntaEnviarLaudo();
    QCOMPARE(Textos(),
             pergunta ? QStringList{QStringLiteral("Pressoria: Deseja enviar o laudo agora?")} : QStringList{});
    QCOMPARE(exame.chamadas, pergunta ? (QStringList{QStringLiteral("grava"), QStringLiteral("relatorios")})
                                      : QStringList{});
}

// From state 30 the window goes to 15 and comes back to 30 around the reports. From 40 the report
// editor is closed first, with 15 handed to FechaLaudo, and the only state asked of the window is
// 30.
void TstTelemedicina::botaoImprimirOutrosTipos_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<QStringList>("chamadas");
    QTest::addColumn<QStringList>("estados");
    QTest::newRow("analise") << 30 << QStringList{QStringLiteral("relatorios")}
                             << QStringList{QStringLiteral("15"), QStringLiteral("30")};
    QTest::newRow("editor do laudo") << 40 << QStringList{QStringLiteral("fechaLaudo 15"), QStringLiteral("relatorios")}
                                     << QStringList{QStringLiteral("30")};
}

void TstTelemedicina::botaoImprimirOutrosTipos()
{
    QFETCH(int, estado);
    QFETCH(QStringList, chamadas);
    QFETCH(QStringList, estados);
    TAmbienteTeste amb;
    TCompanheiroFalso falso({{{QByteArray("OK\r\n")}}});
    TCanalAuxiliar canal = CanalParaFalso(falso.Porta());
    TExameFalso exame;
    // Only tipo changes; tipoAtual stays at 20. The button must therefore choose by the type of
    // the exam itself, and it opens the reports without touching the companion.
    exame.tipo = 0;
    TJanelaFalsa janela;
    janela.exame = &exame;
    janela.estado = estado;
    TTelemedicina t(canal, janela, exame);
    t.BotaoImprimir();
    QCOMPARE(exame.chamadas, chamadas);
    QCOMPARE(janela.estados, estados);
    QCOMPARE(falso.Conexoes(), 0);
}

void TstTelemedicina::reenvioRecusadoNaoFazNada()
{
    TAmbienteTeste amb;
    TCompanheiroFalso falso({{{QByteArray("OK\r\n")}}});
    TCanalAuxiliar canal = CanalParaFalso(falso.Porta());
    TExameFalso exame;
    exame.enviado = true;
    TJanelaFalsa janela;
    janela.exame = &exame;
    // Save is enabled on purpose: a refusal has to stop the work before the save too, so the call
    // list stays empty.
    janela.salvar = true;
    TTelemedicina t(canal, janela, exame);
    g_mensagens->Responde(BotaoNao);
    t.BotaoImprimir();
    QCOMPARE(Textos(), QStringList{QStringLiteral("Pressoria: Este exame já foi enviado.\nDeseja enviá-lo novamente?")});
    QVERIFY(exame.chamadas.isEmpty());
    QCOMPARE(falso.Conexoes(), 0);
}

void TstTelemedicina::enviaPeloBotaoSalvandoAntes()
{
    TAmbienteTeste amb;
    TCompanheiroFalso falso({{{QByteArray("OK\r\n")}}});
    TCanalAuxiliar canal = CanalParaFalso(falso.Porta());
    TExameFalso exame;
    TJanelaFalsa janela;
    janela.exame = &exame;
    janela.salvar = true;
    TTelemedicina t(canal, janela, exame);
    t.BotaoImprimir();
    // The save ran with the sent flag on; after it the flag came back (off)
    // and the send turned it on again.
    QCOMPARE(exame.enviadoAoGravar, (QList<bool>{true, true}));
    QVERIFY(exame.enviado);
    QCOMPARE(Textos(), (QStringList{QStringLiteral("Pressoria: Envio realizado com sucesso!"),
                                    QStringLiteral("Atenção: Deseja fechar o exame?")}));
    // The button path ends by releasing the exam, after the two saves, and only then is there
    // nothing open.
    QCOMPARE(exame.chamadas.last(), QStringLiteral("libera"));
    QCOMPARE(exame.tipoAtual, -1);
    QCOMPARE(janela.estados, QStringList{QStringLiteral("0")});
}

void TstTelemedicina::falhaNoEnvioPeloBotao()
{
    TAmbienteTeste amb;
    // The second field of a NOK reply is the reason, and it becomes the last line of the error
    // box. The exam is neither marked as sent nor saved, so it can be sent again.
    TCompanheiroFalso falso({{{QByteArray("NOK;Central fora do ar;\r\n")}}});
    TCanalAuxiliar canal = CanalParaFalso(falso.Porta());
    TExameFalso exame;
    TJanelaFalsa janela;
    janela.exame = &exame;
    TTelemedicina t(canal, janela, exame);
    t.BotaoImprimir();
    QCOMPARE(Textos(), QStringList{QStringLiteral("Atenção!: Erro na exportação do exame!!\nCentral fora do ar")});
    QVERIFY(!exame.enviado);
    QVERIFY(exame.chamadas.isEmpty());
}

void TstTelemedicina::exportaEImporta()
{
    TAmbienteTeste amb;
    // Two connections are scripted, one reply for each: the export gets a plain OK, the import an
    // OK followed by the identifier of the exam received.
    TCompanheiroFalso falso({{{QByteArray("OK\r\n")}}, {{QByteArray("OK;17\r\n")}}});
    TCanalAuxiliar canal = CanalParaFalso(falso.Porta());
    TExameFalso exame;
    TJanelaFalsa janela;
    janela.exame = &exame;
    TTelemedicina t(canal, janela, exame);
    t.ExportaExame();
    // The suggested name turns "/" and ":" into hyphens and keeps the blank: "Ana/Maria: 12"
    // becomes "Ana-Maria- 12".
    QCOMPARE(janela.proposto, QStringLiteral("Ana-Maria- 12"));
    t.ImportaExame();
    QCOMPARE(falso.Recebidos(), (QList<QByteArray>{"ENVIAR_MANUAL;41;/dados/saida.PMXML\r\n",
                                                   "RECEBER;/dados/saida.PMXML\r\n"}));
    QCOMPARE(Textos(), QStringList{QStringLiteral("Pressoria: Exportação realizada com sucesso!")});
    // The lists are refreshed before exam 17, taken from the reply, is opened. The import shows no
    // box of its own; the only one above is the export's.
    QCOMPARE(exame.chamadas, (QStringList{QStringLiteral("listas"), QStringLiteral("abre 17")}));
    // A cancelled dialog does nothing.
    janela.escolha.clear();
    t.ExportaExame();
    t.ImportaExame();
    // Still the two connections from before: an empty path ends both commands before the companion
    // is called.
    QCOMPARE(falso.Conexoes(), 2);
}

// A core application is enough, since the window is a double and no widget is created.
QTEST_GUILESS_MAIN(TstTelemedicina)
#include "tst_telemedicina.moc"
