#include "store/persistencia.h"

#include "store/datamodule.h"

#include <QRandomGenerator>
#include <algorithm>
#include <QThread>

uint8_t TObjetoPersistente::PegaEstado() const
{
    if (m_estado != Gravado)
        return m_estado;
    return PegaEstadoDosFilhos();
}

void TObjetoPersistente::AjustaEstado(uint8_t estado)
{
    if (estado == Modificado && m_estado == Novo)
        return;
    m_estado = estado;
}

void TObjetoPersistente::Recupera(int id)
{
    Carrega(id);
    AjustaID(id);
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
    if (PegaEstado() != Gravado) {
        if (m_estado == Novo)
            Insere();
        else
            Atualiza(PegaID());
        AjustaEstado(Gravado);
    }
    AposGravar();
}

void TObjetoPersistente::Apaga() { Exclui(PegaID()); }

// ------------------------------------------------------------ collection

TObjetoPersistente* TColecaoDeObjetosPersistentes::PegaItem(int posicao) const
{
    if (posicao < 0 || posicao >= m_itens.size())
        return nullptr;
    return m_itens[posicao];
}

void TColecaoDeObjetosPersistentes::Adiciona(TObjetoPersistente* objeto)
{
    m_itens.insert(PegaQuantidade(), objeto);
}

void TColecaoDeObjetosPersistentes::RemoveNaPosicao(int posicao)
{
    if (posicao < 0 || posicao >= PegaQuantidade())
        return;
    TObjetoPersistente* o = m_itens.takeAt(posicao);
    o->AjustaRemovido(true);
    m_itens.append(o);
    ++m_removidos;
}

void TColecaoDeObjetosPersistentes::Remove(TObjetoPersistente* objeto)
{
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
    m_removidos = int(m_itens.size());
}

void TColecaoDeObjetosPersistentes::Ordena(const Comparacao& compara)
{
    const int n = PegaQuantidade();
    if (n < 2)
        return;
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
    g_reserva = this;
}

TReservaDeIdentificadores::~TReservaDeIdentificadores() { g_reserva = m_anterior; }

void TReservaDeIdentificadores::Reserva(const QString& classe, int quantidade)
{
    if (quantidade <= 0)
        return;
    const int primeiro = PegaProximoID(m_conexao, classe, quantidade);
    m_blocos[classe] = {primeiro, primeiro + quantidade - 1};
}

bool TReservaDeIdentificadores::Pega(const QString& classe, int& id)
{
    auto it = m_blocos.find(classe);
    if (it == m_blocos.end() || it->proximo > it->ultimo)
        return false;
    id = it->proximo++;
    return true;
}

int PegaProximoID(const QString& classe, int quantidade)
{
    int id = 0;
    if (quantidade == 1 && g_reserva && g_reserva->Pega(classe, id))
        return id;
    return PegaProximoID(pDataModule->pSQLConnection, classe, quantidade);
}

int PegaProximoID(db::TConexao& conexao, const QString& classe, int quantidade)
{
    if (quantidade < 1)
        throw db::EBancoDeDados(QStringLiteral("Quantidade de identificadores inválida."));
    for (int tentativa = 1;; ++tentativa) {
        try {
            {
                db::TConsulta q(conexao, QStringLiteral("SELECT ID AS ProxID FROM BaseID WHERE Classe = :Classe"));
                q.Param(QStringLiteral("Classe")).AjustaTexto(classe);
                q.Abre();
                if (q.Vazia()) {
                    db::TTransacao t(conexao);
                    db::TConsulta ins(conexao, QStringLiteral("INSERT INTO BaseID (ID, Classe) VALUES (0,:Classe)"), &t);
                    ins.Param(QStringLiteral("Classe")).AjustaTexto(classe);
                    try {
                        ins.Executa();
                        t.Confirma();
                    } catch (const db::EBancoDeDados& e) {
                        // Another station created the row first.
                        if (!e.ChaveDuplicada() && !e.ConflitoDeAtualizacao())
                            throw;
                    }
                }
            }
            db::TTransacao t(conexao);
            db::TConsulta up(conexao,
                             QStringLiteral("UPDATE BASEID SET ID = ID + :N WHERE CLASSE = :CLASSE RETURNING ID"), &t);
            up.Param(QStringLiteral("N")).AjustaInteiro(quantidade);
            up.Param(QStringLiteral("CLASSE")).AjustaTexto(classe);
            up.Executa();
            if (up.Vazia() || up.Campo(QStringLiteral("ID")).Nulo()) {
                // The row another station is creating is not committed yet
                // (its insert refused ours): look again.
                if (tentativa < kTentativas) {
                    t.Desfaz();
                    QThread::msleep(2 + QRandomGenerator::global()->bounded(10));
                    continue;
                }
                throw db::EBancoDeDados(
                    QStringLiteral("Não foi possível obter um novo identificador para %1.").arg(classe));
            }
            const qint64 ultimo = up.Campo(QStringLiteral("ID")).ComoInteiro();
            t.Confirma();
            if (ultimo > std::numeric_limits<int>::max())
                throw db::EBancoDeDados(QStringLiteral("Identificadores esgotados para %1.").arg(classe));
            return int(ultimo - quantidade + 1);
        } catch (const db::EBancoDeDados& e) {
            if (!e.ConflitoDeAtualizacao() || tentativa >= kTentativas)
                throw;
            QThread::msleep(2 + QRandomGenerator::global()->bounded(10));
        }
    }
}
