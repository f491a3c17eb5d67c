/*
 * Decides which controls of the main window are enabled and visible in each screen state.
 * AjustaEstadoTela clears a common set, the state's own method turns on what that state offers,
 * and Cauda then applies the rules that depend on the open exam, reading back and overruling what
 * was set before it, so this order must hold. Changes gather in m_controles and m_alterados and
 * reach the window through m_amb, whose Aplica is also called before steps that open a dialog or
 * draw. The Toma methods hand over what is pending and clear it.
 */
#include "shell/estadotela.h"

#include <algorithm>

namespace {

// Until the login is answered nothing can be started: every menu item and
// side button is off at creation. The home state and the no-database state
// turn on what they offer; the items no state names come on with the home
// state.
const char* const g_menusEBotoes[] = {
    ctl::pMenuItemNovo, ctl::pMenuItemCadastro, ctl::MenuItemNovoLogin, ctl::MenuItemSair, ctl::pMenuItemExames,
    ctl::pMenuItemVisualizarMedidas, ctl::pMenuItemLaudo, ctl::pMenuItemInicializarMonitor,
    ctl::pMenuItemImportarDados, ctl::pMenuItemImportarExame, ctl::pMenuItemExportarExame,
    ctl::pMenuItemSalvarExame, ctl::pMenuItemFecharExame, ctl::pMenuItemRelatorio, ctl::pMenuItemDiarioMapa,
    ctl::pMenuItemDiarioMrpa, ctl::pMenuItemVisualizarImpressao, ctl::Gerencial1, ctl::pMenuItemConfiguracao,
    ctl::pMenuAmbiente, ctl::MenuItemConfigAparencia, ctl::MenuItemBasedeDados, ctl::pMenuItemLocalizaoBD,
    ctl::pMenuItemConfigProtocolos, ctl::pMenuItemTiposdePerodos, ctl::pMenuItemPeriodos, ctl::pMenuItemProtocolos,
    ctl::pMenuItemConfigUsuarios, ctl::pMenuItemIdioma, ctl::MenuItemSobre, ctl::pBotaoPacientes,
    ctl::pBotaoNovoPaciente, ctl::pBotaoWorklist, ctl::pBotaoEnviarDicom, ctl::pBotaoInicializarMonitor,
    ctl::pBotaoImportarMedidas, ctl::pBotaoAnalisarExame, ctl::pBotaoLaudo, ctl::pBotaoImprimeDiario,
    ctl::pBotaoImprimir, ctl::pBotaoSalvarExame, ctl::pBotaoFecharExame,
};

// The other controls the machine handles, enabled and shown as the window
// is built, except what the window hides when it is created.
const char* const g_outros[] = {
    ctl::suiPanelPaciente, ctl::suiPanelCadastro, ctl::suiPanelMedidas, ctl::suiPanelLaudo,
    ctl::pGroupMediaTotal, ctl::pGroupDescenso, ctl::pGroupAscensao, ctl::pGroupQualidade,
    ctl::pNotebookMostraExame, ctl::pBotaoAdicionarPaciente, ctl::pBotaoExcluirPaciente, ctl::pBotaoNovoExame,
    ctl::pBotaoExcluirExame, ctl::pEditLocalizarNomePaciente, ctl::pMaskEditLocalizarPacienteDataNasc,
    ctl::pEditLocalizarPacienteProntuario, ctl::pEditNomeDoPaciente, ctl::pMaskEditDataNasc, ctl::pComboBoxSexo,
    ctl::pEditNroProntuario, ctl::pEditRG, ctl::pEditCPF, ctl::suiPageControlAnalise, ctl::pTabSheetExame,
    ctl::pTabSheetGraficos, ctl::pTabSheetEstatisticas, ctl::pTabSheetEvolucao, ctl::pTabSheetMedidas,
    ctl::pTabSheetPeriodos, ctl::pTabShetMediaHoraria_Estatisticas, ctl::pTabShetMediaHoraria_Graficos,
    ctl::pRichEditLaudo, ctl::pPanelListaVariaveis, ctl::pArvoreFrases,
};

// Each name here also stands in one of the two lists above. The states enable the three menu items
// among them but do not show them, so they stay hidden.
const char* const g_escondidosNaCriacao[] = {
    ctl::suiPanelPaciente, ctl::suiPanelCadastro, ctl::suiPanelMedidas, ctl::suiPanelLaudo,
    ctl::pGroupMediaTotal, ctl::pGroupDescenso, ctl::pGroupAscensao, ctl::pGroupQualidade,
    ctl::pNotebookMostraExame, ctl::MenuItemConfigAparencia, ctl::pMenuItemTiposdePerodos, ctl::pMenuItemIdioma,
};

bool TipoMapaOuMrpa(int tipo) { return tipo == 0 || tipo == 1; }
// Kinds 20 and 21 share the recorder screens and follow kind 0 in the diary menus, but
// TipoMapaOuMrpa leaves them out, so the rules that ask it do not apply to them.
bool TipoGravador(int tipo) { return tipo == 0 || tipo == 1 || tipo == 20 || tipo == 21; }

} // namespace

