// Every window of the start painted, on a real X server without a window
// manager, as the screen holds it: the first-run question, the login at
// start, the user drop-down of "Novo Login" (opened with real keys) and the
// error box of a missing database. The program is the built one (main()
// with its splash), a child process on an Xvfb of the test's own; each of
// these windows is the only one over the main window (the splash is gone).
#include "ambiente.h"
#include "bancoteste.h"
#include "processofilho.h"
#include "servidorx.h"

#include "platform/registro.h"
#include "store/db/banco.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

const QRegularExpression kPrincipal(QStringLiteral("^Pressoria"));

// The built program on the test's X server, in the test's environment.
class TProgramaNaTela {
public:
    TProgramaNaTela(const TServidorX& x, const TAmbienteTeste& amb)
    {
        QProcessEnvironment e = x.Ambiente();
        // Its own single-instance folder, out of the user's.
        const QString execucao = amb.Arquivo(QStringLiteral("execucao"));
        QDir().mkpath(execucao);
        QFile::setPermissions(execucao, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), execucao);
        e.insert(QStringLiteral("XDG_DATA_HOME"), amb.Arquivo(QStringLiteral("dados")));
        m_processo.setProcessEnvironment(e);
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        PrendeAoTeste(m_processo);
        m_processo.start(QStringLiteral(PRESSORIA_PROGRAMA), {});
        m_processo.waitForStarted();
    }
    ~TProgramaNaTela() { Encerra(); }
    bool Rodando() const { return m_processo.state() == QProcess::Running; }
    // Ended as a session ends it (SIGTERM); it leaves nothing open.
    void Encerra()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_processo.processId()), SIGTERM);
        if (!m_processo.waitForFinished(15000))
            m_processo.kill();
        m_processo.waitForFinished(5000);
    }

private:
    QProcess m_processo;
};

// The window as the screen shows it is painted (soon after being mapped),
// and it is the topmost window with only 'abaixo' under it.
void VerificaJanela(const TServidorX& x, const TServidorX::TJanela& janela, const QList<QRegularExpression>& abaixo)
{
    const bool pintada = x.EsperaPintura(janela);
    const TLeituraPintura leitura = LePintura(x.Captura(janela.retangulo));
    QVERIFY2(pintada, qPrintable(janela.titulo + QStringLiteral(": ") + leitura.Descricao()));

    const QList<TServidorX::TJanela> janelas = x.Janelas();
    QVERIFY(!janelas.isEmpty());
    QCOMPARE(janelas.last().id, janela.id);
    QStringList sob;
    for (const TServidorX::TJanela& j : janelas)
        if (j.id != janela.id && j.retangulo.intersects(janela.retangulo))
            sob << (j.titulo.isEmpty() ? QStringLiteral("(sem título %1x%2)")
                                             .arg(j.retangulo.width())
                                             .arg(j.retangulo.height())
                                       : j.titulo);
    QCOMPARE(sob.size(), abaixo.size());
    for (int i = 0; i < sob.size(); ++i)
        QVERIFY2(abaixo[i].match(sob[i]).hasMatch(), qPrintable(sob.join(QStringLiteral(" | "))));
}

void GravaRegistro(const QString& chave, const QString& nome, const QString& valor)
{
    TRegistro r;
    r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\") + chave, true);
    r.EscreveTexto(nome, valor);
    r.Sincroniza();
}

} // namespace

class TstJanelasInicio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void inicioDaEstacao();
    void caixaDeErroSemBase();

private:
    std::unique_ptr<TServidorX> m_x;
};

void TstJanelasInicio::initTestCase()
{
    m_x = std::make_unique<TServidorX>();
    QVERIFY2(m_x->Ativo(), qPrintable(m_x->Erro()));
}

