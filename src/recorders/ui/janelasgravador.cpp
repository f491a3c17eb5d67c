#include "recorders/ui/janelasgravador.h"

#include "platform/ui/donojanela.h"
#include "recorders/destinogravador.h"
#include "recorders/dialogosgravador.h"
#include "recorders/kd5093memoria.h"
#include "recorders/kd5093onda.h"
#include "recorders/syncmonitor.h"
#include "recorders/syncmonitor58317.h"
#include "recorders/syncmonitormapa.h"
#include "recorders/ui/frmselecaogravador.h"
#include "recorders/ui/frmselecionapacienteexame.h"
#include "recorders/ui/frmsyncmonitor.h"
#include "recorders/ui/frmsyncmonitor58317.h"
#include "recorders/ui/frmsyncmonitormapa.h"
#include "recorders/ui/kd5093frmonda.h"
#include "recorders/ui/kd5093frmsyncmonitor.h"

#include <QToolButton>

namespace {
bool ExecutaSyncMonitorMapa(const TOperacaoGravador& op)
{
    TpFrmSyncMonitorMapa dialogo(JanelaDona());
    const int modo = op.modo == TOperacaoGravador::Programar ? TSyncMonitorMapa::ModoInicio : TSyncMonitorMapa::ModoLeitura;
    dialogo.AjustaDestino(op.destino);
    dialogo.AjustaOperacao(modo, op.idPaciente, op.idExame, op.mostraMedidas, op.pressaoMaxima, op.tipoManguito,
                           op.dataHora, op.tipoGravador);
    dialogo.exec();
    return dialogo.PegaOperacaoConcluida();
}

bool ExecutaSyncMonitorKD5093(const TOperacaoGravador& op)
{
    // Programming needs the exam record: given, or made from the exam's two
    // periods; without one nothing reaches the recorder.
    KD5093_DADOS_EXAME feito;
    const KD5093_DADOS_EXAME* dados = op.dadosKD5093;
    if (op.modo == TOperacaoGravador::Programar && !dados && op.periodos.size() == 2) {
        feito.IDPaciente = op.idPaciente;
        feito.IDExame = op.idExame;
        feito.Inicio = op.dataHora;
        feito.InicioPeriodo1 = op.periodos[0].inicioMinutos / 1440.0;
        feito.IntervaloPeriodo1 = uint8_t(op.periodos[0].intervalo);
        feito.InicioPeriodo2 = op.periodos[1].inicioMinutos / 1440.0;
        feito.IntervaloPeriodo2 = uint8_t(op.periodos[1].intervalo);
        feito.PressaoMaxima = uint16_t(200 + 20 * op.pressaoMaxima);
        dados = &feito;
    }
    if (op.modo == TOperacaoGravador::Programar && !dados)
        return false;
    TpFrmSyncMonitorKD5093 dialogo(JanelaDona());
    dialogo.AjustaDestino(op.destino);
    return op.modo == TOperacaoGravador::Programar ? dialogo.ProgramarGravador(dados) : dialogo.LerGravador();
}

bool ExecutaSyncMonitor58317(const TOperacaoGravador& op)
{
    TpFrmSyncMonitor58317 dialogo(JanelaDona());
    const bool programa = op.modo == TOperacaoGravador::Programar;
    dialogo.AjustaDestino(op.destino);
    dialogo.AjustaOperacao(programa ? TSyncMonitor58317::ModoPrograma : TSyncMonitor58317::ModoLeitura,
                           op.idPaciente, op.idExame, op.mostraMedidas, programa ? int(op.periodos.size()) : 0);
    for (size_t i = 0; programa && i < op.periodos.size(); ++i)
        dialogo.AjustaPeriodo(int(i), op.periodos[i].horaInicial, op.periodos[i].intervalo, op.periodos[i].bip);
    dialogo.exec();
    return dialogo.PegaOperacaoConcluida();
}

// The home recorder: start (333) or download (222).
bool ExecutaSyncMonitor(const TOperacaoGravador& op)
{
    TpFrmSyncMonitor dialogo(JanelaDona());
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
    RegistraDialogoGravador(Gravador58317, ExecutaSyncMonitor58317);
    AjustaEscolhaPacienteExame([](int& idPaciente, int& idExame) {
        return TSelecionaPacienteExame::Escolhe(
            [] {
                TpFrmSelecionaPacienteExame dialogo(JanelaDona());
                dialogo.exec();
                return dialogo.PegaResultado();
            },
            idPaciente, idExame);
    });
    RegistraDialogoGravador(GravadorRIVO04, ExecutaSyncMonitorMapa);
    RegistraDialogoGravador(GravadorZozaDO05, ExecutaSyncMonitorMapa);
    RegistraDialogoGravador(GravadorMRPA, ExecutaSyncMonitor);
    RegistraDialogoGravador(GravadorKD5093, ExecutaSyncMonitorKD5093);
    AjustaDialogoOndaKD5093([](TMedida& medida) {
        TpFrmOndaKD5093 dialogo(JanelaDona());
        return dialogo.MostraOnda(&medida);
    });
    AjustaSelecaoGravador([](const std::array<bool, 4>& modelos) {
        TpFrmSelecaoGravador seletor(JanelaDona());
        seletor.pBotaoMAPA->setVisible(modelos[0]);
        seletor.pBotaoBlueBP05->setVisible(modelos[1]);
        seletor.pBotao58317->setVisible(modelos[2]);
        seletor.pBotaoKD5093->setVisible(modelos[3]);
        seletor.exec();
        return seletor.PegaGravadorSelecionado();
    });
}
