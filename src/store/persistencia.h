#pragma once
// Objects that map to database rows by fixed SQL, the collections of owned
// children saved with their owner, and the identifier counter.
#include "store/db/banco.h"

#include <QList>
#include <QMap>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class TObjetoPersistente {
public:
    enum : uint8_t { Novo = 0, Modificado = 1, Gravado = 2 };

    TObjetoPersistente() = default;
    virtual ~TObjetoPersistente() = default;

    int PegaID() const { return m_id; }
    void AjustaID(int id) { m_id = id; }
    // The own state, or the children's when the object itself is stored.
    uint8_t PegaEstado() const;
    uint8_t PegaEstadoProprio() const { return m_estado; }
    // A request for "modified" is ignored while the object is new.
    void AjustaEstado(uint8_t estado);
    bool PegaRemovido() const { return m_removido; }
    void AjustaRemovido(bool removido) { m_removido = removido; }

    void Recupera(int id);
    void RecuperaDoDataSet(const db::TRegistro& registro);
    void Grava();
    void Apaga();

protected:
    virtual void Carrega(int /*id*/) {}
    virtual void CarregaDoDataSet(const db::TRegistro& /*registro*/) {}
    virtual void Insere() {}
    virtual void Atualiza(int /*id*/) {}
    virtual void Exclui(int /*id*/) {}
    virtual void AposGravar() {}
    virtual uint8_t PegaEstadoDosFilhos() const { return Gravado; }

    // For setters: marks the object modified when the value changes.
    template <typename T>
    void Muda(T& campo, const T& valor)
    {
        if (!(campo == valor)) {
            campo = valor;
            AjustaEstado(Modificado);
        }
    }

private:
    int m_id = 0;
    bool m_removido = false;
    uint8_t m_estado = Novo;
};

// Ordered list of stored objects; removed ones wait at the tail until the
// owner is saved. It never frees its items: the owner does.
class TColecaoDeObjetosPersistentes {
public:
    using Comparacao = std::function<int(TObjetoPersistente*, TObjetoPersistente*)>;

    TObjetoPersistente* PegaItem(int posicao) const;
    int PegaQuantidade() const { return int(m_itens.size()) - m_removidos; }
    int PegaQuantidadeTotal() const { return int(m_itens.size()); }
    int PegaQuantidadeRemovidos() const { return m_removidos; }
    void Adiciona(TObjetoPersistente* objeto);
    void RemoveNaPosicao(int posicao);
    void Remove(TObjetoPersistente* objeto);
    void Limpa();
    void Ordena(const Comparacao& compara);
    // Saves live items (Grava) and deletes removed ones (Apaga).
    void Grava();
    // Forgets every item, removed tail included (the owner frees them).
    void Esvazia();
    // Takes the item at 'posicao' (live or removed) out of the list without
    // a removal mark; the caller owns it.
    TObjetoPersistente* Retira(int posicao);
    // 1 when a live item is new or modified (the owner must be updated), else 2.
    uint8_t EstadoDosItens() const;
    // Every item in order (live, then the removed tail) and how many are
    // removed; Restaura puts such a list back (an editor's return point).
    // Neither frees nor marks anything.
    const QList<TObjetoPersistente*>& PegaItens() const { return m_itens; }
    void Restaura(const QList<TObjetoPersistente*>& itens, int removidos);

    template <typename T>
    T* Item(int posicao) const { return static_cast<T*>(PegaItem(posicao)); }

private:
    QList<TObjetoPersistente*> m_itens;
    int m_removidos = 0;
};

// Key words and how many identifiers each needs.
using TPedidosDeIdentificadores = std::vector<std::pair<QString, int>>;

// While alive, PegaProximoID answers from blocks reserved up front, so a
// save that inserts many rows takes every key's counter at once, in one
// short transaction before its own. Reservations nest; the innermost one
// answers.
class TReservaDeIdentificadores {
public:
    explicit TReservaDeIdentificadores(db::TConexao& conexao);
    ~TReservaDeIdentificadores();
    TReservaDeIdentificadores(const TReservaDeIdentificadores&) = delete;
    TReservaDeIdentificadores& operator=(const TReservaDeIdentificadores&) = delete;
    void Reserva(const QString& classe, int quantidade);
    // Every key's block in one committed transaction (keys asked for 0 are
    // left out; nothing asked, no transaction).
    void Reserva(const TPedidosDeIdentificadores& pedidos);
    // The next reserved identifier of 'classe', if any is left.
    bool Pega(const QString& classe, int& id);

private:
    struct TBloco { int proximo = 0, ultimo = -1; };
    db::TConexao& m_conexao;
    QMap<QString, TBloco> m_blocos;
    TReservaDeIdentificadores* m_anterior;
};

// Identifiers for new rows of the table numbered by 'classe'. Reserves
// 'quantidade' identifiers in one step, in a transaction of its own so a
// long save never holds the counter row, and answers the first of them.
int PegaProximoID(const QString& classe, int quantidade = 1);
int PegaProximoID(db::TConexao& conexao, const QString& classe, int quantidade = 1);
// The same for several keys in one transaction of its own: the first
// identifier of each block, in the order asked. Every count must be 1 or more.
std::vector<int> ReservaIdentificadores(db::TConexao& conexao, const TPedidosDeIdentificadores& pedidos);
