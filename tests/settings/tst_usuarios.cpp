// Users and profiles: unique names and logins (trimmed, A to Z folded), the
// password rules, the administrator profile and user, exams that keep a
// user, the signature's bound, the lists other parts ask for, and the
// window's "&Cancelar" putting everything back.
#include "ambienteconfiguracao.h"
#include "settings/controladorusuarios.h"

#include <QImage>
#include <QtTest>

// Drives TFormUsuarios without a visible window: a test fills the fields of f.Tela, calls the
// click or change handler a user would trigger, then reads Tela, the recorded messages, the
// objects in memory and the database. init gives each data row a fresh environment with the
// administrator at position 0, MARIA at 1 and JOSÉ at 2, and the tests rely on those positions.
// Handlers work on the current selection and mode, so the order of calls matters: select, start
// the edit, fill in, then confirm.
class TstUsuarios : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nomesELogins_data();
    void nomesELogins();
    void alteraParaNomeDeOutro();
    void senha_data();
    void senha();
    void senhaMantidaSemTexto();
    void administrador();
    void perfilAdministrador_data();
    void perfilAdministrador();
    void excluiPerfil();
    void crmSoDeMedico();
    void usuarioTemExames_data();
    void usuarioTemExames();
    void assinatura_data();
    void assinatura();
    void listas();
    void cancelarRestaura();
    void botoesDaPaginaVisivel();

private:
    std::unique_ptr<TAmbienteConfiguracao> m_amb;
    // The configuration in memory. Comparing it with Conta, which queries the database, tells a
    // change that was saved from one that is still pending.
    TConfiguracao& C() { return *m_amb->Config(); }
    TControladorUsuarios& Ctl() { return *pControladorUsuarios; }
    int Conta(const QString& sql) { return m_amb->Banco().Conta(sql); }
    // A new user through the window's handlers; answers whether it was accepted.
    bool Inclui(TFormUsuarios& f, const QString& nome, const QString& login, const QString& senha = QStringLiteral("1234"),
                int perfil = 0);
};

void TstUsuarios::init()
{
    m_amb = std::make_unique<TAmbienteConfiguracao>();
    m_amb->NovoUsuario(QStringLiteral("MARIA"), QStringLiteral("maria"), QStringLiteral("1234"), -1);
    m_amb->NovoUsuario(QStringLiteral("JOSÉ"), QStringLiteral("ze"), QStringLiteral("1234"), -1);
}

void TstUsuarios::cleanup()
{
    // The hook is static and outlives the test, and the one set by cancelarRestaura captures this
    // and uses m_amb. It is emptied before the environment goes, and here rather than in the test,
    // because cleanup also runs after a failed check has left the test early.
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Usuarios, {});
    m_amb.reset();
}

bool TstUsuarios::Inclui(TFormUsuarios& f, const QString& nome, const QString& login, const QString& senha, int perfil)
{
    f.pBotaoNovoUsuarioClick();
    f.Tela.NomeUsuario = nome;
    f.Tela.Ident = login;
    f.Tela.Senha = senha;
    f.Tela.ConfirmacaoSenha = senha;
    f.Tela.IndicePerfilUsuario = perfil;
    f.pBotaoUsuarioOkClick();
    // The handler's outcome is read from the mode: an accepted user brings the form back to
    // browsing, while a refused one leaves it in NovoUsuario with the message recorded.
    return f.Tela.Modo == TTelaUsuarios::Navegando;
}

void TstUsuarios::nomesELogins_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("mensagem"); // "" accepted
    const QString nome = QStringLiteral("Pressoria: Existe um usuário com o mesmo nome, escolha outro nome.");
    const QString login = QStringLiteral("Pressoria: Existe um usuário com o mesmo login, escolha outro login.");
    QTest::newRow("maria") << "maria" << "m2" << nome;
    QTest::newRow("Maria com brancos") << "  Maria " << "m2" << nome;
    // Folding stops at A to Z, so "É" and "é" remain different letters: "josé" does not match the
    // stored "JOSÉ" and the user is accepted, taking the list from 3 to 4.
    QTest::newRow("josé minúsculo é outro nome") << "josé" << "j2" << "";
    QTest::newRow("login em maiúsculas") << "Outra" << "MARIA" << login;
    QTest::newRow("login com brancos") << "Outra" << " ze " << login;
    // Matches the built-in user's login "Administrador" once case is folded.
    QTest::newRow("login do administrador") << "Outra" << "administrador" << login;
    // init adds no user with this login, yet it is refused: the name is reserved, whatever its
    // case.
    QTest::newRow("Remoto é do telemedicina") << "Outra" << "remoto" << login;
    QTest::newRow("novo") << "Outra" << "outra" << "";
}

