// Login and rights: every right for a profile with and without its bit,
// the report right never for an open "MAPA TR", none without a user; the
// automatic login by mode, flag and hand-over; the login loop.
#include "ambienteconfiguracao.h"

#include <QTest>

namespace {

struct TResposta {
    bool ok;
    QString login, senha;
};

// The login window, answering from a script.
class TJanelaLoginFalsa : public TJanelaLogin {
public:
    static inline QList<TResposta> respostas;
    static inline int exibicoes = 0;
    static inline int limpezas = 0;
    static inline QStringList logins;
    static inline int selecionado = -2;

    void PreencheUsuarios(const QStringList& l, int s) override
    {
        logins = l;
        selecionado = s;
    }
    void LimpaSenha() override { ++limpezas; }
    bool Executa() override
    {
        ++exibicoes;
        if (respostas.isEmpty())
            return false;
        m_atual = respostas.takeFirst();
        return m_atual.ok;
    }
    QString UsuarioSelecionado() const override { return m_atual.login; }
    QString Senha() const override { return m_atual.senha; }

private:
    TResposta m_atual;
};

// The nine rights in bit order (1 to 9).
QList<bool> Direitos(const TControladorDeLogin& c)
{
    return {c.PegaPermissaoAlterarUsuarios(),    c.PegaPermissaoImprimir(),
            c.PegaPermissaoExcluirExames(),      c.PegaPermissaoIniciarExames(),
            c.PegaPermissaoCadastrarPacientes(), c.PegaPermissaoExcluirPacientes(),
            c.PegaPermissaoVisualizarMedidas(),  c.PegaPermissaoEmitirLaudo(),
            c.PegaPermissaoGerenciarBaseDados()};
}

} // namespace

class TstControladorLogin : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void direitos_data();
    void direitos();
    void laudoNuncaParaMapaTR_data();
    void laudoNuncaParaMapaTR();
    void semUsuarioNenhumDireito();
    void iniciaSessao_data();
    void iniciaSessao();
    void executaLogin_data();
    void executaLogin();
};

void TstControladorLogin::init()
{
    TJanelaLoginFalsa::respostas.clear();
    TJanelaLoginFalsa::exibicoes = 0;
    TJanelaLoginFalsa::limpezas = 0;
    TJanelaLoginFalsa::logins.clear();
    TJanelaLoginFalsa::selecionado = -2;
    TControladorDeLogin::AjustaFabricaJanela([] { return std::make_unique<TJanelaLoginFalsa>(); });
}

void TstControladorLogin::cleanupTestCase() { TControladorDeLogin::AjustaFabricaJanela({}); }

void TstControladorLogin::direitos_data()
{
    QTest::addColumn<int>("privilegios");
    QTest::addColumn<QList<bool>>("esperado");
    const QStringList nomes = {"alterar usuarios", "imprimir",         "excluir exames",
                               "iniciar exames",   "cadastrar pacientes", "excluir pacientes",
                               "visualizar medidas", "emitir laudo",   "gerenciar base"};
    for (int bit = 1; bit <= 9; ++bit) {
        QList<bool> so(9, false), semEle(9, true);
        so[bit - 1] = true;
        semEle[bit - 1] = false;
        QTest::addRow("so %s", qPrintable(nomes[bit - 1])) << (1 << bit) << so;
        QTest::addRow("sem %s", qPrintable(nomes[bit - 1])) << (0x3FF & ~(1 << bit)) << semEle;
    }
    QTest::newRow("medico apenas") << 1 << QList<bool>(9, false);
    QTest::newRow("perfil padrao") << -1 << QList<bool>(9, true);
}

