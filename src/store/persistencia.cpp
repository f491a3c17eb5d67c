/*
 * Decides when objects are inserted, updated or deleted, keeps ordered lists of owned children,
 * and hands out row identifiers. An object's state selects the virtual method Grava calls, and a
 * stored object with changed children is updated too, which is how the save reaches them. Lists
 * keep live items in front and removed ones behind, split by a count. Identifiers come from the
 * innermost living reservation, reached through a global pointer, or else from the BASEID counter
 * row, advanced in a short transaction that is retried when another station interferes.
 */
#include "store/persistencia.h"

#include "store/datamodule.h"

#include <QRandomGenerator>
#include <algorithm>
#include <limits>
#include <QThread>

uint8_t TObjetoPersistente::PegaEstado() const
{
    if (m_estado != Gravado)
        return m_estado;
    return PegaEstadoDosFilhos();
}

void TObjetoPersistente::AjustaEstado(uint8_t estado)
{
    // Setters request Modificado; letting that replace Novo would make Grava update a row that was
    // never inserted.
    if (estado == Modificado && m_estado == Novo)
        return;
    m_estado = estado;
}

void TObjetoPersistente::Recupera(int id)
{
    Carrega(id);
    AjustaID(id);
    // Must come last: the setters used while loading may have marked the object modified.
    AjustaEstado(Gravado);
}

void TObjetoPersistente::RecuperaDoDataSet(const db::TRegistro& registro)
{
    CarregaDoDataSet(registro);
    AjustaID(int(registro.Campo(QStringLiteral("ID")).ComoInteiro()));
    AjustaEstado(Gravado);
}

void TObjetoPersistente::Grava()
{
    // PegaEstado includes the children, but the choice below looks at the own state alone: a
    // stored object with a new child is updated, not inserted.
    if (PegaEstado() != Gravado) {
        if (m_estado == Novo)
            Insere();
        else
            Atualiza(PegaID());
        // Reached only if the write did not throw, so a failed save stays pending.
        AjustaEstado(Gravado);
    }
    // Runs even when nothing had to be written.
    AposGravar();
}

void TObjetoPersistente::Apaga() { Exclui(PegaID()); }

// ------------------------------------------------------------ collection

TObjetoPersistente* TColecaoDeObjetosPersistentes::PegaItem(int posicao) const
{
    // The bound is the full size, so positions in the removed tail answer too.
    if (posicao < 0 || posicao >= m_itens.size())
        return nullptr;
    return m_itens[posicao];
}

void TColecaoDeObjetosPersistentes::Adiciona(TObjetoPersistente* objeto)
{
    // Goes in after the last live item, ahead of the removed tail: with A, B live and C removed,
    // adding D gives A, B, D, C.
    m_itens.insert(PegaQuantidade(), objeto);
}

void TColecaoDeObjetosPersistentes::RemoveNaPosicao(int posicao)
{
    if (posicao < 0 || posicao >= PegaQuantidade())
        return;
    // Moving the item to the end and raising the count keeps the tail contiguous: removing
    // position 0 of A, B, C leaves B, C live and A removed.
    TObjetoPersistente* o = m_itens.takeAt(posicao);
    o->AjustaRemovido(true);
    m_itens.append(o);
    ++m_removidos;
}

void TColecaoDeObjetosPersistentes::Remove(TObjetoPersistente* objeto)
{
    // Searches live items only, so an object already in the tail is not counted as removed twice.
    for (int i = 0; i < PegaQuantidade(); ++i)
        if (m_itens[i] == objeto) {
            RemoveNaPosicao(i);
            return;
        }
}

void TColecaoDeObjetosPersistentes::Limpa()
{
    if (m_itens.isEmpty())
        return;
    for (auto* o : m_itens)
        o->AjustaRemovido(true);
    // Nothing moves; the live count simply becomes 0. Assigning the size, not adding to it, avoids
    // counting the old tail twice.
    m_removidos = int(m_itens.size());
}

