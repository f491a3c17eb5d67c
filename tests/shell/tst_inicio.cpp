// What the program checks before any window exists, the version values,
// and the main window's start, close and new-login sequences driven without
// widgets on a real database: a window of the test's own records what the
// sequences ask of it.
#include "bancoteste.h"
#include "mensagensteste.h"
#include "platform/registro.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/controladorlogin.h"
#include "shell/inicio.h"
#include "shell/sequenciaprincipal.h"
#include "shell/versao.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/solvira.h"

#include <QLocale>
#include <QTest>
#include <stdexcept>

namespace {

// The login window, answering from a script; it records what the program
// looked like while it was shown.
struct TLoginRoteiro : TJanelaLogin {
    // Read from the front, one answer per showing. An empty list counts as cancel, so a login
    // window that a test did not plan for ends as a refusal. The fields are static because the
    // registered factory makes the window itself and the tests never hold the instance.
    static inline QList<bool> respostas; // OK (with the administrator's login) or cancel
    static inline int exibicoes = 0;
    // Gets one entry per showing, so comparing it with a one-element list also proves that the
    // window was shown exactly once.
    static inline QList<bool> novoLoginDuranteLogin;
    // Optional probe, asked only when set. A test may capture its own locals in it, so it must not
    // outlive that test; init() empties it.
    static inline std::function<bool()> janelaVisivel;
    static inline QList<bool> janelaVisivelDuranteLogin;

    void PreencheUsuarios(const QStringList&, int) override {}
    void LimpaSenha() override {}
    bool Executa() override
    {
        ++exibicoes;
        novoLoginDuranteLogin << (pSolvira && pSolvira->PegaNovoLogin());
        if (janelaVisivel)
            janelaVisivelDuranteLogin << janelaVisivel();
        return !respostas.isEmpty() && respostas.takeFirst();
    }
    QString UsuarioSelecionado() const override { return QStringLiteral("Administrador"); }
    QString Senha() const override { return QStringLiteral("1234"); }
};

// The main window as the sequences see it.
class TJanelaFalsa : public TJanelaInicio {
public:
    // Set by the constructor of TPrograma once the sequence exists. Fecha() uses it unchecked, so
    // a window built on its own needs it set before it is closed.
    TSequenciaPrincipal* sequencia = nullptr;
    QString paineis[4];
    int estado = 0;
    // Holds only what came through AjustaEstadoTela. A test that assigns estado directly sets up a
    // starting state without leaving a trace here.
    QList<int> estados;
    // Both start as true so that a mode 0 start, which expects false twice, proves that
    // AjustaTelemedicina was really called.
    bool central = true, remota = true;
    QString arquivo;
    bool visivel = true;
    // The location dialog writes a new location (the program is then ending).
    bool localGrava = false;
    // TServicosFalsos writes to this same list by reference, which gives one common order for the
    // window's calls and those of the parts above the shell.
    QStringList eventos;

    void AjustaPainelStatus(int painel, const QString& texto) override { paineis[painel] = texto; }
    QString TextoVersao() const override { return QStringLiteral("1.2.3"); }
    int EstadoTela() const override { return estado; }
    void AjustaEstadoTela(int e) override
    {
        estados << e;
        estado = e;
    }
    void AjustaTelemedicina(bool c, bool r) override
    {
        central = c;
        remota = r;
    }
    QString PegaArquivoExameLinhaComando() const override { return arquivo; }
    void CursorEspera(bool espera) override { eventos << (espera ? "espera" : "fim espera"); }
    void FechaSplash() override { eventos << "splash"; }
    void MostraMaximizada() override { eventos << "maximiza"; }
    void Esconde() override
    {
        eventos << "esconde";
        visivel = false;
    }
    void Mostra() override
    {
        eventos << "mostra";
        visivel = true;
    }
    // Asks the sequence first, as a real window's close does, and stays visible when refused. The
    // event is noted before the question, so a close started by the program reads "fecha", "fecha
    // exame", "grades", while a direct call of FormCloseQuery() leaves no "fecha".
    bool Fecha() override
    {
        eventos << "fecha";
        if (!sequencia->FormCloseQuery())
            return false;
        visivel = false;
        return true;
    }
    void DesligaGrades() override { eventos << "grades"; }
    // The termination request outlives this window, which is why init() sets the flag back to
    // false before the next row.
    void ExecutaLocalBaseDados() override
    {
        eventos << "local";
        if (localGrava)
            SolicitaTerminoAplicacao();
    }
};

// The parts above the shell, recording their calls in the window's events.
struct TServicosFalsos : TTelaExame, TTelaLaudo, TTelaIntegrador, TExameLinhaComando {
    // Keeps a reference, so the list passed in must live at least as long as this object.
    explicit TServicosFalsos(QStringList& e) : eventos(e) {}
    QStringList& eventos;
    // The three outcomes of closing an exam: done (true), refused by the user (false), or an
    // exception while saving.
    enum { Fecha, Recusa, Falha } fechaExame = Fecha;

