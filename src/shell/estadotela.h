#pragma once
// The main window's screen states as a model without widgets: which work
// panel shows, which menus, buttons, tabs and fields are enabled and
// visible, from the state asked for, the rights of the logged-in user and
// the open exam. The window puts the model's answer on its widgets; tests
// read it directly.
#include "store/permissoes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <initializer_list>

// Names of the controls the machine handles (the window's object names).
namespace ctl {
#define PRESSORIA_CONTROLE(nome) inline constexpr char nome[] = #nome;
// work panels
PRESSORIA_CONTROLE(suiPanelPaciente)
PRESSORIA_CONTROLE(suiPanelCadastro)
PRESSORIA_CONTROLE(suiPanelMedidas)
PRESSORIA_CONTROLE(suiPanelLaudo)
// menu Pacientes
PRESSORIA_CONTROLE(pMenuItemNovo)
PRESSORIA_CONTROLE(pMenuItemCadastro)
PRESSORIA_CONTROLE(MenuItemNovoLogin)
PRESSORIA_CONTROLE(MenuItemSair)
// menu Exames
PRESSORIA_CONTROLE(pMenuItemExames)
PRESSORIA_CONTROLE(pMenuItemVisualizarMedidas)
PRESSORIA_CONTROLE(pMenuItemLaudo)
PRESSORIA_CONTROLE(pMenuItemInicializarMonitor)
PRESSORIA_CONTROLE(pMenuItemImportarDados)
PRESSORIA_CONTROLE(pMenuItemImportarExame)
PRESSORIA_CONTROLE(pMenuItemExportarExame)
PRESSORIA_CONTROLE(pMenuItemSalvarExame)
PRESSORIA_CONTROLE(pMenuItemFecharExame)
// menu Relatórios
PRESSORIA_CONTROLE(pMenuItemRelatorio)
PRESSORIA_CONTROLE(pMenuItemDiarioMapa)
PRESSORIA_CONTROLE(pMenuItemDiarioMrpa)
PRESSORIA_CONTROLE(pMenuItemVisualizarImpressao)
PRESSORIA_CONTROLE(Gerencial1)
// menu Configuração
PRESSORIA_CONTROLE(pMenuItemConfiguracao)
PRESSORIA_CONTROLE(pMenuAmbiente)
PRESSORIA_CONTROLE(MenuItemConfigAparencia)
PRESSORIA_CONTROLE(MenuItemBasedeDados)
PRESSORIA_CONTROLE(pMenuItemLocalizaoBD)
PRESSORIA_CONTROLE(pMenuItemConfigProtocolos)
PRESSORIA_CONTROLE(pMenuItemTiposdePerodos)
PRESSORIA_CONTROLE(pMenuItemPeriodos)
PRESSORIA_CONTROLE(pMenuItemProtocolos)
PRESSORIA_CONTROLE(pMenuItemConfigUsuarios)
PRESSORIA_CONTROLE(pMenuItemIdioma)
// menu Ajuda
PRESSORIA_CONTROLE(MenuItemSobre)
// side channel
PRESSORIA_CONTROLE(pBotaoPacientes)
PRESSORIA_CONTROLE(pBotaoNovoPaciente)
PRESSORIA_CONTROLE(pBotaoWorklist)
PRESSORIA_CONTROLE(pBotaoEnviarDicom)
PRESSORIA_CONTROLE(pBotaoInicializarMonitor)
PRESSORIA_CONTROLE(pBotaoImportarMedidas)
PRESSORIA_CONTROLE(pBotaoAnalisarExame)
PRESSORIA_CONTROLE(pBotaoLaudo)
PRESSORIA_CONTROLE(pBotaoImprimeDiario)
PRESSORIA_CONTROLE(pBotaoImprimir)
PRESSORIA_CONTROLE(pBotaoSalvarExame)
PRESSORIA_CONTROLE(pBotaoFecharExame)
PRESSORIA_CONTROLE(pGroupMediaTotal)
PRESSORIA_CONTROLE(pGroupDescenso)
PRESSORIA_CONTROLE(pGroupAscensao)
PRESSORIA_CONTROLE(pGroupQualidade)
PRESSORIA_CONTROLE(pNotebookMostraExame)
// register page
PRESSORIA_CONTROLE(pBotaoAdicionarPaciente)
PRESSORIA_CONTROLE(pBotaoExcluirPaciente)
PRESSORIA_CONTROLE(pBotaoNovoExame)
PRESSORIA_CONTROLE(pBotaoExcluirExame)
PRESSORIA_CONTROLE(pEditLocalizarNomePaciente)
PRESSORIA_CONTROLE(pMaskEditLocalizarPacienteDataNasc)
PRESSORIA_CONTROLE(pEditLocalizarPacienteProntuario)
// patient page
PRESSORIA_CONTROLE(pEditNomeDoPaciente)
PRESSORIA_CONTROLE(pMaskEditDataNasc)
PRESSORIA_CONTROLE(pComboBoxSexo)
PRESSORIA_CONTROLE(pEditNroProntuario)
PRESSORIA_CONTROLE(pEditRG)
PRESSORIA_CONTROLE(pEditCPF)
// exam pages (tabs)
PRESSORIA_CONTROLE(suiPageControlAnalise)
PRESSORIA_CONTROLE(pTabSheetExame)
PRESSORIA_CONTROLE(pTabSheetGraficos)
PRESSORIA_CONTROLE(pTabSheetEstatisticas)
PRESSORIA_CONTROLE(pTabSheetEvolucao)
PRESSORIA_CONTROLE(pTabSheetMedidas)
PRESSORIA_CONTROLE(pTabSheetPeriodos)
PRESSORIA_CONTROLE(pTabShetMediaHoraria_Estatisticas)
PRESSORIA_CONTROLE(pTabShetMediaHoraria_Graficos)
// editor page
PRESSORIA_CONTROLE(pRichEditLaudo)
PRESSORIA_CONTROLE(pPanelListaVariaveis)
PRESSORIA_CONTROLE(pArvoreFrases)
#undef PRESSORIA_CONTROLE
} // namespace ctl

