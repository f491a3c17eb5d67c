// The phrase library of the report-text page: the tree of the exam family,
// groups and phrases created, renamed, moved, deleted, edited and inserted
// into the report text.
#include "ambientelaudo.h"
#include "platform/rtf/rtf.h"

#include <QtTest>

namespace {

// "Group: phrase, phrase | Group: ..." in tree order.
QString Desenho(const TArvoreFrases& arvore)
{
    // An empty group keeps its colon, as in "Tornozelo:", and an empty tree gives an empty string,
    // so a comparison can tell the two apart.
    QStringList grupos;
    for (const auto& g : arvore.Grupos()) {
        QStringList frases;
        for (const auto& f : g->filhos)
            frases << f->titulo;
        grupos << g->titulo + u':' + frases.join(u',');
    }
    return grupos.join(u'|');
}

// Finds a node by exact title, testing a group before its own phrases and stopping at the first
// match. In the library of Biblioteca, "Alfa" therefore gives the group, not the phrase of that
// title in Beta. The tree owns the node; a title that is not there gives nullptr, which the
// callers here do not expect.
TNoFrase* No(TArvoreFrases& arvore, const QString& titulo)
{
    for (const auto& g : arvore.Grupos()) {
        if (g->titulo == titulo)
            return g.get();
        for (const auto& f : g->filhos)
            if (f->titulo == titulo)
                return f.get();
    }
    return nullptr;
}

// A phrase in RTF with one marker to replace; the tests compare it byte for byte with the stored
// TEXTO, and set it against phrases stored as plain text.
const QByteArray kRtfNome("{\\rtf1\\ansi Paciente <@nomedopaciente@>.}");

} // namespace

// Qt Test runs init and cleanup around each test function and each of its data rows, all on one
// object of this class. What a test stores or selects is therefore gone before the next one, and
// each test builds its own library.
class TstFrases : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_amb = std::make_unique<TAmbienteLaudo>();
        m_msg = std::make_unique<TMensagensTeste>();
    }
    // The messages go first, the reverse of init. Without these resets the old objects would live
    // until the next init assigns new ones, and make_unique would build the second environment
    // while the first still existed.
    void cleanup()
    {
        m_msg.reset();
        m_amb.reset();
    }

    void arvorePorFamilia_data();
    void arvorePorFamilia();
    void nomesDeGrupo_data();
    void nomesDeGrupo();
    void nomesDeFrase();
    void insercaoFalhaRetiraONo();
    void exclui_data();
    void exclui();
    void renomeia_data();
    void renomeia();
    void tituloNaoGravadoFica();
    void menu();
    void arrasta();
    void editaFrase();
    void insereFraseNoTexto();
    void laudoEnviadoRecusaFrase();

private:
    // C() and A() go through m_amb at each call, so they follow the environment when menu()
    // replaces it; a reference kept from an earlier call does not.
    TControladorLaudo& C() { return m_amb->Laudo(); }
    TArvoreFrases& A() { return m_amb->Laudo().Arvore(); }
    // Groups "Beta" (phrases "Zeta", "Alfa") and "Alfa" (phrase "Meio") of
    // the MAPA family, then the tree of an open MAPA exam.
    void Biblioteca();
    // Identifiers of the rows stored by Biblioteca, 0 until it runs. The phrase "Alfa" has none
    // here, so tests reach it through its group's node.
    int m_beta = 0, m_alfa = 0, m_zeta = 0, m_meio = 0;
    std::unique_ptr<TAmbienteLaudo> m_amb;
    std::unique_ptr<TMensagensTeste> m_msg;
};