    TExameNaTela PegaExame() const override { return {}; }
    // The event goes in before the outcome is decided, so a refused or failed close still shows
    // that it was attempted.
    bool FechaExame() override
    {
        eventos << "fecha exame";
        if (fechaExame == Falha)
            throw std::runtime_error("Erro ao salvar os dados do exame: disco cheio");
        return fechaExame == Fecha;
    }
    void MostraGraficos() override {}
    void CarregaVariaveis() override {}
    void FechaLaudo(int estado) override { eventos << QStringLiteral("fecha laudo %1").arg(estado); }
    void AbreIntegrador() override { eventos << "integrador"; }
    void AbreExameLinhaComando(const QString& a) override { eventos << "linha de comando " + a; }
};

// A run of the program on the test's database: data module, context,
// window, the parts above the shell and the sequences.
struct TPrograma {
    // The order of these members matters: C++ builds them as declared, and falsos needs janela
    // while sequencia needs janela, contexto and servicos. Moving one below its user would hand
    // out a reference to an object not yet built.
    TpDataModule dm;
    TSolvira contexto;
    TJanelaFalsa janela;
    TServicosFalsos falsos{janela.eventos};
    TServicosPrincipal servicos;
    TSequenciaPrincipal sequencia{janela, contexto, servicos};
    // Without services the pointers in servicos stay as that struct initialises them, which lets a
    // test run the sequences with no exam page. With them, one fake object serves all four
    // interfaces.
    explicit TPrograma(bool comServicos = true)
    {
        janela.sequencia = &sequencia;
        if (comServicos) {
            servicos.exame = &falsos;
            servicos.laudo = &falsos;
            servicos.integrador = &falsos;
            servicos.linhaComando = &falsos;
        }
    }
};

// A fresh database with its connection file; the statements change it.
void PreparaBanco(const TAmbienteTeste& amb, const QStringList& sqls = {})
{
    // The helper object ends with this function, so it is gone before a test starts its own
    // TPrograma on the same database.
    TBancoTeste banco(amb);
    banco.GravaDbcIni();
    for (const QString& sql : sqls)
        banco.Executa(sql);
}

// An earlier run made the settings row; then the statements change it.
void RodadaAnterior(const QStringList& sqls)
{
    // This is a complete run: the start creates the row, the statements go through the connection
    // it opened, and they must come before FormCloseQuery(), which closes that connection. A
    // QVERIFY failing here leaves only this helper; the failure is recorded but the calling test
    // goes on.
    TPrograma p;
    p.sequencia.FormShow();
    for (const QString& sql : sqls) {
        db::TConsulta q(p.dm.pSQLConnection, sql);
        q.Executa();
    }
    QVERIFY(p.sequencia.FormCloseQuery());
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row.
// initTestCase() runs once at the beginning, init() before every row.
class TstInicio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void caminhoLinhaComando_data();
    void caminhoLinhaComando();
    void verificacoes_data();
    void verificacoes();
    void formatoDoProgramaPassa();
    void versao();
    void inicio_data();
    void inicio();
    void semBase_data();
    void semBase();
    void loginRecusadoTermina();
    void erroNoInicioMostradoETermina();
    void fechamento_data();
    void fechamento();
    void novoLogin_data();
    void novoLogin();
    void localBaseDados_data();
    void localBaseDados();
};

// Both registrations are made once for all the tests. The factory has to be in place before any
// start that may ask for a login, as it puts the scripted window in place of a real one.
void TstInicio::initTestCase()
{
    RegistraControladoresConfiguracao();
    TControladorDeLogin::AjustaFabricaJanela([] { return std::make_unique<TLoginRoteiro>(); });
}

// The termination flag and the script's static members survive from one row to the next. Without
// this reset, a leftover answer or count would decide the result of a later test.
void TstInicio::init()
{
    AjustaTerminoSolicitado(false);
    TLoginRoteiro::respostas.clear();
    TLoginRoteiro::exibicoes = 0;
    TLoginRoteiro::novoLoginDuranteLogin.clear();
    TLoginRoteiro::janelaVisivelDuranteLogin.clear();
    TLoginRoteiro::janelaVisivel = {};
}

// The arguments are joined with one blank and then a surrounding pair of quotes is removed. So
// "/dados/meu" and "exame.PMXML" become "/dados/meu exame.PMXML", and two quotes with nothing
// between them become an empty path.
void TstInicio::caminhoLinhaComando_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("caminho");
    QTest::newRow("nenhum") << QStringList{} << QString();
    QTest::newRow("um caminho") << QStringList{"/dados/exame.PMXML"} << "/dados/exame.PMXML";
    QTest::newRow("entre aspas") << QStringList{"\"/dados/meu exame.PMXML\""} << "/dados/meu exame.PMXML";
    QTest::newRow("partido em brancos") << QStringList{"/dados/meu", "exame.PMXML"} << "/dados/meu exame.PMXML";
    QTest::newRow("so aspas") << QStringList{"\"\""} << QString();
    // A single quote is both the first and the last character, yet it is no pair, so it must come
    // back unchanged.
    QTest::newRow("uma aspa so") << QStringList{"\""} << "\"";
}