// Screen states.
enum TEstadoTela : int {
    EstadoInicial = 0,
    EstadoCadastro = 5,
    EstadoWorklist = 6,
    EstadoExameEscolhido = 15,
    EstadoNovoPaciente = 17,
    EstadoNovoPacienteWorklist = 18,
    EstadoEditaPaciente = 20,
    EstadoNovoExameWorklist = 25,
    EstadoExameAberto = 27,
    EstadoAnalise = 30,
    EstadoLaudo = 40,
    EstadoExameModificado = 50,
    EstadoExameSalvo = 60,
    EstadoSemBase = 70,
    EstadoPedidoIntegrador = 80,
    EstadoSelecaoTipoExame = 90,
};

// Pages of the analysis page control the machine chooses.
enum : int { PaginaAnamnese = 0, PaginaGraficos = 1 };

// What the machine reads of the open exam.
struct TExameNaTela {
    bool aberto = false;
    int tipo = -1;                 // 0, 1, 2, 3, 20, 21
    int status = 0;                // 0 new, 1 recorder programmed, 2 readings taken
    bool salvo = true;             // no pending changes
    bool temMedidasValidas = false; // a reading counts for the statistics
    QString dcmAccessionNumber;
    int dcmStatusExame = 0;
    bool laudoEnviado = false;
    int idIntegrador = 0;           // set when an integration order made it
};

// What the machine asks of its surroundings (the window, or a test).
class TAmbienteEstadoTela {
public:
    virtual ~TAmbienteEstadoTela() = default;
    virtual TPermissoes PegaDireitos() const = 0; // the logged-in user's rights
    virtual TExameNaTela PegaExame() const = 0;
    virtual int PegaTelemedicina() const = 0; // settings: 0 normal, 1 central, 2 remote point
    virtual bool PegaTelemedicinaRemota() const = 0;
    virtual bool PegaMostrarListaVariaveisExame() const = 0;
    virtual void AjustaDicomDisponivel(bool disponivel) = 0;
    // Puts the model's current answer on the widgets (before a modal
    // dialog opens or charts are drawn, and at the end of every change).
    virtual void Aplica() = 0;
    virtual int ExecutaWorklist() = 0; // the worklist dialog's modal result
    // The worklist patient on the patient page has a name the database
    // cannot store: its name field stays open so the user can write it.
    virtual bool NomeWorklistForaDaBase() const { return false; }
    virtual void AbreLocalBaseDados() = 0;
    virtual void RecarregaPacientes() = 0; // reopen the patients list, reload the selected patient's exams
    virtual void LimpaBuscasCadastro() = 0;
    virtual void MostraGravadorExame() = 0;
    virtual void MostraGraficos() = 0;
    virtual void CarregaVariaveis() = 0;
    virtual void Repinta() = 0;
};