void TstUsuarios::nomesELogins()
{
    QFETCH(QString, nome);
    QFETCH(QString, login);
    QFETCH(QString, mensagem);
    TFormUsuarios f;
    f.FormShow();
    // 3 here: the administrator and the two users from init. A refusal must leave it at 3.
    const int antes = C().Usuarios.PegaQuantidade();
    QCOMPARE(Inclui(f, nome, login), mensagem.isEmpty());
    QCOMPARE(m_amb->mensagens.Textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    QCOMPARE(C().Usuarios.PegaQuantidade(), mensagem.isEmpty() ? antes + 1 : antes);
    if (mensagem.isEmpty()) {
        // Saved at once, and shown selected.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")), antes + 1);
        QCOMPARE(f.Tela.Usuarios.value(f.Tela.IndiceUsuario), nome);
    }
}

void TstUsuarios::alteraParaNomeDeOutro()
{
    TFormUsuarios f;
    f.FormShow();
    f.Tela.IndiceUsuario = 2; // JOSÉ
    f.pComboBoxUsuariosChange(2);
    f.pBotaoAlterarUsuarioClick();
    QCOMPARE(f.Tela.NomeUsuario, QStringLiteral("JOSÉ"));
    // Its own name (any case) is no clash; another's is.
    f.Tela.NomeUsuario = QStringLiteral("José");
    // Folded, "José" equals the stored "JOSÉ", so this would clash with itself if the search did
    // not skip the user being altered.
    f.pBotaoUsuarioOkClick();
    QVERIFY(m_amb->mensagens.Textos().isEmpty());
    f.pBotaoAlterarUsuarioClick();
    f.Tela.NomeUsuario = QStringLiteral("Maria");
    f.pBotaoUsuarioOkClick();
    QCOMPARE(m_amb->mensagens.Textos().size(), 1);
    // A refusal keeps the edit open so the name can be corrected. Neither the list nor the stored
    // user has taken "Maria": both still hold the "José" accepted before.
    QCOMPARE(f.Tela.Modo, int(TTelaUsuarios::AlterandoUsuario));
    QCOMPARE(f.Tela.Usuarios.value(f.Tela.IndiceUsuario), QStringLiteral("José"));
    QCOMPARE(C().Usuarios.Item<TUsuario>(2)->PegaNome(), QStringLiteral("José"));
}

void TstUsuarios::senha_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("confirmacao");
    QTest::addColumn<QString>("mensagem");
    const QString diferentes = QStringLiteral("Pressoria: A senha fornecida e a confirmação da senha são diferentes");
    const QString curta = QStringLiteral("Pressoria: A senha deve possuir pelo menos quatro letras ou números");
    QTest::newRow("diferentes") << "abcd" << "abce" << diferentes;
    // The two texts are compared as typed. Trimmed they would be equal, and this row would pass.
    QTest::newRow("diferem só nos brancos") << "abcd" << "abcd " << diferentes;
    QTest::newRow("três") << "abc" << "abc" << curta;
    // Five characters, but the blanks at the ends do not count towards the minimum of four: " abc
    // " counts as three.
    QTest::newRow("três com brancos") << " abc " << " abc " << curta;
    // Empty is refused for a new user. When an existing user is altered, empty boxes mean that the
    // password is kept, as senhaMantidaSemTexto checks.
    QTest::newRow("vazia") << "" << "" << curta;
    QTest::newRow("quatro") << "abcd" << "abcd" << "";
}