void TstInicio::caminhoLinhaComando()
{
    QFETCH(QStringList, argumentos);
    QFETCH(QString, caminho);
    QCOMPARE(CaminhoExameLinhaComando(argumentos), caminho);
}

// The width limit is inclusive: 1024 passes and 1023 does not. The month may be written in either
// case, but the order and the four-digit year are required.
void TstInicio::verificacoes_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("inicioMensagem");
    QTest::newRow("aprovado") << 1024 << "dd/MM/yyyy" << QString() << QString();
    QTest::newRow("minusculas passam") << 1280 << "dd/mm/yyyy" << QString() << QString();
    QTest::newRow("tela estreita")
        << 1023 << "dd/MM/yyyy" << "Atenção!" << "O Pressoria foi feito para ser executado na resolução mínima";
    // The width is checked first and its refusal ends the check, so the user gets one message and
    // not two.
    QTest::newRow("so a tela quando as duas falham")
        << 800 << "M/d/yy" << "Atenção!" << "O Pressoria foi feito para ser executado na resolução mínima";
    QTest::newRow("formato de data") << 1024 << "M/d/yy" << "Antenção!"
                                     << "O Pressoria foi feito para ser executado com o formato de data DD/MM/YYYY.\n";
}

// The expected approval is not a column of its own: an empty title stands for it.
void TstInicio::verificacoes()
{
    QFETCH(int, largura);
    QFETCH(QString, formato);
    QFETCH(QString, titulo);
    QFETCH(QString, inicioMensagem);
    const TVerificacaoInicio v = VerificaAmbienteInicio(largura, formato);
    QCOMPARE(v.aprovado, titulo.isEmpty());
    QCOMPARE(v.titulo, titulo);
    // An approved row has an empty expected start, which any text satisfies, so for those rows the
    // flag and the title do the checking.
    QVERIFY2(v.mensagem.startsWith(inicioMensagem), qPrintable(v.mensagem));
    if (!v.aprovado)
        QVERIFY(v.mensagem.contains(u'\n'));
}

void TstInicio::formatoDoProgramaPassa()
{
    // The program sets this locale at start; its short date must pass.
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    // Ties the check to the locale data of Qt: if the short date there ever lost its four-digit
    // year, the program would refuse its own setting.
    QVERIFY(VerificaAmbienteInicio(1024, ptBR.dateFormat(QLocale::ShortFormat)).aprovado);
    QCOMPARE(ptBR.decimalPoint(), QStringLiteral(","));
}