void TstControladorLogin::direitos()
{
    QFETCH(int, privilegios);
    QFETCH(QList<bool>, esperado);
    TAmbienteConfiguracao amb;
    TUsuario* u = amb.NovoUsuario(QStringLiteral("Bia"), QStringLiteral("bia"), QStringLiteral("x"), privilegios);
    pControladorDeLogin->IdUsuarioRepassado = u->PegaID();
    QVERIFY(pControladorDeLogin->IniciaSessao());
    QCOMPARE(pControladorDeLogin->PegaUsuarioAtual(), u);
    QCOMPARE(Direitos(*pControladorDeLogin), esperado);
    // The data module and the screen states read the same value through the context.
    QVERIFY(pSolvira->PegaPermissoes() == pControladorDeLogin->PegaPermissoes());
    QCOMPARE(pSolvira->PegaPermissoes().ExcluirPacientes, esperado[5]);
}

void TstControladorLogin::laudoNuncaParaMapaTR_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("emite");
    QTest::newRow("nenhum exame") << -1 << true;
    QTest::newRow("MAPA") << 0 << true;
    QTest::newRow("MAPA TR") << 20 << false;
    QTest::newRow("MAPA TC") << 21 << true;
    QTest::newRow("AFR") << 3 << true;
}

void TstControladorLogin::laudoNuncaParaMapaTR()
{
    QFETCH(int, tipo);
    QFETCH(bool, emite);
    TAmbienteConfiguracao amb;
    QVERIFY(pControladorDeLogin->IniciaSessao()); // automatic: the factory administrator, every bit
    pSolvira->AjustaTipoExameAtual(tipo);
    QCOMPARE(pControladorDeLogin->PegaPermissaoEmitirLaudo(), emite);
    QVERIFY(pControladorDeLogin->PegaPermissaoImprimir());
}

void TstControladorLogin::semUsuarioNenhumDireito()
{
    TAmbienteConfiguracao amb;
    QCOMPARE(Direitos(*pControladorDeLogin), QList<bool>(9, false));

    // A user whose profile is gone has no rights either.
    TUsuario* u = amb.NovoUsuario(QStringLiteral("Caio"), QStringLiteral("caio"), QStringLiteral("x"), -1);
    u->AjustaPerfil(nullptr);
    pControladorDeLogin->IdUsuarioRepassado = u->PegaID();
    QVERIFY(pControladorDeLogin->IniciaSessao());
    QCOMPARE(Direitos(*pControladorDeLogin), QList<bool>(9, false));
}

void TstControladorLogin::iniciaSessao_data()
{
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("repassado"); // "", "existente" or "ausente"
    QTest::addColumn<bool>("padraoAusente");
    QTest::addColumn<bool>("janela");
    QTest::addColumn<QString>("usuario");   // logged in; "" when the window was cancelled
    QTest::newRow("automatico modo normal") << true << 0 << "" << false << false << "Usuário default";
    QTest::newRow("sem automatico") << false << 0 << "" << false << true << "";
    QTest::newRow("automatico na central") << true << 1 << "" << false << true << "";
    QTest::newRow("automatico no ponto remoto") << true << 2 << "" << false << true << "";
    QTest::newRow("repassado sem automatico") << false << 0 << "existente" << false << false << "Rui";
    QTest::newRow("repassado na central") << false << 1 << "existente" << false << false << "Rui";
    QTest::newRow("repassado no ponto remoto") << true << 2 << "existente" << false << false << "Rui";
    QTest::newRow("repassado que nao existe") << true << 0 << "ausente" << false << true << "";
    QTest::newRow("repassado ausente na central") << false << 1 << "ausente" << false << true << "";
    QTest::newRow("usuario padrao que nao existe") << true << 0 << "" << true << true << "";
}