class TModeloEstadoTela {
public:
    struct TControle {
        bool habilitado = true;
        bool visivel = true;
    };

    explicit TModeloEstadoTela(TAmbienteEstadoTela& ambiente);

    void AjustaEstadoTela(int estado);
    // The opened exam's choice by its readings made again on the exam as it
    // is now, nothing else of the state touched: a recorder's download
    // opens its exam before the first reading arrives.
    void RefazEscolhaAnalise();

    int EstadoTela() const { return m_estadoTela; }
    int PaginaAnaliseSalva() const { return m_paginaAnaliseSalva; }

    bool Habilitado(const char* nome) const;
    bool Visivel(const char* nome) const;
    const QHash<QString, TControle>& Controles() const { return m_controles; }
    QStringList NomesHabilitados() const;

    // Report button and menu item: "Relatórios" or "Enviar" with the hint.
    QString LegendaImprimir() const { return m_legendaImprimir; }
    QString DicaImprimir() const { return m_dicaImprimir; }
    int PaginaNotebookExame() const { return m_paginaNotebook; }

    // The analysis page control's active page; the window reports the
    // user's own changes so that the editor comes back to the same page.
    int PaginaAtivaAnalise() const { return m_paginaAtiva; }
    void AjustaPaginaAtivaAnalise(int pagina) { m_paginaAtiva = pagina; }

    // One-shot requests taken by the window when it applies the answer:
    // the controls set since the last time (set, not only changed: a
    // control another handler changed in between is set again), the
    // window caption, the focus, folding the variable panel.
    QStringList TomaAlterados();
    QString TomaLegendaJanela();
    QString TomaFoco();
    bool TomaRecolheVariaveis();

private:
    void Ajusta(const char* nome, bool habilitado);
    void Mostra(const char* nome, bool visivel);
    void Desabilita(std::initializer_list<const char*> nomes);
    void Habilita(std::initializer_list<const char*> nomes);
    void Esconde(std::initializer_list<const char*> nomes);
    bool RegraDicomA(const TExameNaTela& e) const;
    bool RegraDicomB(const TExameNaTela& e) const;
    bool PaginaGraficosPermitida(const TExameNaTela& e, const TPermissoes& d) const;

    void Estado0(const TPermissoes& d);
    void Estado5(const TPermissoes& d);
    int Estado6();
    void EstadoPaciente();
    void Estado18();
    void Estado15(const TExameNaTela& e, const TPermissoes& d);
    void Estado25(const TExameNaTela& e, const TPermissoes& d);
    void Estado27(const TExameNaTela& e, const TPermissoes& d);
    void EscolheAnalise(const TExameNaTela& e, const TPermissoes& d);
    void Estado30(const TExameNaTela& e, const TPermissoes& d);
    void Estado40(const TExameNaTela& e, const TPermissoes& d);
    void EstadoSalvamento(const TExameNaTela& e, bool modificado);
    void Estado70();
    void Cauda(int estado, const TExameNaTela& e, const TPermissoes& d);

    TAmbienteEstadoTela& m_amb;
    QHash<QString, TControle> m_controles;
    int m_estadoTela = 0;
    int m_paginaAnaliseSalva = 0;
    int m_paginaAtiva = PaginaAnamnese;
    int m_paginaNotebook = 0;
    QString m_legendaImprimir;
    QString m_dicaImprimir;
    QString m_legendaJanela;
    QString m_foco;
    bool m_recolheVariaveis = false;
    bool m_relatoriosDesligados = false;
    QSet<QString> m_alterados;
};
