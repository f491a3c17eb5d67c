/*
 * Builds a snapshot of the open exam from the global context; without a context, an exam or a
 * current type (-1), it keeps its defaults.
 */
#include "shell/servicosprincipal.h"

#include "exam/examemrpa.h"
#include "store/solvira.h"

TExameNaTela ExameDoContexto()
{
    TExameNaTela e;
    if (!pSolvira || !pSolvira->PegaExameAtual() || pSolvira->PegaTipoExameAtual() == -1)
        return e;
    TExame* exame = pSolvira->PegaExameAtual();
    e.aberto = true;
    e.tipo = pSolvira->PegaTipoExameAtual();
    e.salvo = exame->PegaEstado() == TObjetoPersistente::Gravado;
    e.idIntegrador = exame->PegaIdIntegrador();
    // For an exam of another class the cast gives null and these four fields keep their defaults.
    if (auto* mrpa = dynamic_cast<TExameMRPA*>(exame)) {
        e.status = mrpa->PegaStatusExame();
        e.dcmAccessionNumber = mrpa->PegaDcmAccessionNumber();
        e.dcmStatusExame = mrpa->PegaDcmStatusExame();
        e.laudoEnviado = mrpa->PegaLaudoEnviado();
    }
    return e;
}