TModeloEstadoTela::TModeloEstadoTela(TAmbienteEstadoTela& ambiente)
    : m_amb(ambiente), m_legendaImprimir(QStringLiteral("Relatórios")),
      m_dicaImprimir(QStringLiteral("Imprimir o relatório do exame"))
{
    for (const char* nome : g_outros)
        m_controles.insert(QString::fromLatin1(nome), TControle{});
    for (const char* nome : g_menusEBotoes)
        m_controles.insert(QString::fromLatin1(nome), TControle{.habilitado = false});
    // Must come after both loops: insert replaces a whole entry and would undo the hiding.
    for (const char* nome : g_escondidosNaCriacao)
        m_controles[QString::fromLatin1(nome)].visivel = false;
}

bool TModeloEstadoTela::Habilitado(const char* nome) const
{
    // An unknown name is answered from a default TControle, and value() adds no entry, so a
    // mistyped name goes unnoticed.
    return m_controles.value(QString::fromLatin1(nome)).habilitado;
}

bool TModeloEstadoTela::Visivel(const char* nome) const
{
    return m_controles.value(QString::fromLatin1(nome)).visivel;
}

QStringList TModeloEstadoTela::NomesHabilitados() const
{
    QStringList r;
    for (auto it = m_controles.cbegin(); it != m_controles.cend(); ++it)
        if (it->habilitado)
            r << it.key();
    // Sorted so that the answer does not depend on the order in which the container keeps its
    // names.
    std::sort(r.begin(), r.end());
    return r;
}

QStringList TModeloEstadoTela::TomaAlterados()
{
    // Holds names, not values, and each name once however often it changed; the caller asks
    // Habilitado and Visivel for the final values.
    QStringList r(m_alterados.cbegin(), m_alterados.cend());
    m_alterados.clear();
    return r;
}

// For this and the next method an empty answer means that nothing is pending; a second call in a
// row gives empty.
QString TModeloEstadoTela::TomaLegendaJanela() { return std::exchange(m_legendaJanela, QString()); }
QString TModeloEstadoTela::TomaFoco() { return std::exchange(m_foco, QString()); }
bool TModeloEstadoTela::TomaRecolheVariaveis() { return std::exchange(m_recolheVariaveis, false); }

void TModeloEstadoTela::Ajusta(const char* nome, bool habilitado)
{
    const QString n = QString::fromLatin1(nome);
    m_controles[n].habilitado = habilitado;
    // Recorded even when the value stays the same, so a control whose widget was changed elsewhere
    // is set again.
    m_alterados.insert(n);
}

void TModeloEstadoTela::Mostra(const char* nome, bool visivel)
{
    const QString n = QString::fromLatin1(nome);
    m_controles[n].visivel = visivel;
    m_alterados.insert(n);
}

void TModeloEstadoTela::Desabilita(std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes)
        Ajusta(n, false);
}

void TModeloEstadoTela::Habilita(std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes)
        Ajusta(n, true);
}

void TModeloEstadoTela::Esconde(std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes)
        Mostra(n, false);
}

bool TModeloEstadoTela::RegraDicomA(const TExameNaTela& e) const
{
    // Sending needs an accession number, which ties the exam to a DICOM request, and status 2.
    return !e.dcmAccessionNumber.isEmpty() && e.status == 2;
}

bool TModeloEstadoTela::RegraDicomB(const TExameNaTela& e) const { return RegraDicomA(e) && e.dcmStatusExame != 0; }

