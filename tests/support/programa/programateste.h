#pragma once
// The program as main() assembles it, on a fresh database in a temporary
// shared-data folder, started (database, login) as a user starts it: for
// the window and end-to-end tests and the picture programs. Message boxes
// are answered by 'mensagens'; the modal windows by 'modais'.
#include "ambiente.h"
#include "bancoteste.h"
#include "janelasmodais.h"
#include "mensagensteste.h"

#include "app/programa.h"
#include "exam/exame.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/selecaotipoexame.h"
#include "shell/ui/frmprincipal.h"
#include "workflow/controladoresfluxo.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/ui/barraexame.h"
#include "workflow/ui/paginacadastro.h"
#include "workflow/ui/paginadadosexame.h"
#include "workflow/ui/paginaestatisticas.h"
#include "workflow/ui/paginagraficos.h"
#include "workflow/ui/paginamedidas.h"
#include "workflow/ui/paginapaciente.h"
#include "workflow/ui/paginaperiodos.h"
#include "workflow/ui/paginasitbafr.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>

class TJanelaVisualizacao;

class TProgramaTeste {
public:
    static constexpr int kSeletorReal = -100;
    struct TOpcoes {
        // Runs on the fresh database and the assembled program just before
        // the start (settings store, command line, a stand-in).
        std::function<void(TProgramaTeste&)> antesDoInicio;
        TSubstitutosPrograma substitutos;
        // The first start of a workstation asks its first-run question;
        // by default the workstation has answered it before.
        bool primeiraExecucao = false;
        // The exam-kind chooser answered with this kind without its window
        // (-1 closes it); kSeletorReal keeps the program's own window.
        int tipoExameEscolhido = 0;
        // The database file copied for the test; the template when empty.
        QString bancoModelo;
    };

    TProgramaTeste() : TProgramaTeste(TOpcoes{}) {}
    explicit TProgramaTeste(const std::function<void(TProgramaTeste&)>& antesDoInicio)
        : TProgramaTeste(TOpcoes{antesDoInicio, {}, false, 0, {}})
    {
    }
    explicit TProgramaTeste(TOpcoes opcoes);
    ~TProgramaTeste();
    TProgramaTeste(const TProgramaTeste&) = delete;
    TProgramaTeste& operator=(const TProgramaTeste&) = delete;

    template <class T>
    T* Pagina(const char* nome) const
    {
        return dynamic_cast<T*>(janela->Pagina(QLatin1String(nome)));
    }
    TPaginaPaciente* Paciente() const;
    TPaginaCadastro* Cadastro() const;
    TPaginaDadosExame* Dados() const;
    TBancoTeste& Banco() { return *m_banco; }
    TAmbienteTeste& Ambiente() { return m_amb; }
    TPrograma& Programa() { return *m_programa; }

    // The program closed and started again on the same database and
    // settings, as a user starts it the next time.
    void Reinicia(TOpcoes opcoes);

    // Runs the handler of a menu item or button as a click does, after
    // checking that the user could click it (enabled).
    bool Clica(const char* nome);
    // A new patient typed into the patient page and saved with "Ok".
    void NovoPaciente(const QString& nome, const QString& nascimento, const QString& sexo = QStringLiteral("Feminino"));
    // Leaves a field (its exit handler runs).
    static void Sai(QWidget* campo);
    // A button of a window, clicked with the mouse (fails the test when it
    // is missing, hidden or disabled); a field typed into (its text
    // replaced, key by key).
    static void ClicaEm(QWidget& janela, const char* nome);
    static void Digita(QWidget& janela, const char* nome, const QString& texto);
    // "Relatórios" on the side and "Visualizar" in the options of the open
    // exam: the report's preview (null when it did not show).
    std::unique_ptr<TJanelaVisualizacao> VisualizaRelatorio();
    // The preview window the last action showed (null: none).
    static std::unique_ptr<TJanelaVisualizacao> PreviaNaTela();
    // Index of the PDF filter of the preview's export.
    static int FiltroPdf();

    TMensagensTeste mensagens;
    TJanelasModais modais;
    TpFrmPrincipal* janela = nullptr;

private:
    void Inicia(const TOpcoes& opcoes);

    TAmbienteTeste m_amb;
    std::unique_ptr<TBancoTeste> m_banco;
    std::unique_ptr<TPrograma> m_programa;
};
