/*
 * Checks how user and profile records behave against a real test database: saving, reading back,
 * change tracking, password checks and lookups. Each test gets its own environment, reaches the
 * settings object and the connection through it, and often compares an object with what plain SQL
 * finds in the table. Rows that the classes would not write themselves, such as passwords in clear
 * text, are inserted by SQL first. User tests that need a profile create it before the user,
 * because users find their profile through the settings object's list.
 */
#include "ambienteentidades.h"

#include <QTest>
#include <sodium.h>
#include <memory>

class TstUsuario : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void perfilGravaERecupera();
    void perfilSemLinha();
    void usuarioGravaERecupera();
    void usuarioAtualizaSoQuandoModificado();
    void usuarioComPerfilAusente();
    void senha_data();
    void senha();
    void ajustaSenhaMesmaSenha();
    void senhaEmTextoPuroEhProtegidaNoLogin();
    void falhaAoProtegerNaoImpedeLogin();
    void assinatura();
    void buscaDeUsuarios();
    void valorQueNaoCabe();

private:
    TPerfilDeUsuario* NovoPerfil(const QString& designacao, int privilegios);
    // Built anew by init() for every test and every data row; null while a _data function runs.
    std::unique_ptr<TAmbienteEntidades> m_amb;
};

void TstUsuario::init()
{
    // Tests count on starting without leftover rows: senha() inserts ID 5 again for each data row,
    // and several queries have no WHERE.
    m_amb = std::make_unique<TAmbienteEntidades>();
}
void TstUsuario::cleanup()
{
    // Without this reset, init() would build the next environment before the assignment destroyed
    // the old one, and the two would overlap.
    m_amb.reset();
}

TPerfilDeUsuario* TstUsuario::NovoPerfil(const QString& designacao, int privilegios)
{
    auto* p = new TPerfilDeUsuario; // owned by the settings object
    p->AjustaDesignacao(designacao);
    p->AjustaPrivilegios(privilegios);
    p->Grava();
    // Saving alone is not enough: PegaPerfil() hands back the very object held in this list, so a
    // profile left out of it would look absent to its users.
    m_amb->Config()->Perfis.Adiciona(p);
    return p;
}

void TstUsuario::perfilGravaERecupera()
{
    TPerfilDeUsuario padrao;
    // A new object counts as unsaved even when no setter ran, so this inserts a row holding the
    // default name and privileges.
    padrao.Grava(); // saved without changes
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT DESIGNACAO FROM PERFUSUARIOS")).toString(),
             QStringLiteral("Administrador"));
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT PRIVILEGIOS FROM PERFUSUARIOS")).toInt(), -1);

    TPerfilDeUsuario lido;
    lido.Recupera(padrao.PegaID());
    QCOMPARE(lido.PegaDesignacao(), QStringLiteral("Administrador"));
    QCOMPARE(lido.PegaPrivilegios(), -1);
    // Setting the value already held must not mark the object as modified; the real changes below
    // do.
    lido.AjustaPrivilegios(-1);
    QCOMPARE(lido.PegaEstado(), TObjetoPersistente::Gravado);
    lido.AjustaDesignacao(QStringLiteral("Técnico"));
    lido.AjustaPrivilegios(0x24);
    lido.Grava();

    db::TConsulta q(m_amb->Conexao(), QStringLiteral("SELECT * FROM PERFUSUARIOS"));
    q.Abre();
    TPerfilDeUsuario daLinha;
    // Reads the query's current row instead of searching by identifier. The table has a single row
    // here, so no ORDER BY is needed.
    daLinha.RecuperaDoDataSet(q);
    QCOMPARE(daLinha.PegaID(), padrao.PegaID());
    QCOMPARE(daLinha.PegaDesignacao(), QStringLiteral("Técnico"));
    QCOMPARE(daLinha.PegaPrivilegios(), 0x24);

    daLinha.Apaga();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PERFUSUARIOS")), 0);
}

