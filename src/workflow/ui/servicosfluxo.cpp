/*
 * Answers the main window and the telemedicine sends by forwarding to the global controllers, the
 * data module and pSolvira. Nothing about the exam is cached: each question goes back to the
 * globals, so the answer follows whichever exam is open at that moment. The globals may be null,
 * so they are tested first; a question then gets a neutral answer and a command does nothing.
 */
#include "workflow/ui/servicosfluxo.h"

#include "exam/examemrpa.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"

namespace {
TExame* Aberto() { return pControladorExame ? pControladorExame->Exame : nullptr; }
// A dynamic_cast of null gives null, so no exam and an exam of another kind look the same to
// callers.
TExameMRPA* AbertoMRPA() { return dynamic_cast<TExameMRPA*>(Aberto()); }
} // namespace

TExameNaTela TServicosFluxo::PegaExame() const
{
    TExameNaTela e = ExameDoContexto();
    // Otherwise both fields keep what ExameDoContexto gave them.
    if (e.aberto && pControladorExame) {
        e.salvo = pControladorExame->ExameEstaSalvo();
        e.temMedidasValidas = pControladorExame->TemMedidasValidas();
    }
    return e;
}

// Without a controller there is nothing to close, so the answer is true and the caller may go on.
bool TServicosFluxo::FechaExame() { return !pControladorPacientesExames || pControladorPacientesExames->FechaExame(); }

void TServicosFluxo::MostraGraficos()
{
    if (pControladorExame)
        pControladorExame->MostraGraficos();
}

void TServicosFluxo::RecarregaPacientes()
{
    if (!pDataModule)
        return;
    pDataModule->pSQLClientDataSetPacientes.Fecha();
    pDataModule->pSQLClientDataSetPacientes.Abre();
}

bool TServicosFluxo::ExameAberto() const { return Aberto() != nullptr; }
int TServicosFluxo::IdExame() const { return Aberto() ? Aberto()->PegaID() : 0; }
// -1 marks no exam because 0 is a real type, the MAPA exam's.
int TServicosFluxo::TipoDoExame() const { return Aberto() ? Aberto()->PegaTipoExame() : -1; }
int TServicosFluxo::TipoExameAtual() const { return pSolvira ? pSolvira->PegaTipoExameAtual() : -1; }

void TServicosFluxo::AjustaTipoExameAtual(int tipo)
{
    if (pSolvira)
        pSolvira->AjustaTipoExameAtual(tipo);
}

int TServicosFluxo::StatusExame() const { return pControladorExame ? pControladorExame->PegaStatusExame() : 0; }
bool TServicosFluxo::ExameEnviado() const { return AbertoMRPA() && AbertoMRPA()->PegaExameEnviado(); }

void TServicosFluxo::AjustaExameEnviado(bool enviado)
{
    if (TExameMRPA* e = AbertoMRPA())
        e->AjustaExameEnviado(enviado);
}

bool TServicosFluxo::LaudoEnviado() const { return AbertoMRPA() && AbertoMRPA()->PegaLaudoEnviado(); }
// The null test must come first, as it guards the call after it.
bool TServicosFluxo::LaudoVazio() const { return !Aberto() || Aberto()->PegaLaudo().isEmpty(); }
// No controller counts as saved: there is nothing to lose.
bool TServicosFluxo::ExameEstaSalvo() const { return !pControladorExame || pControladorExame->ExameEstaSalvo(); }

void TServicosFluxo::GravaExame()
{
    if (pControladorExame)
        pControladorExame->GravaExame();
}

void TServicosFluxo::AbreRelatorios()
{
    if (pControladorExame)
        pControladorExame->AbreRelatorios();
}

void TServicosFluxo::LiberaExame()
{
    if (pControladorPacientesExames)
        pControladorPacientesExames->LiberaExame();
}

void TServicosFluxo::FechaLaudo(int estado)
{
    if (Laudo)
        Laudo->FechaLaudo(estado);
}

QString TServicosFluxo::NomeArquivoExportacao() const
{
    return pSolvira ? pSolvira->MontaNomeArquivoExportacao() : QString();
}

void TServicosFluxo::AtualizaListas()
{
    if (pSolvira)
        pSolvira->PegaConfiguracao()->AtualizaListas();
}

void TServicosFluxo::AbreExamePorId(int id)
{
    if (pControladorPacientesExames)
        pControladorPacientesExames->AbreExamePorId(id);
}
