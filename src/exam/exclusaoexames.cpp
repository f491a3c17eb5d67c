#include "exam/exclusaoexames.h"

#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "store/paciente.h"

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
