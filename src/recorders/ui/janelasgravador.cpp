#include "recorders/ui/janelasgravador.h"

#include "recorders/dialogosgravador.h"
#include "recorders/kd5093onda.h"
#include "recorders/syncmonitor.h"
#include "recorders/syncmonitormapa.h"
#include "recorders/ui/frmselecaogravador.h"
#include "recorders/ui/frmsyncmonitor.h"
#include "recorders/ui/frmsyncmonitormapa.h"
#include "recorders/ui/kd5093frmonda.h"
#include "recorders/ui/kd5093frmsyncmonitor.h"

#include <QToolButton>

namespace {
bool ExecutaSyncMonitorMapa(const TOperacaoGravador& op)
{
    TpFrmSyncMonitorMapa dialogo;
    const int modo = op.modo == TOperacaoGravador::Programar ? TSyncMonitorMapa::ModoInicio : TSyncMonitorMapa::ModoLeitura;
    dialogo.AjustaDestino(op.destino);
    dialogo.AjustaOperacao(modo, op.idPaciente, op.idExame, op.mostraMedidas, op.pressaoMaxima, op.tipoManguito,
                           op.dataHora, op.tipoGravador);
    dialogo.exec();
    return dialogo.PegaOperacaoConcluida();
}

bool ExecutaSyncMonitorKD5093(const TOperacaoGravador& op)
{
    // Programming needs the exam record; without one nothing reaches the recorder.
    if (op.modo == TOperacaoGravador::Programar && !op.dadosKD5093)
        return false;
    TpFrmSyncMonitorKD5093 dialogo;
    dialogo.AjustaDestino(op.destino);
    return op.modo == TOperacaoGravador::Programar ? dialogo.ProgramarGravador(op.dadosKD5093)
                                                   : dialogo.LerGravador();
}

// The home recorder: start (333) or download (222).
bool ExecutaSyncMonitor(const TOperacaoGravador& op)
{
    TpFrmSyncMonitor dialogo;
    dialogo.AjustaDestino(op.destino);
    dialogo.AjustaOperacao(op.idPaciente, op.idExame,
                           op.modo == TOperacaoGravador::Programar ? TSyncMonitor::OperacaoIniciarExame
                                                                   : TSyncMonitor::OperacaoLerIdentificacao);
    dialogo.exec();
    return dialogo.PegaOperacaoConcluida();
}
} // namespace

void RegistraJanelasGravador()
{
    RegistraDialogoGravador(GravadorRIVO04, ExecutaSyncMonitorMapa);
    RegistraDialogoGravador(GravadorZozaDO05, ExecutaSyncMonitorMapa);
    RegistraDialogoGravador(GravadorMRPA, ExecutaSyncMonitor);
    RegistraDialogoGravador(GravadorKD5093, ExecutaSyncMonitorKD5093);
    AjustaDialogoOndaKD5093([](TMedida& medida) {
        TpFrmOndaKD5093 dialogo;
        return dialogo.MostraOnda(&medida);
    });
    AjustaSelecaoGravador([](const std::array<bool, 4>& modelos) {
        TpFrmSelecaoGravador seletor;
        seletor.pBotaoMAPA->setVisible(modelos[0]);
        seletor.pBotaoBlueBP05->setVisible(modelos[1]);
        seletor.pBotao58317->setVisible(modelos[2]);
        seletor.pBotaoKD5093->setVisible(modelos[3]);
        seletor.exec();
        return seletor.PegaGravadorSelecionado();
    });
}
