// The file name a diary's preview proposes for its export, in the assembled
// program: the open exam's patient, and at home (after an exam was shown
// in a report and closed) no patient at all.
#include "programateste.h"

#include "exam/examemrpa.h"
#include "platform/report/visualizador.h"
#include "shell/estadotela.h"
#include "store/configuracao.h"
#include "store/solvira.h"

#include <QFileInfo>
#include <QtTest>

class TstExportacaoDiario : public QObject {
    Q_OBJECT
private slots:
    void nomeProposto_data();
    void nomeProposto();
};

void TstExportacaoDiario::nomeProposto_data()
{
    // The name proposed with the exam open, and at home after it was shown
    // in a report and closed.
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("doExame");
    QTest::addColumn<QString>("emCasa");
    QTest::newRow("paciente") << "<PACIENTE>" << QStringLiteral("Antonín Dvorák.pdf") << "PACIENTE.pdf";
    QTest::newRow("prontuario") << "Diario_<prontuario>" << "Diario_10.pdf" << "Diario_prontuario.pdf";
}

void TstExportacaoDiario::nomeProposto()
{
    QFETCH(QString, modelo);
    QFETCH(QString, doExame);
    QFETCH(QString, emCasa);
    TProgramaTeste j;
    pSolvira->PegaConfiguracao()->AjustaNomeArquivoExportacao(modelo);
    j.NovoPaciente(QStringLiteral("Antonín Dvorák"), QStringLiteral("08/09/1941"), QStringLiteral("Masculino"));
    j.Cadastro()->pBotaoNovoExame->click();
    auto* exame = dynamic_cast<TExameMRPA*>(pControladorExame->Exame);
    QVERIFY(exame);
    exame->AjustaStatusExame(2); // read from its recorder: it can be reported
    QVERIFY(j.Clica(ctl::pBotaoSalvarExame));
    // The file name the preview's export proposes ("" without a preview,
    // the reason when it can be no file).
    const auto nome = [](const std::unique_ptr<TJanelaVisualizacao>& previa) {
        try {
            return previa ? QFileInfo(previa->ArquivoPadrao(TProgramaTeste::FiltroPdf())).fileName() : QString();
        } catch (const std::exception& e) {
            return QString::fromStdString(e.what());
        }
    };

    QVERIFY(j.Clica(ctl::pMenuItemDiarioMapa));
    QCOMPARE(nome(TProgramaTeste::PreviaNaTela()), doExame);
    // The exam's report shown before it is closed.
    QCOMPARE(nome(j.VisualizaRelatorio()), doExame);

    QVERIFY(j.Clica(ctl::pBotaoFecharExame));
    QCOMPARE(j.janela->EstadoTela(), int(EstadoInicial));
    QVERIFY(j.Clica(ctl::pMenuItemDiarioMapa));
    QCOMPARE(nome(TProgramaTeste::PreviaNaTela()), emCasa);
    QCOMPARE(j.modais.Inesperadas(), QStringList());
}

QTEST_MAIN(TstExportacaoDiario)
#include "tst_exportacaodiario.moc"
