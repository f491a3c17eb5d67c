#pragma once
// Puts the workflow's pages into a main window's plug-in points and hands
// the window its side of the workflow. 'TMoldura' is the main window's
// class (a TMolduraFluxo with a static RegistraFabricaPagina and the
// Servicos, AjustaExameTelemedicina and EventosIntegrador of the shell), named by its caller,
// which knows it.
#include "workflow/ui/barraexame.h"
#include "workflow/ui/paginacadastro.h"
#include "workflow/ui/paginadadosexame.h"
#include "workflow/ui/paginaestatisticas.h"
#include "workflow/ui/paginagraficos.h"
#include "workflow/ui/paginamedidas.h"
#include "workflow/ui/paginapaciente.h"
#include "workflow/ui/paginaperiodos.h"
#include "workflow/ui/paginasitbafr.h"
#include "workflow/ui/servicosfluxo.h"

// The patient, register, exam data, measurements, ITB, AFR, charts,
// evolution, statistics and periods pages and the exam panel's bottom bar;
// once at start.
template <class TMoldura>
void RegistraPaginasFluxo()
{
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::Paciente),
                                    [](TMoldura& j) { return new TPaginaPaciente(j); });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::Cadastro),
                                    [](TMoldura& j) { return new TPaginaCadastro(j); });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::DadosExame),
                                    [](TMoldura& j) { return new TPaginaDadosExame(j); });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::MedidasITB),
                                    [](TMoldura& j) { return new TPaginaMedidasITB(j); });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::ResultadosITB),
                                    [](TMoldura& j) { return new TPaginaResultadosITB(j); });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::AFR), [](TMoldura& j) { return new TPaginaAFR(j); });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::Medidas),
                                    [](TMoldura& j) { return new TPaginaMedidas(j); });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::Graficos),
                                    [](TMoldura& j) { return new TPaginaGraficos(j, GraficosDaJanela()); });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::Evolucao),
                                    [](TMoldura& j) { return new TPaginaEvolucao(j, GraficosDaJanela()); });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::Periodos),
                                    [](TMoldura& j) { return new TPaginaPeriodos(j); });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::Estatisticas),
                                    [](TMoldura& j) { return new TPaginaEstatisticas(j); });
    // The statistics page's five tabs go into the inner sheets (made after
    // the page, in the frame's order).
    for (int i = 0; i < int(TPaginaEstatisticas::kAbas.size()); ++i)
        TMoldura::RegistraFabricaPagina(QLatin1String(TPaginaEstatisticas::kAbas[i]), [i](TMoldura& j) -> QWidget* {
            auto* pagina = dynamic_cast<TPaginaEstatisticas*>(j.Pagina(QLatin1String(paginas::Estatisticas)));
            if (!pagina)
                return nullptr;
            pagina->Aba(i)->show();
            return pagina->Aba(i);
        });
    TMoldura::RegistraFabricaPagina(QLatin1String(paginas::BarraExame),
                                    [](TMoldura& j) { return new TBarraExame(j); });
}

// The window's open exam, patients list and telemedicine exam answered by
// 'servicos' (which outlives it), and its patient and exam commands wired.
template <class TMoldura>
void LigaJanelaFluxo(TMoldura& janela, TServicosFluxo& servicos)
{
    servicos.Laudo = janela.Servicos.laudo;
    janela.Servicos.exame = &servicos;
    janela.Servicos.pacientes = &servicos;
    janela.AjustaExameTelemedicina(&servicos);
    // The window's integration component orders exams from the workflow and
    // carries its reports and status; its listener opens at start.
    servicos.Integrador = std::make_unique<TIntegradorFluxo>(janela.EventosIntegrador());
    janela.Servicos.integrador = &janela;
    LigaAcoesFluxo(janela);
}
