// Grabs the KD5093 windows to PNG files for a person to look at: the dialog
// while reading, at the end of a reading, after a programming, at a
// firmware refusal and at a recorder holding an exam not read, and the wave
// dialog of a reading. Run under xvfb-run with PRESSORIA_TEMPLATE_DB set:
// kd5093capturas <pasta de saída>.
#include "ambientegravador.h"
#include "kd5093falso.h"
#include "kd5093imagem.h"
#include "recorders/kd5093syncmonitor.h"
#include "recorders/ui/kd5093frmonda.h"
#include "recorders/ui/kd5093frmsyncmonitor.h"
#include "store/medida.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {
QString g_saida;

// Keeps the event loop running while it waits, so the dialog goes on working and painting. A
// timeout is not reported: the caller simply captures the state reached by then.
void EsperaAte(const std::function<bool()>& condicao, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condicao() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
}

void Grava(QWidget* w, const QString& nome)
{
    // Lets pending layout and paint events run first, so the picture shows the current state.
    QCoreApplication::processEvents();
    const QString arquivo = g_saida + u'/' + nome + QStringLiteral(".png");
    w->grab().save(arquivo);
    std::printf("%s\n", qPrintable(arquivo));
}

// One fresh environment and one fresh fake for each scene. The constructor points the
// configuration at the fake's port and writes the environment's patient and exam ids into the
// image, so the recorder holds the same exam the program knows.
struct TCena {
    TAmbienteGravador amb;
    TKD5093Falso kd;
    TCena()
    {
        amb.ent.Config()->AjustaPortaComKD5093(kd.Porta());
        amb.ent.Config()->AjustaLerOndas(true);
        kd.CarregaImagem(TImagemKD5093::LeDados(QStringLiteral("kd5093_bench.txt"))
                             .ComIdentificacao(amb.paciente->PegaID(), amb.idExame));
    }
};

// Takes its ids from the same environment as the image in TCena, so the programming and the
// recorder's memory name the same patient and exam.
KD5093_DADOS_EXAME Dados(const TCena& c)
{
    KD5093_DADOS_EXAME d;
    d.IDPaciente = c.amb.paciente->PegaID();
    d.IDExame = c.amb.idExame;
    d.Inicio = TAmbienteGravador::Inicio();
    d.InicioPeriodo1 = datahora::CodificaHora(7, 0);
    d.IntervaloPeriodo1 = 15;
    d.InicioPeriodo2 = datahora::CodificaHora(23, 0);
    d.IntervaloPeriodo2 = 30;
    d.PressaoMaxima = 260;
    return d;
}

void Leitura()
{
    TCena c;
    TpFrmSyncMonitorKD5093 d;
    d.AjustaDestino(&c.amb.destino);
    d.PegaControle()->LerGravador();
    d.show();
    // Both conditions must hold at once, so the picture catches the reading halfway with its tasks
    // on display.
    EsperaAte([&] { return d.PegaControle()->Tela().progresso >= 50 && d.PegaControle()->Tela().tarefas; }, 20000);
    Grava(&d, QStringLiteral("kd5093-1-lendo"));
    EsperaAte([&] { return d.PegaControle()->PegaFechavel(); }, 40000);
    Grava(&d, QStringLiteral("kd5093-2-importado"));

    // The wave of the first reading.
    TpFrmOndaKD5093 onda;
    TMedida* m = c.amb.destino.Exame()->PegaMedida(0);
    onda.Carrega(m);
    onda.show();
    Grava(&onda, QStringLiteral("kd5093-6-onda"));
}

// Builds its own TCena, so the misbehaviour set for one picture cannot leak into the next. The
// behaviour is set before ProgramarGravador starts the conversation.
void Programa(const TKD5093Falso::TComportamento& comportamento, const QString& nome)
{
    TCena c;
    c.kd.AjustaComportamento(comportamento);
    c.amb.destino.AjustaExame(TAmbienteGravador::Gravado(c.amb.idExame));
    const KD5093_DADOS_EXAME dados = Dados(c);
    TpFrmSyncMonitorKD5093 d;
    d.AjustaDestino(&c.amb.destino);
    d.PegaControle()->ProgramarGravador(&dados);
    d.show();
    // Either flag ends the wait, whichever the outcome raises first.
    EsperaAte([&] { return d.PegaControle()->Tela().concluido || d.PegaControle()->PegaFechavel(); }, 20000);
    Grava(&d, nome);
}
} // namespace

int main(int argc, char** argv)
{
    // Must exist before the first widget is created.
    QApplication app(argc, argv);
    g_saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(g_saida);
    Leitura();
    Programa({}, QStringLiteral("kd5093-3-programado"));
    // The fake answers with the full 29 bytes but one of them changed, so only a comparison of the
    // contents can tell.
    TKD5093Falso::TComportamento outro;
    outro.firmwareDiferente = true;
    Programa(outro, QStringLiteral("kd5093-4-erro-firmware"));
    // The fake still identifies itself but leaves the 0x13 unanswered.
    TKD5093Falso::TComportamento semFirmware;
    semFirmware.tamanhoFirmware = 0;
    Programa(semFirmware, QStringLiteral("kd5093-5-exame-pendente"));
    return 0;
}
