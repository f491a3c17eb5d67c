// The recorder windows in the assembled program: "Importar Medidas" opens
// the model chooser and then the chosen model's dialog, each tied to the
// main window and centred on it; the settings dialog lists the recorders'
// ports with the port drop-down; after a download from each recorder
// family the exam shows what it shows when it is opened again.
#include "gravadorfalso.h"
#include "imagemgravador.h"
#include "kd5093falso.h"
#include "kd5093imagem.h"
#include "microlife3ac1pcfalso.h"
#include "programateste.h"
#include "relogioteste.h"

#include "exam/examemrpa.h"
#include "recorders/dialogosgravador.h"
#include "recorders/ui/comboboxportas.h"
#include "recorders/ui/frmselecaogravador.h"
#include "settings/ui/frmambiente.h"
#include "shell/ui/popupresumoprincipal.h"
#include "shell/ui/popups.h"
#include "store/configuracao.h"
#include "store/solvira.h"

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {
// What the exam screen shows by the exam's readings: the sheets whose tabs
// show, the side groups in sight, the analysis page, and whether resting on
// the side group opens the exam's summary.
struct TVistaExame {
    QStringList abas;
    QStringList grupos;
    int pagina = -1;
    bool resumo = false;
    bool operator==(const TVistaExame&) const = default;
};

char* toString(const TVistaExame& t)
{
    return QTest::toString(QStringLiteral("grupos %1; página %2; resumo %3; abas %4")
                               .arg(t.grupos.join(u','))
                               .arg(t.pagina)
                               .arg(t.resumo)
                               .arg(t.abas.join(u',')));
}

TVistaExame VistaExame(TpFrmPrincipal& j)
{
    TVistaExame t;
    for (QTabWidget* abas : j.suiPanelMedidas->findChildren<QTabWidget*>())
        for (int i = 0; i < abas->count(); ++i)
            if (abas->isTabVisible(i))
                t.abas << abas->widget(i)->objectName();
    t.abas.sort();
    for (QGroupBox* g : {j.pGroupMediaTotal, j.pGroupDescenso, j.pGroupAscensao, j.pGroupQualidade})
        if (g->isVisible())
            t.grupos << g->title();
    t.pagina = j.suiPageControlAnalise->currentIndex();
    QCursor::setPos(j.pGroupMediaTotal->mapToGlobal(j.pGroupMediaTotal->rect().center()));
    TimerPopupResumoTimer(j);
    t.resumo = pFrmPopupResumo->isVisible();
    pFrmPopupResumo->hide();
    return t;
}

// The recorder dialog runs on its own; the user closes it once it is done.
void FechaAoConcluir(QWidget& w)
{
    auto* concluido = w.findChild<QRadioButton*>(QStringLiteral("pRadioButtonConcluido"));
    auto* botao = w.findChild<QPushButton*>(QStringLiteral("pBotaoCancelar"));
    QVERIFY2(concluido && botao, qPrintable(w.objectName()));
    QTRY_VERIFY_WITH_TIMEOUT(concluido->isChecked() && botao->isEnabled(), 120000);
    QTest::mouseClick(botao, Qt::LeftButton);
}

enum TFamilia { ABPM, Casa, KD5093 };
} // namespace

class TstGravadorJanela : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void dialogosSobreAJanela();
    void listasDePortas();
    void telaDepoisDaDescarga_data();
    void telaDepoisDaDescarga();
};

void TstGravadorJanela::cleanup() { AjustaEscolheTipoExame({}); }

void TstGravadorJanela::dialogosSobreAJanela()
{
    TProgramaTeste p;
    // Inside the offscreen screen (800 x 600), which a dialog never passes.
    p.janela->showNormal();
    p.janela->setGeometry(10, 5, 780, 590);
    struct TVisto {
        QString classe;
        QWidget* pai = nullptr;
        QPoint desvio;
    };
    QList<TVisto> vistos;
    auto anota = [&](QWidget& w) {
        vistos.append({QString::fromLatin1(w.metaObject()->className()), w.parentWidget(),
                       w.geometry().center() - p.janela->geometry().center()});
    };
    p.modais.Espera([&](QWidget& w) {
        anota(w);
        QTest::mouseClick(static_cast<TpFrmSelecaoGravador&>(w).pBotaoMAPA, Qt::LeftButton);
    });
    p.modais.Espera([&](QWidget& w) {
        anota(w);
        static_cast<QDialog&>(w).done(QDialog::Rejected);
    });
    QVERIFY(p.Clica("pBotaoImportarMedidas"));
    QTRY_VERIFY(p.modais.Concluido());
    QTRY_COMPARE(vistos.size(), 2);
    QCOMPARE(vistos[0].classe, QStringLiteral("TpFrmSelecaoGravador"));
    QCOMPARE(vistos[1].classe, QStringLiteral("TpFrmSyncMonitorMapa"));
    for (const TVisto& v : vistos) {
        QCOMPARE(v.pai, static_cast<QWidget*>(p.janela));
        QVERIFY2(qAbs(v.desvio.x()) <= 2 && qAbs(v.desvio.y()) <= 2,
                 qPrintable(QStringLiteral("%1: %2,%3").arg(v.classe).arg(v.desvio.x()).arg(v.desvio.y())));
    }
}