void TstInicio::versao()
{
    QCOMPARE(PegaVersao(), QStringLiteral(PRESSORIA_VERSAO));
    QCOMPARE(TextoVersao(QString()), QStringLiteral("Versão não encontrada."));
    QCOMPARE(TextoVersao(QStringLiteral("1.2.3")), QStringLiteral("1.2.3"));
    const QString programa = QCoreApplication::applicationFilePath();
    QCOMPARE(VerificaPropriedadeArquivo(programa, QStringLiteral("FileVersion")), QStringLiteral(PRESSORIA_VERSAO));
    QCOMPARE(VerificaPropriedadeArquivo(programa, QStringLiteral("fileversion")), QStringLiteral("?????"));
    QCOMPARE(VerificaPropriedadeArquivo(programa, QStringLiteral("Comments")), QString());
    QCOMPARE(VerificaPropriedadeArquivo(QStringLiteral("/bin/sh"), QStringLiteral("FileVersion")), QString());
}

// Mode 1 must end with only the central flag set, mode 2 with only the remote one, and mode 0 with
// neither. Modes 1 and 2 ask for the login that mode 0 skips.
void TstInicio::inicio_data()
{
    QTest::addColumn<int>("modo"); // telemedicine mode of the settings
    QTest::addColumn<bool>("integrador");
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("automatico") << 0 << false << QString();
    QTest::newRow("integrador e exame na linha de comando") << 0 << true << QStringLiteral("/dados/exame.PMXML");
    QTest::newRow("central pede o login") << 1 << false << QString();
    QTest::newRow("ponto remoto pede o login") << 2 << false << QString();
}

void TstInicio::inicio()
{
    QFETCH(int, modo);
    QFETCH(bool, integrador);
    QFETCH(QString, arquivo);
    TAmbienteTeste amb;
    PreparaBanco(amb);
    // Mode 0 starts on the fresh database, so that start also has to create the settings row. The
    // other modes need the row first, since an UPDATE on an empty table would change nothing.
    if (modo != 0)
        RodadaAnterior({QStringLiteral("UPDATE CONFIG SET TELEMEDICINA = %1").arg(modo)});
    // Written and synchronised before FormShow(), because the start is what reads it.
    if (integrador) {
        TRegistro r;
        r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Integrador"), true);
        r.EscreveTexto(QStringLiteral("Ativado"), QStringLiteral("1"));
        r.Sincroniza();
    }
    TMensagensTeste mensagens;
    // An accepting answer is ready in every mode. In mode 0 it must stay unused, which the count
    // of showings proves.
    TLoginRoteiro::respostas = {true};
    TPrograma p;
    p.janela.arquivo = arquivo;
    // Only the top bit is set, so as a qint32 the value is negative and not zero. The start must
    // still see no user in it and leave the field at 0.
    pControladorDeLogin->IdUsuarioRepassado = qint32(0x80000000u); // mode bits only: no user handed over
    p.sequencia.FormShow();

    // Checked first, so that a start that went wrong reports its message text and not just a wrong
    // state further down.
    QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join(u'\n')));
    QCOMPARE(p.janela.estados, QList<int>{EstadoInicial});
    QCOMPARE(pControladorDeLogin->IdUsuarioRepassado, 0);
    // The count runs from init(), so it includes the earlier run made for modes 1 and 2. A total
    // of 1 therefore also shows that the earlier run logged in without the window.
    QCOMPARE(TLoginRoteiro::exibicoes, modo == 0 ? 0 : 1);
    QVERIFY(!p.contexto.PegaNomeUsuarioLogado().isEmpty());
    QCOMPARE(p.janela.paineis[0], QStringLiteral(" Usuário Logado : ") + p.contexto.PegaNomeUsuarioLogado());
    QCOMPARE(p.janela.paineis[1],
             integrador ? QStringLiteral(" Integrador : Ativado.") : QStringLiteral(" Integrador : Desativado."));
    QCOMPARE(p.janela.paineis[2], QStringLiteral(" Status Integrador : Parado"));
    QCOMPARE(p.janela.paineis[3], QStringLiteral("Versão: 1.2.3      "));
    QCOMPARE(p.janela.central, modo == 1);
    QCOMPARE(p.janela.remota, modo == 2);
    QVERIFY(p.contexto.PegaConfiguracao()->PegaVwkarai());
    QVERIFY(!p.contexto.PegaInicio());
    // The splash closes first, before the start can open a window.
    QStringList esperados{"splash", "espera", "fim espera"};
    // The integrator opens before the exam, and the window is maximised before the exam is opened
    // in it. With both set, the list continues as "integrador", "maximiza", "linha de comando
    // /dados/exame.PMXML".
    if (integrador)
        esperados << "integrador";
    if (!arquivo.isEmpty())
        esperados << "maximiza" << "linha de comando " + arquivo;
    QCOMPARE(p.janela.eventos, esperados);

    // A later show (after a new login) runs nothing again.
    p.janela.paineis[3].clear();
    p.sequencia.FormShow();
    QCOMPARE(p.janela.estados.size(), 1);
    QCOMPARE(p.janela.eventos, esperados);
    // The version panel is the exception: it was emptied above and the second show has to fill it
    // again.
    QCOMPARE(p.janela.paineis[3], QStringLiteral("Versão: 1.2.3      "));
    QVERIFY(p.sequencia.FormCloseQuery());
}

