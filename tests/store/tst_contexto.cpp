// The application context: controllers made and freed in their order, the
// start that needs a user, login checks, the open exam and the export
// name and folder templates, and the connection with each kind of file.
#include "ambienteentidades.h"
#include "exam/exameitb.h"
#include "mensagensteste.h"
#include "platform/mensagens.h"
#include "store/paciente.h"
#include "platform/pastas.h"

#include <QTest>
#include <memory>
#include <stdexcept>

namespace {

// Shared log of controller lifetimes, "+name" on creation and "-name" on destruction. Tests
// compare the whole list, so an entry left from an earlier test would break them; init() empties
// it.
QStringList g_registro;

// Does nothing but log its own creation and destruction. The destructor is an override, so the "-"
// entry also appears when the object is freed through a TControlador pointer.
class TControladorFalso : public TControlador {
public:
    explicit TControladorFalso(QString nome) : m_nome(std::move(nome)) { g_registro << QStringLiteral("+") + m_nome; }
    ~TControladorFalso() override { g_registro << QStringLiteral("-") + m_nome; }

private:
    QString m_nome;
};

// Indexed by the numeric value of TPapelControlador, so it needs one name per role in enum order.
// A role added without a name here would make the factories read past the end.
const char* const kNomes[] = {"configuracao", "login", "usuarios", "pacientesexames", "exame", "laudo", "relatorio"};

// Registering creates nothing: the factories run when a TSolvira is built, so call this before
// that. The role whose index equals falhaEm throws instead of creating; the default -1 matches no
// index.
void RegistraFalsos(int falhaEm = -1)
{
    for (int i = 0; i < QuantidadeControladores; ++i)
        RegistraControlador(TPapelControlador(i), [i, falhaEm]() -> std::unique_ptr<TControlador> {
            if (i == falhaEm)
                throw std::runtime_error("falha ao criar");
            return std::make_unique<TControladorFalso>(QString::fromLatin1(kNomes[i]));
        });
}

// Registrations outlive the TSolvira that used them, so they are replaced with empty functions.
// This also drops the session start of inicializaExigeUsuario, whose lambda refers to a local user
// that dies with that test.
void LimpaRegistros()
{
    for (int i = 0; i < QuantidadeControladores; ++i)
        RegistraControlador(TPapelControlador(i), {});
    RegistraInicioDeSessao({});
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the test it
// is named after, and init and cleanup run around every test and every table row. Renaming one of
// a pair separates them.
class TstContexto : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controladoresNaOrdem();
    void falhaAoCriarLiberaOsJaCriados();
    void inicializaExigeUsuario();
    void validaLogin_data();
    void validaLogin();
    void exameAtual();
    void nomeArquivoExportacao_data();
    void nomeArquivoExportacao();
    void caminhoExportacao_data();
    void caminhoExportacao();
    void limpaNomeArquivo_data();
    void limpaNomeArquivo();
    void conexao_data();
    void conexao();
    void gradeQueFalhaFechaTudo();

private:
    // Gathers the messages raised during a test. It is rebuilt for each table row, so Quantidade()
    // counts from zero every time.
    std::unique_ptr<TMensagensTeste> m_mensagens;
};

void TstContexto::init()
{
    g_registro.clear();
    // The termination request is global state; conexao checks that it is still false after
    // connecting.
    AjustaTerminoSolicitado(false);
    m_mensagens = std::make_unique<TMensagensTeste>();
}

// Runs even when a QVERIFY or QCOMPARE has failed and left the test early, so the global
// registrations do not leak into the next one.
void TstContexto::cleanup()
{
    LimpaRegistros();
    m_mensagens.reset();
}

void TstContexto::controladoresNaOrdem()
{
    TAmbienteTeste amb;
    RegistraFalsos();
    RegistraControlador(TPapelControlador::Laudo, {}); // a later issue's controller not built yet
    {
        TSolvira s;
        QCOMPARE(pSolvira, &s);
        // Creation follows the enum order, and the role with an empty factory is skipped without
        // stopping the ones after it.
        QCOMPARE(g_registro, QStringList({"+configuracao", "+login", "+usuarios", "+pacientesexames", "+exame",
                                          "+relatorio"}));
        QVERIFY(s.PegaControlador(TPapelControlador::Laudo) == nullptr);
        QVERIFY(s.PegaControlador(TPapelControlador::Exame) != nullptr);
        // The fake login controller answers no rights: none are given.
        QVERIFY(s.PegaPermissoes() == TPermissoes{});
        QCOMPARE(s.PegaTipoExameAtual(), -1);
        QVERIFY(s.PegaUsuarioAtual() == nullptr);
        QCOMPARE(s.PegaNomeUsuarioLogado(), QString());
        QVERIFY(s.PegaInicio());
        QVERIFY(!s.PegaConectado());
        // Empties the creation half, so the check after the block sees destructions alone.
        g_registro.clear();
    }
    // The release order is fixed and is not the reverse of creation: usuarios goes first and login
    // last, although relatorio was the last one made.
    QCOMPARE(g_registro, QStringList({"-usuarios", "-relatorio", "-exame", "-pacientesexames", "-configuracao",
                                      "-login"}));
    QVERIFY(pSolvira == nullptr);
}

void TstContexto::falhaAoCriarLiberaOsJaCriados()
{
    TAmbienteTeste amb;
    // Index 3 is pacientesexames, so configuracao, login and usuarios exist when the exception
    // leaves the constructor. They must be freed in the same relative order as in a normal
    // shutdown, and pSolvira must not keep pointing to the failed object.
    RegistraFalsos(3);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TSolvira());
    QCOMPARE(g_registro, QStringList({"+configuracao", "+login", "+usuarios", "-usuarios", "-configuracao", "-login"}));
    QVERIFY(pSolvira == nullptr);
}

