#pragma once
// The main window's telemedicine: once the exam workflow gives its side of
// the open exam, the sends (TTelemedicina) with the commands they answer
// ("Exportar Exame", "Importar Exame", the report button and its menu item)
// and the exam named on the command line; and the choosers of exam files.
#include "shell/telemedicina.h"

#include <functional>
#include <memory>

class QDialog;
class QWidget;

class TTelemedicinaPrincipal {
public:
    // Wires a command of the window by its control's name.
    using TLiga = std::function<void(const char* nome, std::function<void()> acao)>;

    TTelemedicinaPrincipal(TCanalAuxiliar& canal, TJanelaTelemedicina& janela, TServicosPrincipal& servicos,
                           TLiga liga);

    // The workflow's exam (null: none). The command-line exam is imported
    // through it unless another service was handed over.
    void AjustaExame(TExameTelemedicina* exame);
    void PerguntaEnviarExame();
    void PerguntaEnviarLaudo();
    void VerificaEnviosTelemedicina();

private:
    TCanalAuxiliar& m_canal;
    TJanelaTelemedicina& m_janela;
    TServicosPrincipal& m_servicos;
    TLiga m_liga;
    std::unique_ptr<TTelemedicina> m_telemedicina;
};

// A chooser of the program's exam files (".PMXML") named 'nome': to save,
// proposing 'proposto', or to open an existing one; shown by 'exibe'. The
// chosen file, empty when cancelled.
QString EscolheArquivoExame(QWidget* pai, const char* nome, bool salvar, const QString& proposto,
                            const std::function<bool(QDialog&)>& exibe);