// A missing base alone leaves the program open in its own state. It ends when there was no
// connection file, or when it was started by a handover and the earlier instance did not let go of
// the base.
void TstInicio::semBase_data()
{
    QTest::addColumn<bool>("arquivoConexao");
    QTest::addColumn<bool>("repassado");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("termina");
    QTest::newRow("sem arquivo de conexao: escreve um e termina")
        << false << false << "O Pressoria não poderá ser executado" << true;
    QTest::newRow("base ausente: estado sem base") << true << false << "Erro ao conectar à base de dados: " << false;
    QTest::newRow("base ocupada depois de um repasse: termina")
        << true << true << "Erro ao conectar à base de dados: " << true;
}

void TstInicio::semBase()
{
    QFETCH(bool, arquivoConexao);
    QFETCH(bool, repassado);
    QFETCH(QString, mensagem);
    QFETCH(bool, termina);
    TAmbienteTeste amb;
    // Names a database that was never created. Without this call there is no DBC.INI at all, and
    // the start has to write one.
    if (arquivoConexao)
        amb.GravaDbc(QStringLiteral("DB\\Falta.GDB"));
    TMensagensTeste mensagens;
    TPrograma p;
    p.sequencia.Repassado = repassado;
    int esperas = 0;
    // Answers that the earlier instance never left. The count shows that the wait happens once
    // after a handover and not at all in a normal start.
    p.sequencia.AguardaInstanciaAnterior = [&] {
        ++esperas;
        return false;
    };
    p.sequencia.FormShow();
    QCOMPARE(esperas, repassado ? 1 : 0);
    // Further messages may follow, so only the first one is pinned, and only by its beginning,
    // since the rest depends on the database error.
    QVERIFY(mensagens.Quantidade() >= 1);
    QVERIFY2(mensagens.Mensagens()[0].texto.startsWith(mensagem), qPrintable(mensagens.Mensagens()[0].texto));
    // A start that ends the program must not set a screen state on the way out.
    QCOMPARE(p.janela.estados, termina ? QList<int>{} : QList<int>{EstadoSemBase});
    QCOMPARE(p.janela.eventos.contains(QStringLiteral("fecha")), termina);
    QCOMPARE(p.janela.visivel, !termina);
    // The splash went before the connection was tried (and its box shown).
    QCOMPARE(p.janela.eventos.value(0), QStringLiteral("splash"));
    QCOMPARE(TLoginRoteiro::exibicoes, 0);
    // Holds for every row, but it says most for the first, where only the program can have written
    // the file.
    QVERIFY(QFile::exists(amb.PastaDados() + QStringLiteral("DBC.INI")));
}

void TstInicio::loginRecusadoTermina()
{
    TAmbienteTeste amb;
    PreparaBanco(amb);
    // With automatic login off, the start asks for a user even though the telemedicine mode is
    // unchanged.
    RodadaAnterior({QStringLiteral("UPDATE CONFIG SET AUTOLOGIN = 0")});
    TMensagensTeste mensagens;
    TLoginRoteiro::respostas = {false};
    TPrograma p;
    p.sequencia.FormShow();
    QCOMPARE(TLoginRoteiro::exibicoes, 1);
    QVERIFY(p.janela.estados.isEmpty());
    // The hourglass is gone before the close begins, and the close takes the normal path through
    // FormCloseQuery(), which is what shuts the connection checked below.
    QCOMPARE(p.janela.eventos, (QStringList{"splash", "espera", "fim espera", "fecha", "fecha exame", "grades"}));
    QVERIFY(!p.janela.visivel);
    QVERIFY(p.janela.paineis[0].isEmpty());
    QVERIFY(!p.dm.pSQLConnection.Aberta());
}