// Inicializa needs two things at once: a session start that returns true and a current user. The
// four steps take away one or both, with the single success in the third.
void TstContexto::inicializaExigeUsuario()
{
    TAmbienteEntidades amb;
    TSolvira& s = *pSolvira;
    QVERIFY(!s.Inicializa()); // nothing registered: nobody can log in

    RegistraInicioDeSessao([] { return true; }); // claims success, sets no user
    QVERIFY(!s.Inicializa());

    TUsuario usuario;
    usuario.AjustaNome(QStringLiteral("Dra. Ana"));
    RegistraInicioDeSessao([&] {
        pSolvira->AjustaUsuarioLogado(&usuario);
        return true;
    });
    QVERIFY(s.Inicializa());
    QCOMPARE(s.PegaNomeUsuarioLogado(), QStringLiteral("Dra. Ana"));

    // The step before did log a user in, yet the false answer alone is enough to refuse the start.
    RegistraInicioDeSessao([] { return false; }); // refused login
    QVERIFY(!s.Inicializa());
}

void TstContexto::validaLogin_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QString>("usuarioDepois"); // name of the current user afterwards
    // The current user before each attempt is "Beto".
    QTest::newRow("login desconhecido") << "carla" << "segredo" << false << "Beto";
    // A known login with a bad password also logs out the current user, so the name reads empty.
    // An unknown login leaves Beto in place.
    QTest::newRow("senha errada") << "ana" << "errada" << false << "";
    QTest::newRow("senha vazia") << "ana" << "" << false << "";
    QTest::newRow("certo") << "ana" << "segredo" << true << "Ana";
    // Blanks around the typed password are ignored: "  segredo " matches the stored "segredo".
    QTest::newRow("senha com brancos") << "ana" << "  segredo " << true << "Ana";
    // Here the blanks are on the stored side: the user is saved as " beto " and still answers to
    // "beto".
    QTest::newRow("login guardado com brancos") << "beto" << "b123" << true << "Beto";
    // "ANA" does not match "ana", so it counts as an unknown login and Beto stays, unlike in the
    // wrong password rows.
    QTest::newRow("maiusculas contam") << "ANA" << "segredo" << false << "Beto";
}

