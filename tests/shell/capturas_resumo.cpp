// Not a test: draws the exam summary shown before a recorder is programmed,
// for the RIVO-04/05 and the KD5093, to PNG files for a person to look at:
// capturas_resumo <pasta de saída>.
#include "exam/examemrpa.h"
#include "exameamostra.h"
#include "recorders/dialogosgravador.h"
#include "shell/ui/frminformacaoexame.h"
#include "shell/ui/gravadorprincipal.h"
#include "store/paciente.h"
#include "store/tipoexame.h"
#include "workflow/programacaogravador.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPixmap>

// Builds a sample exam, fills one summary window per recorder kind from it and saves each window
// as a PNG named after the recorder. The exam is shared by both pictures, so they differ only
// through the kind passed to MontaResumoExame. The application object has to exist before any
// widget, and the locale is set before any text is built.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Without an argument the pictures go to the current folder. A folder that does not exist is
    // created on the next line.
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(pasta);
    amostra::TExameAmostra a = amostra::Exame(ExameMAPA, amostra::Em(10, 9, 45), amostra::Em(11, 9, 45));
    amostra::PeriodosVigiliaSono(*a);
    a.paciente->AjustaNome(QStringLiteral("Helena Matos"));
    a.paciente->AjustaProntuario(QStringLiteral("4512"));
    a->AjustaHoraInicialMonitorizacao(QStringLiteral("10:00"));
    a->AjustaPressaoMaxima(4);
    a->AjustaTipoManguito(2);
    a->AjustaMostraMedidas(true);
    const struct {
        int tipo;
        const char* nome;
    } casos[] = {{GravadorRIVO04, "resumo-rivo04"}, {GravadorKD5093, "resumo-kd5093"}};
    for (const auto& c : casos) {
        TpFrmInformacaoExame janela;
        // The function passed in words a number of minutes: 15 becomes "15 minutos".
        PreencheInformacaoExame(janela, MontaResumoExame(*a, c.tipo, [](int minutos) {
                                    return QStringLiteral("%1 minutos").arg(minutos);
                                }));
        janela.resize(520, 640);
        janela.show();
        // Lets the pending show and layout events run, so that the picture has the widgets in
        // their final places.
        app.processEvents();
        janela.grab().save(pasta + u'/' + QLatin1String(c.nome) + QStringLiteral(".png"));
    }
    return 0;
}
