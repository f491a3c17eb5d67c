/*
 * Puts a snapshot, an identifier reservation and a transaction around the work passed in, so that
 * a standard exception leaves the listed objects as they were before the attempt. Loads take the
 * same path with nothing to restore or reserve, and leave a mark on the exam that
 * ConfereExameGravavel turns into a refusal to save.
 */
#include "exam/operacaoexame.h"

#include "exam/exame.h"
#include "store/datamodule.h"

void TOperacaoDeExame::Executa(const std::function<void()>& trabalho) const
{
    struct TFoto {
        TObjetoPersistente* objeto;
        int id;
        uint8_t estado;
    };
    // Taken before the reservation, so a failure there also reaches the restore loop with the
    // earlier values at hand.
    std::vector<TFoto> fotos;
    fotos.reserve(objetos.size());
    for (TObjetoPersistente* o : objetos)
        fotos.push_back({o, o->PegaID(), o->PegaEstadoProprio()});

    db::TConexao& conexao = pDataModule->pSQLConnection;
    try {
        // Every table's block in one short commit, then the operation's own.
        TReservaDeIdentificadores reserva(conexao);
        reserva.Reserva(reservas);
        // Read before IniciaTransacao: afterwards a transaction is open in both cases, and it
        // could not be told who must commit.
        const bool propria = !conexao.EmTransacao();
        if (propria)
            conexao.IniciaTransacao();
        try {
            trabalho();
            if (propria)
                conexao.Confirma();
        } catch (...) {
            if (propria) {
                // A failing rollback is swallowed so that the rethrow below still carries the
                // original error.
                try {
                    conexao.Desfaz();
                } catch (...) {
                }
            }
            throw;
        }
    } catch (const std::exception& e) {
        for (const TFoto& f : fotos) {
            f.objeto->AjustaID(f.id);
            f.objeto->AjustaEstado(f.estado);
        }
        throw EErroExame(prefixo + QString::fromStdString(e.what()));
    }
}

void ExecutaCarga(TExame& exame, const QString& prefixo, const std::function<void()>& trabalho)
{
    try {
        TOperacaoDeExame{prefixo, {}, {}}.Executa(trabalho);
    } catch (...) {
        exame.AjustaCargaIncompleta(true);
        throw;
    }
    exame.AjustaCargaIncompleta(false);
}

void ConfereExameGravavel(const TExame& exame, const QString& prefixo)
{
    if (exame.PegaCargaIncompleta())
        throw EErroExame(prefixo + QStringLiteral("o exame não foi lido por inteiro da base de dados e não pode ser "
                                                  "salvo; feche-o sem salvar."));
}

int ContaNovos(const TColecaoDeObjetosPersistentes& colecao)
{
    int n = 0;
    for (int i = 0; i < colecao.PegaQuantidade(); ++i)
        if (colecao.PegaItem(i)->PegaEstadoProprio() == TObjetoPersistente::Novo)
            ++n;
    return n;
}

void JuntaItens(const TColecaoDeObjetosPersistentes& colecao, std::vector<TObjetoPersistente*>& objetos)
{
    for (int i = 0; i < colecao.PegaQuantidadeTotal(); ++i)
        objetos.push_back(colecao.PegaItem(i));
}