void TstInicio::erroNoInicioMostradoETermina()
{
    // The settings load fails half-way: a settings row without one of its columns.
    TAmbienteTeste amb;
    // The column goes before any start, so the connection succeeds and the failure comes only when
    // the settings are read.
    PreparaBanco(amb, {QStringLiteral("ALTER TABLE CONFIG DROP VWKARAI")});
    TMensagensTeste mensagens;
    TPrograma p;
    p.sequencia.FormShow(); // nothing escapes
    // Exactly one message: the error must not be shown again while the program closes.
    QCOMPARE(mensagens.Quantidade(), 1);
    const TMensagemRegistrada& m = mensagens.Mensagens()[0];
    QCOMPARE(m.titulo, QStringLiteral("Pressoria"));
    QCOMPARE(m.icone, TIconeMensagem::Erro);
    QVERIFY2(m.texto.contains(QStringLiteral("VWKARAI")), qPrintable(m.texto));
    // The splash closed first, the hourglass went, and the program ends.
    QCOMPARE(p.janela.eventos, (QStringList{"splash", "espera", "fim espera", "fecha", "fecha exame", "grades"}));
    QVERIFY(!p.janela.visivel);
    QVERIFY(p.janela.estados.isEmpty());
    QVERIFY(!p.dm.pSQLConnection.Aberta());
}

// From 25, 27 or 30 the close first moves the screen to 15, while from 0 it changes nothing. The
// number passed in exame selects what the fake exam page answers.
void TstInicio::fechamento_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("exame"); // what closing the exam does
    QTest::addColumn<QStringList>("eventos");
    QTest::addColumn<QList<int>>("estados");
    QTest::addColumn<bool>("fecha");
    const QStringList fechaTudo{"fecha exame", "grades"};
    QTest::newRow("inicio") << 0 << int(TServicosFalsos::Fecha) << fechaTudo << QList<int>{} << true;
    QTest::newRow("analise: escolhido antes") << 30 << int(TServicosFalsos::Fecha) << fechaTudo << QList<int>{15}
                                              << true;
    QTest::newRow("exame aberto") << 27 << int(TServicosFalsos::Fecha) << fechaTudo << QList<int>{15} << true;
    QTest::newRow("novo exame da worklist") << 25 << int(TServicosFalsos::Fecha) << fechaTudo << QList<int>{15}
                                            << true;
    // The move to 15 is left to FechaLaudo here. The fake only records that call and does not
    // touch the window, hence the empty list of states.
    QTest::newRow("editor: o laudo sai para 15")
        << 40 << int(TServicosFalsos::Fecha) << QStringList{"fecha laudo 15", "fecha exame", "grades"}
        << QList<int>{} << true;
    // A refusal stops the sequence before the grids are switched off. The screen has already gone
    // to 15 by then and stays there.
    QTest::newRow("salvar cancelado: fica aberta")
        << 27 << int(TServicosFalsos::Recusa) << QStringList{"fecha exame"} << QList<int>{15} << false;
    QTest::newRow("erro ao salvar: mostrado, fica aberta")
        << 27 << int(TServicosFalsos::Falha) << QStringList{"fecha exame"} << QList<int>{15} << false;
}

void TstInicio::fechamento()
{
    QFETCH(int, estado);
    QFETCH(int, exame);
    QFETCH(QStringList, eventos);
    QFETCH(QList<int>, estados);
    QFETCH(bool, fecha);
    TAmbienteTeste amb;
    PreparaBanco(amb);
    TMensagensTeste mensagens;
    TPrograma p;
    // Connects directly and not through FormShow(), so the events hold nothing but the close.
    QVERIFY(p.contexto.ConectaBaseDeDados());
    p.janela.estado = estado;
    // The enum has no name, so decltype is the way to turn the column's int back into its type.
    p.falsos.fechaExame = decltype(p.falsos.fechaExame)(exame);
    QCOMPARE(p.sequencia.FormCloseQuery(), fecha);
    QCOMPARE(p.janela.eventos, eventos);
    QCOMPARE(p.janela.estados, estados);
    // The connection may close only once the exam has agreed. A window that stays open still needs
    // it to save.
    QCOMPARE(p.dm.pSQLConnection.Aberta(), !fecha);
    const QString erro = QStringLiteral("Pressoria: Erro ao salvar os dados do exame: disco cheio");
    QCOMPARE(mensagens.Textos(), exame == TServicosFalsos::Falha ? QStringList{erro} : QStringList{});
    // Without an exam page the window closes as before.
    TPrograma semPaginas(false);
    // This second program never connected either, so the close must also work without an open
    // connection.
    QVERIFY(semPaginas.sequencia.FormCloseQuery());
}

