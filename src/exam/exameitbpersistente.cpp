/*
 * Stores and loads one exam under the name EXAMESITB. Each column is paired with a function that
 * writes its value into a query parameter and one that reads it back from a field. The storage
 * template works from that column list, so the persistence methods only wrap m_exameITB for a
 * single call and pass on the id or the record.
 */
#include "exam/exameitb.h"
#include "exam/examesimplespersistente.h"

namespace {

using P = db::TParametro;
using C = db::TCampo;

// NOME is pasted onto Pega and Ajusta, so the exam needs both methods under that exact ending.
// Both lambdas capture nothing and receive the exam as an argument.
#define ITB_INT(COL, NOME)                                                                                      \
    {COL, [](P& p, const TExameITB& exame) { p.AjustaInteiro(exame.Pega##NOME()); },                                     \
     [](TExameITB& exame, const C& campo) { exame.Ajusta##NOME(int(campo.ComoInteiro())); }}
// The value is widened to double for the parameter and narrowed back to float on reading.
#define ITB_FLT(COL, NOME)                                                                                      \
    {COL, [](P& p, const TExameITB& exame) { p.AjustaDouble(exame.Pega##NOME()); },                                      \
     [](TExameITB& exame, const C& campo) { exame.Ajusta##NOME(float(campo.ComoDouble())); }}

TArmazenamentoSimples<TExameITB> Armazenamento(TExameITB& e)
{
    // Built once, at the first call, and shared by later calls; this works because no entry is
    // tied to a particular exam.
    static const std::vector<TColunaExame<TExameITB>> colunas = [] {
        auto c = ColunasComunsDoExame<TExameITB>();
        const std::vector<TColunaExame<TExameITB>> proprias = {
            ITB_INT("PASBRAQUIALDIREITA", PASBraquialDireita),   ITB_INT("PASBRAQUIALESQUERDA", PASBraquialEsquerda),
            ITB_INT("PASTIBIALDIREITA", PASTibialDireita),       ITB_INT("PASTIBIALESQUERDA", PASTibialEsquerda),
            ITB_INT("PASPEDIOSADIREITA", PASPediosaDireita),     ITB_INT("PASPEDIOSAESQUERDA", PASPediosaEsquerda),
            ITB_INT("PASTORNOZELODIREITO", PASTornozeloDireito), ITB_INT("PASTORNOZELOESQUERDO", PASTornozeloEsquerdo),
            ITB_FLT("ITBDIREITO", ITBDireito),                   ITB_FLT("ITBESQUERDO", ITBEsquerdo),
            ITB_INT("TIPORESULTADO", TipoResultado),             ITB_INT("ITBSELECIONADO", ITBSelecionado),
            ITB_INT("METODOMEDIDA", MetodoMedida),
        };
        c.insert(c.end(), proprias.begin(), proprias.end());
        return c;
    }();
    // The prefixes are the system's own texts, separators as they stand.
    return {e, QStringLiteral("EXAMESITB"), colunas,
            {QStringLiteral("Erro ao ler o exame."), QStringLiteral("Erro ao salvar o exame"),
             QStringLiteral("Erro ao atualizar o exame: "), QStringLiteral("Erro ao excluir o exame: ")}};
}
#undef ITB_INT
#undef ITB_FLT

} // namespace

void TExameITBPersistente::Carrega(int id) { Armazenamento(*m_exameITB).Carrega(id); }
void TExameITBPersistente::CarregaDoDataSet(const db::TRegistro& r) { Armazenamento(*m_exameITB).CarregaDoDataSet(r); }
// The flag chooses between a new row (true) and the existing row with that id (false); an insert
// has no id to give, hence 0.
void TExameITBPersistente::Insere() { Armazenamento(*m_exameITB).Grava(true, 0); }
void TExameITBPersistente::Atualiza(int id) { Armazenamento(*m_exameITB).Grava(false, id); }
void TExameITBPersistente::Exclui(int id) { Armazenamento(*m_exameITB).Exclui(id); }