bool TModeloEstadoTela::PaginaGraficosPermitida(const TExameNaTela& e, const TPermissoes& d) const
{
    // The one condition for the charts page, shared by EscolheAnalise and Estado30, so both open
    // the same page for the same exam.
    return e.temMedidasValidas && d.VisualizarMedidas && !m_amb.PegaTelemedicinaRemota();
}

// Enters a screen state. The two save states lie over the current screen and touch little more
// than the save controls; the two record-only states just note that the program is busy; the
// others rebuild the screen from the common set. It can run nested, because Estado6 calls it again
// with the state the worklist led to.
void TModeloEstadoTela::AjustaEstadoTela(int estado)
{
    const bool sobreposicao = estado == EstadoExameModificado || estado == EstadoExameSalvo;
    const bool soRegistro = estado == EstadoPedidoIntegrador || estado == EstadoSelecaoTipoExame;
    const TPermissoes d = m_amb.PegaDireitos();
    const TExameNaTela e = m_amb.PegaExame();

    // Clearing first means a state method names only what it offers, and nothing stays on from the
    // screen before. Saving follows the exam instead: on for an open exam with unsaved changes,
    // off otherwise.
    if (!sobreposicao && !soRegistro) {
        Desabilita({ctl::pMenuItemNovo, ctl::pMenuItemCadastro, ctl::MenuItemNovoLogin, ctl::MenuItemSair,
                    ctl::pMenuItemExames, ctl::pMenuItemVisualizarMedidas, ctl::pMenuItemLaudo,
                    ctl::pMenuItemInicializarMonitor, ctl::pMenuItemImportarDados, ctl::pMenuItemFecharExame,
                    ctl::pMenuItemDiarioMapa, ctl::pMenuItemDiarioMrpa, ctl::pMenuItemVisualizarImpressao,
                    ctl::pMenuItemConfiguracao, ctl::pMenuAmbiente, ctl::MenuItemConfigAparencia,
                    ctl::MenuItemBasedeDados, ctl::pMenuItemConfigProtocolos, ctl::pMenuItemConfigUsuarios,
                    ctl::pBotaoPacientes, ctl::pBotaoNovoPaciente, ctl::pBotaoInicializarMonitor,
                    ctl::pBotaoImportarMedidas, ctl::pBotaoAnalisarExame, ctl::pBotaoLaudo, ctl::pBotaoImprimeDiario,
                    ctl::pBotaoImprimir, ctl::pBotaoFecharExame});
        const bool salvar = e.aberto && !e.salvo;
        Ajusta(ctl::pMenuItemSalvarExame, salvar);
        Ajusta(ctl::pBotaoSalvarExame, salvar);
    }
    // Outside the condition above, so the save and record-only states turn these off too;
    // EstadoSalvamento works out the sending button again afterwards.
    Desabilita({ctl::pBotaoWorklist, ctl::pBotaoEnviarDicom});

    // Leaves before Cauda: the panels and the exam rules stay as they were, and only the state
    // number and the two DICOM buttons change.
    if (soRegistro) {
        m_estadoTela = estado;
        m_amb.Aplica();
        return;
    }

    // Differs from estado only after the worklist, where a cancelled choice ends in the home
    // state.
    int estadoGuardado = estado;
    switch (estado) {
    case EstadoInicial: Estado0(d); break;
    case EstadoCadastro: Estado5(d); break;
    case EstadoWorklist: estadoGuardado = Estado6(); break;
    case EstadoNovoPaciente:
    case EstadoEditaPaciente: EstadoPaciente(); break;
    case EstadoNovoPacienteWorklist: Estado18(); break;
    case EstadoExameEscolhido: Estado15(e, d); break;
    case EstadoNovoExameWorklist: Estado25(e, d); break;
    case EstadoExameAberto: Estado27(e, d); break;
    case EstadoAnalise: Estado30(e, d); break;
    case EstadoLaudo: Estado40(e, d); break;
    case EstadoExameModificado: EstadoSalvamento(e, true); break;
    case EstadoExameSalvo: EstadoSalvamento(e, false); break;
    case EstadoSemBase: Estado70(); break;
    default: break;
    }
    // A dialog opened by the state (worklist, database location) may have
    // changed the exam and the user: the tail reads them again.
    Cauda(estadoGuardado, m_amb.PegaExame(), m_amb.PegaDireitos());
    m_amb.Aplica();
}

