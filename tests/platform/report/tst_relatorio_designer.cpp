// The designer's lock and its editor, driven without showing windows.
#include "ambiente.h"
#include "apoio.h"
#include "mensagensteste.h"
#include "platform/report/designer.h"
#include "platform/report/erro.h"
#include "platform/report/relatorio.h"

#include <QFile>
#include <QTableWidget>
#include <QTest>

// The lock tests work on credentials held in memory; the editor tests write a small template to
// disk, change it through TJanelaDesigner and look at the file again. Each test makes its own
// report, and what they share is set up once in initTestCase.
class TstRelatorioDesigner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void semParFicaBloqueado_data();
    void semParFicaBloqueado();
    void liberaSoOParExato_data();
    void liberaSoOParExato();
    void senhaGuardadaSemTextoClaro();
    void parVazioRecusado();
    void editorMudaPropriedadesESalva();
    void editorRecusaValoresInvalidos();

private:
    // Kept for the whole run because the editor tests write their templates under its Raiz().
    std::unique_ptr<TAmbienteTeste> m_amb;
    // Holds the one valid pair. Tests that need another state use a store of their own, so this
    // one does not change after initTestCase.
    TAcessoDesignerMemoria m_acesso;
};

void TstRelatorioDesigner::initTestCase()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    // The data functions below read the hash made here, which works because QtTest runs
    // initTestCase before any of them.
    TRegrasDesigner(m_acesso).DefineAcesso(QStringLiteral("Ana Designer"), QStringLiteral("s3nh@Forte"));
}

void TstRelatorioDesigner::semParFicaBloqueado_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("hash");
    QTest::newRow("nada gravado") << "" << "";
    QTest::newRow("só usuário") << "Ana Designer" << "";
    // Uses the real hash, so the lock can only come from the missing user and not from a damaged
    // value.
    QTest::newRow("só senha") << "" << m_acesso.HashSenha();
}

void TstRelatorioDesigner::semParFicaBloqueado()
{
    QFETCH(QString, usuario);
    QFETCH(QString, hash);
    TAcessoDesignerMemoria acesso;
    acesso.Grava(usuario, hash);
    TRegrasDesigner regras(acesso);
    QVERIFY(regras.Bloqueado());
    // An empty user and password would equal an empty store if they were simply compared, so they
    // are tried as well as the right pair.
    QVERIFY(!regras.Libera(QString(), QString()));
    QVERIFY(!regras.Libera(QStringLiteral("Ana Designer"), QStringLiteral("s3nh@Forte")));
    // Without a pair the designer does not even ask.
    TRelatorio r;
    // The path does not exist and no one is there to answer a dialog: the call has to return false
    // by itself, before it needs either.
    QVERIFY(!EditaModelo(r, QStringLiteral("/nada.Rel"), acesso));
}

void TstRelatorioDesigner::liberaSoOParExato_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("libera");
    // The only row that opens. Each of the others changes one side of the pair, down to one
    // letter's case or a trailing space, so a comparison that trims or ignores case would fail
    // here.
    QTest::newRow("par certo") << "Ana Designer" << "s3nh@Forte" << true;
    QTest::newRow("senha errada") << "Ana Designer" << "s3nh@forte" << false;
    QTest::newRow("usuário em outra caixa") << "ana designer" << "s3nh@Forte" << false;
    QTest::newRow("usuário com espaço") << "Ana Designer " << "s3nh@Forte" << false;
    QTest::newRow("usuário errado") << "Outro" << "s3nh@Forte" << false;
    QTest::newRow("senha vazia") << "Ana Designer" << "" << false;
    // Knowing the stored value must not be enough to get in: it has to be checked as a hash and
    // never compared as text.
    QTest::newRow("o hash como senha") << "Ana Designer" << m_acesso.HashSenha() << false;
}

void TstRelatorioDesigner::liberaSoOParExato()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(bool, libera);
    TRegrasDesigner regras(m_acesso);
    QVERIFY(!regras.Bloqueado());
    QCOMPARE(regras.UsuarioSugerido(), QStringLiteral("Ana Designer"));
    QCOMPARE(regras.Libera(usuario, senha), libera);
}

void TstRelatorioDesigner::senhaGuardadaSemTextoClaro()
{
    QVERIFY(!m_acesso.HashSenha().contains(QStringLiteral("s3nh@Forte")));
    // This prefix opens the usual encoded form of Argon2 hashes, which carries the parameters and
    // the salt along with the result.
    QVERIFY(m_acesso.HashSenha().startsWith(QStringLiteral("$argon2")));
    // A damaged stored value refuses, it does not crash.
    TAcessoDesignerMemoria estragado;
    // Twenty characters keep the prefix but lose the rest. The value is not empty, so this is a
    // different case from the missing hash tested above.
    estragado.Grava(QStringLiteral("Ana Designer"), m_acesso.HashSenha().left(20));
    QVERIFY(!TRegrasDesigner(estragado).Libera(QStringLiteral("Ana Designer"), QStringLiteral("s3nh@Forte")));
}