// Groups are stored before phrases, which need their identifiers, and the exam is opened before
// the tree is loaded, as its type decides which groups appear. Titles are stored out of
// alphabetical order on purpose for the checks: the loaded tree reads "Alfa:Meio|Beta:Alfa,Zeta"
// although Beta and Zeta came first.
void TstFrases::Biblioteca()
{
    m_beta = m_amb->Grupo(QStringLiteral("Beta"));
    m_alfa = m_amb->Grupo(QStringLiteral("Alfa"));
    m_zeta = m_amb->Frase(1, m_beta, QStringLiteral("Zeta"), 0, kRtfNome);
    m_amb->Frase(1, m_beta, QStringLiteral("Alfa"), 0);
    m_meio = m_amb->Frase(1, m_alfa, QStringLiteral("Meio"), 0, QByteArray("texto puro"));
    m_amb->AbreMRPA();
    C().CarregaArvoreFrases();
}

void TstFrases::arvorePorFamilia_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("arvore");
    // The three MAPA types share one family and so one tree. MRPA has no group stored and expects
    // an empty tree, while ITB shows its single group without phrases.
    const QString mapa = QStringLiteral("Alfa:Meio|Beta:Alfa,Zeta");
    QTest::newRow("MAPA") << int(ExameMAPA) << mapa;
    QTest::newRow("MAPA TR") << int(ExameMAPATR) << mapa;
    QTest::newRow("MAPA TC") << int(ExameMAPATC) << mapa;
    QTest::newRow("MRPA") << int(ExameMRPA) << QString();
    QTest::newRow("ITB") << int(ExameITB) << QStringLiteral("Tornozelo:");
}

void TstFrases::arvorePorFamilia()
{
    QFETCH(int, tipo);
    QFETCH(QString, arvore);
    const int beta = m_amb->Grupo(QStringLiteral("Beta"));
    const int alfa = m_amb->Grupo(QStringLiteral("Alfa"));
    m_amb->Frase(1, beta, QStringLiteral("Zeta"), 0);
    m_amb->Frase(1, beta, QStringLiteral("Alfa"), 0);
    m_amb->Frase(1, alfa, QStringLiteral("Meio"), 0);
    m_amb->Frase(1, 9999, QStringLiteral("Órfã"), 0); // its group is missing
    // The last argument is the family, kept in CLASSIFICACAO: 2 puts this group in the ITB tree
    // and out of the others.
    m_amb->Grupo(QStringLiteral("Tornozelo"), 2);
    m_amb->Frase(0, 0, QStringLiteral("Hipertensão"), 0); // a stock text
    if (tipo == ExameITB)
        m_amb->AbreITB();
    else
        m_amb->AbreMRPA(tipo);
    // The spy is attached after the exam is opened and just before the load, so the count of 1
    // means one signal for the whole tree and not one per node.
    QSignalSpy mudou(&A(), &TArvoreFrases::Mudou);
    C().CarregaArvoreFrases();
    QCOMPARE(Desenho(A()), arvore);
    QCOMPARE(mudou.count(), 1);
}

void TstFrases::nomesDeGrupo_data()
{
    QTest::addColumn<QStringList>("grupos");
    QTest::addColumn<QString>("novo");
    // The new name takes the lowest free number: with 1 and 3 in use it is 2, and with 2 and 1 in
    // use, in whatever order, it is 3. The comparison is case sensitive, so "grupo1" does not take
    // the number 1.
    QTest::newRow("vazia") << QStringList{} << "Grupo1";
    QTest::newRow("lacuna") << QStringList{"Grupo1", "Grupo3"} << "Grupo2";
    QTest::newRow("caixa conta") << QStringList{"grupo1"} << "Grupo1";
    QTest::newRow("seguidos") << QStringList{"Grupo2", "Grupo1"} << "Grupo3";
}