// Applies the rules shared by the states, after the state's own method. It must stay last: it
// depends on the close-exam item that method set, and it withdraws rights the method granted too
// broadly.
void TModeloEstadoTela::Cauda(int estado, const TExameNaTela& e, const TPermissoes& d)
{
    if (!e.aberto) {
        Mostra(ctl::pNotebookMostraExame, false);
    } else {
        // Kinds 20 and 21 share page 0 with kind 0, while 1 to 3 have their own; for another kind
        // the page stays as it was.
        if (e.tipo == 20 || e.tipo == 21)
            m_paginaNotebook = 0;
        else if (e.tipo >= 0 && e.tipo <= 3)
            m_paginaNotebook = e.tipo;
        Mostra(ctl::pNotebookMostraExame, true);
    }

    // A save does not replace the screen beneath it: after saving in the report, m_estadoTela is
    // still EstadoLaudo, which Estado30 needs to restore the page.
    if (estado != EstadoExameModificado && estado != EstadoExameSalvo)
        m_estadoTela = estado;

    // The close item serves as the sign that the screen is working on an exam. In the save states
    // it still holds the value of the earlier state, because the common clearing was skipped.
    const bool fechar = Habilitado(ctl::pMenuItemFecharExame);
    Ajusta(ctl::pMenuItemExportarExame, fechar && e.aberto && (e.tipo == 0 || e.tipo == 20 || e.tipo == 21));
    Ajusta(ctl::pMenuItemImportarExame, !fechar);

    if (e.aberto && e.tipo == 20) {
        m_legendaImprimir = QStringLiteral("Enviar");
        m_dicaImprimir = QStringLiteral("Enviar o exame para a central");
    } else {
        m_legendaImprimir = QStringLiteral("Relatórios");
        m_dicaImprimir = QStringLiteral("Imprimir o relatório do exame");
    }

    // Narrows what the state methods set by the right alone: an exam of kind 0 with status 1
    // cannot be printed whatever the right, one of kind 2 can.
    const bool imprimir = d.Imprimir && fechar && e.aberto && (e.tipo == 2 || e.tipo == 3 || e.status == 2);
    Ajusta(ctl::pBotaoImprimir, imprimir);
    Ajusta(ctl::pMenuItemVisualizarImpressao, imprimir);

    // Leaves just the diary that fits the kind, even where Estado27 turned both on. The home and
    // patients screens keep their own choice, although an exam may still be open.
    if (e.aberto && estado != EstadoInicial && estado != EstadoCadastro) {
        if (e.tipo == 0 || e.tipo == 20 || e.tipo == 21) {
            Ajusta(ctl::pMenuItemDiarioMapa, true);
            Ajusta(ctl::pMenuItemDiarioMrpa, false);
        } else if (e.tipo == 1) {
            Ajusta(ctl::pMenuItemDiarioMapa, false);
            Ajusta(ctl::pMenuItemDiarioMrpa, true);
        } else if (e.tipo == 2 || e.tipo == 3) {
            Desabilita({ctl::pMenuItemDiarioMapa, ctl::pMenuItemDiarioMrpa});
        }
    }
}

void TModeloEstadoTela::Estado0(const TPermissoes& d)
{
    m_legendaJanela = QStringLiteral("Pressoria");
    Esconde({ctl::pGroupMediaTotal, ctl::pGroupDescenso, ctl::pGroupAscensao, ctl::pGroupQualidade,
             ctl::suiPanelPaciente, ctl::suiPanelCadastro, ctl::suiPanelMedidas, ctl::suiPanelLaudo});
    Ajusta(ctl::pBotaoPacientes, true);

    const int modo = m_amb.PegaTelemedicina();
    // Modes 0 and 2 offer DICOM; in the others both buttons are hidden, not just disabled. Sending
    // stays disabled here in every mode, since it needs an exam.
    const bool dicom = modo == 0 || modo == 2;
    m_amb.AjustaDicomDisponivel(dicom);
    Mostra(ctl::pBotaoWorklist, dicom);
    Mostra(ctl::pBotaoEnviarDicom, dicom);
    if (dicom)
        Ajusta(ctl::pBotaoWorklist, true);

    Ajusta(ctl::pBotaoNovoPaciente, d.CadastrarPacientes);
    Ajusta(ctl::pMenuItemNovo, d.CadastrarPacientes);
    Habilita({ctl::pMenuItemCadastro, ctl::pBotaoImportarMedidas, ctl::pMenuItemExames, ctl::pMenuItemImportarDados,
              ctl::MenuItemNovoLogin, ctl::pMenuItemConfiguracao, ctl::pMenuAmbiente, ctl::MenuItemSair,
              ctl::MenuItemConfigAparencia, ctl::pMenuItemDiarioMapa, ctl::pMenuItemDiarioMrpa});
    Ajusta(ctl::pMenuItemConfigProtocolos, d.AlterarUsuarios);
    Ajusta(ctl::pMenuItemConfigUsuarios, d.AlterarUsuarios);
    Ajusta(ctl::MenuItemBasedeDados, d.GerenciarBaseDados);
    // What no state names: on once a user is in.
    Habilita({ctl::MenuItemSobre, ctl::Gerencial1, ctl::pMenuItemLocalizaoBD, ctl::pMenuItemTiposdePerodos,
              ctl::pMenuItemPeriodos, ctl::pMenuItemProtocolos, ctl::pMenuItemIdioma});
    // Stays off for the rest of the run once Estado70 has set the flag, even when the program gets
    // back to the home state.
    Ajusta(ctl::pMenuItemRelatorio, !m_relatoriosDesligados);
}

