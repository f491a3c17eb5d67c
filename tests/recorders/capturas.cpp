// Grabs the recorder windows to PNG files for a person to look at: the ABPM
// dialog at each stage of a reading and of a start, at no answer, the model
// chooser with two and with four models, the 58317 dialog after a reading
// through the fake companion and without a companion, and the
// patient-and-exam chooser. Run under xvfb-run with
// PRESSORIA_TEMPLATE_DB set: capturas_gravador <pasta de saída>.
#include "ambientegravador.h"
#include "companheiro58317falso.h"
#include "recorders/abpm04.h"
#include "recorders/dialogosgravador.h"
#include "recorders/syncmonitor58317.h"
#include "recorders/syncmonitormapa.h"
#include "recorders/ui/frmselecaogravador.h"
#include "recorders/ui/frmselecionapacienteexame.h"
#include "recorders/ui/frmsyncmonitor58317.h"
#include "recorders/ui/frmsyncmonitormapa.h"
#include "store/datamodule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QToolButton>
#include <cstdio>
#include <functional>

namespace {
QString g_saida;

// Runs the event loop in slices of at most 20 ms until the condition holds or the time is up. The
// condition is tested again after one last pass, so a change made by that pass still counts. The
// callers here drop the result: on a timeout the picture shows whatever stage the dialog has
// reached.
bool EsperaAte(const std::function<bool()>& condicao, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condicao() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return condicao();
}

// Pending events are handled first, so that layout and text changes already queued are in the
// picture. grab() renders the widget itself, so another window on top does no harm.
void Grava(QWidget* w, const QString& nome)
{
    QCoreApplication::processEvents();
    const QString arquivo = g_saida + u'/' + nome + QStringLiteral(".png");
    w->grab().save(arquivo);
    std::printf("%s\n", qPrintable(arquivo));
}

void Leitura(TAmbienteGravador& amb)
{
    // The memory image names the fixture's patient and exam. That is why the operation below can
    // pass zeros for both ids: the exam to open comes from the recorder.
    amb.CarregaMemoria(QStringLiteral("exame_24h.txt"), 200);
    TpFrmSyncMonitorMapa d;
    d.AjustaDestino(&amb.destino);
    d.AjustaOperacao(TSyncMonitorMapa::ModoLeitura, 0, 0, false, 0, 0, 0, GravadorRIVO04);
    d.show();
    Grava(&d, QStringLiteral("leitura-1-conectando"));
    // The waits follow the order of the stages. Moving one would let its condition hold too early
    // or too late and give two pictures of the same stage.
    EsperaAte([&] { return d.pRadioButtonTarefas->isChecked(); }, 10000);
    Grava(&d, QStringLiteral("leitura-2-tarefas"));
    EsperaAte([&] { return d.PegaControle()->Tela().progresso > 20; }, 20000);
    Grava(&d, QStringLiteral("leitura-3-paginas"));
    EsperaAte([&] { return d.PegaControle()->PegaFechavel(); }, 30000);
    Grava(&d, QStringLiteral("leitura-4-concluida"));
}

void Inicio(TAmbienteGravador& amb)
{
    // Unlike a reading, a start works on an exam that is already open, so the stored one is handed
    // over together with the two times that ProgramaHorariosABPM will write.
    amb.destino.AjustaExame(TAmbienteGravador::Gravado(amb.idExame));
    amb.destino.agenda = {Agendada(2024, 3, 15, 10, 15), Agendada(2024, 3, 15, 10, 30)};
    TpFrmSyncMonitorMapa d;
    d.AjustaDestino(&amb.destino);
    d.AjustaOperacao(TSyncMonitorMapa::ModoInicio, amb.paciente->PegaID(), amb.idExame, true, 2, 0,
                     TAmbienteGravador::Inicio(), GravadorZozaDO05);
    d.show();
    // The progress counts only once the bar has its maximum of 246. Without that test, a value
    // above 60 on a bar with another range would end the wait.
    EsperaAte([&] { return d.PegaControle()->Tela().progressoMaximo == 246 && d.PegaControle()->Tela().progresso > 60; },
              20000);
    Grava(&d, QStringLiteral("inicio-1-gravando"));
    EsperaAte([&] { return d.PegaControle()->PegaFechavel(); }, 30000);
    Grava(&d, QStringLiteral("inicio-2-concluido"));
}

void SemResposta(TAmbienteGravador& amb, int tipo, const QString& nome)
{
    // Set before the dialog opens, so that even the first frame gets no answer. The same port
    // serves both models, because the fixture names it in both settings.
    TGravadorFalso::TComportamento c;
    c.silencio = true;
    amb.gravador.AjustaComportamento(c);
    TpFrmSyncMonitorMapa d;
    d.AjustaDestino(&amb.destino);
    d.AjustaOperacao(TSyncMonitorMapa::ModoLeitura, 0, 0, false, 0, 0, 0, tipo);
    d.show();
    EsperaAte([&] { return d.PegaControle()->PegaFechavel(); }, 10000);
    Grava(&d, nome);
}

// Shows or hides the buttons directly, in the order of the array below: {true, false, false, true}
// leaves pBotaoMAPA and pBotaoKD5093.
void Seletor(const std::array<bool, 4>& modelos, const QString& nome)
{
    TpFrmSelecaoGravador s;
    QToolButton* botoes[4] = {s.pBotaoMAPA, s.pBotaoBlueBP05, s.pBotao58317, s.pBotaoKD5093};
    for (int i = 0; i < 4; ++i)
        botoes[i]->setVisible(modelos[size_t(i)]);
    s.show();
    Grava(&s, nome);
}

void Leitura58317(TAmbienteGravador& amb)
{
    // Forty records a quarter of an hour apart from 10:00: the last one, i = 39, falls at 19:45.
    // The pas values run from 118 to 126 and start again.
    QList<TMedidaFalsa58317> medidas(40);
    for (int i = 0; i < medidas.size(); ++i) {
        medidas[i].hora = 10 + i / 4;
        medidas[i].minuto = (i % 4) * 15;
        medidas[i].pas = 118 + i % 9;
    }
    TCompanheiro58317Falso falso(
        TCompanheiro58317Falso::RoteiroLeitura(amb.paciente->PegaID(), amb.idExame, medidas));
    // The launcher is shared by the whole process and keeps a pointer to 'falso', so it is taken
    // out again before this function ends. Sem58317 also relies on finding none set.
    canal58317::AjustaLancador(falso.Lancador());
    TpFrmSyncMonitor58317 d;
    d.AjustaDestino(&amb.destino);
    d.AjustaOperacao(TSyncMonitor58317::ModoLeitura, 0, 0, false, 0);
    d.show();
    Grava(&d, QStringLiteral("58317-1-conectando"));
    EsperaAte([&] { return d.pRadioButtonConcluido->isChecked(); }, 10000);
    Grava(&d, QStringLiteral("58317-2-importado"));
    canal58317::AjustaLancador({});
}

void Sem58317()
{
    TpFrmSyncMonitor58317 d;
    d.show();
    EsperaAte([&] { return d.pRadioButtonConcluido->isChecked(); }, 10000);
    Grava(&d, QStringLiteral("58317-3-sem-companheiro"));
}

// Adds an exam with readings beside the fixture's empty one, and a second patient without exams,
// so that the lists have different rows to show.
void EscolhaPacienteExame(TAmbienteGravador& amb)
{
    amb.CriaExame(true);
    TPaciente outro;
    outro.AjustaNome(QStringLiteral("Maria Aparecida Souza"));
    outro.AjustaSexo(QStringLiteral("F"));
    outro.AjustaProntuario(QStringLiteral("2024-117"));
    outro.AjustaDataNascimento(datahora::CodificaData(1948, 11, 23));
    outro.Grava();
    // Opened after the records above are stored, so that they are there for the chooser.
    pDataModule->AbreDataSets();
    TpFrmSelecionaPacienteExame d;
    d.show();
    Grava(&d, QStringLiteral("escolha-paciente-exame"));
}
} // namespace

// Each scene that needs the database gets its own fixture in its own block, because scenes change
// the recorder's memory, its behaviour and the open exam. The blocks also keep two fixtures from
// being alive at once. The exit code is 0 even when a wait ran out.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(g_saida);
    {
        TAmbienteGravador amb;
        Leitura(amb);
    }
    {
        TAmbienteGravador amb;
        Inicio(amb);
    }
    {
        TAmbienteGravador amb;
        SemResposta(amb, GravadorRIVO04, QStringLiteral("sem-resposta-rivo"));
    }
    {
        TAmbienteGravador amb;
        SemResposta(amb, GravadorZozaDO05, QStringLiteral("sem-resposta-zozado"));
    }
    {
        TAmbienteGravador amb;
        Leitura58317(amb);
    }
    Sem58317();
    {
        TAmbienteGravador amb;
        EscolhaPacienteExame(amb);
    }
    Seletor({true, false, false, true}, QStringLiteral("seletor-2-modelos"));
    Seletor({true, true, true, true}, QStringLiteral("seletor-4-modelos"));
    return 0;
}