void TstUsuarios::senha()
{
    QFETCH(QString, senha);
    QFETCH(QString, confirmacao);
    QFETCH(QString, mensagem);
    // The rule is tried alone first, and its message checked before the form is used, since the
    // form's own refusal would record the message again.
    QCOMPARE(Ctl().ValidaSenha(senha, confirmacao), mensagem.isEmpty());
    QCOMPARE(m_amb->mensagens.Textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    if (!mensagem.isEmpty())
        QCOMPARE(m_amb->mensagens.Mensagens().first().icone, TIconeMensagem::Erro);
    // A refused new user: both boxes emptied, focus on the password.
    TFormUsuarios f;
    f.FormShow();
    f.pBotaoNovoUsuarioClick();
    f.Tela.NomeUsuario = QStringLiteral("Nova");
    f.Tela.Ident = QStringLiteral("nova");
    f.Tela.Senha = senha;
    f.Tela.ConfirmacaoSenha = confirmacao;
    f.pBotaoUsuarioOkClick();
    if (!mensagem.isEmpty()) {
        QVERIFY(f.Tela.Senha.isEmpty() && f.Tela.ConfirmacaoSenha.isEmpty());
        QCOMPARE(f.Tela.Modo, int(TTelaUsuarios::NovoUsuario));
    } else {
        // The stored text is a hash, so the password is verified against it and cannot be compared
        // as a string.
        QVERIFY(C().PegaUsuarioPorIdent(QStringLiteral("nova"))->ConfereSenha(senha));
    }
}

void TstUsuarios::senhaMantidaSemTexto()
{
    TFormUsuarios f;
    f.FormShow();
    f.pComboBoxUsuariosChange(1);
    // Taken before the edit. Hashing the same password again would normally use a new salt and
    // give another text, so finding this one unchanged afterwards shows that the password was not
    // touched.
    const QString guardada = C().Usuarios.Item<TUsuario>(1)->PegaSenha();
    f.pBotaoAlterarUsuarioClick();
    // Gives the edit something to save, while both password boxes stay empty.
    f.Tela.CRM = QStringLiteral("123");
    f.pBotaoUsuarioOkClick();
    QCOMPARE(C().Usuarios.Item<TUsuario>(1)->PegaSenha(), guardada);
    // Shows that what was kept is an Argon2id hash and not the plain "1234" given to init.
    QVERIFY(guardada.startsWith(QLatin1String("$argon2id$")));
}

void TstUsuarios::administrador()
{
    TFormUsuarios f;
    f.FormShow();
    // Only administrator: the profile change is refused, the rest taken.
    TPerfilDeUsuario* outro = C().AdicionaPerfil(QStringLiteral("Recepção"), 1 << PrivilegioImprimir);
    // Starts at 1 so that user 0 is left as the sole holder of the administrator profile, which is
    // the condition for the refusal below.
    for (int i = 1; i < C().Usuarios.PegaQuantidade(); ++i)
        C().Usuarios.Item<TUsuario>(i)->AjustaPerfil(outro);
    // The profile was added behind the form's back, after FormShow had filled its list, so the
    // list is loaded again before a position in it is chosen.
    f.Tela.Perfis = Ctl().PegaListaPerfis();
    f.pComboBoxUsuariosChange(0);
    f.pBotaoAlterarUsuarioClick();
    // The last position is the "Recepção" profile just added.
    f.Tela.IndicePerfilUsuario = C().Perfis.PegaQuantidade() - 1;
    f.Tela.NomeUsuario = QStringLiteral("Chefe");
    f.pBotaoUsuarioOkClick();
    QCOMPARE(m_amb->mensagens.Textos(), QStringList{QStringLiteral("Pressoria: Não existe outro usuário cadastrado como "
                                                         "administrador.\nA alteração do perfil não será permitida.")});
    TUsuario* admin = C().Usuarios.Item<TUsuario>(0);
    // The refusal covers the profile alone: the same "&Ok" still stores the new name.
    QCOMPARE(admin->PegaPerfil(), C().Perfis.Item<TPerfilDeUsuario>(0));
    QCOMPARE(admin->PegaNome(), QStringLiteral("Chefe"));
    // With a second administrator the change is accepted.
    C().Usuarios.Item<TUsuario>(1)->AjustaPerfil(C().Perfis.Item<TPerfilDeUsuario>(0));
    m_amb->mensagens.Limpa();
    f.pBotaoAlterarUsuarioClick();
    f.Tela.IndicePerfilUsuario = C().Perfis.PegaQuantidade() - 1;
    f.pBotaoUsuarioOkClick();
    QVERIFY(m_amb->mensagens.Textos().isEmpty());
    QCOMPARE(admin->PegaPerfil(), outro);
    // The administrator user (first of the list) never goes.
    m_amb->mensagens.Limpa();
    // Answers yes to any question, so that the user's survival comes from the rule and not from a
    // declined confirmation.
    m_amb->mensagens.RespostaPadrao(BotaoSim);
    // By now this user has the "Recepção" profile and somebody else is an administrator. The
    // refusal therefore rests on being first in the list, not on the profile held.
    f.pComboBoxUsuariosChange(0);
    f.pBotaoExcluirUsuarioClick();
    QCOMPARE(m_amb->mensagens.Textos().last(),
             QStringLiteral("Pressoria: Este usuário é o administrador do sistema e não pode ser excluído."));
    QCOMPARE(C().Usuarios.PegaItem(0), admin);
}

void TstUsuarios::perfilAdministrador_data()
{
    QTest::addColumn<int>("bitRetirado");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("alterar usuários") << int(PrivilegioAlterarUsuarios) << false;
    QTest::newRow("imprimir") << int(PrivilegioImprimir) << true;
    QTest::newRow("médico") << int(PrivilegioMedico) << true;
}

void TstUsuarios::perfilAdministrador()
{
    QFETCH(int, bitRetirado);
    QFETCH(bool, aceito);
    TFormUsuarios f;
    f.FormShow();
    f.pPageControlUsuariosEPerfisChange(1);
    f.pBotaoAlterarPerfilClick();
    QCOMPARE(f.Tela.PaginaPerfis, 1);
    // Ten privilege bits, all set but the one under test. For a bit number n the mask is 0x3FF
    // less 1 << n: n = 0 would give 0x3FE, n = 3 would give 0x3F7.
    f.Tela.PrivilegiosPerfil = 0x3FF & ~(1 << bitRetirado);
    f.Tela.Designacao = QStringLiteral("Administração");
    f.pBotaoOkPerfilClick();
    // Points at the stored profile, not at a copy, so the checks below see what "&Ok" did or did
    // not change.
    const TPerfilDeUsuario* p = C().Perfis.Item<TPerfilDeUsuario>(0);
    QCOMPARE(f.Tela.Modo, aceito ? int(TTelaUsuarios::Navegando) : int(TTelaUsuarios::AlterandoPerfil));
    QCOMPARE(m_amb->mensagens.Textos(), aceito ? QStringList()
                                     : QStringList{QStringLiteral("Pressoria: O administrador deve possuir privilegios "
                                                                  "para criar e alterar usuarios.")});
    // The bit is clear in the stored profile exactly when the change was accepted. After a refusal
    // it must still be set, even though the form had it cleared.
    QCOMPARE(((p->PegaPrivilegios() >> bitRetirado) & 1) == 0, aceito);
    if (!aceito) {
        // The page shows the stored profile again.
        QCOMPARE(f.Tela.Designacao, p->PegaDesignacao());
        QCOMPARE(f.Tela.PrivilegiosPerfil, p->PegaPrivilegios());
    }
}

void TstUsuarios::excluiPerfil()
{
    TFormUsuarios f;
    f.FormShow();
    f.pPageControlUsuariosEPerfisChange(1);
    f.pBotaoExcluirPerfilClick(); // position 0
    QCOMPARE(m_amb->mensagens.Textos().last(),
             QStringLiteral("Pressoria: Este perfil é o de administrador do sistema e não pode ser excluído."));
    // MARIA's own profile is in use.
    f.pComboBoxPerfisChange(1);
    f.pBotaoExcluirPerfilClick();
    QCOMPARE(m_amb->mensagens.Textos().last(), QStringLiteral("Pressoria: Existem usuários com este perfil.\nImpossível excluí-lo."));
    // A new one, then gone.
    f.pBotaoNovoPerfilClick();
    f.Tela.Designacao = QStringLiteral("Vazio");
    f.Tela.PrivilegiosPerfil = 0;
    f.pBotaoOkPerfilClick();
    QCOMPARE(f.Tela.Perfis.value(f.Tela.IndicePerfil), QStringLiteral("Vazio"));
    const int antes = C().Perfis.PegaQuantidade();
    // Takes no argument: the controller acts on the profile selected in the open form, which is
    // "Vazio" because "&Ok" left the new profile selected. No user has it, so nothing prevents the
    // removal, and the selection falls back to position 0.
    QVERIFY(Ctl().ExcluiPerfil());
    QCOMPARE(C().Perfis.PegaQuantidade(), antes - 1);
    QCOMPARE(f.Tela.IndicePerfil, 0);
}

void TstUsuarios::crmSoDeMedico()
{
    // Its single bit is the one for printing. Without PrivilegioMedico the profile is not a
    // doctor's, which is what hides the CRM box.
    TPerfilDeUsuario* recepcao = C().AdicionaPerfil(QStringLiteral("Recepção"), 1 << PrivilegioImprimir);
    Q_UNUSED(recepcao);
    TFormUsuarios f;
    f.FormShow();
    const int posicao = C().Perfis.PegaQuantidade() - 1;
    f.pBotaoNovoUsuarioClick();
    QVERIFY(f.Tela.CRMVisivel); // the administrator profile is a doctor's
    // Goes through the combo's handler, because that is what updates CRMVisivel for the new
    // profile.
    f.pComboBoxPerfilChange(posicao);
    QVERIFY(!f.Tela.CRMVisivel);
    f.Tela.NomeUsuario = QStringLiteral("Rui");
    f.Tela.Ident = QStringLiteral("rui");
    f.Tela.Senha = f.Tela.ConfirmacaoSenha = QStringLiteral("senha1");
    // Filled in although the box is hidden, as happens when someone types a CRM and then changes
    // the profile. The save has to drop it.
    f.Tela.CRM = QStringLiteral("CRM 999");
    f.pBotaoUsuarioOkClick();
    QCOMPARE(C().PegaUsuarioPorIdent(QStringLiteral("rui"))->PegaCRM(), QString());
    QVERIFY(!f.Tela.CRMUsuarioVisivel);
}

void TstUsuarios::usuarioTemExames_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::newRow("MAPA e MRPA") << "EXAMES";
    QTest::newRow("ITB") << "EXAMESITB";
    QTest::newRow("AFR") << "EXAMESAFR";
}