void TstControladorLogin::iniciaSessao()
{
    QFETCH(bool, autoLogin);
    QFETCH(int, modo);
    QFETCH(QString, repassado);
    QFETCH(bool, padraoAusente);
    QFETCH(bool, janela);
    QFETCH(QString, usuario);
    TAmbienteConfiguracao amb;
    QVERIFY(amb.Config()->PegaAutoLogin()); // the factory value
    TUsuario* rui = amb.NovoUsuario(QStringLiteral("Rui"), QStringLiteral("rui"), QStringLiteral("r"), 0);
    amb.Config()->AjustaAutoLogin(autoLogin);
    amb.Config()->AjustaTelemedicina(modo);
    if (padraoAusente)
        amb.Config()->AjustaIDUsuarioPadrao(9999);
    if (repassado == QLatin1String("existente"))
        pControladorDeLogin->IdUsuarioRepassado = rui->PegaID();
    else if (repassado == QLatin1String("ausente"))
        pControladorDeLogin->IdUsuarioRepassado = 9999;

    const bool logado = pControladorDeLogin->IniciaSessao(); // the window, if shown, is cancelled
    QCOMPARE(TJanelaLoginFalsa::exibicoes > 0, janela);
    QCOMPARE(logado, !usuario.isEmpty());
    QCOMPARE(pSolvira->PegaNomeUsuarioLogado(), usuario);
    QCOMPARE(pControladorDeLogin->PegaUsuarioAtual(), pSolvira->PegaUsuarioAtual());
    QCOMPARE(amb.janela.eventos.filter(QStringLiteral("telemedicina")),
             QStringList({QStringLiteral("telemedicina %1%2").arg(int(modo == 1)).arg(int(modo == 2))}));
}

void TstControladorLogin::executaLogin_data()
{
    QTest::addColumn<QList<TResposta>>("respostas");
    QTest::addColumn<bool>("logado");
    QTest::addColumn<int>("erros");
    QTest::addColumn<QString>("usuario");
    QTest::newRow("cancela") << QList<TResposta>{} << false << 0 << "";
    QTest::newRow("senha certa") << QList<TResposta>{{true, "Administrador", "1234"}} << true << 0 << "Usuário default";
    QTest::newRow("senha com brancos") << QList<TResposta>{{true, " Administrador ", " 1234  "}} << true << 0
                                       << "Usuário default";
    QTest::newRow("errada e depois certa")
        << QList<TResposta>{{true, "Administrador", "4321"}, {true, "lia", "segredo"}} << true << 1 << "Lia";
    QTest::newRow("desconhecido e cancela") << QList<TResposta>{{true, "ninguem", "1234"}} << false << 1 << "";
    QTest::newRow("sem usuario escolhido") << QList<TResposta>{{true, "", ""}} << false << 1 << "";
}

void TstControladorLogin::executaLogin()
{
    QFETCH(QList<TResposta>, respostas);
    QFETCH(bool, logado);
    QFETCH(int, erros);
    QFETCH(QString, usuario);
    TAmbienteConfiguracao amb;
    amb.NovoUsuario(QStringLiteral("Lia"), QStringLiteral(" lia "), QStringLiteral("segredo"), -1);
    TJanelaLoginFalsa::respostas = respostas;

    QCOMPARE(pControladorDeLogin->ExecutaLogin(), logado);
    // Logins trimmed, in the settings' order; the default user selected.
    QCOMPARE(TJanelaLoginFalsa::logins, QStringList({"Administrador", "lia"}));
    QCOMPARE(TJanelaLoginFalsa::selecionado, 0);
    // The password box is emptied before every showing.
    QCOMPARE(TJanelaLoginFalsa::limpezas, TJanelaLoginFalsa::exibicoes);
    QCOMPARE(amb.mensagens.Textos(), QStringList(erros, QStringLiteral("Erro: Usuário ou senha inválidos.")));
    QCOMPARE(pSolvira->PegaNomeUsuarioLogado(), usuario);
    if (logado)
        QCOMPARE(pControladorDeLogin->PegaUsuarioAtual(), pSolvira->PegaUsuarioAtual());
    else
        QVERIFY(pControladorDeLogin->PegaUsuarioAtual() == nullptr);
}

QTEST_GUILESS_MAIN(TstControladorLogin)
#include "tst_controladorlogin.moc"