void TColecaoDeObjetosPersistentes::Ordena(const Comparacao& compara)
{
    const int n = PegaQuantidade();
    if (n < 2)
        return;
    // Exchange sort over the live items, leaving the tail alone. For 3, 1, 2 the first pass gives
    // 1, 3, 2 and the second 1, 2, 3. Equal items may change their relative order.
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (compara(m_itens[i], m_itens[j]) > 0)
                m_itens.swapItemsAt(i, j);
}

void TColecaoDeObjetosPersistentes::Grava()
{
    for (int i = 0; i < PegaQuantidade(); ++i)
        m_itens[i]->Grava();
    for (int i = PegaQuantidade(); i < PegaQuantidadeTotal(); ++i)
        m_itens[i]->Apaga();
}

TObjetoPersistente* TColecaoDeObjetosPersistentes::Retira(int posicao)
{
    if (posicao < 0 || posicao >= m_itens.size())
        return nullptr;
    // An item taken from the tail must lower the count, or the last live item would be treated as
    // removed.
    if (posicao >= PegaQuantidade())
        --m_removidos;
    return m_itens.takeAt(posicao);
}

void TColecaoDeObjetosPersistentes::Esvazia()
{
    m_itens.clear();
    m_removidos = 0;
}

void TColecaoDeObjetosPersistentes::Restaura(const QList<TObjetoPersistente*>& itens, int removidos)
{
    m_itens = itens;
    // Clamped so that the live count can be neither negative nor larger than the list.
    m_removidos = std::clamp(removidos, 0, int(itens.size()));
}

uint8_t TColecaoDeObjetosPersistentes::EstadoDosItens() const
{
    for (int i = 0; i < PegaQuantidade(); ++i)
        if (m_itens[i]->PegaEstado() != TObjetoPersistente::Gravado)
            return TObjetoPersistente::Modificado;
    return TObjetoPersistente::Gravado;
}

// --------------------------------------------------------------- counter

namespace {
constexpr int kTentativas = 50;
TReservaDeIdentificadores* g_reserva = nullptr;
}

TReservaDeIdentificadores::TReservaDeIdentificadores(db::TConexao& conexao)
    : m_conexao(conexao), m_anterior(g_reserva)
{
    // Becomes the innermost reservation and remembers the one before. The destructor puts that one
    // back, so reservations must end in the reverse order of their creation, as local objects do.
    g_reserva = this;
}

TReservaDeIdentificadores::~TReservaDeIdentificadores() { g_reserva = m_anterior; }

void TReservaDeIdentificadores::Reserva(const QString& classe, int quantidade)
{
    Reserva(TPedidosDeIdentificadores{{classe, quantidade}});
}

void TReservaDeIdentificadores::Reserva(const TPedidosDeIdentificadores& pedidos)
{
    TPedidosDeIdentificadores validos;
    for (const auto& p : pedidos)
        if (p.second > 0)
            validos.push_back(p);
    if (validos.empty())
        return;
    const std::vector<int> primeiros = ReservaIdentificadores(m_conexao, validos);
    // Bounds are inclusive: a first identifier of 11 and a count of 3 give 11 to 13. A new block
    // replaces whatever was left of the key's earlier one.
    for (size_t i = 0; i < validos.size(); ++i)
        m_blocos[validos[i].first] = {primeiros[i], primeiros[i] + validos[i].second - 1};
}

bool TReservaDeIdentificadores::Pega(const QString& classe, int& id)
{
    auto it = m_blocos.find(classe);
    // A block is used up once proximo passes ultimo.
    if (it == m_blocos.end() || it->proximo > it->ultimo)
        return false;
    id = it->proximo++;
    return true;
}

int PegaProximoID(const QString& classe, int quantidade)
{
    int id = 0;
    // Only single requests use the reservation. When its block is missing or used up, the counter
    // is asked directly, without trying the outer reservations.
    if (quantidade == 1 && g_reserva && g_reserva->Pega(classe, id))
        return id;
    return PegaProximoID(pDataModule->pSQLConnection, classe, quantidade);
}