void TstUsuarios::usuarioTemExames()
{
    QFETCH(QString, tabela);
    TUsuario* maria = C().PegaUsuarioPorIdent(QStringLiteral("maria"));
    // False first, so that the true result further down can come only from the row inserted in
    // between.
    QVERIFY(!Ctl().UsuarioTemExames(maria->PegaID()));
    // Written straight to the table, without the exam classes. The table name is put into the text
    // because SQL cannot bind an identifier, while the user's ID is bound. One row in one of the
    // three tables is enough to keep the user.
    db::TConsulta q(m_amb->Banco().Conexao(),
                    QStringLiteral("INSERT INTO %1 (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME) "
                                   "VALUES (500, 1, :ID, '2024-01-01', 0)")
                        .arg(tabela));
    q.Param(QStringLiteral("ID")).AjustaInteiro(maria->PegaID());
    q.Executa();
    QVERIFY(Ctl().UsuarioTemExames(maria->PegaID()));
    TFormUsuarios f;
    f.FormShow();
    f.pComboBoxUsuariosChange(1);
    // With the question answered yes, the exam is what stops the removal.
    m_amb->mensagens.RespostaPadrao(BotaoSim);
    f.pBotaoExcluirUsuarioClick();
    QCOMPARE(m_amb->mensagens.Textos().last(),
             QStringLiteral("Pressoria: O usuário está cadastrado em algum exame e não pode ser excluído."));
    QVERIFY(C().PegaUsuarioPorIdent(QStringLiteral("maria")));
    // Another user, without exams, goes (its row with the next save).
    f.pComboBoxUsuariosChange(2);
    f.pBotaoExcluirUsuarioClick();
    // JOSÉ goes, leaving the administrator and MARIA, and the selection returns to the first user
    // instead of pointing at position 2, which no longer exists.
    QCOMPARE(f.Tela.Usuarios.size(), 2);
    QCOMPARE(f.Tela.IndiceUsuario, 0);
}

