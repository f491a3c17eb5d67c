#include "exclusaoexames.h"

#include "exameafr.h"
#include "exameitb.h"
#include "examemrpa.h"
#include "paciente.h"

namespace {
// One scratch exam takes each identifier in turn; each deletion commits on its own.
template <typename E>
void ExcluiExames(const QList<int>& ids)
{
    E rascunho;
    for (int id : ids) {
        rascunho.AjustaID(id);
        rascunho.Apaga();
    }
}
}

void RegistraExclusaoDeExames()
{
    TPacientePersistente::RegistraExclusaoDeExames(QStringLiteral("EXAMES"), &ExcluiExames<TExameMRPA>);
    TPacientePersistente::RegistraExclusaoDeExames(QStringLiteral("EXAMESITB"), &ExcluiExames<TExameITB>);
    TPacientePersistente::RegistraExclusaoDeExames(QStringLiteral("EXAMESAFR"), &ExcluiExames<TExameAFR>);
}