// Of what the common clearing turned off, only the new-patient controls, by right, and the exit
// item come back here; the list's own buttons follow one right each.
void TModeloEstadoTela::Estado5(const TPermissoes& d)
{
    Esconde({ctl::suiPanelMedidas, ctl::suiPanelLaudo, ctl::suiPanelPaciente});
    Ajusta(ctl::pBotaoNovoPaciente, d.CadastrarPacientes);
    Ajusta(ctl::pMenuItemNovo, d.CadastrarPacientes);
    Ajusta(ctl::pBotaoAdicionarPaciente, d.CadastrarPacientes);
    Ajusta(ctl::pBotaoExcluirPaciente, d.ExcluirPacientes);
    Ajusta(ctl::pBotaoNovoExame, d.IniciarExames);
    Ajusta(ctl::pBotaoExcluirExame, d.ExcluirExames);
    Ajusta(ctl::MenuItemSair, true);
    // The patients list's own handler sets the edit buttons by the selected
    // row after the rights did.
    m_amb.Aplica();
    m_amb.RecarregaPacientes();
    // The searches are cleared after the list is loaded and before the panel is shown, so the user
    // sees the panel only in its finished form.
    m_amb.LimpaBuscasCadastro();
    Mostra(ctl::suiPanelCadastro, true);
    m_foco = QString::fromLatin1(ctl::pEditLocalizarNomePaciente);
}

int TModeloEstadoTela::Estado6()
{
    // The worklist keeps control until it is answered, so the cleared controls have to reach the
    // window before it opens.
    m_amb.Aplica();
    const int resultado = m_amb.ExecutaWorklist();
    if (resultado == EstadoNovoExameWorklist || resultado == EstadoNovoPacienteWorklist) {
        // The nested call builds the whole screen of the next step, Cauda included. The outer
        // Cauda then runs over it and records EstadoWorklist in place of the nested state.
        AjustaEstadoTela(resultado);
        // The patient page's "Ok e Novo Exame" tells a worklist patient by
        // this state.
        return EstadoWorklist;
    }
    // The answer 1 keeps the worklist state without building another screen; anything other than
    // this and the two states above goes home.
    if (resultado == 1)
        return EstadoWorklist;
    AjustaEstadoTela(EstadoInicial);
    // The screen shows the home state: keep it as the current state, so
    // that what waits for the home state does not find the program busy.
    return EstadoInicial;
}

void TModeloEstadoTela::EstadoPaciente()
{
    Esconde({ctl::suiPanelMedidas, ctl::suiPanelLaudo, ctl::suiPanelCadastro});
    // Needed even for a new patient: an earlier worklist patient may have left the identity fields
    // disabled by Estado18.
    Habilita({ctl::pEditNomeDoPaciente, ctl::pMaskEditDataNasc, ctl::pEditRG, ctl::pEditCPF, ctl::pComboBoxSexo,
              ctl::pEditNroProntuario});
    Mostra(ctl::suiPanelPaciente, true);
    m_foco = QString::fromLatin1(ctl::pEditNomeDoPaciente);
}

