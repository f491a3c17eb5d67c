/*
 * Checks the base layer that stored objects rest on: the identifier counters in BASEID, the
 * collection that keeps removed items until they are deleted, and the state that decides between
 * insert, update and nothing. Two small classes, an owner and its child, implement the virtual
 * methods against tables created in init. Saving an owner writes its own row first, then passes
 * its identifier to the children and saves them through the collection. A shared statement counter
 * lets the tests prove that a save wrote nothing. The classes reach the database through
 * pDataModule, so they can be used only between init and cleanup.
 */
#include "bancoteste.h"
#include "store/persistencia.h"

#include <QSet>
#include <QTest>
#include <QtConcurrentRun>
#include <thread>

using namespace db;

namespace {

// Raised only after Executa returns, so a statement that throws is not counted. Owner and child
// share it, and init sets it back to zero.
int g_comandos = 0; // statements run by the test classes

// Child row. It does not know its owner's identifier until the owner hands it over just before
// saving.
class TFilho : public TObjetoPersistente {
public:
    // Written by the INSERT only; the UPDATE leaves the column as it is.
    int idDono = 0;
    QString nome;
    // Muda marks the object as modified only when the new value differs.
    void AjustaNome(const QString& n) { Muda(nome, n); }

protected:
    // The identifier is drawn and set before the statement, which reads it back through PegaID.
    void Insere() override
    {
        AjustaID(PegaProximoID(QStringLiteral("FILHOS")));
        TConsulta q(pDataModule->pSQLConnection, QStringLiteral("INSERT INTO FILHOS (ID, IDDONO, NOME) VALUES (:ID, :IDDONO, :NOME)"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(PegaID());
        q.Param(QStringLiteral("IDDONO")).AjustaInteiro(idDono);
        q.Param(QStringLiteral("NOME")).AjustaTexto(nome);
        q.Executa();
        ++g_comandos;
    }
    void Atualiza(int id) override
    {
        TConsulta q(pDataModule->pSQLConnection, QStringLiteral("UPDATE FILHOS SET NOME=:NOME WHERE ID=:ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Param(QStringLiteral("NOME")).AjustaTexto(nome);
        q.Executa();
        ++g_comandos;
    }
    // Reached through the collection's save for an item that was removed after being stored.
    void Exclui(int id) override
    {
        TConsulta q(pDataModule->pSQLConnection, QStringLiteral("DELETE FROM FILHOS WHERE ID=:ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Executa();
        ++g_comandos;
    }
};

// Owner whose reported state takes its children into account, so that a change in a child alone is
// enough to make a save run.
class TDono : public TObjetoPersistente {
public:
    // The collection does not delete its items, so the owner does. It goes by the total and not
    // the live count, or removed children waiting at the tail would leak.
    ~TDono() override { for (int i = 0; i < filhos.PegaQuantidadeTotal(); ++i) delete filhos.PegaItem(i); }
    QString nome;
    TColecaoDeObjetosPersistentes filhos;
    // Counts the runs of the hook, to show when Grava calls it.
    int aposGravar = 0;
    void AjustaNome(const QString& n) { Muda(nome, n); }
    // The name is set directly, without Muda, since a new child is inserted whatever its state of
    // change. The returned pointer still belongs to this owner.
    TFilho* NovoFilho(const QString& n)
    {
        auto* f = new TFilho;
        f->nome = n;
        filhos.Adiciona(f);
        return f;
    }

protected:
    // With no row the fields keep what they held, and nothing is thrown.
    void Carrega(int id) override
    {
        TConsulta q(pDataModule->pSQLConnection, QStringLiteral("SELECT * FROM DONOS WHERE ID=:ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Abre();
        if (!q.Eof())
            nome = q.Campo(QStringLiteral("NOME")).ComoTexto();
    }
    // The owner's row and identifier come first: GravaFilhos copies PegaID into each child, and
    // before AjustaID there would be nothing valid to copy.
    void Insere() override
    {
        AjustaID(PegaProximoID(QStringLiteral("DONOS")));
        TConsulta q(pDataModule->pSQLConnection, QStringLiteral("INSERT INTO DONOS (ID, NOME) VALUES (:ID, :NOME)"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(PegaID());
        q.Param(QStringLiteral("NOME")).AjustaTexto(nome);
        q.Executa();
        ++g_comandos;
        GravaFilhos();
    }
    // Also runs when only a child has changed; the owner's row is then rewritten with the same
    // name, and the children are saved after it.
    void Atualiza(int id) override
    {
        TConsulta q(pDataModule->pSQLConnection, QStringLiteral("UPDATE DONOS SET NOME=:NOME WHERE ID=:ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Param(QStringLiteral("NOME")).AjustaTexto(nome);
        q.Executa();
        ++g_comandos;
        GravaFilhos();
    }
    void AposGravar() override { ++aposGravar; }
    // Lets the base class see pending children. Without it a stored owner would report Gravado and
    // its new children would never be written.
    uint8_t PegaEstadoDosFilhos() const override { return filhos.EstadoDosItens(); }

private:
    // Covers removed children as well, by the total count. The cast relies on the collection
    // holding nothing but TFilho objects.
    void GravaFilhos()
    {
        for (int i = 0; i < filhos.PegaQuantidadeTotal(); ++i)
            static_cast<TFilho*>(filhos.PegaItem(i))->idDono = PegaID();
        filhos.Grava();
    }
};

} // namespace

class TstPersistencia : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contador();
    void contadorEmBloco();
    void contadorForaDaTransacaoDoChamador();
    void contadorConcorrente();
    void colecao();
    void ordena();
    void gravaPorEstado();
    void donoGravadoComFilhoNovoEhAtualizado();
    void recuperaSemLinha();
    void erroMantemEstado();

private:
    std::unique_ptr<TAmbienteTeste> m_amb;
    // Built from *m_amb, so it is declared after it and destroyed before it.
    std::unique_ptr<TBancoTeste> m_banco;
};

// The narrow VARCHAR(10) columns are used on purpose: erroMantemEstado needs a name that does not
// fit.
void TstPersistencia::init()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    m_banco = std::make_unique<TBancoTeste>(*m_amb);
    m_banco->Conexao().ExecutaScript(QStringLiteral(
        "CREATE TABLE DONOS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10));"
        "CREATE TABLE FILHOS (ID INTEGER NOT NULL PRIMARY KEY, IDDONO INTEGER, NOME VARCHAR(10));"));
    g_comandos = 0;
}

void TstPersistencia::cleanup()
{
    // The database goes first, because it was created on top of the environment.
    m_banco.reset();
    m_amb.reset();
}

// A key without a row in BASEID starts at 1, and the row holds the last number handed out.
void TstPersistencia::contador()
{
    QCOMPARE(PegaProximoID(QStringLiteral("NOVACHAVE")), 1);
    QCOMPARE(PegaProximoID(QStringLiteral("NOVACHAVE")), 2);
    // The link table counts under its own key word, words in the other order.
    const int antes = m_banco->Conta(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM BASEID WHERE CLASSE = 'PERIODOSPROTOCOLOS'"));
    // The stock data may already have used this key, so the expected number is taken from the
    // table instead of being fixed.
    QCOMPARE(PegaProximoID(QStringLiteral("PERIODOSPROTOCOLOS")), antes + 1);
    // Another writer may set the counter higher; it goes on from there.
    m_banco->Conexao().ExecutaScript(QStringLiteral("UPDATE BASEID SET ID = 500 WHERE CLASSE = 'NOVACHAVE';"));
    QCOMPARE(PegaProximoID(QStringLiteral("NOVACHAVE")), 501);
}

// Asking for several numbers returns the first of a contiguous block, and the counter moves past
// the whole block. The values below follow from one another, so inserting a call changes all the
// later ones.
void TstPersistencia::contadorEmBloco()
{
    // Takes 1 to 10, so the next single request gets 11.
    QCOMPARE(PegaProximoID(QStringLiteral("BLOCO"), 10), 1);
    QCOMPARE(PegaProximoID(QStringLiteral("BLOCO")), 11);
    // A block of zero is refused and uses up nothing: the next block starts at 12.
    QVERIFY_THROWS_EXCEPTION(EBancoDeDados, PegaProximoID(QStringLiteral("BLOCO"), 0));
    // Several keys in one commit, a key without a row among them.
    TConexao& c = m_banco->Conexao();
    const quint64 antes = ConfirmacoesFeitas();
    const std::vector<int> primeiros =
        ReservaIdentificadores(c, {{QStringLiteral("BLOCO"), 5}, {QStringLiteral("OUTRO"), 3}});
    QCOMPARE(ConfirmacoesFeitas() - antes, quint64(1));
    // BLOCO stood at 11 and gets 12 to 16; OUTRO is new and gets 1 to 3. The results come in the
    // order of the requests.
    QCOMPARE(primeiros, (std::vector<int>{12, 1}));
    QCOMPARE(PegaProximoID(QStringLiteral("BLOCO")), 17);
    QCOMPARE(PegaProximoID(QStringLiteral("OUTRO")), 4);
    // A reservation answers from its blocks, then from the counter.
    {
        TReservaDeIdentificadores reserva(c);
        // Sets aside 18 and 19 for BLOCO. A count of 0 is accepted here and simply leaves OUTRO
        // without a block.
        reserva.Reserva({{QStringLiteral("BLOCO"), 2}, {QStringLiteral("OUTRO"), 0}});
        QCOMPARE(PegaProximoID(QStringLiteral("BLOCO")), 18);
        QCOMPARE(PegaProximoID(QStringLiteral("BLOCO")), 19);
        // The block is used up, so this one comes from the counter, as does the number for OUTRO.
        QCOMPARE(PegaProximoID(QStringLiteral("BLOCO")), 20);
        QCOMPARE(PegaProximoID(QStringLiteral("OUTRO")), 5);
    }
    // A reservation that fails part way (a key word too long for its
    // column) takes nothing from the keys before it.
    QVERIFY_THROWS_EXCEPTION(EBancoDeDados,
                             ReservaIdentificadores(c, {{QStringLiteral("BLOCO"), 1}, {QString(50, u'X'), 1}}));
    // 20 was the last number given. Had the failed call kept its one number for BLOCO, this would
    // be 22.
    QCOMPARE(PegaProximoID(QStringLiteral("BLOCO")), 21);
}

// Identifiers are committed apart from the caller's transaction. If the rollback took the counter
// back, the same number would be given twice, perhaps after someone had already used it.
void TstPersistencia::contadorForaDaTransacaoDoChamador()
{
    TConexao& c = m_banco->Conexao();
    c.IniciaTransacao();
    const int id = PegaProximoID(QStringLiteral("EXAMES"));
    c.Desfaz();
    // The caller's rollback does not hand the same identifier out again.
    QCOMPARE(PegaProximoID(QStringLiteral("EXAMES")), id + 1);
}

void TstPersistencia::contadorConcorrente()
{
    // Two stations on one database file take identifiers at the same time.
    const QString caminho = m_banco->Caminho();
    // A failure comes back as its message, not as an exception across the
    // thread (which would end the whole test program).
    struct TResultado {
        QList<int> ids;
        QString erro;
    };
    auto tarefa = [caminho]() {
        TResultado r;
        try {
            // Each task opens its own connection, so the two compete through the database as
            // separate stations would.
            TConexao c;
            c.Abre(caminho);
            // Block sizes go 1, 2, 3, 1, 2, 3 and so on, to mix single numbers with blocks.
            for (int i = 0; i < 150; ++i)
                r.ids << PegaProximoID(c, QStringLiteral("CONCORRENTE"), 1 + i % 3);
        } catch (const std::exception& e) {
            r.erro = QString::fromUtf8(e.what());
        }
        return r;
    };
    auto a = QtConcurrent::run(tarefa);
    auto b = QtConcurrent::run(tarefa);
    // result waits for the task to finish, so both are done before any check runs. The checks stay
    // in the test's own thread.
    const TResultado ra = a.result();
    const TResultado rb = b.result();
    // Errors first: a task that stopped early would otherwise show up only as a wrong total.
    QCOMPARE(ra.erro, QString());
    QCOMPARE(rb.erro, QString());
    const QList<int>& ia = ra.ids;
    const QList<int>& ib = rb.ids;
    QSet<int> vistos;
    // Expands each returned number into its block. At i = 2 the block has three numbers, so a
    // first number of 7 stands for 7, 8 and 9, and none of them may have been seen before.
    for (const QList<int>* ids : {&ia, &ib})
        for (int i = 0; i < ids->size(); ++i)
            for (int k = 0; k < 1 + i % 3; ++k) {
                const int v = ids->at(i) + k;
                QVERIFY2(!vistos.contains(v), qPrintable(QStringLiteral("identificador repetido %1").arg(v)));
                vistos.insert(v);
            }
    // Of 150 requests per task, 50 have each size: 50 * 6 = 300 numbers, and 600 for both.
    QCOMPARE(vistos.size(), 2 * (50 * (1 + 2 + 3)));
}

// The collection keeps live items in front and removed ones behind them. PegaQuantidade counts the
// live part, PegaQuantidadeTotal both.
void TstPersistencia::colecao()
{
    TColecaoDeObjetosPersistentes c;
    c.Limpa(); // empty: nothing happens
    QCOMPARE(c.PegaQuantidadeTotal(), 0);
    // Plain local objects: the collection only points to them and must not delete them.
    TFilho a, b, d, e;
    c.Adiciona(&a);
    c.Adiciona(&b);
    c.Adiciona(&d);
    // Moves a behind the live items and marks it, giving b, d, a.
    c.RemoveNaPosicao(0);
    QCOMPARE(c.PegaItem(0), &b);
    QCOMPARE(c.PegaItem(1), &d);
    QCOMPARE(c.PegaItem(2), &a);
    QVERIFY(a.PegaRemovido());
    QCOMPARE(c.PegaQuantidade(), 2);
    // Marks everything as removed but drops nothing, as stored items still have to be deleted at a
    // save.
    c.Limpa();
    QCOMPARE(c.PegaQuantidade(), 0);
    QCOMPARE(c.PegaQuantidadeTotal(), 3);
    c.Adiciona(&e);
    // A new item goes at the end of the live part, in front of the removed ones; with no live
    // items left that is position 0.
    QCOMPARE(c.PegaItem(0), &e);
    // Four items, so 4 is the first position past the end. Positions out of range give null
    // instead of failing.
    QCOMPARE(c.PegaItem(4), nullptr);
    QCOMPARE(c.PegaItem(-1), nullptr);
    c.Remove(&a); // already removed: not live, nothing moves
    QCOMPARE(c.PegaQuantidade(), 1);
}

void TstPersistencia::ordena()
{
    TColecaoDeObjetosPersistentes c;
    TFilho f[4];
    // Identifiers in order of insertion. The 0 is the smallest, so it would come first if the tail
    // were sorted too.
    const int ordem[4] = {3, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        f[i].AjustaID(ordem[i]);
        c.Adiciona(&f[i]);
    }
    c.RemoveNaPosicao(3); // the removed tail is not sorted
    // With all items equal the order must stay as it was, so 3 is still in front.
    c.Ordena([](TObjetoPersistente*, TObjetoPersistente*) { return 0; });
    QCOMPARE(c.PegaItem(0)->PegaID(), 3);
    c.Ordena([](TObjetoPersistente* x, TObjetoPersistente* y) { return x->PegaID() - y->PegaID(); });
    QCOMPARE(c.PegaItem(0)->PegaID(), 1);
    QCOMPARE(c.PegaItem(1)->PegaID(), 2);
    QCOMPARE(c.PegaItem(2)->PegaID(), 3);
    QCOMPARE(c.PegaItem(3)->PegaID(), 0);
}

// Follows one owner with one child through insert, idle save, and update with a removed child,
// checking the statement count and the hook along the way.
void TstPersistencia::gravaPorEstado()
{
    TDono d;
    d.AjustaEstado(TObjetoPersistente::Modificado); // ignored while new
    QCOMPARE(d.PegaEstado(), TObjetoPersistente::Novo);
    d.AjustaNome(QStringLiteral("um"));
    d.NovoFilho(QStringLiteral("f1"));
    d.Grava();
    QCOMPARE(d.PegaEstado(), TObjetoPersistente::Gravado);
    // One INSERT for the owner and one for the child.
    QCOMPARE(g_comandos, 2);
    QCOMPARE(d.aposGravar, 1);
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM FILHOS WHERE IDDONO = 1")), 1);

    d.Grava(); // stored with stored children: no statement, hook still runs
    QCOMPARE(g_comandos, 2);
    QCOMPARE(d.aposGravar, 2);

    d.AjustaNome(QStringLiteral("um")); // same value: not modified
    QCOMPARE(d.PegaEstado(), TObjetoPersistente::Gravado);
    d.AjustaNome(QStringLiteral("dois"));
    QCOMPARE(d.PegaEstado(), TObjetoPersistente::Modificado);
    // Only marks the child; its row is deleted when the owner is saved.
    d.filhos.RemoveNaPosicao(0);
    d.Grava();
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM DONOS WHERE NOME = 'dois'")), 1);
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM FILHOS")), 0);
    QCOMPARE(d.filhos.PegaQuantidadeTotal(), 1); // removed item stays at the tail
}

// A new child makes a stored owner report Modificado, not Novo. Taking over the child's Novo would
// insert the owner again under another identifier.
void TstPersistencia::donoGravadoComFilhoNovoEhAtualizado()
{
    TDono d;
    d.AjustaNome(QStringLiteral("x"));
    d.Grava();
    const int id = d.PegaID();
    d.NovoFilho(QStringLiteral("novo"));
    QCOMPARE(d.PegaEstado(), TObjetoPersistente::Modificado);
    QCOMPARE(d.PegaEstadoProprio(), TObjetoPersistente::Gravado);
    d.Grava();
    QCOMPARE(d.PegaID(), id);
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM DONOS")), 1);
    QCOMPARE(m_banco->Conta(QStringLiteral("SELECT COUNT(*) FROM FILHOS WHERE IDDONO = %1").arg(id)), 1);
}

void TstPersistencia::recuperaSemLinha()
{
    TDono d;
    // Set directly to leave a trace: it survives because Carrega assigns only when there is a row.
    d.nome = QStringLiteral("antes");
    d.Recupera(77);
    QCOMPARE(d.PegaID(), 77);
    QCOMPARE(d.PegaEstado(), TObjetoPersistente::Gravado);
    QCOMPARE(d.nome, QStringLiteral("antes"));
}

// 17 characters for a column of 10, so the INSERT throws. The owner stays Novo and the hook does
// not run, which leaves the object ready for another attempt once corrected.
void TstPersistencia::erroMantemEstado()
{
    TDono d;
    d.AjustaNome(QStringLiteral("nome longo demais"));
    QVERIFY_THROWS_EXCEPTION(EBancoDeDados, d.Grava());
    QCOMPARE(d.PegaEstadoProprio(), TObjetoPersistente::Novo);
    QCOMPARE(d.aposGravar, 0);
}

QTEST_GUILESS_MAIN(TstPersistencia)
#include "tst_persistencia.moc"