void TstContexto::validaLogin()
{
    QFETCH(QString, login);
    QFETCH(QString, senha);
    QFETCH(bool, aceito);
    QFETCH(QString, usuarioDepois);
    TAmbienteEntidades amb;
    auto novo = [&](const QString& nome, const QString& ident, const QString& s) {
        auto* u = new TUsuario; // owned by the settings object
        u->AjustaNome(nome);
        u->AjustaIdent(ident);
        u->AjustaSenha(s);
        u->Grava();
        amb.Config()->Usuarios.Adiciona(u);
        return u;
    };
    novo(QStringLiteral("Ana"), QStringLiteral("ana"), QStringLiteral("segredo"));
    TUsuario* beto = novo(QStringLiteral("Beto"), QStringLiteral(" beto "), QStringLiteral("b123"));
    // Starting with a user set is what lets the rows tell "left alone" (Beto) from "cleared"
    // (empty).
    pSolvira->AjustaUsuarioLogado(beto);
    QCOMPARE(pSolvira->ValidaLogin(login, senha), aceito);
    QCOMPARE(pSolvira->PegaNomeUsuarioLogado(), usuarioDepois);
}

// The exam kind follows the exam pointer: setting an exam gives its kind, setting null gives -1.
// The exam is a local object, so the context only borrows it.
void TstContexto::exameAtual()
{
    TAmbienteTeste amb;
    TSolvira s;
    TExameITB exame;
    s.AjustaExameAtual(&exame);
    // QCOMPARE needs both sides to have the same type, hence the cast to the base pointer.
    QCOMPARE(s.PegaExameAtual(), static_cast<TExame*>(&exame));
    QCOMPARE(s.PegaTipoExameAtual(), int(ExameITB));
    s.AjustaExameAtual(nullptr);
    QVERIFY(s.PegaExameAtual() == nullptr);
    QCOMPARE(s.PegaTipoExameAtual(), -1);
}

// Rule behind the rows: the first <word> is looked up without regard to case. A known word gives
// way to the patient's data; an unknown one loses its brackets and stays as text.
void TstContexto::nomeArquivoExportacao_data()
{
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<bool>("comExame");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("padrao") << "<PACIENTE>" << true << "Maria Souza";
    QTest::newRow("prefixo e prontuario") << "Exame_<PRONTUARIO>" << true << "Exame_P-77";
    // One replacement per template: the second marker stays, brackets included.
    QTest::newRow("so o primeiro marcador") << "<PACIENTE><PRONTUARIO>" << true << "Maria Souza<PRONTUARIO>";
    QTest::newRow("marcador em minusculas") << "<paciente>.pdf" << true << "Maria Souza.pdf";
    QTest::newRow("palavra desconhecida") << "a<Outra>b" << true << "aOutrab";
    QTest::newRow("sem marcador") << "laudo" << true << "laudo";
    QTest::newRow("sem fechamento") << "laudo<PACIENTE" << true << "laudo<PACIENTE";
    // The closing bracket is searched for after the opening one. The ">" at position 1 comes
    // before the "<" at position 3, so it is plain text and <PRONTUARIO> still becomes P-77.
    QTest::newRow("fechamento antes") << "x>y<PRONTUARIO>" << true << "x>yP-77";
    QTest::newRow("vazio") << "" << true << "";
    // No exam open: no patient's name or record number, the marker stays a word.
    QTest::newRow("sem exame aberto") << "<PACIENTE>_laudo" << false << "PACIENTE_laudo";
    QTest::newRow("sem exame, prontuario em minusculas") << "x<prontuario>" << false << "xprontuario";
}

