#pragma once
// The program's main window on a fresh database, started and logged in,
// with the workflow's pages and commands as at start; for the pages' tests
// and the pictures of the workflow.
#include "ambiente.h"
#include "bancoteste.h"
#include "mensagensteste.h"

#include "exam/exame.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/selecaotipoexame.h"
#include "shell/ui/frmprincipal.h"
#include "workflow/controladoresfluxo.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/ui/paginasfluxo.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

// The program's main window, started and logged in, with the workflow
// wired as at start. 'antesDoInicio' runs on the fresh database and the
// wired window just before the start (settings store, command line).
class TJanelaFluxoReal {
public:
    // 'antes' joins other parts to the window before the workflow, as
    // main() does with the report-text page.
    explicit TJanelaFluxoReal(const std::function<void(TpFrmPrincipal&)>& antes = {},
                              const std::function<void(TJanelaFluxoReal&)>& antesDoInicio = {})
    {
        m_banco.GravaDbcIni();
        RegistraControladoresConfiguracao();
        RegistraControladoresFluxo();
        janela = std::make_unique<TpFrmPrincipal>();
        if (antes)
            antes(*janela);
        LigaJanelaFluxo(*janela, m_servicos);
        if (antesDoInicio)
            antesDoInicio(*this);
        janela->show();
        janela->FormShow();
        AjustaEscolheTipoExame([](int) { return int(ExameMAPA); });
    }
    ~TJanelaFluxoReal() { janela.reset(); }

    template <class T>
    T* Pagina(const char* nome) const
    {
        return dynamic_cast<T*>(janela->Pagina(QLatin1String(nome)));
    }
    TPaginaPaciente* Paciente() const { return Pagina<TPaginaPaciente>("suiPanelPaciente"); }
    TPaginaCadastro* Cadastro() const { return Pagina<TPaginaCadastro>("suiPanelCadastro"); }
    TPaginaDadosExame* Dados() const { return Pagina<TPaginaDadosExame>("pTabSheetExame"); }
    TBancoTeste& Banco() { return m_banco; }

    // A new patient typed into the patient page and saved with "Ok".
    void NovoPaciente(const QString& nome, const QString& nascimento, const QString& sexo = QStringLiteral("Feminino"))
    {
        janela->Acao(QStringLiteral("pMenuItemNovo"))->trigger();
        TPaginaPaciente* p = Paciente();
        p->pEditNomeDoPaciente->setText(nome);
        p->pMaskEditDataNasc->setText(nascimento);
        p->pComboBoxSexo->setCurrentText(sexo);
        p->pEditNroProntuario->setText(QStringLiteral("10"));
        p->pBotaoOkPaciente->click();
    }
    // Leaves a field of the exam data page (its exit handler runs).
    static void Sai(QWidget* campo)
    {
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(campo, &saida);
    }

    TMensagensTeste mensagens;
    std::unique_ptr<TpFrmPrincipal> janela;

private:
    TAmbienteTeste m_amb;
    TBancoTeste m_banco{m_amb};
    TServicosFluxo m_servicos;
};