void TstJanelasInicio::inicioDaEstacao()
{
    TAmbienteTeste amb;
    QString banco;
    {
        TBancoTeste b(amb, false);
        b.GravaDbcIni();
        banco = b.Caminho();
    }
    const auto semTitulo = [](const TServidorX::TJanela& j) { return j.sobreposta; };
    {
        // The first start: the first-run question, answered "Não".
        TProgramaNaTela p(*m_x, amb);
        const auto pergunta = m_x->EsperaJanela(QRegularExpression(QStringLiteral("^Atenção$")));
        QVERIFY2(pergunta, "sem a pergunta da primeira execução");
        VerificaJanela(*m_x, *pergunta, {kPrincipal});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_x->EsperaFoco(*pergunta));
        m_x->Tecla(QStringLiteral("alt+n"));
        QVERIFY(m_x->EsperaSumir([&](const TServidorX::TJanela& j) { return j.id == pergunta->id; }));
        QVERIFY(p.Rodando());
    }
    {
        db::TConexao c;
        c.Abre(banco);
        db::TConsulta q(c, QStringLiteral("UPDATE CONFIG SET AUTOLOGIN = 0"));
        QCOMPARE(q.Executa(), 1);
    }
    TProgramaNaTela p(*m_x, amb);
    const QRegularExpression titulo(QStringLiteral("^Logon no Pressoria$"));
    const auto login = m_x->EsperaJanela(titulo);
    QVERIFY2(login, "sem o login no início");
    VerificaJanela(*m_x, *login, {kPrincipal});
    if (QTest::currentTestFailed())
        return;
    // Typed blind no more: the password, and in.
    QVERIFY(m_x->EsperaFoco(*login));
    m_x->Tecla(QStringLiteral("Tab"));
    m_x->Digita(QStringLiteral("1234"));
    m_x->Tecla(QStringLiteral("Return"));
    QVERIFY(m_x->EsperaSumir([&](const TServidorX::TJanela& j) { return j.id == login->id; }));

    // "Novo Login" from the Pacientes menu: the main window goes, the
    // login comes, its user list drops down.
    const auto principal = m_x->EsperaJanela(kPrincipal);
    QVERIFY(principal);
    QVERIFY(m_x->EsperaPintura(*principal));
    // "Pacientes" is the menu bar's first title.
    m_x->Move(principal->retangulo.topLeft() + QPoint(20, 8));
    m_x->Clica(1);
    const auto menu = m_x->EsperaJanela(semTitulo);
    QVERIFY2(menu, "o menu Pacientes não abriu");
    QVERIFY(m_x->EsperaPintura(*menu));
    m_x->Tecla(QStringLiteral("l"));
    const auto novo = m_x->EsperaJanela(titulo);
    QVERIFY2(novo, "sem o login de \"Novo Login\"");
    QVERIFY(m_x->EsperaSumir([](const TServidorX::TJanela& j) { return kPrincipal.match(j.titulo).hasMatch(); }));
    VerificaJanela(*m_x, *novo, {});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_x->EsperaFoco(*novo));
    m_x->Tecla(QStringLiteral("alt+Down"));
    const auto lista = m_x->EsperaJanela(semTitulo);
    QVERIFY2(lista, "a lista de usuários não abriu");
    VerificaJanela(*m_x, *lista, {titulo});
    if (QTest::currentTestFailed())
        return;
    m_x->Tecla(QStringLiteral("Escape"));
    QVERIFY(m_x->EsperaSumir(semTitulo));
}

void TstJanelasInicio::caixaDeErroSemBase()
{
    // DBC.INI names a database that is not there.
    TAmbienteTeste amb;
    amb.GravaDbc(QStringLiteral("DB\\Falta.GDB"));
    GravaRegistro(QStringLiteral("Geral"), QStringLiteral("PrimeiraExecucao"), QStringLiteral("0"));
    TProgramaNaTela p(*m_x, amb);
    const auto erro = m_x->EsperaJanela(QRegularExpression(QStringLiteral("^Erro$")));
    QVERIFY2(erro, "sem a caixa de erro");
    VerificaJanela(*m_x, *erro, {kPrincipal});
    if (QTest::currentTestFailed())
        return;
    // Enter closes it; the database location dialog follows, painted too.
    QVERIFY(m_x->EsperaFoco(*erro));
    m_x->Tecla(QStringLiteral("Return"));
    const auto local = m_x->EsperaJanela(
        [&](const TServidorX::TJanela& j) { return !j.sobreposta && j.id != erro->id && !kPrincipal.match(j.titulo).hasMatch(); });
    QVERIFY2(local, "sem a janela da base de dados");
    VerificaJanela(*m_x, *local, {kPrincipal});
}

QTEST_GUILESS_MAIN(TstJanelasInicio)
#include "tst_janelasinicio.moc"