int PegaProximoID(db::TConexao& conexao, const QString& classe, int quantidade)
{
    return ReservaIdentificadores(conexao, {{classe, quantidade}}).front();
}

namespace {

// Waits 2 to 11 ms; the random part keeps stations that collided from retrying in step.
void EsperaOutraEstacao() { QThread::msleep(2 + QRandomGenerator::global()->bounded(10)); }

// Another station holds the row now (its transaction is open); trying
// again shortly is the answer.
struct TOutraEstacao {
    QString classe;
};

// The last identifier of a block of 'quantidade' taken from the counter row
// of 'classe', in 't'. A key without a row gets one (its first identifier is 1).
qint64 AvancaContador(db::TConexao& conexao, db::TTransacao& t, const QString& classe, int quantidade)
{
    {
        // Adding and reading back in one statement leaves no gap between a read and a write in
        // which another station could take the same numbers.
        db::TConsulta up(conexao, QStringLiteral("UPDATE BASEID SET ID = ID + :N WHERE CLASSE = :CLASSE RETURNING ID"),
                         &t);
        up.Param(QStringLiteral("N")).AjustaInteiro(quantidade);
        up.Param(QStringLiteral("CLASSE")).AjustaTexto(classe);
        up.Executa();
        if (!up.Vazia() && !up.Campo(QStringLiteral("ID")).Nulo())
            return up.Campo(QStringLiteral("ID")).ComoInteiro();
    }
    db::TConsulta ins(conexao, QStringLiteral("INSERT INTO BaseID (ID, Classe) VALUES (:ID,:Classe)"), &t);
    // A new row starts at the size of the block: for 3 identifiers it stores 3, and the caller
    // derives 1 to 3.
    ins.Param(QStringLiteral("ID")).AjustaInteiro(quantidade);
    ins.Param(QStringLiteral("Classe")).AjustaTexto(classe);
    try {
        ins.Executa();
    } catch (const db::EBancoDeDados& e) {
        // Another station is creating the row, or created it after our
        // update looked.
        if (e.ChaveDuplicada() || e.ConflitoDeAtualizacao())
            throw TOutraEstacao{classe};
        throw;
    }
    return quantidade;
}

} // namespace

std::vector<int> ReservaIdentificadores(db::TConexao& conexao, const TPedidosDeIdentificadores& pedidos)
{
    // Checked before any transaction starts; a count of 0 or less would not advance the counter.
    for (const auto& p : pedidos)
        if (p.second < 1)
            throw db::EBancoDeDados(QStringLiteral("Quantidade de identificadores inválida."));
    for (int tentativa = 1;; ++tentativa) {
        try {
            // Declared inside the try, so it is destroyed before a handler runs and the wait below
            // holds no transaction open. Each attempt also starts with an empty result.
            db::TTransacao t(conexao);
            std::vector<int> primeiros;
            for (const auto& [classe, quantidade] : pedidos) {
                const qint64 ultimo = AvancaContador(conexao, t, classe, quantidade);
                // The sum is kept in 64 bits so that passing the int limit is noticed before the
                // narrowing below.
                if (ultimo > std::numeric_limits<int>::max())
                    throw db::EBancoDeDados(QStringLiteral("Identificadores esgotados para %1.").arg(classe));
                // The counter holds the last number given: from 10, a block of 3 advances it to 13
                // and starts at 13 - 3 + 1 = 11.
                primeiros.push_back(int(ultimo - quantidade + 1));
            }
            t.Confirma();
            return primeiros;
        } catch (const TOutraEstacao& o) {
            if (tentativa >= kTentativas)
                throw db::EBancoDeDados(
                    QStringLiteral("Não foi possível obter um novo identificador para %1.").arg(o.classe));
        } catch (const db::EBancoDeDados& e) {
            // Only update conflicts are worth retrying; other errors, and the conflict of the 50th
            // attempt, go to the caller.
            if (!e.ConflitoDeAtualizacao() || tentativa >= kTentativas)
                throw;
        }
        EsperaOutraEstacao();
    }
}