void TstFrases::nomesDeGrupo()
{
    QFETCH(QStringList, grupos);
    QFETCH(QString, novo);
    for (const QString& g : grupos)
        m_amb->Grupo(g);
    m_amb->AbreMRPA(ExameMAPATR);
    C().CarregaArvoreFrases();
    C().CriaGrupoFrases();
    // A created group is appended, not sorted in: in the row "lacuna" the new Grupo2 stands after
    // Grupo3 until the tree is loaded again.
    const TNoFrase* no = A().Grupos().back().get();
    QCOMPARE(no->titulo, novo);
    QVERIFY(A().Selecionado() == nullptr);
    QCOMPARE(m_amb->ValorFrase(no->id, QStringLiteral("TITULO")).toString(), novo);
    // A group is a row of the same table as the phrases, marked by IDGRUPO -1. CLASSIFICACAO
    // stores the family, so a group made in a MAPA TR exam gets the 0 shared by the MAPA types.
    QCOMPARE(m_amb->ValorFrase(no->id, QStringLiteral("IDGRUPO")).toInt(), -1);
    QCOMPARE(m_amb->ValorFrase(no->id, QStringLiteral("IDSUPERGRUPO")).toInt(), 1);
    QCOMPARE(m_amb->ValorFrase(no->id, QStringLiteral("CLASSIFICACAO")).toInt(), 0);
    QVERIFY(m_amb->ValorFrase(no->id, QStringLiteral("TEXTO")).isNull());
}

void TstFrases::nomesDeFrase()
{
    const int g1 = m_amb->Grupo(QStringLiteral("G1"));
    m_amb->Frase(1, g1, QStringLiteral("Frase1"), 1);
    m_amb->Frase(1, g1, QStringLiteral("Frase3"), 1);
    const int g2 = m_amb->Grupo(QStringLiteral("G2"), 1);
    m_amb->Frase(1, g2, QStringLiteral("Frase2"), 1);
    m_amb->AbreMRPA(ExameMRPA);
    C().CarregaArvoreFrases();
    C().CriaFrase(); // nothing selected: nothing made
    QCOMPARE(Desenho(A()), QStringLiteral("G2:Frase2"));
    // Group G1 was stored with the MAPA family: only G2 shows for MRPA.
    A().Seleciona(No(A(), QStringLiteral("Frase2")));
    // With a phrase selected, the new one joins that phrase's group and becomes the selection,
    // which is why the second call lands in G2 too. Frase2 is in use there, so the names are
    // Frase1 and then Frase3; the same titles in G1 do not count.
    C().CriaFrase();
    C().CriaFrase();
    QCOMPARE(Desenho(A()), QStringLiteral("G2:Frase2,Frase1,Frase3"));
    const TNoFrase* nova = A().Selecionado();
    QCOMPARE(nova->titulo, QStringLiteral("Frase3"));
    QCOMPARE(m_amb->ValorFrase(nova->id, QStringLiteral("IDGRUPO")).toInt(), g2);
    QCOMPARE(m_amb->ValorFrase(nova->id, QStringLiteral("CLASSIFICACAO")).toInt(), 1);
}

