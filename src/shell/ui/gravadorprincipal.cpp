/*
 * Connects the main window to the recorder workflow. Two callbacks are handed to the workflow, one
 * that asks the user to confirm an exam summary and one that brings up an analysis sheet. In the
 * other direction, the window's menu items and buttons are wired to commands of the exam
 * controller.
 */
#include "shell/ui/gravadorprincipal.h"

#include "platform/guarda.h"
#include "shell/estadotela.h"
#include "shell/ui/frminformacaoexame.h"
#include "shell/ui/frmprincipal.h"
#include "workflow/controladorexame.h"
#include "workflow/programacaogravador.h"
#include "workflow/ui/moldurafluxo.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>

void PreencheInformacaoExame(TpFrmInformacaoExame& j, const TResumoExame& r)
{
    j.pLabelTitulo->setText(r.titulo);
    j.pLabelNome->setText(r.nome);
    j.pLabelNascimento->setText(r.nascimento);
    j.pLabelRG->setText(r.rg);
    j.pLabelCPF->setText(r.cpf);
    j.pLabelProntuario->setText(r.prontuario);
    j.pLabelProtocolo->setText(r.protocolo);
    j.pLabelResponsavel->setText(r.responsavel);
    j.pLabelDataInicial->setText(r.dataInicial);
    j.pLabelMonitor->setText(r.monitor);
    j.pLabelManquito->setText(r.manguito);
    j.pLabelPressaoMaxima->setText(r.pressaoMaxima);
    j.pLabelMostrarMedidas->setText(r.mostrarMedidas);
    // The caption and its value are shown or hidden together, so no caption stands without a
    // value.
    j.pLabelInformaInicioMonitorizacao->setVisible(r.mostraInicio);
    j.pLabelInicioMonitorizacao->setVisible(r.mostraInicio);
    j.pLabelInicioMonitorizacao->setText(r.inicioMonitorizacao);

    j.MostraPeriodos(r.cabecalhos, r.linhas);
}

void LigaGravadorPrincipal(TpFrmPrincipal& janela)
{
    // The guarded pointer turns null when the window is destroyed, so a callback that runs later
    // finds no window instead of a dangling reference.
    QPointer<TpFrmPrincipal> principal(&janela);
    AjustaConfirmaResumoExame([principal](const TResumoExame& resumo) {
        // The dialog lives on the stack and exec() blocks until it closes; the answer is read
        // before it is destroyed.
        TpFrmInformacaoExame dialogo(principal);
        if (principal)
            dialogo.setStyleSheet(principal->styleSheet());
        PreencheInformacaoExame(dialogo, resumo);
        dialogo.exec();
        return dialogo.Confirmado();
    });
    AjustaMostraAbaAnalise([principal](const QString& aba) {
        if (!principal || !principal->suiPageControlAnalise)
            return;
        QTabWidget* abas = principal->suiPageControlAnalise;
        // An empty name asks for the current sheet to be refreshed. The index does not change
        // then, so the tab widget would emit nothing by itself.
        if (aba.isEmpty()) {
            // The sheets' change handler, on the sheet already shown.
            emit abas->currentChanged(abas->currentIndex());
            return;
        }
        // Sheets are matched by object name, not by tab caption; an unknown name leaves the
        // current sheet as it is.
        for (int i = 0; i < abas->count(); ++i)
            if (abas->widget(i)->objectName() == aba)
                abas->setCurrentIndex(i);
    });
    // The controller is looked up at each click, not at wiring time, so a command does nothing
    // while there is none.
    auto inicializa = [] { ExecutaComando([] { if (pControladorExame) pControladorExame->InicializaGravador(); }); };
    auto importa = [] { ExecutaComando([] { if (pControladorExame) pControladorExame->ImportaMedidas(); }); };
    janela.LigaAcao(ctl::pMenuItemInicializarMonitor, inicializa);
    janela.LigaAcao(ctl::pBotaoInicializarMonitor, inicializa);
    janela.LigaAcao(ctl::pMenuItemImportarDados, importa);
    janela.LigaAcao(ctl::pBotaoImportarMedidas, importa);
}