void TstRelatorioDesigner::parVazioRecusado()
{
    TAcessoDesignerMemoria acesso;
    TRegrasDesigner regras(acesso);
    QVERIFY_THROWS_EXCEPTION(ERelatorio, regras.DefineAcesso(QString(), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(ERelatorio, regras.DefineAcesso(QStringLiteral("x"), QString()));
    // Still locked after both refusals, so neither call left half of a pair in the store.
    QVERIFY(regras.Bloqueado());
}

void TstRelatorioDesigner::editorMudaPropriedadesESalva()
{
    const QString caminho = EscreveArquivo(m_amb->Raiz(), QStringLiteral("d.Rel"), R"(<relatorio versao="1">
  <variaveis><variavel nome="pCheckLaudo" valor="True"/></variaveis>
  <pagina nome="FrpPrincipal">
    <banda nome="MDLaudo" altura="40"><memo nome="MemoTitulo" largura="300">Laudo</memo></banda>
  </pagina>
</relatorio>)");
    // The edits go to r in memory and reach the disk only through Salva, so the checks at the end
    // load the file into a second report.
    TRelatorio r;
    r.CarregaArquivo(caminho);
    TJanelaDesigner editor(r, caminho);
    QVERIFY(editor.Seleciona(QStringLiteral("MemoTitulo")));
    // Through the property table, as the user types.
    auto* tabela = editor.findChild<QTableWidget*>();
    QVERIFY(tabela);
    // Column 0 holds the property name and column 1 its value. Setting the item's text raises the
    // same change signal as typing. If no row were called "texto", nothing would change here and
    // the text comparison below would fail.
    for (int i = 0; i < tabela->rowCount(); ++i)
        if (tabela->item(i, 0)->text() == QLatin1String("texto"))
            tabela->item(i, 1)->setText(QStringLiteral("Laudo médico [pCheckLaudo]"));
    QVERIFY(editor.AjustaPropriedade(QStringLiteral("largura"), QStringLiteral("450")));
    // AjustaPropriedade acts on the selected object, here still the memo. From this point the memo
    // is found only by its new name.
    QVERIFY(editor.AjustaPropriedade(QStringLiteral("nome"), QStringLiteral("MemoLaudo")));
    QVERIFY(editor.Seleciona(QStringLiteral("MDLaudo")));
    // The condition names a variable declared in the template above. With an undeclared one Salva
    // would refuse, as the next test shows.
    QVERIFY(editor.AjustaPropriedade(QStringLiteral("visivelSe"), QStringLiteral("pCheckLaudo")));
    QVERIFY(editor.Salva());

    TRelatorio l;
    l.CarregaArquivo(caminho);
    auto* memo = l.Procura<TMemo>(QStringLiteral("MemoLaudo"));
    QVERIFY(memo);
    QCOMPARE(memo->Texto(), QStringLiteral("Laudo médico [pCheckLaudo]"));
    QCOMPARE(memo->Geometria().width(), 450.0);
    QCOMPARE(l.ProcuraObjeto(QStringLiteral("MDLaudo"))->CondicaoVisivel(), QStringLiteral("pCheckLaudo"));
}

void TstRelatorioDesigner::editorRecusaValoresInvalidos()
{
    const QString caminho = EscreveArquivo(m_amb->Raiz(), QStringLiteral("e.Rel"), R"(<relatorio versao="1">
  <pagina nome="FrpPrincipal">
    <banda nome="MDLaudo" altura="40"><memo nome="MemoA"/><memo nome="MemoB"/></banda>
  </pagina>
</relatorio>)");
    TRelatorio r;
    r.CarregaArquivo(caminho);
    // The bytes are read before the editor exists, so the comparison at the end covers all that it
    // might do to the file.
    const QByteArray antes = [&] { QFile f(caminho); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    TJanelaDesigner editor(r, caminho);
    // Collects the messages that would otherwise be shown, and has to exist before the first
    // refusal.
    TMensagensTeste mensagens;
    QVERIFY(editor.Seleciona(QStringLiteral("MemoA")));
    QVERIFY(!editor.AjustaPropriedade(QStringLiteral("altura"), QStringLiteral("alta")));
    // The other memo is called MemoB: names that differ only in case count as the same.
    QVERIFY(!editor.AjustaPropriedade(QStringLiteral("nome"), QStringLiteral("memob")));
    // A name of spaces alone is treated as empty.
    QVERIFY(!editor.AjustaPropriedade(QStringLiteral("nome"), QStringLiteral("  ")));
    // An unknown property is refused without a message: the expected list below has no entry for
    // it.
    QVERIFY(!editor.AjustaPropriedade(QStringLiteral("inexistente"), QStringLiteral("1")));
    QCOMPARE(editor.Selecionado()->Nome(), QStringLiteral("MemoA"));
    // The template gives this memo no altura, so 20 is its default and shows that the refused
    // "alta" left it alone.
    QCOMPARE(r.Procura<TMemo>(QStringLiteral("MemoA"))->Geometria().height(), 20.0);
    // A condition over an undeclared variable is accepted as typed but not saved.
    QVERIFY(editor.AjustaPropriedade(QStringLiteral("visivelSe"), QStringLiteral("naoDeclarada")));
    // Variables are checked on saving and not while typing, so a condition can be entered before
    // its variable is declared.
    QVERIFY(!editor.Salva());
    // Each refusal is told, in the editor's own caption.
    QCOMPARE(mensagens.Textos(),
             QStringList({"Designer de Relatórios: Valor inválido para a propriedade \"altura\": \"alta\".",
                          "Designer de Relatórios: O nome \"memob\" já está em uso no relatório.",
                          "Designer de Relatórios: Todo objeto do relatório precisa de um nome.",
                          "Designer de Relatórios: \"MemoA\" usa a variável \"naoDeclarada\", que não está "
                          "declarada."}));
    QCOMPARE(mensagens.Mensagens().first().icone, TIconeMensagem::Exclamacao);
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A refused save leaves the file as it was, byte for byte; it is neither emptied nor partly
    // written.
    QCOMPARE(f.readAll(), antes);
}

// The editor is made of widgets, so the test needs the full application object, unlike the
// expression tests.
QTEST_MAIN(TstRelatorioDesigner)
#include "tst_relatorio_designer.moc"