void TstFrases::insercaoFalhaRetiraONo()
{
    m_amb->AbreMRPA();
    C().CarregaArvoreFrases();
    // The row the counter hands out next is taken already.
    db::TConsulta q(m_amb->Entidades().Conexao(), QStringLiteral("SELECT ID FROM BASEID WHERE CLASSE = 'FRASES'"));
    q.Abre();
    // BASEID holds the last identifier handed out for the class, so the next one is that value
    // plus 1. The blocking row has IDSUPERGRUPO 0, which keeps it out of the tree and out of the
    // final count.
    const int proximo = int(q.Campo(0).ComoInteiro()) + 1;
    m_amb->Entidades().Executa(QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (%1, 0, 3, 'x')")
                                   .arg(proximo));
    C().CriaGrupoFrases();
    QCOMPARE(m_msg->Quantidade(), 1);
    QCOMPARE(m_msg->Mensagens()[0].titulo, QStringLiteral("Pressoria"));
    QCOMPARE(m_msg->Mensagens()[0].icone, TIconeMensagem::Erro);
    QVERIFY(A().Vazia());
    // The next try takes the next identifier.
    C().CriaGrupoFrases();
    // The title is Grupo1 again, as the node of the failed insert was taken out of the tree,
    // although its identifier was used up.
    QCOMPARE(Desenho(A()), QStringLiteral("Grupo1:"));
    // The group took the latest identifier, so the phrase about to be created would get the
    // group's plus 1; that row is occupied next to make its insert fail as well.
    A().Seleciona(A().Primeiro());
    m_amb->Entidades().Executa(QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO) VALUES (%1, 0, 3, 'y')")
                                   .arg(A().Primeiro()->id + 1));
    C().CriaFrase();
    QCOMPARE(m_msg->Quantidade(), 2);
    QCOMPARE(Desenho(A()), QStringLiteral("Grupo1:"));
    // Of the four rows attempted, the group alone was stored under IDSUPERGRUPO 1: the two
    // blocking rows carry 0 and the two failed inserts left nothing.
    QCOMPARE(m_amb->Entidades().Conta(QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDSUPERGRUPO = 1")), 1);
}

void TstFrases::exclui_data()
{
    QTest::addColumn<QString>("no");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("arvore");
    // An answer of 0 means that no question is expected: a group with phrases is refused with a
    // notice, and an empty group is deleted without asking.
    QTest::newRow("frase, sim") << "Zeta" << int(BotaoSim) << "Atenção: Deseja excluir a frase\n Zeta?"
                                << "Alfa:Meio|Beta:Alfa|Vazio:";
    QTest::newRow("frase, não") << "Zeta" << int(BotaoNao) << "Atenção: Deseja excluir a frase\n Zeta?"
                                << "Alfa:Meio|Beta:Alfa,Zeta|Vazio:";
    QTest::newRow("grupo com frases") << "Beta" << 0 << "Atenção: O Grupo Beta possui frases e não pode ser excluído."
                                      << "Alfa:Meio|Beta:Alfa,Zeta|Vazio:";
    QTest::newRow("grupo vazio") << "Vazio" << 0 << "" << "Alfa:Meio|Beta:Alfa,Zeta";
}

void TstFrases::exclui()
{
    QFETCH(QString, no);
    QFETCH(int, resposta);
    QFETCH(QString, mensagem);
    QFETCH(QString, arvore);
    // Stored before Biblioteca, which loads the tree; a group stored after it would not be in the
    // tree.
    const int vazio = m_amb->Grupo(QStringLiteral("Vazio"));
    Biblioteca();
    const int antes = m_amb->Entidades().Conta(QStringLiteral("SELECT COUNT(*) FROM FRASES"));
    TNoFrase* alvo = No(A(), no);
    // Kept aside because the node leaves the tree when the deletion succeeds, and the row is
    // looked up afterwards.
    const int id = alvo->id;
    A().Seleciona(alvo);
    // The answer has to be queued before the call that asks the question.
    if (resposta)
        m_msg->Responde(resposta);
    C().ExcluiFrase();
    QCOMPARE(m_msg->Textos().join(u'|'), mensagem);
    if (!mensagem.isEmpty())
        QCOMPARE(m_msg->Mensagens()[0].icone, no == "Beta" ? TIconeMensagem::Informacao : TIconeMensagem::Pergunta);
    QCOMPARE(Desenho(A()), arvore);
    // The row goes in two cases, a phrase answered with yes or the empty group; in the others both
    // the row and the row count must be as before.
    const bool apagado = resposta == BotaoSim || id == vazio;
    QCOMPARE(m_amb->ValorFrase(id, QStringLiteral("ID")).isNull(), apagado);
    QCOMPARE(m_amb->Entidades().Conta(QStringLiteral("SELECT COUNT(*) FROM FRASES")), antes - (apagado ? 1 : 0));
    // Without a selection the call does nothing: the number of messages stays what the first call
    // left.
    A().Seleciona(nullptr);
    C().ExcluiFrase();
    QCOMPARE(m_msg->Quantidade(), mensagem.isEmpty() ? 0 : 1);
}

void TstFrases::renomeia_data()
{
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("gravado");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("frase") << "Zeta" << "Ômega" << true << "";
    // A title is compared with those of the whole group, the phrase's own included, so confirming
    // an unchanged title is refused as a duplicate.
    QTest::newRow("frase, o próprio título")
        << "Zeta" << "Zeta" << false << "Atenção: Já existe uma frase com o título Zeta neste grupo de frases";
    QTest::newRow("frase, título do grupo") << "Zeta" << "Alfa" << false
                                            << "Atenção: Já existe uma frase com o título Alfa neste grupo de frases";
    // Uniqueness holds within one group and is case sensitive: "Meio" of the other group and
    // "alfa" beside "Alfa" are both accepted.
    QTest::newRow("frase, título de outro grupo") << "Zeta" << "Meio" << true << "";
    QTest::newRow("frase, outra caixa") << "Zeta" << "alfa" << true << "";
    // An empty title is refused without a message.
    QTest::newRow("vazio") << "Zeta" << "" << false << "";
    QTest::newRow("grupo") << "Beta" << "Alfa" << false << "Atenção: Já existe um grupo com o título Alfa";
    // Groups are compared with groups, so Beta may take the title of its own phrase Zeta.
    QTest::newRow("grupo, novo título") << "Beta" << "Zeta" << true << "";
}

void TstFrases::renomeia()
{
    QFETCH(QString, no);
    QFETCH(QString, titulo);
    QFETCH(bool, gravado);
    QFETCH(QString, mensagem);
    Biblioteca();
    TNoFrase* alvo = No(A(), no);
    QCOMPARE(C().RenomeiaFrase(alvo, titulo), gravado);
    QCOMPARE(m_msg->Textos().join(u'|'), mensagem);
    // The node and its row must agree in both outcomes; a title changed in the tree alone would be
    // lost at the next load.
    QCOMPARE(alvo->titulo, gravado ? titulo : no);
    QCOMPARE(m_amb->ValorFrase(alvo->id, QStringLiteral("TITULO")).toString(), gravado ? titulo : no);
}

void TstFrases::tituloNaoGravadoFica()
{
    Biblioteca();
    TNoFrase* zeta = No(A(), QStringLiteral("Zeta"));
    // TITULO holds 255 characters: the row refuses a longer title.
    QVERIFY(!C().RenomeiaFrase(zeta, QString(300, u'x')));
    QCOMPARE(m_msg->Quantidade(), 1);
    QCOMPARE(m_msg->Mensagens()[0].titulo, QStringLiteral("Pressoria"));
    QCOMPARE(m_msg->Mensagens()[0].icone, TIconeMensagem::Erro);
    // The failed write must leave the old title in the tree too, or the tree would show a title
    // that the table does not hold.
    QCOMPARE(zeta->titulo, QStringLiteral("Zeta"));
    QCOMPARE(m_amb->ValorFrase(zeta->id, QStringLiteral("TITULO")).toString(), QStringLiteral("Zeta"));
}

void TstFrases::menu()
{
    m_amb->AbreMRPA();
    C().CarregaArvoreFrases();
    C().AjustaMenuFrases();
    // This reference belongs to the controller of the current environment and must not be used
    // after the reset below.
    const TControladorLaudo::TMenuFrases& vazio = C().PegaMenuFrases();
    // An empty tree: everything but the group and refresh items disabled,
    // the captions as they were.
    QVERIFY(!vazio.criarFrase.habilitado && !vazio.observarConteudoFrase.habilitado && !vazio.inserirFraseNoTexto.habilitado &&
            !vazio.deletarFrase.habilitado && !vazio.renomearFrase.habilitado);
    QCOMPARE(vazio.criarFrase.legenda, QStringLiteral("Criar nova &Frase"));

    m_msg->Limpa();
    // Released before the new one is built; a plain assignment would construct the second
    // environment while the first was still alive.
    m_amb.reset();
    m_amb = std::make_unique<TAmbienteLaudo>();
    Biblioteca();
    // The new controller has its own menu.
    const TControladorLaudo::TMenuFrases& m = C().PegaMenuFrases();
    // No selection: the first node, a group with a phrase.
    C().AjustaMenuFrases();
    // Adjusting the menu has a side effect: with nothing selected, it selects the first node and
    // writes the captions for it.
    QCOMPARE(A().Selecionado(), A().Primeiro());
    // The caption says "Grupo" when a group is selected and "grupo" when a phrase is, as the check
    // for Zeta below shows.
    QCOMPARE(m.criarFrase.legenda, QStringLiteral("Criar nova &frase para o Grupo Alfa"));
    QVERIFY(m.criarFrase.habilitado && m.renomearFrase.habilitado);
    QCOMPARE(m.deletarFrase.legenda, QStringLiteral("&Excluir grupo Alfa"));
    // Alfa holds the phrase Meio, so deletion is disabled here, in line with ExcluiFrase refusing
    // a group with phrases.
    QVERIFY(!m.deletarFrase.habilitado);
    QVERIFY(!m.observarConteudoFrase.habilitado && !m.inserirFraseNoTexto.habilitado);

    A().Seleciona(No(A(), QStringLiteral("Zeta")));
    C().AjustaMenuFrases();
    QCOMPARE(m.inserirFraseNoTexto.legenda, QStringLiteral("Inserir frase Zeta no &Texto"));
    QCOMPARE(m.criarFrase.legenda, QStringLiteral("Criar nova &frase para o grupo Beta"));
    QCOMPARE(m.observarConteudoFrase.legenda, QStringLiteral("&Observar o conteúdo da frase Zeta"));
    QCOMPARE(m.deletarFrase.legenda, QStringLiteral("&Excluir frase Zeta"));
    QCOMPARE(m.renomearFrase.legenda, QStringLiteral("Re&nomear"));
    QVERIFY(m.inserirFraseNoTexto.habilitado && m.observarConteudoFrase.habilitado && m.deletarFrase.habilitado);
    QVERIFY(C().AceitaArrasteArvore());
    QVERIFY(C().AceitaArrasteEditor(false, true));

    C().CarregaArvoreFrases();
    // The rows are removed behind the tree's back, so it has to be loaded again to become empty.
    // With no selection the tree refuses a drag and the editor refuses (false, true), but it still
    // accepts (true, false), which does not depend on a phrase.
    m_amb->Entidades().Executa(QStringLiteral("DELETE FROM FRASES"));
    C().CarregaArvoreFrases();
    A().Seleciona(nullptr);
    QVERIFY(!C().AceitaArrasteArvore() && !C().AceitaArrasteEditor(false, true) && C().AceitaArrasteEditor(true, false));
}

void TstFrases::arrasta()
{
    Biblioteca();
    TNoFrase* zeta = No(A(), QStringLiteral("Zeta"));
    // A group is never dragged.
    A().Seleciona(No(A(), QStringLiteral("Beta")));
    QVERIFY(!C().AceitaArrasteArvore());
    // The end of the drag checks the selection again by itself: even called directly with a group
    // selected, it moves nothing and shows no message.
    C().TrataFimArraste(TControladorLaudo::TAlvoArraste::Arvore, No(A(), QStringLiteral("Alfa")));
    QCOMPARE(Desenho(A()), QStringLiteral("Alfa:Meio|Beta:Alfa,Zeta"));

    A().Seleciona(zeta);
    // Onto its own group (or a phrase of it): it is there already.
    C().TrataFimArraste(TControladorLaudo::TAlvoArraste::Arvore, No(A(), QStringLiteral("Beta")));
    QCOMPARE(m_msg->UltimoTexto(), QStringLiteral("Já existe uma frase com o título Zeta no grupo Beta"));
    // A drop on no node, or outside the tree and the editor, is ignored without a message, so the
    // count stays at the one refusal above.
    C().TrataFimArraste(TControladorLaudo::TAlvoArraste::Arvore, nullptr);
    C().TrataFimArraste(TControladorLaudo::TAlvoArraste::Outro, No(A(), QStringLiteral("Meio")));
    QCOMPARE(m_msg->Quantidade(), 1);
    QCOMPARE(Desenho(A()), QStringLiteral("Alfa:Meio|Beta:Alfa,Zeta"));
    // Onto a phrase of another group: moved there, last.
    m_amb->Entidades().Executa(QStringLiteral("UPDATE FRASES SET CLASSIFICACAO = 0"));
    // Dropping on a phrase means dropping on its group. Zeta is appended after Meio, and its row
    // gets the group's identifier in IDGRUPO.
    C().TrataFimArraste(TControladorLaudo::TAlvoArraste::Arvore, No(A(), QStringLiteral("Meio")));
    QCOMPARE(Desenho(A()), QStringLiteral("Alfa:Meio,Zeta|Beta:Alfa"));
    QCOMPARE(m_amb->ValorFrase(m_zeta, QStringLiteral("IDGRUPO")).toInt(), m_alfa);
    QCOMPARE(m_amb->ValorFrase(m_zeta, QStringLiteral("CLASSIFICACAO")).toInt(), 0);
    // A phrase titled like one of the target group's is refused.
    m_amb->Frase(1, m_alfa, QStringLiteral("Alfa"), 0);
    C().CarregaArvoreFrases();
    // Reached through Beta's children because No would return the group "Alfa" first. The tree was
    // loaded again above, so nodes found earlier are not reused.
    A().Seleciona(No(A(), QStringLiteral("Beta"))->filhos.front().get()); // "Alfa" of group Beta
    C().TrataFimArraste(TControladorLaudo::TAlvoArraste::Arvore, No(A(), QStringLiteral("Meio")));
    QCOMPARE(m_msg->UltimoTexto(), QStringLiteral("Já existe uma frase com o título Alfa no grupo Alfa"));
}

void TstFrases::editaFrase()
{
    Biblioteca();
    TControladorLaudo::TPedidoFrase visto;
    bool confirma = false;
    // Stands in for the phrase editor: it records the request, always writes a new text, and
    // returns whether the user confirmed. It captures local variables by reference.
    TControladorLaudo::AjustaEditorFrase([&](const TControladorLaudo::TPedidoFrase& p, QByteArray& texto) {
        visto = p;
        texto = QByteArray("{\\rtf1\\ansi Nova <@sexo@>}");
        return confirma;
    });
    // A group has no text to edit.
    A().Seleciona(No(A(), QStringLiteral("Beta")));
    C().EditaFrase();
    // The caption is still empty, so the editor was not called for the group.
    QVERIFY(visto.legenda.isEmpty());
    A().Seleciona(No(A(), QStringLiteral("Zeta")));
    C().EditaFrase();
    QCOMPARE(visto.legenda, QStringLiteral("Frase: Zeta      Grupo: Beta"));
    QCOMPARE(visto.texto, kRtfNome);
    // A fixed count: it has to change when the variables offered to the phrase editor do.
    QCOMPARE(visto.variaveis.size(), 129);
    QCOMPARE(m_amb->ValorFrase(m_zeta, QStringLiteral("TEXTO")).toByteArray(), kRtfNome); // cancelled
    confirma = true;
    C().EditaFrase();
    QCOMPARE(m_amb->ValorFrase(m_zeta, QStringLiteral("TEXTO")).toByteArray(), QByteArray("{\\rtf1\\ansi Nova <@sexo@>}"));
    // The editor is set on the class, not on one controller, so it would outlast this test and
    // refer to locals that are gone.
    TControladorLaudo::AjustaEditorFrase({});
}

void TstFrases::insereFraseNoTexto()
{
    const int grupo = m_amb->Grupo(QStringLiteral("Tornozelo"), 2);
    m_amb->Frase(1, grupo, QStringLiteral("Com nome"), 2, kRtfNome);
    m_amb->Frase(1, grupo, QStringLiteral("Puro"), 2, QByteArray("sem rtf"));
    m_amb->Frase(1, grupo, QStringLiteral("Vazia"), 2);
    m_amb->AbreITB();
    C().CarregaVariaveis();
    rtf::CarregaTexto(QStringLiteral("Sexo: <@sexo@>. "), C().Documento());
    QTextCursor cursor(&C().Documento());
    // At position 0 the phrase goes in before the text already there.
    cursor.setPosition(0);
    C().Editor().AjustaCursor(cursor);
    A().Seleciona(No(A(), QStringLiteral("Com nome")));
    C().InsereFraseNoTexto();
    const QString texto = rtf::TextoPuro(C().Documento());
    // Inserting replaces the markers of the whole document, both the phrase's own and the one that
    // was already in the text.
    QCOMPARE(texto, QStringLiteral("Paciente José da Silva.Sexo: Masculino. "));
    // The cursor ends after the whole text, at 40 here, and not after the inserted phrase, at 23.
    QCOMPARE(C().Editor().Cursor().position(), int(texto.size()));
    // Plain text is not inserted, but the markers are still replaced.
    rtf::CarregaTexto(QStringLiteral("<@sexo@>"), C().Documento());
    A().Seleciona(No(A(), QStringLiteral("Puro")));
    C().InsereFraseNoTexto();
    QCOMPARE(rtf::TextoPuro(C().Documento()), QStringLiteral("Masculino"));
    // An empty phrase changes nothing; neither does a drop of it.
    rtf::CarregaTexto(QStringLiteral("<@sexo@>"), C().Documento());
    A().Seleciona(No(A(), QStringLiteral("Vazia")));
    C().TrataFimArraste(TControladorLaudo::TAlvoArraste::Editor, nullptr);
    QCOMPARE(rtf::TextoPuro(C().Documento()), QStringLiteral("<@sexo@>"));
    // A drop of a phrase on the editor inserts it.
    A().Seleciona(No(A(), QStringLiteral("Com nome")));
    C().TrataFimArraste(TControladorLaudo::TAlvoArraste::Editor, nullptr);
    // The marker already in the text is replaced and stays in front, so the dropped phrase went in
    // after it.
    QVERIFY(rtf::TextoPuro(C().Documento()).startsWith(QStringLiteral("Masculino")));
    QVERIFY(rtf::TextoPuro(C().Documento()).contains(QStringLiteral("José da Silva")));
}

void TstFrases::laudoEnviadoRecusaFrase()
{
    Biblioteca();
    // The cast to a reference throws if the open exam is of another class, so the test cannot go
    // on without the flag being set.
    auto& e = dynamic_cast<TExameMRPA&>(*m_amb->Exame());
    e.AjustaLaudoEnviado(true);
    rtf::CarregaTexto(QStringLiteral("<@sexo@>"), C().Documento());
    A().Seleciona(No(A(), QStringLiteral("Zeta")));
    C().InsereFraseNoTexto();
    C().TrataFimArraste(TControladorLaudo::TAlvoArraste::Editor, nullptr);
    // Neither the menu path nor the drop changes a sent report: the phrase is not inserted, and
    // the marker already there is not replaced either.
    QCOMPARE(rtf::TextoPuro(C().Documento()), QStringLiteral("<@sexo@>"));
    // Also catches an edit that would leave the same text behind.
    QVERIFY(!C().Documento().isModified());
}

QTEST_MAIN(TstFrases)
#include "tst_frases.moc"
