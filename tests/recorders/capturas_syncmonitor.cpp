// Grabs the home recorder dialog to PNG files for a person to look at:
// waiting for the recorder, reading, a finished download, a finished start
// and two failures, all through the scripted recorder. Run under xvfb-run
// with PRESSORIA_TEMPLATE_DB set: capturas_syncmonitor <pasta de saída>.
#include "ambientegravador.h"
#include "microlife3ac1pcfalso.h"
#include "recorders/microlife3ac1pc.h"
#include "recorders/syncmonitor.h"
#include "recorders/ui/frmsyncmonitor.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <functional>

namespace {
QString g_saida;

void Grava(QWidget* w, const QString& nome)
{
    QCoreApplication::processEvents();
    const QString arquivo = g_saida + u'/' + nome + QStringLiteral(".png");
    w->grab().save(arquivo);
    std::printf("%s\n", qPrintable(arquivo));
}

// Waits up to 20 s for the operation to end, well or badly. The result is dropped on purpose, so a
// picture is taken either way.
void Espera(TpFrmSyncMonitor& d) { (void)QTest::qWaitFor([&] { return d.PegaControle()->PegaEncerrado(); }, 20000); }

void Descarga(TAmbienteGravador& amb)
{
    // The recorder's block carries the ids of the stored exam, so the dialog is given 0 and 0 and
    // finds the exam through the destination.
    auto gravador = TMicrolifeFalso::Cria();
    gravador->AjustaBloco(
        TMicrolifeFalso::MontaBloco(amb.paciente->PegaID(), amb.idExame, TMicrolifeFalso::Entradas(10)));
    TpFrmSyncMonitor d(nullptr, gravador->Transporte());
    d.AjustaDestino(&amb.destino);
    d.AjustaOperacao(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
    // The picture is taken inside the signal, when the count reaches 4 with ten entries to read,
    // because no later wait could catch the dialog halfway. Grava runs the event loop here, so
    // more readings may come in before it returns.
    QObject::connect(d.pMonitor, &TMICROLIFE3AC1PC::NovaMedida, &d, [&](int n) {
        if (n == 4)
            Grava(&d, QStringLiteral("2-lendo"));
    });
    d.show();
    Espera(d);
    Grava(&d, QStringLiteral("3-descarga-concluida"));
}

void Aguardando()
{
    auto gravador = TMicrolifeFalso::Cria();
    // Disconnected before the dialog opens, so that it has nothing to read and stays at the
    // waiting text.
    gravador->Desconecta();
    TpFrmSyncMonitor d(nullptr, gravador->Transporte());
    d.AjustaOperacao(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
    d.show();
    // The status blinks with the poll: take it while shown.
    (void)QTest::qWaitFor([&] { return d.pLabelStatusComunicacao->isVisible() &&
                                 d.pLabelStatusComunicacao->text().startsWith(QStringLiteral("Aguardando")); },
                    5000);
    Grava(&d, QStringLiteral("1-aguardando"));
}

void Inicio(TAmbienteGravador& amb)
{
    auto gravador = TMicrolifeFalso::Cria();
    TpFrmSyncMonitor d(nullptr, gravador->Transporte());
    // A start needs the ids from the caller, since this recorder has been given no block to take
    // them from.
    d.AjustaOperacao(amb.paciente->PegaID(), amb.idExame, TSyncMonitor::OperacaoIniciarExame);
    d.show();
    Espera(d);
    Grava(&d, QStringLiteral("4-inicio-concluido"));
}

// 'prepara' changes the recorder before the dialog receives its transport, so the failure is there
// from the first contact. No destination is set, as neither failure gets as far as delivering an
// exam.
void Falha(const QString& nome, const std::function<void(TMicrolifeFalso&)>& prepara)
{
    auto gravador = TMicrolifeFalso::Cria();
    prepara(*gravador);
    TpFrmSyncMonitor d(nullptr, gravador->Transporte());
    d.AjustaOperacao(0, 0, TSyncMonitor::OperacaoLerIdentificacao);
    // Must come before show(), so that the run uses these times from its beginning.
    d.pMonitor->AjustaTempos({300, 500, 100, 3000, 50, 200, 1000});
    d.show();
    Espera(d);
    Grava(&d, nome);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(g_saida);
    Aguardando();
    {
        TAmbienteGravador amb;
        Descarga(amb);
    }
    {
        TAmbienteGravador amb;
        Inicio(amb);
    }
    Falha(QStringLiteral("5-erro-nao-responde"), [](TMicrolifeFalso& g) {
        TMicrolifeFalso::TComportamento c;
        c.silencio = true;
        g.AjustaComportamento(c);
    });
    // Here the port cannot be opened at all, while in the scene above it opens and nothing
    // answers.
    Falha(QStringLiteral("6-erro-em-uso"), [](TMicrolifeFalso& g) { g.AjustaAbrivel(false); });
    return 0;
}