void TstUsuarios::assinatura_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("altura");
    QTest::addColumn<QByteArray>("formato");
    QTest::addColumn<QString>("mensagem");
    const QString grande = QStringLiteral("Pressoria: O tamanho máximo permitido da imagem é de 400x100 pixels");
    // Both limits are inclusive. The next two rows pass them by one pixel in one direction each,
    // so a check that looked at a single dimension would fail one of them.
    QTest::newRow("400 x 100") << 400 << 100 << QByteArray("BMP") << "";
    QTest::newRow("401 x 100") << 401 << 100 << QByteArray("BMP") << grande;
    QTest::newRow("400 x 101") << 400 << 101 << QByteArray("BMP") << grande;
    QTest::newRow("JPEG") << 200 << 50 << QByteArray("JPG") << "";
    // Well within 400x100, so the refusal is due to the format.
    QTest::newRow("PNG não") << 200 << 50 << QByteArray("PNG")
                             << "Pressoria: O arquivo selecionado não é suportado.\nPor favor selecione um arquivo "
                                "Bitmap ou JPEG.";
}

void TstUsuarios::assinatura()
{
    QFETCH(int, largura);
    QFETCH(int, altura);
    QFETCH(QByteArray, formato);
    QFETCH(QString, mensagem);
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(Qt::white);
    // The extension follows the format, as in "assinatura.jpg", so name and content agree. These
    // rows do not show which of the two the form goes by.
    const QString arquivo = m_amb->Ambiente().Arquivo(QStringLiteral("assinatura.") + QString::fromLatin1(formato).toLower());
    QVERIFY(img.save(arquivo, formato.constData()));
    TFormUsuarios f;
    f.FormShow();
    f.pComboBoxUsuariosChange(1);
    f.pBotaoAlterarUsuarioClick();
    f.pBotaoAlterarAssinaturaClick(arquivo);
    QCOMPARE(m_amb->mensagens.Textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    // A refused picture does not get into the edit, which stays open.
    QCOMPARE(f.Tela.AssinaturaAlteracao.isNull(), !mensagem.isEmpty());
    // Pressed after a refusal too: the user is saved without a signature, so a bad picture does
    // not block the other changes.
    f.pBotaoUsuarioOkClick();
    // The JPEG row also ends up with "BM" at the start, which shows that the picture is converted
    // and not stored as the file's bytes.
    const QByteArray guardada = C().Usuarios.Item<TUsuario>(1)->PegaAssinatura();
    if (mensagem.isEmpty()) {
        // Stored as a bitmap, shown again on the browsing page.
        QVERIFY(guardada.startsWith("BM"));
        QCOMPARE(f.Tela.Assinatura.size(), QSize(largura, altura));
    } else {
        QVERIFY(guardada.isEmpty());
    }
}

void TstUsuarios::listas()
{
    C().AdicionaPerfil(QStringLiteral("Recepção"), 1 << PrivilegioImprimir);
    // The login has blanks on both sides, and the list below expects "recep": trimming happens on
    // this path too, not just in the form.
    C().AdicionaUsuario(QStringLiteral("Recep"), QString(), QStringLiteral("  recep  "), QStringLiteral("1234"),
                        C().Perfis.Item<TPerfilDeUsuario>(C().Perfis.PegaQuantidade() - 1));
    QCOMPARE(Ctl().PegaListaLogins(),
             (QStringList{QStringLiteral("Administrador"), QStringLiteral("maria"), QStringLiteral("ze"),
                          QStringLiteral("recep")}));
    // Names here, logins above: the first user is "Usuário default" in one list and
    // "Administrador" in the other. Recep is left out because its profile lacks PrivilegioMedico.
    QCOMPARE(Ctl().PegaListaMedicos(), (QStringList{QStringLiteral("Usuário default"), QStringLiteral("MARIA"),
                                                    QStringLiteral("JOSÉ")}));
    QCOMPARE(Ctl().PegaListaNomesUsuarios().size(), 4);
}

void TstUsuarios::cancelarRestaura()
{
    const int usuarios = Conta(QStringLiteral("SELECT COUNT(*) FROM USUARIOS"));
    const int perfis = Conta(QStringLiteral("SELECT COUNT(*) FROM PERFUSUARIOS"));
    // Kept as pointers, since the test later asks for the same objects and not merely for equal
    // ones.
    TUsuario* maria = C().PegaUsuarioPorIdent(QStringLiteral("maria"));
    TPerfilDeUsuario* admin = C().Perfis.Item<TPerfilDeUsuario>(0);
    const int bits = admin->PegaPrivilegios();
    // Stands in for the window: AbreUsuarios runs this function instead of showing it, and the
    // returned bool is the button that closed it. Everything inside happens while the controller
    // can still undo it.
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Usuarios, [this] {
        TFormUsuarios f;
        f.FormShow();
        // A saved change first: it stays (the window's last save).
        Inclui(f, QStringLiteral("Confirmada"), QStringLiteral("conf"));
        // Then changes that only the bottom "&Ok" would keep.
        f.pPageControlUsuariosEPerfisChange(1);
        f.pBotaoNovoPerfilClick();
        f.Tela.Designacao = QStringLiteral("Temporário");
        f.pBotaoOkPerfilClick();
        f.pComboBoxPerfisChange(0);
        f.pBotaoAlterarPerfilClick();
        f.Tela.PrivilegiosPerfil = 0x3FF & ~(1 << PrivilegioImprimir);
        // Taken in memory: printing is not a privilege the administrator profile must keep, so
        // this change is accepted and there is something to undo.
        f.pBotaoOkPerfilClick();
        f.pPageControlUsuariosEPerfisChange(0);
        f.pComboBoxUsuariosChange(1);
        m_amb->mensagens.RespostaPadrao(BotaoSim);
        // MARIA leaves the list but her row stays in the database, as a removal is written with
        // the next save.
        f.pBotaoExcluirUsuarioClick();
        return false; // "&Cancelar"
    });
    QVERIFY(!pControladorConfiguracao->AbreUsuarios());
    // One more than at the start: "Confirmada" was saved by its own "&Ok", and cancelling goes
    // back to that save, not to the moment the window opened.
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")), usuarios + 1);
    // In memory as at that save: the same objects.
    QCOMPARE(C().PegaUsuarioPorIdent(QStringLiteral("maria")), maria);
    QCOMPARE(C().Usuarios.PegaQuantidade(), usuarios + 1);
    QCOMPARE(admin->PegaPrivilegios(), bits);
    QCOMPARE(C().Perfis.PegaQuantidade(), perfis);
    // A later save writes none of the rest.
    pControladorConfiguracao->GravaConfiguracao();
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")), usuarios + 1);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM PERFUSUARIOS")), perfis);
    // Looks for the name as well, because a count alone would not notice one row lost and another
    // gained.
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM PERFUSUARIOS WHERE DESIGNACAO = 'Temporário'")), 0);
}