void TModeloEstadoTela::Estado18()
{
    Esconde({ctl::suiPanelMedidas, ctl::suiPanelLaudo, ctl::suiPanelCadastro});
    Mostra(ctl::suiPanelPaciente, true);
    // The item's identity stays as the worklist gave it, but a name the
    // database refuses could never be saved: only that field opens.
    const bool nomeAberto = m_amb.NomeWorklistForaDaBase();
    Desabilita({ctl::pMaskEditDataNasc, ctl::pComboBoxSexo, ctl::pEditNroProntuario});
    if (nomeAberto)
        Habilita({ctl::pEditNomeDoPaciente});
    else
        Desabilita({ctl::pEditNomeDoPaciente});
    Habilita({ctl::pEditRG, ctl::pEditCPF});
    // The focus goes to a field that is open: the name when it has to be corrected, otherwise the
    // first one the worklist does not fix.
    m_foco = QString::fromLatin1(nomeAberto ? ctl::pEditNomeDoPaciente : ctl::pEditRG);
}

// An exam is chosen but not yet analysed, so all four panels are hidden and the analyse button is
// offered.
void TModeloEstadoTela::Estado15(const TExameNaTela& e, const TPermissoes& d)
{
    Esconde({ctl::suiPanelPaciente, ctl::suiPanelCadastro, ctl::suiPanelMedidas, ctl::suiPanelLaudo});
    Habilita({ctl::pBotaoAnalisarExame, ctl::pMenuItemExames, ctl::pMenuItemFecharExame, ctl::pBotaoFecharExame,
              ctl::MenuItemSair});
    Ajusta(ctl::pBotaoLaudo, d.EmitirLaudo);
    Ajusta(ctl::pMenuItemLaudo, d.EmitirLaudo);
    Ajusta(ctl::pBotaoImprimir, d.Imprimir);
    Ajusta(ctl::pMenuItemVisualizarImpressao, d.Imprimir);
    Ajusta(ctl::pMenuItemVisualizarMedidas, d.VisualizarMedidas);
    if (TipoMapaOuMrpa(e.tipo))
        Ajusta(ctl::pBotaoEnviarDicom, RegraDicomA(e));
    if (TipoGravador(e.tipo)) {
        // The MAPA diary is turned on even for kind 1; while the exam is open, Cauda swaps the
        // two, leaving kind 1 with the MRPA diary.
        Habilita({ctl::pBotaoInicializarMonitor, ctl::pMenuItemInicializarMonitor, ctl::pBotaoImprimeDiario,
                  ctl::pMenuItemDiarioMapa});
        Ajusta(ctl::pMenuItemDiarioMrpa, false);
    }
}

void TModeloEstadoTela::Estado25(const TExameNaTela& e, const TPermissoes& d)
{
    Esconde({ctl::suiPanelLaudo, ctl::suiPanelCadastro, ctl::suiPanelPaciente});
    // "Anamnese" is always the first sheet of the analysis pages.
    Ajusta(ctl::pBotaoLaudo, d.EmitirLaudo);
    Ajusta(ctl::pMenuItemLaudo, d.EmitirLaudo);
    Ajusta(ctl::pBotaoImprimir, d.Imprimir);
    Ajusta(ctl::pMenuItemVisualizarImpressao, d.Imprimir);
    // Saving is offered whatever the exam's saved flag says, overruling the common step, so a new
    // worklist exam can be stored before anything is typed.
    Habilita({ctl::pMenuItemExames, ctl::pMenuItemFecharExame, ctl::pBotaoFecharExame, ctl::pMenuItemSalvarExame,
              ctl::pBotaoSalvarExame, ctl::MenuItemSair});
    Ajusta(ctl::pBotaoEnviarDicom, false);
    if (TipoGravador(e.tipo)) {
        m_amb.MostraGravadorExame();
        const bool mapa = e.tipo != 1;
        Ajusta(ctl::pMenuItemDiarioMapa, mapa);
        Ajusta(ctl::pMenuItemDiarioMrpa, !mapa);
        Mostra(ctl::pTabSheetEvolucao, false);
        Mostra(ctl::pTabSheetPeriodos, true);
        Habilita({ctl::pBotaoInicializarMonitor, ctl::pMenuItemInicializarMonitor, ctl::pBotaoImprimeDiario});
        m_paginaAtiva = PaginaAnamnese;
        // Just kind 0 gets the readings tab at this point; kinds 1, 20 and 21 start without it.
        Mostra(ctl::pTabSheetMedidas, e.tipo == 0);
    }
    m_amb.Repinta();
    Mostra(ctl::suiPanelMedidas, true);
}