void TstContexto::nomeArquivoExportacao()
{
    QFETCH(QString, modelo);
    QFETCH(bool, comExame);
    QFETCH(QString, esperado);
    TAmbienteTeste amb;
    TSolvira s;
    TPaciente paciente;
    paciente.AjustaNome(QStringLiteral("Maria Souza"));
    paciente.AjustaProntuario(QStringLiteral("P-77"));
    TExameITB exame;
    exame.AjustaPaciente(&paciente);
    if (comExame)
        s.AjustaExameAtual(&exame);
    s.PegaConfiguracao()->AjustaNomeArquivoExportacao(modelo);
    QCOMPARE(s.MontaNomeArquivoExportacao(), esperado);
    if (!comExame) {
        // An exam closed from a question keeps its object with the kind
        // set to none: no exam is open either.
        s.AjustaExameAtual(&exame);
        // Must come after AjustaExameAtual, which sets the kind from the exam and would undo
        // ExameNenhum if called second.
        s.AjustaTipoExameAtual(ExameNenhum);
        QCOMPARE(s.MontaNomeArquivoExportacao(), esperado);
    }
}

// Same bracket rule as for the file name, but the known word is PADRAO, which becomes the program
// folder. The text after the marker is appended as it stands, with no separator added.
void TstContexto::caminhoExportacao_data()
{
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("esperado");
    const QString programa = pastas::PastaPrograma();
    QTest::newRow("padrao") << "<PADRAO>" << programa;
    QTest::newRow("subpasta do programa") << "<PADRAO>Exportados" << programa + QStringLiteral("Exportados");
    QTest::newRow("minusculas") << "<padrao>x" << programa + QStringLiteral("x");
    QTest::newRow("outra palavra") << "/dados/<Laudos>/2026" << "/dados/Laudos/2026";
    QTest::newRow("pasta fixa") << "/home/clinica/exportacao" << "/home/clinica/exportacao";
}

void TstContexto::caminhoExportacao()
{
    QFETCH(QString, modelo);
    QFETCH(QString, esperado);
    TAmbienteTeste amb;
    TSolvira s;
    s.PegaConfiguracao()->AjustaCaminhoExportacao(modelo);
    QCOMPARE(s.MontaCaminhoExportacao(), esperado);
}

// Unwanted characters are removed, not replaced, so "a/b/c" becomes "abc" and different names can
// end up equal.
void TstContexto::limpaNomeArquivo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("comum") << "Maria Souza" << "Maria Souza";
    QTest::newRow("barras") << "a/b/c" << "abc";
    // The slashes have to go before the leading dots: "....etcpasswd" then loses its dots. In the
    // other order, dots hidden behind a slash would remain at the start.
    QTest::newRow("subida de pasta") << "../../etc/passwd" << "etcpasswd";
    QTest::newRow("oculto") << ".laudo" << "laudo";
    QTest::newRow("nulo") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "ab";
    QTest::newRow("ponto no meio fica") << "laudo.pdf" << "laudo.pdf";
    // The literal is split after \x01 because a following "b" would be read as another hex digit
    // of the escape.
    QTest::newRow("controle") << QStringLiteral("a\x01" "b\tc\x7f") << "abc";
}

void TstContexto::limpaNomeArquivo()
{
    QFETCH(QString, nome);
    QFETCH(QString, esperado);
    QCOMPARE(TSolvira::LimpaNomeArquivo(nome), esperado);
}

void TstContexto::conexao_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("conecta");
    QTest::addColumn<QString>("banco"); // "@" stands for the shared-data folder
    // A relative path is placed under the shared-data folder and its backslashes become slashes.
    QTest::newRow("local relativo") << "Local" << "DB\\Pressoria.GDB" << "" << true << "@DB/Pressoria.GDB";
    // The type is matched without regard to case, and a path that is already absolute is not
    // joined to the folder again.
    QTest::newRow("local absoluto maiusculas") << "LOCAL" << "@DB/Pressoria.GDB" << "" << true << "@DB/Pressoria.GDB";
    // Nothing listens on port 1: the server connection fails with a message.
    QTest::newRow("rede sem servidor") << "Rede" << "/srv/Pressoria.GDB" << "127.0.0.1/1" << false
                                       << "127.0.0.1/1:/srv/Pressoria.GDB";
    // An unknown type leaves the database name empty and fails with the same kind of message as a
    // refused connection.
    QTest::newRow("tipo desconhecido") << "Servidor" << "DB\\Pressoria.GDB" << "" << false << "";
}