void TstUsuario::perfilSemLinha()
{
    TPerfilDeUsuario p;
    // A missing row is no error: the fields are emptied, replacing the defaults of a new profile
    // ("Administrador", -1), and the object still ends up as Gravado.
    p.Recupera(99);
    QVERIFY(p.PegaDesignacao().isEmpty());
    QCOMPARE(p.PegaPrivilegios(), 0);
    QCOMPARE(p.PegaEstado(), TObjetoPersistente::Gravado);
}

void TstUsuario::usuarioGravaERecupera()
{
    NovoPerfil(QStringLiteral("Administrador"), -1);
    // The second profile is the one used, so a lookup that just took the first in the list would
    // fail.
    TPerfilDeUsuario* medico = NovoPerfil(QStringLiteral("Médico"), 1);
    TUsuario u;
    QCOMPARE(u.PegaIDPerfil(), -1);
    QVERIFY(!u.PegaPerfil());
    u.AjustaNome(QStringLiteral("Dr. Antônio"));
    u.AjustaCRM(QStringLiteral("12345-SP"));
    u.AjustaIdent(QStringLiteral("antonio"));
    u.AjustaSenha(QStringLiteral("segredo"));
    u.AjustaPerfil(medico);
    // The explicit length 6 matters: the data has a zero byte in fifth place, where a length taken
    // from the C string would stop at 4.
    u.AjustaAssinatura(QByteArray("BM\x01\x02\x00\x03", 6));
    u.Grava();
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT IDPERFIL FROM USUARIOS")).toInt(), medico->PegaID());

    // Shared by both ways of reading a user. A failing QCOMPARE leaves only this lambda, so the
    // test goes on to the next step though it is already marked as failed.
    auto confere = [&](const TUsuario& c) {
        QCOMPARE(c.PegaID(), u.PegaID());
        QCOMPARE(c.PegaEstado(), TObjetoPersistente::Gravado);
        QCOMPARE(c.PegaNome(), QStringLiteral("Dr. Antônio"));
        QCOMPARE(c.PegaCRM(), QStringLiteral("12345-SP"));
        QCOMPARE(c.PegaIdent(), QStringLiteral("antonio"));
        QCOMPARE(c.PegaSenha(), u.PegaSenha());
        QVERIFY(c.ConfereSenha(QStringLiteral("segredo")));
        // Compares addresses: the user must point to the listed profile, not to a copy with equal
        // values.
        QCOMPARE(c.PegaPerfil(), medico);
        QCOMPARE(c.PegaIDPerfil(), medico->PegaID());
        QCOMPARE(c.PegaAssinatura(), QByteArray("BM\x01\x02\x00\x03", 6));
    };
    TUsuario porId;
    porId.Recupera(u.PegaID());
    confere(porId);
    db::TConsulta q(m_amb->Conexao(), QStringLiteral("SELECT * FROM USUARIOS"));
    q.Abre();
    TUsuario daLinha;
    daLinha.RecuperaDoDataSet(q);
    confere(daLinha);

    daLinha.Apaga();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")), 0);

    // No row: empty texts and the profile of identifier 0 (none here).
    TUsuario semLinha;
    // Gives the object a profile first, to show that reading a missing row replaces it instead of
    // leaving the old one.
    semLinha.AjustaPerfil(medico);
    semLinha.Recupera(u.PegaID());
    QVERIFY(semLinha.PegaNome().isEmpty());
    QCOMPARE(semLinha.PegaIDPerfil(), 0);
    QVERIFY(!semLinha.PegaPerfil());
}

void TstUsuario::usuarioAtualizaSoQuandoModificado()
{
    TPerfilDeUsuario* adm = NovoPerfil(QStringLiteral("Administrador"), -1);
    TUsuario u;
    u.AjustaNome(QStringLiteral("Ana"));
    u.AjustaPerfil(adm);
    u.Grava();
    // Same name and same profile again: the state must stay Gravado.
    u.AjustaNome(QStringLiteral("Ana"));
    u.AjustaPerfil(adm);
    QCOMPARE(u.PegaEstado(), TObjetoPersistente::Gravado);
    // Changes the row behind the object's back, so that any write by the object shows. The first
    // Grava() has nothing to save and "mudou" survives; after the name changes, the whole row is
    // written and the object's own empty CRM replaces it.
    m_amb->Executa(QStringLiteral("UPDATE USUARIOS SET CRM = 'mudou'"));
    u.Grava();
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT CRM FROM USUARIOS")).toString(), QStringLiteral("mudou"));
    u.AjustaNome(QStringLiteral("Ana Maria"));
    u.Grava();
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT NOME || CRM FROM USUARIOS")).toString(), QStringLiteral("Ana Maria"));
}