void TstUsuarios::botoesDaPaginaVisivel()
{
    TFormUsuarios f;
    f.FormShow();
    // The buttons that keep a caption (and so an accelerator), with it.
    auto comLegenda = [&f] {
        QMap<QString, QString> r;
        for (auto it = f.Tela.Legendas.cbegin(); it != f.Tela.Legendas.cend(); ++it)
            if (!it.value().isEmpty())
                r.insert(it.key(), it.value());
        return r;
    };
    using L = QMap<QString, QString>;
    const L navegaUsuarios{{"pBotaoNovoUsuario", "&Novo"}, {"pBotaoAlterarUsuario", "&Alterar"},
                           {"pBotaoExcluirUsuario", "&Excluir"}};
    QCOMPARE(comLegenda(), navegaUsuarios);
    f.pBotaoNovoUsuarioClick();
    QCOMPARE(comLegenda(), (L{{"pBotaoUsuarioOk", "&Ok"}, {"pBotaoCancelarUsuario", "&Cancelar"},
                              {"pBotaoAlterarAssinatura", "&Alterar"}}));
    // An open edit blocks both closing and changing page, so it is cancelled before the test moves
    // to the profiles.
    QVERIFY(!f.PodeFechar() && !f.PodeTrocarPagina());
    f.pBotaoCancelarUsuarioClick();
    QCOMPARE(comLegenda(), navegaUsuarios);
    f.pPageControlUsuariosEPerfisChange(1);
    QCOMPARE(comLegenda(), (L{{"pBotaoNovoPerfil", "&Novo"}, {"pBotaoAlterarPerfil", "&Alterar"},
                              {"pBotaoExcluirPerfil", "&Excluir"}}));
    f.pBotaoNovoPerfilClick();
    QCOMPARE(comLegenda(), (L{{"pBotaoOkPerfil", "&Ok"}, {"pBotaoCancelarPerfil", "&Cancelar"}}));
}

QTEST_MAIN(TstUsuarios)
#include "tst_usuarios.moc"
#include "store/permissoes.h"
