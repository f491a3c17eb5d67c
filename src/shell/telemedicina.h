#pragma once
// The telemedicine sends of the main window: the prompts that offer to send
// a "MAPA TR" exam or a "MAPA TC" report, the report button's send for kind
// 20, and the export and import of single exams, all through the companion
// channel.
#include "shell/canalauxiliar.h"
#include "shell/servicosprincipal.h"

#include <QString>

// What the exam workflow answers about the open exam.
class TExameTelemedicina {
public:
    virtual ~TExameTelemedicina() = default;
    virtual bool ExameAberto() const = 0;
    virtual int IdExame() const = 0;
    virtual int TipoDoExame() const = 0;    // the open exam's own kind
    virtual int TipoExameAtual() const = 0; // the application context's current kind
    virtual void AjustaTipoExameAtual(int tipo) = 0;
    virtual int StatusExame() const = 0;
    virtual bool ExameEnviado() const = 0;
    virtual void AjustaExameEnviado(bool enviado) = 0;
    virtual bool LaudoEnviado() const = 0;
    virtual bool LaudoVazio() const = 0;
    virtual bool ExameEstaSalvo() const = 0;
    virtual void GravaExame() = 0;
    virtual void AbreRelatorios() = 0;
    // The exam object is released; the controllers and the context forget it.
    virtual void LiberaExame() = 0;
    // Leaves the report-text editor towards 'estado', taking its text.
    virtual void FechaLaudo(int estado) = 0;
    virtual QString NomeArquivoExportacao() const = 0;
    // Reloads the settings lists (an import may bring users, protocols, periods).
    virtual void AtualizaListas() = 0;
    virtual void AbreExamePorId(int id) = 0;
};

// What it needs of the main window.
class TJanelaTelemedicina {
public:
    virtual ~TJanelaTelemedicina() = default;
    virtual int EstadoTela() const = 0;
    virtual void AjustaEstadoTela(int estado) = 0;
    virtual bool SalvarHabilitado() const = 0;
    // The save button's own click (saves, then the send prompts).
    virtual void ClicaSalvar() = 0;
    // File dialogs for ".PMXML" files; empty when cancelled.
    virtual QString EscolheArquivoExportacao(const QString& proposto) = 0;
    virtual QString EscolheArquivoImportacao() = 0;
};

class TTelemedicina : public TExameLinhaComando {
public:
    TTelemedicina(TCanalAuxiliar& canal, TJanelaTelemedicina& janela, TExameTelemedicina& exame)
        : m_canal(canal), m_janela(janela), m_exame(exame)
    {
    }

    void PerguntaEnviarExame();
    void PerguntaEnviarLaudo();
    void VerificaEnviosTelemedicina();
    // The report button (and its menu item): the report options, or the
    // send to the central for kind 20.
    void BotaoImprimir();
    void ExportaExame();
    void ImportaExame();
    // The exam file named on the command line, through the companion.
    void AbreExameLinhaComando(const QString& arquivo) override;

private:
    void EnviaParaCentral();
    void AbreImportado(int id);

    TCanalAuxiliar& m_canal;
    TJanelaTelemedicina& m_janela;
    TExameTelemedicina& m_exame;
};
