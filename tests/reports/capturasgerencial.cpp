// Pictures of "Relatório Gerencial" for a look under a real X server (not a
// test): the window after a search and the preview of its report, written
// as PNG files into the folder given.
#include "bancoteste.h"
#include "mensagensteste.h"
#include "platform/traducoes.h"
#include "relogioteste.h"
#include "reports/ui/frmrelatoriogerencial.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
// Runs a local event loop for ms milliseconds, so that queued layout and paint events are handled
// before a picture is taken. A plain sleep would block those events and leave the window as it
// was.
void Espera(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    traducoes::InstalaPortugues(app);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(pasta);
    TAmbienteTeste amb;
    TBancoTeste banco(amb);
    TMensagensTeste mensagens;
    TRelogioTeste relogio(QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    // The patients come before the exams whose IDPACIENTE points at them, and the loop below runs
    // the rows in this order. Patient 1 has two exams and exam 13 has a NULL CONVENIO, so the
    // grouping chosen below also meets an exam without one.
    const char* const linhas[] = {
        "INSERT INTO PACIENTES (ID, NOME) VALUES (1, 'Ana Souza')",
        "INSERT INTO PACIENTES (ID, NOME) VALUES (2, 'Bruno Lima')",
        "INSERT INTO PACIENTES (ID, NOME) VALUES (3, 'Carla Mendes')",
        "INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME, DATAEXAME, CONVENIO) VALUES (11, 1, 0, '2026-03-02 09:00', 'Unimed')",
        "INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME, DATAEXAME, CONVENIO) VALUES (12, 2, 1, '2026-03-04 14:30', 'Amil')",
        "INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME, DATAEXAME, CONVENIO) VALUES (13, 3, 0, '2026-03-05 08:15', NULL)",
        "INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME, DATAEXAME, CONVENIO) VALUES (14, 1, 20, '2026-03-09 23:50', 'Unimed')",
    };
    for (const char* l : linhas)
        banco.Executa(QLatin1String(l));

    TpFrmRelatorioGerencial janela(*pDataModule);
    janela.show();
    // Exam 11, of 2 March, is the earliest, so starting on 1 March leaves none of the four out at
    // this end.
    janela.pMonthDataInicial->setSelectedDate(QDate(2026, 3, 1));
    janela.pRadioPorConvenio->setChecked(true);
    // click() runs the connected slots before it returns; the wait after it is for the painting.
    janela.pBotaoBuscar->click();
    Espera(300);
    janela.grab().save(pasta + QStringLiteral("/relatoriogerencial.png"));

    janela.pBotaoExportar->click();
    Espera(500);
    // The preview is a window of its own and no pointer to it is at hand, so it is found among the
    // visible top-level windows by the start of its title.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &janela && w->windowTitle().startsWith(QStringLiteral("Visualiza")))
            w->grab().save(pasta + QStringLiteral("/relatoriogerencial-visualizacao.png"));
    return 0;
}