void TstGravadorJanela::listasDePortas()
{
    TProgramaTeste p;
    for (QComboBox* lista : p.Programa().Ambiente().pComboBoxPorta) {
        auto* portas = qobject_cast<TComboBoxPortas*>(lista);
        QVERIFY(portas);
        QCOMPARE(portas->PegaTipoPortas(), tpSeriais);
        QCOMPARE(portas->PegaTipoPesquisa(), tpRegistro);
    }
}

void TstGravadorJanela::telaDepoisDaDescarga_data()
{
    QTest::addColumn<int>("familia");
    QTest::addColumn<int>("tipoExame");
    QTest::newRow("RIVO-04/05, serial") << int(ABPM) << int(ExameMAPA);
    QTest::newRow("gravador de MRPA, USB") << int(Casa) << int(ExameMRPA);
    QTest::newRow("KD5093, serial") << int(KD5093) << int(ExameMAPA);
}

void TstGravadorJanela::telaDepoisDaDescarga()
{
    // The download opens its stored exam empty and fills it: what the exam
    // shows by its readings must be chosen on the readings that came.
    QFETCH(int, familia);
    QFETCH(int, tipoExame);
    TRelogioTeste relogio(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    TGravadorFalso abpm;
    TKD5093Falso kd;
    auto casa = TMicrolifeFalso::Cria();
    TProgramaTeste::TOpcoes opcoes;
    opcoes.tipoExameEscolhido = tipoExame;
    opcoes.substitutos.transporteMicrolife = [casa] { return casa->Transporte(); };
    TProgramaTeste p(opcoes);
    p.mensagens.RespostaPadrao(BotaoNao);
    TConfiguracao* c = pSolvira->PegaConfiguracao();
    abpm.HabilitaSozinho(*c);
    if (familia == KD5093) {
        c->AjustaABPM04Habilitado(false);
        c->AjustaKD5093Habilitado(true);
        c->AjustaPortaComKD5093(kd.Porta());
    }

    p.NovoPaciente(QStringLiteral("Joana Prado"), QStringLiteral("12/08/1961"));
    QVERIFY(p.Clica("pBotaoNovoExame"));
    QVERIFY(pControladorExame->Exame);
    QCOMPARE(pControladorExame->Exame->PegaTipoExame(), tipoExame);
    QVERIFY(p.Clica("pBotaoSalvarExame"));
    const int idExame = pControladorExame->Exame->PegaID();
    const int idPaciente = pControladorExame->Exame->PegaIdPaciente();
    QVERIFY(p.Clica("pBotaoFecharExame"));
    switch (familia) {
    case ABPM:
        abpm.CarregaImagem(TImagemGravador::LeDados(QStringLiteral("exame_24h.txt"))
                               .Posicionada(4, idPaciente, idExame, 2024));
        break;
    case Casa: casa->AjustaBloco(TMicrolifeFalso::MontaBloco(idPaciente, idExame, TMicrolifeFalso::Entradas(12))); break;
    case KD5093:
        kd.CarregaImagem(TImagemKD5093::LeDados(QStringLiteral("kd5093_leitura.txt"))
                             .ComIdentificacao(idPaciente, idExame));
        break;
    }

    p.modais.Espera(FechaAoConcluir);
    QVERIFY(p.Clica("pBotaoImportarMedidas"));
    QVERIFY(p.modais.Concluido());
    QCOMPARE(p.modais.Inesperadas(), QStringList());
    auto* lido = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    QVERIFY(lido);
    QCOMPARE(lido->PegaID(), idExame);
    QCOMPARE(lido->PegaStatusExame(), 2);
    QVERIFY(lido->PegaTotalMedidasValidas() > 0);
    const TVistaExame lida = VistaExame(*p.janela);

    QVERIFY(p.Clica("pBotaoSalvarExame"));
    QVERIFY(p.Clica("pBotaoFecharExame"));
    QVERIFY(pControladorPacientesExames->AbreExamePorId(idExame));
    const TVistaExame reaberta = VistaExame(*p.janela);
    QCOMPARE(lida, reaberta);
    // The exam's readings in sight of a user who may see them.
    QVERIFY(lida.grupos.contains(QStringLiteral("Médias do Período Total")));
    QVERIFY(!lida.grupos.contains(QStringLiteral("Dados do Exame")));
    QVERIFY(lida.abas.contains(QStringLiteral("pTabSheetGraficos")));
    QVERIFY(lida.resumo);
}

QTEST_MAIN(TstGravadorJanela)
#include "tst_gravadorjanela.moc"
