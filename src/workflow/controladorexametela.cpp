// The exam screen: the exam on its pages, the pick lists, the measurements
// grid and its editing, the screen set-up by kind, the ITB and AFR results,
// the wave form of a reading.
#include "workflow/controladorexame.h"

#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "store/configuracao.h"
#include "store/db/banco.h"
#include "store/datamodule.h"
#include "store/perfil.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/usuario.h"
#include "workflow/janelasfluxo.h"

namespace {
TTelaDadosExame* Dados()
{
    return pJanelaFluxo ? pJanelaFluxo->Tela<TTelaDadosExame>(paginas::DadosExame) : nullptr;
}

// Titles of the stock texts of one group, in the query's order.
QStringList TitulosFrases(int grupo)
{
    QStringList r;
    if (!pDataModule || !pDataModule->pSQLConnection.Aberta())
        return r;
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("select TITULO from FRASES where IDSUPERGRUPO=:SUPERGRUPO and IDGRUPO=:GRUPO"));
    q.Param(QStringLiteral("SUPERGRUPO")).AjustaInteiro(0);
    q.Param(QStringLiteral("GRUPO")).AjustaInteiro(grupo);
    q.Abre();
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r << q.Campo(0).ComoTexto();
    return r;
}

void CarregaFrases(int grupo)
{
    if (TTelaDadosExame* d = Dados())
        d->AjustaListaFrases(grupo, TitulosFrases(grupo));
}
} // namespace

void TControladorExame::MostraExame()
{
    if (!Exame)
        return;
    MostraCamposExame();
    if (PegaExameAFR())
        MostraResultadoAFR();
    if (PegaExameMRPA()) {
        PreencheGradeMedidas();
        PreencheGradePeriodos();
        MostraEstatisticas(0);
        MostraGraficos();
    }
}

void TControladorExame::CarregaListas()
{
    CarregaListaResponsaveis();
    CarregaListaIndicacoes();
    CarregaListaMedicamentos();
    CarregaListaMedicosSolicitantes();
    CarregaListaConvenios();
    CarregaListaObsPaciente();
    TExameMRPA* mrpa = PegaExameMRPA();
    TTelaDadosExame* d = Dados();
    if (!mrpa || !d || !pSolvira)
        return;
    const int tipoProtocolo = mrpa->PegaTipoExame() == ExameMRPA ? 1 : 0;
    QStringList nomes;
    const TColecaoDeObjetosPersistentes& protocolos = pSolvira->PegaConfiguracao()->Protocolos;
    for (int i = 0; i < protocolos.PegaQuantidade(); ++i) {
        const auto* p = protocolos.Item<TProtocoloMRPA>(i);
        if (p->PegaTipo() == tipoProtocolo)
            nomes << p->PegaNome();
    }
    d->AjustaListaProtocolos(nomes);
    if (mrpa->PegaProtocolo())
        d->SelecionaProtocolo(mrpa->PegaProtocolo()->PegaNome());
}

void TControladorExame::CarregaListaResponsaveis()
{
    TTelaDadosExame* d = Dados();
    if (!d || !pSolvira)
        return;
    QStringList nomes;
    const TColecaoDeObjetosPersistentes& usuarios = pSolvira->PegaConfiguracao()->Usuarios;
    for (int i = 0; i < usuarios.PegaQuantidade(); ++i) {
        const auto* u = usuarios.Item<TUsuario>(i);
        if (u->PegaPerfil() && (u->PegaPerfil()->PegaPrivilegios() & 1))
            nomes << u->PegaNome();
    }
    const TUsuario* responsavel = Exame ? Exame->PegaResponsavel() : nullptr;
    if (responsavel && !nomes.contains(responsavel->PegaNome()))
        nomes << responsavel->PegaNome();
    const bool habilitado = !nomes.isEmpty() && !(pJanelaFluxo && pJanelaFluxo->PegaTelemedicinaRemota() && PegaExameMRPA());
    d->AjustaListaResponsaveis(nomes, habilitado);
    if (responsavel)
        d->SelecionaResponsavel(responsavel->PegaNome());
}