void TstUsuario::usuarioComPerfilAusente()
{
    NovoPerfil(QStringLiteral("Administrador"), -1);
    m_amb->Executa(
        QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) VALUES (5, 'Rui', 'rui', 'x', 99)"));
    // The lists must be loaded after the INSERT, or the user would not be in them. Profile 99 does
    // not exist, so the user keeps the number without an object.
    m_amb->CarregaListas();
    TUsuario* rui = m_amb->Config()->PegaUsuarioPorId(5);
    QVERIFY(rui);
    QVERIFY(!rui->PegaPerfil());
    QCOMPARE(rui->PegaIDPerfil(), 99);
    // Saving it keeps the identifier its row had.
    rui->AjustaNome(QStringLiteral("Rui Costa"));
    rui->Grava();
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT IDPERFIL FROM USUARIOS WHERE ID = 5")).toInt(), 99);
}

void TstUsuario::senha_data()
{
    QTest::addColumn<QString>("guardada"); // empty: set through AjustaSenha("1234")
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("hash, a mesma") << ""
                                   << "1234" << true;
    QTest::newRow("hash, com brancos") << ""
                                       << "  1234 " << true;
    QTest::newRow("hash, outra") << ""
                                 << "12345" << false;
    QTest::newRow("hash, vazia") << ""
                                 << "" << false;
    QTest::newRow("texto, a mesma") << "1234"
                                    << "1234" << true;
    QTest::newRow("texto guardado com brancos") << " 1234  "
                                                << "1234" << true;
    QTest::newRow("texto, outra") << "1234"
                                  << "4321" << false;
    QTest::newRow("texto, maiúsculas contam") << "abc"
                                              << "ABC" << false;
    // A stored hash whose cost was raised (a login would take minutes) is
    // refused as it stands, even for its own password.
    char caro[crypto_pwhash_STRBYTES] = {};
    // Hashes the 4 characters of "1234" with 5 passes over 8192 bytes, quick to compute but above
    // the minimum cost the test environment sets. If libsodium fails, the text is left empty and
    // senha() would set "1234" itself; the password would then be accepted where false is
    // expected, so the row fails instead of passing unnoticed.
    if (sodium_init() < 0 || crypto_pwhash_str_alg(caro, "1234", 4, 5, 8192, crypto_pwhash_ALG_ARGON2ID13) != 0)
        caro[0] = 0;
    QTest::newRow("hash com custo acima do limite") << QString::fromLatin1(caro) << "1234" << false;
}

void TstUsuario::senha()
{
    QFETCH(QString, guardada);
    QFETCH(QString, digitada);
    QFETCH(bool, aceita);
    TUsuario u;
    if (guardada.isEmpty()) {
        u.AjustaSenha(QStringLiteral("1234"));
        QVERIFY(u.PegaSenha().startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!u.PegaSenha().contains(QStringLiteral("1234")));
    } else {
        // The stored text is pasted into the SQL literal, so a data row must not contain a single
        // quote.
        m_amb->Executa(
            QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) VALUES (5, 'Rui', 'rui', '%1', 1)")
                .arg(guardada));
        u.Recupera(5);
        QCOMPARE(u.PegaSenha(), guardada);
        // The "$argon2id$" prefix alone separates a hash from clear text. The costly hash
        // therefore counts as a hash, and its refusal comes from the check of its cost.
        QCOMPARE(u.SenhaEmTextoPuro(), !guardada.startsWith(QStringLiteral("$argon2id$")));
    }
    QCOMPARE(u.ConfereSenha(digitada), aceita);
}