void TstContexto::conexao()
{
    QFETCH(QString, tipo);
    QFETCH(QString, local);
    QFETCH(QString, ip);
    QFETCH(bool, conecta);
    QFETCH(QString, banco);
    TAmbienteTeste amb;
    const QString pasta = amb.PastaDados();
    std::make_unique<TBancoTeste>(amb).reset(); // the database file, left closed
    // The settings must be on disk before ConectaBaseDeDados is called, since tipo, local and ip
    // reach the context through them.
    amb.GravaDbc(QString(local).replace(u'@', pasta), tipo, ip);
    TpDataModule dm;
    TSolvira s;
    QCOMPARE(s.ConectaBaseDeDados(), conecta);
    QCOMPARE(s.PegaConectado(), conecta);
    QCOMPARE(s.PegaBancoConexao(), QString(banco).replace(u'@', pasta));
    // On a string list, contains() matches a whole entry, so the parameter must be exactly
    // "DataBase=" plus the name, even when the name is empty.
    QVERIFY(s.PegaParametrosConexao().contains(QStringLiteral("DataBase=") + s.PegaBancoConexao()));
    // Joined into one text first, so that the password is found even as part of a longer entry.
    QVERIFY(!s.PegaParametrosConexao().join(u'\n').contains(TSolvira::SenhaBancoDeDados()));
    QVERIFY(!TerminoSolicitado());
    if (conecta) {
        QCOMPARE(m_mensagens->Quantidade(), 0);
        // The grids are open once connected.
        for (const TModeloConsulta* m : std::initializer_list<const TModeloConsulta*>{&dm.pSQLClientDataSetPacientes, &dm.pQueryMostraResponsavelExame,
                                         &dm.pSQLClientDataSetExames, &dm.pSQLClientDataSetAndamento,
                                         static_cast<const TModeloConsulta*>(&dm.pClientDataSetFrases)})
            QVERIFY(m->Ativo());
        // Disconnecting must close the grids as well as the connection, and reset the flag that
        // PegaConectado reads.
        s.DesconectaBaseDeDados();
        QVERIFY(!dm.pSQLConnection.Aberta());
        QVERIFY(!dm.pSQLClientDataSetPacientes.Ativo());
        QVERIFY(!s.PegaConectado());
    } else {
        // One failure gives exactly one message. Only its start is compared, because the rest
        // depends on the cause.
        QCOMPARE(m_mensagens->Quantidade(), 1);
        QVERIFY(m_mensagens->Textos()[0].startsWith(QStringLiteral("Erro: Erro ao conectar à base de dados: ")));
        QVERIFY(!dm.pSQLConnection.Aberta());
    }
}

// The database itself opens here, but one grid cannot. That counts as a failed connection: one
// message, and everything opened so far is closed again.
void TstContexto::gradeQueFalhaFechaTudo()
{
    TAmbienteTeste amb;
    {
        // The inner block closes this connection, with the table already dropped, before the
        // context opens the same database. The query is declared after banco, so it is destroyed
        // before the connection it uses.
        TBancoTeste banco(amb);
        banco.GravaDbcIni();
        db::TConsulta q(banco.Conexao(), QStringLiteral("DROP TABLE FRASES"));
        q.Executa(); // a database the phrase list cannot be read from
    }
    TpDataModule dm;
    TSolvira s;
    QVERIFY(!s.ConectaBaseDeDados());
    QCOMPARE(m_mensagens->Quantidade(), 1);
    QVERIFY(m_mensagens->Textos()[0].startsWith(QStringLiteral("Erro: Erro ao conectar à base de dados: ")));
    QVERIFY(!dm.pSQLConnection.Aberta());
    // The grids opened before the failure show nothing of it.
    QVERIFY(!dm.pSQLClientDataSetPacientes.Ativo());
    QVERIFY(!dm.pSQLClientDataSetExames.Ativo());
}

// Runs with a QCoreApplication, so no display is needed. The .moc include that follows is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstContexto)
#include "tst_contexto.moc"
