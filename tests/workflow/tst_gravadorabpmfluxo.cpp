// "Inicializar Gravador" and "Importar Medidas" end to end: the exam
// controller, the real RIVO-04/05 dialog and driver, the fake recorder on a
// pseudo-terminal, and the database.
#include "ambientefluxo.h"
#include "exam/examemrpa.h"
#include "gravadorfalso.h"
#include "imagemgravador.h"
#include "recorders/abpm04memoria.h"
#include "recorders/dialogosgravador.h"
#include "recorders/ui/frmsyncmonitormapa.h"
#include "recorders/ui/janelasgravador.h"
#include "relogioteste.h"
#include "settings/selecaotipoexame.h"
#include "store/tipoexame.h"
#include "workflow/programacaogravador.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

// Runs one exam through both recorder flows in a single test, so the reading half depends on what
// the programming half left behind: the exam's row with status 1 and the fake recorder still
// enabled in the configuration.
class TstGravadorAbpmFluxo : public QObject {
    Q_OBJECT
private slots:
    void programaELe();
};

namespace {
// Closes the recorder dialog once it has ended, as the user would.
class TFechaDialogo : public QObject {
public:
    // The test body is held inside the controller's call while the dialog is up, so the click has
    // to come from a timer served by the event loop, here every 100 ms.
    TFechaDialogo()
    {
        connect(&m_timer, &QTimer::timeout, this, [] {
            TpFrmSyncMonitorMapa* d = pFrmSyncMonitorMapa;
            // Ticks also arrive with no dialog present, hence the null check. The concluded mark
            // must be set as well, or the click would land on a dialog still at work.
            if (d && d->isVisible() && d->pRadioButtonConcluido->isChecked() && d->pBotaoCancelar->isEnabled())
                d->pBotaoCancelar->click();
        });
        m_timer.start(100);
    }

private:
    QTimer m_timer;
};

// Gives -1 when no row with this id holds 0, 1 or 2. With status 1 stored, the count for 0 finds
// nothing, the count for 1 finds one row, and 1 is returned.
int StatusNoBanco(TBancoTeste& banco, int idExame)
{
    for (int s = 0; s <= 2; ++s)
        if (banco.Conta(QStringLiteral("SELECT COUNT(*) FROM EXAMES WHERE ID = %1 AND STATUSEXAME = %2")
                            .arg(idExame)
                            .arg(s)) == 1)
            return s;
    return -1;
}
} // namespace

void TstGravadorAbpmFluxo::programaELe()
{
    // Declared first, so the clock is fixed before the environment is built and outlives it. Its
    // year is the 2024 given to the recorder image further down.
    TRelogioTeste relogio(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    TAmbienteFluxo amb;
    TGravadorFalso gravador;
    gravador.HabilitaSozinho(*amb.Config());
    RegistraJanelasGravador();
    AjustaConfirmaResumoExame([](const TResumoExame&) { return true; });
    TFechaDialogo fecha;

    amb.NovoPaciente(QStringLiteral("Marta Reis"));
    amb.Pacientes().NovoExame(ExameMAPA);
    auto* e = dynamic_cast<TExameMRPA*>(amb.Pacientes().PegaExameAtual());
    QVERIFY(e);

    // Programming: two saves, status 1, the schedule on the recorder's pages.
    amb.Exames().InicializaGravador();
    QCOMPARE(amb.mensagens.Textos(), QStringList());
    // Kept as plain values because the exam is closed before the read, which is then checked
    // through a newly fetched pointer.
    const int idExame = e->PegaID(), idPaciente = e->PegaIdPaciente();
    QVERIFY(idExame > 0);
    QCOMPARE(StatusNoBanco(amb.Banco(), idExame), 1);
    QCOMPARE(int(amb.janela.estados.count(estados::ExameSalvo)), 2);
    QVERIFY(e->PegaEstado() == TObjetoPersistente::Gravado);
    // Sized for the largest schedule; only the first n entries count. The schedule is built again
    // from the same exam to give the expected pages.
    std::vector<TMedidaAgendada> agenda(kMaiorAgendaABPM);
    const int n = amb.Exames().MontaAgendaMedidasABPM(agenda);
    QVERIFY(n > 0);
    const std::vector<abpm04::TPagina> paginas = abpm04::GeraPaginasAgenda(agenda, n);
    // Schedule page 0 is expected at recorder page 4, page 1 at 5, and so on. A failure prints the
    // schedule index, not the recorder page.
    for (size_t i = 0; i < paginas.size(); ++i)
        QVERIFY2(gravador.Pagina(4 + int(i)) == paginas[i], qPrintable(QString::number(i)));

    // Reading it back into its exam: the readings, status 2, the recorder.
    QVERIFY(amb.Pacientes().FechaExame());
    // The sample readings are stamped with this patient's and exam's ids, which is how the read is
    // expected to lead back to the exam just closed.
    gravador.CarregaImagem(
        TImagemGravador::LeDados(QStringLiteral("exame_24h.txt")).Posicionada(4, idPaciente, idExame, 2024));
    AjustaEscolheTipoExame([](int modo) { return modo == ModoLerGravador ? int(ExameMAPA) : -1; });
    amb.Exames().ImportaMedidas();
    AjustaEscolheTipoExame({});
    AjustaConfirmaResumoExame({});
    auto* lido = dynamic_cast<TExameMRPA*>(amb.Pacientes().PegaExameAtual());
    QVERIFY(lido);
    QCOMPARE(lido->PegaID(), idExame);
    QVERIFY(lido->PegaMedidas().PegaQuantidade() > 0);
    QCOMPARE(lido->PegaStatusExame(), 2);
    QVERIFY(lido->PegaGravador().startsWith(u'0'));
    QCOMPARE(lido->PegaTipoExame(), int(ExameMAPA));
    // The read does not save.
    QCOMPARE(StatusNoBanco(amb.Banco(), idExame), 1);
    // The readings checked above exist in memory only.
    QCOMPARE(amb.Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")), 0);
    for (int t = 0; t < kQuantidadeTiposGravador; ++t)
        RegistraDialogoGravador(t, {});
}

QTEST_MAIN(TstGravadorAbpmFluxo)
#include "tst_gravadorabpmfluxo.moc"