void TstUsuario::ajustaSenhaMesmaSenha()
{
    TUsuario u;
    u.AjustaSenha(QStringLiteral("abc"));
    u.Grava();
    const QString hash = u.PegaSenha();
    // Blanks around the password are dropped, so this is the current one and nothing changes. Each
    // hash takes a new random salt, so an equal text proves that it was not computed again.
    u.AjustaSenha(QStringLiteral(" abc "));
    QCOMPARE(u.PegaEstado(), TObjetoPersistente::Gravado);
    QCOMPARE(u.PegaSenha(), hash);
    u.AjustaSenha(QStringLiteral("xyz"));
    QCOMPARE(u.PegaEstado(), TObjetoPersistente::Modificado);
    QVERIFY(u.PegaSenha() != hash);
    QVERIFY(u.ConfereSenha(QStringLiteral("xyz")));

    // A clear value is always replaced, even by the same password.
    m_amb->Executa(
        QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) VALUES (50, 'Rui', 'rui', 'abc', 1)"));
    TUsuario t;
    t.Recupera(50);
    t.AjustaSenha(QStringLiteral("abc"));
    QCOMPARE(t.PegaEstado(), TObjetoPersistente::Modificado);
    t.Grava();
    const QString gravada = m_amb->Valor(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE ID = 50")).toString();
    QVERIFY(gravada.startsWith(QStringLiteral("$argon2id$")));
}

void TstUsuario::senhaEmTextoPuroEhProtegidaNoLogin()
{
    m_amb->Executa(QStringLiteral(
        "INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) VALUES (5, 'Rui', 'rui', ' 1234 ', 1)"));
    TUsuario u;
    u.Recupera(5);
    // Leaves an unsaved name on the object, to tell apart writing the password and saving the
    // whole user.
    u.AjustaNome(QStringLiteral("Pendente"));
    // A wrong password must leave the stored clear text exactly as it was, blanks included.
    QVERIFY(!u.ConfereSenhaDoLogin(QStringLiteral("4321")));
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT SENHA FROM USUARIOS")).toString(), QStringLiteral(" 1234 "));

    // The accepted login itself writes the hash to the row, with no call to Grava(), and updates
    // the object to match.
    QVERIFY(u.ConfereSenhaDoLogin(QStringLiteral("1234")));
    const QString gravada = m_amb->Valor(QStringLiteral("SELECT SENHA FROM USUARIOS")).toString();
    QVERIFY(gravada.startsWith(QStringLiteral("$argon2id$")));
    QCOMPARE(u.PegaSenha(), gravada);
    // Only the password went: the pending change stays pending.
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT NOME FROM USUARIOS")).toString(), QStringLiteral("Rui"));
    QCOMPARE(u.PegaEstado(), TObjetoPersistente::Modificado);
    // The next login checks the hash.
    TUsuario depois;
    depois.Recupera(5);
    QVERIFY(!depois.SenhaEmTextoPuro());
    QVERIFY(depois.ConfereSenhaDoLogin(QStringLiteral("1234")));
    QVERIFY(!depois.ConfereSenhaDoLogin(QStringLiteral(" 1234 x")));
}

void TstUsuario::falhaAoProtegerNaoImpedeLogin()
{
    m_amb->Executa(
        QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) VALUES (5, 'Rui', 'rui', '1234', 1)"));
    TUsuario u;
    u.Recupera(5);
    // The database name is read before closing, since Abre() needs it to connect again for the
    // final check.
    const QString banco = m_amb->Conexao().Banco();
    m_amb->Conexao().Fecha();
    // Must come before the login. It also makes the warning compulsory: the test fails if no
    // message matches.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Senha do usuário 5 mantida em texto")));
    // With the connection closed the hash cannot be stored; the login still succeeds and the
    // object keeps the clear text, in step with the row.
    QVERIFY(u.ConfereSenhaDoLogin(QStringLiteral("1234")));
    QCOMPARE(u.PegaSenha(), QStringLiteral("1234"));
    m_amb->Conexao().Abre(banco);
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT SENHA FROM USUARIOS")).toString(), QStringLiteral("1234"));
}

void TstUsuario::assinatura()
{
    TUsuario u;
    u.AjustaAssinatura(QByteArray(5000, 'G'));
    u.Grava();
    u.AjustaAssinatura(QByteArray()); // empty: the old picture stays
    QCOMPARE(u.PegaEstado(), TObjetoPersistente::Gravado);
    QCOMPARE(u.PegaAssinatura().size(), 5000);
    // The old picture had 5000 bytes; none of its last 4960 may follow the new 40 when the row is
    // read back.
    u.AjustaAssinatura(QByteArray(40, 'p')); // smaller: only its bytes remain
    QCOMPARE(u.PegaEstado(), TObjetoPersistente::Modificado);
    u.Grava();
    TUsuario lido;
    lido.Recupera(u.PegaID());
    QCOMPARE(lido.PegaAssinatura(), QByteArray(40, 'p'));
}

void TstUsuario::buscaDeUsuarios()
{
    NovoPerfil(QStringLiteral("Administrador"), -1);
    m_amb->Executa(
        QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) VALUES (1, 'Ana', '  ana ', '', 1)"));
    m_amb->Executa(QStringLiteral(
        "INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) VALUES (2, 'Remoto', 'Remoto', '', 1)"));
    m_amb->CarregaListas();
    TConfiguracao* c = m_amb->Config();
    QCOMPARE(c->Usuarios.PegaQuantidade(), 1); // "Remoto" is not listed

    TUsuario* ana = c->Usuarios.Item<TUsuario>(0);
    // The row holds "  ana ", but the listed user answers to the text without blanks.
    QCOMPARE(c->PegaUsuarioPorIdent(QStringLiteral("ana")), ana);
    QCOMPARE(c->PegaUsuarioPorId(1), ana);
    QCOMPARE(c->PegaUsuarioPorNome(QStringLiteral("Ana")), ana);
    // The text with blanks is not in the list: the database is asked with it.
    TUsuario* doBanco = c->PegaUsuarioPorIdent(QStringLiteral("  ana "));
    // Same row, another object: a user found through the database is not the listed one, so
    // compare identifiers, not pointers.
    QVERIFY(doBanco && doBanco != ana);
    QCOMPARE(doBanco->PegaID(), 1);
    QVERIFY(!c->PegaUsuarioPorIdent(QStringLiteral("ANA")));
    QVERIFY(!c->PegaUsuarioPorIdent(QString(30, u'a'))); // longer than the column: nobody

    TUsuario* remoto = c->PegaUsuarioPorId(2);
    QVERIFY(remoto);
    QCOMPARE(remoto->PegaIdent(), QStringLiteral("Remoto"));
    QVERIFY(c->PegaUsuarioPorId(2) != remoto); // every lookup reads again
    QVERIFY(!c->PegaUsuarioPorId(-1));
    QVERIFY(!c->PegaUsuarioPorNome(QStringLiteral("ninguém")));

    // Takes the user out of the list only; the row stays, so the lookup below still finds ID 1.
    // From here on ana serves just as an address to compare and is not dereferenced.
    c->Usuarios.Remove(ana);
    QCOMPARE(c->PegaUsuarioPorId(1)->PegaID(), 1); // from the database now
    QVERIFY(c->PegaUsuarioPorId(1) != ana);
}

void TstUsuario::valorQueNaoCabe()
{
    TUsuario u;
    u.AjustaNome(QStringLiteral("Ana"));
    // Saved once while valid, so the failing save below is an update, and the row must keep its
    // empty IDENT.
    u.Grava();
    // One character more than the 20 the column takes; the message must name the field and the
    // limit.
    u.AjustaIdent(QString(21, u'a'));
    const QString erro = TAmbienteEntidades::ErroAoGravar(u);
    QVERIFY2(erro.contains(QStringLiteral("\"Identificação\" do usuário aceita no máximo 20")), qPrintable(erro));
    QVERIFY(m_amb->Valor(QStringLiteral("SELECT IDENT FROM USUARIOS")).toString().isEmpty());

    TPerfilDeUsuario p;
    p.AjustaDesignacao(QString(31, u'x'));
    // Here the failure hits a first save, which must leave no row behind.
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, p.Grava());
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PERFUSUARIOS")), 0);
}

// No GUI is needed. The class is declared in this .cpp, so its moc output has to be included here,
// after the declaration.
QTEST_GUILESS_MAIN(TstUsuario)
#include "tst_usuario.moc"