void TstInicio::novoLogin_data()
{
    QTest::addColumn<bool>("aceito");
    QTest::newRow("aceito: de volta ao inicio") << true;
    QTest::newRow("cancelado: o programa termina") << false;
}

void TstInicio::novoLogin()
{
    QFETCH(bool, aceito);
    TAmbienteTeste amb;
    PreparaBanco(amb);
    TMensagensTeste mensagens;
    TPrograma p;
    // No answer is scripted yet: this first start logs in automatically, and the answer set below
    // is left for the new login.
    p.sequencia.FormShow();
    QCOMPARE(p.janela.estados, QList<int>{EstadoInicial});
    // Emptied so that the checks see only what NovoLogin() does. The user panel is cleared too, to
    // prove that it is written again.
    p.janela.eventos.clear();
    p.janela.paineis[0].clear();
    TLoginRoteiro::respostas = {aceito};
    // Captures this test's window by reference and is asked while the login is on screen.
    TLoginRoteiro::janelaVisivel = [&] { return p.janela.visivel; };
    p.sequencia.NovoLogin();
    // The login ran with the window hidden and the context told it is a new login.
    QCOMPARE(TLoginRoteiro::novoLoginDuranteLogin, QList<bool>{true});
    QCOMPARE(TLoginRoteiro::janelaVisivelDuranteLogin, QList<bool>{false});
    QVERIFY(!p.contexto.PegaNovoLogin());
    if (aceito) {
        QCOMPARE(p.janela.eventos, (QStringList{"esconde", "mostra"}));
        // The second entry comes from the new login, which brings the screen back to the initial
        // state whatever was shown before.
        QCOMPARE(p.janela.estados, (QList<int>{EstadoInicial, EstadoInicial}));
        QCOMPARE(p.janela.paineis[0], QStringLiteral(" Usuário Logado : ") + p.contexto.PegaNomeUsuarioLogado());
        QVERIFY(p.janela.visivel);
        QVERIFY(p.sequencia.FormCloseQuery());
    } else {
        // The window is already hidden when the login is cancelled, and still the program closes
        // it through Fecha(), so the exam and the connection are closed in the usual way.
        QCOMPARE(p.janela.eventos, (QStringList{"esconde", "fecha", "fecha exame", "grades"}));
        QVERIFY(!p.janela.visivel);
        QVERIFY(!p.dm.pSQLConnection.Aberta());
    }
    QVERIFY(mensagens.Textos().isEmpty());
}

void TstInicio::localBaseDados_data()
{
    QTest::addColumn<bool>("grava");
    QTest::newRow("sem mudanca: reconecta") << false;
    QTest::newRow("nova localizacao: o programa termina sem reconectar") << true;
}

// The dialog runs between letting go of the base and connecting again. Whether the second step
// happens depends on the termination request that the dialog may leave behind.
void TstInicio::localBaseDados()
{
    QFETCH(bool, grava);
    TAmbienteTeste amb;
    PreparaBanco(amb);
    TMensagensTeste mensagens;
    TPrograma p;
    QVERIFY(p.contexto.ConectaBaseDeDados());
    p.janela.localGrava = grava;
    p.sequencia.AbreLocalBaseDados();
    QCOMPARE(p.janela.eventos, QStringList{"local"});
    // The connection itself and the context's own flag must agree, as a stale flag would make the
    // program believe it had a base.
    QCOMPARE(p.dm.pSQLConnection.Aberta(), !grava);
    QCOMPARE(p.contexto.PegaConectado(), !grava);
    QVERIFY(mensagens.Textos().isEmpty());
}

// Runs the tests under a QCoreApplication, without a display; versao() needs that object for the
// program's path. The moc file has to be included because a class with Q_OBJECT is declared in
// this source file.
QTEST_GUILESS_MAIN(TstInicio)
#include "tst_inicio.moc"
