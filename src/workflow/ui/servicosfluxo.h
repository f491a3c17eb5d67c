#pragma once
// The exam workflow's side of the main window's interfaces: the open exam as
// the screen states read it (whether a reading counts for the statistics
// included), closing it, redrawing its charts; reloading the patients
// list; and the telemedicine sends' view of the open exam. app/main.cpp
// hands one to the main window.
#include "shell/servicosprincipal.h"
#include "shell/telemedicina.h"
#include "workflow/integradorfluxo.h"

#include <memory>

class TServicosFluxo : public TTelaExame, public TTelaPacientes, public TExameTelemedicina {
public:
    // ---- TTelaExame
    TExameNaTela PegaExame() const override;
    bool FechaExame() override;
    void MostraGraficos() override;
    // ---- TTelaPacientes
    void RecarregaPacientes() override;
    // ---- TExameTelemedicina
    bool ExameAberto() const override;
    int IdExame() const override;
    int TipoDoExame() const override;
    int TipoExameAtual() const override;
    void AjustaTipoExameAtual(int tipo) override;
    int StatusExame() const override;
    bool ExameEnviado() const override;
    void AjustaExameEnviado(bool enviado) override;
    bool LaudoEnviado() const override;
    bool LaudoVazio() const override;
    bool ExameEstaSalvo() const override;
    void GravaExame() override;
    void AbreRelatorios() override;
    void LiberaExame() override;
    void FechaLaudo(int estado) override;
    QString NomeArquivoExportacao() const override;
    void AtualizaListas() override;
    void AbreExamePorId(int id) override;

    // Where FechaLaudo goes (the report-text editor; none: nothing).
    TTelaLaudo* Laudo = nullptr;
    // Orders and sends bound to the window's integration component.
    std::unique_ptr<TIntegradorFluxo> Integrador;
};
