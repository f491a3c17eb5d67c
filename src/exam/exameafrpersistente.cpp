/*
 * Maps the renal exam to its row in EXAMESAFR. One column table serves both directions, and every
 * storage operation builds a helper over the exam and passes the work to it.
 */
#include "exam/exameafr.h"
#include "exam/examesimplespersistente.h"

namespace {

using P = db::TParametro;
using C = db::TCampo;

// NOME is pasted into the accessor names, so it must match a property of TExameAFR exactly. The
// first lambda fills the statement's parameter from the exam, the second sets the exam from the
// field read.
#define AFR_INT(COL, NOME)                                                                                      \
    {COL, [](P& p, const TExameAFR& exame) { p.AjustaInteiro(exame.Pega##NOME()); },                                     \
     [](TExameAFR& exame, const C& campo) { exame.Ajusta##NOME(int(campo.ComoInteiro())); }}
// The float widens to double on writing and is narrowed back on reading.
#define AFR_FLT(COL, NOME)                                                                                      \
    {COL, [](P& p, const TExameAFR& exame) { p.AjustaDouble(exame.Pega##NOME()); },                                      \
     [](TExameAFR& exame, const C& campo) { exame.Ajusta##NOME(float(campo.ComoDouble())); }}

TArmazenamentoSimples<TExameAFR> Armazenamento(TExameAFR& e)
{
    // Built at the first call and kept for later ones; it must hold nothing that belongs to one
    // exam.
    static const std::vector<TColunaExame<TExameAFR>> colunas = [] {
        auto c = ColunasComunsDoExame<TExameAFR>();
        // Results are stored beside their inputs, so a load restores them without calling
        // CalculaRFG. A new stored property needs its entry here and its column in the table.
        const std::vector<TColunaExame<TExameAFR>> proprias = {
            AFR_INT("RACA", Raca),
            AFR_FLT("CREATININA", Creatinina),
            AFR_FLT("ALBUMINA", Albumina),
            AFR_FLT("RESULTADOCOCKROFT", ResultadoCockroft),
            AFR_FLT("RESULTADOMDRD", ResultadoMDRD),
            AFR_FLT("RESULTADOSANAKA", ResultadoSanaka),
            AFR_INT("CLASSIFICACAOMDRD", ClassificacaoMDRD),
        };
        c.insert(c.end(), proprias.begin(), proprias.end());
        return c;
    }();
    return {e, QStringLiteral("EXAMESAFR"), colunas,
            {QStringLiteral("Erro ao ler o exame: "), QStringLiteral("Erro ao salvar o exame: "),
             QStringLiteral("Erro ao atualizar o exame: "), QStringLiteral("Erro ao excluir o exame: ")}};
}
#undef AFR_INT
#undef AFR_FLT

} // namespace

void TExameAFRPersistente::Carrega(int id) { Armazenamento(*m_exameAFR).Carrega(id); }
void TExameAFRPersistente::CarregaDoDataSet(const db::TRegistro& r) { Armazenamento(*m_exameAFR).CarregaDoDataSet(r); }
// An insert has no identifier yet, hence the 0; the flag tells it from an update.
void TExameAFRPersistente::Insere() { Armazenamento(*m_exameAFR).Grava(true, 0); }
void TExameAFRPersistente::Atualiza(int id) { Armazenamento(*m_exameAFR).Grava(false, id); }
void TExameAFRPersistente::Exclui(int id) { Armazenamento(*m_exameAFR).Exclui(id); }