void TModeloEstadoTela::Estado27(const TExameNaTela& e, const TPermissoes& d)
{
    Esconde({ctl::suiPanelLaudo, ctl::suiPanelCadastro, ctl::suiPanelPaciente});
    Ajusta(ctl::pBotaoLaudo, d.EmitirLaudo);
    Ajusta(ctl::pMenuItemLaudo, d.EmitirLaudo);
    Ajusta(ctl::pBotaoImprimir, d.Imprimir);
    Ajusta(ctl::pMenuItemVisualizarImpressao, d.Imprimir);
    Habilita({ctl::pMenuItemExames, ctl::pMenuItemFecharExame, ctl::pBotaoFecharExame, ctl::MenuItemSair});
    if (TipoGravador(e.tipo)) {
        m_amb.MostraGravadorExame();
        // Stricter than in the other states, as dcmStatusExame must not be 0 either, and wider in
        // kinds, as it also covers 20 and 21.
        Ajusta(ctl::pBotaoEnviarDicom, RegraDicomB(e));
        Habilita({ctl::pBotaoInicializarMonitor, ctl::pMenuItemInicializarMonitor, ctl::pBotaoImprimeDiario,
                  ctl::pMenuItemDiarioMapa, ctl::pMenuItemDiarioMrpa});
        Mostra(ctl::pTabSheetPeriodos, true);
        // The tabs and the active page are settled before the panel is shown. Kinds 2 and 3 have
        // no such choice and just get the panel.
        EscolheAnalise(e, d);
        Mostra(ctl::suiPanelMedidas, true);
        m_amb.Repinta();
    } else if (e.tipo == 2 || e.tipo == 3) {
        Mostra(ctl::suiPanelMedidas, true);
        m_amb.Repinta();
    }
}

// What an opened exam shows by its readings: the analysis tabs and the
// charts page when it has readings for the statistics that the user may
// see, else "Dados do Exame" and its data page.
void TModeloEstadoTela::EscolheAnalise(const TExameNaTela& e, const TPermissoes& d)
{
    const char* const analise[] = {ctl::pTabShetMediaHoraria_Estatisticas, ctl::pTabShetMediaHoraria_Graficos,
                                   ctl::pTabSheetMedidas, ctl::pTabSheetEvolucao, ctl::pTabSheetEstatisticas,
                                   ctl::pTabSheetGraficos};
    if (PaginaGraficosPermitida(e, d)) {
        for (const char* n : analise)
            Mostra(n, true);
        Mostra(ctl::pGroupQualidade, false);
        m_paginaAtiva = PaginaGraficos;
        // The tabs and the page must be on the window before the charts are asked for, or they
        // would be drawn for the earlier layout.
        m_amb.Aplica();
        m_amb.MostraGraficos();
    } else {
        for (const char* n : analise)
            Mostra(n, false);
        Mostra(ctl::pGroupQualidade, true);
        // Both conditions can hold in this branch only under remote telemedicine, which bars the
        // charts: the readings tab is then the one analysis tab that comes back.
        if (e.temMedidasValidas && d.VisualizarMedidas)
            Mostra(ctl::pTabSheetMedidas, true);
        m_paginaAtiva = PaginaAnamnese;
    }
    // Kind 1 keeps its readings tab whichever branch ran, so this has to follow both.
    if (e.tipo == 1)
        Mostra(ctl::pTabSheetMedidas, true);
}

// Chooses the tabs again without entering a state: m_estadoTela, the menus and the panels stay. As
// AjustaEstadoTela is not involved, it has to call Aplica itself. No exam, or a kind without a
// recorder, is ignored.
void TModeloEstadoTela::RefazEscolhaAnalise()
{
    const TExameNaTela e = m_amb.PegaExame();
    if (!e.aberto || !TipoGravador(e.tipo))
        return;
    EscolheAnalise(e, m_amb.PegaDireitos());
    m_amb.Aplica();
}