void TControladorExame::CarregaListaIndicacoes() { CarregaFrases(0); }
void TControladorExame::CarregaListaMedicamentos() { CarregaFrases(1); }
void TControladorExame::CarregaListaMedicosSolicitantes() { CarregaFrases(2); }
void TControladorExame::CarregaListaObsPaciente() { CarregaFrases(3); }
QStringList TControladorExame::CarregaListaObsMedida() { return TitulosFrases(4); }
void TControladorExame::CarregaListaConvenios() { CarregaFrases(5); }

void TControladorExame::PreencheGradeMedidas() {}
void TControladorExame::PreencheGradePeriodos() {}

void TControladorExame::SelecionaMedida(int indice)
{
    TExameMRPA* mrpa = PegaExameMRPA();
    MedidaAtual = mrpa && indice >= 0 && indice < mrpa->PegaMedidas().PegaQuantidade() ? mrpa->PegaMedida(indice)
                                                                                       : nullptr;
}

bool TControladorExame::MostraMedidaNoFormulario(int /*indice*/) { return false; }

void TControladorExame::AdicionaMedidaManual(TDateTime, int, int, int, int, int, bool, bool, bool, bool,
                                             const QString&)
{
}

void TControladorExame::AlteraMedidaSelecionada(TDateTime, int, int, int, int, int, bool, bool, bool, bool,
                                                const QString&)
{
}

void TControladorExame::RemoveMedidaSelecionada() {}
void TControladorExame::RemoveMedidas(const QList<TMedida*>&) {}

void TControladorExame::ApagaMedidasDoGravador()
{
    if (TExameMRPA* mrpa = PegaExameMRPA()) {
        mrpa->RemoveMedidasExcetoConsultorio();
        AtualizaExame();
    }
}

void TControladorExame::AlteraProtocolo(const QString&) {}
void TControladorExame::AjustaTelaPorTipoExame()
{
    if (!Exame || !pJanelaFluxo)
        return;
    // Only the first page until the kind asks for more (the screen states
    // show the pages of the ambulatory and home exams).
    static const char* const kFolhas[] = {"pTabSheetGraficos", "pTabSheetEstatisticas", "pTabSheetIARA",
                                          "pTabSheetEvolucao", "pTabSheetMedidas", "pTabSheetPeriodos",
                                          paginas::MedidasITB, paginas::ResultadosITB, paginas::AFR};
    for (const char* f : kFolhas)
        pJanelaFluxo->MostraAba(QLatin1String(f), false);
    const int tipo = Exame->PegaTipoExame();
    if (tipo == ExameITB)
        pJanelaFluxo->MostraAba(QLatin1String(paginas::MedidasITB), true);
    else if (tipo == ExameAFR)
        pJanelaFluxo->MostraAba(QLatin1String(paginas::AFR), true);
    if (TTelaDadosExame* d = Dados())
        d->AjustaLeiaute(PegaExameMRPA() != nullptr, EhTipoAmbulatorial(tipo), tipo != ExameMAPATC);
}
void TControladorExame::DesenhaCelulaMedida(int, int, const QRect&) {}
void TControladorExame::DesenhaCelulaMediaHoraria(int, int, const QRect&) {}
void TControladorExame::ImprimeDiarioDoExame() {}

int TControladorExame::PegaTipoExame() const { return Exame ? Exame->PegaTipoExame() : -1; }

void TControladorExame::ExcluiMedidasComErro() {}
void TControladorExame::ExcluiMedidasSelecionadas() {}
void TControladorExame::InsereObsMedidasSelecionadas() {}

bool TControladorExame::MetodoITBTornozelo() const
{
    const TExameITB* itb = PegaExameITB();
    return itb && itb->PegaMetodoMedida() != 0;
}

void TControladorExame::CalculaResultadoITB() {}
void TControladorExame::AjustaLadoITB() {}
void TControladorExame::CalculaResultadoAFR() {}
void TControladorExame::MostraResultadoAFR() {}
void TControladorExame::AjustaMenuOnda() {}
bool TControladorExame::MedidaTemOnda(int) { return false; }
void TControladorExame::MostraOndaMedida(int) {}

void TControladorExame::AjustaInicioFimPelasMedidas()
{
    if (TExameMRPA* mrpa = PegaExameMRPA())
        mrpa->AjustaInicioFimPelasMedidas();
}