void TModeloEstadoTela::Estado30(const TExameNaTela& e, const TPermissoes& d)
{
    Esconde({ctl::suiPanelLaudo, ctl::suiPanelCadastro, ctl::suiPanelPaciente});
    Ajusta(ctl::pBotaoLaudo, d.EmitirLaudo);
    Ajusta(ctl::pMenuItemLaudo, d.EmitirLaudo);
    Ajusta(ctl::pBotaoImprimir, d.Imprimir);
    Ajusta(ctl::pMenuItemVisualizarImpressao, d.Imprimir);
    Habilita({ctl::pMenuItemExames, ctl::pMenuItemFecharExame, ctl::pBotaoFecharExame, ctl::MenuItemSair});
    if (TipoMapaOuMrpa(e.tipo))
        Ajusta(ctl::pBotaoEnviarDicom, RegraDicomA(e));
    if (TipoGravador(e.tipo)) {
        m_amb.MostraGravadorExame();
        Habilita({ctl::pBotaoInicializarMonitor, ctl::pMenuItemInicializarMonitor, ctl::pBotaoImprimeDiario});
        const bool mapa = e.tipo != 1;
        Ajusta(ctl::pMenuItemDiarioMapa, mapa);
        Ajusta(ctl::pMenuItemDiarioMrpa, !mapa);
        // Coming back from the report returns to the page the user had left. This works because
        // m_estadoTela still holds the previous state: Cauda updates it only after this method.
        if (m_estadoTela == EstadoLaudo)
            m_paginaAtiva = m_paginaAnaliseSalva;
        else
            m_paginaAtiva = PaginaGraficosPermitida(e, d) ? PaginaGraficos : PaginaAnamnese;
        m_amb.Aplica();
        m_amb.MostraGraficos();
    }
    m_amb.Repinta();
    Mostra(ctl::suiPanelMedidas, true);
}

void TModeloEstadoTela::Estado40(const TExameNaTela& e, const TPermissoes& d)
{
    // Saved before leaving so that Estado30 can restore it. Entering the report twice is harmless,
    // since m_paginaAtiva is not changed here.
    m_paginaAnaliseSalva = m_paginaAtiva;
    Esconde({ctl::suiPanelMedidas, ctl::suiPanelCadastro, ctl::suiPanelPaciente});
    Habilita({ctl::pBotaoAnalisarExame, ctl::pMenuItemExames, ctl::pMenuItemFecharExame, ctl::pBotaoFecharExame,
              ctl::MenuItemSair});
    Ajusta(ctl::pMenuItemVisualizarMedidas, d.VisualizarMedidas);
    Ajusta(ctl::pBotaoImprimir, d.Imprimir);
    Ajusta(ctl::pMenuItemVisualizarImpressao, d.Imprimir);
    // A one-time request, cleared by TomaRecolheVariaveis; when the list is wanted nothing is
    // asked, so a panel already folded is not opened.
    if (!m_amb.PegaMostrarListaVariaveisExame())
        m_recolheVariaveis = true;
    m_amb.CarregaVariaveis();
    Mostra(ctl::suiPanelLaudo, true);
    m_foco = QString::fromLatin1(ctl::pArvoreFrases);
    // Kinds 2 and 3 can always be edited; the others only until the report is sent, so kind 0 with
    // laudoEnviado set gets a closed text.
    Ajusta(ctl::pRichEditLaudo, e.tipo == 2 || e.tipo == 3 || !e.laudoEnviado);
    Ajusta(ctl::pBotaoEnviarDicom, TipoMapaOuMrpa(e.tipo) && RegraDicomA(e));
}

// Touches only the save controls and the sending button, so the user's page, panels and focus
// survive a save or an edit.
void TModeloEstadoTela::EstadoSalvamento(const TExameNaTela& e, bool modificado)
{
    Ajusta(ctl::pBotaoSalvarExame, modificado);
    Ajusta(ctl::pMenuItemSalvarExame, modificado);
    Ajusta(ctl::pBotaoEnviarDicom, TipoMapaOuMrpa(e.tipo) && RegraDicomA(e));
}

void TModeloEstadoTela::Estado70()
{
    m_legendaJanela = QStringLiteral("Pressoria");
    Habilita({ctl::pMenuItemConfiguracao, ctl::MenuItemBasedeDados, ctl::pMenuItemLocalizaoBD, ctl::MenuItemSair});
    // Nothing enables the reports menu again during this run.
    Ajusta(ctl::pMenuItemRelatorio, false);
    m_relatoriosDesligados = true;
    // Shows the reduced menu before the location dialog takes over. That dialog may change the
    // user or the exam, so AjustaEstadoTela reads both again before Cauda.
    m_amb.Aplica();
    m_amb.AbreLocalBaseDados();
}
